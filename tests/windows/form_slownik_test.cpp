/*
 * Google Test cases drive the dictionary window TFormSlownik through scripted modal runs, on a
 * fixture that stores four persons, two objects and three categories in both the database and the
 * model. Each test calls Run with a kind number. By the captions checked, 1 is persons, 2 is
 * objects, and 3 and 4 are categories. Handlers for the dialogs the window opens are queued with
 * Scripted->OnModal before Run. After the run, the tests check the model, the database through
 * Query, the messages and questions Scripted recorded, and the target line edit.
 */
#include "windows/form_slownik.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "support/gui/archive_program_fixture.h"
#include "windows/form_kategorie.h"
#include "windows/form_kategorie_mulit.h"
#include "windows/form_obiekt.h"
#include "windows/form_osoba_firma.h"
#include "windows/controls/labelled_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Form = TFormSlownik;

class FormSlownikTest : public ArchiveProgramFixture {
protected:
    // Insertion order fixes the model order the tests rely on. Persons are Nowak, kowalski,
    // Kowalski, Zieliński, so Item(2) is Jan. Objects are Samochód then Mieszkanie, and categories
    // are Faktury, Umowy, Polisy, so Item(2) is Polisy.
    void SetUp() override {
        // A fatal failure inside AddPerson returns only from that helper, so SetUp itself goes on
        // after it.
        ASSERT_NO_FATAL_FAILURE(ArchiveProgramFixture::SetUp());
        // Stored in the database and loaded, as at program start.
        AddPerson("Nowak", "Zofia", "600 300", "");
        // The lower-case surname lets the sort tests show how "kowalski" and "Kowalski" are
        // ordered against each other.
        AddPerson("kowalski", "Adam", "600 100", "");
        // The deletion test creates this photo file in FilesFolder and expects it removed together
        // with the person.
        AddPerson("Kowalski", "Jan", "600 200", "{PHOTO-JAN}.png");
        // The empty phone is expected first when the phone column sorts ascending.
        AddPerson("Zieliński", "Piotr", "", "");
        for (const char* name : {"Samochód", "Mieszkanie"}) {
            _DA_Obiekt object;
            object.AssignId(QString());
            object.Name = name;
            ASSERT_TRUE(BazaDM->SaveObject(&object, true));
            gModel->Objects.Add(object);
        }
        for (const char* name : {"Faktury", "Umowy", "Polisy"}) {
            _DA_Kategoria category;
            category.AssignId(QString());
            category.Name = name;
            ASSERT_TRUE(BazaDM->SaveCategory(&category, true));
            gModel->Categories.Add(category);
        }
    }

    void AddPerson(const QString& surname, const QString& firstName, const QString& phone, const QString& photo) {
        _DA_Osoba person;
        person.AssignId(QString());
        person.Surname = surname;
        person.FirstName = firstName;
        person.Phone = phone;
        person.Photo = photo;
        ASSERT_TRUE(BazaDM->SavePerson(&person, true));
        gModel->Persons.Add(person);
    }

    // One modal run of the dictionary window, prepared by Setup. Handlers of
    // the dialogs it opens may be queued beforehand: this run goes first.
    int Run(int kind, bool choose, std::function<void(Form&)> handler, QLineEdit* target = nullptr) {
        FormSlownik->Setup(kind, target, choose);
        Scripted->OnModal<Form>(std::move(handler));
        // OnModal appends at the back; moving that handler to the front makes the dictionary
        // window's handler run before the dialog handlers queued earlier by the test, matching the
        // order in which the windows open.
        Scripted->modals.push_front(std::move(Scripted->modals.back()));
        Scripted->modals.pop_back();
        // Returns the modal result, which tests compare with kModalConfirm or kModalClose.
        return ui().RunModal(FormSlownik);
    }

