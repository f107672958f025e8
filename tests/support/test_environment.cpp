/*
 * Points the process at private, throwaway state before Qt starts: platform and locale, HOME and
 * the XDG folders under one temporary directory, then the private SANE and desktop configurations.
 */
#include "support/test_environment.h"

#include "support/sane_test_config.h"
#include "support/stand_in_opener.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdlib>

void PrepareTestEnvironment() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));

    // One private home per test process, removed when the process ends.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/dokarium-test-home-XXXXXX"));
    const QByteArray path = home.path().toUtf8();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    // mkpath also creates any missing parent folders.
    QDir().mkpath(home.path() + QStringLiteral("/Documents"));

    UsePrivateSaneConfig();
    UsePrivateDesktopAssociations();
}
