/*
 * Pins the layouts of the prospective-land and forest-land files as tables, against one another
 * and in use. The table tests build a layout by its builder name; the tests of choosing, reading,
 * writing and erasing start from InitClass with a basis and a file name. The comparing tests set
 * one run of columns against another, in a second layout or further on in the same one, so that a
 * checked run vouches for its counterparts. Expected columns are written as runs and expanded to
 * plain numbers before they are compared. Column numbers start at 1, and in the look-up cases 0
 * stands for no column.
 */
#include "core/common/ClaSpread.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/exchange/layouts/Layouts.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/text/Cp932.h"

#include "ExchangeTestSupport.h"
#include "support/TestFiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

// The second generation's prospective-land comparison-price layouts (MIKOMI20, MIKOMI2A-2E and
// the case letters ｂ to ｅ) and its forest-land layouts (xRINCHI11, 12, 13 for standard land, 32,
// 3A-3C for standard land with the case letter ｂ, and 4).

using namespace pel;

namespace {

// Turns the UTF-8 literals of this file into QString. QLatin1String would make one character of
// each byte and suits only the ASCII names, types and maxima.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

using test::Columns;
using test::expand;

// The Kijun layouts of RINCHI13 and RINCHI3A_3C are not in the table below, which is why the
// InitClass cases carry nullptr for them.
struct Builder {
    const char* name;
    qint32 columns;
};
// clang-format off
const Builder kBuilders[] = {
    {"LayoutH23_MIKOMI20_Kijun", 32},          {"LayoutH23_MIKOMI20_Hyojun", 32},
    {"LayoutH23_MIKOMI2A_2E_Kijun", 133},      {"LayoutH23_MIKOMI2A_2E_Hyojun", 133},
    {"LayoutH23_MIKOMI2A_2E_CaseB_None", 133}, {"LayoutH23_MIKOMI2A_2E_CaseC_None", 133},
    {"LayoutH23_MIKOMI2A_2E_CaseD_None", 133}, {"LayoutH23_MIKOMI2A_2E_CaseE_None", 133},
    {"LayoutH23_RINCHI11_Kijun", 85},          {"LayoutH23_RINCHI11_Hyojun", 76},
    {"LayoutH23_RINCHI12_Kijun", 16},          {"LayoutH23_RINCHI12_Hyojun", 16},
    {"LayoutH23_RINCHI13_Hyojun", 106},
    {"LayoutH23_RINCHI32_Kijun", 37},          {"LayoutH23_RINCHI32_Hyojun", 37},
    {"LayoutH23_RINCHI3A_3C_Hyojun", 107},     {"LayoutH23_RINCHI3A_3C_CaseB_None", 107},
    {"LayoutH23_RINCHI4_Kijun", 38},           {"LayoutH23_RINCHI4_Hyojun", 28},
};
// clang-format on

std::unique_ptr<clsUniFmt2011> built(const char* builder) {
    // Each caller owns the object it gets, so a test may store values in it or move its start
    // column without touching another case.
    return test::builtLayout<clsUniFmt2011>(builder);
}

// The columns of the layout for which the test holds.
template <typename Holds>
std::vector<qint32> columnsWhere(const clsUniFmt2011& obj, Holds holds) {
    // The columns are visited in ascending order, so the result can be compared directly with an
    // expanded run. If no column qualifies the vector is empty, which is what an expected {}
    // stands for.
    std::vector<qint32> out;
    for (qint32 k = 1; k <= obj.DataCnt(); ++k)
        if (holds(obj.columnDef(k)))
            out.push_back(k);
    return out;
}

// The counts come from kBuilders and not from the layouts, so a lost or added row does not pass as
// its own expectation.
TEST(MikomiRinchiH23Layouts, EachIsRegisteredWithItsCountFieldNamesAndLongNamesUniqueOnceWidened) {
    for (const Builder& b : kBuilders)
        test::expectCarriedLayout(*built(b.name), b.name, b.columns);
}

// One rule set holds for every column of these layouts; the one exception is the benchmark-land
// main record's column 83, a code-list column written as ordinary text.
TEST(MikomiRinchiH23Layouts, EveryColumnKeepsTheRulesOfItsKind) {
    // Captures the last bracket group: from "[基準地番号][連番]" it takes 連番. The character class shuts
    // out both brackets, so a match cannot span two groups. It is static so that the pattern is
    // built once and not on each run of the test.
    static const QRegularExpression lastBracket(QStringLiteral("\\[([^\\[\\]]*)\\]$"));
    for (const Builder& b : kBuilders) {
        const auto obj = built(b.name);
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            SCOPED_TRACE(testing::Message() << b.name << " column " << k);
            const ColDef& col = obj->columnDef(k);
            const QRegularExpressionMatch m = lastBracket.match(col.LongName);
            // The pattern is tied to the end of the name only, so the opening bracket at the start
            // is checked separately. An ASSERT, because the captured text is used next.
            ASSERT_TRUE(m.hasMatch() && col.LongName.startsWith(QLatin1Char('[')));
            // The short name has to be the last group of the long name, and the caption has to
            // repeat it. A slip in any one of the three texts therefore shows against the others.
            EXPECT_EQ(col.ColName, m.captured(1));
            EXPECT_EQ(col.HeaderCaption, col.ColName);
            EXPECT_EQ(col.Length2, col.Length);
            EXPECT_TRUE(QStringList({QStringLiteral("String"), QStringLiteral("Integer"), QStringLiteral("Long"),
                                     QStringLiteral("Currency")})
                            .contains(col.FieldType));
            // The two branches share out the sign modes: 2 for a text, 0 for an unsigned and 1 for
            // a signed number.
            if (col.isText()) {
                EXPECT_EQ(col.SignMode, 2);
                EXPECT_GT(col.Length, 0);
                EXPECT_EQ(col.MaxValue, QString());
                EXPECT_EQ(col.MinValue, QString());
                EXPECT_EQ(col.SmallNum, 0);
            } else {
                // Numbers take their limits from minimum and maximum, so a length, a code list or
                // padding on one of them would be a misplaced cell.
                EXPECT_EQ(col.Length, 0);
                EXPECT_EQ(col.NaviNo, 0);
                EXPECT_FALSE(col.ZeroPadCode);
                // Signed exactly when the minimum is the negated maximum; unsigned ones from 0.
                EXPECT_EQ(col.MinValue, col.SignMode == 1 ? QLatin1Char('-') + col.MaxValue : QStringLiteral("0"));
                // The line above treats each mode other than 1 as unsigned, so a stray mode with a
                // minimum of 0 would pass it. This check allows 0 and 1 only.
                EXPECT_TRUE(col.SignMode == 0 || col.SignMode == 1);
                // For "99999999.99" the size is 11 and the point is at index 8, so 11 - 8 - 1 = 2
                // decimals are expected.
                const qsizetype point = col.MaxValue.indexOf(QLatin1Char('.'));
                EXPECT_EQ(point < 0 ? 0 : col.MaxValue.size() - point - 1, col.SmallNum);
            }
            // For a column with a code list, padding has to be the opposite of this flag: set
            // everywhere but in column 83 of the benchmark main record. Columns without a list are
            // left alone, since some, such as column 2, are padded all the same.
            const bool writtenAsText = QLatin1String(b.name) == QLatin1String("LayoutH23_RINCHI11_Kijun") && k == 83;
            if (col.NaviNo != 0) {
                EXPECT_NE(col.ZeroPadCode, writtenAsText);
            }
        }
    }
}

