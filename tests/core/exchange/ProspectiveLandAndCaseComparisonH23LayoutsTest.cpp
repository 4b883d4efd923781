/*
 * Builds record layouts by the names of their builders and holds their columns against tables of
 * expected counts, lengths, names and code lists. The first two tests run over the shared table of
 * builders and the others carry a table of their own: some look at one layout at a time, others
 * compare two layouts column by column. The last three take the path of a real file, where
 * InitClass picks a layout from a basis number and a file name, and a line is then read from or
 * written to a temporary directory. The tests keep no object between them, so they may run in any
 * order; an edit to a layout usually has to be followed in several tables at once.
 */
#include "core/exchange/clsUniFmt2011.h"
#include "core/platform/text/Cp932.h"
#include "support/TestFiles.h"

#include "ExchangeTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace pel;

// The second generation's prospective-land layouts (MIKOMI11_x to MIKOMI13_x, MIKOMI31, MIKOMI32,
// MIKOMI3A-3C) and the per-case comparison price of building land (TAKUTI2A-2E), with the
// case-letter variants that only their names build.

namespace {

// A layout under test: the name that `built` resolves and the count DataCnt must give. A new entry
// in kBuilders is picked up by the first two tests without further work; the other tests name
// their layouts themselves.
struct Builder {
    const char* name;
    // Columns in one record, so also the fields a complete line has. The two layouts of one record
    // need not agree: MIKOMI13 has 105 under Kijun and 104 under Hyojun, MIKOMI11 has 87 and 96.
    qint32 columns;
};
// clang-format off
const Builder kBuilders[] = {
    {"LayoutH23_TAKUTI2A_2E_Kijun", 141},      {"LayoutH23_TAKUTI2A_2E_Hyojun", 141},
    {"LayoutH23_TAKUTI2A_2E_CaseC_None", 141}, {"LayoutH23_TAKUTI2A_2E_CaseD_None", 141},
    {"LayoutH23_MIKOMI11_Kijun", 87},          {"LayoutH23_MIKOMI11_Hyojun", 96},
    {"LayoutH23_MIKOMI12_Kijun", 16},          {"LayoutH23_MIKOMI12_Hyojun", 16},
    {"LayoutH23_MIKOMI13_Kijun", 105},         {"LayoutH23_MIKOMI13_Hyojun", 104},
    {"LayoutH23_MIKOMI31_Kijun", 127},         {"LayoutH23_MIKOMI31_Hyojun", 127},
    {"LayoutH23_MIKOMI32_Kijun", 31},          {"LayoutH23_MIKOMI32_Hyojun", 31},
    {"LayoutH23_MIKOMI3A_3C_Kijun", 107},      {"LayoutH23_MIKOMI3A_3C_Hyojun", 107},
    {"LayoutH23_MIKOMI3A_3C_CaseB_None", 107}, {"LayoutH23_MIKOMI3A_3C_CaseC_None", 107},
};
// clang-format on

QString u(const char* text) {
    // The Japanese literals are narrow strings, so this conversion is right as long as the
    // compiler stores them as UTF-8. Types and maxima are plain ASCII and go through QLatin1String
    // instead.
    return QString::fromUtf8(text);
}

// Hands the caller a layout object of its own. Going by builder name instead of file name is what
// makes the case variants reachable here, since InitClass leads to none of them.
std::unique_ptr<clsUniFmt2011> built(const char* builder) {
    return test::builtLayout<clsUniFmt2011>(builder);
}

using test::coldataName;
using test::columnRange;
using test::everyThird;
using test::joined;

// The expected count travels with the name, so a column added to a layout fails here first and
// needs its number raised in kBuilders.
TEST(ProspectiveAndCaseComparisonH23Layouts, EachIsRegisteredWithItsCountFieldNamesAndUniqueLongNames) {
    // The object is a temporary that lives until the end of the full statement, which covers the
    // whole check, so it needs no variable.
    for (const Builder& b : kBuilders)
        test::expectCarriedLayout(*built(b.name), b.name, b.columns);
}

// The conventions every layout of these files keeps, without exception: texts of sign mode 2
// without range, numbers of length 0 without code list or padding, unsigned from "0" or signed
// from the negated maximum with the maximum's decimals, and a code list always on a padded code.
TEST(ProspectiveAndCaseComparisonH23Layouts, EveryColumnKeepsTheConventions) {
    for (const Builder& b : kBuilders) {
        const auto obj = built(b.name);
        // Columns are numbered from 1 to DataCnt inclusive; there is no column 0.
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            SCOPED_TRACE(testing::Message() << b.name << " column " << k);
            const ColDef& col = obj->columnDef(k);
            // Caption and name are the same text, which is why the comparison of two layouts
            // further down lists HeaderCaption with the same columns wherever it lists ColName.
            EXPECT_EQ(col.HeaderCaption, col.ColName);
            EXPECT_EQ(col.Length2, col.Length);
            // The parentheses around the braced list matter: without them the macro would take the
            // commas between the types for separators of its own arguments.
            EXPECT_TRUE(QStringList({QStringLiteral("String"), QStringLiteral("Integer"), QStringLiteral("Long"),
                                     QStringLiteral("Currency")})
                            .contains(col.FieldType));
            // From here text and number columns follow opposite rules: a text is limited by Length
            // and has no maximum, a number is limited by MaxValue and has no length.
            if (col.isText()) {
                EXPECT_EQ(col.SignMode, 2);
                EXPECT_GE(col.Length, 1);
                // QString compares a null and an empty string as equal, so either form of "no
                // range" passes here.
                EXPECT_EQ(col.MaxValue, QString());
                EXPECT_EQ(col.MinValue, QString());
                EXPECT_EQ(col.SmallNum, 0);
            } else {
                EXPECT_EQ(col.Length, 0);
                EXPECT_EQ(col.NaviNo, 0);
                EXPECT_FALSE(col.ZeroPadCode);
                EXPECT_TRUE(col.SignMode == 0 || col.SignMode == 1);
                // A signed range is symmetric, with the minimum built as text from the maximum:
                // "999.9" with sign mode 1 asks for "-999.9". With sign mode 0 the minimum is "0"
                // whatever the maximum is, and carries no decimals.
                EXPECT_EQ(col.MinValue, col.SignMode == 1 ? QLatin1Char('-') + col.MaxValue : QStringLiteral("0"));
                // The decimals are counted from the text of the maximum. For "99.99" the point is
                // at index 2 of 5 characters, so 5 - 2 - 1 = 2; "9.9999" gives 6 - 1 - 1 = 4;
                // "999999" has no point, indexOf returns -1 and 0 is expected.
                const qsizetype point = col.MaxValue.indexOf(QLatin1Char('.'));
                EXPECT_EQ(point < 0 ? 0 : col.MaxValue.size() - point - 1, col.SmallNum);
            }
            // The rule holds in one direction: a column with a code list is padded, but a padded
            // column may have no list. Column 2 of these layouts is such a column, padded and
            // without a list.
            if (col.NaviNo != 0) {
                EXPECT_TRUE(col.ZeroPadCode);
            }
        }
    }
}

// The counts of types, codes and signed columns the layouts' descriptions give.
TEST(ProspectiveAndCaseComparisonH23Layouts, TypeTalliesAsStated) {
    // The four type counts must add up to the number of columns, which is a quick check when
    // editing a row: 80 + 6 + 8 + 47 = 141 for TAKUTI2A_2E, and 56 + 24 + 9 + 7 = 96 for MIKOMI11
    // under Hyojun.
    struct Case {
        const char* builder;
        qint32 strings, integers, longs, currencies;
        qint32 padded;
        qint32 signedColumns;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_TAKUTI2A_2E_Kijun", 80, 6, 8, 47, 47, 36},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 80, 6, 8, 47, 47, 36},
        {"LayoutH23_TAKUTI2A_2E_CaseC_None", 80, 6, 8, 47, 47, 36},
        {"LayoutH23_MIKOMI11_Hyojun", 56, 24, 9, 7, 39, 0},
        {"LayoutH23_MIKOMI11_Kijun", 51, 20, 9, 7, 34, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        // Reading a missing key through operator[] creates it with 0, so a type that a layout does
        // not use compares as a count of zero and needs no special case.
        std::map<QString, qint32> types;
        qint32 padded = 0, signedColumns = 0;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            const ColDef& col = obj->columnDef(k);
            ++types[col.FieldType];
            // The flag is added as 0 or 1. In the next line the comparison binds tighter than +=,
            // so that one also adds 0 or 1.
            padded += col.ZeroPadCode;
            signedColumns += col.SignMode == 1;
            if (col.ZeroPadCode) {
                // Codes here are one to five characters long. This bounds what the padding with
                // zeros can add, for example a 7 in a column of length 5 becoming 00007.
                EXPECT_TRUE(col.Length >= 1 && col.Length <= 5) << k;
            }
        }
        EXPECT_EQ(types[QStringLiteral("String")], c.strings);
        EXPECT_EQ(types[QStringLiteral("Integer")], c.integers);
        EXPECT_EQ(types[QStringLiteral("Long")], c.longs);
        EXPECT_EQ(types[QStringLiteral("Currency")], c.currencies);
        EXPECT_EQ(padded, c.padded);
        EXPECT_EQ(signedColumns, c.signedColumns);
    }
}

