/*
 * Tests how the archive model builds its flat list of filter entries from categories, persons and
 * objects, hands it to a tree view and writes an entry's path. BuildFilterTree numbers the entries
 * from 1 in list order, with each dictionary's records placed among the fixed groups and their
 * fixed children. Every record added therefore shifts the ids of all later entries.
 * FillFilterTreeView passes the entries to a FilterTreeSink between BeginUpdate and EndUpdate and
 * stores each returned handle in the entry's Node. The fixture works on the global model instance
 * and resets it after each test.
 */
#include "data/archive_model.h"
#include "data/filter_tree_sink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What a tree view would show: node texts, their data, pictures and parents.
class FakeTree : public FilterTreeSink {
public:
    struct Node {
        int parent;  // index of the parent node, -1 for a top-level one
        QString text;
        // The entry the node was added for; the fill test compares its caption and Node with the
        // node.
        _DA_Kategory* entry;
        int image;
    };

    // depth counts open updates and must be back at 0 once a fill ends.
    void BeginUpdate() override { ++depth; }
    void EndUpdate() override { --depth; }
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, _DA_Kategory* entry,
                             int imageIndex) override {
        EXPECT_GT(depth, 0) << "nodes are added inside an update";
        // Handles are 1-based node numbers.
        const int parentIndex = parent ? static_cast<int>(reinterpret_cast<quintptr>(parent)) - 1 : -1;
        nodes.push_back({parentIndex, text, entry, imageIndex});
        // Returning the new size gives node i the handle i + 1, so a null handle never stands for
        // a node.
        return reinterpret_cast<QTreeWidgetItem*>(static_cast<quintptr>(nodes.size()));
    }

    std::vector<Node> nodes;
    int depth = 0;
};

class FilterTreeTest : public ::testing::Test {
protected:
    void TearDown() override { ResetArchiveModel(); }

    // Tests change the global model directly, and TearDown resets it.
    _DA_Baza& model = gModelInstance;

    void AddCategory(const char* id, const char* name) {
        _DA_Kategoria category;
        category.Id = id;
        category.Name = QString::fromUtf8(name);
        model.Categories.Add(category);
    }
    void AddPerson(const char* id, const char* surname, const char* firstName) {
        _DA_Osoba person;
        person.Id = id;
        person.Surname = QString::fromUtf8(surname);
        person.FirstName = QString::fromUtf8(firstName);
        model.Persons.Add(person);
    }
    void AddObject(const char* id, const char* name) {
        _DA_Obiekt object;
        object.Id = id;
        object.Name = QString::fromUtf8(name);
        model.Objects.Add(object);
    }

    // "id parent level kind value caption" of every entry.
    std::vector<std::string> Entries() const {
        std::vector<std::string> lines;
        for (int i = 0; i < model.Tree.Count(); ++i) {
            const _DA_Kategory* e = model.Tree.Item(i);
            // An empty value leaves two blanks between kind and caption, as in "3 0 1 3
            // Kategoria".
            lines.push_back(QStringLiteral("%1 %2 %3 %4 %5 %6")
                                .arg(e->Id)
                                .arg(e->ParentId)
                                .arg(e->Level)
                                .arg(e->Kind)
                                .arg(e->Value, e->Caption)
                                .toStdString());
        }
        return lines;
    }
};