// The four type counts of a case add up to the layout's columns, for instance 20 + 2 + 1 + 9 = 32
// for MIKOMI20, so a column of a fifth type could not hide.
TEST(MikomiRinchiH23Layouts, TypesPaddedSignedAndCodeListColumnsAsStated) {
    // Padded columns and those with a code list are stated apart because neither set contains the
    // other: column 2 is padded without a list, and column 83 of the benchmark main record has a
    // list without padding.
    struct Case {
        const char* builder;
        qint32 texts, integers, longs, currencies;
        Columns padded;
        Columns signedColumns;
        Columns withCodeList;
    };
    // A run is its first column, its last column and a step where that is not 1: {2, 3} is two
    // neighbours, {26, 28, 2} is 26 and 28, and {57, 90, 3} is the twelve columns 57, 60 and so on
    // to 90.
    const Columns head = {{2, 3}, {5}, {7, 8}};
    // The two runs in steps of three are the item codes of the two breakdowns. They start at 57
    // and 98, 41 columns apart, the same distance the comparing tests use as their offset.
    const Columns mikomi2xPadded = {{2, 3}, {5}, {7, 8}, {11, 12}, {17, 19}, {21, 24}, {26, 28, 2}, {32, 35},
                                    {38}, {48}, {57, 90, 3}, {98, 131, 3}};
    // The runs in steps of three are the rates, each two columns after its code: 59 after 57 and
    // 100 after 98. Columns 93 to 97 fill the gap between the last rate of one breakdown and the
    // first code of the next.
    const Columns mikomi2xSigned = {{53, 56}, {59, 92, 3}, {93, 97}, {100, 133, 3}};
    // The padded columns without 2, 3, 7, 8, 11, 12 and 48, which have leading zeros but no code
    // list. A change to one of the two sets often needs a look at the other.
    const Columns mikomi2xLists = {{5}, {17, 19}, {21, 24}, {26, 28, 2}, {32, 35}, {38}, {57, 90, 3}, {98, 131, 3}};
    // The same shape as in the MIKOMI2A-2E layouts with other starting points: item codes from 31
    // and from 72, again 41 columns apart, and two single flag columns, 16 and 19.
    const Columns rinchi3xPadded = {{2, 3}, {5}, {7, 8}, {11, 12}, {16}, {19}, {31, 64, 3}, {72, 105, 3}};
    // Besides the rates of the items, 33 to 66 and 74 to 107, columns 24 to 30 and 67 to 71 have a
    // sign.
    const Columns rinchi3xSigned = {{24, 30}, {33, 66, 3}, {67, 71}, {74, 107, 3}};
    // Leaves out the padded columns 2, 3, 7, 8, 11, 12, 16 and 19, which carry no code list.
    const Columns rinchi3xLists = {{5}, {31, 64, 3}, {72, 105, 3}};
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_MIKOMI20_Kijun", 20, 2, 1, 9, {{2, 3}, {5}, {7, 8}, {12, 24, 3}}, {{9, 11}, {14, 26, 3}, {27}},
         {{5}, {12, 24, 3}}},
        {"LayoutH23_MIKOMI20_Hyojun", 20, 2, 1, 9, {{2, 3}, {5}, {7, 8}, {12, 24, 3}}, {{9, 11}, {14, 26, 3}, {27}},
         {{5}, {12, 24, 3}}},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 77, 6, 8, 42, mikomi2xPadded, mikomi2xSigned, mikomi2xLists},
        {"LayoutH23_MIKOMI2A_2E_Hyojun", 77, 6, 8, 42, mikomi2xPadded, mikomi2xSigned, mikomi2xLists},
        {"LayoutH23_MIKOMI2A_2E_CaseB_None", 77, 6, 8, 42, mikomi2xPadded, mikomi2xSigned, mikomi2xLists},
        {"LayoutH23_MIKOMI2A_2E_CaseC_None", 77, 6, 8, 42, mikomi2xPadded, mikomi2xSigned, mikomi2xLists},
        {"LayoutH23_MIKOMI2A_2E_CaseD_None", 77, 6, 8, 42, mikomi2xPadded, mikomi2xSigned, mikomi2xLists},
        {"LayoutH23_MIKOMI2A_2E_CaseE_None", 77, 6, 8, 42, mikomi2xPadded, mikomi2xSigned, mikomi2xLists},
        {"LayoutH23_RINCHI11_Kijun", 59, 11, 9, 6, {{2, 3}, {5}, {7, 8}, {10}, {12, 15}, {29, 31}, {35, 36}, {38, 44},
         {47, 52}, {58}, {60, 61}, {67, 70}, {77}, {84, 85}}, {},
         {{5}, {14, 15}, {29, 31}, {35, 36}, {38, 44}, {47, 52}, {58}, {60, 61}, {67, 70}, {77}, {83}}},
        {"LayoutH23_RINCHI11_Hyojun", 54, 10, 9, 3, {{2, 3}, {5}, {7, 8}, {10}, {12, 15}, {29, 31}, {35, 36}, {38, 44},
         {47, 52}, {58}, {60, 61}, {67, 73}}, {},
         {{5}, {14, 15}, {29, 31}, {35, 36}, {38, 44}, {47, 49}, {58}, {60, 61}, {67, 73}}},
        {"LayoutH23_RINCHI12_Kijun", 14, 2, 0, 0, head, {}, {{5}}},
        {"LayoutH23_RINCHI12_Hyojun", 14, 2, 0, 0, head, {}, {{5}}},
        {"LayoutH23_RINCHI13_Hyojun", 62, 3, 3, 38, {{2, 3}, {5}, {7, 10}, {12}, {17}, {25, 58, 3}, {66, 99, 3}},
         {{20, 24}, {27, 60, 3}, {61, 65}, {68, 101, 3}, {103}}, {{5}, {25, 58, 3}, {66, 99, 3}}},
        {"LayoutH23_RINCHI32_Kijun", 17, 12, 2, 6, head, {}, {{5}}},
        {"LayoutH23_RINCHI32_Hyojun", 17, 12, 2, 6, head, {}, {{5}}},
        {"LayoutH23_RINCHI3A_3C_Hyojun", 60, 2, 4, 41, rinchi3xPadded, rinchi3xSigned, rinchi3xLists},
        {"LayoutH23_RINCHI3A_3C_CaseB_None", 60, 2, 4, 41, rinchi3xPadded, rinchi3xSigned, rinchi3xLists},
        {"LayoutH23_RINCHI4_Kijun", 9, 4, 18, 7, {{2, 3}, {5}, {7, 8}, {28}}, {}, {{5}}},
        {"LayoutH23_RINCHI4_Hyojun", 8, 3, 11, 6, {{2, 3}, {5}, {7, 9}}, {}, {{5}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        // Counts the columns of one type. The cast turns the vector's unsigned size into the
        // signed type of the expected counts, so that EXPECT_EQ compares like with like.
        auto typed = [&](const char* type) {
            return qint32(columnsWhere(*obj, [&](const ColDef& col) { return col.FieldType == QLatin1String(type); })
                              .size());
        };
        EXPECT_EQ(typed("String"), c.texts);
        EXPECT_EQ(typed("Integer"), c.integers);
        EXPECT_EQ(typed("Long"), c.longs);
        EXPECT_EQ(typed("Currency"), c.currencies);
        // Types are compared by number, but these three sets by position, so a column that moved
        // fails even if the totals stay the same.
        EXPECT_EQ(columnsWhere(*obj, [](const ColDef& col) { return col.ZeroPadCode; }), expand(c.padded));
        EXPECT_EQ(columnsWhere(*obj, [](const ColDef& col) { return col.SignMode == 1; }), expand(c.signedColumns));
        EXPECT_EQ(columnsWhere(*obj, [](const ColDef& col) { return col.NaviNo != 0; }), expand(c.withCodeList));
    }
}

// The code lists by number, as the layouts give them.
TEST(MikomiRinchiH23Layouts, CodeListsByNumberAsStated) {
    // An empty run states that the layout uses the list nowhere, as the standard main record does
    // with 17, 19 and 28.
    struct Case {
        qint32 naviNo;
        Columns kijun;
        Columns hyojun;
    };
    // The main records' lists side by side.
    // clang-format off
    const Case mainRecord[] = {
        {1, {{14}}, {{14}}}, {2, {{15}}, {{15}}}, {3, {{5}}, {{5}}}, {4, {{29}, {60}}, {{29}, {60}}},
        {5, {{31}}, {{31}}}, {7, {{30}, {35}, {40}, {61}}, {{30}, {35}, {40}, {61}}}, {8, {{38}}, {{38}}},
        {10, {{39}, {77}}, {{39}}}, {11, {{41}}, {{41}}}, {12, {{42}}, {{42}}}, {13, {{43}}, {{43}}},
        {14, {{44}}, {{44}}}, {15, {{67}}, {{67}}}, {17, {{69}}, {}}, {19, {{70}}, {}}, {21, {{58}}, {{58}}},
        {22, {{36}}, {{36}}}, {23, {{48}}, {{48}, {69}}}, {24, {{49}}, {{49}, {70}}}, {25, {{50, 52}}, {{71, 73}}},
        {28, {{83}}, {}}, {41, {{47}, {68}}, {{47}, {68}}},
    };
    // clang-format on
    const auto kijun = built("LayoutH23_RINCHI11_Kijun");
    const auto hyojun = built("LayoutH23_RINCHI11_Hyojun");
    // The table is complete for both records: the stated columns add up to 30 for the benchmark
    // and 28 for the standard layout, the same numbers of code-list columns that the grid test
    // expects.
    for (const Case& c : mainRecord) {
        // Collects every column with this list number, so a list attached to one column too many
        // fails just as a missing one does.
        EXPECT_EQ(columnsWhere(*kijun, [&](const ColDef& col) { return col.NaviNo == c.naviNo; }), expand(c.kijun))
            << c.naviNo;
        EXPECT_EQ(columnsWhere(*hyojun, [&](const ColDef& col) { return col.NaviNo == c.naviNo; }), expand(c.hyojun))
            << c.naviNo;
    }

    // States single lists of the other layouts. The two breakdowns of one layout have lists of
    // their own: 1200 and 1300 in MIKOMI2A-2E, 1400 and 1500 in RINCHI13 and RINCHI3A-3C.
    struct Listed {
        const char* builder;
        qint32 naviNo;
        Columns columns;
    };
    // clang-format off
    const Listed listed[] = {
        {"LayoutH23_MIKOMI20_Hyojun", 3, {{5}}}, {"LayoutH23_MIKOMI20_Hyojun", 1200, {{12, 24, 3}}},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 1200, {{57, 90, 3}}}, {"LayoutH23_MIKOMI2A_2E_Kijun", 1300, {{98, 131, 3}}},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 7, {{18}, {24, 28, 2}}},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 3, {{5}}}, {"LayoutH23_MIKOMI2A_2E_Kijun", 4, {{17}}},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 9, {{19}}}, {"LayoutH23_MIKOMI2A_2E_Kijun", 8, {{21}}},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 10, {{22}}}, {"LayoutH23_MIKOMI2A_2E_Kijun", 84, {{23}}},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 15, {{32}}}, {"LayoutH23_MIKOMI2A_2E_Kijun", 41, {{33}}},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 17, {{34}}}, {"LayoutH23_MIKOMI2A_2E_Kijun", 19, {{35}}},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 20, {{38}}},
        {"LayoutH23_MIKOMI2A_2E_CaseD_None", 1300, {{98, 131, 3}}},
        {"LayoutH23_RINCHI13_Hyojun", 1400, {{25, 58, 3}}}, {"LayoutH23_RINCHI13_Hyojun", 1500, {{66, 99, 3}}},
        {"LayoutH23_RINCHI3A_3C_Hyojun", 1400, {{31, 64, 3}}}, {"LayoutH23_RINCHI3A_3C_Hyojun", 1500, {{72, 105, 3}}},
        {"LayoutH23_RINCHI3A_3C_CaseB_None", 1500, {{72, 105, 3}}},
        {"LayoutH23_RINCHI4_Kijun", 3, {{5}}}, {"LayoutH23_RINCHI4_Hyojun", 3, {{5}}},
    };
    // clang-format on
    for (const Listed& l : listed) {
        const auto obj = built(l.builder);
        EXPECT_EQ(columnsWhere(*obj, [&](const ColDef& col) { return col.NaviNo == l.naviNo; }), expand(l.columns))
            << l.builder << " " << l.naviNo;
    }
}

// Two layouts, or two runs of one layout, compared column by column: column k of the first with
// column k + offset of the second, over the first's columns first to last (0: to its end).
struct Compared {
    const char* a;
    const char* b;
    // The defaults compare two whole layouts at equal column numbers, so a case that names only
    // the two builders covers all their columns.
    qint32 first = 1;
    qint32 last = 0;
    // Added to the column number of the second layout only: with first 57, last 92 and offset 41,
    // column 57 meets 98 and column 92 meets 133. The last column plus the offset has to stay
    // within the second layout.
    qint32 offset = 0;
};

