/*
 * Checks the entry sheet of one remaining parcel, first how its fields are laid out and written,
 * then how a parcel's record passes through it. The ZanchiSheetLayout tests call static functions
 * and need no database; they compare the text of figures with what the uchiwake functions print on
 * form 10-1. The ZanchiSheetTest tests load a parcel, change values in the sheet's record, save,
 * and read the row back through the case. Save acts on whatever the last Load left in the sheet,
 * so the order of these calls matters.
 */
#include "core/methods/ZanchiSheet.h"

#include "core/platform/vb/VbValue.h"
#include "core/reports/forms/FormUchiwake.h"
#include "support/KakusaCase.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;
using pel::test::KakusaCase;

namespace {

TEST(ZanchiSheetLayout, EachColumnIsShownAsOftenAsTheSheetsNeedIt) {
    // The places of a column are counted over all the sheets together, and 0 means that it has no
    // field.
    const struct {
        const char* column;
        int places;
    } cases[] = {
        {"F_SHOZAI", 1},           {"F_CHIMOKU", 1},          {"F_ZANCHI_MENSEKI", 6},   {"F_HYOJUN_KAKUSA", 1},
        {"F_KAKUCHI_KAKUSA", 4},   {"F_KAKUCHI_KAKAKU", 3},   {"F_HYOJUNCHI_KAKAKU", 6}, {"F_ZANCHI_HOSEI", 4},
        {"F_ZANCHI_KAKAKU", 2},    {"F_BAIKYAKU_HOSEI", 5},   {"F_KENRI_WARI", 5},       {"F_SOKYU_BUN", 1},
        {"F_S2_1_KAKAKU", 3},      {"F_S2_2_KAKAKU", 3},      {"F_S2_5_KAKAKU", 2},      {"F_S2_9_KAKAKU", 1},
        {"F_S2_1_SKAKAKU", 1},     {"F_S3_1_KAKAKU", 2},      {"F_S3_2_KAKAKU", 3},      {"F_S3_3_KAKAKU", 3},
        {"F_S3_62_KAKAKU", 1},     {"F_S3_5_SIJO", 1},        {"F_CHIIKI_KBN", 1},       {"F_YOUTO_NAME", 1},
        // Not shown; the sheet in use is the option, not a field.
        {"F_CODE", 0},             {"F_TAISHO_CODE", 0},      {"F_BIKO1", 0},            {"F_SHAKUTI_KBN", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZanchiSheet::PlaceCount(QString::fromLatin1(c.column)), c.places) << c.column;

    // Every other column of the record has its place.
    const ClsTOMZanchi record;
    // Columns the loop below passes over. F_CODE, F_TAISHO_CODE, F_SHAKUTI_KBN and F_BIKO1 are
    // also held to 0 above; the other four are only skipped. A column added to the record must get
    // a place or be listed here, or the loop fails.
    const QStringList hidden{QStringLiteral("F_CODE"), QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_TAISHO_CODE"),
                             QStringLiteral("F_SHAKUTI_KBN"), QStringLiteral("F_BAIHU_KAKAKU"),
                             QStringLiteral("F_ZANCHI_HOSHO_KAKAKU"), QStringLiteral("F_ZANCHI_HOSHO_SOGAKU"),
                             QStringLiteral("F_BIKO1")};
    // Columns of a record are numbered from 1, so ItemCount() itself is the last valid index.
    for (qint32 i = 1; i <= record.ItemCount(); ++i) {
        const QString name = record.ColName(i);
        if (!hidden.contains(name)) {
            EXPECT_GE(ZanchiSheet::PlaceCount(name), 1) << name.toStdString();
        }
    }
}

TEST(ZanchiSheetLayout, TheEnterOrderHoldsTheTwentyEightInputsEachShown) {
    const QStringList& order = ZanchiSheet::EnterOrder();
    ASSERT_EQ(order.size(), 28);
    EXPECT_EQ(order.first(), QStringLiteral("F_SHOZAI"));
    EXPECT_EQ(order.last(), QStringLiteral("F_S3_5_SIJO"));
    // removeDuplicates() alters the list it is called on, hence the copy. It returns how many
    // entries it removed, so 0 means that no input comes twice.
    EXPECT_EQ(QStringList(order).removeDuplicates(), 0);
    for (const QString& column : order)
        EXPECT_GE(ZanchiSheet::PlaceCount(column), 1) << column.toStdString();
}

TEST(ZanchiSheetLayout, FieldsTakeWhatTheirColumnsHold) {
    using Kind = ZanchiFieldFormat::Kind;
    const struct {
        const char* column;
        Kind kind;
        int decimals;
    } cases[] = {
        {"F_SHOZAI", Kind::Text, 0},          {"F_TEKIYO6", Kind::Memo, 0},
        {"F_ZANCHI_HOSEI_BUN", Kind::Memo, 0}, {"F_CHIMOKU", Kind::EditableList, 0},
        {"F_SOKYU_BUN", Kind::EditableList, 0}, {"F_CHIIKI_KBN", Kind::List, 0},
        {"F_ZANCHI_MENSEKI", Kind::Number, 2}, {"F_KENRI_WARI", Kind::Number, 2},
        {"F_HOSHOGAKU", Kind::Number, 0},      {"F_ZANCHI_BAIKYAKU_KAKAKU", Kind::Number, 2},
        {"F_HOSHOGAKU_TANKA", Kind::Number, 4}, {"F_S3_5_KENRI", Kind::Number, 0},
    };
    for (const auto& c : cases) {
        // Decimals matter for numbers only, and the other kinds report 0. They are not the
        // decimals shown: F_HOSHOGAKU_TANKA has 4 here, while its pattern writes 1234.567 as
        // "1,234.57".
        const ZanchiFieldFormat format = ZanchiSheet::FieldFormat(QString::fromLatin1(c.column));
        EXPECT_EQ(format.kind, c.kind) << c.column;
        EXPECT_EQ(format.decimals, c.decimals) << c.column;
    }
}

// The figures form 10-1 prints of a parcel, which the sheet shows the same way: the price and
// the compensation per m² with up to two decimals and no trailing zeros or point, the area with
// two, the price of the parcel and the compensation in whole yen; halves of the last place shown
// round away from zero.
TEST(ZanchiSheetLayout, TheFiguresOfForm101ShowAsItsFillerWritesThem) {
    // The 2.675 case is the strictest: the nearest double lies just below it, so rounding the
    // binary value would give 2.67, and 2.68 takes rounding by the decimal digits. 0.125 and 2.5
    // are exact halves, which rounding to even would turn into 0.12 and 2.
    const QStringList perSquareMetre{QStringLiteral("F_ZANCHI_BAIKYAKU_KAKAKU"), QStringLiteral("F_HOSHOGAKU_TANKA")};
    const QStringList area{QStringLiteral("F_ZANCHI_MENSEKI")};
    const QStringList yen{QStringLiteral("F_KAKUCHI_KAKAKU"), QStringLiteral("F_HOSHOGAKU")};
    // The rows refer to the lists above without copying them, so the lists must be declared first
    // and outlive the table.
    const struct {
        const QStringList& columns;
        double value;
        const char* text;
    } cases[] = {
        {perSquareMetre, 1800, "1,800"},
        {perSquareMetre, 1234.5, "1,234.5"},
        {perSquareMetre, 1234.567, "1,234.57"},
        {perSquareMetre, 0.25, "0.25"},
        {perSquareMetre, 0.125, "0.13"},
        {perSquareMetre, 2.675, "2.68"},
        {perSquareMetre, 0.999, "1"},
        {perSquareMetre, 104000.004, "104,000"},
        {perSquareMetre, 0, "0"},
        {perSquareMetre, -2800, "-2,800"},
        {perSquareMetre, -1234.5, "-1,234.5"},
        {perSquareMetre, -0.005, "-0.01"},
        {perSquareMetre, 1234567890.12, "1,234,567,890.12"},
        {perSquareMetre, 9999999999, "9,999,999,999"},
        {area, 150, "150.00"},
        {area, 1234.5, "1,234.50"},
        {area, 12.345, "12.35"},
        {area, 0.004, "0.00"},
        {area, 0, "0.00"},
        {area, -50, "-50.00"},
        {area, 999999999.99, "999,999,999.99"},
        {yen, 117200, "117,200"},
        {yen, 2.5, "3"},
        {yen, 999.5, "1,000"},
        {yen, 0.4, "0"},
        {yen, 0, "0"},
        {yen, -2800000, "-2,800,000"},
        {yen, -2.5, "-3"},
        {yen, 9999999999, "9,999,999,999"},
    };
    for (const auto& c : cases) {
        for (const QString& column : c.columns) {
            SCOPED_TRACE(column.toStdString() + " " + std::to_string(c.value));
            const QString text = QString::fromLatin1(c.text);
            // Both texts are held against the literal and not against each other, so a failure
            // tells whether the printed or the shown pattern has moved.
            EXPECT_EQ(uchiwake::ichiranFigure(c.value, uchiwake::ichiranCell(column).pattern), text) << "printed";
            EXPECT_EQ(ZanchiSheet::NumberText(c.value, ZanchiSheet::FieldFormat(column).pattern), text) << "shown";
        }
    }
}

TEST(ZanchiSheetLayout, ValuesAsTheFieldsShowThemAndTypedNumbers) {
    // A QVariant holding nullptr is valid and yet isNull(), unlike a default-constructed one,
    // which is invalid.
    const QVariant null = QVariant::fromValue(nullptr);
    EXPECT_EQ(ZanchiSheet::SheetOf(0), ZanchiSheet::kSheet1);
    EXPECT_EQ(ZanchiSheet::SheetOf(1), ZanchiSheet::kSheet2);
    EXPECT_EQ(ZanchiSheet::SheetOf(2), ZanchiSheet::kSheet3);
    // A code other than 0, 1 or 2 falls back to the first sheet, and so does a null.
    EXPECT_EQ(ZanchiSheet::SheetOf(7), ZanchiSheet::kSheet1);
    EXPECT_EQ(ZanchiSheet::SheetOf(null), ZanchiSheet::kSheet1);

    EXPECT_EQ(ZanchiSheet::Shown(11.0, ZanchiView::Value).toDouble(), 11.0);
    // 0.11 has no exact binary form, so the result is compared with a tolerance.
    EXPECT_DOUBLE_EQ(ZanchiSheet::Shown(11.0, ZanchiView::Hundredth).toDouble(), 0.11);
    EXPECT_EQ(ZanchiSheet::Shown(117200.0, ZanchiView::Text).toString(), QStringLiteral("117,200"));
    EXPECT_EQ(ZanchiSheet::Shown(null, ZanchiView::Value).toDouble(), 0.0);

    EXPECT_EQ(ZanchiSheet::TypedNumber(QString()), 0.0) << "an emptied field stores 0";
    EXPECT_EQ(ZanchiSheet::TypedNumber(QStringLiteral("  ")), 0.0);
    EXPECT_EQ(ZanchiSheet::TypedNumber(QStringLiteral("12.5")), 12.5);
}

// The differential sheet's case: the remaining parcels R1 and R2 of the first acquired parcel.
class ZanchiSheetTest : public pel::test::AppTest {
protected:
    // Runs once kase and sheet exist. The sheet needs both databases: Osmira.MDB for the parcels
    // and their records, and the rate table for the rates that Load fills in.
    ZanchiSheetTest() {
        sheet.osmira() = Database::open(kase.folder.file(QStringLiteral("Osmira.MDB")));
        sheet.zanchiRitu() = kase.zanchiRitu;
    }
    // Reads the row in the database and not the sheet's record, so it sees a change only after it
    // has been saved.
    QVariant stored(const char* column, qint32 parcel) { return kase.zanchi(parcel, QString::fromLatin1(column)); }

    // Must stay declared before sheet: members are built in this order and destroyed in reverse,
    // so the case outlasts the sheet that uses its databases.
    KakusaCase kase{app.path(QStringLiteral("Case"))};
    ZanchiSheet sheet;
};

TEST_F(ZanchiSheetTest, LoadingReadsTheParcelAndItsRecordWithTheRateTable) {
    // Has to come before Load, which takes the urgency and the 88 from this row.
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_SOKYU_BUN = ?, F_ZANCHI_HOSEI_KAKUTI = 88 "
                                                "WHERE F_TAISHO_CODE = ?"),
                                 {KakusaCase::urgent(), kase.remaining1});
    EXPECT_EQ(sheet.Load(kase.remaining1), ZanchiSheet::LoadResult::Loaded);
    EXPECT_EQ(sheet.loadedCode(), kase.remaining1);
    EXPECT_EQ(sheet.fugou(), QStringLiteral("R1"));
    EXPECT_EQ(sheet.areaCode(), kase.area);
    // The stored 88 is 12 short of 100, and 12 falls in the range [10, 15), whose rate for this
    // urgency is 12 as well. The two checks therefore expect the same number from different
    // sources.
    EXPECT_EQ(CDbl(sheet.record().COLDATA(QStringLiteral("F_ZANCHI_HOSEI_T"))), 12);
    EXPECT_EQ(CDbl(sheet.record().COLDATA(QStringLiteral("F_BAIKYAKU_HOSEI"))), 12) << "row 1, range [10, 15)";

