#pragma once

#include "data/doc_files.h"
#include "data/id_list.h"
#include "data/record_base.h"

#include <QString>

#include <array>

class TextPool;

// One archived document (table DOK_ITEMS). Id is column ID, Photo (the main
// photo's stored name) column ZDJECIE_DOM.
class _DA_Item : public P_Object {
public:
    // A new document: a new GUID Id, today's short date, normal priority,
    // everything else empty or 0.
    _DA_Item();

    QString Name;               // Nazwa
    QString Date;               // Data: short date text "dd-MM-yyyy"
    QString Priority;           // Priorytet: "0" high, "1" normal, "2" low
    QString InsertDate;         // DATE_INSERT: "yyyy-MM-dd", set when the row is inserted; "" for rows without one
    int Favourite = 0;          // Ulubione: 1 favourite
    P_DocFiles Photos;          // DOKUMENTY (group "#ZDJ#"): scans and photos, in order
    P_DocFiles Files;           // DOKUMENTY (group "#DOK#"): other attached files, in order
    P_ListaID PersonIds;        // DOTYCZY_OSOBY
    P_ListaID ObjectIds;        // DOTYCZY_OBIEKTY
    QString PersonsText;        // not stored: names of PersonIds (BuildDisplayTexts)
    QString ObjectsText;        // not stored: names of ObjectIds (BuildDisplayTexts)
    QString Category1;          // Kat1: category ID or ""
    QString Category2;          // Kat2: category ID or ""
    QString DocNumber;          // DOK_NUMER
    QString DocDate;            // DOK_DATA: date of issue as text
    QString DocPlace;           // DOK_MIEJSCE
    QString DocIssuer;          // DOK_WYSTAWCA
    int ValidityType = 0;       // WAZNOSC_TYP: 0 not applicable, 1 valid without end, 2 valid until ValidityDate
    double ValidityDate = 0.0;  // WAZNOSC_DATA: day count; meaningful with type 2
    QString Tags;               // TAGI
    QString Remarks;            // WL_UWAGI

    // The five user-defined fields: CustomLabels[0] is field 1 (WLPOLE1_L),
    // CustomValues[0] its value (WLPOLE1_V), up to [4] for field 5.
    std::array<QString, 5> CustomLabels;
    std::array<QString, 5> CustomValues;

    // For the next document made from the same data (one per dropped file):
    // validity 0, priority "1", not favourite, no photos, files, persons or
    // objects, a new Id. Everything else, the main photo included, stays.
    void ResetForNext();

    // Copies the file into the attachment folder and appends it to Photos
    // (an image by its extension; returns 1) or Files (returns 2).
    // DisplayName is the file's name without folder and extension. A file
    // that could not be copied is not appended: it goes into failures, and
    // the result is 0.
    int AddFile(const QString& path, FailedCopies& failures);

    // Deletes the stored files of every entry of Photos and Files from the
    // attachment folder; failures are ignored, the lists and Photo stay.
    void DeleteStoredFiles() const;

    // PersonsText and ObjectsText from the names in gModel's dictionaries,
    // joined by " | "; a deleted record gives "~wpis usuniety~". gModel must
    // be set.
    void BuildDisplayTexts();

    // Category names from gModel's categories (an empty or deleted category
    // gives ""): kind 1 the first, kind 2 the second, any other kind both,
    // joined by " | " when both are set.
    QString CategoryText(int kind) const;
    // CategoryText(0) from the texts of kinds 1 and 2.
    static QString JoinCategoryTexts(const QString& first, const QString& second);

    // Validity as text: form 1 the long form ("ważny do dnia: 05-03-2017 r."),
    // any other form the short one ("05-03-2017", "~", "nd.").
    QString ValidityText(int form) const;

    // The attachment-list text of Photos and Files (column DOKUMENTY) and
    // back. Reading never fails: a group with an unknown marker is dropped,
    // missing items leave fields empty. Display names and dates repeat over
    // many documents: a reader of many passes a pool to share them.
    QString FilesToText() const;
    void FilesFromText(const QString& text, TextPool* sharedTexts = nullptr);

    // The ID-list text ("{A},{B},") of PersonIds (kind 1) or ObjectIds
    // (kind 2); another kind gives "" or changes nothing.
    QString IdListToText(int kind) const;
    void IdListFromText(int kind, const QString& text);

private:
    P_ListaID* IdList(int kind);
};
