/*
 * Holds a compiled-in catalogue of the program's window texts and writes them into the live
 * windows. Each row names a window, a control inside it, the property that takes the text, a
 * language section and the Polish text. Registration rows name no window: they only list texts
 * that other code looks up when it shows them, and WindowTextTarget turns them away.
 * ApplyWindowTexts walks the rows in order, gets the string to show from gLangAdmin.Text(section,
 * text), resolves the target through ProgramWindow and findChild, and writes the string with Show
 * and SetCaption. Once every row is written, it gives mnemonics to each menu or menu bar it
 * touched, one time per menu.
 */
#include "windows/window_texts.h"

#include "data/archive_model.h"
#include "lang/lang_admin.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_backup.h"
#include "windows/form_drukuj.h"
#include "windows/form_image_tools.h"
#include "windows/form_kategorie.h"
#include "windows/form_kategorie_mulit.h"
#include "windows/form_lista_tagow.h"
#include "windows/form_main_form.h"
#include "windows/form_o_programie.h"
#include "windows/form_obiekt.h"
#include "windows/form_osoba_firma.h"
#include "windows/form_plik_info.h"
#include "windows/form_send_mail.h"
#include "windows/form_skanuj.h"
#include "windows/form_slownik.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/form_zmiana_bazy_danych.h"
#include "windows/menu_mnemonics.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>

#include <iterator>

