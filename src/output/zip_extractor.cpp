#include "output/zip_extractor.h"

#include "output/file_write_errors.h"
#include "output/worker_threads.h"
#include "output/zip_handles.h"
#include "output/zip_input_file.h"
#include "output/zip_local_headers.h"
#include "platform/file_name_bytes.h"
#include "platform/parallel_tasks.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

using Status = ArchiveOutcome::Status;

constexpr size_t kReadBufferSize = 256 * 1024;
constexpr mode_t kFolderMode = S_IRWXU;  // 0700

// Characters 0x80 to 0xFF of code page 852, the OEM code page of Central
// European (Polish) Windows, in which such archives store their names.
constexpr char16_t kCp852[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, 0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE,
    0x0179, 0x00C4, 0x0106, 0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A, 0x015B, 0x00D6,
    0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D,
    0x017E, 0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE, 0x011B, 0x2518, 0x250C,
    0x2588, 0x2584, 0x0162, 0x016E, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4, 0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0};

struct PlannedEntry {
    zip_uint64_t index = 0;
    QString relative;    // where it lands under the target folder, for messages
    QString targetPath;  // absolute path it is restored to
    uint64_t size = 0;   // as declared; the entry may unpack to no more
    time_t modified = 0;
    uint64_t localHeader = 0;  // where its local header lies, as the central directory says
    bool atRoot = false;       // the database file: flushed to the disk before it is renamed into place
};

// What the entry's "version made by" and external attributes say.
struct EntryOrigin {
    bool madeOnUnix = false;
    bool backslashSeparates = false;  // made on a system whose paths use "\"
    bool symbolicLink = false;
};

EntryOrigin originOf(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return {};
    EntryOrigin origin;
    origin.madeOnUnix = system == ZIP_OPSYS_UNIX;
    origin.backslashSeparates = system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_OS_2 ||
                                system == ZIP_OPSYS_WINDOWS_NTFS || system == ZIP_OPSYS_VFAT;
    origin.symbolicLink = origin.madeOnUnix && S_ISLNK(static_cast<mode_t>(attributes >> 16));
    return origin;
}

// An entry's name as stored: UTF-8 when it is valid UTF-8 (flagged or not:
// zip on Linux writes UTF-8 without the flag). Otherwise an entry made on
// Unix holds the bytes of a name as the disk held it (zip and the
// program's own backups keep such names unchanged), kept whole as
// platform/file_name_bytes.h keeps them; one made on Windows or DOS holds
// its name in the OEM code page, CP852 on Polish Windows.
QString decodeEntryName(const char* stored, const EntryOrigin& origin) {
    const QByteArray bytes(stored);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString name = utf8(bytes);
    if (!utf8.hasError()) return name;
    if (origin.madeOnUnix) return FileNameFromBytes(bytes);
    name.clear();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        name += byte < 0x80 ? QChar(byte) : QChar(kCp852[byte - 0x80]);
    }
    return name;
}

// The modification time: the extended timestamp of the central directory
// when the entry has one (UTC, to the second), else the DOS time libzip
// read as local time (to two seconds).
time_t modificationTime(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat) {
    zip_uint16_t length = 0;
    const zip_uint8_t* field =
        zip_file_extra_field_get_by_id(archive, index, kExtendedTimestampField, 0, &length, ZIP_FL_CENTRAL);
    if (!field || length < 5 || (field[0] & kExtendedTimestampHasModified) == 0) return stat.mtime;
    return static_cast<time_t>(static_cast<uint32_t>(field[1]) | static_cast<uint32_t>(field[2]) << 8 |
                               static_cast<uint32_t>(field[3]) << 16 | static_cast<uint32_t>(field[4]) << 24);
}

bool isDirectoryName(const QString& name, bool backslashSeparates) {
    return name.endsWith(QLatin1Char('/')) || (backslashSeparates && name.endsWith(QLatin1Char('\\')));
}

