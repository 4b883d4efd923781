#include "core/platform/db/TransactionAcross.h"

#include "core/platform/db/DbConnection.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <sqlite3.h>
#include <vector>

namespace pel {

struct AcrossJoin {
    std::shared_ptr<DbConnection> host;  // the first file's connection, which runs everything
    QHash<QString, QString> schemaOf;    // canonical path of each file → its schema on the host
    QString attached;                    // the second file's schema; empty when it is the first file
};

namespace {

using Join = AcrossJoin;

std::mutex g_joinMutex;
std::vector<std::weak_ptr<Join>>& openJoins() {
    static std::vector<std::weak_ptr<Join>> joins;
    return joins;
}
std::atomic<int> g_attachCount{0};

VbError filesInTwoFoldersError(const QString& first, const QString& second) {
    return VbError(dberr::Generic,
                   QStringLiteral("'%1' と '%2' は別々のフォルダにあるため、一つの書き込みとして両方に書き込むことは"
                                  "できません。何も書き込んでいません。")
                       .arg(first, second));
}

// Holds every table access of a statement to the file it is meant for: a name that the layer did
// not route (a table created through the attached file lands in main) fails instead of reaching
// the other file. Tells the connection, while it listens, which tables the statement writes rows of.
int authorize(void* user, int action, const char* arg1, const char* arg2, const char* dbName, const char*) {
    auto* host = static_cast<DbConnection*>(user);
    if (!dbName || host->expectedSchema.isEmpty() || qstricmp(dbName, "temp") == 0)
        return SQLITE_OK;
    // Table-valued pragma functions live in main whichever file they ask about.
    if (action == SQLITE_READ && arg1 && qstrnicmp(arg1, "pragma_", 7) == 0)
        return SQLITE_OK;
    // SQLite's own look at the schema as a virtual table of the attached file connects, told as
    // of main: no row of a file. (A table made, altered or dropped through the wrong file is told
    // as such, and refused.)
    if ((action == SQLITE_READ || action == SQLITE_UPDATE) && arg1 &&
        (qstricmp(arg1, "sqlite_master") == 0 || qstricmp(arg1, "sqlite_schema") == 0))
        return SQLITE_OK;
    // A virtual table's module keeps its own tables (a full-text index's) by statements of its
    // own, at moments of its own choosing (a statement of the other file may flush what it holds),
    // and asks SQLite's count of its file's changes (an FTS5 index, whether what it read of its
    // tables still stands): a reading of no row, which writes nothing.
    if (action == SQLITE_PRAGMA && arg1 && !arg2 && qstricmp(arg1, "data_version") == 0)
        return SQLITE_OK;
    // Those statements are the module's alone: one of the layer's own (prepared while it listens
    // for the rows it writes) that names another file's module table is refused as one naming any
    // table of the other file is, never run in that file without its page 1 journaled first.
    if (qstricmp(dbName, host->expectedSchema.constData()) != 0)
        return arg1 && !host->recordingRowWrites && host->isModuleTable(dbName, arg1) ? SQLITE_OK : SQLITE_DENY;
    if (host->recordingRowWrites && arg1 &&
        (action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE)) {
        DbConnection::RowWriteSeen write{dbName, arg1, action};
        auto& seen = *host->recordingRowWrites;
        // An update is told once for every column it sets.
        if (std::find(seen.begin(), seen.end(), write) == seen.end())
            seen.push_back(std::move(write));
    }
    return SQLITE_OK;
}

void route(const Join& join, Database& db) {
    DbConnection& c = *db.connection();
    const auto schema = join.schemaOf.constFind(db.canonicalPath());
    if (&c == join.host.get() || schema == join.schemaOf.constEnd())
        return;
    c.route = join.host;
    c.schema = *schema;
    c.routeChangesBase = sqlite3_total_changes64(join.host->handle());
}

bool allowsAtomicCommit(Database& host, const QString& schema) {
    const QString mode =
        host.scalar(QStringLiteral("PRAGMA %1.journal_mode").arg(quoteIdentifier(schema))).toString().toLower();
    return mode == QLatin1String("delete") || mode == QLatin1String("truncate") || mode == QLatin1String("persist");
}

// Gives every file its own connection back and takes the second file off the host.
void endJoin(const std::shared_ptr<Join>& join) {
    {
        std::lock_guard lock(g_joinMutex);
        auto& joins = openJoins();
        std::erase_if(joins, [&](const std::weak_ptr<Join>& j) { return j.expired() || j.lock() == join; });
    }
    for (const DatabasePtr& db : Database::openDatabases()) {
        DbConnection& c = *db->connection();
        if (c.route == join->host) {
            c.route.reset();
            c.schema.clear();
        }
    }
    DbConnection& host = *join->host;
    if (!host.db)
        return;
    sqlite3_set_authorizer(host.db, nullptr, nullptr);
    host.expectedSchema.clear();
    host.disarmRowChangeTriggers(join->attached);
    host.sharedNames.clear();
    host.virtualTables.clear();
    host.dropAttachedStatements();
    if (!join->attached.isEmpty()) {
        const QByteArray detach = QStringLiteral("DETACH DATABASE %1").arg(quoteIdentifier(join->attached)).toUtf8();
        sqlite3_exec(host.db, detach.constData(), nullptr, nullptr, nullptr);
    }
}

}  // namespace

TransactionAcross::TransactionAcross(Database& first, Database& second) : TransactionAcross(first, &second) {}

TransactionAcross::TransactionAcross(Database& first, Database* secondOrNone) : m_first(first) {
    DbConnection& a = *first.connection();
    a.handle();
    if (!secondOrNone || &a.target() == &secondOrNone->connection()->target()) {
        // One file, or inside a write across these files already.
        first.beginTrans();
        return;
    }
    Database& second = *secondOrNone;
    DbConnection& b = *second.connection();
    b.handle();
    if (a.route || b.route || !a.expectedSchema.isEmpty() || !b.expectedSchema.isEmpty())
        throwDbError(dberr::Locked, second.name());
    const QString firstFile = first.canonicalPath();
    const QString secondFile = second.canonicalPath();
    // SQLite commits the pair through a super-journal beside the first file, and the journals name
    // it, and it them, by names that are looked up beside each journal (Journals.h): a journal in
    // another folder would find none, be taken for a committed write's and be deleted unplayed,
    // the second file left half written.
    if (QFileInfo(firstFile).path() != QFileInfo(secondFile).path())
        throw filesInTwoFoldersError(first.name(), second.name());
    // A file can be attached only outside a transaction, and a transaction of one file's own
    // connection would keep the other connection from writing it.
    for (const DatabasePtr& db : Database::openDatabases()) {
        if ((db->canonicalPath() == firstFile || db->canonicalPath() == secondFile) &&
            db->connection()->transactionLevel > 0)
            throwDbError(dberr::Locked, db->name());
    }

    auto join = std::make_shared<Join>();
    join->host = first.connection();
    join->schemaOf.insert(firstFile, QStringLiteral("main"));
    if (secondFile != firstFile) {
        const QString schema = QStringLiteral("pel_across_%1").arg(++g_attachCount);
        first.execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoteIdentifier(schema)), {secondFile});
        join->attached = schema;
        join->schemaOf.insert(secondFile, schema);
    }
    m_join = join;
    try {
        if (!join->attached.isEmpty()) {
            // Written as every connection of the program writes its file (Database.cpp says why).
            first.execute(QStringLiteral("PRAGMA %1.synchronous = FULL").arg(quoteIdentifier(join->attached)));
            // A file without a rollback journal on disk (WAL, memory, none) would commit alone.
            if (!allowsAtomicCommit(first, QStringLiteral("main")) || !allowsAtomicCommit(first, join->attached))
                throwDbError(dberr::Locked, second.name());
            // The tables and views of both files, read once: the names both have, and the
            // virtual tables.
            const QString tables = QStringLiteral(
                "SELECT %1, upper(name), sql LIKE 'CREATE VIRTUAL%' FROM %2.sqlite_master WHERE type IN ('table', 'view')");
            const RecordsetPtr all = first.openSnapshot(
                tables.arg(QStringLiteral("0"), QStringLiteral("main")) + QStringLiteral(" UNION ALL ") +
                tables.arg(QStringLiteral("1"), quoteIdentifier(join->attached)));
            QSet<QString> of[2];
            a.virtualTables.clear();
            for (; !all->eof(); all->moveNext()) {
                const int file = all->value(0).toInt();
                const QString name = all->value(1).toString();
                of[file].insert(name);
                if (all->value(2).toBool())
                    a.virtualTables.append({file == 0 ? QByteArray("MAIN") : join->attached.toUtf8().toUpper(),
                                            name.toUtf8()});
            }
            a.sharedNames = of[0].intersect(of[1]);
            a.sharedNames << QStringLiteral("SQLITE_MASTER") << QStringLiteral("SQLITE_SCHEMA");
        }
        // A file whose statements change no row is not written: each file's page 1 is journaled
        // as a row of it is first about to change (or, where no trigger can tell that, before
        // each statement that may change one).
        a.armRowChangeTriggers();
        a.expectedSchema = "main";
        sqlite3_set_authorizer(a.handle(), authorize, &a);
        {
            std::lock_guard lock(g_joinMutex);
            openJoins().push_back(join);
        }
        for (const DatabasePtr& db : Database::openDatabases())
            route(*join, *db);
        // The first write of each file journals that file's page 1 first; a file no statement
        // writes is not written, nor committed.
        first.beginTrans();
    } catch (...) {
        endJoin(join);
        m_join.reset();
        throw;
    }
}

