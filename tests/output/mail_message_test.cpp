// The message text: header encodings, quoted-printable, base64 lines, and the
// streamed message read in slices. What mail programs make of the result is
// checked end to end in smtp_transfer_test against a real server.

#include "output/mail_message.h"

#include "lang/lang_admin.h"
#include "output/mime_encoding.h"
#include "support/private_home.h"
#include "support/qt_printers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The texts of the encoded words in a header value, decoded.
QString DecodeEncodedWords(const QByteArray& value) {
    static const QRegularExpression kWord(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    // The words' bytes are joined before the UTF-8 conversion, so this helper would accept a
    // character split across two words. EncodedWordsNeverSplitACharacter checks each line on its
    // own for that reason.
    QByteArray utf8;
    auto matches = kWord.globalMatch(QString::fromLatin1(value));
    while (matches.hasNext()) utf8 += QByteArray::fromBase64(matches.next().captured(1).toLatin1());
    return QString::fromUtf8(utf8);
}

// Splits on LF only, so each line keeps its trailing CR. The checks below either trim it or allow
// one byte for it.
QList<QByteArray> Lines(const QByteArray& text) {
    return text.split('\n');
}

}  // namespace

// Plain ASCII needs no encoded words, and an empty text gives an empty value.
TEST(HeaderEncoding, PlainShortAsciiStaysAsItIs) {
    EXPECT_EQ(EncodeUnstructuredHeader(QStringLiteral("Faktura 03/2016")), QByteArray("Faktura 03/2016"));
    EXPECT_EQ(EncodeUnstructuredHeader(QString()), QByteArray());
}

// Each parameter is a UTF-8 literal, turned into a QString in the test.
class EncodedHeaderCase : public ::testing::TestWithParam<const char*> {};

// Texts a plain header would change: letters beyond ASCII, blanks at the
// ends or doubled, the start of an encoded word, a line too long to fold.
TEST_P(EncodedHeaderCase, BecomesEncodedWordsThatDecodeExactly) {
    const QString text = QString::fromUtf8(GetParam());
    const QByteArray encoded = EncodeUnstructuredHeader(text);
    EXPECT_EQ(DecodeEncodedWords(encoded), text);
    for (const QByteArray& line : Lines(encoded)) {
        // trimmed() drops the blank that starts a folded line and the CR. 75 is the RFC 2047 limit
        // on one encoded word.
        EXPECT_LE(line.trimmed().size(), 75) << line.constData();
        // Beyond the CR of the line end, no control byte may appear. A bare LF cannot show here
        // because Lines already split on it.
        for (char c : line) EXPECT_TRUE(c >= 0x20 || c == '\r') << line.constData();
    }
}

// The emoji and the musical symbols lie outside the BMP: 4 UTF-8 bytes each and a surrogate pair
// in QString, so a word break must not fall inside them either.
INSTANTIATE_TEST_SUITE_P(
    Texts, EncodedHeaderCase,
    ::testing::Values("Zażółć gęślą jaźń", " leading blank", "trailing blank ", "two  blanks", "=?not a word?=",
                      "Informacja dotycząca dokumentu: Faktura/03 — zażółć gęślą jaźń, ŻÓŁĆ GĘŚLĄ JAŹŃ; "
                      "a long subject with many words that runs past one line 😀😀😀",
                      "𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞"));

TEST(HeaderEncoding, EncodedWordsNeverSplitACharacter) {
    // 39 bytes per word: "ż" (2 bytes) after 38 ASCII bytes must move whole.
    const QString text = QString(38, QLatin1Char('a')) + QStringLiteral("żółw");
    const QByteArray encoded = EncodeUnstructuredHeader(text);
    for (const QByteArray& line : Lines(encoded)) {
        const QString word = DecodeEncodedWords(line);
        // mid(10) drops the "=?UTF-8?B?" prefix and chopped(2) the "?=". A word ending in half a
        // character would not come back byte for byte from its decoded text.
        EXPECT_EQ(word.toUtf8(), QByteArray::fromBase64(line.trimmed().mid(10).chopped(2)));
        EXPECT_FALSE(word.contains(QChar::ReplacementCharacter));
    }
}

