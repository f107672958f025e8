/*
 * Exercises the document list. Add gives an id to a document that has none, collects issuers and
 * places into sorted lists and shares repeated texts, while only Sort builds the visible order
 * that VisibleItem reads. Each sort test loads documents into a fresh list, sets Filter.SortKey
 * and Filter.Ascending, calls Sort and compares VisibleIds with the expected order. The descending
 * order is checked as the exact reverse of the ascending one. Before each sort test the fixture
 * adds two categories to the global model, where key 2 finds category names, and afterwards it
 * resets the model. The two large tests compare the list with a reference order built from
 * DocumentSortKeyText and CompareTextIgnoreCase.
 */
#include "data/documents.h"
#include "data/archive_model.h"
#include "data/document_sort.h"
#include "data/document_sort_key.h"
#include "platform/dates.h"
#include "platform/text_compare.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a document with only Id and Name set; an empty id makes Add give the document a new one.
_DA_Item Document(const char* id, const char* name) {
    _DA_Item item;
    item.Id = QString::fromUtf8(id);
    item.Name = QString::fromUtf8(name);
    return item;
}

// Reads the Ids in visible order, so the result stays empty until Sort has built that order.
std::vector<std::string> VisibleIds(_DA_Items& items) {
    std::vector<std::string> ids;
    for (int i = 0; i < items.VisibleCount(); ++i) ids.push_back(items.VisibleItem(i)->Id.toStdString());
    return ids;
}

// Takes the vector by value, so the caller's ascending order is left as it is for the descending
// check.
std::vector<std::string> Reversed(std::vector<std::string> ids) {
    std::reverse(ids.begin(), ids.end());
    return ids;
}

TEST(_DA_Items, StartsEmptyWithTheInitialFilter) {
    const _DA_Items items;
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.VisibleCount(), 0);
    EXPECT_EQ(items.Filter.Kind, 1);
    EXPECT_EQ(items.Filter.Value, "");
    EXPECT_EQ(items.Filter.SearchText, "");
    EXPECT_EQ(items.Filter.SortKey, 1);
    EXPECT_TRUE(items.Filter.Ascending);
    // Neither sorted list holds an entry before the first Add, not even the empty text.
    EXPECT_EQ(items.Issuers.Count() + items.Places.Count(), 0);
}

TEST(_DA_Items, AddCollectsIssuersAndPlacesAndClearKeepsThem) {
    _DA_Items items;
    _DA_Item first = Document("{1}", "a");
    first.DocIssuer = "Urząd Skarbowy";
    first.DocPlace = "Łódź";
    EXPECT_EQ(items.Add(first), "{1}");
    _DA_Item second = Document("", "b");
    second.DocIssuer = "urząd skarbowy";  // equal apart from case: the first stays
    second.DocPlace = "Kraków";
    const QString newId = items.Add(second);
    // An empty Id is replaced by a new one in braces, and Add returns that new Id.
    EXPECT_TRUE(newId.startsWith('{'));
    EXPECT_EQ(items.Item(1)->Id, newId);
    items.Add(Document("{3}", "c"));
    EXPECT_EQ(items.Issuers.Lines(), QStringList({"", "Urząd Skarbowy"}));  // the empty value counts too
    // Places are kept in collation order: the empty text that {3} brings comes first, then Kraków
    // before Łódź.
    EXPECT_EQ(items.Places.Lines(), QStringList({"", "Kraków", "Łódź"}));
    EXPECT_EQ(items.VisibleCount(), 0);  // Add leaves the order to Sort

    // A sort key other than the default and a built visible order show what Clear keeps: documents
    // and visible order go, while issuers, places and filter stay.
    items.Filter.SortKey = 3;
    items.Sort();
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.VisibleCount(), 0);
    EXPECT_EQ(items.Issuers.Count(), 2);
    EXPECT_EQ(items.Filter.SortKey, 3);
}

