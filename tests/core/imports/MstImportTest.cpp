#include "core/common/MduDBCom.h"
#include "core/imports/MstImport.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/shell/MduStartUp.h"
#include "support/MstFixtures.h"
#include "support/RawSql.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Two master databases of the fixture; the source's 令和 renamed, a new era 4 (20300101) and the
// municipality 港区 (東京都, 103) added.
class MstImportTest : public test::AppTest {
protected:
    MstImportTest() {
        DatabasePtr s = test::makeMstDatabase(source);
        s->execute(QStringLiteral("UPDATE T_ERA SET F_NAME = ? WHERE F_DISPCODE = 20190430"), {u("令和X")});
        s->execute(QStringLiteral("INSERT INTO T_ERA (F_CODE, F_DISPCODE, F_NAME) VALUES (9, 20300101, ?)"), {u("新元号")});
        s->execute(QStringLiteral("INSERT INTO T_SHI (F_CODE, F_PARENT_CODE, F_DISPCODE, F_NAME) VALUES (9, 1, 103, ?)"),
                   {u("港区")});
        test::makeMstDatabase(target);
    }
    QStringList targetRows(const QString& sql) {
        DatabasePtr db = Database::open(target + QStringLiteral("/Mst.MDB"));
        RecordsetPtr rs = db->openSnapshot(sql);
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    QList<qint32> listed(const QString& table, qint32 ken = 0) {
        QList<MstListRow> rows;
        EXPECT_TRUE(ListMasterRows(source, target, table, ken, rows));
        QList<qint32> codes;
        for (const MstListRow& row : rows)
            codes << row.code;
        return codes;
    }
    // The source's eras as a file made elsewhere may hold them, without the unique key, and one
    // more era of the start date 20400101 under the key given.
    void addSourceEraWithoutUniqueKey(const QVariant& code, const QString& name) {
        const QString mst = source + QStringLiteral("/Mst.MDB");
        test::ExecuteRaw(mst, QStringLiteral("ALTER TABLE T_ERA RENAME TO T_ERA_OLD"));
        test::ExecuteRaw(mst, QStringLiteral("CREATE TABLE T_ERA (F_CODE INTEGER, F_DISPCODE INTEGER, F_NAME VARCHAR(255))"));
        test::ExecuteRaw(mst, QStringLiteral("INSERT INTO T_ERA SELECT F_CODE, F_DISPCODE, F_NAME FROM T_ERA_OLD"));
        test::ExecuteRaw(mst, QStringLiteral("INSERT INTO T_ERA VALUES (?, 20400101, ?)"), {code, name});
    }
    MstImportEnd run(const QString& table, const QList<qint32>& codes, const QString& ken = QString()) {
        return ImportMasterRows(source, target, table, ken, codes, {[](int) {}, [&] { ++steps; }, [] {}});
    }

    const QString source = app.path(QStringLiteral("Source"));
    const QString target = app.path(QStringLiteral("Target"));
    int steps = 0;
};

TEST_F(MstImportTest, TheListsAndTheBuiltInPrefectures) {
    const QStringList entries = MasterListEntries();
    ASSERT_EQ(entries.size(), 24);
    EXPECT_EQ(entries.mid(0, 5), (QStringList{u("マスタを選択してください"), u("和暦マスタ"), u("市区町村マスタ"),
                                             u("用途地域マスタ"), u("土地用途区分マスタ")}));
    EXPECT_EQ(entries.at(5), u("認定変動率：公示標準地文章"));
    EXPECT_EQ(entries.at(8), u("認定変動率：不動産鑑定士等文章"));
    EXPECT_EQ(entries.at(11), u("認定変動率：日本不動産研究所文章"));
    EXPECT_EQ(entries.last(), u("残地登録：摘要1文章"));
    EXPECT_EQ(MasterTableName(2), QStringLiteral("T_KEN"));
    EXPECT_EQ(MasterTableName(5), QString());
    EXPECT_EQ(MasterIndexOf(QStringLiteral("T_TOCHIYOUTO")), 4);
    EXPECT_EQ(MasterIndexOf(u("残地登録：摘要1")), 0);

    const QList<ListEntry> kens = SeedKenList();
    ASSERT_EQ(kens.size(), 47);
    EXPECT_EQ(kens.first().text, u("北海道"));
    EXPECT_EQ(kens.at(12).text, u("東京都"));
    EXPECT_EQ(kens.at(12).code, 13);
    EXPECT_EQ(kens.last().text, u("沖縄県"));

    QList<ListEntry> read;
    ASSERT_TRUE(ReadSourcePrefectures(source, read));
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read.at(0).text, u("東京都"));
    EXPECT_EQ(read.at(2).code, 13) << "the key, not the display code";

