/*
 * Checks the column layouts of the prospective-land and forest-land exchange files against
 * expectations written out by hand. kBuilders names each layout with its basis, its column count
 * and the files that use it, and several tests loop over it. Others carry a case table of their
 * own. Most tests get a fresh clsUniFmt from built(), which applies a layout table directly. The
 * tests that depend on a file name go through InitClass instead. Column numbers count from 1
 * everywhere, so a layout of n columns is walked from 1 to DataCnt().
 */
#include "core/exchange/UniFmtTables.h"
#include "core/exchange/clsUniFmt.h"
#include "core/exchange/layouts/Layouts.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbValue.h"

#include "ExchangeTestSupport.h"
#include "support/TestFiles.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

// The first generation's prospective-land (MIKOMI12, 2A-2E, 31, 3A-3C) and forest-land (RINCH111,
// RINCH112, RINCHI12, 20, 32, 3A-3C, 4) layouts, on the tables the program carries.

using namespace pel;

namespace {

// Japanese text in the case tables is decoded here, so the literals must reach the compiled test
// as UTF-8. Plain ASCII names such as builder and file names go through fromLatin1 instead.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

using test::Columns;
using test::expand;

// One layout builder and the choice that must lead to it: the basis together with any of the file
// names has to select this name. Files that share a layout share a row, as MIKOMI2A.TXT to
// MIKOMI2E.TXT do.
struct Builder {
    const char* name;
    // 1 goes with the Kijun (benchmark-land) layouts and 2 with the Hyojun (standard-land) ones.
    // The same file name can appear under both, so neither the basis nor the file name is enough
    // to pick a layout.
    qint32 basis;
    // Exact number of rows in the layout table, and so also the number of the last column.
    qint32 columns;
    // Must hold at least one name, in upper case: the EraseRin test takes the front entry, and
    // InitClass is expected to report the name in this spelling.
    std::vector<const char*> files;
};

// clang-format off
const Builder kBuilders[] = {
    {"LayoutH18_MIKOMI12_Hyojun", 2, 104, {"MIKOMI12.TXT"}},
    {"LayoutH18_MIKOMI2A_2E_Kijun", 1, 133, {"MIKOMI2A.TXT", "MIKOMI2B.TXT", "MIKOMI2C.TXT", "MIKOMI2D.TXT", "MIKOMI2E.TXT"}},
    {"LayoutH18_MIKOMI2A_2E_Hyojun", 2, 134, {"MIKOMI2A.TXT", "MIKOMI2B.TXT", "MIKOMI2C.TXT", "MIKOMI2D.TXT", "MIKOMI2E.TXT"}},
    {"LayoutH18_MIKOMI31_Kijun", 1, 126, {"MIKOMI31.TXT"}},
    {"LayoutH18_MIKOMI31_Hyojun", 2, 126, {"MIKOMI31.TXT"}},
    {"LayoutH18_MIKOMI3A_3C_Kijun", 1, 107, {"MIKOMI3A.TXT", "MIKOMI3B.TXT", "MIKOMI3C.TXT"}},
    {"LayoutH18_MIKOMI3A_3C_Hyojun", 2, 107, {"MIKOMI3A.TXT", "MIKOMI3B.TXT", "MIKOMI3C.TXT"}},
    {"LayoutH18_RINCH111_Kijun", 1, 86, {"RINCH111.TXT"}},
    {"LayoutH18_RINCH111_Hyojun", 2, 75, {"RINCH111.TXT"}},
    {"LayoutH18_RINCH112_Kijun", 1, 15, {"RINCH112.TXT"}},
    {"LayoutH18_RINCH112_Hyojun", 2, 15, {"RINCH112.TXT"}},
    {"LayoutH18_RINCHI12_Kijun", 1, 108, {"RINCHI12.TXT"}},
    {"LayoutH18_RINCHI12_Hyojun", 2, 106, {"RINCHI12.TXT"}},
    {"LayoutH18_RINCHI20_Kijun", 1, 40, {"RINCHI20.TXT"}},
    {"LayoutH18_RINCHI20_Hyojun", 2, 40, {"RINCHI20.TXT"}},
    {"LayoutH18_RINCHI32_Kijun", 1, 31, {"RINCHI32.TXT"}},
    {"LayoutH18_RINCHI32_Hyojun", 2, 31, {"RINCHI32.TXT"}},
    {"LayoutH18_RINCHI3A_3C_Kijun", 1, 107, {"RINCHI3A.TXT", "RINCHI3B.TXT", "RINCHI3C.TXT"}},
    {"LayoutH18_RINCHI3A_3C_Hyojun", 2, 107, {"RINCHI3A.TXT", "RINCHI3B.TXT", "RINCHI3C.TXT"}},
    {"LayoutH18_RINCHI4_Kijun", 1, 38, {"RINCHI4.TXT"}},
    {"LayoutH18_RINCHI4_Hyojun", 2, 28, {"RINCHI4.TXT"}},
};
// clang-format on

std::unique_ptr<clsUniFmt> built(const char* builder) {
    // Gives each caller its own object, so values set in one case cannot show up in another.
    auto obj = std::make_unique<clsUniFmt>();
    const std::optional<LayoutTable> rows = layoutBuilder(QString::fromLatin1(builder));
    // An unknown builder name leaves the object without a layout instead of failing here, because
    // the fatal ASSERT macros work only in functions returning void. Callers that need the columns
    // have to notice it, for example by comparing DataCnt().
    if (rows)
        obj->BuildLayout(*rows);
    return obj;
}

// Builds the expected field name with at least two digits: 1 gives COLDATA01, 99 gives COLDATA99
// and 100 gives COLDATA100.
QString fieldName(qint32 k) {
    return QStringLiteral("COLDATA%1").arg(k, k < 100 ? 2 : 3, 10, QLatin1Char('0'));
}

// Follows the path from basis and file name to a built layout. The name chosen by
// ChooseLayoutBuilder, the table returned by layoutBuilder and the layout InitClass sets up must
// all agree.
TEST(ProspectiveForestLayouts, InitClassBuildsEachFileOfTheFamilyUnderItsBasis) {
    // One object serves all builders on purpose: each successful InitClass has to replace the
    // layout left by the one before, including its column count and file name.
    clsUniFmt obj;
    for (const Builder& b : kBuilders) {
        const std::optional<LayoutTable> rows = layoutBuilder(QString::fromLatin1(b.name));
        // Fatal, because the following lines dereference rows.
        ASSERT_TRUE(rows.has_value()) << b.name;
        // Also fatal: the index b.columns - 1 used further down is valid only when the table has
        // exactly this many rows.
        ASSERT_EQ(qint32(rows->size()), b.columns) << b.name;
        for (const char* file : b.files) {
            SCOPED_TRACE(testing::Message() << b.name << " " << file);
            const QString name = QString::fromLatin1(file);
            // The choice is checked on its own first, so a failure here points at the selection
            // and not at the building of the layout.
            EXPECT_EQ(ChooseLayoutBuilder(UniFmtGeneration::First, b.basis, name), QString::fromLatin1(b.name));
            // The name after the last separator is compared in upper case.
            ASSERT_TRUE(obj.InitClass(b.basis, QStringLiteral("C:\\Data\\") + name.toLower(), 4));
            // InitClass was given a lower-case path with a folder, such as C:\Data\mikomi12.txt.
            // The checks from here on show what it keeps: the layout, the bare file name in upper
            // case and the start column 4 that was passed in.
            EXPECT_EQ(obj.DataCnt(), b.columns);
            EXPECT_EQ(obj.TextFileName(), name);
            EXPECT_EQ(obj.StartColNo(), 4);
            // Rows count from 0 and columns from 1, so column 104 is compared with row 103. The
            // last column is a good probe, since a table cut short or mixed up with another shows
            // there.
            EXPECT_EQ(obj.LongName(b.columns), QString::fromUtf8((*rows)[size_t(b.columns - 1)].LongName));
            // Any other basis builds nothing and keeps the layout.
            for (qint32 basis : {0, 3}) {
                // The object still holds the layout built just above, so an unchanged DataCnt()
                // shows that the refused call left it alone.
                EXPECT_FALSE(obj.InitClass(basis, name));
                EXPECT_EQ(obj.DataCnt(), b.columns);
            }
        }
    }
    // Names beside the family's choose nothing.
    for (const char* other : {"MIKOMI2F.TXT", "MIKOMI2.TXT", "MIKOMI3D.TXT", "RINCHI3D.TXT", "RINCHI41.TXT",
                              "RINCHI4.CSV", "RINCH113.TXT"}) {
        // These names sit just outside the accepted ones: a letter past the range (2F, 3D), a
        // missing letter (MIKOMI2), an extra digit (RINCHI41), another extension (.CSV) and an
        // unused number (RINCH113). They must fail under both bases.
        EXPECT_FALSE(obj.InitClass(2, QString::fromLatin1(other))) << other;
        EXPECT_FALSE(obj.InitClass(1, QString::fromLatin1(other))) << other;
    }
}

// Long names serve as lookup keys and are compared in widened form, so two that differ only in
// character width would hide one another. This test rules that out for each layout and then looks
// every column up by its own key.
TEST(ProspectiveForestLayouts, FieldNamesInOrderAndLongNamesDistinctOnceWidened) {
    for (const Builder& b : kBuilders) {
        SCOPED_TRACE(b.name);
        const auto obj = built(b.name);
        // Catches the empty object that built() returns for an unknown name before the loop asks
        // for columns that are not there.
        ASSERT_EQ(obj->DataCnt(), b.columns);
        // Widened long names seen so far in this layout. It starts empty for each builder, because
        // the same long name may well occur in different layouts.
        QSet<QString> wide;
        for (qint32 k = 1; k <= b.columns; ++k) {
            EXPECT_EQ(obj->FieldName(k), fieldName(k));
            // FieldName takes a number or a key. A COLDATA key must come back unchanged, which
            // shows that field names are accepted as keys beside long names.
            EXPECT_EQ(obj->FieldName(fieldName(k)), fieldName(k));
            const QString longName = obj->LongName(k);
            // The opening bracket marks a long name. Widening changes that bracket too, which is
            // why the lookup further down puts an ASCII one back at position 0 and leaves the rest
            // of the key wide.
            EXPECT_TRUE(longName.startsWith(QLatin1Char('['))) << k;
            EXPECT_FALSE(wide.contains(toWide(longName))) << "repeated: " << longName.toStdString();
            wide.insert(toWide(longName));
            // Every long name finds its own column, also widened.
            EXPECT_EQ(obj->FieldName(toWide(longName).replace(0, 1, QLatin1Char('['))), fieldName(k)) << k;
            // A freshly built layout holds no data: each column starts out empty until a value is
            // set or read from a file.
            EXPECT_TRUE(IsEmpty(obj->COLDATA(k)));
        }
        // One past the last column: a well-formed field name outside the layout yields an empty
        // string. For a layout of 104 columns the key is COLDATA105.
        EXPECT_EQ(obj->FieldName(fieldName(b.columns + 1)), QString());
    }
}

// Text columns: sign mode 2, no decimals, no limits; number columns: no length, padding or code
// list, unsigned from 0 or signed from the negated maximum, as many decimals as the maximum has.
// Every caption is the name. These layouts name no exception.
TEST(ProspectiveForestLayouts, EveryColumnKeepsTheRulesOfItsKind) {
    for (const Builder& b : kBuilders) {
        const auto obj = built(b.name);
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            SCOPED_TRACE(testing::Message() << b.name << " column " << k);
            // The two branches below depend on isText(), so each column is held to exactly one of
            // the two sets of rules.
            const ColDef& col = obj->columnDef(k);
            if (col.isText()) {
                EXPECT_EQ(col.FieldType, QStringLiteral("String"));
                EXPECT_EQ(col.SignMode, 2);
                EXPECT_EQ(col.SmallNum, 0);
                EXPECT_TRUE(col.MaxValue.isEmpty() && col.MinValue.isEmpty());
                // Text columns need a real length, whereas number columns carry 0 and are bounded
                // by MinValue and MaxValue.
                EXPECT_GT(col.Length, 0);
            } else {
                EXPECT_TRUE(col.FieldType == QLatin1String("Integer") || col.FieldType == QLatin1String("Long") ||
                            col.FieldType == QLatin1String("Currency"))
                    << col.FieldType.toStdString();
                EXPECT_EQ(col.Length, 0);
                EXPECT_FALSE(col.ZeroPadCode);
                EXPECT_EQ(col.NaviNo, 0);
                // Fatal, because the next check derives the expected minimum from the sign mode
                // and makes sense only for 0 (unsigned) and 1 (signed).
                ASSERT_TRUE(col.SignMode == 0 || col.SignMode == 1);
                // The limits are kept as text, so the negated maximum is formed by putting a minus
                // sign in front: 99.99 gives -99.99. An unsigned column has to hold the text 0.
                EXPECT_EQ(col.MinValue, col.SignMode == 1 ? QLatin1Char('-') + col.MaxValue : QStringLiteral("0"));
                // Counts the digits after the point. For 999.9 the point is at index 3 and the
                // size is 5, so 5 - 3 - 1 = 1 decimal. Without a point indexOf gives -1 and the
                // count is 0.
                const qsizetype point = col.MaxValue.indexOf(QLatin1Char('.'));
                EXPECT_EQ(point < 0 ? 0 : col.MaxValue.size() - point - 1, col.SmallNum);
            }
            EXPECT_EQ(col.Length2, col.Length);
            EXPECT_EQ(col.HeaderCaption, col.ColName);
        }
    }
}