// Each case states all the differences of its pair. A member that is not in the map must not
// differ in any compared column, so an empty map claims that the runs are equal.
TEST(MikomiRinchiH23Layouts, LayoutsOfOneRecordDifferOnlyWhereStated) {
    struct Case {
        Compared pair;
        std::map<QString, Columns> differences;
    };
    const QString longName = QStringLiteral("LongName");
    // Stated only in cases with an offset, because the field name follows from the column number:
    // equal numbers give equal names.
    const QString fieldName = QStringLiteral("FieldName");
    const QString colName = QStringLiteral("ColName");
    const QString caption = QStringLiteral("HeaderCaption");
    const QString naviNo = QStringLiteral("NaviNo");
    // The case letter stands in the long names from column 9 to the end. Columns 1 to 8, the head
    // of the record, are the same in all the variants.
    const Columns variant2x = {{9, 133}};
    // clang-format off
    const Case cases[] = {
        {{"LayoutH23_MIKOMI20_Kijun", "LayoutH23_MIKOMI20_Hyojun"}, {{longName, {{2, 6}}}}},
        {{"LayoutH23_MIKOMI2A_2E_Kijun", "LayoutH23_MIKOMI2A_2E_Hyojun"},
         {{longName, {{2, 6}, {13}, {23}, {50}, {93, 133}}}, {colName, {{13}, {23}, {50}}}, {caption, {{13}, {23}, {50}}}}},
        {{"LayoutH23_MIKOMI2A_2E_Hyojun", "LayoutH23_MIKOMI2A_2E_CaseB_None"}, {{longName, variant2x}}},
        {{"LayoutH23_MIKOMI2A_2E_Hyojun", "LayoutH23_MIKOMI2A_2E_CaseC_None"}, {{longName, variant2x}}},
        {{"LayoutH23_MIKOMI2A_2E_Hyojun", "LayoutH23_MIKOMI2A_2E_CaseD_None"}, {{longName, variant2x}}},
        {{"LayoutH23_MIKOMI2A_2E_Hyojun", "LayoutH23_MIKOMI2A_2E_CaseE_None"}, {{longName, variant2x}}},
        // The breakdown ウ and the breakdown エ: one shape, their own code lists.
        {{"LayoutH23_MIKOMI2A_2E_Kijun", "LayoutH23_MIKOMI2A_2E_Kijun", 57, 92, 41},
         {{fieldName, {{57, 92}}}, {longName, {{57, 92}}}, {naviNo, {{57, 90, 3}}}}},
        // The main records agree in their head, but for the basis words and the price per area,
        // and in the extent of the neighbourhood.
        {{"LayoutH23_RINCHI11_Kijun", "LayoutH23_RINCHI11_Hyojun", 1, 26},
         {{longName, {{2, 11}, {20}}}, {colName, {{20}}}, {caption, {{20}}}}},
        {{"LayoutH23_RINCHI11_Kijun", "LayoutH23_RINCHI11_Hyojun", 54, 57}, {}},
        {{"LayoutH23_RINCHI12_Kijun", "LayoutH23_RINCHI12_Hyojun"}, {{longName, {{2, 6}}}}},
        // The review's two breakdowns of ⑦.
        {{"LayoutH23_RINCHI13_Hyojun", "LayoutH23_RINCHI13_Hyojun", 20, 60, 41},
         {{fieldName, {{20, 60}}}, {longName, {{20, 60}}}, {naviNo, {{25, 58, 3}}}}},
        {{"LayoutH23_RINCHI32_Kijun", "LayoutH23_RINCHI32_Hyojun"}, {{longName, {{2, 6}, {9, 10}, {34, 37}}}}},
        {{"LayoutH23_RINCHI3A_3C_Hyojun", "LayoutH23_RINCHI3A_3C_CaseB_None"}, {{longName, {{9, 107}}}}},
        // The detail items of ⑬ and of ⑭.
        {{"LayoutH23_RINCHI3A_3C_Hyojun", "LayoutH23_RINCHI3A_3C_Hyojun", 31, 66, 41},
         {{fieldName, {{31, 66}}}, {longName, {{31, 66}}}, {naviNo, {{31, 64, 3}}}}},
        {{"LayoutH23_RINCHI4_Kijun", "LayoutH23_RINCHI4_Hyojun", 1, 8}, {{longName, {{2, 6}}}}},
        // Formula B of the benchmark land is the standard land's calculation, one column later.
        {{"LayoutH23_RINCHI4_Kijun", "LayoutH23_RINCHI4_Hyojun", 9, 26, 1},
         {{fieldName, {{9, 26}}}, {longName, {{9, 26}}}, {colName, {{9}}}, {caption, {{9}}}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Compared& p = c.pair;
        SCOPED_TRACE(testing::Message() << p.a << " / " << p.b << " from " << p.first);
        const auto a = built(p.a);
        const auto b = built(p.b);
        // Only a last column of 0 falls back to the first layout's end; the second layout's count
        // plays no part in the choice.
        const qint32 last = p.last ? p.last : a->DataCnt();
        // Equal length is demanded only of whole layouts. The main records have 85 and 76 columns
        // and are compared in parts, so their counts are expected to differ.
        if (!p.last) {
            ASSERT_EQ(b->DataCnt(), a->DataCnt());
        }
        // An entry comes into being with the first difference of a member, so members that never
        // differ have no key at all. The expected map has to leave them out in the same way.
        std::map<QString, std::vector<qint32>> differences;
        for (qint32 k = p.first; k <= last; ++k) {
            for (const QString& member : test::differingMembers(a->columnDef(k), b->columnDef(k + p.offset)))
                differences[member].push_back(k);
        }
        // Expands the runs into the same map type as the differences found, so one comparison
        // covers both the members and their columns. A member stated with an empty run would leave
        // a key that the other map does not have and could never match.
        std::map<QString, std::vector<qint32>> expected;
        for (const auto& [member, runs] : c.differences)
            expected[member] = expand(runs);
        EXPECT_EQ(differences, expected);
    }
}

// Where a second layout differs by a group of its long names, that group is all that differs.
TEST(MikomiRinchiH23Layouts, SubstitutedGroupsAreTheWholeDifference) {
    // The comparison above tells where long names differ, this one in what way: the group in from
    // is replaced by the one in to, and the rest of the name has to stay as it is, character for
    // character.
    struct Case {
        Compared pair;
        const char* from;
        const char* to;
    };
    // The two groups at the start of the numbering columns. They recur in so many cases that they
    // are named once.
    const char* kijun = "[基準地番号]";
    const char* hyojun = "[標準地番号]";
    // clang-format off
    const Case cases[] = {
        {{"LayoutH23_MIKOMI20_Kijun", "LayoutH23_MIKOMI20_Hyojun", 2, 6}, kijun, hyojun},
        {{"LayoutH23_MIKOMI2A_2E_Kijun", "LayoutH23_MIKOMI2A_2E_Hyojun", 2, 6}, kijun, hyojun},
        {{"LayoutH23_MIKOMI2A_2E_Kijun", "LayoutH23_MIKOMI2A_2E_Hyojun", 93, 133}, "[比準価格算定][事例ａ][エ地域要因の内訳]", "[比準価格算定][事例ａ][エ地域格差の内訳]"},
        {{"LayoutH23_MIKOMI2A_2E_Kijun", "LayoutH23_MIKOMI2A_2E_Kijun", 57, 92, 41}, "[比準価格算定][事例ａ][ウ標準化補正の内訳]", "[比準価格算定][事例ａ][エ地域要因の内訳]"},
        {{"LayoutH23_MIKOMI2A_2E_Hyojun", "LayoutH23_MIKOMI2A_2E_CaseB_None", 9, 133}, "[比準価格算定][事例ａ]", "[比準価格算定][事例ｂ]"},
        {{"LayoutH23_MIKOMI2A_2E_Hyojun", "LayoutH23_MIKOMI2A_2E_CaseC_None", 9, 133}, "[比準価格算定][事例ａ]", "[比準価格算定][事例ｃ]"},
        {{"LayoutH23_MIKOMI2A_2E_Hyojun", "LayoutH23_MIKOMI2A_2E_CaseD_None", 9, 133}, "[比準価格算定][事例ａ]", "[比準価格算定][事例ｄ]"},
        {{"LayoutH23_MIKOMI2A_2E_Hyojun", "LayoutH23_MIKOMI2A_2E_CaseE_None", 9, 133}, "[比準価格算定][事例ａ]", "[比準価格算定][事例ｅ]"},
        {{"LayoutH23_RINCHI11_Kijun", "LayoutH23_RINCHI11_Hyojun", 2, 6}, kijun, hyojun},
        {{"LayoutH23_RINCHI11_Kijun", "LayoutH23_RINCHI11_Hyojun", 7, 11}, "[前年基準地番号]", "[前年標準地番号]"},
        {{"LayoutH23_RINCHI12_Kijun", "LayoutH23_RINCHI12_Hyojun", 2, 6}, kijun, hyojun},
        {{"LayoutH23_RINCHI13_Hyojun", "LayoutH23_RINCHI13_Hyojun", 20, 60, 41}, "[前年からの検討][⑦内訳][標準化補正]", "[前年からの検討][⑦内訳][地域要因]"},
        {{"LayoutH23_RINCHI32_Kijun", "LayoutH23_RINCHI32_Hyojun", 2, 6}, kijun, hyojun},
        {{"LayoutH23_RINCHI32_Kijun", "LayoutH23_RINCHI32_Hyojun", 9, 10}, "[想定開発工事の概要][開発区域面積]", "[想定開発工事の概要][開発区域の面積]"},
        {{"LayoutH23_RINCHI32_Kijun", "LayoutH23_RINCHI32_Hyojun", 34, 37}, "[転換後・造成後の公示価格及び標準価格からの検討の適用が困難な理由]", "[転換後・造成後の公示価格からの検討の適用が困難な理由]"},
        {{"LayoutH23_RINCHI3A_3C_Hyojun", "LayoutH23_RINCHI3A_3C_CaseB_None", 9, 107}, "[取引事例比較法][事例ａ]", "[取引事例比較法][事例ｂ]"},
        {{"LayoutH23_RINCHI3A_3C_Hyojun", "LayoutH23_RINCHI3A_3C_Hyojun", 31, 66, 41}, "[取引事例比較法][事例ａ][⑬標準化補正]", "[取引事例比較法][事例ａ][⑭地域要因]"},
        {{"LayoutH23_RINCHI4_Kijun", "LayoutH23_RINCHI4_Hyojun", 2, 6}, kijun, hyojun},
        {{"LayoutH23_RINCHI4_Kijun", "LayoutH23_RINCHI4_Hyojun", 10, 26, 1}, "[収益価格算定内訳B式]", "[収益価格算定内訳]"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Compared& p = c.pair;
        const auto a = built(p.a);
        const auto b = built(p.b);
        // The last column is used as it stands; 0 does not mean the end of the layout here. A case
        // without a last column would skip the loop and check nothing.
        for (qint32 k = p.first; k <= p.last; ++k) {
            const QString from = a->LongName(k);
            // The start has to be confirmed first, because the next line cuts the name by the
            // length of this group and would cut in the wrong place in any other name.
            ASSERT_TRUE(from.startsWith(u(c.from))) << p.a << " " << k;
            // For column 6 of MIKOMI20, "[基準地番号][連番]" loses its first seven characters, keeps
            // "[連番]" and has to be "[標準地番号][連番]" in the second layout.
            EXPECT_EQ(b->LongName(k + p.offset), u(c.to) + from.mid(u(c.from).size())) << p.b << " " << k + p.offset;
        }
    }
}

// The detail items of a breakdown repeat the first item but for its number.
TEST(MikomiRinchiH23Layouts, DetailItemsRepeatTheFirstButForTheirNumber) {
    struct Case {
        const char* builder;
        qint32 first;  // the first item's code column
        // An item takes three columns, so twelve items from 57 on end with column 57 + 35 = 92.
        qint32 items;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_MIKOMI20_Kijun", 12, 5}, {"LayoutH23_MIKOMI20_Hyojun", 12, 5},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 57, 12}, {"LayoutH23_MIKOMI2A_2E_Kijun", 98, 12},
        {"LayoutH23_MIKOMI2A_2E_Hyojun", 57, 12}, {"LayoutH23_MIKOMI2A_2E_Hyojun", 98, 12},
        {"LayoutH23_MIKOMI2A_2E_CaseC_None", 57, 12}, {"LayoutH23_MIKOMI2A_2E_CaseC_None", 98, 12},
        {"LayoutH23_RINCHI13_Hyojun", 25, 12}, {"LayoutH23_RINCHI13_Hyojun", 66, 12},
        {"LayoutH23_RINCHI3A_3C_Hyojun", 31, 12}, {"LayoutH23_RINCHI3A_3C_Hyojun", 72, 12},
        {"LayoutH23_RINCHI3A_3C_CaseB_None", 31, 12}, {"LayoutH23_RINCHI3A_3C_CaseB_None", 72, 12},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto obj = built(c.builder);
        // The item: a code of four padded characters, a wording of 28 and a signed rate.
        const ColDef& code = obj->columnDef(c.first);
        // The first item is checked for its actual values, because the loop below only compares
        // the others with it; a mistake repeated in all the items would otherwise go unnoticed.
        EXPECT_EQ(code.Length, 4) << c.builder;
        EXPECT_TRUE(code.ZeroPadCode) << c.builder;
        EXPECT_EQ(obj->columnDef(c.first + 1).ColName, u("文言")) << c.builder;
        EXPECT_EQ(obj->columnDef(c.first + 1).Length, 28) << c.builder;
        EXPECT_EQ(obj->columnDef(c.first + 2).ColName, u("率")) << c.builder;
        EXPECT_EQ(obj->columnDef(c.first + 2).MinValue, QStringLiteral("-999.9")) << c.builder;
        // Starts at 2, since the first item is the pattern for the others.
        for (qint32 item = 2; item <= c.items; ++item) {
            for (qint32 j = 0; j < 3; ++j) {
                // For a breakdown that starts at 57, the rate (j = 2) of item 3 is column 57 + 3 *
                // 2 + 2 = 65.
                const qint32 k = c.first + 3 * (item - 1) + j;
                SCOPED_TRACE(testing::Message() << c.builder << " column " << k);
                const ColDef& first = obj->columnDef(c.first + j);
                QString longName = first.LongName;
                // replace() would change each occurrence, so exactly one is demanded first. The
                // closing bracket belongs to the search text, so that "詳細項目1" does not match the
                // beginning of "詳細項目12".
                ASSERT_EQ(longName.count(u("[詳細項目1]")), 1);
                longName.replace(u("[詳細項目1]"), QStringLiteral("[%1%2]").arg(u("詳細項目")).arg(item));
                const ColDef& col = obj->columnDef(k);
                EXPECT_EQ(col.LongName, longName);
                // Leaves no room for other differences: type, length, range, padding, code list,
                // short name and caption all have to be those of the first item.
                EXPECT_EQ(test::differingMembers(first, col),
                          QStringList({QStringLiteral("FieldName"), QStringLiteral("LongName")}));
            }
        }
    }
}

// Many keys come in pairs, one that a layout has to know and one that belongs to its sibling and
// has to find nothing. This shows that a name of the other basis or of another case letter does
// not slip through.
TEST(MikomiRinchiH23Layouts, StatedLookUpsFindTheirColumns) {
    // A key may be a long name, a field name or a bare column number such as "20". Width is
    // ignored inside the groups, so [行１] finds 行1, but the name has to begin with a half-width
    // bracket: the case that starts with ［ finds nothing.
    struct Case {
        const char* builder;
        const char* key;
        qint32 column;  // 0: none
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_MIKOMI20_Kijun", "[基準地番号][連番]", 6},
        {"LayoutH23_MIKOMI20_Kijun", "[標準地番号][連番]", 0},
        {"LayoutH23_MIKOMI20_Hyojun", "[標準地番号][連番]", 6},
        {"LayoutH23_MIKOMI20_Hyojun", "[基準地番号][連番]", 0},
        {"LayoutH23_MIKOMI20_Kijun", "[比準価格算定][⑰個別的要因の比較][詳細項目3][率]", 20},
        {"LayoutH23_MIKOMI20_Kijun", "COLDATA20", 20},
        {"LayoutH23_MIKOMI20_Kijun", "20", 20},
        {"LayoutH23_MIKOMI20_Hyojun", "[比準価格算定][オ比準価格][比準価格]", 32},
        {"LayoutH23_MIKOMI2A_2E_Kijun", "[比準価格算定][事例ａ][⑯推定標準価格]", 50},
        {"LayoutH23_MIKOMI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑯推定標準価格]", 0},
        {"LayoutH23_MIKOMI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑯標準価格]", 50},
        {"LayoutH23_MIKOMI2A_2E_Kijun", "[標準地番号][連番]", 0},
        {"LayoutH23_MIKOMI2A_2E_Kijun", "[比準価格算定][事例ａ][エ地域格差の内訳][環境]", 0},
        {"LayoutH23_MIKOMI2A_2E_Hyojun", "[比準価格算定][事例ａ][エ地域格差の内訳][環境]", 94},
        {"LayoutH23_MIKOMI2A_2E_Kijun", "[比準価格算定][事例ａ][ウ標準化補正の内訳][詳細項目1][コード]", 57},
        {"LayoutH23_MIKOMI2A_2E_Kijun", "[比準価格算定][事例ｂ][①取引事例番号][取引事例番号1]", 0},
        {"LayoutH23_MIKOMI2A_2E_Hyojun", "[比準価格算定][事例ａ][②所在・地番]", 13},
        {"LayoutH23_MIKOMI2A_2E_Kijun", "[比準価格算定][事例ａ][②所在地番]", 13},
        {"LayoutH23_MIKOMI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑦接面道路の状況][側道等][側道等接面状況]", 23},
        {"LayoutH23_MIKOMI2A_2E_CaseB_None", "[比準価格算定][事例ｂ][①取引事例番号][取引事例番号1]", 9},
        {"LayoutH23_MIKOMI2A_2E_CaseB_None", "[比準価格算定][事例ａ][①取引事例番号][取引事例番号1]", 0},
        {"LayoutH23_MIKOMI2A_2E_CaseC_None", "[標準地番号][連番]", 6},
        {"LayoutH23_MIKOMI2A_2E_CaseD_None", "[比準価格算定][事例ｄ][⑯標準価格]", 50},
        {"LayoutH23_MIKOMI2A_2E_CaseE_None", "[比準価格算定][事例ｅ][エ地域格差の内訳][詳細項目12][率]", 133},
        {"LayoutH23_MIKOMI2A_2E_CaseE_None", "COLDATA133", 133},
        {"LayoutH23_RINCHI11_Kijun", "[最有効使用判定]", 73},
        {"LayoutH23_RINCHI11_Hyojun", "[最有効使用判定]", 76},
        {"LayoutH23_RINCHI11_Kijun", "[10a当たり価格]", 20},
        {"LayoutH23_RINCHI11_Hyojun", "[10a当たり価格]", 0},
        {"LayoutH23_RINCHI11_Hyojun", "[1㎡当たりの価格]", 20},
        {"LayoutH23_RINCHI11_Kijun", "[1㎡当たりの価格]", 0},
        {"LayoutH23_RINCHI11_Kijun", "[林地市区町村][市区町村コード][県コード]", 84},
        {"LayoutH23_RINCHI11_Kijun", "[林地市区町村][市区町村コｰド][県コｰド]", 84},
        {"LayoutH23_RINCHI11_Hyojun", "[林地市区町村][市区町村コｰド][県コｰド]", 0},
        {"LayoutH23_RINCHI11_Kijun", "[前年基準地番号][用途区分]", 10},
        {"LayoutH23_RINCHI11_Kijun", "[前年標準地番号][用途区分]", 0},
        {"LayoutH23_RINCHI11_Hyojun", "[前年標準地番号][用途区分]", 10},
        {"LayoutH23_RINCHI11_Hyojun", "[基準地][①所在及び地番]", 0},
        {"LayoutH23_RINCHI11_Hyojun", "[標準地][①所在地・地番]", 27},
        {"LayoutH23_RINCHI11_Kijun", "[路線価][倍率]", 25},
        {"LayoutH23_RINCHI11_Hyojun", "[路線価][倍率]", 25},
        {"LayoutH23_RINCHI11_Kijun", "[近隣地域][①範囲][北]", 57},
        {"LayoutH23_RINCHI11_Hyojun", "[近隣地域][①範囲][北]", 57},
        {"LayoutH23_RINCHI11_Kijun", "[鑑定評価員][ＴＥＬ]", 16},
        {"LayoutH23_RINCHI11_Hyojun", "[鑑定評価員][TEL]", 16},
        {"LayoutH23_RINCHI12_Kijun", "[市場の特性][行1]", 9},
        {"LayoutH23_RINCHI12_Kijun", "[市場の特性][行１]", 9},
        {"LayoutH23_RINCHI12_Kijun", "[試算価格の調整及び鑑定評価額の決定][行1]", 13},
        {"LayoutH23_RINCHI12_Hyojun", "COLDATA09", 9},
        {"LayoutH23_RINCHI12_Kijun", "[標準地番号][連番]", 0},
        {"LayoutH23_RINCHI12_Hyojun", "[基準地番号][連番]", 0},
        {"LayoutH23_RINCHI13_Hyojun", "COLDATA106", 106},
        {"LayoutH23_RINCHI13_Hyojun", "COLDATA107", 0},
        {"LayoutH23_RINCHI13_Hyojun", "[標準地番号][地域名]", 4},
        {"LayoutH23_RINCHI13_Hyojun", "[前年からの検討][①適用標準地][標準地番号][地域名]", 11},
        {"LayoutH23_RINCHI13_Hyojun", "[地域名]", 0},
        {"LayoutH23_RINCHI13_Hyojun", "[前年からの検討][⑦内訳][標準化補正][詳細項目1][ｺｰﾄﾞ]", 25},
        {"LayoutH23_RINCHI13_Hyojun", "[前年からの検討][⑦内訳][地域要因][詳細項目1][ｺｰﾄﾞ]", 66},
        {"LayoutH23_RINCHI32_Hyojun", "[想定開発工事の概要][開発区域面積][開発区域面積]", 0},
        {"LayoutH23_RINCHI32_Hyojun", "[想定開発工事の概要][開発区域の面積][開発区域面積]", 9},
        {"LayoutH23_RINCHI32_Kijun", "[想定開発工事の概要][開発区域面積][開発区域面積]", 9},
        {"LayoutH23_RINCHI32_Kijun", "[想定開発工事の概要][１画地平均面積]", 22},
        {"LayoutH23_RINCHI32_Hyojun", "[転換後・造成後の公示価格からの検討の適用が困難な理由][行４]", 37},
        {"LayoutH23_RINCHI32_Kijun", "[転換後・造成後の公示価格からの検討の適用が困難な理由][行4]", 0},
        {"LayoutH23_RINCHI32_Kijun", "COLDATA37", 37},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "[取引事例比較法][事例ａ][⑦地域要因の][スラッシュフラグ]", 19},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "[取引事例比較法][事例ａ][比較][地域要因比較]", 20},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "[取引事例比較法][事例ａ][⑦地域要因の比較][地域要因比較]", 0},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "[取引事例比較法][事例ｂ][⑧標準価格]", 0},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "[取引事例比較法][事例ａ][⑭地域要因][詳細項目１２][率]", 107},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "［取引事例比較法][事例ａ][⑭地域要因][詳細項目12][率]", 0},
        {"LayoutH23_RINCHI3A_3C_CaseB_None", "[取引事例比較法][事例ｂ][⑧標準価格]", 21},
        {"LayoutH23_RINCHI3A_3C_CaseB_None", "[取引事例比較法][事例ａ][⑧標準価格]", 0},
        {"LayoutH23_RINCHI3A_3C_CaseB_None", "[標準地番号][連番]", 6},
        {"LayoutH23_RINCHI4_Kijun", "[収益価格算定内訳B式][①収入]", 9},
        {"LayoutH23_RINCHI4_Kijun", "[収益価格算定内訳Ｂ式][①収入]", 9},
        {"LayoutH23_RINCHI4_Hyojun", "[収益価格算定内訳B式][①収入]", 0},
        {"LayoutH23_RINCHI4_Kijun", "[収益価格算定内訳][①総収益]", 0},
        {"LayoutH23_RINCHI4_Hyojun", "[収益価格算定内訳][①総収益]", 10},
        {"LayoutH23_RINCHI4_Hyojun", "[収益価格算定内訳][⑭非適用理由]", 28},
        {"LayoutH23_RINCHI4_Kijun", "[収益価格算定内訳Ａ式][⑤収益還元した価格][収益還元価格Ａ式]", 36},
        {"LayoutH23_RINCHI4_Kijun", "[収益価格算定内訳A式][⑤収益還元した価格][収益還元価格A式]", 36},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.builder << " " << c.key);
        const auto obj = built(c.builder);
        // Shows which columns a store under the key reaches; for column 0 there must be none, and
        // the value must not land anywhere else either.
        EXPECT_EQ(test::columnsStoredBy(*obj, u(c.key)), c.column ? std::vector<qint32>{c.column} : std::vector<qint32>());
        // Relies on the line before, which has left "found" in the column. A key without a column
        // has to read as an empty string and not as an invalid QVariant.
        EXPECT_EQ(obj->COLDATA(u(c.key)), c.column ? QVariant(QStringLiteral("found")) : QVariant(QString()));
    }
}