    const QList<MstListColumn> shi = MasterListColumns(QStringLiteral("T_KEN"));
    ASSERT_EQ(shi.size(), 6);
    EXPECT_EQ(shi.at(0).title, u("親ｺｰﾄﾞ"));
    EXPECT_FALSE(shi.at(0).pixels);
    EXPECT_EQ(shi.at(2).title, u("市区町村名"));
    EXPECT_TRUE(shi.at(2).pixels);
    EXPECT_TRUE(MasterListColumns(QString()).isEmpty());
}

// The edge cases of listing: municipalities of one prefecture by display code; a stock-sentence
// entry lists nothing; the target's own folder lists nothing, after its warning.
TEST_F(MstImportTest, Listing) {
    EXPECT_EQ(listed(QStringLiteral("T_KEN"), 1), (QList<qint32>{1, 2, 9}));
    EXPECT_EQ(listed(QStringLiteral("T_KEN"), 13), QList<qint32>{4});
    EXPECT_EQ(listed(QStringLiteral("T_ERA")), (QList<qint32>{1, 2, 3, 9}));
    EXPECT_TRUE(listed(QString()).isEmpty());
    QList<MstListRow> rows;
    app.prompter().answer(vbOK);
    EXPECT_FALSE(ListMasterRows(target, target + QStringLiteral("/"), QStringLiteral("T_ERA"), 0, rows));
    ASSERT_EQ(app.prompter().boxTexts().size(), 1);
    EXPECT_TRUE(app.prompter().boxTexts().at(0).contains(u("このﾌｧｲﾙは取込先のﾌｧｲﾙです。")));
    EXPECT_FALSE(ListMasterRows(app.path(QStringLiteral("Nowhere")), target, QStringLiteral("T_ERA"), 0, rows));
    EXPECT_TRUE(rows.isEmpty());
}

// Rows are matched by display code: overwritten keeping their key, or added under the next free
// one; a second run adds nothing; a vanished row is skipped and still counted.
TEST_F(MstImportTest, ErasByDisplayCode) {
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(QStringLiteral("T_ERA"), {3, 9, 77}), MstImportEnd::Done);
    EXPECT_EQ(app.prompter().boxTexts(),
              QStringList{u("取り込み終了しました！\r\n2件のﾃﾞｰﾀを取り込みました。\r\n取込元から読み込めなかったﾃﾞｰﾀが1件あります。")})
        << app.prompter().boxTexts().join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(steps, 3);
    const QString all = QStringLiteral("SELECT F_CODE || ' ' || F_DISPCODE || ' ' || F_NAME FROM T_ERA ORDER BY F_CODE");
    const QStringList once = targetRows(all);
    EXPECT_EQ(once, (QStringList{u("1 19261224 昭和"), u("2 19890107 平成"), u("3 20190430 令和X"),
                                 u("4 20300101 新元号")}));
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(QStringLiteral("T_ERA"), {3, 9}), MstImportEnd::Done);
    EXPECT_EQ(targetRows(all), once);
}

// Municipalities go under the target's prefecture of the name (any text, bound); one of the same
// display code under another prefecture is not touched; a target without the prefecture gets
// nothing.
TEST_F(MstImportTest, MunicipalitiesUnderTheTargetsPrefecture) {
    {
        DatabasePtr db = Database::open(target + QStringLiteral("/Mst.MDB"));
        db->execute(QStringLiteral("UPDATE T_KEN SET F_NAME = ? WHERE F_CODE = 1"), {u("東京'都")});
        db->execute(QStringLiteral("UPDATE T_SHI SET F_DISPCODE = 103 WHERE F_CODE = 3"));
    }
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(QStringLiteral("T_KEN"), {1, 9}, u("東京'都")), MstImportEnd::Done);
    EXPECT_EQ(targetRows(QStringLiteral("SELECT F_CODE || ' ' || F_PARENT_CODE || ' ' || F_DISPCODE || ' ' || F_NAME "
                                        "FROM T_SHI ORDER BY F_CODE")),
              (QStringList{u("1 1 101 千代田区"), u("2 1 102 中央区"), u("3 2 103 横浜市鶴見区"),
                           u("4 13 102 大阪市都島区"), u("5 1 103 港区")}));

    app.prompter().clear();
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(QStringLiteral("T_KEN"), {1}, u("東京都")), MstImportEnd::NoPrefecture);
    EXPECT_EQ(app.prompter().boxTexts(),
              QStringList{u("取り込み先に『東京都』\r\nが存在しません。このｳｨﾝﾄﾞｳを閉じて都道府県の\r\n設定をまず行ってください。\r\n")});
}

