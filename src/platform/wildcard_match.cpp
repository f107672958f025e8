#include "platform/wildcard_match.h"

#include <QChar>
#include <QList>

namespace {

QList<uint> FoldedCodePoints(const QString& text) {
    QList<uint> points = text.toUcs4();
    for (uint& point : points) point = QChar::toCaseFolded(point);
    return points;
}

}  // namespace

bool MatchesWildcard(const QString& text, const QString& pattern) {
    const QList<uint> t = FoldedCodePoints(text);
    const QList<uint> p = FoldedCodePoints(pattern);
    const qsizetype tn = t.size();
    const qsizetype pn = p.size();

    qsizetype ti = 0;
    qsizetype pi = 0;
    // Position just after the last "*" seen, and the text position that "*"
    // has been tried against so far; on a mismatch the "*" takes one more
    // character. Earlier stars never need to be revisited: any match they
    // could give is also reachable through the last one.
    qsizetype afterStar = -1;
    qsizetype starText = 0;
    while (ti < tn) {
        if (pi < pn && p[pi] == uint('*')) {
            afterStar = ++pi;
            starText = ti;
        } else if (pi < pn && (p[pi] == uint('?') || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (afterStar >= 0) {
            pi = afterStar;
            ti = ++starText;
        } else {
            return false;
        }
    }
    while (pi < pn && p[pi] == uint('*')) ++pi;
    return pi == pn;
}
