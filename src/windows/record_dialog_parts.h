#pragma once

#include <QString>

class LabelledEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class QBoxLayout;

// Small building blocks shared by the record dialogs.

// A labelled edit with the record look.
LabelledEdit* NewRecordEdit(const QString& name, const QString& caption, QWidget* parent);

// A memo (plain text, vertical scroll bar) with the record look.
QPlainTextEdit* NewRecordMemo(const QString& name, QWidget* parent);

// A label with its object name.
QLabel* NewNamedLabel(const QString& name, const QString& caption, QWidget* parent);

// The bottom row "Zapisz" (Button1) and "Zamknij" (Button2), right-aligned;
// neither is a default button, so Enter in an edit does not close the dialog.
QBoxLayout* NewSaveCloseRow(QWidget* parent, QPushButton*& button1, QPushButton*& button2);
