// The second generation's forest-land layouts of the comparison price (xRINCHI20, xRINCHI2A-2E),
// the deduction method (xRINCHI31, xRINCHI3A-3C) and the benchmark land's notice-price basis and
// review (xRINCHI13), with the case-letter variants that only their names build.

#include "core/exchange/UniFmtLayout.h"
#include "core/exchange/UniFmtTables.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/exchange/layouts/Layouts.h"
#include "core/platform/text/Cp932.h"
#include "core/platform/text/StrConv.h"

#include "ExchangeTestSupport.h"
#include "support/TestFiles.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace pel;

namespace {

// Pairs a layout builder's registered name with the number of columns it must yield. The first two
// tests run over all of kBuilders, so a builder added there comes under both without further code.
struct Builder {
    const char* name;
    // Expected DataCnt. The bases can differ within one file kind: the xRINCHI31 layouts have 128
    // columns for Kijun and 125 for Hyojun.
    qint32 columns;
};
// clang-format off
const Builder kBuilders[] = {
    {"LayoutH23_RINCHI13_Kijun", 108},
    {"LayoutH23_RINCHI31_Kijun", 128},         {"LayoutH23_RINCHI31_Hyojun", 125},
    {"LayoutH23_RINCHI3A_3C_Kijun", 107},      {"LayoutH23_RINCHI3A_3C_CaseC_None", 107},
    {"LayoutH23_RINCHI20_Kijun", 40},          {"LayoutH23_RINCHI20_Hyojun", 40},
    {"LayoutH23_RINCHI2A_2E_Kijun", 135},      {"LayoutH23_RINCHI2A_2E_Hyojun", 129},
    {"LayoutH23_RINCHI2A_2E_CaseB_None", 129}, {"LayoutH23_RINCHI2A_2E_CaseC_None", 129},
    {"LayoutH23_RINCHI2A_2E_CaseD_None", 129}, {"LayoutH23_RINCHI2A_2E_CaseE_None", 129},
};
// clang-format on

QString u(const char* utf8) {
    // The Japanese literals in the expectations are UTF-8 bytes and have to be decoded before they
    // meet a QString. Reading them as Latin-1, as is done for the ASCII builder names, would turn
    // them into other characters and no comparison would match.
    return QString::fromUtf8(utf8);
}

// An object holding the builder's layout, or an empty one when no such builder is registered.
constexpr auto built = &test::builtLayout<clsUniFmt2011>;

// first, first + step, … up to last.
std::vector<qint32> every(qint32 first, qint32 last, qint32 step = 1) {
    // The last value is included when the step lands on it: every(25, 58, 3) gives 25, 28, … 58,
    // which is twelve columns. A first above last gives an empty list. The step has to be
    // positive, or the loop does not reach its end.
    std::vector<qint32> out;
    for (qint32 k = first; k <= last; k += step)
        out.push_back(k);
    return out;
}

// Merges column lists into one ascending list. The parts can be given in any order, since the sort
// at the end brings them into the order in which the tests collect columns from a layout.
// Duplicates are kept, so parts that overlap would make a list no layout can match; keep them
// disjoint.
std::vector<qint32> join(std::initializer_list<std::vector<qint32>> parts) {
    std::vector<qint32> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    std::sort(out.begin(), out.end());
    return out;
}

// A linear search, so the list need not be sorted. EraseRin's test uses it to split the columns
// into area names and the rest.
bool contains(const std::vector<qint32>& columns, qint32 k) {
    return std::find(columns.begin(), columns.end(), k) != columns.end();
}

// Checks registration, a repeated build, the column count and the way the short names derive from
// the long ones, builder by builder. The ASSERT macros leave the whole test at the first failure,
// so a missing builder also hides the results of those after it in the table.
TEST(ForestComparisonAndDeductionLayouts, RegisteredWithTheirCountFieldNamesAndLongNamesUniqueOnceWidened) {
    // The registered names are gathered once into a set, so the loop below needs one look-up for
    // each builder instead of a walk over the registry.
    QSet<QString> carried;
    for (const layouts::NamedLayout& layout : layouts::carriedLayouts())
        carried.insert(QString::fromLatin1(layout.name));
    // Captures the text inside the closing bracket pair. The inner class excludes both bracket
    // characters and the pattern is anchored at the end, so "[a][b]" gives b and not "a][b". A
    // name with anything after its last bracket does not match at all.
    static const QRegularExpression lastBracket(QStringLiteral("\\[([^\\[\\]]*)\\]$"));
    for (const Builder& b : kBuilders) {
        SCOPED_TRACE(b.name);
        // An unknown name gives an empty object from built, and a loop up to its DataCnt would
        // have nothing to compare. Checking the registration first makes such a name show up as a
        // failure of its own.
        EXPECT_TRUE(carried.contains(QString::fromLatin1(b.name)));
        const auto obj = built(b.name);
        // The optional is dereferenced in the next statement, which is undefined when it holds no
        // value, so this has to be an ASSERT and not an EXPECT.
        ASSERT_TRUE(layoutBuilder(QString::fromLatin1(b.name)).has_value());
        // A second build replaces the first.
        obj->BuildLayout(*layoutBuilder(QString::fromLatin1(b.name)));
        // Runs after the second build on the same object, with the expected count passed in.
        // Columns appended instead of replaced would give 80 where xRINCHI20 has 40.
        test::expectCarriedLayout(*obj, b.name, b.columns);
        // Columns are numbered from 1 and DataCnt is the last valid number, so the loops over a
        // layout in these tests include their upper bound.
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            const ColDef& col = obj->columnDef(k);
            // The short name and the caption are the long name's last bracket in every column.
            const QRegularExpressionMatch m = lastBracket.match(col.LongName);
            // The captured group below means something only after a match, hence the ASSERT.
            // Together with the pattern, the leading bracket requires a long name to begin and end
            // with a bracketed group.
            ASSERT_TRUE(m.hasMatch() && col.LongName.startsWith(QLatin1Char('['))) << k;
            // For a long name ending in "[地域名]" the short name has to be 地域名. The comparison is
            // exact, so a half-width and a full-width spelling of the same word count as different
            // here.
            EXPECT_EQ(col.ColName, m.captured(1)) << k;
            EXPECT_EQ(col.HeaderCaption, col.ColName) << k;
        }
    }
}

// Texts: sign 2, no range, no decimals. Numbers: no length, code list or padding; the maximum
// carries the decimals; the minimum is "0" unsigned and the negated maximum signed. A code list
// always comes with padding; the second length copies the first.
TEST(ForestComparisonAndDeductionLayouts, EveryColumnKeepsTheRulesOfItsKind) {
    // Accepts 999 and 999.9, and rejects 1000, .9 and a point with no digit after it. The pattern
    // is static so that it is compiled once and not again for each builder.
    static const QRegularExpression nines(QStringLiteral("^9+(\\.9+)?$"));
    for (const Builder& b : kBuilders) {
        const auto obj = built(b.name);
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            // Both the builder and the column go into the trace because the expectations below
            // carry no message about where they failed.
            SCOPED_TRACE(testing::Message() << b.name << " column " << k);
            const ColDef& col = obj->columnDef(k);
            EXPECT_EQ(col.Length2, col.Length);
            // The rule runs one way: a column on a code list must be padded, but a padded column
            // need not be on a list. Columns 2 and 3 of xRINCHI20, for instance, are padded and
            // have no list.
            if (col.NaviNo != 0) {
                EXPECT_TRUE(col.ZeroPadCode);
            }
            // Text columns are finished inside this branch. The continue at its end keeps them
            // from the number checks below, which demand a length of 0 and a maximum made of
            // nines.
            if (col.isText()) {
                EXPECT_EQ(col.FieldType, QStringLiteral("String"));
                EXPECT_EQ(col.SignMode, 2);
                EXPECT_GT(col.Length, 0);
                EXPECT_EQ(col.MaxValue, QString());
                EXPECT_EQ(col.MinValue, QString());
                EXPECT_EQ(col.SmallNum, 0);
                continue;
            }
            EXPECT_TRUE(QStringList({QStringLiteral("Integer"), QStringLiteral("Long"), QStringLiteral("Currency")})
                            .contains(col.FieldType));
            EXPECT_EQ(col.Length, 0);
            EXPECT_EQ(col.NaviNo, 0);
            EXPECT_FALSE(col.ZeroPadCode);
            EXPECT_TRUE(nines.match(col.MaxValue).hasMatch()) << col.MaxValue.toStdString();
            // The digits after the point are counted from the text of the maximum: "9.9999" has
            // six characters with the point at index 1, so 6 - 1 - 1 = 4 decimals. Without a point
            // indexOf returns -1, and the conditional gives 0 instead of counting from there.
            const qsizetype point = col.MaxValue.indexOf(QLatin1Char('.'));
            EXPECT_EQ(point < 0 ? 0 : col.MaxValue.size() - point - 1, col.SmallNum);
            // Decimals require Currency, but a Currency column without decimals would pass, since
            // the reverse is not asserted.
            if (col.SmallNum > 0) {
                EXPECT_EQ(col.FieldType, QStringLiteral("Currency"));
            }
            // The expected minimum below is chosen by this value, and anything but 1 would be
            // treated as unsigned. Stopping here keeps a wrong sign mode from appearing as a wrong
            // minimum.
            ASSERT_TRUE(col.SignMode == 0 || col.SignMode == 1);
            // A signed column with the maximum 99.99 must have the minimum -99.99, and an unsigned
            // one with the same maximum must have 0. Both are compared as text, so "0.00" would
            // not pass for "0".
            EXPECT_EQ(col.MinValue, col.SignMode == 1 ? QLatin1Char('-') + col.MaxValue : QStringLiteral("0"));
        }
    }
}

