#pragma once

#include "output/zip_input_file.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The archive's local headers as its central directory places them. libzip
// reads an entry's data through the offset the central directory gives and
// never compares the names the two headers hold, so a name damaged in the
// central directory alone would restore the file under the damaged name.

// Where each entry's local header lies, by index: found through the end of
// central directory record (and its ZIP64 form) and checked to be the
// directory libzip read (as many entries, under the same stored names).
// Nothing when no such directory can be read (file.ReadError() tells when
// a read failed).
std::optional<std::vector<uint64_t>> LocalHeaderOffsets(ZipInputFile& file, zip_t* archive);

// Whether a local header is at `offset` and holds `name` (the bytes the
// central directory stores): when it does not, one of the two headers is
// damaged. False also when the header cannot be read (file.ReadError()
// tells when a read failed).
bool LocalHeaderHoldsName(ZipInputFile& file, uint64_t offset, std::string_view name);
