// Build-time tool: the screenshots of the user guide. Runs the program's
// windows offscreen over a generated sample archive (guide_scenes) and saves
// each scene's picture as a PNG file.
//   make_guide_screenshots TEMPLATE_DATABASE PICTURE_FOLDER
// The program's home for the run (settings file, sample archive, temporary
// files) is a new temporary folder, removed afterwards; its documents folder
// is "Dokumenty", as on a Polish desktop. PICTURE_FOLDER receives the
// pictures and "pictures.txt", their list, written last.
#include "app/guide_scenes.h"
#include "platform/allocator_options.h"
#include "windows/dokarium_application.h"
#include "windows/program_bootstrap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// HOME and the XDG folders inside `folder`, before Qt reads them.
void PrepareHome(const QString& folder) {
    const QString home = folder + QStringLiteral("/jan");
    const QString runtime = folder + QStringLiteral("/runtime");
    QDir().mkpath(home + QStringLiteral("/Dokumenty"));
    QDir().mkpath(home + QStringLiteral("/.config"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile userDirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    if (userDirs.open(QIODevice::WriteOnly)) userDirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
    SetUpAllocator();
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_guide_screenshots TEMPLATE_DATABASE PICTURE_FOLDER\n");
        return 2;
    }
    const QString templateDatabase = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString pictures = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    const QTemporaryDir work(QDir::tempPath() + QStringLiteral("/dokarium-XXXXXX"));
    if (!work.isValid()) {
        std::fprintf(stderr, "make_guide_screenshots: no temporary folder\n");
        return 1;
    }
    PrepareHome(work.path());
    // Headless on any machine, in the fonts every installation has.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    DokariumApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    QDir(pictures).removeRecursively();
    QDir().mkpath(pictures);
    auto service = std::make_unique<GuideUi>();
    GuideUi& guide = *service;
    SetUi(std::move(service));
    QStringList taken;
    guide.onPicture = [&](QWidget& window, const QString& name) {
        if (!window.grab().save(pictures + name, "PNG")) guide.problems << QStringLiteral("zapis obrazu ") + name;
        taken << name;
    };

    CreateProgramInstances();
    RunGuideScenes(guide, templateDatabase);
    DestroyProgramInstances();

    for (const QString& problem : guide.problems)
        std::fprintf(stderr, "make_guide_screenshots: %s\n", qPrintable(problem));
    if (!guide.problems.isEmpty()) return 1;
    QFile list(pictures + QStringLiteral("pictures.txt"));
    if (!list.open(QIODevice::WriteOnly) ||
        list.write((taken.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0)
        return 1;
    return 0;
}
