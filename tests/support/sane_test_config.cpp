#include "support/sane_test_config.h"

#include "support/private_home.h"

#include <QDir>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <stdexcept>

namespace {

const char kSystemTestConf[] = "/etc/sane.d/test.conf";

// The process's configuration folder, removed when the process ends.
QTemporaryDir& ConfigFolder() {
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/dokarium-test-sane-XXXXXX"));
    return folder;
}

QString TestConfPath() {
    return ConfigFolder().filePath(QStringLiteral("test.conf"));
}

// The system's test.conf with `settings` replacing the lines of their keys
// and the rest appended.
QByteArray TestConf(std::map<QByteArray, QByteArray> settings) {
    QByteArray text;
    for (const QByteArray& line : ReadFileBytes(QString::fromLatin1(kSystemTestConf)).split('\n')) {
        const QByteArray key = line.simplified().split(' ').value(0);
        const auto setting = settings.find(key);
        if (setting == settings.end()) {
            text += line + '\n';
        } else {
            text += key + ' ' + setting->second + '\n';
            settings.erase(setting);
        }
    }
    for (const auto& [key, value] : settings) text += key + ' ' + value + '\n';
    return text;
}

void WriteConfig(const std::map<QByteArray, QByteArray>& settings, bool scannerPresent) {
    if (!WriteFileBytes(ConfigFolder().filePath(QStringLiteral("dll.conf")), scannerPresent ? "test\n" : "") ||
        !WriteFileBytes(TestConfPath(), TestConf(settings)))
        throw std::runtime_error("cannot write the SANE test configuration");
}

// SANE unloads its backends at sane_exit. The test backend stays loaded for
// the whole test process instead, so that a sanitizer's report at the end
// can name it: its reader thread keeps its line buffer when a read is
// cancelled or fails, which the leak checker would otherwise lay at the door
// of an unknown module (scripts/lsan-suppressions.txt names it).
void KeepTestBackendLoaded() {
    for (const char* folder : {SANE_BACKEND_FOLDER, "/usr/lib/sane/"}) {
        const QByteArray path = QByteArray(folder) + "libsane-test.so.1";
        if (dlopen(path.constData(), RTLD_NOW | RTLD_NODELETE)) return;
    }
}

}  // namespace

void UsePrivateSaneConfig() {
    KeepTestBackendLoaded();
    if (!ConfigFolder().isValid()) throw std::runtime_error("cannot make the SANE test configuration");
    WriteConfig({}, true);
    // Without a trailing ":" SANE looks in this folder alone.
    qputenv("SANE_CONFIG_DIR", ConfigFolder().path().toLocal8Bit());
}

SaneTestConfig::SaneTestConfig(const std::map<QByteArray, QByteArray>& settings, bool scannerPresent) {
    WriteConfig(settings, scannerPresent);
}

SaneTestConfig::~SaneTestConfig() {
    WriteConfig({}, true);
}
