// The first generation's forest-land comparison-price and deduction-method layouts (RINCHI2A-2E,
// RINCHI31) and the second generation's case cards (JIREI20, JIREI31-33, JIREI41-42, JIREI50).

#include "core/exchange/clsUniFmt.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/exchange/layouts/Layouts.h"
#include "core/platform/text/Cp932.h"
#include "core/platform/text/StrConv.h"

#include "support/TestFiles.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace pel;

namespace {

// A layout's registered name with the number of columns it has to build.
struct Builder {
    const char* name;
    qint32 columns;
};
// The twelve layouts under test. The first two tests run over this table; the later ones name the
// builders they need in their own cases.
const Builder kBuilders[] = {
    {"LayoutH18_RINCHI2A_2E_Kijun", 135}, {"LayoutH18_RINCHI2A_2E_Hyojun", 129},
    {"LayoutH18_RINCHI31_Kijun", 127},    {"LayoutH18_RINCHI31_Hyojun", 125},
    {"LayoutH23_JIREI20_Kijun", 152},     {"LayoutH23_JIREI20_Hyojun", 147},
    {"LayoutH23_JIREI31_Both", 124},      {"LayoutH23_JIREI32_Both", 136},
    {"LayoutH23_JIREI33_Both", 35},       {"LayoutH23_JIREI41_Both", 129},
    {"LayoutH23_JIREI42_Both", 118},      {"LayoutH23_JIREI50_Both", 82},
};

// Puts the named layout into a fresh first-generation object. The LayoutH23 layouts go into the
// same class, since the tests using this helper look at columns and not at file reading. An
// unregistered name gives an object without columns and no failure here, which is why the first
// test asserts the registration separately.
std::unique_ptr<clsUniFmt> built(const char* builder) {
    auto obj = std::make_unique<clsUniFmt>();
    const std::optional<LayoutTable> rows = layoutBuilder(QString::fromLatin1(builder));
    if (rows)
        obj->BuildLayout(*rows);
    return obj;
}

// Decodes the Japanese names of the case tables, which are plain UTF-8 literals, for comparison
// with QStrings.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// first, first + step, … up to last.
std::vector<qint32> every(qint32 first, qint32 last, qint32 step = 1) {
    // every(53, 86, 3) gives 53, 56, … 86, twelve numbers; a first above last gives an empty list.
    std::vector<qint32> out;
    for (qint32 k = first; k <= last; k += step)
        out.push_back(k);
    return out;
}

// Sorted after joining, because the tests collect columns in ascending order and compare whole
// vectors. The parts can therefore be written in groups, as {47} before the rates or {80} after
// two runs of codes. Duplicates stay in.
std::vector<qint32> join(std::initializer_list<std::vector<qint32>> parts) {
    std::vector<qint32> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    std::sort(out.begin(), out.end());
    return out;
}

// The detail-item code columns of the two breakdowns of the comparison-price layouts.
const std::vector<qint32> kRinchi2Codes = join({every(53, 86, 3), every(94, 127, 3)});
// Each breakdown has five columns of its own and then twelve three-column items, whose rate stands
// two columns after the code. The items start at 53 and 94, so the rates run 55, 58, … 88 and 96,
// 99, … 129, which makes 34 columns in all.
const std::vector<qint32> kRinchi2Rates = join({every(48, 52), every(55, 88, 3), every(89, 93), every(96, 129, 3)});

// The text in the last pair of brackets, which is what the short names are checked against:
// "[公示価格からの検討][⑥標準価格]" gives "⑥標準価格". The $ and the class without brackets hold the match to the
// final pair. A name that does not end in a bracket gives an empty string.
QString lastBracket(const QString& longName) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\[([^\\[\\]]*)\\]$")).match(longName);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Checks the numbering and naming the other tests build on: column k is named after its number,
// the long names are distinct as keys, the short name is the last bracket of the long one, and
// both lengths agree.
TEST(ForestAndCaseCardLayouts, RegisteredWithTheirCountFieldNamesAndLongNamesUniqueOnceWidened) {
    // The storey pairs of the rental case drop the digit from their short names.
    const std::map<std::pair<QString, qint32>, QString> namedOtherwise = {
        {{QStringLiteral("LayoutH23_JIREI50_Both"), 38}, u("地上・地下")},
        {{QStringLiteral("LayoutH23_JIREI50_Both"), 39}, u("階数")},
        {{QStringLiteral("LayoutH23_JIREI50_Both"), 40}, u("地上・地下")},
        {{QStringLiteral("LayoutH23_JIREI50_Both"), 41}, u("階数")},
    };
    for (const Builder& b : kBuilders) {
        SCOPED_TRACE(b.name);
        // Looked up here as well as in built(), which would show an unregistered name merely as an
        // object without columns.
        const std::optional<LayoutTable> rows = layoutBuilder(QString::fromLatin1(b.name));
        ASSERT_TRUE(rows.has_value());
        const auto obj = built(b.name);
        // Ends the test on a wrong count, as the loop below asks for columns up to the stated
        // number.
        ASSERT_EQ(obj->DataCnt(), b.columns);
        // Started afresh for each builder, as a long name has to be unique only within its own
        // layout.
        QSet<QString> wide;
        for (qint32 k = 1; k <= b.columns; ++k) {
            const ColDef& col = obj->columnDef(k);
            EXPECT_EQ(col.FieldName, QStringLiteral("COLDATA%1").arg(k, k < 100 ? 2 : 3, 10, QLatin1Char('0')));
            // Compared in wide form because keys are widened for the look-up: two names that
            // differ only in half-width and full-width characters would compete for one key.
            EXPECT_FALSE(wide.contains(toWide(col.LongName))) << "repeated: " << col.LongName.toStdString();
            wide.insert(toWide(col.LongName));
            // Column 38 of the rental layout is found by a long name ending in [地上・地下１] but is
            // called 地上・地下, so the last bracket cannot serve as the expected short name there.
            const auto other = namedOtherwise.find({QString::fromLatin1(b.name), k});
            EXPECT_EQ(col.ColName, other != namedOtherwise.end() ? other->second : lastBracket(col.LongName)) << k;
            EXPECT_EQ(col.HeaderCaption, col.ColName) << k;
            EXPECT_EQ(col.Length2, col.Length) << k;
        }
    }
}

// Texts: sign 2, no range, no decimals. Numbers: no length, no code list, no padding, a maximum
// of nines with SmallNum decimals, a minimum of "0" (sign 0) or the negated maximum (sign 1).
TEST(ForestAndCaseCardLayouts, EveryColumnKeepsTheRulesOfItsKind) {
    for (const Builder& b : kBuilders) {
        const auto obj = built(b.name);
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            SCOPED_TRACE(testing::Message() << b.name << " column " << k);
            const ColDef& col = obj->columnDef(k);
            // A text leaves through continue, so the range checks further down, which would fail
            // on its empty maximum, see numbers alone.
            if (col.isText()) {
                EXPECT_EQ(col.FieldType, QStringLiteral("String"));
                EXPECT_EQ(col.SignMode, 2);
                EXPECT_EQ(col.MaxValue, QString());
                EXPECT_EQ(col.MinValue, QString());
                EXPECT_EQ(col.SmallNum, 0);
                EXPECT_GT(col.Length, 0);
                continue;
            }
            EXPECT_TRUE(col.FieldType == QLatin1String("Integer") || col.FieldType == QLatin1String("Long") ||
                        col.FieldType == QLatin1String("Currency"));
            EXPECT_EQ(col.Length, 0);
            EXPECT_EQ(col.NaviNo, 0);
            EXPECT_FALSE(col.ZeroPadCode);
            // Nines, with at most one point and more nines after it: "9999" and "999.99" pass,
            // while "1000", "99." and an empty text do not.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^9+(\\.9+)?$")).match(col.MaxValue).hasMatch());
            const qsizetype point = col.MaxValue.indexOf(QLatin1Char('.'));
            // The decimals are counted from the written maximum: "99.99" has 5 characters with the
            // point at index 2, so 5 - 2 - 1 = 2. Without a point indexOf gives -1 and the count
            // is 0.
            EXPECT_EQ(point < 0 ? 0 : col.MaxValue.size() - point - 1, col.SmallNum);
            // Decimals are left to Currency, which may also have none, as with a maximum of
            // "999999999999".
            if (col.FieldType != QLatin1String("Currency")) {
                EXPECT_EQ(col.SmallNum, 0);
            }
            // Ends the test at another sign mode, since the expected minimum below takes 1 for
            // granted once 0 is ruled out.
            ASSERT_TRUE(col.SignMode == 0 || col.SignMode == 1);
            // The income case's corrected land net income: a nine-digit maximum, a twelve-digit minimum.
            const bool twelveDigitMinimum = QLatin1String(b.name) == QLatin1String("LayoutH23_JIREI33_Both") && k == 31;
            // Sign 0 expects "0" whatever the maximum is. Sign 1 expects the maximum with a minus
            // in front, so "999.9" goes with "-999.9"; the one column picked out above has its
            // minimum written in full.
            EXPECT_EQ(col.MinValue, col.SignMode == 0     ? QStringLiteral("0")
                                    : twelveDigitMinimum ? QStringLiteral("-999999999999")
                                                         : QLatin1Char('-') + col.MaxValue);
        }
    }
}

