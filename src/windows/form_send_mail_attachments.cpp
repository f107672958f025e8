// The mail window's attachments: copies of the document's files and of its
// scans and photos (or PDF files made of them) in the temporary folder,
// under names the recipient can read.

#include "windows/form_send_mail.h"

#include "data/file_helpers.h"
#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "windows/form_drukuj.h"

#include <QCheckBox>
#include <QFile>

#include <exception>

namespace {

// Only names the program made reach a file: a name read from a database that
// could point outside the attachment folder is left out.
P_DocFiles StoredFilesOnly(const P_DocFiles& files) {
    P_DocFiles stored;
    for (const P_DocFile& file : files.Items) {
        if (IsStoredFileName(file.StoredName)) stored.Add(file);
    }
    return stored;
}

// The PDF of the images at `path`; false when it was not written.
bool ExportImagesAsPdf(const P_DocFiles& images, bool fitA4, const QString& path) {
    if (QFile::exists(path)) QFile::remove(path);
    FormDrukuj->Files = images;
    try {
        FormDrukuj->ExportPdf(false, fitA4, false, path);
    } catch (const std::exception&) {
        // A PDF that could not be written is left out of the message.
    }
    return QFile::exists(path);
}

}  // namespace

// Files are numbered in one run from 1, documents first; a copy or PDF that
// failed takes no number.
QStringList TFormSendMail::CopyAttachmentsToTemp() {
    QStringList paths;
    int number = 1;
    const auto take = [&](const QString& path) {
        if (!QFile::exists(path)) return;
        paths << path;
        ++number;
    };

    const P_DocFiles documents = StoredFilesOnly(Documents);
    for (const P_DocFile& file : documents.Items) take(CopyFileToTemp(number, file.DisplayName, file.FullPath()));

    const P_DocFiles photos = StoredFilesOnly(Photos);
    const QString baseName = DocumentName.isEmpty()
                                 ? gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("załącznik"))
                                 : SanitizeFileName(DocumentName);
    const bool toPdf = AdvOfficeCheckBoxDoPlikuPDF->isChecked();
    const bool onePdf = AdvOfficeCheckBoxJedenPDF->isChecked();
    const bool fitA4 = AdvOfficeCheckBoxA4->isChecked();
    for (const P_DocFile& photo : photos.Items) {
        if (!toPdf) {
            take(CopyFileToTemp(number, baseName, photo.FullPath()));
            continue;
        }
        // One PDF of every photo, or one PDF a photo; a single PDF carries
        // no number.
        const bool single = onePdf || photos.Count() == 1;
        QString path = gTempFolder + baseName +
                       (single ? QString() : QLatin1Char('_') + QString::number(number)) + QStringLiteral(".pdf");
        // A name one of the document's files already took ("umowa_1.pdf" for
        // the file "umowa" beside a document named "umowa_1") gets the run's
        // number too, so that no attachment replaces another.
        if (paths.contains(path))
            path = gTempFolder + baseName + QLatin1Char('_') + QString::number(number) + QStringLiteral(".pdf");
        P_DocFiles images;
        if (onePdf)
            images = photos;
        else
            images.Add(photo);
        if (ExportImagesAsPdf(images, fitA4, path)) take(path);
        if (onePdf) break;
    }
    return paths;
}
