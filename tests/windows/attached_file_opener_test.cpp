#include "windows/attached_file_opener.h"
#include "data/program_settings.h"
#include "support/scripted_ui.h"
#include "support/stand_in_opener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class AttachedFileOpener : public ::testing::Test {
protected:
    void SetUp() override {
        scripted = &InstallScriptedUi();
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        TakeUi();
        ResetProgramSettings();
    }

    QString File(const QString& name) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        return path;
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ScriptedUi* scripted = nullptr;
    QTemporaryDir folder;
};

TEST_F(AttachedFileOpener, MissingFileIsReportedAndNothingStarts) {
    StandInOpener desktop;
    const QString path = folder.filePath(QStringLiteral("brak.pdf"));
    OpenAttachedFile(path);
    EXPECT_EQ(scripted->Messages(), QStringList{QStringLiteral("Brak pliku na dysku:\n\n") + path});
    QThread::msleep(200);
    EXPECT_FALSE(desktop.WaitForCalls(1, 0));
}

TEST_F(AttachedFileOpener, PdfGoesToTheViewerAndEverythingElseToTheDesktop) {
    StandInOpener viewer;   // its script stands in for the configured viewer
    StandInOpener desktop;  // first on PATH: the desktop's opener
    struct Case {
        const char* name;
        bool viewerSet;
        bool toViewer;
    };
    const Case cases[] = {
        {"umowa \"nowa\"; rm -rf x.pdf", true, true},
        {"SKAN $(id).PDF", true, true},
        {"bez przeglądarki.pdf", false, false},
        {"zdjęcie.png", true, false},
    };
    int viewerCalls = 0;
    int desktopCalls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPdfViewerPath = c.viewerSet ? viewer.ScriptPath() : QString();
        const QString path = File(QString::fromUtf8(c.name));
        OpenAttachedFile(path);
        const StandInOpener& called = c.toViewer ? viewer : desktop;
        int& count = c.toViewer ? viewerCalls : desktopCalls;
        const auto calls = called.WaitForCalls(++count);
        ASSERT_TRUE(calls);
        EXPECT_EQ(calls->back(), QStringList{path});
    }
    EXPECT_TRUE(scripted->Messages().isEmpty());
    EXPECT_EQ(viewer.WaitForCalls(viewerCalls + 1, 300), std::nullopt);
}

// When no program can be started for the file the user is told so, with the
// file's full path: the desktop's opener finds none (it ends with 3), is not
// there at all, or the configured viewer is not there.
TEST_F(AttachedFileOpener, AFileNoProgramCanBeStartedForIsReportedWithItsPath) {
    StandInOpener noProgram(3);
    QTemporaryDir emptyFolder;
    const QString missingViewer = folder.filePath(QStringLiteral("brak-przeglądarki"));
    const QString notFound = QStringLiteral("Nie znaleziono programu, który może go otworzyć.");
    struct Case {
        const char* name;
        QString viewer;
        bool withoutOpener;
        QString reason;
    };
    const Case cases[] = {
        {"zdjęcie.png", {}, false, notFound},
        {"umowa.pdf", {}, true, notFound},
        {"polisa.pdf", missingViewer, false,
         QStringLiteral("Nie można uruchomić programu: ") + missingViewer +
             QStringLiteral(" (plik lub folder nie istnieje)")},
    };
    const QByteArray path = qgetenv("PATH");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted->shown.clear();
        gPdfViewerPath = c.viewer;
        if (c.withoutOpener) qputenv("PATH", emptyFolder.path().toUtf8());
        const QString file = File(QString::fromUtf8(c.name));
        OpenAttachedFile(file);
        qputenv("PATH", path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scripted->Messages().isEmpty(); }, 10000));
        EXPECT_EQ(scripted->Messages(), QStringList{QStringLiteral("Nie można otworzyć pliku:\n\n") + file +
                                                    QStringLiteral("\n\n") + c.reason});
    }
    EXPECT_TRUE(noProgram.WaitForCalls(1));
}

// The processes of this program that ended and were not reaped.
int ZombieChildren() {
    int zombies = 0;
    const QString parent = QString::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // pid (name) state ppid ...: the name may hold blanks, never ") ".
        const QString text = QString::fromLatin1(stat.readAll());
        const QStringList fields = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (fields.size() > 1 && fields[0] == QLatin1String("Z") && fields[1] == parent) ++zombies;
    }
    return zombies;
}

// Viewers of the settings' PDF viewer path that the user closed are reaped,
// not left as zombie processes until the program ends; each ran in a
// session of its own, so that one still open outlives the program.
TEST_F(AttachedFileOpener, ClosedViewersAreReapedAndEachRanInItsOwnSession) {
    const QString sessions = folder.filePath(QStringLiteral("sessions"));
    const QString viewer = folder.filePath(QStringLiteral("viewer"));
    QFile script(viewer);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ncut -d' ' -f6 /proc/$$/stat >> '" + QFile::encodeName(sessions) + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    gPdfViewerPath = viewer;
    const int before = ZombieChildren();
    for (int i = 0; i < 3; ++i) OpenAttachedFile(File(QStringLiteral("umowa %1.pdf").arg(i)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(sessions).count('\n') == 3; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ZombieChildren() == before; }, 5000))
        << ZombieChildren() - before << " closed viewers are zombies";
    for (const QByteArray& session : ReadFile(sessions).trimmed().split('\n'))
        EXPECT_NE(session.toLong(), static_cast<long>(::getsid(0)));
    EXPECT_TRUE(scripted->Messages().isEmpty());
}

}  // namespace
