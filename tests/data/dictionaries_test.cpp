/*
 * Checks the three dictionary lists, persons (_DA_Osoby), objects (_DA_Obiekty) and categories
 * (_DA_Kategorie), using small records made by Person, Object and Category. The checks cover a
 * person's display text, the locale-aware and case-significant sort of each list against its own
 * Less order and CompareText, and lookups by ID through FindById, NameById, DeleteById and
 * KeywordsById after adds, sorts, deletes and in-place edits of the ID. FillListView is checked
 * through FakeRows, a ListRowSink that records each row it is given and each selection, so the
 * tests can see the filter, the row numbering, the columns shown and which row gets selected.
 */
#include "data/archive_objects.h"
#include "data/categories.h"
#include "data/persons.h"
#include "platform/text_compare.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records what a list view would show.
class FakeRows : public ListRowSink {
public:
    // One AddRow call: the column texts and the record pointer that were handed over.
    struct Row {
        QStringList subItems;
        P_Object* record;
    };

    int AddRow(const QStringList& subItems, P_Object* record) override {
        rows.push_back({subItems, record});
        // The returned index counts every row added so far, including any added by the test
        // itself, so a selection of a later row shows up shifted by the number of earlier rows.
        return static_cast<int>(rows.size()) - 1;
    }
    void SelectAndShowRow(int row) override { selected.push_back(row); }

    std::vector<Row> rows;
    std::vector<int> selected;  // every call, so a second one would show
};

// Company defaults to 0 and the company name to empty, so a call without them makes a plain
// person.
_DA_Osoba Person(const char* id, const char* surname, const char* firstName, int company = 0,
                 const char* companyName = "") {
    _DA_Osoba person;
    person.Id = QString::fromUtf8(id);
    person.Surname = QString::fromUtf8(surname);
    person.FirstName = QString::fromUtf8(firstName);
    person.Company = company;
    person.CompanyName = QString::fromUtf8(companyName);
    return person;
}

_DA_Obiekt Object(const char* id, const char* name, const char* type = "", const char* address = "") {
    _DA_Obiekt object;
    object.Id = QString::fromUtf8(id);
    object.Name = QString::fromUtf8(name);
    object.Type = QString::fromUtf8(type);
    object.Address = QString::fromUtf8(address);
    return object;
}

_DA_Kategoria Category(const char* id, const char* name, const char* keywords = "") {
    _DA_Kategoria category;
    category.Id = QString::fromUtf8(id);
    category.Name = QString::fromUtf8(name);
    category.Keywords = QString::fromUtf8(keywords);
    return category;
}

TEST(_DA_Osoba, DisplayTextIsCompanyNameOrSurnameAndFirstName) {
    struct Case {
        _DA_Osoba person;
        const char* text;
    };
    // Only Company 1 switches to the company name, with no fallback when that name is empty;
    // otherwise surname and first name are joined by one blank, with no blank when either is
    // empty. Case 7 shows the joined text is trimmed only at its ends: " Nowak\t" + " " + "Anna\n"
    // becomes "Nowak\t Anna".
    const Case cases[] = {
        {Person("{1}", "Kowalski", "Jan", 1, "Żabka Sp. z o.o."), "Żabka Sp. z o.o."},
        {Person("{2}", "Kowalski", "Jan", 1, ""), ""},
        {Person("{3}", "Kowalski", "Jan", 0, "Żabka"), "Kowalski Jan"},
        {Person("{4}", "", "Jan"), "Jan"},
        {Person("{5}", "Nowak", ""), "Nowak"},
        {Person("{6}", "", ""), ""},
        {Person("{7}", " Nowak\t", "Anna\n"), "Nowak\t Anna"},
        {Person("{8}", "Nowak", "Anna", 2, "Firma"), "Nowak Anna"},  // only 1 means a company
    };
    for (const Case& c : cases) EXPECT_EQ(c.person.DisplayText(), QString::fromUtf8(c.text)) << c.text;
    // A default person is not a company, and a default category has Status 1.
    const _DA_Osoba fresh;
    EXPECT_EQ(fresh.Company, 0);
    EXPECT_EQ(_DA_Kategoria().Status, 1);
}