    // A failed Load also drops the parcel loaded before it, so a later Save cannot write R1's
    // values.
    EXPECT_EQ(sheet.Load(999), ZanchiSheet::LoadResult::Missing);
    EXPECT_EQ(sheet.loadedCode(), 0) << "a parcel gone: nothing is saved";
    // True means that nothing failed, not that a row was written.
    EXPECT_TRUE(sheet.Save());
}

TEST_F(ZanchiSheetTest, SavingWritesTheValuesAsTheyStandAndKeepsTheKey) {
    // Only the compensation row goes; the parcel itself stays, so Load still reports Loaded.
    kase.folder.osmira().execute(QStringLiteral("DELETE FROM T_ZANCHIHOSHO WHERE F_TAISHO_CODE = ?"), {kase.remaining2});
    ASSERT_EQ(sheet.Load(kase.remaining2), ZanchiSheet::LoadResult::Loaded);
    sheet.record().setCOLDATA(QStringLiteral("F_ZANCHI_MENSEKI"), 12.5);
    ASSERT_TRUE(sheet.Save());
    const qint32 key = stored("F_CODE", kase.remaining2).toInt();
    EXPECT_NE(key, 0) << "a record without a row is inserted";
    // The record has to take over the new key, or the next Save would insert a second row instead
    // of updating this one.
    EXPECT_EQ(CLng(sheet.record().COLDATA(QStringLiteral("F_CODE"))), key);
    // CalcEnable must be on after a save, whether it succeeded, as here, or was refused, as at the
    // end of this test.
    EXPECT_TRUE(sheet.record().CalcEnable());

    sheet.record().setCOLDATA(QStringLiteral("F_SHOYU_NAME"), QStringLiteral("山田"));
    ASSERT_TRUE(sheet.Save());
    EXPECT_EQ(stored("F_CODE", kase.remaining2).toInt(), key);
    EXPECT_EQ(stored("F_SHOYU_NAME", kase.remaining2).toString(), QStringLiteral("山田"));
    // The area from the first save is still there after the second, which changed only the name.
    EXPECT_EQ(stored("F_ZANCHI_MENSEKI", kase.remaining2).toDouble(), 12.5);
    EXPECT_EQ(kase.folder.osmira().scalar(QStringLiteral("SELECT COUNT(*) FROM T_ZANCHIHOSHO WHERE F_TAISHO_CODE = ?"),
                                          {kase.remaining2}).toInt(),
              1);

    // A refused write comes back as false and not as an exception, so the caller must look at the
    // result. The trigger can stay, since nothing in this test writes after it.
    kase.folder.osmira().execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON T_ZANCHIHOSHO "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    sheet.record().setCOLDATA(QStringLiteral("F_SHOYU_NAME"), QStringLiteral("佐藤"));
    EXPECT_FALSE(sheet.Save());
    EXPECT_TRUE(sheet.record().CalcEnable());
    EXPECT_EQ(stored("F_SHOYU_NAME", kase.remaining2).toString(), QStringLiteral("山田"));
}

