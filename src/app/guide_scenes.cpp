/*
 * Builds a sample archive on disk and then drives the program's windows through a fixed run of
 * scenes, taking a picture of each. MakeSampleArchive writes the settings file, copies the
 * template database, connects BazaDM and saves persons, objects, categories, drawn paper scans and
 * documents; Scenes then works the main menu and buttons on that archive. Modal windows, popup
 * menus, messages and file dialogs go through GuideUi: Command and Click queue the expected
 * windows before triggering, RunModal and PopupMenu consume those queues in order, and anything
 * unexpected is added to problems instead of stopping the run.
 */
#include "app/guide_scenes.h"

#include "data/archive_model.h"
#include "data/archive_object.h"
#include "data/baza_dm.h"
#include "data/category.h"
#include "data/document.h"
#include "data/failed_copies.h"
#include "data/person.h"
#include "data/program_settings.h"
#include "platform/dates.h"
#include "windows/controls/paint_box.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_backup.h"
#include "windows/form_drukuj.h"
#include "windows/form_image_tools.h"
#include "windows/form_kategorie.h"
#include "windows/form_kategorie_mulit.h"
#include "windows/form_lista_tagow.h"
#include "windows/form_main_form.h"
#include "windows/form_o_programie.h"
#include "windows/form_obiekt.h"
#include "windows/form_osoba_firma.h"
#include "windows/form_plik_info.h"
#include "windows/form_send_mail.h"
#include "windows/form_skanuj.h"
#include "windows/form_slownik.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/form_zmiana_bazy_danych.h"
#include "windows/menu_mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <map>
#include <vector>

namespace {

// Three passes of the event loop, so that events posted while earlier ones were handled (layouts,
// repaints, queued slots) are also done before the next step or picture.
void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// --- the sample archive ---

// A page of paper as a scanner gives it: a slightly warm white sheet with a
// heading, lines of text, a table of amounts and a stamp.
QImage PaperScan(const QString& heading, const QStringList& lines, QColor stamp) {
    QImage page(620, 877, QImage::Format_RGB32);
    page.fill(QColor(250, 249, 244));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 48));
    painter.drawText(QRect(50, 60, 520, 70), Qt::AlignLeft | Qt::TextWordWrap, heading);
    painter.setPen(QPen(QColor(60, 60, 70), 2));
    painter.drawLine(50, 140, 570, 140);
    font.setPixelSize(15);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(50, 50, 58));
    // Text lines start at y 170 and sit 30 pixels apart; with four lines y ends at 290, and the 20
    // added below puts the table's top at 310.
    int y = 170;
    for (const QString& line : lines) {
        painter.drawText(QRect(50, y, 520, 24), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += 30;
    }
    // The table: a ruled box with rows of grey bars for the text.
    y += 20;
    painter.setPen(QPen(QColor(120, 120, 128), 1));
    // Seven rules 34 pixels apart bound six rows, and verticals at x 50, 350, 450 and 570 split
    // them into three columns; with its top at 310 the table ends at 514.
    for (int row = 0; row <= 6; ++row) painter.drawLine(50, y + row * 34, 570, y + row * 34);
    for (int x : {50, 350, 450, 570}) painter.drawLine(x, y, x, y + 6 * 34);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(170, 170, 176));
    for (int row = 0; row < 6; ++row) {
        // The left bar's width changes by row: 120 + (row × 47) % 150 gives 120, 167, 214, 261,
        // 158 and 205 for rows 0 to 5, while the right bar stays 70 wide.
        painter.drawRoundedRect(QRectF(60, y + row * 34 + 13, 120 + (row * 47) % 150, 8), 3, 3);
        painter.drawRoundedRect(QRectF(470, y + row * 34 + 13, 70, 8), 3, 3);
    }
    // The stamp and a signature.
    painter.setBrush(Qt::NoBrush);
    // stamp is a parameter taken by value, so giving it alpha 170 makes only this page's rings
    // translucent over what lies beneath.
    stamp.setAlpha(170);
    painter.setPen(QPen(stamp, 4));
    painter.drawEllipse(QPointF(440, 760), 62, 62);
    painter.drawEllipse(QPointF(440, 760), 48, 48);
    painter.setPen(QPen(QColor(30, 40, 120), 2));
    QPainterPath signature(QPointF(80, 780));
    signature.cubicTo(120, 720, 150, 820, 190, 760);
    signature.cubicTo(220, 720, 240, 800, 280, 770);
    painter.drawPath(signature);
    return page;
}

// Paths of the sample archive, filled by MakeSampleArchive; Scenes keeps a reference to one, so it
// has to outlive the run.
struct SampleArchive {
    QString Folder;        // the archive's folder, ending in "/"
    QString Path;          // the .dkf file
    QString Sources;       // the sample documents' files before they were archived, ending in "/"
    QString BackupFolder;  // where the user keeps backups, ending in "/"
    QString ScanPath;      // a page as the scanner gives it
};

// Writes the image as JPEG at quality 85 and returns its path whether or not the save worked.
QString SaveScan(const QString& folder, const QString& name, const QImage& image) {
    const QString path = folder + name;
    image.save(path, "JPEG", 85);
    return path;
}

// WriteOnly truncates, so an earlier file is replaced; when the file cannot be opened nothing is
// written, yet the path is still returned.
QString SaveFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

