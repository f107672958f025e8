#include "archive_database_fixture.h"

#include "data/document_id_split.h"
#include "platform/database_error.h"
#include "platform/parallel_tasks.h"
#include "support/failing_disk.h"
#include "support/private_mounts.h"
#include "support/qt_printers.h"

#include <QStringList>

namespace {

QString Quoted(const QString& text) {
    if (text.isNull()) return QStringLiteral("NULL");
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// Every field of a loaded document as one text. A row without an ID gets a
// new one at every load, so the Id counts only where the row has one.
QString Described(const _DA_Item& d) {
    QStringList fields = {d.Name,
                          d.Date,
                          d.Priority,
                          d.InsertDate,
                          QString::number(d.Favourite),
                          d.FilesToText(),
                          d.IdListToText(1),
                          d.IdListToText(2),
                          d.PersonsText,
                          d.ObjectsText,
                          d.Category1,
                          d.Category2,
                          d.DocNumber,
                          d.DocDate,
                          d.DocPlace,
                          d.DocIssuer,
                          QString::number(d.ValidityType),
                          QString::number(d.ValidityDate),
                          d.Tags,
                          d.Remarks,
                          d.Photo};
    for (int i = 0; i < 5; ++i) fields << d.CustomLabels[i] << d.CustomValues[i];
    if (!d.Name.startsWith(QLatin1String("bez ID"))) fields.prepend(d.Id);
    return fields.join(QLatin1Char('\x1f'));
}

// Documents whose IDs fall on every side of the split points (GUID texts
// spread over all first digits, IDs below and above them, a non-ASCII one,
// an empty one and rows without an ID), with repeating and quoted ID lists,
// attachment lists, places differing only in letter case and custom fields.
class DocumentLoadingTest : public ArchiveDatabaseTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ArchiveDatabaseTest::SetUp();
        Execute(
            QStringLiteral("insert into DOK_OSOBY (ID, IMIE, NAZWISKO, OPIS) values ('{P1}', 'Jan', 'Nowak',"
                           " 'Nowak Jan'), ('{P2}', 'Ewa', 'Żak', 'Żak Ewa'), ('{Pż}', 'Ół', 'Łąka', 'Łąka Ół');"
                           "insert into DOK_OBIEKTY (ID, NAZWA) values ('{O1}', 'dom'), ('{O2}', 'auto');"
                           "insert into DOK_KATEGORIE (ID, NAZWA) values ('{K1}', 'Faktury')"));
        const QStringList persons = {QStringLiteral("{P1},{P2},"), QStringLiteral("\"{P2}\",{P1},"),
                                     QStringLiteral("{Pż},"), QString(), QStringLiteral(" {P9} ,{P1}")};
        const QStringList places = {QStringLiteral("Kraków"), QStringLiteral("kraków"), QStringLiteral("Łódź"),
                                    QString(), QStringLiteral("ŁÓDŹ")};
        QStringList rows;
        for (int i = 0; i < 240; ++i) {
            QString id;
            switch (i % 12) {
                case 9:
                    id = QStringLiteral("abc%1").arg(i);
                    break;
                case 10:
                    id = QStringLiteral("~%1").arg(i);
                    break;
                case 11:
                    id = i % 24 == 11 ? QString() : QStringLiteral("{ż%1}").arg(i);
                    break;
                default:
                    id = QStringLiteral("{%1-%2}")
                             .arg((i * 2654435761u) % 0xFFFFFFFFu, 8, 16, QLatin1Char('0'))
                             .arg(i)
                             .toUpper();
            }
            const QString files = i % 3 == 0 ? QString()
                                             : QStringLiteral(
                                                   "#ZDJ#$\"#skan %1\"$#$#{G%1}.jpg$#DOK#$#umowa$#05-03-2017$"
                                                   "#{H%1}.pdf")
                                                   .arg(i % 7);
            rows << QStringLiteral("(%1, %2, '%3-03-2016', '%4', %5, %6, %7, %8, %9, %10, %11, %12, %13)")
                        .arg(Quoted(id), Quoted((id.isNull() ? QStringLiteral("bez ID ") : QString()) +
                                                QStringLiteral("dokument %1").arg(i)))
                        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                        .arg(i % 3)
                        .arg(Quoted(i % 2 ? QStringLiteral("{K1}") : QString()), Quoted(persons[i % 5]),
                             Quoted(i % 4 ? QStringLiteral("{O2},{O1},") : QString()), Quoted(places[i % 5]),
                             Quoted(i % 6 ? QStringLiteral("Urząd") : QStringLiteral("urząd")), Quoted(files),
                             Quoted(i % 3 ? QStringLiteral("{G%1}.jpg").arg(i % 7) : QString()),
                             Quoted(i % 5 ? QString() : QStringLiteral("Numer")),
                             Quoted(i % 5 ? QString() : QString::number(i)));
        }
        Execute(
            QStringLiteral("insert into DOK_ITEMS (ID, Nazwa, Data, Priorytet, Kat1, DOTYCZY_OSOBY, DOTYCZY_OBIEKTY,"
                           " DOK_MIEJSCE, DOK_WYSTAWCA, DOKUMENTY, ZDJECIE_DOM, WLPOLE1_L, WLPOLE1_V) values ") +
            rows.join(QLatin1Char(',')) +
            QStringLiteral("; insert into DOK_ITEMS (ID, Nazwa) values ('', 'bez ID puste')"));
    }

