/*
 * Prepares the image benchmarks' temporary archive and builds the reference PDF from re-encoded
 * JPEGs. The constructor creates DK_Files and work inside the temporary folder, then points
 * gModel, its FilesFolder and gSettingsFolder at them.
 */
#include "support/image_bench_folder.h"

#include "data/archive_model.h"
#include "data/program_settings.h"
#include "output/image_conversion.h"

#include <QDir>
#include <QFile>
#include <QProcess>

ImageBenchFolder::ImageBenchFolder() {
    Stored = Folder.filePath(QStringLiteral("DK_Files")) + QLatin1Char('/');
    Work = Folder.filePath(QStringLiteral("work")) + QLatin1Char('/');
    QDir().mkpath(Stored);
    QDir().mkpath(Work);
    gModelInstance.FilesFolder = Stored;
    gModel = &gModelInstance;
    gSettingsFolder = Work;
}

bool ScaledJpegsThroughImg2pdf(const P_DocFiles& images, const QString& work, const QString& pdf) {
    QStringList arguments = {QStringLiteral("-o"), pdf};
    for (int i = 0; i < images.Count(); ++i) {
        double w = 0, h = 0;
        const QString jpeg = MakeScaledJpeg(images.Item(i)->FullPath(), 9999999, w, h);
        if (jpeg.isEmpty()) return false;
        // Pages get numbered names so each JPEG is kept, in order, for img2pdf; an older file of
        // that name is removed first, as QFile::rename does not overwrite.
        const QString kept = work + QStringLiteral("page-%1.jpg").arg(i);
        QFile::remove(kept);
        QFile::rename(jpeg, kept);
        arguments << kept;
    }
    return QProcess::execute(QStringLiteral("img2pdf"), arguments) == 0;
}
