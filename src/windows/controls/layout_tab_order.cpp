/*
 * Builds a window's Tab order from where its layouts put its widgets. TabOrderCollector walks the
 * widget tree from the window, visiting laid-out widgets first and unplaced children after. It
 * adds each focusable widget, resolved to its final focus proxy, to Stops once, and Seen stops any
 * widget from being visited twice. OrderTabsByLayout chains the stops with QWidget::setTabOrder.
 * FirstField picks the first reachable input field from that list, or failing that any reachable
 * stop.
 */
#include "windows/controls/layout_tab_order.h"

#include <QAbstractItemView>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

class TabOrderCollector {
public:
    explicit TabOrderCollector(QWidget* window) : Window(window) {}

    QList<QWidget*> Collect() {
        // The window is marked as seen so that no path through a layout or a child leads back into
        // it.
        Seen.insert(Window);
        Contents(Window);
        return Stops;
    }

private:
    static QWidget* finalProxy(QWidget* widget) {
        while (widget->focusProxy()) widget = widget->focusProxy();
        return widget;
    }

    void AddStop(QWidget* widget) {
        // A proxy chain resolves to its last widget. Stops.contains drops a second widget that
        // resolves to the same target, and isAncestorOf drops a target outside the window.
        QWidget* target = finalProxy(widget);
        // Every widget that can take the focus: a radio button gains and loses
        // its Tab stop as the focus moves in its group.
        if (target->focusPolicy() != Qt::NoFocus && !Stops.contains(target) && Window->isAncestorOf(target))
            Stops.append(target);
    }

    void Widget(QWidget* widget) {
        if (!widget || widget->isWindow() || Seen.contains(widget)) return;
        Seen.insert(widget);
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            // The tab bar takes the tab widget's place outright. As the tab
            // bar's focus proxy, the tab widget would be a second way into
            // the tab bar wherever the chain holds it, and it drags its pages
            // along when moved.
            tabs->setFocusProxy(nullptr);
            tabs->setFocusPolicy(Qt::NoFocus);
            AddStop(tabs->tabBar());
            for (int i = 0; i < tabs->count(); ++i) Widget(tabs->widget(i));
            return;
        }
        if (auto* splitter = qobject_cast<QSplitter*>(widget)) {
            for (int i = 0; i < splitter->count(); ++i) Widget(splitter->widget(i));
            return;
        }
        if (auto* stack = qobject_cast<QStackedWidget*>(widget)) {
            for (int i = 0; i < stack->count(); ++i) Widget(stack->widget(i));
            return;
        }
        if (auto* area = qobject_cast<QScrollArea*>(widget)) {
            // A scroll area without a proxy is a stop of its own, and its contents follow it.
            if (!area->focusProxy()) AddStop(area);
            Widget(area->widget());
            return;
        }
        // Tab leaves a list or table rather than walking its cells.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget)) view->setTabKeyNavigation(false);
        // A widget with a focus proxy counts as a control even with NoFocus, because its proxy
        // takes the focus for it.
        const bool control = widget->focusPolicy() != Qt::NoFocus || widget->focusProxy();
        if (control) AddStop(widget);
        // A control's own parts (a combo box's edit, a view's scroll bars)
        // are its business; a container's children are laid out here.
        if (!control || widget->layout()) Contents(widget);
    }

    void Contents(QWidget* container) {
        if (QLayout* layout = container->layout()) Layout(layout);
        // Children placed by hand, after the laid-out ones, in reading order.
        std::vector<QWidget*> loose;
        // children() gives creation order. Widgets already placed through the layout are left out,
        // and the stable sort keeps creation order for widgets at the same point.
        for (QObject* child : container->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget && !widget->isWindow() && !Seen.contains(widget)) loose.push_back(widget);
        }
        // Top first, then left: a widget at (10,40) comes after one at (300,20) and before one at
        // (200,40).
        std::stable_sort(loose.begin(), loose.end(), [](const QWidget* a, const QWidget* b) {
            const QPoint pa = a->pos(), pb = b->pos();
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        for (QWidget* widget : loose) Widget(widget);
    }

    void Layout(QLayout* layout) {
        struct Placed {
            int row;
            int column;
            QLayoutItem* item;
        };
        std::vector<Placed> items;
        auto* grid = qobject_cast<QGridLayout*>(layout);
        auto* form = qobject_cast<QFormLayout*>(layout);
        for (int i = 0; i < layout->count(); ++i) {
            // Box layouts keep row 0 and use the item index as the column, so their own order
            // stands.
            int row = 0, column = i;
            if (grid) {
                int rowSpan = 0, columnSpan = 0;
                grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            } else if (form) {
                QFormLayout::ItemRole role = QFormLayout::LabelRole;
                form->getItemPosition(i, &row, &role);
                // The role number serves as the column, so within a row the label comes first,
                // then the field, then a spanning item.
                column = role;
            }
            items.push_back({row, column, layout->itemAt(i)});
        }
        std::stable_sort(items.begin(), items.end(), [](const Placed& a, const Placed& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        // Reversing after the sort walks a right-to-left or bottom-to-top box in the order it
        // appears on screen.
        if (auto* box = qobject_cast<QBoxLayout*>(layout);
            box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop))
            std::reverse(items.begin(), items.end());
        for (const Placed& placed : items) {
            if (QWidget* widget = placed.item->widget())
                Widget(widget);
            else if (QLayout* inner = placed.item->layout())
                Layout(inner);
        }
    }

    QWidget* Window;
    QSet<QWidget*> Seen;
    QList<QWidget*> Stops;
};

QWidget* focusTaker(QWidget* widget) {
    while (widget->focusProxy()) widget = widget->focusProxy();
    return widget;
}

bool takesInput(QWidget* widget) {
    // Buttons and tab bars are stops but not fields, and a read-only edit of any of the three text
    // kinds is not a field either.
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget) || qobject_cast<QTabBar*>(widget))
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return !edit->isReadOnly();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return !memo->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(widget)) return !text->isReadOnly();
    return true;
}

bool reachable(QWidget* widget) {
    // Tab focus is tested as a bit, so StrongFocus and WheelFocus pass while ClickFocus alone does
    // not.
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled();
}

}  // namespace

QList<QWidget*> OrderTabsByLayout(QWidget* window) {
    const QList<QWidget*> stops = TabOrderCollector(window).Collect();
    // Links each neighbouring pair, for example A then B, then B then C; a list of one stop or
    // none sets nothing.
    for (qsizetype i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
    return stops;
}

QWidget* FirstField(const QList<QWidget*>& tabStops) {
    // The first pass wants a field that takes input. The second accepts any reachable stop, so a
    // window with only buttons still gets its first button.
    for (QWidget* stop : tabStops)
        if (QWidget* widget = focusTaker(stop); reachable(widget) && takesInput(widget)) return widget;
    for (QWidget* stop : tabStops)
        if (QWidget* widget = focusTaker(stop); reachable(widget)) return widget;
    return nullptr;
}