// Counts the columns of each layout by type, sign and padding and compares them with the stated
// figures. A column that changes from one kind to another shows up here, even when it meets all
// the rules of its new kind and so passes the test before.
TEST(ForestAndCaseCardLayouts, TalliesAsStated) {
    // -1: a count the layout does not state.
    struct Case {
        const char* builder;
        // Where all four are stated they add up to the layout's columns: 98 + 30 + 17 + 7 = 152
        // for LayoutH23_JIREI20_Kijun.
        qint32 texts, currency, longs, integers;
        // The columns with sign mode 1, in ascending order. The lists have no value for "not
        // stated" as the counts do: an empty one says that there must be no such column.
        std::vector<qint32> signedColumns;
        // All the zero-padded columns, with or without a code list. LayoutH18_RINCHI2A_2E_Kijun
        // has 7, of which 6 have no list, so one padded column has a list.
        qint32 padded;
        std::vector<qint32> paddedWithoutCodeList;
        std::vector<qint32> codeListUnpadded;
    };
    // Column 33, the five from 35 and every third from 42 to 75, 18 in all. Both bases use this
    // list, as their column numbers part only after these columns.
    const std::vector<qint32> jirei20Signed = join({{33}, every(35, 39), every(42, 75, 3)});
    // The factors of the individual comparison and of the regional breakdown, and every detail rate.
    const std::vector<qint32> rinchi31Signed = join({every(28, 33), every(36, 69, 3), every(83, 87), every(90, 123, 3)});
    // The standard-land layout has one more column at 27, so the numbers behind it go up by one:
    // 28 to 33 become 29 to 34, and the last rate moves from 123 to 124.
    std::vector<qint32> rinchi31SignedHyojun = rinchi31Signed;
    for (qint32& k : rinchi31SignedHyojun)
        ++k;
    // The code columns of the two groups of twelve items. The matching rates in the list above
    // stand two columns further on: 34 and 36, 88 and 90.
    const std::vector<qint32> rinchi31Codes = join({every(34, 67, 3), every(88, 121, 3)});
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_RINCHI2A_2E_Kijun", -1, -1, -1, -1, join({{47}, kRinchi2Rates}), 7, {2, 3, 7, 8, 11, 12},
         join({{17, 18, 19, 21, 22, 23, 24, 27, 28, 29, 30, 31, 32, 33, 34, 132, 133, 135}, kRinchi2Codes})},
        {"LayoutH18_RINCHI2A_2E_Hyojun", -1, -1, -1, -1, join({{47}, kRinchi2Rates}), 48, {2, 3, 7, 8, 11, 12, 25, 42}, {}},
        {"LayoutH18_RINCHI31_Kijun", -1, -1, 15, 3, rinchi31Signed, 7, {2, 3, 7, 8, 72, 74}, rinchi31Codes},
        {"LayoutH18_RINCHI31_Hyojun", -1, -1, 15, 3, rinchi31SignedHyojun, 32, {2, 3, 7, 8, 73, 75, 80}, {}},
        {"LayoutH23_JIREI20_Kijun", 98, 30, 17, 7, jirei20Signed, 65, {1, 6, 7, 8, 9, 79, 83}, {}},
        {"LayoutH23_JIREI20_Hyojun", 95, 29, 17, 6, jirei20Signed, 62, {1, 6, 7, 8, 9, 79, 83}, {}},
        {"LayoutH23_JIREI31_Both", 81, 16, 11, 16, {}, 51, {3, 4, 5, 6, 31, 35}, {}},
        {"LayoutH23_JIREI32_Both", 17, 91, 10, 18, {136}, 4, {3, 4, 5, 6}, {}},
        {"LayoutH23_JIREI33_Both", 6, 20, 4, 5, {27, 29, 30, 31}, 4, {3, 4, 5, 6}, {}},
        {"LayoutH23_JIREI41_Both", 50, 56, 17, 6, {129}, 14, {1, 6, 7, 8, 9, 27}, {}},
        {"LayoutH23_JIREI42_Both", 64, 30, 18, 6, {36}, 36, {1, 6, 7, 8, 9}, {}},
        {"LayoutH23_JIREI50_Both", 50, 10, 13, 9, {}, 27, {1, 6, 7, 8, 9}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        qint32 texts = 0, currency = 0, longs = 0, integers = 0, padded = 0;
        std::vector<qint32> signedColumns, paddedWithoutCodeList, codeListUnpadded;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            const ColDef& col = obj->columnDef(k);
            // These are bools and add 0 or 1. Texts are told by isText, numbers by the name of
            // their type.
            texts += col.isText();
            currency += col.FieldType == QLatin1String("Currency");
            longs += col.FieldType == QLatin1String("Long");
            integers += col.FieldType == QLatin1String("Integer");
            padded += col.ZeroPadCode;
            // Texts have sign mode 2 and stay out of this list.
            if (col.SignMode == 1)
                signedColumns.push_back(k);
            // Padding and code list are compared both ways: this list takes padded columns without
            // a code list, the next one columns with a list and no padding. A column with both or
            // with neither enters none of the two.
            if (col.ZeroPadCode && col.NaviNo == 0)
                paddedWithoutCodeList.push_back(k);
            if (!col.ZeroPadCode && col.NaviNo != 0)
                codeListUnpadded.push_back(k);
        }
        // Stated count first, counted one second, so that one loop can pass over those given as
        // -1.
        const std::pair<qint32, qint32> counts[] = {
            {c.texts, texts}, {c.currency, currency}, {c.longs, longs}, {c.integers, integers}};
        for (const auto& [stated, counted] : counts) {
            if (stated >= 0) {
                EXPECT_EQ(counted, stated);
            }
        }
        // Whole vectors are compared, so a column too many, too few or off by one fails and both
        // lists appear in the message.
        EXPECT_EQ(signedColumns, c.signedColumns);
        EXPECT_EQ(padded, c.padded);
        EXPECT_EQ(paddedWithoutCodeList, c.paddedWithoutCodeList);
        EXPECT_EQ(codeListUnpadded, c.codeListUnpadded);
    }
}

