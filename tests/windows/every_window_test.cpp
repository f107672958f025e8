// The keyboard rules every dialog of the program keeps, checked on each
// dialog the bootstrap makes (a window added there is checked too): it opens
// with the focus in a field, wherever the focus was when it last closed; Tab
// reaches every control that takes the focus and comes back, never caught in
// one; Shift+Tab goes the same way backwards.
//
// A dialog that needs its caller's preparation before it can be shown gets it
// in Prepare below; one that fills itself in the background after it opens
// is checked once it has settled (Settle).
#include "data/archive_object.h"
#include "data/category.h"
#include "data/doc_files.h"
#include "data/document.h"
#include "data/person.h"
#include "support/gui/archive_program_fixture.h"
#include "support/gui/layout_faults.h"
#include "support/gui/selection_look.h"
#include "support/gui/window_keys.h"
#include "windows/controls/modal_dialog.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_image_tools.h"
#include "windows/form_kategorie.h"
#include "windows/form_kategorie_mulit.h"
#include "windows/form_lista_tagow.h"
#include "windows/form_obiekt.h"
#include "windows/form_osoba_firma.h"
#include "windows/form_plik_info.h"
#include "windows/form_slownik.h"
#include "windows/scan_acquire_dialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class EveryWindowTest : public ArchiveProgramFixture {
protected:
    // Every dialog the bootstrap made, by name.
    static QList<ModalDialog*> Dialogs() {
        QList<ModalDialog*> dialogs;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<ModalDialog*>(widget)) dialogs << dialog;
        std::sort(dialogs.begin(), dialogs.end(),
                  [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
        return dialogs;
    }

    // What each caller does before it shows the dialog.
    void Prepare(ModalDialog* dialog) {
        if (dialog == DokariumItemForm) DokariumItemForm->OpenDocument(&Document);
        if (dialog == FormSlownik) FormSlownik->Setup(1, nullptr, true);
        if (dialog == FormOsobaFirma) FormOsobaFirma->LoadPerson(&Person);
        if (dialog == FormObiekt) FormObiekt->LoadObject(&Object);
        if (dialog == FormKategorie) FormKategorie->LoadCategory(&Category);
        if (dialog == FormKategorieMulit) FormKategorieMulit->Prepare();
        if (dialog == FormListaTagow) FormListaTagow->LoadTags(QStringLiteral("dom;praca"));
        if (dialog == FormPlikInfo) FormPlikInfo->SetFileInfo("01-02-2024", "Umowa", FilesFolder + "umowa.pdf");
        if (dialog == FormImageTools) FormImageTools->RenderThumbnailList(Photos, 30, 30, true);
    }

    // Waits until a dialog that fills itself after it opens is ready for the
    // user: the scanner's acquisition step has found and opened a device.
    static void Settle(ModalDialog& dialog) {
        if (auto* scan = qobject_cast<ScanAcquireDialog*>(&dialog)) {
            ASSERT_TRUE(QTest::qWaitFor([scan] { return scan->ButtonScan->isEnabled(); }, 60000));
        }
    }

    // Shows the dialog as its caller does, runs the handler on it and closes it.
    void Show(ModalDialog* dialog, std::function<void(ModalDialog&)> handler) {
        Prepare(dialog);
        Scripted->OnModal<ModalDialog>([handler = std::move(handler)](ModalDialog& window) {
            Settle(window);
            handler(window);
        });
        ui().RunModal(dialog);
    }

    // The controls Tab can reach now: visible, enabled, taking Tab focus.
    static QSet<QWidget*> TabStops(QWidget* window) {
        QSet<QWidget*> stops;
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->window() == window && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() &&
                widget->isVisible() && widget->isEnabled())
                stops << widget;
        return stops;
    }

    static bool IsButtonOrTabBar(const QWidget* widget) {
        return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget) ||
               widget->inherits("QTabBar");
    }

    _DA_Item Document;
    _DA_Osoba Person;
    _DA_Obiekt Object;
    _DA_Kategoria Category;
    P_DocFiles Photos;
};

TEST_F(EveryWindowTest, TheBootstrapMakesTheDialogsChecked) {
    EXPECT_GE(Dialogs().size(), 12);
}

