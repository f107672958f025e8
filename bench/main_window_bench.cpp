// The main window over a generated archive of 100 000 documents, offscreen:
// opening the archive up to a shown, painted window beside the data layer's
// full reload alone; a filter change beside the data layer's reload for the
// same filter; a column click beside the sort alone. The difference is what
// the window adds (tree, list, breadcrumb, painting).

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "platform/ui.h"
#include "support/archive_generator.h"
#include "windows/dokarium_application.h"
#include "windows/form_main_form.h"
#include "windows/program_bootstrap.h"
#include "windows/qt_ui.h"

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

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

    // Lets the window lay out and paint what is visible, as the screen would.
    static void Paint() {
        QCoreApplication::processEvents();
        FormMainForm->ListViewItems->viewport()->repaint();
        FormMainForm->TreeViewKat->viewport()->repaint();
    }

private:
    QTemporaryDir dir_;
    QString path_;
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

void BM_Open_DataReloadOnly(benchmark::State& state) {
    TheArchive();
    ResetFilter();
    for (auto _ : state) {
        BazaDM->LoadDocuments(true);
        gModel->Documents.Sort();
    }
    state.counters["documents"] = gModel->Documents.VisibleCount();
}
BENCHMARK(BM_Open_DataReloadOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Open_ShownFilledWindow(benchmark::State& state) {
    Archive& archive = TheArchive();
    ResetFilter();
    for (auto _ : state) {
        FormMainForm->OpenDatabase(archive.Path());
        Archive::Paint();
    }
    state.counters["rows"] = FormMainForm->ListViewItems->model()->rowCount();
}
BENCHMARK(BM_Open_ShownFilledWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// A filter change between "Wysoki" and "Normalny" (about a third of the
// archive each).
void BM_FilterChange_DataReloadOnly(benchmark::State& state) {
    TheArchive();
    ResetFilter();
    int turn = 0;
    for (auto _ : state) {
        gModel->Documents.Filter.Kind = 4;
        gModel->Documents.Filter.Value = QString::number(turn++ % 2);
        BazaDM->LoadDocuments(false);
        gModel->Documents.Sort();
    }
}
BENCHMARK(BM_FilterChange_DataReloadOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FilterChange_Window(benchmark::State& state) {
    TheArchive();
    ResetFilter();
    QTreeWidgetItem* nodes[] = {Node(QStringLiteral("Wysoki")), Node(QStringLiteral("Normalny"))};
    int turn = 0;
    for (auto _ : state) {
        FormMainForm->TreeViewKat->setCurrentItem(nodes[turn++ % 2]);
        Archive::Paint();
    }
    state.counters["rows"] = FormMainForm->ListViewItems->model()->rowCount();
}
BENCHMARK(BM_FilterChange_Window)->Unit(benchmark::kMillisecond)->Iterations(10);

// A click on the "Nazwa" header over all documents (toggling the direction).
void BM_ColumnClick_SortOnly(benchmark::State& state) {
    TheArchive();
    ResetFilter();
    FormMainForm->ReloadDocuments(false);
    for (auto _ : state) {
        gModel->Documents.Filter.Ascending = !gModel->Documents.Filter.Ascending;
        gModel->Documents.Sort();
    }
}
BENCHMARK(BM_ColumnClick_SortOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ColumnClick_Window(benchmark::State& state) {
    TheArchive();
    ResetFilter();
    FormMainForm->ReloadDocuments(false);
    for (auto _ : state) {
        FormMainForm->ListViewItemsColumnClick(2);
        Archive::Paint();
    }
    state.counters["rows"] = FormMainForm->ListViewItems->model()->rowCount();
}
BENCHMARK(BM_ColumnClick_Window)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    DokariumApplication app(argc, argv);
    SetUi(std::make_unique<QtUi>());
    CreateProgramInstances();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyProgramInstances();
    return 0;
}