// Groups the columns by the number of their code list and compares each list named in the case
// with its exact columns. What may be left over afterwards depends on the case's Others value.
TEST(ForestAndCaseCardLayouts, CodeListsAsStated) {
    enum class Others { Free, Single, None };
    struct Case {
        const char* builder;
        std::vector<std::pair<qint32, std::vector<qint32>>> lists;  // NaviNo, its columns
        Others others;  // the lists not named: unconstrained, each on one column, or none at all
    };
    // Turns benchmark-land column numbers into standard-land ones: below 96 they stay, from 96 on
    // they come five earlier, so {96, 99, 103, 107, 138} becomes {91, 94, 98, 102, 133}. The
    // parameter is a copy, so the source table keeps its numbers.
    const auto shifted = [](std::vector<qint32> columns) {
        for (qint32& k : columns)
            k = k < 96 ? k : k - 5;
        return columns;
    };
    // The lists that stand on more than one column of the benchmark-land layout; those on a single
    // column are left to Others::Single. The standard-land table is derived from this one.
    const std::vector<std::pair<qint32, std::vector<qint32>>> jirei20 = {
        {3, {81, 85}},         {7, {96, 99, 103, 107, 138}}, {10, {94, 98}},        {25, {121, 122, 123}},
        {26, every(40, 73, 3)}, {57, {87, 88}},              {64, {27, 126, 127, 128}}, {66, {125, 133}},
        {68, {132, 134, 135}},
    };
    std::vector<std::pair<qint32, std::vector<qint32>>> jirei20Hyojun;
    // List 10 is written out because its column 94 has no counterpart in the standard-land layout:
    // shifted({94, 98}) would give {94, 93}, where 93 alone is expected.
    for (const auto& [navi, columns] : jirei20)
        jirei20Hyojun.emplace_back(navi, navi == 10 ? std::vector<qint32>{93} : shifted(columns));
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_RINCHI2A_2E_Kijun", {{140, every(53, 86, 3)}, {150, every(94, 127, 3)}, {16, {28}}, {40, {}}}, Others::Free},
        {"LayoutH18_RINCHI2A_2E_Hyojun", {{140, every(53, 86, 3)}, {150, every(94, 127, 3)}, {16, {}}, {40, {28}}}, Others::Free},
        {"LayoutH18_RINCHI31_Kijun", {{3, {5}}, {140, every(34, 67, 3)}, {150, every(88, 121, 3)}}, Others::None},
        {"LayoutH18_RINCHI31_Hyojun", {{3, {5}}, {140, every(35, 68, 3)}, {150, every(89, 122, 3)}}, Others::None},
        {"LayoutH23_JIREI20_Kijun", jirei20, Others::Single},
        {"LayoutH23_JIREI20_Hyojun", jirei20Hyojun, Others::Single},
        {"LayoutH23_JIREI31_Both", {{18, {124}}}, Others::Free},
        {"LayoutH23_JIREI32_Both", {}, Others::None},
        {"LayoutH23_JIREI33_Both", {}, Others::None},
        {"LayoutH23_JIREI41_Both", {{51, {15}}, {10, {22}}, {3, {29, 33}}, {55, {35, 37}}, {64, {44}}, {54, {45}}}, Others::None},
        {"LayoutH23_JIREI42_Both", {{7, {46, 55, 59, 89, 93, 96, 99}}, {8, {95, 98, 101}}, {19, {105, 107, 109, 111}},
                                     {64, {48, 88}}, {65, {68, 69, 70}}}, Others::Single},
        {"LayoutH23_JIREI50_Both", {{7, {43, 68, 71}}, {101, {38, 40}}}, Others::Single},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        std::map<qint32, std::vector<qint32>> byList;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            // 0 stands for no code list, so such a column joins no group.
            if (obj->NaviNo(k) != 0)
                byList[obj->NaviNo(k)].push_back(k);
        }
        for (const auto& [navi, columns] : c.lists) {
            // The index operator adds an empty entry when no column uses the list. That is how
            // {40, {}} can state that list 40 does not occur.
            EXPECT_EQ(byList[navi], columns) << "list " << navi;
            // Removed once compared, so that the next loop sees just the lists the case does not
            // name.
            byList.erase(navi);
        }
        for (const auto& [navi, columns] : byList) {
            // Others::Free matches neither branch and lets the remaining lists pass.
            if (c.others == Others::None) {
                ADD_FAILURE() << "list " << navi << " on column " << columns.front();
            } else if (c.others == Others::Single) {
                EXPECT_EQ(columns.size(), 1u) << "list " << navi;
            }
        }
    }
}

// Keys by long name are compared once widened; a key of the other basis or half a group finds none.
TEST(ForestAndCaseCardLayouts, StatedLookUpsFindTheirColumns) {
    // Each case stores a value under a key and then looks at all the columns, which shows both
    // that the right one was found and that no other was touched.
    struct Case {
        const char* builder;
        // Either a long name or a field name. "COLDATA135" finds a column in the benchmark-land
        // layout with its 135 columns and none in the standard-land one with 129.
        const char* key;
        qint32 column;  // 0: none
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_RINCHI2A_2E_Kijun", "[比準価格算定][事例][⑤地積]", 16},
        {"LayoutH18_RINCHI2A_2E_Hyojun", "[比準価格算定][事例][⑤地積]", 0},
        {"LayoutH18_RINCHI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑤地積]", 16},
        {"LayoutH18_RINCHI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑨法令上の規制等][自　然][コード1]", 32},
        {"LayoutH18_RINCHI2A_2E_Hyojun", "[比準価格算定][事例ａ][エ地域格差の内訳][詳細項目1][コード]", 94},
        {"LayoutH18_RINCHI2A_2E_Kijun", "COLDATA135", 135},
        {"LayoutH18_RINCHI2A_2E_Hyojun", "COLDATA135", 0},
        {"LayoutH18_RINCHI31_Kijun", "[控除後価格][⑪控除後価格]", 27},
        {"LayoutH18_RINCHI31_Hyojun", "[控除後価格][⑪控除後価格]", 28},
        {"LayoutH18_RINCHI31_Hyojun", "[控除後価格][⑩個別的要因の比較]", 27},
        {"LayoutH18_RINCHI31_Kijun", "[控除後価格][⑩個別的要因の比較]", 0},
        {"LayoutH18_RINCHI31_Hyojun", "[基準地番号][地域名]", 0},
        {"LayoutH18_RINCHI31_Kijun", "[公示価格からの検討][②公示価格]", 0},
        {"LayoutH18_RINCHI31_Hyojun", "[公示価格からの検討][②公示価格]", 77},
        {"LayoutH18_RINCHI31_Kijun", "[控除後価格][⑨熟成度修正][1／（1＋ｒ）ｍ]", 25},
        {"LayoutH18_RINCHI31_Hyojun", "[控除後価格][⑨熟成度修正][1／（1＋ｒ）ｍ]", 25},
        {"LayoutH18_RINCHI31_Kijun", "[控除後価格][⑥販売費・一般管理費]", 17},
        {"LayoutH18_RINCHI31_Hyojun", "[控除後価格][⑥販売費・一般管理費]", 0},
        {"LayoutH23_JIREI20_Kijun", "[価格時点]", 10},
        {"LayoutH23_JIREI20_Hyojun", "[価格時点]", 0},
        {"LayoutH23_JIREI20_Hyojun", "[公示年]", 10},
        {"LayoutH23_JIREI20_Kijun", "[公示年]", 0},
        {"LayoutH23_JIREI20_Kijun", "[地域の特性の区分]", 90},
        {"LayoutH23_JIREI20_Hyojun", "[地域の特性]", 90},
        {"LayoutH23_JIREI20_Hyojun", "[交通・接近条件][搬出道路幅員]", 0},
        {"LayoutH23_JIREI20_Kijun", "[交通・接近条件][搬出道路幅員]", 95},
        {"LayoutH23_JIREI20_Kijun", "[行政的条件][伐採制限][伐採許可の有無]", 126},
        {"LayoutH23_JIREI20_Hyojun", "[行政的条件][伐採制限][伐採許可の有無]", 0},
        {"LayoutH23_JIREI20_Hyojun", "[行政的条件][伐採制限][伐採の許可の有無]", 121},
        {"LayoutH23_JIREI20_Kijun", "[交通・接近条件][道路][方位]", 96},
        {"LayoutH23_JIREI20_Hyojun", "[交通・接近条件][道路][方位]", 91},
        {"LayoutH23_JIREI20_Hyojun", "[その他特記事項]", 147},
        {"LayoutH23_JIREI20_Kijun", "[標準化補正][標準化補正の内訳][交通・接近]", 35},
        {"LayoutH23_JIREI31_Both", "[（仮換地番号）][仮換地番号]", 12},
        {"LayoutH23_JIREI31_Both", "[画地条件][高低差][自]", 0},
        {"LayoutH23_JIREI31_Both", "[画地条件][高低差][高低差][至]", 85},
        {"LayoutH23_JIREI32_Both", "[総収益算出内訳][階層1][床面積]", 11},
        {"LayoutH23_JIREI32_Both", "[総収益算出内訳][階層7][床面積]", 83},
        {"LayoutH23_JIREI32_Both", "[総収益算出内訳][計][床面積]", 92},
        {"LayoutH23_JIREI32_Both", "[総収益算出内訳][階層３][有効率]", 36},
        {"LayoutH23_JIREI32_Both", "[総費用算出内訳][相当額][損失相当額]", 129},
        {"LayoutH23_JIREI32_Both", "[総費用算出内訳][空室等損失][損失相当額]", 0},
        {"LayoutH23_JIREI32_Both", "[総費用算出内訳][修繕費][率]", 115},
        {"LayoutH23_JIREI32_Both", "[総費用算出内訳][維持管理費][率]", 117},
        {"LayoutH23_JIREI32_Both", "[総費用算出内訳][その他の費用][その他費用]", 133},
        {"LayoutH23_JIREI33_Both", "[基本利率等][r:基本利率]", 8},
        {"LayoutH23_JIREI33_Both", "[土地の収益価格][還元利回り(r-g)]", 32},
        {"LayoutH23_JIREI33_Both", "[建物帰属純収益][㎡当たり純収益額]", 0},
        {"LayoutH23_JIREI33_Both", "COLDATA36", 0},
        {"LayoutH23_JIREI41_Both", "[直接工事費][計][実額]", 90},
        {"LayoutH23_JIREI41_Both", "[間接工事費][計][実額]", 121},
        {"LayoutH23_JIREI41_Both", "[合計][実額]", 125},
        {"LayoutH23_JIREI41_Both", "[間接工事費][共通仮設費][詳細項目1][実額]", 95},
        {"LayoutH23_JIREI41_Both", "[間接工事費][間接工事費][詳細項目1][実額]", 110},
        {"LayoutH23_JIREI41_Both", "[造成の規模等][１画地平均面積]", 20},
        {"LayoutH23_JIREI42_Both", "[付帯費用の内訳][計][実額]", 32},
        {"LayoutH23_JIREI42_Both", "[付帯費用の内訳][詳細項目7][実額]", 30},
        {"LayoutH23_JIREI42_Both", "[画地条件][（側道・背面道等）][接面2][幅員]", 97},
        {"LayoutH23_JIREI50_Both", "[契約の内容等][保証金等][総額]", 19},
        {"LayoutH23_JIREI50_Both", "[契約の内容等][共益費][㎡あたり]", 27},
        {"LayoutH23_JIREI50_Both", "[契約の内容等][階層][地上・地下１]", 38},
        {"LayoutH23_JIREI50_Both", "[契約の内容等][階層][階数2]", 41},
        {"LayoutH23_JIREI50_Both", "[ビル・アパート名]", 15},
        {"LayoutH23_JIREI50_Both", "COLDATA99", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.builder << " " << c.key);
        const auto obj = built(c.builder);
        // Empties the values first, so a marker found later comes from the store below.
        obj->ClearData();
        obj->setCOLDATA(u(c.key), QStringLiteral("found"));
        // Columns start at 1, so with c.column 0 the comparison expects the marker nowhere. Keys
        // match across character widths: the one ending in [コード] has to reach column 94, whose
        // long name is written with half-width ｺｰﾄﾞ.
        for (qint32 k = 1; k <= obj->DataCnt(); ++k)
            EXPECT_EQ(obj->COLDATA(k) == QVariant(QStringLiteral("found")), k == c.column) << k;
        // A value stored under a key that finds no column is dropped without an error, and reading
        // by that key gives an empty string, not an invalid QVariant.
        if (c.column == 0) {
            EXPECT_EQ(obj->COLDATA(u(c.key)), QVariant(QString()));
        }
    }
}