// Writes the settings file as the program keeps it: the sample archive, no
// update check, the window at its own size, a mail account.
void WriteSettings(const SampleArchive& sample) {
    // The settings folder under the user's generic config location is created if missing, so the
    // write below has somewhere to go.
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/velmora/dokarium/");
    QDir().mkpath(folder);
    // INI text with CRLF line ends: the Baza section takes the database path as %1 and the backup
    // folder as %2; the other values are fixed.
    const QString text = QStringLiteral(
                             "[Baza]\r\nPlik=%1\r\nBackupFolder=%2\r\n"
                             "[Ogolne]\r\nSprawdzNowaWersja=0\r\nMaxStart=0\r\n"
                             "[Poczta]\r\nSMTPSerwer=poczta.example.pl\r\nSMTPPort=587\r\nSMTPUser=jan.kowalski\r\n"
                             "gSMTPSSL=1\r\nSMTPOd=Jan Kowalski\r\nSMTPEmail=jan.kowalski@example.pl\r\n")
                             .arg(sample.Path, sample.BackupFolder);
    SaveFile(folder, QStringLiteral("dk.ini"), text.toUtf8());
}

// Saves a new person through BazaDM and returns its id, the value documents list in PersonIds; a
// nonempty company name sets Company to 1, otherwise it is 0.
QString AddPerson(const QString& first, const QString& surname, const QString& company, const QString& address,
                  const QString& phone, const QString& email) {
    _DA_Osoba person;
    person.AssignId(QString());
    person.FirstName = first;
    person.Surname = surname;
    person.Company = company.isEmpty() ? 0 : 1;
    person.CompanyName = company;
    person.Address = address;
    person.Phone = phone;
    person.Email = email;
    BazaDM->SavePerson(&person, true);
    return person.Id;
}

// Saves a new object through BazaDM and returns its id for documents' ObjectIds.
QString AddObject(const QString& name, const QString& type, const QString& address, const QString& number) {
    _DA_Obiekt object;
    object.AssignId(QString());
    object.Name = name;
    object.Type = type;
    object.Address = address;
    object.IdentNumber = number;
    BazaDM->SaveObject(&object, true);
    return object.Id;
}

// Saves a new category with its keywords and returns the id that documents store as Category1 or
// Category2.
QString AddCategory(const QString& name, const QString& keywords) {
    _DA_Kategoria category;
    category.AssignId(QString());
    category.Name = name;
    category.Keywords = keywords;
    BazaDM->SaveCategory(&category, true);
    return category.Id;
}

// One document as the user would file it; files are copied in as the
// editor copies them.
struct SampleDocument {
    QString Name;
    QStringList Categories;
    QStringList Persons;
    QStringList Objects;
    QString Priority = QStringLiteral("1");
    bool Favourite = false;
    QString Number, Date, Place, Issuer;
    // Only type 2 makes AddDocument set a ValidityDate; other types are passed on with none.
    int ValidityType = 0;
    int ValidForDays = 0;  // from today, with validity type 2
    QString Tags;
    QString Remarks;
    std::vector<std::pair<QString, QString>> OwnFields;
    QStringList Files;  // source paths, images first
};

// Turns a SampleDocument into a _DA_Item, copies its files into the archive and saves it; each
// failure adds a line to guide.problems and the remaining steps still run.
void AddDocument(const SampleDocument& sample, GuideUi& guide) {
    _DA_Item document;
    document.Name = sample.Name;
    // Only the first two categories are used; a missing one comes out of value() as a
    // default-constructed QString.
    document.Category1 = sample.Categories.value(0);
    document.Category2 = sample.Categories.value(1);
    for (const QString& id : sample.Persons) document.PersonIds.Add(id);
    for (const QString& id : sample.Objects) document.ObjectIds.Add(id);
    document.Priority = sample.Priority;
    document.Favourite = sample.Favourite ? 1 : 0;
    document.DocNumber = sample.Number;
    document.DocDate = sample.Date;
    document.DocPlace = sample.Place;
    document.DocIssuer = sample.Issuer;
    document.ValidityType = sample.ValidityType;
    // The date counts from today: ValidForDays 25 gives today + 25 days, and -12 gives a date
    // twelve days past.
    if (sample.ValidityType == 2) document.ValidityDate = DateToDays(QDate::currentDate().addDays(sample.ValidForDays));
    document.Tags = sample.Tags;
    document.Remarks = sample.Remarks;
    // At most five own fields are copied, each label paired with its value; any beyond the fifth
    // are dropped.
    for (size_t i = 0; i < sample.OwnFields.size() && i < 5; ++i) {
        document.CustomLabels[i] = sample.OwnFields[i].first;
        document.CustomValues[i] = sample.OwnFields[i].second;
    }
    FailedCopies failed;
    // AddFile copies each source into the archive and collects what it could not copy in failed;
    // one problem line is then written per document, not per file.
    for (const QString& path : sample.Files) document.AddFile(path, failed);
    if (!failed.IsEmpty()) guide.problems << QStringLiteral("plik przykładowy nie trafił do archiwum: ") + sample.Name;
    // Every archived file gets the date text of three days before today, whatever the source
    // file's own date.
    for (P_DocFile& file : document.Files.Items) file.DateText = ShortDateText(QDate::currentDate().addDays(-3));
    // The first photo, when the document has any, becomes its photo, named by its stored name.
    if (document.Photos.Count() > 0) document.SetPhoto(document.Photos.Item(0)->StoredName);
    if (!BazaDM->SaveDocument(&document)) guide.problems << QStringLiteral("dokument nie zapisany: ") + sample.Name;
}

