#pragma once

#include "data/program_settings.h"
#include "support/gui/program_fixture.h"
#include "support/private_home.h"
#include "support/sqlite_file.h"
#include "windows/form_main_form.h"
#include "windows/form_zmiana_bazy_danych.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>

#include <functional>

// The main window over a private home: the settings file, the documents
// folder and the archives live in a fresh temporary folder for each test.
class MainFormFixture : public ProgramFixture {
protected:
    void SetUp() override {
        // The program looks for the template database beside the running
        // executable.
        const QString besideTest = QCoreApplication::applicationDirPath() + "/baza.temp";
        const QString built = QStringLiteral(DOKARIUM_BIN_DIR) + "baza.temp";
        if (FileBytes(besideTest) != FileBytes(built)) {
            QFile::remove(besideTest);
            ASSERT_TRUE(QFile::copy(built, besideTest));
        }
        ProgramFixture::SetUp();
        Form = FormMainForm;
    }

    QString SettingsFile() const { return Home.ConfigHome() + "velmora/dokarium/dk.ini"; }
    QString DefaultArchive() const { return Home.Documents() + "Dokarium/dokarium.dkf"; }

    // Writes the settings file: the database path, no maximising, no
    // automatic update check unless asked.
    void WriteSettings(const QString& databasePath, bool maximize = false, bool checkUpdates = false) {
        QDir().mkpath(Home.ConfigHome() + "velmora/dokarium");
        ASSERT_TRUE(WriteFileBytes(SettingsFile(), QStringLiteral("[Baza]\nPlik=%1\n[Ogolne]\nMaxStart=%2\n"
                                                                  "SprawdzNowaWersja=%3\n")
                                                       .arg(databasePath)
                                                       .arg(maximize ? 1 : 0)
                                                       .arg(checkUpdates ? 1 : 0)
                                                       .toUtf8()));
    }

    // A new archive (a copy of the template) with the statements run in it.
    QString MakeArchive(const QString& name, const QString& statements = QString()) {
        const QString path = Home.Path() + name;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(QStringLiteral(DOKARIUM_BIN_DIR) + "baza.temp", path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (!statements.isEmpty()) ExecuteInFile(path, statements);
        return path;
    }

    // Queues the chooser's answer: "Zamknij" (give up).
    void ChooserGivesUp() {
        Scripted->OnModal<TFormZmianaBazyDanych>([](TFormZmianaBazyDanych& chooser) { chooser.Button1->click(); });
    }
    // Queues the chooser's answer: open the existing file at path.
    void ChooserOpens(const QString& path) {
        Scripted->OnModal<TFormZmianaBazyDanych>([path](TFormZmianaBazyDanych& chooser) {
            chooser.AdvOfficeRadioButtonOtworz->click();
            chooser.AdvEditIstniejaca->setText(path);
            chooser.Button4->click();
        });
    }
    // Queues the chooser's answer: create a new archive at the preset path.
    void ChooserCreates() {
        Scripted->OnModal<TFormZmianaBazyDanych>([](TFormZmianaBazyDanych& chooser) {
            chooser.AdvOfficeRadioButtonDomyslna->click();
            chooser.Button4->click();
        });
    }

    // Opens the archive as the first activation does, with settings naming it.
    void StartWith(const QString& path) {
        WriteSettings(path);
        Form->FormActivate();
        ASSERT_EQ(Form->windowTitle(), "Dokarium [" + path + "]");
    }

    PrivateHome Home;
    TFormMainForm* Form = nullptr;
};