// The columns the layouts describe one by one: first and last, 99 and 100, and the oddities.
TEST(ForestAndCaseCardLayouts, StatedColumnsReadAsWritten) {
    // Pins chosen columns value by value. The rules checked over all the columns cannot tell a
    // plausible wrong value from the right one, such as a maximum of "999.9" where "99.99"
    // belongs.
    struct Case {
        const char* builder;
        qint32 column;
        // Compared character for character, not widened: column 32 has [自 然] with a half-width
        // space here, while the look-up test finds it by a key with a full-width one.
        const char* longName;
        const char* fieldType;
        qint32 length;
        const char* maxValue;
        const char* minValue;
        qint32 smallNum;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_RINCHI2A_2E_Kijun", 1, "[価格時点]", "Integer", 0, "9999", "0", 0},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 1, "[価格時点]", "Integer", 0, "9999", "0", 0},
        {"LayoutH18_RINCHI2A_2E_Kijun", 17, "[比準価格算定][事例][面地の形状]", "String", 1, "", "", 0},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 17, "[比準価格算定][事例ａ][⑥画地の形状]", "String", 1, "", "", 0},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 18, "[比準価格算定][事例ａ][⑦接面道路の状況][前][方位]", "String", 1, "", "", 0},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 22, "[比準価格算定][事例ａ][⑦接面道路の状況][路][道路の種類]", "String", 2, "", "", 0},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 27, "[比準価格算定][事例ａ][⑧交通施設の状況][近接区分]", "String", 1, "", "", 0},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 32, "[比準価格算定][事例ａ][⑨法令上の規制等][自 然][コード1]", "String", 2, "", "", 0},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 33, "[比準価格算定][事例ａ][⑨法令上の規制等][環 境][コード2]", "String", 2, "", "", 0},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 35, "[比準価格算定][事例ａ][⑨法令上の規制等][等][文言]", "String", 16, "", "", 0},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 44, "[比準価格算定][事例ａ][⑯標準価格]", "Long", 0, "999999999", "0", 0},
        {"LayoutH18_RINCHI2A_2E_Kijun", 43, "[比準価格算定][事例][⑮地域要因の比較][地域要因の比較]", "Currency", 0, "999.9", "0", 1},
        {"LayoutH18_RINCHI2A_2E_Kijun", 47, "[比準価格算定][事例][イ月率変動率]", "Currency", 0, "99.99", "-99.99", 2},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 94, "[比準価格算定][事例ａ][エ地域格差の内訳][詳細項目1][ｺｰﾄﾞ]", "String", 4, "", "", 0},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 129, "[比準価格算定][事例ａ][エ地域格差の内訳][詳細項目12][率]", "Currency", 0, "999.9", "-999.9", 1},
        {"LayoutH18_RINCHI2A_2E_Kijun", 135, "[比準価格算定][事例][⑨地域特性区分]", "String", 1, "", "", 0},
        {"LayoutH18_RINCHI31_Kijun", 21, "[控除後価格][⑧投下資本控除][1／（1＋ｎｐ）]", "Currency", 0, "9.9999", "0", 4},
        {"LayoutH18_RINCHI31_Hyojun", 21, "[控除後価格][⑧投下資本控除][1／(1＋NP)]", "Currency", 0, "9.9999", "0", 4},
        {"LayoutH18_RINCHI31_Hyojun", 25, "[控除後価格][⑨熟成度修正][1／（1＋ｒ）m]", "Currency", 0, "9.9999", "0", 4},
        {"LayoutH18_RINCHI31_Hyojun", 27, "[控除後価格][⑩個別的要因の比較]", "Currency", 0, "999.9", "0", 1},
        {"LayoutH18_RINCHI31_Kijun", 72, "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][①標準地番号][市区町村コード]", "String", 5, "", "", 0},
        {"LayoutH18_RINCHI31_Hyojun", 80, "[公示価格からの検討][⑤地域要因の比較][スラッシュフラグ]", "String", 1, "", "", 0},
        {"LayoutH18_RINCHI31_Hyojun", 82, "[公示価格からの検討][⑥標準価格]", "Long", 0, "999999999", "0", 0},
        {"LayoutH18_RINCHI31_Hyojun", 83, "[公示価格からの検討][⑧規準価格]", "Long", 0, "999999999", "0", 0},
        {"LayoutH18_RINCHI31_Hyojun", 84, "[公示価格からの検討][⑨地域要因内訳][街路]", "Currency", 0, "999.9", "-999.9", 1},
        {"LayoutH18_RINCHI31_Kijun", 99, "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][⑨地域要因の比較の内訳][詳細項目4][率]", "Currency", 0, "999.9", "-999.9", 1},
        {"LayoutH18_RINCHI31_Kijun", 100, "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][⑨地域要因の比較の内訳][詳細項目5][コード]", "String", 4, "", "", 0},
        {"LayoutH18_RINCHI31_Hyojun", 99, "[公示価格からの検討][⑨地域要因内訳][詳細項目4][文言]", "String", 28, "", "", 0},
        {"LayoutH18_RINCHI31_Hyojun", 100, "[公示価格からの検討][⑨地域要因内訳][詳細項目4][率]", "Currency", 0, "999.9", "-999.9", 1},
        {"LayoutH18_RINCHI31_Kijun", 126, "[不適用理由]", "String", 66, "", "", 0},
        {"LayoutH18_RINCHI31_Kijun", 127, "[検討番号区分]", "String", 1, "", "", 0},
        {"LayoutH18_RINCHI31_Hyojun", 125, "[転換後更地価格]", "Long", 0, "999999999", "0", 0},
        {"LayoutH23_JIREI20_Kijun", 1, "[取引事例番号][事例区分]", "String", 1, "", "", 0},
        {"LayoutH23_JIREI20_Kijun", 7, "[市区町村コード][市区町村コード]", "String", 3, "", "", 0},
        {"LayoutH23_JIREI20_Hyojun", 10, "[公示年]", "Integer", 0, "9999", "0", 0},
        {"LayoutH23_JIREI20_Hyojun", 90, "[地域の特性]", "String", 100, "", "", 0},
        {"LayoutH23_JIREI20_Kijun", 99, "[交通・接近条件][道路][道路との接面状況][方位]", "String", 1, "", "", 0},
        {"LayoutH23_JIREI20_Kijun", 100, "[交通・接近条件][道路][道路との接面状況][高低]", "String", 1, "", "", 0},
        {"LayoutH23_JIREI20_Hyojun", 99, "[交通・接近条件][最寄り駅][道路距離]", "Long", 0, "99999", "0", 0},
        {"LayoutH23_JIREI20_Hyojun", 100, "[交通・接近条件][最寄り駅][直線距離]", "Long", 0, "99999", "0", 0},
        {"LayoutH23_JIREI20_Kijun", 18, "[取引価格][総額]", "Currency", 0, "999999999999", "0", 0},
        {"LayoutH23_JIREI20_Kijun", 20, "[取引価格][土地単価]", "Long", 0, "999999999", "0", 0},
        {"LayoutH23_JIREI20_Kijun", 152, "[その他特記事項]", "String", 100, "", "", 0},
        {"LayoutH23_JIREI20_Hyojun", 147, "[その他特記事項]", "String", 100, "", "", 0},
        {"LayoutH23_JIREI31_Both", 1, "[収益事例番号][収益事例番号1]", "String", 20, "", "", 0},
        {"LayoutH23_JIREI31_Both", 19, "[建物等][階数][地下]", "Integer", 0, "9", "0", 0},
        {"LayoutH23_JIREI31_Both", 52, "[街路条件][前面道路][特定道路までの距離]", "Currency", 0, "99.9", "0", 1},
        {"LayoutH23_JIREI31_Both", 99, "[画地条件][(側道・背面道等)][接面3][舗装]", "String", 1, "", "", 0},
        {"LayoutH23_JIREI31_Both", 100, "[画地条件][セットバックの有無][有無]", "String", 1, "", "", 0},
        {"LayoutH23_JIREI31_Both", 124, "[行政的条件][防火地域]", "String", 1, "", "", 0},
        {"LayoutH23_JIREI32_Both", 95, "[総収益算出内訳][計][月額支払賃料]", "Currency", 0, "99999999999", "0", 0},
        {"LayoutH23_JIREI32_Both", 99, "[保証金等の運用益][運用利率]", "Currency", 0, "99.99", "0", 2},
        {"LayoutH23_JIREI32_Both", 100, "[保証金等の運用益][運用益]", "Currency", 0, "999999999999", "0", 0},
        {"LayoutH23_JIREI32_Both", 103, "[権利金等の運用益及び償却額][運用利率]", "Currency", 0, "9.9999", "0", 4},
        {"LayoutH23_JIREI32_Both", 128, "[総費用算出内訳][空室等損失][率]", "Integer", 0, "99", "0", 0},
        {"LayoutH23_JIREI32_Both", 136, "[総費用算出内訳][総費用][経費率]", "Currency", 0, "999.9", "-999.9", 1},
        {"LayoutH23_JIREI33_Both", 24, "[建物帰属純収益][㎡当り純収益額]", "Currency", 0, "9999999999", "0", 0},
        {"LayoutH23_JIREI33_Both", 30, "[土地帰属純収益][⑥未収入期間][考慮帰属純収益]", "Currency", 0, "999999999999", "-999999999999", 0},
        {"LayoutH23_JIREI33_Both", 31, "[土地帰属純収益][考慮土地純収益][修正考慮純収益]", "Long", 0, "999999999", "-999999999999", 0},
        {"LayoutH23_JIREI33_Both", 35, "[その他特記事項]", "String", 100, "", "", 0},
        {"LayoutH23_JIREI41_Both", 1, "[造成事例番号][事例区分]", "String", 1, "", "", 0},
        {"LayoutH23_JIREI41_Both", 46, "[素地価格等][取引の事情][限定価格]", "String", 16, "", "", 0},
        {"LayoutH23_JIREI41_Both", 99, "[間接工事費][共通仮設費][詳細項目2][標準化補正後の額]", "Currency", 0, "99999999999", "0", 0},
        {"LayoutH23_JIREI41_Both", 100, "[間接工事費][共通仮設費][詳細項目3][項目]", "String", 18, "", "", 0},
        {"LayoutH23_JIREI41_Both", 129, "[標準化補正率]", "Currency", 0, "999.9", "-999.9", 1},
        {"LayoutH23_JIREI42_Both", 1, "[造成事例番号][事例区分]", "String", 1, "", "", 0},
        {"LayoutH23_JIREI42_Both", 36, "[付帯費用の内訳][標準化補正率]", "Currency", 0, "999.9", "-999.9", 1},
        {"LayoutH23_JIREI42_Both", 82, "[画地条件][規模][うち私道]", "Currency", 0, "999999.99", "0", 2},
        {"LayoutH23_JIREI42_Both", 85, "[画地条件][高低差][高低]", "String", 1, "", "", 0},
        {"LayoutH23_JIREI42_Both", 86, "[画地条件][高低差][高低差][自]", "Currency", 0, "99.9", "0", 1},
        {"LayoutH23_JIREI42_Both", 118, "[その他特記事項]", "String", 100, "", "", 0},
        {"LayoutH23_JIREI50_Both", 1, "[賃貸事例番号][事例区分]", "String", 1, "", "", 0},
        {"LayoutH23_JIREI50_Both", 15, "[ビル･アパート名]", "String", 40, "", "", 0},
        {"LayoutH23_JIREI50_Both", 64, "[全体建物][建築時期][年]", "Long", 0, "99", "0", 0},
        {"LayoutH23_JIREI50_Both", 82, "[その他の特記事項][行4]", "String", 118, "", "", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.builder << " column " << c.column);
        const auto obj = built(c.builder);
        // Ends the test when the layout is too short, as the column is fetched right after.
        ASSERT_LE(c.column, obj->DataCnt());
        const ColDef& col = obj->columnDef(c.column);
        EXPECT_EQ(col.LongName, u(c.longName));
        EXPECT_EQ(col.FieldType, QLatin1String(c.fieldType));
        EXPECT_EQ(col.Length, c.length);
        EXPECT_EQ(col.MaxValue, QLatin1String(c.maxValue));
        EXPECT_EQ(col.MinValue, QLatin1String(c.minValue));
        EXPECT_EQ(col.SmallNum, c.smallNum);
    }
}