    // One line per document, then the places and the issuers.
    std::string Loaded(int threads, bool reload) {
        dm_.DocumentLoadThreads = threads;
        EXPECT_TRUE(dm_.LoadDocuments(reload));
        QStringList described;
        for (const _DA_Item& document : gModel->Documents.Items) described << Described(document);
        described << gModel->Documents.Places.Lines().join(QLatin1Char('|'))
                  << gModel->Documents.Issuers.Lines().join(QLatin1Char('|'));
        return described.join(QLatin1Char('\n')).replace(QLatin1Char('\x1f'), QLatin1Char(';')).toStdString();
    }
};

TEST_P(DocumentLoadingTest, SeveralThreadsLoadWhatOneThreadLoads) {
    const std::string full = Loaded(1, true);
    ASSERT_EQ(gModel->Documents.Count(), 241);
    EXPECT_EQ(Loaded(GetParam(), true), full);
    // Plain reloads with a filter and a search, and a second one after the
    // split points were taken from the IDs loaded.
    const struct {
        int kind;
        const char* value;
        const char* search;
    } filters[] = {{1, "", ""}, {5, "{P1}", ""}, {1, "", "dokument 1"}, {4, "2", ""}, {1, "", ""}};
    for (const auto& filter : filters) {
        SCOPED_TRACE(filter.value + std::string(" ") + filter.search);
        gModel->Documents.Filter.Kind = filter.kind;
        gModel->Documents.Filter.Value = QString::fromUtf8(filter.value);
        gModel->Documents.Filter.SearchText = QString::fromUtf8(filter.search);
        const std::string one = Loaded(1, false);
        EXPECT_GT(gModel->Documents.Count(), 0);
        EXPECT_EQ(Loaded(GetParam(), false), one);
    }
}

TEST_P(DocumentLoadingTest, AnUnreadableRowStopsTheLoadAfterTheDocumentsBeforeIt) {
    // "{5...}" lies in a middle part for any split; the rows after it in ID
    // order stay unread.
    Execute(QStringLiteral("insert into DOK_ITEMS (ID, Nazwa, Priorytet) values ('{5}', 'zły', 'x')"));
    const auto before = QueryFile(path_, QStringLiteral("select count(*) from DOK_ITEMS where ID > '{5}'"));
    dm_.DocumentLoadThreads = GetParam();
    EXPECT_THROW(dm_.LoadDocuments(false), DatabaseError);
    EXPECT_EQ(gModel->Documents.Count(), before.front().front().toInt());
}

