// The dialog conventions and the scripted modal run that GUI tests use.
#include "windows/controls/modal_dialog.h"

#include "support/scripted_ui.h"
#include "windows/controls/labelled_edit.h"
#include "windows/record_look.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A minimal ModalDialog for the tests. Its OK button ends the run with kModalConfirm and its
// second button rejects. FormActivate records how many activations happened and whether the dialog
// was already visible at each one.
class ProbeDialog : public ModalDialog {
    Q_OBJECT
public:
    explicit ProbeDialog(const QString& name) {
        setObjectName(name);
        SetClientSize(300, 200);
        Ok = new QPushButton(QStringLiteral("OK"), this);
        Close = new QPushButton(QStringLiteral("Zamknij"), this);
        Close->move(0, 40);
        connect(Ok, &QPushButton::clicked, this, [this] { done(kModalConfirm); });
        // The second button goes through reject, and the tests expect that to give kModalClose, as
        // Escape does.
        connect(Close, &QPushButton::clicked, this, &ProbeDialog::reject);
    }

    void FormActivate() override {
        ++Activations;
        VisibleWhenActivated = isVisible();
    }

    QPushButton* Ok = nullptr;
    QPushButton* Close = nullptr;
    int Activations = 0;
    bool VisibleWhenActivated = false;
};

class ModalDialogTest : public ::testing::Test {
protected:
    // The scripted Ui is installed before each test, and TakeUi removes it afterwards so the next
    // test does not find it installed.
    void SetUp() override { Scripted = &InstallScriptedUi(); }
    void TearDown() override { TakeUi(); }

    // Queues one handler for the next ProbeDialog shown modally, then runs Dialog through the
    // current Ui. The handler runs while the dialog is shown, and whatever it clicks becomes
    // RunModal's return value.
    int Run(std::function<void(ProbeDialog&)> handler) {
        Scripted->OnModal<ProbeDialog>(std::move(handler));
        return ui().RunModal(&Dialog);
    }

    ScriptedUi* Scripted = nullptr;
    // One dialog object is reused by every Run in a test, so Activations keeps adding up across
    // runs.
    ProbeDialog Dialog{QStringLiteral("ProbeDialog")};
};

TEST_F(ModalDialogTest, EachShowingActivatesTheShownDialogAndItsButtonsSetTheResult) {
    int activationsSeen = 0;
    EXPECT_EQ(Run([&](ProbeDialog& d) {
                  EXPECT_TRUE(d.isVisible());
                  activationsSeen = d.Activations;
                  d.Ok->click();
              }),
              kModalConfirm);
    // A count of 1 seen inside the handler shows that activation happens once, before the handler
    // runs and after the dialog is visible.
    EXPECT_EQ(activationsSeen, 1);
    EXPECT_TRUE(Dialog.VisibleWhenActivated);
    EXPECT_FALSE(Dialog.isVisible());

    EXPECT_EQ(Run([](ProbeDialog& d) { d.Close->click(); }), kModalClose);
    EXPECT_EQ(Run([](ProbeDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }), kModalClose);
    EXPECT_EQ(Run([](ProbeDialog&) {}), kModalClose);  // left open: closed by its box
    // Four runs give four activations: each showing activates once, however it ended.
    EXPECT_EQ(Dialog.Activations, 4);
    EXPECT_FALSE(Dialog.isVisible());

    // The scripted Ui records one entry per modal window, with kind "modal" and the dialog's
    // object name as its text.
    ASSERT_EQ(Scripted->shown.size(), 4u);
    EXPECT_EQ(Scripted->shown[0].kind, "modal");
    EXPECT_EQ(Scripted->shown[0].text, "ProbeDialog");
    EXPECT_EQ(Scripted->unexpected, 0);
    // The size set by SetClientSize in the constructor still holds after four showings.
    EXPECT_EQ(Dialog.size(), QSize(300, 200));
}