// Collects the padded, signed and code-list columns of a layout and compares the lists as a whole,
// so one column too many fails just as one missing does. Where the tallies above give how many
// there are, this gives which ones.
TEST(ProspectiveAndCaseComparisonH23Layouts, PaddedSignedAndCodeListColumnsAsStated) {
    // The lists are compared element by element and the loop below fills its own in ascending
    // column order, so the expected columns have to be in ascending order too, also across the
    // parts that are joined.
    struct Case {
        const char* builder;
        std::vector<qint32> padded;
        std::vector<qint32> signedColumns;
        std::map<qint32, std::vector<qint32>> codeLists;  // number -> columns
    };
    // The padded columns with which the padded list of each layout in this table begins. MIKOMI12
    // and MIKOMI32 have no others, so there the head is the whole list.
    const std::vector<qint32> head = {2, 3, 5, 7, 8};
    // The two runs of every third column are the codes of twelve detail items each, as an item
    // takes three columns: 65, 68 and so on to 98, then 106 to 139. With the head that makes 5 +
    // 18 + 12 + 12 = 47 columns, the padded count in the tallies above.
    const std::vector<qint32> takuti2xPadded = joined({head, {11, 12, 20, 21, 22, 24, 25, 26, 27, 29, 31, 35, 36, 37, 38, 41, 49, 53},
                                                     everyThird(65, 98), everyThird(106, 139)});
    // The rate is the third column of a detail item, so its runs lie two columns after those of
    // the codes: 67 to 100 and 108 to 141. The sum 7 + 12 + 5 + 12 = 36 is the signed count in the
    // tallies above.
    const std::vector<qint32> takuti2xSigned = joined({columnRange({{58, 64}}), everyThird(67, 100), columnRange({{101, 105}}), everyThird(108, 141)});
    // Each run of twelve detail codes has a list number of its own, 1000 for the first and 1100
    // for the second. A list may also serve scattered columns, as number 7 does for 21, 27, 29 and
    // 31.
    const std::map<qint32, std::vector<qint32>> takuti2xLists = {
        {3, {5}}, {4, {20}}, {7, {21, 27, 29, 31}}, {8, {24}}, {9, {22}}, {10, {25}}, {15, {35}}, {17, {37}},
        {19, {38}}, {20, {41}}, {41, {36}}, {84, {26}}, {1000, everyThird(65, 98)}, {1100, everyThird(106, 139)}};
    // One list serves both MIKOMI13 layouts although Kijun has a column more: its extra column 105
    // is a text of one character without padding, so it does not belong here.
    const std::vector<qint32> mikomi13Padded = joined({head, {9, 10, 12, 17}, everyThird(23, 56), everyThird(64, 97)});
    // Between the two runs of rates lie the five signed columns 59 to 63. Column 101 stands alone
    // after the second run and is signed in both layouts, though its name and long name differ
    // between them.
    const std::vector<qint32> mikomi13Signed =
        joined({columnRange({{20, 22}}), everyThird(25, 58), columnRange({{59, 63}}), everyThird(66, 99), {101}});
    const std::map<qint32, std::vector<qint32>> mikomi13Lists = {{3, {5}}, {1200, everyThird(23, 56)}, {1300, everyThird(64, 97)}};
    // The two runs of detail codes are further apart in this record, 35 to 68 and 90 to 123, with
    // the four single codes 73, 74, 76 and 81 between them. The last column, 127, is padded as
    // well.
    const std::vector<qint32> mikomi31Padded = joined({head, everyThird(35, 68), {73, 74, 76, 81}, everyThird(90, 123), {127}});
    // The rates again follow their codes by two columns: 35 becomes 37, 68 becomes 70, 90 becomes
    // 92 and 123 becomes 125.
    const std::vector<qint32> mikomi31Signed = joined({columnRange({{29, 34}}), everyThird(37, 70), columnRange({{85, 89}}), everyThird(92, 125)});
    const std::map<qint32, std::vector<qint32>> mikomi31Lists = {{3, {5}}, {1200, everyThird(35, 68)}, {1300, everyThird(90, 123)}};
    // The Kijun and Hyojun layouts and both case variants share these three tables. What separates
    // the four is names, and those are left to the comparisons further down.
    const std::vector<qint32> mikomi3xPadded = joined({head, {11, 12, 16, 19}, everyThird(31, 64), everyThird(72, 105)});
    const std::vector<qint32> mikomi3xSigned = joined({{24}, columnRange({{25, 30}}), everyThird(33, 66), columnRange({{67, 71}}), everyThird(74, 107)});
    const std::map<qint32, std::vector<qint32>> mikomi3xLists = {{3, {5}}, {1200, everyThird(31, 64)}, {1300, everyThird(72, 105)}};
    // For the layouts whose one code list is number 3 on column 5. The map must hold nothing else,
    // so a list given to any other column of them fails.
    const std::map<qint32, std::vector<qint32>> headList = {{3, {5}}};
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_TAKUTI2A_2E_Kijun", takuti2xPadded, takuti2xSigned, takuti2xLists},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", takuti2xPadded, takuti2xSigned, takuti2xLists},
        {"LayoutH23_TAKUTI2A_2E_CaseC_None", takuti2xPadded, takuti2xSigned, takuti2xLists},
        {"LayoutH23_TAKUTI2A_2E_CaseD_None", takuti2xPadded, takuti2xSigned, takuti2xLists},
        {"LayoutH23_MIKOMI11_Hyojun",
         joined({{2, 3, 5, 7, 8, 10, 12, 13, 14, 15, 29, 34, 35}, columnRange({{37, 43}}), {46, 47, 48, 51, 52, 53, 54, 57, 60, 72, 77, 78, 79, 82, 83, 84, 85, 88, 91}}),
         {},
         {{1, {14}}, {2, {15}}, {3, {5}}, {4, {29, 72}}, {7, {34, 39}}, {8, {37}}, {9, {35}}, {10, {38}}, {11, {40}},
          {12, {41}}, {13, {42}}, {14, {43}}, {15, {46, 77}}, {17, {48, 79}}, {18, {51, 82}}, {19, {53, 54, 84, 85}},
          {20, {57, 60, 88, 91}}, {24, {52, 83}}, {41, {47, 78}}}},
        {"LayoutH23_MIKOMI11_Kijun",
         joined({{2, 3, 5, 7, 8, 10, 12, 13, 14, 15, 29, 34, 35}, columnRange({{37, 43}}), {46, 47, 48, 51, 52, 53, 56, 59, 71, 76, 77, 78, 79, 82}}),
         {},
         {{1, {14}}, {2, {15}}, {3, {5}}, {4, {29, 71}}, {7, {34, 39}}, {8, {37}}, {9, {35}}, {10, {38}}, {11, {40}},
          {12, {41}}, {13, {42}}, {14, {43}}, {15, {46, 76}}, {17, {48, 78}}, {18, {51}}, {19, {52, 53, 79}},
          {20, {56, 59, 82}}, {41, {47, 77}}}},
        {"LayoutH23_MIKOMI12_Kijun", head, {}, headList},
        {"LayoutH23_MIKOMI12_Hyojun", head, {}, headList},
        {"LayoutH23_MIKOMI13_Kijun", mikomi13Padded, mikomi13Signed, mikomi13Lists},
        {"LayoutH23_MIKOMI13_Hyojun", mikomi13Padded, mikomi13Signed, mikomi13Lists},
        {"LayoutH23_MIKOMI31_Kijun", mikomi31Padded, mikomi31Signed, mikomi31Lists},
        {"LayoutH23_MIKOMI31_Hyojun", mikomi31Padded, mikomi31Signed, mikomi31Lists},
        {"LayoutH23_MIKOMI32_Kijun", head, {}, headList},
        {"LayoutH23_MIKOMI32_Hyojun", head, {}, headList},
        {"LayoutH23_MIKOMI3A_3C_Kijun", mikomi3xPadded, mikomi3xSigned, mikomi3xLists},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", mikomi3xPadded, mikomi3xSigned, mikomi3xLists},
        {"LayoutH23_MIKOMI3A_3C_CaseB_None", mikomi3xPadded, mikomi3xSigned, mikomi3xLists},
        {"LayoutH23_MIKOMI3A_3C_CaseC_None", mikomi3xPadded, mikomi3xSigned, mikomi3xLists},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        std::vector<qint32> padded, signedColumns;
        // Entries arise only for columns with a nonzero list number, so no list without columns
        // can appear and upset the comparison of the maps.
        std::map<qint32, std::vector<qint32>> codeLists;
        // The ascending walk is what puts the collected columns into the order the expected lists
        // have.
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            const ColDef& col = obj->columnDef(k);
            if (col.ZeroPadCode)
                padded.push_back(k);
            if (col.SignMode == 1)
                signedColumns.push_back(k);
            if (col.NaviNo != 0)
                codeLists[col.NaviNo].push_back(k);
        }
        EXPECT_EQ(padded, c.padded);
        EXPECT_EQ(signedColumns, c.signedColumns);
        EXPECT_EQ(codeLists, c.codeLists);
    }
}

// The two layouts of a file, and each case variant against the standard-land layout it copies,
// differ in these members and columns only (over the columns both have).
TEST(ProspectiveAndCaseComparisonH23Layouts, LayoutsOfOneRecordDifferOnlyWhereStated) {
    // Maps the name of a column member to the columns where the two layouts disagree on it. A
    // member that is absent from the map must agree on all columns compared, so the absences are
    // part of what is checked.
    struct Case {
        const char* a;
        const char* b;
        std::map<QString, std::vector<qint32>> differences;
    };
    // These texts serve as keys and have to be spelled exactly as the comparison helper reports
    // the members; a misspelled one would show up as a missing and an extra entry.
    const QString longName = QStringLiteral("LongName");
    const QString colName = QStringLiteral("ColName");
    const QString caption = QStringLiteral("HeaderCaption");
    const QString length = QStringLiteral("Length");
    // clang-format off
    const Case cases[] = {
        // 47 long names and one column name.
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "LayoutH23_TAKUTI2A_2E_Kijun",
         {{longName, columnRange({{2, 6}, {55, 55}, {101, 141}})}, {colName, {55}}, {caption, {55}}}},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "LayoutH23_TAKUTI2A_2E_CaseC_None", {{longName, columnRange({{9, 141}})}}},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "LayoutH23_TAKUTI2A_2E_CaseD_None", {{longName, columnRange({{9, 141}})}}},
        // The case variants of both builders' parts copy one record.
        {"LayoutH23_TAKUTI2A_2E_CaseB_None", "LayoutH23_TAKUTI2A_2E_CaseC_None", {{longName, columnRange({{9, 141}})}}},
        {"LayoutH23_MIKOMI12_Kijun", "LayoutH23_MIKOMI12_Hyojun", {{longName, columnRange({{2, 6}})}}},
        {"LayoutH23_MIKOMI13_Hyojun", "LayoutH23_MIKOMI13_Kijun",
         {{longName, columnRange({{2, 6}, {9, 104}})}, {colName, {19, 100, 101}}, {caption, {19, 100, 101}},
          {length, columnRange({{102, 104}})}}},
        {"LayoutH23_MIKOMI31_Hyojun", "LayoutH23_MIKOMI31_Kijun",
         {{longName, columnRange({{2, 6}, {17, 17}, {73, 125}})}, {colName, {17, 83, 84}}, {caption, {17, 83, 84}}}},
        {"LayoutH23_MIKOMI32_Kijun", "LayoutH23_MIKOMI32_Hyojun", {{longName, columnRange({{2, 6}, {9, 10}, {15, 18}})}}},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_Kijun",
         {{longName, columnRange({{2, 6}, {16, 16}, {19, 21}, {25, 107}})}, {colName, {16, 19, 21}}, {caption, {16, 19, 21}}}},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_CaseB_None", {{longName, columnRange({{9, 107}})}}},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_CaseC_None", {{longName, columnRange({{9, 107}})}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        const auto a = built(c.a);
        const auto b = built(c.b);
        // The whole map is compared in one step. For TAKUTI2A_2E under both bases the expected
        // long names are columns 2 to 6, column 55 and columns 101 to 141, that is 5 + 1 + 41 =
        // 47.
        EXPECT_EQ(test::differencesByMember(*a, *b), c.differences);
    }
}