TEST(DictionaryOrder, LocaleAwareWithLetterCaseSignificant) {
    _DA_Osoby persons;
    persons.Add(Person("{1}", "Łukasiewicz", "Jan"));
    persons.Add(Person("{2}", "", "", 1, "Lotos"));
    persons.Add(Person("{3}", "Zając", "Ewa"));
    persons.Add(Person("{4}", "lis", "Adam"));
    persons.Add(Person("{5}", "Żak", "Olga"));
    persons.Sort();
    QStringList names;
    for (int i = 0; i < persons.Count(); ++i) names << persons.Item(i)->DisplayText();
    // A company sorts by its name among the surnames; Ł falls after L and before Z, and Ż falls
    // after Z.
    EXPECT_EQ(names, QStringList({"lis Adam", "Lotos", "Łukasiewicz Jan", "Zając Ewa", "Żak Olga"}));

    _DA_Kategorie categories;
    for (const char* name : {"Umowy", "Auto", "auto", "Ćwiczenia", "Cło"}) categories.Add(Category("{}", name));
    categories.Sort();
    names.clear();
    for (int i = 0; i < categories.Count(); ++i) names << categories.Item(i)->Name;
    // With the same letters, lowercase "auto" comes before "Auto"; "Cło" comes before "Ćwiczenia"
    // because Ć is a letter of its own after C, which settles the order at the first letter.
    EXPECT_EQ(names, QStringList({"auto", "Auto", "Cło", "Ćwiczenia", "Umowy"}));

    _DA_Obiekty objects;
    for (const char* name : {"Łódź", "Dom", "Dom"}) objects.Add(Object("{}", name));
    objects.Sort();
    names.clear();
    for (int i = 0; i < objects.Count(); ++i) names << objects.Item(i)->Name;
    // Equal names are kept, and Ł sorts after D.
    EXPECT_EQ(names, QStringList({"Dom", "Dom", "Łódź"}));
}

// Sorting goes by collation keys made once per record: the order they give
// is each family's order (LessOsobaByName on display texts, LessObiektByName
// and LessKategoriaByName on names: CompareText), over texts that differ only
// in letter case, accents, blanks, digits or punctuation, equal ones and
// empty ones.
const char* const kHardNames[] = {"Ż",    "z",    "Z",    "ż",   "zz", "Zz",  "ź",   "",    " ",   "a",
                                  "A",    "ą",    "Ą",    "a-b", "ab", "a b", "a10", "a9",  "a09", "Łąka",
                                  "łąka", "Laka", "Łaka", "ß",   "ss", "é",   "e",   "E",   "ê",   "1",
                                  "10",   "9",    "-",    "_",   "~",  "Żak", "Zak", "Żak", "Żal", "żak"};

// Each neighbouring pair is checked twice: the family's Less must not rank the later record first,
// and CompareText must not rank the later display text higher. The count catches records that Sort
// lost or duplicated.
template <class List, class Less>
void ExpectSortedBy(List& list, Less less, int count) {
    list.Sort();
    ASSERT_EQ(list.Count(), count);
    for (int i = 1; i < list.Count(); ++i) {
        const auto& before = *list.Item(i - 1);
        const auto& after = *list.Item(i);
        EXPECT_FALSE(less(after, before))
            << before.DisplayText().toStdString() << " | " << after.DisplayText().toStdString();
        EXPECT_LE(CompareText(before.DisplayText(), after.DisplayText()), 0);
    }
}

TEST(DictionaryOrder, EachFamilySortsByItsOwnOrder) {
    _DA_Osoby persons;
    _DA_Obiekty objects;
    _DA_Kategorie categories;
    int id = 0;
    // The 40 hard names, each with three first parts, give 120 records per family; objects and
    // categories join both into one name, such as "a" + "Jan" = "aJan". The id counter ends at the
    // record count that ExpectSortedBy checks.
    for (const char* first : {"", "Jan", "jan"}) {
        for (const char* name : kHardNames) {
            const QByteArray key = QStringLiteral("{%1}").arg(++id).toUtf8();
            persons.Add(Person(key.constData(), name, first));
            const QByteArray joined = QByteArray(name) + first;
            objects.Add(Object(key.constData(), joined.constData()));
            categories.Add(Category(key.constData(), joined.constData()));
        }
    }
    ExpectSortedBy(persons, LessOsobaByName(), id);
    ExpectSortedBy(objects, LessObiektByName(), id);
    ExpectSortedBy(categories, LessKategoriaByName(), id);
}

