/*
 * Builds a generated archive in memory, without a database. GenerateDictionaries fills the model's
 * persons, objects and categories; GenerateDocuments makes documents that refer to those entries'
 * IDs; FillGeneratedArchive runs the two in that order, builds each document's display texts and
 * adds it to the model. Each generating function seeds its own std::mt19937, and IDs come from
 * that generator too, so the same sizes and seed repeat the same output under a given standard
 * library, whose distributions may differ between implementations.
 */
#include "support/generated_archive.h"

#include "platform/dates.h"

#include <QDate>
#include <QStringList>

#include <random>

namespace {

const char* const kFirstNames[] = {"Jan", "Anna",  "Piotr",     "Katarzyna", "Tomasz", "Małgorzata", "Łukasz",
                                   "Ewa", "Paweł", "Agnieszka", "Michał",    "Zofia",  "Krzysztof",  "Żaneta"};
const char* const kSurnames[] = {"Nowak",       "Kowalski",  "Wiśniewski",  "Wójcik",   "Kowalczyk",  "Kamiński",
                                 "Lewandowski", "Zieliński", "Szymański",   "Woźniak",  "Dąbrowski",  "Kozłowski",
                                 "Jankowski",   "Mazur",     "Kwiatkowski", "Krawczyk", "Piotrowski", "Grabowski",
                                 "Nowakowski",  "Pawłowski", "Michalski",   "Król",     "Wieczorek",  "Jabłoński",
                                 "Żak",         "Ćwik",      "Łuczak",      "Śliwa"};
const char* const kCompanies[] = {"PZU SA",  "Orange Polska",   "PGE Obrót",      "Tauron",
                                  "mBank",   "ING Bank Śląski", "Urząd Skarbowy", "ZUS",
                                  "Allegro", "Media Expert",    "Żabka Polska"};
const char* const kDocumentWords[] = {
    "Faktura",    "VAT",       "umowa",         "najmu",     "polisa", "OC",         "AC",         "gwarancja",
    "rachunek",   "za",        "prąd",          "gaz",       "wodę",   "świadectwo", "pracy",      "akt",
    "notarialny", "paragon",   "zaświadczenie", "lekarskie", "wyciąg", "bankowy",    "deklaracja", "PIT-37",
    "decyzja",    "podatkowa", "protokół",      "odbioru",   "aneks",  "do"};
const char* const kCategories[] = {"Faktury",    "Umowy",   "Ubezpieczenia", "Zdrowie", "Samochód",
                                   "Mieszkanie", "Podatki", "Bank",          "Praca",   "Szkoła",
                                   "Gwarancje",  "Media",   "Urzędy"};
const char* const kObjectKinds[] = {"Mieszkanie", "Samochód", "Działka", "Dom", "Garaż", "Laptop", "Rower"};
const char* const kPlaces[] = {"Warszawa", "Kraków",   "Łódź",        "Wrocław",      "Poznań",
                               "Gdańsk",   "Szczecin", "Bydgoszcz",   "Lublin",       "Białystok",
                               "Katowice", "Gdynia",   "Częstochowa", "Radom",        "Toruń",
                               "Kielce",   "Rzeszów",  "Olsztyn",     "Zielona Góra", "Opole"};
const char* const kStreets[] = {"Polna",    "Leśna",  "Słoneczna", "Krótka",   "Szkolna",
                                "Ogrodowa", "Lipowa", "Łąkowa",    "Brzozowa", "Kościuszki"};

// N is deduced from the array and the draw runs from 0 to N-1; fromUtf8 decodes the letters
// outside ASCII in these lists.
template <std::size_t N>
QString Pick(std::mt19937& random, const char* const (&texts)[N]) {
    return QString::fromUtf8(texts[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)]);
}