// States in full which columns are zero-padded, which are signed and which have a code list. Whole
// sets are compared, so a column that gains one of these properties fails the test just as one
// that loses it does.
TEST(ProspectiveForestLayouts, PaddedSignedAndListedColumnsAsStated) {
    // Columns that share one code list number. An entry of Columns is a single column, a range
    // from first to last, or a range with a step: {23, 56, 3} stands for 23, 26, 29 and so on up
    // to 56.
    struct Listed {
        Columns columns;
        qint32 list;
    };
    // Expected properties of one layout. A property that no column has is given as an empty set,
    // as for the signed columns of the RINCH111 layouts.
    struct Case {
        const char* builder;
        Columns padded;
        Columns signedColumns;
        std::vector<Listed> lists;
    };
    // The stepped ranges cover twelve detail items of three columns each, with the code first and
    // the rate last. The last item of the second block starts with its code in column 97 and ends
    // with its rate in column 99, which is why the signed columns also advance by three.
    const std::vector<Listed> mikomi12Lists = {{{{5}}, 3}, {{{23, 56, 3}}, 120}, {{{64, 97, 3}}, 130}};
    const std::vector<Listed> mikomi2xKijunLists = {
        {{{5}}, 3}, {{{17}}, 4}, {{{18}, {24}, {26}, {28}}, 7}, {{{19}}, 9}, {{{21}}, 8}, {{{22}}, 10}, {{{23}}, 80},
        {{{32}}, 15}, {{{33}}, 16}, {{{34}}, 17}, {{{35}}, 19}, {{{38}}, 20}, {{{57, 90, 3}}, 120},
        {{{98, 131, 3}}, 130}};
    // The standard-land layout has one more column, 35, with list 24. Entries after it therefore
    // sit one higher than in the table above: 35 becomes 36, 38 becomes 39 and {57, 90, 3} becomes
    // {58, 91, 3}. Column 33 has another list, 40 in place of 16.
    const std::vector<Listed> mikomi2xHyojunLists = {
        {{{5}}, 3}, {{{17}}, 4}, {{{18}, {24}, {26}, {28}}, 7}, {{{19}}, 9}, {{{21}}, 8}, {{{22}}, 10}, {{{23}}, 80},
        {{{32}}, 15}, {{{33}}, 40}, {{{34}}, 17}, {{{35}}, 24}, {{{36}}, 19}, {{{39}}, 20}, {{{58, 91, 3}}, 120},
        {{{99, 132, 3}}, 130}};
    // Benchmark-land layout of RINCH111. A list may serve several columns, so one entry can hold
    // scattered numbers, as list 7 does for 31, 36, 41 and 62.
    const std::vector<Listed> rinch111Lists = {
        {{{5}}, 3}, {{{14}}, 1}, {{{15}}, 2}, {{{30}, {61}}, 4}, {{{31}, {36}, {41}, {62}}, 7}, {{{32}}, 5},
        {{{37}}, 22}, {{{39}}, 8}, {{{40}}, 10}, {{{42}}, 11}, {{{43}}, 12}, {{{44}}, 13}, {{{45}}, 14},
        {{{48}, {69}}, 16}, {{{49}}, 23}, {{{50}}, 24}, {{{51, 53}}, 25}, {{{59}}, 21}, {{{68}}, 15}, {{{70}}, 17},
        {{{71}}, 19}, {{{75}}, 27}, {{{84}}, 28}};
    // From column 28 on, entries found in both RINCH111 layouts sit two lower than in the
    // benchmark-land table: list 4 moves from 30 and 61 to 28 and 59. Columns 46 and 67 have list
    // 40 where their counterparts 48 and 69 have 16.
    const std::vector<Listed> rinch111HyojunLists = {
        {{{5}}, 3}, {{{14}}, 1}, {{{15}}, 2}, {{{28}, {59}}, 4}, {{{29}, {34}, {39}, {60}}, 7}, {{{30}}, 5},
        {{{35}}, 22}, {{{37}}, 8}, {{{38}}, 10}, {{{40}}, 11}, {{{41}}, 12}, {{{42}}, 13}, {{{43}}, 14},
        {{{46}, {67}}, 40}, {{{47}, {68}}, 23}, {{{48}, {69}}, 24}, {{{57}}, 21}, {{{66}}, 15}};
    // For layouts whose one listed column is 5. That column has list 3 in all the layouts checked
    // here.
    const std::vector<Listed> useClassOnly = {{{{5}}, 3}};
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_MIKOMI12_Hyojun", {{2, 3}, {5}, {7, 10}, {12}, {17}, {23, 56, 3}, {64, 97, 3}},
         {{20, 22}, {25, 58, 3}, {59, 63}, {66, 99, 3}, {101}}, mikomi12Lists},
        {"LayoutH18_MIKOMI2A_2E_Kijun", {{2, 3}, {5}, {7, 8}, {11, 12}},
         {{53, 56}, {59, 92, 3}, {93, 97}, {100, 133, 3}}, mikomi2xKijunLists},
        {"LayoutH18_MIKOMI2A_2E_Hyojun",
         {{2, 3}, {5}, {7, 8}, {11, 12}, {17, 19}, {21, 24}, {26}, {28}, {32, 36}, {39}, {49}, {58, 91, 3}, {99, 132, 3}},
         {{54, 57}, {60, 93, 3}, {94, 98}, {101, 134, 3}}, mikomi2xHyojunLists},
        {"LayoutH18_MIKOMI31_Kijun", {{2, 3}, {5}, {7, 8}, {72, 73}, {75}},
         {{28, 33}, {36, 69, 3}, {84, 88}, {91, 124, 3}}, {{{{5}}, 3}, {{{34, 67, 3}}, 120}, {{{89, 122, 3}}, 130}}},
        {"LayoutH18_MIKOMI31_Hyojun", {{2, 3}, {5}, {7, 8}, {73, 74}, {76}, {81}, {35, 68, 3}, {90, 123, 3}},
         {{29, 34}, {37, 70, 3}, {85, 89}, {92, 125, 3}}, {{{{5}}, 3}, {{{35, 68, 3}}, 120}, {{{90, 123, 3}}, 130}}},
        {"LayoutH18_MIKOMI3A_3C_Kijun", {{2, 3}, {5}, {7, 8}, {11, 12}},
         {{24, 30}, {33, 66, 3}, {67, 71}, {74, 107, 3}}, {{{{5}}, 3}, {{{31, 64, 3}}, 120}, {{{72, 105, 3}}, 130}}},
        {"LayoutH18_MIKOMI3A_3C_Hyojun", {{2, 3}, {5}, {7, 8}, {11, 12}, {16}, {19}, {31, 64, 3}, {72, 105, 3}},
         {{24, 30}, {33, 66, 3}, {67, 71}, {74, 107, 3}}, {{{{5}}, 3}, {{{31, 64, 3}}, 120}, {{{72, 105, 3}}, 130}}},
        {"LayoutH18_RINCH111_Kijun", {{2, 3}, {5}, {7, 8}, {10}, {12, 15}, {85, 86}}, {}, rinch111Lists},
        {"LayoutH18_RINCH111_Hyojun",
         {{2, 3}, {5}, {7, 8}, {10}, {12, 15}, {28, 30}, {34, 35}, {37, 43}, {46, 51}, {57}, {59, 60}, {66, 72}}, {},
         rinch111HyojunLists},
        {"LayoutH18_RINCH112_Kijun", {{2, 3}, {5}, {7, 8}}, {}, useClassOnly},
        {"LayoutH18_RINCH112_Hyojun", {{2, 3}, {5}, {7, 8}}, {}, useClassOnly},
        {"LayoutH18_RINCHI12_Kijun", {{2, 3}, {5}, {7, 8}, {10}, {12}},
         {{20, 24}, {27, 60, 3}, {61, 65}, {68, 101, 3}, {103}}, {{{{5}}, 3}, {{{25, 58, 3}}, 140}, {{{66, 99, 3}}, 150}}},
        {"LayoutH18_RINCHI12_Hyojun", {{2, 3}, {5}, {7, 10}, {12}, {17}, {25, 58, 3}, {66, 99, 3}},
         {{20, 24}, {27, 60, 3}, {61, 65}, {68, 101, 3}, {103}}, {{{{5}}, 3}, {{{25, 58, 3}}, 140}, {{{66, 99, 3}}, 150}}},
        {"LayoutH18_RINCHI20_Kijun", {{2, 3}, {5}, {7, 8}}, {{9, 13}, {16, 34, 3}, {35}},
         {{{{5}}, 3}, {{{14, 32, 3}}, 140}}},
        {"LayoutH18_RINCHI20_Hyojun", {{2, 3}, {5}, {7, 8}, {14, 32, 3}}, {{9, 13}, {16, 34, 3}},
         {{{{5}}, 3}, {{{14, 32, 3}}, 140}}},
        {"LayoutH18_RINCHI32_Kijun", {{2, 3}, {5}, {7, 8}}, {}, useClassOnly},
        {"LayoutH18_RINCHI32_Hyojun", {{2, 3}, {5}, {7, 8}}, {}, useClassOnly},
        {"LayoutH18_RINCHI3A_3C_Kijun", {{2, 3}, {5}, {7, 8}, {11, 12}},
         {{24, 30}, {33, 66, 3}, {67, 71}, {74, 107, 3}}, {{{{5}}, 3}, {{{31, 64, 3}}, 140}, {{{72, 105, 3}}, 150}}},
        {"LayoutH18_RINCHI3A_3C_Hyojun", {{2, 3}, {5}, {7, 8}, {11, 12}, {16}, {19}, {31, 64, 3}, {72, 105, 3}},
         {{24, 30}, {33, 66, 3}, {67, 71}, {74, 107, 3}}, {{{{5}}, 3}, {{{31, 64, 3}}, 140}, {{{72, 105, 3}}, 150}}},
        {"LayoutH18_RINCHI4_Kijun", {{2, 3}, {5}, {7, 8}}, {}, useClassOnly},
        {"LayoutH18_RINCHI4_Hyojun", {{2, 3}, {5}, {7, 9}}, {}, useClassOnly},
    };
    // clang-format on
    EXPECT_EQ(std::size(cases), std::size(kBuilders));
    // The count check above makes a builder added to kBuilders fail here until a case has been
    // written for it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        // What the layout really contains, gathered by walking the columns upwards, so both
        // vectors come out in ascending order.
        std::vector<qint32> padded, signedColumns;
        std::map<qint32, qint32> lists;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            const ColDef& col = obj->columnDef(k);
            if (col.ZeroPadCode)
                padded.push_back(k);
            if (col.SignMode == 1)
                signedColumns.push_back(k);
            // 0 means that the column has no code list. Such columns stay out of the map, so it
            // holds the listed columns alone.
            if (col.NaviNo != 0)
                lists[k] = col.NaviNo;
        }
        // Vectors compare in order, so expand has to return ascending numbers however the ranges
        // are written. LayoutH18_MIKOMI31_Hyojun, for instance, names {35, 68, 3} after {81}.
        EXPECT_EQ(padded, expand(c.padded));
        EXPECT_EQ(signedColumns, expand(c.signedColumns));
        // The case tables go from a list to its columns. Turning them round to column and list
        // gives a map that can be compared directly with the one collected above.
        std::map<qint32, qint32> expected;
        for (const Listed& l : c.lists) {
            for (qint32 k : expand(l.columns))
                expected[k] = l.list;
        }
        EXPECT_EQ(lists, expected);
    }
    // The tallies the descriptions give.
    EXPECT_EQ(expand({{2, 3}, {5}, {7, 10}, {12}, {17}, {23, 56, 3}, {64, 97, 3}}).size(), 33u);
    // 4 + 12 + 5 + 12 = 33. A stepped range includes both ends, so {59, 92, 3} counts (92 - 59) /
    // 3 + 1 = 12 columns.
    EXPECT_EQ(expand({{53, 56}, {59, 92, 3}, {93, 97}, {100, 133, 3}}).size(), 33u);
    // 2 + 1 + 2 + 2 + 1 + 1 + 12 + 12 = 33.
    EXPECT_EQ(expand({{2, 3}, {5}, {7, 8}, {11, 12}, {16}, {19}, {31, 64, 3}, {72, 105, 3}}).size(), 33u);
}