// Where two layouts differ by a group of their long names, the group is all that differs: the
// long name of b is that of a with the one occurrence of `from` replaced by `to`.
TEST(ProspectiveAndCaseComparisonH23Layouts, SubstitutedGroupsAreTheWholeDifference) {
    // Describes a substitution that turns a long name of layout a into that of layout b for all
    // the columns listed. The test above says which columns differ; this one says how.
    struct Case {
        const char* a;
        const char* b;
        std::vector<qint32> columns;
        // Each column gets a single replacement, so where neighbouring groups both change, the
        // text has to span them. Column 27 of MIKOMI11 is such a case: the land group and the
        // address group after it are replaced together.
        const char* from;
        const char* to;
    };
    const char* kijun = "[基準地番号]";
    const char* hyojun = "[標準地番号]";
    // Used for columns 73 to 82 of MIKOMI31. The rows for 83 to 125 write the same group out,
    // because there the group behind it changes as well and one literal has to hold both.
    const char* review = "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討]";
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "LayoutH23_TAKUTI2A_2E_Kijun", columnRange({{2, 6}}), hyojun, kijun},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "LayoutH23_TAKUTI2A_2E_Kijun", {55}, "[⑰標準価格]", "[⑰推定標準価格]"},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "LayoutH23_TAKUTI2A_2E_Kijun", columnRange({{101, 141}}), "[エ地域要因の内訳]", "[エ地域要因の比較の内訳]"},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "LayoutH23_TAKUTI2A_2E_CaseC_None", columnRange({{9, 141}}), "[比準価格算定][事例ａ]", "[比準価格算定][事例ｃ]"},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "LayoutH23_TAKUTI2A_2E_CaseD_None", columnRange({{9, 141}}), "[比準価格算定][事例ａ]", "[比準価格算定][事例ｄ]"},
        {"LayoutH23_MIKOMI11_Hyojun", "LayoutH23_MIKOMI11_Kijun", columnRange({{2, 6}}), hyojun, kijun},
        {"LayoutH23_MIKOMI11_Hyojun", "LayoutH23_MIKOMI11_Kijun", columnRange({{7, 11}}), "[前年標準地番号]", "[前年基準地番号]"},
        {"LayoutH23_MIKOMI11_Hyojun", "LayoutH23_MIKOMI11_Kijun", {20}, "[1㎡当たりの価格]", "[1㎡当たり評価格]"},
        {"LayoutH23_MIKOMI11_Hyojun", "LayoutH23_MIKOMI11_Kijun", columnRange({{28, 31}, {34, 51}}), "[標準地]", "[基準地]"},
        {"LayoutH23_MIKOMI11_Hyojun", "LayoutH23_MIKOMI11_Kijun", {27}, "[標準地][①所在地・地番]", "[基準地][①所在及び地番]"},
        {"LayoutH23_MIKOMI11_Hyojun", "LayoutH23_MIKOMI11_Kijun", {32}, "[標準地][④土地利用の現況]", "[基準地][④土地の利用の現況]"},
        {"LayoutH23_MIKOMI11_Hyojun", "LayoutH23_MIKOMI11_Kijun", {33}, "[標準地][⑤周辺の利用状況]", "[基準地][⑤周辺の土地の利用の状況]"},
        {"LayoutH23_MIKOMI12_Kijun", "LayoutH23_MIKOMI12_Hyojun", columnRange({{2, 6}}), kijun, hyojun},
        {"LayoutH23_MIKOMI13_Hyojun", "LayoutH23_MIKOMI13_Kijun", columnRange({{2, 6}}), hyojun, kijun},
        {"LayoutH23_MIKOMI13_Hyojun", "LayoutH23_MIKOMI13_Kijun", columnRange({{9, 18}, {20, 99}}), "[前年からの検討]", "[公示規準価格]"},
        {"LayoutH23_MIKOMI13_Hyojun", "LayoutH23_MIKOMI13_Kijun", {19}, "[前年からの検討][⑥対象標準地の規準価格]", "[公示規準価格][⑥対象基準地の規準価格]"},
        {"LayoutH23_MIKOMI13_Hyojun", "LayoutH23_MIKOMI13_Kijun", {100}, "[⑧前年標準地価格]", "[①前年標準価格]"},
        {"LayoutH23_MIKOMI13_Hyojun", "LayoutH23_MIKOMI13_Kijun", {101}, "[⑨変動率]", "[②変動率]"},
        {"LayoutH23_MIKOMI13_Hyojun", "LayoutH23_MIKOMI13_Kijun", columnRange({{102, 104}}), "[⑩変動状況]", "[③変動状況]"},
        {"LayoutH23_MIKOMI31_Hyojun", "LayoutH23_MIKOMI31_Kijun", columnRange({{2, 6}}), hyojun, kijun},
        {"LayoutH23_MIKOMI31_Hyojun", "LayoutH23_MIKOMI31_Kijun", {17}, "[⑥販売費一般管理費]", "[⑥販売費・一般管理費]"},
        // The review group's name, spread over columns 73 to 77 in the standard-land layout.
        {"LayoutH23_MIKOMI31_Hyojun", "LayoutH23_MIKOMI31_Kijun", {73}, "[同一需給圏内の]", review},
        {"LayoutH23_MIKOMI31_Hyojun", "LayoutH23_MIKOMI31_Kijun", {74}, "[類似地域にある]", review},
        {"LayoutH23_MIKOMI31_Hyojun", "LayoutH23_MIKOMI31_Kijun", {75}, "[転換後造成後の]", review},
        {"LayoutH23_MIKOMI31_Hyojun", "LayoutH23_MIKOMI31_Kijun", {76}, "[公示価格からの]", review},
        {"LayoutH23_MIKOMI31_Hyojun", "LayoutH23_MIKOMI31_Kijun", columnRange({{77, 82}}), "[検討]", review},
        {"LayoutH23_MIKOMI31_Hyojun", "LayoutH23_MIKOMI31_Kijun", {83}, "[検討][⑥標準価格]", "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][⑥推定標準価格]"},
        {"LayoutH23_MIKOMI31_Hyojun", "LayoutH23_MIKOMI31_Kijun", {84}, "[検討][⑧規準価格]", "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][⑧規準価格又は比準価格]"},
        {"LayoutH23_MIKOMI31_Hyojun", "LayoutH23_MIKOMI31_Kijun", columnRange({{85, 125}}), "[検討][⑨地域要因内訳]", "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][⑨地域要因の比較の内訳]"},
        {"LayoutH23_MIKOMI32_Kijun", "LayoutH23_MIKOMI32_Hyojun", columnRange({{2, 6}}), kijun, hyojun},
        {"LayoutH23_MIKOMI32_Kijun", "LayoutH23_MIKOMI32_Hyojun", {9}, "[開発区域面積][開発区域面積]", "[開発区域の面積][開発区域面積]"},
        {"LayoutH23_MIKOMI32_Kijun", "LayoutH23_MIKOMI32_Hyojun", {10}, "[開発区域面積]", "[開発区域の面積]"},
        {"LayoutH23_MIKOMI32_Kijun", "LayoutH23_MIKOMI32_Hyojun", {15}, "[開発区域の土地の利用状況]", "[開発区域の土地]"},
        {"LayoutH23_MIKOMI32_Kijun", "LayoutH23_MIKOMI32_Hyojun", columnRange({{16, 18}}), "[開発区域の土地の利用状況]", "[の利用状況]"},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_Kijun", columnRange({{2, 6}}), hyojun, kijun},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_Kijun", {16}, "[ｽﾗｯｼｭﾌﾗｸﾞ]", "[スラッシュフラグ]"},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_Kijun", {19}, "[⑦地域要因比較][ｽﾗｯｼｭﾌﾗｸﾞ]", "[⑦地域要因の比較][スラッシュフラグ]"},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_Kijun", {20}, "[⑦地域要因比較]", "[⑦地域要因の比較]"},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_Kijun", {21}, "[⑧標準価格]", "[⑧推定標準価格]"},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_Kijun", columnRange({{25, 66}}), "[⑬標準化補正]", "[⑬標準化補正の内訳]"},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_Kijun", columnRange({{67, 107}}), "[⑭地域格差内訳]", "[⑭地域要因の比較の内訳]"},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_CaseB_None", columnRange({{9, 107}}), "[取引事例比較法][事例ａ]", "[取引事例比較法][事例ｂ]"},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_CaseC_None", columnRange({{9, 107}}), "[取引事例比較法][事例ａ]", "[取引事例比較法][事例ｃ]"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto a = built(c.a);
        const auto b = built(c.b);
        for (qint32 k : c.columns) {
            SCOPED_TRACE(testing::Message() << c.b << " column " << k);
            // Works on a copy, so the layout keeps its own long name for the comparisons still to
            // come.
            QString expected = a->LongName(k);
            // `replace` changes all occurrences, so the text must be there exactly once before it
            // runs. None would leave the name as it was, and two would change more than the table
            // says. A failure ends the whole test, not just this column.
            ASSERT_EQ(expected.count(u(c.from)), 1) << expected.toStdString();
            expected.replace(u(c.from), u(c.to));
            // Comparing the full name, not just the new group, is what proves that nothing else in
            // it differs.
            EXPECT_EQ(b->LongName(k), expected);
        }
    }
}

