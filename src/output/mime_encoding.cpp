/*
 * Turns user texts into the 7-bit pieces of a MIME message: header values, display names, address
 * fields, dates, quoted-printable text, base64 lines and attachment name parameters. Each public
 * function uses the plain form when the text is printable ASCII that folding cannot change.
 * Otherwise it falls back to RFC 2047 encoded words, quoted strings or RFC 2231 percent-encoding.
 * The helpers are shared: EncodedWords cuts UTF-8 at whole characters, QuotedPrintableLine keeps
 * lines within 76 columns, and AppendHexEscape makes both the '=' and the '%' escapes.
 */
#include "output/mime_encoding.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// UTF-8 bytes of one encoded word: "=?UTF-8?B?" + 52 base64 characters +
// "?=" = 64 characters, so that a line with the header's name or ` name="`
// before it stays within 78.
constexpr qsizetype kEncodedWordBytes = 39;
// After "Subject: " (9 characters), a plain 66-character subject makes a line of 75.
constexpr qsizetype kSimpleHeaderLength = 66;
// This is the RFC 2045 limit on an encoded line, not counting its CR LF.
constexpr qsizetype kQuotedPrintableLine = 76;
// The first line, " filename*0*=UTF-8''" (20 characters) plus 54 plus the following ';', comes to
// 75.
constexpr qsizetype kRfc2231Segment = 54;

// Tab, every other control character, DEL and all non-ASCII fail; an empty text passes.
bool IsPrintableAscii(QStringView text) {
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    }
    return true;
}

// Blanks that a header's folding or a reader's trimming would change.
bool HasFragileBlanks(QStringView text) {
    return text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')) || text.contains(QLatin1String("  "));
}

// Encoded words of the text's UTF-8, each whole characters only, joined by
// folding white space.
QByteArray EncodedWords(const QString& text) {
    QByteArray result;
    QByteArray word;
    const auto flush = [&] {
        if (word.isEmpty()) return;
        // Readers ignore the white space between adjacent encoded words, so folding here adds no
        // visible blanks.
        if (!result.isEmpty()) result += "\r\n ";
        result += "=?UTF-8?B?" + word.toBase64() + "?=";
        word.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken whole so that a character outside the BMP is never split
        // across two words; a lone high surrogate at the end is taken alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = QStringView(text).mid(i, length).toUtf8();
        // The flush happens before the character is added, so a word never exceeds 39 bytes.
        // Example: nineteen two-byte letters fill 38 bytes, and the twentieth starts a new word.
        if (word.size() + character.size() > kEncodedWordBytes) flush();
        word += character;
        i += length;
    }
    flush();
    return result;
}

// Callers pass only printable ASCII here, so narrowing each QChar to char keeps its byte. Example:
// a"b becomes "a\"b".
QByteArray QuotedString(const QString& text) {
    QByteArray result = "\"";
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) result += '\\';
        result += static_cast<char>(c.unicode());
    }
    return result + "\"";
}

// This is RFC 5322 atext plus the space, so a name of several words can go bare. '.' is missing,
// so "J. Doe" ends up quoted.
bool IsAtomText(QStringView text) {
    static const QLatin1String kSpecials("!#$%&'*+-/=?^_`{|}~ ");
    for (QChar c : text) {
        const bool alnum = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (!alnum && !kSpecials.contains(c)) return false;
    }
    return true;
}

// Every byte outside this set, including space, '%', '*' and '\'', is percent-escaped by the
// caller.
bool IsRfc2231AttributeChar(char c) {
    static const QByteArray kAllowed("!#$&+-.^_`|~");
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || kAllowed.contains(c);
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHexEscape(QByteArray& out, char prefix, unsigned char byte) {
    out += prefix;
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0f];
}

QByteArray QuotedPrintableLine(const QByteArray& line) {
    QByteArray out;
    qsizetype column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line.at(i));
        const bool last = i + 1 == line.size();
        QByteArray token;
        // A space or tab is escaped only as the last byte, since blanks at a line's end may be
        // stripped in transit; '=' is always escaped. Example: "a " gives "a=20".
        if ((byte >= 33 && byte <= 126 && byte != '=') || ((byte == ' ' || byte == '\t') && !last))
            token += static_cast<char>(byte);
        else
            AppendHexEscape(token, '=', byte);
        // One column stays free for the soft break's "=".
        if (column + token.size() > kQuotedPrintableLine - 1) {
            out += "=\r\n";
            column = 0;
        }
        out += token;
        column += token.size();
    }
    return out;
}

}  // namespace

bool HasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// A text with "=?" is encoded so that it is not read as an encoded word. Pure ASCII longer than 66
// characters is encoded too.
QByteArray EncodeUnstructuredHeader(const QString& text) {
    if (IsPrintableAscii(text) && !HasFragileBlanks(text) && !text.contains(QLatin1String("=?")) &&
        text.size() <= kSimpleHeaderLength)
        return text.toLatin1();
    return EncodedWords(text);
}

QByteArray EncodeDisplayName(const QString& name) {
    // An empty name leaves FormatMailbox to write the bare address.
    if (name.isEmpty()) return {};
    if (IsAtomText(name) && !HasFragileBlanks(name) && !name.contains(QLatin1String("=?"))) return name.toLatin1();
    if (IsPrintableAscii(name)) return QuotedString(name);
    return EncodedWords(name);
}