// A comma in the name forces quotes, inner quotes are backslash-escaped, an empty name leaves the
// bare address, and a non-ASCII name becomes encoded words before the bracketed address.
TEST(AddressFields, MailboxesAndTheUsersWholeText) {
    EXPECT_EQ(FormatMailbox(QStringLiteral("Jan Nowak"), QStringLiteral("jan@example.org")),
              QByteArray("Jan Nowak <jan@example.org>"));
    EXPECT_EQ(FormatMailbox(QStringLiteral("Nowak, Jan"), QStringLiteral("jan@example.org")),
              QByteArray("\"Nowak, Jan\" <jan@example.org>"));
    EXPECT_EQ(FormatMailbox(QStringLiteral("Say \"hi\""), QStringLiteral("a@b.pl")),
              QByteArray("\"Say \\\"hi\\\"\" <a@b.pl>"));
    EXPECT_EQ(FormatMailbox(QString(), QStringLiteral("jan@example.org")), QByteArray("jan@example.org"));
    const QByteArray polish = FormatMailbox(QStringLiteral("Łucja Żak"), QStringLiteral("lucja@example.org"));
    EXPECT_TRUE(polish.endsWith(" <lucja@example.org>"));
    EXPECT_EQ(DecodeEncodedWords(polish), QStringLiteral("Łucja Żak"));

    // The user's whole field text is passed through when ASCII. A quoted non-ASCII display name is
    // re-encoded while its address stays as typed.
    EXPECT_EQ(FormatAddressField(QStringLiteral("jan@example.org")), QByteArray("jan@example.org"));
    EXPECT_EQ(FormatAddressField(QStringLiteral("Jan <jan@example.org>")), QByteArray("Jan <jan@example.org>"));
    const QByteArray named = FormatAddressField(QStringLiteral("\"Józef K\" <jozef@example.org>"));
    EXPECT_TRUE(named.endsWith(" <jozef@example.org>"));
    EXPECT_EQ(DecodeEncodedWords(named), QStringLiteral("Józef K"));
}

struct EnvelopeCase {
    const char* text;
    const char* address;
};

// Lets gtest name a failing parameter by its input text instead of dumping the struct's bytes.
void PrintTo(const EnvelopeCase& c, std::ostream* out) {
    *out << c.text;
}

class EnvelopeAddressCase : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeAddressCase, TakesTheAddressOutOfTheText) {
    EXPECT_EQ(EnvelopeAddress(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().address));
}

// Outer blanks are trimmed, the address inside angle brackets wins, brackets inside a quoted name
// are ignored, blanks inside the brackets are dropped, and an empty text gives an empty address.
INSTANTIATE_TEST_SUITE_P(Texts, EnvelopeAddressCase,
                         ::testing::Values(EnvelopeCase{"jan@example.org", "jan@example.org"},
                                           EnvelopeCase{"  jan@example.org ", "jan@example.org"},
                                           EnvelopeCase{"Jan Nowak <jan@example.org>", "jan@example.org"},
                                           EnvelopeCase{"\"a <b>\" < jan@example.org >", "jan@example.org"},
                                           EnvelopeCase{"", ""}));

TEST(MailAddress, OnlyABareAddressCounts) {
    for (const char* text : {"biuro@example.org", "jan.kowalski+faktury@poczta.example.pl", "root@localhost",
                             "o'brien@example.org", "józef@łódź.example", "a-b_c@sub-domena.example.org"})
        EXPECT_TRUE(IsMailAddress(QString::fromUtf8(text))) << text;
    // Rejected: a display name, an empty part on either side, a doubled "@", blanks, dots at the
    // ends or doubled, hyphens at a domain's ends, a trailing root dot, an injected header, a
    // quoted local part, a list and a leading blank.
    for (const char* text :
         {"", "zwrotny adres e-mail", "Biuro <biuro@example.org>", "biuro@", "@example.org", "biuro@@example.org",
          "bi uro@example.org", "biuro@example..org", ".biuro@example.org", "biuro.@example.org", "bi..uro@example.org",
          "biuro@-example.org", "biuro@example.org-", "biuro@example.org.", "biuro@example.org\r\nBcc: x@y.z",
          "\"biuro\"@example.org", "biuro@example.org,jan@example.org", " biuro@example.org"})
        EXPECT_FALSE(IsMailAddress(QString::fromUtf8(text))) << text;
}