TEST(_DA_Items, RepeatedTextsAreStoredOnce) {
    _DA_Items items;
    for (int i = 0; i < 2; ++i) {
        _DA_Item item = Document("", "x");
        item.Category1 = QString::fromUtf8("{K1}");  // fresh copies, as a database read gives
        item.DocPlace = QString::fromUtf8("Łódź");
        item.PersonIds.Add(QString::fromUtf8("{P}"));
        P_DocFile file;
        file.DateText = QString::fromUtf8("05-03-2017");
        item.Files.Add(file);
        items.Add(item);
    }
    const _DA_Item& first = items.Items[0];
    const _DA_Item& second = items.Items[1];
    // Add pools equal texts, so both documents point at one buffer even though each text was built
    // on its own.
    EXPECT_EQ(first.Category1.constData(), second.Category1.constData());
    EXPECT_EQ(first.DocPlace.constData(), second.DocPlace.constData());
    EXPECT_EQ(first.PersonIds.Ids[0].constData(), second.PersonIds.Ids[0].constData());
    EXPECT_EQ(first.Files.Item(0)->DateText.constData(), second.Files.Item(0)->DateText.constData());
    // Ids are not pooled: both documents came with an empty Id and each got a new one of its own.
    EXPECT_NE(first.Id.constData(), second.Id.constData());

    // Still values: changing one leaves the other.
    items.Items[0].Category1 += "x";
    // QString copies on write, so appending to the first category detaches it and the second
    // document keeps the pooled text.
    EXPECT_EQ(items.Items[1].Category1, "{K1}");
}

TEST(_DA_Items, LookupsOutsideTheListGiveNull) {
    _DA_Items items;
    items.Add(Document("{1}", "a"));
    items.Add(Document("{2}", "b"));
    // Sort is needed here because VisibleItem(0) names a document only once the visible order
    // exists.
    items.Sort();
    // Indexes below zero or at the count give nullptr instead of failing.
    EXPECT_EQ(items.Item(-1), nullptr);
    EXPECT_EQ(items.Item(2), nullptr);
    EXPECT_EQ(items.VisibleItem(-1), nullptr);
    EXPECT_EQ(items.VisibleItem(items.VisibleCount()), nullptr);
    EXPECT_EQ(items.VisibleItem(0), items.Item(0));
}

TEST(_DA_Items, FindByIdGivesTheFirstDocumentWithTheId) {
    _DA_Items items;
    items.Add(Document("{1}", "first"));
    items.Add(Document("{2}", "x"));
    items.Add(Document("{1}", "second"));
    // Two documents share {1}, and the one added first is returned.
    EXPECT_EQ(items.FindById("{1}")->Name, "first");
    EXPECT_EQ(items.FindById("{2}"), items.Item(1));
    EXPECT_EQ(items.FindById("{3}"), nullptr);
    items.Add(Document("{AB}", "upper"));
    EXPECT_EQ(items.FindById("{ab}"), nullptr);  // exact text

    // Documents edited in place are still found by their current Id.
    items.Items[0].Id = "{9}";
    // FindById reads each document's current Id, so after the first is renamed in place the third
    // is the only {1} left.
    EXPECT_EQ(items.FindById("{1}")->Name, "second");
    EXPECT_EQ(items.FindById("{9}")->Name, "first");
    items.Items[2].Id = "{0}";
    EXPECT_EQ(items.FindById("{1}"), nullptr);

    items.Clear();
    // Clear leaves nothing to find, and a document added afterwards is found by its own Id.
    EXPECT_EQ(items.FindById("{9}"), nullptr);
    items.Add(Document("{9}", "new"));
    EXPECT_EQ(items.FindById("{9}")->Name, "new");
}

// Every sort key orders as its key text under the locale's collation with
// letter case ignored; equal keys come later-loaded first ascending and in
// load order descending.
class DocumentSortTest : public ::testing::Test {
protected:
    // Sort key 2 turns category ids into names through the global model, so the fixture fills its
    // categories; {gone} in the tests has no entry there.
    void SetUp() override {
        gModel = &gModelInstance;
        _DA_Kategoria category;
        category.Id = "{KA}";
        category.Name = "Auto";
        gModel->Categories.Add(category);
        category.Id = "{KZ}";
        category.Name = "Zdrowie";
        gModel->Categories.Add(category);
    }
    // Resetting the model keeps one test's categories out of the next.
    void TearDown() override { ResetArchiveModel(); }

    // Loads the documents, sorts both ways and checks the orders.
    void ExpectOrder(int sortKey, const std::vector<_DA_Item>& documents, const std::vector<std::string>& ascending) {
        // Documents are added in vector order, which fixes the load order that breaks ties.
        _DA_Items items;
        for (const _DA_Item& document : documents) items.Add(document);
        items.Filter.SortKey = sortKey;
        items.Filter.Ascending = true;
        items.Sort();
        EXPECT_EQ(VisibleIds(items), ascending) << "key " << sortKey << " ascending";
        // Descending must be exactly the reverse of ascending, ties included.
        items.Filter.Ascending = false;
        items.Sort();
        EXPECT_EQ(VisibleIds(items), Reversed(ascending)) << "key " << sortKey << " descending";
    }
};