// Nine groups sit at level 1 with parent 0, each child sits at level 2 with its group's id as
// parent, and ids run from 1 to 30 in list order. The category, person and object groups start
// with a "*" entry and a "-" entry.
const std::vector<std::string> kEmptyTree = {
    "1 0 1 1 0 Wszystkie dokumenty",
    "2 0 1 2 0 Ulubione",
    "3 0 1 3  Kategoria",
    "4 3 2 3 * - dowolna kategoria -",
    "5 3 2 3 - - bez kategorii -",
    "6 0 1 4  Priorytet",
    "7 6 2 4 0 Wysoki",
    "8 6 2 4 1 Normalny",
    "9 6 2 4 2 Niski",
    "10 0 1 8  Pliki",
    "11 10 2 8 0 Tak",
    "12 10 2 8 1 Nie",
    "13 0 1 9  Zdjęcia/Skany",
    "14 13 2 9 0 Tak",
    "15 13 2 9 1 Nie",
    "16 0 1 5  Osoby",
    "17 16 2 5 * - dowolna osoba -",
    "18 16 2 5 - - bez osoby -",
    "19 0 1 6  Obiekty",
    "20 19 2 6 * - dowolny obiekt -",
    "21 19 2 6 - - bez obiektu -",
    "22 0 1 7  Ważność",
    "23 22 2 7 0 nie dotyczy",
    "24 22 2 7 1 ważne bezterminowo",
    "25 22 2 7 2 czasowe",
    "26 22 2 7 3 czasowe [po dacie ważności]",
    "27 22 2 7 4 czasowe [w dacie ważności]",
    "28 22 2 7 5 czasowe [30 dni do końca]",
    "29 22 2 7 6 czasowe [7 dni do końca]",
    "30 22 2 7 7 czasowe [1 dzień do końca]",
};

TEST_F(FilterTreeTest, EmptyDictionariesGiveThirtyEntries) {
    // With no records, only the fixed entries appear.
    model.BuildFilterTree();
    EXPECT_EQ(Entries(), kEmptyTree);
}

TEST_F(FilterTreeTest, RecordsGetEntriesInSortedOrderAndShiftLaterIds) {
    AddCategory("{KZ}", "Zdrowie");
    AddCategory("{KA}", "Auto");
    AddPerson("{P3}", "Żak", "Ewa");
    AddPerson("{P1}", "", "");  // an empty display text still gets an entry
    AddPerson("{P2}", "Adamski", "Jan");
    AddObject("{B1}", "Dom");
    // Categories sort by name and persons by "Surname FirstName", so {P1} with empty names comes
    // first.
    model.BuildFilterTree();

    // Two categories, three persons, one object: records inserted in sorted
    // order, later ids shifted.
    const std::vector<std::string> expected = {
        "1 0 1 1 0 Wszystkie dokumenty",
        "2 0 1 2 0 Ulubione",
        "3 0 1 3  Kategoria",
        "4 3 2 3 * - dowolna kategoria -",
        "5 3 2 3 - - bez kategorii -",
        "6 3 2 3 {KA} Auto",
        "7 3 2 3 {KZ} Zdrowie",
        "8 0 1 4  Priorytet",
        "9 8 2 4 0 Wysoki",
        "10 8 2 4 1 Normalny",
        "11 8 2 4 2 Niski",
        "12 0 1 8  Pliki",
        "13 12 2 8 0 Tak",
        "14 12 2 8 1 Nie",
        "15 0 1 9  Zdjęcia/Skany",
        "16 15 2 9 0 Tak",
        "17 15 2 9 1 Nie",
        "18 0 1 5  Osoby",
        "19 18 2 5 * - dowolna osoba -",
        "20 18 2 5 - - bez osoby -",
        "21 18 2 5 {P1} ",
        "22 18 2 5 {P2} Adamski Jan",
        "23 18 2 5 {P3} Żak Ewa",
        "24 0 1 6  Obiekty",
        "25 24 2 6 * - dowolny obiekt -",
        "26 24 2 6 - - bez obiektu -",
        "27 24 2 6 {B1} Dom",
        "28 0 1 7  Ważność",
        "29 28 2 7 0 nie dotyczy",
        "30 28 2 7 1 ważne bezterminowo",
        "31 28 2 7 2 czasowe",
        "32 28 2 7 3 czasowe [po dacie ważności]",
        "33 28 2 7 4 czasowe [w dacie ważności]",
        "34 28 2 7 5 czasowe [30 dni do końca]",
        "35 28 2 7 6 czasowe [7 dni do końca]",
        "36 28 2 7 7 czasowe [1 dzień do końca]",
    };
    EXPECT_EQ(Entries(), expected);

    // The dictionaries stay sorted.
    EXPECT_EQ(model.Categories.Item(0)->Id, "{KA}");
    EXPECT_EQ(model.Persons.Item(0)->Id, "{P1}");
    EXPECT_EQ(model.Persons.Item(2)->Id, "{P3}");

    // One more category moves every group from "Priorytet" on by one; a
    // person's entry changes its id and keeps its value.
    AddCategory("{KB}", "Bank");
    // Bank sorts before Auto and takes id 6, so Priorytet moves from 8 to 9, Osoby from 18 to 19,
    // {P2} from 22 to 23 and Ważność from 28 to 29, for 37 entries in all.
    model.BuildFilterTree();
    EXPECT_EQ(model.Tree.Count(), 37);
    EXPECT_EQ(model.Tree.FindById(9)->Caption, "Priorytet");
    EXPECT_EQ(model.Tree.FindById(19)->Caption, "Osoby");
    EXPECT_EQ(model.Tree.FindById(23)->Value, "{P2}");
    EXPECT_EQ(model.Tree.FindById(29)->Caption, "Ważność");
}