// The cells the layouts' descriptions single out.
TEST(MikomiRinchiH23Layouts, StatedCellsAndNames) {
    // Holds the cells as literal values, where the rule tests only relate them to one another. The
    // sign mode and the minimum are not among the members, as the tests of rules and signed
    // columns settle them.
    struct Cell {
        const char* builder;
        qint32 column;
        const char* colName;
        const char* type;
        qint32 length;
        // Empty for a text and a number's limit otherwise. It is kept as text because its decimals
        // count too, as in "99999999.99".
        const char* max;
        qint32 decimals;
        qint32 naviNo;
        bool padded;
    };
    // clang-format off
    const Cell cells[] = {
        {"LayoutH23_MIKOMI20_Kijun", 12, "コード", "String", 4, "", 0, 1200, true},
        {"LayoutH23_MIKOMI20_Kijun", 28, "行1", "String", 126, "", 0, 0, false},
        {"LayoutH23_MIKOMI20_Hyojun", 32, "比準価格", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 13, "②所在地番", "String", 60, "", 0, 0, false},
        {"LayoutH23_MIKOMI2A_2E_Hyojun", 13, "②所在・地番", "String", 60, "", 0, 0, false},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 23, "接面状況", "String", 1, "", 0, 84, true},
        {"LayoutH23_MIKOMI2A_2E_Hyojun", 23, "側道等接面状況", "String", 1, "", 0, 84, true},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 50, "⑯推定標準価格", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_MIKOMI2A_2E_Hyojun", 50, "⑯標準価格", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_MIKOMI2A_2E_CaseE_None", 50, "⑯標準価格", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 57, "ｺｰﾄﾞ", "String", 4, "", 0, 1200, true},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 16, "⑤地積", "Currency", 0, "99999999.99", 2, 0, false},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 53, "イ月率変動率", "Currency", 0, "99.99", 2, 0, false},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 14, "③取引時点", "Long", 0, "99999999", 0, 0, false},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 41, "基準容積率", "Integer", 0, "9999", 0, 0, false},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 43, "更地価格等補正", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 44, "⑪事情補正", "Currency", 0, "999.9", 1, 0, false},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 48, "スラッシュフラグ", "String", 1, "", 0, 0, true},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 52, "ア事情の内容", "String", 18, "", 0, 0, false},
        {"LayoutH23_RINCHI11_Kijun", 2, "県コード", "String", 2, "", 0, 0, true},
        {"LayoutH23_RINCHI11_Kijun", 84, "県コｰド", "String", 2, "", 0, 0, true},
        {"LayoutH23_RINCHI11_Kijun", 85, "市区町村コｰド", "String", 3, "", 0, 0, true},
        {"LayoutH23_RINCHI11_Kijun", 10, "用途区分", "String", 2, "", 0, 0, true},
        {"LayoutH23_RINCHI11_Hyojun", 10, "用途区分", "String", 2, "", 0, 0, true},
        {"LayoutH23_RINCHI11_Kijun", 83, "⑩地域の特性", "String", 1, "", 0, 28, false},
        {"LayoutH23_RINCHI11_Kijun", 74, "搬出方法", "String", 1, "", 0, 0, false},
        {"LayoutH23_RINCHI11_Kijun", 50, "コード1", "String", 2, "", 0, 25, true},
        {"LayoutH23_RINCHI11_Hyojun", 50, "コード1", "String", 2, "", 0, 0, true},
        {"LayoutH23_RINCHI11_Hyojun", 71, "コード1", "String", 2, "", 0, 25, true},
        {"LayoutH23_RINCHI11_Kijun", 19, "鑑定評価額", "Currency", 0, "999999999999", 0, 0, false},
        {"LayoutH23_RINCHI11_Hyojun", 25, "倍率", "Currency", 0, "9999.9", 1, 0, false},
        {"LayoutH23_RINCHI11_Hyojun", 20, "1㎡当たりの価格", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_RINCHI11_Kijun", 72, "④地域要因の将来予測", "String", 200, "", 0, 0, false},
        {"LayoutH23_RINCHI11_Hyojun", 75, "⑤地域要因の将来予測", "String", 200, "", 0, 0, false},
        {"LayoutH23_RINCHI11_Hyojun", 76, "最有効使用判定", "String", 50, "", 0, 0, false},
        {"LayoutH23_RINCHI12_Hyojun", 16, "行4", "String", 106, "", 0, 0, false},
        {"LayoutH23_RINCHI13_Hyojun", 10, "市区町村コード", "String", 5, "", 0, 0, true},
        {"LayoutH23_RINCHI13_Hyojun", 12, "用途区分", "String", 2, "", 0, 0, true},
        {"LayoutH23_RINCHI13_Hyojun", 15, "②時点修正", "Currency", 0, "999.9", 1, 0, false},
        {"LayoutH23_RINCHI13_Hyojun", 19, "⑥対象標準地の規準価格", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_RINCHI13_Hyojun", 102, "⑧前年標準地価格", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_RINCHI13_Hyojun", 103, "⑨変動率", "Currency", 0, "999.9", 1, 0, false},
        {"LayoutH23_RINCHI13_Hyojun", 104, "一般的要因", "String", 136, "", 0, 0, false},
        {"LayoutH23_RINCHI32_Kijun", 22, "1画地平均面積", "Integer", 0, "99999", 0, 0, false},
        {"LayoutH23_RINCHI32_Hyojun", 31, "水道工事の概要", "Currency", 0, "999.9", 1, 0, false},
        {"LayoutH23_RINCHI32_Kijun", 30, "公園緑地工事の概要", "String", 120, "", 0, 0, false},
        {"LayoutH23_RINCHI32_Kijun", 33, "その他", "String", 150, "", 0, 0, false},
        {"LayoutH23_RINCHI32_Kijun", 20, "その他", "Integer", 0, "999", 0, 0, false},
        {"LayoutH23_RINCHI32_Hyojun", 9, "開発区域面積", "Long", 0, "999999", 0, 0, false},
        {"LayoutH23_RINCHI3A_3C_Hyojun", 9, "取引事例番号1", "String", 20, "", 0, 0, false},
        {"LayoutH23_RINCHI3A_3C_Hyojun", 10, "取引事例番号2", "Long", 0, "999999", 0, 0, false},
        {"LayoutH23_RINCHI3A_3C_Hyojun", 16, "スラッシュフラグ", "String", 1, "", 0, 0, true},
        {"LayoutH23_RINCHI3A_3C_Hyojun", 19, "スラッシュフラグ", "String", 1, "", 0, 0, true},
        {"LayoutH23_RINCHI3A_3C_Hyojun", 20, "地域要因比較", "Currency", 0, "999.9", 1, 0, false},
        {"LayoutH23_RINCHI3A_3C_CaseB_None", 23, "⑪事情の内容", "String", 18, "", 0, 0, false},
        {"LayoutH23_RINCHI3A_3C_Hyojun", 24, "⑫月率変動率", "Currency", 0, "99.99", 2, 0, false},
        {"LayoutH23_RINCHI4_Kijun", 9, "①収入", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_RINCHI4_Hyojun", 10, "①総収益", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_RINCHI4_Kijun", 23, "ｍ年", "Currency", 0, "99.9", 1, 0, false},
        {"LayoutH23_RINCHI4_Kijun", 35, "ｕ年", "Integer", 0, "999", 0, 0, false},
        {"LayoutH23_RINCHI4_Kijun", 15, "有効宅地化率", "Currency", 0, "999.9", 1, 0, false},
        {"LayoutH23_RINCHI4_Kijun", 27, "不適用理由", "String", 160, "", 0, 0, false},
        {"LayoutH23_RINCHI4_Kijun", 28, "収益還元法適用区分", "String", 1, "", 0, 0, true},
        {"LayoutH23_RINCHI4_Kijun", 29, "収益還元法理由", "String", 240, "", 0, 0, false},
        {"LayoutH23_RINCHI4_Kijun", 33, "④差引額", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_RINCHI4_Kijun", 36, "収益還元価格Ａ式", "Long", 0, "999999999", 0, 0, false},
        {"LayoutH23_RINCHI4_Hyojun", 9, "適用区分", "String", 1, "", 0, 0, true},
        {"LayoutH23_RINCHI4_Hyojun", 28, "⑭非適用理由", "String", 160, "", 0, 0, false},
    };
    // clang-format on
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << c.builder << " column " << c.column);
        const auto obj = built(c.builder);
        const ColDef& col = obj->columnDef(c.column);
        EXPECT_EQ(col.ColName, u(c.colName));
        EXPECT_EQ(col.FieldType, QLatin1String(c.type));
        EXPECT_EQ(col.Length, c.length);
        EXPECT_EQ(col.MaxValue, QLatin1String(c.max));
        EXPECT_EQ(col.SmallNum, c.decimals);
        EXPECT_EQ(col.NaviNo, c.naviNo);
        EXPECT_EQ(col.ZeroPadCode, c.padded);
    }

    // The count 24 is twelve items in each of two breakdowns. A count of 0 states that a spelling
    // is absent: MIKOMI2A-2E writes ｺｰﾄﾞ in half width, MIKOMI20 writes コード in full width, and the
    // comparison does not widen them.
    struct Repeated {
        const char* builder;
        const char* colName;
        qint32 times;
    };
    // clang-format off
    const Repeated repeated[] = {
        {"LayoutH23_MIKOMI20_Kijun", "コード", 5}, {"LayoutH23_MIKOMI20_Kijun", "文言", 5}, {"LayoutH23_MIKOMI20_Hyojun", "率", 5},
        {"LayoutH23_MIKOMI2A_2E_Kijun", "ｺｰﾄﾞ", 24}, {"LayoutH23_MIKOMI2A_2E_Hyojun", "文言", 24},
        {"LayoutH23_MIKOMI2A_2E_CaseB_None", "率", 24}, {"LayoutH23_MIKOMI2A_2E_Kijun", "コード", 0},
        {"LayoutH23_RINCHI12_Kijun", "行1", 2}, {"LayoutH23_RINCHI12_Hyojun", "行4", 2},
        {"LayoutH23_RINCHI13_Hyojun", "ｺｰﾄﾞ", 24}, {"LayoutH23_RINCHI13_Hyojun", "地域名", 2},
        {"LayoutH23_RINCHI32_Kijun", "その他", 2}, {"LayoutH23_RINCHI32_Hyojun", "その他", 2},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "ｺｰﾄﾞ", 24}, {"LayoutH23_RINCHI3A_3C_Hyojun", "文言", 24},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "率", 24}, {"LayoutH23_RINCHI3A_3C_Hyojun", "スラッシュフラグ", 2},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "県コード", 2}, {"LayoutH23_RINCHI3A_3C_Hyojun", "市区町村コード", 2},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "街路", 2}, {"LayoutH23_RINCHI3A_3C_Hyojun", "交通・接近", 2},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "環境", 2}, {"LayoutH23_RINCHI3A_3C_Hyojun", "行政", 2},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "その他", 2}, {"LayoutH23_RINCHI3A_3C_Hyojun", "画地", 1},
        {"LayoutH23_RINCHI4_Kijun", "ｒ率", 3}, {"LayoutH23_RINCHI4_Kijun", "ｕ年", 2},
        {"LayoutH23_RINCHI4_Hyojun", "ｒ率", 2}, {"LayoutH23_RINCHI4_Hyojun", "ｕ年", 1},
    };
    // clang-format on
    for (const Repeated& r : repeated) {
        const auto obj = built(r.builder);
        qint32 times = 0;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k)
            times += obj->ColName(k) == u(r.colName);
        EXPECT_EQ(times, r.times) << r.builder << " " << r.colName;
    }
}

