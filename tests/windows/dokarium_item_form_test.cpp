/*
 * Exercises the document edit window `TDokariumItemForm` end to end, against the archive database
 * that `ArchiveProgramFixture` provides. Each test builds a `_DA_Item`, then calls `Edit`, which
 * opens it in the shared window, clears `Saved` and runs the window modally with a handler that
 * drives the widgets. The test then compares the window, the record and the `DOK_ITEMS` rows.
 * `Scripted` stands in for user replies: answers, menu callbacks and nested modal handlers must be
 * pushed before the click that shows the question, menu or dialog. It also records the questions
 * and messages shown, which the tests compare afterwards. Two parameterized suites cover the save
 * checks and the answers to the close question.
 */
#include "windows/dokarium_item_form.h"

#include "data/archive_model.h"
#include "data/document.h"
#include "platform/dates.h"
#include "support/gui/archive_program_fixture.h"
#include "support/sqlite_file.h"
#include "windows/controls/html_image_label.h"
#include "windows/controls/labelled_combo_box.h"
#include "windows/controls/labelled_edit.h"
#include "windows/controls/length_limited_memo.h"
#include "windows/form_lista_tagow.h"
#include "windows/form_slownik.h"
#include "windows/menu_mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Form = TDokariumItemForm;

// Fixture wrapping the window's open/run protocol and two direct reads of the `DOK_ITEMS` table.
class DokariumItemFormTest : public ArchiveProgramFixture {
protected:
    // The main window's protocol: open, clear Saved, run modally with the
    // handler acting on the editor; returns Saved.
    bool Edit(_DA_Item& document, std::function<void(Form&)> handler) {
        DokariumItemForm->OpenDocument(&document);
        // Cleared after `OpenDocument`, so the returned value reflects only saves made during this
        // run of the window.
        DokariumItemForm->Saved = false;
        Scripted->OnModal<Form>(std::move(handler));
        ui().RunModal(DokariumItemForm);
        return DokariumItemForm->Saved;
    }

    // The stored row of the document: the given columns, or none.
    QList<QVariantList> StoredRow(const QString& id, const QString& columns) {
        // The column list is inserted verbatim, so callers pass several comma-separated columns.
        // Values come back with their SQLite types, which is why expectations use `qint64` for
        // integer columns and `QString` for text.
        return Query(QStringLiteral("select %1 from DOK_ITEMS where ID = '%2'").arg(columns, id));
    }

    int StoredCount() {
        // Counts every row in the table. Tests expecting 0 therefore rely on each test starting
        // with an empty `DOK_ITEMS`.
        return QueryFile(DatabasePath, QStringLiteral("select count(*) from DOK_ITEMS"))[0][0].toInt();
    }
};

