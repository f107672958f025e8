// Storage of documents (DOK_ITEMS).

#include "data/baza_dm.h"
#include "data/document.h"
#include "platform/dates.h"
#include "platform/text_helpers.h"

#include <QDate>

namespace {

const QString kDocuments = QStringLiteral("DOK_ITEMS");

}  // namespace

// Looks the ID up first to choose between insert and edit, and returns false before writing
// anything when that select fails. Every column is then set from the record and posted, so the row
// holds each field the record carries.
bool TBazaDM::SaveDocument(_DA_Item* record) {
    if (!RunQuery(QStringLiteral("select ID from DOK_ITEMS where ID=?"), true, {record->Id})) return false;
    // An empty result means no row with this ID exists.
    const bool inserting = ADOQuery.IsEmpty();
    const QDate today = Today();
    if (inserting) {
        // A new document, or one whose row was deleted meanwhile: the row is
        // (again) inserted today.
        ADOQuery.Insert(kDocuments);
        ADOQuery.SetAsString(QStringLiteral("ID"), record->Id);
        // DATE_INSERT is set only on insert, so an edit keeps the date the row was first inserted.
        ADOQuery.SetAsDateTime(QStringLiteral("DATE_INSERT"), DateToDays(today));
    } else {
        ADOQuery.Edit(kDocuments, QStringLiteral("ID"), record->Id);
    }
    ADOQuery.SetAsString(QStringLiteral("Nazwa"), record->Name);
    ADOQuery.SetAsString(QStringLiteral("Data"), record->Date);
    ADOQuery.SetAsString(QStringLiteral("Priorytet"), record->Priority);
    ADOQuery.SetAsString(QStringLiteral("Kat1"), record->Category1);
    ADOQuery.SetAsString(QStringLiteral("Kat2"), record->Category2);
    ADOQuery.SetAsInteger(QStringLiteral("Ulubione"), record->Favourite);
    ADOQuery.SetAsString(QStringLiteral("DOK_NUMER"), record->DocNumber);
    ADOQuery.SetAsString(QStringLiteral("DOK_DATA"), record->DocDate);
    ADOQuery.SetAsString(QStringLiteral("DOK_MIEJSCE"), record->DocPlace);
    ADOQuery.SetAsString(QStringLiteral("DOK_WYSTAWCA"), record->DocIssuer);
    ADOQuery.SetAsInteger(QStringLiteral("WAZNOSC_TYP"), record->ValidityType);
    ADOQuery.SetAsDateTime(QStringLiteral("WAZNOSC_DATA"), record->ValidityDate);
    ADOQuery.SetAsString(QStringLiteral("TAGI"), record->Tags);
    ADOQuery.SetAsString(QStringLiteral("WL_UWAGI"), record->Remarks);
    // The five custom label and value pairs go to WLPOLE1_L/V through WLPOLE5_L/V: index i is
    // stored under number i + 1.
    for (int i = 0; i < 5; ++i) {
        ADOQuery.SetAsString(QStringLiteral("WLPOLE%1_L").arg(i + 1), record->CustomLabels[i]);
        ADOQuery.SetAsString(QStringLiteral("WLPOLE%1_V").arg(i + 1), record->CustomValues[i]);
    }
    // A document that concerns no person (object) stores NULL, not "".
    const struct {
        const char* column;
        int kind;
    } idLists[] = {{"DOTYCZY_OSOBY", 1}, {"DOTYCZY_OBIEKTY", 2}};
    for (const auto& list : idLists) {
        // The text is trimmed first, so a list of blanks alone also stores NULL.
        const QString text = TrimBlanks(record->IdListToText(list.kind));
        if (text.isEmpty())
            ADOQuery.SetNull(QString::fromLatin1(list.column));
        else
            ADOQuery.SetAsString(QString::fromLatin1(list.column), text);
    }
    ADOQuery.SetAsString(QStringLiteral("DOKUMENTY"), record->FilesToText());
    ADOQuery.SetAsString(QStringLiteral("ZDJECIE_DOM"), record->GetPhoto());
    ADOQuery.Post();
    // InsertDate is set only after Post and is written as the text of today's date. Sort key 8
    // then sees the new date without a reload.
    if (inserting) record->InsertDate = IsoDateText(today);
    return true;
}

bool TBazaDM::DeleteDocument(const QString& id) {
    return DeleteRow(kDocuments, id);
}