// Every row and basis of the second generation that names these layouts builds them, under the
// file name with its own basis letter only; the case-letter variants are built by no name.
TEST(MikomiRinchiH23Layouts, InitClassBuildsThemForEveryBasisOfTheirFileNames) {
    struct Case {
        // Names that share a layout: MIKOMI2A.TXT to MIKOMI2E.TXT all have to lead to the same
        // table, although variants with case letters exist beside it.
        std::vector<const char*> names;
        const char* kijun;   // for bases 1 and 3; nullptr where that layout is not among these
        const char* hyojun;  // for bases 2 and 4
        bool lettered;       // "c", "k" or "l" before the name
    };
    // clang-format off
    const Case cases[] = {
        {{"MIKOMI20.TXT"}, "LayoutH23_MIKOMI20_Kijun", "LayoutH23_MIKOMI20_Hyojun", false},
        {{"MIKOMI2A.TXT", "MIKOMI2B.TXT", "MIKOMI2C.TXT", "MIKOMI2D.TXT", "MIKOMI2E.TXT"},
         "LayoutH23_MIKOMI2A_2E_Kijun", "LayoutH23_MIKOMI2A_2E_Hyojun", false},
        {{"RINCHI11.TXT"}, "LayoutH23_RINCHI11_Kijun", "LayoutH23_RINCHI11_Hyojun", true},
        {{"RINCHI12.TXT"}, "LayoutH23_RINCHI12_Kijun", "LayoutH23_RINCHI12_Hyojun", true},
        {{"RINCHI13.TXT"}, nullptr, "LayoutH23_RINCHI13_Hyojun", true},
        {{"RINCHI32.TXT"}, "LayoutH23_RINCHI32_Kijun", "LayoutH23_RINCHI32_Hyojun", true},
        {{"RINCHI3A.TXT", "RINCHI3B.TXT", "RINCHI3C.TXT"}, nullptr, "LayoutH23_RINCHI3A_3C_Hyojun", true},
        {{"RINCHI4.TXT"}, "LayoutH23_RINCHI4_Kijun", "LayoutH23_RINCHI4_Hyojun", true},
    };
    // clang-format on
    const char letters[] = {'c', 'k', 'l', 'l'};
    for (const Case& c : cases) {
        for (const char* file : c.names) {
            for (qint32 basis = 1; basis <= 4; ++basis) {
                const char* builder = basis % 2 == 1 ? c.kijun : c.hyojun;
                // Leaves out the basis without judging it. Such a name is not expected to be
                // refused, its layout is merely none of those covered here.
                if (!builder)
                    continue;
                // The letter goes by the basis: c for 1, k for 2 and l for both 3 and 4.
                // RINCHI11.TXT under basis 2 becomes kRINCHI11.TXT, while the MIKOMI names stay
                // bare under all four.
                const QString own = c.lettered ? QString(QLatin1Char(letters[basis - 1])) + QLatin1String(file)
                                               : QString::fromLatin1(file);
                const auto reference = built(builder);
                clsUniFmt2011 obj;
                SCOPED_TRACE(testing::Message() << own.toStdString() << " basis " << basis);
                // Given with a folder, of which TextFileName() must keep nothing, and with start
                // column 4, which StartColNo() has to give back below.
                ASSERT_TRUE(obj.InitClass(basis, QStringLiteral("C:\\DATA\\") + own, 4));
                ASSERT_EQ(obj.DataCnt(), reference->DataCnt());
                // The count alone would not tell which layout was chosen, since both MIKOMI2A-2E
                // tables have 133 columns. Each column is therefore compared in all its members.
                for (qint32 k = 1; k <= obj.DataCnt(); ++k)
                    EXPECT_EQ(test::differingMembers(obj.columnDef(k), reference->columnDef(k)), QStringList()) << k;
                EXPECT_EQ(obj.TextFileName(), own);
                EXPECT_EQ(obj.StartColNo(), 4);
                // No variant's case letter is found after any of the names.
                for (const char* other : {"[事例ｂ]", "[事例ｃ]", "[事例ｄ]", "[事例ｅ]"}) {
                    for (qint32 k = 1; k <= obj.DataCnt(); ++k)
                        EXPECT_FALSE(obj.LongName(k).contains(u(other))) << k;
                }

                // Names of another basis letter, in other letter case or without their letter are
                // refused and keep the layout.
                QStringList refused = {own.toLower(), QStringLiteral("x") + own};
                // For kRINCHI11.TXT the refused names come to krinchi11.txt, xkRINCHI11.TXT,
                // RINCHI11.TXT, KRINCHI11.TXT, cRINCHI11.TXT and lRINCHI11.TXT.
                if (c.lettered) {
                    refused << QString::fromLatin1(file) << own.left(1).toUpper() + own.mid(1);
                    for (char letter : {'c', 'k', 'l'})
                        if (letter != letters[basis - 1])
                            refused << QString(QLatin1Char(letter)) + QLatin1String(file);
                } else {
                    // Names that go without a letter have to refuse one, even the letter that is
                    // right for the forest files under basis 2.
                    refused << QStringLiteral("k") + own;
                }
                for (const QString& name : refused) {
                    // The object still holds the layout chosen above, and the same object takes
                    // all the refused names in turn, so one refusal that disturbed it would also
                    // show in the checks after it.
                    EXPECT_FALSE(obj.InitClass(basis, name)) << name.toStdString();
                    EXPECT_EQ(obj.DataCnt(), reference->DataCnt());
                    EXPECT_EQ(obj.TextFileName(), own);
                }
            }
        }
    }
    // The name "l…" is the benchmark layout under basis 3 and the standard one under basis 4.
    clsUniFmt2011 obj;
    ASSERT_TRUE(obj.InitClass(3, QStringLiteral("lRINCHI11.TXT")));
    EXPECT_EQ(obj.DataCnt(), 85);
    // The object is used again on purpose: the shorter layout has to replace the longer one
    // completely, with 76 columns after 85.
    ASSERT_TRUE(obj.InitClass(4, QStringLiteral("lRINCHI11.TXT")));
    EXPECT_EQ(obj.DataCnt(), 76);
    // COLDATA77 existed in the layout before. Finding it now would mean that columns of that
    // layout were left over.
    EXPECT_EQ(obj.FieldName(QStringLiteral("COLDATA77")), QString());
}

