#pragma once

#include "data/doc_files.h"

#include <QString>
#include <QTemporaryDir>

// A temporary archive folder for the image benchmarks: Stored is its DK_Files
// folder, which gModel's attachments are read from, and Work the folder the
// program's working JPEG and the benchmarks' outputs go to (gSettingsFolder).
struct ImageBenchFolder {
    QTemporaryDir Folder;
    QString Stored;
    QString Work;

    ImageBenchFolder();
};

// The reference for images to PDF: each image re-encoded by MakeScaledJpeg
// with its white margin, then img2pdf over those JPEGs into `pdf`. False when
// an image could not be re-encoded or img2pdf failed.
bool ScaledJpegsThroughImg2pdf(const P_DocFiles& images, const QString& work, const QString& pdf);
