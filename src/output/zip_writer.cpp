#include "output/zip_writer.h"

#include "output/parallel_deflate.h"
#include "output/worker_threads.h"
#include "output/zip_handles.h"
#include "output/zip_output_file.h"
#include "platform/file_name_bytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kFastestLevel = 1;
// "Super fast" deflation, as the general purpose flag bits 1 and 2 say it.
constexpr zip_uint16_t kSuperFastDeflateBits = 0x0006;

struct SourceFile {
    QString name;  // the entry's name
    QString path;
    bool optional = false;
    uint64_t order = 0;  // place among all the files asked for
    uint64_t size = 0;
    time_t modified = 0;
    mode_t mode = 0;
};

constexpr size_t kNoFile = SIZE_MAX;

// What the sources of one archive share while libzip writes it.
struct WriteState {
    ParallelDeflate* deflate = nullptr;
    const ArchiveCallbacks* callbacks = nullptr;
    uint64_t totalBytes = 0;
    std::atomic<uint64_t> bytesDone{0};
    double lastReported = -1;     // kept over the attempts, so the progress only rises
    ArchiveOutcome failure;       // the first failure a source met
    size_t failedFile = kNoFile;  // the file it could not read

    bool CancelRequested() const { return callbacks->cancelRequested && callbacks->cancelRequested(); }
    void ReportProgress() {
        if (!callbacks->progress) return;
        const double done = totalBytes == 0 ? 1.0 : static_cast<double>(bytesDone) / static_cast<double>(totalBytes);
        if (done - lastReported < 0.001) return;
        lastReported = done;
        callbacks->progress(done);
    }
};

// One entry's data as libzip reads it: the file's deflated pieces, in order,
// announced as already deflated so libzip copies them unchanged.
class EntrySource {
public:
    EntrySource(WriteState& state, size_t index, const SourceFile& file) : state_(state), index_(index), file_(file) {
        zip_error_init(&error_);
    }
    ~EntrySource() { zip_error_fini(&error_); }
    EntrySource(const EntrySource&) = delete;
    EntrySource& operator=(const EntrySource&) = delete;

    zip_source_t* NewSource(zip_t* archive) { return zip_source_function(archive, &EntrySource::Callback, this); }

private:
    static zip_int64_t Callback(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        return static_cast<EntrySource*>(self)->Handle(data, length, command);
    }

    zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                      ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                      ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
            case ZIP_SOURCE_OPEN:
            case ZIP_SOURCE_CLOSE:
            case ZIP_SOURCE_FREE:
                return 0;
            case ZIP_SOURCE_READ:
                return Read(static_cast<unsigned char*>(data), length);
            case ZIP_SOURCE_STAT:
                return Stat(data, length);
            case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
                return Attributes(data, length);
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&error_, data, length);
            default:
                zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }

    zip_int64_t Read(unsigned char* into, zip_uint64_t length) {
        zip_uint64_t copied = 0;
        while (copied < length) {
            if (offset_ < piece_.data.size()) {
                const zip_uint64_t part = std::min<zip_uint64_t>(length - copied, piece_.data.size() - offset_);
                std::memcpy(into + copied, piece_.data.data() + offset_, part);
                copied += part;
                offset_ += part;
                continue;
            }
            if (finished_) break;
            if (!TakePiece()) return -1;
        }
        return static_cast<zip_int64_t>(copied);
    }

    bool TakePiece() {
        if (state_.CancelRequested() || !state_.deflate->Take(index_, piece_)) {
            zip_error_set(&error_, ZIP_ER_CANCELLED, 0);
            return false;
        }
        if (piece_.readError != 0) {
            if (state_.failure.Ok()) {
                state_.failure =
                    ArchiveOutcome::Failure(ArchiveOutcome::Status::ReadFailed, file_.path, piece_.readError);
                state_.failedFile = index_;
            }
            zip_error_set(&error_, ZIP_ER_READ, piece_.readError);
            return false;
        }
        offset_ = 0;
        crc_ = static_cast<uint32_t>(crc32_combine(crc_, piece_.crc, static_cast<z_off_t>(piece_.rawSize)));
        rawSize_ += piece_.rawSize;
        compressedSize_ += piece_.data.size();
        finished_ = piece_.last;
        state_.bytesDone += piece_.rawSize;
        return true;
    }

    zip_int64_t Stat(void* data, zip_uint64_t length) {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (!stat) return -1;
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        stat->size = finished_ ? rawSize_ : file_.size;
        stat->mtime = file_.modified;
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->encryption_method = ZIP_EM_NONE;
        if (finished_ && offset_ == piece_.data.size()) {
            stat->valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
            stat->crc = crc_;
            stat->comp_size = compressedSize_;
        }
        return sizeof(zip_stat_t);
    }

    zip_int64_t Attributes(void* data, zip_uint64_t length) {
        auto* attributes = ZIP_SOURCE_GET_ARGS(zip_file_attributes_t, data, length, &error_);
        if (!attributes) return -1;
        attributes->valid |= ZIP_FILE_ATTRIBUTES_HOST_SYSTEM | ZIP_FILE_ATTRIBUTES_EXTERNAL_FILE_ATTRIBUTES |
                             ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
        attributes->host_system = ZIP_OPSYS_UNIX;
        attributes->external_file_attributes = static_cast<zip_uint32_t>(S_IFREG | (file_.mode & 07777)) << 16;
        attributes->general_purpose_bit_flags = kSuperFastDeflateBits;
        attributes->general_purpose_bit_mask = kSuperFastDeflateBits;
        return sizeof(zip_file_attributes_t);
    }

    WriteState& state_;
    size_t index_;
    SourceFile file_;
    zip_error_t error_;
    ParallelDeflate::Piece piece_;
    size_t offset_ = 0;
    bool finished_ = false;
    uint32_t crc_ = 0;
    uint64_t rawSize_ = 0;
    uint64_t compressedSize_ = 0;
};