// A line of each file in the Japanese code page, read through the layout of its basis: "H22"
// only under basis 2 and only for the forest main record, market texts and development works at
// their own counts; a line of another count fills what fits and leaves the rest.
TEST(MikomiRinchiH23Layouts, HandWrittenLinesReadWithTheirVersionByBasis) {
    // The file name and the basis choose the layout that reads, lineLayout the one that shapes the
    // line. Where the two differ, the case shows what happens to a line of the other basis.
    struct Case {
        const char* fileName;
        qint32 basis;
        const char* lineLayout;  // the layout the line was written with
        // Cut short or run over on purpose in some cases: 75 or 77 fields for a layout of 76
        // columns.
        qint32 fields;
        // 0 if the number of fields equals the number of columns and -3 if not. A result of -3
        // does not mean that nothing was stored: the fields that fit are still expected in their
        // columns.
        qint16 result;
        // Depends on the number of fields and not on who wrote the line: a kRINCHI12.TXT line
        // written with the Kijun layout has 16 fields as well and reads as "H22".
        const char* formatVer;
    };
    // clang-format off
    const Case cases[] = {
        {"MIKOMI20.TXT", 2, "LayoutH23_MIKOMI20_Hyojun", 32, 0, "H18"},
        {"MIKOMI20.TXT", 1, "LayoutH23_MIKOMI20_Kijun", 31, -3, "H18"},
        {"MIKOMI20.TXT", 3, "LayoutH23_MIKOMI20_Kijun", 33, -3, "H18"},
        {"MIKOMI2C.TXT", 4, "LayoutH23_MIKOMI2A_2E_Hyojun", 133, 0, "H18"},
        {"MIKOMI2A.TXT", 2, "LayoutH23_MIKOMI2A_2E_Hyojun", 132, -3, "H18"},
        {"MIKOMI2E.TXT", 1, "LayoutH23_MIKOMI2A_2E_Kijun", 134, -3, "H18"},
        {"kRINCHI11.TXT", 2, "LayoutH23_RINCHI11_Hyojun", 76, 0, "H22"},
        {"lRINCHI11.TXT", 4, "LayoutH23_RINCHI11_Hyojun", 76, 0, "H18"},
        {"kRINCHI11.TXT", 2, "LayoutH23_RINCHI11_Hyojun", 75, -3, "H18"},
        {"kRINCHI11.TXT", 2, "LayoutH23_RINCHI11_Hyojun", 77, -3, "H18"},
        {"cRINCHI11.TXT", 1, "LayoutH23_RINCHI11_Kijun", 85, 0, "H18"},
        {"cRINCHI11.TXT", 1, "LayoutH23_RINCHI11_Hyojun", 76, -3, "H18"},
        {"kRINCHI11.TXT", 2, "LayoutH23_RINCHI11_Kijun", 85, -3, "H18"},
        {"kRINCHI12.TXT", 2, "LayoutH23_RINCHI12_Hyojun", 16, 0, "H22"},
        {"kRINCHI12.TXT", 2, "LayoutH23_RINCHI12_Kijun", 16, 0, "H22"},
        {"lRINCHI12.TXT", 3, "LayoutH23_RINCHI12_Kijun", 16, 0, "H18"},
        {"lRINCHI12.TXT", 4, "LayoutH23_RINCHI12_Hyojun", 17, -3, "H18"},
        {"kRINCHI13.TXT", 2, "LayoutH23_RINCHI13_Hyojun", 106, 0, "H18"},
        {"lRINCHI13.TXT", 4, "LayoutH23_RINCHI13_Hyojun", 105, -3, "H18"},
        {"kRINCHI32.TXT", 2, "LayoutH23_RINCHI32_Hyojun", 37, 0, "H22"},
        {"kRINCHI32.TXT", 2, "LayoutH23_RINCHI32_Hyojun", 36, -3, "H18"},
        {"lRINCHI32.TXT", 3, "LayoutH23_RINCHI32_Kijun", 37, 0, "H18"},
        {"cRINCHI32.TXT", 1, "LayoutH23_RINCHI32_Kijun", 38, -3, "H18"},
        {"kRINCHI3B.TXT", 2, "LayoutH23_RINCHI3A_3C_Hyojun", 107, 0, "H18"},
        {"lRINCHI3C.TXT", 4, "LayoutH23_RINCHI3A_3C_Hyojun", 108, -3, "H18"},
        {"kRINCHI4.TXT", 2, "LayoutH23_RINCHI4_Hyojun", 28, 0, "H18"},
        {"kRINCHI4.TXT", 2, "LayoutH23_RINCHI4_Kijun", 38, -3, "H18"},
        {"cRINCHI4.TXT", 1, "LayoutH23_RINCHI4_Kijun", 38, 0, "H18"},
        {"lRINCHI4.TXT", 3, "LayoutH23_RINCHI4_Hyojun", 28, -3, "H18"},
    };
    // clang-format on
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis << ", " << c.fields << " fields of "
                                        << c.lineLayout);
        clsUniFmt2011 obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // Decides which fields are written in quotes. It is kept apart from obj, whose own columns
        // decide how the same fields are read.
        const auto line = built(c.lineLayout);
        // Without a layout each field would count as lying beyond the end and be written as text,
        // and the case would no longer test what it states.
        ASSERT_GT(line->DataCnt(), 0);
        // Texts quoted ("東町" in column 4, "t" and the column number elsewhere), numbers bare.
        auto textField = [&](qint32 k) { return k > line->DataCnt() || line->columnDef(k).isText(); };
        QStringList fields;
        for (qint32 k = 1; k <= c.fields; ++k) {
            // Column 4 carries Japanese characters, so that a wrong code page would show. A field
            // beyond the layout is written as text: field 17 of a layout of 16 columns becomes
            // "t17".
            const QString value = k == 4 ? u("東町") : textField(k) ? QStringLiteral("t%1").arg(k) : QString::number(k);
            fields << (textField(k) ? QLatin1Char('"') + value + QLatin1Char('"') : value);
        }
        const QString path = dir.filePath(QString::fromLatin1(c.fileName));
        // The fields are joined by vertical bars and end with CR LF. The line end is ASCII and can
        // be added after the encoding.
        test::writeFile(path, cp932::encode(fields.join(QLatin1Char('|'))) + "\r\n");
        // Marks all columns beforehand, so that those the read has stored can be told from those
        // it has left alone when the line is short.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, QStringLiteral("kept"));
        ASSERT_TRUE(obj.FileReadOpenText(path));
        EXPECT_EQ(obj.FileReadEx(false), c.result);
        EXPECT_EQ(obj.FormatVer(), QString::fromLatin1(c.formatVer));
        // Column 4 is compared here and left out of the loop below, as it holds neither the
        // numbered text nor a number.
        EXPECT_EQ(obj.COLDATA(4), QVariant(u("東町")));
        for (qint32 k = 1; k <= obj.DataCnt(); ++k) {
            // The line's column says how the field was written, obj's column how it is read.
            // Column 9 of RINCHI4 is a number in one basis and a text in the other: a quoted "t9"
            // read as a number gives 0, a bare 9 read as a text gives "9". Columns past the last
            // field keep their mark.
            QVariant expected = QStringLiteral("kept");
            if (k <= c.fields && k != 4) {
                const QString field = textField(k) ? QStringLiteral("t%1").arg(k) : QString::number(k);
                // A number column takes the field's leading number, 0 for a text.
                expected = obj.columnDef(k).isText() ? QVariant(field) : QVariant(textField(k) ? 0.0 : double(k));
            }
            if (k != 4) {
                EXPECT_EQ(obj.COLDATA(k), expected) << k;
            }
        }
        // The file has to be closed before the next case, because several cases write to the same
        // path, kRINCHI11.TXT among them.
        obj.FileCloseText();
    }
}

