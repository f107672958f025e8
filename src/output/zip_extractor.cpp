#include "output/zip_extractor.h"

#include "output/file_write_errors.h"
#include "output/worker_threads.h"
#include "output/zip_handles.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

using Status = ArchiveOutcome::Status;

constexpr size_t kReadBufferSize = 256 * 1024;
constexpr mode_t kFolderMode = S_IRWXU;  // 0700

struct PlannedEntry {
    zip_uint64_t index = 0;
    QString name;        // as stored, for messages
    QString targetPath;  // absolute path it is restored to
    uint64_t size = 0;
    time_t modified = 0;
};

// The outcome of a failed libzip call: an I/O error on the archive itself
// is a read failure; anything else (bad checksum, bad deflate data, broken
// headers) means the entry is damaged.
ArchiveOutcome readFailure(const zip_error_t* error, const QString& zipPath, const QString& entryName) {
    const int code = zip_error_code_zip(error);
    const int system = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    if ((code == ZIP_ER_READ || code == ZIP_ER_SEEK || code == ZIP_ER_OPEN) && system != 0)
        return ArchiveOutcome::Failure(Status::ReadFailed, zipPath, system);
    return ArchiveOutcome::Failure(Status::DamagedEntry, entryName);
}

ArchiveOutcome openFailure(int code, int system, const QString& zipPath) {
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ || code == ZIP_ER_SEEK || code == ZIP_ER_NOENT)
        return ArchiveOutcome::Failure(Status::ReadFailed, zipPath, code == ZIP_ER_NOENT ? ENOENT : system);
    return ArchiveOutcome::Failure(Status::NotAnArchive, zipPath);
}

ZipArchivePtr openArchive(const QByteArray& encodedPath, int flags, const QString& zipPath, ArchiveOutcome& outcome) {
    int code = 0;
    ZipArchivePtr archive(zip_open(encodedPath.constData(), flags | ZIP_RDONLY, &code));
    if (!archive) outcome = openFailure(code, errno, zipPath);
    return archive;
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    return system == ZIP_OPSYS_UNIX && S_ISLNK(static_cast<mode_t>(attributes >> 16));
}

bool isDirectoryName(const QString& name) {
    return name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'));
}

// Makes the folder and its missing parents below `root` (which exists),
// each with mode 0700; folders already made are remembered in `made`.
ArchiveOutcome makeFolders(const QString& root, const QString& relative, QSet<QString>& made) {
    QString path = root;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        if (made.contains(path)) continue;
        const QByteArray encoded = QFile::encodeName(path);
        if (::mkdir(encoded.constData(), kFolderMode) != 0) {
            const int error = errno;
            struct stat info {};
            // Only a real folder may be reused (never a link leading elsewhere).
            if (error != EEXIST || ::lstat(encoded.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
                return WriteFailure(path, error == EEXIST ? ENOTDIR : error);
        }
        made.insert(path);
    }
    return {};
}

// Writes all of buffer to fd; false with errno set.
bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// One restore: the checked plan and what its threads share.
class Extraction {
public:
    Extraction(const QString& zipPath, const ArchiveCallbacks& callbacks)
        : zipPath_(zipPath), encodedZipPath_(QFile::encodeName(zipPath)), callbacks_(callbacks) {}

    ArchiveOutcome Plan(const QString& targetFolder);
    ArchiveOutcome Run();

private:
    void Work();
    ArchiveOutcome ExtractOne(zip_t* archive, const PlannedEntry& entry, std::vector<char>& buffer);
    void Fail(const ArchiveOutcome& outcome);
    bool ShouldStop() const;
    void AddProgress(uint64_t bytes);

    QString zipPath_;
    QByteArray encodedZipPath_;
    const ArchiveCallbacks& callbacks_;
    std::vector<PlannedEntry> files_;
    uint64_t totalBytes_ = 0;

    std::atomic<size_t> next_{0};
    std::atomic<uint64_t> bytesDone_{0};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;  // guards failure_ and the progress report
    ArchiveOutcome failure_;
    double lastReported_ = -1;
};

ArchiveOutcome Extraction::Plan(const QString& targetFolder) {
    ArchiveOutcome outcome;
    ZipArchivePtr archive = openArchive(encodedZipPath_, ZIP_CHECKCONS, zipPath_, outcome);
    if (!archive) return outcome;

    const QString root = QDir::cleanPath(targetFolder);
    QStringList folders;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t n = 0; n < count; ++n) {
        const auto index = static_cast<zip_uint64_t>(n);
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), index, 0, &stat) != 0)
            return readFailure(zip_get_error(archive.get()), zipPath_, QString::number(n));
        const QString name = QString::fromUtf8(stat.name);
        const std::optional<QString> relative = EntryTargetPath(name);
        if (!relative) return ArchiveOutcome::Failure(Status::UnsafeEntry, name);
        if (isSymbolicLink(archive.get(), index)) return ArchiveOutcome::Failure(Status::SymbolicLinkEntry, name);
        if (isDirectoryName(name)) {
            folders << *relative;
            continue;
        }
        const int slash = relative->lastIndexOf(QLatin1Char('/'));
        if (slash > 0) folders << relative->left(slash);
        files_.push_back({index, name, root + QLatin1Char('/') + *relative, stat.size, stat.mtime});
        totalBytes_ += stat.size;
    }

    QSet<QString> made;
    for (const QString& folder : folders) {
        const ArchiveOutcome result = makeFolders(root, folder, made);
        if (!result.Ok()) return result;
    }
    return {};
}