// A value the target cannot hold as it stands keeps its era out of the target, never written as
// 0, empty or cut; the good era ticked beside it still goes in, and the stored era of the same
// start date keeps its name. The end counts both.
TEST_F(MstImportTest, RefusesAndCountsValuesTheTargetCannotHold) {
    const QString huge(10 * 1024 * 1024, QLatin1Char('x'));
    struct Case {
        const char* what;
        QVariant dispCode;  // the era's start date
        QVariant name;
    };
    const Case cases[] = {
        {"a text as the start date", u("平成元年"), u("文字")},
        {"Null as the start date", Null(), u("空")},
        {"1e308 as the start date", 1e308, u("巨大")},
        {"2^31 as the start date", qint64(2147483648LL), u("範囲外")},
        {"a fraction as the start date", 20400101.5, u("端数")},
        {"a Null name", 20400101, Null()},
        {"a name of 10 MB", 20400101, huge},
        {"a name of 10 MB over a stored era", 20190430, huge},
    };
    const QString all = QStringLiteral("SELECT F_CODE || ' ' || F_DISPCODE || ' ' || F_NAME FROM T_ERA ORDER BY F_CODE");
    const QStringList after = targetRows(all) << u("4 20300101 新元号");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString mst = source + QStringLiteral("/Mst.MDB");
        test::ExecuteRaw(mst, QStringLiteral("DELETE FROM T_ERA WHERE F_CODE = 20"));
        test::ExecuteRaw(mst, QStringLiteral("INSERT INTO T_ERA (F_CODE, F_DISPCODE, F_NAME) VALUES (20, ?, ?)"),
                         {c.dispCode, c.name});
        app.prompter().clear();
        app.prompter().answer(vbOK);
        EXPECT_EQ(run(QStringLiteral("T_ERA"), {20, 9}), MstImportEnd::Done);
        EXPECT_EQ(app.prompter().boxTexts(),
                  QStringList{u("取り込み終了しました！\r\n1件のﾃﾞｰﾀを取り込みました。\r\n書き込めなかったﾃﾞｰﾀが1件あります。")});
        EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
        EXPECT_EQ(targetRows(all), after);
    }
}

// A key two source rows share (which one was listed is not known) and a row gone from the source
// are not written and are counted; a run over a source that has lost the table since the listing
// is refused whole, naming the file and the table, and does not say it is done.
TEST_F(MstImportTest, RowsNotReadAreCountedAndARunThatWroteNothingIsNotDone) {
    addSourceEraWithoutUniqueKey(9, u("二重"));
    const QString all = QStringLiteral("SELECT F_CODE || ' ' || F_DISPCODE || ' ' || F_NAME FROM T_ERA ORDER BY F_CODE");
    const QStringList before = targetRows(all);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(QStringLiteral("T_ERA"), {9, 3, 77}), MstImportEnd::Done);
    EXPECT_EQ(app.prompter().boxTexts(),
              QStringList{u("取り込み終了しました！\r\n1件のﾃﾞｰﾀを取り込みました。\r\n書き込めなかったﾃﾞｰﾀが1件あります。"
                            "\r\n取込元から読み込めなかったﾃﾞｰﾀが1件あります。")});
    EXPECT_EQ(steps, 3);
    QStringList after = before;
    after[2] = u("3 20190430 令和X");
    EXPECT_EQ(targetRows(all), after);

    {
        DatabasePtr s = Database::open(source + QStringLiteral("/Mst.MDB"));
        s->execute(QStringLiteral("DROP TABLE T_ERA"));
    }
    app.prompter().clear();
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(QStringLiteral("T_ERA"), {3, 9}), MstImportEnd::SourceRefused);
    EXPECT_EQ(app.prompter().boxTexts(),
              QStringList{source + QStringLiteral("/Mst.MDB") + u("\r\n\r\nこのﾌｧｲﾙにはﾃｰﾌﾞﾙT_ERAがありません。\r\n取り込むことはできません。指定し直してください。")});
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(targetRows(all), after);
}

