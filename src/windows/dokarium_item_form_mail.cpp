// The document editor's "Wyślij e-mail ..." button with its menu.

#include "windows/dokarium_item_form.h"

#include "platform/ui.h"
#include "windows/form_send_mail.h"
#include "windows/handler_guard.h"
#include "windows/menu_mnemonics.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTableWidget>

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

// The tag is captured by value, so each action calls the shared handler with its own number: 2 for
// all, 3 for the selection, 1 for none.
void TDokariumItemForm::BuildMailMenu() {
    PopupMenuMail = new QMenu(this);
    PopupMenuMail->setObjectName(QStringLiteral("PopupMenuMail"));
    const auto addItem = [this](const QString& name, const QString& caption, int tag) {
        QAction* action = PopupMenuMail->addAction(caption);
        action->setObjectName(name);
        action->setData(tag);
        ConnectHandler(action, &QAction::triggered, this,
                       [this, tag] { Doczzaznaczonydokumentyorazskanyzdjcia1Click(tag); });
        return action;
    };
    Doczwszystkiedokumentyiskanyzdjcia1 = addItem(QStringLiteral("Doczwszystkiedokumentyiskanyzdjcia1"),
                                                  QStringLiteral("&Dołącz wszystkie dokumenty i skany/zdjęcia"), 2);
    Doczzaznaczonydokumentyorazskanyzdjcia1 =
        addItem(QStringLiteral("Doczzaznaczonydokumentyorazskanyzdjcia1"),
                QStringLiteral("Dołącz &tylko zaznaczone dokumenty lub skany/zdjęcia"), 3);
    Wiadomobezzacznikw1 =
        addItem(QStringLiteral("Wiadomobezzacznikw1"), QStringLiteral("&Wiadomość bez załączników"), 1);
    MarkMenuMnemonics(PopupMenuMail);
    ConnectHandler(ButtonMail, &QPushButton::clicked, this, &TDokariumItemForm::SendMail);
}

void TDokariumItemForm::SendMail() {
    // The menu pops up at the button's top-right corner, mapped from button to screen coordinates.
    ui().PopupMenu(PopupMenuMail, ButtonMail->mapToGlobal(ButtonMail->rect().topRight()));
}

// All three menu actions end here; the tag picks the attachments and whether the mail is prepared
// as one without attachments.
void TDokariumItemForm::Doczzaznaczonydokumentyorazskanyzdjcia1Click(int tag) {
    MailAttachments mail = PrepareMailAttachments(tag);
    FormSendMail->Documents = std::move(mail.Documents);
    FormSendMail->Photos = std::move(mail.Photos);
    // Only tag 1 passes true; for it PrepareMailAttachments leaves both lists empty.
    FormSendMail->Prepare(AdvEditNazwa->toPlainText(), tag == 1);
    ui().RunModal(FormSendMail);
}

TDokariumItemForm::MailAttachments TDokariumItemForm::PrepareMailAttachments(int tag) const {
    MailAttachments mail;
    // Any tag other than 2 or 3 returns empty lists.
    if (tag == 2) {
        mail.Documents = Files;
        mail.Photos = Photos;
    } else if (tag == 3) {
        // Photos come from their Selected flags, documents from the list view's selected rows.
        mail.Photos = SelectedPhotos();
        std::vector<int> rows;
        for (const QModelIndex& index : AdvListViewDokumenty->selectionModel()->selectedRows())
            rows.push_back(index.row());
        // Rows go in list order, not selection order: rows selected as 4, 0, 2 add the documents
        // of rows 0, 2 and 4.
        std::sort(rows.begin(), rows.end());
        for (int row : rows) mail.Documents.Add(*Files.Item(row));
    }
    return mail;
}