// Which columns are padded, signed and on a code list, as the layouts' descriptions state them.
TEST(ForestComparisonAndDeductionLayouts, PaddedSignedAndListedColumnsAsStated) {
    using CodeLists = std::map<qint32, qint32>;
    // Returns the given map with the listed columns set to one code list. The map is taken by
    // value, so a base such as useClass stays unchanged and can serve several layouts. Calls nest:
    // the inner call marks the first breakdown and the outer one adds the second. A column already
    // in the map gets the new number.
    const auto onList = [](CodeLists lists, const std::vector<qint32>& columns, qint32 list) {
        for (qint32 k : columns)
            lists[k] = list;
        return lists;
    };
    // Column 5 is on list 3 in all the layouts compared here, so each expected map starts from
    // this entry or, for the comparison price, repeats it.
    const CodeLists useClass = {{5, 3}};

    // The notice-price basis: two blocks of twelve detail items from columns 25 and 66.
    const std::vector<qint32> rinchi13Codes = join({every(25, 58, 3), every(66, 99, 3)});
    // The step of 3 picks the code column of each detail item, the first of its code, text and
    // rate. From 25 to 58 and from 66 to 99 that makes twelve items each, the first block on list
    // 1400 and the second on 1500.
    const CodeLists rinchi13Lists = onList(onList(useClass, every(25, 58, 3), 1400), every(66, 99, 3), 1500);
    // The deduction method: detail items from columns 35 and 89; the benchmark land closes with
    // two padded one-character classes.
    const std::vector<qint32> rinchi31Padded = join({{2, 3, 5, 7, 8, 73, 75, 80}, every(35, 68, 3), every(89, 122, 3)});
    // The rate is the third column of an item, two after its code: the codes 35 to 68 give the
    // signed columns 37 to 70, and 89 to 122 give 91 to 124. The unbroken runs 29 to 34 and 84 to
    // 88 are the signed columns just before the two breakdowns.
    const std::vector<qint32> rinchi31Signed = join({every(29, 34), every(37, 70, 3), every(84, 88), every(91, 124, 3)});
    const CodeLists rinchi31Lists = onList(onList(useClass, every(35, 68, 3), 1400), every(89, 122, 3), 1500);
    // One case of the deduction method: item k of ⑬ in columns 28 + 3k to 30 + 3k, of ⑭ in 69 + 3k to 71 + 3k.
    const std::vector<qint32> rinchi3aPadded = join({{2, 3, 5, 7, 8, 11, 12, 16, 19}, every(31, 64, 3), every(72, 105, 3)});
    // With k = 1 the formulas above give 31 to 33 and 72 to 74, with k = 12 they give 64 to 66 and
    // 105 to 107. The last rate is thus the layout's last column. Six signed columns stand before
    // the first breakdown and five before the second.
    const std::vector<qint32> rinchi3aSigned = join({{24}, every(25, 30), every(33, 66, 3), every(67, 71), every(74, 107, 3)});
    const CodeLists rinchi3aLists = onList(onList(useClass, every(31, 64, 3), 1400), every(72, 105, 3), 1500);
    // The summary: seven detail items, item n in columns 11 + 3n to 13 + 3n.
    const std::vector<qint32> rinchi20Padded = join({{2, 3, 5, 7, 8}, every(14, 32, 3)});
    // For n = 1 the item lies in columns 14 to 16 and for n = 7 in 32 to 34, so the rates run from
    // 16 to 34. The signed columns 9 to 13 come straight before the first item.
    const std::vector<qint32> rinchi20Signed = join({every(9, 13), every(16, 34, 3)});
    const CodeLists rinchi20Lists = onList(useClass, every(14, 32, 3), 1400);
    // One case of the comparison price: item k of ウ in columns 50 + 3k to 52 + 3k, of エ in 91 + 3k
    // to 93 + 3k; padded are the coded columns, the number columns, 交通施設 and the slash flag.
    CodeLists rinchi2Lists = {{5, 3},  {17, 4},  {18, 7},  {19, 22}, {21, 8},  {22, 10}, {23, 7},  {24, 11},
                              {27, 15}, {28, 41}, {29, 17}, {30, 23}, {31, 24}, {32, 25}, {33, 25}, {34, 25}};
    // Adds the 24 code columns of the two breakdowns to the 16 entries above, which makes 40
    // listed columns. The Hyojun layout and the case variants are compared with this map as it
    // stands.
    rinchi2Lists = onList(onList(rinchi2Lists, every(53, 86, 3), 1400), every(94, 127, 3), 1500);
    // Columns 132, 133 and 135 lie past the 129 columns of the Hyojun layout, so their lists
    // belong to the Kijun expectation alone. Putting them into the shared map would fail the other
    // five layouts.
    const CodeLists rinchi2KijunLists = onList(onList(onList(rinchi2Lists, {132}, 7), {133}, 76), {135}, 28);
    // Derives the padded columns from the code lists, because a listed column is always padded,
    // and starts with the eight that are padded without a list. None of the eight is a key of the
    // maps passed in, so nothing comes out twice: 8 + 40 = 48 columns for Hyojun and 51 for Kijun.
    // The sort is needed because the map's keys are appended behind the eight.
    const auto padded = [](const CodeLists& lists) {
        std::vector<qint32> out = {2, 3, 7, 8, 11, 12, 25, 42};
        for (const auto& [k, list] : lists)
            out.push_back(k);
        std::sort(out.begin(), out.end());
        return out;
    };
    // Item k has its rate in column 52 + 3k or 93 + 3k, which gives 55 to 88 and 96 to 129. The
    // runs 48 to 52 and 89 to 93 are the signed columns in front of the two breakdowns.
    const std::vector<qint32> rinchi2Signed = join({{47}, every(48, 52), every(55, 88, 3), every(89, 93), every(96, 129, 3)});

    // What one builder must yield, stated in full: a column left out of a list is thereby claimed
    // to be unpadded, not signed or on no code list.
    struct Case {
        const char* builder;
        std::vector<qint32> padded;
        std::vector<qint32> signedColumns;
        CodeLists codeLists;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_RINCHI13_Kijun", join({{2, 3, 5, 7, 8, 9, 10, 12, 17, 107, 108}, rinchi13Codes}),
         join({every(20, 24), every(27, 60, 3), every(61, 65), every(68, 101, 3), {103}}), rinchi13Lists},
        {"LayoutH23_RINCHI31_Kijun", join({rinchi31Padded, {126, 128}}), rinchi31Signed, rinchi31Lists},
        {"LayoutH23_RINCHI31_Hyojun", rinchi31Padded, rinchi31Signed, rinchi31Lists},
        {"LayoutH23_RINCHI3A_3C_Kijun", rinchi3aPadded, rinchi3aSigned, rinchi3aLists},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", rinchi3aPadded, rinchi3aSigned, rinchi3aLists},
        {"LayoutH23_RINCHI20_Kijun", rinchi20Padded, rinchi20Signed, rinchi20Lists},
        {"LayoutH23_RINCHI20_Hyojun", rinchi20Padded, rinchi20Signed, rinchi20Lists},
        {"LayoutH23_RINCHI2A_2E_Kijun", padded(rinchi2KijunLists), rinchi2Signed, rinchi2KijunLists},
        {"LayoutH23_RINCHI2A_2E_Hyojun", padded(rinchi2Lists), rinchi2Signed, rinchi2Lists},
        {"LayoutH23_RINCHI2A_2E_CaseB_None", padded(rinchi2Lists), rinchi2Signed, rinchi2Lists},
        {"LayoutH23_RINCHI2A_2E_CaseC_None", padded(rinchi2Lists), rinchi2Signed, rinchi2Lists},
        {"LayoutH23_RINCHI2A_2E_CaseD_None", padded(rinchi2Lists), rinchi2Signed, rinchi2Lists},
        {"LayoutH23_RINCHI2A_2E_CaseE_None", padded(rinchi2Lists), rinchi2Signed, rinchi2Lists},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        // Filled in ascending column order, the order of the expected lists, so a plain vector
        // comparison is enough. It fails for a missing column as well as for one too many.
        std::vector<qint32> paddedColumns, signedColumns;
        CodeLists codeLists;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            const ColDef& col = obj->columnDef(k);
            if (col.ZeroPadCode)
                paddedColumns.push_back(k);
            // Compared with 1 and not merely with "not 0", because text columns carry sign mode 2
            // and would otherwise all be collected as signed.
            if (col.SignMode == 1)
                signedColumns.push_back(k);
            if (col.NaviNo != 0)
                codeLists[k] = col.NaviNo;
        }
        EXPECT_EQ(paddedColumns, c.padded);
        EXPECT_EQ(signedColumns, c.signedColumns);
        // Compares the column numbers and the list numbers in one step, so a column on the wrong
        // list fails just like one on no list.
        EXPECT_EQ(codeLists, c.codeLists);
    }
}

