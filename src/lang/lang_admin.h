#pragma once

#include "platform/sorted_string_list.h"

#include <QString>

#include <mutex>

// The message catalogue: every text the program shows is looked up here by a
// section name and its Polish text. Polish ("PL") answers with the text
// itself; another language answers from its file LANG/<code>.txt beside the
// program, and a text the file lacks is added to it marked "NEW_" so that a
// translator finds it when the file is next written.
//
// Texts are looked up on worker threads too (a message being sent tells its
// failure from the thread that sends it): Text and SetLanguage take turns.
class LANG_admin {
public:
    LANG_admin() = default;
    LANG_admin(const LANG_admin&) = delete;
    LANG_admin& operator=(const LANG_admin&) = delete;

    // The text for the section and Polish text under the current language.
    QString Text(const QString& section, const QString& text);

    // The text of an entry whose key is an earlier Polish wording, kept so
    // that the translations made of it still serve: Polish answers with
    // `polish`; another language looks the key up as Text does, and adds a
    // key its file lacks marked "NEW_" with `polish`, the wording to
    // translate.
    QString Text(const QString& section, const QString& key, const QString& polish);

    // Switches the language: writes the current foreign language's file into
    // folder + "LANG/", then reads the new language's file from there. The
    // folder is the program's folder and ends in "/". Errors are ignored.
    void SetLanguage(const QString& folder, const QString& code);

    // Entries of the current language, one "key=translation" line each
    // (read it while no other thread looks texts up).
    const SortedStringList& Entries() const { return Entries_; }

private:
    static QString LanguageFilePath(const QString& folder, const QString& code);

    std::mutex Lock;

    QString Folder;
    QString Language = QStringLiteral("PL");
    SortedStringList Entries_;
};

// The program's one catalogue.
extern LANG_admin gLangAdmin;