// The standard-land main record of prospective land has nine columns more; the others correspond
// run by run, equal but for the long names, names and lengths the record's description names.
TEST(ProspectiveAndCaseComparisonH23Layouts, MainRecordsCorrespondRunByRun) {
    // Pairs `count` consecutive columns of the two layouts, beginning at the given column on each
    // side. The distance between the sides grows with the columns only the standard land has: 0 up
    // to column 51, then 1 from 53, 5 from 84, 6 from 87 and 9 from 93.
    struct Run {
        qint32 hyojun;
        qint32 kijun;
        qint32 count;
        // Compared as an ordered list, so the members must stand in the order in which the helper
        // reports them: Length between ColName and HeaderCaption, and before NaviNo.
        QStringList differing;  // members besides the long name
    };
    const QStringList names = {QStringLiteral("ColName"), QStringLiteral("HeaderCaption")};
    // On the Kijun side the runs follow each other without a gap from 1 to 87. On the Hyojun side
    // they leave out columns 52, 80 to 83, 86 and 90 to 92, which are the nine extra ones.
    const Run runs[] = {
        {1, 1, 19, {}},
        {20, 20, 1, names},
        {21, 21, 6, {}},
        {27, 27, 1, names},
        {28, 28, 4, {}},
        {32, 32, 2, {QStringLiteral("ColName"), QStringLiteral("Length"), QStringLiteral("HeaderCaption")}},
        {34, 34, 18, {}},
        {53, 52, 27, {}},
        {84, 79, 1, {}},
        {85, 80, 1, {QStringLiteral("Length"), QStringLiteral("NaviNo"), QStringLiteral("ZeroPadCode")}},
        {87, 81, 3, {}},
        {93, 84, 4, {}},
    };
    const auto hyojun = built("LayoutH23_MIKOMI11_Hyojun");
    const auto kijun = built("LayoutH23_MIKOMI11_Kijun");
    qint32 paired = 0;
    for (const Run& r : runs) {
        // `paired` advances with each column and is not reset between runs, so at the end it holds
        // the total over all of them.
        for (qint32 i = 0; i < r.count; ++i, ++paired) {
            SCOPED_TRACE(testing::Message() << "columns " << r.hyojun + i << " / " << r.kijun + i);
            QStringList differing = test::differingMembers(hyojun->columnDef(r.hyojun + i), kijun->columnDef(r.kijun + i));
            // The field name carries the column number, so it differs wherever the two sides are
            // shifted against each other: column 53 is paired with 52. It is taken out along with
            // the long name, which is checked separately below.
            differing.removeAll(QStringLiteral("FieldName"));
            differing.removeAll(QStringLiteral("LongName"));
            EXPECT_EQ(differing, r.differing);
        }
    }
    // The runs add up to 19 + 1 + 6 + 1 + 4 + 2 + 18 + 27 + 1 + 1 + 3 + 4 = 87. A run that is
    // dropped or shortened fails here even if all remaining pairs match.
    EXPECT_EQ(paired, kijun->DataCnt());
    // The second height district of the standard land matches the one of the benchmark land too.
    for (qint32 i = 0; i < 3; ++i) {
        // Columns 90 to 92 are held against 81 to 83, the same three that the run starting at 87
        // has already been paired with. They are not counted in `paired`, which would otherwise
        // pass the size of the Kijun layout.
        QStringList differing = test::differingMembers(hyojun->columnDef(90 + i), kijun->columnDef(81 + i));
        EXPECT_EQ(differing, QStringList({QStringLiteral("FieldName"), QStringLiteral("LongName")})) << i;
    }
    // The columns of the standard land alone find nothing in the benchmark land's layout.
    for (qint32 k : {52, 80, 81, 82, 83})
        EXPECT_EQ(kijun->FieldName(hyojun->LongName(k)), QString()) << k;
    // The run of the neighbourhood's columns 64 to 79 and 93 to 96 carries the same long names.
    for (qint32 k = 64; k <= 79; ++k)
        EXPECT_EQ(hyojun->LongName(k), kijun->LongName(k - 1)) << k;
    // The shift is 9 for these last four columns, so 93 meets 84 and 96 meets 87, the end of both
    // layouts. In the loop before it the shift is 1.
    for (qint32 k = 93; k <= 96; ++k)
        EXPECT_EQ(hyojun->LongName(k), kijun->LongName(k - 9)) << k;
}

// A run that repeats an earlier one differs from it only in its detail-item label.
TEST(ProspectiveAndCaseComparisonH23Layouts, DetailItemsRepeatTheirFirstItem) {
    // Marks the beginning of a run of twelve detail items of three columns each, 36 columns in
    // all. The layouts listed have two such runs each, so each appears twice.
    struct Case {
        const char* builder;
        qint32 first;  // column of the first item's code
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_TAKUTI2A_2E_Kijun", 65}, {"LayoutH23_TAKUTI2A_2E_Kijun", 106},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 65}, {"LayoutH23_TAKUTI2A_2E_Hyojun", 106},
        {"LayoutH23_MIKOMI13_Kijun", 23}, {"LayoutH23_MIKOMI13_Kijun", 64},
        {"LayoutH23_MIKOMI13_Hyojun", 23}, {"LayoutH23_MIKOMI13_Hyojun", 64},
        {"LayoutH23_MIKOMI31_Kijun", 35}, {"LayoutH23_MIKOMI31_Kijun", 90},
        {"LayoutH23_MIKOMI31_Hyojun", 35}, {"LayoutH23_MIKOMI31_Hyojun", 90},
        {"LayoutH23_MIKOMI3A_3C_Kijun", 31}, {"LayoutH23_MIKOMI3A_3C_Kijun", 72},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", 31}, {"LayoutH23_MIKOMI3A_3C_Hyojun", 72},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto obj = built(c.builder);
        for (qint32 item = 2; item <= 12; ++item) {
            for (qint32 j = 0; j < 3; ++j) {
                // Column of part j of an item. With the first code in column 65, the rate of item
                // 12 is 65 + 3 * 11 + 2 = 100, the last column of that run.
                const qint32 k = c.first + 3 * (item - 1) + j;
                SCOPED_TRACE(testing::Message() << c.builder << " column " << k);
                // The first item serves as the template: it is copied, given the label and field
                // name of the later item, and must then match that item in all members compared.
                ColDef expected = obj->columnDef(c.first + j);
                // The closing bracket belongs to the text searched for, so that the label of item
                // 1 is not also found at the start of items 10, 11 and 12.
                ASSERT_EQ(expected.LongName.count(u("[詳細項目1]")), 1);
                expected.LongName.replace(u("[詳細項目1]"), QStringLiteral("[詳細項目%1]").arg(item));
                // Takes the column number out of the comparison, since the field name of a
                // repeated item necessarily differs from that of the first.
                expected.FieldName = coldataName(k);
                EXPECT_EQ(test::differingMembers(obj->columnDef(k), expected), QStringList());
            }
        }
        // The first item is code, wording and rate.
        EXPECT_EQ(obj->Length(c.first), 4);
        EXPECT_EQ(obj->Length(c.first + 1), 28);
        EXPECT_EQ(obj->MaxValue(c.first + 2), QStringLiteral("999.9"));
    }
}