// The cells the descriptions single out: type, length, range and decimals.
TEST(ForestComparisonAndDeductionLayouts, StatedCellsAsWritten) {
    // One column spelled out. For a text the length counts and the range is empty; for a number
    // the length is 0 and the range and decimals count. The range is kept as text because the
    // column definition holds it that way, so "999.9" has to match character by character.
    struct Cell {
        const char* builder;
        qint32 column;
        const char* type;
        qint32 length;
        const char* min;
        const char* max;
        qint32 decimals;
    };
    // clang-format off
    const Cell cells[] = {
        {"LayoutH23_RINCHI13_Kijun", 10, "String", 5, "", "", 0},
        {"LayoutH23_RINCHI13_Kijun", 14, "Long", 0, "0", "999999999", 0},
        {"LayoutH23_RINCHI13_Kijun", 15, "Currency", 0, "0", "999.9", 1},
        {"LayoutH23_RINCHI13_Kijun", 18, "Currency", 0, "0", "999.9", 1},
        {"LayoutH23_RINCHI13_Kijun", 103, "Currency", 0, "-999.9", "999.9", 1},
        {"LayoutH23_RINCHI13_Kijun", 104, "String", 124, "", "", 0},
        {"LayoutH23_RINCHI13_Kijun", 106, "String", 124, "", "", 0},
        {"LayoutH23_RINCHI13_Kijun", 108, "String", 1, "", "", 0},
        {"LayoutH23_RINCHI31_Kijun", 3, "String", 3, "", "", 0},
        {"LayoutH23_RINCHI31_Kijun", 73, "String", 5, "", "", 0},
        {"LayoutH23_RINCHI31_Kijun", 10, "Currency", 0, "0", "999.9", 1},
        {"LayoutH23_RINCHI31_Kijun", 21, "Currency", 0, "0", "9.9999", 4},
        {"LayoutH23_RINCHI31_Kijun", 27, "Currency", 0, "0", "999.9", 1},
        {"LayoutH23_RINCHI31_Kijun", 71, "Currency", 0, "0", "999.9", 1},
        {"LayoutH23_RINCHI31_Kijun", 81, "Currency", 0, "0", "999.9", 1},
        {"LayoutH23_RINCHI31_Kijun", 126, "String", 1, "", "", 0},
        {"LayoutH23_RINCHI31_Kijun", 127, "String", 66, "", "", 0},
        {"LayoutH23_RINCHI31_Hyojun", 14, "Currency", 0, "0", "99.9", 1},
        {"LayoutH23_RINCHI31_Hyojun", 24, "Currency", 0, "0", "99.9", 1},
        {"LayoutH23_RINCHI31_Hyojun", 25, "Currency", 0, "0", "9.9999", 4},
        {"LayoutH23_RINCHI31_Hyojun", 76, "Integer", 0, "0", "999", 0},
        {"LayoutH23_RINCHI31_Hyojun", 125, "Long", 0, "0", "999999999", 0},
        {"LayoutH23_RINCHI3A_3C_Kijun", 10, "Long", 0, "0", "999999", 0},
        {"LayoutH23_RINCHI3A_3C_Kijun", 17, "Currency", 0, "0", "999.9", 1},
        {"LayoutH23_RINCHI3A_3C_Kijun", 22, "Long", 0, "0", "999999999", 0},
        {"LayoutH23_RINCHI3A_3C_Kijun", 23, "String", 18, "", "", 0},
        {"LayoutH23_RINCHI3A_3C_Kijun", 24, "Currency", 0, "-99.99", "99.99", 2},
        {"LayoutH23_RINCHI20_Hyojun", 35, "Currency", 0, "0", "999.9", 1},
        {"LayoutH23_RINCHI20_Kijun", 39, "String", 126, "", "", 0},
        {"LayoutH23_RINCHI20_Kijun", 40, "Long", 0, "0", "999999999", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", 13, "String", 60, "", "", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", 14, "Long", 0, "0", "99999999", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", 16, "Currency", 0, "0", "99999999.99", 2},
        {"LayoutH23_RINCHI2A_2E_Kijun", 20, "Currency", 0, "0", "999.9", 1},
        {"LayoutH23_RINCHI2A_2E_Kijun", 25, "String", 40, "", "", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", 26, "Long", 0, "0", "99999", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", 35, "String", 16, "", "", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", 37, "Long", 0, "0", "999999999", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", 46, "String", 18, "", "", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", 47, "Currency", 0, "-99.99", "99.99", 2},
        {"LayoutH23_RINCHI2A_2E_Kijun", 130, "Integer", 0, "0", "9999", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", 131, "Integer", 0, "0", "999", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", 134, "String", 10, "", "", 0},
        {"LayoutH23_RINCHI2A_2E_Hyojun", 43, "Currency", 0, "0", "999.9", 1},
    };
    // clang-format on
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << c.builder << " column " << c.column);
        // Builds the layout afresh for each cell, so the rows do not depend on one another and can
        // be added or reordered freely.
        const auto obj = built(c.builder);
        const ColDef& col = obj->columnDef(c.column);
        // Type names and ranges are plain ASCII, so Latin-1 is enough here, unlike for the
        // Japanese names that go through u.
        EXPECT_EQ(col.FieldType, QLatin1String(c.type));
        EXPECT_EQ(col.Length, c.length);
        EXPECT_EQ(col.MinValue, QLatin1String(c.min));
        EXPECT_EQ(col.MaxValue, QLatin1String(c.max));
        EXPECT_EQ(col.SmallNum, c.decimals);
    }
}