TEST_F(FilterTreeTest, ListLookups) {
    model.BuildFilterTree();
    // Ids run from 1 to 30 here, so 0 and 31 find nothing, and id 22 sits at index 21.
    EXPECT_EQ(model.Tree.FindById(0), nullptr);
    EXPECT_EQ(model.Tree.FindById(31), nullptr);
    EXPECT_EQ(model.Tree.FindById(22), model.Tree.Item(21));
    // ChildCount(0) counts the nine groups; Ulubione has no children and Ważność has eight.
    EXPECT_EQ(model.Tree.ChildCount(0), 9);
    EXPECT_EQ(model.Tree.ChildCount(2), 0);
    EXPECT_EQ(model.Tree.ChildCount(22), 8);
    // NodeCaption adds one blank after the caption, and Node stays null until a fill.
    EXPECT_EQ(model.Tree.Item(0)->NodeCaption(), "Wszystkie dokumenty ");
    EXPECT_EQ(model.Tree.Item(0)->Node, nullptr);
}

TEST_F(FilterTreeTest, FillShowsGroupsWithTheirPicturesAndEntriesUnderThem) {
    AddCategory("{K}", "Auto");
    AddPerson("{P}", "Nowak", "Anna");
    model.BuildFilterTree();
    FakeTree view;
    // A null parent with id 0 fills the whole tree, with the groups at the top.
    model.FillFilterTreeView(view, nullptr, 0);
    EXPECT_EQ(view.depth, 0);
    ASSERT_EQ(static_cast<int>(view.nodes.size()), model.Tree.Count());

    std::vector<int> groupImages;
    for (size_t i = 0; i < view.nodes.size(); ++i) {
        const FakeTree::Node& node = view.nodes[i];
        // Each text ends in exactly one blank, the one NodeCaption adds.
        EXPECT_TRUE(node.text.endsWith(' ') && !node.text.endsWith("  ")) << node.text.toStdString();
        EXPECT_EQ(node.text, node.entry->NodeCaption());
        // The entry points at its node, and an entry sits under its group's node.
        EXPECT_EQ(reinterpret_cast<quintptr>(node.entry->Node), i + 1);
        if (node.parent < 0) {
            groupImages.push_back(node.image);
        } else {
            // Every child node gets picture 10, while the groups' pictures are collected in list
            // order.
            EXPECT_EQ(node.image, 10);
            EXPECT_EQ(view.nodes[node.parent].entry->Id, node.entry->ParentId);
        }
    }
    // One picture per group in the groups' order; the two Tak/Nie groups share one.
    EXPECT_EQ(groupImages, std::vector<int>({1, 2, 4, 5, 16, 16, 8, 7, 6}));

    // A fill under a node adds only that entry's children.
    FakeTree part;
    // Handle 5 decodes in the fake as node number 5, so nodes added under it get parent index 4.
    auto* under = reinterpret_cast<QTreeWidgetItem*>(quintptr{5});
    model.FillFilterTreeView(part, under, 7);  // "Priorytet" with one category before it
    ASSERT_EQ(part.nodes.size(), 3u);
    EXPECT_EQ(part.nodes[0].parent, 4);
    EXPECT_EQ(part.nodes[2].text, "Niski ");
}

