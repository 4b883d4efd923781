/*
 * Checks MakeHijunFromKomokuData against a new database that holds just the main, heading and
 * differential tables. Each test fills the shared key, calls run() and then reads the tables back
 * with SQL, so setKey() has to come before run(). Expected totals come from walking the same
 * catalogue with ClsKomokuData and, in places, from fixed numbers that also pin the catalogue's
 * size. The tests cover a first fill, a repeated run, uses with no catalogue entry, rows that
 * already exist, and runs stopped by an error.
 */
#include "core/factor/ClsKomokuData.h"
#include "core/factor/MakeHijunFromKomokuData.h"
#include "core/platform/db/Recordset.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

class MakeHijunTest : public test::AppTest {
protected:
    void SetUp() override {
        // GoogleTest builds a new fixture for each test and calls this first, so rows and codes
        // never carry over between tests. Within one test they do accumulate, which the tests that
        // call run() several times rely on.
        db = test::makeRecordDatabase(app.path(QStringLiteral("Hijun.MDB")),
                                      {&ClsTHijunMain::definition(), &ClsTHijunMidashi::definition(),
                                       &ClsTHijunKakusa::definition()});
    }

    // The key of a table of the given name and use; an area's table when ruiji is given.
    void setKey(qint32 chiiki, const QString& youto, const QString& hijun, qint32 jr = 0, qint32 jyokyo = 0,
                const QString& ruiji = QString()) {
        // Tests reuse the one key, so it is emptied before the six fields are set and nothing from
        // the previous call stays behind.
        key.Clear();
        key.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiiki);
        key.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), youto);
        key.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), hijun);
        key.setCOLDATA(QStringLiteral("F_JR_KBN"), jr);
        key.setCOLDATA(QStringLiteral("F_JYOKYO_FUGOU"), jyokyo);
        key.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), ruiji);
    }

    bool run() {
        // The recordsets are opened anew for each call and released on return, so a second run()
        // starts from recordsets that can see the rows written by the first.
        RecordsetPtr rsMain = db->openTable(QStringLiteral("T_MAIN"));
        RecordsetPtr rsMidashi = db->openTable(QStringLiteral("T_MIDASHI"));
        RecordsetPtr rsKakusa = db->openTable(QStringLiteral("T_KAKUSA"));
        return MakeHijunFromKomokuData(key, *db, *rsMain, *rsMidashi, *rsKakusa, false);
    }

    int count(const QString& sql, const QVariantList& params = {}) {
        return db->scalar(sql, params).toInt();
    }
    // "T_MAIN T_MIDASHI T_KAKUSA" row counts.
    QString counts() {
        return QStringLiteral("%1 %2 %3")
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM T_MAIN")))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI")))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA")));
    }
    // The catalogue's item and rank counts of one use, both factor kinds, in the same form.
    static QString catalogueCounts(qint32 chiiki, const QString& youto) {
        // Works out the totals without touching the database. SeekJyokenKomoku selects the items
        // of one factor kind, and SeekYouinData then selects one item's ranks for RankCnt to
        // count. A kind the catalogue doesn't have for this use adds nothing.
        ClsKomokuData catalogue;
        int items = 0;
        int ranks = 0;
        for (qint32 youin = 1; youin <= 2; ++youin) {
            if (!catalogue.SeekJyokenKomoku(chiiki, youto, youin))
                continue;
            const qint32 n = catalogue.KomokuCnt();
            items += n;
            // The catalogue numbers its items from 1, so the loop runs up to and including n.
            for (qint32 i = 1; i <= n; ++i) {
                catalogue.SeekYouinData(chiiki, youto, youin, catalogue.JyokenName(i), catalogue.KomokuName(i));
                ranks += catalogue.RankCnt();
            }
        }
        // The last figure is fixed at 0 because a run is expected to leave T_KAKUSA empty.
        return QStringLiteral("%1 %2 0").arg(items).arg(ranks);
    }
    // The rows of the table's items in F_SEQ order: "kbn seq condition/item keta hasu".
    QStringList items(const QString& hijun) {
        QStringList rows;
        // Selects by table name alone, so tables of different uses that share a name would be
        // mixed. The name is bound as a parameter, which lets names containing quotes work here
        // too.
        RecordsetPtr rs = db->openSnapshot(
            QStringLiteral("SELECT F_KBN, F_SEQ, F_JYOKEN_NAME, F_KOMOKU_NAME, F_KETA, F_HASU FROM T_MAIN "
                           "WHERE F_HIJUN_NAME = ? ORDER BY F_KBN, F_SEQ"),
            {hijun});
        for (; !rs->eof(); rs->moveNext())
            rows << QStringLiteral("%1 %2 %3/%4 %5 %6")
                        .arg(rs->value(0).toInt())
                        .arg(rs->value(1).toInt())
                        .arg(rs->value(2).toString(), rs->value(3).toString())
                        .arg(rs->value(4).toInt())
                        .arg(rs->value(5).toInt());
        return rows;
    }
    // The ranks of an item: "row title kakusa" in F_ROW order.
    QStringList ranksOf(qint32 parent) {
        // The differential is printed as a double in its shortest form, so 5.0 appears as "5" and
        // 0.0 as "0".
        QStringList rows;
        RecordsetPtr rs = db->openSnapshot(
            QStringLiteral("SELECT F_ROW, F_ROW_TITLE, F_KAKUSA FROM T_MIDASHI WHERE F_PARENT_CODE = ? ORDER BY F_ROW"),
            {parent});
        for (; !rs->eof(); rs->moveNext())
            rows << QStringLiteral("%1 %2 %3").arg(rs->value(0).toInt()).arg(rs->value(1).toString()).arg(rs->value(2).toDouble());
        return rows;
    }
    // The factor kind is needed because a name can occur in both: 幅員 is an item of kind 1 and of
    // kind 2. Use and table name aren't part of the search, so call this only while T_MAIN holds a
    // single table.
    qint32 codeOf(qint32 kbn, const char* komoku) {
        return count(QStringLiteral("SELECT F_CODE FROM T_MAIN WHERE F_KBN = ? AND F_KOMOKU_NAME = ?"), {kbn, u(komoku)});
    }

    DatabasePtr db;
    ClsTHijunMain key;
};

