/*
 * Fills the database a data module is connected to with a generated archive, saving each record
 * through the module's own save calls inside one transaction. A Generator saves categories,
 * persons and objects first and keeps their IDs, which documents then draw on. Every random choice
 * comes from one generator with a fixed seed, taken in a fixed order, but validity dates are
 * counted from the day of the run. CreateGeneratedArchive copies the template database and
 * connects to it before generating.
 */
#include "support/archive_generator.h"

#include "data/archive_model.h"
#include "data/archive_object.h"
#include "data/baza_dm.h"
#include "data/category.h"
#include "data/document.h"
#include "data/person.h"
#include "platform/dates.h"
#include "platform/guid.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <vector>

namespace {

// Two of these words are also towns in kTowns, so those words turn up both in document names and
// in places.
const QStringList kNameWords = {
    "Faktura", "umowa", "najmu", "polisa", "ubezpieczenie", "OC", "AC", "samochodu", "mieszkania", "rachunek",
    "za", "prąd", "gaz", "wodę", "internet", "gwarancja", "pralki", "lodówki", "świadectwo", "pracy",
    "dyplom", "akt", "notarialny", "zakupu", "sprzedaży", "PIT", "zeznanie", "roczne", "ZUS", "składki",
    "paragon", "telewizora", "laptopa", "przegląd", "techniczny", "dowód", "rejestracyjny", "żłobek", "szkoła",
    "leasing", "kredyt", "hipoteczny", "aneks", "Łódź", "Gdańsk", "wniosek", "decyzja", "zaświadczenie"};
const QStringList kTowns = {"Warszawa", "Kraków", "Łódź", "Wrocław", "Poznań", "Gdańsk", "Szczecin", "Bydgoszcz",
                            "Lublin", "Białystok", "Katowice", "Gdynia", "Częstochowa", "Radom", "Toruń",
                            "Sosnowiec", "Kielce", "Rzeszów", "Gliwice", "Zabrze", "Olsztyn", "Bielsko-Biała"};
const QStringList kIssuers = {"Urząd Skarbowy", "PZU S.A.", "Warta", "Tauron", "PGNiG", "Orange", "Play",
                              "Bank Pekao", "mBank", "ING", "Notariusz", "Urząd Miasta", "ZUS", "MediaMarkt",
                              "RTV Euro AGD", "Allegro", "Ikea", "Castorama", "Stacja Kontroli Pojazdów"};
const QStringList kFirstNames = {"Jan", "Anna", "Piotr", "Katarzyna", "Paweł", "Małgorzata", "Tomasz", "Agnieszka",
                                 "Krzysztof", "Barbara", "Łukasz", "Żaneta", "Michał", "Ewa", "Grzegorz"};
const QStringList kSurnames = {"Nowak", "Kowalski", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamiński", "Lewandowski",
                               "Zieliński", "Szymański", "Woźniak", "Dąbrowski", "Kozłowski", "Jankowski", "Mazur"};
const QStringList kObjectTypes = {"samochód", "mieszkanie", "dom", "działka", "telefon", "komputer", "rower"};
const QStringList kTags = {"dom", "auto", "praca", "zdrowie", "podatki", "banki", "media", "gwarancje"};

class Generator {
public:
    // Holds the data module by reference, so the module must outlive the generator; the fixed seed
    // gives the same sequence of draws on each run.
    explicit Generator(TBazaDM& dm) : dm_(dm), random_(20161205) {}

    // Categories, persons and objects are saved before any document, because SaveDocument picks
    // among the IDs they leave in categories_, persons_ and objects_.
    void Run(const ArchiveSize& size) {
        dm_.RunQuery(QStringLiteral("begin"), false);
        for (int i = 0; i < size.categories; ++i) SaveCategory(i);
        for (int i = 0; i < size.persons; ++i) SavePerson(i);
        for (int i = 0; i < size.objects; ++i) SaveObject(i);
        // The update below runs after this loop, so it overrides the insert date of every saved
        // document: row 1 gets 2012-01-01 plus 7919 % 5000 = 2919 days, row 2 gets 15838 % 5000 =
        // 838 days, and every row lands 0 to 4999 days after the start.
        for (int i = 0; i < size.documents; ++i) SaveDocument(i);
        // Rows are inserted today; spread the insert dates over the years so
        // that date words find some of them.
        dm_.RunQuery(QStringLiteral("update DOK_ITEMS set DATE_INSERT = date('2012-01-01', '+' || ((rowid * 7919) % "
                                    "5000) || ' days')"),
                     false);
        // The saves and the date update, all opened by the begin above, take effect together here.
        dm_.RunQuery(QStringLiteral("commit"), false);
    }

private:
    const QString& Pick(const QStringList& list) { return list[random_.bounded(static_cast<int>(list.size()))]; }
    // bounded(100) gives 0 to 99, so Chance(30) holds for the 30 values 0 to 29.
    bool Chance(int percent) { return random_.bounded(100) < percent; }

    void SaveCategory(int i) {
        _DA_Kategoria category;
        category.AssignId(QString());
        category.Name = QStringLiteral("Kategoria %1 %2").arg(Pick(kNameWords)).arg(i);
        category.Keywords = Pick(kTags) + QLatin1Char(';') + Pick(kTags);
        dm_.SaveCategory(&category, true);
        categories_.push_back(category.Id);
    }

