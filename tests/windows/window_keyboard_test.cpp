// What a user meets typing into the windows: where the focus is when a window
// opens, that typed text lands there, and that Tab and Shift+Tab move through
// the controls in the order they are laid out. Every key goes through the
// shown window, as from a keyboard.
#include "data/archive_object.h"
#include "data/category.h"
#include "data/document.h"
#include "data/person.h"
#include "support/gui/archive_program_fixture.h"
#include "support/gui/window_keys.h"
#include "windows/controls/labelled_edit.h"
#include "windows/controls/length_limited_memo.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_kategorie.h"
#include "windows/form_kategorie_mulit.h"
#include "windows/form_lista_tagow.h"
#include "windows/form_obiekt.h"
#include "windows/form_osoba_firma.h"
#include "windows/form_plik_info.h"
#include "windows/form_zmiana_bazy_danych.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Runs windows modally through ScriptedUi. A handler is registered for the next modal window of
// its type and runs while that window is shown; the window returns once the handler ends or closes
// it.
class WindowKeyboardTest : public ArchiveProgramFixture {
protected:
    // Registers handler for the next modal Form, then shows form modally, so the handler runs
    // inside that showing.
    template <class Form>
    void Run(Form* form, std::function<void(Form&)> handler) {
        Scripted->OnModal<Form>(std::move(handler));
        ui().RunModal(form);
    }

    // The main window's protocol for the editor.
    void Edit(_DA_Item& document, std::function<void(TDokariumItemForm&)> handler) {
        DokariumItemForm->OpenDocument(&document);
        // Saved is cleared first. A check of Saved after Edit then tells only whether this session
        // saved.
        DokariumItemForm->Saved = false;
        Run<TDokariumItemForm>(DokariumItemForm, std::move(handler));
    }
};

// --- the document editor ---

TEST_F(WindowKeyboardTest, TheEditorOpensWithTheFocusInNazwaWhereverItWasAtTheLastClose) {
    // The first session leaves the editor on TabSheet6 with the mouse focus on a button. The
    // second session then checks that the editor still opens on TabSheetOgolne with the caret in
    // AdvEditNazwa.
    _DA_Item first;
    Edit(first, [](TDokariumItemForm& form) {
        TypeIntoWindow(&form, "Umowa");
        form.PageControl1->setCurrentWidget(form.TabSheet6);
        // "Zapisz i zamknij" pressed with the mouse takes the focus.
        QTest::mouseClick(form.ButtonZapiszZamknij, Qt::LeftButton);
    });
    ASSERT_TRUE(DokariumItemForm->Saved);

    // A new document: the space of "za" must not press a button.
    _DA_Item second;
    Edit(second, [](TDokariumItemForm& form) {
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetOgolne);
        EXPECT_EQ(form.focusWidget(), form.AdvEditNazwa);
        // If the focus had stayed on a button, the space in "za" would press it. isVisible shows
        // the window was not closed by that.
        TypeIntoWindow(&form, "Faktura za prąd");
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.AdvEditNazwa->toPlainText(), "Faktura za prąd");
        form.ButtonZapiszZamknij->click();
    });
    EXPECT_TRUE(DokariumItemForm->Saved);
    EXPECT_EQ(second.Name, "Faktura za prąd");

    // An existing document, last left on another tab with the focus on a button.
    Edit(first, [](TDokariumItemForm& form) {
        // This session is left on the scans tab with the focus on SpeedButtonDokDodaj, and is
        // closed without typing.
        form.PageControl1->setCurrentWidget(form.TabSheetSkany);
        form.SpeedButtonDokDodaj->setFocus();
        form.ButtonZamknij->click();
    });
    // The queued answer is used by the one question asked when the next session ends with " najmu"
    // unsaved. Questions().size() of 1 and unexpected of 0 confirm that no other dialog appeared.
    Scripted->answers.push_back(2);  // closing with the change unsaved asks: "Nie"
    Edit(first, [](TDokariumItemForm& form) {
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetOgolne);
        EXPECT_EQ(form.focusWidget(), form.AdvEditNazwa);
        // End moves the caret after "Umowa", so the typed text is appended and gives "Umowa najmu"
        // rather than being put in front.
        PressKeyInWindow(&form, Qt::Key_End);
        TypeIntoWindow(&form, " najmu");
        EXPECT_EQ(form.AdvEditNazwa->toPlainText(), "Umowa najmu");
    });
    EXPECT_EQ(Scripted->Questions().size(), 1);
    EXPECT_EQ(Scripted->unexpected, 0);
}