    // Column `column` of every row, top to bottom.
    static QStringList ColumnTexts(const Form& form, int column) {
        QStringList texts;
        for (int i = 0; i < form.ListViewItems->topLevelItemCount(); ++i)
            texts << form.ListViewItems->topLevelItem(i)->text(column);
        return texts;
    }
    // Column 2 holds the name; for persons it reads surname, a space, then first name.
    static QStringList Names(const Form& form) { return ColumnTexts(form, 2); }
    static QStringList Headers(const Form& form) {
        QStringList texts;
        for (int i = 0; i < form.ListViewItems->columnCount(); ++i) texts << form.ListViewItems->headerItem()->text(i);
        return texts;
    }
    static QList<int> HeaderImages(const Form& form) {
        QList<int> images;
        for (int i = 0; i < form.ListViewItems->columnCount(); ++i)
            images << form.ListViewItems->headerItem()->data(i, Form::kHeaderImageRole).toInt();
        return images;
    }
    static QString SelectedName(const Form& form) {
        const auto selected = form.ListViewItems->selectedItems();
        // Only the first selected row is reported.
        return selected.isEmpty() ? QString() : selected.front()->text(2);
    }
    static void Select(Form& form, const QString& name) {
        // The assertion returns from Select alone, so a missing or duplicated name still lets the
        // caller's handler continue.
        const auto found = form.ListViewItems->findItems(name, Qt::MatchExactly, 2);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        form.ListViewItems->setCurrentItem(found.front());
    }
    // Emits the header's sectionClicked signal directly instead of simulating a mouse click.
    static void ClickHeader(Form& form, int column) { form.ListViewItems->header()->sectionClicked(column); }
    static void TypeFilter(Form& form, const QString& text) {
        // Clearing first makes the typed text replace the filter rather than append to it.
        form.ButtonedEditFiltr->clear();
        QTest::keyClicks(form.ButtonedEditFiltr, text);
    }
};

// Each case also gives the free width to the last column. For persons, 700 - 25 - (0 + 80 + 180 +
// 110 + 150) = 155. For objects, 700 - 25 - 80 - 250 = 345. Kind 7 has only two columns, so LP
// gets 700 - 25 - 0 = 675.
TEST_F(FormSlownikTest, EachKindHasItsColumnsCaptionAndFreeWidthRule) {
    struct Case {
        int kind;
        QString caption;
        QStringList headers;
        QList<int> widths;
    };
    // The list is 700 wide: free width = 700 - 25 - the columns' widths.
    const Case cases[] = {
        {1, "Osoby", {"", "LP", "Nazwa", "Telefon", "E-mail", "Adres"}, {0, 80, 180, 110, 150, 155}},
        {2, "Obiekty", {"", "LP", "Nazwa", "Adres"}, {0, 80, 250, 345}},
        {3, "Kategorie", {"", "LP", "Nazwa"}, {0, 80, 595}},
        {4, "Kategorie", {"", "LP", "Nazwa"}, {0, 80, 595}},
        {7, "Kategorie", {"", "LP"}, {0, 675}},  // an unknown kind keeps the caption it had
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The same window is set up again for each kind, so kind 7 keeps the "Kategorie" caption
        // left by kind 4.
        FormSlownik->Setup(c.kind, nullptr, false);
        ASSERT_EQ(FormSlownik->ListViewItems->width(), 700);
        EXPECT_EQ(FormSlownik->windowTitle(), c.caption);
        EXPECT_EQ(Headers(*FormSlownik), c.headers);
        QList<int> widths;
        for (int i = 0; i < FormSlownik->ListViewItems->columnCount(); ++i)
            widths << FormSlownik->ListViewItems->columnWidth(i);
        EXPECT_EQ(widths, c.widths);
        // Setup resets the sort to the name column ascending, clears SelectedRecord and hides the
        // choose button when choose is false.
        EXPECT_EQ(FormSlownik->SortColumn, 2);
        EXPECT_TRUE(FormSlownik->SortAscending);
        EXPECT_EQ(FormSlownik->SelectedRecord, nullptr);
        EXPECT_FALSE(FormSlownik->ButtonWybierzZListy->isVisibleTo(FormSlownik));
    }
}