TEST_P(DocumentLoadingTest, ASelectThatCannotRunLoadsNothingQuietly) {
    Execute(QStringLiteral("alter table DOK_ITEMS drop column Nazwa"));
    gModel->Documents.Filter.SearchText = QStringLiteral("dokument");  // the search names the column
    dm_.DocumentLoadThreads = GetParam();
    EXPECT_TRUE(dm_.LoadDocuments(false));
    EXPECT_EQ(gModel->Documents.Count(), 0);
    // Without the search the select runs and its first row cannot be read.
    gModel->Documents.Filter.SearchText.clear();
    EXPECT_THROW(dm_.LoadDocuments(false), DatabaseError);
}

// What the user is told when the archive cannot be read because another
// program cut it short (or emptied it).
QString CutShortMessage(const QString& path) {
    return QStringLiteral("Nie można odczytać bazy danych (plik bazy danych jest uszkodzony):\n\n") + path;
}

// The message of the DatabaseError the reload throws; "" when it throws none.
QString ReloadFailure(TBazaDM& dm, bool full) {
    try {
        dm.LoadDocuments(full);
    } catch (const DatabaseError& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

TEST_P(DocumentLoadingTest, AnArchiveCutShortBetweenReloadsIsReportedWithItsReasonAndShowsNoDocuments) {
    const QString whole = dir_.filePath(QStringLiteral("cale.dkf"));
    ASSERT_TRUE(QFile::copy(path_, whole));
    for (const int threads : {1, GetParam()}) {
        SCOPED_TRACE(threads);
        QFile::remove(path_);
        ASSERT_TRUE(QFile::copy(whole, path_));
        ASSERT_TRUE(dm_.Connect(path_));
        dm_.DocumentLoadThreads = threads;
        ASSERT_TRUE(dm_.LoadDocuments(true));
        ASSERT_EQ(gModel->Documents.Count(), 241);
        // Cut after two pages, then emptied.
        for (const int pages : {2, 0}) {
            SCOPED_TRACE(pages);
            CutDatabaseFile(path_, pages);
            for (const bool full : {false, true}) {
                EXPECT_EQ(ReloadFailure(dm_, full), CutShortMessage(path_));
                EXPECT_EQ(gModel->Documents.Count(), 0);
            }
        }
    }
}

TEST_P(DocumentLoadingTest, AnArchiveCutShortWhileItsReadersReadIsReportedInsteadOfEndingTheProgram) {
    dm_.DocumentLoadThreads = GetParam();
    const CutShortWhileReading cut(path_, 2);
    // Readers opened afresh, under the watch.
    ASSERT_TRUE(dm_.Connect(path_));
    EXPECT_EQ(ReloadFailure(dm_, false), CutShortMessage(path_));
    EXPECT_TRUE(cut.Cut());
    EXPECT_EQ(gModel->Documents.Count(), 0);
    // And so it stays.
    EXPECT_EQ(ReloadFailure(dm_, true), CutShortMessage(path_));
}

INSTANTIATE_TEST_SUITE_P(Threads, DocumentLoadingTest, ::testing::Values(2, 3, 5, 8));

// A load on a thread per processor holds the check of the file just opened
// while it reads, and lets it go on as its threads end, whether the load
// succeeds or fails.
using HeldPageCheckTest = DocumentLoadingTest;

TEST_F(HeldPageCheckTest, TheCheckOfAFileJustOpenedAnswersAfterALoadOnEveryProcessor) {
    // Pages of a table of their own at the end of the file, which no load
    // reads: damaging the last one leaves the documents readable.
    Execute(QStringLiteral("create table ZZ (x); insert into ZZ values (zeroblob(20000))"));
    const std::string expected = Loaded(1, true);
    // Copies of the archive, with what sql does, and their last page damaged.
    const auto damagedCopy = [this](const QString& name, const QString& sql) {
        const QString copy = dir_.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::copy(path_, copy));
        if (!sql.isEmpty()) ExecuteInFile(copy, sql);
        DamageDatabasePage(copy, QueryFile(copy, QStringLiteral("pragma page_count")).front().front().toInt());
        return copy;
    };
    const QString damaged = damagedCopy(QStringLiteral("uszkodzone.dkf"), QString());
    const QString unreadable = damagedCopy(
        QStringLiteral("nieczytelne.dkf"),
        QStringLiteral("insert into DOK_ITEMS (ID, Nazwa, Priorytet) values ('{5}', 'zły', 'x')"));

    for (const QString& path : {path_, damaged, unreadable}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(dm_.Connect(path, TBazaDM::PageCheck::Meanwhile));
        if (path == unreadable) {
            dm_.DocumentLoadThreads = ProcessorCount();
            EXPECT_THROW(dm_.LoadDocuments(true), DatabaseError);
        } else {
            EXPECT_EQ(Loaded(ProcessorCount(), true), expected);
        }
        EXPECT_EQ(dm_.FinishPageCheck(), path == path_);
    }
}

using DiskFailingMidReadTest = DocumentLoadingTest;

// An archive on a disk that fails mid-read (a bad sector under its second
// half), opened as the window opens it: its readers and the check of its
// pages meet the error in mapped pages. The load and the check report it
// instead of ending the program: the load as SQLite reports a read error on
// a plain read (as a damaged file: SQLITE_IOERR_CORRUPTFS), the check as a
// disk error.
TEST_F(DiskFailingMidReadTest, AnArchiveOnItIsReportedAndTheProgramGoesOn) {
    if (!InPrivateMounts()) return RunThisTestWithFailingDisk();
    const qint64 size = QFileInfo(path_).size();
    const FailingDisk disk(path_, size / 2, size - size / 2);
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNotMounted().toStdString();
    // Gone before the disk, with every file it holds open there.
    TBazaDM dm;
    dm.DocumentLoadThreads = 3;
    ASSERT_TRUE(dm.Connect(disk.FilePath(), TBazaDM::PageCheck::Meanwhile));
    EXPECT_EQ(ReloadFailure(dm, false),
              "Nie można odczytać bazy danych (plik bazy danych jest uszkodzony):\n\n" + disk.FilePath());
    EXPECT_EQ(gModel->Documents.Count(), 0);
    EXPECT_FALSE(dm.FinishPageCheck());
    EXPECT_EQ(dm.LastFailure().reason, FailureReason::DiskError);
}

TEST(DocumentIdSplitTest, PartsFollowOneAnotherDownToTheRowsWithoutId) {
    DocumentIdSplit split;
    const auto whole = split.Parts(1);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_FALSE(whole[0].lowest || whole[0].below);
    EXPECT_TRUE(whole[0].withoutId);
    for (int count : {2, 3, 7}) {
        const auto parts = split.Parts(count);
        ASSERT_EQ(parts.size(), static_cast<size_t>(count));
        EXPECT_FALSE(parts.front().below);
        for (int i = 1; i < count; ++i) {
            ASSERT_TRUE(parts[i - 1].lowest);
            EXPECT_FALSE(parts[i - 1].withoutId);
            EXPECT_EQ(parts[i].below, parts[i - 1].lowest);
            if (i < count - 1) {
                EXPECT_LT(parts[i].lowest->toUtf8(), parts[i].below->toUtf8());
            }
        }
        EXPECT_FALSE(parts.back().lowest);
        EXPECT_TRUE(parts.back().withoutId);
    }
}

TEST(DocumentIdSplitTest, PointsComeFromTheIdsOfALargeLoad) {
    std::vector<_DA_Item> documents(5000);
    for (int i = 0; i < 5000; ++i) documents[i].Id = QStringLiteral("id%1").arg(9999 - i, 4, 10, QLatin1Char('0'));
    DocumentIdSplit split;
    split.Learn(documents);
    const auto parts = split.Parts(2);
    ASSERT_TRUE(parts[0].lowest);
    EXPECT_EQ(*parts[0].lowest, documents[2500].Id);
    split.Learn(std::vector<_DA_Item>(10));  // too few to tell: the points stay
    EXPECT_EQ(*split.Parts(2)[0].lowest, documents[2500].Id);
}

}  // namespace