// A key has to be a whole long name or a field name such as COLDATA107; a fragment like 行1 finds
// nothing. Full-width and half-width forms of a character count as the same, so 事例a finds 事例ａ, 行１
// finds 行1 and コード finds ｺｰﾄﾞ. Upper and lower case stay distinct: 事例Ｂ does not find 事例ｂ.
TEST(ProspectiveAndCaseComparisonH23Layouts, StatedLookUpsFindTheirColumns) {
    // The rows often come in pairs, with one key that finds its column in one layout and nothing
    // in the other. The zeros matter as much as the hits, since they show that the spellings of
    // the two layouts are not mixed.
    struct Case {
        const char* builder;
        const char* key;
        qint32 column;  // 0: none
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑩取引価格]", 45},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ｃ][⑩取引価格]", 0},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例a][⑩取引価格]", 45},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑰標準価格]", 55},
        {"LayoutH23_TAKUTI2A_2E_Kijun", "[比準価格算定][事例ａ][⑰標準価格]", 0},
        {"LayoutH23_TAKUTI2A_2E_Kijun", "[比準価格算定][事例ａ][⑰推定標準価格]", 55},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑰推定標準価格]", 0},
        {"LayoutH23_TAKUTI2A_2E_Kijun", "[基準地番号][連番]", 6},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "[基準地番号][連番]", 0},
        {"LayoutH23_TAKUTI2A_2E_Kijun", "[比準価格算定][事例ａ][エ地域要因の比較の内訳][詳細項目1][ｺｰﾄﾞ]", 106},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ａ][エ地域要因の比較の内訳][詳細項目1][ｺｰﾄﾞ]", 0},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ａ][ウ標準化補正の内訳][詳細項目1][ｺｰﾄﾞ]", 65},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ａ][更地価格等補正]", 46},
        {"LayoutH23_TAKUTI2A_2E_CaseC_None", "[比準価格算定][事例ｃ][⑩取引価格]", 45},
        {"LayoutH23_TAKUTI2A_2E_CaseC_None", "[比準価格算定][事例c][⑩取引価格]", 45},
        {"LayoutH23_TAKUTI2A_2E_CaseC_None", "[比準価格算定][事例ａ][⑩取引価格]", 0},
        {"LayoutH23_TAKUTI2A_2E_CaseC_None", "[比準価格算定][事例ｄ][⑩取引価格]", 0},
        {"LayoutH23_TAKUTI2A_2E_CaseD_None", "[比準価格算定][事例d][エ地域要因の内訳][街路]", 101},
        {"LayoutH23_TAKUTI2A_2E_CaseD_None", "[標準地番号][地域名]", 4},
        {"LayoutH23_MIKOMI11_Hyojun", "[近隣地域][④地域特性][法令規則][指定建ぺい率]", 80},
        {"LayoutH23_MIKOMI11_Hyojun", "[近隣地域][④地域特性][法令規則][指定容積率]", 81},
        {"LayoutH23_MIKOMI11_Hyojun", "[近隣地域][④地域特性][法令規制][指定建ぺい率]", 0},
        {"LayoutH23_MIKOMI11_Kijun", "[近隣地域][④地域特性][法令規制][指定建ぺい率]", 0},
        {"LayoutH23_MIKOMI11_Hyojun", "[1㎡当たりの価格]", 20},
        {"LayoutH23_MIKOMI11_Kijun", "[1㎡当たりの価格]", 0},
        {"LayoutH23_MIKOMI11_Kijun", "[1㎡当たり評価格]", 20},
        {"LayoutH23_MIKOMI11_Hyojun", "[1㎡当たり評価格]", 0},
        {"LayoutH23_MIKOMI11_Hyojun", "[標準地][③形状][形状比][奥行]", 31},
        {"LayoutH23_MIKOMI11_Kijun", "[基準地][③形状][形状比][奥行]", 31},
        {"LayoutH23_MIKOMI11_Hyojun", "[近隣地域][③画地の形状等][奥行き]", 70},
        {"LayoutH23_MIKOMI11_Hyojun", "[近隣地域][③画地の形状等][奥行]", 0},
        {"LayoutH23_MIKOMI11_Hyojun", "[鑑定評価員][TEL]", 16},
        {"LayoutH23_MIKOMI11_Kijun", "[近隣地域][④地域特性][法令規制][種]", 81},
        {"LayoutH23_MIKOMI11_Kijun", "[近隣地域][④地域特性][法令規制][高度地区1][種]", 0},
        {"LayoutH23_MIKOMI11_Hyojun", "[近隣地域][④地域特性][法令規制][高度地区2][高度]", 92},
        {"LayoutH23_MIKOMI12_Kijun", "[市場の特性][行1]", 9},
        {"LayoutH23_MIKOMI12_Kijun", "[市場の特性][行１]", 9},
        {"LayoutH23_MIKOMI12_Hyojun", "[試算価格の調整及び鑑定評価額の決定][行1]", 13},
        {"LayoutH23_MIKOMI12_Kijun", "行1", 0},
        {"LayoutH23_MIKOMI12_Kijun", "[標準地番号][連番]", 0},
        {"LayoutH23_MIKOMI12_Hyojun", "[基準地番号][連番]", 0},
        {"LayoutH23_MIKOMI13_Hyojun", "[前年からの検討][⑨変動率]", 101},
        {"LayoutH23_MIKOMI13_Kijun", "[前年からの検討][⑨変動率]", 0},
        {"LayoutH23_MIKOMI13_Kijun", "[前年からの検討][②変動率]", 101},
        {"LayoutH23_MIKOMI13_Hyojun", "[前年からの検討][②時点修正]", 15},
        {"LayoutH23_MIKOMI13_Kijun", "[前年からの検討][②時点修正]", 0},
        {"LayoutH23_MIKOMI13_Kijun", "[公示規準価格][②時点修正]", 15},
        {"LayoutH23_MIKOMI13_Hyojun", "[公示規準価格][②時点修正]", 0},
        {"LayoutH23_MIKOMI13_Kijun", "[対象基準地区分]", 105},
        {"LayoutH23_MIKOMI13_Hyojun", "[対象基準地区分]", 0},
        {"LayoutH23_MIKOMI13_Hyojun", "[前年からの検討][⑦内訳][標準化補正][詳細項目1][ｺｰﾄﾞ]", 23},
        {"LayoutH23_MIKOMI13_Hyojun", "[前年からの検討][⑦内訳][標準化補正][詳細項目１][コード]", 23},
        {"LayoutH23_MIKOMI13_Kijun", "[公示規準価格][①適用標準地][標準地番号][市区町村コード]", 10},
        {"LayoutH23_MIKOMI13_Kijun", "[公示規準価格][⑦内訳][地域要因][詳細項目12][率]", 99},
        {"LayoutH23_MIKOMI13_Kijun", "[前年からの検討][③変動状況][一般的要因]", 102},
        {"LayoutH23_MIKOMI31_Hyojun", "[類似地域にある][①標準地番号][市区町村コード][市区町村コード]", 74},
        {"LayoutH23_MIKOMI31_Hyojun", "[検討][②公示価格]", 78},
        {"LayoutH23_MIKOMI31_Hyojun", "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][②公示価格]", 0},
        {"LayoutH23_MIKOMI31_Kijun", "[同一需給圏内の類似地域にある転換後造成後の公示価格からの検討][②公示価格]", 78},
        {"LayoutH23_MIKOMI31_Kijun", "[検討][②公示価格]", 0},
        {"LayoutH23_MIKOMI31_Kijun", "[類似地域にある][①標準地番号][市区町村コード][市区町村コード]", 0},
        {"LayoutH23_MIKOMI31_Hyojun", "[標準地番号][地域名]", 4},
        {"LayoutH23_MIKOMI31_Kijun", "[標準地番号][地域名]", 0},
        {"LayoutH23_MIKOMI31_Kijun", "[基準地番号][地域名]", 4},
        {"LayoutH23_MIKOMI31_Hyojun", "[控除後価格][⑥販売費一般管理費]", 17},
        {"LayoutH23_MIKOMI31_Kijun", "[控除後価格][⑥販売費一般管理費]", 0},
        {"LayoutH23_MIKOMI31_Kijun", "[控除後価格][⑥販売費・一般管理費]", 17},
        {"LayoutH23_MIKOMI31_Hyojun", "[控除後価格][⑧投下資本控除][１／（１＋ＮＰ）]", 21},
        {"LayoutH23_MIKOMI31_Hyojun", "[控除後価格][⑨熟成度修正][１／（１＋ｒ）ｍ]", 25},
        {"LayoutH23_MIKOMI32_Kijun", "[想定開発工事の概要][開発区域の土地の利用状況][畑]", 16},
        {"LayoutH23_MIKOMI32_Hyojun", "[想定開発工事の概要][開発区域の土地の利用状況][畑]", 0},
        {"LayoutH23_MIKOMI32_Hyojun", "[想定開発工事の概要][の利用状況][畑]", 16},
        {"LayoutH23_MIKOMI32_Hyojun", "[想定開発工事の概要][開発区域の土地][田]", 15},
        {"LayoutH23_MIKOMI32_Kijun", "[想定開発工事の概要][開発区域の土地][田]", 0},
        {"LayoutH23_MIKOMI32_Kijun", "[想定開発工事の概要][開発区域面積][開発区域面積]", 9},
        {"LayoutH23_MIKOMI32_Hyojun", "[想定開発工事の概要][開発区域面積][開発区域面積]", 0},
        {"LayoutH23_MIKOMI32_Hyojun", "[想定開発工事の概要][開発区域の面積][開発区域面積]", 9},
        {"LayoutH23_MIKOMI32_Kijun", "[想定開発工事の概要][開発区域の範囲][東]", 11},
        {"LayoutH23_MIKOMI32_Hyojun", "[想定開発工事の概要][開発区域の範囲][東]", 11},
        {"LayoutH23_MIKOMI32_Kijun", "[想定開発工事の概要][その他]", 31},
        {"LayoutH23_MIKOMI32_Hyojun", "[想定開発工事の概要][その他]", 31},
        {"LayoutH23_MIKOMI32_Kijun", "[想定開発工事の概要][開発区域の土地の利用状況][その他]", 18},
        {"LayoutH23_MIKOMI32_Hyojun", "[想定開発工事の概要][の利用状況][その他]", 18},
        {"LayoutH23_MIKOMI32_Kijun", "その他", 0},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "[取引事例比較法][事例ａ][⑤建付減価補正][スラッシュフラグ]", 16},
        {"LayoutH23_MIKOMI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑤建付減価補正][スラッシュフラグ]", 16},
        {"LayoutH23_MIKOMI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑤建付減価補正][ｽﾗｯｼｭﾌﾗｸﾞ]", 16},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "[取引事例比較法][事例ａ][⑦地域要因比較][スラッシュフラグ]", 19},
        {"LayoutH23_MIKOMI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑦地域要因比較][スラッシュフラグ]", 0},
        {"LayoutH23_MIKOMI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑦地域要因の比較][ｽﾗｯｼｭﾌﾗｸﾞ]", 19},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "[取引事例比較法][事例ａ][⑦地域要因の比較][スラッシュフラグ]", 0},
        {"LayoutH23_MIKOMI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑭地域要因の比較の内訳][行政]", 70},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "[取引事例比較法][事例ａ][⑬標準化補正][行政]", 29},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "[取引事例比較法][事例ａ][⑭地域格差内訳][詳細項目1][ｺｰﾄﾞ]", 72},
        {"LayoutH23_MIKOMI3A_3C_Kijun", "[取引事例比較法][事例ａ][⑭地域格差内訳][詳細項目1][ｺｰﾄﾞ]", 0},
        {"LayoutH23_MIKOMI3A_3C_CaseB_None", "[取引事例比較法][事例ｂ][⑫月率変動率]", 24},
        {"LayoutH23_MIKOMI3A_3C_CaseB_None", "[取引事例比較法][事例b][⑫月率変動率]", 24},
        {"LayoutH23_MIKOMI3A_3C_CaseB_None", "[取引事例比較法][事例Ｂ][⑫月率変動率]", 0},
        {"LayoutH23_MIKOMI3A_3C_CaseB_None", "[取引事例比較法][事例B][⑫月率変動率]", 0},
        {"LayoutH23_MIKOMI3A_3C_CaseB_None", "[取引事例比較法][事例ａ][⑫月率変動率]", 0},
        {"LayoutH23_MIKOMI3A_3C_CaseB_None", "[取引事例比較法][事例ｃ][⑫月率変動率]", 0},
        {"LayoutH23_MIKOMI3A_3C_CaseC_None", "[取引事例比較法][事例c][⑭地域格差内訳][詳細項目12][率]", 107},
        {"LayoutH23_MIKOMI3A_3C_CaseC_None", "[取引事例比較法][事例Ｃ][⑭地域格差内訳][詳細項目12][率]", 0},
        {"LayoutH23_MIKOMI3A_3C_CaseC_None", "[鑑定評価員][分科会番号]", 8},
        {"LayoutH23_MIKOMI3A_3C_CaseC_None", "COLDATA107", 107},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.builder << " " << c.key);
        // The helper gives all columns the key reaches, so the expected result is a list with
        // exactly one column or an empty one. A key that also reached a second column would fail.
        EXPECT_EQ(test::columnsStoredBy(*built(c.builder), u(c.key)),
                  c.column ? std::vector<qint32>{c.column} : std::vector<qint32>{});
    }
}

