/*
 * Exercises the entry that holds a comparable's number and price date, from opening on a record
 * through checking to storing. The constructor takes the record, a kind and a symbol; check
 * returns the first refusal as a message with the field to focus, or nothing; store writes the
 * numbers and date back to a record. The fixture loads the master caches and makes a comparables
 * database, against which check looks for duplicates and CaseNumber1List gathers the numbers in
 * use.
 */
#include "core/areas/HikakuNumberEntry.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "support/CaseFolder.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <QDir>
#include <memory>

using namespace pel;
using pel::test::CaseFolder;
using Field = HikakuNumberEntry::Field;

namespace {

class HikakuNumberEntryTest : public test::AppTest {
protected:
    // The directory is made before CaseFolder is built inside it. Holding the folder by pointer
    // lets its construction wait for this point, after the masters are loaded.
    void SetUp() override {
        test::loadMstCaches(app.path(QStringLiteral("Card")));
        SetIniKenCode(8);
        QDir().mkpath(app.path(QStringLiteral("Case")));
        folder = std::make_unique<CaseFolder>(app.path(QStringLiteral("Case")));
    }
    std::unique_ptr<CaseFolder> folder;
};

}  // namespace

TEST_F(HikakuNumberEntryTest, OpensOnTheRecordsDateOrTheKindsFirstMonth) {
    struct Case {
        qint32 kind;
        QString jiten;
        QString era;
        qint32 year, month, day;
    };
    // With no stored date the era is empty and the year 0, and the kind alone sets the month: 1
    // for kind 1, 7 for kind 2, 0 for kind 3. A stored date wins over these defaults and its year
    // is turned into an era year: 20240101 gives 令和 6 (2024 - 2018), 19900415 gives 平成 2 (1990 -
    // 1988).
    const Case cases[] = {
        {1, QString(), QString(), 0, 1, 1},
        {2, QString(), QString(), 0, 7, 1},
        {3, QString(), QString(), 0, 0, 1},
        {1, QStringLiteral("20240101"), QStringLiteral("令和"), 6, 1, 1},
        {2, QStringLiteral("20230701"), QStringLiteral("令和"), 5, 7, 1},
        {1, QStringLiteral("19900415"), QStringLiteral("平成"), 2, 4, 15},
    };
    for (const Case& c : cases) {
        ClsTKouji rec;
        rec.Clear();
        rec.setCOLDATA(QStringLiteral("F_JITEN"), c.jiten);
        const HikakuNumberEntry entry(rec, c.kind, QString());
        SCOPED_TRACE(c.jiten.toStdString() + " kind " + std::to_string(c.kind));
        EXPECT_EQ(entry.era, c.era);
        EXPECT_EQ(entry.year, c.year);
        EXPECT_EQ(entry.month, c.month);
        EXPECT_EQ(entry.day, c.day);
    }
}

// Each step mends just the field refused before it, so the next message shows which check comes
// next. Changing the order of checks breaks this test even if every message stays the same.
TEST_F(HikakuNumberEntryTest, RefusalsInOrder) {
    ClsTKouji rec;
    rec.Clear();
    HikakuNumberEntry entry(rec, 1, QStringLiteral("公－１"));
    // An accepted entry is mapped to an empty message with Field::None, so acceptance and refusal
    // can be compared the same way. The final false leaves the duplicate test out.
    const auto refusal = [&] {
        const auto r = entry.check(folder->hikaku(), 0, false);
        return r ? std::make_pair(r->message, r->focus) : std::make_pair(QString(), Field::None);
    };
    EXPECT_EQ(refusal(), std::make_pair(QStringLiteral("番号1が未入力です。"), Field::Number1));
    entry.number1 = QStringLiteral("千代田");
    // Number 2 is a land-use code of the master (display codes 0, 3, 5, 7 …): 4 is none.
    entry.number2 = 4;
    EXPECT_EQ(refusal(), std::make_pair(QStringLiteral("登録されてない土地用途区分が選択されました。入力し直してください。"),
                                        Field::Number2));
    entry.number2 = 5;
    EXPECT_EQ(refusal(), std::make_pair(QStringLiteral("番号3が未入力です。"), Field::Number3));
    entry.number3 = 3;
    EXPECT_EQ(refusal(), std::make_pair(QStringLiteral("価格時点の元号が未入力です。"), Field::Era));
    entry.era = QStringLiteral("令和");
    EXPECT_EQ(refusal(), std::make_pair(QStringLiteral("価格時点の年が未入力です。"), Field::Year));
    entry.year = 6;
    // Kind 1 opened with month 1 and day 1, so both have to be zeroed by hand before their
    // refusals can appear.
    entry.month = 0;
    EXPECT_EQ(refusal(), std::make_pair(QStringLiteral("価格時点の月が未入力です。"), Field::Month));
    entry.month = 1;
    entry.day = 0;
    EXPECT_EQ(refusal(), std::make_pair(QStringLiteral("価格時点の日が未入力です。"), Field::Day));
    entry.day = 1;
    EXPECT_EQ(refusal(), std::make_pair(QString(), Field::None));

    // A transaction case takes number 3 = 0 and has no date; number 1 follows the symbol.
    ClsTToriJirei tori;
    tori.Clear();
    HikakuNumberEntry toriEntry(tori, 3, QStringLiteral("取－１－イ"));
    EXPECT_EQ(toriEntry.number1, QStringLiteral("取－１－イ"));
    toriEntry.number2 = 4;  // a case has no land-use code to check
    EXPECT_FALSE(toriEntry.check(folder->hikaku(), 0, false));
    toriEntry.setFugou(QString());
    EXPECT_EQ(toriEntry.check(folder->hikaku(), 0, false)->message, QStringLiteral("番号1が未入力です。"));
}

