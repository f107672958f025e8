#pragma once

#include <QComboBox>

class QLabel;

// A combo box with its own caption label, the counterpart of LabelledEdit:
// the combo carries the control's name as objectName, the label is named
// objectName + "Label" and is placed by the window's layout. DropDown() is
// emitted just before the list opens, so that its items can be refilled.
class LabelledComboBox : public QComboBox {
    Q_OBJECT
public:
    LabelledComboBox(const QString& objectName, const QString& labelText, QWidget* parent = nullptr);

    QLabel* EditLabel() const { return Label; }

    // Replaces the items with the texts; the typed text of an editable combo
    // stays, and no change signal is emitted.
    void AssignItems(const QStringList& texts);

    void showPopup() override;
    void setVisible(bool visible) override;

signals:
    void DropDown();

private:
    QLabel* Label = nullptr;
};