TEST_F(DocumentSortTest, ByNameEqualNamesIgnoringCaseComeLaterLoadedFirst) {
    // Trace: "" comes first, then aneks, then Lody before Łódź, then the three Umowa spellings as
    // one key with the last loaded {4} first, then Zeszyt.
    ExpectOrder(1,
                {Document("{1}", "Umowa"), Document("{2}", "Umowa"), Document("{3}", "aneks"), Document("{4}", "umowa"),
                 Document("{5}", "Łódź"), Document("{6}", "Lody"), Document("{7}", "Zeszyt"), Document("{8}", "")},
                {"{8}", "{3}", "{6}", "{5}", "{4}", "{2}", "{1}", "{7}"});
}

TEST_F(DocumentSortTest, ByCategoryThenName) {
    auto withCategories = [](const char* id, const char* name, const char* first, const char* second) {
        _DA_Item item = Document(id, name);
        item.Category1 = first;
        item.Category2 = second;
        return item;
    };
    // Keys: " b", "Auto a", "Auto | Zdrowie a" (before "Auto a": "|" sorts before
    // letters), "Zdrowie a", " B" (a deleted category gives ""), "Zdrowie A".
    ExpectOrder(2,
                {withCategories("{1}", "b", "", ""), withCategories("{2}", "a", "{KA}", ""),
                 withCategories("{3}", "a", "{KA}", "{KZ}"), withCategories("{4}", "a", "", "{KZ}"),
                 withCategories("{5}", "B", "{gone}", ""), withCategories("{6}", "A", "{gone}", "{KZ}")},
                {"{5}", "{1}", "{3}", "{2}", "{6}", "{4}"});
}

TEST_F(DocumentSortTest, ByPersonsOrObjectsTextThenName) {
    // Key 3 reads PersonsText and key 4 reads ObjectsText; the same data must give the same order
    // under both.
    for (int sortKey : {3, 4}) {
        auto withText = [sortKey](const char* id, const char* name, const char* text) {
            _DA_Item item = Document(id, name);
            (sortKey == 3 ? item.PersonsText : item.ObjectsText) = text;
            return item;
        };
        // {4} and {1} differ only in the case of text and name, so the later loaded {4} comes
        // first.
        ExpectOrder(sortKey,
                    {withText("{1}", "x", "Nowak"), withText("{2}", "a", "Żak"), withText("{3}", "b", ""),
                     withText("{4}", "X", "nowak"), withText("{5}", "a", "Nowak | Adam")},
                    {"{3}", "{5}", "{4}", "{1}", "{2}"});  // "|" sorts before letters
    }
}

TEST_F(DocumentSortTest, ByValidityWithoutFirstThenDatesThenWithoutEnd) {
    auto withValidity = [](const char* id, const char* name, int type, QDate date) {
        _DA_Item item = Document(id, name);
        item.ValidityType = type;
        item.ValidityDate = DateToDays(date);
        return item;
    };
    // Trace: type 0 comes first ({5} then {3}, the later first), then type 2 by date with 2009
    // before the two 2017 documents, then type 1, and type 7 last. The documents that are not type
    // 2 share one date, so it cannot order them.
    const QDate any(2020, 1, 1);
    // The name is not part of the key: documents of one validity keep the tie order.
    ExpectOrder(5,
                {withValidity("{1}", "b", 1, any), withValidity("{2}", "a", 2, QDate(2017, 3, 5)),
                 withValidity("{3}", "z", 0, any), withValidity("{4}", "a", 2, QDate(2009, 12, 31)),
                 withValidity("{5}", "a", 0, any), withValidity("{6}", "a", 7, any), withValidity("{7}", "a", 1, any),
                 withValidity("{8}", "a", 2, QDate(2017, 3, 5))},
                {"{5}", "{3}", "{4}", "{8}", "{2}", "{7}", "{1}", "{6}"});
}