TransactionAcross::~TransactionAcross() {
    if (!m_done && m_first.isOpen()) {
        try {
            m_first.rollback();
        } catch (...) {
            // The connection is gone or already rolled back; nothing is left to undo.
        }
    }
    if (m_join)
        endJoin(m_join);
}

void TransactionAcross::commit() {
    m_first.commitTrans();
    m_done = true;
    if (m_join) {
        endJoin(m_join);
        m_join.reset();
    }
}

bool inOneTransactionAcross(Database& first, Database& second, const std::function<void()>& work) {
    return inOneTransactionAcross(first, &second, work);
}

bool inOneTransactionAcross(Database& first, Database* second, const std::function<void()>& work) {
    clearWriteFailure();
    try {
        TransactionAcross t(first, second);
        work();
        t.commit();
        clearWriteFailure();
        return true;
    } catch (const std::exception&) {
        noteWriteFailure(std::current_exception());
        return false;
    }
}

void joinOpenedDatabase(Database& db) {
    std::vector<std::shared_ptr<Join>> joins;
    {
        std::lock_guard lock(g_joinMutex);
        for (const std::weak_ptr<Join>& j : openJoins())
            if (auto join = j.lock())
                joins.push_back(std::move(join));
    }
    for (const auto& join : joins)
        route(*join, db);
}

}  // namespace pel