// Short names that repeat, and how often.
TEST(ForestAndCaseCardLayouts, ShortNamesRepeatAsStated) {
    // Several columns may share a short name, so unlike a long name it does not identify a column.
    // The cases state how often chosen names occur; other names are not counted.
    struct Case {
        const char* builder;
        std::vector<std::pair<const char*, qint32>> names;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_JIREI20_Kijun", {{"率", 13}, {"文言", 13}, {"ｺｰﾄﾞ", 12}, {"方位", 4}, {"その他", 4}, {"直線距離", 4},
                                     {"区分", 2}, {"補正率", 2}, {"市区町村ｺｰﾄﾞ", 2}, {"地域名", 2}, {"用途区分", 2}, {"連番", 2}, {"道路距離", 2}}},
        {"LayoutH23_JIREI31_Both", {{"方位", 6}, {"道路距離", 6}, {"その他", 4}, {"幅員", 4}, {"種", 3}, {"高度区分", 3}, {"高度", 3}}},
        {"LayoutH23_JIREI41_Both", {{"実額", 24}, {"標準化補正後の額", 24}, {"項目", 21}, {"その他", 3}, {"自", 3}, {"至", 3},
                                    {"地域名", 2}, {"用途区分", 2}, {"連番", 2}, {"市区町村ｺｰﾄﾞ", 2}}},
        {"LayoutH23_JIREI42_Both", {{"実額", 8}, {"標準化補正後の額", 8}, {"方位", 6}, {"道路距離", 6}, {"幅員", 4}, {"舗装", 3},
                                    {"直線距離", 2}, {"その他", 2}, {"主たる指定", 2}, {"基準", 2}}},
        {"LayoutH23_JIREI50_Both", {{"総額", 5}, {"㎡あたり", 5}, {"その他", 5}, {"ｺｰﾄﾞ", 3}, {"方位", 3}, {"地上・地下", 2}, {"階数", 2},
                                    {"道路距離", 2}, {"主たる指定", 2}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto obj = built(c.builder);
        for (const auto& [name, times] : c.names) {
            qint32 count = 0;
            // An exact comparison without widening, so half-width ｺｰﾄﾞ and full-width コード would
            // count as two names.
            for (qint32 k = 1; k <= obj->DataCnt(); ++k)
                count += obj->ColName(k) == u(name);
            EXPECT_EQ(count, times) << c.builder << " " << name;
        }
    }
}

