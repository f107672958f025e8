#pragma once

#include "windows/controls/drop_down_combo_box.h"

class QLabel;

// A combo box with its own caption label, the counterpart of LabelledEdit:
// the combo carries the control's name as objectName, the label is named
// objectName + "Label" and is placed by the window's layout. Hiding the
// combo hides its label.
class LabelledComboBox : public DropDownComboBox {
    Q_OBJECT
public:
    LabelledComboBox(const QString& objectName, const QString& labelText, QWidget* parent = nullptr);

    QLabel* EditLabel() const { return Label; }

    // Replaces the items with the texts; the typed text of an editable combo
    // stays, and no change signal is emitted.
    void AssignItems(const QStringList& texts);

    void setVisible(bool visible) override;

private:
    QLabel* Label = nullptr;
};