// Both ends are included: Between(random, 2, 5) gives 2, 3, 4 or 5.
int Between(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// Six draws make one ID in braces: the first and last fill eight hex digits each, the four between
// are cut to 16 bits and fill four each, and %5 with %6 form the final twelve; a draw of 0x2b
// becomes 0000002B after zero padding and upper case.
QString GuidText(std::mt19937& random) {
    return QStringLiteral("{%1-%2-%3-%4-%5%6}")
        .arg(random(), 8, 16, QLatin1Char('0'))
        .arg(random() & 0xffff, 4, 16, QLatin1Char('0'))
        .arg(random() & 0xffff, 4, 16, QLatin1Char('0'))
        .arg(random() & 0xffff, 4, 16, QLatin1Char('0'))
        .arg(random() & 0xffff, 4, 16, QLatin1Char('0'))
        .arg(random(), 8, 16, QLatin1Char('0'))
        .toUpper();
}

// A fresh copy of the text, as a database read gives one.
QString Fresh(const QString& text) {
    // Building from the characters gives new storage, where a plain QString copy would share the
    // source's buffer.
    return QString(text.constData(), text.size());
}

// A negative count stands for a random count of 0 to 4; zero or more is used as given.
int CountOrRandom(std::mt19937& random, int count) {
    return count >= 0 ? count : Between(random, 0, 4);
}

P_DocFile GeneratedFile(std::mt19937& random, const QString& displayName, const char* extension) {
    P_DocFile file;
    file.DisplayName = displayName;
    file.DateText = ShortDateText(QDate(2005, 1, 1).addDays(Between(random, 0, 7000)));
    file.StoredName = GuidText(random) + QString::fromLatin1(extension);
    return file;
}

}  // namespace

void GenerateDictionaries(_DA_Baza& model, const GeneratedArchiveSize& size, unsigned seed) {
    std::mt19937 random(seed);
    // The lists are cleared first, so a second call replaces the dictionaries instead of adding to
    // them.
    model.Persons.Clear();
    model.Objects.Clear();
    model.Categories.Clear();
    for (int i = 0; i < size.persons; ++i) {
        _DA_Osoba person;
        person.Id = GuidText(random);
        // Every tenth person (index 0, 10, 20 and so on) is a company with only a company name;
        // the others get a surname and first name instead.
        if (i % 10 == 0) {
            person.Company = 1;
            person.CompanyName = Pick(random, kCompanies) + QStringLiteral(" %1").arg(i);
        } else {
            person.Surname = Pick(random, kSurnames);
            person.FirstName = Pick(random, kFirstNames);
        }
        person.Phone = QStringLiteral("+48 %1").arg(Between(random, 500000000, 799999999));
        person.Email = QStringLiteral("osoba%1@example.org").arg(i);
        model.Persons.Add(person);
    }
    for (int i = 0; i < size.objects; ++i) {
        _DA_Obiekt object;
        object.Id = GuidText(random);
        object.Type = Pick(random, kObjectKinds);
        object.Name = object.Type + QStringLiteral(" %1").arg(i);
        object.Address = QStringLiteral("ul. %1 %2, %3")
                             .arg(Pick(random, kStreets))
                             .arg(Between(random, 1, 120))
                             .arg(Pick(random, kPlaces));
        model.Objects.Add(object);
    }
    for (int i = 0; i < size.categories; ++i) {
        _DA_Kategoria category;
        category.Id = GuidText(random);
        category.Name = Pick(random, kCategories) + QStringLiteral(" %1").arg(i);
        category.Keywords = QStringLiteral("dom;praca;");
        model.Categories.Add(category);
    }
}