TEST_F(HikakuNumberEntryTest, DuplicateTestExcludesTheRecordItself) {
    // The apostrophe in number 1 would end a quoted SQL literal early, so the duplicate lookup
    // must cope with it as well as find the row.
    const qint32 own = folder->addComparable(CaseFolder::kKouji, QStringLiteral("O'Hara"), 5, 3, QStringLiteral("20240101"));
    ClsTKouji rec;
    rec.setCOLDATA(QStringLiteral("F_CODE"), own);
    ASSERT_TRUE(rec.ReadPrimary(folder->hikaku()));
    const HikakuNumberEntry entry(rec, 1, QString());
    // The same entry is checked three ways: excluding its own code it passes, with code 0 no
    // stored row is excluded and it meets itself, and with the last argument false the lookup is
    // not made.
    EXPECT_FALSE(entry.check(folder->hikaku(), own, true));
    EXPECT_EQ(entry.check(folder->hikaku(), 0, true)->message, QStringLiteral("既に同じ番号で登録されています。"));
    EXPECT_FALSE(entry.check(folder->hikaku(), 0, false));
    HikakuNumberEntry later = entry;
    // The price date is part of what makes a duplicate: equal numbers in 令和 7 do not clash with
    // the stored 令和 6 row.
    later.year = 7;
    EXPECT_FALSE(later.check(folder->hikaku(), 0, true));
}

TEST_F(HikakuNumberEntryTest, StoreWritesNumbersAndDateByKind) {
    ClsTKijun kijun;
    kijun.Clear();
    HikakuNumberEntry entry(kijun, 2, QStringLiteral("基－１"));
    entry.number1 = QStringLiteral("水戸");
    entry.number2 = 5;
    entry.number3 = 2;
    entry.era = QStringLiteral("令和");
    entry.year = 5;
    // Month and day were never set here: kind 2 opened on 7 and 1, so 令和 5 becomes 20230701 and
    // the separate month column gets the two-digit 07. The suffix (県) is added to number 1 while
    // storing.
    entry.store(kijun);
    EXPECT_EQ(kijun.COLDATA(QStringLiteral("F_NUMBER1")).toString(), QStringLiteral("水戸(県)"));
    EXPECT_EQ(kijun.COLDATA(QStringLiteral("F_JITEN")).toString(), QStringLiteral("20230701"));
    EXPECT_EQ(kijun.COLDATA(QStringLiteral("F_JIREI_JITEN_MM")).toString(), QStringLiteral("07"));
    EXPECT_TRUE(kijun.InsertRec(folder->hikaku()));

    ClsTShueki shueki;
    shueki.Clear();
    // A junk date is planted first, so the empty value expected below proves that store clears
    // F_JITEN for kind 4 and does not merely skip it.
    shueki.setCOLDATA(QStringLiteral("F_JITEN"), QStringLiteral("x"));
    HikakuNumberEntry income(shueki, 4, QStringLiteral("収－１"));
    income.number1 = QStringLiteral("収");
    income.number3 = 1;
    income.store(shueki);
    EXPECT_EQ(shueki.COLDATA(QStringLiteral("F_JITEN")).toString(), QString());
    EXPECT_EQ(shueki.COLDATA(QStringLiteral("F_NUMBER1")).toString(), QStringLiteral("収"));
}

TEST_F(HikakuNumberEntryTest, CaseNumberListsHoldEachSeriesOnceInOrder) {
    // The repeated 12 must collapse into one entry, the empty number must be dropped, and 08 must
    // come before 12 although it was added later.
    for (const char* number : {"12", "08", "12", ""})
        folder->addComparable(CaseFolder::kToriJirei, QString::fromUtf8(number), 0, 1, QString());
    folder->addComparable(CaseFolder::kShueki, QStringLiteral("収"), 0, 1, QString());
    folder->addComparable(CaseFolder::kKouji, QStringLiteral("千代田"), 5, 1, QStringLiteral("20240101"));
    EXPECT_EQ(CaseNumber1List(folder->hikaku(), 3), (QStringList{"08", "12"}));
    EXPECT_EQ(CaseNumber1List(folder->hikaku(), 4), (QStringList{"収"}));
    // Kind 1 yields an empty list even though a published point, 千代田, was stored above.
    EXPECT_EQ(CaseNumber1List(folder->hikaku(), 1), QStringList());
}