SampleArchive MakeSampleArchive(GuideUi& guide, const QString& templateDatabase) {
    SampleArchive sample;
    const QString home = QDir::homePath() + QLatin1Char('/');
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/');
    sample.Folder = documents + QStringLiteral("Dokarium/");
    sample.Path = sample.Folder + QStringLiteral("dokarium.dkf");
    sample.Sources = home + QStringLiteral("Pobrane/");
    sample.BackupFolder = home + QStringLiteral("Kopie/");
    for (const QString& folder : {sample.Folder + QStringLiteral("DK_Files/"), sample.Sources, sample.BackupFolder})
        QDir().mkpath(folder);
    // An archive from an earlier run is removed first, because QFile::copy does not overwrite an
    // existing file.
    QFile::remove(sample.Path);
    if (!QFile::copy(templateDatabase, sample.Path)) guide.problems << QStringLiteral("brak bazy wzorcowej");
    // Owner read and write are set so the copied database can be written, whatever permissions the
    // template had.
    QFile::setPermissions(sample.Path, QFile::ReadOwner | QFile::WriteOwner);
    WriteSettings(sample);

    // The global model is pointed at the sample's folders before the database is opened and before
    // any document copies its files.
    gModel = &gModelInstance;
    gModelInstance.DataFolder = sample.Folder;
    gModelInstance.DatabasePath = sample.Path;
    gModelInstance.FilesFolder = sample.Folder + QStringLiteral("DK_Files/");
    // Without a connection the archive stays empty: the paths are returned, but no records or
    // scans are made.
    if (!BazaDM->Connect(sample.Path)) {
        guide.problems << QStringLiteral("nie można otworzyć archiwum przykładowego");
        return sample;
    }

    // The returned ids are what the documents below refer to; the fourth person is a company, with
    // no first name or surname.
    const QString jan = AddPerson(QStringLiteral("Jan"), QStringLiteral("Kowalski"), QString(),
                                  QStringLiteral("ul. Lipowa 12/4, 30-001 Kraków"), QStringLiteral("600 100 200"),
                                  QStringLiteral("jan.kowalski@example.pl"));
    const QString anna = AddPerson(QStringLiteral("Anna"), QStringLiteral("Kowalska"), QString(),
                                   QStringLiteral("ul. Lipowa 12/4, 30-001 Kraków"), QStringLiteral("600 300 400"),
                                   QStringLiteral("anna.kowalska@example.pl"));
    const QString zofia = AddPerson(QStringLiteral("Zofia"), QStringLiteral("Kowalska"), QString(),
                                    QStringLiteral("ul. Lipowa 12/4, 30-001 Kraków"), QString(), QString());
    const QString insurer = AddPerson(QString(), QString(), QStringLiteral("Towarzystwo Ubezpieczeń Przystań SA"),
                                      QStringLiteral("al. Pokoju 5, 31-548 Kraków"), QStringLiteral("12 345 67 89"),
                                      QStringLiteral("szkody@przystan.example.pl"));

    const QString flat = AddObject(QStringLiteral("Mieszkanie przy ul. Lipowej"), QStringLiteral("Nieruchomość"),
                                   QStringLiteral("ul. Lipowa 12/4, 30-001 Kraków"), QStringLiteral("KR1P/00012345/6"));
    const QString car =
        AddObject(QStringLiteral("Toyota Corolla"), QStringLiteral("Samochód"), QString(), QStringLiteral("KR 4521C"));
    const QString washer = AddObject(QStringLiteral("Pralka w łazience"), QStringLiteral("Sprzęt AGD"), QString(),
                                     QStringLiteral("WM-7740"));

    const QString bills =
        AddCategory(QStringLiteral("Rachunki i faktury"), QStringLiteral("prąd; gaz; woda; internet"));
    const QString insurance = AddCategory(QStringLiteral("Ubezpieczenia"), QStringLiteral("polisa; OC; AC; NNW"));
    const QString warranty = AddCategory(QStringLiteral("Gwarancje i paragony"), QStringLiteral("gwarancja; paragon"));
    const QString carCategory = AddCategory(QStringLiteral("Samochód"), QStringLiteral("przegląd; serwis"));
    const QString homeCategory = AddCategory(QStringLiteral("Mieszkanie"), QStringLiteral("czynsz; remont"));
    const QString contracts = AddCategory(QStringLiteral("Umowy"), QStringLiteral("umowa; aneks"));
    const QString health = AddCategory(QStringLiteral("Zdrowie"), QStringLiteral("skierowanie; recepta; wyniki"));

    // The pages scanned for the sample documents: file, heading, lines, stamp.
    const QColor red(200, 30, 40), blue(30, 60, 170);
    // Each entry becomes a JPEG in Sources; order matters, as the saved paths are read back by
    // index just below.
    const struct {
        const char* file;
        const char* heading;
        QStringList lines;
        QColor stamp;
    } scans[] = {
        {"polisa_strona_1.jpg",
         "Polisa ubezpieczenia OC i AC",
         {QStringLiteral("Numer polisy: POL/2024/118734"), QStringLiteral("Ubezpieczający: Jan Kowalski"),
          QStringLiteral("Pojazd: Toyota Corolla, KR 4521C"), QStringLiteral("Okres ubezpieczenia: 12 miesięcy")},
         red},
        {"polisa_strona_2.jpg",
         "Ogólne warunki ubezpieczenia",
         {QStringLiteral("§ 1. Przedmiot ubezpieczenia"), QStringLiteral("§ 2. Zakres ochrony"),
          QStringLiteral("§ 3. Suma ubezpieczenia")},
         red},
        {"paragon.jpg",
         "Paragon fiskalny",
         {QStringLiteral("Pralka automatyczna WM-7740"), QStringLiteral("Suma PLN 1 899,00"),
          QStringLiteral("Gotówka")},
         blue},
        {"dowod_rejestracyjny.jpg",
         "Dowód rejestracyjny",
         {QStringLiteral("Nr rejestracyjny: KR 4521C"), QStringLiteral("Marka: Toyota"),
          QStringLiteral("Model: Corolla")},
         blue},
        {"skan.jpg",
         "Faktura VAT nr FV/03/2024/1187",
         {QStringLiteral("Sprzedawca: Elektrownia Miejska sp. z o.o."), QStringLiteral("Nabywca: Jan Kowalski"),
          QStringLiteral("Termin płatności: 14 dni")},
         blue},
    };
    QStringList scanned;
    for (const auto& scan : scans)
        scanned << SaveScan(sample.Sources, QString::fromUtf8(scan.file),
                            PaperScan(QString::fromUtf8(scan.heading), scan.lines, scan.stamp));
    // Index 4 is the invoice page, both an attachment of the bill and the page the scan window
    // shows in ScannedPage.
    const QString policyScan = scanned[0], policyScan2 = scanned[1], receiptScan = scanned[2],
                  registrationScan = scanned[3];
    sample.ScanPath = scanned[4];
    // Every PDF attachment gets these same bytes; the documents differ only in file names.
    const QByteArray pdfBytes(
        "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
    const QString policyConditions = SaveFile(sample.Sources, QStringLiteral("OWU OC AC 2024.pdf"), pdfBytes);
    const QString invoice = SaveFile(sample.Sources, QStringLiteral("Faktura FV-03-2024-1187.pdf"), pdfBytes);
    const QString lease = SaveFile(sample.Sources, QStringLiteral("Umowa najmu garażu.pdf"), pdfBytes);
    const QString warrantyCard = SaveFile(sample.Sources, QStringLiteral("Karta gwarancyjna.pdf"), pdfBytes);

    // The policy is the document the main window selects and the editor scene opens; its validity
    // date is 25 days ahead, and its files list the two scans before the PDF.
    SampleDocument policy;
    policy.Name = QStringLiteral("Polisa OC i AC – Toyota Corolla");
    policy.Categories = {insurance, carCategory};
    policy.Persons = {jan, insurer};
    policy.Objects = {car};
    policy.Priority = QStringLiteral("0");
    policy.Favourite = true;
    policy.Number = QStringLiteral("POL/2024/118734");
    policy.Date = ShortDateText(QDate::currentDate().addDays(-340));
    policy.Place = QStringLiteral("Kraków");
    policy.Issuer = QStringLiteral("Towarzystwo Ubezpieczeń Przystań SA");
    policy.ValidityType = 2;
    policy.ValidForDays = 25;
    policy.Tags = QStringLiteral("polisa; OC; AC");
    policy.Remarks = QStringLiteral("Składka płatna w dwóch ratach. Przed odnowieniem porównać oferty.");
    policy.OwnFields = {{QStringLiteral("Składka"), QStringLiteral("1 240 zł")},
                        {QStringLiteral("Agent"), QStringLiteral("Marek Nowak, tel. 600 555 777")}};
    policy.Files = {policyScan, policyScan2, policyConditions};
    AddDocument(policy, guide);

    SampleDocument bill;
    bill.Name = QStringLiteral("Faktura za energię elektryczną – marzec");
    bill.Categories = {bills, homeCategory};
    bill.Persons = {jan};
    bill.Objects = {flat};
    bill.Number = QStringLiteral("FV/03/2024/1187");
    bill.Date = ShortDateText(QDate::currentDate().addDays(-20));
    bill.Place = QStringLiteral("Kraków");
    bill.Issuer = QStringLiteral("Elektrownia Miejska sp. z o.o.");
    bill.Tags = QStringLiteral("prąd");
    bill.Files = {sample.ScanPath, invoice};
    AddDocument(bill, guide);

    SampleDocument receipt;
    receipt.Name = QStringLiteral("Paragon i gwarancja – pralka");
    receipt.Categories = {warranty};
    receipt.Persons = {anna};
    receipt.Objects = {washer, flat};
    receipt.Date = ShortDateText(QDate::currentDate().addDays(-200));
    receipt.Place = QStringLiteral("Kraków");
    receipt.Issuer = QStringLiteral("Sklep AGD „Domek”");
    receipt.ValidityType = 2;
    receipt.ValidForDays = 530;
    receipt.Tags = QStringLiteral("gwarancja; paragon");
    receipt.Files = {receiptScan, warrantyCard};
    AddDocument(receipt, guide);

    // Type 1 here, so no validity date is set; the only file is a PDF, so the document gets no
    // photo.
    SampleDocument leaseDocument;
    leaseDocument.Name = QStringLiteral("Umowa najmu garażu");
    leaseDocument.Categories = {contracts, carCategory};
    leaseDocument.Persons = {anna};
    leaseDocument.ValidityType = 1;
    leaseDocument.Date = ShortDateText(QDate::currentDate().addDays(-800));
    leaseDocument.Files = {lease};
    AddDocument(leaseDocument, guide);

    SampleDocument registration;
    registration.Name = QStringLiteral("Dowód rejestracyjny");
    registration.Categories = {carCategory};
    registration.Persons = {jan};
    registration.Objects = {car};
    registration.Priority = QStringLiteral("0");
    registration.Files = {registrationScan};
    AddDocument(registration, guide);

    // ValidForDays -12 gives a validity date already twelve days past; this document has no files.
    SampleDocument flatInsurance;
    flatInsurance.Name = QStringLiteral("Ubezpieczenie mieszkania");
    flatInsurance.Categories = {insurance, homeCategory};
    flatInsurance.Persons = {jan, anna};
    flatInsurance.Objects = {flat};
    flatInsurance.ValidityType = 2;
    flatInsurance.ValidForDays = -12;
    flatInsurance.Tags = QStringLiteral("polisa");
    AddDocument(flatInsurance, guide);

    SampleDocument deed;
    deed.Name = QStringLiteral("Akt notarialny – zakup mieszkania");
    deed.Categories = {homeCategory, contracts};
    deed.Persons = {jan, anna};
    deed.Objects = {flat};
    deed.Priority = QStringLiteral("0");
    deed.Favourite = true;
    deed.ValidityType = 1;
    AddDocument(deed, guide);

    SampleDocument referral;
    referral.Name = QStringLiteral("Skierowanie do poradni kardiologicznej");
    referral.Categories = {health};
    referral.Persons = {zofia};
    referral.Priority = QStringLiteral("2");
    referral.ValidityType = 2;
    referral.ValidForDays = 6;
    AddDocument(referral, guide);

    SampleDocument internet;
    internet.Name = QStringLiteral("Umowa na internet światłowodowy");
    internet.Categories = {contracts, bills};
    internet.Persons = {jan};
    internet.Objects = {flat};
    internet.ValidityType = 2;
    internet.ValidForDays = 410;
    AddDocument(internet, guide);

    // The connection is closed once every sample record is saved; the scenes start only after this
    // returns.
    BazaDM->ADOConnection.Close();
    return sample;
}

// --- finding the program's controls ---

QAction* MenuAction(QMenu* menu, const QString& text) {
    // Searches depth first: each action's caption, stripped of its mnemonic, is compared before
    // that action's submenu is searched, so the first match in menu order wins; nullptr when
    // nothing matches.
    for (QAction* action : menu->actions()) {
        if (WithoutMnemonic(action->text()) == text) return action;  // the caption as the guide reads it
        if (action->menu())
            if (QAction* found = MenuAction(action->menu(), text)) return found;
    }
    return nullptr;
}

// Returns the first row whose column 2 text equals name exactly, letter case included, in the
// list's current model; -1 when there is none.
int ListRow(QTableView* list, const QString& name) {
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 2).data().toString() == name) return row;
    return -1;
}

