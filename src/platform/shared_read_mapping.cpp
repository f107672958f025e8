#include "platform/shared_read_mapping.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <compare>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

// A read-only view of a file's first bytes, shared with its other readers.
class Mapping {
public:
    Mapping(int fd, sqlite3_int64 size) : size_(size) {
        void* base = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
        if (base != MAP_FAILED) base_ = static_cast<char*>(base);
    }
    ~Mapping() {
        if (base_ != nullptr) munmap(base_, static_cast<std::size_t>(size_));
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    char* Base() const { return base_; }
    sqlite3_int64 Size() const { return size_; }

private:
    char* base_ = nullptr;
    sqlite3_int64 size_;
};

struct FileKey {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileKey&) const = default;
};

// The newest mapping of every file some connection holds one of.
class Mappings {
public:
    std::shared_ptr<const Mapping> Take(int fd, const FileKey& key, sqlite3_int64 size) {
        const std::lock_guard lock(mutex_);
        std::erase_if(held_, [](const auto& entry) { return entry.second.expired(); });
        std::weak_ptr<const Mapping>& held = held_[key];
        if (auto mapping = held.lock(); mapping && mapping->Size() == size) return mapping;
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
};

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
    sqlite3_file* inner = Inner(file);
    const int rc = inner->pMethods->xFileControl(inner, op, arg);
    // A new limit takes effect at the next mapping.
    ReaderState& state = State(file);
    if (op == SQLITE_FCNTL_MMAP_SIZE && state.pagesOut == 0) state.mapping.reset();
    return rc;
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** page) {
    *page = nullptr;
    ReaderState& state = State(file);
    if (state.fd < 0) return SQLITE_OK;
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
        state.mapping.reset();  // the file changed: the next fetch maps it as it is then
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