// A target whose column is narrower than the program makes it refuses a name that would fit the
// program's: the era is counted as not written, never written without its name.
TEST_F(MstImportTest, ATargetColumnThatRefusesTheValueCountsTheRow) {
    {
        DatabasePtr db = Database::open(target + QStringLiteral("/Mst.MDB"));
        db->execute(QStringLiteral("DROP TABLE T_ERA"));
        db->execute(QStringLiteral("CREATE TABLE T_ERA (F_CODE INTEGER CONSTRAINT PrimaryKey PRIMARY KEY, "
                                   "F_DISPCODE INTEGER DEFAULT 0, F_NAME VARCHAR(2))"));
    }
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(QStringLiteral("T_ERA"), {1, 9}), MstImportEnd::Done);
    EXPECT_EQ(app.prompter().boxTexts(),
              QStringList{u("取り込み終了しました！\r\n1件のﾃﾞｰﾀを取り込みました。\r\n書き込めなかったﾃﾞｰﾀが1件あります。")});
    EXPECT_EQ(targetRows(QStringLiteral("SELECT F_DISPCODE || ' ' || F_NAME FROM T_ERA")), QStringList{u("19261224 昭和")});
}

// A row that cannot be listed (its key no whole number) is left out and counted; the rows after
// it are listed all the same.
TEST_F(MstImportTest, ARowWithoutAKeyIsLeftOutCountedAndTheOthersListed) {
    for (const QVariant& key : {QVariant(QStringLiteral("abc")), QVariant(9.5)}) {
        SCOPED_TRACE(key.toString().toStdString());
        QFile::remove(source + QStringLiteral("/Mst.MDB"));
        test::makeMstDatabase(source)->close();
        addSourceEraWithoutUniqueKey(key, u("鍵なし"));
        test::ExecuteRaw(source + QStringLiteral("/Mst.MDB"), QStringLiteral("INSERT INTO T_ERA VALUES (10, 20500101, ?)"),
                         {u("後")});
        app.prompter().clear();
        app.prompter().answer(vbOK);
        QList<MstListRow> rows;
        EXPECT_TRUE(ListMasterRows(source, target, QStringLiteral("T_ERA"), 0, rows));
        QList<qint32> codes;
        for (const MstListRow& row : rows)
            codes << row.code;
        EXPECT_EQ(codes, (QList<qint32>{1, 2, 3, 10}));
        ASSERT_EQ(app.prompter().boxTexts(),
                  QStringList{u("取込元から読み込めなかったﾃﾞｰﾀが1件あります。\r\nそのﾃﾞｰﾀは一覧に表示していません。")});
        EXPECT_EQ(app.prompter().boxes().at(0).icon, MsgIcon::Exclamation);
    }
}

TEST_F(MstImportTest, WarningsAndARefusedTarget) {
    struct Case {
        const char* what;
        QString source;
        QString target;
        QList<qint32> codes;
        MstImportEnd end;
        const char* box;
    };
    const QString nowhere = app.path(QStringLiteral("Nowhere"));
    const Case cases[] = {
        {"nothing ticked", source, target, {}, MstImportEnd::NothingTicked,
         "取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"},
        {"no source", nowhere, target, {1}, MstImportEnd::SourceMissing,
         "指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。"},
        {"no target", source, nowhere, {1}, MstImportEnd::TargetMissing, "指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        app.prompter().answer(vbOK);
        EXPECT_EQ(ImportMasterRows(c.source, c.target, QStringLiteral("T_ERA"), QString(), c.codes,
                                   {[](int) {}, [] {}, [] {}}),
                  c.end);
        EXPECT_EQ(app.prompter().boxTexts(), QStringList{u(c.box)});
    }
    {
        DatabasePtr db = Database::open(target + QStringLiteral("/Mst.MDB"));
        db->execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    }
    app.prompter().clear();
    app.prompter().answer(vbOK);
    EXPECT_EQ(run(QStringLiteral("T_ERA"), {9}), MstImportEnd::Refused);
    EXPECT_EQ(targetRows(QStringLiteral("SELECT COUNT(*) FROM T_ERA")), QStringList{QStringLiteral("3")});
    EXPECT_NE(Database::open(target + QStringLiteral("/Mst.MDB"), Database::Access::Exclusive), nullptr);
}

}  // namespace
