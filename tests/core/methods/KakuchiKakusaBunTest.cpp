/*
 * Checks the breakdown that KakuchiKakusaBun gives for a parcel: its list and formula text, its
 * area, its factor total and its price. The first test writes factors through a KakusaSheet, saves
 * them and reads them back through the breakdown, so what is compared has passed through the case
 * folder. The second covers the parcels and areas for which there is no breakdown. Both work on
 * the folder of a KakusaCase built for each test, and the breakdown object takes one area when it
 * is made and is then asked parcel by parcel.
 */
#include "core/methods/KakuchiKakusaBun.h"

#include "core/common/MduMain.h"
#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "support/KakusaCase.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <QList>

using namespace pel;
using test::KakusaCase;

namespace {

class KakuchiKakusaBunTest : public test::AppTest {
protected:
    KakusaCase kase{app.path(QStringLiteral("Case"))};
};

struct Write {
    const char* jyoken;
    const char* komoku;
    double decided;
};

struct Data {
    const char* komoku;
    const char* data;
};

}  // namespace

TEST_F(KakuchiKakusaBunTest, TheAcquiredParcelsBreakdownByRegionKind) {
    struct Case {
        const char* name;
        qint32 chiikiKbn;
        const char* youto;
        QList<Data> data;
        QList<Write> writes;
        const char* list;
        const char* breakdown;
        double chiseki;
        bool hasAreaItem;
    };
    // Each factor is 100 plus the written corrections: -1.5 gives 98.50 and 5 gives 105. On paddy
    // land the items other than 地積 are summed into one entry, so -2 and -1 give 97, while -5 and 5
    // cancel and leave both texts empty. An area of 12.5 comes back as 1250 there, and the
    // untouched one as 15000 where other kinds show 150.
    const Case cases[] = {
        {"a residential parcel: the condition as the model writes it (two decimals by default)",
         1,
         "標準住宅地域",
         {},
         {{"街路条件", "幅員", -1.5}, {"画地条件", "地積", -3}, {"画地条件", "角地", 5}},
         "街路条件、\r\n地積、\r\n角地",
         "（街路条件）98.50/100×（地積）97/100×（角地）105/100",
         150,
         true},
        {"paddy land: one combined entry, the area per 100 ㎡",
         7,
         "田地地域",
         {{"地積", "12.5"}},
         {{"画地条件", "地積", -2}, {"画地条件", "価格水準が低い地域", -2}, {"画地条件", "無道路地減価", -1}},
         "地積、\r\n管理の程度",
         "（地積）98/100×（管理の程度）97/100",
         1250,
         true},
        {"paddy land: items summing to 0 make no entry",
         7,
         "田地地域",
         {},
         {{"画地条件", "価格水準が低い地域", -5}, {"画地条件", "無道路地減価", 5}},
         "",
         "",
         15000,
         true},
        {"commercial land takes its area from 地積過小", 3, "普通商業地域", {{"地積過小", "80"}}, {}, "", "", 80, true},
        {"suburban roadside commercial land from 地積",
         3,
         "郊外路線商業地域",
         {{"地積過小", "80"}},
         {},
         "",
         "",
         150,
         true},
        {"forest land has no area item",
         6,
         "農村林地地域",
         {},
         {{"自然的条件", "方位-スギ", 2}},
         "自然的条件",
         "（自然的条件）102.00/100",
         0,
         false},
    };
    for (const Case& c : cases) {
        // Every case gets an area and a parcel of its own, so no factor written for one case can
        // show up in the next.
        const qint32 area = kase.addArea(c.chiikiKbn, QString::fromUtf8(c.youto));
        const qint32 parcel = kase.folder.addParcel(area, QStringLiteral("P"));
        double total = 0, price = 0;
        {
            // The sheet lives in this block only. It is gone before the breakdown is made, which
            // therefore has to rest on what SaveKakusa stored.
            KakusaSheet sheet;
            ASSERT_TRUE(sheet.Open(kase.folder.path(), 1));
            ASSERT_TRUE(sheet.LoadKakusa(area));
            ClsYouinAll& y = sheet.youin();
            for (const Data& d : c.data)
                y.setDataValue(2, QStringLiteral("画地条件"), QString::fromUtf8(d.komoku), QString::fromUtf8(d.data));
            for (const Write& w : c.writes)
                y.setShuseiKakusa(2, QString::fromUtf8(w.jyoken), QString::fromUtf8(w.komoku), w.decided);
            ASSERT_TRUE(sheet.SaveKakusa()) << c.name;
            // Total and price are taken from the sheet under the same index 2 that the corrections
            // were written to. The test thus asks for agreement between the two classes and needs
            // no fixed price per case.
            total = NzVal(y.TotalShuseiKakusaString(2));
            price = y.BaishuKakaku(2);
        }
        KakuchiKakusaBun bun(kase.folder.path(), kase.folder.osmira(), area);
        const std::optional<KakuchiKakusaRow> row = bun.SetKakuchiKakusaBun(parcel);
        ASSERT_TRUE(row.has_value()) << c.name;
        EXPECT_EQ(row->list, QString::fromUtf8(c.list)) << c.name;
        EXPECT_EQ(row->breakdown, QString::fromUtf8(c.breakdown)) << c.name;
        EXPECT_EQ(row->chiseki, c.chiseki) << c.name;
        EXPECT_EQ(row->hasAreaItem, c.hasAreaItem) << c.name;
        EXPECT_EQ(row->kakusa, total) << c.name;
        EXPECT_EQ(row->kakaku, price) << c.name;
    }
}

TEST_F(KakuchiKakusaBunTest, AParcelTheModelDoesNotHoldGivesNothingAndAMissingOneLeavesTheRow) {
    KakuchiKakusaBun bun(kase.folder.path(), kase.folder.osmira(), kase.area);
    // A remaining parcel is no acquired parcel of the area: TreeIndex 0.
    const std::optional<KakuchiKakusaRow> row = bun.SetKakuchiKakusaBun(kase.remaining1);
    // A parcel that exists but is not in the model yields a row with empty texts and zeros,
    // whereas an unknown key yields no row at all. A caller has to tell the two apart.
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->list, QString());
    EXPECT_EQ(row->breakdown, QString());
    EXPECT_EQ(row->chiseki, 0);
    EXPECT_EQ(row->kakusa, 0);
    EXPECT_EQ(row->kakaku, 0);
    EXPECT_FALSE(bun.SetKakuchiKakusaBun(9999).has_value());
    // One model serves every row of the area.
    ASSERT_TRUE(bun.SetKakuchiKakusaBun(kase.acquired1).has_value());
    // Asked after a miss and after another parcel, the same object still answers, here with the
    // case's untouched area of 150.
    EXPECT_EQ(bun.SetKakuchiKakusaBun(kase.acquired2)->chiseki, 150);

    // An unknown area does not fail at construction. It shows only when a parcel is asked for,
    // even one that exists in another area.
    KakuchiKakusaBun none(kase.folder.path(), kase.folder.osmira(), 9999);
    EXPECT_FALSE(none.SetKakuchiKakusaBun(kase.acquired1).has_value()) << "no such area";
}
