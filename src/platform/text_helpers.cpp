/*
 * Small text utilities: joining with a separator, trimming ASCII blanks and controls, and
 * converting line breaks between LF and CR LF.
 */
#include "platform/text_helpers.h"

QString JoinWithSeparator(const QString& first, const QString& second, const QString& separator) {
    if (first.isEmpty()) return second;
    return first + separator + second;
}

QString TrimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32) ++begin;
    while (end > begin && text[end - 1].unicode() <= 32) --end;
    return text.mid(begin, end - begin);
}

QString LineFeedsOnly(QString text) {
    // CR LF is replaced first; turning lone CRs into LF first would make each CR LF into two LFs.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString CrLfLineBreaks(QString text) {
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
