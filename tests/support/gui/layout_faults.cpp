/*
 * Finds visible layout faults in a window. First it collects the outermost visible controls that
 * belong to this window itself, leaving out child windows and parts of other controls. Each
 * control is then checked against every holder up to the window or a scroll viewport, checked for
 * one-line text narrower than its minimum size hint, and compared pairwise in window coordinates
 * for overlaps. LayoutFaultsOnEveryTab() repeats the check with each enabled page of every visible
 * tab widget shown in turn, then restores the page that was current.
 */
#include "support/gui/layout_faults.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

bool IsControl(const QWidget* widget) {
    // QHeaderView derives from QAbstractItemView, so it has to be excluded before that test.
    if (qobject_cast<const QHeaderView*>(widget)) return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLabel*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QProgressBar*>(widget) || qobject_cast<const QSlider*>(widget);
}

// A control that is a part of another control, or of a tab bar.
bool InsideAControl(const QWidget* widget, const QWidget* window) {
    // Stops below the window; the window itself never counts as a containing control.
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (IsControl(up) || qobject_cast<const QTabBar*>(up)) return true;
    return false;
}

bool IsViewport(const QWidget* widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area && area->viewport() == widget;
}

QString NameOf(const QWidget* widget) {
    QString name = widget->objectName();
    if (name.isEmpty()) {
        // With no object name, the class name plus any label or button text, such as QLabel
        // "Name".
        name = QString::fromLatin1(widget->metaObject()->className());
        if (const auto* label = qobject_cast<const QLabel*>(widget)) name += " \"" + label->text() + "\"";
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) name += " \"" + button->text() + "\"";
    }
    return name;
}

QString RectText(const QRect& rect) {
    // Produces, for example, "(10,20 100x30)".
    return QStringLiteral("(%1,%2 %3x%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The text a label or button shows on one line, or "" when it shows none.
QString OneLineText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // Wrapped or rich text does not occupy a single line, so comparing its width with the size
        // hint would not show squeezing.
        if (label->wordWrap() || label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return {};
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

}  // namespace

QStringList LayoutFaults(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->window() == window && widget->isVisible() && IsControl(widget) && !InsideAControl(widget, window))
            controls << widget;

    QStringList faults;
    for (QWidget* control : controls) {
        // Cut by what holds it.
        QRect rect = control->geometry();
        for (QWidget* holder = control->parentWidget(); holder; holder = holder->parentWidget()) {
            if (IsViewport(holder)) break;  // scrolled contents may reach past it
            if (!holder->rect().contains(rect)) {
                faults << NameOf(control) + " " + RectText(rect) + " reaches past the edge of " + NameOf(holder) + " " +
                              RectText(holder->rect());
                break;
            }
            // The window is the last holder checked; its own position on screen does not matter.
            if (holder == window) break;
            // Moves the rectangle into the coordinates of the holder's parent for the next check.
            rect.translate(holder->pos());
        }
        // Squeezed text.
        const QString text = OneLineText(control);
        // The minimum size hint includes the text, so a smaller width cuts the text off.
        if (!text.isEmpty() && control->width() < control->minimumSizeHint().width())
            faults << NameOf(control) + " is " + QString::number(control->width()) + " wide, its text needs " +
                          QString::number(control->minimumSizeHint().width());
    }
    // Each pair is compared once. QRect edges are inclusive, so rectangles that only touch do not
    // intersect.
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            // Positions mapped to window coordinates, so controls under different parents can be
            // compared.
            const QRect a(controls[i]->mapTo(window, QPoint(0, 0)), controls[i]->size());
            const QRect b(controls[j]->mapTo(window, QPoint(0, 0)), controls[j]->size());
            if (a.intersects(b))
                faults << NameOf(controls[i]) + " " + RectText(a) + " overlaps " + NameOf(controls[j]) + " " +
                              RectText(b);
        }
    return faults;
}

QStringList LayoutFaultsOnEveryTab(QWidget* window) {
    QStringList faults = LayoutFaults(window);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        // Hidden tab widgets, including those on pages not currently shown, are skipped.
        if (!tabs->isVisible()) continue;
        const int current = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page) {
            // The current page was already checked in the first pass; disabled pages cannot be
            // opened by the user.
            if (page == current || !tabs->isTabEnabled(page)) continue;
            tabs->setCurrentIndex(page);
            // Lets the new page be laid out and shown before it is measured.
            QApplication::processEvents();
            for (const QString& fault : LayoutFaults(window))
                if (!faults.contains(fault)) faults << tabs->tabText(page) + ": " + fault;
        }
        tabs->setCurrentIndex(current);
    }
    return faults;
}
