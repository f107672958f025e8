/*
 * Deflates many files on worker threads and hands the pieces back in order. The constructor
 * numbers every piece of every file in one sequence, then starts the workers. Each worker claims
 * the next number, reads that piece with up to 32 KiB of the file before it as a preset
 * dictionary, and deflates it on its own raw stream. It then files the result in ready_ under its
 * number. Take removes pieces strictly by number and advances nextTake_, which lets workers claim
 * at most window_ pieces beyond it. mutex_ guards all shared state, and changed_ wakes both sides
 * after each change.
 */
#include "output/parallel_deflate.h"

#include "output/zip_handles.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>

namespace {

// Deflate cannot refer back further than this, so a larger primer would gain nothing.
constexpr uint64_t kDictionarySize = 32768;  // the deflate window

}  // namespace

ParallelDeflate::ParallelDeflate(std::vector<File> files, int threads, int level)
    : files_(std::move(files)), level_(level) {
    // Example: files of 0, 1 MiB and 1 MiB + 1 bytes get 1, 1 and 2 pieces, so firstPiece_ becomes
    // {0, 1, 2, 4}. An empty file still gets one piece, so its stream gets a closing block.
    firstPiece_.reserve(files_.size() + 1);
    uint64_t sequence = 0;
    for (const File& file : files_) {
        firstPiece_.push_back(sequence);
        sequence += std::max<uint64_t>(1, (file.size + kPieceSize - 1) / kPieceSize);
    }
    firstPiece_.push_back(sequence);
    threads = std::max(1, threads);
    // With 4 threads, 12 pieces may be claimed or waiting before the consumer takes any, which
    // bounds the memory held.
    window_ = static_cast<uint64_t>(threads) * 3;
    try {
        for (int n = 0; n < threads; ++n) threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer threads when no more can be started; without any, the work
        // cannot be done (and no thread is left running).
        if (threads_.empty()) throw;
    }
}

ParallelDeflate::~ParallelDeflate() {
    // Stop comes first so that workers blocked on a full window wake and leave; otherwise the
    // joins could wait forever.
    Stop();
    for (std::thread& thread : threads_) thread.join();
}

void ParallelDeflate::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

bool ParallelDeflate::Take(size_t file, Piece& piece) {
    std::unique_lock lock(mutex_);
    const uint64_t sequence = nextTake_;
    // With firstPiece_ {0, 1, 2, 4} and nextTake_ 2, only file 2 passes, since 2 lies in [2, 4).
    if (sequence >= firstPiece_[file + 1] || sequence < firstPiece_[file]) {
        stopped_ = true;  // taken out of order: a caller's bug; end rather than hand out wrong data
        changed_.notify_all();
        return false;
    }
    // stopped_ wins even when the piece is already there.
    changed_.wait(lock, [&] { return stopped_ || ready_.count(sequence) > 0; });
    if (stopped_) return false;
    auto found = ready_.find(sequence);
    piece = std::move(found->second);
    ready_.erase(found);
    ++nextTake_;
    lock.unlock();
    changed_.notify_all();  // the window moved on
    return true;
}

ParallelDeflate::Task ParallelDeflate::TaskAt(uint64_t sequence) const {
    // upper_bound finds the first file start above the number, and the file before it holds the
    // piece. With {0, 1, 2, 4}, sequence 3 gives file 2, index 1. Each file has at least one
    // piece, so no range is empty.
    const auto after = std::upper_bound(firstPiece_.begin(), firstPiece_.end(), sequence);
    const size_t file = static_cast<size_t>(after - firstPiece_.begin()) - 1;
    return {file, sequence - firstPiece_[file]};
}

void ParallelDeflate::Work() {
    z_stream stream{};
    // Negative window bits give raw deflate with no zlib header or trailer. One stream per thread
    // is reused through deflateReset. If it fails, Stop makes every Take return false.
    if (deflateInit2(&stream, level_, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        Stop();
        return;
    }
    const uint64_t total = firstPiece_.back();
    for (;;) {
        uint64_t sequence = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopped_ || nextTask_ >= total || nextTask_ < nextTake_ + window_; });
            if (stopped_ || nextTask_ >= total) break;
            // The number is claimed under the lock, so each piece goes to exactly one worker.
            sequence = nextTask_++;
        }
        Piece piece;
        try {
            piece = Deflate(stream, TaskAt(sequence));
        } catch (const std::bad_alloc&) {
            piece.readError = ENOMEM;  // reported by the consumer as a failure of this file
        }
        {
            std::lock_guard lock(mutex_);
            ready_.emplace(sequence, std::move(piece));
        }
        changed_.notify_all();
    }
    deflateEnd(&stream);
}

ParallelDeflate::Piece ParallelDeflate::Deflate(z_stream& stream, const Task& task) const {
    const File& file = files_[task.file];
    Piece piece;
    // The piece is last when its index + 1 equals the file's piece count.
    piece.last = task.index + 1 == firstPiece_[task.file + 1] - firstPiece_[task.file];

    FileDescriptor fd(::open(file.path.constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        piece.readError = errno;
        return piece;
    }
    const uint64_t offset = task.index * kPieceSize;
    // Length is 0 past the recorded size; for example, an empty file's single piece has offset 0,
    // not below size 0.
    const uint64_t length = offset < file.size ? std::min(kPieceSize, file.size - offset) : 0;
    const uint64_t primer = std::min(kDictionarySize, offset);
    std::vector<unsigned char> input(primer + length);
    // A file that shrank gives a short read, handled below.
    const ssize_t got = ReadAt(fd.get(), input.data(), input.size(), offset - primer);
    if (got < 0) {
        piece.readError = errno;
        return piece;
    }
    const uint64_t available = static_cast<uint64_t>(got);
    // Example: at offset 1 MiB with the file now 1 MiB + 100 bytes, 32868 bytes come back: 32768
    // of dictionary and a rawSize of 100. Fewer than the primer leaves a rawSize of 0.
    const uint64_t dictionary = std::min(primer, available);
    piece.rawSize = available - dictionary;
    unsigned char* raw = input.data() + dictionary;
    piece.crc = static_cast<uint32_t>(crc32(0L, raw, static_cast<uInt>(piece.rawSize)));

    deflateReset(&stream);
    // The dictionary lets matches reach into the previous piece, so splitting costs little.
    if (dictionary > 0) deflateSetDictionary(&stream, input.data(), static_cast<uInt>(dictionary));
    stream.next_in = raw;
    stream.avail_in = static_cast<uInt>(piece.rawSize);
    // Room for the data, the closing or aligning empty block, and some spare.
    piece.data.resize(deflateBound(&stream, static_cast<uLong>(piece.rawSize)) + 64);
    // A sync flush ends a middle piece on a byte boundary with an empty non-final block, so pieces
    // join. Only Z_FINISH writes the final block.
    const int flush = piece.last ? Z_FINISH : Z_SYNC_FLUSH;
    size_t produced = 0;
    for (;;) {
        stream.next_out = piece.data.data() + produced;
        stream.avail_out = static_cast<uInt>(piece.data.size() - produced);
        const int result = deflate(&stream, flush);
        produced = piece.data.size() - stream.avail_out;
        // Per zlib, a sync flush is complete once all input is consumed and output room remains.
        const bool done = piece.last ? result == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out > 0;
        if (done) break;
        if (result == Z_STREAM_ERROR) {
            piece.readError = EIO;
            return piece;
        }
        // next_out is recomputed from produced at the loop's top, because resizing may move the
        // buffer.
        piece.data.resize(piece.data.size() * 2);
    }
    piece.data.resize(produced);
    return piece;
}
