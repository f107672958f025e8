/*
 * Builds an e-mail message as a list of pieces when it is constructed, then hands out its bytes on
 * demand. The constructor checks the header texts, writes the headers and the quoted-printable
 * body as literal text pieces, and records each attachment as a file piece with its size. For each
 * attachment it adds to Total the exact length of that file's base64 lines. Read copies bytes out
 * of Pending and calls Refill whenever Pending runs dry. Refill walks Current through the pieces,
 * opening each attachment once and encoding it one slice at a time, so File, FileRead, Pending and
 * PendingAt carry state from one call to the next.
 */
#include "output/mail_message.h"

#include "lang/file_failure.h"
#include "lang/lang_admin.h"
#include "output/mime_encoding.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Looks the text up under the "KOM" key in gLangAdmin, giving it the source text decoded from
// UTF-8.
QString Kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

// An attachment that cannot be read, with why when that is known.
MailError UnreadableAttachment(const QString& path, const FailureCause& cause) {
    return MailError(WithFailureCause(Kom("Nie można odczytać załącznika: %1").arg(path), cause));
}

// Bytes of a file read at a time: whole base64 lines, about 56 KiB.
constexpr qint64 kFileSliceBytes = kBase64LineBytes * 1024;

QByteArray MessageIdDomain(const QString& senderAddress) {
    static const QRegularExpression kDomain(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    const QString domain = EnvelopeAddress(senderAddress).section(QLatin1Char('@'), -1);
    // The '@' check is needed because section returns the whole text when there is no '@', and
    // that text could itself pass the pattern.
    if (senderAddress.contains(QLatin1Char('@')) && kDomain.match(domain).hasMatch()) return domain.toLatin1();
    return "localhost";
}

// The type is judged from the file name's extension only, never from the file's content; an
// unknown extension gives application/octet-stream.
QByteArray ContentTypeOf(const QString& path) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return type.isValid() ? type.name().toLatin1() : QByteArray("application/octet-stream");
}

// These headers serve both forms of the body: the whole message when there are no attachments, or
// the first part of a multipart message.
const QByteArray kTextPartHeaders =
    "Content-Type: text/plain; charset=utf-8\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n";

}  // namespace

MailMessageStream::MailMessageStream(const MailMessage& message, const QDateTime& date) {
    for (const QString* text :
         {&message.SenderName, &message.SenderAddress, &message.To, &message.Cc, &message.Subject}) {
        // This check runs before anything is built, so that a CR or LF can never end a header line
        // early and start another header.
        if (HasLineBreak(*text)) throw MailError(Kom("Nagłówek wiadomości nie może zawierać znaku nowej linii."));
    }

    QByteArray headers;
    headers += "Date: " + FormatMailDate(date) + "\r\n";
    headers += "From: " + FormatMailbox(message.SenderName, message.SenderAddress) + "\r\n";
    headers += "To: " + FormatAddressField(message.To) + "\r\n";
    if (!message.Cc.isEmpty()) headers += "Cc: " + FormatAddressField(message.Cc) + "\r\n";
    headers += "Subject: " + EncodeUnstructuredHeader(message.Subject) + "\r\n";
    // A fresh UUID is made for each stream, so two streams built from the same message get
    // different Message-IDs.
    headers += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
               MessageIdDomain(message.SenderAddress) + ">\r\n";
    headers += "MIME-Version: 1.0\r\n";

    const QByteArray body = EncodeQuotedPrintable(message.Body);
    if (message.Attachments.isEmpty()) {
        // SMTP ends the last line of a message; a soft line break there
        // keeps a body that does not end in a line break as it is.
        AddText(headers + kTextPartHeaders + "\r\n" + body + "=\r\n");
        return;
    }

    // "=_" can start neither a quoted-printable nor a base64 line.
    const QByteArray boundary = "=_dokarium_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // The boundary parameter goes on a folded continuation line. The CR LF after the body belongs
    // to the next delimiter line, so the body gets no extra line break, as in the single-part
    // form.
    AddText(headers + "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n" + "--" + boundary +
            "\r\n" + kTextPartHeaders + "\r\n" + body + "\r\n");
    for (const QString& path : message.Attachments) {
        const QString name = QFileInfo(path).fileName();
        AddText("--" + boundary + "\r\nContent-Type: " + ContentTypeOf(path) + ContentTypeNameParameter(name) +
                "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment" +
                ContentDispositionFileNameParameter(name) + "\r\n\r\n");
        AddFile(path);
    }
    // The closing delimiter follows the last attachment's final CR LF, which EncodeBase64Lines
    // always writes.
    AddText("--" + boundary + "--\r\n");
}

