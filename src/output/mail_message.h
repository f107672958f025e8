#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

// One e-mail message as the user wrote it: the header texts whole, a plain
// text body and the files to attach.
struct MailMessage {
    QString SenderName;
    QString SenderAddress;
    QString To;  // one recipient: the whole text
    QString Cc;  // one copy recipient: the whole text; "" for none
    QString Subject;
    QString Body;             // line breaks of any kind
    QStringList Attachments;  // paths of the files to attach, in order; each named by its file name
};

// A message that cannot be built or read: a header text with a line break,
// an attachment that cannot be read. The text is for the user.
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromStdString(what()); }
};

// The message as the bytes of an SMTP DATA command: 7-bit lines ending in
// CR LF; a text/plain UTF-8 body in quoted-printable; with attachments a
// multipart/mixed message whose file parts are base64. Headers: Date, From,
// To, Cc (when given), Subject, Message-ID, MIME-Version.
//
// Attachments are not held in memory: Read() encodes each file a slice at a
// time as the transfer asks for more, so memory stays small whatever the
// files' sizes. Their sizes are taken when the stream is made, which gives
// TotalSize() exactly.
class MailMessageStream {
public:
    // Throws MailError when a header text holds a line break or an
    // attachment is missing.
    explicit MailMessageStream(const MailMessage& message, const QDateTime& date = QDateTime::currentDateTime());
    ~MailMessageStream();
    MailMessageStream(const MailMessageStream&) = delete;
    MailMessageStream& operator=(const MailMessageStream&) = delete;

    qint64 TotalSize() const { return Total; }

    // Copies up to `max` next bytes into `buffer` and returns their number;
    // 0 at the end. Throws MailError when an attachment cannot be read or
    // no longer has the size it had.
    qint64 Read(char* buffer, qint64 max);

    // The whole message in memory (small messages and tests only).
    QByteArray ReadAll();

private:
    // A piece of the message: literal text, or a file sent as base64.
    struct Piece {
        QByteArray Text;
        QString Path;
        qint64 FileSize = 0;
    };

    void AddText(const QByteArray& text);
    void AddFile(const QString& path);
    // Refills Pending from the current piece; false at the end.
    bool Refill();

    std::vector<Piece> Pieces;
    qint64 Total = 0;

    size_t Current = 0;           // index of the piece Refill takes from next
    std::unique_ptr<QFile> File;  // the current attachment while it is read
    qint64 FileRead = 0;
    QByteArray Pending;  // bytes made and not yet handed out
    qsizetype PendingAt = 0;
};
