#include "core/imports/CopyDlgMessage.h"
#include "core/imports/FolderImport.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "support/CaseFolder.h"
#include "support/RawSql.h"
#include "support/TestApp.h"

#include <QFile>
#include <QStringList>
#include <deque>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Two case folders: the source's published points "千代田 5-3 20240101" (two factor rows) and
// "港 1-1 20240101", and in the target "千代田 5-3 20240101" already, with a factor row of its
// own, and "千代田 5-3 20230101" (the same numbers, another price date).
class FolderImportTest : public test::AppTest {
protected:
    FolderImportTest() {
        chiyoda = source.addComparable(test::CaseFolder::kKouji, u("千代田"), 5, 3, QStringLiteral("20240101"), 500000);
        source.addFactorRow<ClsTKoujiHyojun>(chiyoda, u("画地条件"), u("地積"), QStringLiteral("150"), u("劣る"), -5);
        minato = source.addComparable(test::CaseFolder::kKouji, u("港"), 1, 1, QStringLiteral("20240101"), 900000);
        // Keys apart from the source's, so that a kept or a new key shows.
        target.addComparable(test::CaseFolder::kKouji, u("予備"), 9, 9, QStringLiteral("20200101"));
        stored = target.addComparable(test::CaseFolder::kKouji, u("千代田"), 5, 3, QStringLiteral("20240101"), 1);
        target.addFactorRow<ClsTKoujiHyojun>(stored, u("環境条件"), u("上水道"), u("有"));
        older = target.addComparable(test::CaseFolder::kKouji, u("千代田"), 5, 3, QStringLiteral("20230101"), 2);
        source.close();
        target.close();
    }

    // Runs the import of the source's keys; each question is answered from answers and recorded
    // with the key it asked about.
    FolderImport::RunEnd run(const QList<qint32>& codes, std::deque<int> answers = {}) {
        FolderImport import(1);
        return import.ImportFromFolder(
            source.path(), target.path(), codes, remembered,
            [&](Database& db, qint32 code) {
                asked << code;
                QString text;
                EXPECT_TRUE(CopyDlgMessage(db, QString::number(code), 3, text));
                EXPECT_FALSE(answers.empty()) << "an unexpected question";
                if (answers.empty())
                    return int(kStopCopy);
                const int a = answers.front();
                answers.pop_front();
                return a;
            },
            {[&](int n) { begun << n; }, [&] { ++steps; }, [&] { ++done; }});
    }

    // "F_CODE number1-number2-number3 jiten price" of every target point, by key.
    QStringList targetPoints() {
        DatabasePtr db = Database::open(target.file(QStringLiteral("Hikaku.MDB")));
        RecordsetPtr rs = db->openSnapshot(QStringLiteral(
            "SELECT F_CODE || ' ' || F_NUMBER1 || '-' || F_NUMBER2 || '-' || F_NUMBER3 || ' ' || F_JITEN || ' ' || "
            "CAST(F_KOUKI_KAKAKU AS INTEGER) FROM T_KOUJI ORDER BY F_CODE"));
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    // "condition/item data rank" of the factor rows of a target point.
    QStringList targetFactors(qint32 owner) {
        DatabasePtr db = Database::open(target.file(QStringLiteral("Hikaku.MDB")));
        RecordsetPtr rs = db->openSnapshot(
            QStringLiteral("SELECT F_JYOKEN_NAME || '/' || F_KOMOKU_NAME || ' ' || F_DATA || ' ' || F_RANK "
                           "FROM T_KOUJI_HYOJUN WHERE F_PARENT_CODE = ? ORDER BY F_CODE"),
            {owner});
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }

    test::CaseFolder source{app.path(QStringLiteral("Source"))};
    test::CaseFolder target{app.path(QStringLiteral("Target"))};
    qint32 chiyoda = 0, minato = 0, stored = 0, older = 0;
    qint32 remembered = 0;
    QList<qint32> asked;
    QList<int> begun;
    int steps = 0;
    int done = 0;
};

TEST_F(FolderImportTest, ListsTheSourceByNumberAndDateWithItsKeys) {
    FolderImport import(1);
    QList<FolderImport::Row> rows;
    ASSERT_TRUE(import.ListFolderData(source.path(), rows));
    EXPECT_EQ(import.headers(), (QStringList{u("公示地番号"), u("価格時点"), u("地域区分名")}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).number, u("千代田－5－3"));
    EXPECT_EQ(rows.at(0).code, chiyoda);
    EXPECT_EQ(rows.at(0).chiiki, u("住宅地域"));
    EXPECT_EQ(rows.at(1).number, u("港－1－1"));

    FolderImport cases(3);
    EXPECT_EQ(cases.headers(), (QStringList{u("取引事例番号"), u("地域区分名")}));

    // An empty or missing folder lists nothing and says nothing; one without Hikaku.MDB warns.
    EXPECT_FALSE(import.ListFolderData(QString(), rows));
    EXPECT_FALSE(import.ListFolderData(app.path(QStringLiteral("Nowhere")), rows));
    EXPECT_EQ(rows.size(), 2) << "the rows stay";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    app.prompter().answer(vbOK);
    EXPECT_FALSE(import.ListFolderData(app.programFolder(), rows));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().at(0).text.contains(u("の公示地・基準地・取引事例ﾃﾞｰﾀが存在しません。")));
}