// Short names as written, widths and inner spaces included, and how often the repeated ones stand.
TEST(ForestComparisonAndDeductionLayouts, ShortNamesAsWrittenAndRepeatedAsStated) {
    // A short name that must match exactly. The rows favour places where two layouts part in a
    // detail, such as 公園法 against 自然公園法 in column 31, or half-width ｺｰﾄﾞ against full-width コード
    // for a detail item's code.
    struct Name {
        const char* builder;
        qint32 column;
        const char* colName;
    };
    // clang-format off
    const Name names[] = {
        {"LayoutH23_RINCHI13_Kijun", 14, "前年標準地価格"},
        {"LayoutH23_RINCHI13_Kijun", 19, "⑥対象基準地の規準価格"},
        {"LayoutH23_RINCHI13_Kijun", 20, "交通・接近"},
        {"LayoutH23_RINCHI13_Kijun", 25, "ｺｰﾄﾞ"},
        {"LayoutH23_RINCHI13_Kijun", 102, "①前年基準地価格"},
        {"LayoutH23_RINCHI31_Kijun", 17, "⑥販売費・一般管理費"},
        {"LayoutH23_RINCHI31_Kijun", 21, "1／(1＋NP)"},
        {"LayoutH23_RINCHI31_Kijun", 25, "1／（1＋ｒ）m"},
        {"LayoutH23_RINCHI31_Kijun", 35, "コード"},
        {"LayoutH23_RINCHI31_Kijun", 82, "⑥推定標準価格"},
        {"LayoutH23_RINCHI31_Kijun", 83, "⑧規準価格又は比準価格"},
        {"LayoutH23_RINCHI31_Hyojun", 17, "⑥販売費一般管理費"},
        {"LayoutH23_RINCHI31_Hyojun", 21, "1／(1＋NP)"},
        {"LayoutH23_RINCHI31_Hyojun", 25, "1／（1＋ｒ）m"},
        {"LayoutH23_RINCHI31_Hyojun", 82, "⑥標準価格"},
        {"LayoutH23_RINCHI31_Hyojun", 83, "⑧規準価格"},
        {"LayoutH23_RINCHI3A_3C_Kijun", 21, "⑧推定標準価格"},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", 21, "⑧標準価格"},
        {"LayoutH23_RINCHI3A_3C_Kijun", 31, "ｺｰﾄﾞ"},
        {"LayoutH23_RINCHI20_Kijun", 14, "コード"},
        {"LayoutH23_RINCHI2A_2E_Kijun", 13, "②所在地番"},
        {"LayoutH23_RINCHI2A_2E_Kijun", 17, "画地の形状"},
        {"LayoutH23_RINCHI2A_2E_Kijun", 31, "公園法"},
        {"LayoutH23_RINCHI2A_2E_Kijun", 32, "コード1"},
        {"LayoutH23_RINCHI2A_2E_Kijun", 37, "権利等補正"},
        {"LayoutH23_RINCHI2A_2E_Kijun", 44, "⑯推定標準価格"},
        {"LayoutH23_RINCHI2A_2E_Kijun", 53, "ｺｰﾄﾞ"},
        {"LayoutH23_RINCHI2A_2E_Hyojun", 13, "②所在・地番"},
        {"LayoutH23_RINCHI2A_2E_Hyojun", 17, "⑥画地の形状"},
        {"LayoutH23_RINCHI2A_2E_Hyojun", 31, "自然公園法"},
        {"LayoutH23_RINCHI2A_2E_Hyojun", 44, "⑯標準価格"},
        {"LayoutH23_RINCHI2A_2E_CaseE_None", 9, "取引事例番号1"},
    };
    // clang-format on
    for (const Name& n : names) {
        const auto obj = built(n.builder);
        // Compares without widening either side. The look-up test further down accepts other
        // widths in a key, so a changed width in the layout's own text would be noticed here.
        EXPECT_EQ(obj->ColName(n.column), u(n.colName)) << n.builder << " " << n.column;
    }

    // States how many columns of a layout carry each of the given short names. The same number
    // applies to all names of a row, so names with different counts need rows of their own.
    struct Repeated {
        const char* builder;
        std::vector<const char*> colNames;
        // A count of 0 says that the name must not stand there: xRINCHI13 writes its detail codes
        // as half-width ｺｰﾄﾞ, and the row with full-width コード guards that.
        qint32 times;
    };
    // The three short names of one detail item. Two breakdowns of twelve items give 24 of each,
    // and the seven items of xRINCHI20 give 7. In xRINCHI2A-2E 文言 stands 25 times, as one further
    // column outside the breakdowns has that name, so it gets its own row.
    const std::vector<const char*> details = {"ｺｰﾄﾞ", "文言", "率"};
    const std::vector<const char*> fullWidthDetails = {"コード", "文言", "率"};
    const std::vector<const char*> conditions = {"交通・接近", "自然", "宅地化", "行政", "その他"};
    // clang-format off
    const Repeated repeated[] = {
        {"LayoutH23_RINCHI13_Kijun", details, 24},
        {"LayoutH23_RINCHI13_Kijun", {"市区町村コード", "地域名", "用途区分", "連番"}, 2},
        {"LayoutH23_RINCHI13_Kijun", conditions, 2},
        {"LayoutH23_RINCHI13_Kijun", {"コード"}, 0},
        {"LayoutH23_RINCHI31_Kijun", fullWidthDetails, 24},
        {"LayoutH23_RINCHI31_Kijun", {"市区町村コード", "地域名", "用途区分", "連番", "月（ｎ）", "率（ｐ）", "投下資本収益",
                                      "街路", "交通・接近", "環境", "行政", "その他"}, 2},
        {"LayoutH23_RINCHI31_Hyojun", fullWidthDetails, 24},
        {"LayoutH23_RINCHI31_Hyojun", {"市区町村コード", "地域名", "用途区分", "連番", "月（ｎ）", "率（ｐ）", "投下資本収益",
                                       "街路", "交通・接近", "環境", "行政", "その他"}, 2},
        {"LayoutH23_RINCHI3A_3C_Kijun", details, 24},
        {"LayoutH23_RINCHI3A_3C_Kijun", {"県コード", "市区町村コード", "スラッシュフラグ", "街路", "交通・接近", "環境",
                                         "行政", "その他"}, 2},
        {"LayoutH23_RINCHI3A_3C_Kijun", {"画地"}, 1},
        {"LayoutH23_RINCHI20_Hyojun", fullWidthDetails, 7},
        {"LayoutH23_RINCHI20_Kijun", fullWidthDetails, 7},
        {"LayoutH23_RINCHI2A_2E_Kijun", {"ｺｰﾄﾞ", "率"}, 24},
        {"LayoutH23_RINCHI2A_2E_Kijun", {"文言"}, 25},
        {"LayoutH23_RINCHI2A_2E_Kijun", {"県コード", "市区町村コード"}, 2},
        {"LayoutH23_RINCHI2A_2E_Kijun", conditions, 2},
        {"LayoutH23_RINCHI2A_2E_Hyojun", {"ｺｰﾄﾞ", "率"}, 24},
        {"LayoutH23_RINCHI2A_2E_Hyojun", {"文言"}, 25},
        {"LayoutH23_RINCHI2A_2E_Hyojun", conditions, 2},
    };
    // clang-format on
    for (const Repeated& r : repeated) {
        const auto obj = built(r.builder);
        for (const char* colName : r.colNames) {
            // The comparison below adds 1 for each column whose whole short name is equal. Names
            // that merely contain the word do not count: 市区町村コード adds nothing to the number for
            // コード.
            qint32 times = 0;
            for (qint32 k = 1; k <= obj->DataCnt(); ++k)
                times += obj->ColName(k) == u(colName);
            EXPECT_EQ(times, r.times) << r.builder << " " << colName;
        }
    }
}

// Two layouts of one file kind (the two bases, a case variant against its own table) differ member
// by member exactly where the descriptions say.
TEST(ForestComparisonAndDeductionLayouts, LayoutsOfOneFileDifferOnlyWhereStated) {
    using Differences = std::map<QString, std::vector<qint32>>;
    const QString longName = QStringLiteral("LongName");
    // A changed short name shows in three members at once, because the short name and the caption
    // repeat the long name's last bracket. Where further columns differ in an outer group alone,
    // the callers replace the LongName entry with a longer list and leave the other two as they
    // are.
    const auto named = [&](const std::vector<qint32>& columns) {
        return Differences{{longName, columns},
                           {QStringLiteral("ColName"), columns},
                           {QStringLiteral("HeaderCaption"), columns}};
    };
    // Two layouts to set against each other and the differences allowed between them.
    // LayoutH23_RINCHI3A_3C_Hyojun serves as a partner here although it is not in kBuilders, so
    // its own table matters to this test as well.
    struct Case {
        const char* a;
        const char* b;
        Differences differences;  // over the columns both have
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_RINCHI20_Kijun", "LayoutH23_RINCHI20_Hyojun", {{longName, every(2, 6)}}},
        // 58 long names; the names of columns 17, 82 and 83.
        {"LayoutH23_RINCHI31_Kijun", "LayoutH23_RINCHI31_Hyojun",
         [&] { Differences d = named({17, 82, 83}); d[longName] = join({every(2, 6), {17}, every(73, 124)}); return d; }()},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun",
         [&] { Differences d = named({13, 17, 31, 44}); d[longName] = join({every(2, 6), {13, 17}, every(18, 35), {44}, every(89, 129)}); return d; }()},
        {"LayoutH23_RINCHI3A_3C_Kijun", "LayoutH23_RINCHI3A_3C_CaseC_None",
         [&] { Differences d = named({21}); d[longName] = join({every(2, 6), every(9, 107)}); return d; }()},
        // Case ｃ, given against the benchmark-land table, names the comparison of regional factors
        // in columns 19 and 20 whole, where the standard-land table splits it over two groups.
        {"LayoutH23_RINCHI3A_3C_Hyojun", "LayoutH23_RINCHI3A_3C_CaseC_None", {{longName, every(9, 107)}}},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "LayoutH23_RINCHI2A_2E_CaseB_None", {{longName, every(9, 129)}}},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "LayoutH23_RINCHI2A_2E_CaseC_None", {{longName, every(9, 129)}}},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "LayoutH23_RINCHI2A_2E_CaseD_None", {{longName, every(9, 129)}}},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "LayoutH23_RINCHI2A_2E_CaseE_None", {{longName, every(9, 129)}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        // The maps have to be equal as a whole. A member absent from the expected map, such as the
        // length or the code list, may therefore differ in no column that both layouts have. For
        // the two xRINCHI2A-2E bases this leaves 5 + 2 + 18 + 1 + 41 = 67 differing long names.
        EXPECT_EQ(test::differencesByMember(*built(c.a), *built(c.b)), c.differences);
    }
}