TEST_F(DocumentSortTest, ByFileOrPhotoCountAsNumbersThenName) {
    for (int sortKey : {6, 7}) {
        auto withCount = [sortKey](const char* id, const char* name, int count) {
            _DA_Item item = Document(id, name);
            // Key 6 counts Files and key 7 counts Photos; empty P_DocFile entries are enough
            // because only the count is compared.
            for (int i = 0; i < count; ++i) (sortKey == 6 ? item.Files : item.Photos).Add(P_DocFile());
            return item;
        };
        // Ten sorts after nine, so counts order by value. Among the nines, {5} "a" and {4} "A" tie
        // and the later {5} comes first, then {2} "b".
        ExpectOrder(sortKey,
                    {withCount("{1}", "a", 10), withCount("{2}", "b", 9), withCount("{3}", "a", 0),
                     withCount("{4}", "A", 9), withCount("{5}", "a", 9)},
                    {"{3}", "{5}", "{4}", "{2}", "{1}"});
    }
}

TEST_F(DocumentSortTest, ByInsertDateThenNameWithoutDateFirst) {
    auto inserted = [](const char* id, const char* name, const char* date) {
        _DA_Item item = Document(id, name);
        item.InsertDate = date;
        return item;
    };
    // Documents without an insert date come first, {5} before {2} because their names tie; {1} and
    // {4} tie on both date and name.
    ExpectOrder(8,
                {inserted("{1}", "a", "2017-03-05"), inserted("{2}", "b", ""), inserted("{3}", "a", "2009-12-31"),
                 inserted("{4}", "a", "2017-03-05"), inserted("{5}", "B", "")},
                {"{5}", "{2}", "{3}", "{4}", "{1}"});
}

TEST_F(DocumentSortTest, EditedNamesSortByTheirNewTextOnTheNextSort) {
    // Key 5 is left out because its key has no name; with the other fields empty, every other key
    // orders by name alone.
    for (int sortKey : {1, 2, 3, 4, 6, 7, 8}) {
        _DA_Items items;
        // Names are set after Add, so Sort must read them from the documents: with the empty names
        // Add saw, the tie rule would give {3}, {2}, {1}.
        for (const char* id : {"{1}", "{2}", "{3}"}) items.Add(Document(id, ""));
        items.FindById("{1}")->Name = "alfa";
        items.FindById("{2}")->Name = "beta";
        items.FindById("{3}")->Name = "gamma";
        items.Filter.SortKey = sortKey;
        items.Sort();
        EXPECT_EQ(VisibleIds(items), (std::vector<std::string>{"{1}", "{2}", "{3}"})) << "key " << sortKey;

        items.FindById("{1}")->Name = "zeta";                  // a new text
        items.FindById("{3}")->Name[0] = QLatin1Char('A');     // the same text changed in place
        items.Sort();
        // Aamma, beta, zeta: a text changed in place must reorder just as surely as one that was
        // replaced.
        EXPECT_EQ(VisibleIds(items), (std::vector<std::string>{"{3}", "{2}", "{1}"})) << "key " << sortKey;

        items.Add(Document("{4}", "b"));
        items.Items.erase(items.Items.begin());  // every later document moves down one index
        items.Sort();
        // The remaining {2}, {3}, {4} order as Aamma, b, beta, whatever index each now has.
        EXPECT_EQ(VisibleIds(items), (std::vector<std::string>{"{3}", "{4}", "{2}"})) << "key " << sortKey;
    }
}