// --- the scenes ---

class Scenes {
public:
    // Keeps references only; guide and sample must live until Run returns.
    Scenes(GuideUi& guide, const SampleArchive& sample) : Guide(guide), Sample(sample) {}

    // The scenes build on each other: MainWindow shows and activates the main window the later
    // scenes use, and leaves every document listed so they can select theirs.
    void Run() {
        MainWindow();
        DocumentEditor();
        Dictionaries();
        Settings();
        Backup();
        Other();
    }

private:
    // Runs the main menu's command; the windows it shows are visited in turn.
    void Command(const QString& text, std::initializer_list<GuideUi::Visit> visits) {
        // Visits are queued before the action is triggered, because the action shows its windows
        // at once and RunModal takes each window's visit from the front of this queue.
        for (const GuideUi::Visit& visit : visits) Guide.visits.push_back(visit);
        QAction* action = nullptr;
        // Top-level menus are searched in menu bar order, and the loop stops at the first that
        // holds the caption.
        for (QAction* top : FormMainForm->MainMenu1->actions())
            if (top->menu() && (action = MenuAction(top->menu(), text))) break;
        if (!action) {
            Guide.problems << QStringLiteral("brak polecenia w menu: ") + text;
            return;
        }
        action->trigger();
        Settle();
    }

