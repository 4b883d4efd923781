#include "support/HalfWrittenRows.h"

#include "core/platform/db/Database.h"
#include "support/DbFixtures.h"
#include "support/KilledWrites.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QHash>

#include <optional>

namespace pel::test {

QByteArray makeRows(const QString& path) {
    DatabasePtr db = makeRuijiRows(path, 600, QStringLiteral("old"), 20);
    db->createIndex(QStringLiteral("T_RUIJI"), QStringLiteral("IX_NAME"), {QStringLiteral("F_NAME")});
    db->close();
    return readFile(path);
}

namespace {

// What a kill left of a file, as found once: the file as the kill left it and its journal.
struct KilledState {
    QByteArray file;
    QByteArray journal;
};

void lay(const QString& path, const KilledState& state) {
    writeFile(path, state.file);
    writeFile(path + QStringLiteral("-journal"), state.journal);
}

}  // namespace

QByteArray killedAfterTheFileWasWritten(const QString& path) {
    // Finding the kill takes a child process for each file operation up to it: it is found once
    // for each file (by its bytes) and what it left laid anew for every later caller.
    static QHash<QByteArray, KilledState> found;
    const QByteArray before = readFile(path);
    if (const auto it = found.constFind(before); it != found.cend()) {
        lay(path, *it);
        return it->journal;
    }
    for (long n = 1; n < 400; ++n) {
        writeFile(path, before);
        QFile::remove(path + QStringLiteral("-journal"));
        const int exit = writeKilledAt(n, [&] {
            DatabasePtr db = Database::open(path);
            db->execute(QStringLiteral("PRAGMA cache_size = 2"));
            db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE <= 300"));
        });
        if (exit != 3)
            break;
        const QByteArray journal = readFile(path + QStringLiteral("-journal"));
        if (journal.size() > 1 && journal.at(0) != '\0' && readFile(path) != before) {
            found.insert(before, {readFile(path), journal});
            return journal;
        }
    }
    return QByteArray();
}

DamagedBeforeAKill damagedBeforeAKilledWrite(const QString& path) {
    // Made once a process; each later caller gets the same bytes laid at its path.
    static std::optional<DamagedBeforeAKill> once;
    if (once) {
        if (!once->journal.isEmpty())
            lay(path, {once->halfWritten, once->journal});
        else
            writeFile(path, once->halfWritten);
        return *once;
    }
    makeRows(path);
    {
        DatabasePtr db = Database::open(path);
        db->createTable(QStringLiteral("T_OTHER"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                    FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 40)});
        Transaction t(*db);
        for (int i = 1; i <= 100; ++i)
            db->execute(QStringLiteral("INSERT INTO T_OTHER (F_CODE, F_NAME) VALUES (?, ?)"),
                        {i, QStringLiteral("other %1").arg(i)});
        t.commit();
        db->createIndex(QStringLiteral("T_OTHER"), QStringLiteral("IX_OTHER"), {QStringLiteral("F_NAME")});
    }
    DamagedBeforeAKill made;
    made.damaged = withPageZeroed(readFile(path), rootPageOf(path, QStringLiteral("IX_OTHER")));
    writeFile(path, made.damaged);
    made.journal = killedAfterTheFileWasWritten(path);
    made.halfWritten = readFile(path);
    once = made;
    return made;
}

qint64 rootPageOf(const QString& path, const QString& name) {
    return Database::open(path)
        ->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {name})
        .toLongLong();
}

QByteArray withPageZeroed(QByteArray bytes, qint64 page) {
    bytes.replace(int((page - 1) * 4096), 4096, QByteArray(4096, '\0'));
    return bytes;
}

}  // namespace pel::test