// What a record of these layouts writes: codes padded in quotes, texts cut at twice their length in
// bytes, unsigned numbers never below 0, signed ones with their sign.
TEST(MikomiRinchiH23Layouts, RecordsWriteAsTheirColumnsSay) {
    // Each case puts one value into an otherwise cleared record and states the one field that has
    // to come of it.
    struct Case {
        const char* fileName;
        qint32 basis;
        qint32 column;
        QVariant value;
        // A null pointer states that the value has to be refused. An empty text is something else:
        // it is written as a pair of quotes.
        const char* field;  // as written, UTF-8
    };
    // Two characters longer than the wording column of 28 allows, so the last 評価 has to go. In the
    // Japanese code page the 28 characters left take 56 bytes, twice the column's length.
    const QString longWording = u("評価").repeated(15);   // 30 characters
    const QString longReason = u("あ").repeated(130);      // 130 characters
    // One character over the length of 200, the smallest excess that has to be cut; longNote does
    // the same for a length of 160.
    const QString longForecast = u("予").repeated(201);    // 201 characters
    const QString longNote = u("や").repeated(161);        // 161 characters
    const std::string cut28 = u("評価").repeated(14).toStdString();
    const std::string cut126 = u("あ").repeated(126).toStdString();
    const std::string cut200 = u("予").repeated(200).toStdString();
    const std::string cut160 = u("や").repeated(160).toStdString();
    // The cases keep only the c_str() pointers of these strings, so the strings need names and
    // have to live as long as the table; pointers into temporaries would dangle.
    const std::string quoted28 = "\"" + cut28 + "\"";
    const std::string quoted126 = "\"" + cut126 + "\"";
    const std::string quoted200 = "\"" + cut200 + "\"";
    const std::string quoted160 = "\"" + cut160 + "\"";
    // clang-format off
    const Case cases[] = {
        {"MIKOMI20.TXT", 1, 5, 1, "\"01\""},
        {"MIKOMI20.TXT", 1, 12, 7, "\"0007\""},
        {"MIKOMI20.TXT", 2, 9, -2.5, "-2.5"},
        {"MIKOMI20.TXT", 2, 32, -5, nullptr},
        {"MIKOMI20.TXT", 2, 13, longWording, quoted28.c_str()},
        {"MIKOMI20.TXT", 2, 28, longReason, quoted126.c_str()},
        {"MIKOMI2B.TXT", 3, 5, 3, "\"03\""},
        {"MIKOMI2B.TXT", 3, 98, 12, "\"0012\""},
        {"MIKOMI2B.TXT", 4, 42, -100, nullptr},
        {"MIKOMI2B.TXT", 4, 44, -1.5, nullptr},
        {"MIKOMI2B.TXT", 4, 53, -0.25, "-0.25"},
        {"MIKOMI2B.TXT", 4, 112, -3.5, "-3.5"},
        {"MIKOMI2B.TXT", 4, 48, QString(), "\"\""},
        {"cRINCHI11.TXT", 1, 7, 1, "\"01\""},
        {"cRINCHI11.TXT", 1, 8, 7, "\"007\""},
        {"cRINCHI11.TXT", 1, 12, 42, "\"00042\""},
        {"cRINCHI11.TXT", 1, 10, 5, "\"05\""},
        {"cRINCHI11.TXT", 1, 83, QStringLiteral("03"), "\"03\""},   // written as text, not as a code
        {"cRINCHI11.TXT", 1, 84, QStringLiteral("3"), "\"03\""},
        {"cRINCHI11.TXT", 1, 72, longForecast, quoted200.c_str()},
        {"kRINCHI11.TXT", 2, 19, -1.0, nullptr},
        {"kRINCHI11.TXT", 2, 25, 12.5, "12.5"},
        {"kRINCHI12.TXT", 2, 5, 3, "\"03\""},
        {"kRINCHI12.TXT", 2, 9, u("一行目\r\n二行目\t"), "\"一行目二行目\""},
        {"lRINCHI12.TXT", 3, 6, -1, nullptr},
        {"kRINCHI13.TXT", 2, 15, -1.5, nullptr},
        {"kRINCHI13.TXT", 2, 103, -1.5, "-1.5"},
        {"kRINCHI13.TXT", 2, 25, 12, "\"0012\""},
        {"kRINCHI13.TXT", 2, 10, 1201, "\"01201\""},
        {"kRINCHI13.TXT", 2, 14, 0, "0"},
        {"lRINCHI32.TXT", 3, 22, 99999, "99999"},
        {"lRINCHI32.TXT", 4, 31, 12.5, "12.5"},
        {"lRINCHI32.TXT", 4, 9, -1, nullptr},
        {"lRINCHI32.TXT", 4, 2, 1, "\"01\""},
        {"kRINCHI3A.TXT", 2, 31, 12, "\"0012\""},
        {"kRINCHI3A.TXT", 2, 16, QString(), "\"\""},
        {"kRINCHI3A.TXT", 2, 24, -1.25, "-1.25"},
        {"kRINCHI3A.TXT", 2, 14, -2, nullptr},
        {"kRINCHI3A.TXT", 2, 33, -2, "-2"},
        {"kRINCHI3A.TXT", 2, 9, QStringLiteral("12"), "\"12\""},
        {"cRINCHI4.TXT", 1, 33, -100, nullptr},
        {"cRINCHI4.TXT", 1, 28, 1, "\"1\""},
        {"cRINCHI4.TXT", 1, 27, longNote, quoted160.c_str()},
        {"kRINCHI4.TXT", 2, 9, 2, "\"2\""},
        {"kRINCHI4.TXT", 2, 28, longNote, quoted160.c_str()},
    };
    // clang-format on
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis << " column " << c.column);
        clsUniFmt2011 obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // Empties the record before the store, so that a refusal can only be due to the value
        // under test.
        obj.ClearData();
        obj.setCOLDATA(c.column, c.value);
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        // The same path serves all the cases, and the file is read below as a single record, so
        // opening it has to begin a new file.
        ASSERT_TRUE(obj.FileWriteOpenText(path, true));
        if (!c.field) {  // a negative number where the column has no sign: refused, not written as 0
            EXPECT_EQ(obj.FileWrite(true), -1);
            // The return value alone does not say what was wrong. The refused column has to be the
            // one that was set, not merely some column.
            EXPECT_EQ(obj.RefusedColumn(), c.column);
            // The refused case leaves the loop body early and has to close the file itself, before
            // the next case opens the same path.
            obj.FileCloseText();
            continue;
        }
        EXPECT_EQ(obj.FileWrite(true), 0);
        obj.FileCloseText();
        // Read only after the file has been closed, so that no part of the record is still waiting
        // in a buffer.
        const QByteArray bytes = test::readFile(path);
        // The line end is checked and then cut off before the split. It would otherwise cling to
        // the last field, which a case tests: column 28 of kRINCHI4.TXT is the last of its 28.
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        const QStringList fields = cp932::decode(bytes.chopped(2)).split(QLatin1Char('|'));
        // Even with one value set, each column has to yield a field. The exact count also makes
        // the index in the next line valid.
        ASSERT_EQ(fields.size(), obj.DataCnt());
        // Columns count from 1 and the list from 0, hence the 1 taken off.
        EXPECT_EQ(fields[c.column - 1], u(c.field));
    }
}