// The two bases of a file: columns correspond in order (the standard-land layout may add one,
// the benchmark-land layout may have more at the end) and differ in these members only.
TEST(ProspectiveForestLayouts, BasesOfAFileDifferOnlyWhereStated) {
    // The columns in which one group of members differs between the two layouts. The member text
    // must match a label in the members array below, or the expected and the collected maps cannot
    // agree.
    struct Difference {
        const char* member;
        Columns columns;  // standard-land numbers
    };
    // A pair of layouts for the same file. Groups left out of differences must be equal in all
    // compared columns, so a new difference fails the test until it is stated here.
    struct Case {
        const char* kijun;
        const char* hyojun;
        qint32 added;  // the standard-land column without counterpart, 0 none
        std::vector<Difference> differences;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_MIKOMI2A_2E_Kijun", "LayoutH18_MIKOMI2A_2E_Hyojun", 35,
         {{"Name", {{2, 3}, {13}, {17}, {23}, {51}, {58, 91, 3}, {99, 132, 3}}},
          {"LongName", {{2, 6}, {9, 34}, {36, 134}}},
          {"NaviNo", {{33}}},
          {"Pad", {{17, 19}, {21, 24}, {26}, {28}, {32, 34}, {36}, {39}, {49}, {58, 91, 3}, {99, 132, 3}}}}},
        {"LayoutH18_MIKOMI31_Kijun", "LayoutH18_MIKOMI31_Hyojun", 27,
         {{"Name", {{2, 3}, {17}, {21}, {25}, {83, 84}}},
          {"LongName", {{2, 6}, {17}, {21}, {25}, {73, 125}}},
          {"Pad", {{35, 68, 3}, {81}, {90, 123, 3}}}}},
        {"LayoutH18_MIKOMI3A_3C_Kijun", "LayoutH18_MIKOMI3A_3C_Hyojun", 0,
         {{"Name", {{2, 3}, {16}, {19, 21}, {31, 64, 3}, {72, 105, 3}}},
          {"LongName", {{2, 6}, {9, 107}}},
          {"Pad", {{16}, {19}, {31, 64, 3}, {72, 105, 3}}}}},
        {"LayoutH18_RINCH112_Kijun", "LayoutH18_RINCH112_Hyojun", 0,
         {{"Name", {{2}}}, {"LongName", {{2, 6}}}}},
        {"LayoutH18_RINCHI12_Kijun", "LayoutH18_RINCHI12_Hyojun", 0,
         {{"Name", {{2, 3}, {10}, {19, 20}, {25, 58, 3}, {61}, {66, 99, 3}, {102, 103}}},
          {"LongName", {{2, 6}, {9, 106}}},
          {"Length", {{104, 106}}},
          {"Pad", {{9}, {17}, {25, 58, 3}, {66, 99, 3}}}}},
        {"LayoutH18_RINCHI20_Kijun", "LayoutH18_RINCHI20_Hyojun", 0,
         {{"Name", {{2, 3}}}, {"LongName", {{2, 6}, {9, 35}}}, {"Sign", {{35}}}, {"Pad", {{14, 32, 3}}}}},
        {"LayoutH18_RINCHI32_Kijun", "LayoutH18_RINCHI32_Hyojun", 0,
         {{"Name", {{2, 3}}}, {"LongName", {{2, 6}, {9, 10}}}}},
        {"LayoutH18_RINCHI3A_3C_Kijun", "LayoutH18_RINCHI3A_3C_Hyojun", 0,
         {{"Name", {{2, 3}, {20, 21}, {31, 64, 3}, {72, 105, 3}}},
          {"LongName", {{2, 6}, {9, 107}}},
          {"Pad", {{16}, {19}, {31, 64, 3}, {72, 105, 3}}}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hyojun);
        const auto a = built(c.kijun);
        const auto b = built(c.hyojun);
        // Collected under the standard-land column numbers. A group gets a key only once a
        // difference is found, so groups that agree throughout are absent from both maps.
        std::map<QString, std::vector<qint32>> differences;
        // Walks the standard-land columns. Columns that the benchmark-land layout has beyond the
        // last counterpart are not visited, such as 107 and 108 of LayoutH18_RINCHI12_Kijun
        // against a layout of 106.
        for (qint32 k = 1; k <= b->DataCnt(); ++k) {
            if (k == c.added)
                continue;
            // Past the added column the benchmark-land number is one lower. With 35 added, column
            // 34 is compared with 34, 35 is skipped and 36 is compared with 35. Without an added
            // column the numbers are the same.
            const ColDef& x = a->columnDef(c.added != 0 && k > c.added ? k - 1 : k);
            const ColDef& y = b->columnDef(k);
            // Members that belong together share a label. The minimum goes with the sign mode
            // because it depends on it: column 35 of RINCHI20 runs from -999.9 under one basis and
            // from 0 under the other with the same maximum, so it is reported under Sign and not
            // under Range.
            const std::pair<const char*, bool> members[] = {
                {"Name", x.ColName == y.ColName && x.HeaderCaption == y.HeaderCaption},
                {"LongName", x.LongName == y.LongName},
                {"Type", x.FieldType == y.FieldType},
                {"Length", x.Length == y.Length && x.Length2 == y.Length2},
                {"Sign", x.SignMode == y.SignMode && x.MinValue == y.MinValue},
                {"Range", x.MaxValue == y.MaxValue && x.SmallNum == y.SmallNum},
                {"NaviNo", x.NaviNo == y.NaviNo},
                {"Pad", x.ZeroPadCode == y.ZeroPadCode},
            };
            for (const auto& [member, same] : members) {
                if (!same)
                    differences[QString::fromLatin1(member)].push_back(k);
            }
        }
        std::map<QString, std::vector<qint32>> expected;
        for (const Difference& d : c.differences)
            expected[QString::fromLatin1(d.member)] = expand(d.columns);
        // Equal maps mean that the differences are exactly the stated ones, neither more nor
        // fewer.
        EXPECT_EQ(differences, expected);
    }
}

