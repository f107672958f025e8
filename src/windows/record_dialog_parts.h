#pragma once

#include <QString>

#include <array>

class LabelledEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class QBoxLayout;
class QGridLayout;

// Small building blocks shared by the record dialogs.

// A labelled edit with the record look.
LabelledEdit* NewRecordEdit(const QString& name, const QString& caption, QWidget* parent);

// A memo (plain text, vertical scroll bar) with the record look; Tab and
// Shift+Tab leave it, as they leave an edit.
QPlainTextEdit* NewRecordMemo(const QString& name, QWidget* parent);

// A label with its object name.
QLabel* NewNamedLabel(const QString& name, const QString& caption, QWidget* parent);

// The bottom row "Zapisz" (Button1) and "Zamknij" (Button2), right-aligned;
// neither is a default button, so Enter in an edit does not close the dialog.
QBoxLayout* NewSaveCloseRow(QWidget* parent, QPushButton*& button1, QPushButton*& button2);

// The five rows of own data fields: label edits "AdvEditWlPole1_L".."5_L" in
// column 0 and value edits "AdvEditWlPole1_V".."5_V" in column 1, made into
// the given members and placed on rows 1 to 5 of the returned grid. Row 0
// holds the first row's captions where they are not empty; the other rows'
// caption labels stay hidden.
QGridLayout* NewCustomFieldGrid(QWidget* parent, const std::array<LabelledEdit**, 5>& labels,
                                const std::array<LabelledEdit**, 5>& values, const QString& labelCaption,
                                const QString& valueCaption);