    void Click(QAbstractButton* button, std::initializer_list<GuideUi::Visit> visits) {
        for (const GuideUi::Visit& visit : visits) Guide.visits.push_back(visit);
        button->click();
        Settle();
    }

    // Events are settled first so pending layouts and repaints show in the picture.
    void Picture(QWidget& window, const QString& name) {
        Settle();
        Guide.Picture(window, name);
    }

    // The search matches by prefix and then keeps the first node whose trimmed text is equal, so a
    // longer name that merely starts with text is passed over; a miss is recorded and yields
    // nullptr, which every caller checks.
    QTreeWidgetItem* TreeItem(QTreeWidget* tree, const QString& text) {
        // Node texts end in a blank.
        for (QTreeWidgetItem* item : tree->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive))
            if (item->text(0).trimmed() == text) return item;
        Guide.problems << QStringLiteral("brak pozycji w drzewie filtrów: ") + text;
        return nullptr;
    }

    // Selects a document's row in the main list by its name; a miss is recorded and the selection
    // stays as it was.
    void SelectDocument(const QString& name) {
        QTableView* list = FormMainForm->ListViewItems;
        const int row = ListRow(list, name);
        if (row < 0) {
            Guide.problems << QStringLiteral("brak dokumentu na liście: ") + name;
            return;
        }
        list->selectRow(row);
        Settle();
    }

    void MainWindow() {
        TFormMainForm& window = *FormMainForm;
        // As on a small screen with the window maximised.
        window.resize(1100, 660);
        window.show();
        window.FormActivate();
        Settle();
        QTreeWidget* tree = window.TreeViewKat;
        for (const QString& group : {QStringLiteral("Kategoria"), QStringLiteral("Ważność")})
            if (QTreeWidgetItem* item = TreeItem(tree, group)) item->setExpanded(true);
        // The all-documents node is chosen before the policy is looked up, so every sample
        // document can be found in the list.
        if (QTreeWidgetItem* all = TreeItem(tree, QStringLiteral("Wszystkie dokumenty"))) tree->setCurrentItem(all);
        Settle();
        SelectDocument(QStringLiteral("Polisa OC i AC – Toyota Corolla"));
        Picture(window, QStringLiteral("okno_glowne.png"));

        // A category chosen in the tree, and the breadcrumb above the list.
        if (QTreeWidgetItem* category = TreeItem(tree, QStringLiteral("Ubezpieczenia"))) tree->setCurrentItem(category);
        Settle();
        Picture(window, QStringLiteral("okno_glowne_kategoria.png"));
        // Back to all documents, so the later scenes find their documents in the list.
        if (QTreeWidgetItem* all = TreeItem(tree, QStringLiteral("Wszystkie dokumenty"))) tree->setCurrentItem(all);
        Settle();
    }

    void DocumentEditor() {
        // The policy is selected before "Edytuj..." is run; the editor's own scene then runs as
        // the visit's action while RunModal shows the editor.
        SelectDocument(QStringLiteral("Polisa OC i AC – Toyota Corolla"));
        Command(QStringLiteral("Edytuj..."), {{QStringLiteral("DokariumItemForm"), [this](QWidget& shown) {
                                                   Editor(static_cast<TDokariumItemForm&>(shown));
                                               }}});
    }

    void SelectFirstPhoto(TDokariumItemForm& editor) {
        // A press half a strip height down and 20 + h/2 across: for h = 120 that is the point (80,
        // 60).
        const int h = editor.StripHeight();
        editor.PaintBoxImageMouseDown(Qt::LeftButton, Qt::NoModifier, QPoint(20 + h / 2, h / 2));
        Settle();
    }

    void Editor(TDokariumItemForm& editor) {
        Picture(editor, QStringLiteral("edytor_ogolne.png"));
        // SpeedButton2's window is pictured as its visit's action; RunModal closes each clicked
        // window once that action returns.
        Click(editor.SpeedButton2, {{QStringLiteral("FormListaTagow"),
                                     [this](QWidget& tags) { Picture(tags, QStringLiteral("slowa_kluczowe.png")); }}});

        editor.PageControl1->setCurrentWidget(editor.TabSheetSkany);
        // The first file row is selected for the picture; the file window's visit has no action,
        // so RunModal only shows and closes it.
        editor.AdvListViewDokumenty->selectRow(0);
        Picture(editor, QStringLiteral("edytor_pliki.png"));
        Click(editor.SpeedButtondokEdytuj, {{QStringLiteral("FormPlikInfo"), {}}});

        editor.PageControl1->setCurrentWidget(editor.TabSheetSkanyZdjecia);
        Settle();
        SelectFirstPhoto(editor);
        Picture(editor, QStringLiteral("edytor_zdjecia.png"));
        Click(editor.SpeedButtonPodglad, {{QStringLiteral("FormImageTools"), [this](QWidget& viewer) {
                                               Picture(viewer, QStringLiteral("zdjecia_edycja.png"));
                                           }}});
        SelectFirstPhoto(editor);
        Click(editor.SpeedButtonPdf, {{QStringLiteral("FormDrukuj"),
                                       [this](QWidget& pdf) { Picture(pdf, QStringLiteral("eksport_pdf.png")); }}});
        // The scan window's visit runs ScannedPage, which fills the window as after a scan and
        // then pictures it.
        Click(editor.SpeedButton1, {{QStringLiteral("FormSkanuj"),
                                     [this](QWidget& shown) { ScannedPage(static_cast<TFormSkanuj&>(shown)); }}});

        editor.PageControl1->setCurrentWidget(editor.TabSheet6);
        Picture(editor, QStringLiteral("edytor_dane_wlasne.png"));

        editor.PageControl1->setCurrentWidget(editor.TabSheetOgolne);
        // The mail button pops a menu: GuideUi::PopupMenu answers it with this pick, and the
        // picked action opens FormSendMail, which takes the queued visit.
        Guide.menuPicks.push_back(QStringLiteral("Dołącz wszystkie dokumenty i skany/zdjęcia"));
        Click(editor.ButtonMail, {{QStringLiteral("FormSendMail"),
                                   [this](QWidget& mail) { Picture(mail, QStringLiteral("wyslij.png")); }}});
    }

    // The scan window as it is once a page came in from the scanner: the
    // page shown, the turns and "Dołącz do dokumentu" offered.
    void ScannedPage(TFormSkanuj& scan) {
        // The sample page is copied to a fixed name in gTempFolder; a copy from an earlier run is
        // removed first, since QFile::copy does not overwrite.
        const QString page = gTempFolder + QStringLiteral("przewodnik-skan.jpeg");
        QFile::remove(page);
        QFile::copy(Sample.ScanPath, page);
        scan.ImagePath = page;
        scan.AdvGroupBoxObrot->show();
        scan.SpeedButtonZatwierdz->show();
        scan.PaintBoxGlowneZdjecie->update();
        Picture(scan, QStringLiteral("skanowanie.png"));
        scan.Reset();
        QFile::remove(page);
    }

    void Dictionaries() {
        // Each dictionary opens FormSlownik; inside its action a Click queues the record window's
        // visit, and since the outer visit was already taken, the inner one is at the front when
        // RunModal is entered again.
        Command(QStringLiteral("Osoby..."), {{QStringLiteral("FormSlownik"), [this](QWidget& shown) {
                                                  auto& list = static_cast<TFormSlownik&>(shown);
                                                  SelectRow(list, 0);
                                                  Picture(list, QStringLiteral("slownik_osoby.png"));
                                                  Click(list.SpeedButton11,
                                                        {{QStringLiteral("FormOsobaFirma"), [this](QWidget& person) {
                                                              Picture(person, QStringLiteral("osoba.png"));
                                                          }}});
                                              }}});
        Command(QStringLiteral("Obiekty..."), {{QStringLiteral("FormSlownik"), [this](QWidget& shown) {
                                                    auto& list = static_cast<TFormSlownik&>(shown);
                                                    SelectRow(list, 2);
                                                    Click(list.SpeedButton11,
                                                          {{QStringLiteral("FormObiekt"), [this](QWidget& object) {
                                                                Picture(object, QStringLiteral("obiekt.png"));
                                                            }}});
                                                }}});
        Command(QStringLiteral("Kategorie..."),
                {{QStringLiteral("FormSlownik"), [this](QWidget& shown) {
                      auto& list = static_cast<TFormSlownik&>(shown);
                      SelectRow(list, 5);
                      Click(list.SpeedButton11, {{QStringLiteral("FormKategorie"), [this](QWidget& one) {
                                                      Picture(one, QStringLiteral("kategoria.png"));
                                                  }}});
                      // SpeedButton10's window is shown and closed without a picture.
                      Click(list.SpeedButton10, {{QStringLiteral("FormKategorieMulit"), {}}});
                  }}});
    }

    // Makes a top-level row current and selected; a row past the end gives a null item and nothing
    // changes.
    static void SelectRow(TFormSlownik& list, int row) {
        if (QTreeWidgetItem* item = list.ListViewItems->topLevelItem(row)) {
            list.ListViewItems->setCurrentItem(item);
            item->setSelected(true);
        }
    }

    void Settings() {
        Command(QStringLiteral("Ustawienia programu..."),
                {{QStringLiteral("FormUstawieniaProgramu"), [this](QWidget& shown) {
                      auto& settings = static_cast<TFormUstawieniaProgramu&>(shown);
                      Picture(settings, QStringLiteral("ustawienia_ogolne.png"));
                      // The tabs are turned within the same visit, and Picture settles each before
                      // it is taken.
                      settings.PageControl1->setCurrentIndex(1);
                      Picture(settings, QStringLiteral("ustawienia_email.png"));
                      settings.PageControl1->setCurrentIndex(2);
                      Picture(settings, QStringLiteral("ustawienia_szablon.png"));
                  }}});
    }

    void Backup() {
        Command(QStringLiteral("Utwórz kopię..."), {{QStringLiteral("FormBackup"), [this](QWidget& shown) {
                                                         Picture(shown, QStringLiteral("kopia_tworzenie.png"));
                                                     }}});
        Command(QStringLiteral("Odtwórz dane z kopii..."),
                {{QStringLiteral("FormBackup"),
                  [this](QWidget& shown) { Picture(shown, QStringLiteral("kopia_odtwarzanie.png")); }}});
    }

    void Other() {
        Command(QStringLiteral("Zmień bazę danych..."),
                {{QStringLiteral("FormZmianaBazyDanych"),
                  [this](QWidget& shown) { Picture(shown, QStringLiteral("wybor_bazy.png")); }}});
        // The bill is selected before the mail command for the selected document; plain mail,
        // "Dodaj..." and the about window are then opened and closed with no picture.
        SelectDocument(QStringLiteral("Faktura za energię elektryczną – marzec"));
        Command(QStringLiteral("Wyślij zaznaczony dokument pocztą e-mail..."), {{QStringLiteral("FormSendMail"), {}}});
        Command(QStringLiteral("Wyślij e-mail..."), {{QStringLiteral("FormSendMail"), {}}});
        Command(QStringLiteral("Dodaj..."), {{QStringLiteral("DokariumItemForm"), {}}});
        Command(QStringLiteral("O programie ..."), {{QStringLiteral("FormOProgramie"), {}}});
    }

    GuideUi& Guide;
    const SampleArchive& Sample;
};

}  // namespace