TEST_F(FilterTreeTest, PathTexts) {
    AddCategory("{K}", "Auto");
    model.BuildFilterTree();
    // The separator keeps its leading blank, and FilterPathText adds the one after it.
    const QString separator = " |";
    struct Case {
        int id;
        const char* plain;
        const char* html;
    };
    // Entry 8 is Wysoki under Priorytet, which has id 7 here because of the one category. The HTML
    // form starts with an open_0 link and gives the group a link with its own id and a picture.
    // Ulubione, a group without children, gets no link, and ids 99 and 0 give empty text.
    const Case cases[] = {
        {8, "Priorytet | Wysoki",
         "<a href=\"open_0\">[Wybierz]</a> | Priorytet <a href=\"open_7\"><IMG src=\"idx:0\"></a> | Wysoki"},
        {6, "Kategoria | Auto",
         "<a href=\"open_0\">[Wybierz]</a> | Kategoria <a href=\"open_3\"><IMG src=\"idx:0\"></a> | Auto"},
        {2, "Ulubione", "<a href=\"open_0\">[Wybierz]</a> | Ulubione"},
        {7, "Priorytet", "<a href=\"open_0\">[Wybierz]</a> | Priorytet <a href=\"open_7\"><IMG src=\"idx:0\"></a>"},
        {99, "", ""},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.FilterPathText(c.id, false, separator), QString::fromUtf8(c.plain)) << c.id;
        EXPECT_EQ(model.FilterPathText(c.id, true, separator), QString::fromUtf8(c.html)) << c.id;
    }
    // Trailing blanks of the separator become exactly one.
    EXPECT_EQ(model.FilterPathText(8, false, " /   "), "Priorytet / Wysoki");
    // A separator with no trailing blank gets exactly one.
    EXPECT_EQ(model.FilterPathText(8, false, ">"), "Priorytet> Wysoki");
}

TEST_F(FilterTreeTest, ClearAllEmptiesRecordsAndKeepsTreeFoldersAndFilter) {
    // Records, a document, a sort key and a built tree are set up so that ClearAll can be checked
    // against each.
    model.FilesFolder = "/archiwum/DK_Files/";
    AddCategory("{K}", "Auto");
    AddPerson("{P}", "Nowak", "Anna");
    AddObject("{B}", "Dom");
    model.Documents.Add(_DA_Item());
    model.Documents.Sort();
    model.Documents.Filter.SortKey = 4;
    model.BuildFilterTree();
    const int entries = model.Tree.Count();

    // ClearAll empties the documents and the three dictionaries but keeps FilesFolder, the
    // document filter and the tree entries, even though the records those entries came from are
    // gone.
    model.ClearAll();
    EXPECT_EQ(model.Documents.Count(), 0);
    EXPECT_EQ(model.Documents.VisibleCount(), 0);
    EXPECT_EQ(model.Documents.Filter.SortKey, 4);
    EXPECT_EQ(model.Persons.Count() + model.Objects.Count() + model.Categories.Count(), 0);
    EXPECT_EQ(model.Tree.Count(), entries);
    EXPECT_EQ(model.FilesFolder, "/archiwum/DK_Files/");
}

}  // namespace