// Columns 1 to 8 and the field names are the same keys in a standard-land layout and in its
// case variants.
TEST(ProspectiveAndCaseComparisonH23Layouts, CaseVariantsShareTheHeadKeysOfTheStandardLand) {
    // The first name in each family is the standard-land layout and the others are held against
    // it, so the order within a family matters.
    const std::vector<const char*> families[] = {
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "LayoutH23_TAKUTI2A_2E_CaseC_None", "LayoutH23_TAKUTI2A_2E_CaseD_None"},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "LayoutH23_MIKOMI3A_3C_CaseB_None", "LayoutH23_MIKOMI3A_3C_CaseC_None"},
    };
    for (const auto& family : families) {
        const auto standard = built(family[0]);
        // Begins at 1 because entry 0 is the standard-land layout itself.
        for (size_t v = 1; v < family.size(); ++v) {
            const auto variant = built(family[v]);
            for (qint32 k = 1; k <= variant->DataCnt(); ++k) {
                // Field names hold no case letter, so they lead to the same column in all layouts
                // of a family, whereas a long name from column 9 on does not.
                EXPECT_EQ(variant->FieldName(coldataName(k)), coldataName(k)) << family[v] << " " << k;
                // The standard land's long name is the variant's key for columns 1 to 8 only.
                EXPECT_EQ(variant->FieldName(standard->LongName(k)), k <= 8 ? coldataName(k) : QString())
                    << family[v] << " " << k;
            }
        }
    }
}

// The cells the layouts' descriptions single out.
TEST(ProspectiveAndCaseComparisonH23Layouts, StatedCells) {
    // The expected content of one column. For a text the maximum is empty and the decimals are 0;
    // for the number types the length is 0 and the maximum gives the range.
    struct Cell {
        const char* builder;
        qint32 column;
        const char* colName;
        const char* type;
        qint32 length;
        const char* max;
        qint32 decimals;
    };
    // clang-format off
    const Cell cells[] = {
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 9, "取引事例番号1", "String", 20, "", 0},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 10, "取引事例番号2", "Long", 0, "999999", 0},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 40, "種", "Integer", 0, "9", 0},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 44, "基準容積率", "Integer", 0, "9999", 0},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 47, "⑪事情補正", "Currency", 0, "999.9", 1},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 55, "⑰標準価格", "Long", 0, "999999999", 0},
        {"LayoutH23_TAKUTI2A_2E_Kijun", 55, "⑰推定標準価格", "Long", 0, "999999999", 0},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 58, "イ月率変動率", "Currency", 0, "99.99", 2},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 65, "ｺｰﾄﾞ", "String", 4, "", 0},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 106, "ｺｰﾄﾞ", "String", 4, "", 0},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", 105, "その他", "Currency", 0, "999.9", 1},
        {"LayoutH23_MIKOMI11_Hyojun", 16, "ＴＥＬ", "String", 15, "", 0},
        {"LayoutH23_MIKOMI11_Hyojun", 19, "鑑定評価額", "Currency", 0, "999999999999", 0},
        {"LayoutH23_MIKOMI11_Hyojun", 25, "倍率", "Currency", 0, "9999.9", 1},
        {"LayoutH23_MIKOMI11_Hyojun", 31, "奥行", "Currency", 0, "99.9", 1},
        {"LayoutH23_MIKOMI11_Hyojun", 70, "奥行き", "Currency", 0, "999.9", 1},
        {"LayoutH23_MIKOMI11_Hyojun", 32, "④土地利用の現況", "String", 36, "", 0},
        {"LayoutH23_MIKOMI11_Hyojun", 33, "⑤周辺の利用状況", "String", 44, "", 0},
        {"LayoutH23_MIKOMI11_Kijun", 32, "④土地の利用の現況", "String", 48, "", 0},
        {"LayoutH23_MIKOMI11_Kijun", 33, "⑤周辺の土地の利用の状況", "String", 64, "", 0},
        {"LayoutH23_MIKOMI11_Kijun", 20, "1㎡当たり評価格", "Long", 0, "999999999", 0},
        {"LayoutH23_MIKOMI11_Kijun", 53, "その他地域地区等2", "String", 2, "", 0},
        {"LayoutH23_MIKOMI11_Kijun", 80, "その他地域地区等2", "String", 16, "", 0},
        {"LayoutH23_MIKOMI11_Hyojun", 54, "その他地域地区等2", "String", 2, "", 0},
        {"LayoutH23_MIKOMI11_Hyojun", 85, "その他地域地区等2", "String", 2, "", 0},
        {"LayoutH23_MIKOMI11_Hyojun", 55, "その他地域地区等3", "String", 16, "", 0},
        {"LayoutH23_MIKOMI11_Hyojun", 86, "その他地域地区等3", "String", 16, "", 0},
        {"LayoutH23_MIKOMI12_Kijun", 12, "行4", "String", 106, "", 0},
        {"LayoutH23_MIKOMI12_Hyojun", 13, "行1", "String", 106, "", 0},
        {"LayoutH23_MIKOMI13_Kijun", 3, "市区町村コード", "String", 3, "", 0},
        {"LayoutH23_MIKOMI13_Kijun", 10, "市区町村コード", "String", 5, "", 0},
        {"LayoutH23_MIKOMI13_Hyojun", 17, "スラッシュフラグ", "String", 1, "", 0},
        {"LayoutH23_MIKOMI13_Kijun", 17, "スラッシュフラグ", "String", 1, "", 0},
        {"LayoutH23_MIKOMI13_Hyojun", 19, "⑥対象標準地の規準価格", "Long", 0, "999999999", 0},
        {"LayoutH23_MIKOMI13_Kijun", 19, "⑥対象基準地の規準価格", "Long", 0, "999999999", 0},
        {"LayoutH23_MIKOMI13_Hyojun", 100, "⑧前年標準地価格", "Long", 0, "999999999", 0},
        {"LayoutH23_MIKOMI13_Kijun", 100, "①前年標準価格", "Long", 0, "999999999", 0},
        {"LayoutH23_MIKOMI13_Hyojun", 101, "⑨変動率", "Currency", 0, "999.9", 1},
        {"LayoutH23_MIKOMI13_Kijun", 101, "②変動率", "Currency", 0, "999.9", 1},
        {"LayoutH23_MIKOMI13_Hyojun", 104, "個別的要因", "String", 136, "", 0},
        {"LayoutH23_MIKOMI13_Kijun", 104, "個別的要因", "String", 124, "", 0},
        {"LayoutH23_MIKOMI13_Kijun", 105, "対象基準地区分", "String", 1, "", 0},
        {"LayoutH23_MIKOMI31_Hyojun", 14, "月（ｎ）", "Currency", 0, "99.9", 1},
        {"LayoutH23_MIKOMI31_Hyojun", 21, "1／（1＋NP）", "Currency", 0, "9.9999", 4},
        {"LayoutH23_MIKOMI31_Hyojun", 25, "1／（1＋ｒ）m", "Currency", 0, "9.9999", 4},
        {"LayoutH23_MIKOMI31_Hyojun", 27, "⑩個別的要因の比較", "Currency", 0, "999.9", 1},
        {"LayoutH23_MIKOMI31_Hyojun", 35, "コード", "String", 4, "", 0},
        {"LayoutH23_MIKOMI31_Hyojun", 71, "補正率", "Currency", 0, "999.9", 1},
        {"LayoutH23_MIKOMI31_Hyojun", 76, "用途区分", "String", 2, "", 0},
        {"LayoutH23_MIKOMI31_Hyojun", 82, "地域要因の比較", "Currency", 0, "999.9", 1},
        {"LayoutH23_MIKOMI31_Hyojun", 83, "⑥標準価格", "Long", 0, "999999999", 0},
        {"LayoutH23_MIKOMI31_Kijun", 83, "⑥推定標準価格", "Long", 0, "999999999", 0},
        {"LayoutH23_MIKOMI31_Kijun", 84, "⑧規準価格又は比準価格", "Long", 0, "999999999", 0},
        {"LayoutH23_MIKOMI31_Kijun", 127, "検討番号区分", "String", 1, "", 0},
        {"LayoutH23_MIKOMI32_Kijun", 19, "造成画地数", "Integer", 0, "9999", 0},
        {"LayoutH23_MIKOMI32_Kijun", 20, "1画地平均面積", "Integer", 0, "99999", 0},
        {"LayoutH23_MIKOMI32_Kijun", 18, "その他", "Integer", 0, "999", 0},
        {"LayoutH23_MIKOMI32_Kijun", 28, "公園緑地工事の概要", "String", 120, "", 0},
        {"LayoutH23_MIKOMI32_Kijun", 29, "水道工事の概要", "Currency", 0, "999.9", 1},
        {"LayoutH23_MIKOMI32_Hyojun", 30, "電気工事の概要", "Currency", 0, "999.9", 1},
        {"LayoutH23_MIKOMI32_Hyojun", 31, "その他", "String", 150, "", 0},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", 16, "ｽﾗｯｼｭﾌﾗｸﾞ", "String", 1, "", 0},
        {"LayoutH23_MIKOMI3A_3C_Kijun", 16, "スラッシュフラグ", "String", 1, "", 0},
        {"LayoutH23_MIKOMI3A_3C_Kijun", 20, "地域要因比較", "Currency", 0, "999.9", 1},
        {"LayoutH23_MIKOMI3A_3C_Kijun", 21, "⑧推定標準価格", "Long", 0, "999999999", 0},
        {"LayoutH23_MIKOMI3A_3C_CaseB_None", 21, "⑧標準価格", "Long", 0, "999999999", 0},
        {"LayoutH23_MIKOMI3A_3C_CaseC_None", 19, "ｽﾗｯｼｭﾌﾗｸﾞ", "String", 1, "", 0},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", 23, "⑪事情の内容", "String", 18, "", 0},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", 24, "⑫月率変動率", "Currency", 0, "99.99", 2},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", 28, "画地", "Currency", 0, "999.9", 1},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", 70, "行政", "Currency", 0, "999.9", 1},
    };
    // clang-format on
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << c.builder << " column " << c.column);
        // Kept in a variable because `col` is used over several statements and may refer to
        // storage the layout owns.
        const auto obj = built(c.builder);
        const ColDef& col = obj->columnDef(c.column);
        // An exact comparison in which character width counts: ｽﾗｯｼｭﾌﾗｸﾞ in column 16 of
        // MIKOMI3A_3C under Hyojun and スラッシュフラグ under Kijun are different names here, although a
        // look-up takes one for the other.
        EXPECT_EQ(col.ColName, u(c.colName));
        EXPECT_EQ(col.FieldType, QLatin1String(c.type));
        EXPECT_EQ(col.Length, c.length);
        EXPECT_EQ(col.MaxValue, QLatin1String(c.max));
        EXPECT_EQ(col.SmallNum, c.decimals);
    }
}