TEST_F(MakeHijunTest, WritesTheSkeletonOfOneUse) {
    // The last three values differ from setKey's defaults, so the query on the key columns below
    // shows that they really reach the rows.
    setKey(1, u("農家集落地域"), u("六次改訂"), 2, 3, u("ア"));
    ASSERT_TRUE(run());
    EXPECT_EQ(counts(), catalogueCounts(1, u("農家集落地域")));
    EXPECT_EQ(counts(), QStringLiteral("59 193 0"));

    const QStringList rows = items(u("六次改訂"));
    // Stops the test on a wrong size, since the fixed indexes below would otherwise read past the
    // end of the list.
    ASSERT_EQ(rows.size(), 59);
    EXPECT_EQ(rows[0], u("1 1 街路条件/系統及び連続性 2 1"));
    EXPECT_EQ(rows[10], u("1 11 環境条件/都市ガス等 2 1"));
    EXPECT_EQ(rows[32], u("1 33 その他条件/その他 2 1"));
    // F_SEQ starts again at 1 for the second kind: 33 items of kind 1 fill rows[0] to rows[32],
    // and 26 of kind 2 fill rows[33] to rows[58], 59 in all.
    EXPECT_EQ(rows[33], u("2 1 街路条件/幅員 2 1"));
    EXPECT_EQ(rows[58], u("2 26 その他条件/その他 2 1"));
    // Kind 1 must be numbered without gaps. The space that ends the prefix keeps "1 1 " from
    // matching a row that starts with "1 10 ".
    for (int i = 0; i < 33; ++i)
        EXPECT_TRUE(rows[i].startsWith(QStringLiteral("1 %1 ").arg(i + 1))) << rows[i].toStdString();

    // Every row carries the key, and the codes are the next free ones.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE F_CHIIKI_KBN = 1 AND F_YOUTO_NAME = ? AND "
                                   "F_JR_KBN = 2 AND F_JYOKYO_FUGOU = 3 AND F_RUIJI_FUGOU = ?"),
                    {u("農家集落地域"), u("ア")}),
              59);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(F_CODE) FROM T_MAIN")), 59);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(F_CODE) FROM T_MIDASHI")), 193);

    // New ranks are numbered from 1 and start with a differential of 0.
    EXPECT_EQ(ranksOf(codeOf(1, "幅員")), (QStringList{u("1 優る 0"), u("2 普通 0"), u("3 劣る 0")}));
    EXPECT_EQ(ranksOf(codeOf(2, "その他の規制")), (QStringList{u("1 弱い 0"), u("2 普通 0"), u("3 強い 0")}));
    // An item can have no ranks at all; it then gets its T_MAIN row and nothing in T_MIDASHI.
    EXPECT_TRUE(ranksOf(codeOf(1, "三方路")).isEmpty());
    EXPECT_TRUE(ranksOf(codeOf(1, "二方路")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI WHERE F_PARENT_CODE NOT IN (SELECT F_CODE FROM T_MAIN)")), 0);
}

TEST_F(MakeHijunTest, RunningAKeyAgainAddsNothing) {
    // The quotes, semicolon and dashes make sure a table name is handled as a value and never as
    // part of the SQL text, both when writing and when looking up existing rows.
    const char* names[] = {"六次改訂", "六次改訂'追補", "O'Brien's \"表\"; --"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        setKey(3, u("郊外路線商業地域"), u(name));
        const QString before = counts();
        ASSERT_TRUE(run());
        const QString once = counts();
        // Without this check, a run that wrote nothing would also pass the comparison after the
        // second run.
        EXPECT_NE(once, before);
        ASSERT_TRUE(run());
        EXPECT_EQ(counts(), once);
        // Each name gets its own 45 items even though the use is the same, which gives the 3 * 45
        // = 135 expected after the loop.
        EXPECT_EQ(items(u(name)).size(), 45);
    }
    // Three tables of the same use side by side.
    EXPECT_EQ(counts(), QStringLiteral("135 %1 0").arg(3 * catalogueCounts(3, u("郊外路線商業地域")).section(' ', 1, 1).toInt()));
}

TEST_F(MakeHijunTest, AUseWithoutCatalogueTableAddsNothing) {
    // Names must match the catalogue exactly: a trailing space or an added prefix is enough to
    // find nothing. That counts as success with no rows, not as an error.
    const char* uses[] = {"(全ての用途)", "標準住宅地域 ", "小規模開発地域(標準住宅地域)", ""};
    for (const char* use : uses) {
        SCOPED_TRACE(use);
        setKey(1, u(use), u("六次改訂"));
        EXPECT_TRUE(run());
        EXPECT_EQ(counts(), QStringLiteral("0 0 0"));
    }
    // The use exists under region kind 1, so this shows that the region kind takes part in the
    // lookup as well.
    setKey(9, u("標準住宅地域"), u("六次改訂"));
    EXPECT_TRUE(run());
    EXPECT_EQ(counts(), QStringLiteral("0 0 0"));
}

TEST_F(MakeHijunTest, ExistingRowsAreKeptAndCompleted) {
    // An item entered by hand, with one of its ranks renamed and a differential given.
    ClsTHijunMain item;
    item.Clear();
    item.setCOLDATA(QStringLiteral("F_KBN"), 1);
    item.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 7);
    item.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), u("田地地域"));
    item.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), u("六次改訂"));
    item.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), u("自然的条件"));
    item.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), u("礫の多少"));
    // 99, 3 and 2 differ from what a run would write, for instance 2 and 1 for F_KETA and F_HASU
    // in the first test, so any overwriting would show up below.
    item.setCOLDATA(QStringLiteral("F_SEQ"), 99);
    item.setCOLDATA(QStringLiteral("F_KETA"), 3);
    item.setCOLDATA(QStringLiteral("F_HASU"), 2);
    ASSERT_TRUE(item.InsertRec(*db));
    // F_CODE was never set above; InsertRec assigns it, and the ranks need it as their parent.
    const qint32 code = item.COLDATA(QStringLiteral("F_CODE")).toInt();
    for (const auto& [row, title, kakusa] : {std::tuple{1, "優る", 5.0}, std::tuple{2, "ふつう", 0.0}}) {
        ClsTHijunMidashi rank;
        rank.Clear();
        rank.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
        rank.setCOLDATA(QStringLiteral("F_ROW"), row);
        rank.setCOLDATA(QStringLiteral("F_ROW_TITLE"), u(title));
        rank.setCOLDATA(QStringLiteral("F_KAKUSA"), kakusa);
        ASSERT_TRUE(rank.InsertRec(*db));
    }

    setKey(7, u("田地地域"), u("六次改訂"));
    ASSERT_TRUE(run());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE F_KOMOKU_NAME = ?"), {u("礫の多少")}), 1);
    // The item entered by hand is one of the 35, so the run adds 34.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_MAIN")), 35);
    ClsTHijunMain kept;
    kept.setCOLDATA(QStringLiteral("F_CODE"), code);
    ASSERT_TRUE(kept.ReadPrimary(*db));
    EXPECT_EQ(kept.COLDATA(QStringLiteral("F_SEQ")).toInt(), 99);
    EXPECT_EQ(kept.COLDATA(QStringLiteral("F_KETA")).toInt(), 3);
    EXPECT_EQ(kept.COLDATA(QStringLiteral("F_HASU")).toInt(), 2);
    // The item's missing ranks join the row that exists; the renamed one stays beside them.
    EXPECT_EQ(ranksOf(code), (QStringList{u("1 優る 5"), u("2 ふつう 0"), u("2 普通 0"), u("3 劣る 0")}));
    // The new items take the codes above the existing rows.
    EXPECT_EQ(count(QStringLiteral("SELECT MIN(F_CODE) FROM T_MAIN WHERE F_CODE <> ?"), {code}), code + 1);
}