ArchiveOutcome Extraction::Run() {
    const int threads = std::min<int>(WorkerThreadCount(), static_cast<int>(files_.size()));
    std::vector<std::thread> workers;
    const auto work = [this] {
        try {
            Work();
        } catch (const std::bad_alloc&) {
            Fail(ArchiveOutcome::Failure(Status::WriteFailed, zipPath_, ENOMEM));
        }
    };
    for (int n = 1; n < threads; ++n) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();

    if (!failure_.Ok()) return failure_;
    if (callbacks_.cancelRequested && callbacks_.cancelRequested())
        return ArchiveOutcome::Failure(Status::Cancelled, zipPath_);
    if (callbacks_.progress) callbacks_.progress(1.0);
    return {};
}

bool Extraction::ShouldStop() const {
    return failed_ || (callbacks_.cancelRequested && callbacks_.cancelRequested());
}

void Extraction::Fail(const ArchiveOutcome& outcome) {
    std::lock_guard lock(mutex_);
    if (failure_.Ok()) failure_ = outcome;
    failed_ = true;
}

void Extraction::AddProgress(uint64_t bytes) {
    const uint64_t done = bytesDone_ += bytes;
    if (!callbacks_.progress || totalBytes_ == 0) return;
    std::lock_guard lock(mutex_);
    const double share = static_cast<double>(done) / static_cast<double>(totalBytes_);
    if (share - lastReported_ < 0.001) return;
    lastReported_ = share;
    callbacks_.progress(share);
}

void Extraction::Work() {
    if (next_ >= files_.size()) return;
    ArchiveOutcome outcome;
    ZipArchivePtr archive = openArchive(encodedZipPath_, 0, zipPath_, outcome);
    if (!archive) return Fail(outcome);
    std::vector<char> buffer(kReadBufferSize);
    while (!ShouldStop()) {
        const size_t n = next_++;
        if (n >= files_.size()) break;
        outcome = ExtractOne(archive.get(), files_[n], buffer);
        if (!outcome.Ok()) return Fail(outcome);
    }
}

ArchiveOutcome Extraction::ExtractOne(zip_t* archive, const PlannedEntry& entry, std::vector<char>& buffer) {
    ZipFilePtr input(zip_fopen_index(archive, entry.index, 0));
    if (!input) return readFailure(zip_get_error(archive), zipPath_, entry.name);

    const QByteArray target = QFile::encodeName(entry.targetPath);
    QByteArray temporary = target + ".XXXXXX";
    FileDescriptor output(::mkostemp(temporary.data(), O_CLOEXEC));  // mode 0600
    if (!output.IsOpen()) return WriteFailure(entry.targetPath, errno);
    // Whatever happens below, no partial file is left behind.
    struct RemoveUnlessRenamed {
        const QByteArray& path;
        bool renamed = false;
        ~RemoveUnlessRenamed() {
            if (!renamed) ::unlink(path.constData());
        }
    } cleanup{temporary};

    uint64_t written = 0;
    for (;;) {
        if (ShouldStop()) return ArchiveOutcome::Failure(Status::Cancelled, zipPath_);
        const zip_int64_t got = zip_fread(input.get(), buffer.data(), buffer.size());
        if (got < 0) return readFailure(zip_file_get_error(input.get()), zipPath_, entry.name);
        if (got == 0) break;
        if (!writeAll(output.get(), buffer.data(), static_cast<size_t>(got)))
            return WriteFailure(entry.targetPath, errno);
        written += static_cast<uint64_t>(got);
        AddProgress(static_cast<uint64_t>(got));
    }
    if (written != entry.size) return ArchiveOutcome::Failure(Status::DamagedEntry, entry.name);

    const timespec times[2] = {{entry.modified, 0}, {entry.modified, 0}};
    ::futimens(output.get(), times);
    if (!output.Close()) return WriteFailure(entry.targetPath, errno);
    if (::rename(temporary.constData(), target.constData()) != 0) return WriteFailure(entry.targetPath, errno);
    cleanup.renamed = true;
    return {};
}

}  // namespace

std::optional<QString> EntryTargetPath(const QString& entryName) {
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/'))) return std::nullopt;
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) return std::nullopt;
        if (part != QLatin1String(".")) parts << part;
    }
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

ArchiveOutcome ExtractZipArchive(const QString& zipPath, const QString& targetFolder,
                                 const ArchiveCallbacks& callbacks) {
    Extraction extraction(zipPath, callbacks);
    const ArchiveOutcome planned = extraction.Plan(targetFolder);
    if (!planned.Ok()) return planned;
    return extraction.Run();
}
