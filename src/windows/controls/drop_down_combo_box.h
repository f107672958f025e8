#pragma once

#include <QComboBox>

#include <functional>

// A combo box that tells its window each time its list is about to drop
// down (OnDropDown runs first), so the window can refill the items. A
// drop-down list (not editable) draws its face as an edit field does, in the
// palette's Base colour, so it looks like the edits beside it (the record
// windows' info-tip background).
class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownComboBox(const QString& objectName, QWidget* parent = nullptr);

    std::function<void()> OnDropDown;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
