/*
 * Checks that a grid's column widths and hidden flags survive a round trip through the ini file.
 * SaveSpdColInfo writes the column count and, for the columns read here, a "hidden,width" entry
 * under a section and a name prefix; LoadSpdColInfo applies such entries when the stored count
 * equals the grid's own. The spread works on the GridModel given to StartObject, so the tests
 * change values through one and read them from the other.
 */
#include "core/common/ClaSpread.h"
#include "core/common/MduMain.h"
#include "core/records/MduPelvaro.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

class SpdColInfoTest : public test::AppTest {
protected:
    void SetUp() override {
        grid.setMaxCols(12);
        grid.setMaxRows(3);
        spd.StartObject(grid);
    }
    QString ini() { return app.context().writablePath(QStringLiteral("QjSystem.ini")); }
    QString key(const QString& name) { return ReadIni(QStringLiteral("FrmZanchi"), name, ini()); }
    GridModel grid;
    ClaSpread spd;
};

TEST_F(SpdColInfoTest, SavesCountHiddenFlagsAndWidthsAndLoadsThemBack) {
    spd.setColWidth(3, 8.5);
    // Row -4 addresses the column as a whole, which is why Spd_Col3 is saved with a leading 1.
    spd.setCellHidden(3, -4, true);
    spd.setColWidth(4, 20);
    SaveSpdColInfo(spd, QStringLiteral("FrmZanchi"), QStringLiteral("Spd"));
    EXPECT_EQ(key(QStringLiteral("Spd_MaxCols")), QStringLiteral("12"));
    EXPECT_EQ(key(QStringLiteral("Spd_Col3")), QStringLiteral("1,8.5"));
    EXPECT_EQ(key(QStringLiteral("Spd_Col4")), QStringLiteral("0,20"));
    // Column 12 was never touched: its entry holds the starting width of 8, so unchanged columns
    // are saved too.
    EXPECT_EQ(key(QStringLiteral("Spd_Col12")), QStringLiteral("0,8"));
    EXPECT_EQ(grid.activeCol(), 12);  // each header cell was made active in turn
    EXPECT_EQ(grid.activeRow(), 0);

    GridModel fresh;
    fresh.setMaxCols(12);
    ClaSpread other;
    other.StartObject(fresh);
    LoadSpdColInfo(other, QStringLiteral("FrmZanchi"), QStringLiteral("Spd"));
    EXPECT_TRUE(fresh.colHidden(3));
    EXPECT_EQ(fresh.colWidth(3), 8.5);
    EXPECT_EQ(fresh.colWidth(4), 20);
    EXPECT_FALSE(fresh.colHidden(4));
}

TEST_F(SpdColInfoTest, ALayoutOfAnotherColumnCountIsIgnoredAsAWhole) {
    spd.setColWidth(-1, 3);
    spd.setCellHidden(2, -4, true);
    SaveSpdColInfo(spd, QStringLiteral("FrmZanchi"), QStringLiteral("Spd"));
    grid.setMaxCols(13);
    // Column -1 sets all columns. The values now differ from the saved width of 3 and hidden
    // column 2, so an entry applied despite 12 against 13 columns would show.
    spd.setColWidth(-1, 9);
    spd.setCellHidden(2, -4, false);
    LoadSpdColInfo(spd, QStringLiteral("FrmZanchi"), QStringLiteral("Spd"));
    for (int c = 1; c <= 13; ++c) {
        EXPECT_EQ(grid.colWidth(c), 9) << c;
        EXPECT_FALSE(grid.colHidden(c)) << c;
    }
    // Nothing saved reads as a count of 0.
    LoadSpdColInfo(spd, QStringLiteral("FrmOther"), QStringLiteral("Spd"));
    EXPECT_EQ(grid.colWidth(1), 9);
}

TEST_F(SpdColInfoTest, HandWrittenEntriesHideSkipAndKeep) {
    const QString section = QStringLiteral("FrmZanchi");
    WriteIni(section, QStringLiteral("Spd_MaxCols"), ini(), QStringLiteral("12"));
    WriteIni(section, QStringLiteral("Spd_Col1"), ini(), QStringLiteral("1,0"));
    WriteIni(section, QStringLiteral("Spd_Col2"), ini(), QStringLiteral("0,12.25"));
    WriteIni(section, QStringLiteral("Spd_Col3"), ini(), QStringLiteral("1"));  // no width: the width stays
    WriteIni(section, QStringLiteral("Spd_Col12"), ini(), QStringLiteral("1,5"));
    grid.setColHidden(2, true);
    // Restoring sets the hidden flags only: the active cell is not moved off a hidden column,
    // whatever HiddenActive says.
    spd.setHiddenActive(true);
    LoadSpdColInfo(spd, section, QStringLiteral("Spd"));
    // The active cell is left on the last column, although its entry, 1,5, hides it.
    EXPECT_EQ(grid.activeCol(), 12);
    EXPECT_TRUE(grid.colHidden(1));
    EXPECT_EQ(grid.colWidth(1), 0);
    EXPECT_FALSE(grid.colHidden(2));
    EXPECT_EQ(grid.colWidth(2), 12.25);
    EXPECT_TRUE(grid.colHidden(3));
    EXPECT_EQ(grid.colWidth(3), 8);
    EXPECT_EQ(grid.colWidth(4), 8);  // no entry at all: untouched
}

}  // namespace