namespace {

// For as long as it exists, the window's texts show `shown` where they show
// the folder `home`; afterwards they are as they were.
class HomeShownAs {
public:
    // Every shown text holding home has it replaced, e.g. "/home/u/Dokumenty" becomes
    // kGuideShownHome + "/Dokumenty"; the setter and the original text are kept so the change can
    // be undone.
    HomeShownAs(QWidget& window, const QString& home, const QString& shown) {
        VisitShownTexts(window, [&](const QString& text, const std::function<void(const QString&)>& set) {
            if (!text.contains(home)) return;
            set(QString(text).replace(home, shown));
            // set is copied into the undo, since the reference passed in does not outlive the
            // visit.
            Undo.push_back([set, text] { set(text); });
        });
    }
    // Undoes newest first, giving each control back the text it had before the constructor changed
    // it.
    ~HomeShownAs() {
        for (auto undo = Undo.rbegin(); undo != Undo.rend(); ++undo) (*undo)();
    }
    // Copying is disabled, as a copy would run the same undos a second time.
    HomeShownAs(const HomeShownAs&) = delete;
    HomeShownAs& operator=(const HomeShownAs&) = delete;

private:
    std::vector<std::function<void()>> Undo;
};

}  // namespace

void VisitShownTexts(
    QWidget& window,
    const std::function<void(const QString& text, const std::function<void(const QString&)>& set)>& visit) {
    // Wraps a setter so the owning widget's signals are blocked while the text is set, and
    // handlers of textChanged and similar signals do not react to the swap.
    const auto quietly = [](QObject* object, std::function<void(const QString&)> set) {
        return [object, set = std::move(set)](const QString& text) {
            const QSignalBlocker blocker(object);
            set(text);
        };
    };
    // findChildren searches the whole widget tree below window; line edits, labels, combo items,
    // table widget cells, tree items in every column and list items are visited, in that order.
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        visit(edit->text(), quietly(edit, [edit](const QString& text) { edit->setText(text); }));
    for (QLabel* label : window.findChildren<QLabel*>())
        visit(label->text(), quietly(label, [label](const QString& text) { label->setText(text); }));
    for (QComboBox* combo : window.findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i)
            visit(combo->itemText(i), quietly(combo, [combo, i](const QString& text) { combo->setItemText(i, text); }));
    // Table, tree and list items are not QObjects, so the signals blocked are those of the widget
    // holding them.
    for (QTableWidget* table : window.findChildren<QTableWidget*>())
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                if (QTableWidgetItem* item = table->item(row, column))
                    visit(item->text(), quietly(table, [item](const QString& text) { item->setText(text); }));
    for (QTreeWidget* tree : window.findChildren<QTreeWidget*>())
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            for (int column = 0; column < (*it)->columnCount(); ++column)
                visit((*it)->text(column),
                      quietly(tree, [item = *it, column](const QString& text) { item->setText(column, text); }));
    for (QListWidget* list : window.findChildren<QListWidget*>())
        for (int row = 0; row < list->count(); ++row)
            visit(list->item(row)->text(),
                  quietly(list, [item = list->item(row)](const QString& text) { item->setText(text); }));
}

