// The document list's reload: the dictionaries and the filter tree on a full
// reload, then the documents of the filter and the search.

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/document_query.h"
#include "platform/dates.h"

#include <QDate>

#include <array>

namespace {

// The columns of DOK_ITEMS, found once per query; each row reads them by
// position.
struct DocumentColumns {
    explicit DocumentColumns(const Dataset& rows)
        : id(rows.FieldByName(QStringLiteral("ID"))),
          name(rows.FieldByName(QStringLiteral("Nazwa"))),
          date(rows.FieldByName(QStringLiteral("Data"))),
          priority(rows.FieldByName(QStringLiteral("Priorytet"))),
          category1(rows.FieldByName(QStringLiteral("Kat1"))),
          category2(rows.FieldByName(QStringLiteral("Kat2"))),
          favourite(rows.FieldByName(QStringLiteral("Ulubione"))),
          persons(rows.FieldByName(QStringLiteral("DOTYCZY_OSOBY"))),
          objects(rows.FieldByName(QStringLiteral("DOTYCZY_OBIEKTY"))),
          docNumber(rows.FieldByName(QStringLiteral("DOK_NUMER"))),
          docDate(rows.FieldByName(QStringLiteral("DOK_DATA"))),
          docPlace(rows.FieldByName(QStringLiteral("DOK_MIEJSCE"))),
          docIssuer(rows.FieldByName(QStringLiteral("DOK_WYSTAWCA"))),
          validityType(rows.FieldByName(QStringLiteral("WAZNOSC_TYP"))),
          validityDate(rows.FieldByName(QStringLiteral("WAZNOSC_DATA"))),
          insertDate(rows.FieldByName(QStringLiteral("DATE_INSERT"))),
          tags(rows.FieldByName(QStringLiteral("TAGI"))),
          remarks(rows.FieldByName(QStringLiteral("WL_UWAGI"))),
          labels(Numbered(rows, "WLPOLE%1_L")),
          values(Numbered(rows, "WLPOLE%1_V")),
          files(rows.FieldByName(QStringLiteral("DOKUMENTY"))),
          photo(rows.FieldByName(QStringLiteral("ZDJECIE_DOM"))) {}

    static std::array<DatasetField, 5> Numbered(const Dataset& rows, const char* pattern) {
        const QString name = QString::fromLatin1(pattern);
        return {rows.FieldByName(name.arg(1)), rows.FieldByName(name.arg(2)), rows.FieldByName(name.arg(3)),
                rows.FieldByName(name.arg(4)), rows.FieldByName(name.arg(5))};
    }

    DatasetField id, name, date, priority, category1, category2, favourite, persons, objects, docNumber, docDate,
        docPlace, docIssuer, validityType, validityDate, insertDate, tags, remarks;
    std::array<DatasetField, 5> labels, values;
    DatasetField files, photo;
};

// The document of the current row. blank is a newly constructed document;
// starting from a copy of it gives each row the constructor's defaults
// without paying for them per row.
_DA_Item ReadDocument(const DocumentColumns& column, const _DA_Item& blank) {
    _DA_Item item = blank;
    item.AssignId(column.id.AsString());  // a row without an ID gets a new one in memory
    item.Name = column.name.AsString();
    item.Date = column.date.AsString();
    item.Priority = QString::number(column.priority.AsInteger());
    item.Category1 = column.category1.AsString();
    item.Category2 = column.category2.AsString();
    item.Favourite = column.favourite.AsInteger();
    item.IdListFromText(1, column.persons.AsString());
    item.IdListFromText(2, column.objects.AsString());
    item.DocNumber = column.docNumber.AsString();
    item.DocDate = column.docDate.AsString();
    item.DocPlace = column.docPlace.AsString();
    item.DocIssuer = column.docIssuer.AsString();
    item.ValidityType = column.validityType.AsInteger();
    item.ValidityDate = column.validityDate.AsDateTime();
    const double inserted = column.insertDate.AsDateTime();
    if (static_cast<long long>(inserted) > 10) item.InsertDate = IsoDateText(DaysToDate(inserted));
    item.Tags = column.tags.AsString();
    item.Remarks = column.remarks.AsString();
    for (size_t i = 0; i < column.labels.size(); ++i) item.CustomLabels[i] = column.labels[i].AsString();
    for (size_t i = 0; i < column.values.size(); ++i) item.CustomValues[i] = column.values[i].AsString();
    item.BuildDisplayTexts();
    item.FilesFromText(column.files.AsString());
    item.SetPhoto(column.photo.AsString());
    return item;
}

}  // namespace

bool TBazaDM::LoadDocuments(bool reload) {
    _DA_Items& documents = gModel->Documents;
    if (reload) {
        gModel->ClearAll();
        LoadCategories();
        LoadObjects();
        LoadPersons();
        gModel->BuildFilterTree();
        LoadDistinctValues(documents.Places,
                           QStringLiteral("select distinct DOK_MIEJSCE from DOK_ITEMS order by DOK_MIEJSCE"));
        LoadDistinctValues(documents.Issuers,
                           QStringLiteral("select distinct DOK_WYSTAWCA from DOK_ITEMS order by DOK_WYSTAWCA"));
    } else {
        documents.Clear();
    }

    const DocumentQuery query = BuildDocumentQuery(documents.Filter, QDate::currentDate());
    if (!RunQuery(query.sql, true, query.params)) return true;  // nothing loaded, nothing reported
    if (ADOQuery.Eof()) return true;
    const DocumentColumns columns(ADOQuery);
    const _DA_Item blank;
    for (; !ADOQuery.Eof(); ADOQuery.Next()) documents.Add(ReadDocument(columns, blank));
    return true;
}