TEST(DictionaryOrder, TheOrdersCompareTheFamiliesTexts) {
    // A company by its name, a person by surname and first name.
    EXPECT_TRUE(LessOsobaByName()(Person("{1}", "Zając", "Ewa", 1, "Agro"), Person("{2}", "Bąk", "Ola")));
    EXPECT_TRUE(LessOsobaByName()(Person("{1}", "lis", "Adam"), Person("{2}", "Lis", "Adam")));
    // Equal texts are not less than each other, so the order is strict.
    EXPECT_FALSE(LessOsobaByName()(Person("{1}", "Lis", "Adam"), Person("{2}", "Lis", "Adam")));
    // Objects compare by name only: "Łódź" comes before "Mieszkanie" even though its type "Żuraw"
    // would sort after "Auto".
    EXPECT_TRUE(LessObiektByName()(Object("{1}", "Łódź", "Żuraw"), Object("{2}", "Mieszkanie", "Auto")));
    // Categories compare by name only, and their keywords play no part.
    EXPECT_TRUE(LessKategoriaByName()(Category("{1}", "auto", "z"), Category("{2}", "Auto", "a")));
    EXPECT_FALSE(LessKategoriaByName()(Category("{1}", "Ćwiczenia"), Category("{2}", "Cło")));
}

TEST(DictionaryList, AddCopiesDeleteAndLookUpById) {
    _DA_Osoby persons;
    _DA_Osoba person = Person("{A}", "Nowak", "Anna");
    persons.Add(person);
    person.Surname = QStringLiteral("Zmieniona");  // the list holds its own copy
    persons.Add(Person("{B}", "Kowalski", "Jan"));
    // Add accepts a second record with an ID already in the list.
    persons.Add(Person("{A}", "Duplikat", "Id"));

    EXPECT_EQ(persons.FindById(QStringLiteral("{A}"))->Surname, "Nowak");  // the first with that ID
    EXPECT_EQ(persons.FindById(QStringLiteral("{a}")), nullptr);           // IDs compare exactly
    EXPECT_EQ(persons.FindById(QStringLiteral("{C}")), nullptr);

    // A missing ID gives false and leaves the list as it was.
    EXPECT_FALSE(persons.DeleteById(QStringLiteral("{C}")));
    EXPECT_EQ(persons.Count(), 3);
    // Only the first record with the ID, "Nowak", is removed; the duplicate "Duplikat" stays.
    EXPECT_TRUE(persons.DeleteById(QStringLiteral("{A}")));
    ASSERT_EQ(persons.Count(), 2);
    EXPECT_EQ(persons.Item(0)->Id, "{B}");
    EXPECT_EQ(persons.Item(1)->Surname, "Duplikat");

    // Delete by index moves the later records down by one.
    EXPECT_TRUE(persons.Delete(0));
    EXPECT_EQ(persons.Item(0)->Surname, "Duplikat");
    persons.Clear();
    EXPECT_EQ(persons.Count(), 0);

    _DA_Obiekty objects;
    objects.Add(Object("{O}", "Dom"));
    EXPECT_TRUE(objects.Delete(0));
    // The ID of a record removed by index is gone too, so DeleteById finds nothing.
    EXPECT_FALSE(objects.DeleteById(QStringLiteral("{O}")));
}

TEST(DictionaryList, LookupsFollowEveryChangeOfTheList) {
    _DA_Osoby persons;
    persons.Add(Person("{B}", "Kowalski", "Jan"));
    persons.Add(Person("{A}", "Nowak", "Anna"));
    EXPECT_EQ(persons.FindById(QStringLiteral("{A}"))->Surname, "Nowak");
    persons.Sort();  // Kowalski, Nowak: positions unchanged; then a record before them
    persons.Add(Person("{C}", "Adamska", "Ewa"));
    persons.Sort();
    // Sorting moved Adamska to position 0 and Nowak to position 2, yet both are still found by ID.
    EXPECT_EQ(persons.FindById(QStringLiteral("{A}"))->Surname, "Nowak");
    EXPECT_EQ(persons.FindById(QStringLiteral("{C}"))->Surname, "Adamska");
    // An Id changed in place through Item() is found under its new value only.
    persons.Item(0)->Id = QStringLiteral("{Z}");
    EXPECT_EQ(persons.FindById(QStringLiteral("{C}")), nullptr);
    EXPECT_EQ(persons.FindById(QStringLiteral("{Z}"))->Surname, "Adamska");
    EXPECT_EQ(persons.NameById(QStringLiteral("{B}"), QString()), "Kowalski Jan");
    EXPECT_TRUE(persons.DeleteById(QStringLiteral("{B}")));
    // Once its record is deleted, an ID with an empty default gives kDeletedEntryText.
    EXPECT_EQ(persons.NameById(QStringLiteral("{B}"), QString()), kDeletedEntryText);
    EXPECT_EQ(persons.NameById(QStringLiteral("{A}"), QString()), "Nowak Anna");
}

