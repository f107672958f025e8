#include "platform/file_name_bytes.h"

#include <algorithm>

namespace {

constexpr char16_t kFirstEscape = 0xDC80;  // stands for the byte 0x80
constexpr char16_t kLastEscape = 0xDCFF;   // ... and 0xFF

// The length of the valid UTF-8 sequence at `at` (shortest form, no
// surrogates, at most U+10FFFF), 0 when there is none.
qsizetype utf8SequenceAt(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&](qsizetype n) { return static_cast<unsigned char>(bytes[n]); };
    const auto continues = [&](qsizetype n, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return n < bytes.size() && byte(n) >= low && byte(n) <= high;
    };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continues(at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continues(at + 1, low, high) && continues(at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continues(at + 1, low, high) && continues(at + 2) && continues(at + 3) ? 4 : 0;
    }
    return 0;
}

// Whether the character at `at` stands for a byte (a low surrogate of the
// escapes' range that is not the second half of a pair).
bool isEscape(const QString& name, qsizetype at) {
    const char16_t unit = name[at].unicode();
    return unit >= kFirstEscape && unit <= kLastEscape && !(at > 0 && name[at - 1].isHighSurrogate());
}

}  // namespace

QString FileNameFromBytes(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    qsizetype run = 0;  // start of the valid UTF-8 not yet decoded
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = utf8SequenceAt(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + run, at - run);
        name += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[at])));
        run = ++at;
    }
    name += QString::fromUtf8(bytes.constData() + run, bytes.size() - run);
    return name;
}

QByteArray FileNameBytes(const QString& name) {
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (!isEscape(name, at)) continue;
        bytes += QStringView(name).mid(run, at - run).toUtf8();
        bytes += static_cast<char>(name[at].unicode() - 0xDC00);
        run = at + 1;
    }
    bytes += QStringView(name).mid(run).toUtf8();
    return bytes;
}

bool HasNonUtf8Bytes(const QString& name) {
    for (qsizetype at = 0; at < name.size(); ++at)
        if (isEscape(name, at)) return true;
    return false;
}

QString DisplayedFileName(const QString& name) {
    QString shown = name;
    for (qsizetype at = 0; at < shown.size(); ++at)
        if (isEscape(name, at)) shown[at] = QChar::ReplacementCharacter;
    return shown;
}
