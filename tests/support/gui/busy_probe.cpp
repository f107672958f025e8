/*
 * Supplies an image plugin for probe files. A probe file is an 8-byte magic value followed by
 * width and height as big-endian qint32 values, 16 bytes in all for any size, and it holds no
 * pixel data. The handler recognises a probe by peeking at the magic, reports its size without
 * consuming anything, and on each real read records the application's override cursor in a static
 * list before returning a one-colour image. TakeBusyProbeReadings() hands that list over and
 * empties it.
 */
#include "support/gui/busy_probe.h"

#include <QCursor>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageIOHandler>
#include <QVariant>

namespace {

constexpr char kMagic[] = "DKPROBE1";
// The magic without its terminating null, that is, 8 bytes.
constexpr int kMagicLength = sizeof kMagic - 1;
constexpr QRgb kProbeColour = 0xFF3C8C50;

// A function-local static, shared by every handler and by TakeBusyProbeReadings().
QList<Qt::CursorShape>& Readings() {
    static QList<Qt::CursorShape> readings;
    return readings;
}

// The magic, then the width and height as 32-bit big-endian numbers.
class BusyProbeHandler : public QImageIOHandler {
public:
    bool canRead() const override { return CanRead(device()); }

    static bool CanRead(QIODevice* device) {
        // peek leaves the device position unchanged, so the handler can still read afterwards.
        return device && device->isReadable() && device->peek(kMagicLength) == kMagic;
    }

    bool read(QImage* image) override {
        const QSize size = StoredSize();
        // A zero or negative dimension, or a missing header, means the file is not a usable probe.
        if (size.isEmpty()) return false;
        // Consumes the 16 header bytes that StoredSize() only peeked at.
        device()->read(kMagicLength + 8);
        const QCursor* cursor = QGuiApplication::overrideCursor();
        Readings() << (cursor ? cursor->shape() : Qt::ArrowCursor);
        *image = QImage(size, QImage::Format_RGB32);
        image->fill(kProbeColour);
        return true;
    }

    bool supportsOption(ImageOption option) const override { return option == Size; }
    // Answering Size from the header lets a reader learn the dimensions without a full read, so no
    // cursor is recorded.
    QVariant option(ImageOption option) const override { return option == Size ? QVariant(StoredSize()) : QVariant(); }

private:
    QSize StoredSize() const {
        if (!CanRead(device())) return {};
        QDataStream numbers(device()->peek(kMagicLength + 8).mid(kMagicLength));
        qint32 width = 0, height = 0;
        numbers >> width >> height;
        return QSize(width, height);
    }
};

}  // namespace

bool WriteBusyProbe(const QString& path, int width, int height) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QByteArray bytes(kMagic, kMagicLength);
    // Append mode puts the numbers after the magic; QDataStream writes them big-endian, which
    // matches StoredSize().
    QDataStream numbers(&bytes, QIODevice::Append);
    numbers << qint32(width) << qint32(height);
    return file.write(bytes) == bytes.size();
}

QList<Qt::CursorShape> TakeBusyProbeReadings() {
    return std::exchange(Readings(), {});
}

QImageIOPlugin::Capabilities BusyProbePlugin::capabilities(QIODevice* device, const QByteArray& format) const {
    // Accepted either by the format name or by sniffing the content.
    if (format == "dkprobe" || BusyProbeHandler::CanRead(device)) return CanRead;
    return {};
}

QImageIOHandler* BusyProbePlugin::create(QIODevice* device, const QByteArray& format) const {
    auto* handler = new BusyProbeHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}