// A column of the standard-land layout against the benchmark-land column it follows.
struct ColumnRun {
    // Pairs the columns firstHyojun to lastHyojun one to one with those from firstKijun on: {28,
    // 125, 27} sets 28 against 27 and 125 against 124.
    qint32 firstHyojun, lastHyojun, firstKijun;
};

// Walks the runs and lists, under each member's name, the columns where a pair differs. A member
// without differences gets no entry, so equal runs give an empty map. With the runs in ascending
// order the lists come out ascending as well, as the expected ones are. The runs have to stay
// within both layouts.
std::map<QString, std::vector<qint32>> differences(const clsUniFmt& kijun, const clsUniFmt& hyojun,
                                                   const std::vector<ColumnRun>& runs) {
    std::map<QString, std::vector<qint32>> out;
    for (const ColumnRun& run : runs) {
        for (qint32 h = run.firstHyojun; h <= run.lastHyojun; ++h) {
            // The position within the run carries over: for {91, 147, 96} and h = 100 this is
            // column 96 + 100 - 91 = 105.
            const ColDef& x = kijun.columnDef(run.firstKijun + h - run.firstHyojun);
            const ColDef& y = hyojun.columnDef(h);
            // FieldName is left out, because it holds the column's own number and would differ on
            // every pair of a shifted run.
            const std::pair<const char*, bool> members[] = {
                {"ColName", x.ColName == y.ColName},
                {"FieldType", x.FieldType == y.FieldType},
                {"Length", x.Length == y.Length && x.Length2 == y.Length2},
                {"SignMode", x.SignMode == y.SignMode},
                {"HeaderCaption", x.HeaderCaption == y.HeaderCaption},
                {"LongName", x.LongName == y.LongName},
                {"Range", x.MaxValue == y.MaxValue && x.MinValue == y.MinValue && x.SmallNum == y.SmallNum},
                {"NaviNo", x.NaviNo == y.NaviNo},
                {"ZeroPadCode", x.ZeroPadCode == y.ZeroPadCode},
            };
            for (const auto& [member, same] : members) {
                // Filed under the standard-land number, which is the numbering of the expected
                // lists.
                if (!same)
                    out[QString::fromLatin1(member)].push_back(h);
            }
        }
    }
    return out;
}