// A row whose key or region kind is no whole number its column holds (written by another program)
// is left out of the list and counted; the rows after it are listed all the same.
TEST_F(FolderImportTest, ARowThatCannotBeReadIsLeftOutCountedAndTheOthersListed) {
    const QString hikaku = source.file(QStringLiteral("Hikaku.MDB"));
    const QString pristine = app.path(QStringLiteral("pristine.mdb"));
    ASSERT_TRUE(QFile::copy(hikaku, pristine));
    const struct {
        const char* what;
        const char* column;
        QVariant value;
    } cases[] = {
        {"a key beyond a Long", "F_CODE", qint64(5000000000)},
        {"a text as the region kind", "F_CHIIKI_KBN", u("住宅")},
        {"a fraction as the region kind", "F_CHIIKI_KBN", 1.5},
        {"a region kind beyond a Long", "F_CHIIKI_KBN", 1e12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(hikaku);
        ASSERT_TRUE(QFile::copy(pristine, hikaku));
        // 千代田 is listed first.
        test::ExecuteRaw(hikaku, QStringLiteral("UPDATE T_KOUJI SET %1 = ? WHERE F_CODE = ?").arg(QLatin1String(c.column)),
                         {c.value, chiyoda});
        app.prompter().clear();
        app.prompter().answer(vbOK);
        FolderImport import(1);
        QList<FolderImport::Row> rows;
        ASSERT_TRUE(import.ListFolderData(source.path(), rows));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.at(0).number, u("港－1－1"));
        EXPECT_EQ(rows.at(0).code, minato);
        EXPECT_EQ(rows.at(0).chiiki, u("住宅地域"));
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes().at(0).text,
                  u("取込元から読み込めなかったﾃﾞｰﾀが1件あります。\r\nそのﾃﾞｰﾀは一覧に表示していません。"));
        EXPECT_EQ(app.prompter().boxes().at(0).icon, MsgIcon::Exclamation);
    }
}

// A comparable is the same in both folders by its number and price date: the duplicate is asked
// about and, overwritten, keeps its key and takes the source's columns and factor rows; another
// date and a new number are inserted under new keys.
TEST_F(FolderImportTest, OverwritesByFourColumnsKeepingTheKeyAndReplacingTheFactorRows) {
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run({chiyoda, minato}, {kOverwrite}), FolderImport::RunEnd::Finished);
    EXPECT_EQ(asked, QList<qint32>{stored});
    EXPECT_EQ(targetPoints(), (QStringList{
                                  u("1 予備-9-9 20200101 100000"),
                                  u("2 千代田-5-3 20240101 500000"),
                                  u("3 千代田-5-3 20230101 2"),
                                  u("4 港-1-1 20240101 900000"),
                              }));
    EXPECT_EQ(targetFactors(stored), (QStringList{u("街路条件/幅員 6.0 "), u("画地条件/地積 150 劣る")}));
    EXPECT_EQ(targetFactors(4), (QStringList{u("街路条件/幅員 6.0 ")}));
    EXPECT_EQ(targetFactors(older).size(), 1) << "another price date is another point";
    EXPECT_EQ(begun, QList<int>{2});
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(app.prompter().boxTexts(),
              (QStringList{u("選択された2件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？"),
                           u("取り込み終了しました！\r\n2件のﾃﾞｰﾀを取り込みました。")}));
}