// On a default grid exactly the columns with a code list are painted.
TEST(MikomiRinchiH23Layouts, TheGridPaintsTheCodeListColumns) {
    // Red is in the lowest byte and blue in the highest: 225 + 226 * 256 + 253 * 65536 = 16638689.
    constexpr quint32 kCodeListColor = 16638689;  // RGB(225, 226, 253)
    constexpr quint32 kWhite = 16777215;
    struct Case {
        const char* builder;
        // For MIKOMI20 the six are column 5 and the five item codes 12, 15, 18, 21 and 24.
        qint32 painted;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_MIKOMI20_Kijun", 6}, {"LayoutH23_MIKOMI20_Hyojun", 6}, {"LayoutH23_MIKOMI2A_2E_Kijun", 39},
        {"LayoutH23_MIKOMI2A_2E_CaseB_None", 39}, {"LayoutH23_RINCHI11_Kijun", 30}, {"LayoutH23_RINCHI11_Hyojun", 28},
        {"LayoutH23_RINCHI12_Hyojun", 1}, {"LayoutH23_RINCHI13_Hyojun", 25}, {"LayoutH23_RINCHI32_Kijun", 1},
        {"LayoutH23_RINCHI3A_3C_Hyojun", 25}, {"LayoutH23_RINCHI4_Kijun", 1}, {"LayoutH23_RINCHI4_Hyojun", 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        // Set before InitSpread, which places the layout from this column on: layout column k
        // becomes grid column k + 2, and the grid has two columns more than the layout.
        obj->setStartColNo(3);
        // Declared before spd, which is handed a reference to it, so the grid is destroyed after
        // the object that works on it.
        GridModel grid;
        ClaSpread spd;
        spd.StartObject(grid);
        ASSERT_TRUE(obj->InitSpread(spd));
        // The colours are asked for in row 1, so the grid has to have that row first.
        grid.setMaxRows(1);
        ASSERT_EQ(grid.MaxCols(), obj->DataCnt() + 2);
        qint32 painted = 0;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            // The layout says which columns should be painted and the grid which are. The running
            // count, compared with the stated number afterwards, keeps the two from agreeing on a
            // wrong set of another size.
            const bool listed = obj->columnDef(k).NaviNo != 0;
            painted += listed;
            EXPECT_EQ(grid.cellBackColor(k + 2, 1), listed ? kCodeListColor : kWhite) << k;
        }
        EXPECT_EQ(painted, c.painted);
    }
    // The ranges the number cells take.
    struct Range {
        const char* builder;
        qint32 column;
        // The limits are compared as text, so the decimals count as well: "99.99" is expected and
        // not merely an equal number.
        const char* min;
        const char* max;
        qint32 decimals;
    };
    const Range ranges[] = {
        {"LayoutH23_MIKOMI2A_2E_Kijun", 53, "-99.99", "99.99", 2},
        {"LayoutH23_MIKOMI2A_2E_Kijun", 16, "0", "99999999.99", 2},
        {"LayoutH23_RINCHI11_Kijun", 19, "0", "999999999999", 0},
        {"LayoutH23_RINCHI3A_3C_Hyojun", 24, "-99.99", "99.99", 2},
        {"LayoutH23_RINCHI13_Hyojun", 18, "0", "999.9", 1},
    };
    for (const Range& r : ranges) {
        const auto obj = built(r.builder);
        obj->setStartColNo(3);
        GridModel grid;
        ClaSpread spd;
        spd.StartObject(grid);
        ASSERT_TRUE(obj->InitSpread(spd));
        // No rows are set in this loop, and the cell type is asked for with row -1 instead of a
        // row's number. Layout column 53 is grid column 55 here because of the start column.
        const GridCellType& cell = grid.cellType(r.column + 2, -1);
        EXPECT_EQ(cell.kind, GridCellKind::Float) << r.builder << " " << r.column;
        EXPECT_EQ(cell.minText, QLatin1String(r.min)) << r.builder << " " << r.column;
        EXPECT_EQ(cell.maxText, QLatin1String(r.max)) << r.builder << " " << r.column;
        EXPECT_EQ(cell.decimals, r.decimals) << r.builder << " " << r.column;
    }
}

// EraseRin takes the forest mark out of exactly the area-name columns of each forest file.
TEST(MikomiRinchiH23Layouts, EraseRinClearsTheAreaNamesOfTheForestFiles) {
    struct Case {
        const char* fileName;
        qint32 basis;
        // All the columns that have to change. The empty lists of the MIKOMI files state that
        // EraseRin has to leave those records as they were.
        std::vector<qint32> areaNames;
    };
    // clang-format off
    const Case cases[] = {
        {"cRINCHI11.TXT", 1, {4, 9}}, {"kRINCHI11.TXT", 2, {4, 9}}, {"lRINCHI11.TXT", 4, {4, 9}},
        {"lRINCHI12.TXT", 3, {4}}, {"kRINCHI12.TXT", 2, {4}}, {"kRINCHI13.TXT", 2, {4, 11}},
        {"cRINCHI32.TXT", 1, {4}}, {"lRINCHI32.TXT", 4, {4}}, {"kRINCHI3C.TXT", 2, {4}},
        {"lRINCHI4.TXT", 3, {4}}, {"kRINCHI4.TXT", 2, {4}},
        {"MIKOMI20.TXT", 1, {}}, {"MIKOMI2D.TXT", 2, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        clsUniFmt2011 obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // Fills every column, numbers included, so that a change outside the area names would
        // show. The text has the mark in half-width and in full-width brackets, and also a 林
        // within 山林, which has to stay: only 山林地区 may remain.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, u("山林(林)地区（林）"));
        obj.EraseRin();
        std::vector<qint32> cleared;
        for (qint32 k = 1; k <= obj.DataCnt(); ++k) {
            // Only the fully cleaned text counts as cleared. If just one of the two marks were
            // taken out, the column would go to the other branch and fail there, since it no
            // longer holds the original text.
            if (obj.COLDATA(k) == QVariant(u("山林地区"))) {
                cleared.push_back(k);
                // Ties the cleared columns to their short name, so that a list of numbers that no
                // longer fits the layout is noticed.
                EXPECT_EQ(obj.ColName(k), u("地域名")) << k;
            } else {
                EXPECT_EQ(obj.COLDATA(k), QVariant(u("山林(林)地区（林）"))) << k;
            }
        }
        EXPECT_EQ(cleared, c.areaNames);
    }
}

}  // namespace
