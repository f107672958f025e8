/*
 * Filters application events for drags of local files. localFiles takes the local paths from the
 * drag's data, and DropTargetWindow maps the watched widget to the editor or the main window.
 * eventFilter accepts enter, move and drop alike as a copy, but hands paths on only at the drop.
 * Events of any other type, and drags the filter does not take, return false and pass on
 * unchanged.
 */
#include "windows/dropped_files_hook.h"

#include "windows/dokarium_item_form.h"
#include "windows/form_main_form.h"
#include "windows/handler_guard.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

namespace {

QStringList localFiles(const QMimeData* data) {
    QStringList paths;
    // A drag with no URLs, or with only non-local ones such as web links, yields an empty list,
    // and eventFilter then lets it pass.
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

}  // namespace

QWidget* DroppedFilesHook::DropTargetWindow(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return nullptr;
    // Any widget whose top-level window is the editor counts, so a drop on any of its controls
    // goes to the editor, even while a modal window is open.
    if (DokariumItemForm && widget->window() == DokariumItemForm) return DokariumItemForm;
    // Not while a modal window is open: the editor may hold a record of the
    // list, which adding documents would move.
    const bool modalOpen = QApplication::activeModalWidget() || (DokariumItemForm && DokariumItemForm->isVisible());
    // The main window takes files only on its list's viewport, the widget that gets the drag
    // events over the rows, and only while no modal window or editor is showing.
    if (FormMainForm && widget == FormMainForm->ListViewItems->viewport() && !modalOpen) return FormMainForm;
    return nullptr;
}

bool DroppedFilesHook::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* dropEvent = static_cast<QDropEvent*>(event);
    const QStringList paths = localFiles(dropEvent->mimeData());
    // DropTargetWindow is asked only when there are paths, so a drag of no local files is never
    // accepted.
    QWidget* target = paths.isEmpty() ? nullptr : DropTargetWindow(watched);
    if (!target) return false;
    dropEvent->setDropAction(Qt::CopyAction);
    dropEvent->accept();
    // RunHandler wraps the call, and paths is captured by reference, which is sound because the
    // call runs before the filter returns.
    if (type == QEvent::Drop) RunHandler([&] { FormMainForm->ApplicationEvents1Message(paths, target); });
    return true;
}