TEST_F(ModalDialogTest, AnUnscriptedRunOrAnotherWindowIsUnexpectedAndClosed) {
    Scripted->failOnUnexpected = false;  // counted here
    // With failOnUnexpected off, a modal run that has no queued handler is counted rather than
    // failing the test, and the dialog is closed.
    EXPECT_EQ(ui().RunModal(&Dialog), kModalClose);
    EXPECT_EQ(Scripted->unexpected, 1);

    QDialog other;
    // The queued handler is typed for ProbeDialog, so it does not match a plain QDialog. That run
    // counts as unexpected as well, and the handler stays unused.
    Scripted->OnModal<ProbeDialog>([](ProbeDialog& d) { d.Ok->click(); });
    EXPECT_EQ(ui().RunModal(&other), 0);  // a plain QDialog's close result
    EXPECT_EQ(Scripted->unexpected, 2);
    EXPECT_FALSE(other.isVisible());
}

TEST_F(ModalDialogTest, ADialogOpenedFromAHandlerTakesTheNextHandler) {
    ProbeDialog inner(QStringLiteral("Inner"));
    int innerResult = -1;
    // Handlers are taken in queue order. The outer dialog takes the first one, whose nested
    // RunModal on the inner dialog takes the second (Close) before the outer dialog is confirmed.
    Scripted->OnModal<ProbeDialog>([&](ProbeDialog& outer) {
        innerResult = ui().RunModal(&inner);
        outer.Ok->click();
    });
    Scripted->OnModal<ProbeDialog>([](ProbeDialog& d) { d.Close->click(); });
    EXPECT_EQ(ui().RunModal(&Dialog), kModalConfirm);
    EXPECT_EQ(innerResult, kModalClose);
    EXPECT_EQ(inner.Activations, 1);
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST(LabelledEditTest, TheLabelBelongsToTheEditAndFollowsIt) {
    QWidget window;
    auto* edit = new LabelledEdit(QStringLiteral("AdvEditNazwa"), QStringLiteral("Nazwa"), &window);
    EXPECT_EQ(edit->objectName(), "AdvEditNazwa");
    // The label's object name is the edit's name with "Label" appended. The label is also the
    // edit's buddy and a child of the same window.
    EXPECT_EQ(edit->EditLabel()->objectName(), "AdvEditNazwaLabel");
    EXPECT_EQ(edit->EditLabel()->text(), "Nazwa");
    EXPECT_EQ(edit->EditLabel()->buddy(), edit);
    EXPECT_EQ(window.findChild<QLabel*>("AdvEditNazwaLabel"), edit->EditLabel());

    window.show();
    edit->hide();
    EXPECT_FALSE(edit->EditLabel()->isVisible());
    edit->show();
    EXPECT_TRUE(edit->EditLabel()->isVisible());
    edit->setEnabled(false);
    EXPECT_FALSE(edit->EditLabel()->isEnabled());
}

TEST(LabelledEditTest, NumbersAreReadAsWholeNumbersOrZero) {
    LabelledEdit edit(QStringLiteral("AdvEditNumer"), QStringLiteral("Numer"));
    // The rules the cases cover: an empty text, trailing letters, or a number beyond int range all
    // read as 0.
    const std::pair<const char*, int> cases[] = {{"465", 465}, {"", 0}, {"12a", 0}, {"99999999999", 0}};
    for (const auto& [text, value] : cases) {
        edit.setText(text);
        EXPECT_EQ(edit.IntValue(), value) << text;
    }
    edit.SetIntValue(587);
    EXPECT_EQ(edit.text(), "587");
}

TEST(RecordLookTest, FieldsGetTheInfoTipBackgroundAndTheRecordTextColour) {
    LabelledEdit edit(QStringLiteral("AdvEditNazwa"), QStringLiteral("Nazwa"));
    ApplyRecordLook(&edit);
    // ApplyRecordLook sets a fixed text colour and takes the base colour from the application's
    // tooltip background.
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Text), QColor(8, 55, 114));
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Base),
              QApplication::palette().color(QPalette::ToolTipBase));
}

}  // namespace

#include "modal_dialog_test.moc"
