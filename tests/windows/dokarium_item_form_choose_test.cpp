// The document editor's choose commands and tags button working with the real
// dictionary window and tags dialog, as the user drives them.

#include "windows/dokarium_item_form.h"

#include "data/archive_model.h"
#include "data/document.h"
#include "support/gui/archive_program_fixture.h"
#include "windows/form_lista_tagow.h"
#include "windows/form_slownik.h"
#include "windows/controls/labelled_edit.h"
#include "windows/controls/length_limited_memo.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using Form = TDokariumItemForm;

// Before each test the model gets two objects, two categories and one person, so the dictionary
// window has rows to list for each Kind and the tags dialog has keywords to gather.
class DokariumItemFormChooseTest : public ArchiveProgramFixture {
protected:
    void SetUp() override {
        // Wrapped in ASSERT_NO_FATAL_FAILURE so that a fatal failure in the base setup ends SetUp
        // here, before anything is added to the model.
        ASSERT_NO_FATAL_FAILURE(ArchiveProgramFixture::SetUp());
        for (const auto& [id, name] : {std::pair{"{O1}", "Samochód"}, {"{O2}", "Mieszkanie"}}) {
            _DA_Obiekt object;
            object.Id = id;
            object.Name = name;
            gModel->Objects.Add(object);
        }
        // The keyword lists are separated by semicolons and share "najem" in two casings; the tags
        // step below expects it offered once, in lower case, among keywords in sorted order.
        for (const auto& [id, name, keywords] :
             {std::tuple{"{K1}", "Umowy", "umowa;najem"}, {"{K2}", "Faktury", "faktura;Najem"}}) {
            _DA_Kategoria category;
            category.Id = id;
            category.Name = name;
            category.Keywords = keywords;
            gModel->Categories.Add(category);
        }
        _DA_Osoba person;
        person.Id = "{P1}";
        person.Surname = "Nowak";
        person.FirstName = "Anna";
        gModel->Persons.Add(person);
    }

    // Opens the document in the editor and runs it with the handler.
    void Edit(_DA_Item& document, std::function<void(Form&)> handler) {
        DokariumItemForm->OpenDocument(&document);
        // The handler is registered before RunModal, so it runs inside the editor's modal run; the
        // assertions after Edit returns read the same document object whose address the editor was
        // given.
        Scripted->OnModal<Form>(std::move(handler));
        ui().RunModal(DokariumItemForm);
    }

    // The dictionary window's next run: the handler picks a row.
    void OnDictionary(std::function<void(TFormSlownik&)> handler) {
        Scripted->OnModal<TFormSlownik>(std::move(handler));
    }

    static void SelectRow(TFormSlownik& dictionary, const QString& name) {
        // Rows are matched exactly in column 2, and exactly one must match; a person's row reads
        // surname first, as "Nowak Anna".
        const auto found = dictionary.ListViewItems->findItems(name, Qt::MatchExactly, 2);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        dictionary.ListViewItems->setCurrentItem(found.front());
    }
};

