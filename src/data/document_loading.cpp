// The document list's reload: the dictionaries and the filter tree on a full
// reload, then the documents of the filter and the search.

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/document_query.h"
#include "platform/dates.h"
#include "platform/text_pool.h"

#include <QDate>

#include <array>
#include <unordered_map>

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

// Reads the rows into documents. Texts that repeat over many rows (dates,
// categories, places, issuers, tags, labels) are shared between the
// documents rather than allocated for each.
class DocumentReader {
public:
    explicit DocumentReader(const Dataset& rows) : column_(rows) {}

    // The document of the current row, starting from a copy of a newly
    // constructed one: every row gets the constructor's defaults without
    // paying for them per row.
    _DA_Item Read() {
        const DocumentColumns& column = column_;
        _DA_Item item = blank_;
        item.AssignId(column.id.AsString());  // a row without an ID gets a new one in memory
        item.Name = column.name.AsString();
        item.Date = column.date.AsString(dates_);
        item.Priority = PriorityText(column.priority.AsInteger());
        item.Category1 = column.category1.AsString(categories_);
        item.Category2 = column.category2.AsString(categories_);
        item.Favourite = column.favourite.AsInteger();
        column.persons.ReadString(idList_);
        item.IdListFromText(1, idList_);
        column.objects.ReadString(idList_);
        item.IdListFromText(2, idList_);
        item.DocNumber = column.docNumber.AsString();
        item.DocDate = column.docDate.AsString(dates_);
        item.DocPlace = column.docPlace.AsString(places_);
        item.DocIssuer = column.docIssuer.AsString(issuers_);
        item.ValidityType = column.validityType.AsInteger();
        item.ValidityDate = column.validityDate.AsDateTime();
        const double inserted = column.insertDate.AsDateTime();
        const long long insertDay = static_cast<long long>(inserted);  // whole days, cut toward zero
        if (insertDay > 10) item.InsertDate = InsertDateText(insertDay);
        item.Tags = column.tags.AsString(tags_);
        item.Remarks = column.remarks.AsString();
        for (size_t i = 0; i < column.labels.size(); ++i) item.CustomLabels[i] = column.labels[i].AsString(labels_);
        for (size_t i = 0; i < column.values.size(); ++i) item.CustomValues[i] = column.values[i].AsString();
        item.BuildDisplayTexts();
        column.files.ReadString(files_);
        item.FilesFromText(files_);
        item.SetPhoto(column.photo.AsString());
        return item;
    }

private:
    QString PriorityText(int priority) {
        if (priority >= 0 && priority < static_cast<int>(digits_.size())) {
            QString& text = digits_[priority];
            if (text.isEmpty()) text = QString::number(priority);
            return text;
        }
        return QString::number(priority);
    }

    QString InsertDateText(long long day) {
        auto found = insertDates_.find(day);
        if (found == insertDates_.end())
            found = insertDates_.emplace(day, IsoDateText(DaysToDate(static_cast<double>(day)))).first;
        return found->second;
    }

    const DocumentColumns column_;
    const _DA_Item blank_;
    TextPool dates_, categories_, places_, issuers_, tags_, labels_;
    std::array<QString, 10> digits_;
    // The ID-list and attachment-list texts, parsed at once; their memory is
    // reused from row to row.
    QString idList_;
    QString files_;
    std::unordered_map<long long, QString> insertDates_;
};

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
    DocumentReader reader(ADOQuery);
    for (; !ADOQuery.Eof(); ADOQuery.Next()) documents.Add(reader.Read());
    return true;
}