TEST_F(FormSlownikTest, HeaderClicksSortCaseSensitivelyAndRenumber) {
    Run(1, false, [](Form& form) {
        // Setup sorts by name ascending; lower case before upper case of the same letter.
        EXPECT_EQ(Names(form), (QStringList{"kowalski Adam", "Kowalski Jan", "Nowak Zofia", "Zieliński Piotr"}));
        EXPECT_EQ(ColumnTexts(form, 1), (QStringList{"1", "2", "3", "4"}));
        // Header image 13 marks ascending, 14 descending and -1 no sort.
        EXPECT_EQ(HeaderImages(form), (QList<int>{-1, -1, 13, -1, -1, -1}));

        ClickHeader(form, 1);  // "LP" does not sort
        ClickHeader(form, 0);
        EXPECT_EQ(HeaderImages(form), (QList<int>{-1, -1, 13, -1, -1, -1}));

        // A second click on the sorted column flips it to descending, and the LP numbers are
        // rewritten top to bottom afterwards.
        ClickHeader(form, 2);
        EXPECT_FALSE(form.SortAscending);
        EXPECT_EQ(Names(form), (QStringList{"Zieliński Piotr", "Nowak Zofia", "Kowalski Jan", "kowalski Adam"}));
        EXPECT_EQ(ColumnTexts(form, 1), (QStringList{"1", "2", "3", "4"}));
        EXPECT_EQ(HeaderImages(form), (QList<int>{-1, -1, 14, -1, -1, -1}));

        ClickHeader(form, 3);  // a new column sorts ascending
        EXPECT_EQ(ColumnTexts(form, 3), (QStringList{"", "600 100", "600 200", "600 300"}));
        EXPECT_EQ(HeaderImages(form), (QList<int>{-1, -1, -1, 13, -1, -1}));
        // Column 3 was sorted last, so the first click on 2 sorts ascending again and the second
        // flips it, giving image 14.
        ClickHeader(form, 2);
        ClickHeader(form, 2);
        EXPECT_EQ(HeaderImages(form), (QList<int>{-1, -1, 14, -1, -1, -1}));
    });
}

TEST_F(FormSlownikTest, FilterAppliesOnEnterOrTheButtonAndOutlivesTheUse) {
    Run(1, false, [](Form& form) {
        // The filter's right button shows image 11 while the filter is empty and 12 once it holds
        // text.
        EXPECT_EQ(form.ButtonedEditFiltrRightButton->data().toInt(), 11);
        TypeFilter(form, "ko");
        EXPECT_EQ(form.ButtonedEditFiltrRightButton->data().toInt(), 12);
        EXPECT_EQ(Names(form).size(), 4);  // typing alone does not refill
        QTest::keyClick(form.ButtonedEditFiltr, Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());  // Enter is swallowed
        // The filter "ko" keeps both Kowalski rows whatever the case of their first letter.
        EXPECT_EQ(Names(form), (QStringList{"kowalski Adam", "Kowalski Jan"}));
        EXPECT_EQ(ColumnTexts(form, 1), (QStringList{"1", "2"}));

        // Down in the filter moves to the list and selects its first row.
        QTest::keyClick(form.ButtonedEditFiltr, Qt::Key_Down);
        EXPECT_EQ(SelectedName(form), "kowalski Adam");
        EXPECT_EQ(form.ListViewItems->currentItem(), form.ListViewItems->topLevelItem(0));
    });
    // Kept for the next use, also of another kind.
    Run(3, false, [](Form& form) {
        EXPECT_EQ(form.ButtonedEditFiltr->text(), "ko");
        // No category name matches the kept "ko", so the list opens empty.
        EXPECT_TRUE(Names(form).isEmpty());
        TypeFilter(form, "u");
        QTest::keyClick(form.ButtonedEditFiltr, Qt::Key_Enter);
        // Faktury contains "u" but does not start with it, and it is left out.
        EXPECT_EQ(Names(form), QStringList{"Umowy"});
        // Triggering the right button clears the filter and refills the list in name order.
        form.ButtonedEditFiltrRightButton->trigger();
        EXPECT_EQ(form.ButtonedEditFiltr->text(), "");
        EXPECT_EQ(Names(form), (QStringList{"Faktury", "Polisy", "Umowy"}));
    });
}