namespace {

// Shorthand targets for the table rows. Only Column entries carry an index; every other property
// is addressed by the property alone.
constexpr TextTarget kRegistered{TextProperty::Registered};
constexpr TextTarget kCaption{TextProperty::Caption};
constexpr TextTarget kArchiveCaption{TextProperty::ArchiveCaption};
constexpr TextTarget kText{TextProperty::Text};
constexpr TextTarget kLabel{TextProperty::Label};
constexpr TextTarget kHtml{TextProperty::Html};
// Column(index) is the model's header section for a table-like view, so Column(1) on
// FormMainForm's ListViewItems puts the "LP" text in section 1. On a plain QListView, only
// Column(0) has an effect, and it sets the list's accessible name.
constexpr TextTarget Column(int index) {
    return {TextProperty::Column, index};
}
// A row with no window and no control. WindowTextTarget returns null for the Registered property
// before it looks at the window, so ApplyWindowTexts never places such a text. It still passes the
// row's section and text to gLangAdmin.Text, as it does for every row.
constexpr WindowText Registration(const char* section, const char* text) {
    return {nullptr, nullptr, kRegistered, section, text};
}

// window, control, where the text goes, section, Polish text
constexpr WindowText kWindowTexts[] = {
    // Messages and texts that other code looks up when it shows them.
    Registration("KOM", "Uwaga"),
    Registration("KOM", "Nie można połączyć się z bazą"),
    Registration("KOM", "Czy chcesz dodać wszystkie pliki do jednego nowego dokumentu?"),
    Registration("KOM", "Zaznacz dokument na liście!"),
    Registration("KOM", "Jest nowa wersja programu"),
    Registration("KOM", "Wszystkie dokumenty"),
    Registration("KOM", "Ulubione"),
    Registration("KOM", "Czy usunąć zaznaczoną pozycje?"),
    Registration("KOM", "Nowy dokument"),
    Registration("KOM", "Edycja dokumentu"),
    Registration("KOM", "Wypełnij pole [Nazwa]"),
    Registration("KOM", "Wprowadź datę ważności!"),
    Registration("KOM", "Wprowadzono błędną datę ważności dokumentu!"),
    Registration("KOM", "Wystąpił błąd podczas zapisu do bazy danych"),
    Registration("KOM", "Brak pliku na dysku:"),
    Registration("KOM", "Wybierz kategorię z listy"),
    Registration("KOM", "Zmień kategorię"),
    Registration("KOM", "Dodaj osobę z listy"),
    Registration("KOM", "Dodaj obiekt z listy"),
    Registration("KOM", "Eksport z programu Dokarium"),
    Registration("KOM", "Lista dołączonych plików"),
    Registration("KOM", "Wydruk z programu: Dokarium"),
    Registration("KOM", "Czy chcesz zapisać wprowadzone zmiany?"),
    Registration("KOM", "Nowe kategorie zostały dodane"),
    Registration("KOM", "Zaznacz pozycję na liście!"),
    Registration("KOM", "Nie można utworzyć obiektu [WiaDeviceManager]"),
    Registration("KOM", "Wystąpił błąd podczas skanowania dokumentu!"),
    Registration("KOM", "Wypełnij pole: [Wyślij do]"),
    Registration("KOM", "załącznik"),
    Registration("KOM", "Wiadomość została wysłana pomyślnie!"),
    Registration("KOM", "Załączniki"),
    Registration("KOM", "Operacja została przerwana przez użytkownika!"),
    Registration("KOM", "Kopia została utworzona."),
    Registration("KOM", "dokarium_Kopia"),
    Registration("KOM", "Wskaż plik z kopią bazy danych!"),
    Registration("KOM", "Wskaż poprawny folder na odtworzone dane!"),
    Registration("KOM", "Folder o nazwie Dokarium jest już w tym folderze"),
    Registration("KOM", "Usuń go lub wskaż inny folder gdzie mają być odtworzone dane!"),
    Registration("KOM", "Nie można utworzyć folderu"),
    Registration("KOM", "Dane zostały odtworzone do folderu"),
    Registration("KOM", "Z menu Plik wybierz funkcję Zmień bazę danych."),
    Registration("KOM", "Czy usunąć wszystkie zaznaczone pozycje?"),
    Registration("KOM", "Pytanie?"),
    Registration("KOM", "Nowy dokument"),
    Registration("KOM_KAT", "Kategorie"),
    Registration("KOM_KAT", "Kategoria"),
    Registration("KOM_KAT", "- dowolna kategoria -"),
    Registration("KOM_KAT", "- bez kategorii -"),
    Registration("KOM_PRIO", "Priorytet"),
    Registration("KOM_PRIO", "Wysoki"),
    Registration("KOM_PRIO", "Normalny"),
    Registration("KOM_PRIO", "Niski"),
    Registration("KOM_OS", "Osoby"),
    Registration("KOM_OS", "- dowolna osoba -"),
    Registration("KOM_OS", "- bez osoby -"),
    Registration("KOM_OB", "Obiekty"),
    Registration("KOM_OB", "- dowolny obiekt -"),
    Registration("KOM_OB", "- bez obiektu -"),
    Registration("KOM_WAZNOSC", "Ważność"),
    Registration("KOM_WAZNOSC", "nie dotyczy"),
    Registration("KOM_WAZNOSC", "ważne bezterminowo"),
    Registration("KOM_WAZNOSC", "czasowe"),
    Registration("KOM_WAZNOSC", "czasowe [po dacie ważności]"),
    Registration("KOM_WAZNOSC", "czasowe [w dacie ważności]"),
    Registration("KOM_WAZNOSC", "czasowe [30 dni do końca]"),
    Registration("KOM_WAZNOSC", "czasowe [7 dni do końca]"),
    Registration("KOM_WAZNOSC", "czasowe [1 dzień do końca]"),
    Registration("KOM_Wybierz", "Wybierz"),
    // FormMainForm
    {"FormMainForm", nullptr, kArchiveCaption, "MF", "Dokarium"},
    {"FormMainForm", "HTMLabel1", kHtml, "MF", "Dokarium"},
    {"FormMainForm", "SpeedButton2", kText, "MF", "Odśwież listę filtrów"},
    {"FormMainForm", "SpeedButtonDodaj", kText, "MF", "Dodaj"},
    {"FormMainForm", "SpeedButtonEdytuj", kText, "MF", "Edytuj"},
    {"FormMainForm", "SpeedButtonUsun", kText, "MF", "Usuń"},
    {"FormMainForm", "SpeedButtonPDF", kText, "MF", "Opis"},
    {"FormMainForm", "SpeedButtonPDFZdjecia", kText, "MF", "Zdjecia"},
    {"FormMainForm", "ListViewItems", Column(1), "MF", "LP"},
    {"FormMainForm", "ListViewItems", Column(2), "MF", "Nazwa"},
    {"FormMainForm", "ListViewItems", Column(3), "MF", "Kategoria"},
    {"FormMainForm", "ListViewItems", Column(4), "MF", "Dotyczy osób"},
    {"FormMainForm", "ListViewItems", Column(5), "MF", "Dotyczy obiektów"},
    {"FormMainForm", "ListViewItems", Column(6), "MF", "Ważność"},
    {"FormMainForm", "Plik1", kText, "MF", "Plik"},
    {"FormMainForm", "Otwrz1", kText, "MF", "Zmień bazę danych..."},
    {"FormMainForm", "Backup1", kText, "MF", "Kopia danych"},
    {"FormMainForm", "Utwrzkopi1", kText, "MF", "Utwórz kopię..."},
    {"FormMainForm", "Wczytajdanezkopii1", kText, "MF", "Odtwórz dane z kopii..."},
    {"FormMainForm", "Wylijemail1", kText, "MF", "Wyślij e-mail..."},
    {"FormMainForm", "Koniec1", kText, "MF", "Zakończ"},
    {"FormMainForm", "Edycja1", kText, "MF", "Dokumenty"},
    {"FormMainForm", "SpeedButtonDodajM", kText, "MF", "Dodaj"},
    {"FormMainForm", "SpeedButtonEdytujM", kText, "MF", "Edytuj"},
    {"FormMainForm", "SpeedButtonUsunM", kText, "MF", "Usuń"},
    {"FormMainForm", "SpeedButtonPDFM", kText, "MF", "Wydruk"},
    {"FormMainForm", "Ustawienia2", kText, "MF", "Ustawienia"},
    {"FormMainForm", "Sowniki1", kText, "MF", "Słowniki"},
    {"FormMainForm", "SownikOsoby1", kText, "MF", "Osoby..."},
    {"FormMainForm", "SownikObiekty1", kText, "MF", "Obiekty..."},
    {"FormMainForm", "SownikKategorie1", kText, "MF", "Kategorie..."},
    {"FormMainForm", "Ustawieniaprogramu1", kText, "MF", "Ustawienia programu..."},
    {"FormMainForm", "Pomoc1", kText, "MF", "Pomoc"},
    {"FormMainForm", "Pomocdoprogramu1", kText, "MF", "Pomoc on-line..."},
    {"FormMainForm", "Sprawdczyjestnowawersja1", kText, "MF", "Sprawdź czy jest nowa wersja"},
    {"FormMainForm", "Oprogramie1", kText, "MF", "O programie ..."},
    // FormImageTools
    {"FormImageTools", nullptr, kCaption, "FormImageTools", "Zdjęcia - edycja"},
    {"FormImageTools", "SpeedButton1", kText, "FormImageTools", "Dodaj"},
    {"FormImageTools", "SpeedButton2", kText, "FormImageTools", "Usuń"},
    {"FormImageTools", "AdvEdit1", kLabel, "FormImageTools", "Nazwa zdjęcia"},
    // FormListaTagow
    {"FormListaTagow", nullptr, kCaption, "FormListaTagow", "Słowa kluczowe"},
    {"FormListaTagow", "Label1", kText, "FormListaTagow", "Wybrane słowa kluczowe"},
    {"FormListaTagow", "Label2", kText, "FormListaTagow", "Dostępne słowa kluczowe"},
    {"FormListaTagow", "ListViewTags", Column(0), "FormListaTagow", "Tagi"},
    {"FormListaTagow", "Button1", kText, "FormListaTagow", "Zapisz"},
    {"FormListaTagow", "Button2", kText, "FormListaTagow", "Zamknij"},
    // FormSlownik
    {"FormSlownik", nullptr, kCaption, "FormSlownik", "Lista obiektów"},
    {"FormSlownik", "SpeedButton10", kText, "FormSlownik", "Dodaj"},
    {"FormSlownik", "SpeedButton11", kText, "FormSlownik", "Edytuj"},
    {"FormSlownik", "SpeedButton12", kText, "FormSlownik", "Usuń"},
    {"FormSlownik", "ListViewItems", Column(0), "FormSlownik", "LP"},
    {"FormSlownik", "ListViewItems", Column(1), "FormSlownik", "Nazwa"},
    {"FormSlownik", "Button2", kText, "FormSlownik", "Zamknij"},
    {"FormSlownik", "ButtonWybierzZListy", kText, "FormSlownik", "Wybierz z listy"},
    // DokariumItemForm
    {"DokariumItemForm", nullptr, kCaption, "DokariumItemForm", "DokariumItemForm"},
    {"DokariumItemForm", "TabSheetOgolne", kText, "DokariumItemForm", "Ogólne"},
    {"DokariumItemForm", "Label2", kText, "DokariumItemForm", "Słowa kluczowe"},
    {"DokariumItemForm", "AdvEditDataWaznosci", kLabel, "DokariumItemForm", "format: dd-mm-rrrr  (np. 12-04-2012)"},
    {"DokariumItemForm", "AdvComboBoxTyp", kLabel, "DokariumItemForm", "Ważny do"},
    {"DokariumItemForm", "AdvEditDokNumer", kLabel, "DokariumItemForm", "Numer dokumentu"},
    {"DokariumItemForm", "AdvEditDokData", kLabel, "DokariumItemForm", "Data wystawienia"},
    {"DokariumItemForm", "AdvComboBoxDokMiejsce", kLabel, "DokariumItemForm", "Miejsce"},
    {"DokariumItemForm", "AdvComboBoxDokAutor", kLabel, "DokariumItemForm", "Wystawca"},
    {"DokariumItemForm", "Button3", kText, "DokariumItemForm", "Button3"},
    {"DokariumItemForm", "TabSheet3", kText, "DokariumItemForm", "Zdarzenia"},
    {"DokariumItemForm", "SpeedButton7", kText, "DokariumItemForm", "Dodaj"},
    {"DokariumItemForm", "SpeedButton8", kText, "DokariumItemForm", "Edytuj"},
    {"DokariumItemForm", "SpeedButton9", kText, "DokariumItemForm", "Usuń"},
    {"DokariumItemForm", "TabSheetSkany", kText, "DokariumItemForm", "Pliki"},
    {"DokariumItemForm", "SpeedButtonDokDodaj", kText, "DokariumItemForm", "Dodaj"},
    {"DokariumItemForm", "SpeedButtondokEdytuj", kText, "DokariumItemForm", "Edytuj"},
    {"DokariumItemForm", "SpeedButtonDokUsun", kText, "DokariumItemForm", "Usuń"},
    {"DokariumItemForm", "SpeedButtonDokPodglad", kText, "DokariumItemForm", "Podgląd pliku"},
    {"DokariumItemForm", "AdvListViewDokumenty", Column(1), "DokariumItemForm", "Data"},
    {"DokariumItemForm", "AdvListViewDokumenty", Column(2), "DokariumItemForm", "Nazwa"},
    {"DokariumItemForm", "AdvListViewDokumenty", Column(3), "DokariumItemForm", "Plik"},
    {"DokariumItemForm", "TabSheetSkanyZdjecia", kText, "DokariumItemForm", "Skany i zdjęcia"},
    {"DokariumItemForm", "SpeedButton13", kText, "DokariumItemForm", "Dodaj"},
    {"DokariumItemForm", "SpeedButtonZdjUsun", kText, "DokariumItemForm", "Usuń"},
    {"DokariumItemForm", "SpeedButtonPodglad", kText, "DokariumItemForm", "Podgląd zdjęć"},
    {"DokariumItemForm", "SpeedButtonZdjGlowne", kText, "DokariumItemForm", "Ustaw jako zdjęcie główne"},
    {"DokariumItemForm", "SpeedButton1", kText, "DokariumItemForm", "Skanuj"},
    {"DokariumItemForm", "SpeedButtonPdf", kText, "DokariumItemForm", "Eksportuj do PDF"},
    {"DokariumItemForm", "TabSheet6", kText, "DokariumItemForm", "Dane własne"},
    {"DokariumItemForm", "Label5", kText, "DokariumItemForm", "Uwagi"},
    {"DokariumItemForm", "AdvEditWlPole1_L", kLabel, "DokariumItemForm", "Nazwa pola"},
    {"DokariumItemForm", "Label1", kText, "DokariumItemForm", "Nazwa"},
    {"DokariumItemForm", "AdvComboBoxPriorytet", kLabel, "DokariumItemForm", "Priorytet"},
    {"DokariumItemForm", "AdvEditKat1", kLabel, "DokariumItemForm", "Kategoria #1"},
    {"DokariumItemForm", "ListViewOsoby", Column(0), "DokariumItemForm", "Dotyczy osób"},
    {"DokariumItemForm", "ListViewObiekty", Column(0), "DokariumItemForm", "Dotyczy obiektów"},
    {"DokariumItemForm", "AdvEditKat2", kLabel, "DokariumItemForm", "Kategoria #2"},
    {"DokariumItemForm", "SpeedButton6", kText, "DokariumItemForm", "Wstaw / Zmień"},
    {"DokariumItemForm", "SpeedButtonUsunZdjecie", kText, "DokariumItemForm", "Usuń"},
    {"DokariumItemForm", "ButtonZamknij", kText, "DokariumItemForm", "Zamknij"},
    {"DokariumItemForm", "ButtonZapisz", kText, "DokariumItemForm", "Zapisz"},
    {"DokariumItemForm", "ButtonMail", kText, "DokariumItemForm", "Wyślij e-mail ..."},
    {"DokariumItemForm", "ButtonZapiszZamknij", kText, "DokariumItemForm", "Zapisz i zamknij"},
    {"DokariumItemForm", "Dodajdolisty1", kText, "DokariumItemForm", "Wybierz ze słownika"},
    {"DokariumItemForm", "N1", kText, "DokariumItemForm", "-"},
    {"DokariumItemForm", "Usu1", kText, "DokariumItemForm", "Usuń"},
    {"DokariumItemForm", "Pokasownik1", kText, "DokariumItemForm", "-"},
    {"DokariumItemForm", "Pokasownik2", kText, "DokariumItemForm", "Pokaż słownik"},
    {"DokariumItemForm", "Doczwszystkiedokumentyiskanyzdjcia1", kText, "DokariumItemForm",
     "Dołącz wszystkie dokumenty i skany/zdjęcia"},
    {"DokariumItemForm", "Doczzaznaczonydokumentyorazskanyzdjcia1", kText, "DokariumItemForm",
     "Dołącz tylko zaznaczone dokumenty lub skany/zdjęcia"},
    {"DokariumItemForm", "Wiadomobezzacznikw1", kText, "DokariumItemForm", "Wiadomość bez załączników"},
    // FormObiekt
    {"FormObiekt", nullptr, kCaption, "FormObiekt", "Dane obiektu"},
    {"FormObiekt", "Label1", kText, "FormObiekt", "Notatki"},
    {"FormObiekt", "SpeedButton10", kText, "FormObiekt", "Wstaw / Zmień"},
    {"FormObiekt", "SpeedButtonUsunZdjecie", kText, "FormObiekt", "Usuń"},
    {"FormObiekt", "AdvEditAdres", kLabel, "FormObiekt", "Adres"},
    {"FormObiekt", "AdvEditNazwa", kLabel, "FormObiekt", "Nazwa"},
    {"FormObiekt", "AdvComboBoxTyp", kLabel, "FormObiekt", "Typ obiektu"},
    {"FormObiekt", "AdvEditNumer", kLabel, "FormObiekt", "Numer identyfikacyjny"},
    {"FormObiekt", "Button2", kText, "FormObiekt", "Zamknij"},
    {"FormObiekt", "Button1", kText, "FormObiekt", "Zapisz"},
    // FormKategorieMulit
    {"FormKategorieMulit", nullptr, kCaption, "FormKategorieMulit", "Nowe kategorie"},
    {"FormKategorieMulit", "Label1", kText, "FormKategorieMulit", "Słowa kluczowe"},
    {"FormKategorieMulit", "Label2", kText, "FormKategorieMulit",
     "Lista nowych kategorii (każda kategoria od nowej linii)"},
    {"FormKategorieMulit", "Label4", kText, "FormKategorieMulit",
     "UWAGA! Słowa kluczowe należy rozdzielać średnikiem."},
    {"FormKategorieMulit", "Button2", kText, "FormKategorieMulit", "Zamknij"},
    {"FormKategorieMulit", "Button1", kText, "FormKategorieMulit", "Zapisz"},
    // FormZmianaBazyDanych
    {"FormZmianaBazyDanych", nullptr, kCaption, "FormZmianaBazyDanych", "Wybór bazy danych"},
    {"FormZmianaBazyDanych", "SpeedButtonWybierz", kText, "FormZmianaBazyDanych", "Wybierz plik"},
    {"FormZmianaBazyDanych", "SpeedButtonZmien", kText, "FormZmianaBazyDanych", "Zmień"},
    {"FormZmianaBazyDanych", "AdvOfficeRadioButtonDomyslna", kText, "FormZmianaBazyDanych", "Utwórz nową bazę danych"},
    {"FormZmianaBazyDanych", "AdvOfficeRadioButtonOtworz", kText, "FormZmianaBazyDanych",
     "Otwórz istniejącą bazę danych"},
    {"FormZmianaBazyDanych", "Button1", kText, "FormZmianaBazyDanych", "Zamknij"},
    {"FormZmianaBazyDanych", "Button4", kText, "FormZmianaBazyDanych", "OK"},
    // FormOProgramie
    {"FormOProgramie", nullptr, kCaption, "FormOProgramie", "O programie"},
    {"FormOProgramie", "Button1", kText, "FormOProgramie", "Zamknij"},
    // FormOsobaFirma
    {"FormOsobaFirma", nullptr, kCaption, "FormOsobaFirma", "Dane osoby / firmy"},
    {"FormOsobaFirma", "Label1", kText, "FormOsobaFirma", "Notatki"},
    {"FormOsobaFirma", "SpeedButton10", kText, "FormOsobaFirma", "Wstaw / Zmień"},
    {"FormOsobaFirma", "SpeedButtonUsunZdjecie", kText, "FormOsobaFirma", "Usuń"},
    {"FormOsobaFirma", "TabSheetKopia", kText, "FormOsobaFirma", "Dane adresowe"},
    {"FormOsobaFirma", "AdvEditAdres", kLabel, "FormOsobaFirma", "Adres"},
    {"FormOsobaFirma", "AdvEditTelefon", kLabel, "FormOsobaFirma", "Telefon"},
    {"FormOsobaFirma", "AdvEditMail", kLabel, "FormOsobaFirma", "E-mail"},
    {"FormOsobaFirma", "AdvEditWWW", kLabel, "FormOsobaFirma", "Strona WWW"},
    {"FormOsobaFirma", "TabSheetDaneWlasne", kText, "FormOsobaFirma", "Dane własne"},
    {"FormOsobaFirma", "AdvEditWlPole1_L", kLabel, "FormOsobaFirma", "Nazwy atrybutów"},
    {"FormOsobaFirma", "AdvEditWlPole1_V", kLabel, "FormOsobaFirma", " Wartości"},
    {"FormOsobaFirma", "AdvEditImie", kLabel, "FormOsobaFirma", "Imię"},
    {"FormOsobaFirma", "AdvOfficeCheckBoxFirma", kText, "FormOsobaFirma", "Firma"},
    {"FormOsobaFirma", "AdvEditNazwisko", kLabel, "FormOsobaFirma", "Nazwisko"},
    {"FormOsobaFirma", "AdvEditNazwaFirmy", kLabel, "FormOsobaFirma", "Nazwa firmy"},
    {"FormOsobaFirma", "Button2", kText, "FormOsobaFirma", "Zamknij"},
    {"FormOsobaFirma", "Button1", kText, "FormOsobaFirma", "Zapisz"},
    // FormUstawieniaProgramu
    {"FormUstawieniaProgramu", nullptr, kCaption, "FormUstawieniaProgramu", "Ustawienia programu"},
    {"FormUstawieniaProgramu", "TabSheetKopia", kText, "FormUstawieniaProgramu", "Ogóle"},
    {"FormUstawieniaProgramu", "AdvOfficeCheckBoxSprUpdate", kText, "FormUstawieniaProgramu",
     "Automatycznie sprawdzaj czy jest nowa wersja programu"},
    {"FormUstawieniaProgramu", "AdvOfficeCheckBoxMaxStart", kText, "FormUstawieniaProgramu",
     "Maksymalizuj okno główne programu"},
    {"FormUstawieniaProgramu", "AdvFileNameEditPlikPDF", kLabel, "FormUstawieniaProgramu",
     "Wskaż plik do podglądu plików PDF"},
    {"FormUstawieniaProgramu", "TabSheetOdtwarzanie", kText, "FormUstawieniaProgramu", "Ustawienia E-mail"},
    {"FormUstawieniaProgramu", "Label1", kText, "FormUstawieniaProgramu", kMailServerHint},
    {"FormUstawieniaProgramu", "AdvEditSMTPSerwer", kLabel, "FormUstawieniaProgramu", "Nazwa serwera SMTP"},
    {"FormUstawieniaProgramu", "AdvEditSMTPPort", kLabel, "FormUstawieniaProgramu", "Numer portu"},
    {"FormUstawieniaProgramu", "AdvEditSMTPUser", kLabel, "FormUstawieniaProgramu", "Nazwa użytkownika"},
    {"FormUstawieniaProgramu", "AdvEditSMTPPass", kLabel, "FormUstawieniaProgramu", "Hasło"},
    {"FormUstawieniaProgramu", "AdvEditSMTPOd", kLabel, "FormUstawieniaProgramu", "Nazwa nadawcy wiadomości"},
    {"FormUstawieniaProgramu", "AdvEditSMTPEmail", kLabel, "FormUstawieniaProgramu", "Adres e-mail nadawcy"},
    {"FormUstawieniaProgramu", "AdvEditKopiaDo", kLabel, "FormUstawieniaProgramu", "Wysyłaj kopie wiadomości do"},
    {"FormUstawieniaProgramu", "AdvOfficeCheckBoxSSL", kText, "FormUstawieniaProgramu", "Użyj SSL"},
    {"FormUstawieniaProgramu", "AdvOfficeCheckBoxZapiszHaslo", kText, "FormUstawieniaProgramu", "Zapisz hasło"},
    {"FormUstawieniaProgramu", "TabSheet1", kText, "FormUstawieniaProgramu", "Szablon wiadomości e-mail"},
    {"FormUstawieniaProgramu", "Label2", kText, "FormUstawieniaProgramu", "Treść"},
    {"FormUstawieniaProgramu", "AdvEditMailTytul", kLabel, "FormUstawieniaProgramu", "Tytuł emaila"},
    {"FormUstawieniaProgramu", "Button2", kText, "FormUstawieniaProgramu", "Zamknij"},
    {"FormUstawieniaProgramu", "Button1", kText, "FormUstawieniaProgramu", "Zapisz"},
    // FormKategorie
    {"FormKategorie", nullptr, kCaption, "FormKategorie", "Dane kategorii"},
    {"FormKategorie", "Label1", kText, "FormKategorie", "Słowa kluczowe"},
    {"FormKategorie", "Label2", kText, "FormKategorie", "UWAGA! Słowa kluczowe należy rozdzielać średnikiem."},
    {"FormKategorie", "AdvEditNazwa", kLabel, "FormKategorie", "Nazwa kategorii"},
    {"FormKategorie", "Button2", kText, "FormKategorie", "Zamknij"},
    {"FormKategorie", "Button1", kText, "FormKategorie", "Zapisz"},
    // FormBackup
    {"FormBackup", nullptr, kCaption, "FormBackup", "Kopia danych"},
    {"FormBackup", "TabSheetKopia", kText, "FormBackup", "Tworzenie kopii bazy danych"},
    {"FormBackup", "SpeedButton1", kText, "FormBackup", "Wybierz folder"},
    {"FormBackup", "AdvEditFolder", kLabel, "FormBackup", "Folder na nową kopię bazy danych"},
    {"FormBackup", "ButtonTworzKopie", kText, "FormBackup", "Utwórz kopię"},
    {"FormBackup", "AdvEditPlik", kLabel, "FormBackup", "Nazwa pliku z kopią"},
    {"FormBackup", "ButtonStop", kText, "FormBackup", "Zatrzymaj"},
    {"FormBackup", "TabSheetOdtwarzanie", kText, "FormBackup", "Odtwarzanie danych z kopii"},
    {"FormBackup", "SpeedButton2", kText, "FormBackup", "Wybierz folder"},
    {"FormBackup", "SpeedButton3", kText, "FormBackup", "Wybierz plik z kopią"},
    {"FormBackup", "AdvEditFolderOdt", kLabel, "FormBackup", "Folder gdzie zostanie odtworzona baza danych"},
    {"FormBackup", "AdvEditKopia", kLabel, "FormBackup", "Nazwa pliku z kopią bazy danych"},
    {"FormBackup", "Button1", kText, "FormBackup", "Odtwórz dane z kopii"},
    {"FormBackup", "Button2", kText, "FormBackup", "Zamknij"},
    // FormDrukuj
    {"FormDrukuj", nullptr, kCaption, "FormDrukuj", "Eksport do pliku PDF"},
    {"FormDrukuj", "AdvGroupBox1", kText, "FormDrukuj", "  Ustawienia  "},
    {"FormDrukuj", "AdvOfficeCheckBoxZmien", kText, "FormDrukuj",
     "dopasuj układ kartki w zależności od rozmiarów zdjęcia"},
    {"FormDrukuj", "AdvOfficeRadioButtonDopasujDoKartki", kText, "FormDrukuj", "dopasuj do rozmiaru strony A4"},
    {"FormDrukuj", "AdvOfficeRadioButtonRzeczywiste", kText, "FormDrukuj", "rzeczywiste rozmiary zdjęcia/skanu"},
    {"FormDrukuj", "Button2", kText, "FormDrukuj", "Zamknij"},
    {"FormDrukuj", "Button1", kText, "FormDrukuj", "Eksportuj"},
    // FormSkanuj
    {"FormSkanuj", nullptr, kCaption, "FormSkanuj", "Skanowanie dokumentu"},
    {"FormSkanuj", "Label1", kText, "FormSkanuj", "Status: "},
    {"FormSkanuj", "LabelInfo", kText, "FormSkanuj", "{}"},
    {"FormSkanuj", "Label2", kText, "FormSkanuj", "..."},
    {"FormSkanuj", "SpeedButtonZatwierdz", kText, "FormSkanuj", "Dołącz do dokumentu"},
    {"FormSkanuj", "AdvGroupBox1", kText, "FormSkanuj", " Podgląd zeskanowanego dokumentu "},
    {"FormSkanuj", "ButtonStart", kText, "FormSkanuj", "Rozpocznij skanowanie"},
    {"FormSkanuj", "ButtonPrzerwij", kText, "FormSkanuj", "Przerwij"},
    {"FormSkanuj", "AdvGroupBoxObrot", kText, "FormSkanuj", " Obróć "},
    {"FormSkanuj", "SpeedButton1", kText, "FormSkanuj", "w prawo o 90"},
    {"FormSkanuj", "SpeedButton3", kText, "FormSkanuj", "o 180"},
    {"FormSkanuj", "SpeedButton4", kText, "FormSkanuj", "w poziomie"},
    {"FormSkanuj", "SpeedButton2", kText, "FormSkanuj", "w lewo o 90"},
    {"FormSkanuj", "SpeedButton5", kText, "FormSkanuj", "w pionie"},
    {"FormSkanuj", "Button2", kText, "FormSkanuj", "Szukaj urządzeń"},
    {"FormSkanuj", "Button3", kText, "FormSkanuj", "Rozpocznij skanowanie"},
    {"FormSkanuj", "Button1", kText, "FormSkanuj", "Zamknij"},
    // FormPlikInfo
    {"FormPlikInfo", nullptr, kCaption, "FormPlikInfo", "Dane pliku"},
    {"FormPlikInfo", "AdvEditNazwa", kLabel, "FormPlikInfo", "Nazwa"},
    {"FormPlikInfo", "AdvEditData", kLabel, "FormPlikInfo", "Data"},
    {"FormPlikInfo", "AdvEditPlik", kLabel, "FormPlikInfo", "Plik"},
    {"FormPlikInfo", "Button2", kText, "FormPlikInfo", "Zamknij"},
    {"FormPlikInfo", "Button1", kText, "FormPlikInfo", "Zapisz"},
    // FormSendMail
    {"FormSendMail", nullptr, kCaption, "FormSendMail", "Wyślij wiadomość"},
    {"FormSendMail", "TabSheetKopia", kText, "FormSendMail", "Treść wiadomości"},
    {"FormSendMail", "AdvEditTemat", kLabel, "FormSendMail", "Tytuł wiadomości"},
    {"FormSendMail", "AdvEditSendto", kLabel, "FormSendMail", "Wyślij do"},
    {"FormSendMail", "AdvEditKopia", kLabel, "FormSendMail", "Kopia do"},
    {"FormSendMail", "Button3", kText, "FormSendMail", "Wybierz"},
    {"FormSendMail", "AdvGroupBoxZalaczniki", kText, "FormSendMail", " Załączniki "},
    {"FormSendMail", "AdvOfficeCheckBoxDoPlikuPDF", kText, "FormSendMail",
     "Skany oraz zdjęcia konwertuj do formatu PDF"},
    {"FormSendMail", "AdvOfficeCheckBoxJedenPDF", kText, "FormSendMail",
     "Wstaw wszystkie skany i zdjęcia do jednego pliku PDF"},
    {"FormSendMail", "AdvOfficeCheckBoxA4", kText, "FormSendMail", "Skaluj do formatu A4"},
    {"FormSendMail", "Button5", kText, "FormSendMail", "Stop"},
    {"FormSendMail", "Button1", kText, "FormSendMail", "Zamknij"},
    {"FormSendMail", "Button2", kText, "FormSendMail", "Wyślij"},
    {"FormSendMail", "Button4", kText, "FormSendMail", "Ustawienia poczty e-mail ..."},
};

// 68 registrations and 234 texts shown.
static_assert(std::size(kWindowTexts) == 302);

// Finds which of the program's form globals a catalogue row means by comparing each form's
// objectName with the row's window name. For example, "FormSkanuj" matches only if that form's
// objectName is exactly "FormSkanuj". Returns nullptr when no form matches or the matching form
// has not been created, and that row is then skipped.
QWidget* ProgramWindow(const char* name) {
    // Window and control names are plain identifiers, so Latin-1 decoding is enough for them. The
    // section and text strings carry Polish letters, which is why ApplyWindowTexts decodes those
    // as UTF-8.
    const QString wanted = QString::fromLatin1(name);
    // The globals are read on each call, so a form created after an earlier call is found now, and
    // one set back to null is left out.
    const std::initializer_list<QWidget*> windows = {FormMainForm,
                                                     FormImageTools,
                                                     FormListaTagow,
                                                     FormSlownik,
                                                     DokariumItemForm,
                                                     FormObiekt,
                                                     FormKategorieMulit,
                                                     FormZmianaBazyDanych,
                                                     FormOProgramie,
                                                     FormOsobaFirma,
                                                     FormUstawieniaProgramu,
                                                     FormKategorie,
                                                     FormBackup,
                                                     FormDrukuj,
                                                     FormSkanuj,
                                                     FormPlikInfo,
                                                     FormSendMail};
    // A null pointer is skipped before objectName is read. The first form in list order whose name
    // matches wins.
    for (QWidget* window : windows)
        if (window && window->objectName() == wanted) return window;
    // No form carries this name: the caller treats the row as having nowhere to go.
    return nullptr;
}

// A tab widget's page: the tab widget, else null.
QTabWidget* TabWidgetOfPage(QWidget* page) {
    // A QTabWidget keeps its pages inside an internal QStackedWidget, so a real tab page's parent
    // is that stack and the stack's parent is the tab widget. A page with no parent gives null
    // here, the cast below fails, and stack is never dereferenced.
    QWidget* stack = page->parentWidget();
    if (!qobject_cast<QStackedWidget*>(stack)) return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    // The indexOf check rejects a stacked widget that merely sits inside a tab widget without
    // being its page stack. In that case the page is not one of the tabs and indexOf returns -1.
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

// A caption in the control's own place for one.
void SetCaption(QObject* control, const QString& text) {
    // The order of the casts matters. QAction is not a widget, so it is tested on its own. QMenu,
    // QAbstractButton (push, radio, check and tool buttons), QLabel and QGroupBox are all
    // QWidgets, so each must be tested before the general QWidget case. That last case only writes
    // tab titles; any other widget is left unchanged without notice.
    if (auto* item = qobject_cast<QAction*>(control)) {
        // A menu item whose caption is "-" is a separator; any other caption
        // makes it an ordinary item.
        item->setSeparator(text == QLatin1String("-"));
        // The separator flag is set before the text, so a row can turn an item into a separator
        // ("-") or back into an ordinary item on a later run.
        item->setText(text);
    } else if (auto* menu = qobject_cast<QMenu*>(control)) {
        // A menu's title is the text of its menuAction, so this is what shows in the parent menu
        // or the menu bar.
        menu->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // Covers every button kind through the common base class, including the check and radio
        // boxes named AdvOfficeCheckBox… and AdvOfficeRadioButton….
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // Also reached by Html rows; QLabel picks plain or rich text by its own textFormat
        // setting.
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    } else if (auto* page = qobject_cast<QWidget*>(control)) {
        // The index is known to be valid because TabWidgetOfPage returns a tab widget only when
        // indexOf(page) >= 0. A widget that is not a tab page gets no text at all.
        if (QTabWidget* tabs = TabWidgetOfPage(page)) tabs->setTabText(tabs->indexOf(page), text);
    }
}

// Writes one row's text into its resolved target according to the row's property. It assumes
// target came from WindowTextTarget for the same row, so for Label rows the target is already the
// caption label, not the control itself.
void Show(const WindowText& entry, QObject* target, const QString& text) {
    switch (entry.target.property) {
        // Registered rows have no target; WindowTextTarget returns null for them, so
        // ApplyWindowTexts never reaches this case.
        case TextProperty::Registered:
            break;
        // The target is the window itself here, because Caption rows have a null control and
        // WindowTextTarget then returns the window.
        case TextProperty::Caption:
            if (auto* window = qobject_cast<QWidget*>(target)) window->setWindowTitle(text);
            break;
        // The main window's title also shows the open archive. gModel is dereferenced, so the
        // model must exist before ApplyWindowTexts reaches the FormMainForm rows.
        case TextProperty::ArchiveCaption:
            if (auto* window = qobject_cast<QWidget*>(target)) {
                const QString& archive = gModel->DatabasePath;
                // With DatabasePath "C:/dane/dok.db" and text "Dokarium", the title becomes
                // "Dokarium [C:/dane/dok.db]". An empty path leaves just "Dokarium", with no empty
                // brackets.
                window->setWindowTitle(archive.isEmpty() ? text
                                                         : text + QStringLiteral(" [") + archive + QLatin1Char(']'));
            }
            break;
        // Text, Label and Html differ only in how WindowTextTarget finds the target. Placing the
        // text is the same for all three, and SetCaption picks the right setter from the target's
        // type.
        case TextProperty::Text:
        case TextProperty::Label:  // the target is the caption label itself
        case TextProperty::Html:
            SetCaption(target, text);
            break;
        // QListView is itself a QAbstractItemView, so it must be tested first, or it would take
        // the header path below.
        case TextProperty::Column:
            // A QListView shows no header, so only column 0 has a use (the accessible name); any
            // other column index on a list view is ignored.
            if (auto* list = qobject_cast<QListView*>(target)) {
                // A plain list has one column and no header: its title names
                // the list.
                if (entry.target.column == 0) list->setAccessibleName(text);
            } else if (auto* view = qobject_cast<QAbstractItemView*>(target); view && view->model()) {
                // Views without a model are skipped, so a header text is only applied if the view
                // already has its model when ApplyWindowTexts runs. Whether the header is kept
                // depends on the model: the base QAbstractItemModel implementation of
                // setHeaderData stores nothing and returns false.
                view->model()->setHeaderData(entry.target.column, Qt::Horizontal, text);
            }
            break;
    }
}

}  // namespace

// A read-only view of the whole static table, 302 rows in table order, valid for the program's
// lifetime, with registrations first.
std::span<const WindowText> WindowTexts() {
    return kWindowTexts;
}

// Resolves one row to the object that shows its text. Registered rows give null. A missing window
// gives null. Rows with no control give the window itself. Any other row gives the named
// descendant, or null when the window has no child of that name.
QObject* WindowTextTarget(const WindowText& entry) {
    // Checked before any window lookup, so registration rows never touch the form globals.
    if (entry.target.property == TextProperty::Registered) return nullptr;
    QWidget* window = ProgramWindow(entry.window);
    // Caption and ArchiveCaption rows have a null control and are aimed at the window; a null
    // window is returned as null either way.
    if (!window || !entry.control) return window;
    const QString name = QString::fromLatin1(entry.control);
    // A labelled control's caption label is named after it.
    if (entry.target.property == TextProperty::Label) return window->findChild<QLabel*>(name + QStringLiteral("Label"));
    // findChild searches all descendants recursively, so menus and actions owned by the window are
    // found as well as widgets. The search is scoped to this window, which is why names such as
    // "Button1", used in many forms, do not clash.
    return window->findChild<QObject*>(name);
}

// Places every catalogue text into the windows that exist now. A row whose window or control is
// missing is skipped without error. Each call writes every caption afresh from the catalogue.
void ApplyWindowTexts() {
    // The catalogue's captions come without mnemonics: the menus they went
    // to are given theirs afterwards.
    QSet<QWidget*> menus;
    // Rows are applied in table order, so a later row for the same target and property overwrites
    // an earlier one.
    for (const WindowText& entry : kWindowTexts) {
        // The display string is fetched before the target is resolved, so gLangAdmin.Text sees
        // registration rows and rows for absent windows too.
        const QString text = gLangAdmin.Text(QString::fromUtf8(entry.section), QString::fromUtf8(entry.text));
        QObject* target = WindowTextTarget(entry);
        // Skips registrations, forms not yet created and controls that cannot be found.
        if (!target) continue;
        // Each text is placed before its containers are collected, so the mnemonics pass below
        // works on final captions.
        Show(entry, target, text);
        // A renamed action or menu changes the captions of the menus that hold it, so those
        // holders are collected. Only QMenu and QMenuBar holders count; other objects the action
        // is attached to are ignored.
        QAction* item = qobject_cast<QAction*>(target);
        // For a submenu, what sits in the parent menu or the menu bar is its menuAction, so the
        // holders are found through that action rather than the menu widget.
        if (auto* menu = qobject_cast<QMenu*>(target)) item = menu->menuAction();
        // Targets that are neither actions nor menus, such as buttons, labels and windows, add no
        // menu.
        if (item)
            for (QObject* holder : item->associatedObjects())
                if (qobject_cast<QMenu*>(holder) || qobject_cast<QMenuBar*>(holder))
                    menus.insert(static_cast<QWidget*>(holder));
    }
    // Runs after every row is placed, and the set holds each menu or menu bar once, so each one is
    // marked a single time with all of its items' new captions in place.
    for (QWidget* menu : menus) MarkMenuMnemonics(menu);
}