// Where the entries land, to find two landing on one path.
class LandingPlaces {
public:
    // Records an entry's path; false when a file of another entry is there
    // or on the way there, or (for a file) a folder is there.
    bool Claim(const QString& relative, bool folder) {
        for (qsizetype slash = relative.indexOf(QLatin1Char('/')); slash > 0;
             slash = relative.indexOf(QLatin1Char('/'), slash + 1)) {
            const QString parent = relative.left(slash);
            if (files_.contains(parent)) return false;
            folders_.insert(parent);
        }
        if (files_.contains(relative)) return false;
        if (folder) {
            folders_.insert(relative);
            return true;
        }
        if (folders_.contains(relative)) return false;
        files_.insert(relative);
        return true;
    }

private:
    QSet<QString> files_;
    QSet<QString> folders_;
};

// An archive opened for reading, with the file it reads (declared first, so
// that the archive is discarded before it).
struct OpenArchive {
    std::unique_ptr<ZipInputFile> file;
    ZipArchivePtr archive;
};

// The outcome of a libzip call that failed on an entry: a failed read of
// the archive itself (or no memory) stops the restore; anything else (a bad
// checksum, bad deflate data, broken headers, an unknown method) leaves
// that entry out, as Incomplete naming it.
ArchiveOutcome entryFailure(const zip_error_t* error, const ZipInputFile& file, const QString& zipPath,
                            const QString& relative) {
    if (file.ReadError() != 0) return ArchiveOutcome::Failure(Status::ReadFailed, zipPath, file.ReadError());
    const FailureCause cause = CauseOfZipError(error);
    const bool systemError = zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0;
    if (systemError || cause.reason == FailureReason::OutOfMemory)
        return ArchiveOutcome::Failure(Status::ReadFailed, zipPath, cause);
    return ArchiveOutcome::Failure(Status::Incomplete, relative,
                                   cause.Known() ? cause : FailureCause{FailureReason::DamagedEntry, {}});
}

OpenArchive openArchive(const QString& zipPath, ArchiveOutcome& outcome) {
    OpenArchive opened{std::make_unique<ZipInputFile>(zipPath), nullptr};
    const ZipInputFile& file = *opened.file;
    if (!file.IsOpen()) {
        outcome = ArchiveOutcome::Failure(Status::ReadFailed, zipPath, file.OpenError());
        return opened;
    }
    // No whole-file consistency check (ZIP_CHECKCONS): it refuses sound
    // archives written as a stream; each entry is checked as it is read.
    ZipError error;
    ZipSourcePtr source(opened.file->NewSource(error.get()));
    if (source) opened.archive.reset(zip_open_from_source(source.get(), ZIP_RDONLY, error.get()));
    if (opened.archive) {
        source.release();  // the archive owns it now
        return opened;
    }
    const int code = zip_error_code_zip(error.get());
    if (file.ReadError() != 0)
        outcome = ArchiveOutcome::Failure(Status::ReadFailed, zipPath, file.ReadError());
    else if (code == ZIP_ER_READ || code == ZIP_ER_SEEK || code == ZIP_ER_MEMORY)
        outcome = ArchiveOutcome::Failure(Status::ReadFailed, zipPath, CauseOfZipError(error.get()));
    else
        outcome = ArchiveOutcome::Failure(Status::NotAnArchive, zipPath, FailureCause{FailureReason::NotAZip, {}});
    return opened;
}