// Short names do not identify a column, which is why look-ups go by long name. A count of 24 comes
// from two runs of twelve detail items, and 種 occurs four times in MIKOMI11 under Hyojun against
// three under Kijun, as the standard land has a second height district.
TEST(ProspectiveAndCaseComparisonH23Layouts, RepeatedShortNamesAsStated) {
    struct Repeated {
        const char* builder;
        const char* colName;
        // Zero is a valid expectation: it records that a layout uses one spelling and not the
        // other, such as ｺｰﾄﾞ with 24 and コード with 0 in TAKUTI2A_2E, and the reverse in MIKOMI31.
        qint32 times;
    };
    // clang-format off
    const Repeated repeated[] = {
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "ｺｰﾄﾞ", 24}, {"LayoutH23_TAKUTI2A_2E_Hyojun", "文言", 24},
        {"LayoutH23_TAKUTI2A_2E_Hyojun", "率", 24}, {"LayoutH23_TAKUTI2A_2E_Hyojun", "コード", 0},
        {"LayoutH23_TAKUTI2A_2E_Kijun", "県コード", 2}, {"LayoutH23_TAKUTI2A_2E_Kijun", "市区町村コード", 2},
        {"LayoutH23_TAKUTI2A_2E_Kijun", "スラッシュフラグ", 2}, {"LayoutH23_TAKUTI2A_2E_Kijun", "街路", 2},
        {"LayoutH23_TAKUTI2A_2E_Kijun", "交通・接近", 2}, {"LayoutH23_TAKUTI2A_2E_Kijun", "環境", 2},
        {"LayoutH23_TAKUTI2A_2E_Kijun", "行政", 2}, {"LayoutH23_TAKUTI2A_2E_Kijun", "その他", 2},
        {"LayoutH23_TAKUTI2A_2E_Kijun", "画地", 1},
        {"LayoutH23_MIKOMI11_Hyojun", "種", 4}, {"LayoutH23_MIKOMI11_Hyojun", "高度区分", 4},
        {"LayoutH23_MIKOMI11_Hyojun", "高度", 4},
        {"LayoutH23_MIKOMI11_Kijun", "種", 3}, {"LayoutH23_MIKOMI11_Kijun", "高度区分", 3},
        {"LayoutH23_MIKOMI11_Kijun", "高度", 3},
        {"LayoutH23_MIKOMI12_Kijun", "行1", 2}, {"LayoutH23_MIKOMI12_Hyojun", "行4", 2},
        {"LayoutH23_MIKOMI13_Hyojun", "ｺｰﾄﾞ", 24}, {"LayoutH23_MIKOMI13_Kijun", "文言", 24},
        {"LayoutH23_MIKOMI13_Kijun", "率", 24}, {"LayoutH23_MIKOMI13_Kijun", "市区町村コード", 2},
        {"LayoutH23_MIKOMI13_Kijun", "地域名", 2}, {"LayoutH23_MIKOMI13_Kijun", "用途区分", 2},
        {"LayoutH23_MIKOMI13_Kijun", "連番", 2}, {"LayoutH23_MIKOMI13_Hyojun", "行政", 2},
        {"LayoutH23_MIKOMI13_Hyojun", "その他", 2},
        {"LayoutH23_MIKOMI31_Hyojun", "コード", 24}, {"LayoutH23_MIKOMI31_Kijun", "文言", 24},
        {"LayoutH23_MIKOMI31_Kijun", "率", 24}, {"LayoutH23_MIKOMI31_Kijun", "月（ｎ）", 2},
        {"LayoutH23_MIKOMI31_Kijun", "率（ｐ）", 2}, {"LayoutH23_MIKOMI31_Kijun", "投下資本収益", 2},
        {"LayoutH23_MIKOMI31_Kijun", "連番", 2}, {"LayoutH23_MIKOMI31_Hyojun", "街路", 2},
        {"LayoutH23_MIKOMI31_Hyojun", "ｺｰﾄﾞ", 0},
        {"LayoutH23_MIKOMI32_Kijun", "その他", 2},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "ｽﾗｯｼｭﾌﾗｸﾞ", 2}, {"LayoutH23_MIKOMI3A_3C_Kijun", "スラッシュフラグ", 2},
        {"LayoutH23_MIKOMI3A_3C_Kijun", "ｺｰﾄﾞ", 24}, {"LayoutH23_MIKOMI3A_3C_Hyojun", "県コード", 2},
        {"LayoutH23_MIKOMI3A_3C_Hyojun", "画地", 1}, {"LayoutH23_MIKOMI3A_3C_Hyojun", "行政", 2},
    };
    // clang-format on
    for (const Repeated& r : repeated) {
        const auto obj = built(r.builder);
        qint32 times = 0;
        // Adds the result of an exact comparison, 0 or 1, for each column.
        for (qint32 k = 1; k <= obj->DataCnt(); ++k)
            times += obj->ColName(k) == u(r.colName);
        EXPECT_EQ(times, r.times) << r.builder << " " << r.colName;
    }
}

// Every row and basis of the second generation that names these layouts builds them, under the
// file name with its own basis letter only; the case variants are built by no name.
TEST(ProspectiveAndCaseComparisonH23Layouts, InitClassBuildsThemForEveryBasisOfTheirFileNames) {
    // One group of file names that leads to the same pair of layouts. The parity of the basis
    // chooses between the two, and for lettered names the basis also decides which suffix is
    // accepted.
    struct Case {
        // Full names where `lettered` is false; otherwise just the part before the underscore,
        // with the letter and the extension added in the loop.
        QStringList fileNames;
        const char* kijun;   // bases 1 and 3
        const char* hyojun;  // bases 2 and 4
        bool lettered;       // "_c", "_k", "_l" by basis
    };
    const Case cases[] = {
        {{QStringLiteral("TAKUTI2A.TXT"), QStringLiteral("TAKUTI2B.TXT"), QStringLiteral("TAKUTI2C.TXT"),
          QStringLiteral("TAKUTI2D.TXT"), QStringLiteral("TAKUTI2E.TXT")},
         "LayoutH23_TAKUTI2A_2E_Kijun",
         "LayoutH23_TAKUTI2A_2E_Hyojun",
         false},
        {{QStringLiteral("MIKOMI11")}, "LayoutH23_MIKOMI11_Kijun", "LayoutH23_MIKOMI11_Hyojun", true},
        {{QStringLiteral("MIKOMI12")}, "LayoutH23_MIKOMI12_Kijun", "LayoutH23_MIKOMI12_Hyojun", true},
        {{QStringLiteral("MIKOMI13")}, "LayoutH23_MIKOMI13_Kijun", "LayoutH23_MIKOMI13_Hyojun", true},
        {{QStringLiteral("MIKOMI31.TXT")}, "LayoutH23_MIKOMI31_Kijun", "LayoutH23_MIKOMI31_Hyojun", false},
        {{QStringLiteral("MIKOMI32.TXT")}, "LayoutH23_MIKOMI32_Kijun", "LayoutH23_MIKOMI32_Hyojun", false},
        {{QStringLiteral("MIKOMI3A.TXT"), QStringLiteral("MIKOMI3B.TXT"), QStringLiteral("MIKOMI3C.TXT")},
         "LayoutH23_MIKOMI3A_3C_Kijun",
         "LayoutH23_MIKOMI3A_3C_Hyojun",
         false},
    };
    // Indexed by basis minus 1. Bases 3 and 4 share the letter l, so the name alone does not
    // settle the layout: MIKOMI11_l.TXT gives the Kijun layout under basis 3 and the Hyojun one
    // under basis 4.
    const char letters[] = {'c', 'k', 'l', 'l'};
    for (const Case& c : cases) {
        for (const QString& stem : c.fileNames) {
            for (qint32 basis = 1; basis <= 4; ++basis) {
                const char* builder = basis % 2 == 1 ? c.kijun : c.hyojun;
                // All three letters are tried under each basis, so that beside the one match the
                // two refusals are checked as well.
                for (char letter : {'c', 'k', 'l'}) {
                    const QString name = c.lettered ? QStringLiteral("%1_%2.TXT").arg(stem).arg(QLatin1Char(letter)) : stem;
                    SCOPED_TRACE(testing::Message() << name.toStdString() << " basis " << basis);
                    // A fresh object for each name, so that the column count of 0 after a refusal
                    // really means that nothing was loaded.
                    clsUniFmt2011 obj;
                    // True for a name without a letter; otherwise true just for the letter that
                    // belongs to this basis, for example k under basis 2.
                    const bool expected = !c.lettered || letters[basis - 1] == letter;
                    // The name is given with a directory in front of it, while TextFileName is
                    // expected to return the bare name. The third argument comes back as
                    // StartColNo.
                    ASSERT_EQ(obj.InitClass(basis, QStringLiteral("C:\\DATA\\") + name, 4), expected);
                    if (expected) {
                        const auto reference = built(builder);
                        ASSERT_EQ(obj.DataCnt(), reference->DataCnt());
                        // The columns chosen by name are compared with those of the builder called
                        // directly, so a name that led to another layout of the same size would
                        // still be noticed.
                        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
                            EXPECT_TRUE(test::differingMembers(obj.columnDef(k), reference->columnDef(k)).isEmpty()) << k;
                        EXPECT_EQ(obj.TextFileName(), name);
                        EXPECT_EQ(obj.StartColNo(), 4);
                    } else {
                        EXPECT_EQ(obj.DataCnt(), 0);
                    }
                    // Exact names only: another case or another basis number chooses nothing.
                    EXPECT_FALSE(obj.InitClass(basis, name.toLower()));
                    // Turns bases 1 to 4 into 5 to 8, each of them outside the accepted range.
                    EXPECT_FALSE(obj.InitClass(basis + 4, name));
                    // A name without a letter is the same for all three passes, so one pass is
                    // enough.
                    if (!c.lettered)
                        break;
                }
            }
        }
    }
    // A refused name must leave the object as it was. The layout loaded first is still there after
    // five refusals, with its 31 columns and its file name.
    clsUniFmt2011 obj;
    ASSERT_TRUE(obj.InitClass(2, QStringLiteral("MIKOMI32.TXT")));
    // The refusals have different reasons: a letter past the last file of its group, a capital
    // suffix, the suffix of another basis, and a suffix with no letter at all.
    for (const char* name : {"TAKUTI2F.TXT", "MIKOMI3D.TXT", "MIKOMI13_K.TXT", "MIKOMI11_c.TXT", "MIKOMI11_.TXT"})
        EXPECT_FALSE(obj.InitClass(2, QString::fromLatin1(name))) << name;
    EXPECT_EQ(obj.DataCnt(), 31);
    EXPECT_EQ(obj.TextFileName(), QStringLiteral("MIKOMI32.TXT"));
    // Whatever the file's letter, the case is "ａ".
    for (const char* name : {"TAKUTI2C.TXT", "TAKUTI2D.TXT", "MIKOMI3B.TXT", "MIKOMI3C.TXT"}) {
        for (qint32 basis = 1; basis <= 4; ++basis) {
            clsUniFmt2011 fresh;
            ASSERT_TRUE(fresh.InitClass(basis, QString::fromLatin1(name)));
            // Column 9 is the first whose long name holds the case group, so it is enough to tell
            // the case.
            EXPECT_TRUE(fresh.LongName(9).contains(u("[事例ａ]"))) << name << " " << basis;
        }
    }
}

