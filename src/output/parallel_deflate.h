#pragma once

#include <QByteArray>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

struct z_stream_s;

// Deflates a list of files on several threads at once. Each file is cut
// into pieces of kPieceSize bytes that are compressed independently (each
// primed with the 32 KiB of the file before it, so little is lost) and end
// on a byte boundary: the pieces of one file joined in order are one raw
// deflate stream, exactly what a ZIP entry holds. The consumer takes the
// pieces in file order; the threads stay at most a few pieces each ahead of
// it, so memory stays bounded whatever the files' sizes.
class ParallelDeflate {
public:
    static constexpr uint64_t kPieceSize = 1 << 20;

    struct File {
        QByteArray path;    // encoded file name
        uint64_t size = 0;  // bytes to read, taken beforehand; a file that
                            // shrank since gives what is left
    };

    struct Piece {
        std::vector<unsigned char> data;  // raw deflate bytes
        uint64_t rawSize = 0;             // bytes of the file this piece holds
        uint32_t crc = 0;                 // their CRC-32
        bool last = false;                // the file's final piece: ends its stream
        int readError = 0;                // errno when the file could not be read
    };

    // Starts `threads` threads deflating at `level` (1 fastest to 9).
    ParallelDeflate(std::vector<File> files, int threads, int level);
    // Stops and joins the threads.
    ~ParallelDeflate();
    ParallelDeflate(const ParallelDeflate&) = delete;
    ParallelDeflate& operator=(const ParallelDeflate&) = delete;

    // The next piece, which belongs to `file` (pieces are taken in order:
    // every piece of file 0, then of file 1, ...). Blocks until it is ready;
    // false once Stop() was called.
    bool Take(size_t file, Piece& piece);

    // Ends the work: threads stop after their current piece and Take
    // returns false.
    void Stop();

private:
    struct Task {
        size_t file = 0;
        uint64_t index = 0;  // piece number within the file
    };

    void Work();
    Piece Deflate(z_stream_s& stream, const Task& task) const;
    Task TaskAt(uint64_t sequence) const;

    std::vector<File> files_;
    std::vector<uint64_t> firstPiece_;  // sequence number of each file's first piece; one more at the end
    int level_;
    uint64_t window_;  // pieces allowed ahead of the consumer

    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t nextTask_ = 0;  // sequence number handed out next
    uint64_t nextTake_ = 0;  // sequence number the consumer takes next
    std::unordered_map<uint64_t, Piece> ready_;
    bool stopped_ = false;
    std::vector<std::thread> threads_;
};