// Makes the folder and its missing parents below `root` (which exists),
// each with mode 0700; folders already made are remembered in `made`.
ArchiveOutcome makeFolders(const QString& root, const QString& relative, QSet<QString>& made) {
    QString path = root;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        if (made.contains(path)) continue;
        const QByteArray encoded = FileNameBytes(path);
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

// Sizes come from the archive, up to 2^64 - 1 each: sums and roundings stop
// at the largest value instead of wrapping round to a small one.
uint64_t saturatingAdd(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

uint64_t roundUp(uint64_t size, uint64_t block) {
    const uint64_t blocks = size / block + (size % block != 0 ? 1 : 0);
    return blocks > UINT64_MAX / block ? UINT64_MAX : blocks * block;
}

// One restore: the checked plan and what its threads share.
class Extraction {
public:
    Extraction(const QString& zipPath, const ArchiveCallbacks& callbacks) : zipPath_(zipPath), callbacks_(callbacks) {}

    ArchiveOutcome Plan(const QString& targetFolder);
    ArchiveOutcome Run();

private:
    ArchiveOutcome CheckRoom(const QString& root, size_t folders) const;
    ArchiveOutcome MakeFolderOf(const PlannedEntry& entry);
    void RunPhase(size_t begin, size_t end);
    void SyncTarget();
    void Work();
    ArchiveOutcome ExtractOne(const OpenArchive& opened, const PlannedEntry& entry, std::vector<char>& buffer);
    void Fail(const ArchiveOutcome& outcome);
    void LeaveOut(size_t n, const ArchiveOutcome& outcome);
    bool ShouldStop() const;
    void AddProgress(uint64_t bytes);

    QString zipPath_;
    const ArchiveCallbacks& callbacks_;
    QString root_;
    // Opened before anything is written, so that syncfs reports every write
    // to the target's disk that failed since.
    FileDescriptor rootFolder_;
    // Files in folders first, then those at the root (the database file).
    std::vector<PlannedEntry> files_;
    size_t firstAtRoot_ = 0;
    uint64_t totalBytes_ = 0;

    std::atomic<size_t> next_{0};
    size_t end_ = 0;
    std::atomic<uint64_t> bytesDone_{0};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;  // guards failure_, leftOut_ and the progress report
    ArchiveOutcome failure_;
    std::vector<std::pair<uint64_t, FailedFile>> leftOut_;  // by archive index
    double lastReported_ = -1;
    std::atomic<bool> restoredAtRoot_{false};
    std::mutex foldersMutex_;  // guards madeFolders_
    QSet<QString> madeFolders_;
};

ArchiveOutcome Extraction::Plan(const QString& targetFolder) {
    ArchiveOutcome outcome;
    const OpenArchive opened = openArchive(zipPath_, outcome);
    zip_t* archive = opened.archive.get();
    if (!archive) return outcome;

    const QString root = QDir::cleanPath(targetFolder);
    root_ = root;
    rootFolder_.Reset(::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!rootFolder_.IsOpen()) return WriteFailure(root, errno);
    const std::optional<std::vector<uint64_t>> localHeaders = LocalHeaderOffsets(*opened.file, archive);
    if (!localHeaders) {
        if (opened.file->ReadError() != 0)
            return ArchiveOutcome::Failure(Status::ReadFailed, zipPath_, opened.file->ReadError());
        return ArchiveOutcome::Failure(Status::NotAnArchive, zipPath_, FailureCause{FailureReason::NotAZip, {}});
    }
    QStringList folders;        // every folder the entries need, for the room they take
    QStringList folderEntries;  // made now; those of files as each file is restored
    LandingPlaces places;
    std::vector<PlannedEntry> atRoot;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t n = 0; n < count; ++n) {
        const auto index = static_cast<zip_uint64_t>(n);
        zip_stat_t stat;
        if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0) {
            if (opened.file->ReadError() != 0)
                return ArchiveOutcome::Failure(Status::ReadFailed, zipPath_, opened.file->ReadError());
            return ArchiveOutcome::Failure(Status::NotAnArchive, zipPath_, FailureCause{FailureReason::NotAZip, {}});
        }
        const EntryOrigin origin = originOf(archive, index);
        const QString name = decodeEntryName(stat.name, origin);
        const std::optional<QString> relative = EntryTargetPath(name, origin.backslashSeparates);
        if (!relative) return ArchiveOutcome::Failure(Status::UnsafeEntry, name);
        if (origin.symbolicLink) return ArchiveOutcome::Failure(Status::SymbolicLinkEntry, name);
        const bool folder = isDirectoryName(name, origin.backslashSeparates);
        if (!places.Claim(*relative, folder)) return ArchiveOutcome::Failure(Status::DuplicateEntry, name);
        if (folder) {
            folders << *relative;
            // A folder entry has no data to check but its name (a file's is
            // checked as it is restored).
            if (LocalHeaderHoldsName(*opened.file, (*localHeaders)[index], stat.name))
                folderEntries << *relative;
            else if (opened.file->ReadError() != 0)
                return ArchiveOutcome::Failure(Status::ReadFailed, zipPath_, opened.file->ReadError());
            else
                leftOut_.push_back({index, FailedFile{*relative, FailureCause{FailureReason::DamagedEntry, {}}}});
            continue;
        }
        const qsizetype slash = relative->lastIndexOf(QLatin1Char('/'));
        if (slash > 0) folders << relative->left(slash);
        PlannedEntry entry{index,
                           *relative,
                           root + QLatin1Char('/') + *relative,
                           stat.size,
                           modificationTime(archive, index, stat),
                           (*localHeaders)[index]};
        entry.atRoot = slash <= 0;
        (slash > 0 ? files_ : atRoot).push_back(std::move(entry));
        totalBytes_ = saturatingAdd(totalBytes_, stat.size);
    }
    firstAtRoot_ = files_.size();
    std::move(atRoot.begin(), atRoot.end(), std::back_inserter(files_));

    folders.removeDuplicates();
    outcome = CheckRoom(root, static_cast<size_t>(folders.size()));
    if (!outcome.Ok()) return outcome;
    for (const QString& folder : folderEntries) {
        outcome = makeFolders(root, folder, madeFolders_);
        if (!outcome.Ok()) return outcome;
    }
    return {};
}