std::vector<_DA_Item> GenerateDocuments(const _DA_Baza& model, const GeneratedArchiveSize& size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<_DA_Item> documents;
    documents.reserve(size.documents);
    QStringList issuers;
    // The 200 issuer names take the generator's first draws, before any document; documents then
    // pick among them.
    for (int i = 0; i < 200; ++i) issuers << Pick(random, kCompanies) + QStringLiteral(" oddział %1").arg(i);
    const QDate firstDay(2000, 1, 1);

    for (int i = 0; i < size.documents; ++i) {
        _DA_Item document;
        document.Id = GuidText(random);
        QStringList words;
        for (int w = Between(random, 2, 5); w > 0; --w) words << Pick(random, kDocumentWords);
        // One name in four ends with a number from 1 to 500.
        if (Between(random, 0, 3) == 0) words << QString::number(Between(random, 1, 500));
        document.Name = words.join(QLatin1Char(' '));
        if (Between(random, 0, 9) == 0) document.Name = document.Name.toUpper();  // equal apart from case
        // The document date falls up to 9000 days after 2000-01-01, and the insert date, document
        // number, document date and validity date are all derived from it.
        const QDate date = firstDay.addDays(Between(random, 0, 9000));
        document.Date = ShortDateText(date);
        document.Priority = QString::number(Between(random, 0, 2));
        // One document in twenty has no insert date; the rest were inserted 0 to 60 days after the
        // document date, written as an ISO date.
        document.InsertDate =
            Between(random, 0, 19) == 0 ? QString() : IsoDateText(date.addDays(Between(random, 0, 60)));
        document.Favourite = Between(random, 0, 9) == 0 ? 1 : 0;
        for (int f = CountOrRandom(random, size.photosPerDocument); f > 0; --f)
            document.Photos.Add(GeneratedFile(random, QStringLiteral("skan %1").arg(f), ".jpg"));
        for (int f = CountOrRandom(random, size.filesPerDocument); f > 0; --f)
            document.Files.Add(GeneratedFile(random, document.Name.left(12) + QStringLiteral(" %1").arg(f), ".pdf"));
        // Each document gets personsPerDocument picks, possibly the same person twice; the Count
        // checks here and below skip references when a list is empty, where Between(0, -1) would
        // be an empty range, and skipping those draws also shifts every later document.
        for (int p = 0; p < size.personsPerDocument && model.Persons.Count() > 0; ++p)
            document.PersonIds.Add(Fresh(model.Persons.Item(Between(random, 0, model.Persons.Count() - 1))->Id));
        // One document in three, on average, refers to an object.
        if (model.Objects.Count() > 0 && Between(random, 0, 2) == 0)
            document.ObjectIds.Add(Fresh(model.Objects.Item(Between(random, 0, model.Objects.Count() - 1))->Id));
        if (model.Categories.Count() > 0) {
            document.Category1 = Fresh(model.Categories.Item(Between(random, 0, model.Categories.Count() - 1))->Id);
            // One document in four gets a second category, which may equal the first.
            if (Between(random, 0, 3) == 0)
                document.Category2 = Fresh(model.Categories.Item(Between(random, 0, model.Categories.Count() - 1))->Id);
        }
        // A number like "123/2007", its year taken from the document date.
        document.DocNumber = QStringLiteral("%1/%2").arg(Between(random, 1, 9999)).arg(date.year());
        document.DocDate = ShortDateText(date);
        document.DocPlace = Pick(random, kPlaces);
        document.DocIssuer = Fresh(issuers[Between(random, 0, static_cast<int>(issuers.size()) - 1)]);
        document.ValidityType = Between(random, 0, 2);
        // Type 2 expires 30 to 3650 days after the document date, kept as a day count from
        // DateToDays.
        if (document.ValidityType == 2) document.ValidityDate = DateToDays(date.addDays(Between(random, 30, 3650)));
        if (Between(random, 0, 4) == 0) document.Tags = QStringLiteral("dom;ważne;");
        // i % 40 keeps the binder numbers between 0 and 39.
        if (Between(random, 0, 4) == 0) document.Remarks = QStringLiteral("Oryginał w segregatorze nr %1.").arg(i % 40);
        documents.push_back(std::move(document));
    }
    return documents;
}

void FillGeneratedArchive(_DA_Baza& model, const GeneratedArchiveSize& size) {
    // gModel points at this model before anything is generated.
    gModel = &model;
    GenerateDictionaries(model, size);
    model.Documents.Clear();
    // Documents are made after the dictionaries, with the default seeds, so the IDs they refer to
    // exist; each document's display texts are built while the loop still holds it, and only then
    // is it moved into the list.
    for (_DA_Item& document : GenerateDocuments(model, size)) {
        document.BuildDisplayTexts();
        model.Documents.Add(std::move(document));
    }
}
