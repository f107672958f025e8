#include "data/document_reader.h"

#include "data/archive_model.h"
#include "platform/dataset.h"
#include "platform/dates.h"
#include "platform/text_pool.h"

#include <QLatin1StringView>

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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

// Plain ASCII without double quotes: such an ID list is split in its bytes.
bool IsPlainAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '"') return false;
    return true;
}

// Reads the rows into documents. Texts that repeat over many rows (dates,
// categories, places, issuers, tags, labels, attachment names) are shared
// between the documents rather than allocated for each.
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
        ReadIdList(column.persons, item, 1, item.PersonsText, persons_);
        ReadIdList(column.objects, item, 2, item.ObjectsText, objects_);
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
        item.FilesFromText(files_, &fileTexts_);
        ReadMainPhoto(item);
        return item;
    }

private:
    // An ID read from an ID list with the display name of its record, looked
    // up once per load.
    struct NamedId {
        QString id;
        QString name;
    };
    struct Utf8Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using NamedIds = std::unordered_map<std::string, NamedId, Utf8Hash, std::equal_to<>>;
    static constexpr double kNoDateAfter = 1e12;
    static constexpr size_t kMaxNamedIds = 65536;

    // The ID list (kind 1 persons, 2 objects) of the column, as
    // IdListFromText reads it, and its display text as BuildDisplayTexts
    // builds it. IDs repeat over many documents: each distinct one is
    // converted and looked up in its dictionary once, and the documents share
    // its text. A list of plain ASCII is split in its bytes; one with quotes
    // goes through IdListFromText itself.
    void ReadIdList(const DatasetField& field, _DA_Item& item, int kind, QString& displayText, NamedIds& known) {
        P_ListaID& list = kind == 1 ? item.PersonIds : item.ObjectIds;
        displayText.clear();
        const std::optional<std::string_view> bytes = field.Utf8Text();
        if (bytes && IsPlainAscii(*bytes)) {
            list.Clear();
            const std::string_view all = *bytes;
            size_t start = 0;
            while (start < all.size()) {
                size_t end = all.find(',', start);
                if (end == std::string_view::npos) end = all.size();
                std::string_view id = all.substr(start, end - start);
                if (id.size() > 1) {
                    while (!id.empty() && static_cast<unsigned char>(id.front()) <= 32) id.remove_prefix(1);
                    while (!id.empty() && static_cast<unsigned char>(id.back()) <= 32) id.remove_suffix(1);
                    const NamedId& named = Named(kind, id, known);
                    list.Add(named.id);
                    AppendName(displayText, named.name);
                }
                start = end + 1;
            }
            return;
        }
        field.ReadString(idList_);
        item.IdListFromText(kind, idList_);
        for (QString& id : list.Ids) {
            const NamedId& named = Named(kind, id.toUtf8().toStdString(), known);
            id = named.id;
            AppendName(displayText, named.name);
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

    const NamedId& Named(int kind, std::string_view id, NamedIds& known) {
        const auto found = known.find(id);
        if (found != known.end()) return found->second;
        NamedId named{QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())), QString()};
        named.name =
            kind == 1 ? gModel->Persons.NameById(named.id, QString()) : gModel->Objects.NameById(named.id, QString());
        if (known.size() >= kMaxNamedIds) {
            unkept_ = std::move(named);
            return unkept_;
        }
        return known.emplace(std::string(id), std::move(named)).first->second;
    }

    // The main photo is, as a rule, the first photo's stored name: the two
    // then share their characters.
    void ReadMainPhoto(_DA_Item& item) {
        const std::optional<std::string_view> bytes = column_.photo.Utf8Text();
        if (bytes && !bytes->empty() && IsPlainAscii(*bytes)) {
            const QLatin1StringView photo(bytes->data(), static_cast<qsizetype>(bytes->size()));
            for (const P_DocFile& file : item.Photos.Items) {
                if (file.StoredName == photo) {
                    item.Photo = file.StoredName;
                    return;
                }
            }
        }
        item.SetPhoto(column_.photo.AsString());
    }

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
    TextPool dates_, categories_, places_, issuers_, tags_, labels_, fileTexts_;
    std::array<QString, 10> digits_;
    // The ID-list and attachment-list texts, parsed at once; their memory is
    // reused from row to row.
    QString idList_;
    QString files_;
    std::unordered_map<long long, QString> insertDates_;
    NamedIds persons_, objects_;
    NamedId unkept_;
};

// Keeps the distinct values of a column in the order they first appear.
// Values come shared from the reader's pools, so most repeats are known by
// the address of their characters; a repeat that is not (a value too long to
// be pooled) is kept again, which adding to a sorted list ignores.
class FirstAppearances {
public:
    explicit FirstAppearances(std::vector<QString>& into) : into_(into) {}
    void Add(const QString& value) {
        if (seen_.insert(value.constData()).second) into_.push_back(value);
    }

private:
    std::vector<QString>& into_;
    std::unordered_set<const QChar*> seen_;
};

}  // namespace

void ReadDocumentRows(Dataset& rows, DocumentBatch& batch, const std::function<bool()>& stop) {
    try {
        if (rows.Eof()) return;
        DocumentReader reader(rows);
        FirstAppearances places(batch.places), issuers(batch.issuers);
        const DatasetField placeField = rows.FieldByName(QStringLiteral("DOK_MIEJSCE"));
        const DatasetField issuerField = rows.FieldByName(QStringLiteral("DOK_WYSTAWCA"));
        for (; !rows.Eof(); rows.Next()) {
            if (stop && stop()) return;
            // Before the row is read: SQLite may tell a blob read as text
            // for a text from then on.
            if (batch.keepStoredValues) {
                batch.storedPlaces.Add(placeField);
                batch.storedIssuers.Add(issuerField);
            }
            batch.documents.push_back(reader.Read());
            const _DA_Item& document = batch.documents.back();
            places.Add(document.DocPlace);
            issuers.Add(document.DocIssuer);
        }
    } catch (...) {
        batch.error = std::current_exception();
        try {
            batch.unreadableId = rows.FieldByName(QStringLiteral("ID")).AsString();
            if (batch.unreadableId.isNull()) batch.unreadableId = QLatin1String("");
        } catch (const std::exception&) {
            // The ID itself cannot be read (or the rows are closed).
        }
    }
}
