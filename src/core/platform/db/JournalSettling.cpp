#include "core/platform/db/JournalSettling.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/Journal.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <exception>

namespace pel {

namespace {

// The databases of the folder (its own plain files) with a write-ahead log beside them.
QStringList databasesBesideLogs(const QString& folder) {
    static const QString suffix = QStringLiteral("-wal");
    QStringList databases;
    for (const QFileInfo& log : QDir(folder).entryInfoList(QDir::Files | QDir::System | QDir::Hidden)) {
        if (!log.fileName().endsWith(suffix))
            continue;
        const QFileInfo database(log.filePath().chopped(suffix.size()));
        if (database.isFile() && !database.isSymLink())
            databases << database.filePath();
    }
    return databases;
}

}  // namespace

void settleJournals(const QString& folder) {
    QStringList databases = databasesBesideJournals(folder);
    for (const QString& database : databasesBesideLogs(folder)) {
        if (!databases.contains(database))
            databases << database;
    }
    for (const QString& database : databases) {
        try {
            Database::open(database)->close();
        } catch (const std::exception&) {
            // What cannot be opened is said when its folder is checked.
        }
    }
    removeUnneededSuperJournals(folder);
}

void settleJournalsBeneath(const QString& folder) {
    settleJournals(folder);
    for (const QFileInfo& sub :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        settleJournalsBeneath(sub.filePath());
}

bool journalDeletedUnplayed(const QString& databasePath) {
    // Held through SQLite's own handle: a descriptor of this process's, once closed, would drop the
    // locks its connections hold on the file.
    sqlite3* db = nullptr;
    const auto closed = qScopeGuard([&] { sqlite3_close(db); });
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    sqlite3_file* file = mainFileOf(db);
    if (!file || file->pMethods->xLock(file, SQLITE_LOCK_SHARED) != SQLITE_OK)
        return false;
    const auto letGo = qScopeGuard([&] { file->pMethods->xUnlock(file, SQLITE_LOCK_NONE); });
    // While the file is held shared no write commits, and a writer's journal stands only while it
    // holds the file for writing.
    const auto free = [&] {
        int reserved = 0;
        return file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK && !reserved;
    };
    return free() && journalWrittenBeside(databasePath) && journalBeside(databasePath) == JournalBeside::None &&
           journalWrittenBeside(databasePath) && free();
}

}  // namespace pel
