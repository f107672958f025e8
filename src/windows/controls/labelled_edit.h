#pragma once

#include <QLineEdit>

class QLabel;

// A one-line edit with its own caption label (the label's buddy is the
// edit). The edit carries the control's name as objectName; the label is
// named objectName + "Label". The dialog's layout places the label
// (EditLabel()) where the window shows it. Hiding or disabling the edit does
// the same to its label.
class LabelledEdit : public QLineEdit {
    Q_OBJECT
public:
    LabelledEdit(const QString& objectName, const QString& labelText, QWidget* parent = nullptr);

    QLabel* EditLabel() const { return Label; }

    // A numeric edit: only digits can be typed or pasted.
    void SetDigitsOnly();
    // An edit that only shows a text the user sets through a button (a
    // path): read-only and passed over by Tab; a click still focuses it, so
    // the text can be selected and copied.
    void SetShowOnly();
    // The text as a whole number; 0 when it is empty or not one.
    int IntValue() const;
    void SetIntValue(int value);

    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* Label = nullptr;
};
