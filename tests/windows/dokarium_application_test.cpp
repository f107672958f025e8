// The last resort for an exception that escapes an event handler without
// RunHandler: shown through the Ui service, counted, and the program goes on.
// The test main runs the program's own application object.
#include "windows/dokarium_application.h"

#include "support/qt_printers.h"
#include "support/scripted_ui.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ThrowingObject : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::runtime_error("Błąd zapisu do bazy");
        if (event->type() == QEvent::User + 1) throw 42;
        if (event->type() == QEvent::User + 2) ++Handled;
        return QObject::event(event);
    }
    int Handled = 0;
};

class DokariumApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Scripted = &InstallScriptedUi(); }
    void TearDown() override {
        // The escapes here are deliberate; the test main fails a test on any other.
        DokariumApplication::ForgetEscapedExceptions();
        TakeUi();
    }
    ScriptedUi* Scripted = nullptr;
};

TEST_F(DokariumApplicationTest, TheTestsRunTheProgramsApplicationObject) {
    EXPECT_NE(qobject_cast<DokariumApplication*>(QCoreApplication::instance()), nullptr);
}

TEST_F(DokariumApplicationTest, AnEscapedExceptionIsShownCountedAndTheLoopGoesOn) {
    ThrowingObject target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 2)));
    QCoreApplication::processEvents();

    EXPECT_EQ(Scripted->Messages(), (QStringList{"Błąd zapisu do bazy", "Wystąpił nieoczekiwany błąd programu."}));
    EXPECT_EQ(target.Handled, 1);
    EXPECT_EQ(DokariumApplication::EscapedExceptions(), 2);
}

TEST_F(DokariumApplicationTest, WithoutAUiServiceTheExceptionIsDropped) {
    TakeUi();
    ThrowingObject target;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &event));
    Scripted = &InstallScriptedUi();
}

// What every window shares comes with the application object.

TEST_F(DokariumApplicationTest, QtsOwnButtonsAndFileDialogsSpeakPolish) {
    QMessageBox question(QMessageBox::NoIcon, "Pytanie?", "Usunąć?",
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), "&Tak");
    EXPECT_EQ(question.button(QMessageBox::No)->text(), "&Nie");
    EXPECT_EQ(question.button(QMessageBox::Cancel)->text(), "Anuluj");

    for (const auto& [mode, caption] : {std::pair{QFileDialog::AcceptOpen, QString("&Otwórz")},
                                        std::pair{QFileDialog::AcceptSave, QString("&Zachowaj")}}) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(mode);
        const auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        const QPushButton* accept =
            buttons->button(mode == QFileDialog::AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save);
        ASSERT_NE(accept, nullptr);
        EXPECT_EQ(accept->text(), caption);
        EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Anuluj");
    }
}

TEST_F(DokariumApplicationTest, NoApplicationNameIsAppendedToWindowTitles) {
    // Qt appends the display name to every window's title once one is set;
    // without one it reports the application's name.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

TEST_F(DokariumApplicationTest, ASelectionKeepsItsColoursInAnInactiveWindow) {
    const QPalette colours = QApplication::palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        EXPECT_EQ(colours.color(QPalette::Inactive, role), colours.color(QPalette::Active, role)) << role;
}

}  // namespace