// Pins the wording of selected columns. Texts are compared character by character without
// widening, so the half-width mark in 県コｰド or the ぴ in ①所在及ぴ地番 is part of the expected value.
// Changing such a character here or in the tables breaks the match.
TEST(ProspectiveForestLayouts, NamesAndLongNamesAsStated) {
    // name is the short column name, which may repeat within a layout, as ｺｰﾄﾞ and 率 do. longName
    // is the full bracketed path, which is distinct within a layout.
    struct Case {
        const char* builder;
        qint32 column;
        const char* name;
        const char* longName;  // nullptr: not checked
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_MIKOMI12_Hyojun", 1, "価格時点", "[価格時点]"},
        {"LayoutH18_MIKOMI12_Hyojun", 23, "ｺｰﾄﾞ", "[前年からの検討][⑦内訳][標準化補正][詳細項目1][ｺｰﾄﾞ]"},
        {"LayoutH18_MIKOMI12_Hyojun", 104, "個別的要因", "[前年からの検討][⑩変動状況][個別的要因]"},
        {"LayoutH18_MIKOMI2A_2E_Kijun", 2, "県コｰド", "[基準地番号][市区町村コード][県コード]"},
        {"LayoutH18_MIKOMI2A_2E_Kijun", 133, "率", "[比準価格算定][事例][エ地域要因の比較の内訳][詳細項目12][率]"},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 2, "県コード", "[標準地番号][市区町村コード][県コード]"},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 9, "取引事例番号1", "[比準価格算定][事例ａ][①取引事例番号][取引事例番号1]"},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 18, "方位", "[比準価格算定][事例ａ][⑦接面道路の状況][前面道路][方位]"},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 35, "自然公園法", "[比準価格算定][事例ａ][⑨法令上の規制等][自然公園法]"},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 36, "その他地域地区等1", "[比準価格算定][事例ａ][⑨法令上の規制等][その他地域地区等1]"},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 49, "スラッシュフラグ", "[比準価格算定][事例ａ][⑮地域要因の][スラッシュフラグ]"},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 50, "地域要因の比較", "[比準価格算定][事例ａ][比較][地域要因の比較]"},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 58, "ｺｰﾄﾞ", "[比準価格算定][事例ａ][ウ標準化補正の内訳][詳細項目1][ｺｰﾄﾞ]"},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 94, "交通・接近", "[比準価格算定][事例ａ][エ地域格差の][交通・接近]"},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 95, "環境", "[比準価格算定][事例ａ][内訳][環境]"},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 134, "率", "[比準価格算定][事例ａ][内訳][詳細項目12][率]"},
        {"LayoutH18_MIKOMI31_Kijun", 27, "⑪控除後価格", "[控除後価格][⑪控除後価格]"},
        {"LayoutH18_MIKOMI31_Kijun", 126, "検討番号区分", "[検討番号区分]"},
        {"LayoutH18_MIKOMI31_Hyojun", 25, "1／（1＋ｒ）m", "[控除後価格][⑨熟成度修正][1／（1＋ｒ）m]"},
        {"LayoutH18_MIKOMI31_Hyojun", 27, "⑩個別的要因の比較", "[控除後価格][⑩個別的要因の比較]"},
        {"LayoutH18_MIKOMI31_Hyojun", 28, "⑪控除後価格", "[控除後価格][⑪控除後価格]"},
        {"LayoutH18_MIKOMI31_Hyojun", 73, "県コード", "[同一需給圏内の][①標準地番号][市区町村コード][県コード]"},
        {"LayoutH18_MIKOMI31_Hyojun", 76, "用途区分", "[公示価格からの][①標準地番号][用途区分]"},
        {"LayoutH18_MIKOMI31_Hyojun", 77, "連番", "[検討][①標準地番号][連番]"},
        {"LayoutH18_MIKOMI31_Hyojun", 84, "⑧規準価格", "[検討][⑧規準価格]"},
        {"LayoutH18_MIKOMI31_Hyojun", 85, "街路", "[検討][⑨地域要因内訳][街路]"},
        {"LayoutH18_MIKOMI31_Hyojun", 126, "転換後更地価格", "[転換後更地価格]"},
        {"LayoutH18_MIKOMI3A_3C_Hyojun", 16, "ｽﾗｯｼｭﾌﾗｸﾞ", "[取引事例比較法][事例ａ][⑤建付減価補正][ｽﾗｯｼｭﾌﾗｸﾞ]"},
        {"LayoutH18_MIKOMI3A_3C_Hyojun", 18, "⑥標準化補正", "[取引事例比較法][事例ａ][⑥標準化補正]"},
        {"LayoutH18_MIKOMI3A_3C_Hyojun", 20, "地域要因比較", "[取引事例比較法][事例ａ][⑦地域要因比較][地域要因比較]"},
        {"LayoutH18_MIKOMI3A_3C_Hyojun", 21, "⑧標準価格", "[取引事例比較法][事例ａ][⑧標準価格]"},
        {"LayoutH18_MIKOMI3A_3C_Hyojun", 31, "ｺｰﾄﾞ", "[取引事例比較法][事例ａ][⑬標準化補正][詳細項目1][ｺｰﾄﾞ]"},
        {"LayoutH18_MIKOMI3A_3C_Hyojun", 67, "街路", "[取引事例比較法][事例ａ][⑭地域格差内訳][街路]"},
        {"LayoutH18_RINCH111_Kijun", 7, "県コｰド", "[前年基準地番号][市区町村コｰド][県コｰド]"},
        {"LayoutH18_RINCH111_Kijun", 16, "TEL", "[鑑定評価員][TEL]"},
        {"LayoutH18_RINCH111_Kijun", 28, "①所在及ぴ地番", "[基準地][①所在及ぴ地番]"},
        {"LayoutH18_RINCH111_Kijun", 86, "市区町村コｰド", "[林地市区町村][市区町村コｰド][市区町村コｰド]"},
        {"LayoutH18_RINCH111_Hyojun", 16, "ＴＥＬ", "[鑑定評価員][ＴＥＬ]"},
        {"LayoutH18_RINCH111_Hyojun", 20, "1㎡当り評価格", "[鑑定評価額][1㎡当り評価格]"},
        {"LayoutH18_RINCH111_Hyojun", 75, "最有効使用判定", "[最有効使用判定]"},
        {"LayoutH18_RINCH112_Kijun", 2, "県コｰド", "[基準地番号][市区町村コード][県コード]"},
        {"LayoutH18_RINCH112_Kijun", 3, "市区町村コード", nullptr},
        {"LayoutH18_RINCH112_Hyojun", 2, "県コード", "[標準地番号][市区町村コード][県コード]"},
        {"LayoutH18_RINCHI12_Kijun", 10, "市区町村コｰド", "[公示規準価格][①適用標準地][標準地番号][市区町村コｰド]"},
        {"LayoutH18_RINCHI12_Kijun", 20, "交通･接近", "[公示規準価格][⑦内訳][標準化補正][交通･接近]"},
        {"LayoutH18_RINCHI12_Kijun", 107, "秤量的検討区分", nullptr},
        {"LayoutH18_RINCHI12_Kijun", 108, "対象基準地区分", nullptr},
        {"LayoutH18_RINCHI12_Hyojun", 10, "市区町村コード", "[前年からの検討][①適用標準地][標準地番号][市区町村コード]"},
        {"LayoutH18_RINCHI12_Hyojun", 19, "⑥対象標準地価格", "[前年からの検討][⑥対象標準地価格]"},
        {"LayoutH18_RINCHI12_Hyojun", 61, "交通・接近", "[前年からの検討][⑦内訳][地域要因][交通・接近]"},
        {"LayoutH18_RINCHI12_Hyojun", 66, "ｺｰﾄﾞ", "[前年からの検討][⑦内訳][地域要因][詳細項目1][ｺｰﾄﾞ]"},
        {"LayoutH18_RINCHI12_Hyojun", 102, "⑧前年基準地価格", "[前年価格からの検討][⑧前年基準地価格]"},
        {"LayoutH18_RINCHI12_Hyojun", 106, "個別的要因", "[前年価格からの検討][⑩変動状況][個別的要因]"},
        {"LayoutH18_RINCHI20_Kijun", 2, "県コｰド", "[基準地番号][市区町村コード][県コード]"},
        {"LayoutH18_RINCHI20_Hyojun", 2, "県コード", "[標準地番号][市区町村コード][県コード]"},
        {"LayoutH18_RINCHI20_Hyojun", 35, "修正率", "[比準価格算定][⑰個別要因の比較][修正率]"},
        {"LayoutH18_RINCHI32_Kijun", 20, "1画地平均面積", "[想定開発工事の概要][1画地平均面積]"},
        {"LayoutH18_RINCHI32_Hyojun", 10, "既存公共用地面積", "[想定開発工事の概要][開発区域の面積][既存公共用地面積]"},
        {"LayoutH18_RINCHI3A_3C_Hyojun", 20, "地域要因比較", "[取引事例比較法][事例ａ][⑦地域要因の比較][地域要因比較]"},
        {"LayoutH18_RINCHI3A_3C_Hyojun", 21, "⑧標準価格", "[取引事例比較法][事例ａ][⑧標準価格]"},
        {"LayoutH18_RINCHI3A_3C_Hyojun", 31, "ｺｰﾄﾞ", "[取引事例比較法][事例ａ][⑬標準化補正][詳細項目1][ｺｰﾄﾞ]"},
        {"LayoutH18_RINCHI3A_3C_Hyojun", 72, "ｺｰﾄﾞ", "[取引事例比較法][事例ａ][⑭地域要因][詳細項目1][ｺｰﾄﾞ]"},
        {"LayoutH18_RINCHI4_Kijun", 9, "①収入", "[収益価格算定内訳B式][①収入]"},
        {"LayoutH18_RINCHI4_Kijun", 28, "収益還元法適用区分", "[収益還元法適用区分]"},
        {"LayoutH18_RINCHI4_Hyojun", 9, "適用区分", "[収益価格算定内訳][適用区分]"},
        {"LayoutH18_RINCHI4_Hyojun", 10, "①総収益", "[収益価格算定内訳][①総収益]"},
        {"LayoutH18_RINCHI4_Hyojun", 23, "⑪価値増分", "[収益価格算定内訳][⑪価値増分]"},
        {"LayoutH18_RINCHI4_Hyojun", 28, "⑭非適用理由", "[収益価格算定内訳][⑭非適用理由]"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto obj = built(c.builder);
        EXPECT_EQ(obj->ColName(c.column), u(c.name)) << c.builder << " " << c.column;
        // Some rows state the short name alone, and their long name is left unchecked.
        if (c.longName) {
            EXPECT_EQ(obj->LongName(c.column), u(c.longName)) << c.builder << " " << c.column;
        }
    }
}

