#pragma once

#include "data/document.h"
#include "data/program_settings.h"
#include "support/gui/file_drop.h"
#include "support/gui/program_fixture.h"
#include "support/private_home.h"
#include "support/sqlite_file.h"
#include "windows/form_main_form.h"
#include "windows/form_zmiana_bazy_danych.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QUrl>

#include <cstdio>
#include <functional>

// The main window over a private home: the settings file, the documents
// folder and the archives live in a fresh temporary folder for each test.
class MainFormFixture : public ProgramFixture {
protected:
    void SetUp() override {
        // The program looks for the template database beside the running
        // executable. Tests run in parallel processes, so the copy is made
        // under a name of this process's own and renamed into place: another
        // process sees either no file or the whole of it.
        const QString besideTest = QCoreApplication::applicationDirPath() + "/baza.temp";
        const QString built = QStringLiteral(DOKARIUM_BIN_DIR) + "baza.temp";
        if (FileBytes(besideTest) != FileBytes(built)) {
            const QString ours = besideTest + "." + QString::number(QCoreApplication::applicationPid());
            QFile::remove(ours);
            ASSERT_TRUE(QFile::copy(built, ours));
            const bool placed =
                std::rename(QFile::encodeName(ours).constData(), QFile::encodeName(besideTest).constData()) == 0;
            if (!placed) QFile::remove(ours);
            ASSERT_TRUE(placed) << "cannot put the template database at " << besideTest.toStdString();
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

    // A new archive (a copy of the template) with the statements run in it,
    // in the home folder or the folder given (ending in "/").
    QString MakeArchive(const QString& name, const QString& statements = QString(), const QString& folder = QString()) {
        const QString path = (folder.isEmpty() ? Home.Path() : folder) + name;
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

    // The names in the document list, in its order; the selected ones.
    QStringList Names() const {
        QStringList names;
        const QAbstractItemModel* model = Form->ListViewItems->model();
        for (int row = 0; row < model->rowCount(); ++row) names << model->index(row, 2).data().toString();
        return names;
    }
    QStringList SelectedNames() const {
        QStringList names;
        for (const _DA_Item* document : Form->SelectedDocuments()) names << document->Name;
        return names;
    }
    // Selects the rows of the documents with these names.
    void Select(const QStringList& names) {
        QItemSelectionModel* selection = Form->ListViewItems->selectionModel();
        selection->clearSelection();
        const QAbstractItemModel* model = Form->ListViewItems->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (names.contains(model->index(row, 2).data().toString()))
                selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // A drag of the files over the widget, then the drop, as the desktop
    // delivers them.
    static void DropFiles(QWidget* target, const QStringList& paths) { DropFilesOn(target, paths); }
    // A file outside the archive, as the user would pick or drop one.
    QString SourceFile(const QString& name) {
        const QString path = Home.Path() + "zrodla/" + name;
        QDir().mkpath(Home.Path() + "zrodla");
        WriteFileBytes(path, name.toUtf8());
        return path;
    }

    PrivateHome Home;
    TFormMainForm* Form = nullptr;
};
