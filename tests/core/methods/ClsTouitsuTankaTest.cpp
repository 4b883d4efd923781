/*
 * Checks the arithmetic of ClsTouitsuTanka, which loads the parcels of an area, prices each one
 * before and after a uniform unit price, and adds up totals, an average and a ratio. The fixture
 * writes parcels to a case database, opens an area through SetData and records each ChangeData
 * signal as text. The tests then compare values and the order of announcements after loading and
 * after a change of the unit price.
 */
#include "core/methods/ClsTouitsuTanka.h"

#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "support/CaseFolder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace pel;

namespace {

// An area with three parcels (the third a remaining parcel of a category with an apostrophe), a
// parcel of another area, and a second area with one parcel of 1 m².
class ClsTouitsuTankaTest : public test::AppTest {
protected:
    void SetUp() override {
        area = folder.addArea(1);
        other = folder.addArea(2);
        parcel(area, 1, "宅地", 10000, 123.45);
        parcel(folder.addArea(3), 1, "宅地", 50, 10);
        // Row 3 is stored before row 2, and another area's parcel in between, so the order and the
        // number of loaded parcels show that the sheet sorts by F_GYO and filters by area.
        parcel(area, 3, "山林'A", 500, 10, 2);
        parcel(area, 2, "宅地", 9999, 123.45);
        parcel(other, 1, "宅地", 3000000, 1);
        sheet.setDBObj(Database::open(folder.file(QStringLiteral("Osmira.MDB"))));
        // An announcement is kept as "index:name", where parcels count from 1 and index 0 stands
        // for the totals.
        QObject::connect(&sheet, &ClsTouitsuTanka::ChangeData, &sheet,
                         [this](qint32 i, const QString& name) { events << QStringLiteral("%1:%2").arg(i).arg(name); });
    }

    void parcel(qint32 jyokyo, qint32 gyo, const char* chimoku, double baishu, double chiseki, qint32 zanKbn = 0) {
        folder.addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", jyokyo},
                                         {"F_GYO", gyo},
                                         {"F_CHIMOKU", QString::fromUtf8(chimoku)},
                                         {"F_BAISHU_KAKAKU", baishu},
                                         {"F_CHISEKI", chiseki},
                                         {"F_ZAN_KBN", zanKbn}});
    }

    // Loads an area into the sheet, with an empty category meaning no filter. A failed ASSERT_TRUE
    // leaves only this helper, not the test that called it.
    void open(qint32 code, const QString& chimoku = QString()) {
        ClsTOMJyokyo record;
        record.Clear();
        record.setCOLDATA(QStringLiteral("F_CODE"), code);
        ASSERT_TRUE(record.ReadPrimary(folder.osmira()));
        sheet.SetData(record, chimoku);
    }

    test::CaseFolder folder{app.path(QStringLiteral("Case"))};
    qint32 area = 0;
    qint32 other = 0;
    ClsTouitsuTanka sheet;
    QStringList events;
};

// The order matters, because the recorded announcements are compared with this list as a sequence.
const QStringList kTotals = {"0:F_TOTAL_MAEKAKAKU", "0:F_TOTAL_ATOKAKAKU", "0:F_TOTAL_CHISEKI", "0:F_AVE_KAKAKU",
                             "0:F_WARIAI"};

}  // namespace

