/*
 * Checks the four generated rows in three stages: the plain calculation, the writer for the case
 * database and the generator for the grid. KakuchiUseGroupOf turns a use name into a group; group
 * and item then select the row number and the ten bounds. SetKijunKakuchiRow stores these bounds
 * unless the area's flag marks the row as typed by hand, while SetKakuchiGenRow puts them into
 * cells and sets lock and colour. The last test compares the generator with the real parcel
 * layouts, so a change to either side has to be matched in the other.
 */
#include "core/differential/KijunKakuchiGen.h"

#include "core/differential/KijunGrid.h"
#include "core/differential/KijunKakuchiLayouts.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTOMJyokyo.h"

#include "support/TestApp.h"
#include <gtest/gtest.h>

namespace pel {
namespace {

using Group = KakuchiUseGroup;
using Bounds = std::array<QString, 10>;

// The four generated items, in the order in which UseGroupsAndRows expects them from
// KakuchiGenItems().
const QString kMaguchi = QStringLiteral("間口狭小");
const QString kTeigen = QStringLiteral("奥行逓減");
const QString kTanshou = QStringLiteral("奥行短小");
const QString kChoudai = QStringLiteral("奥行長大");

// Ten bounds give nine bars, and an unused bound leaves its place empty, so a shifted value shows
// up in the comparison and in the failure message.
std::string joined(const Bounds& b) {
    return QStringList(b.begin(), b.end()).join(QLatin1Char('|')).toStdString();
}

// ---- The factor tables -----------------------------------------------------------------------------

TEST(KijunKakuchiGenTest, BoundsOfEveryTableAsTheSheetWritesThem) {
    // v is the frontage for 間口狭小, the depth for 奥行逓減 and 奥行短小, and the ratio of depth to frontage
    // for 奥行長大.
    struct Case {
        const char* item;
        Group group;
        double v;
        const char* bounds;  // position 1 from | to | … | position 5 to
    };
    // Frontage and depth bounds are cut to one decimal, ratio bounds are not. A product such as
    // 1.3 × 17 is not exact in binary, so the cut must not turn 22.1 into 22. Three ranks instead
    // of five, as in the farm village group, leave the last places empty.
    const Case cases[] = {
        // Frontage 9 m, residential: 6.3 / 5.4–6.3 / 3.6–5.4 / 1.8–3.6 / below 1.8.
        {"間口狭小", Group::Residential, 9, "6.3||5.4|6.3|3.6|5.4|1.8|3.6||1.8"},
        // Cut, not rounded: 0.7 × 7.77 = 5.439, 0.6 × 7.77 = 4.662, 0.2 × 7.77 = 1.554.
        {"間口狭小", Group::Residential, 7.77, "5.4||4.6|5.4|3.1|4.6|1.5|3.1||1.5"},
        {"間口狭小", Group::Commercial, 10, "9||6|9|4|6|2|4||2"},
        {"間口狭小", Group::FarmVillage, 10, "6||3|6||3||||"},
        // Depth 17 m, commercial: 1.3 × 17 = 22.1 survives the cut.
        {"奥行逓減", Group::Commercial, 17, "|22.1|22.1|25.5|25.5|34|34|51|51|"},
        {"奥行逓減", Group::Residential, 10, "|15|15|20|20|25|25|30|30|"},
        {"奥行逓減", Group::Suburban, 10, "|15|15|20|20|30|30|40|40|"},
        {"奥行逓減", Group::FarmVillage, 10, "|15|15|30|30|||||"},
        {"奥行短小", Group::Residential, 10, "7||6|7|4|6|2|4||2"},
        {"奥行短小", Group::Commercial, 10, "8||6|8|4|6|2|4||2"},
        {"奥行短小", Group::Suburban, 10, "8||6|8|4|6|2|4||2"},
        {"奥行短小", Group::FarmVillage, 10, "6||3|6||3||||"},
        // Ratio 1.33, residential: the plain products, not cut.
        {"奥行長大", Group::Residential, 1.33, "|1.995|1.995|2.66|2.66|3.325|3.325|3.99|3.99|"},
        {"奥行長大", Group::Commercial, 1.33, "|1.995|1.995|2.66|2.66|3.99|3.99|5.32|5.32|"},
        {"奥行長大", Group::Suburban, 2, "|3|3|4|4|6|6|8|8|"},
        {"奥行長大", Group::FarmVillage, 1.33, "|2.66|2.66|5.32|5.32|||||"},
        // An empty frontage or depth writes 0 into every computed bound.
        {"間口狭小", Group::Residential, 0, "0||0|0|0|0|0|0||0"},
        {"奥行長大", Group::Commercial, 0, "|0|0|0|0|0|0|0|0|"},
    };
    for (const Case& c : cases) {
        const auto bounds = KakuchiGenBounds(QString::fromUtf8(c.item), c.group, c.v);
        // Stops the test here on a missing result, because the next line dereferences the
        // optional.
        ASSERT_TRUE(bounds.has_value()) << c.item << ' ' << int(c.group);
        EXPECT_EQ(joined(*bounds), c.bounds) << c.item << ' ' << int(c.group) << ' ' << c.v;
    }
}

TEST(KijunKakuchiGenTest, NoBoundsWhereTheUseGeneratesNoRow) {
    // Three separate reasons for an empty result: a group that lacks this item, no group at all,
    // and a name that is not a generated item.
    EXPECT_FALSE(KakuchiGenBounds(kMaguchi, Group::Suburban, 9));  // typed by hand there
    EXPECT_FALSE(KakuchiGenBounds(kTeigen, Group::None, 9));
    EXPECT_FALSE(KakuchiGenBounds(QStringLiteral("間口"), Group::Residential, 9));
}

TEST(KijunKakuchiGenTest, UseGroupsAndRows) {
    struct Case {
        const char* youto;
        Group group;
        int rows[4];  // 間口狭小, 奥行逓減, 奥行短小, 奥行長大
    };
    // The row depends on the group: the commercial grids start their generated rows at 2, the
    // others at 4. Names must match in full, so the variant with ASCII brackets belongs to no
    // group although the one with full-width brackets does.
    const Case cases[] = {
        {"優良住宅地域", Group::Residential, {4, 5, 6, 7}},
        {"標準住宅地域", Group::Residential, {4, 5, 6, 7}},
        {"混在住宅地域", Group::Residential, {4, 5, 6, 7}},
        {"小規模開発地域（標準住宅地域）", Group::Residential, {4, 5, 6, 7}},
        {"小規模開発地域（混在住宅地域）", Group::Residential, {4, 5, 6, 7}},
        {"高度商業地域", Group::Commercial, {2, 3, 4, 5}},
        {"準高度商業地域", Group::Commercial, {2, 3, 4, 5}},
        {"普通商業地域", Group::Commercial, {2, 3, 4, 5}},
        {"近隣商業地域", Group::Commercial, {2, 3, 4, 5}},
        {"郊外路線商業地域", Group::Suburban, {4, 5, 6, 7}},
        {"小規模開発地域（郊外路線商業地域）", Group::Suburban, {4, 5, 6, 7}},
        {"農家集落地域", Group::FarmVillage, {4, 5, 6, 7}},
        {"小規模開発地域（農家集落地域）", Group::FarmVillage, {4, 5, 6, 7}},
        // Other grids, and names that only look alike: nothing generated.
        {"小規模開発地域", Group::None, {0, 0, 0, 0}},
        {"大中規模開発地域", Group::None, {0, 0, 0, 0}},
        {"大工場地域", Group::None, {0, 0, 0, 0}},
        {"小規模開発地域(標準住宅地域)", Group::None, {0, 0, 0, 0}},
        {"", Group::None, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Group group = KakuchiUseGroupOf(QString::fromUtf8(c.youto));
        EXPECT_EQ(group, c.group) << c.youto;
        // Row 0 means that the group generates no such row, which is why the None cases expect
        // four zeros.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(KakuchiGenRow(KakuchiGenItems()[i], group), c.rows[i]) << c.youto << ' ' << i;
    }
    // An item outside the four generated ones gets 0 even in a group that has generated rows.
    EXPECT_EQ(KakuchiGenRow(QStringLiteral("地積"), Group::Residential), 0);
}

TEST(KijunKakuchiGenTest, RatioRoundsHalfUpToTwoDecimals) {
    struct Case {
        double m, d, r;
    };
    // The ratio is depth divided by frontage: 20 ÷ 15 = 1.333 gives 1.33 and 10 ÷ 6 = 1.667 gives
    // 1.67. 1.245 has no exact binary form, so rounding the raw double could end at 1.24; the case
    // pins 1.25. A zero frontage gives 0 instead of a division by zero.
    const Case cases[] = {
        {15, 20, 1.33},
        {6, 10, 1.67},
        {8, 9.96, 1.25},  // 1.245 exactly: half up
        {10, 0, 0},
        {0, 20, 0},  // no frontage
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KakuchiGenRatio(c.m, c.d), c.r) << c.m << ' ' << c.d;
}

// ---- The sheet's rows in the case database ---------------------------------------------------------

constexpr qint32 kArea = 12;
constexpr qint32 kRegion = 1;
// A residential use, so its generated rows are 4 to 7.
const QString kKonzai = QStringLiteral("混在住宅地域");

class KijunKakuchiRowTest : public test::AppTest {
protected:
    // Creates the one table the writer needs. The area record exists in memory alone, so the flags
    // under test are those of the record passed in. Clear() leaves them unset, and an unset flag
    // lets the row be generated.
    void SetUp() override {
        db = Database::create(app.path(QStringLiteral("Osmira.MDB")));
        ClsTKijunNintei_Kakuchi::definition().createTable(*db);
        jyokyo.Clear();
        jyokyo.setCOLDATA(QStringLiteral("F_CODE"), kArea);
    }

    // True means that a row was inserted or updated. False covers both a row flagged as typed by
    // hand and a use without that row; a database error comes as an exception instead.
    bool write(const QString& item, double v, const QString& youto = kKonzai) {
        return SetKijunKakuchiRow(*db, jyokyo, kRegion, kArea, youto, item, v);
    }

    // Every row as "F_CODE F_YOUTO_NAME F_ROW F_KOMOKU_NAME F_ROW_CNT bounds… [F_HYOUJUN_DATA]".
    QStringList rows() {
        QStringList out;
        // Sorting by key puts the rows in the order of their insertion, which the expected lists
        // rely on.
        RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM T_KIJUN_NINTEI_KAKUCHI ORDER BY F_CODE"));
        for (; !rs->eof(); rs->moveNext()) {
            // The parent code and the region follow the key, so a line starting "1 12 1" is record
            // 1 of area 12 in region 1. An empty column still adds its blank, hence the double
            // spaces in the expected texts.
            QStringList line;
            for (const char* f : {"F_CODE", "F_PARENT_CODE", "F_CHIIKI_KBN", "F_YOUTO_NAME", "F_ROW", "F_KOMOKU_NAME",
                                  "F_ROW_CNT", "F_DATA1_S", "F_DATA1_E", "F_DATA2_S", "F_DATA2_E", "F_DATA3_S",
                                  "F_DATA3_E", "F_DATA4_S", "F_DATA4_E", "F_DATA5_S", "F_DATA5_E", "F_HYOUJUN_DATA"})
                line << rs->value(QLatin1String(f)).toString();
            out << line.join(QLatin1Char(' '));
        }
        return out;
    }

    DatabasePtr db;
    ClsTOMJyokyo jyokyo;
};

TEST_F(KijunKakuchiRowTest, InsertsAMissingRowThenRewritesItInPlace) {
    EXPECT_TRUE(write(kMaguchi, 9));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("1 12 1 混在住宅地域 4 間口狭小 1 6.3  5.4 6.3 3.6 5.4 1.8 3.6  1.8 ")});

