// The main window's tool commands: scanning, the PDF exports, mail, the
// dictionaries, settings, backup and restore, help, the about box and the
// update check.

#include "windows/form_main_form.h"

#include "platform/dates.h"
#include "platform/ui.h"
#include "windows/form_o_programie.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/update_check.h"

void TFormMainForm::SpeedButton1Click() {
    // "Skanuj": to be built with the scanner dialog.
}

void TFormMainForm::EksportDoPDF() {
    // "Opis", "Wydruk...": to be built with the PDF export.
}

void TFormMainForm::SpeedButton3Click() {
    // "Zdjęcia": to be built with the PDF export of images.
}

void TFormMainForm::Wylijemail1Click() {
    // "Wyślij e-mail...": to be built with the mail dialog.
}

void TFormMainForm::Wylijzaznaczonydokumentpocztemail1Click() {
    // "Wyślij zaznaczony dokument pocztą e-mail...": to be built with the mail dialog.
}

void TFormMainForm::Utwrzkopi1Click() {
    // "Utwórz kopię...": to be built with the backup dialog.
}

void TFormMainForm::Wczytajdanezkopii1Click() {
    // "Odtwórz dane z kopii...": to be built with the backup dialog.
}

void TFormMainForm::SownikOsoby1Click() {
    // "Osoby...": to be built with the dictionary window.
}

void TFormMainForm::SownikObiekty1Click() {
    // "Obiekty...": to be built with the dictionary window.
}

void TFormMainForm::SownikKategorie1Click() {
    // "Kategorie...": to be built with the dictionary window.
}

void TFormMainForm::Ustawieniaprogramu1Click() {
    FormUstawieniaProgramu->SetStartTab(1);
    ui().RunModal(FormUstawieniaProgramu);
}

void TFormMainForm::Pomocdoprogramu1Click() {
    // "Pomoc do programu": to be built with the help files.
}

void TFormMainForm::PomocformatPDF1Click() {
    // "Pomoc [format PDF]": to be built with the help files.
}

void TFormMainForm::Oprogramie1Click() {
    ui().RunModal(FormOProgramie);
}

void TFormMainForm::Sprawdczyjestnowawersja1Click(bool fromMenu) {
    UpdateChecker->Run(fromMenu, TodayDayNumber());
}