// The rules test above shows that each column is consistent in itself. This one pins actual values
// for selected columns, so a table that is consistent but has a wrong length or limit still fails.
TEST(ProspectiveForestLayouts, TypesLengthsAndRangesAsStated) {
    // For text columns the limits are empty and decimals is 0; for number columns length is 0. The
    // limits are given as text exactly as the layout stores them, so 999.9 and 999.90 would not
    // match.
    struct Case {
        const char* builder;
        qint32 column;
        const char* type;
        qint32 length;
        const char* min;
        const char* max;
        qint32 decimals;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_MIKOMI12_Hyojun", 3, "String", 3, "", "", 0},
        {"LayoutH18_MIKOMI12_Hyojun", 10, "String", 5, "", "", 0},
        {"LayoutH18_MIKOMI12_Hyojun", 15, "Currency", 0, "0", "999.9", 1},
        {"LayoutH18_MIKOMI12_Hyojun", 101, "Currency", 0, "-999.9", "999.9", 1},
        {"LayoutH18_MIKOMI12_Hyojun", 104, "String", 136, "", "", 0},
        {"LayoutH18_MIKOMI2A_2E_Kijun", 53, "Currency", 0, "-99.99", "99.99", 2},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 54, "Currency", 0, "-99.99", "99.99", 2},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", 35, "String", 2, "", "", 0},
        {"LayoutH18_MIKOMI31_Kijun", 21, "Currency", 0, "0", "9.9999", 4},
        {"LayoutH18_MIKOMI31_Kijun", 126, "String", 1, "", "", 0},
        {"LayoutH18_MIKOMI31_Hyojun", 27, "Currency", 0, "0", "999.9", 1},
        {"LayoutH18_MIKOMI31_Hyojun", 126, "Long", 0, "0", "999999999", 0},
        {"LayoutH18_MIKOMI3A_3C_Kijun", 10, "Long", 0, "0", "999999", 0},
        {"LayoutH18_RINCH111_Kijun", 16, "String", 12, "", "", 0},
        {"LayoutH18_RINCH111_Kijun", 19, "Currency", 0, "0", "999999999999", 0},
        {"LayoutH18_RINCH111_Kijun", 78, "String", 2, "", "", 0},
        {"LayoutH18_RINCH111_Hyojun", 16, "String", 15, "", "", 0},
        {"LayoutH18_RINCH111_Hyojun", 75, "String", 50, "", "", 0},
        {"LayoutH18_RINCH112_Kijun", 9, "String", 106, "", "", 0},
        {"LayoutH18_RINCH112_Hyojun", 15, "String", 106, "", "", 0},
        {"LayoutH18_RINCHI12_Kijun", 104, "String", 124, "", "", 0},
        {"LayoutH18_RINCHI12_Hyojun", 104, "String", 136, "", "", 0},
        {"LayoutH18_RINCHI20_Kijun", 35, "Currency", 0, "-999.9", "999.9", 1},
        {"LayoutH18_RINCHI20_Hyojun", 35, "Currency", 0, "0", "999.9", 1},
        {"LayoutH18_RINCHI20_Kijun", 36, "String", 126, "", "", 0},
        {"LayoutH18_RINCHI20_Kijun", 39, "String", 122, "", "", 0},
        {"LayoutH18_RINCHI32_Kijun", 29, "Currency", 0, "0", "999.9", 1},
        {"LayoutH18_RINCHI32_Hyojun", 31, "String", 150, "", "", 0},
        {"LayoutH18_RINCHI3A_3C_Kijun", 14, "Currency", 0, "0", "999.9", 1},
        {"LayoutH18_RINCHI3A_3C_Hyojun", 24, "Currency", 0, "-99.99", "99.99", 2},
        {"LayoutH18_RINCHI4_Kijun", 13, "Integer", 0, "0", "999", 0},
        {"LayoutH18_RINCHI4_Kijun", 28, "String", 1, "", "", 0},
        {"LayoutH18_RINCHI4_Kijun", 29, "String", 240, "", "", 0},
        {"LayoutH18_RINCHI4_Hyojun", 9, "String", 1, "", "", 0},
        {"LayoutH18_RINCHI4_Hyojun", 28, "String", 160, "", "", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Layout and column go into the trace once, so a failure in any of the five checks below
        // names the row it belongs to.
        SCOPED_TRACE(testing::Message() << c.builder << " column " << c.column);
        const auto obj = built(c.builder);
        const ColDef& col = obj->columnDef(c.column);
        EXPECT_EQ(col.FieldType, QString::fromLatin1(c.type));
        EXPECT_EQ(col.Length, c.length);
        EXPECT_EQ(col.MinValue, QString::fromLatin1(c.min));
        EXPECT_EQ(col.MaxValue, QString::fromLatin1(c.max));
        EXPECT_EQ(col.SmallNum, c.decimals);
    }
}