    // A standard-land content kept in the row survives; the key stays; no second row.
    db->execute(QStringLiteral("UPDATE T_KIJUN_NINTEI_KAKUCHI SET F_HYOUJUN_DATA = '9.0ｍ', F_ROW_CNT = 0"));
    EXPECT_TRUE(write(kMaguchi, 10));
    // F_ROW_CNT was set to 0 above and is back at 1, so the writer restores its own columns along
    // with the bounds. For frontage 10 those are 7, 6, 4 and 2.
    EXPECT_EQ(rows(), QStringList{QStringLiteral("1 12 1 混在住宅地域 4 間口狭小 1 7  6 7 4 6 2 4  2 9.0ｍ")});
}

TEST_F(KijunKakuchiRowTest, FindsItsRowByAreaRegionUseAndRowNumber) {
    EXPECT_TRUE(write(kChoudai, 1.33));
    // The same item under another use is a row of its own; the first use's row stays.
    EXPECT_TRUE(write(kChoudai, 2, QStringLiteral("近隣商業地域")));
    // Must find record 1 again, not the newer record 2: its first bound becomes 1.5 × 1.5 = 2.25,
    // while the commercial row keeps 1.5 × 2 = 3.
    EXPECT_TRUE(write(kChoudai, 1.5));
    EXPECT_EQ(rows(), (QStringList{
                          QStringLiteral("1 12 1 混在住宅地域 7 奥行長大 1  2.25 2.25 3 3 3.75 3.75 4.5 4.5  "),
                          QStringLiteral("2 12 1 近隣商業地域 5 奥行長大 1  3 3 4 4 6 6 8 8  "),
                      }));
}

TEST_F(KijunKakuchiRowTest, AHandTypedFlagSparesOnlyItsRow) {
    EXPECT_TRUE(write(kChoudai, 1.33));
    const QStringList before = rows();
    // The flag stays set in the shared record, so the two writes further down run with 奥行長大 still
    // marked as typed.
    jyokyo.setCOLDATA(QStringLiteral("F_KIJUN_FLG_CHOUDAI"), 1);
    EXPECT_FALSE(write(kChoudai, 2));
    // Compares all columns, so a refused write may not touch even a part of the row.
    EXPECT_EQ(rows(), before);
    // The other rows of a changed depth are still written.
    EXPECT_TRUE(write(kTeigen, 20));
    EXPECT_TRUE(write(kTanshou, 20));
    EXPECT_EQ(rows().size(), 3);

    // Each flag guards its own item; any value but 1 leaves the row generated.
    struct Case {
        const char* flag;
        QVariant value;
        const QString& item;
        bool written;
    };
    // The comparison is with 1 itself: 0, 2 and an empty text all let the row be written.
    const Case cases[] = {
        {"F_KIJUN_FLG_MAGUCHI", 1, kMaguchi, false},   {"F_KIJUN_FLG_TEIGEN", 1, kTeigen, false},
        {"F_KIJUN_FLG_TANSHOU", 1, kTanshou, false},   {"F_KIJUN_FLG_MAGUCHI", 0, kMaguchi, true},
        {"F_KIJUN_FLG_TEIGEN", 2, kTeigen, true},      {"F_KIJUN_FLG_TANSHOU", QString(), kTanshou, true},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that a flag from one does not leak into the next.
        ClsTOMJyokyo flags;
        flags.Clear();
        flags.setCOLDATA(QLatin1String(c.flag), c.value);
        EXPECT_EQ(SetKijunKakuchiRow(*db, flags, kRegion, kArea, kKonzai, c.item, 8), c.written) << c.flag;
    }
}

TEST_F(KijunKakuchiRowTest, NothingForAUseWithoutThatGeneratedRow) {
    // The suburban group exists but has no generated frontage row, while 大工場地域 belongs to no
    // group. Both end in false without an insert.
    EXPECT_FALSE(write(kMaguchi, 9, QStringLiteral("郊外路線商業地域")));
    EXPECT_FALSE(write(kTeigen, 9, QStringLiteral("大工場地域")));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(KijunKakuchiRowTest, ARefusedWriteRaisesAndLeavesTheTable) {
    // Stores one row beforehand so that both kinds of write can be refused later.
    EXPECT_TRUE(write(kTeigen, 17));
    const QStringList before = rows();
    // The writer updates a row that exists and inserts one that does not, so each path needs a
    // trigger: 奥行逓減 is stored already and meets the first, 奥行短小 is new and meets the second.
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON T_KIJUN_NINTEI_KAKUCHI "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    db->execute(QStringLiteral("CREATE TRIGGER refuseNew BEFORE INSERT ON T_KIJUN_NINTEI_KAKUCHI "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_ANY_THROW(write(kTeigen, 20));
    EXPECT_ANY_THROW(write(kTanshou, 20));
    EXPECT_EQ(rows(), before);
    // A write that throws must close its transaction, or later work on this connection would run
    // inside the abandoned one.
    EXPECT_EQ(db->transactionLevel(), 0);
}

// ---- The editor's generators on its grid -----------------------------------------------------------

// Rows 2 to 7 of a parcel grid with a value cell in every value column: one decimal, three in
// the last row, as the residential and commercial grids lay out their generated rows.
KijunGridLayout genLayout() {
    KijunGridLayout l;
    l.name = QStringLiteral("Spd_Gen");
    l.cols = 22;
    l.rows = 7;
    // Gives all ten value columns a cell, including those an item leaves out, so that a stray
    // write would be visible.
    for (int r = 2; r <= 7; ++r)
        for (int c = 3; c <= 21; c += 2)
            l.cells.push_back({c, r, r == 7 ? KijunCell::Gen3 : KijunCell::Gen1});
    return l;
}

// The texts of columns 3, 5 … 21 of a row, "L" after each locked cell.
std::string rowPicture(const GridModel& grid, int row) {
    QStringList out;
    // Takes the text as the cell formats it: a bound of 70 appears as 70.0 in rows 2 to 6, and row
    // 7 shows three decimals.
    for (int c = 3; c <= 21; c += 2)
        out << grid.cellText(c, row) + (grid.cellLock(c, row) ? QStringLiteral("L") : QString());
    return out.join(QLatin1Char('|')).toStdString();
}

TEST(KijunKakuchiGenGridTest, GeneratesTheListedCellsOfTheItemsRow) {
    struct Case {
        const char* item;
        Group group;
        double m, d;
        int row;
        const char* picture;  // columns 3, 5 … 21; "9.9" marks a cell the generator leaves alone
    };
    // The lock behind an untouched 9.9 comes from BuildKijunGrid, which leaves these cells locked.
    // In row 7 the same filler reads 9.900 because of the cell's format.
    const Case cases[] = {
        // M = 100 residential: 70 in column 3 … 20 in column 21; columns 5 and 19 untouched.
        {"間口狭小", Group::Residential, 100, 30, 4, "70.0L|9.9L|60.0L|70.0L|40.0L|60.0L|20.0L|40.0L|9.9L|20.0L"},
        {"間口狭小", Group::Residential, 7.77, 30, 4, "5.4L|9.9L|4.6L|5.4L|3.1L|4.6L|1.5L|3.1L|9.9L|1.5L"},
        {"間口狭小", Group::Commercial, 10, 30, 2, "9.0L|9.9L|6.0L|9.0L|4.0L|6.0L|2.0L|4.0L|9.9L|2.0L"},
        {"間口狭小", Group::FarmVillage, 10, 30, 4, "6.0L|9.9L|3.0L|6.0L|9.9L|3.0L|9.9L|9.9L|9.9L|9.9L"},
        {"奥行逓減", Group::Commercial, 10, 17, 3, "9.9L|22.1L|22.1L|25.5L|25.5L|34.0L|34.0L|51.0L|51.0L|9.9L"},
        {"奥行逓減", Group::FarmVillage, 10, 10, 5, "9.9L|15.0L|15.0L|30.0L|30.0L|9.9L|9.9L|9.9L|9.9L|9.9L"},
        {"奥行短小", Group::Suburban, 10, 10, 6, "8.0L|9.9L|6.0L|8.0L|4.0L|6.0L|2.0L|4.0L|9.9L|2.0L"},
        // D = 20, M = 15: R = 1.33 and the products unrounded.
        {"奥行長大", Group::Residential, 15, 20, 7,
         "9.900L|1.995L|1.995L|2.660L|2.660L|3.325L|3.325L|3.990L|3.990L|9.900L"},
        // M = 0: R = 0 and all eight cells 0.
        {"奥行長大", Group::Residential, 0, 20, 7,
         "9.900L|0.000L|0.000L|0.000L|0.000L|0.000L|0.000L|0.000L|0.000L|9.900L"},
        {"奥行長大", Group::FarmVillage, 10, 20, 7, "9.900L|4.000L|4.000L|8.000L|8.000L|9.900L|9.900L|9.900L|9.900L|9.900L"},
    };
    for (const Case& c : cases) {
        GridModel grid;
        BuildKijunGrid(grid, genLayout());
        // Fills the row first, because an empty cell could not show whether the generator had
        // skipped it or cleared it.
        for (int col = 3; col <= 21; col += 2)
            grid.setCellText(col, c.row, QStringLiteral("9.9"));
        // Frontage and depth are both passed and the item decides what is used. With 10 and 17,
        // 奥行逓減 works from the depth alone: 1.5 × 17 = 25.5.
        SetKakuchiGenRow(grid, QString::fromUtf8(c.item), c.group, c.m, c.d, true, false);
        std::string picture = rowPicture(grid, c.row);
        EXPECT_EQ(picture, c.picture) << c.item << ' ' << int(c.group);
    }
}

TEST(KijunKakuchiGenGridTest, ManualEntryUnlocksInWhiteAndKeepsTheValues) {
    GridModel grid;
    BuildKijunGrid(grid, genLayout());
    SetKakuchiGenRow(grid, kMaguchi, Group::Residential, 9, 20, true, false);
    const std::string generated = rowPicture(grid, 4);

    // The frontage is now 100, which would give 70 in column 3. The cell keeps 6.3, so unlocking
    // does not calculate.
    SetKakuchiGenRow(grid, kMaguchi, Group::Residential, 100, 20, false, false);
    EXPECT_EQ(rowPicture(grid, 4), "6.3|L|5.4|6.3|3.6|5.4|1.8|3.6|L|1.8");
    EXPECT_EQ(grid.cellBackColor(3, 4), vbWhite);
    EXPECT_EQ(grid.cellBackColor(5, 4), kKijunColor);  // not one of the row's bounds

    // Locked again without a calculation (a flag read back as 0): coloured, values as they stand.
    grid.setCellText(3, 4, QStringLiteral("7.5"));
    SetKakuchiGenRow(grid, kMaguchi, Group::Residential, 100, 20, true, true);
    EXPECT_EQ(rowPicture(grid, 4), "7.5L|L|5.4L|6.3L|3.6L|5.4L|1.8L|3.6L|L|1.8L");
    EXPECT_EQ(grid.cellBackColor(3, 4), kKijunColor);
    EXPECT_NE(rowPicture(grid, 4), generated);
}

TEST(KijunKakuchiGenGridTest, TheSuburbanFrontageRowIsLeftToTheUser) {
    GridModel grid;
    BuildKijunGrid(grid, genLayout());
    // A newly built grid has this cell locked. Opening it by hand shows that the generator neither
    // locks it again nor replaces its text.
    grid.setCellLock(3, 4, false);
    grid.setCellText(3, 4, QStringLiteral("8.0"));
    // Both directions have to leave the row alone, since this group has no frontage bounds to
    // write or release.
    for (bool lock : {true, false})
        SetKakuchiGenRow(grid, kMaguchi, Group::Suburban, 10, 20, lock, false);
    EXPECT_EQ(rowPicture(grid, 4), "8.0|L|L|L|L|L|L|L|L|L");
}

// The generators and the parcel grids describe the same cells twice: a cell the generator fills
// must be a generated cell of the grid, and every generated cell of the grid must be filled.
TEST(KijunKakuchiGenGridTest, FillsExactlyTheGeneratedCellsOfEveryParcelGrid) {
    // Kind and use are given together because the panel is chosen from both. The list covers the
    // four groups, with direct uses and the 小規模開発地域 variants.
    const std::pair<qint32, const char*> uses[] = {
        {1, "優良住宅地域"},       {1, "標準住宅地域"},   {1, "混在住宅地域"},
        {1, "農家集落地域"},       {3, "近隣商業地域"},   {3, "高度商業地域"},
        {3, "郊外路線商業地域"},   {5, "小規模開発地域（混在住宅地域）"},
        {5, "小規模開発地域（農家集落地域）"}, {5, "小規模開発地域（郊外路線商業地域）"},
    };
    for (const auto& [kind, name] : uses) {
        const QString youto = QString::fromUtf8(name);
        const KijunKakuchiGrid g = KijunKakuchiLayout(KijunKakuchiPanel(kind, youto), youto);
        const Group group = KakuchiUseGroupOf(youto);
        for (const KijunKakuchiGenRow& gen : g.genRows) {
            // A new grid for each item, so that cells opened for an earlier one are not counted.
            GridModel grid;
            BuildKijunGrid(grid, g.layout);
            // Opened for hand entry, the generator's cells turn white and unlocked.
            SetKakuchiGenRow(grid, gen.item, group, 10, 20, false, false);
            const int row = KakuchiGenRow(gen.item, group);
            QList<int> opened;
            // Without a generated row there is nothing to scan, and the list stays empty.
            for (int c = 3; row > 0 && c <= 21; c += 2)
                if (!grid.cellLock(c, row))
                    opened << c;
            // Row 0 in the layout marks an item that this grid does not generate, such as the
            // suburban frontage. The calculation must agree by returning no bounds, and there are
            // no columns left to compare.
            if (gen.row == 0) {
                EXPECT_FALSE(KakuchiGenBounds(gen.item, group, 1)) << name << ' ' << gen.item.toStdString();
                continue;
            }
            EXPECT_EQ(row, gen.row) << name << ' ' << gen.item.toStdString();
            // The scan runs from left to right, so gen.cols has to list its columns in ascending
            // order as well.
            EXPECT_EQ(opened, gen.cols) << name << ' ' << gen.item.toStdString();
        }
    }
}

}  // namespace
}  // namespace pel