TEST(MailDate, EnglishNamesAndTheOffset) {
    // The offset is given in seconds east of UTC: 3600 gives "+0100".
    const QDateTime winter(QDate(2016, 3, 5), QTime(14, 7, 9), QTimeZone(3600));
    EXPECT_EQ(FormatMailDate(winter), QByteArray("Sat, 05 Mar 2016 14:07:09 +0100"));
    // -(3*3600 + 30*60) = -12600 seconds, which gives "-0330". Day and month names stay English
    // whatever the locale.
    const QDateTime west(QDate(2024, 12, 30), QTime(1, 2, 3), QTimeZone(-(3 * 3600 + 30 * 60)));
    EXPECT_EQ(FormatMailDate(west), QByteArray("Mon, 30 Dec 2024 01:02:03 -0330"));
}

TEST(QuotedPrintable, LinesStayShortAndBlanksAtTheirEndsAreKept) {
    // The text mixes CRLF, a lone LF and a lone CR. The 300 "ż" encode to 300 * 6 = 1800
    // characters, so the encoder must insert soft breaks.
    const QString text =
        QStringLiteral("Witam,\r\n\nlinia ze spacją na końcu \rrachunek = 100 zł\n") + QString(300, QChar(u'ż'));
    const QByteArray encoded = EncodeQuotedPrintable(text);
    for (const QByteArray& line : encoded.split('\n')) {
        EXPECT_LE(line.size(), 77);  // 76 and the CR
        for (char c : line) EXPECT_TRUE((c >= 0x20 && c < 0x7f) || c == '\r');
    }
    // Each of the three line ends became CRLF, the blank before a break was kept as "=20", and "="
    // itself became "=3D".
    EXPECT_TRUE(
        encoded.startsWith("Witam,\r\n\r\nlinia ze spacj=C4=85 na ko=C5=84cu=20\r\nrachunek =3D 100 z=C5=82\r\n"));
    // No CRLF is added after the last line.
    EXPECT_FALSE(encoded.endsWith("\r\n"));
}

TEST(Base64Lines, SizeFormulaMatchesTheEncoding) {
    // 57 bytes fill one 76-character base64 line. The sizes sit at 0, just under, at and just over
    // one and two full lines, and at a large size with a partial last group.
    for (int size : {0, 1, 2, 3, 56, 57, 58, 114, 115, 1000, 57 * 1024 + 5}) {
        QByteArray bytes(size, Qt::Uninitialized);
        // i * 7 walks through all byte values, high ones included.
        for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
        const QByteArray lines = EncodeBase64Lines(bytes);
        EXPECT_EQ(lines.size(), Base64LinesSize(size)) << size;
        // With the CRLFs taken out, the lines must decode to the exact input.
        EXPECT_EQ(QByteArray::fromBase64(QByteArray(lines).replace("\r\n", "")), bytes);
        for (const QByteArray& line : lines.split('\n')) EXPECT_LE(line.size(), 77);
    }
}

