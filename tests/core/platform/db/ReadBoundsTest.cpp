#include "core/platform/db/DbError.h"
#include "core/platform/db/ReadBounds.h"
#include "support/HostileSources.h"
#include "support/TestApp.h"

#include <QScopeGuard>
#include <limits>

using namespace pel;

namespace {

constexpr qint64 kNoBound = std::numeric_limits<qint64>::max();
// Rows 1 to count: statements long enough to meet a bound, yet ending without one, so that a
// bound that does not hold shows as a statement that was not stopped.
QString rows(int count) {
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(count);
}

class ReadBoundsTest : public test::AppTest {
protected:
    ReadBoundsTest() {
        DatabasePtr db = Database::create(file);
        db->execute(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        db->execute(QStringLiteral("INSERT INTO t VALUES (1), (2)"));
    }
    const QString file = app.path(QStringLiteral("Elsewhere.MDB"));
};

// A statement on a file opened read-only is stopped at the bound it meets (steps, time, temporary
// storage), naming the file; its temporary files go with it, and the connection reads on. Opened
// any other way, nothing bounds it.
TEST_F(ReadBoundsTest, AStatementPastABoundIsStopped) {
    const ReadBounds kept = readBounds();
    const auto restore = qScopeGuard([&] { setReadBounds(kept); });
    struct Case {
        const char* what;
        ReadBounds bounds;
        QString sql;
    };
    const Case cases[] = {
        {"steps", {100'000, kNoBound, kNoBound}, rows(2'000'000) + QStringLiteral("SELECT count(*) FROM n")},
        {"time", {kNoBound, 20, kNoBound}, rows(5'000'000) + QStringLiteral("SELECT count(*) FROM n")},
        // The first row of a sort of some 50 MB: the whole sort, spilt to temporary files.
        {"temporary storage", {kNoBound, kNoBound, qint64(4) << 20},
         rows(50'000) + QStringLiteral("SELECT i FROM n ORDER BY randomblob(1000)")},
    };
    DatabasePtr db = openReadOnly(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setReadBounds(c.bounds);
        try {
            db->scalar(c.sql);
            ADD_FAILURE() << "not stopped";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), dberr::ReadStopped);
            EXPECT_TRUE(e.description().contains(file)) << e.description().toStdString();
        }
        EXPECT_EQ(boundedTempBytes(), 0);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
    }
    // The bounds are the read-only connection's alone.
    setReadBounds({100'000, kNoBound, kNoBound});
    EXPECT_EQ(Database::open(file)->scalar(rows(300'000) + QStringLiteral("SELECT count(*) FROM n")).toInt(), 300'000);
}

// A file opened read-only is never written, whatever is asked of it.
TEST_F(ReadBoundsTest, AReadOnlyFileIsNeverWritten) {
    const QByteArray before = test::fileBytes(file);
    DatabasePtr db = openReadOnly(file);
    try {
        db->execute(QStringLiteral("INSERT INTO t VALUES (3)"));
        ADD_FAILURE() << "written";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), dberr::ReadOnly);
    }
    db->close();
    EXPECT_EQ(test::fileBytes(file), before);
}

}  // namespace
