#pragma once

#include <QDialog>

// Base of the program's dialogs. Each dialog is created once at start (see
// program_bootstrap) and shown modally again and again through
// ui().RunModal(), which returns the dialog's result number:
// - FormActivate() runs each time the dialog is shown, before the user can
//   act: it fills the controls from the data the caller prepared;
// - the confirming button's handler does its work and calls
//   done(kModalConfirm) itself;
// - "Zamknij" (connected to reject()), the close box and Escape close it with
//   kModalClose.
// Dialogs have a fixed client size (a dialog border) and come up centred.
//
// The keyboard, the same for every dialog: each showing orders Tab through
// the controls as the layouts place them (OrderTabsByLayout), forgets where
// the focus was when the dialog last closed, runs FormActivate, and then,
// unless FormActivate put the focus somewhere itself, gives it to the first
// field (FirstField), so that what the user types at once lands there.
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModalDialog(QWidget* parent = nullptr);

    // The activation handler; derived dialogs override it.
    virtual void FormActivate() {}

    // Closes with kModalClose rather than QDialog's 0.
    void reject() override;

protected:
    // The size of the client area, in pixels; the user cannot change it.
    void SetClientSize(int width, int height);

    void showEvent(QShowEvent* event) override;
};