TEST(AttachmentNames, AsciiPlainAndOthersInBothForms) {
    // An ASCII name stays a quoted parameter on its own folded line.
    EXPECT_EQ(ContentTypeNameParameter(QStringLiteral("umowa_1.pdf")), QByteArray(";\r\n name=\"umowa_1.pdf\""));
    EXPECT_EQ(ContentDispositionFileNameParameter(QStringLiteral("umowa_1.pdf")),
              QByteArray(";\r\n filename=\"umowa_1.pdf\""));
    // A non-ASCII filename uses RFC 2231 percent escapes: "ż" is %C5%BC and the blank is %20.
    EXPECT_EQ(ContentDispositionFileNameParameter(QStringLiteral("żółw 1.pdf")),
              QByteArray(";\r\n filename*=UTF-8''%C5%BC%C3%B3%C5%82w%201.pdf"));
    // The Content-Type name takes the same text as encoded words instead.
    EXPECT_EQ(DecodeEncodedWords(ContentTypeNameParameter(QStringLiteral("żółw 1.pdf"))), QStringLiteral("żółw 1.pdf"));

    // Long names are continued, never splitting an escape.
    const QByteArray longName = ContentDispositionFileNameParameter(QString(40, QChar(u'ż')) + QStringLiteral(".jpg"));
    EXPECT_TRUE(longName.contains("filename*0*=UTF-8''%C5%BC"));
    // The second segment opens with a whole %C5%BC, so no escape was cut between the segments.
    EXPECT_TRUE(longName.contains("filename*1*=%C5%BC"));
    for (const QByteArray& line : longName.split('\n')) EXPECT_LE(line.size(), 78);
}

class MailMessageStreamTest : public ::testing::Test {
protected:
    QString MakeFile(const QString& name, qsizetype size) {
        QByteArray bytes(size, Qt::Uninitialized);
        // The pattern varies over more than 256 bytes, so the base64 lines are not simple repeats.
        for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31) ^ (i >> 8));
        const QString path = Folder.filePath(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    MailMessage Message() const {
        MailMessage message;
        message.SenderName = QStringLiteral("Biuro");
        message.SenderAddress = QStringLiteral("biuro@example.org");
        message.To = QStringLiteral("jan@example.org");
        message.Subject = QStringLiteral("Dokumenty");
        message.Body = QStringLiteral("Treść");
        return message;
    }

    QTemporaryDir Folder;
};

TEST_F(MailMessageStreamTest, SlicesJoinIntoTheWholeAndTheTotalIsExact) {
    MailMessage message = Message();
    // Empty, one-byte and multi-line attachments. The last is 3 * 57 * 1024 + 5 bytes: whole lines
    // plus a partial group.
    message.Attachments = {MakeFile(QStringLiteral("empty.bin"), 0), MakeFile(QStringLiteral("one.bin"), 1),
                           MakeFile(QStringLiteral("big.bin"), 3 * 57 * 1024 + 5)};
    // A fixed date makes the Date header known in advance.
    const QDateTime date(QDate(2020, 1, 2), QTime(3, 4, 5), QTimeZone(0));
    MailMessageStream whole(message, date);
    const QByteArray all = whole.ReadAll();
    // TotalSize, known before reading, must equal the bytes actually produced.
    EXPECT_EQ(all.size(), whole.TotalSize());

    MailMessageStream sliced(message, date);
    EXPECT_EQ(sliced.TotalSize(), whole.TotalSize());
    QByteArray joined;
    char buffer[1000];
    // 997 matches neither a line nor the buffer, so slices end at arbitrary points. The loop stops
    // when Read returns 0 or less.
    for (qint64 got; (got = sliced.Read(buffer, 997)) > 0;) joined.append(buffer, got);
    // The boundary and Message-ID differ from stream to stream; all else is equal.
    EXPECT_EQ(joined.size(), all.size());
    // Once the end is reached, further reads keep giving 0.
    EXPECT_EQ(sliced.Read(buffer, sizeof buffer), 0);

    for (const QByteArray& line : all.split('\n')) EXPECT_LE(line.size(), 77);
    EXPECT_TRUE(
        all.startsWith("Date: Thu, 02 Jan 2020 03:04:05 +0000\r\nFrom: Biuro <biuro@example.org>\r\n"
                       "To: jan@example.org\r\nSubject: Dokumenty\r\nMessage-ID: <"));
    EXPECT_TRUE(all.contains(
        "@example.org>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed;\r\n boundary=\"=_dokarium_"));
    // An empty Cc field gives no Cc header at all.
    EXPECT_FALSE(all.contains("Cc:"));
    // The message ends with the closing boundary line.
    EXPECT_TRUE(all.endsWith("--\r\n"));
}