// Where a second layout renames a group of its long names over a range of columns, that renaming
// is the whole difference in those columns.
TEST(ForestComparisonAndDeductionLayouts, RenamedGroupsAreTheWholeDifference) {
    // A range of columns and the replacements that turn the long names of a into those of b. The
    // columns of a row must all contain every group it renames, so a column that lacks one needs a
    // row of its own; this is why single columns such as 17, 82 and 83 stand apart.
    struct Case {
        const char* a;
        const char* b;
        std::vector<qint32> columns;
        std::vector<std::pair<const char*, const char*>> renamed;
    };
    // The land number group is the first thing the two bases name differently. It covers columns 2
    // to 6 in each file kind compared here.
    const std::pair<const char*, const char*> basis = {"[基準地番号]", "[標準地番号]"};
    // Despite its name, the argument is the whole replacement text, for example "[比準価格算定][事例ｂ]",
    // and not just the letter. The text to be replaced is that of case ａ, which the Hyojun table
    // carries.
    const auto toCase = [](const char* letter) {
        return std::pair<const char*, const char*>{"[比準価格算定][事例ａ]", letter};
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_RINCHI20_Kijun", "LayoutH23_RINCHI20_Hyojun", every(2, 6), {basis}},
        {"LayoutH23_RINCHI31_Kijun", "LayoutH23_RINCHI31_Hyojun", every(2, 6), {basis}},
        {"LayoutH23_RINCHI31_Kijun", "LayoutH23_RINCHI31_Hyojun", {17}, {{"[⑥販売費・一般管理費]", "[⑥販売費一般管理費]"}}},
        {"LayoutH23_RINCHI31_Kijun", "LayoutH23_RINCHI31_Hyojun", every(73, 81),
         {{"[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討]", "[公示価格からの検討]"}}},
        {"LayoutH23_RINCHI31_Kijun", "LayoutH23_RINCHI31_Hyojun", every(84, 124),
         {{"[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討]", "[公示価格からの検討]"},
          {"[⑨地域要因の比較の内訳]", "[⑨地域要因内訳]"}}},
        {"LayoutH23_RINCHI31_Kijun", "LayoutH23_RINCHI31_Hyojun", {82},
         {{"[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][⑥推定標準価格]", "[公示価格からの検討][⑥標準価格]"}}},
        {"LayoutH23_RINCHI31_Kijun", "LayoutH23_RINCHI31_Hyojun", {83},
         {{"[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][⑧規準価格又は比準価格]", "[公示価格からの検討][⑧規準価格]"}}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", every(2, 6), {basis}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", {13}, {{"[②所在地番]", "[②所在・地番]"}}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", {17}, {{"[画地の形状]", "[⑥画地の形状]"}}},
        // The one road-and-traffic group splits into the road's five one-letter groups and the
        // traffic facilities; the legal restrictions move from ⑧ to ⑨.
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", {18}, {{"[⑦道路、交通施設の状況][前面道路]", "[⑦接面道路の状況][前]"}}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", {19}, {{"[⑦道路、交通施設の状況][前面道路]", "[⑦接面道路の状況][面]"}}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", {20}, {{"[⑦道路、交通施設の状況][前面道路]", "[⑦接面道路の状況][道]"}}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", {21, 22}, {{"[⑦道路、交通施設の状況][前面道路]", "[⑦接面道路の状況][路]"}}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", {23, 24}, {{"[⑦道路、交通施設の状況]", "[⑦接面道路の状況]"}}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", every(25, 27), {{"[⑦道路、交通施設の状況]", "[⑧交通施設の状況]"}}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", join({every(28, 30), every(32, 35)}), {{"[⑧法令上の規制等]", "[⑨法令上の規制等]"}}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", {31}, {{"[⑧法令上の規制等][公園法]", "[⑨法令上の規制等][自然公園法]"}}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", {44}, {{"[⑯推定標準価格]", "[⑯標準価格]"}}},
        {"LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", every(89, 129), {{"[エ地域要因の比較の内訳]", "[エ地域格差の内訳]"}}},
        // Case ｃ of the deduction method, in standard-land numbering.
        {"LayoutH23_RINCHI3A_3C_Kijun", "LayoutH23_RINCHI3A_3C_CaseC_None", every(2, 6), {basis}},
        {"LayoutH23_RINCHI3A_3C_Kijun", "LayoutH23_RINCHI3A_3C_CaseC_None", join({every(9, 20), {22, 23, 24}}), {{"[事例ａ]", "[事例ｃ]"}}},
        {"LayoutH23_RINCHI3A_3C_Kijun", "LayoutH23_RINCHI3A_3C_CaseC_None", {21}, {{"[事例ａ][⑧推定標準価格]", "[事例ｃ][⑧標準価格]"}}},
        {"LayoutH23_RINCHI3A_3C_Kijun", "LayoutH23_RINCHI3A_3C_CaseC_None", every(25, 66), {{"[事例ａ][⑬標準化補正の内訳]", "[事例ｃ][⑬標準化補正]"}}},
        {"LayoutH23_RINCHI3A_3C_Kijun", "LayoutH23_RINCHI3A_3C_CaseC_None", every(67, 107), {{"[事例ａ][⑭地域要因の比較の内訳]", "[事例ｃ][⑭地域要因]"}}},
        {"LayoutH23_RINCHI3A_3C_Hyojun", "LayoutH23_RINCHI3A_3C_CaseC_None", join({every(9, 18), every(21, 107)}), {{"[事例ａ]", "[事例ｃ]"}}},
        // The standard-land per-case record of the cases ｂ to ｅ.
        {"LayoutH23_RINCHI2A_2E_Hyojun", "LayoutH23_RINCHI2A_2E_CaseB_None", every(9, 129), {toCase("[比準価格算定][事例ｂ]")}},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "LayoutH23_RINCHI2A_2E_CaseC_None", every(9, 129), {toCase("[比準価格算定][事例ｃ]")}},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "LayoutH23_RINCHI2A_2E_CaseD_None", every(9, 129), {toCase("[比準価格算定][事例ｄ]")}},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "LayoutH23_RINCHI2A_2E_CaseE_None", every(9, 129), {toCase("[比準価格算定][事例ｅ]")}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto a = built(c.a);
        const auto b = built(c.b);
        for (qint32 k : c.columns) {
            SCOPED_TRACE(testing::Message() << c.b << " column " << k);
            // Starts from a's long name and is rewritten step by step below, so whatever the row
            // does not rename must be the same in b.
            QString expected = a->LongName(k);
            // The replacements run in order on the result of the one before. In column 84 of
            // xRINCHI31 the outer group becomes "[公示価格からの検討]" first, and then "[⑨地域要因の比較の内訳]"
            // becomes "[⑨地域要因内訳]".
            for (const auto& [from, to] : c.renamed) {
                // QString::replace changes every occurrence and does nothing when there is none.
                // Requiring exactly one keeps a row from passing with a replacement that had no
                // effect, or that hit two groups.
                ASSERT_EQ(expected.count(u(from)), 1) << expected.toStdString() << " lacks " << from;
                expected.replace(u(from), u(to));
            }
            // The whole name is compared, so a second difference in the same column fails even
            // when the stated renaming is right.
            EXPECT_EQ(b->LongName(k), expected);
        }
    }
}

// The detail items of a breakdown repeat their first item but for its number.
TEST(ForestComparisonAndDeductionLayouts, DetailItemsRepeatTheFirstButForItsNumber) {
    // One breakdown: the column of its first code and its number of items. The items follow each
    // other without a gap, three columns each, so these two numbers fix the place of all the
    // others.
    struct Case {
        const char* builder;
        qint32 first;  // the first item's code column
        qint32 items;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_RINCHI13_Kijun", 25, 12}, {"LayoutH23_RINCHI13_Kijun", 66, 12},
        {"LayoutH23_RINCHI31_Kijun", 35, 12}, {"LayoutH23_RINCHI31_Kijun", 89, 12},
        {"LayoutH23_RINCHI31_Hyojun", 35, 12}, {"LayoutH23_RINCHI31_Hyojun", 89, 12},
        {"LayoutH23_RINCHI3A_3C_Kijun", 31, 12}, {"LayoutH23_RINCHI3A_3C_Kijun", 72, 12},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", 31, 12}, {"LayoutH23_RINCHI3A_3C_CaseC_None", 72, 12},
        {"LayoutH23_RINCHI20_Kijun", 14, 7}, {"LayoutH23_RINCHI20_Hyojun", 14, 7},
        {"LayoutH23_RINCHI2A_2E_Kijun", 53, 12}, {"LayoutH23_RINCHI2A_2E_Kijun", 94, 12},
        {"LayoutH23_RINCHI2A_2E_Hyojun", 53, 12}, {"LayoutH23_RINCHI2A_2E_Hyojun", 94, 12},
        {"LayoutH23_RINCHI2A_2E_CaseD_None", 53, 12}, {"LayoutH23_RINCHI2A_2E_CaseD_None", 94, 12},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto obj = built(c.builder);
        // The closing bracket belongs to the search text. Without it the text would also be found
        // in "[詳細項目10]", "[詳細項目11]" and "[詳細項目12]".
        const QString one = QStringLiteral("[詳細項目1]");
        for (qint32 item = 1; item <= c.items; ++item) {
            for (qint32 j = 0; j < 3; ++j) {
                // Item 12 of the breakdown that starts at 53 has its rate, j = 2, in column 53 + 3
                // * 11 + 2 = 88.
                const qint32 k = c.first + 3 * (item - 1) + j;
                SCOPED_TRACE(testing::Message() << c.builder << " column " << k);
                const ColDef& x = obj->columnDef(c.first + j);
                const ColDef& y = obj->columnDef(k);
                // If the first item's name lacked the marker, the replacement below would change
                // nothing and later items would be measured against the wrong text.
                ASSERT_EQ(x.LongName.count(one), 1);
                // The name is copied first because replace works in place and x is a const
                // reference into the layout. For item 1 the replacement gives the same text back,
                // so the first item is compared with itself.
                EXPECT_EQ(y.LongName, QString(x.LongName).replace(one, QStringLiteral("[詳細項目%1]").arg(item)));
                // Later items may differ from the first in field name and long name alone. Type,
                // length, range, code list and short name therefore have to be the same for all
                // items of a breakdown. The result is a list, so the order of the two member names
                // counts too.
                EXPECT_EQ(test::differingMembers(x, y),
                          item == 1 ? QStringList() : QStringList({QStringLiteral("FieldName"), QStringLiteral("LongName")}));
            }
        }
        // Code, text, rate.
        EXPECT_EQ(obj->columnDef(c.first).Length, 4);
        // The checks on the first item are enough for the lengths and types of the rest, since the
        // loop above has shown that the other items agree with it.
        EXPECT_EQ(obj->columnDef(c.first + 1).Length, 28);
        EXPECT_EQ(obj->columnDef(c.first + 2).FieldType, QStringLiteral("Currency"));
    }
}