// The entry's folder is made only for an entry found sound so far, so that
// a damaged name leaves no folder behind either.
ArchiveOutcome Extraction::MakeFolderOf(const PlannedEntry& entry) {
    const qsizetype slash = entry.relative.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) return {};
    std::lock_guard lock(foldersMutex_);
    return makeFolders(root_, entry.relative.left(slash), madeFolders_);
}

// Refuses a restore whose files, as they declare their sizes, would not fit
// on the target's disk (so that a small archive unpacking to gigabytes is
// not written until the disk is full).
ArchiveOutcome Extraction::CheckRoom(const QString& root, size_t folders) const {
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(root).constData(), &disk) != 0 || disk.f_frsize == 0) return {};
    const uint64_t block = disk.f_frsize;
    uint64_t needed = folders * block;
    for (const PlannedEntry& entry : files_) needed = saturatingAdd(needed, roundUp(entry.size, block));
    const uint64_t available = static_cast<uint64_t>(disk.f_bavail) * block;
    if (needed <= available) return {};
    ArchiveOutcome outcome = ArchiveOutcome::Failure(Status::NotEnoughRoom, root);
    outcome.bytesNeeded = needed;
    outcome.bytesFree = available;
    return outcome;
}

ArchiveOutcome Extraction::Run() {
    RunPhase(0, firstAtRoot_);
    // The database file only once every attachment is in place and on the
    // disk, so that after a power cut too a folder holding the database
    // holds its attachments. One flush of the whole disk costs a fraction of
    // flushing each file.
    if (!ShouldStop()) SyncTarget();
    if (!ShouldStop()) RunPhase(firstAtRoot_, files_.size());
    // The database's own name on the disk before the restore is called done.
    if (!ShouldStop()) SyncTarget();

    if (!failure_.Ok()) return failure_;
    if (callbacks_.cancelRequested && callbacks_.cancelRequested())
        return ArchiveOutcome::Failure(Status::Cancelled, zipPath_);
    if (callbacks_.progress) callbacks_.progress(1.0);
    ArchiveOutcome outcome = ArchiveOutcome::LeftOut(zipPath_, std::move(leftOut_));
    outcome.databaseRestored = restoredAtRoot_;
    return outcome;
}

void Extraction::RunPhase(size_t begin, size_t end) {
    if (begin >= end) return;
    next_ = begin;
    end_ = end;
    const int threads = std::min<int>(WorkerThreadCount(), static_cast<int>(end - begin));
    // Fewer threads when no more can be started: each takes entries until none is left.
    RunInParallel(threads, [this](int) {
        try {
            Work();
        } catch (const std::bad_alloc&) {
            Fail(ArchiveOutcome::Failure(Status::Broken, zipPath_, FailureCause{FailureReason::OutOfMemory, {}}));
        }
    });
}

void Extraction::SyncTarget() {
    if (::syncfs(rootFolder_.get()) != 0) Fail(WriteFailure(root_, errno));
}

