#pragma once

#include <QComboBox>

#include <functional>

// A combo box that tells its window each time its list is about to drop
// down (OnDropDown runs first), so the window can refill the items.
class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownComboBox(const QString& objectName, QWidget* parent = nullptr);

    std::function<void()> OnDropDown;

    void showPopup() override;
};
