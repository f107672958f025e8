// Storage of the three dictionaries: persons and companies (DOK_OSOBY),
// objects (DOK_OBIEKTY) and categories (DOK_KATEGORIE).

#include "data/archive_model.h"
#include "data/baza_dm.h"

#include <array>
#include <vector>

namespace {

// Table names go into the SQL text through arg, while the ID is always bound as a parameter.
const QString kPersons = QStringLiteral("DOK_OSOBY");
const QString kObjects = QStringLiteral("DOK_OBIEKTY");
const QString kCategories = QStringLiteral("DOK_KATEGORIE");

// Column names of the five user-defined fields: label and value of field n
// at index n - 1.
const std::array<QString, 5> kLabelColumns = {QStringLiteral("WLPOLE1_L"), QStringLiteral("WLPOLE2_L"),
                                              QStringLiteral("WLPOLE3_L"), QStringLiteral("WLPOLE4_L"),
                                              QStringLiteral("WLPOLE5_L")};
// Paired index by index with kLabelColumns: SavePerson and LoadPersons use one index for both
// arrays, so reordering one of them alone would move labels and values onto different fields.
const std::array<QString, 5> kValueColumns = {QStringLiteral("WLPOLE1_V"), QStringLiteral("WLPOLE2_V"),
                                              QStringLiteral("WLPOLE3_V"), QStringLiteral("WLPOLE4_V"),
                                              QStringLiteral("WLPOLE5_V")};

}  // namespace

// Leaves ADOQuery in insert or edit mode on the row of id; the caller sets the columns and calls
// Post. It gives false only when the select fails, and then nothing is opened for writing. For
// example, with isNew false and a row deleted from another window, IsEmpty is true and the row is
// inserted again under the same id.
bool TBazaDM::BeginDictionarySave(const QString& table, const QString& id, bool isNew) {
    // The select checks that the table can be read before anything is
    // written; for a new record it finds no row.
    if (!RunQuery(QStringLiteral("select ID from %1 where ID=?").arg(table), true, {id})) return false;
    // A record saved as existing whose row was deleted meanwhile is inserted
    // again rather than reported stored when nothing was written.
    if (isNew || ADOQuery.IsEmpty()) {
        // The key of a new row comes from the record, so ID must be set here before the caller's
        // columns.
        ADOQuery.Insert(table);
        ADOQuery.SetAsString(QStringLiteral("ID"), id);
    } else {
        // The columns the caller sets after this go into the row found by its ID.
        ADOQuery.Edit(table, QStringLiteral("ID"), id);
    }
    return true;
}

// True only when the delete ran and removed at least one row, so an ID that is not in the table
// gives false.
bool TBazaDM::DeleteRow(const QString& table, const QString& id) {
    return RunQuery(QStringLiteral("delete  from %1 where ID=?").arg(table), false, {id}) &&
           ADOQuery.RowsAffected() > 0;
}

// Begins with BeginDictionarySave, sets each column from the record, then posts. A false result
// comes only from the select in BeginDictionarySave, before any field is set.
bool TBazaDM::SavePerson(_DA_Osoba* record, bool isNew) {
    if (!BeginDictionarySave(kPersons, record->Id, isNew)) return false;
    ADOQuery.SetAsString(QStringLiteral("IMIE"), record->FirstName);
    ADOQuery.SetAsString(QStringLiteral("NAZWISKO"), record->Surname);
    ADOQuery.SetAsString(QStringLiteral("FIRMA_NAZWA"), record->CompanyName);
    ADOQuery.SetAsString(QStringLiteral("TELEFON"), record->Phone);
    ADOQuery.SetAsString(QStringLiteral("MAIL"), record->Email);
    ADOQuery.SetAsInteger(QStringLiteral("FIRMA"), record->Company);
    ADOQuery.SetAsString(QStringLiteral("WWW"), record->Www);
    ADOQuery.SetAsString(QStringLiteral("NOTATKI"), record->Notes);
    ADOQuery.SetAsString(QStringLiteral("ADRES"), record->Address);
    // OPIS holds the derived display text; LoadPersons never reads it back but sorts the list by
    // it, so the order follows the texts as they were last saved.
    ADOQuery.SetAsString(QStringLiteral("OPIS"), record->DisplayText());
    // The record's CustomLabels and CustomValues are read at indexes 0 to 4 without a check.
    for (size_t i = 0; i < kLabelColumns.size(); ++i) ADOQuery.SetAsString(kLabelColumns[i], record->CustomLabels[i]);
    for (size_t i = 0; i < kValueColumns.size(); ++i) ADOQuery.SetAsString(kValueColumns[i], record->CustomValues[i]);
    ADOQuery.SetAsString(QStringLiteral("ZDJECIE"), record->GetPhoto());
    // Post stores the insert or edit begun in BeginDictionarySave, with every column set above.
    ADOQuery.Post();
    return true;
}

