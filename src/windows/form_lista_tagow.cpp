/*
 * Runs the keywords dialog: a memo holding the tags as one text, and a check list offering the
 * known tags plus the loaded ones. LoadTags builds the list once through RebuildChecks. Each later
 * click on a check box reparses the memo, sets the checks and rewrites the memo from the checked
 * items. Updating keeps those check changes made by the code from re-entering the click handler.
 */
#include "windows/form_lista_tagow.h"

#include "platform/text_helpers.h"
#include "platform/ui.h"
#include "windows/handler_guard.h"
#include "windows/record_dialog_parts.h"
#include "windows/tag_text.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormListaTagow* FormListaTagow = nullptr;

TFormListaTagow::TFormListaTagow(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("FormListaTagow"));
    setWindowTitle(QStringLiteral("Słowa kluczowe"));
    SetClientSize(351, 447);

    Label1 = NewNamedLabel(QStringLiteral("Label1"), QStringLiteral("Wybrane słowa kluczowe"), this);
    MemoTagi = NewRecordMemo(QStringLiteral("MemoTagi"), this);
    Label1->setBuddy(MemoTagi);
    Label2 = NewNamedLabel(QStringLiteral("Label2"), QStringLiteral("Dostępne słowa kluczowe"), this);
    ListViewTags = new QListWidget(this);
    ListViewTags->setObjectName(QStringLiteral("ListViewTags"));
    // Its one column "Tagi" shows no header; the title names the list.
    ListViewTags->setAccessibleName(QStringLiteral("Tagi"));
    ListViewTags->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Label2->setBuddy(ListViewTags);

    QBoxLayout* buttons = NewSaveCloseRow(this, Button1, Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(MemoTagi, 1);
    layout->addWidget(Label2);
    layout->addWidget(ListViewTags, 3);
    layout->addLayout(buttons);

    // itemChanged also fires for the setCheckState calls in RebuildChecks; Updating makes the
    // handler ignore those.
    ConnectHandler(ListViewTags, &QListWidget::itemChanged, this, &TFormListaTagow::ListViewTagsItemChecked);
    ConnectHandler(Button1, &QPushButton::clicked, this, &TFormListaTagow::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, this, &TFormListaTagow::Button2Click);
}

void TFormListaTagow::SetKnownTags(const QString& text) {
    KnownTags = text;
}

void TFormListaTagow::LoadTags(const QString& text) {
    LoadedTags = text;
    Tags = text;
    MemoTagi->setPlainText(text);
    // Cleared so that RebuildChecks builds the items afresh from the known tags and this text.
    ListViewTags->clear();
    RebuildChecks(MemoTagi->toPlainText(), QString());
}

void TFormListaTagow::ParseTags(const QString& text, SortedStringList& target) {
    target.Clear();
    ParseList.Clear();
    for (const QString& item : SplitDelimitedText(ProtectBlanks(text))) ParseList.Add(item);
    for (const QString& item : ParseList.Lines()) {
        const QString tag = TrimBlanks(RestoreBlanks(item));
        if (!tag.isEmpty()) target.Add(tag);
    }
}

void TFormListaTagow::RebuildChecks(const QString& tagsText, const QString& tagToUncheck) {
    Updating = true;
    QString offered = KnownTags;
    // Example: known "a;b" and text "c" give "a;b;c"; an empty text offers only the known tags.
    if (!tagsText.isEmpty()) offered += QLatin1Char(';') + tagsText;
    ParseTags(offered, KnownTagList);
    ParseTags(tagsText, CurrentTagList);

    // Items are made only on the first call after a clear; later calls only change checks, so a
    // tag typed into the memo afterwards gets no item.
    if (ListViewTags->count() == 0) {
        for (const QString& tag : KnownTagList.Lines()) {
            auto* item = new QListWidgetItem(tag);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            ListViewTags->addItem(item);
        }
    }
    const QString uncheck = tagToUncheck.toUpper();
    for (int i = 0; i < ListViewTags->count(); ++i) {
        QListWidgetItem* item = ListViewTags->item(i);
        // Items the text does not name keep their current state.
        if (CurrentTagList.IndexOf(item->text()) < 0) continue;
        item->setCheckState(Qt::Checked);
        // The memo still names the unclicked item, so the loop checks it again; this undoes that
        // for it alone.
        if (!uncheck.isEmpty() && uncheck == item->text().toUpper()) item->setCheckState(Qt::Unchecked);
    }
    Updating = false;
}

QString TFormListaTagow::CheckedTagsText() const {
    QString text;
    for (int i = 0; i < ListViewTags->count(); ++i) {
        const QListWidgetItem* item = ListViewTags->item(i);
        if (item->checkState() == Qt::Checked) text += QStringLiteral("; ") + item->text();
    }
    // Drops the leading "; ": "A" and "B" checked give "; A; B", then "A; B"; with none checked
    // the result is empty.
    return text.mid(2);
}

void TFormListaTagow::ListViewTagsItemChecked(QListWidgetItem* item) {
    if (Updating || !item) return;
    // Reparsing the memo also checks items named by edits made there; the clicked caption is
    // appended so it stays checked.
    if (item->checkState() == Qt::Checked)
        RebuildChecks(MemoTagi->toPlainText() + QStringLiteral("; ") + item->text(), QString());
    else
        RebuildChecks(MemoTagi->toPlainText(), item->text());
    // Names in the memo that have no item leave it here.
    MemoTagi->setPlainText(CheckedTagsText());
}

void TFormListaTagow::Button1Click() {
    Tags = MemoTagi->toPlainText();
    done(kModalConfirm);
}

void TFormListaTagow::Button2Click() {
    done(kModalClose);
}