// The look-ups the descriptions name: a long name, a field name, a column number or a short name
// reaches the one column given, or none. A key written with other widths reaches the same column.
TEST(ForestComparisonAndDeductionLayouts, StatedLookUpsReachTheirColumns) {
    // One key and the column it must reach. Width is forgiven, so ＮＰ finds NP, but letter case and
    // spaces are not: "coldata128" reaches nothing, and neither does [自然] where the layout has [自
    // 然]. A bare number is a column number, so "130" misses a layout of 129 columns. The short
    // name ｺｰﾄﾞ, which 24 columns of xRINCHI13 share, reaches none of them.
    struct Case {
        const char* builder;
        const char* key;
        qint32 column;  // 0: none
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_RINCHI13_Kijun", "COLDATA99", 99},
        {"LayoutH23_RINCHI13_Kijun", "COLDATA100", 100},
        {"LayoutH23_RINCHI13_Kijun", "COLDATA108", 108},
        {"LayoutH23_RINCHI13_Kijun", "[前年からの検討][②変動率]", 103},
        {"LayoutH23_RINCHI13_Kijun", "[公示規準価格][⑦内訳][地域要因][詳細項目12][率]", 101},
        {"LayoutH23_RINCHI13_Kijun", "[公示規準価格][⑦内訳][地域要因][詳細項目12][コード]", 99},
        {"LayoutH23_RINCHI13_Kijun", "[対象基準地区分]", 108},
        {"LayoutH23_RINCHI13_Kijun", "[公示規準価格][⑤対象基準地の規準価格]", 0},
        {"LayoutH23_RINCHI13_Kijun", "ｺｰﾄﾞ", 0},
        {"LayoutH23_RINCHI31_Kijun", "COLDATA128", 128},
        {"LayoutH23_RINCHI31_Kijun", "coldata128", 0},
        {"LayoutH23_RINCHI31_Kijun", "[控除法適用区分]", 126},
        {"LayoutH23_RINCHI31_Kijun", "[控除後価格][⑧投下資本控除][1／(1＋NP)]", 21},
        {"LayoutH23_RINCHI31_Kijun", "[控除後価格][⑧投下資本控除][1／（1＋ＮＰ）]", 21},
        {"LayoutH23_RINCHI31_Kijun", "[控除後価格][⑨熟成度修正][1／（1＋ｒ）m]", 25},
        {"LayoutH23_RINCHI31_Kijun", "[控除後価格][⑨熟成度修正][1／（1＋ｒ）ｍ]", 25},
        {"LayoutH23_RINCHI31_Kijun", "[控除後価格][⑥販売費一般管理費]", 0},
        {"LayoutH23_RINCHI31_Hyojun", "[控除後価格][⑤投下資本収益][投下資本収益]", 16},
        {"LayoutH23_RINCHI31_Hyojun", "[控除後価格][⑧投下資本控除][投下資本収益]", 22},
        {"LayoutH23_RINCHI31_Hyojun", "[控除後価格][⑥販売費一般管理費]", 17},
        {"LayoutH23_RINCHI31_Hyojun", "[控除後価格][⑥販売費・一般管理費]", 0},
        {"LayoutH23_RINCHI31_Hyojun", "[控除後価格][⑧投下資本控除][1／（1＋ＮＰ）]", 21},
        {"LayoutH23_RINCHI31_Hyojun", "[控除後価格][⑨熟成度修正][1/(1+r)m]", 25},
        {"LayoutH23_RINCHI31_Hyojun", "[公示価格からの検討][⑥標準価格]", 82},
        {"LayoutH23_RINCHI31_Hyojun", "[公示価格からの検討][⑨地域要因内訳][詳細項目12][率]", 124},
        {"LayoutH23_RINCHI31_Hyojun", "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][⑥推定標準価格]", 0},
        {"LayoutH23_RINCHI31_Hyojun", "[公示価格からの検討][⑨地域要因の比較の内訳][街路]", 0},
        {"LayoutH23_RINCHI31_Hyojun", "[控除法適用区分]", 0},
        {"LayoutH23_RINCHI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑦地域要因の比較][スラッシュフラグ]", 19},
        {"LayoutH23_RINCHI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑤建付減価補正][スラッシュフラグ]", 16},
        {"LayoutH23_RINCHI3A_3C_Kijun", "[取引事例比較法][事例ａ][市区町村コード][県コード]", 11},
        {"LayoutH23_RINCHI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑬標準化補正の内訳][画地]", 28},
        {"LayoutH23_RINCHI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑭地域要因の比較の内訳][画地]", 0},
        {"LayoutH23_RINCHI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑬標準化補正の内訳][詳細項目12][率]", 66},
        {"LayoutH23_RINCHI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑭地域要因の比較の内訳][詳細項目1][ｺｰﾄﾞ]", 72},
        {"LayoutH23_RINCHI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑭地域要因の比較の内訳][詳細項目1][コード]", 72},
        {"LayoutH23_RINCHI3A_3C_Kijun", "COLDATA107", 107},
        {"LayoutH23_RINCHI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑨個別的要因の比較][街路]", 0},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", "[取引事例比較法][事例ｃ][⑧標準価格]", 21},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", "[取引事例比較法][事例ｃ][⑦地域要因の比較][地域要因比較]", 20},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", "[取引事例比較法][事例ｃ][⑦地域要因の比較][スラッシュフラグ]", 19},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", "[取引事例比較法][事例ｃ][⑦地域要因の][スラッシュフラグ]", 0},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", "[標準地番号][市区町村コード][県コード]", 2},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", "[取引事例比較法][事例ｃ][⑬標準化補正][詳細項目1][ｺｰﾄﾞ]", 31},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", "[取引事例比較法][事例ｃ][⑭地域要因][詳細項目12][率]", 107},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", "[取引事例比較法][事例ａ][②取引価格]", 0},
        {"LayoutH23_RINCHI3A_3C_CaseC_None", "[基準地番号][地域名]", 0},
        {"LayoutH23_RINCHI20_Hyojun", "[標準地番号][地域名]", 4},
        {"LayoutH23_RINCHI20_Hyojun", "[基準地番号][地域名]", 0},
        {"LayoutH23_RINCHI20_Kijun", "[基準地番号][地域名]", 4},
        {"LayoutH23_RINCHI20_Kijun", "[標準地番号][地域名]", 0},
        {"LayoutH23_RINCHI20_Kijun", "[比準価格算定][⑰個別要因の比較][詳細項目1][ｺｰﾄﾞ]", 14},
        {"LayoutH23_RINCHI20_Hyojun", "[比準価格算定][⑰個別要因の比較][詳細項目3][率]", 22},
        {"LayoutH23_RINCHI20_Hyojun", "[比準価格算定][⑰個別要因の比較][詳細項目7][率]", 34},
        {"LayoutH23_RINCHI20_Hyojun", "[比準価格算定][⑰個別要因の比較][詳細項目8][率]", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", "[比準価格算定][事例ａ][⑩取引価格]", 36},
        {"LayoutH23_RINCHI2A_2E_Kijun", "[比準価格算定][事例ｅ][⑩取引価格]", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", "[比準価格算定][事例ａ][⑥標高・傾斜等][標高]", 130},
        {"LayoutH23_RINCHI2A_2E_Kijun", "[比準価格算定][事例ａ][⑧法令上の規制等][自 然][コード1]", 32},
        {"LayoutH23_RINCHI2A_2E_Kijun", "[比準価格算定][事例ａ][⑧法令上の規制等][自然][コード1]", 0},
        {"LayoutH23_RINCHI2A_2E_Kijun", "COLDATA135", 135},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑥標高・傾斜等][標高]", 0},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "[比準価格算定][事例ａ][ウ標準化補正の内訳][詳細項目12][率]", 88},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "[比準価格算定][事例ａ][エ地域格差の内訳][詳細項目1][ｺｰﾄﾞ]", 94},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑦接面道路の状況][路][舗装状況]", 21},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑦接面道路の状況][路][道路の種類]", 22},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑦接面道路の状況][前面道路][方位]", 0},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "[比準価格算定][事例ａ][ウ標準化補正の内訳][詳細項目2][コード]", 53 + 3},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "[比準価格算定][事例ｂ][②所在・地番]", 0},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "県コード", 0},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "130", 0},
        {"LayoutH23_RINCHI2A_2E_Hyojun", "129", 129},
        {"LayoutH23_RINCHI2A_2E_CaseC_None", "[比準価格算定][事例ｃ][②所在・地番]", 13},
        {"LayoutH23_RINCHI2A_2E_CaseC_None", "[比準価格算定][事例ａ][②所在・地番]", 0},
        {"LayoutH23_RINCHI2A_2E_CaseB_None", "[比準価格算定][事例ｃ][②所在・地番]", 0},
        {"LayoutH23_RINCHI2A_2E_CaseE_None", "[比準価格算定][事例ｅ][②所在・地番]", 13},
        {"LayoutH23_RINCHI2A_2E_CaseD_None", "[価格時点]", 1},
        {"LayoutH23_RINCHI2A_2E_CaseD_None", "COLDATA13", 13},
        {"LayoutH23_RINCHI2A_2E_CaseB_None", "[標準地番号][地域名]", 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.builder << " " << c.key);
        const auto obj = built(c.builder);
        // The result is the list of all columns that a store under this key changed, so a key that
        // reached a second column would fail here even if the right one was among them.
        EXPECT_EQ(test::columnsStoredBy(*obj, u(c.key)), c.column == 0 ? std::vector<qint32>() : std::vector<qint32>{c.column});
        // Reads back through the same key what the call above stored, so the two statements cannot
        // change places. A key without a column has to read as an empty text.
        EXPECT_EQ(obj->COLDATA(u(c.key)), c.column == 0 ? QVariant(QString()) : QVariant(QStringLiteral("found")));
    }
}

