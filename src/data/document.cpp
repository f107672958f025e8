/*
 * Fills and serializes a document's data. The constructor and ResetForNext set defaults, and
 * AddFile copies a file into Photos or Files. BuildDisplayTexts, CategoryText and ValidityText
 * turn stored IDs and codes into shown text through gModel's dictionaries. FilesToText and
 * FilesFromText turn both file lists into one delimited text of four-item groups and back, and
 * IdListToText and IdListFromText do the same for the person and object ID lists.
 */
#include "data/document.h"

#include "data/archive_model.h"
#include "data/file_helpers.h"
#include "platform/dates.h"
#include "platform/delimited_text.h"
#include "platform/text_helpers.h"
#include "platform/text_pool.h"

#include <QDate>
#include <QFile>

namespace {

const QString kPhotoMarker = QStringLiteral("#ZDJ#");
const QString kFileMarker = QStringLiteral("#DOK#");
constexpr QChar kFilesDelimiter = QLatin1Char('$');
constexpr QChar kIdDelimiter = QLatin1Char(',');

// Each file gives four items: the marker, then "#" + name, "#" + date and "#" + stored name, so an
// empty field still makes the item "#". For example, photo "scan" with no date stored as "X.jpg"
// gives "#ZDJ#", "#scan", "#", "#X.jpg".
void AppendGroup(QStringList& items, const QString& marker, const P_DocFiles& files) {
    const QString hash = QStringLiteral("#");
    for (const P_DocFile& file : files.Items) {
        items << marker << hash + file.DisplayName << hash + file.DateText << hash + file.StoredName;
    }
}

}  // namespace

_DA_Item::_DA_Item() : Date(ShortDateText(Today())), Priority(QStringLiteral("1")) {
    AssignId(QString());
}

void _DA_Item::ResetForNext() {
    ValidityType = 0;
    Priority = QStringLiteral("1");
    Favourite = 0;
    Photos.Clear();
    Files.Clear();
    PersonIds.Clear();
    ObjectIds.Clear();
    AssignId(QString());
}

// The result tells the caller where the file went: 0 not copied, 1 Photos, 2 Files; the extension
// of path alone decides between 1 and 2.
int _DA_Item::AddFile(const QString& path, FailedCopies& failures) {
    std::optional<P_DocFile> file = NewAttachedFile(path, failures);
    if (!file) return 0;
    if (IsImageFileName(path)) {
        Photos.Add(std::move(*file));
        return 1;
    }
    Files.Add(std::move(*file));
    return 2;
}

void _DA_Item::DeleteStoredFiles() const {
    Photos.DeleteStoredFiles();
    Files.DeleteStoredFiles();
}

void _DA_Item::BuildDisplayTexts() {
    const QString separator = QStringLiteral(" | ");
    PersonsText.clear();
    for (const QString& id : PersonIds.Ids) {
        // Names are joined in the order the IDs stand in the list, with the empty string as
        // NameById's fallback.
        PersonsText = JoinWithSeparator(PersonsText, gModel->Persons.NameById(id, QString()), separator);
    }
    ObjectsText.clear();
    for (const QString& id : ObjectIds.Ids) {
        ObjectsText = JoinWithSeparator(ObjectsText, gModel->Objects.NameById(id, QString()), separator);
    }
}

QString _DA_Item::CategoryText(int kind) const {
    const QString blank = QStringLiteral(" ");
    // The fallback is a single blank, which TrimBlanks turns into "", so an empty or unknown
    // category ID gives empty text.
    const QString name1 = TrimBlanks(gModel->Categories.NameById(Category1, blank));
    const QString name2 = TrimBlanks(gModel->Categories.NameById(Category2, blank));
    if (kind == 1) return name1;
    if (kind == 2) return name2;
    return JoinCategoryTexts(name1, name2);
}

