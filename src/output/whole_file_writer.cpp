/*
 * Adapts a WholeFile to a QIODevice, so that the caller's write callback can stream bytes into the
 * file. The file is committed only when the callback and every write succeed. The device is
 * unbuffered, so each write reaches WholeFile at once, and a failed one returns -1 to the
 * callback.
 */
#include "output/whole_file_writer.h"

#include <QIODevice>

namespace {

// The device `write` is given: every byte goes straight into the file.
class WholeFileDevice : public QIODevice {
public:
    explicit WholeFileDevice(WholeFile& file) : File(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        return File.Write(data, static_cast<size_t>(size)) ? size : -1;
    }

private:
    WholeFile& File;
};

}  // namespace

bool WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write, FileDurability durability,
                    FailureCause* why) {
    WholeFile file;
    const mode_t mode = durability == FileDurability::Unsynced ? 0600 : 0666;
    bool written = file.Open(path, durability, mode);
    if (written) {
        WholeFileDevice device(file);
        // Commit runs only when write returned true; otherwise the file is abandoned uncommitted.
        written = write(device) && file.Commit();
    }
    if (!written && why) *why = CauseOfSystemError(file.Error());
    return written;
}