// Keys find whole long names, compared once both sides are widened; never a name.
TEST(ProspectiveForestLayouts, LookUpsAsStated) {
    // A key and the column it must reach. Many keys are tried on both layouts of a file, because
    // wording that finds a column under one basis must find nothing under the other: [検討番号区分] is
    // column 126 of the benchmark-land MIKOMI31 layout and unknown to the standard-land one.
    struct Case {
        const char* builder;
        // Width does not matter, so [コード] reaches a long name ending in [ｺｰﾄﾞ]. The whole key must
        // match, though: [前年からの検討][⑦内訳][地域要因] finds nothing, although longer names begin with it.
        // A COLDATA key works up to the last column.
        const char* key;
        qint32 column;  // 0: none
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_MIKOMI12_Hyojun", "[前年からの検討][①適用標準地][標準地番号][市区町村コード]", 10},
        {"LayoutH18_MIKOMI12_Hyojun", "[標準地番号][市区町村コード][市区町村コード]", 3},
        {"LayoutH18_MIKOMI12_Hyojun", "[前年からの検討][⑦内訳][標準化補正][詳細項目1][ｺｰﾄﾞ]", 23},
        {"LayoutH18_MIKOMI12_Hyojun", "[前年からの検討][⑦内訳][標準化補正][詳細項目1][コード]", 23},
        {"LayoutH18_MIKOMI12_Hyojun", "[前年からの検討][⑦内訳][地域要因][詳細項目12][率]", 99},
        {"LayoutH18_MIKOMI12_Hyojun", "[前年からの検討][⑩変動状況][地域要因]", 103},
        {"LayoutH18_MIKOMI12_Hyojun", "[前年からの検討][⑦内訳][地域要因][行政]", 62},
        {"LayoutH18_MIKOMI12_Hyojun", "[前年からの検討][⑦内訳][地域要因]", 0},
        {"LayoutH18_MIKOMI12_Hyojun", "COLDATA104", 104},
        {"LayoutH18_MIKOMI2A_2E_Kijun", "[比準価格算定][事例][⑥面地の形状]", 17},
        {"LayoutH18_MIKOMI2A_2E_Kijun", "[比準価格算定][事例ａ][⑥画地の形状]", 0},
        {"LayoutH18_MIKOMI2A_2E_Kijun", "[比準価格算定][事例ａ][⑨法令上の規制等][自然公園法]", 0},
        {"LayoutH18_MIKOMI2A_2E_Kijun", "[比準価格算定][事例][エ地域要因の比較の内訳][詳細項目12][率]", 133},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", "[比準価格算定][事例][⑥面地の形状]", 0},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑥画地の形状]", 17},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑨法令上の規制等][自然公園法]", 35},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", "[比準価格算定][事例ａ][ウ標準化補正の内訳][詳細項目1][コード]", 58},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", "[比準価格算定][事例a][内訳][詳細項目12][率]", 134},
        {"LayoutH18_MIKOMI2A_2E_Hyojun", "コード", 0},
        {"LayoutH18_MIKOMI31_Kijun", "[検討番号区分]", 126},
        {"LayoutH18_MIKOMI31_Kijun", "[控除後価格][⑩個別的要因の比較]", 0},
        {"LayoutH18_MIKOMI31_Kijun", "[控除後価格][⑨熟成度修正][1／（1＋ｒ）ｍ]", 25},
        {"LayoutH18_MIKOMI31_Kijun", "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][②公示価格]", 77},
        {"LayoutH18_MIKOMI31_Kijun", "[検討][②公示価格]", 0},
        {"LayoutH18_MIKOMI31_Kijun", "[同一需給圏内の][①標準地番号][市区町村コード][県コード]", 0},
        {"LayoutH18_MIKOMI31_Hyojun", "[検討番号区分]", 0},
        {"LayoutH18_MIKOMI31_Hyojun", "[控除後価格][⑩個別的要因の比較]", 27},
        {"LayoutH18_MIKOMI31_Hyojun", "[控除後価格][⑨熟成度修正][1／（1＋ｒ）ｍ]", 25},
        {"LayoutH18_MIKOMI31_Hyojun", "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][②公示価格]", 0},
        {"LayoutH18_MIKOMI31_Hyojun", "[検討][②公示価格]", 78},
        {"LayoutH18_MIKOMI31_Hyojun", "[同一需給圏内の][①標準地番号][市区町村コード][県コード]", 73},
        {"LayoutH18_MIKOMI3A_3C_Kijun", "[取引事例比較法][事例][⑥標準化補正]", 18},
        {"LayoutH18_MIKOMI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑥標準化補正]", 0},
        {"LayoutH18_MIKOMI3A_3C_Kijun", "COLDATA100", 100},
        {"LayoutH18_MIKOMI3A_3C_Kijun", "率", 0},
        {"LayoutH18_MIKOMI3A_3C_Hyojun", "[取引事例比較法][事例][⑥標準化補正]", 0},
        {"LayoutH18_MIKOMI3A_3C_Hyojun", "[取引事例比較法][事例a][⑥標準化補正]", 18},
        {"LayoutH18_MIKOMI3A_3C_Hyojun", "[取引事例比較法][事例ａ][⑬標準化補正][詳細項目１][コード]", 31},
        {"LayoutH18_RINCH111_Kijun", "[前年基準地番号][市区町村コード][県コード]", 7},
        {"LayoutH18_RINCH111_Kijun", "[鑑定評価員][ＴＥＬ]", 16},
        {"LayoutH18_RINCH111_Kijun", "[路線価・倍率][倍率]", 25},
        {"LayoutH18_RINCH111_Kijun", "[固定資産評価額][年]", 26},
        {"LayoutH18_RINCH111_Kijun", "[鑑定評価額][10a当たり評価格]", 20},
        {"LayoutH18_RINCH111_Kijun", "[鑑定評価額][1㎡当り評価格]", 0},
        {"LayoutH18_RINCH111_Kijun", "[基準地][①所在及び地番]", 0},
        {"LayoutH18_RINCH111_Kijun", "[基準地][⑤搬出方法][搬出方法]", 75},
        {"LayoutH18_RINCH111_Hyojun", "[前年基準地番号][市区町村コード][県コード]", 7},
        {"LayoutH18_RINCH111_Hyojun", "[鑑定評価員][TEL]", 16},
        {"LayoutH18_RINCH111_Hyojun", "[路線価･倍率][倍率]", 25},
        {"LayoutH18_RINCH111_Hyojun", "[固定資産評価額][年]", 0},
        {"LayoutH18_RINCH111_Hyojun", "[鑑定評価額][10a当たり評価格]", 0},
        {"LayoutH18_RINCH111_Hyojun", "COLDATA76", 0},
        {"LayoutH18_RINCH112_Kijun", "[決定の理由][行7]", 15},
        {"LayoutH18_RINCH112_Kijun", "[基準地番号][連番]", 6},
        {"LayoutH18_RINCH112_Kijun", "[標準地番号][連番]", 0},
        {"LayoutH18_RINCH112_Kijun", "県コｰド", 0},
        {"LayoutH18_RINCH112_Kijun", "[基準地番号][市区町村コｰド][県コｰド]", 2},
        {"LayoutH18_RINCH112_Hyojun", "[決定の理由][行7]", 15},
        {"LayoutH18_RINCH112_Hyojun", "[基準地番号][連番]", 0},
        {"LayoutH18_RINCH112_Hyojun", "[標準地番号][連番]", 6},
        {"LayoutH18_RINCH112_Hyojun", "COLDATA16", 0},
        {"LayoutH18_RINCHI12_Kijun", "[公示規準価格][①適用標準地][標準地番号][市区町村コード]", 10},
        {"LayoutH18_RINCHI12_Kijun", "[前年からの検討][②時点修正]", 0},
        {"LayoutH18_RINCHI12_Kijun", "[前年からの検討][②変動率]", 103},
        {"LayoutH18_RINCHI12_Hyojun", "[前年からの検討][②時点修正]", 15},
        {"LayoutH18_RINCHI12_Hyojun", "[前年からの検討][②変動率]", 0},
        {"LayoutH18_RINCHI12_Hyojun", "[前年価格からの検討][⑨変動率]", 103},
        {"LayoutH18_RINCHI20_Kijun", "[比準価格算定][⑰個別的要因の比較][修正率]", 35},
        {"LayoutH18_RINCHI20_Kijun", "[比準価格算定][⑰個別要因の比較][修正率]", 0},
        {"LayoutH18_RINCHI20_Kijun", "[鑑定評価員][評価員番号]", 7},
        {"LayoutH18_RINCHI20_Kijun", "[比準価格算定][オ比準価格][比準価格]", 40},
        {"LayoutH18_RINCHI20_Hyojun", "[比準価格算定][⑰個別的要因の比較][修正率]", 0},
        {"LayoutH18_RINCHI20_Hyojun", "[比準価格算定][⑰個別要因の比較][修正率]", 35},
        {"LayoutH18_RINCHI20_Hyojun", "[鑑定評価員][評価員番号]", 7},
        {"LayoutH18_RINCHI20_Hyojun", "[比準価格算定][オ比準価格][比準価格]", 40},
        {"LayoutH18_RINCHI32_Kijun", "[想定開発工事の概要][開発区域面積][開発区域面積]", 9},
        {"LayoutH18_RINCHI32_Kijun", "[想定開発工事の概要][開発区域の面積][開発区域面積]", 0},
        {"LayoutH18_RINCHI32_Kijun", "[想定開発工事の概要][その他]", 31},
        {"LayoutH18_RINCHI32_Kijun", "[想定開発工事の概要][開発区域の土地の利用状況][その他]", 18},
        {"LayoutH18_RINCHI32_Kijun", "その他", 0},
        {"LayoutH18_RINCHI32_Kijun", "[想定開発工事の概要][１画地平均面積]", 20},
        {"LayoutH18_RINCHI32_Hyojun", "[想定開発工事の概要][開発区域面積][開発区域面積]", 0},
        {"LayoutH18_RINCHI32_Hyojun", "[想定開発工事の概要][開発区域の面積][開発区域面積]", 9},
        {"LayoutH18_RINCHI3A_3C_Kijun", "[取引事例比較法][事例][⑬標準化補正の内訳][詳細項目1][コード]", 31},
        {"LayoutH18_RINCHI3A_3C_Kijun", "[取引事例比較法][事例][②取引価格]", 13},
        {"LayoutH18_RINCHI3A_3C_Kijun", "スラッシュフラグ", 0},
        {"LayoutH18_RINCHI3A_3C_Hyojun", "[取引事例比較法][事例ａ][⑬標準化補正][詳細項目1][コード]", 31},
        {"LayoutH18_RINCHI3A_3C_Hyojun", "[取引事例比較法][事例][②取引価格]", 0},
        {"LayoutH18_RINCHI3A_3C_Hyojun", "COLDATA107", 107},
        {"LayoutH18_RINCHI3A_3C_Hyojun", "COLDATA108", 0},
        {"LayoutH18_RINCHI4_Kijun", "[収益価格算定内訳Ｂ式][①収入]", 9},
        {"LayoutH18_RINCHI4_Kijun", "[収益価格算定内訳A式][①収入主伐]", 30},
        {"LayoutH18_RINCHI4_Kijun", "ｒ率", 0},
        {"LayoutH18_RINCHI4_Hyojun", "[収益価格算定内訳B式][①収入]", 0},
        {"LayoutH18_RINCHI4_Hyojun", "[収益価格算定内訳][①総収益]", 10},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.builder << " " << c.key);
        const auto obj = built(c.builder);
        // Writing through the key and then looking at every column by number shows where the value
        // went. The object is new, so no column holds this text beforehand.
        obj->setCOLDATA(u(c.key), QStringLiteral("found"));
        // Exactly the stated column may hold the value. With column 0 the comparison k == c.column
        // is false throughout, so a write with an unknown key must leave all columns alone.
        for (qint32 k = 1; k <= obj->DataCnt(); ++k)
            EXPECT_EQ(obj->COLDATA(k) == QVariant(QStringLiteral("found")), k == c.column) << k;
        // Reading goes through the same key. An unknown key reads back as an empty string.
        EXPECT_EQ(obj->COLDATA(u(c.key)), c.column ? QVariant(QStringLiteral("found")) : QVariant(QString()));
    }
}