// No long name of the case columns of one per-case variant stands in another.
TEST(ForestComparisonAndDeductionLayouts, CaseVariantsShareNoCaseColumnLongName) {
    // The Hyojun layout stands for case ａ, so the five tables together cover the cases ａ to ｅ.
    const char* variants[] = {"LayoutH23_RINCHI2A_2E_Hyojun", "LayoutH23_RINCHI2A_2E_CaseB_None",
                              "LayoutH23_RINCHI2A_2E_CaseC_None", "LayoutH23_RINCHI2A_2E_CaseD_None",
                              "LayoutH23_RINCHI2A_2E_CaseE_None"};
    QSet<QString> seen;
    for (const char* builder : variants) {
        const auto obj = built(builder);
        // Starts at 9 because columns 1 to 8, with the price date and the land number, have the
        // same long names in all five tables and would collide at once.
        for (qint32 k = 9; k <= obj->DataCnt(); ++k) {
            // Names are widened before they are compared because a look-up ignores width: two
            // names that differ in width alone would be the same key.
            const QString wide = toWide(obj->LongName(k));
            EXPECT_FALSE(seen.contains(wide)) << builder << " " << k;
            seen.insert(wide);
        }
    }
    // Columns 9 to 129 are 121 names for each of the five tables, 605 in all. This also catches a
    // table that came out shorter and so offered fewer names to collide.
    EXPECT_EQ(seen.size(), 5 * 121);
}

// Every row and basis of the second generation's layout choice that names these files: the
// layout of the basis under the name with the basis's own letter, and nothing under another
// letter (the standard-land layouts of xRINCHI13 and xRINCHI3A-3C included). No name chooses a
// case-letter variant.
TEST(ForestComparisonAndDeductionLayouts, InitClassBuildsThemForEveryNameAndBasis) {
    // One file kind of the layout choice with its file names and the builder for each basis group.
    // The names lack their first letter, since the test puts right and wrong letters in front of
    // them.
    struct Case {
        std::vector<const char*> names;  // after the basis letter
        const char* kijun;
        const char* hyojun;
        // Set for the kinds that have one file for each case. For these the test also looks at
        // column 9, the first column that names the case.
        bool perCase;  // one file per case, each naming the case ａ
    };
    // clang-format off
    const Case cases[] = {
        {{"RINCHI13.TXT"}, "LayoutH23_RINCHI13_Kijun", "LayoutH23_RINCHI13_Hyojun", false},
        {{"RINCHI20.TXT"}, "LayoutH23_RINCHI20_Kijun", "LayoutH23_RINCHI20_Hyojun", false},
        {{"RINCHI2A.TXT", "RINCHI2B.TXT", "RINCHI2C.TXT", "RINCHI2D.TXT", "RINCHI2E.TXT"},
         "LayoutH23_RINCHI2A_2E_Kijun", "LayoutH23_RINCHI2A_2E_Hyojun", true},
        {{"RINCHI31.TXT"}, "LayoutH23_RINCHI31_Kijun", "LayoutH23_RINCHI31_Hyojun", false},
        {{"RINCHI3A.TXT", "RINCHI3B.TXT", "RINCHI3C.TXT"}, "LayoutH23_RINCHI3A_3C_Kijun", "LayoutH23_RINCHI3A_3C_Hyojun", true},
    };
    // clang-format on
    const char letters[] = {'c', 'k', 'l', 'l'};
    for (const Case& c : cases) {
        for (const char* base : c.names) {
            // The bases 1, 2, 3 and 4 belong to the letters c, k, l and l. Odd bases use the Kijun
            // layout and even ones the Hyojun layout, so the letter l alone does not tell which
            // layout applies; the basis has to be given as well.
            for (qint32 basis = 1; basis <= 4; ++basis) {
                const QString builder = QString::fromLatin1(basis % 2 == 1 ? c.kijun : c.hyojun);
                // Besides the three real letters this tries a name without any letter and one with
                // a capital K. Both must choose nothing, which means that the letter is compared
                // with its case.
                for (const QString& prefix : {QStringLiteral("c"), QStringLiteral("k"), QStringLiteral("l"), QString(),
                                              QStringLiteral("K")}) {
                    const QString name = prefix + QString::fromLatin1(base);
                    SCOPED_TRACE(testing::Message() << name.toStdString() << " basis " << basis);
                    const bool chosen = prefix == QString(QLatin1Char(letters[basis - 1]));
                    // The choice is checked for the wrong letters too, where an empty builder name
                    // is expected. The rest of the loop needs a layout and is skipped for them.
                    EXPECT_EQ(ChooseLayoutBuilder(UniFmtGeneration::Second, basis, name), chosen ? builder : QString());
                    if (!chosen)
                        continue;
                    clsUniFmt2011 obj;
                    // The name is passed with a directory in front and 5 as the third argument.
                    // The checks below expect the bare file name back from TextFileName and the 5
                    // from StartColNo.
                    ASSERT_TRUE(obj.InitClass(basis, QStringLiteral("C:\\DATA\\") + name, 5));
                    const LayoutTable rows = *layoutBuilder(builder);
                    // The rows are read by index below, up to DataCnt, so a count above the
                    // table's size would read past its end; the ASSERT prevents that.
                    ASSERT_EQ(obj.DataCnt(), qint32(rows.size()));
                    // Columns count from 1 and table rows from 0, so column k belongs to row k -
                    // 1.
                    for (qint32 k = 1; k <= obj.DataCnt(); ++k)
                        EXPECT_EQ(obj.LongName(k), u(rows[size_t(k - 1)].LongName)) << k;
                    EXPECT_EQ(obj.TextFileName(), name);
                    EXPECT_EQ(obj.StartColNo(), 5);
                    // Whatever the file's letter, the case group is ａ.
                    if (c.perCase) {
                        // A file such as cRINCHI2C.TXT also gets the text [事例ａ]. Look-ups by long
                        // name therefore have to use ａ for whichever case file is open, and the
                        // case itself is known from the file name alone.
                        EXPECT_TRUE(obj.LongName(9).contains(u("[事例ａ]")));
                    }
                }
            }
        }
    }
    // Only their names build the variants.
    for (qint32 basis = 0; basis <= 5; ++basis) {
        // Tried under the bases 0 and 5 as well, which lie outside the four used above, and with
        // no letter in front. An empty choice passes; what must not come back is a builder with
        // "Case" in its name.
        for (const char* name : {"RINCHI2B.TXT", "RINCHI2C.TXT", "RINCHI2D.TXT", "RINCHI2E.TXT", "RINCHI3C.TXT"}) {
            for (const char* prefix : {"", "c", "k", "l"}) {
                const QString chosen =
                    ChooseLayoutBuilder(UniFmtGeneration::Second, basis, QString::fromLatin1(prefix) + QLatin1String(name));
                EXPECT_FALSE(chosen.contains(QStringLiteral("Case"))) << chosen.toStdString();
            }
        }
    }
}

