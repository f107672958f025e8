/*
 * Implements the message catalogue. Text answers a section and key from the entries of the current
 * language, and SetLanguage saves the outgoing language's entries to its file before loading the
 * next one's. Both hold Lock for their whole run, because Text also writes Entries_ when it adds a
 * missing key.
 */
#include "lang/lang_admin.h"

#include <QFile>

LANG_admin gLangAdmin;

namespace {
const QString kPolish = QStringLiteral("PL");
const QByteArray kUtf8Signature("\xEF\xBB\xBF");
}  // namespace

QString LANG_admin::LanguageFilePath(const QString& folder, const QString& code) {
    return folder + QStringLiteral("LANG/") + code + QStringLiteral(".txt");
}

QString LANG_admin::Text(const QString& section, const QString& text) {
    return Text(section, text, text);
}

QString LANG_admin::Text(const QString& section, const QString& key, const QString& polish) {
    const std::lock_guard<std::mutex> turn(Lock);
    if (Language == kPolish) return polish;

    const QString entry = section + QLatin1Char('_') + key;
    const int index = Entries_.IndexOfName(entry);
    if (index >= 0) return Entries_.ValueFromIndex(index);

    // The key is recorded with its Polish text marked NEW_, so the next SetLanguage writes it out
    // for translation. A later call for the same key finds this line as it would any entry.
    Entries_.Add(entry + QStringLiteral("=NEW_") + polish);
    return polish;
}

void LANG_admin::SetLanguage(const QString& folder, const QString& code) {
    const std::lock_guard<std::mutex> turn(Lock);
    if (Language != kPolish) {
        // Written only when leaving a foreign language; a missing LANG folder
        // or a read-only file simply means nothing is written.
        QFile file(LanguageFilePath(folder, Language));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            // Each line ends in CR LF, the last one too, and reading treats a final break as
            // ending a line, so saving and reloading gives back the same lines.
            QByteArray bytes = kUtf8Signature;
            for (const QString& line : Entries_.Lines()) {
                bytes += line.toUtf8();
                bytes += "\r\n";
            }
            file.write(bytes);
        }
    }

    Language = code;
    // Cleared only after saving, or the outgoing language's entries, its NEW_ lines included,
    // would be lost.
    Entries_.Clear();

    if (code != kPolish) {
        QFile file(LanguageFilePath(folder, code));
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray bytes = file.readAll();
            if (bytes.startsWith(kUtf8Signature)) bytes.remove(0, kUtf8Signature.size());
            const QString content = QString::fromUtf8(bytes);
            // CR, LF and CR LF each end a line; a final line break adds no
            // empty entry.
            qsizetype start = 0;
            const qsizetype length = content.size();
            while (start < length) {
                qsizetype end = start;
                while (end < length && content[end] != QLatin1Char('\r') && content[end] != QLatin1Char('\n')) ++end;
                Entries_.Add(content.mid(start, end - start));
                // For example, "a\r\nb\rc\n" gives "a", "b" and "c": a CR LF pair is skipped as
                // one break, while two breaks in a row such as "\n\n" add an empty line.
                if (end < length && content[end] == QLatin1Char('\r') && end + 1 < length &&
                    content[end + 1] == QLatin1Char('\n'))
                    ++end;
                start = end + 1;
            }
        }
    }

    Folder = folder;
}
