/*
 * Test helpers for SQLite files. Each helper opens its file through the C API on a short-lived
 * Handle, then runs a script or reads rows into QVariant lists; others damage or shorten a file by
 * page for error-path tests. CutShortWhileReading registers an auto-extension, so every read-only
 * connection opened while it lives gets a progress handler. The first handler call truncates the
 * file to the given number of pages, at most once, through a Pending reached from a global atomic
 * pointer.
 */
#include "support/sqlite_file.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// Closes the connection on every return, the early returns of ASSERT included; sqlite3_close
// accepts a null pointer.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close(db); }
};

// The page size the file's header gives; 0 when it cannot be read.
qint64 DatabasePageSize(QFile& file) {
    // Reads from the current position; every caller has just opened the file, so these are its
    // first 100 bytes.
    const QByteArray header = file.read(100);
    if (header.size() != 100) return 0;
    // Big-endian at offset 16; 1 stands for 65536.
    const int stored = (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
    return stored == 1 ? 65536 : stored;
}

// Truncates the file through a descriptor of its own; false when it cannot.
bool Truncate(const QByteArray& path, qint64 size) {
    // A descriptor opened for writing, since the callers' QFile is read-only.
    const int fd = open(path.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool cut = ftruncate(fd, size) == 0;
    close(fd);
    return cut;
}

}  // namespace

// Shared by the object and the progress handler; the atomics let both read and write the flags
// without a lock.
struct CutShortWhileReading::Pending {
    QByteArray path;
    qint64 size = 0;
    // The exchange on armed lets only one handler call truncate; done records whether it
    // succeeded.
    std::atomic<bool> armed{true};
    std::atomic<bool> done{false};
};

namespace {

// What the living CutShortWhileReading cuts.
std::atomic<CutShortWhileReading::Pending*> gPendingCut{nullptr};

int CutOnProgress(void*) {
    CutShortWhileReading::Pending* cut = gPendingCut.load();
    // Returning 0 lets the statement go on; a nonzero value would interrupt it.
    if (cut != nullptr && cut->armed.exchange(false)) cut->done = Truncate(cut->path, cut->size);
    return 0;  // the statement goes on
}

// Run by SQLite for every connection it opens.
int WatchReadingConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
    // Only connections whose main database is read-only get the handler, called every 200
    // virtual-machine instructions, so writing helpers such as CreateDatabaseFile are never cut.
    if (sqlite3_db_readonly(db, "main") == 1) sqlite3_progress_handler(db, 200, CutOnProgress, nullptr);
    return SQLITE_OK;
}

// sqlite3_auto_extension takes entry points as a plain function pointer.
void (*const kWatchEntryPoint)() = reinterpret_cast<void (*)()>(reinterpret_cast<void*>(&WatchReadingConnection));

}  // namespace

void CreateDatabaseFile(const QString& path, const QString& script) {
    // Removing any old file first makes the script run on an empty database.
    QFile::remove(path);
    Handle handle;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &handle.db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(handle.db, script.toUtf8().constData(), nullptr, nullptr, &error);
    // SQLite allocates the message, so it is copied before sqlite3_free; a null message gives an
    // empty string.
    const QString message = QString::fromUtf8(error);
    sqlite3_free(error);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

void CreateNumberedRowsFile(const QString& path, int rows) {
    // The recursive CTE counts from 1 to rows; for example, rows = 3 makes the IDs 'id1', 'id2'
    // and 'id3'.
    CreateDatabaseFile(path, QStringLiteral("CREATE TABLE T (ID TEXT PRIMARY KEY, NAME TEXT);"
                                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                            " WHERE i < %1) INSERT INTO T SELECT 'id' || i,"
                                            " 'Nazwa dokumentu numer ' || i FROM n;")
                                 .arg(rows));
}

void ExecuteInFile(const QString& path, const QString& script) {
    Handle handle;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &handle.db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(handle.db, script.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error);
    sqlite3_free(error);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
}

QList<QVariantList> QueryFile(const QString& path, const QString& sql) {
    QList<QVariantList> rows;
    Handle handle;
    // Read-only, so while a CutShortWhileReading lives this connection is also watched.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return rows;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle.db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(handle.db);
        return rows;
    }
    // Stops at the first step that gives no row, whether done or failed, without reporting which.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_NULL:
                    row << QVariant();
                    break;
                case SQLITE_INTEGER:
                    row << QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, i)));
                    break;
                case SQLITE_FLOAT:
                    row << QVariant(sqlite3_column_double(stmt, i));
                    break;
                // Text and blob columns are both read as UTF-8 text.
                default:
                    row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                                      sqlite3_column_bytes(stmt, i)));
            }
        }
        rows << row;
    }
    sqlite3_finalize(stmt);
    return rows;
}

QStringList TableColumns(const QString& path, const QString& table) {
    QStringList names;
    for (const QVariantList& row :
         QueryFile(path, QStringLiteral("select name from pragma_table_info('%1')").arg(table)))
        names << row[0].toString();
    return names;
}

void DamageDatabasePage(const QString& path, int page) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 pageSize = DatabasePageSize(file);
    ASSERT_GT(pageSize, 0);
    // Pages count from 1, and page 1 starts at offset 0; with 4096-byte pages, page 3 starts at
    // 8192.
    const qint64 start = (page - 1) * pageSize;
    ASSERT_GE(file.size(), start + pageSize) << "no page " << page;
    QByteArray garbage(static_cast<qsizetype>(pageSize), '\0');
    // A fixed, nonzero pattern: byte i is (i * 37 + 11) mod 256.
    for (qsizetype i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 37 + 11);
    ASSERT_TRUE(file.seek(start));
    ASSERT_EQ(file.write(garbage), pageSize);
}

void CutDatabaseFile(const QString& path, int pages) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 pageSize = DatabasePageSize(file);
    ASSERT_GT(pageSize, 0);
    // The file must be strictly longer, so the truncation removes at least one byte.
    ASSERT_GT(file.size(), pages * pageSize) << "not more than " << pages << " pages";
    ASSERT_TRUE(Truncate(QFile::encodeName(path), pages * pageSize));
}

CutShortWhileReading::CutShortWhileReading(const QString& path, int pages) : pending_(new Pending) {
    // Kept to the end of the run: a connection opened meanwhile may still
    // call the handler after this one has gone.
    static std::vector<std::unique_ptr<Pending>> kept;
    // kept grows by one for each object and is never emptied.
    kept.emplace_back(pending_);
    QFile file(path);
    pending_->path = QFile::encodeName(path);
    // The target size is pages × page size, or 0 when the file cannot be opened.
    pending_->size = file.open(QIODevice::ReadOnly) ? pages * DatabasePageSize(file) : 0;
    EXPECT_GT(pending_->size, 0) << "no database at " << path.toStdString();
    // Installs this Pending; a non-null previous value means another cut is still live.
    EXPECT_EQ(gPendingCut.exchange(pending_), nullptr) << "one cut at a time";
    // Applies only to connections opened after this call.
    sqlite3_auto_extension(kWatchEntryPoint);
}

CutShortWhileReading::~CutShortWhileReading() {
    // The extension is cancelled first so new connections get no handler; existing handlers are
    // then disarmed, and the global is cleared last.
    sqlite3_cancel_auto_extension(kWatchEntryPoint);
    pending_->armed = false;
    gPendingCut = nullptr;
}

bool CutShortWhileReading::Cut() const {
    // True only when the handler ran and the truncation succeeded.
    return pending_->done;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FolderEntries(const QString& folder) {
    // Hidden entries are included and sorted by name; "." and ".." are left out.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}