// Compares the two bases of one file column by column and expects exactly the stated differences,
// so a change made to just one layout of a pair turns up as an extra or absent entry.
TEST(ForestAndCaseCardLayouts, BasesOfAFileDifferOnlyWhereStated) {
    struct Case {
        const char* kijun;
        const char* hyojun;
        // Columns without a partner stand in no run: 27 of LayoutH18_RINCHI31_Hyojun, and 90 of
        // LayoutH23_JIREI20_Hyojun, which faces 90 to 95 of the benchmark-land layout.
        std::vector<ColumnRun> runs;
        // Member name to column numbers. A member not named has to be equal on all the pairs,
        // since the maps are compared whole.
        std::map<QString, std::vector<qint32>> differences;
    };
    // Serves for ColName and HeaderCaption alike, as the first test requires the two to be equal
    // in each column.
    const std::vector<qint32> rinchi2Items = join({{13, 17, 31, 44}, kRinchi2Codes});
    const std::vector<qint32> rinchi31Items = {17, 21, 25, 82, 83};
    // 80 lies between the two groups of items although it is written last; join sorts it into
    // place.
    const std::vector<qint32> rinchi31Padded = join({every(35, 68, 3), every(89, 122, 3), {80}});
    const Case cases[] = {
        {"LayoutH18_RINCHI2A_2E_Kijun",
         "LayoutH18_RINCHI2A_2E_Hyojun",
         {{1, 129, 1}},
         {{QStringLiteral("LongName"), join({every(2, 6), every(9, 129)})},
          {QStringLiteral("ColName"), rinchi2Items},
          {QStringLiteral("HeaderCaption"), rinchi2Items},
          {QStringLiteral("NaviNo"), {28}},
          {QStringLiteral("ZeroPadCode"),
           join({{17, 18, 19, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 42}, kRinchi2Codes})}}},
        {"LayoutH18_RINCHI31_Kijun",
         "LayoutH18_RINCHI31_Hyojun",
         {{1, 26, 1}, {28, 125, 27}},
         {{QStringLiteral("LongName"), join({every(2, 6), {17, 21, 25}, every(73, 124)})},
          {QStringLiteral("ColName"), rinchi31Items},
          {QStringLiteral("HeaderCaption"), rinchi31Items},
          {QStringLiteral("ZeroPadCode"), rinchi31Padded}}},
        {"LayoutH23_JIREI20_Kijun",
         "LayoutH23_JIREI20_Hyojun",
         {{1, 89, 1}, {91, 147, 96}},
         {{QStringLiteral("LongName"), {10, 121}},
          {QStringLiteral("ColName"), {10, 121}},
          {QStringLiteral("HeaderCaption"), {10, 121}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hyojun);
        EXPECT_EQ(differences(*built(c.kijun), *built(c.hyojun), c.runs), c.differences);
    }
    // The income case's three files and the development case's two begin with the same key columns.
    const std::pair<const char*, qint32> shared[] = {
        {"LayoutH23_JIREI32_Both", 7}, {"LayoutH23_JIREI33_Both", 7}, {"LayoutH23_JIREI42_Both", 10}};
    for (const auto& [builder, keys] : shared) {
        // The number of key columns picks the layout to compare with: 7 belongs to the income
        // case, the other count, 10, to the development case.
        const char* card = keys == 7 ? "LayoutH23_JIREI31_Both" : "LayoutH23_JIREI41_Both";
        // A single run starting at 1 on both sides pairs equal column numbers. The parentheses
        // around the empty map are needed, because the macro would otherwise split its arguments
        // at the comma between the template arguments.
        EXPECT_EQ(differences(*built(card), *built(builder), {{1, keys, 1}}), (std::map<QString, std::vector<qint32>>{}))
            << builder;
    }
}

// Repeated groups equal member by member but for the digit of their group word or item name.
TEST(ForestAndCaseCardLayouts, RepeatedGroupsDifferOnlyInTheirNumber) {
    struct Case {
        const char* builder;
        // The first column of group 1. The other groups follow without a gap, each of them width
        // columns long.
        qint32 first;
        qint32 width;
        qint32 count;
        const char* pattern;  // %1 the group's number
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_RINCHI2A_2E_Kijun", 53, 3, 12, "[詳細項目%1]"},
        {"LayoutH18_RINCHI2A_2E_Hyojun", 94, 3, 12, "[詳細項目%1]"},
        {"LayoutH18_RINCHI31_Kijun", 34, 3, 12, "[詳細項目%1]"},
        {"LayoutH18_RINCHI31_Hyojun", 89, 3, 12, "[詳細項目%1]"},
        {"LayoutH23_JIREI20_Kijun", 40, 3, 12, "[詳細項目%1]"},
        {"LayoutH23_JIREI31_Both", 91, 3, 3, "[接面%1]"},
        {"LayoutH23_JIREI32_Both", 8, 12, 7, "[階層%1]"},
        {"LayoutH23_JIREI41_Both", 54, 3, 12, "[詳細項目%1]"},
        {"LayoutH23_JIREI42_Both", 11, 3, 7, "項目%1]"},
        {"LayoutH23_JIREI42_Both", 93, 3, 3, "[接面%1]"},
        {"LayoutH23_JIREI42_Both", 105, 2, 4, "(%1)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.builder << " from " << c.first);
        const auto obj = built(c.builder);
        // Group 1 is the model: the names of the later groups are turned into its names and then
        // compared.
        const QString one = u(c.pattern).arg(1);
        for (qint32 n = 2; n <= c.count; ++n) {
            const QString mine = u(c.pattern).arg(n);
            for (qint32 i = 0; i < c.width; ++i) {
                const ColDef& x = obj->columnDef(c.first + i);
                // (n - 1) * width steps over the groups before this one. With first 94 and width
                // 3, the last member of group 12 is 94 + 33 + 2 = 129, the final column of that
                // layout.
                const ColDef& y = obj->columnDef(c.first + (n - 1) * c.width + i);
                // Makes sure that the model's name contains the group's number at all. With a
                // pattern found in neither name, the replacement below would change nothing and
                // say nothing about the numbering.
                EXPECT_TRUE(x.LongName.contains(one)) << x.LongName.toStdString();
                // The closing mark in the pattern keeps the numbers apart: "[詳細項目1]" does not
                // occur inside "[詳細項目12]". replace changes the string it is called on, hence the
                // copy of the name.
                EXPECT_EQ(QString(y.LongName).replace(mine, one), x.LongName);
                // The short name in its brackets, as it ends the long name.
                EXPECT_EQ(QStringLiteral("[%1]").arg(y.ColName).replace(mine, one), QStringLiteral("[%1]").arg(x.ColName));
                // The rules of the columns have to agree as they stand. FieldName is not compared,
                // as it carries the column's own number.
                EXPECT_EQ(y.FieldType, x.FieldType);
                EXPECT_EQ(y.Length, x.Length);
                EXPECT_EQ(y.SignMode, x.SignMode);
                EXPECT_EQ(y.MaxValue, x.MaxValue);
                EXPECT_EQ(y.MinValue, x.MinValue);
                EXPECT_EQ(y.SmallNum, x.SmallNum);
                EXPECT_EQ(y.NaviNo, x.NaviNo);
                EXPECT_EQ(y.ZeroPadCode, x.ZeroPadCode);
            }
        }
    }
}

// Every name and basis of the layout-choice tables that selects one of these layouts builds it.
TEST(ForestAndCaseCardLayouts, InitClassBuildsThemForEveryNameAndBasis) {
    struct Case {
        // Selects the class the names are tried on: clsUniFmt when true, otherwise clsUniFmt2011.
        bool firstGeneration;
        // The first generation is expected to accept lower-case and mixed-case names and a folder
        // in front. The second accepts the folder too but refuses names such as "jirei20.txt"
        // under the bases 1 to 4.
        std::vector<const char*> names;
        std::vector<std::pair<qint32, const char*>> bases;  // basis, builder ("" refused)
    };
    // For names that have to be refused under all four bases.
    const std::vector<std::pair<qint32, const char*>> everyBasis = {{1, ""}, {2, ""}, {3, ""}, {4, ""}};
    // For files with one layout shared by the bases 1 to 4. The numbers next to that range, 0 and
    // 5, must be refused.
    const auto both = [](const char* builder) {
        return std::vector<std::pair<qint32, const char*>>{{1, builder}, {2, builder}, {3, builder}, {4, builder}, {5, ""}, {0, ""}};
    };
    // clang-format off
    const Case cases[] = {
        {true, {"RINCHI2A.TXT", "RINCHI2B.TXT", "RINCHI2C.TXT", "RINCHI2D.TXT", "RINCHI2E.TXT", "rinchi2d.txt", "C:\\DATA\\Rinchi2A.txt"},
         {{1, "LayoutH18_RINCHI2A_2E_Kijun"}, {2, "LayoutH18_RINCHI2A_2E_Hyojun"}, {3, ""}, {4, ""}}},
        {true, {"RINCHI31.TXT", "rinchi31.txt", "C:\\DATA\\Rinchi31.Txt"},
         {{1, "LayoutH18_RINCHI31_Kijun"}, {2, "LayoutH18_RINCHI31_Hyojun"}, {3, ""}, {0, ""}}},
        {true, {"RINCHI2F.TXT", "RINCHI3.TXT"}, everyBasis},
        {false, {"JIREI20.TXT", "C:\\DATA\\JIREI20.TXT"},
         {{1, "LayoutH23_JIREI20_Kijun"}, {3, "LayoutH23_JIREI20_Kijun"}, {2, "LayoutH23_JIREI20_Hyojun"},
          {4, "LayoutH23_JIREI20_Hyojun"}, {5, ""}}},
        {false, {"JIREI31.TXT"}, both("LayoutH23_JIREI31_Both")},
        {false, {"JIREI32.TXT"}, both("LayoutH23_JIREI32_Both")},
        {false, {"JIREI33.TXT"}, both("LayoutH23_JIREI33_Both")},
        {false, {"JIREI41.TXT"}, both("LayoutH23_JIREI41_Both")},
        {false, {"JIREI42.TXT"}, both("LayoutH23_JIREI42_Both")},
        {false, {"JIREI50.TXT"}, both("LayoutH23_JIREI50_Both")},
        {false, {"jirei20.txt", "Jirei31.TXT", "JIREI32.txt", "jirei33.TXT", "jirei41.txt", "JIREI42.Txt", "jirei50.txt"}, everyBasis},
    };
    // clang-format on
    for (const Case& c : cases) {
        for (const char* name : c.names) {
            for (const auto& [basis, builder] : c.bases) {
                SCOPED_TRACE(testing::Message() << name << " basis " << basis);
                // New objects for each name and basis, so a refusal is not mixed up with columns
                // left from an earlier round.
                clsUniFmt first;
                clsUniFmt2011 second;
                // The cast gives the conditional the base type, so one reference can stand for
                // either object and the checks below are written once.
                UniFmtBase& obj = c.firstGeneration ? static_cast<UniFmtBase&>(first) : second;
                const bool expected = *builder != '\0';
                // Ends the test on a mismatch, as the checks that follow depend on whether a
                // layout was built.
                ASSERT_EQ(obj.InitClass(basis, QString::fromLatin1(name)), expected);
                if (!expected) {
                    // A refused name has to leave the object without columns.
                    EXPECT_EQ(obj.DataCnt(), 0);
                    continue;
                }
                // The optional is read directly: the builders named in this table are all in
                // kBuilders, whose registration the first test asserts.
                const LayoutTable rows = *layoutBuilder(QString::fromLatin1(builder));
                // The counts have to agree before the loop indexes the rows. Columns count from 1
                // and rows from 0, so column 1 is compared with rows[0]. Comparing the long names
                // then tells which layout InitClass chose.
                ASSERT_EQ(obj.DataCnt(), qint32(rows.size()));
                for (qint32 k = 1; k <= obj.DataCnt(); ++k)
                    EXPECT_EQ(obj.LongName(k), u(rows[size_t(k - 1)].LongName)) << k;
            }
        }
    }
}

// The values a line of the layout carries: texts "欄k" (with the forest mark in area names),
// numbers k.
QByteArray lineFor(const UniFmtBase& obj, const std::vector<qint32>& columns) {
    // Each entry names the column whose value the field at that place carries, so a line can also
    // be written in a field order that differs from the layout's.
    QStringList fields;
    for (qint32 k : columns) {
        // 0 marks a field that belongs to no column. It is tested first, before the number is used
        // to fetch a column, as columns start at 1.
        if (k == 0)
            fields << QStringLiteral("\"skipped\"");
        else if (obj.columnDef(k).isText())
            fields << QStringLiteral("\"欄%1(林)\"").arg(k);
        else
            fields << QString::number(k);
    }
    // The line is written as code page 932 bytes with a CR LF ending, not as UTF-8.
    return cp932::encode(fields.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
}

// What column k must hold after a line from lineFor is read: a text without its quotes, a number
// as a double. The column's Length does not cut the text: column 1 of LayoutH23_JIREI20_Kijun has
// length 1 and is still expected to hold 欄1(林) in full.
QVariant valueFor(const UniFmtBase& obj, qint32 k) {
    return obj.columnDef(k).isText() ? QVariant(QStringLiteral("欄%1(林)").arg(k)) : QVariant(double(k));
}

// The first generation's deduction-method file of a standard land: the oldest version (124
// fields) moves fields 27-124 to columns 28-125 and passes over the individual-factor column.
TEST(ForestAndCaseCardLayouts, OldDeductionMethodLinesMoveToTheCurrentColumns) {
    struct Case {
        qint32 basis;
        // The number of fields written to the line, against 125 columns under basis 2 and 127
        // under basis 1.
        qint32 fields;
        // 0 for a field count that is accepted, -3 for one that is not. The fields present are
        // stored even then: 123 fields under basis 2 fill the columns 1 to 123 and leave 124 and
        // 125 alone.
        qint16 result;
        // Under basis 1 it stays empty, even when the count is right.
        const char* formatVer;
        bool oldFormat;
        // The columns that must still hold the text put there before the read. For the 124-field
        // version this is 27, for which the line has no field.
        std::vector<qint32> kept;
    };
    const Case cases[] = {
        {2, 124, 0, "H11", true, {27}},
        {2, 125, 0, "H18", false, {}},
        {2, 123, -3, "H18", false, {124, 125}},
        {1, 124, -3, "", false, {125, 126, 127}},
        {1, 127, 0, "", false, {}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "basis " << c.basis << ", " << c.fields << " fields");
        clsUniFmt obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QStringLiteral("RINCHI31.TXT")));
        // A marker in all the columns makes an untouched one visible, which an empty column would
        // not.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, QStringLiteral("before"));
        // Field f goes into column f, or for the oldest version into f + 1 from field 27 on.
        std::vector<qint32> columns;
        // A field carries the value of the column it is meant for, and so also has that column's
        // kind: in the oldest version field 27 is written with the value of column 28 and field
        // 124 with that of column 125.
        for (qint32 f = 1; f <= c.fields; ++f)
            columns.push_back(c.oldFormat && f >= 27 ? f + 1 : f);
        const QString path = dir.filePath(QStringLiteral("RINCHI31.TXT"));
        test::writeFile(path, lineFor(obj, columns));
        ASSERT_TRUE(obj.FileReadOpenText(path));
        EXPECT_EQ(obj.FileReadEx(false), c.result);
        EXPECT_EQ(obj.FormatVer(), QLatin1String(c.formatVer));
        EXPECT_EQ(obj.OldFormat(), c.oldFormat);
        for (qint32 k = 1; k <= obj.DataCnt(); ++k) {
            // A column outside the kept list must hold its own value, so a field stored one column
            // off fails here.
            const bool kept = std::find(c.kept.begin(), c.kept.end(), k) != c.kept.end();
            EXPECT_EQ(obj.COLDATA(k), kept ? QVariant(QStringLiteral("before")) : valueFor(obj, k)) << k;
        }
        // The next case writes its line to the same path, so the file is closed first.
        obj.FileCloseText();
    }
}

// Second generation: the case files of a standard land with the field count of the H23 revision
// read as "H23KO", only under basis 2; the income case's files have no such revision.
TEST(ForestAndCaseCardLayouts, SecondGenerationCaseFilesOfTheRevisionByBasis) {
    struct Case {
        const char* fileName;
        qint32 basis;
        // The count is judged together with the basis. 147 fields of JIREI20.TXT read as "H23KO"
        // under basis 2 and as "H18" under 4, which has the same layout; under 1, whose layout has
        // 152 columns, they give -3.
        qint32 fields;
        qint16 result;
        // Expected after a failed read too: 146 fields under basis 2 give -3 and "H18".
        const char* formatVer;
    };
    // clang-format off
    const Case cases[] = {
        {"JIREI20.TXT", 2, 147, 0, "H23KO"}, {"JIREI20.TXT", 4, 147, 0, "H18"}, {"JIREI20.TXT", 1, 147, -3, "H18"},
        {"JIREI20.TXT", 3, 152, 0, "H18"},   {"JIREI20.TXT", 2, 146, -3, "H18"},
        {"JIREI41.TXT", 2, 129, 0, "H23KO"}, {"JIREI41.TXT", 1, 129, 0, "H18"},
        {"JIREI42.TXT", 2, 118, 0, "H23KO"}, {"JIREI42.TXT", 3, 118, 0, "H18"},
        {"JIREI50.TXT", 2, 82, 0, "H23KO"},  {"JIREI50.TXT", 4, 82, 0, "H18"},
        {"JIREI31.TXT", 2, 124, 0, "H18"},   {"JIREI32.TXT", 2, 136, 0, "H18"}, {"JIREI33.TXT", 2, 35, 0, "H18"},
    };
    // clang-format on
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis << ", " << c.fields << " fields");
        clsUniFmt2011 obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // Field k belongs to column k in these files, as far as the layout and the line both
        // reach.
        std::vector<qint32> columns = every(1, std::min(c.fields, obj.DataCnt()));
        // Brings the list to the stated number of fields. An entry added past the last column is
        // 0, which lineFor writes as a text for no column.
        columns.resize(size_t(c.fields), 0);
        const QString path = dir.filePath(QString::fromLatin1(c.fileName));
        test::writeFile(path, lineFor(obj, columns));
        ASSERT_TRUE(obj.FileReadOpenText(path));
        // The case files have a read method of their own, where the deduction-method test above
        // uses FileReadEx.
        EXPECT_EQ(obj.FileReadExJIREI(false), c.result);
        EXPECT_EQ(obj.FormatVer(), QLatin1String(c.formatVer));
        EXPECT_FALSE(obj.OldFormat());
        // Also checked after a result of -3: a line with the wrong count still has to fill the
        // columns it has fields for.
        for (qint32 k = 1; k <= std::min(c.fields, obj.DataCnt()); ++k)
            EXPECT_EQ(obj.COLDATA(k), valueFor(obj, k)) << k;
        obj.FileCloseText();
    }
}

