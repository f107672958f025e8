/*
 * Tests the tag-list dialog: it is loaded with the known tags and the document's tags, then run
 * modally with a scripted handler that inspects and drives it. The check list offers every known
 * tag and every tag of the document once, ignoring case, sorted alphabetically. The tags of the
 * document start out checked. Each click rewrites the memo from the checked items in list order.
 * The last test covers the splitting of delimited text that tag strings go through.
 */
#include "windows/form_lista_tagow.h"

#include "support/gui/program_fixture.h"
#include "windows/tag_text.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Form = TFormListaTagow;

// Offered and Checked read ListViewTags row by row, so comparing with a QStringList checks the
// order as well as the content.
class FormListaTagowTest : public ProgramFixture {
protected:
    // Known tags and document tags as the editor hands them over, then one
    // modal run with the handler.
    int Run(const QString& known, const QString& tags, std::function<void(Form&)> handler) {
        // Known tags are set before the load, which rebuilds the check list from whatever known
        // tags are current at that moment.
        FormListaTagow->SetKnownTags(known);
        FormListaTagow->LoadTags(tags);
        // The handler is queued before RunModal so it runs while the form is up; RunModal's result
        // is the form's modal result, kModalConfirm or kModalClose.
        Scripted->OnModal<Form>(std::move(handler));
        return ui().RunModal(FormListaTagow);
    }

