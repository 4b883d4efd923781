#include "support/KilledWrites.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/TransactionAcross.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pel::test {

namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
long g_left = 0;

void operation() {
    if (--g_left == 0)
        _exit(3);
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int xClose(sqlite3_file* f) {
    return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), p, n, o);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    operation();
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    operation();
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    operation();
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int lock) {
    return real(f)->pMethods->xLock(real(f), lock);
}
int xUnlock(sqlite3_file* f, int lock) {
    return real(f)->pMethods->xUnlock(real(f), lock);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
const sqlite3_io_methods* methods() {
    static const sqlite3_io_methods m = [] {
        sqlite3_io_methods m{};
        m.iVersion = 1;
        m.xClose = xClose;
        m.xRead = xRead;
        m.xWrite = xWrite;
        m.xTruncate = xTruncate;
        m.xSync = xSync;
        m.xFileSize = xFileSize;
        m.xLock = xLock;
        m.xUnlock = xUnlock;
        m.xCheckReservedLock = xCheckReservedLock;
        m.xFileControl = xFileControl;
        m.xSectorSize = xSectorSize;
        m.xDeviceCharacteristics = xDeviceCharacteristics;
        return m;
    }();
    return &m;
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    file->base.pMethods = rc == SQLITE_OK ? methods() : nullptr;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    operation();
    return g_real->xDelete(g_real, name, syncDir);
}

}  // namespace

void dieAtFileOperation(long n) {
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.iVersion = 1;
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.zName = "killed-at";
    g_vfs.pNext = nullptr;
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_left = n;
    sqlite3_vfs_register(&g_vfs, 1);
}

void makeCasePair(const QString& folder) {
    QDir().mkpath(folder);
    const QList<FieldDef> fields{FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                 FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 10)};
    for (const char* file : {"Osmira.MDB:T_RUIJI", "Hikaku.MDB:T_KOUJI"}) {
        const QStringList parts = QString::fromLatin1(file).split(QLatin1Char(':'));
        DatabasePtr db = Database::create(folder + QLatin1Char('/') + parts[0]);
        db->createTable(parts[1], fields);
        db->execute(QStringLiteral("INSERT INTO %1 (F_CODE, F_NAME) VALUES (1, 'old')").arg(parts[1]));
        db->close();
    }
}

bool writeCasePairKilledAt(const QString& folder, long n) {
    const pid_t child = fork();
    if (child == 0) {
        dieAtFileOperation(n);
        try {
            DatabasePtr osmira = Database::open(folder + QStringLiteral("/Osmira.MDB"));
            DatabasePtr hikaku = Database::open(folder + QStringLiteral("/Hikaku.MDB"));
            TransactionAcross write(*osmira, *hikaku);
            osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'"));
            hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
            write.commit();
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 4) << "the write failed at operation " << n;
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

namespace {

QString rowName(const QString& path, const char* table) {
    sqlite3* db = nullptr;
    QString name = QStringLiteral("unreadable");
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = QByteArray("SELECT F_NAME FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return name;
}

}  // namespace

QString casePairState(const QString& folder) {
    const QString osmira = rowName(folder + QStringLiteral("/Osmira.MDB"), "T_RUIJI");
    const QString hikaku = rowName(folder + QStringLiteral("/Hikaku.MDB"), "T_KOUJI");
    return osmira == hikaku ? osmira : osmira + QLatin1Char('/') + hikaku;
}

}  // namespace pel::test
