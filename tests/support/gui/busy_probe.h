#pragma once

#include <QImageIOPlugin>
#include <QList>
#include <QString>

// A picture that tells whether the program showed the wait cursor while it
// worked on it. A probe file (name ending ".dkprobe") reads as a plain
// picture through the program's usual image reading; each time it is
// decoded, the cursor shown over the program at that moment is noted. Put
// among the images a window works on, it is seen from inside the work.
//
// A test executable that uses it imports the plugin once:
//   Q_IMPORT_PLUGIN(BusyProbePlugin)

// Writes a probe picture of `width` x `height` (one colour) at `path`, whose
// name must end in ".dkprobe".
bool WriteBusyProbe(const QString& path, int width = 40, int height = 30);

// The cursor shapes seen at each decoding of a probe since the last call,
// in order (Qt::ArrowCursor where no cursor was set over the program); the
// list is emptied.
QList<Qt::CursorShape> TakeBusyProbeReadings();

class BusyProbePlugin : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "busy_probe.json")
public:
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};