TEST_F(DocumentSortTest, LargeListsOrderAsThePlainComparisonDoes) {
    // Enough documents for the keys to be made in several slices; few
    // distinct names, so that many keys are equal.
    const char* const words[] = {"umowa", "Umowa", "UMOWA", "faktura", "Łódź", "lody", "aneks", "żuraw", "Zebra"};
    // Forty thousand documents. The step 7919 spreads the nine words: for i = 1, 7919 % 9 = 8
    // gives "Zebra" followed by "1".
    std::vector<_DA_Item> documents(40000);
    for (std::size_t i = 0; i < documents.size(); ++i) {
        documents[i].Name = QString::fromUtf8(words[(i * 7919) % 9]) + QString::number(i % 13);
        // Every fifth document has no insert date; the rest take day 00, 01 or 02, so many dates
        // tie.
        documents[i].InsertDate = i % 5 ? QStringLiteral("2017-03-0%1").arg(i % 3) : QString();
        for (std::size_t f = 0; f < i % 4; ++f) documents[i].Files.Add(P_DocFile());
        for (std::size_t f = 0; f < i % 11; ++f) documents[i].Photos.Add(P_DocFile());
        documents[i].ValidityType = static_cast<int>(i % 4);
        // Validity dates step by 40 days over 17 values, while the types cycle from 0 to 3.
        documents[i].ValidityDate = DateToDays(QDate(2017, 3, 5)) + static_cast<double>(i % 17) * 40;
    }
    auto expectPlainOrder = [&documents](int sortKey) {
        std::vector<QString> texts;
        for (const _DA_Item& document : documents) texts.push_back(DocumentSortKeyText(document, sortKey));
        std::vector<int> expected(documents.size());
        // Starting from reversed indexes and sorting stably puts the later loaded document first
        // among equal keys, which is the ascending tie rule.
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(expected.size() - 1 - i);
        std::stable_sort(expected.begin(), expected.end(),
                         [&texts](int a, int b) { return CompareTextIgnoreCase(texts[a], texts[b]) < 0; });
        // SortedDocumentOrder returns document indexes, and its descending result must equal the
        // reversed reference.
        EXPECT_EQ(SortedDocumentOrder(documents, sortKey, true), expected) << "key " << sortKey;
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(SortedDocumentOrder(documents, sortKey, false), expected) << "key " << sortKey;
    };
    // Keys 2, 3 and 4 are left out because these documents have no categories, persons or objects.
    for (int sortKey : {1, 5, 6, 7, 8}) expectPlainOrder(sortKey);
    // Dates not of the program's form still order as their text.
    documents[3].InsertDate = QStringLiteral("2017-3-5");
    documents[4].InsertDate = QStringLiteral("wczoraj");
    documents[6].ValidityDate = DateToDays(QDate(999, 1, 1));
    for (int sortKey : {5, 8}) expectPlainOrder(sortKey);
}

TEST_F(DocumentSortTest, KeptKeysOfJoinedTextsFollowEveryChangeOfTheirParts) {
    // Enough documents for the keys to be made in several slices.
    const char* const names[] = {"umowa", "Umowa", "faktura", "Łódź", "aneks", "żuraw"};
    const char* const persons[] = {"", "Nowak", "nowak | Adam", "Żak"};
    const char* const categories[][2] = {{"", ""}, {"{KA}", ""}, {"{KA}", "{KZ}"}, {"", "{KZ}"}, {"{gone}", ""}};
    _DA_Items items;
    // Twelve thousand documents; the steps 7919, 31 and 13 mix names, persons and categories so
    // that many keys repeat.
    for (int i = 0; i < 12000; ++i) {
        _DA_Item item = Document("", names[(i * 7919) % 6]);
        item.PersonsText = QString::fromUtf8(persons[(i * 31) % 4]);
        item.Category1 = QString::fromUtf8(categories[(i * 13) % 5][0]);
        item.Category2 = QString::fromUtf8(categories[(i * 13) % 5][1]);
        items.Add(item);
    }
    // This reference is compared with items.Order after Sort on the same list, so any key text the
    // list keeps from one call to the next is checked too.
    auto expectPlainOrder = [&items](int sortKey, const char* after) {
        std::vector<QString> texts;
        for (const _DA_Item& document : items.Items) texts.push_back(DocumentSortKeyText(document, sortKey));
        std::vector<int> expected(items.Items.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(expected.size() - 1 - i);
        std::stable_sort(expected.begin(), expected.end(),
                         [&texts](int a, int b) { return CompareTextIgnoreCase(texts[a], texts[b]) < 0; });
        items.Filter.SortKey = sortKey;
        items.Sort();
        EXPECT_EQ(items.Order, expected) << "key " << sortKey << " after " << after;
    };
    // Key 3 and then key 2, so that switching the key is part of what is checked.
    for (int sortKey : {3, 2}) expectPlainOrder(sortKey, "loading");

    gModel->Categories.FindById("{KA}")->Name = "Żuki";  // every text of the category changes
    expectPlainOrder(2, "a category renamed");
    expectPlainOrder(3, "another sort key");
    items.Items[5].PersonsText[0] = QLatin1Char('A');  // changed in place
    items.Items[6].PersonsText = "Kowal";
    items.Items[7].Name = "Ącki";
    expectPlainOrder(3, "persons and names changed");
    expectPlainOrder(2, "another sort key");
    // {KZ} replaces an empty first category and changes the joined category text of one document
    // only.
    items.Items[8].Category1 = "{KZ}";
    items.Items.erase(items.Items.begin() + 9);  // every later document moves down one index
    expectPlainOrder(2, "a category changed and a document removed");
    // Dropping the last 100 documents must shorten Order to match, with none of their indexes left
    // in it.
    items.Items.resize(items.Items.size() - 100);
    expectPlainOrder(2, "the last documents removed");
}

}  // namespace