// Gives the entry its modification time to the second in UTC, in both its
// headers, beside the DOS time (local time, to two seconds) libzip writes.
// A time outside the field's range keeps the DOS time alone.
bool addExtendedTimestamp(zip_t* archive, zip_uint64_t index, time_t modified) {
    if (modified < 0 || modified > static_cast<time_t>(UINT32_MAX)) return true;
    const auto seconds = static_cast<uint32_t>(modified);
    const zip_uint8_t field[5] = {kExtendedTimestampHasModified, static_cast<zip_uint8_t>(seconds),
                                  static_cast<zip_uint8_t>(seconds >> 8), static_cast<zip_uint8_t>(seconds >> 16),
                                  static_cast<zip_uint8_t>(seconds >> 24)};
    return zip_file_extra_field_set(archive, index, kExtendedTimestampField, ZIP_EXTRA_FIELD_NEW, field, sizeof(field),
                                    ZIP_FL_LOCAL | ZIP_FL_CENTRAL) == 0;
}

void onProgress(zip_t*, double, void* state) {
    static_cast<WriteState*>(state)->ReportProgress();
}

int onCancel(zip_t*, void* state) {
    return static_cast<WriteState*>(state)->CancelRequested() ? 1 : 0;
}

// Why the file at path cannot be archived, if it cannot: it must be a
// regular file (a symbolic link counts as the file it leads to) that opens
// for reading. Fills in the file's size, time and mode.
std::optional<FailureCause> examine(const QByteArray& path, SourceFile& file) {
    // Not blocking, so that a named pipe in a file's place cannot hold the work.
    FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.IsOpen() || ::fstat(fd.get(), &info) != 0) {
        const int error = errno;
        struct stat link {};
        if ((error == ENOENT || error == ELOOP) && ::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return FailureCause{FailureReason::DanglingLink, {}};
        return CauseOfSystemError(error);
    }
    if (S_ISDIR(info.st_mode)) {
        // A link to a folder, or a folder that could not be listed: why not,
        // when reading it fails.
        std::unique_ptr<DIR, int (*)(DIR*)> folder(::fdopendir(fd.get()), ::closedir);
        if (!folder) return CauseOfSystemError(errno);
        fd.Release();  // the folder's now
        errno = 0;
        while (::readdir(folder.get())) {
        }
        return CauseOfSystemError(errno != 0 ? errno : EISDIR);
    }
    if (!S_ISREG(info.st_mode)) return FailureCause{FailureReason::NotARegularFile, {}};
    file.size = static_cast<uint64_t>(info.st_size);
    file.modified = info.st_mtime;
    file.mode = info.st_mode;
    return std::nullopt;
}