// An older standard-land line lacks the column the current layout added: that column keeps its
// value and the later fields move one column on.
TEST(ProspectiveForestLayouts, OlderStandardLandLinesSkipTheAddedColumn) {
    // Each line written below is one field short of its layout, for example 133 fields for the 134
    // columns of MIKOMI2B.TXT.
    struct Case {
        const char* fileName;
        qint32 fields;
        // Columns that receive nothing from the line. The first one is also identified by its long
        // name, so the case cannot go on testing some other column after the layout has been
        // renumbered.
        std::vector<qint32> kept;
        const char* firstKeptLongName;
        // Probes at the edges of each shift. RINCH111.TXT is more than a move by one: columns 67
        // to 72 receive nothing, column 26 takes field 28, and from column 73 on the field is one
        // lower than the column, as in 73 and 72.
        std::vector<std::pair<qint32, qint32>> moved;  // column, field
    };
    // clang-format off
    const Case cases[] = {
        {"MIKOMI2B.TXT", 133, {35}, "[比準価格算定][事例ａ][⑨法令上の規制等][自然公園法]", {{34, 34}, {36, 35}, {134, 133}}},
        {"MIKOMI31.TXT", 125, {27}, "[控除後価格][⑩個別的要因の比較]", {{26, 26}, {28, 27}, {126, 125}}},
        {"RINCHI4.TXT", 27, {9}, "[収益価格算定内訳][適用区分]", {{8, 8}, {10, 9}, {28, 27}}},
        {"RINCH111.TXT", 74, {67, 68, 69, 70, 71, 72}, "[近隣地域][④地域特性][法令規制][区域区分]",
         {{25, 25}, {26, 28}, {66, 68}, {73, 72}, {75, 74}}},
    };
    // clang-format on
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        clsUniFmt obj;
        // Basis 2 selects the standard-land layout, the one whose older lines are tested here. The
        // rest of the case relies on it, so a failure ends the test.
        ASSERT_TRUE(obj.InitClass(2, QString::fromLatin1(c.fileName)));
        EXPECT_EQ(obj.LongName(c.kept.front()), u(c.firstKeptLongName));
        // Fills every column with a marker. A kept column can then be told from one that was
        // overwritten with an empty value.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, QStringLiteral("before"));
        // Each field holds its own position, 1 to c.fields, so a value found in a column tells
        // which field it came from.
        QStringList fields;
        for (qint32 f = 1; f <= c.fields; ++f)
            fields << QString::number(f);
        // All cases reuse this one path in the temporary folder, which is deleted together with
        // dir at the end of the test.
        const QString path = dir.filePath(QStringLiteral("old.txt"));
        // One line of digits and commas, so the Latin-1 conversion loses nothing. The line ends in
        // CR LF.
        test::writeFile(path, fields.join(QLatin1Char(',')).toLatin1() + "\r\n");
        ASSERT_TRUE(obj.FileReadOpenText(path));
        EXPECT_EQ(obj.FileReadEx(false), 0);
        // The object must also report that the line was in the older form, not merely place its
        // fields correctly.
        EXPECT_TRUE(obj.OldFormat());
        for (qint32 k : c.kept)
            EXPECT_EQ(obj.COLDATA(k), QVariant(QStringLiteral("before"))) << k;
        // Compared as text, so the check does not depend on the type in which a number column
        // holds its value.
        for (const auto& [column, field] : c.moved)
            EXPECT_EQ(obj.COLDATA(column).toString(), QString::number(field)) << column;
        // Closes the file before the next turn of the loop writes to the same path.
        obj.FileCloseText();
    }
}