TEST(DictionaryList, NameByIdFallsBackToTheDefaultOrTheDeletedMark) {
    _DA_Osoby persons;
    persons.Add(Person("{P}", "Nowak", "Anna"));
    persons.Add(Person("{E}", "", ""));
    _DA_Obiekty objects;
    objects.Add(Object("{O}", "Mieszkanie"));
    _DA_Kategorie categories;
    categories.Add(Category("{K}", "Umowy"));
    categories.Add(Category("", "Bez ID"));

    struct Case {
        QString name;
        QString expected;
    };
    // For an ID that no record has, a non-empty default is returned as it stands, even a single
    // blank, and an empty default gives the deleted mark.
    const Case cases[] = {
        {persons.NameById("{P}", ""), "Nowak Anna"},
        {persons.NameById("{E}", "brak"), ""},  // a found record's text, even when empty
        {persons.NameById("{X}", ""), "~wpis usuniety~"},
        {persons.NameById("{X}", "brak"), "brak"},
        {persons.NameById("", ""), "~wpis usuniety~"},
        {objects.NameById("{O}", ""), "Mieszkanie"},
        {objects.NameById("{X}", ""), "~wpis usuniety~"},
        {categories.NameById("{K}", " "), "Umowy"},
        {categories.NameById("{X}", " "), " "},
        {categories.NameById("{X}", ""), "~wpis usuniety~"},
        {categories.NameById("", "brak"), ""},  // even though a category has an empty ID
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);
}

// A filter matches the start of the shown text regardless of letter case, also for "SAMOCHÓD"; a
// leading * matches anywhere and ? stands for one character, as in "?ar" for "Garaż". So "dom"
// finds only "Dom letniskowy", while "*dom" also finds "Garaż przy domu". An empty filter shows
// every record, and an empty ID selects nothing.
TEST(_DA_Obiekty, FillListViewFiltersFromTheStartAndNumbersShownRows) {
    _DA_Obiekty objects;
    objects.Add(Object("{1}", "Samochód osobowy", "Auto", "Kraków"));
    objects.Add(Object("{2}", "Mieszkanie", "", "Gdańsk"));
    objects.Add(Object("{3}", "Dom letniskowy"));
    objects.Add(Object("{4}", "Garaż przy domu"));

    struct Case {
        const char* filter;
        QStringList names;
    };
    const Case cases[] = {
        {"sam", {"Samochód osobowy"}},
        {"SAMOCHÓD", {"Samochód osobowy"}},
        {"*dom", {"Dom letniskowy", "Garaż przy domu"}},
        {"dom", {"Dom letniskowy"}},
        {"?ar", {"Garaż przy domu"}},
        {"", {"Samochód osobowy", "Mieszkanie", "Dom letniskowy", "Garaż przy domu"}},
        {"x", {}},
    };
    for (const Case& c : cases) {
        FakeRows view;
        objects.FillListView(view, QString::fromUtf8(c.filter), QString());
        QStringList names;
        for (std::size_t i = 0; i < view.rows.size(); ++i) {
            // The first column numbers the shown rows from 1, so the "*dom" case numbers its two
            // rows 1 and 2 even though they are the third and fourth records.
            EXPECT_EQ(view.rows[i].subItems.value(0), QString::number(i + 1)) << c.filter;
            names << view.rows[i].subItems.value(1);
        }
        EXPECT_EQ(names, c.names) << c.filter;
        EXPECT_TRUE(view.selected.empty());
    }

    FakeRows view;
    objects.FillListView(view, QStringLiteral("sam"), QString());
    ASSERT_EQ(view.rows.size(), 1u);
    // An object's row holds the number, the name and the address; its type "Auto" is not shown.
    EXPECT_EQ(view.rows[0].subItems, QStringList({"1", "Samochód osobowy", "Kraków"}));
    EXPECT_EQ(view.rows[0].record, objects.Item(0));  // the record inside the list, not a copy
}

