#include "windows/menu_mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QVariant>

namespace {

// The dynamic property holding an item's caption as built.
constexpr char kBuiltCaption[] = "builtCaption";

// The index of the character a caption's mark stands before; -1 without one.
qsizetype MarkedIndex(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return i + 1;
        ++i;  // "&&" is a plain "&"
    }
    return -1;
}

// A character Alt (or, in an open menu, the key alone) can give.
bool CanBeMnemonic(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The plain text (no mark) with a mark before the first free letter: a word's
// first letter where one is free, else any free letter. Unchanged when every
// letter is taken.
QString WithFreeMnemonic(const QString& plain, QSet<QChar>& taken) {
    const auto markAt = [&](qsizetype index) {
        taken.insert(plain[index].toUpper());
        return EscapedForMenu(plain.left(index)) + QLatin1Char('&') + EscapedForMenu(plain.mid(index));
    };
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const bool wordStart = i == 0 || !plain[i - 1].isLetterOrNumber();
        if (wordStart && CanBeMnemonic(plain[i]) && !taken.contains(plain[i].toUpper())) return markAt(i);
    }
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (CanBeMnemonic(plain[i]) && !taken.contains(plain[i].toUpper())) return markAt(i);
    return EscapedForMenu(plain);
}

void MarkItems(const QList<QAction*>& items) {
    QSet<QChar> taken;
    QList<QAction*> unmarked;
    for (QAction* item : items) {
        if (item->isSeparator()) continue;
        QVariant built = item->property(kBuiltCaption);
        if (!built.isValid()) {
            built = item->text();
            item->setProperty(kBuiltCaption, built);
        }
        QString caption = item->text();
        if (MarkedIndex(caption) < 0 && WithoutMnemonic(built.toString()) == WithoutMnemonic(caption)) {
            caption = built.toString();
            item->setText(caption);
        }
        const qsizetype marked = MarkedIndex(caption);
        if (marked >= 0)
            taken.insert(caption[marked].toUpper());
        else
            unmarked << item;
    }
    for (QAction* item : unmarked) item->setText(WithFreeMnemonic(WithoutMnemonic(item->text()), taken));
}

}  // namespace

QString WithoutMnemonic(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            ++i;
            if (i == caption.size()) break;
        }
        shown += caption[i];
    }
    return shown;
}

QString EscapedForMenu(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void MarkMenuMnemonics(QWidget* menuOrBar) {
    if (!menuOrBar) return;
    const QList<QAction*> items = menuOrBar->actions();
    MarkItems(items);
    for (QAction* item : items)
        if (QMenu* submenu = item->menu()) MarkMenuMnemonics(submenu);
}