// Hand-written lines of each file in the Japanese code page: the fields go into their columns in
// order, a line of another count is a mismatch, and no count of these files changes the version
// from "H18", under any basis.
TEST(ForestComparisonAndDeductionLayouts, HandWrittenLinesReadAsH18UnderEveryBasis) {
    // One line to be written and read: the file name and basis choose the layout, fields is the
    // number of values put into the line, and result is what FileReadEx must return, 0 for a
    // matching count and -3 for any other. Counts that fit the other basis are among the
    // mismatches, such as 135 fields under basis 2.
    struct Case {
        const char* fileName;
        qint32 basis;
        qint32 fields;
        qint16 result;
    };
    // clang-format off
    const Case cases[] = {
        {"cRINCHI13.TXT", 1, 108, 0}, {"lRINCHI13.TXT", 3, 108, 0}, {"cRINCHI13.TXT", 1, 106, -3},
        {"kRINCHI20.TXT", 2, 40, 0}, {"lRINCHI20.TXT", 4, 40, 0}, {"cRINCHI20.TXT", 1, 40, 0},
        {"kRINCHI20.TXT", 2, 39, -3}, {"kRINCHI20.TXT", 2, 41, -3},
        {"cRINCHI2A.TXT", 1, 135, 0}, {"lRINCHI2E.TXT", 3, 135, 0}, {"kRINCHI2C.TXT", 2, 129, 0},
        {"lRINCHI2D.TXT", 4, 129, 0}, {"kRINCHI2B.TXT", 2, 135, -3}, {"cRINCHI2B.TXT", 1, 129, -3},
        {"cRINCHI31.TXT", 1, 128, 0}, {"kRINCHI31.TXT", 2, 125, 0}, {"kRINCHI31.TXT", 2, 128, -3},
        {"lRINCHI31.TXT", 4, 124, -3},
        {"cRINCHI3A.TXT", 1, 107, 0}, {"lRINCHI3C.TXT", 3, 107, 0}, {"cRINCHI3B.TXT", 1, 108, -3},
    };
    // clang-format on
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis << ", " << c.fields << " fields");
        clsUniFmt2011 obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // Texts quoted as "欄k", numbers bare as k; a field past the layout is a text.
        QStringList fields;
        for (qint32 k = 1; k <= c.fields; ++k) {
            // The range is tested first so that columnDef is not asked for a column beyond the
            // layout. In the row with 41 fields for the 40 columns of xRINCHI20, the last field is
            // simply written as a text.
            const bool text = k > obj.DataCnt() || obj.columnDef(k).isText();
            fields << (text ? QStringLiteral("\"欄%1\"").arg(k) : QString::number(k));
        }
        const QString path = dir.filePath(QString::fromLatin1(c.fileName));
        // The fields are joined with a vertical bar and encoded in code page 932 before they reach
        // the file, with CR and LF as the line end. The two-byte characters of 欄 thus pass through
        // the reader's decoding.
        test::writeFile(path, cp932::encode(fields.join(QLatin1Char('|'))) + "\r\n");
        ASSERT_TRUE(obj.FileReadOpenText(path));
        // The mismatch is reported by the return value and not by a failed open, so the open above
        // is asserted for the -3 rows as well.
        EXPECT_EQ(obj.FileReadEx(false), c.result);
        EXPECT_EQ(obj.FormatVer(), QStringLiteral("H18"));
        EXPECT_FALSE(obj.OldFormat());
        // The values are compared after a mismatch too: with 106 fields for 108 columns the first
        // 106 must still be in place. Numbers come back as doubles and are not held to the
        // column's range, as column 21 of the Kijun xRINCHI31 layout shows: it returns 21 although
        // its maximum is 9.9999.
        for (qint32 k = 1; k <= std::min(c.fields, obj.DataCnt()); ++k) {
            EXPECT_EQ(obj.COLDATA(k), obj.columnDef(k).isText() ? QVariant(QStringLiteral("欄%1").arg(k)) : QVariant(double(k)))
                << k;
        }
        // Closed within the loop because several rows write to the same path; kRINCHI20.TXT is
        // written three times.
        obj.FileCloseText();
    }
}

// The forest mark comes out of the area names of each of these files: the land's own (column 4)
// and the standard land's in the review (11) and in the deduction method's published-price check (74).
TEST(ForestComparisonAndDeductionLayouts, EraseRinClearsTheAreaNamesOfEachFile) {
    // A file name with its basis and the columns from which EraseRin must take the mark. Columns
    // not listed are claimed to stay as they were.
    struct Case {
        const char* fileName;
        qint32 basis;
        std::vector<qint32> areaNames;
    };
    // clang-format off
    const Case cases[] = {
        {"cRINCHI13.TXT", 1, {4, 11}}, {"lRINCHI13.TXT", 3, {4, 11}},
        {"cRINCHI20.TXT", 1, {4}}, {"kRINCHI20.TXT", 2, {4}}, {"lRINCHI20.TXT", 4, {4}},
        {"cRINCHI2A.TXT", 1, {4}}, {"lRINCHI2B.TXT", 3, {4}}, {"kRINCHI2C.TXT", 2, {4}}, {"lRINCHI2D.TXT", 4, {4}},
        {"kRINCHI2E.TXT", 2, {4}},
        {"cRINCHI31.TXT", 1, {4, 74}}, {"kRINCHI31.TXT", 2, {4, 74}}, {"lRINCHI31.TXT", 3, {4, 74}},
        {"cRINCHI3A.TXT", 1, {4}}, {"lRINCHI3B.TXT", 3, {4}}, {"cRINCHI3C.TXT", 1, {4}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis);
        clsUniFmt2011 obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // The same text goes into all columns, numbers included, so that a change outside the
        // listed ones becomes visible. It holds the mark once in half-width and once in full-width
        // brackets.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, u("山林(林)地区（林）"));
        obj.EraseRin();
        for (qint32 k = 1; k <= obj.DataCnt(); ++k) {
            const bool area = contains(c.areaNames, k);
            // Both bracketed marks have to go, while the 林 of 山林 stays because it has no brackets:
            // 山林(林)地区（林） becomes 山林地区.
            EXPECT_EQ(obj.COLDATA(k), QVariant(area ? u("山林地区") : u("山林(林)地区（林）"))) << k;
            if (area) {
                // Ties the listed column numbers to the layout: a number that does not point at a
                // column named 地域名 fails here.
                EXPECT_EQ(obj.ColName(k), u("地域名"));
            }
        }
    }
}

// Writing a summary line: padded codes fill their length with zeros, a negative value in an
// unsigned column is refused (never written as 0), the signed rates keep their sign.
TEST(ForestComparisonAndDeductionLayouts, SummaryLineWritesPaddedCodesAndRefusesUnsignedNegatives) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kRINCHI20.TXT"));
    clsUniFmt2011 obj;
    ASSERT_TRUE(obj.InitClass(2, path));
    obj.ClearData();
    // Four unsigned number columns, among them the first and the last of the layout, so a refusal
    // is checked at both ends of the line.
    for (qint32 k : {1, 6, 35, 40}) {
        obj.setCOLDATA(k, -7);
        ASSERT_TRUE(obj.FileWriteOpenText(path, true));
        EXPECT_EQ(obj.FileWrite(true), -1);
        // Beyond the return value of -1, the object must name the column at fault, which a caller
        // needs in order to report it.
        EXPECT_EQ(obj.RefusedColumn(), k);
        // The value has to be put back to 0 before the next turn. Otherwise the earlier column
        // would still hold -7 and the next refusal would not be due to the new column alone.
        obj.setCOLDATA(k, 0);
    }
    // From here on the values are set by long name. They go to columns 2, 14, 16 and 9, which the
    // checks below read by number, so the test also covers the way from name to position in the
    // line. The code's key uses full-width コード.
    obj.setCOLDATA(u("[標準地番号][市区町村コード][県コード]"), 1);
    obj.setCOLDATA(u("[比準価格算定][⑰個別要因の比較][詳細項目1][コード]"), QStringLiteral("12"));
    obj.setCOLDATA(u("[比準価格算定][⑰個別要因の比較][詳細項目1][率]"), -2.5);
    obj.setCOLDATA(u("[比準価格算定][⑰個別要因の比較][交通・接近]"), -1.5);
    ASSERT_TRUE(obj.FileWriteOpenText(path, true));
    ASSERT_EQ(obj.FileWrite(true), 0);
    obj.FileCloseText();
    // Drops the two characters of the line end and splits at the vertical bar. The values written
    // here contain no bar themselves, so each field of the list is one column.
    const QStringList fields = cp932::decode(test::readFile(path)).chopped(2).split(QLatin1Char('|'));
    // The fields are read by fixed index below, so a short line has to end the test here.
    ASSERT_EQ(fields.size(), 40);
    // The list counts from 0, hence the "- 1" after the column number. The code was set as the
    // number 1 and comes out as a quoted text filled to two characters; in column 14, with length
    // 4, "12" becomes "0012".
    EXPECT_EQ(fields[2 - 1], QStringLiteral("\"01\""));
    EXPECT_EQ(fields[14 - 1], QStringLiteral("\"0012\""));
    // Numbers are written without quotes. The signed columns accept the negative values that the
    // unsigned ones refused above.
    EXPECT_EQ(fields[16 - 1], QStringLiteral("-2.5"));
    EXPECT_EQ(fields[9 - 1], QStringLiteral("-1.5"));
    for (qint32 k : {1, 6, 35, 40})
        EXPECT_EQ(fields[k - 1], QStringLiteral("0")) << k;
    // Empty codes and texts as two quotes, the other numbers 0.
    EXPECT_EQ(fields[3 - 1], QStringLiteral("\"\""));
    // Column 36 is a text that was not set after ClearData, so it is written as a pair of quotes
    // with nothing between them and not as 0.
    EXPECT_EQ(fields[36 - 1], QStringLiteral("\"\""));
    EXPECT_EQ(fields[10 - 1], QStringLiteral("0"));
}

}  // namespace