// Follows the same steps as SavePerson for the object columns.
bool TBazaDM::SaveObject(_DA_Obiekt* record, bool isNew) {
    if (!BeginDictionarySave(kObjects, record->Id, isNew)) return false;
    ADOQuery.SetAsString(QStringLiteral("NAZWA"), record->Name);
    ADOQuery.SetAsString(QStringLiteral("TYP"), record->Type);
    ADOQuery.SetAsString(QStringLiteral("NOTATKI"), record->Notes);
    ADOQuery.SetAsString(QStringLiteral("ADRES"), record->Address);
    ADOQuery.SetAsString(QStringLiteral("ZDJECIE"), record->GetPhoto());
    ADOQuery.SetAsString(QStringLiteral("NUMER_IDENT"), record->IdentNumber);
    ADOQuery.Post();
    return true;
}

bool TBazaDM::SaveCategory(_DA_Kategoria* record, bool isNew) {
    if (!BeginDictionarySave(kCategories, record->Id, isNew)) return false;
    ADOQuery.SetAsString(QStringLiteral("NAZWA"), record->Name);
    ADOQuery.SetAsString(QStringLiteral("SLOWA_KLUCZOWE"), record->Keywords);
    // Always written empty, so saving a category clears any attribute text its row held.
    ADOQuery.SetAsString(QStringLiteral("ATRYBUTY"), QString());
    ADOQuery.SetAsInteger(QStringLiteral("STATUS"), record->Status);
    ADOQuery.Post();
    return true;
}

// False when no row had this ID, as DeleteRow decides.
bool TBazaDM::DeletePerson(const QString& id) {
    return DeleteRow(kPersons, id);
}

bool TBazaDM::DeleteObject(const QString& id) {
    return DeleteRow(kObjects, id);
}

bool TBazaDM::DeleteCategory(const QString& id) {
    return DeleteRow(kCategories, id);
}