QByteArray FormatMailbox(const QString& name, const QString& address) {
    if (name.isEmpty()) return address.toUtf8();
    return EncodeDisplayName(name) + " <" + address.toUtf8() + ">";
}

QByteArray FormatAddressField(const QString& text) {
    if (IsPrintableAscii(text)) return text.toLatin1();
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('<'));
    if (open > 0 && trimmed.endsWith(QLatin1Char('>'))) {
        QString name = trimmed.left(open).trimmed();
        const QString address = trimmed.mid(open);
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
        if (!name.isEmpty() && IsPrintableAscii(address)) return EncodeDisplayName(name) + " " + address.toLatin1();
    }
    return text.toUtf8();
}

// Takes what lies between the last '<' and the next '>'; without that pair the whole trimmed text
// is returned. Example: "A <a@b>" gives "a@b".
QString EnvelopeAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = open >= 0 ? trimmed.indexOf(QLatin1Char('>'), open) : -1;
    if (close > open) return trimmed.mid(open + 1, close - open - 1).trimmed();
    return trimmed;
}

// The local part is dot-separated runs free of controls, blanks and specials. The domain is
// dot-separated labels of letters or digits, any script, with hyphens only inside. Quoted local
// parts and IP literals do not match.
bool IsMailAddress(const QString& text) {
    static const QRegularExpression kAddress(QRegularExpression::anchoredPattern(
        QStringLiteral("[^\\x00-\\x20\\x7f@<>()\\[\\],;:\"\\\\.]+(?:\\.[^\\x00-\\x20\\x7f@<>()\\[\\],;:\"\\\\.]+)*"
                       "@[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?(?:\\.[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{"
                       "L}\\p{N}])?)*")));
    return kAddress.match(text).hasMatch();
}

QByteArray FormatMailDate(const QDateTime& dateTime) {
    static constexpr std::array<const char*, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    // Offsets are in minutes. Example: UTC+2 gives 120, written "+0200"; −3:30 gives −210, written
    // "-0330".
    const int offset = dateTime.offsetFromUtc() / 60;
    const int absolute = offset < 0 ? -offset : offset;
    return QByteArray(kDays[date.dayOfWeek() - 1]) + ", " +
           QString::asprintf("%02d %s %04d %02d:%02d:%02d %c%02d%02d", date.day(), kMonths[date.month() - 1],
                             date.year(), time.hour(), time.minute(), time.second(), offset < 0 ? '-' : '+',
                             absolute / 60, absolute % 60)
               .toLatin1();
}

QByteArray EncodeQuotedPrintable(const QString& text) {
    QString normalised = text;
    // CR LF and lone CR both become LF before the split, so every kind of line break ends up as
    // one CR LF. No line break follows the last line.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray out;
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += QuotedPrintableLine(lines.at(i).toUtf8());
    }
    return out;
}

qint64 Base64LinesSize(qint64 bytes) {
    if (bytes <= 0) return 0;
    // Four characters for each started group of three bytes, plus a CR LF for each line. Example:
    // 10 bytes give 16 characters, or 18 on one line.
    const qint64 characters = 4 * ((bytes + 2) / 3);
    const qint64 lines = (bytes + kBase64LineBytes - 1) / kBase64LineBytes;
    return characters + 2 * lines;
}

QByteArray EncodeBase64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    out.reserve(Base64LinesSize(bytes.size()));
    // Every line, the last one too, ends in CR LF, as Base64LinesSize counts. An empty input gives
    // nothing.
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        out += QByteArrayView(encoded).sliced(at, std::min<qsizetype>(76, encoded.size() - at));
        out += "\r\n";
    }
    return out;
}

QByteArray ContentTypeNameParameter(const QString& fileName) {
    if (IsPrintableAscii(fileName)) return ";\r\n name=" + QuotedString(fileName);
    // A non-ASCII name goes inside the quotes as encoded words, which may be folded over several
    // lines.
    return ";\r\n name=\"" + EncodedWords(fileName) + "\"";
}

QByteArray ContentDispositionFileNameParameter(const QString& fileName) {
    if (IsPrintableAscii(fileName)) return ";\r\n filename=" + QuotedString(fileName);

    // Percent-encoded UTF-8, cut into segments that never split an escape.
    std::vector<QByteArray> segments(1);
    for (char c : fileName.toUtf8()) {
        QByteArray piece;
        if (IsRfc2231AttributeChar(c))
            piece += c;
        else
            AppendHexEscape(piece, '%', static_cast<unsigned char>(c));
        // A new segment starts before the byte or escape that would pass 54, so a "%XX" escape is
        // never split.
        if (segments.back().size() + piece.size() > kRfc2231Segment) segments.emplace_back();
        segments.back() += piece;
    }
    // One segment uses the plain filename* form; several are numbered filename*0*, filename*1* and
    // so on, and only the first carries the charset. Example: "ż.pdf" gives "%C5%BC.pdf".
    if (segments.size() == 1) return ";\r\n filename*=UTF-8''" + segments.front();
    QByteArray out;
    for (size_t i = 0; i < segments.size(); ++i) {
        out += ";\r\n filename*" + QByteArray::number(static_cast<qulonglong>(i)) + "*=";
        if (i == 0) out += "UTF-8''";
        out += segments[i];
    }
    return out;
}