// In choose mode, the same selection must give the same result whichever of the three ways
// confirms it.
TEST_F(FormSlownikTest, ChooseModeReturnsTheSelectedRecordByButtonDoubleClickOrEnter) {
    enum class Way { Button, DoubleClick, Enter };
    for (Way way : {Way::Button, Way::DoubleClick, Way::Enter}) {
        SCOPED_TRACE(static_cast<int>(way));
        // A fresh target per case makes each check see only the text written by that run.
        QLineEdit target;
        const int result = Run(
            2, true,
            [way](Form& form) {
                EXPECT_TRUE(form.ButtonWybierzZListy->isVisible());
                // With no row selected, the choose button neither closes the window nor sets a
                // record.
                form.ButtonWybierzZListy->click();  // nothing selected: nothing happens
                EXPECT_TRUE(form.isVisible());
                Select(form, "Samochód");
                QTreeWidgetItem* row = form.ListViewItems->currentItem();
                if (way == Way::Button) form.ButtonWybierzZListy->click();
                if (way == Way::DoubleClick) form.ListViewItems->itemDoubleClicked(row, 2);
                if (way == Way::Enter) QTest::keyClick(form.ListViewItems, Qt::Key_Return);
            },
            &target);
        EXPECT_EQ(result, kModalConfirm);
        ASSERT_NE(FormSlownik->SelectedRecord, nullptr);
        // SelectedRecord must be the model's own item pointer, Item(0), and not a separate record.
        EXPECT_EQ(FormSlownik->SelectedRecord, gModel->Objects.Item(0));
        EXPECT_EQ(target.text(), "Samochód");
    }
    // No window other than the queued ones may have opened modally.
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(FormSlownikTest, BrowseModeDoubleClickEditsAndZapiszStoresTheRecord) {
    Scripted->OnModal<TFormKategorie>([](TFormKategorie& dialog) {
        EXPECT_EQ(dialog.AdvEditNazwa->text(), "Polisy");
        dialog.AdvEditNazwa->setText("Polisy OC");
        dialog.MemoSlowaKluczowe->setPlainText("ubezpieczenie;OC");
        dialog.Button1->click();
    });
    const int result = Run(3, false, [](Form& form) {
        // Descending order is Umowy, Polisy, Faktury, used to show that editing drops it.
        ClickHeader(form, 2);  // descending: Umowy, Polisy, Faktury
        Select(form, "Polisy");
        form.ListViewItems->itemDoubleClicked(form.ListViewItems->currentItem(), 2);
        EXPECT_TRUE(form.isVisible());
        // Back in the model's order, the edited row selected, the old sort image kept.
        EXPECT_EQ(Names(form), (QStringList{"Faktury", "Umowy", "Polisy OC"}));
        EXPECT_EQ(SelectedName(form), "Polisy OC");
        EXPECT_EQ(HeaderImages(form), (QList<int>{-1, -1, 14}));
    });
    // Nothing was chosen in browse mode, so the run ends with kModalClose and not kModalConfirm.
    EXPECT_EQ(result, kModalClose);
    // The LIKE pattern would also match an added "Polisy" row; exactly one row shows the record
    // was updated in place.
    EXPECT_EQ(Query("select NAZWA, SLOWA_KLUCZOWE from DOK_KATEGORIE where NAZWA like 'Polisy%'"),
              (QList<QVariantList>{{QString("Polisy OC"), QString("ubezpieczenie;OC")}}));
    EXPECT_EQ(gModel->Categories.Item(2)->Name, "Polisy OC");
}

TEST_F(FormSlownikTest, EditAndDeleteWithoutASelectedRowAskToSelectOne) {
    Run(1, false, [](Form& form) {
        // By the test's name, SpeedButton11 edits and SpeedButton12 deletes; both need a selected
        // row first.
        form.SpeedButton11->click();
        form.SpeedButton12->click();
    });
    EXPECT_EQ(Scripted->Messages(), (QStringList{"Zaznacz pozycję na liście!", "Zaznacz pozycję na liście!"}));
    // Without a selection, deletion asks no confirmation question.
    EXPECT_TRUE(Scripted->Questions().isEmpty());
}

TEST_F(FormSlownikTest, AddingAPersonStoresItAndSelectsItsRow) {
    Scripted->OnModal<TFormOsobaFirma>([](TFormOsobaFirma& dialog) {
        EXPECT_FALSE(dialog.AdvOfficeCheckBoxFirma->isChecked());
        EXPECT_TRUE(dialog.AdvEditNazwisko->text().isEmpty());
        EXPECT_FALSE(dialog.SpeedButtonUsunZdjecie->isVisible());
        dialog.AdvEditNazwisko->setText("Adamska");
        dialog.AdvEditImie->setText("Ewa");
        dialog.AdvEditTelefon->setText("500");
        dialog.Button1->click();
    });
    // The second dialog is dismissed with Button2, so nothing may be stored or added.
    Scripted->OnModal<TFormOsobaFirma>([](TFormOsobaFirma& dialog) { dialog.Button2->click(); });
    Run(1, false, [](Form& form) {
        form.SpeedButton10->click();
        // The new person is appended after the existing rows in model order, not placed by the
        // name sort, and gets LP 5.
        EXPECT_EQ(Names(form),
                  (QStringList{"Nowak Zofia", "kowalski Adam", "Kowalski Jan", "Zieliński Piotr", "Adamska Ewa"}));
        EXPECT_EQ(SelectedName(form), "Adamska Ewa");
        EXPECT_EQ(ColumnTexts(form, 1).last(), "5");
        form.SpeedButton10->click();  // closed without saving: nothing added
        EXPECT_EQ(Names(form).size(), 5);
    });
    ASSERT_EQ(gModel->Persons.Count(), 5);
    const _DA_Osoba* added = gModel->Persons.Item(4);
    EXPECT_TRUE(added->Id.startsWith('{'));
    // FIRMA is stored as 0 because the firm checkbox was left unchecked.
    EXPECT_EQ(Query("select NAZWISKO, IMIE, TELEFON, FIRMA from DOK_OSOBY where ID = '" + added->Id + "'"),
              (QList<QVariantList>{{QString("Adamska"), QString("Ewa"), QString("500"), qint64(0)}}));
    EXPECT_EQ(Query("select count(*) from DOK_OSOBY").front().front().toInt(), 5);
}

TEST_F(FormSlownikTest, AddingAnObjectStoresIt) {
    Scripted->OnModal<TFormObiekt>([](TFormObiekt& dialog) {
        dialog.AdvEditNazwa->setText("Rower");
        dialog.Button1->click();
    });
    Run(2, false, [](Form& form) {
        form.SpeedButton10->click();
        EXPECT_EQ(SelectedName(form), "Rower");
    });
    EXPECT_EQ(gModel->Objects.Count(), 3);
    EXPECT_EQ(Query("select count(*) from DOK_OBIEKTY where NAZWA = 'Rower'").front().front().toInt(), 1);
}

TEST_F(FormSlownikTest, DeletingAPersonRemovesRowPhotoAndModelEntryAfterYes) {
    // The photo file must exist so the test can show the deletion removes it.
    QFile photo(FilesFolder + "{PHOTO-JAN}.png");
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write("png");
    photo.close();
    const QString janId = gModel->Persons.Item(2)->Id;
    // The answers are consumed in order: 2 answers the first question No and 1 answers the second
    // Yes, as the comments below state.
    Scripted->answers = {2, 1};
    Run(1, false, [](Form& form) {
        Select(form, "Kowalski Jan");
        form.SpeedButton12->click();  // answered No
        EXPECT_EQ(Names(form).size(), 4);
        Select(form, "Kowalski Jan");
        form.SpeedButton12->click();  // answered Yes
        EXPECT_EQ(Names(form), (QStringList{"Nowak Zofia", "kowalski Adam", "Zieliński Piotr"}));
        // After the deletion, no row is left selected.
        EXPECT_TRUE(form.ListViewItems->selectedItems().isEmpty());
    });
    EXPECT_EQ(Scripted->Questions(),
              (QStringList{"Czy usunąć zaznaczoną pozycje?", "Czy usunąć zaznaczoną pozycje?"}));
    EXPECT_FALSE(QFile::exists(FilesFolder + "{PHOTO-JAN}.png"));
    EXPECT_EQ(gModel->Persons.Count(), 3);
    // NameById returns the given default "brak" once the id is gone from the model.
    EXPECT_EQ(gModel->Persons.NameById(janId, "brak"), "brak");
    EXPECT_TRUE(Query("select ID from DOK_OSOBY where ID = '" + janId + "'").isEmpty());
}

TEST_F(FormSlownikTest, SeveralCategoriesAreAddedAtOnceWithTheSameKeywords) {
    Scripted->OnModal<TFormKategorieMulit>([](TFormKategorieMulit& dialog) {
        // Lines are trimmed and blank or whitespace-only lines are skipped, so this text yields
        // exactly Rachunki and Podatki.
        dialog.MemoLista->setPlainText("Rachunki\n\n  \nPodatki ");
        // The keywords are trimmed to "prąd;gaz" and given to every category added in this pass.
        dialog.MemoSlowaKluczowe->setPlainText(" prąd;gaz\n");
        dialog.Button1->click();
    });
    Scripted->OnModal<TFormKategorieMulit>([](TFormKategorieMulit& dialog) {
        EXPECT_TRUE(dialog.MemoLista->toPlainText().isEmpty());  // prepared afresh
        dialog.MemoLista->setPlainText(" \n\t\n");
        dialog.Button1->click();
    });
    Run(4, false, [](Form& form) {
        form.SpeedButton10->click();
        // The new categories are appended in the order typed, and the first of them is selected.
        EXPECT_EQ(Names(form), (QStringList{"Faktury", "Umowy", "Polisy", "Rachunki", "Podatki"}));
        EXPECT_EQ(SelectedName(form), "Rachunki");
        ClickHeader(form, 2);
        form.SpeedButton10->click();  // only blank lines: no message, no refill
        // The list was not refilled, so the descending order set by the header click stays: Umowy,
        // Rachunki, Podatki, Polisy, Faktury.
        EXPECT_EQ(Names(form).first(), "Umowy");
    });
    // Only the first dialog reports a count; the blank-only second pass shows no message.
    EXPECT_EQ(Scripted->Messages(), QStringList{"Nowe kategorie zostały dodane [2]"});
    EXPECT_EQ(Query("select NAZWA, SLOWA_KLUCZOWE, STATUS from DOK_KATEGORIE where NAZWA in ('Rachunki', 'Podatki') "
                    "order by NAZWA"),
              (QList<QVariantList>{{QString("Podatki"), QString("prąd;gaz"), qint64(1)},
                                   {QString("Rachunki"), QString("prąd;gaz"), qint64(1)}}));
    EXPECT_EQ(gModel->Categories.Count(), 5);
}

}  // namespace