// EraseRin takes the forest mark out of exactly the area-name columns of each forest-land layout.
TEST(ProspectiveForestLayouts, EraseRinClearsTheAreaNamesOfEveryForestLayout) {
    for (const Builder& b : kBuilders) {
        // One file stands for the row, since all files of a row share the same layout.
        const QString file = QString::fromLatin1(b.files.front());
        // RINCH is the common start of both spellings, RINCH111 and RINCHI12, so this keeps the
        // forest-land rows and passes over the MIKOMI ones.
        if (!file.startsWith(QLatin1String("RINCH")))
            continue;
        SCOPED_TRACE(b.name);
        clsUniFmt obj;
        // InitClass is used in place of built() so that the object knows its file name as well as
        // its columns.
        ASSERT_TRUE(obj.InitClass(b.basis, file));
        // Every column gets a text with the mark in half-width and in full-width brackets. The 林
        // inside 山林 has no brackets and must stay, so a cleaned value reads 山林地区.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, u("山林(林)地区（林）"));
        obj.EraseRin();
        std::vector<qint32> cleared;
        for (qint32 k = 1; k <= obj.DataCnt(); ++k) {
            // Columns that EraseRin does not handle still hold both marks and fail this
            // comparison, so cleared lists the cleaned columns alone, in ascending order.
            if (obj.COLDATA(k) == QVariant(u("山林地区"))) {
                cleared.push_back(k);
                // Ties the numbers to their meaning: each cleaned column has to be named 地域名.
                EXPECT_EQ(obj.ColName(k), u("地域名")) << k;
            }
        }
        // Column 4 is cleaned in every forest-land layout. RINCH111.TXT has a second area name in
        // column 9 and RINCHI12.TXT one in column 11, and these numbers are the same under both
        // bases.
        const std::vector<qint32> expected =
            file == QLatin1String("RINCH111.TXT")   ? std::vector<qint32>{4, 9}
            : file == QLatin1String("RINCHI12.TXT") ? std::vector<qint32>{4, 11}
                                                    : std::vector<qint32>{4};
        EXPECT_EQ(cleared, expected);
    }
}

}  // namespace