TEST_F(EveryWindowTest, EachDialogOpensWithTheFocusInAFieldWhereverItWasAtTheLastClose) {
    for (ModalDialog* dialog : Dialogs()) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        QWidget* first = nullptr;
        Show(dialog, [&first](ModalDialog& window) {
            first = window.focusWidget();
            ASSERT_NE(first, nullptr);
            EXPECT_TRUE(first->isVisible() && first->isEnabled());
            const QSet<QWidget*> stops = TabStops(&window);
            EXPECT_TRUE(stops.contains(first));
            const bool hasField =
                std::any_of(stops.begin(), stops.end(), [](QWidget* w) { return !IsButtonOrTabBar(w); });
            if (hasField) {
                EXPECT_FALSE(IsButtonOrTabBar(first)) << first->objectName().toStdString();
            }
            // Leave it with the focus on its last control.
            const QList<QWidget*> cycle = TabCycle(&window);
            if (!cycle.isEmpty()) cycle.last()->setFocus();
        });
        Show(dialog, [first](ModalDialog& window) { EXPECT_EQ(window.focusWidget(), first); });
    }
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(EveryWindowTest, TabReachesEveryControlOnceAndShiftTabGoesBackTheSameWay) {
    for (ModalDialog* dialog : Dialogs()) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        Show(dialog, [](ModalDialog& window) {
            QWidget* start = window.focusWidget();
            ASSERT_NE(start, nullptr);
            const QSet<QWidget*> stops = TabStops(&window);
            QList<QWidget*> forward = TabCycle(&window, false, stops.size() + 2);
            ASSERT_EQ(window.focusWidget(), start)
                << "Tab does not come back; it runs through " << NamesOf(forward).join(", ").toStdString();
            forward.prepend(start);
            EXPECT_EQ(QSet<QWidget*>(forward.begin(), forward.end()), stops)
                << "Tab runs through " << NamesOf(forward).join(", ").toStdString();
            EXPECT_EQ(forward.size(), stops.size());

            QList<QWidget*> backward = TabCycle(&window, true, stops.size() + 2);
            backward.prepend(start);
            std::reverse(backward.begin() + 1, backward.end());
            EXPECT_EQ(NamesOf(backward), NamesOf(forward));
        });
    }
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(EveryWindowTest, WhatTheUserTypesFirstLandsInTheFieldWithTheFocus) {
    for (ModalDialog* dialog : Dialogs()) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        Show(dialog, [this](ModalDialog& window) {
            QWidget* focus = window.focusWidget();
            ASSERT_NE(focus, nullptr);
            auto* edit = qobject_cast<QLineEdit*>(focus);
            auto* memo = qobject_cast<QPlainTextEdit*>(focus);
            if ((!edit || edit->isReadOnly()) && (!memo || memo->isReadOnly())) return;
            if (edit) edit->clear();
            if (memo) memo->clear();
            TypeIntoWindow(&window, "Żółw");
            // The editor asks whether to save what was typed; it is left
            // without saving.
            if (&window == DokariumItemForm) Scripted->answers.push_back(2);
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(edit ? edit->text() : memo->toPlainText(), "Żółw");
        });
    }
}

TEST_F(EveryWindowTest, TheSelectedRowOfEveryListIsReadableWithTheWindowActiveOrNot) {
    QWidget elsewhere;  // takes the activation away
    elsewhere.show();
    for (ModalDialog* dialog : Dialogs()) {
        Show(dialog, [&elsewhere](ModalDialog& window) {
            for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
                if (view->window() != &window || qobject_cast<QHeaderView*>(view)) continue;
                for (const bool active : {true, false}) {
                    SCOPED_TRACE(
                        (window.objectName() + "." + view->objectName() + (active ? " (active)" : " (inactive)"))
                            .toStdString());
                    QApplication::setActiveWindow(active ? static_cast<QWidget*>(&window) : &elsewhere);
                    const SelectedRowLook look = MeasureSelectedRow(view);
                    EXPECT_GE(look.TextContrast, 3.0);
                    EXPECT_GE(look.BackgroundDifference, 40);
                }
            }
        });
    }
}

TEST_F(EveryWindowTest, NothingOverlapsOrIsCutOnAnyTabAndEachFitsTheSmallestScreen) {
    // The smallest screen the program is made for, 1024 by 700, less a
    // title bar.
    const QSize screen(1024, 700 - 40);
    for (ModalDialog* dialog : Dialogs()) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        Show(dialog, [&screen](ModalDialog& window) {
            EXPECT_LE(window.width(), screen.width());
            EXPECT_LE(window.height(), screen.height());
            EXPECT_EQ(LayoutFaultsOnEveryTab(&window), QStringList());
        });
    }
    EXPECT_EQ(Scripted->unexpected, 0);
}

}  // namespace