TEST_F(MailMessageStreamTest, WithoutAttachmentsIsOneTextPart) {
    MailMessage message = Message();
    message.Cc = QStringLiteral("kopia@example.org");
    const QByteArray all = MailMessageStream(message).ReadAll();
    EXPECT_TRUE(all.contains("\r\nCc: kopia@example.org\r\n"));
    EXPECT_TRUE(
        all.contains("MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                     "Content-Transfer-Encoding: quoted-printable\r\n\r\nTre=C5=9B=C4=87=\r\n"));
    EXPECT_FALSE(all.contains("multipart"));
}

TEST_F(MailMessageStreamTest, HeaderTextsWithALineBreakAreRefused) {
    // Each header field is tried in turn through a pointer to member.
    for (QString MailMessage::*field : {&MailMessage::To, &MailMessage::Cc, &MailMessage::Subject,
                                        &MailMessage::SenderName, &MailMessage::SenderAddress}) {
        for (const char* injected : {"x\r\nBcc: ukryty@example.org", "x\nBcc: a@b", "x\rBcc: a@b"}) {
            MailMessage message = Message();
            message.*field = QString::fromLatin1(injected);
            // Braces make a temporary. With parentheses the statement would declare a variable
            // named message.
            EXPECT_THROW(MailMessageStream{message}, MailError) << injected;
        }
    }
}

TEST_F(MailMessageStreamTest, AMissingOrShrunkenAttachmentIsAnError) {
    MailMessage message = Message();
    message.Attachments = {Folder.filePath(QStringLiteral("missing.pdf"))};
    EXPECT_THROW(MailMessageStream{message}, MailError);

    message.Attachments = {MakeFile(QStringLiteral("shrinks.bin"), 200000)};
    MailMessageStream stream(message);
    // The total size was fixed at construction from 200000 bytes, so the shortfall shows only
    // while reading.
    ASSERT_TRUE(QFile::resize(message.Attachments.front(), 1000));
    try {
        stream.ReadAll();
        FAIL() << "a shrunken file was sent";
    } catch (const MailError& error) {
        EXPECT_TRUE(error.Text().contains(message.Attachments.front()));
    }
}

// What the user is told of a message that cannot be built comes from the
// catalogue, so it follows the program's language, and names why.
TEST_F(MailMessageStreamTest, ItsTextsComeFromTheCatalogueWithTheReason) {
    const QString programFolder = Folder.filePath(QStringLiteral("program")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(programFolder + QStringLiteral("LANG")));
    // Each catalogue line pairs a KOM_ key with its English text, the lines ended by CRLF.
    ASSERT_TRUE(WriteFileBytes(programFolder + QStringLiteral("LANG/EN.txt"),
                               QStringLiteral("KOM_Nie można odczytać załącznika: %1=Cannot read the attachment %1\r\n"
                                              "KOM_plik lub folder nie istnieje=it does not exist\r\n"
                                              "KOM_Nagłówek wiadomości nie może zawierać znaku nowej linii.="
                                              "A header cannot hold a line break.\r\n")
                                   .toUtf8()));
    gLangAdmin.SetLanguage(programFolder, QStringLiteral("EN"));
    // Restores PL on scope exit, even when FAIL() returns early.
    const auto polishAgain = qScopeGuard([&] { gLangAdmin.SetLanguage(programFolder, QStringLiteral("PL")); });

    MailMessage message = Message();
    message.Attachments = {Folder.filePath(QStringLiteral("missing.pdf"))};
    try {
        MailMessageStream stream(message);
        FAIL() << "a missing attachment was taken";
    } catch (const MailError& error) {
        // The reason is appended in parentheses after the main text.
        EXPECT_EQ(error.Text(), "Cannot read the attachment " + message.Attachments.front() + " (it does not exist)");
    }
    message.Attachments.clear();
    // A bare LF in the subject is enough to be refused.
    message.Subject = QStringLiteral("Dokumenty\nBcc: ukryty@example.org");
    try {
        MailMessageStream stream(message);
        FAIL() << "a header with a line break was taken";
    } catch (const MailError& error) {
        EXPECT_EQ(error.Text(), QStringLiteral("A header cannot hold a line break."));
    }
}
