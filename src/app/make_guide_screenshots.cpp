// Build-time tool: the screenshots of the user guide. Runs the program's
// windows offscreen over a generated sample archive (guide_scenes) and saves
// each scene's picture as a PNG file.
//   make_guide_screenshots TEMPLATE_DATABASE PICTURE_FOLDER WORK_FOLDER
// WORK_FOLDER becomes the program's home for the run (settings file, sample
// archive, temporary files); it is emptied first. PICTURE_FOLDER receives the
// pictures and "pictures.txt", their list, written last.
#include "app/guide_scenes.h"
#include "platform/allocator_options.h"
#include "windows/dokarium_application.h"
#include "windows/program_bootstrap.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// HOME and the XDG folders inside the work folder, before Qt reads them.
QString PrepareHome(const QString& workFolder) {
    QDir(workFolder).removeRecursively();
    const QString home = QDir(workFolder).absoluteFilePath(QStringLiteral("home"));
    const QString runtime = QDir(workFolder).absoluteFilePath(QStringLiteral("runtime"));
    QDir().mkpath(home + QStringLiteral("/Documents"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    return home;
}

}  // namespace

int main(int argc, char** argv) {
    SetUpAllocator();
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_guide_screenshots TEMPLATE_DATABASE PICTURE_FOLDER WORK_FOLDER\n");
        return 2;
    }
    const QString templateDatabase = QString::fromLocal8Bit(argv[1]);
    const QString pictures = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + QLatin1Char('/');
    PrepareHome(QString::fromLocal8Bit(argv[3]));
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
