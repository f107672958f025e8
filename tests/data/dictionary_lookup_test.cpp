#include "data/persons.h"

#include <gtest/gtest.h>

namespace {

_DA_Osoba Person(const char* id, const char* surname) {
    _DA_Osoba person;
    person.Id = QString::fromUtf8(id);
    person.Surname = QString::fromUtf8(surname);
    return person;
}

// Lookups by ID stay exact however the list changed since the last one.
TEST(DictionaryLookup, FirstRecordWithTheIdAfterEveryKindOfChange) {
    _DA_Osoby persons;
    persons.Add(Person("{B}", "Nowak"));
    persons.Add(Person("{A}", "Kowalski"));
    persons.Add(Person("{B}", "Adamski"));  // a second record with the ID
    EXPECT_EQ(persons.NameById("{B}", ""), "Nowak");
    EXPECT_EQ(persons.NameById("{A}", ""), "Kowalski");

    persons.Sort();  // Adamski, Kowalski, Nowak
    EXPECT_EQ(persons.NameById("{B}", ""), "Adamski");

    persons.Delete(0);
    EXPECT_EQ(persons.NameById("{B}", ""), "Nowak");

    // A record edited through its pointer is found under its new ID only.
    persons.Item(0)->Id = "{C}";
    EXPECT_EQ(persons.NameById("{C}", ""), "Kowalski");
    EXPECT_EQ(persons.NameById("{A}", ""), "~wpis usuniety~");
    persons.Item(1)->Id = "{A}";
    EXPECT_EQ(persons.FindById("{A}"), persons.Item(1));
    EXPECT_EQ(persons.FindById("{B}"), nullptr);

    persons.Add(Person("{D}", "Żak"));
    EXPECT_EQ(persons.FindById("{D}"), persons.Item(2));
    EXPECT_TRUE(persons.DeleteById("{D}"));
    EXPECT_EQ(persons.FindById("{D}"), nullptr);
    persons.Clear();
    EXPECT_EQ(persons.FindById("{A}"), nullptr);
}

}  // namespace