TEST(_DA_Osoby, FillListViewShowsContactColumnsAndSelectsTheGivenRecord) {
    _DA_Osoby persons;
    persons.Add(Person("{1}", "Nowak", "Anna"));
    _DA_Osoba company = Person("{2}", "", "", 1, "Żabka");
    company.Phone = QStringLiteral("123");
    company.Email = QStringLiteral("biuro@zabka.pl");
    company.Address = QStringLiteral("Poznań");
    persons.Add(company);

    FakeRows view;
    // "ż" matches "Żabka" regardless of case and hides Anna; a person's row shows the display
    // text, then phone, email and address. The record with ID "{2}" is shown, so its row is
    // selected exactly once.
    persons.FillListView(view, QStringLiteral("ż"), QStringLiteral("{2}"));
    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows[0].subItems, QStringList({"1", "Żabka", "123", "biuro@zabka.pl", "Poznań"}));
    EXPECT_EQ(view.rows[0].record, persons.Item(1));
    EXPECT_EQ(view.selected, std::vector<int>{0});
}

TEST(DictionaryList, FillListViewSelectsOnlyAShownRowWithTheId) {
    _DA_Kategorie categories;
    categories.Add(Category("{1}", "Umowy"));
    categories.Add(Category("{2}", "Faktury"));
    categories.Add(Category("{2}", "Fakty"));

    struct Case {
        const char* filter;
        const char* id;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {"", "{2}", {2}},                                                  // the last shown row with the ID
        {"faktu", "{2}", {0}}, {"fakty", "{2}", {0}}, {"umo", "{2}", {}},  // the record with the ID is hidden
        {"", "{9}", {}},                                                   // no record has the ID
        {"", "", {}},
    };
    for (const Case& c : cases) {
        FakeRows view;
        view.AddRow({QStringLiteral("wiersz z wcześniej")}, nullptr);  // rows already there keep their place
        categories.FillListView(view, QString::fromUtf8(c.filter), QString::fromUtf8(c.id));
        std::vector<int> expected;
        // Expected rows are shifted by one, because the selection uses the index AddRow returns,
        // and that index counts the row already in the view.
        for (int row : c.selected) expected.push_back(row + 1);
        EXPECT_EQ(view.selected, expected) << c.filter << " " << c.id;
    }

    FakeRows view;
    categories.FillListView(view, QString(), QString());
    // A category's row holds only its number and name.
    EXPECT_EQ(view.rows[1].subItems, QStringList({"2", "Faktury"}));
}

TEST(DictionaryList, CategoriesFilterOnTheNameOthersOnTheDisplayText) {
    // A person's filter text is the display text, so a company is found by
    // its company name and not by the surname it may still hold.
    _DA_Osoby persons;
    persons.Add(Person("{1}", "Kowalski", "Jan", 1, "Orlen"));
    FakeRows byCompany;
    persons.FillListView(byCompany, QStringLiteral("orl"), QString());
    FakeRows bySurname;
    persons.FillListView(bySurname, QStringLiteral("kow"), QString());
    // "orl" finds the company by its name, while "kow" misses even though Surname still holds
    // "Kowalski".
    EXPECT_EQ(byCompany.rows.size(), 1u);
    EXPECT_EQ(bySurname.rows.size(), 0u);
}

TEST(_DA_Obiekty, CollectTypesGivesDistinctNonEmptyTypesSorted) {
    _DA_Obiekty objects;
    for (const char* type : {"Mieszkanie", "Auto", "", "auto", "Łódź", "Lokal"}) objects.Add(Object("{}", "x", type));
    QStringList target = {"stara lista"};
    objects.CollectTypes(target);
    // The empty type is dropped and "Auto"/"auto" appear once; the result is sorted with Ł after L
    // and replaces the target's old contents.
    EXPECT_EQ(target, QStringList({"Auto", "Lokal", "Łódź", "Mieszkanie"}));

    _DA_Obiekty none;
    // A list with no objects clears the target.
    none.CollectTypes(target);
    EXPECT_TRUE(target.isEmpty());
}

TEST(_DA_Kategorie, KeywordsByIdOfTheFirstCategoryWithTheId) {
    _DA_Kategorie categories;
    categories.Add(Category("{K}", "Auto", "OC;AC;przegląd"));
    categories.Add(Category("{K}", "Drugi", "inne"));
    // The first category with the ID supplies the keywords; a missing or empty ID gives an empty
    // string.
    EXPECT_EQ(categories.KeywordsById(QStringLiteral("{K}")), "OC;AC;przegląd");
    EXPECT_EQ(categories.KeywordsById(QStringLiteral("{X}")), "");
    EXPECT_EQ(categories.KeywordsById(QString()), "");
}

}  // namespace