void GuideUi::Picture(QWidget& window, const QString& name) {
    // Without an onPicture handler nothing is replaced or taken.
    if (!onPicture) return;
    // The home folder is swapped in the window's texts only while onPicture runs; the texts come
    // back when shown is destroyed at the end of this call.
    const HomeShownAs shown(window, QDir::homePath(), kGuideShownHome);
    onPicture(window, name);
}

void GuideUi::ShowMessage(const QString& text) {
    // Messages are not shown; each is recorded as a problem line.
    problems << QStringLiteral("komunikat: ") + text;
}

int GuideUi::AskYesNoCancel(const QString& text, const QString&) {
    problems << QStringLiteral("pytanie: ") + text;
    return 0;
}

// Each file dialog records its kind and caption and returns an empty list, so the single-name
// variants get an empty QString from value(0).
QStringList GuideUi::Unanswered(const QString& dialog, const FileDialogOptions& options) {
    problems << dialog + QStringLiteral(": ") + options.caption;
    return {};
}

QString GuideUi::GetOpenFileName(const FileDialogOptions& options) {
    return Unanswered(QStringLiteral("okno wyboru pliku"), options).value(0);
}

QStringList GuideUi::GetOpenFileNames(const FileDialogOptions& options) {
    return Unanswered(QStringLiteral("okno wyboru plików"), options);
}

