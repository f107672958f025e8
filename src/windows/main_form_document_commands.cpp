// The main window's document commands: add, edit and delete documents, make
// documents of dropped files, and close the program.

#include "windows/form_main_form.h"

void TFormMainForm::SpeedButtonDodajClick() {
    // "Dodaj": to be built with the document editor.
}

void TFormMainForm::EdycjaDokumentu() {
    // "Edytuj" and a double click on a row: to be built with the document editor.
}

void TFormMainForm::SpeedButtonUsunClick() {
    // "Usuń": to be built with the document editor.
}

void TFormMainForm::ApplicationEvents1Message(const QStringList& droppedFiles) {
    // Files dropped on the document list: to be built with the document editor.
    Q_UNUSED(droppedFiles);
}

void TFormMainForm::Koniec1Click() {
    close();
}

void TFormMainForm::FormClose() {
    // The settings (among them the open database) are written when the
    // window closes; not when the program ends because the user gave up.
    if (!FirstActivation && !Terminating()) LoadSaveSettings(false);
}