TEST_F(ZanchiSheetTest, NothingLoadedSavesNothing) {
    // A sheet that never loaded a parcel behaves like one whose Load found none: code 0, and a
    // Save that succeeds without writing.
    EXPECT_TRUE(sheet.Save());
    EXPECT_EQ(sheet.loadedCode(), 0);
}

// The remaining land's sale price shows as form 10-1 writes it in its row: no decimals for a
// whole price, at most two otherwise.
TEST(ZanchiSheetLayout, TheSalePriceShowsAsForm101WritesIt) {
    const QString column = QStringLiteral("F_ZANCHI_BAIKYAKU_KAKAKU");
    const QString shownPattern = ZanchiSheet::FieldFormat(column).pattern;
    const QString printedPattern = uchiwake::ichiranCell(column).pattern;
    // Here the two patterns are compared with each other over whole, fractional, zero and negative
    // prices, with no expected text for each value.
    for (const double value : {92000.0, 91999.5, 1234.56, 0.25, 0.0, -800.0}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(ZanchiSheet::NumberText(value, shownPattern), uchiwake::ichiranFigure(value, printedPattern));
    }
    // Ties the comparison to a known text; without it, two patterns that were wrong in the same
    // way would still agree.
    EXPECT_EQ(ZanchiSheet::NumberText(92000, shownPattern), QStringLiteral("92,000"));
}

}  // namespace