// One attempt at the whole archive. A file that cannot be read ends it as
// ReadFailed, with state.failedFile telling which.
ArchiveOutcome writeArchive(const QString& zipPath, const std::vector<SourceFile>& files, WriteState& state) {
    using Status = ArchiveOutcome::Status;
    std::vector<ParallelDeflate::File> inputs;
    state.totalBytes = 0;
    state.bytesDone = 0;
    state.failure = {};
    state.failedFile = kNoFile;
    for (const SourceFile& file : files) {
        inputs.push_back({FileNameBytes(file.path), file.size});
        state.totalBytes += file.size;
    }

    // Declared in this order so that the archive, which refers to everything
    // before it, is discarded first.
    ZipOutputFile output(zipPath);
    ParallelDeflate deflate(std::move(inputs), WorkerThreadCount(), kFastestLevel);
    state.deflate = &deflate;
    std::vector<std::unique_ptr<EntrySource>> sources;
    ZipArchivePtr archive;

    ZipError error;
    ZipSourcePtr target(output.NewSource(error.get()));
    if (!target) return ArchiveOutcome::Failure(Status::WriteFailed, zipPath, CauseOfZipError(error.get()));
    archive.reset(zip_open_from_source(target.get(), ZIP_CREATE | ZIP_TRUNCATE, error.get()));
    if (!archive) return ArchiveOutcome::Failure(Status::WriteFailed, zipPath, CauseOfZipError(error.get()));
    target.release();  // the archive owns it now

    for (size_t n = 0; n < files.size(); ++n) {
        sources.push_back(std::make_unique<EntrySource>(state, n, files[n]));
        ZipSourcePtr source(sources.back()->NewSource(archive.get()));
        // A name that is not UTF-8 (copied from an older system) is kept as
        // its bytes, without the UTF-8 flag, in an entry made on Unix.
        const QByteArray name = FileNameBytes(files[n].name);
        const zip_flags_t encoding = HasNonUtf8Bytes(files[n].name) ? ZIP_FL_ENC_CP437 : ZIP_FL_ENC_UTF_8;
        const zip_int64_t index = source ? zip_file_add(archive.get(), name.constData(), source.get(), encoding) : -1;
        if (index >= 0) source.release();
        if (index < 0 || !addExtendedTimestamp(archive.get(), static_cast<zip_uint64_t>(index), files[n].modified))
            return ArchiveOutcome::Failure(Status::WriteFailed, zipPath, CauseOfZipError(zip_get_error(archive.get())));
    }

    zip_register_progress_callback_with_state(archive.get(), 0.0, onProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(archive.get(), onCancel, nullptr, &state);
    if (state.CancelRequested()) return ArchiveOutcome::Failure(Status::Cancelled, zipPath);

    if (zip_close(archive.get()) == 0) {
        archive.release();  // zip_close freed it
        return {};
    }
    deflate.Stop();
    if (!state.failure.Ok()) return state.failure;
    if (!output.Failure().Ok()) return output.Failure();
    const zip_error_t* closeError = zip_get_error(archive.get());
    if (state.CancelRequested() || zip_error_code_zip(closeError) == ZIP_ER_CANCELLED)
        return ArchiveOutcome::Failure(Status::Cancelled, zipPath);
    return ArchiveOutcome::Failure(Status::WriteFailed, zipPath, CauseOfZipError(closeError));
}

}  // namespace

ArchiveOutcome WriteZipArchive(const QString& zipPath, const QString& baseFolder, const ArchiveContents& contents,
                               const ArchiveCallbacks& callbacks) {
    using Status = ArchiveOutcome::Status;
    const QStringList names = contents.Names();
    if (names.isEmpty()) return ArchiveOutcome::Failure(Status::ReadFailed, baseFolder, ENOENT);

    std::vector<SourceFile> files;
    std::vector<std::pair<uint64_t, FailedFile>> leftOut;  // by order
    for (qsizetype n = 0; n < names.size(); ++n) {
        SourceFile file{names[n], baseFolder + names[n], n < contents.optional.size(), static_cast<uint64_t>(n)};
        const std::optional<FailureCause> cause = examine(FileNameBytes(file.path), file);
        if (!cause) {
            files.push_back(file);
        } else if (file.optional) {
            leftOut.push_back({file.order, FailedFile{file.name, *cause}});
        } else {
            return ArchiveOutcome::Failure(Status::ReadFailed, file.path, *cause);
        }
    }

    ZipOutputFile::RemoveAbandonedTemporaryFiles(zipPath);
    WriteState state;
    state.callbacks = &callbacks;
    for (;;) {
        if (files.empty()) return ArchiveOutcome::Failure(Status::ReadFailed, baseFolder, ENOENT);
        const ArchiveOutcome outcome = writeArchive(zipPath, files, state);
        // An optional file that became unreadable once the archive was begun
        // (gone, its rights taken, a disk error) cannot be taken back out of
        // it: the archive is written anew without that file.
        const bool leaveOut = outcome.status == Status::ReadFailed && state.failedFile != kNoFile &&
                              files[state.failedFile].optional && outcome.cause.reason != FailureReason::OutOfMemory;
        if (!leaveOut) {
            if (!outcome.Ok()) return outcome;
            break;
        }
        const SourceFile& unreadable = files[state.failedFile];
        leftOut.push_back({unreadable.order, FailedFile{unreadable.name, outcome.cause}});
        files.erase(files.begin() + static_cast<std::ptrdiff_t>(state.failedFile));
    }

    if (callbacks.progress) callbacks.progress(1.0);
    return ArchiveOutcome::LeftOut(zipPath, std::move(leftOut));
}
