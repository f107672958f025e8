#include "platform/shared_read_mapping.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <compare>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

struct FileKey {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileKey&) const = default;
};

// --- Faults in mapped pages ---
//
// A mapped page that cannot be read (a bad sector, a disk gone, a page
// beyond the end of a file another program cut short) is a SIGBUS at the
// instruction that touches it, where a plain read would have returned an
// error. The handler below puts a page of zeros in its place, so that the
// instruction goes on, and marks the mapping: it is given out no more, and
// every statement that read through it meanwhile fails (MappedPageFault).
// Everything the handler touches is fixed in size and lock-free.

std::size_t gPageSize = 4096;

// The views the handler may mend: one slot per living mapping.
struct MappedRange {
    std::atomic<bool> used{false};
    std::atomic<std::uintptr_t> begin{0};  // 0 while the slot is being filled or emptied
    std::uintptr_t end = 0;
    int fd = -1;  // the mapping's own descriptor of the file, to tell a short file
    // The last fault in the view: its number (0: none) and why.
    std::atomic<unsigned> fault{0};
    std::atomic<int> reason{0};
};
std::array<MappedRange, 64> gRanges;

std::atomic<unsigned> gFaults{0};
struct sigaction gPreviousBusHandler = {};

void OnBusError(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (MappedRange& range : gRanges) {
        const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
        if (begin == 0 || address < begin || address >= range.end) continue;
        // The faulting thread holds the mapping: the range stays while it
        // is mended.
        const std::uintptr_t page = address & ~(gPageSize - 1);
        if (mmap(reinterpret_cast<void*>(page), gPageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
            MAP_FAILED)
            break;
        struct stat status {};
        const bool beyondEnd =
            fstat(range.fd, &status) == 0 && static_cast<std::uintptr_t>(status.st_size) <= page - begin;
        range.reason.store(beyondEnd ? kFileCutShort : EIO, std::memory_order_relaxed);
        range.fault.store(gFaults.fetch_add(1, std::memory_order_acq_rel) + 1, std::memory_order_release);
        errno = savedErrno;
        return;
    }
    errno = savedErrno;
    // Not a page of ours: as if this handler had never been there.
    if ((gPreviousBusHandler.sa_flags & SA_SIGINFO) != 0 && gPreviousBusHandler.sa_sigaction != nullptr) {
        gPreviousBusHandler.sa_sigaction(signal, info, context);
    } else if (gPreviousBusHandler.sa_handler != SIG_DFL && gPreviousBusHandler.sa_handler != SIG_IGN) {
        gPreviousBusHandler.sa_handler(signal);
    } else {
        // The instruction faults again on return, and the signal then does
        // what it did before.
        sigaction(SIGBUS, &gPreviousBusHandler, nullptr);
    }
}

bool InstallBusHandler() {
    gPageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action = {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    return sigaction(SIGBUS, &action, &gPreviousBusHandler) == 0;
}

// A fault of a mapping: its number (0: none) and why.
struct Fault {
    unsigned number = 0;
    int reason = 0;
};

// A read-only view of a file's first bytes, shared with its other readers.
// Only a view the fault handler knows of is kept.
class Mapping {
public:
    Mapping(int fd, sqlite3_int64 size) : size_(size) {
        for (MappedRange& range : gRanges) {
            bool free = false;
            if (range.used.compare_exchange_strong(free, true)) {
                range_ = &range;
                break;
            }
        }
        if (range_ == nullptr) return;
        range_->fd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        void* base = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
        if (range_->fd < 0 || base == MAP_FAILED) {
            if (base != MAP_FAILED) munmap(base, static_cast<std::size_t>(size));
            Release();
            return;
        }
        base_ = static_cast<char*>(base);
        range_->fault = 0;
        range_->end = reinterpret_cast<std::uintptr_t>(base_) + static_cast<std::uintptr_t>(size);
        range_->begin.store(reinterpret_cast<std::uintptr_t>(base_), std::memory_order_release);
    }
    ~Mapping() {
        if (range_ == nullptr) return;
        range_->begin.store(0, std::memory_order_release);
        munmap(base_, static_cast<std::size_t>(size_));
        Release();
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    char* Base() const { return base_; }
    sqlite3_int64 Size() const { return size_; }
    Fault LastFault() const {
        const unsigned number = range_->fault.load(std::memory_order_acquire);
        return {number, number != 0 ? range_->reason.load(std::memory_order_relaxed) : 0};
    }

private:
    void Release() {
        if (range_->fd >= 0) close(range_->fd);
        range_->fd = -1;
        range_->used.store(false, std::memory_order_release);
        range_ = nullptr;
    }

    MappedRange* range_ = nullptr;
    char* base_ = nullptr;
    sqlite3_int64 size_;
};

// The newest mapping of every file some connection holds one of.
class Mappings {
public:
    std::shared_ptr<const Mapping> Take(int fd, const FileKey& key, sqlite3_int64 size) {
        const std::lock_guard lock(mutex_);
        std::erase_if(held_, [](const auto& entry) { return entry.second.expired(); });
        std::weak_ptr<const Mapping>& held = held_[key];
        // A mapping with a fault stays with its holders only.
        if (auto mapping = held.lock(); mapping && mapping->Size() == size && mapping->LastFault().number == 0)
            return mapping;
        auto mapping = std::make_shared<const Mapping>(fd, size);
        if (mapping->Base() == nullptr) return nullptr;
        held = mapping;
        return mapping;
    }

    int Count() {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(
            std::count_if(held_.begin(), held_.end(), [](const auto& entry) { return !entry.second.expired(); }));
    }

private:
    std::mutex mutex_;
    std::map<FileKey, std::weak_ptr<const Mapping>> held_;
};

Mappings& TheMappings() {
    static Mappings mappings;
    return mappings;
}

// What a database file opened through the VFS keeps beside the default
// VFS's file.
struct ReaderState {
    ~ReaderState() {
        if (fd >= 0) close(fd);
    }
    int fd = -1;  // a descriptor of the same file, for mapping it; -1: never mapped
    FileKey key{};
    std::shared_ptr<const Mapping> mapping;
    int pagesOut = 0;  // fetched and not yet given back
    Fault fault;       // the last one of a mapping let go of
};

// The last fault of the mappings the file has used.
Fault LastFault(const ReaderState& state) {
    const Fault current = state.mapping ? state.mapping->LastFault() : Fault{};
    return current.number > state.fault.number ? current : state.fault;
}

// Lets go of the file's mapping, keeping its fault.
void LetGo(ReaderState& state) {
    state.fault = LastFault(state);
    state.mapping.reset();
}

struct SharedFile {
    sqlite3_file base;
    ReaderState* state;
};

// The default VFS's file lies after ours, aligned as SQLite aligns its own.
constexpr int kInnerOffset = (sizeof(SharedFile) + 7) / 8 * 8;

sqlite3_vfs* gDefaultVfs = nullptr;

sqlite3_file* Inner(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kInnerOffset);
}

ReaderState& State(sqlite3_file* file) {
    return *reinterpret_cast<SharedFile*>(file)->state;
}

// The connection's mmap_size, as the default VFS keeps it.
sqlite3_int64 MappingLimit(sqlite3_file* inner) {
    sqlite3_int64 limit = -1;
    if (inner->pMethods->xFileControl(inner, SQLITE_FCNTL_MMAP_SIZE, &limit) != SQLITE_OK) return 0;
    return limit;
}

int Close(sqlite3_file* file) {
    sqlite3_file* inner = Inner(file);
    const int rc = inner->pMethods->xClose(inner);
    delete &State(file);
    return rc;
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    ReaderState& state = State(file);
    if (op == kMappedPageFaultControl) {
        auto* asked = static_cast<MappedPageFaultQuestion*>(arg);
        const Fault fault = LastFault(state);
        asked->reason = fault.number > asked->since ? fault.reason : 0;
        return SQLITE_OK;
    }
    sqlite3_file* inner = Inner(file);
    const int rc = inner->pMethods->xFileControl(inner, op, arg);
    // A new limit takes effect at the next mapping.
    if (op == SQLITE_FCNTL_MMAP_SIZE && state.pagesOut == 0) LetGo(state);
    return rc;
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** page) {
    *page = nullptr;
    ReaderState& state = State(file);
    if (state.fd < 0) return SQLITE_OK;
    if (state.mapping && state.mapping->LastFault().number != 0) {
        // Pages still out keep the mapping; meanwhile the pages are read as
        // the default VFS reads them.
        if (state.pagesOut > 0) return SQLITE_OK;
        LetGo(state);
    }
    if (!state.mapping) {
        const sqlite3_int64 limit = MappingLimit(Inner(file));
        struct stat status {};
        if (limit <= 0 || fstat(state.fd, &status) != 0) return SQLITE_OK;
        const sqlite3_int64 size = std::min<sqlite3_int64>(status.st_size, limit);
        if (size <= 0) return SQLITE_OK;
        state.mapping = TheMappings().Take(state.fd, state.key, size);
        if (!state.mapping) return SQLITE_OK;  // read as the default VFS reads
    }
    if (offset + amount <= state.mapping->Size()) {
        *page = state.mapping->Base() + offset;
        ++state.pagesOut;
    }
    return SQLITE_OK;
}

int Unfetch(sqlite3_file* file, sqlite3_int64, void* page) {
    ReaderState& state = State(file);
    if (page != nullptr)
        --state.pagesOut;
    else if (state.pagesOut == 0)
        LetGo(state);  // the file changed: the next fetch maps it as it is then
    return SQLITE_OK;
}

// Everything else is the default VFS's own.
template <auto Method, class... Args>
int Forward(sqlite3_file* file, Args... args) {
    sqlite3_file* inner = Inner(file);
    return (inner->pMethods->*Method)(inner, args...);
}

void ShmBarrier(sqlite3_file* file) {
    sqlite3_file* inner = Inner(file);
    inner->pMethods->xShmBarrier(inner);
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Forward<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
    Forward<&sqlite3_io_methods::xWrite, const void*, int, sqlite3_int64>,
    Forward<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
    Forward<&sqlite3_io_methods::xSync, int>,
    Forward<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    Forward<&sqlite3_io_methods::xLock, int>,
    Forward<&sqlite3_io_methods::xUnlock, int>,
    Forward<&sqlite3_io_methods::xCheckReservedLock, int*>,
    FileControl,
    Forward<&sqlite3_io_methods::xSectorSize>,
    Forward<&sqlite3_io_methods::xDeviceCharacteristics>,
    Forward<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
    Forward<&sqlite3_io_methods::xShmLock, int, int, int>,
    ShmBarrier,
    Forward<&sqlite3_io_methods::xShmUnmap, int>,
    Fetch,
    Unfetch,
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    // Only a database file is mapped; journals and temporary files are the
    // default VFS's files as they are.
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0 || name == nullptr)
        return gDefaultVfs->xOpen(gDefaultVfs, name, file, flags, outFlags);

    // A descriptor of its own for the mapping, taken before the default VFS
    // opens the file; kept only when the name still leads to the same file
    // after, so that the mapping shows what the connection reads.
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    file->pMethods = nullptr;
    sqlite3_file* inner = Inner(file);
    const int rc = gDefaultVfs->xOpen(gDefaultVfs, name, inner, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (fd >= 0) close(fd);
        return rc;
    }
    auto* state = new (std::nothrow) ReaderState;
    if (state == nullptr) {
        if (fd >= 0) close(fd);
        if (inner->pMethods != nullptr) inner->pMethods->xClose(inner);
        return SQLITE_NOMEM;
    }
    struct stat opened = {};
    struct stat named = {};
    if (fd >= 0 && fstat(fd, &opened) == 0 && stat(name, &named) == 0 && SameFile(opened, named)) {
        state->fd = fd;
        state->key = FileKey{opened.st_dev, opened.st_ino};
    } else if (fd >= 0) {
        close(fd);
    }
    reinterpret_cast<SharedFile*>(file)->state = state;
    file->pMethods = &kMethods;
    return SQLITE_OK;
}

const char* Register() {
    sqlite3_vfs* defaultVfs = sqlite3_vfs_find(nullptr);
    // The unix VFSes keep the version 3 methods every wrapped file forwards.
    if (defaultVfs == nullptr || std::strncmp(defaultVfs->zName, "unix", 4) != 0) return nullptr;
    // Nothing is mapped where a fault in it would end the program.
    if (!InstallBusHandler()) return nullptr;
    gDefaultVfs = defaultVfs;
    static sqlite3_vfs vfs = *defaultVfs;
    vfs.szOsFile = kInnerOffset + defaultVfs->szOsFile;
    vfs.zName = "dokarium-shared-read-mapping";
    vfs.xOpen = Open;
    vfs.pNext = nullptr;
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) return nullptr;
    return vfs.zName;
}

}  // namespace

const char* SharedReadMappingVfs() {
    static const char* const name = Register();
    return name;
}

int SharedReadMappingCount() {
    return TheMappings().Count();
}

unsigned MappedPageFaults() {
    return gFaults.load(std::memory_order_acquire);
}

int MappedPageFault(sqlite3* db, unsigned since) {
    MappedPageFaultQuestion asked{since, 0};
    if (sqlite3_file_control(db, "main", kMappedPageFaultControl, &asked) != SQLITE_OK) return 0;
    return asked.reason;
}

int MappedPageFaultCode(int fault) {
    return fault == kFileCutShort ? SQLITE_CORRUPT : SQLITE_IOERR_READ;
}

int MappedPageFaultSystemError(int fault) {
    return fault == kFileCutShort ? 0 : fault;
}