// Nothing typed means `Modified` stays false. Zamknij then closes at once, no question is queued
// or asked, `Saved` stays false and no row is written.
TEST_F(DokariumItemFormTest, ANewDocumentOpensUnmodifiedAndClosesWithoutAQuestion) {
    _DA_Item document;
    const bool saved = Edit(document, [](Form& form) {
        EXPECT_EQ(form.windowTitle(), "Edycja dokumentu");  // the new record already has an ID
        EXPECT_FALSE(form.ButtonZapisz->isEnabled());
        EXPECT_FALSE(form.ButtonZapiszZamknij->isEnabled());
        EXPECT_EQ(form.AdvComboBoxPriorytet->currentText(), "normalny");
        // Tab captions carry attachment counts: 0 for a fresh record, see the `AddFileByPath` test
        // for non-zero counts.
        EXPECT_EQ(form.PageControl1->tabText(1), "Pliki (0)");
        EXPECT_EQ(form.PageControl1->tabText(2), "Skany i zdjęcia (0)");
        form.ButtonZamknij->click();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(Scripted->Questions().isEmpty());
    EXPECT_EQ(StoredCount(), 0);
    EXPECT_EQ(Scripted->unexpected, 0);
}

// Only the empty `Id` differs from the previous test, and that alone switches the title.
TEST_F(DokariumItemFormTest, ARecordWithoutIdIsANewDocument) {
    _DA_Item document;
    document.Id.clear();
    Edit(document, [](Form& form) { EXPECT_EQ(form.windowTitle(), "Nowy dokument"); });
}

// Zapisz copies every widget into the `_DA_Item` and writes the row, but leaves the window open,
// unlike Zapisz i zamknij.
TEST_F(DokariumItemFormTest, ZapiszWritesEveryFieldBackAndStoresTheRecordKeepingTheWindowOpen) {
    _DA_Item document;
    const bool saved = Edit(document, [this, &document](Form& form) {
        form.AdvEditNazwa->setPlainText("Umowa najmu");
        // Any edit sets `Modified`, which is what enables the save buttons.
        EXPECT_TRUE(form.ButtonZapisz->isEnabled());
        form.AdvEditDokNumer->setText("12/2024");
        form.AdvEditDokData->setText("wiosna 2024");
        form.AdvComboBoxDokMiejsce->setEditText("Kraków");
        form.AdvComboBoxDokAutor->setEditText("Spółdzielnia");
        // Priority index 2 ends up as the text `"2"` in both the record and the `Priorytet`
        // column.
        form.AdvComboBoxPriorytet->setCurrentIndex(2);
        form.AdvComboBoxTyp->setCurrentIndex(2);
        // Typed as DD-MM-YYYY; the record keeps a day count and the column stores ISO text
        // `"2030-04-12"`.
        form.AdvEditDataWaznosci->setText("12-04-2030");
        form.MemoTagi->setPlainText("mieszkanie;najem");
        form.MemoWlUwagi->setPlainText("Uwagi\ndwie linie");
        // Numbered fields map to zero-based slots: `WlPole1_L` lands in `CustomLabels[0]` and
        // `WlPole5_V` in `CustomValues[4]`.
        form.AdvEditWlPole1_L->setText("Lokal");
        form.AdvEditWlPole5_V->setText("piąta");
        form.ButtonZapisz->click();

        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.Saved);
        // A successful save clears `Modified`, so both save buttons are disabled again.
        EXPECT_FALSE(form.ButtonZapisz->isEnabled());
        EXPECT_FALSE(form.ButtonZapiszZamknij->isEnabled());
        EXPECT_EQ(document.Name, "Umowa najmu");
        EXPECT_EQ(document.Priority, "2");
        EXPECT_EQ(document.ValidityType, 2);
        // Round trip: the stored day count formats back to exactly the typed text.
        EXPECT_EQ(ShortDateTextFromDays(document.ValidityDate), "12-04-2030");
        EXPECT_EQ(document.CustomLabels[0], "Lokal");
        EXPECT_EQ(document.CustomValues[4], "piąta");
        // `DOK_DATA` is free text and is stored as typed (`"wiosna 2024"`), unlike `WAZNOSC_DATA`,
        // which is parsed.
        EXPECT_EQ(StoredRow(document.Id,
                            "Nazwa, DOK_NUMER, DOK_DATA, DOK_MIEJSCE, DOK_WYSTAWCA, Priorytet, "
                            "WAZNOSC_TYP, WAZNOSC_DATA, TAGI, WL_UWAGI, WLPOLE1_L, WLPOLE5_V"),
                  QList<QVariantList>({{QString("Umowa najmu"), QString("12/2024"), QString("wiosna 2024"),
                                        QString("Kraków"), QString("Spółdzielnia"), QString("2"), qint64(2),
                                        QString("2030-04-12"), QString("mieszkanie;najem"),
                                        QString("Uwagi\ndwie linie"), QString("Lokal"), QString("piąta")}}));
        // Closing after the save asks nothing.
        form.ButtonZamknij->click();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(Scripted->Questions().isEmpty());
}

// One failing save check: the inputs typed into the window, the single message expected and
// whether the window jumps back to the general tab.
struct ValidationCase {
    const char* name;
    int validityType;
    const char* date;
    const char* message;
    bool switchesToGeneralTab;
};

// Gives gtest a readable parameter name built from the inputs only.
void PrintTo(const ValidationCase& c, std::ostream* os) {
    *os << "name \"" << c.name << "\", validity " << c.validityType << ", date \"" << c.date << '"';
}

class DokariumItemFormValidationTest : public DokariumItemFormTest,
                                       public ::testing::WithParamInterface<ValidationCase> {};

// Starts on `TabSheet6` so that a switch to the general tab is visible. The name `"przed"` on the
// record shows that a failed check writes nothing back.
TEST_P(DokariumItemFormValidationTest, AFailedCheckShowsItsMessageAndStoresNothing) {
    const ValidationCase& c = GetParam();
    _DA_Item document;
    document.Name = "przed";
    Edit(document, [&c](Form& form) {
        form.AdvEditNazwa->setPlainText(QString::fromUtf8(c.name));
        form.AdvComboBoxTyp->setCurrentIndex(c.validityType);
        form.AdvEditDataWaznosci->setText(QString::fromUtf8(c.date));
        form.PageControl1->setCurrentWidget(form.TabSheet6);
        form.ButtonZapiszZamknij->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.ButtonZapisz->isEnabled());
        // Date errors move to the tab holding the date; name errors leave the current tab.
        EXPECT_EQ(form.PageControl1->currentWidget(), c.switchesToGeneralTab ? form.TabSheetOgolne : form.TabSheet6);
        // Set after the check so Zamknij closes without pushing a question that no answer was
        // queued for.
        form.Modified = false;  // leave without the close question
        form.ButtonZamknij->click();
    });
    EXPECT_EQ(Scripted->Messages(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_FALSE(DokariumItemForm->Saved);
    EXPECT_EQ(document.Name, "przed");
    EXPECT_EQ(StoredCount(), 0);
}

// The second case shows the name is checked before the date: type 2 with an empty date still
// reports only the name. `"   "` counts as no date, `"31-02-2012"` is not a calendar day and the
// ISO form is rejected because only DD-MM-YYYY parses.
INSTANTIATE_TEST_SUITE_P(
    Checks, DokariumItemFormValidationTest,
    ::testing::Values(ValidationCase{"", 0, "", "Wypełnij pole [Nazwa]", false},
                      ValidationCase{"", 2, "", "Wypełnij pole [Nazwa]", false},
                      ValidationCase{"Polisa", 2, "   ", "Wprowadź datę ważności!", true},
                      ValidationCase{"Polisa", 2, "31-02-2012", "Wprowadzono błędną datę ważności dokumentu!", true},
                      ValidationCase{"Polisa", 2, "2012-04-12", "Wprowadzono błędną datę ważności dokumentu!", true}));

// The name check accepts blanks (`"   "` is stored as is). A date typed while type 2 was chosen is
// dropped once type 0 hides the edit, leaving `ValidityDate` 0.
TEST_F(DokariumItemFormTest, ANameOfBlanksPassesAndAHiddenDateIsIgnored) {
    _DA_Item document;
    Edit(document, [](Form& form) {
        form.AdvEditNazwa->setPlainText("   ");
        form.AdvComboBoxTyp->setCurrentIndex(2);
        form.AdvEditDataWaznosci->setText("nie data");
        form.AdvComboBoxTyp->setCurrentIndex(0);
        EXPECT_TRUE(form.AdvEditDataWaznosci->isHidden());
        form.ButtonZapiszZamknij->click();
        EXPECT_FALSE(form.isVisible());
    });
    EXPECT_TRUE(Scripted->Messages().isEmpty());
    EXPECT_EQ(document.ValidityType, 0);
    EXPECT_EQ(document.ValidityDate, 0);
    EXPECT_EQ(StoredRow(document.Id, "Nazwa, WAZNOSC_TYP"), QList<QVariantList>({{QString("   "), qint64(0)}}));

    // Reopened: the date edit is empty and hidden.
    Edit(document, [](Form& form) {
        // A zero day count loads as empty text, and type 0 keeps the edit hidden.
        EXPECT_EQ(form.AdvEditDataWaznosci->text(), "");
        EXPECT_TRUE(form.AdvEditDataWaznosci->isHidden());
    });
}

// Loading a dated record fills the edit as DD-MM-YYYY without setting `Modified`. Changing the
// type does set it and toggles visibility, but never clears the text.
TEST_F(DokariumItemFormTest, TheValidityTypeShowsTheDateEditOnlyForADate) {
    _DA_Item document;
    document.ValidityType = 2;
    document.ValidityDate = DateToDays(QDate(2031, 1, 5));
    Edit(document, [](Form& form) {
        EXPECT_FALSE(form.AdvEditDataWaznosci->isHidden());
        EXPECT_EQ(form.AdvEditDataWaznosci->text(), "05-01-2031");
        EXPECT_FALSE(form.Modified);
        form.AdvComboBoxTyp->setCurrentIndex(1);
        EXPECT_TRUE(form.AdvEditDataWaznosci->isHidden());
        EXPECT_EQ(form.AdvEditDataWaznosci->text(), "05-01-2031");  // kept while hidden
        EXPECT_TRUE(form.Modified);
        form.AdvComboBoxTyp->setCurrentIndex(2);
        EXPECT_FALSE(form.AdvEditDataWaznosci->isHidden());
        // Reset so the modal run ends without the close question.
        form.Modified = false;
    });

    // A stored day count of 10 or less shows as an empty edit.
    document.ValidityDate = 10;
    Edit(document, [](Form& form) { EXPECT_EQ(form.AdvEditDataWaznosci->text(), ""); });
}

// Renaming the table makes the insert fail while the database itself stays readable.
TEST_F(DokariumItemFormTest, ARefusedSaveIsReportedAndKeepsTheWindowOpenAndModified) {
    ExecuteInFile(DatabasePath, "alter table DOK_ITEMS rename to DOK_ITEMS_GDZIE_INDZIEJ");
    _DA_Item document;
    Edit(document, [&document](Form& form) {
        form.AdvEditNazwa->setPlainText("Polisa");
        form.ButtonZapiszZamknij->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.Saved);
        // A failed write leaves the window as if the save had not been tried, so the user can
        // retry or close.
        EXPECT_TRUE(form.Modified);
        EXPECT_TRUE(form.ButtonZapisz->isEnabled());
        EXPECT_EQ(document.Name, "");  // the record changes only with a save that succeeded
        EXPECT_EQ(form.AdvEditNazwa->toPlainText(), "Polisa");
        // Cleared so the close after the error asks nothing.
        form.Modified = false;
    });
    EXPECT_EQ(Scripted->Messages(), QStringList{"Wystąpił błąd podczas zapisu do bazy danych"});
}

// Priority `"0"` shows as the first entry, `"wysoki"`. Saving another change writes `"0"` back
// rather than the `"normalny"` default seen in a new record.
TEST_F(DokariumItemFormTest, EditingKeepsPriorityZero) {
    _DA_Item document;
    document.Name = "Akt";
    document.Priority = "0";
    Edit(document, [](Form& form) {
        EXPECT_EQ(form.AdvComboBoxPriorytet->currentText(), "wysoki");
        form.AdvEditDokNumer->setText("A-1");
        form.ButtonZapiszZamknij->click();
    });
    EXPECT_EQ(document.Priority, "0");
    EXPECT_EQ(StoredRow(document.Id, "Priorytet, DOK_NUMER"), QList<QVariantList>({{QString("0"), QString("A-1")}}));
}

// The anchor `open_1` flips the form's own `Favourite` and swaps the label image between `idx:1`
// (not favourite) and `idx:0` (favourite). `document.Favourite` follows only at each save, so the
// second toggle plus Zapisz i zamknij stores 0.
TEST_F(DokariumItemFormTest, TheFavouriteAnchorTogglesTheWorkingFlagOnly) {
    _DA_Item document;
    document.Name = "Dyplom";
    Edit(document, [&document](Form& form) {
        EXPECT_EQ(form.Favourite, 0);
        EXPECT_EQ(form.HTMLabelUlubione->HTMLText(), " <a href=\"open_1\"><IMG src=\"idx:1\"></a>");
        emit form.HTMLabelUlubione->linkActivated("open_1");
        EXPECT_EQ(form.Favourite, 1);
        EXPECT_EQ(form.HTMLabelUlubione->HTMLText(), " <a href=\"open_1\"><IMG src=\"idx:0\"></a>");
        EXPECT_TRUE(form.ButtonZapisz->isEnabled());
        EXPECT_EQ(document.Favourite, 0);
        form.ButtonZapisz->click();
        EXPECT_EQ(document.Favourite, 1);
        emit form.HTMLabelUlubione->linkActivated("open_1");
        EXPECT_EQ(form.Favourite, 0);
        form.ButtonZapiszZamknij->click();
    });
    EXPECT_EQ(document.Favourite, 0);
    EXPECT_EQ(StoredRow(document.Id, "Ulubione"), QList<QVariantList>({{qint64(0)}}));
}

// The close question: Yes saves and closes, Yes with a failing check stays,
// No closes and leaves the record, Cancel stays.
struct CloseCase {
    // Reply index queued for the question: per the cases below, 1 is Yes, 2 is No and 0 is Cancel.
    int answer;
    const char* name;
    // Whether the window is hidden right after the close request.
    bool closes;
    bool saved;
    // The only message expected, or none when null.
    const char* message;
};

// Prints the reply and the name only, enough to tell the four cases apart.
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << "answer " << c.answer << ", name \"" << c.name << '"';
}

class DokariumItemFormCloseTest : public DokariumItemFormTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DokariumItemFormCloseTest, TheAnswerDecides) {
    const CloseCase& c = GetParam();
    _DA_Item document;
    document.Name = "przed";
    // Queued before the close request, which is what pops the question.
    Scripted->answers.push_back(c.answer);
    bool closed = false;
    Edit(document, [&](Form& form) {
        form.AdvEditNazwa->setPlainText(QString::fromUtf8(c.name));
        form.close();  // the close box
        // Captured before `Modified` is reset, so it reflects the reply rather than a later close.
        closed = !form.isVisible();
        form.Modified = false;
    });
    EXPECT_EQ(Scripted->Questions(), QStringList{"Czy chcesz zapisać wprowadzone zmiany?"});
    EXPECT_EQ(Scripted->shown[1].caption, "Pytanie?");
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(DokariumItemForm->Saved, c.saved);
    EXPECT_EQ(Scripted->Messages(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    // A row exists only when Yes was answered and the name check passed.
    EXPECT_EQ(StoredCount(), c.saved ? 1 : 0);
    EXPECT_EQ(document.Name, c.saved ? QString::fromUtf8(c.name) : QString("przed"));
}

INSTANTIATE_TEST_SUITE_P(Answers, DokariumItemFormCloseTest,
                         ::testing::Values(CloseCase{1, "Nowa nazwa", true, true, nullptr},
                                           CloseCase{1, "", false, false, "Wypełnij pole [Nazwa]"},
                                           CloseCase{2, "Nowa nazwa", true, false, nullptr},
                                           CloseCase{0, "Nowa nazwa", false, false, nullptr}));

// The lists are filled only when the drop-down opens: before that the combos hold nothing. Gdańsk
// comes first although added after Warszawa. Filling keeps the loaded edit text `"Kra"` and does
// not set `Modified`.
TEST_F(DokariumItemFormTest, PlaceAndIssuerListsComeFromTheArchiveWhenTheyDropDown) {
    gModel->Documents.Places.Add("Warszawa");
    gModel->Documents.Places.Add("Gdańsk");
    gModel->Documents.Issuers.Add("Urząd Miasta");
    _DA_Item document;
    document.DocPlace = "Kra";
    Edit(document, [](Form& form) {
        form.AdvComboBoxDokMiejsce->showPopup();
        form.AdvComboBoxDokMiejsce->hidePopup();
        EXPECT_EQ(form.AdvComboBoxDokMiejsce->count(), 2);
        EXPECT_EQ(form.AdvComboBoxDokMiejsce->itemText(0), "Gdańsk");
        EXPECT_EQ(form.AdvComboBoxDokMiejsce->currentText(), "Kra");
        form.AdvComboBoxDokAutor->showPopup();
        form.AdvComboBoxDokAutor->hidePopup();
        EXPECT_EQ(form.AdvComboBoxDokAutor->count(), 1);
        EXPECT_FALSE(form.Modified);
    });
}

// Persons show as "Surname FirstName", and an id with no matching person shows as `"~wpis
// usuniety~"`. Each queued menu callback gets the popup and returns the action to trigger, or
// `nullptr` to pick nothing. The same popup and actions serve both the persons list and the
// category fields, with the first action relabelled for each.
TEST_F(DokariumItemFormTest, PersonsObjectsAndCategoriesShowTheirNamesAndAreRemovedFromTheMenu) {
    _DA_Osoba person;
    person.Id = "{P1}";
    person.FirstName = "Jan";
    person.Surname = "Kowalski";
    gModel->Persons.Add(person);
    _DA_Kategoria category;
    category.Id = "{K1}";
    category.Name = "Faktury";
    gModel->Categories.Add(category);

    _DA_Item document;
    document.Name = "Faktura";
    document.PersonIds.Add("{P1}");
    document.PersonIds.Add("{USUNIETA}");
    document.Category1 = "{K1}";
    Edit(document, [this](Form& form) {
        ASSERT_EQ(form.ListViewOsoby->topLevelItemCount(), 2);
        EXPECT_EQ(form.ListViewOsoby->topLevelItem(0)->text(0), "Kowalski Jan");
        EXPECT_EQ(form.ListViewOsoby->topLevelItem(1)->text(0), "~wpis usuniety~");
        EXPECT_EQ(form.AdvEditKat1->text(), "Faktury");
        EXPECT_EQ(form.AdvEditKat2->text(), "");

        // The persons' menu: "Usuń" only with a selected row.
        Scripted->menus.push_back([](QMenu* menu) {
            const auto* form = DokariumItemForm;
            EXPECT_EQ(menu, form->PopupMenuFunkcjeListy);
            EXPECT_EQ(WithoutMnemonic(form->Dodajdolisty1->text()), "Dodaj osobę z listy");
            EXPECT_FALSE(form->Usu1->isEnabled());
            return nullptr;
        });
        // No row is selected yet, so the callback sees Usuń disabled.
        form.SpeedButton3->click();
        form.ListViewOsoby->setCurrentItem(form.ListViewOsoby->topLevelItem(0));
        Scripted->menus.push_back([](QMenu*) {
            EXPECT_TRUE(DokariumItemForm->Usu1->isEnabled());
            return DokariumItemForm->Usu1;
        });
        // Usuń removes the selected row only, leaving the unmatched id in place.
        form.SpeedButton3->click();
        ASSERT_EQ(form.ListViewOsoby->topLevelItemCount(), 1);
        EXPECT_EQ(form.ListViewOsoby->topLevelItem(0)->text(0), "~wpis usuniety~");

        // Category 1 set: "Zmień kategorię"; removing empties it.
        Scripted->menus.push_back([](QMenu*) {
            EXPECT_EQ(WithoutMnemonic(DokariumItemForm->Dodajdolisty1->text()), "Zmień kategorię");
            return DokariumItemForm->Usu1;
        });
        form.SpeedButtonKat1->click();
        EXPECT_EQ(form.AdvEditKat1->text(), "");
        EXPECT_EQ(form.Category1, "");

        // Category 2 empty: "Wybierz kategorię z listy", "Usuń" disabled, yet
        // removing still marks the document modified.
        form.SetModified(false);
        Scripted->menus.push_back([](QMenu*) {
            EXPECT_EQ(WithoutMnemonic(DokariumItemForm->Dodajdolisty1->text()), "Wybierz kategorię z listy");
            EXPECT_FALSE(DokariumItemForm->Usu1->isEnabled());
            return nullptr;
        });
        form.SpeedButtonKat2->click();
        // Called directly because the disabled action cannot be picked from the menu; with an
        // empty category it still marks the form modified.
        form.Usu1Click();
        EXPECT_TRUE(form.Modified);

        form.ButtonZapiszZamknij->click();
    });
    EXPECT_EQ(document.PersonIds.Ids, std::vector<QString>{"{USUNIETA}"});
    EXPECT_EQ(document.Category1, "");
    // Person ids are stored each followed by a comma, and a removed category as an empty string.
    EXPECT_EQ(StoredRow(document.Id, "DOTYCZY_OSOBY, Kat1"),
              QList<QVariantList>({{QString("{USUNIETA},"), QString("")}}));
    EXPECT_EQ(Scripted->unexpected, 0);
}

// Loading accepts a 250-character text whole; only typing is capped. Typing 198 `b`s plus `"cdef"`
// keeps `"cd"` and drops `"ef"`, reaching exactly 200.
TEST_F(DokariumItemFormTest, TagsTakeAtMost200TypedCharactersButAStoredTextWhole) {
    _DA_Item document;
    document.Tags = QString(250, QChar('a'));
    Edit(document, [](Form& form) {
        EXPECT_EQ(form.MemoTagi->toPlainText().size(), 250);
        form.MemoTagi->clear();
        // Focus is needed for the key clicks to reach the memo.
        form.MemoTagi->setFocus();
        QTest::keyClicks(form.MemoTagi, QString(198, QChar('b')) + "cdef");
        EXPECT_EQ(form.MemoTagi->toPlainText(), QString(198, QChar('b')) + "cd");
        form.Modified = false;
    });
}

// Escape goes through the same close path: reply 0 (Cancel) leaves the window open.
TEST_F(DokariumItemFormTest, EscapeAsksLikeTheCloseBox) {
    _DA_Item document;
    Scripted->answers.push_back(0);
    Edit(document, [](Form& form) {
        form.AdvEditDokNumer->setText("1");
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        form.Modified = false;
    });
    EXPECT_EQ(Scripted->Questions(), QStringList{"Czy chcesz zapisać wprowadzone zmiany?"});
}

// Checks the drawn background of combos, edits and the memo, not just the palette setting.
TEST_F(DokariumItemFormTest, EveryFieldShowsTheInfoTipBackgroundDropDownListsToo) {
    _DA_Item document;
    Edit(document, [](Form& form) {
        const QColor infoTip = QApplication::palette().color(QPalette::ToolTipBase);
        for (QWidget* field :
             std::initializer_list<QWidget*>{form.AdvComboBoxPriorytet, form.AdvComboBoxTyp, form.AdvComboBoxDokMiejsce,
                                             form.AdvComboBoxDokAutor, form.AdvEditDokNumer, form.MemoTagi}) {
            SCOPED_TRACE(field->objectName().toStdString());
            // The field's face as drawn, left of a drop-down arrow, inside its frame.
            const QImage face = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QHash<QRgb, int> counts;
            // Skips a 4-pixel frame on each side and the right 30 pixels, where a drop-down arrow
            // is drawn.
            for (int y = 4; y < face.height() - 4; ++y)
                for (int x = 4; x < face.width() - 30; ++x) ++counts[face.pixel(x, y)];
            // `max_element` over a `QHash` compares the counts, and `key()` gives the colour with
            // the highest count.
            const QRgb best = std::max_element(counts.cbegin(), counts.cend()).key();  // the most frequent
            // Sum of the three channel differences: for example, differences of 10, 8 and 6 total
            // 24 and still pass.
            EXPECT_LE(std::abs(qRed(best) - infoTip.red()) + std::abs(qGreen(best) - infoTip.green()) +
                          std::abs(qBlue(best) - infoTip.blue()),
                      24)
                << QColor(best).name().toStdString() << " instead of " << infoTip.name().toStdString();
        }
    });
}

// The window object is reused across `Edit` calls, so the tab left open by one run must not carry
// into the next.
TEST_F(DokariumItemFormTest, EachDocumentOpensOnTheFirstTabUnlessThePhotosTabIsAskedFor) {
    _DA_Item document;
    Edit(document, [](Form& form) { form.PageControl1->setCurrentWidget(form.TabSheet6); });
    Edit(document, [](Form& form) { EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetOgolne); });
    DokariumItemForm->OpenOnPhotosTab = 1;
    Edit(document, [](Form& form) { EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetSkanyZdjecia); });
    // Set back to 0 because the flag stays on the shared window.
    DokariumItemForm->OpenOnPhotosTab = 0;
}

// A PDF goes to the files list and an upper-case PNG to the photos list. A path that does not
// exist adds nothing, hence counts of 1 and 1.
TEST_F(DokariumItemFormTest, AddFileByPathCopiesIntoTheAttachmentFolderAndCountsInTheTabCaptions) {
    _DA_Item document;
    const QString pdf = SourceFile("umowa.pdf");
    const QString png = SourceFile("skan.PNG");
    Edit(document, [&](Form& form) {
        form.AddFileByPath(pdf);
        form.AddFileByPath(png);
        form.AddFileByPath(Root.path() + "/brak.pdf");
        EXPECT_EQ(form.PageControl1->tabText(1), "Pliki (1)");
        EXPECT_EQ(form.PageControl1->tabText(2), "Skany i zdjęcia (1)");
        EXPECT_TRUE(form.Modified);
        // The display name is the file name without its extension, while the stored copy keeps
        // `.pdf`.
        EXPECT_EQ(form.Files.Item(0)->DisplayName, "umowa");
        EXPECT_TRUE(form.Files.Item(0)->StoredName.endsWith(".pdf"));
        EXPECT_TRUE(QFile::exists(FilesFolder + form.Photos.Item(0)->StoredName));
        EXPECT_TRUE(document.Files.Count() == 0);  // written back only by a save
        form.Modified = false;
    });
    // The source is copied, not moved.
    EXPECT_TRUE(QFile::exists(pdf));
    // Both copies remain in the attachment folder even though the window closed without saving.
    EXPECT_EQ(StoredFiles().size(), 2);
}

TEST_F(DokariumItemFormTest, ChoosingFromTheDictionaryAddsPersonsAndSetsCategories) {
    _DA_Osoba person;
    person.Id = "{P1}";
    person.FirstName = "Anna";
    person.Surname = "Nowak";
    gModel->Persons.Add(person);
    _DA_Kategoria category;
    category.Id = "{K2}";
    category.Name = "Umowy";
    gModel->Categories.Add(category);

    // The dictionary window in choose mode: its first row chosen.
    const auto chooseFirstRow = [this](int expectedKind) {
        Scripted->OnModal<TFormSlownik>([expectedKind](TFormSlownik& dictionary) {
            EXPECT_EQ(dictionary.Kind, expectedKind);
            dictionary.ListViewItems->setCurrentItem(dictionary.ListViewItems->topLevelItem(0));
            dictionary.ButtonWybierzZListy->click();
        });
    };
    _DA_Item document;
    document.Name = "Umowa";
    Edit(document, [&](Form& form) {
        // From the menu, and again by a double click: the same person twice.
        chooseFirstRow(1);
        Scripted->menus.push_back([](QMenu*) { return DokariumItemForm->Dodajdolisty1; });
        form.SpeedButton3->click();
        chooseFirstRow(1);
        form.ListViewOsobyDblClick();
        // Choosing the same person twice adds it twice; nothing removes duplicates.
        ASSERT_EQ(form.ListViewOsoby->topLevelItemCount(), 2);
        EXPECT_EQ(form.ListViewOsoby->topLevelItem(1)->text(0), "Nowak Anna");

        chooseFirstRow(4);
        form.AdvEditKat2DblClick();
        EXPECT_EQ(form.AdvEditKat2->text(), "Umowy");
        EXPECT_TRUE(form.Modified);

        // A closed dictionary window changes nothing.
        Scripted->OnModal<TFormSlownik>([](TFormSlownik& dictionary) { dictionary.Button2->click(); });
        form.AdvEditKat1DblClick();
        EXPECT_EQ(form.Category1, "");
        form.ButtonZapiszZamknij->click();
    });
    EXPECT_EQ(document.PersonIds.Ids, (std::vector<QString>{"{P1}", "{P1}"}));
    EXPECT_EQ(document.Category2, "{K2}");
    EXPECT_EQ(StoredRow(document.Id, "DOTYCZY_OSOBY, Kat2"),
              QList<QVariantList>({{QString("{P1},{P1},"), QString("{K2}")}}));
    EXPECT_EQ(Scripted->unexpected, 0);
}

// The tags dialog receives the category's keywords with a trailing `;` added (`"OC;przegląd"`
// becomes `"OC;przegląd;"`) and the memo's current text. `Button1` replaces the memo with the
// dialog's text verbatim, and `Button2` changes nothing.
TEST_F(DokariumItemFormTest, TheTagsDialogOffersTheCategoriesKeywordsAndItsTextReplacesTheMemo) {
    _DA_Kategoria category;
    category.Id = "{K1}";
    category.Name = "Auto";
    category.Keywords = "OC;przegląd";
    gModel->Categories.Add(category);
    _DA_Item document;
    document.Category1 = "{K1}";
    document.Tags = "serwis";
    Edit(document, [this](Form& form) {
        Scripted->OnModal<TFormListaTagow>([](TFormListaTagow& tags) {
            EXPECT_EQ(tags.KnownTags, "OC;przegląd;");
            EXPECT_EQ(tags.MemoTagi->toPlainText(), "serwis");
            tags.MemoTagi->setPlainText("serwis; OC");
            tags.Button1->click();
        });
        form.SpeedButton2->click();
        EXPECT_EQ(form.MemoTagi->toPlainText(), "serwis; OC");
        EXPECT_TRUE(form.Modified);

        // Cancelled: the memo keeps its text.
        form.SetModified(false);
        Scripted->OnModal<TFormListaTagow>([](TFormListaTagow& tags) {
            tags.MemoTagi->setPlainText("inne");
            tags.Button2->click();
        });
        form.SpeedButton2->click();
        EXPECT_EQ(form.MemoTagi->toPlainText(), "serwis; OC");
        // A cancelled dialog leaves `Modified` as it was, false here.
        EXPECT_FALSE(form.Modified);
    });
    EXPECT_EQ(Scripted->unexpected, 0);
}

}  // namespace