TEST_F(ClsTouitsuTankaTest, PricesBeforeAndAfterAreCutToTheYenAndAddUp) {
    open(area);
    ASSERT_EQ(sheet.TaishoCnt(), 3);
    EXPECT_EQ(sheet.COLDATA(2, QStringLiteral("F_BAISHU_KAKAKU")).toDouble(), 9999) << "F_GYO order";
    EXPECT_EQ(sheet.JyokyoColData(QStringLiteral("F_CODE")).toInt(), area);
    // 123.45 × 10,000 and 123.45 × 9,999 = 1,234,376.55 cut down.
    const double before[] = {1234500, 1234376, 5000};
    for (qint32 i = 1; i <= 3; ++i)
        EXPECT_EQ(sheet.MaeKakaku(i), before[i - 1]) << i;
    EXPECT_EQ(sheet.TotalMaeKakaku(), 2473876);
    EXPECT_DOUBLE_EQ(sheet.TotalChiseki(), 256.9);
    EXPECT_EQ(sheet.AveTanka(), 9629) << "2,473,876 / 256.9 cut down";

    // Drops what loading the area announced, so that the list holds just the effects of the new
    // unit price.
    events.clear();
    sheet.setTouitsuTanka(10000);
    // The price before adjustment is announced along with the one after, although the unit price
    // does not alter it; the totals follow once the parcels are done.
    EXPECT_EQ(events, (QStringList{"1:F_MAEKAKAKU", "1:F_ATOKAKAKU", "2:F_MAEKAKAKU", "2:F_ATOKAKAKU", "3:F_MAEKAKAKU",
                                   "3:F_ATOKAKAKU"} +
                       kTotals));
    EXPECT_EQ(sheet.TouitsuTanka(), 10000);
    EXPECT_EQ(sheet.AtoKakaku(2), 1234500);
    EXPECT_EQ(sheet.AtoKakaku(3), 100000);
    // 1,234,500 + 1,234,500 + 100,000 = 2,569,000, the sum of the prices after adjustment.
    EXPECT_EQ(sheet.TotalAtoKakaku(), 2569000);
    EXPECT_EQ(sheet.Wariai(), 103.8) << "2,569,000 / 2,473,876 = 103.845… cut to one decimal";

    // A unit price of 0 is accepted as a value: the prices after adjustment drop to 0, and the
    // ratio with them.
    sheet.setTouitsuTanka(0);
    EXPECT_EQ(sheet.AtoKakaku(1), 0);
    EXPECT_EQ(sheet.Wariai(), 0);

    // Out of range: empty, 0.
    EXPECT_FALSE(sheet.COLDATA(4, QStringLiteral("F_CHISEKI")).isValid());
    EXPECT_FALSE(sheet.COLDATA(1, QStringLiteral("F_NO_SUCH")).isValid());
    // Parcel numbers start at 1, so 0 is as much out of range as 4 is with three parcels.
    EXPECT_EQ(sheet.MaeKakaku(0), 0);
    EXPECT_EQ(sheet.AtoKakaku(4), 0);
}

TEST_F(ClsTouitsuTankaTest, ALandCategorySelectsItsParcelsAndTheUnitPriceCarriesOver) {
    // The unit price is set before any area is loaded and must survive SetData. With it, 10 m² ×
    // 400 = 4,000 against 10 × 500 = 5,000 before, a ratio of 80.
    sheet.setTouitsuTanka(400);
    open(area, QString::fromUtf8("山林'A"));
    ASSERT_EQ(sheet.TaishoCnt(), 1);
    EXPECT_EQ(sheet.COLDATA(1, QStringLiteral("F_ZAN_KBN")).toInt(), 2) << "remaining parcels count too";
    EXPECT_EQ(sheet.AtoKakaku(1), 4000) << "the last unit price";
    EXPECT_EQ(sheet.Wariai(), 80);
    // 宅 is the beginning of 宅地, so a prefix or substring search would find parcels here.
    open(area, QStringLiteral("宅"));
    EXPECT_EQ(sheet.TaishoCnt(), 0) << "the category matches exactly";
}

TEST_F(ClsTouitsuTankaTest, TotalsOfAnEmptySetAndTheRatioCutDown) {
    open(other);
    // 2,999,999 / 3,000,000 must not show as 100.0, which rounding would give.
    sheet.setTouitsuTanka(2999999);
    EXPECT_EQ(sheet.Wariai(), 99.9) << "99.99996… cut down";

    const qint32 empty = folder.addArea(4);
    events.clear();
    open(empty);
    EXPECT_EQ(sheet.TaishoCnt(), 0);
    // No parcels means a total area and a total price of 0; the average and the ratio then answer
    // 0 instead of dividing by zero.
    EXPECT_EQ(sheet.AveTanka(), 0);
    EXPECT_EQ(sheet.Wariai(), 0);
    EXPECT_EQ(events, kTotals) << "the totals are announced all the same";

    // Clear drops the loaded area but keeps the unit price, the same carry-over that SetData
    // relies on.
    sheet.Clear();
    EXPECT_FALSE(sheet.JyokyoColData(QStringLiteral("F_CODE")).isValid());
    EXPECT_EQ(sheet.TouitsuTanka(), 2999999);
}
