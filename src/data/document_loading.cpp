// The document list's reload: the dictionaries and the filter tree on a full
// reload, then the documents of the filter and the search.

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/document_query.h"
#include "lang/lang_admin.h"
#include "platform/database_error.h"
#include "platform/dates.h"
#include "platform/text_pool.h"

#include <QDate>
#include <QHashFunctions>

#include <array>
#include <string>
#include <string_view>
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
        ReadIdList(item, 1, item.PersonsText, persons_);
        column.objects.ReadString(idList_);
        ReadIdList(item, 2, item.ObjectsText, objects_);
        item.DocNumber = column.docNumber.AsString();
        item.DocDate = column.docDate.AsString(dates_);
        item.DocPlace = column.docPlace.AsString(places_);
        item.DocIssuer = column.docIssuer.AsString(issuers_);
        item.ValidityType = column.validityType.AsInteger();
        item.ValidityDate = column.validityDate.AsDateTime();
        const double inserted = column.insertDate.AsDateTime();
        // Whole days, cut toward zero, above 10; a day count no date has
        // (a damaged row) leaves the insert date empty.
        if (inserted >= 11 && inserted < kNoDateAfter)
            item.InsertDate = InsertDateText(static_cast<long long>(inserted));
        item.Tags = column.tags.AsString(tags_);
        item.Remarks = column.remarks.AsString();
        for (size_t i = 0; i < column.labels.size(); ++i) item.CustomLabels[i] = column.labels[i].AsString(labels_);
        for (size_t i = 0; i < column.values.size(); ++i) item.CustomValues[i] = column.values[i].AsString();
        column.files.ReadString(files_);
        item.FilesFromText(files_);
        item.SetPhoto(column.photo.AsString());
        ShareFileTexts(item);
        return item;
    }

private:
    // An ID read from an ID list with the display name of its record, looked
    // up once per load.
    struct NamedId {
        QString id;
        QString name;
    };
    struct U16Hash {
        using is_transparent = void;
        size_t operator()(std::u16string_view text) const {
            return qHash(QStringView(text.data(), static_cast<qsizetype>(text.size())));
        }
    };
    using NamedIds = std::unordered_map<std::u16string, NamedId, U16Hash, std::equal_to<>>;
    static constexpr double kNoDateAfter = 1e12;
    static constexpr size_t kMaxNamedIds = 65536;

    // The ID list (kind 1 persons, 2 objects) from idList_, as
    // IdListFromText reads it, and its display text as BuildDisplayTexts
    // builds it. IDs repeat over many documents: each distinct one is
    // converted and looked up in its dictionary once, and the documents share
    // its text. A list with quotes goes through IdListFromText itself.
    void ReadIdList(_DA_Item& item, int kind, QString& displayText, NamedIds& known) {
        P_ListaID& list = kind == 1 ? item.PersonIds : item.ObjectIds;
        displayText.clear();
        if (idList_.contains(QLatin1Char('"'))) {
            item.IdListFromText(kind, idList_);
            for (QString& id : list.Ids) {
                const NamedId named = Named(kind, id, known);
                id = named.id;
                AppendName(displayText, named.name);
            }
            return;
        }
        list.Clear();
        const QStringView all(idList_);
        qsizetype start = 0;
        while (start < all.size()) {
            qsizetype end = all.indexOf(QLatin1Char(','), start);
            if (end < 0) end = all.size();
            QStringView id = all.sliced(start, end - start);
            if (id.size() > 1) {
                while (!id.isEmpty() && id.front().unicode() <= 32) id = id.sliced(1);
                while (!id.isEmpty() && id.back().unicode() <= 32) id.chop(1);
                const NamedId named = Named(kind, id, known);
                list.Add(named.id);
                AppendName(displayText, named.name);
            }
            start = end + 1;
        }
    }

    static void AppendName(QString& displayText, const QString& name) {
        // As JoinWithSeparator: an empty text so far takes the name alone.
        if (displayText.isEmpty()) {
            displayText = name;
        } else {
            displayText += QStringLiteral(" | ");
            displayText += name;
        }
    }

    static NamedId Named(int kind, QStringView id, NamedIds& known) {
        const std::u16string_view key(id.utf16(), static_cast<size_t>(id.size()));
        const auto found = known.find(key);
        if (found != known.end()) return found->second;
        NamedId named{id.toString(), QString()};
        named.name =
            kind == 1 ? gModel->Persons.NameById(named.id, QString()) : gModel->Objects.NameById(named.id, QString());
        if (known.size() < kMaxNamedIds) known.emplace(std::u16string(key), named);
        return named;
    }

    // Attachment display names and dates repeat over many documents: they are
    // kept once. The main photo is, as a rule, the first photo's stored name:
    // the two then share their characters.
    void ShareFileTexts(_DA_Item& item) {
        for (P_DocFiles* list : {&item.Photos, &item.Files}) {
            for (P_DocFile& file : list->Items) {
                fileTexts_.Share(file.DisplayName);
                fileTexts_.Share(file.DateText);
            }
        }
        for (const P_DocFile& file : item.Photos.Items) {
            if (!item.Photo.isEmpty() && file.StoredName == item.Photo) {
                item.Photo = file.StoredName;
                break;
            }
        }
    }

    // Equal texts made one, looked up by their characters; short texts only,
    // and no more than kMaxTexts of them.
    class TextsByContent {
    public:
        void Share(QString& text) {
            if (text.isEmpty() || text.size() > kMaxLength) return;
            const std::u16string_view key(QStringView(text).utf16(), static_cast<size_t>(text.size()));
            const auto found = texts_.find(key);
            if (found != texts_.end()) {
                text = found->second;
            } else if (texts_.size() < kMaxTexts) {
                texts_.emplace(std::u16string(key), text);
            }
        }

    private:
        static constexpr qsizetype kMaxLength = 64;
        static constexpr size_t kMaxTexts = 4096;
        std::unordered_map<std::u16string, QString, U16Hash, std::equal_to<>> texts_;
    };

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
    NamedIds persons_, objects_;
    TextsByContent fileTexts_;
};

// The error of a row that cannot be read, saying which document and which
// column, for the user.
DatabaseError UnreadableDocument(const Dataset& rows, const DatabaseError& error) {
    QString id = QStringLiteral("?");
    try {
        id = rows.FieldByName(QStringLiteral("ID")).AsString();
    } catch (const DatabaseError&) {
        // The ID itself cannot be read: the message says "?".
    }
    const QString column = error.Column().isEmpty() ? QStringLiteral("?") : error.Column();
    const QString message =
        gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można odczytać dokumentu %1: kolumna %2"))
            .arg(id, column);
    return DatabaseError(message, message, error.Column());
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
    try {
        DocumentReader reader(ADOQuery);
        for (; !ADOQuery.Eof(); ADOQuery.Next()) documents.Add(reader.Read());
    } catch (const DatabaseError& error) {
        throw UnreadableDocument(ADOQuery, error);
    }
    return true;
}