    static QStringList Offered(const Form& form) {
        QStringList captions;
        for (int i = 0; i < form.ListViewTags->count(); ++i) captions << form.ListViewTags->item(i)->text();
        return captions;
    }
    static QStringList Checked(const Form& form) {
        QStringList captions;
        for (int i = 0; i < form.ListViewTags->count(); ++i)
            if (form.ListViewTags->item(i)->checkState() == Qt::Checked) captions << form.ListViewTags->item(i)->text();
        return captions;
    }
    // Clicks the check box of the item with the caption, as the user does.
    static void Toggle(Form& form, const QString& caption) {
        const auto found = form.ListViewTags->findItems(caption, Qt::MatchExactly);
        // ASSERT_EQ only returns from this helper, so a caption found zero or two times fails the
        // test while the caller goes on.
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        QListWidgetItem* item = found.front();
        // Flips the check state as a click on the box would, which is what makes the form rewrite
        // its memo.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
};

TEST_F(FormListaTagowTest, OffersKnownAndOwnTagsOnceEachInAlphabeticalOrder) {
    struct Case {
        QString known;
        QString tags;
        QStringList offered;
        QStringList checked;
    };
    // Duplicates that differ only in case collapse to the known tag's spelling (known Umowa beats
    // the document's umowa), and blanks around a tag and empty items drop out. Blanks inside a tag
    // are kept: umowa najmu stays whole, although SplitDelimitedText alone splits at a blank. With
    // b;a;B;; the known list gives a, b, the first spelling of b surviving.
    const Case cases[] = {
        {"faktura;Umowa", "umowa; pilne", {"faktura", "pilne", "Umowa"}, {"pilne", "Umowa"}},
        {"", "umowa najmu; Pilne", {"Pilne", "umowa najmu"}, {"Pilne", "umowa najmu"}},
        {"", "  pilne  ;; ", {"pilne"}, {"pilne"}},
        {"b;a;B;;", "", {"a", "b"}, {}},
        {"", "", {}, {}},
        {"zapas;", "Zapas;ZAPAS", {"zapas"}, {"zapas"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(("known '" + c.known + "' tags '" + c.tags + "'").toStdString());
        const int result = Run(c.known, c.tags, [&](Form& form) {
            EXPECT_EQ(Offered(form), c.offered);
            EXPECT_EQ(Checked(form), c.checked);
            // Loading leaves the memo exactly as given, untrimmed, so "  pilne  ;; " is still
            // shown as typed.
            EXPECT_EQ(form.MemoTagi->toPlainText(), c.tags);
            form.Button1->click();
        });
        EXPECT_EQ(result, kModalConfirm);
        // Confirming without any click hands the loaded text back unchanged.
        EXPECT_EQ(FormListaTagow->Tags, c.tags);
    }
}

TEST_F(FormListaTagowTest, ClickingCheckBoxesRewritesTheMemoInListOrder) {
    Run("faktura;Umowa", "pilne; Umowa", [&](Form& form) {
        Toggle(form, "faktura");
        // The memo is rebuilt from the checked items in list order, joined by "; ": faktura,
        // pilne, Umowa.
        EXPECT_EQ(form.MemoTagi->toPlainText(), "faktura; pilne; Umowa");
        Toggle(form, "pilne");
        EXPECT_EQ(form.MemoTagi->toPlainText(), "faktura; Umowa");
        EXPECT_EQ(Checked(form), (QStringList{"faktura", "Umowa"}));
        Toggle(form, "faktura");
        Toggle(form, "Umowa");
        EXPECT_EQ(form.MemoTagi->toPlainText(), "");
        EXPECT_TRUE(Checked(form).isEmpty());
        form.Button1->click();
    });
    EXPECT_EQ(FormListaTagow->Tags, "");
}

TEST_F(FormListaTagowTest, ATypedWordIsKeptByZapiszButDroppedByTheNextClick) {
    Run("faktura", "pilne", [](Form& form) {
        form.MemoTagi->setPlainText("pilne; nowe słowo");
        form.Button1->click();
    });
    EXPECT_EQ(FormListaTagow->Tags, "pilne; nowe słowo");

    // This time the click rebuilds the memo from the check list, so the typed "nowe słowo", which
    // has no item, is lost.
    Run("faktura", "pilne", [](Form& form) {
        form.MemoTagi->setPlainText("pilne; nowe słowo");
        Toggle(form, "faktura");
        EXPECT_EQ(form.MemoTagi->toPlainText(), "faktura; pilne");
        form.Button1->click();
    });
    EXPECT_EQ(FormListaTagow->Tags, "faktura; pilne");
}

TEST_F(FormListaTagowTest, ZamknijKeepsTheLoadedTags) {
    const int result = Run("faktura", "pilne", [](Form& form) {
        Toggle(form, "faktura");
        form.MemoTagi->setPlainText("coś innego");
        // Button2 returns kModalClose and discards both the click and the typed text; Tags keeps
        // "pilne".
        form.Button2->click();
    });
    EXPECT_EQ(result, kModalClose);
    EXPECT_EQ(FormListaTagow->Tags, "pilne");
}

TEST_F(FormListaTagowTest, EachLoadRebuildsTheCheckListFromTheCurrentKnownTags) {
    Run("faktura;umowa", "pilne", [](Form& form) {});
    // The first run leaves faktura and umowa behind as known tags; the second run must offer only
    // polisa and check nothing.
    Run("polisa", "", [](Form& form) {
        EXPECT_EQ(Offered(form), QStringList{"polisa"});
        EXPECT_TRUE(Checked(form).isEmpty());
    });
}

TEST(TagTextTest, DelimitedTextSplitsAsAStringListReadsIt) {
    struct Case {
        QString text;
        QStringList items;
    };
    // Blanks, tabs and new lines separate items as semicolons do. Only empty items between or
    // after semicolons are kept. Quotes group a semicolon into one item, and a doubled quote
    // inside them stands for one quote.
    const Case cases[] = {
        {"a;b", {"a", "b"}},
        {"a b;c", {"a", "b", "c"}},
        {" a ; b ", {"a", "b"}},
        {"a;;b", {"a", "", "b"}},
        {"a;", {"a", ""}},
        {"\"x;y\";z", {"x;y", "z"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"a\tb\nc", {"a", "b", "c"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitDelimitedText(c.text), c.items) << c.text.toStdString();
    // ProtectBlanks turns each blank into #@#, trailing blank included, and RestoreBlanks reverses
    // it exactly.
    EXPECT_EQ(ProtectBlanks("umowa najmu "), "umowa#@#najmu#@#");
    EXPECT_EQ(RestoreBlanks("umowa#@#najmu#@#"), "umowa najmu ");
}

}  // namespace
