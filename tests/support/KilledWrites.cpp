#include "support/KilledWrites.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/RunLeftovers.h"
#include "core/platform/db/TransactionAcross.h"
#include "support/SqliteFileLayer.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pel::test {

void dieAtFileOperation(long n, std::function<int(FileStep, const QString&)> refusing) {
    // The count is process-wide, as is the dying; the layer stays the default until the process
    // ends, which in a child standing for a killed one is at the n-th operation.
    static long left = 0;
    left = n;
    static SqliteFileLayer layer("killed-at", [](SqliteFileLayer::Operation operation, const QByteArray&) {
        // A size hint only tells the file what is coming; the writes that follow are what count.
        if (operation != SqliteFileLayer::Operation::SizeHint && --left == 0)
            _exit(3);
        return SQLITE_OK;
    });
    // So do the operations the program makes on files itself (a repair's copy, links and renames).
    setFileStepHook([refusing = std::move(refusing)](FileStep step, const QString& path) {
        if (--left == 0)
            _exit(3);
        return refusing ? refusing(step, path) : 0;
    });
}

int writeKilledAt(long n, const std::function<void()>& write, std::function<int(FileStep, const QString&)> refusing) {
    const pid_t child = fork();
    if (child == 0) {
        dieAtFileOperation(n, std::move(refusing));
        try {
            write();
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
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

QString deadRunMark() {
    const pid_t child = ::fork();
    if (child == 0)
        _exit(0);
    ::waitpid(child, nullptr, 0);
    return QStringLiteral("%1@%2").arg(qint64(child)).arg(runMark().section(QLatin1Char('@'), 1));
}

QString casePairState(const QString& folder) {
    const QString osmira = rowName(folder + QStringLiteral("/Osmira.MDB"), "T_RUIJI");
    const QString hikaku = rowName(folder + QStringLiteral("/Hikaku.MDB"), "T_KOUJI");
    return osmira == hikaku ? osmira : osmira + QLatin1Char('/') + hikaku;
}

}  // namespace pel::test
