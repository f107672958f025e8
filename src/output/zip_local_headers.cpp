#include "output/zip_local_headers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;           // "PK\5\6"
constexpr uint32_t kEnd64LocatorSignature = 0x07064b50;  // "PK\6\7"
constexpr uint32_t kEnd64Signature = 0x06064b50;         // "PK\6\6"
constexpr uint32_t kCentralSignature = 0x02014b50;       // "PK\1\2"
constexpr uint32_t kLocalSignature = 0x04034b50;         // "PK\3\4"
constexpr uint64_t kEndSize = 22;
constexpr uint64_t kMaxCommentSize = 0xFFFF;
constexpr uint64_t kLocatorSize = 20;
constexpr uint64_t kEnd64Size = 56;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalSize = 30;
constexpr uint16_t kZip64Field = 0x0001;
constexpr uint32_t kFull32 = 0xFFFFFFFF;

uint16_t le16(const unsigned char* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t le32(const unsigned char* at) {
    return static_cast<uint32_t>(le16(at)) | static_cast<uint32_t>(le16(at + 2)) << 16;
}

uint64_t le64(const unsigned char* at) {
    return static_cast<uint64_t>(le32(at)) | static_cast<uint64_t>(le32(at + 4)) << 32;
}

struct Directory {
    uint64_t offset = 0;
    uint64_t size = 0;
    uint64_t entries = 0;
};

// The directory that the end record at `at` describes (through the ZIP64
// end record when a locator stands before it); nothing when it does not
// lie wholly before the record.
std::optional<Directory> directoryOf(ZipInputFile& file, const unsigned char* end, uint64_t at) {
    Directory directory{le32(end + 16), le32(end + 12), le16(end + 10)};
    unsigned char locator[kLocatorSize];
    if (at >= kLocatorSize && file.ReadExactly(at - kLocatorSize, locator, kLocatorSize) &&
        le32(locator) == kEnd64LocatorSignature) {
        unsigned char end64[kEnd64Size];
        if (!file.ReadExactly(le64(locator + 8), end64, kEnd64Size) || le32(end64) != kEnd64Signature)
            return std::nullopt;
        directory = {le64(end64 + 48), le64(end64 + 40), le64(end64 + 32)};
    }
    if (directory.offset > at || directory.size > at - directory.offset) return std::nullopt;
    return directory;
}

// The local header offset a central record gives: its own field, or, when
// that is full, the ZIP64 extra field's (after the sizes whose own fields
// are full too).
std::optional<uint64_t> localOffsetOf(const unsigned char* record, const unsigned char* extra, size_t extraSize) {
    const uint32_t offset = le32(record + 42);
    if (offset != kFull32) return offset;
    const size_t skip = (le32(record + 24) == kFull32 ? 8 : 0) + (le32(record + 20) == kFull32 ? 8 : 0);
    for (size_t at = 0; at + 4 <= extraSize;) {
        const uint16_t id = le16(extra + at);
        const size_t size = le16(extra + at + 2);
        if (at + 4 + size > extraSize) break;
        if (id == kZip64Field) {
            if (size < skip + 8) break;
            return le64(extra + at + 4 + skip);
        }
        at += 4 + size;
    }
    return std::nullopt;
}

// The local header offsets of the directory, when it holds the entries
// libzip read, in the same order under the same names.
std::optional<std::vector<uint64_t>> walk(ZipInputFile& file, const Directory& directory, zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || directory.entries != static_cast<uint64_t>(count)) return std::nullopt;
    std::vector<unsigned char> records(directory.size);
    if (!file.ReadExactly(directory.offset, records.data(), directory.size)) return std::nullopt;
    std::vector<uint64_t> offsets;
    offsets.reserve(directory.entries);
    size_t at = 0;
    for (uint64_t index = 0; index < directory.entries; ++index) {
        if (records.size() - at < kCentralSize) return std::nullopt;
        const unsigned char* record = records.data() + at;
        if (le32(record) != kCentralSignature) return std::nullopt;
        const size_t nameSize = le16(record + 28);
        const size_t extraSize = le16(record + 30);
        const size_t commentSize = le16(record + 32);
        if (records.size() - at - kCentralSize < nameSize + extraSize + commentSize) return std::nullopt;
        const unsigned char* name = record + kCentralSize;
        const char* read = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        if (!read || std::string_view(read) != std::string_view(reinterpret_cast<const char*>(name), nameSize))
            return std::nullopt;
        const std::optional<uint64_t> offset = localOffsetOf(record, name + nameSize, extraSize);
        if (!offset) return std::nullopt;
        offsets.push_back(*offset);
        at += kCentralSize + nameSize + extraSize + commentSize;
    }
    return offsets;
}

}  // namespace

std::optional<std::vector<uint64_t>> LocalHeaderOffsets(ZipInputFile& file, zip_t* archive) {
    if (file.Size() < kEndSize) return std::nullopt;
    const uint64_t tailSize = std::min(file.Size(), kEndSize + kMaxCommentSize);
    const uint64_t tailAt = file.Size() - tailSize;
    std::vector<unsigned char> tail(tailSize);
    if (!file.ReadExactly(tailAt, tail.data(), tailSize)) return std::nullopt;
    // Every end record from the last one back (a comment may hold the
    // signature too), until one describes the directory libzip read.
    for (uint64_t at = tailSize - kEndSize + 1; at-- > 0;) {
        if (le32(tail.data() + at) != kEndSignature) continue;
        const std::optional<Directory> directory = directoryOf(file, tail.data() + at, tailAt + at);
        std::optional<std::vector<uint64_t>> offsets;
        if (directory) offsets = walk(file, *directory, archive);
        if (offsets) return offsets;
        if (file.ReadError() != 0) return std::nullopt;
    }
    return std::nullopt;
}

bool LocalHeaderHoldsName(ZipInputFile& file, uint64_t offset, std::string_view name) {
    unsigned char header[kLocalSize];
    if (!file.ReadExactly(offset, header, kLocalSize) || le32(header) != kLocalSignature) return false;
    if (le16(header + 26) != name.size()) return false;
    std::vector<char> local(name.size());
    return file.ReadExactly(offset + kLocalSize, local.data(), local.size()) &&
           std::equal(local.begin(), local.end(), name.begin());
}