bool Extraction::ShouldStop() const {
    return failed_ || (callbacks_.cancelRequested && callbacks_.cancelRequested());
}

void Extraction::Fail(const ArchiveOutcome& outcome) {
    std::lock_guard lock(mutex_);
    if (failure_.Ok()) failure_ = outcome;
    failed_ = true;
}

void Extraction::LeaveOut(size_t n, const ArchiveOutcome& outcome) {
    std::lock_guard lock(mutex_);
    leftOut_.push_back({files_[n].index, FailedFile{outcome.path, outcome.cause}});
}

void Extraction::AddProgress(uint64_t bytes) {
    const uint64_t done = bytesDone_ += bytes;
    if (!callbacks_.progress || totalBytes_ == 0) return;
    std::lock_guard lock(mutex_);
    const double share = std::min(1.0, static_cast<double>(done) / static_cast<double>(totalBytes_));
    if (share - lastReported_ < 0.001) return;
    lastReported_ = share;
    callbacks_.progress(share);
}

void Extraction::Work() {
    if (next_ >= end_) return;
    ArchiveOutcome outcome;
    const OpenArchive opened = openArchive(zipPath_, outcome);
    if (!opened.archive) return Fail(outcome);
    std::vector<char> buffer(kReadBufferSize);
    while (!ShouldStop()) {
        const size_t n = next_++;
        if (n >= end_) break;
        outcome = ExtractOne(opened, files_[n], buffer);
        if (outcome.status == Status::Incomplete)
            LeaveOut(n, outcome);
        else if (!outcome.Ok())
            return Fail(outcome);
        else if (files_[n].atRoot)
            restoredAtRoot_ = true;
    }
}

ArchiveOutcome Extraction::ExtractOne(const OpenArchive& opened, const PlannedEntry& entry, std::vector<char>& buffer) {
    const ArchiveOutcome damaged =
        ArchiveOutcome::Failure(Status::Incomplete, entry.relative, FailureCause{FailureReason::DamagedEntry, {}});
    // libzip reads the data where the central directory says and never
    // looks at the name the local header holds: two names are one damaged.
    const char* storedName = zip_get_name(opened.archive.get(), entry.index, ZIP_FL_ENC_RAW);
    if (!storedName || !LocalHeaderHoldsName(*opened.file, entry.localHeader, storedName)) {
        if (opened.file->ReadError() != 0)
            return ArchiveOutcome::Failure(Status::ReadFailed, zipPath_, opened.file->ReadError());
        return damaged;
    }
    ZipFilePtr input(zip_fopen_index(opened.archive.get(), entry.index, 0));
    if (!input) return entryFailure(zip_get_error(opened.archive.get()), *opened.file, zipPath_, entry.relative);

    const ArchiveOutcome folder = MakeFolderOf(entry);
    if (!folder.Ok()) return folder;
    const QByteArray target = FileNameBytes(entry.targetPath);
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
        if (got < 0) return entryFailure(zip_file_get_error(input.get()), *opened.file, zipPath_, entry.relative);
        if (got == 0) break;
        // More than the entry declares: damaged, or made to fill the disk.
        if (static_cast<uint64_t>(got) > entry.size - written) return damaged;
        if (!writeAll(output.get(), buffer.data(), static_cast<size_t>(got)))
            return WriteFailure(entry.targetPath, errno);
        written += static_cast<uint64_t>(got);
        AddProgress(static_cast<uint64_t>(got));
    }
    if (written != entry.size) return damaged;

    const timespec times[2] = {{entry.modified, 0}, {entry.modified, 0}};
    ::futimens(output.get(), times);
    if (entry.atRoot && ::fsync(output.get()) != 0) return WriteFailure(entry.targetPath, errno);
    if (!output.Close()) return WriteFailure(entry.targetPath, errno);
    if (::rename(temporary.constData(), target.constData()) != 0) return WriteFailure(entry.targetPath, errno);
    cleanup.renamed = true;
    return {};
}

}  // namespace

std::optional<QString> EntryTargetPath(const QString& entryName, bool backslashSeparates) {
    QString name = entryName;
    if (backslashSeparates) name.replace(QLatin1Char('\\'), QLatin1Char('/'));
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
