// The mail window's attachments: copies of the document's files and of its
// scans and photos (or PDF files made of them) under names the recipient can
// read, in a folder made for the one send inside the temporary folder. That
// folder is new and the program's alone, so no file of the user's is ever
// replaced or deleted, also when the temporary folder is the documents
// folder.

#include "windows/form_send_mail.h"

#include "data/file_helpers.h"
#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "output/pdf_document.h"
#include "platform/private_files.h"
#include "windows/form_drukuj.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>
#include <utility>

namespace {

QString Kom(const QString& text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), text);
}

// Why a new file cannot be written in the folder now: what the system
// answers to a small file made, written and synced there (and removed).
// A PDF that could not be written carries no error number; this names its
// cause. None when the folder takes the file.
FailureCause WriteCauseIn(const QString& folder) {
    const QByteArray path =
        QFile::encodeName(folder + QStringLiteral(".zapis-") + QUuid::createUuid().toString(QUuid::Id128));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return CauseOfSystemError(errno);
    static const char kBlock[64 * 1024] = {};
    int error = 0;
    if (::write(fd, kBlock, sizeof kBlock) != static_cast<ssize_t>(sizeof kBlock) || ::fsync(fd) != 0)
        error = errno != 0 ? errno : ENOSPC;
    ::close(fd);
    ::unlink(path.constData());
    return CauseOfSystemError(error);
}

// True when the file ends as every whole PDF does ("%%EOF" in its last
// bytes). A disk that fills while a small PDF is written can leave an empty
// or cut file that the writer took for written (the file library reports
// the failed write of its last buffer to no one).
bool IsWholePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 32) return false;
    file.seek(file.size() - 32);
    return file.read(32).contains("%%EOF");
}

// Writes the images into a new PDF at `path` in the send's own folder.
// Returns why it was not written, None when it was; the images it could not
// place go into `unplaced` (by their full paths), and a PDF with such blank
// pages is still written. A PDF not written whole is removed.
FailureCause ExportImagesAsPdf(const P_DocFiles& images, bool fitA4, const QString& path,
                               std::vector<FailedFile>& unplaced) {
    FormDrukuj->Files = images;
    FailureCause failure;
    try {
        unplaced = FormDrukuj->ExportPdf(false, fitA4, false, path);
        if (IsWholePdf(path)) return {};
    } catch (const PdfError& error) {
        failure = error.Cause();
    } catch (const std::bad_alloc&) {
        failure = {FailureReason::OutOfMemory, {}};
    } catch (const std::exception&) {
        // Nothing known beyond the failure itself.
    }
    QFile::remove(path);
    const FailureCause cause = WriteCauseIn(QFileInfo(path).path() + QLatin1Char('/'));
    return cause.Known() ? cause : failure;
}

}  // namespace

// Files are numbered in one run from 1, documents first. Every file is tried,
// so that the user learns of every one that fails at once; a message with a
// file left out is not sent, so the numbers after a failure matter no more.
// When the send's folder cannot be made, every file is left out for that
// reason.
QStringList TFormSendMail::CopyAttachmentsToTemp(std::vector<FailedFile>& failed) {
    QStringList paths;
    if (Documents.Count() + Photos.Count() == 0) return paths;
    int folderError = 0;
    CopiesFolder = CreateUniquePrivateFolder(gTempFolder, QStringLiteral("poczta-"), &folderError);
    const QString& folder = CopiesFolder;
    const FailureCause noFolder = CauseOfSystemError(folder.isEmpty() ? folderError : 0);
    int number = 1;
    // A stored name that is not one the program made never reaches a file;
    // it counts as missing.
    const FailureCause missing{FailureReason::NotFound, {}};
    const auto copy = [&](const P_DocFile& file, const QString& name, const QString& shown) {
        if (!IsStoredFileName(file.StoredName)) return failed.push_back({shown, missing});
        if (folder.isEmpty()) return failed.push_back({shown, noFolder});
        FailureCause cause;
        const QString path = CopyFileToTemp(folder, number, name, file.FullPath(), &cause);
        if (cause.reason != FailureReason::None) return failed.push_back({shown, cause});
        paths << path;
        ++number;
    };

    const QString documentKind = Kom(QStringLiteral("plik %1"));
    for (int i = 0; i < Documents.Count(); ++i) {
        const P_DocFile& file = *Documents.Item(i);
        copy(file, file.DisplayName, ShownFileName(file, documentKind, i));
    }

    const QString baseName = DocumentName.isEmpty() ? Kom(QStringLiteral("załącznik")) : SanitizeFileName(DocumentName);
    const QString photoKind = Kom(QStringLiteral("zdjęcie %1"));
    const bool toPdf = AdvOfficeCheckBoxDoPlikuPDF->isChecked();
    const bool onePdf = AdvOfficeCheckBoxJedenPDF->isChecked();
    const bool fitA4 = AdvOfficeCheckBoxA4->isChecked();
    if (!toPdf) {
        for (int i = 0; i < Photos.Count(); ++i)
            copy(*Photos.Item(i), baseName, ShownFileName(*Photos.Item(i), photoKind, i));
        return paths;
    }

    // The photos go into PDFs: one of every photo, or one a photo; a single
    // PDF carries no number.
    P_DocFiles photos;
    for (int i = 0; i < Photos.Count(); ++i) {
        const P_DocFile& photo = *Photos.Item(i);
        if (!IsStoredFileName(photo.StoredName)) {
            failed.push_back({ShownFileName(photo, photoKind, i), missing});
            continue;
        }
        photos.Add(photo);
    }
    for (int i = 0; i < photos.Count(); ++i) {
        const bool single = onePdf || photos.Count() == 1;
        QString path = folder + baseName + (single ? QString() : QLatin1Char('_') + QString::number(number)) +
                       QStringLiteral(".pdf");
        // A name one of the document's files already took ("umowa_1.pdf" for
        // the file "umowa" beside a document named "umowa_1") gets the run's
        // number too, so that no attachment replaces another.
        if (paths.contains(path))
            path = folder + baseName + QLatin1Char('_') + QString::number(number) + QStringLiteral(".pdf");
        P_DocFiles images;
        if (onePdf)
            images = photos;
        else
            images.Add(*photos.Item(i));
        std::vector<FailedFile> unplaced;
        const FailureCause written = folder.isEmpty() ? noFolder : ExportImagesAsPdf(images, fitA4, path, unplaced);
        if (written.reason != FailureReason::None) {
            failed.push_back({QFileInfo(path).fileName(), written});
        } else {
            paths << path;
            ++number;
        }
        // An image left out of its PDF is named as the user knows it.
        for (FailedFile& image : NamedAsShown(std::move(unplaced), Photos)) failed.push_back(std::move(image));
        if (onePdf) break;
    }
    return paths;
}