// The forest mark comes out of the area names of the first generation's forest files: the land's
// own (column 4) and, in the deduction method, the reviewed standard land's.
TEST(ForestAndCaseCardLayouts, EraseRinClearsTheAreaNamesOfTheForestFiles) {
    struct Case {
        const char* fileName;
        qint32 basis;
        // The columns EraseRin has to change. In RINCHI31.TXT the reviewed land's name is at 73
        // under basis 1 and at 74 under basis 2, whose layout has one more column at 27.
        std::vector<qint32> areaNames;
    };
    const Case cases[] = {
        {"RINCHI2A.TXT", 1, {4}}, {"RINCHI2B.TXT", 2, {4}}, {"RINCHI2C.TXT", 1, {4}}, {"RINCHI2D.TXT", 2, {4}},
        {"RINCHI2E.TXT", 1, {4}}, {"RINCHI31.TXT", 1, {4, 73}}, {"RINCHI31.TXT", 2, {4, 74}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis);
        clsUniFmt obj;
        // No file is read here, so EraseRin has to know its columns from the file name and basis
        // given to InitClass.
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // The same marked text goes into all the columns, those for numbers included, so a wrong
        // column that loses its mark is noticed as well as a right one that keeps it.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, u("山林(林)地区（林）"));
        obj.EraseRin();
        for (qint32 k = 1; k <= obj.DataCnt(); ++k) {
            const bool area = std::find(c.areaNames.begin(), c.areaNames.end(), k) != c.areaNames.end();
            // Both forms of the mark go, the half-width (林) in the middle and the full-width （林）
            // at the end, while the 林 of 山林 stays because it has no brackets around it: 山林(林)地区（林）
            // becomes 山林地区.
            EXPECT_EQ(obj.COLDATA(k), QVariant(area ? u("山林地区") : u("山林(林)地区（林）"))) << k;
            if (area) {
                // Ties the number to the column's name, so an entry pointing at some other column
                // fails even if its text was cleared.
                EXPECT_EQ(obj.ColName(k), u("地域名"));
            }
        }
    }
}

}  // namespace