TEST_F(MakeHijunTest, AnErrorStopsTheRunAndKeepsWhatWasWritten) {
    // The fifth rank of the first item is refused.
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_MIDASHI WHEN NEW.F_ROW = 5 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    setKey(1, u("標準住宅地域"), u("六次改訂"));
    EXPECT_FALSE(run());
    // RAISE(ABORT) undoes only the refused insert. The first item and its ranks 1 to 4 stay, and
    // the run ends before a second item is written.
    EXPECT_EQ(counts(), QStringLiteral("1 4 0"));
    EXPECT_EQ(db->transactionLevel(), 0);

    // Running the key again completes the table.
    db->execute(QStringLiteral("DROP TRIGGER refuse"));
    // The item and four ranks already there are found again and not doubled, so the totals come
    // out equal to the catalogue's.
    EXPECT_TRUE(run());
    EXPECT_EQ(counts(), catalogueCounts(1, u("標準住宅地域")));
    EXPECT_EQ(items(u("六次改訂")).size(), 61);
}

TEST_F(MakeHijunTest, AValueTheTableRefusesStopsTheRun) {
    // Written without its name, the row would belong to another table.
    setKey(1, u("標準住宅地域"), QString(256, QLatin1Char('x')));
    // The overlong name has to make the run fail before any row is written.
    EXPECT_FALSE(run());
    EXPECT_EQ(counts(), QStringLiteral("0 0 0"));
    // A region kind that is no number.
    setKey(1, u("標準住宅地域"), u("六次改訂"));
    // Set directly on the key because setKey() accepts only a number for this field.
    key.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), u("住宅"));
    EXPECT_FALSE(run());
    EXPECT_EQ(counts(), QStringLiteral("0 0 0"));
}

}  // namespace