// The list is cleared first, so a failed select leaves it empty rather than holding the previous
// load. Rows are added in the order of OPIS, the display text that SavePerson stores.
void TBazaDM::LoadPersons() {
    _DA_Osoby& persons = gModel->Persons;
    persons.Clear();
    if (!RunQuery(QStringLiteral("select * from DOK_OSOBY where 1=1 order by OPIS"), true)) return;
    // An empty result ends here with the list empty, before any column is looked up.
    if (ADOQuery.Eof()) return;
    // Columns are found once, when there is a row (an empty table of an
    // archive not made from the template may lack some); each row reads them
    // by position.
    const DatasetField id = ADOQuery.FieldByName(QStringLiteral("ID"));
    const DatasetField firstName = ADOQuery.FieldByName(QStringLiteral("IMIE"));
    const DatasetField surname = ADOQuery.FieldByName(QStringLiteral("NAZWISKO"));
    const DatasetField company = ADOQuery.FieldByName(QStringLiteral("FIRMA"));
    const DatasetField companyName = ADOQuery.FieldByName(QStringLiteral("FIRMA_NAZWA"));
    const DatasetField address = ADOQuery.FieldByName(QStringLiteral("ADRES"));
    const DatasetField email = ADOQuery.FieldByName(QStringLiteral("MAIL"));
    const DatasetField www = ADOQuery.FieldByName(QStringLiteral("WWW"));
    const DatasetField phone = ADOQuery.FieldByName(QStringLiteral("TELEFON"));
    const DatasetField notes = ADOQuery.FieldByName(QStringLiteral("NOTATKI"));
    std::vector<DatasetField> labels, values;
    for (const QString& column : kLabelColumns) labels.push_back(ADOQuery.FieldByName(column));
    for (const QString& column : kValueColumns) values.push_back(ADOQuery.FieldByName(column));
    const DatasetField photo = ADOQuery.FieldByName(QStringLiteral("ZDJECIE"));
    // Each row is read through the field handles found once above; Next moves them all to the
    // following row.
    for (; !ADOQuery.Eof(); ADOQuery.Next()) {
        _DA_Osoba person;
        person.AssignId(id.AsString());
        person.FirstName = firstName.AsString();
        person.Surname = surname.AsString();
        person.Company = company.AsInteger();
        person.CompanyName = companyName.AsString();
        person.Address = address.AsString();
        person.Email = email.AsString();
        person.Www = www.AsString();
        person.Phone = phone.AsString();
        person.Notes = notes.AsString();
        for (size_t i = 0; i < labels.size(); ++i) person.CustomLabels[i] = labels[i].AsString();
        for (size_t i = 0; i < values.size(); ++i) person.CustomValues[i] = values[i].AsString();
        person.SetPhoto(photo.AsString());
        persons.Add(std::move(person));
    }
}

// Sorting by NAZWA, then TYP, puts objects of the same name next to each other, ordered by their
// type.
void TBazaDM::LoadObjects() {
    _DA_Obiekty& objects = gModel->Objects;
    objects.Clear();
    if (!RunQuery(QStringLiteral("select * from DOK_OBIEKTY where 1=1 order by NAZWA, TYP"), true)) return;
    if (ADOQuery.Eof()) return;
    const DatasetField id = ADOQuery.FieldByName(QStringLiteral("ID"));
    const DatasetField name = ADOQuery.FieldByName(QStringLiteral("NAZWA"));
    const DatasetField type = ADOQuery.FieldByName(QStringLiteral("TYP"));
    const DatasetField address = ADOQuery.FieldByName(QStringLiteral("ADRES"));
    const DatasetField notes = ADOQuery.FieldByName(QStringLiteral("NOTATKI"));
    const DatasetField identNumber = ADOQuery.FieldByName(QStringLiteral("NUMER_IDENT"));
    const DatasetField photo = ADOQuery.FieldByName(QStringLiteral("ZDJECIE"));
    for (; !ADOQuery.Eof(); ADOQuery.Next()) {
        _DA_Obiekt object;
        object.AssignId(id.AsString());
        object.Name = name.AsString();
        object.Type = type.AsString();
        object.Address = address.AsString();
        object.Notes = notes.AsString();
        object.IdentNumber = identNumber.AsString();
        object.SetPhoto(photo.AsString());
        objects.Add(std::move(object));
    }
}

// ATRYBUTY is not read, just as SaveCategory always stores it empty.
void TBazaDM::LoadCategories() {
    _DA_Kategorie& categories = gModel->Categories;
    categories.Clear();
    if (!RunQuery(QStringLiteral("select * from DOK_KATEGORIE where 1=1 order by NAZWA asc"), true)) return;
    if (ADOQuery.Eof()) return;
    const DatasetField id = ADOQuery.FieldByName(QStringLiteral("ID"));
    const DatasetField name = ADOQuery.FieldByName(QStringLiteral("NAZWA"));
    const DatasetField keywords = ADOQuery.FieldByName(QStringLiteral("SLOWA_KLUCZOWE"));
    const DatasetField status = ADOQuery.FieldByName(QStringLiteral("STATUS"));
    for (; !ADOQuery.Eof(); ADOQuery.Next()) {
        _DA_Kategoria category;
        category.AssignId(id.AsString());
        category.Name = name.AsString();
        category.Keywords = keywords.AsString();
        // STATUS is read as an integer, the way SaveCategory writes it.
        category.Status = status.AsInteger();
        categories.Add(std::move(category));
    }
}