QString GuideUi::GetSaveFileName(const FileDialogOptions& options) {
    return Unanswered(QStringLiteral("okno zapisu pliku"), options).value(0);
}

QString GuideUi::GetExistingDirectory(const FileDialogOptions& options) {
    return Unanswered(QStringLiteral("okno wyboru folderu"), options).value(0);
}

int GuideUi::RunModal(QWidget* window) {
    // Only QDialogs can be run; any other window is recorded and gives 0 without being shown.
    auto* dialog = qobject_cast<QDialog*>(window);
    if (!dialog) {
        problems << QStringLiteral("okno niemodalne: ") + window->objectName();
        return 0;
    }
    Visit visit;
    // An unqueued window is still shown and closed, with no action; a window other than the one
    // expected at the front also loses the visit's action, and that visit is used up.
    if (visits.empty()) {
        problems << QStringLiteral("nieoczekiwane okno: ") + window->objectName();
    } else {
        visit = std::move(visits.front());
        visits.pop_front();
        if (visit.window != window->objectName()) {
            problems << QStringLiteral("okno %1 zamiast %2").arg(window->objectName(), visit.window);
            visit.act = nullptr;
        }
    }
    // The result is cleared before showing, so a dialog closed without accept() or reject()
    // returns 0; one accepted by its action returns QDialog::Accepted, 1.
    dialog->setResult(0);
    // show() does not block as exec() would, so the action runs within this call, and windows it
    // opens enter RunModal again.
    dialog->show();
    Settle();
    if (onShown) onShown(*dialog);
    if (visit.act) visit.act(*dialog);
    if (dialog->isVisible()) dialog->close();
    // A dialog still visible after close() is recorded and hidden, so the run can go on.
    if (dialog->isVisible()) {
        problems << QStringLiteral("okno nie dało się zamknąć: ") + window->objectName();
        dialog->hide();
    }
    return dialog->result();
}

QAction* GuideUi::PopupMenu(QMenu* menu, const QPoint&) {
    // Picks are consumed in queue order, one per popup; a pick not found in the menu or its
    // submenus is recorded and gives nullptr.
    if (menuPicks.empty()) {
        problems << QStringLiteral("nieoczekiwane menu");
        return nullptr;
    }
    const QString pick = menuPicks.front();
    menuPicks.pop_front();
    QAction* chosen = MenuAction(menu, pick);
    if (!chosen) {
        problems << QStringLiteral("brak pozycji menu: ") + pick;
        return nullptr;
    }
    // The chosen action is triggered here; the menu itself is never shown.
    chosen->trigger();
    return chosen;
}

void RunGuideScenes(GuideUi& guide, const QString& templateDatabase) {
    // The archive is built before any scene, and sample stays alive on this frame until Run
    // returns, since Scenes holds a reference to it.
    const SampleArchive sample = MakeSampleArchive(guide, templateDatabase);
    Scenes(guide, sample).Run();
}