MailMessageStream::~MailMessageStream() = default;

void MailMessageStream::AddText(const QByteArray& text) {
    // An empty Path is what marks a piece as literal text in Refill.
    Pieces.push_back({text, {}, 0});
    Total += text.size();
}

void MailMessageStream::AddFile(const QString& path) {
    const QFileInfo info(path);
    // The three reasons are told apart in order: a folder, something that exists but is not a
    // regular file, and a path that is missing.
    if (!info.isFile())
        throw UnreadableAttachment(path, {info.isDir()    ? FailureReason::IsAFolder
                                          : info.exists() ? FailureReason::NotARegularFile
                                                          : FailureReason::NotFound,
                                          {}});
    // The size recorded here is a promise. Refill throws if the file later yields fewer bytes or
    // has more left over. Slices are whole base64 lines, so the per-slice output adds up to
    // Base64LinesSize of the whole file.
    Pieces.push_back({{}, path, info.size()});
    Total += Base64LinesSize(info.size());
}

bool MailMessageStream::Refill() {
    Pending.clear();
    PendingAt = 0;
    // The loop goes on past pieces that produce nothing, such as empty text or a zero-byte file,
    // so a true result always leaves bytes in Pending.
    while (Pending.isEmpty()) {
        if (Current >= Pieces.size()) return false;
        const Piece& piece = Pieces[Current];
        if (piece.Path.isEmpty()) {
            Pending = piece.Text;
            ++Current;
            continue;
        }
        if (!File) {
            File = std::make_unique<QFile>(piece.Path);
            FileRead = 0;
            if (!File->open(QIODevice::ReadOnly))
                throw UnreadableAttachment(piece.Path, CauseOfFileError(*File, errno));
        }
        // This is zero for an empty file; the read is then skipped and the file is closed at once
        // below.
        const qint64 wanted = std::min(kFileSliceBytes, piece.FileSize - FileRead);
        if (wanted > 0) {
            const QByteArray slice = File->read(wanted);
            // A short read means the file shrank or failed; errno is passed so that the cause can
            // be named.
            if (slice.size() != wanted) throw UnreadableAttachment(piece.Path, CauseOfFileError(*File, errno));
            FileRead += slice.size();
            Pending = EncodeBase64Lines(slice);
        }
        if (FileRead == piece.FileSize) {
            // The file is checked for growth before it is closed and before moving on, so bytes
            // added after the size was taken are never silently dropped.
            const bool grown = !File->atEnd();
            File.reset();
            if (grown) throw MailError(Kom("Załącznik zmienił się w czasie wysyłania: %1").arg(piece.Path));
            ++Current;
        }
    }
    return true;
}

qint64 MailMessageStream::Read(char* buffer, qint64 max) {
    qint64 copied = 0;
    while (copied < max) {
        // At the start PendingAt and Pending.size() are both 0, so the first call refills at once.
        // Fewer than max bytes come back only at the end of the message.
        if (PendingAt == Pending.size() && !Refill()) break;
        const qint64 count = std::min<qint64>(max - copied, Pending.size() - PendingAt);
        std::memcpy(buffer + copied, Pending.constData() + PendingAt, static_cast<size_t>(count));
        PendingAt += count;
        copied += count;
    }
    return copied;
}

QByteArray MailMessageStream::ReadAll() {
    // Total bytes are reserved up front; the truncate trims the buffer to however many bytes Read
    // actually delivered.
    QByteArray all(Total, Qt::Uninitialized);
    all.truncate(Read(all.data(), Total));
    return all;
}
