/*
 * Exercises functions that answer a question from a folder path alone, opening a database of a
 * fixed name inside it and returning a count, a text or a flag. The tests write and close the
 * databases first, so each query opens the file itself. The outcomes are kept apart: a missing
 * folder or file gives the neutral answer in silence, a foreign or damaged file gives it after a
 * message box, and a missing table raises, except for the stock sentences, which come back empty.
 * The last two tests need no database and cover number formatting and the hand-over to a
 * registered calculator.
 */
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/reference/ClsTBunsho.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "support/CaseFolder.h"
#include "support/DbFixtures.h"
#include "support/MstFixtures.h"
#include "support/NotedJitenShusei.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

#include <QDir>
#include <QFile>

using namespace pel;
using pel::test::CaseFolder;

namespace {

class CaseFolderQueriesTest : public pel::test::AppTest {
protected:
    QString folder(const char* name) const { return app.path(QString::fromLatin1(name)); }
    // A folder holding only a database of another program under the name.
    QString foreignFolder(const char* name, const QString& file) {
        const QString path = folder(name);
        QDir().mkpath(path);
        // Closed at once, so that the query under test is the one that opens the file and meets
        // the foreign owner name.
        test::makeOwnedDatabase(QDir(path).filePath(file), QStringLiteral("OtherApp"))->close();
        return path;
    }
};

TEST_F(CaseFolderQueriesTest, CountsAndTheTableNameOfAFolder) {
    CaseFolder filled(folder("Filled"));
    // The unnamed table comes first on purpose: it counts towards the 3, but the folder's name
    // must be taken from the next table, which has one.
    filled.addHijunMain(QStringLiteral(""));
    filled.addHijunMain(QStringLiteral("住宅地比準表"));
    filled.addHijunMain(QStringLiteral("商業地比準表"));
    filled.addArea(1);
    filled.addArea(2);
    filled.close();
    CaseFolder empty(folder("Empty"));
    empty.close();
    // This folder exists without a database, while "Missing" below is never created; both must
    // give the same answers.
    QDir().mkpath(folder("NoFiles"));

    struct Case {
        const char* name;
        QString path;
        qint32 hijunCount;
        const char* hijunName;
        qint32 jyokyoCount;  // -1: not asked, the case database having no area table
    };
    const Case cases[] = {
        {"three tables, the first without a name", folder("Filled"), 3, "住宅地比準表", 2},
        {"the same path with a trailing separator", folder("Filled") + QLatin1Char('/'), 3, "住宅地比準表", 2},
        {"no table", folder("Empty"), 0, "", -1},
        {"no database", folder("NoFiles"), 0, "", 0},
        {"no folder", folder("Missing"), 0, "", 0},
        {"an empty path", QString(), 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetHijunMainCnt(c.path), c.hijunCount);
        EXPECT_EQ(GetFolderHijunName(c.path), QString::fromUtf8(c.hijunName));
        if (c.jyokyoCount >= 0) {
            EXPECT_EQ(GetJyokyoCnt(c.path), c.jyokyoCount);
        }
    }
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "missing folders and files are no news";
    EXPECT_TRUE(QFile::exists(folder("Filled") + QStringLiteral("/Hijun.MDB")));
    // Opening a database can create the file as a side effect, so a mere question must not leave
    // one behind.
    EXPECT_FALSE(QFile::exists(folder("NoFiles") + QStringLiteral("/Hijun.MDB"))) << "nothing created";
}

TEST_F(CaseFolderQueriesTest, AFileOfAnotherProgramIsNotQueried) {
    const QString hijun = foreignFolder("ForeignHijun", QStringLiteral("Hijun.MDB"));
    const QString osmira = foreignFolder("ForeignCase", QStringLiteral("Osmira.MDB"));
    // One answer is queued for each of the three queries below, as each of them shows its own box.
    for (int i = 0; i < 3; ++i)
        app.prompter().answer(vbOK);
    EXPECT_EQ(GetHijunMainCnt(hijun), 0);
    EXPECT_EQ(GetFolderHijunName(hijun), QString());
    EXPECT_FALSE(CheckKakakuJiten(osmira));
    // An assertion rather than an expectation, because the next line indexes into the list of
    // boxes.
    ASSERT_EQ(app.prompter().boxes().size(), 3) << "each time the ownership message";
    EXPECT_TRUE(app.prompter().boxes().at(0).text.contains(QStringLiteral("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));

    // A file that is not a database says so, as a missing one would.
    const QString damaged = folder("Damaged");
    QDir().mkpath(damaged);
    QFile junk(damaged + QStringLiteral("/Hijun.MDB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file needs content that is no database: SQLite accepts a file of zero length as an empty
    // database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    app.prompter().answer(vbOK);
    EXPECT_EQ(GetHijunMainCnt(damaged), 0);
    ASSERT_EQ(app.prompter().boxes().size(), 4);
    EXPECT_TRUE(app.prompter().boxes().at(3).text.contains(damaged + QStringLiteral("/Hijun.MDB")));
}

TEST_F(CaseFolderQueriesTest, TheValuationDateIsCheckedOnTheTitlePage) {
    struct Case {
        const char* name;
        const char* era;
        qint32 year, month, day;  // year -1: no title page
        bool present;
    };
    // Each failing row spoils one thing: the day, the year, the era or the title page itself. A
    // zero in the day or year means the date is not filled in.
    const Case cases[] = {
        {"a whole date", "令和", 6, 4, 1, true},    {"day 0", "令和", 6, 4, 0, false},
        {"year 0", "令和", 0, 4, 1, false},         {"no era", "", 6, 4, 1, false},
        {"no title page", "令和", -1, 0, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives each case its own folder, Case1 to Case5, so no title page is left
        // over from the case before.
        CaseFolder caseFolder(app.path(QStringLiteral("Case%1").arg(++n)));
        // Year 0 still writes a title page, holding a zero year; only -1 leaves the page out.
        if (c.year >= 0)
            caseFolder.addTitle(QString::fromUtf8(c.era), c.year, c.month, c.day);
        caseFolder.close();
        EXPECT_EQ(CheckKakakuJiten(caseFolder.path()), c.present);
    }
    EXPECT_FALSE(CheckKakakuJiten(folder("Missing")));
}

TEST_F(CaseFolderQueriesTest, AQueryOnAFolderWithoutItsTableRaises) {
    const QString path = folder("Bare");
    QDir().mkpath(path);
    test::makeOwnedDatabase(path + QStringLiteral("/Hijun.MDB"))->close();
    // The missing table is not turned into a count of 0: the error reaches the caller, unlike the
    // missing file above.
    EXPECT_NE(test::errorNumberOf([&] { GetHijunMainCnt(path); }), 0);
    // And the file is closed again: it can be replaced.
    EXPECT_TRUE(QFile::remove(path + QStringLiteral("/Hijun.MDB")));
}

TEST_F(CaseFolderQueriesTest, StockSentencesOfACategoryInTheirOrder) {
    const QString card = folder("Card");
    {
        DatabasePtr mst = test::makeMstDatabase(card);
        // Inserted out of order, with a row of category 4 in between. For category 3 the sequence
        // numbers 1, 2, 3 belong to B, A and D'E, which gives the tab-separated text expected
        // below; the apostrophe must survive storing.
        for (const auto& [kbn, seq, text] :
             {std::tuple{3, 2, "A"}, std::tuple{3, 1, "B"}, std::tuple{4, 1, "C"}, std::tuple{3, 3, "D'E"}}) {
            ClsTBunsho bunsho;
            bunsho.Clear();
            bunsho.setCOLDATA(QStringLiteral("F_DATA_KBN"), kbn);
            bunsho.setCOLDATA(QStringLiteral("F_SEQ"), seq);
            bunsho.setCOLDATA(QStringLiteral("F_BUNSHO"), QString::fromUtf8(text));
            ASSERT_TRUE(bunsho.InsertRec(*mst));
        }
        mst->close();
    }
    EXPECT_EQ(BunshoSpdCboString(card, 3), QStringLiteral("B\tA\tD'E"));
    EXPECT_EQ(BunshoSpdCboString(card, 5), QString());
    EXPECT_EQ(BunshoSpdCboString(folder("Missing"), 3), QString());
    QDir().mkpath(folder("NoTable"));
    test::makeOwnedDatabase(folder("NoTable") + QStringLiteral("/Mst.MDB"))->close();
    EXPECT_EQ(BunshoSpdCboString(folder("NoTable"), 3), QString()) << "errors are ignored";
}

TEST_F(CaseFolderQueriesTest, AComparablesNumberAsListsShowIt) {
    ClsTKouji point;
    point.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("A"));
    point.setCOLDATA(QStringLiteral("F_NUMBER2"), 3);
    point.setCOLDATA(QStringLiteral("F_NUMBER3"), 12);
    struct Case {
        qint32 kind;
        const char* text;
    };
    // Kinds 1 and 2 join all three parts with a full-width hyphen, kinds 3 and 4 leave out the
    // second, and the values on either side of that range give an empty text.
    const Case cases[] = {{1, "A－3－12"}, {2, "A－3－12"}, {3, "A－12"}, {4, "A－12"}, {0, ""}, {5, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(GetHikakuNoString(point, c.kind), QString::fromUtf8(c.text)) << c.kind;

    ClsTToriJirei transaction;
    transaction.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("取引"));
    transaction.setCOLDATA(QStringLiteral("F_NUMBER2"), 0);
    // Stored as a floating-point number, yet shown as 7 without decimals. The 0 in the second part
    // does not appear, since kind 3 skips that part.
    transaction.setCOLDATA(QStringLiteral("F_NUMBER3"), 7.0);
    EXPECT_EQ(GetHikakuNoString(transaction, 3), QStringLiteral("取引－7"));
}

TEST_F(CaseFolderQueriesTest, RecalculatingTheTimeAdjustmentDrivesTheRegisteredCalculator) {
    EXPECT_FALSE(ReCalcJitenShusei(folder("Case"))) << "no calculator yet";
    // Constructing the object is what registers it, so the call that expects no calculator has to
    // stand before this line.
    test::NotedJitenShusei calculator;
    EXPECT_TRUE(ReCalcJitenShusei(folder("Case"))) << "the rates were saved";
    EXPECT_EQ(calculator.calls(), test::NotedJitenShusei::oneRun(folder("Case")));
}

}  // namespace