// Hand-written lines of these files, in the Japanese code page: the version is "H22" only for a
// MIKOMI11_k or MIKOMI12_k line of its own count under basis 2, and a line of another count fills
// what it can.
TEST(ProspectiveAndCaseComparisonH23Layouts, HandWrittenLinesReadWithTheirVersionByBasis) {
    // Describes a line to be made up and what reading it must give. The number of fields is set
    // apart from the layout, so that lines too short and too long can be tried.
    struct Case {
        const char* fileName;
        qint32 basis;
        qint32 fields;
        // 0 when the line has as many fields as the layout has columns, -3 when it has fewer or
        // more. The same 104 fields give 0 for MIKOMI13 under basis 2 and -3 under basis 3, where
        // the layout has 105 columns.
        qint16 result;
        const char* formatVer;
    };
    // clang-format off
    const Case cases[] = {
        {"MIKOMI11_k.TXT", 2, 96, 0, "H22"},
        {"MIKOMI11_l.TXT", 4, 96, 0, "H18"},
        {"MIKOMI11_c.TXT", 1, 87, 0, "H18"},
        {"MIKOMI11_k.TXT", 2, 87, -3, "H18"},
        {"MIKOMI12_k.TXT", 2, 16, 0, "H22"},
        {"MIKOMI12_l.TXT", 4, 16, 0, "H18"},
        {"MIKOMI12_l.TXT", 3, 16, 0, "H18"},
        {"MIKOMI12_k.TXT", 2, 15, -3, "H18"},
        {"MIKOMI13_k.TXT", 2, 104, 0, "H18"},
        {"MIKOMI13_l.TXT", 3, 104, -3, "H18"},
        {"MIKOMI13_l.TXT", 4, 105, -3, "H18"},
        {"MIKOMI31.TXT", 2, 127, 0, "H18"},
        {"MIKOMI32.TXT", 2, 31, 0, "H18"},
        {"MIKOMI32.TXT", 2, 30, -3, "H18"},
        {"MIKOMI3B.TXT", 2, 107, 0, "H18"},
        {"MIKOMI3C.TXT", 1, 108, -3, "H18"},
        {"TAKUTI2C.TXT", 2, 141, 0, "H18"},
        {"TAKUTI2E.TXT", 3, 140, -3, "H18"},
    };
    // clang-format on
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis << ", " << c.fields << " fields");
        clsUniFmt2011 obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // Fills the columns with a marker first, so that afterwards a column the reader did not
        // touch can be told from one it emptied.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, QStringLiteral("before"));
        // Texts quoted, numbers bare, each field its column number; column 4 a Japanese name.
        QStringList fields;
        for (qint32 k = 1; k <= c.fields; ++k) {
            // The order of the two conditions matters: a field past the last column has no
            // definition to ask for, so it is settled as text before columnDef is called.
            const bool text = k > obj.DataCnt() || obj.columnDef(k).isText();
            // With its own column number as the value, a field that lands in the wrong column is
            // noticed. Column 4 is the exception, to show that the bytes are decoded from the code
            // page.
            const QString value = k == 4 ? u("東町") : QString::number(k);
            fields << (text ? QLatin1Char('"') + value + QLatin1Char('"') : value);
        }
        const QString path = dir.filePath(QString::fromLatin1(c.fileName));
        test::writeFile(path, cp932::encode(fields.join(QLatin1Char('|'))) + "\r\n");
        ASSERT_TRUE(obj.FileReadOpenText(path));
        EXPECT_EQ(obj.FileReadEx(false), c.result);
        EXPECT_EQ(obj.FormatVer(), QString::fromLatin1(c.formatVer));
        // Expected also for lines with the wrong number of fields, since a result of -3 does not
        // undo what has been read.
        EXPECT_EQ(obj.COLDATA(4), QVariant(u("東町")));
        // The last column that can have received a value: 15 for 15 fields on 16 columns, and 104
        // for 105 fields on 104 columns, where the extra field goes nowhere.
        const qint32 filled = std::min(c.fields, obj.DataCnt());
        // Compared as text, because a number column need not hold its value as a string.
        EXPECT_EQ(obj.COLDATA(filled).toString(), QString::number(filled));
        // The columns past the end of a short line keep what they held before, so reading does not
        // clear the row. For a complete line the loop has nothing to do.
        for (qint32 k = filled + 1; k <= obj.DataCnt(); ++k)
            EXPECT_EQ(obj.COLDATA(k), QVariant(QStringLiteral("before"))) << k;
        // Closed before the next case, since some names occur more than once and the same path is
        // then written again.
        obj.FileCloseText();
    }
}

// What a record of these layouts writes: codes padded to their length, unsigned numbers never
// below 0, signed ones with their sign, a long text cut to its column, a large Integer whole.
TEST(ProspectiveAndCaseComparisonH23Layouts, WritingFollowsTheColumns) {
    // A single value put into an otherwise cleared record, with the bytes its field must have. A
    // null `written` stands for a refusal; it is not the same as an empty field, so the test for
    // it is isNull and not isEmpty.
    struct Case {
        const char* fileName;
        qint32 basis;
        qint32 column;
        QVariant value;
        QByteArray written;
    };
    // The length is chosen to lie between those of column 102 in the two MIKOMI13 layouts: 136
    // under Hyojun keeps it whole and 124 under Kijun cuts it. Lengths count characters here, not
    // bytes, as the 130 characters take 260 bytes in the code page and still fit into 136.
    const QString text130 = QString(130, QChar(0x3042));  // "あ" × 130
    // clang-format off
    const Case cases[] = {
        {"MIKOMI13_k.TXT", 2, 15, -5.5, nullptr},
        {"MIKOMI13_k.TXT", 2, 20, -5.5, "-5.5"},
        {"MIKOMI13_k.TXT", 2, 10, 7, "\"00007\""},
        {"MIKOMI13_k.TXT", 2, 102, text130, "\"" + cp932::encode(text130) + "\""},
        {"MIKOMI13_l.TXT", 3, 102, text130, "\"" + cp932::encode(text130.left(124)) + "\""},
        {"MIKOMI13_l.TXT", 3, 105, 7, "\"7\""},
        {"MIKOMI32.TXT", 1, 20, 40000, "40000"},
        {"MIKOMI11_c.TXT", 1, 19, -1, nullptr},
        {"MIKOMI3A.TXT", 4, 24, -1.25, "-1.25"},
        {"TAKUTI2A.TXT", 2, 65, 12, "\"0012\""},
    };
    // clang-format on
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis << " column " << c.column);
        clsUniFmt2011 obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // Clears the record first, so that the value set next is the only one that can cause a
        // refusal and RefusedColumn can be expected to name its column.
        obj.ClearData();
        obj.setCOLDATA(c.column, c.value);
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        ASSERT_TRUE(obj.FileWriteOpenText(path, true));
        // Column 15 of MIKOMI13 is unsigned and refuses -5.5, while column 20 of the same record
        // is signed and writes it as it is.
        if (c.written.isNull()) {  // a negative number where the column has no sign: refused, not written as 0
            EXPECT_EQ(obj.FileWrite(true), -1);
            EXPECT_EQ(obj.RefusedColumn(), c.column);
            // The file is still open after a refusal and the next case writes to the same path, so
            // it has to be closed on this way out too.
            obj.FileCloseText();
            continue;
        }
        EXPECT_EQ(obj.FileWrite(true), 0);
        obj.FileCloseText();
        // Drops the two bytes of the line end, then splits on raw bytes. That works for あ, which
        // is 82 A0 in the code page; a character whose second byte is 7C, such as ポ, would be
        // split in the middle, so test texts must avoid those.
        const QList<QByteArray> fields = test::readFile(path).chopped(2).split('|');
        // Stops the test if fields are missing, before the next line indexes into the list.
        ASSERT_EQ(fields.size(), obj.DataCnt());
        // The list of fields counts from 0 and the columns from 1. The expected bytes include the
        // quotes that surround a text, while a number such as 40000 stands bare; that value is
        // above 32767, so it would not survive a 16-bit signed integer.
        EXPECT_EQ(fields[c.column - 1], c.written);
    }
}

}  // namespace