TEST_F(DokariumItemFormChooseTest, ChoosesAPersonAnObjectAndBothCategoriesThroughTheDictionaryWindow) {
    _DA_Item document;
    document.Name = "Najem mieszkania";
    Edit(document, [this](Form& form) {
        // Object from the list button's menu: filtered, then Down and Enter.
        OnDictionary([](TFormSlownik& dictionary) {
            // Each choose command opens the dictionary with its own Kind, as this test checks:
            // objects 2, the first category 3, the second category 4, persons 1.
            EXPECT_EQ(dictionary.Kind, 2);
            EXPECT_TRUE(dictionary.ButtonWybierzZListy->isVisible());
            // Typing "mie" and Return filters the list down to "Mieszkanie"; Down then moves into
            // the list, and Return on the list chooses that row.
            QTest::keyClicks(dictionary.ButtonedEditFiltr, "mie");
            QTest::keyClick(dictionary.ButtonedEditFiltr, Qt::Key_Return);
            QTest::keyClick(dictionary.ButtonedEditFiltr, Qt::Key_Down);
            QTest::keyClick(dictionary.ListViewItems, Qt::Key_Return);
        });
        // The menu hook answers the menu that SpeedButton4 pops up by returning the Dodajdolisty1
        // action, as if the user picked it; it is queued before the click that needs it.
        Scripted->menus.push_back([](QMenu*) { return DokariumItemForm->Dodajdolisty1; });
        form.SpeedButton4->click();
        ASSERT_EQ(form.ListViewObiekty->topLevelItemCount(), 1);
        EXPECT_EQ(form.ListViewObiekty->topLevelItem(0)->text(0), "Mieszkanie");

        // First category by a double click on its edit; the filter left from
        // the objects applies until the right button clears it.
        OnDictionary([](TFormSlownik& dictionary) {
            EXPECT_EQ(dictionary.Kind, 3);
            // No rows at first: the "mie" filter left over from the objects matches no category
            // name until the right button's action clears it.
            EXPECT_EQ(dictionary.ListViewItems->topLevelItemCount(), 0);
            dictionary.ButtonedEditFiltrRightButton->trigger();
            SelectRow(dictionary, "Umowy");
            // The signal is emitted directly with column 2, as a real double click on that row's
            // name would emit it.
            dictionary.ListViewItems->itemDoubleClicked(dictionary.ListViewItems->currentItem(), 2);
        });
        form.AdvEditKat1DblClick();
        EXPECT_EQ(form.AdvEditKat1->text(), "Umowy");

        // Second category by the window's button.
        OnDictionary([](TFormSlownik& dictionary) {
            EXPECT_EQ(dictionary.Kind, 4);
            SelectRow(dictionary, "Faktury");
            dictionary.ButtonWybierzZListy->click();
        });
        form.AdvEditKat2DblClick();
        EXPECT_EQ(form.AdvEditKat2->text(), "Faktury");

        // A person by a double click on the persons' list.
        OnDictionary([](TFormSlownik& dictionary) {
            EXPECT_EQ(dictionary.Kind, 1);
            SelectRow(dictionary, "Nowak Anna");
            dictionary.ButtonWybierzZListy->click();
        });
        form.ListViewOsobyDblClick();
        ASSERT_EQ(form.ListViewOsoby->topLevelItemCount(), 1);

        // The tags dialog offers both categories' keywords; a click checks one.
        Scripted->OnModal<TFormListaTagow>([](TFormListaTagow& tags) {
            QStringList offered;
            for (int i = 0; i < tags.ListViewTags->count(); ++i) offered << tags.ListViewTags->item(i)->text();
            // The keywords "umowa;najem" and "faktura;Najem" give exactly these three entries, so
            // row 1, checked next, is "najem".
            EXPECT_EQ(offered, (QStringList{"faktura", "najem", "umowa"}));
            tags.ListViewTags->item(1)->setCheckState(Qt::Checked);
            tags.Button1->click();
        });
        form.SpeedButton2->click();
        EXPECT_EQ(form.MemoTagi->toPlainText(), "najem");

        form.ButtonZapiszZamknij->click();
    });
    EXPECT_EQ(document.ObjectIds.Ids, std::vector<QString>{"{O2}"});
    EXPECT_EQ(document.PersonIds.Ids, std::vector<QString>{"{P1}"});
    EXPECT_EQ(document.Category1, "{K1}");
    EXPECT_EQ(document.Category2, "{K2}");
    EXPECT_EQ(document.Tags, "najem");
    // In the database each id list keeps a comma after every id, as in "{O2},", while each
    // category column keeps the bare id.
    EXPECT_EQ(Query("select DOTYCZY_OBIEKTY, DOTYCZY_OSOBY, Kat1, Kat2, TAGI from DOK_ITEMS where ID = '" +
                    document.Id + "'"),
              (QList<QVariantList>{
                  {QString("{O2},"), QString("{P1},"), QString("{K1}"), QString("{K2}"), QString("najem")}}));
    // Zero here means the script met no window or prompt it had not been set up for.
    EXPECT_EQ(Scripted->unexpected, 0);
}

}  // namespace