    // About three in ten persons are companies, and only those get a company name; the appended
    // index, as in "Nowak7", keeps every surname distinct, and i % 200 keeps house numbers between
    // 0 and 199.
    void SavePerson(int i) {
        _DA_Osoba person;
        person.AssignId(QString());
        person.Company = Chance(30) ? 1 : 0;
        if (person.Company == 1) person.CompanyName = Pick(kIssuers) + QStringLiteral(" oddział %1").arg(i);
        person.FirstName = Pick(kFirstNames);
        person.Surname = Pick(kSurnames) + QString::number(i);
        person.Address = QStringLiteral("ul. Długa %1, %2").arg(i % 200).arg(Pick(kTowns));
        person.Phone = QStringLiteral("+48 600 %1").arg(100000 + i);
        person.Email = QStringLiteral("osoba%1@example.org").arg(i);
        dm_.SavePerson(&person, true);
        persons_.push_back(person.Id);
    }

    void SaveObject(int i) {
        _DA_Obiekt object;
        object.AssignId(QString());
        object.Type = Pick(kObjectTypes);
        object.Name = QStringLiteral("%1 %2").arg(object.Type).arg(i);
        object.IdentNumber = QStringLiteral("ID-%1").arg(random_.generate());
        dm_.SaveObject(&object, true);
        objects_.push_back(object.Id);
    }

    // Attachments are numbered from 1, so a count of zero adds none; about half get a date up to
    // 2999 days after 2016-03-05 and the rest an empty date.
    void AddAttachments(P_DocFiles& list, int count, const char* extension) {
        for (int f = 0; f < count; ++f) {
            P_DocFile file;
            file.DisplayName = QStringLiteral("skan %1 %2").arg(Pick(kNameWords)).arg(f + 1);
            file.DateText = Chance(50) ? ShortDateText(QDate(2016, 3, 5).addDays(random_.bounded(3000))) : QString();
            file.StoredName = NewGuidString() + QLatin1String(extension);
            list.Add(std::move(file));
        }
    }

    // Each draw here shifts every later one, so adding, removing or reordering a draw changes all
    // documents that follow.
    void SaveDocument(int i) {
        _DA_Item item;
        QStringList name;
        for (int w = 2 + random_.bounded(4); w > 0; --w) name << Pick(kNameWords);
        item.Name = name.join(QLatin1Char(' '));
        item.Date = ShortDateText(QDate(2010, 1, 1).addDays(random_.bounded(5800)));
        item.Priority = QString::number(random_.bounded(3));
        // The two category slots are drawn independently, so a document may have neither, either,
        // or the same category twice.
        if (Chance(80)) item.Category1 = categories_[random_.bounded(static_cast<int>(categories_.size()))];
        if (Chance(20)) item.Category2 = categories_[random_.bounded(static_cast<int>(categories_.size()))];
        item.Favourite = Chance(10) ? 1 : 0;
        item.DocNumber = QStringLiteral("%1/%2/2016").arg(i).arg(random_.bounded(1000));
        item.DocDate = item.Date;
        item.DocPlace = Pick(kTowns);
        item.DocIssuer = Pick(kIssuers);
        item.ValidityType = random_.bounded(3);
        // Only validity type 2 gets a date: bounded(1500) - 750 gives -750 to 749 days around the
        // day of the run, so these dates differ from run to run.
        if (item.ValidityType == 2) item.ValidityDate = DateToDays(QDate::currentDate().addDays(random_.bounded(1500) - 750));
        item.Tags = Pick(kTags) + QLatin1Char(';') + Pick(kTags);
        if (Chance(40)) item.Remarks = QStringLiteral("Uwagi do dokumentu: ") + name.join(QStringLiteral(", ")).repeated(3);
        if (Chance(20)) {
            item.CustomLabels[0] = QStringLiteral("Numer klienta");
            item.CustomValues[0] = QString::number(random_.generate());
        }
        // Picks repeat freely, so one to three picks may name the same person more than once;
        // objects likewise with one or two picks.
        if (Chance(70))
            for (int p = 1 + random_.bounded(3); p > 0; --p)
                item.PersonIds.Add(persons_[random_.bounded(static_cast<int>(persons_.size()))]);
        if (Chance(50))
            for (int o = 1 + random_.bounded(2); o > 0; --o)
                item.ObjectIds.Add(objects_[random_.bounded(static_cast<int>(objects_.size()))]);
        AddAttachments(item.Photos, random_.bounded(5), ".jpg");
        AddAttachments(item.Files, random_.bounded(4), ".pdf");
        if (item.Photos.Count() > 0) item.SetPhoto(item.Photos.Items.front().StoredName);
        dm_.SaveDocument(&item);
    }

    TBazaDM& dm_;
    QRandomGenerator random_;
    std::vector<QString> categories_, persons_, objects_;
};

}  // namespace

void GenerateArchive(TBazaDM& dm, const ArchiveSize& size) {
    Generator(dm).Run(size);
}

// The smallest rowid marks the first person row inserted; an empty string comes back when RunQuery
// reports failure, otherwise the ID is read from ADOQuery's first field.
QString FirstGeneratedPersonId(TBazaDM& dm) {
    if (!dm.RunQuery(QStringLiteral("select ID from DOK_OSOBY where rowid = (select min(rowid) from DOK_OSOBY)"),
                     true))
        return QString();
    return dm.ADOQuery.Field(0).AsString();
}

// QFile::copy does not overwrite, so the folder should not already hold bench.dkf; setting owner
// read and write makes the copy writable whatever the template's permissions were, and gModel is
// set before dm connects and the archive is generated.
QString CreateGeneratedArchive(const QString& folder, TBazaDM& dm, const ArchiveSize& size) {
    const QString path = folder + QStringLiteral("/bench.dkf");
    QFile::copy(QStringLiteral(DOKARIUM_BIN_DIR "baza.temp"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    gModel = &gModelInstance;
    dm.Connect(path);
    GenerateArchive(dm, size);
    return path;
}
