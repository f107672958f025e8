// The main window over a generated archive of 100 000 documents, offscreen:
// opening the archive up to a shown, painted window beside the data layer's
// full reload alone; a filter change beside the data layer's reload for the
// same filter; a column click beside the sort alone. The difference is what
// the window adds (tree, list, breadcrumb, painting). Each iteration times
// the reference and then the window, and "ratio" sets the two side by side.

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "platform/ui.h"
#include "support/archive_generator.h"
#include "support/benchmark_program.h"
#include "windows/dokarium_application.h"
#include "windows/form_main_form.h"
#include "windows/program_bootstrap.h"

#include <QEvent>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Tells whether a widget was painted since Reset.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    void Reset() { painted_ = false; }
    void PaintIfLeftOut() {
        if (!painted_) widget_->repaint();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) painted_ = true;
        return false;
    }

private:
    QWidget* widget_;
    bool painted_ = false;
};

class Archive {
public:
    Archive() {
        path_ = CreateGeneratedArchive(dir_.path(), *BazaDM, ArchiveSize());
        FormMainForm->FirstActivation = false;  // opened here, not by an activation
        FormMainForm->OpenDatabase(path_);
        FormMainForm->show();
        Paint();
        std::fprintf(stderr, "archive: %d documents\n", gModel->Documents.Count());
    }

    const QString& Path() const { return path_; }

    // A copy of the archive under a new name, as another archive of the same
    // size would be: a file the program has not read yet (the system has it
    // in its cache, as it has a file used shortly before). The copy before
    // it is removed.
    QString FreshCopy() {
        const QString copy = dir_.filePath(QStringLiteral("kopia%1.dkf").arg(++copies_));
        if (!QFile::copy(path_, copy)) std::fprintf(stderr, "cannot copy the archive to %s\n", qPrintable(copy));
        if (!lastCopy_.isEmpty()) QFile::remove(lastCopy_);
        lastCopy_ = copy;
        return copy;
    }

    // Lets the window lay out and paint what is visible, as the screen would:
    // the event loop paints what changed; the list and the tree are painted
    // here only when it left them out, so that each is painted once.
    static void Paint() {
        static PaintCount list(FormMainForm->ListViewItems->viewport());
        static PaintCount tree(FormMainForm->TreeViewKat->viewport());
        list.Reset();
        tree.Reset();
        QCoreApplication::processEvents();
        list.PaintIfLeftOut();
        tree.PaintIfLeftOut();
    }

private:
    QTemporaryDir dir_;
    QString path_;
    QString lastCopy_;
    int copies_ = 0;
};

Archive& TheArchive() {
    static Archive archive;
    return archive;
}

QTreeWidgetItem* Node(const QString& caption) {
    const auto found =
        FormMainForm->TreeViewKat->findItems(caption + QLatin1Char(' '), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void ResetFilter() {
    FormMainForm->TreeViewKat->setCurrentItem(nullptr);
    _DA_Filtr& filter = gModel->Documents.Filter;
    filter.Kind = 1;
    filter.Value.clear();
    filter.SearchText.clear();
    filter.SortKey = 1;
    filter.Ascending = true;
}

double Milliseconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Times reference() and then measured() in every iteration, so that both see
// the same load of the machine; the reported time is measured()'s, beside
// the reference's ("reference_ms") and their ratio. prepare() runs first in
// every iteration, untimed.
template <class Reference, class Measured, class Prepare>
void Beside(benchmark::State& state, Reference reference, Measured measured, Prepare prepare) {
    double referenceMs = 0, measuredMs = 0;
    for (auto _ : state) {
        prepare();
        auto start = std::chrono::steady_clock::now();
        reference();
        referenceMs += Milliseconds(start);
        start = std::chrono::steady_clock::now();
        measured();
        const double ms = Milliseconds(start);
        measuredMs += ms;
        state.SetIterationTime(ms / 1000);
    }
    state.counters["reference_ms"] = referenceMs / static_cast<double>(state.iterations());
    state.counters["ratio"] = measuredMs / referenceMs;
    state.counters["rows"] = FormMainForm->ListViewItems->model()->rowCount();
}

template <class Reference, class Measured>
void Beside(benchmark::State& state, Reference reference, Measured measured) {
    Beside(state, reference, measured, [] {});
}

// Opening an archive up to a painted window, beside the data layer's full
// reload and sort alone: an archive the program has not opened before (a
// fresh copy of the generated one, made untimed), and the open archive again.
void BM_Open(benchmark::State& state) {
    Archive& archive = TheArchive();
    ResetFilter();
    const bool again = state.range(0) != 0;
    QString path = archive.Path();
    Beside(
        state,
        [] {
            BazaDM->LoadDocuments(true);
            gModel->Documents.Sort();
        },
        [&path] {
            FormMainForm->OpenDatabase(path);
            Archive::Paint();
        },
        [&] {
            if (!again) path = archive.FreshCopy();
        });
    state.SetLabel(again ? "the open archive again" : "another archive");
}
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Repeats(5));

// A filter change between "Wysoki" and "Normalny" (about a third of the
// archive each) in the tree, beside the data layer's reload and sort for the
// same filter.
void BM_FilterChange(benchmark::State& state) {
    TheArchive();
    ResetFilter();
    QTreeWidgetItem* nodes[] = {Node(QStringLiteral("Wysoki")), Node(QStringLiteral("Normalny"))};
    int turn = 0;
    Beside(
        state,
        [&turn] {
            gModel->Documents.Filter.Kind = 4;
            gModel->Documents.Filter.Value = QString::number(turn % 2);
            BazaDM->LoadDocuments(false);
            gModel->Documents.Sort();
        },
        [&turn, &nodes] {
            FormMainForm->TreeViewKat->setCurrentItem(nodes[turn++ % 2]);
            Archive::Paint();
        });
}
BENCHMARK(BM_FilterChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Repeats(10));

// A click on the "Nazwa" header over all documents (toggling the direction),
// beside the sort alone.
void BM_ColumnClick(benchmark::State& state) {
    TheArchive();
    ResetFilter();
    FormMainForm->ReloadDocuments(false);
    Beside(
        state,
        [] {
            gModel->Documents.Filter.Ascending = !gModel->Documents.Filter.Ascending;
            gModel->Documents.Sort();
            gModel->Documents.Filter.Ascending = !gModel->Documents.Filter.Ascending;
        },
        [] {
            FormMainForm->ListViewItemsColumnClick(2);
            Archive::Paint();
        });
}
BENCHMARK(BM_ColumnClick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Repeats(10));

}  // namespace

int main(int argc, char** argv) {
    BenchmarkProgram program;
    DokariumApplication app(argc, argv);
    if (!program.Start(argc, argv)) return 1;
    CreateProgramInstances();
    const int result = program.Run();
    DestroyProgramInstances();
    return result;
}