QString _DA_Item::JoinCategoryTexts(const QString& first, const QString& second) {
    // When either side is empty the other is returned alone, so "Umowy" with "" gives "Umowy" and
    // not "Umowy | ".
    if (first.isEmpty() || second.isEmpty()) return first + second;
    return first + QStringLiteral(" | ") + second;
}

QString _DA_Item::ValidityText(int form) const {
    const bool longForm = form == 1;
    // Any ValidityType other than 0, 1 or 2 gives "" in both forms.
    switch (ValidityType) {
        case 0:
            return longForm ? QStringLiteral("nie dotyczy") : QStringLiteral("nd.");
        case 1:
            return longForm ? QStringLiteral("ważny bezterminowo") : QStringLiteral("~");
        case 2: {
            const QString date = ShortDateTextFromDays(ValidityDate);
            return longForm ? QStringLiteral("ważny do dnia: ") + date + QStringLiteral(" r.") : date;
        }
        default:
            return QString();
    }
}

QString _DA_Item::FilesToText() const {
    QStringList items;
    AppendGroup(items, kPhotoMarker, Photos);
    AppendGroup(items, kFileMarker, Files);
    return JoinQuotedItems(items, kFilesDelimiter);
}

void _DA_Item::FilesFromText(const QString& text, TextPool* sharedTexts) {
    Photos.Clear();
    Files.Clear();
    if (text.isEmpty()) return;
    // Items come in groups of four: marker, then display name, date text and
    // stored name, each without its first character. A group whose marker
    // is unknown is skipped; one cut short keeps its missing fields empty.
    P_DocFiles* list = nullptr;
    P_DocFile file;
    qsizetype position = 0;
    // Drops the leading "#" that AppendGroup adds; an item of one character or less gives "".
    const auto afterFirst = [](QStringView item) { return item.size() > 1 ? item.sliced(1).toString() : QString(); };
    const auto sharedAfterFirst = [&](QStringView item) {
        return sharedTexts != nullptr && item.size() > 1 ? sharedTexts->Text(item.sliced(1)) : afterFirst(item);
    };
    ForEachQuotedItem(text, kFilesDelimiter, [&](QStringView item) {
        switch (position++ % 4) {
            case 0:
                list = item == kPhotoMarker ? &Photos : item == kFileMarker ? &Files : nullptr;
                file = P_DocFile();
                break;
            case 1:
                if (list) file.DisplayName = sharedAfterFirst(item);
                break;
            case 2:
                if (list) file.DateText = sharedAfterFirst(item);
                break;
            default:
                if (list) {
                    // Stored names skip the pool: each is a fresh GUID text, while names and dates
                    // repeat over documents.
                    file.SetFromPath(afterFirst(item), false);
                    list->Add(std::move(file));
                    // Reset so that the check after the loop does not add this completed file a
                    // second time.
                    list = nullptr;
                }
                break;
        }
    });
    if (list) list->Add(std::move(file));  // the last group was cut short
}

QString _DA_Item::IdListToText(int kind) const {
    const P_ListaID* list = kind == 1 ? &PersonIds : kind == 2 ? &ObjectIds : nullptr;
    if (!list) return QString();
    QString text;
    // Every ID is followed by a comma, the last one too: "{A}" and "{B}" give "{A},{B},".
    for (const QString& id : list->Ids) text += id + kIdDelimiter;
    return text;
}

void _DA_Item::IdListFromText(int kind, const QString& text) {
    P_ListaID* list = IdList(kind);
    if (!list) return;
    list->Clear();
    if (text.isEmpty()) return;
    for (const QString& item : SplitQuotedItems(text, kIdDelimiter)) {
        // Items of one character or less, such as an empty one, are dropped; the rest are trimmed
        // before they are added.
        if (item.size() > 1) list->Add(TrimBlanks(item));
    }
}

P_ListaID* _DA_Item::IdList(int kind) {
    return kind == 1 ? &PersonIds : kind == 2 ? &ObjectIds : nullptr;
}