// Answers 2 and 4 hold for every later duplicate of the run and of later runs on the same
// remembered answer (one opening of the wizard); 1 and 3 ask again; 4 still inserts new rows.
TEST_F(FolderImportTest, AllAnswersHoldAcrossRunsOfOneOpening) {
    struct Case {
        const char* what;
        int first;
        bool asksAgain;
        qint32 price;  // of the duplicate after both runs
    };
    const Case cases[] = {
        {"overwrite", kOverwrite, true, 500000},
        {"overwrite all", kOverwriteAll, false, 500000},
        {"skip", kSkip, true, 1},
        {"skip all", kSkipAll, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::CaseFolder fresh(app.path(QStringLiteral("Fresh_%1").arg(c.first)));
        const qint32 dup =
            fresh.addComparable(test::CaseFolder::kKouji, u("千代田"), 5, 3, QStringLiteral("20240101"), 1);
        fresh.close();
        remembered = 0;
        asked.clear();
        FolderImport import(1);
        int questions = 0;
        const auto ask = [&](Database&, qint32) {
            ++questions;
            return c.first;
        };
        for (int runNo = 0; runNo < 2; ++runNo) {
            app.prompter().answer(vbYes);
            app.prompter().answer(vbOK);
            EXPECT_EQ(import.ImportFromFolder(source.path(), fresh.path(), {chiyoda, minato}, remembered, ask,
                                              {[](int) {}, [] {}, [] {}}),
                      FolderImport::RunEnd::Finished);
        }
        // Run 1 asks about 千代田; run 2 also about 港, which run 1 wrote.
        EXPECT_EQ(questions, c.asksAgain ? 3 : 1);
        EXPECT_EQ(remembered, c.first);
        DatabasePtr db = Database::open(fresh.file(QStringLiteral("Hikaku.MDB")));
        RecordsetPtr rs = db->openSnapshot(
            QStringLiteral("SELECT CAST(F_KOUKI_KAKAKU AS INTEGER) FROM T_KOUJI WHERE F_CODE = ?"), {dup});
        EXPECT_EQ(rs->value(0).toInt(), c.price);
        rs = db->openSnapshot(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI WHERE F_NUMBER1 = ?"), {u("港")});
        EXPECT_EQ(rs->value(0).toInt(), 1) << "the new point went in once";
        app.prompter().clear();
    }
    // A new opening starts without an answer and asks again.
    remembered = 0;
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run({chiyoda}, {kSkip}), FolderImport::RunEnd::Finished);
    EXPECT_EQ(asked.size(), 1);
}

TEST_F(FolderImportTest, CancelStopsTheRunKeepingWhatWasWritten) {
    app.prompter().answer(vbYes);
    // 港 first (written), then the duplicate, cancelled: no end message, no step for it.
    EXPECT_EQ(run({minato, chiyoda}, {kStopCopy}), FolderImport::RunEnd::Stopped);
    EXPECT_EQ(targetPoints().size(), 4);
    EXPECT_TRUE(targetPoints().contains(u("4 港-1-1 20240101 900000")));
    EXPECT_TRUE(targetPoints().contains(u("2 千代田-5-3 20240101 1")));
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(app.prompter().boxTexts().size(), 1) << "only the confirmation";
    EXPECT_EQ(remembered, int(kStopCopy));
}

// A comparable with a value the target cannot hold as it stands, in its own row or in one of its
// factor rows, is not written (never with 0, an empty or a cut value in its place) and is counted;
// the comparable ticked beside it still goes in, and a stored comparable it would overwrite keeps
// its columns and factor rows.
TEST_F(FolderImportTest, RefusesAndCountsValuesTheTargetCannotHold) {
    const QString hikaku = QStringLiteral("Hikaku.MDB");
    const QString pristineSource = app.path(QStringLiteral("pristine-source.mdb"));
    const QString pristineTarget = app.path(QStringLiteral("pristine-target.mdb"));
    ASSERT_TRUE(QFile::copy(source.file(hikaku), pristineSource));
    ASSERT_TRUE(QFile::copy(target.file(hikaku), pristineTarget));
    const QString huge(10 * 1024 * 1024, QLatin1Char('x'));
    const QStringList stays{u("1 予備-9-9 20200101 100000"), u("3 千代田-5-3 20230101 2")};
    const QStringList withMinato = QStringList{stays.at(0), u("2 千代田-5-3 20240101 500000"), stays.at(1),
                                               u("4 港-1-1 20240101 900000")};
    struct Case {
        const char* what;
        const char* sql;  // on the source, ? the bad value, ?2 the comparable
        QVariant value;
        bool overStored;  // the bad one is 千代田, stored in the target; else 港, new to it
    };
    const Case cases[] = {
        {"a text as number 2", "UPDATE T_KOUJI SET F_NUMBER2 = ? WHERE F_CODE = ?2", u("一"), false},
        {"Null as the price date", "UPDATE T_KOUJI SET F_JITEN = ? WHERE F_CODE = ?2", Null(), false},
        {"Null as number 3", "UPDATE T_KOUJI SET F_NUMBER3 = ? WHERE F_CODE = ?2", Null(), false},
        {"1e308 as the region kind", "UPDATE T_KOUJI SET F_CHIIKI_KBN = ? WHERE F_CODE = ?2", 1e308, false},
        {"2^31 as number 3", "UPDATE T_KOUJI SET F_NUMBER3 = ? WHERE F_CODE = ?2", qint64(2147483648LL), false},
        {"a fraction as the region kind", "UPDATE T_KOUJI SET F_CHIIKI_KBN = ? WHERE F_CODE = ?2", 1.5, false},
        {"a text as the price", "UPDATE T_KOUJI SET F_KOUKI_KAKAKU = ? WHERE F_CODE = ?2", u("高い"), false},
        {"a location of 10 MB", "UPDATE T_KOUJI SET F_SHOZAI = ? WHERE F_CODE = ?2", huge, false},
        {"a factor datum of 10 MB", "UPDATE T_KOUJI_HYOJUN SET F_DATA = ? WHERE F_PARENT_CODE = ?2", huge, false},
        {"Null as a factor's item", "UPDATE T_KOUJI_HYOJUN SET F_KOMOKU_NAME = ? WHERE F_PARENT_CODE = ?2", Null(),
         false},
        {"a text as a factor's differential", "UPDATE T_KOUJI_HYOJUN SET F_SHUSEI_KAKUSA = ? WHERE F_PARENT_CODE = ?2",
         u("大"), false},
        {"a location of 10 MB over a stored point", "UPDATE T_KOUJI SET F_SHOZAI = ? WHERE F_CODE = ?2", huge, true},
        {"a factor datum of 10 MB over a stored point",
         "UPDATE T_KOUJI_HYOJUN SET F_DATA = ? WHERE F_PARENT_CODE = ?2", huge, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(source.file(hikaku));
        QFile::remove(target.file(hikaku));
        ASSERT_TRUE(QFile::copy(pristineSource, source.file(hikaku)));
        ASSERT_TRUE(QFile::copy(pristineTarget, target.file(hikaku)));
        test::ExecuteRaw(source.file(hikaku), QString::fromUtf8(c.sql), {c.value, c.overStored ? chiyoda : minato});
        app.prompter().clear();
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        remembered = kOverwriteAll;
        EXPECT_EQ(run({chiyoda, minato}), FolderImport::RunEnd::Finished);
        EXPECT_EQ(app.prompter().boxes().last().text,
                  u("取り込み終了しました！\r\n1件のﾃﾞｰﾀを取り込みました。\r\n書き込めなかったﾃﾞｰﾀが1件あります。"));
        EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
        if (c.overStored) {
            EXPECT_EQ(targetPoints(), (QStringList{stays.at(0), u("2 千代田-5-3 20240101 1"), stays.at(1),
                                                   u("4 港-1-1 20240101 900000")}));
            EXPECT_EQ(targetFactors(stored), (QStringList{u("街路条件/幅員 6.0 "), u("環境条件/上水道 有 ")}));
        } else {
            EXPECT_EQ(targetPoints(), (QStringList{stays.at(0), u("2 千代田-5-3 20240101 500000"), stays.at(1)}));
            EXPECT_EQ(targetFactors(stored).size(), 2);
        }
    }
}

// Ticked rows the source no longer has are counted; a run over a source that has lost the table
// since the listing is refused whole, naming the file and the table, and does not say it is done.
TEST_F(FolderImportTest, RowsNotReadAreCountedAndARunThatWroteNothingIsNotDone) {
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    remembered = kSkipAll;
    EXPECT_EQ(run({chiyoda, minato, 999}), FolderImport::RunEnd::Finished);
    EXPECT_EQ(app.prompter().boxes().last().text,
              u("取り込み終了しました！\r\n1件のﾃﾞｰﾀを取り込みました。\r\n取り込まなかったﾃﾞｰﾀが1件あります。"
                "\r\n取込元から読み込めなかったﾃﾞｰﾀが1件あります。"));
    const QStringList before = targetPoints();
    {
        DatabasePtr db = Database::open(source.file(QStringLiteral("Hikaku.MDB")));
        db->execute(QStringLiteral("DROP TABLE T_KOUJI"));
    }
    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run({chiyoda, minato}), FolderImport::RunEnd::SourceRefused);
    ASSERT_EQ(app.prompter().boxes().size(), 2);  // the question whether to import, then the refusal
    EXPECT_EQ(app.prompter().boxes().last().text,
              source.file(QStringLiteral("Hikaku.MDB")) + u("\r\n\r\nこのﾌｧｲﾙにはﾃｰﾌﾞﾙT_KOUJIがありません。\r\n取り込むことはできません。指定し直してください。"));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(targetPoints(), before);
}

// A comparable whose factor rows cannot all be written stays as it was and is counted; the run
// goes on, and the comparable written before it stays.
TEST_F(FolderImportTest, AFailureHalfWayLeavesThatComparableAsItWas) {
    {
        DatabasePtr db = Database::open(target.file(QStringLiteral("Hikaku.MDB")));
        db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_KOUJI_HYOJUN WHEN NEW.F_DATA = '150' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run({minato, chiyoda}, {kOverwrite}), FolderImport::RunEnd::Finished);
    EXPECT_TRUE(targetPoints().contains(u("4 港-1-1 20240101 900000")));
    EXPECT_TRUE(targetPoints().contains(u("2 千代田-5-3 20240101 1"))) << "its columns as they were";
    EXPECT_EQ(targetFactors(stored), (QStringList{u("街路条件/幅員 6.0 "), u("環境条件/上水道 有 ")}))
        << "its factor rows as they were";
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(app.prompter().boxes().at(1).text,
              u("取り込み終了しました！\r\n1件のﾃﾞｰﾀを取り込みました。\r\n書き込めなかったﾃﾞｰﾀが1件あります。"));
}

TEST_F(FolderImportTest, WarningsBeforeARun) {
    struct Case {
        const char* what;
        QString source;
        QString target;
        QList<qint32> codes;
        bool confirmed;
        FolderImport::RunEnd end;
        const char* lastBox;
    };
    const QString nowhere = app.path(QStringLiteral("Nowhere"));
    const Case cases[] = {
        {"nothing ticked", source.path(), target.path(), {}, false, FolderImport::RunEnd::NothingTicked,
         "取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"},
        {"no", source.path(), target.path(), {chiyoda}, false, FolderImport::RunEnd::NotConfirmed,
         "選択された1件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？"},
        {"no source", nowhere, target.path(), {chiyoda}, true, FolderImport::RunEnd::SourceMissing,
         "指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。"},
        {"no target", source.path(), nowhere, {chiyoda}, true, FolderImport::RunEnd::TargetMissing,
         "指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        if (!c.codes.isEmpty())
            app.prompter().answer(c.confirmed ? vbYes : vbNo);
        if (c.codes.isEmpty() || c.confirmed)
            app.prompter().answer(vbOK);
        FolderImport import(1);
        EXPECT_EQ(import.ImportFromFolder(c.source, c.target, c.codes, remembered, {}, {[](int) {}, [] {}, [] {}}),
                  c.end);
        ASSERT_FALSE(app.prompter().boxes().isEmpty());
        EXPECT_EQ(app.prompter().boxes().last().text, u(c.lastBox));
    }
    EXPECT_EQ(targetPoints().size(), 3);
}

// A target that is not this program's is closed after the check's warning and gets nothing.
TEST_F(FolderImportTest, ATargetFailingTheOwnershipCheckGetsNothing) {
    {
        DatabasePtr db = Database::open(target.file(QStringLiteral("Hikaku.MDB")));
        db->execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    }
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_EQ(run({minato}), FolderImport::RunEnd::TargetRefused);
    EXPECT_EQ(targetPoints().size(), 3);
    EXPECT_EQ(app.prompter().boxes().size(), 2);
    // Closed: the file can be held exclusively again.
    EXPECT_NE(Database::open(target.file(QStringLiteral("Hikaku.MDB")), Database::Access::Exclusive), nullptr);
}

// The question names the row as stored: a transaction case without its second number, a point
// with all three, a comparison table's item with an empty item name; a vanished row gives False.
TEST_F(FolderImportTest, TheQuestionNamesTheRowPerMode) {
    test::CaseFolder folder(app.path(QStringLiteral("Q")));
    const qint32 kouji = folder.addComparable(test::CaseFolder::kKouji, QStringLiteral("12"), 3, 7, QStringLiteral("20240101"));
    const qint32 tori = folder.addComparable(test::CaseFolder::kToriJirei, QStringLiteral("12"), 3, 7, QString());
    const qint32 head = folder.addHijunMain(u("七次改訂"));
    const QString tail = u("は、すでに存在しています。　上書きしますか？\r\n\r\n"
                           "『上書き』　　　：このﾃﾞｰﾀを上書きします。\r\n"
                           "『すべて上書き』：このﾃﾞｰﾀ以降全てのﾃﾞｰﾀを上書きします。\r\n"
                           "『無視』　　　　：このﾃﾞｰﾀの上書きを無視します。\r\n"
                           "『全て無視』　　：このﾃﾞｰﾀ以降の上書きを無視します。新規ﾃﾞｰﾀはｺﾋﾟｰ処理します。\r\n"
                           "『ｷｬﾝｾﾙ』　　　 ：このﾃﾞｰﾀ以降のｺﾋﾟｰを中止します。\r\n");
    struct Case {
        Database* db;
        qint32 code;
        qint32 mode;
        QString head;
    };
    const Case cases[] = {
        {&folder.hikaku(), kouji, 3, u("公示地番号[12－3－7]\r\n")},
        {&folder.hikaku(), tori, 5, u("取引事例番号[12－7]\r\n")},
        {&folder.hijun(), head, 1, u("比準表名[七次改訂]\r\n用途区分[]\r\n条件名　[]\r\n項目名　[]\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        QString text;
        ASSERT_TRUE(CopyDlgMessage(*c.db, QString::number(c.code), c.mode, text));
        EXPECT_EQ(text, c.head + tail);
    }
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(CopyDlgMessage(folder.hikaku(), QStringLiteral("999"), 3, text));
    EXPECT_FALSE(CopyDlgMessage(folder.hikaku(), QString::number(kouji), 4, text)) << "no such benchmark point";
    EXPECT_EQ(text, QStringLiteral("kept"));
}

}  // namespace