// AdvEditNazwa is a plain text edit. Tab must move the focus out of it and must not insert a tab
// character into the name.
TEST_F(WindowKeyboardTest, TabLeavesNazwaWithoutTypingATabAndShiftTabComesBack) {
    _DA_Item document;
    Scripted->answers.push_back(2);  // closed without saving what was typed
    Edit(document, [](TDokariumItemForm& form) {
        TypeIntoWindow(&form, "Polisa");
        PressKeyInWindow(&form, Qt::Key_Tab);
        EXPECT_EQ(form.AdvEditNazwa->toPlainText(), "Polisa");
        EXPECT_NE(form.focusWidget(), form.AdvEditNazwa);
        // Qt delivers Shift+Tab as Key_Backtab with Shift held, so the key is sent the way a
        // keyboard sends it.
        PressKeyInWindow(&form, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(form.focusWidget(), form.AdvEditNazwa);
    });
}

// Types one letter and presses Tab in each of the three memos. Each memo must keep exactly "a" and
// lose the focus.
TEST_F(WindowKeyboardTest, EveryMemoOfTheEditorIsLeftByTab) {
    _DA_Item document;
    Scripted->answers.push_back(2);  // closed without saving what was typed
    Edit(document, [](TDokariumItemForm& form) {
        // The static_cast gives the braced list a single element type. Without it the initializer
        // list could not be deduced.
        for (QPlainTextEdit* memo :
             {form.AdvEditNazwa, static_cast<QPlainTextEdit*>(form.MemoTagi), form.MemoWlUwagi}) {
            // MemoWlUwagi sits on TabSheet6 and the other two sit on TabSheetOgolne. A memo's page
            // must be current before setFocus can give it the focus.
            form.PageControl1->setCurrentWidget(memo == form.MemoWlUwagi ? form.TabSheet6 : form.TabSheetOgolne);
            memo->setFocus();
            TypeIntoWindow(&form, "a");
            PressKeyInWindow(&form, Qt::Key_Tab);
            EXPECT_NE(form.focusWidget(), memo) << memo->objectName().toStdString();
            EXPECT_EQ(memo->toPlainText(), "a") << memo->objectName().toStdString();
        }
    });
}

TEST_F(WindowKeyboardTest, TheEditorsTabOrderFollowsItsLayout) {
    _DA_Item document;
    Edit(document, [](TDokariumItemForm& form) {
        // TabCycle walks the focus chain forward from the current widget. Only the first nine
        // stops are pinned exactly; later stops are checked only by their relative order and by
        // ButtonZamknij being last.
        const QStringList order = NamesOf(TabCycle(&form));
        // The upper panel from the top left, then the tabs and the open tab's
        // fields, then the bottom bar from left to right.
        const QStringList expected = {"ListViewOsoby",   "SpeedButton3",         "ListViewObiekty",
                                      "SpeedButton4",    "AdvComboBoxPriorytet", "AdvEditKat1",
                                      "SpeedButtonKat1", "AdvEditKat2",          "SpeedButtonKat2"};
        ASSERT_GE(order.size(), expected.size());
        EXPECT_EQ(order.mid(0, expected.size()), expected);
        const auto at = [&order](const char* name) { return order.indexOf(QString::fromLatin1(name)); };
        EXPECT_LT(at("SpeedButtonKat2"), at("SpeedButton6"));  // then the main photo's buttons
        EXPECT_LT(at("SpeedButton6"), at("AdvEditDokNumer"));
        EXPECT_LT(at("AdvEditDokNumer"), at("AdvEditDokData"));
        EXPECT_LT(at("AdvEditDokData"), at("AdvComboBoxDokMiejsce"));
        EXPECT_LT(at("AdvComboBoxTyp"), at("MemoTagi"));
        EXPECT_LT(at("MemoTagi"), at("ButtonZamknij"));
        EXPECT_EQ(order.last(), "ButtonZamknij");
    });
}

// A memo that keeps Tab as text, with tabChangesFocus false, must still be left by Ctrl+Tab going
// forward and by Ctrl+Shift+Tab going back. Shift+Tab from the line edit must return into the
// memo.
TEST_F(WindowKeyboardTest, CtrlTabLeavesAMemoThatKeepsTabForTyping) {
    // The dialog lives on the stack, and its children are parented to it, so they are deleted with
    // it at the end of the test.
    ModalDialog dialog;
    auto* notes = new QPlainTextEdit(&dialog);
    notes->setObjectName("Notes");
    auto* before = new QPushButton("Przed", &dialog);
    auto* after = new QLineEdit(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(before);
    layout->addWidget(notes);
    layout->addWidget(after);
    Scripted->OnModal<ModalDialog>([&](ModalDialog& window) {
        // A failed ASSERT here only returns from the handler, which lets the dialog close instead
        // of hanging the test.
        ASSERT_EQ(window.focusWidget(), notes);
        TypeIntoWindow(&window, "a\tb");
        EXPECT_EQ(notes->toPlainText(), "a\tb");
        PressKeyInWindow(&window, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(window.focusWidget(), after);
        PressKeyInWindow(&window, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(window.focusWidget(), notes);
        PressKeyInWindow(&window, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(window.focusWidget(), before);
        EXPECT_EQ(notes->toPlainText(), "a\tb");
        EXPECT_FALSE(notes->tabChangesFocus());
    });
    ui().RunModal(&dialog);
}

// --- the database chooser ---

TEST_F(WindowKeyboardTest, TheChoosersTabOrderReachesOkBeforeZamknij) {
    // TabCycle lists each stop after the focused one and leaves out the start. The focused widget
    // is prepended to get the whole ring, five stops here.
    Run<TFormZmianaBazyDanych>(FormZmianaBazyDanych, [](TFormZmianaBazyDanych& form) {
        QStringList order = NamesOf(TabCycle(&form));
        order.prepend(form.focusWidget()->objectName());
        EXPECT_EQ(order, QStringList({"AdvOfficeRadioButtonDomyslna", "AdvEditBazaDanych", "SpeedButtonZmien",
                                      "Button4", "Button1"}));
        // The radio button clicked becomes the group's stop.
        QTest::mouseClick(form.AdvOfficeRadioButtonOtworz, Qt::LeftButton, {},
                          QPoint(8, form.AdvOfficeRadioButtonOtworz->height() / 2));
        // After the click, the checked radio button AdvOfficeRadioButtonOtworz is its group's only
        // tab stop. The cycle from AdvEditIstniejaca therefore ends on it and not on
        // AdvOfficeRadioButtonDomyslna.
        form.AdvEditIstniejaca->setFocus();
        order = NamesOf(TabCycle(&form));
        order.prepend(form.focusWidget()->objectName());
        EXPECT_EQ(order, QStringList({"AdvEditIstniejaca", "SpeedButtonWybierz", "Button4", "Button1",
                                      "AdvOfficeRadioButtonOtworz"}));
        // The second argument walks backward. From AdvEditIstniejaca the four other stops come in
        // reverse order.
        EXPECT_EQ(NamesOf(TabCycle(&form, true)),
                  QStringList({"AdvOfficeRadioButtonOtworz", "Button1", "Button4", "SpeedButtonWybierz"}));
    });
}

// --- the record dialogs ---

struct FirstFieldCase {
    // The window's objectName, used to pick one of the six dialogs.
    const char* window;
    // objectName of the control that must hold the focus when the window is shown again.
    const char* field;
};

class RecordDialogFirstFieldTest : public WindowKeyboardTest, public ::testing::WithParamInterface<FirstFieldCase> {};

// All six dialogs are loaded so any of them can be shown. The first showing leaves the focus on
// Button2. The second must start in the first field, so "Ząb", with its non-ASCII letter, lands
// there.
TEST_P(RecordDialogFirstFieldTest, OpensWithTheFocusInItsFirstFieldSoTheFirstLettersLandThere) {
    _DA_Osoba person;
    _DA_Obiekt object;
    _DA_Kategoria category;
    FormOsobaFirma->LoadPerson(&person);
    FormObiekt->LoadObject(&object);
    FormKategorie->LoadCategory(&category);
    FormKategorieMulit->Prepare();
    FormListaTagow->LoadTags(QString());
    // Sets the file info with two empty strings and a PDF path, which is enough for FormPlikInfo
    // to be shown.
    FormPlikInfo->SetFileInfo(QString(), QString(), "/tmp/plik.pdf");

    const QString windowName = QString::fromLatin1(GetParam().window);
    ModalDialog* window = nullptr;
    // The dialog is picked by objectName. If no name matched, window stays null and the assertion
    // below stops the test.
    for (ModalDialog* candidate : std::initializer_list<ModalDialog*>{FormOsobaFirma, FormObiekt, FormKategorie,
                                                                      FormKategorieMulit, FormListaTagow, FormPlikInfo})
        if (candidate->objectName() == windowName) window = candidate;
    ASSERT_NE(window, nullptr);

    // The first showing, left with the focus on "Zamknij".
    Scripted->OnModal<ModalDialog>([](ModalDialog& form) {
        // findChild returns null when a dialog has no Button2, and then that dialog keeps whatever
        // focus it opened with.
        if (auto* close = form.findChild<QPushButton*>("Button2")) close->setFocus();
    });
    ui().RunModal(window);

    QString typed;
    Scripted->OnModal<ModalDialog>([&typed](ModalDialog& form) {
        TypeIntoWindow(&form, "Ząb");
        QWidget* focus = form.focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), GetParam().field);
        // The text is read from either edit kind. A focused widget of any other kind leaves typed
        // empty, so the check below fails.
        if (auto* edit = qobject_cast<QLineEdit*>(focus)) typed = edit->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(focus)) typed = memo->toPlainText();
    });
    ui().RunModal(window);
    EXPECT_EQ(typed, "Ząb");
    EXPECT_EQ(Scripted->unexpected, 0);
}

// Each instance is named after its window, for example
// Dialogs/RecordDialogFirstFieldTest.OpensWithTheFocusInItsFirstFieldSoTheFirstLettersLandThere/FormObiekt.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, RecordDialogFirstFieldTest,
    ::testing::Values(FirstFieldCase{"FormOsobaFirma", "AdvEditImie"}, FirstFieldCase{"FormObiekt", "AdvEditNazwa"},
                      FirstFieldCase{"FormKategorie", "AdvEditNazwa"},
                      FirstFieldCase{"FormKategorieMulit", "MemoLista"}, FirstFieldCase{"FormListaTagow", "MemoTagi"},
                      FirstFieldCase{"FormPlikInfo", "AdvEditNazwa"}),
    [](const ::testing::TestParamInfo<FirstFieldCase>& info) { return std::string(info.param.window); });

}  // namespace
