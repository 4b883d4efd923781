/*
 * Checks a family of column layouts against expectations spelled out here: column counts, names,
 * types, ranges, code lists, signs and zero padding. Most tests walk a local table of cases, have
 * built() lay one named table of rows on a fresh clsUniFmt, and compare what that object reports
 * column by column, with columns() unfolding the compact column lists. The last three tests go
 * through InitClass instead, which picks the layout from a basis (1 for Kijun, 2 for Hyojun) and a
 * file name; two of them also read or write files in a temporary directory. Column numbers start
 * at 1 throughout. One layout column is often covered by several tables, so a changed row usually
 * means changing more than one expectation.
 */
#include "core/exchange/clsUniFmt.h"
#include "core/exchange/layouts/Layouts.h"
#include "core/platform/text/Cp932.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbValue.h"

#include "ExchangeTestSupport.h"
#include "support/TestFiles.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace pel;

// The first-generation layouts of building land (TAKUTI2A-2E, 31, 32, 4, 5) and of prospective land
// (MIKOM111, MIKOM112, MIKOMI12, MIKOMI20, MIKOMI32).

namespace {

// Japanese captions and keys go through here because the narrow literals hold UTF-8 bytes;
// QLatin1String would turn each byte into a character of its own. It serves only for names and
// values that can hold such text, while builder names and column lists stay plain Latin-1.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// "2-6,16,22" → 2, 3, 4, 5, 6, 16, 22.
std::vector<qint32> columns(const char* ranges) {
    // The numbers come out in the order written, and callers compare the result with vectors
    // filled by an ascending loop, so the lists in the case tables must ascend too.
    std::vector<qint32> out;
    // Skipping empty parts makes "" give an empty vector, which is how the case tables say that no
    // column is meant.
    for (const QString& range : QString::fromLatin1(ranges).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // An item without a hyphen splits into a single part, so first and last are the same
        // string: "16" runs from 16 to 16 and yields one number, while "2-6" yields five.
        const QStringList ends = range.split(QLatin1Char('-'));
        // The end is parsed as a plain integer, so a stepped item such as "65-98/3" can't be
        // passed in whole: "98/3" parses as 0 and the loop would yield nothing. The short-name
        // test cuts the step off first.
        for (qint32 k = ends.first().toInt(); k <= ends.last().toInt(); ++k)
            out.push_back(k);
    }
    return out;
}

// Resolves a builder name to its rows and lays them on a new object that the caller owns. The
// result is never null: an unknown name records a test failure and still returns an object, only
// without a layout, so callers can dereference it without a check of their own.
std::unique_ptr<clsUniFmt> built(const char* builder) {
    auto obj = std::make_unique<clsUniFmt>();
    // The optional is empty when the name leads to no layout, so a misspelt name in a case table
    // shows up as a failure that prints the name.
    const std::optional<LayoutTable> rows = layoutBuilder(QString::fromLatin1(builder));
    EXPECT_TRUE(rows.has_value()) << builder;
    // EXPECT_TRUE records the failure but lets the function go on, so the rows need this guard;
    // dereferencing an empty optional is undefined behaviour.
    if (rows)
        obj->BuildLayout(*rows);
    return obj;
}

// A layout builder and the number of columns it must give. The first test relies on the count both
// as an expectation and as the bound of its loop.
struct Builder {
    const char* name;
    qint32 columns;
};
// The two bases of a file needn't have the same count: TAKUTI2A_2E has 141 and 142 columns,
// MIKOM111 has 88 and 95. MIKOMI12 stands here with the Kijun basis alone. The first two tests run
// over this list, so a builder left out of it escapes their general checks.
const Builder kBuilders[] = {
    {"LayoutH18_TAKUTI2A_2E_Kijun", 141}, {"LayoutH18_TAKUTI2A_2E_Hyojun", 142},
    {"LayoutH18_TAKUTI31_Kijun", 117},    {"LayoutH18_TAKUTI31_Hyojun", 117},
    {"LayoutH18_TAKUTI32_Kijun", 91},     {"LayoutH18_TAKUTI32_Hyojun", 91},
    {"LayoutH18_TAKUTI4_Kijun", 183},     {"LayoutH18_TAKUTI4_Hyojun", 183},
    {"LayoutH18_TAKUTI5_Kijun", 57},      {"LayoutH18_TAKUTI5_Hyojun", 57},
    {"LayoutH18_MIKOM111_Kijun", 88},     {"LayoutH18_MIKOM111_Hyojun", 95},
    {"LayoutH18_MIKOM112_Kijun", 15},     {"LayoutH18_MIKOM112_Hyojun", 15},
    {"LayoutH18_MIKOMI12_Kijun", 105},    {"LayoutH18_MIKOMI20_Kijun", 32},
    {"LayoutH18_MIKOMI20_Hyojun", 32},    {"LayoutH18_MIKOMI32_Kijun", 31},
    {"LayoutH18_MIKOMI32_Hyojun", 31},
};

// Checks each layout as a set of keys: it must be listed under its name, have the stated count,
// number its field names without gaps, and have long names that stay distinct and lead back to
// their own column.
TEST(TakutiMikomiH18Layouts, RegisteredWithTheirCountFieldNamesAndLongNamesUniqueOnceWidened) {
    // A fatal ASSERT in this loop ends the whole test, so layouts after the failing one are then
    // not checked in that run.
    for (const Builder& b : kBuilders) {
        SCOPED_TRACE(b.name);
        // This looks through the published list of layouts by name, apart from the call to
        // layoutBuilder() inside built(), so a layout must be reachable both ways to pass.
        const bool registered =
            std::any_of(layouts::carriedLayouts().begin(), layouts::carriedLayouts().end(),
                        [&](const layouts::NamedLayout& l) { return QLatin1String(l.name) == QLatin1String(b.name); });
        EXPECT_TRUE(registered);
        const auto obj = built(b.name);
        // Fatal on a mismatch, since the loop below addresses columns up to the expected count,
        // which a shorter layout would not have.
        ASSERT_EQ(obj->DataCnt(), b.columns);
        // Holds the names after widening, because a look-up treats half-width and full-width
        // spellings as the same key. Two long names that differ only in width, such as one ending
        // in [ｺｰﾄﾞ] and one in [コード], would be distinct strings and still collide there.
        QSet<QString> wide;
        for (qint32 k = 1; k <= b.columns; ++k) {
            // Field names have at least two digits: column 7 is COLDATA07, column 57 is COLDATA57
            // and column 107 is COLDATA107. The unpadded COLDATA7 is no key, as the look-up test
            // shows.
            const QString fieldName = QStringLiteral("COLDATA%1").arg(k, k < 100 ? 2 : 3, 10, QLatin1Char('0'));
            EXPECT_EQ(obj->FieldName(k), fieldName);
            const QString longName = obj->LongName(k);
            EXPECT_TRUE(longName.startsWith(QLatin1Char('['))) << k;
            // The check has to come before the insert below; the other way round every name would
            // find itself in the set and be reported as repeated.
            EXPECT_FALSE(wide.contains(toWide(longName))) << "repeated: " << longName.toStdString();
            wide.insert(toWide(longName));
            // Each long name finds its own column.
            EXPECT_EQ(obj->FieldName(longName), fieldName);
            // Building a layout gives the columns no values, so each one must read as the VB Empty
            // value rather than as 0 or a text.
            EXPECT_TRUE(IsEmpty(obj->COLDATA(k)));
        }
        // The first number past the end. No zero padding is needed, as the smallest layout has 15
        // columns and the number thus has two digits or more: COLDATA16 there, COLDATA184 for 183
        // columns.
        const QString beyond = QStringLiteral("COLDATA%1").arg(b.columns + 1);
        // An unknown key is answered with an empty string. The tally test further down counts
        // unshared names by exactly this answer.
        EXPECT_EQ(obj->FieldName(beyond), QString());
    }
}

// How every row of these tables turns into a column: a text has sign mode 2 and no limits or
// decimals; a number has no length, code list or padding, a minimum of 0 or the negated maximum
// (then sign mode 1), and the decimals of its maximum; the caption is the short name.
TEST(TakutiMikomiH18Layouts, EveryColumnKeepsTheRowRules) {
    // The rules are checked for each row of each listed layout, so a slip in one cell, such as a
    // maximum changed without its decimals, fails here even if no case table names that column.
    for (const Builder& b : kBuilders) {
        const auto obj = built(b.name);
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            SCOPED_TRACE(testing::Message() << b.name << " column " << k);
            // A reference into the object, valid while obj lives, which is to the end of this pass
            // of the outer loop.
            const ColDef& col = obj->columnDef(k);
            EXPECT_TRUE(QStringList({"String", "Integer", "Long", "Currency"}).contains(col.FieldType));
            // Both lengths must agree for numbers as well, where the branch below requires them to
            // be 0.
            EXPECT_EQ(col.Length2, col.Length);
            EXPECT_EQ(col.HeaderCaption, col.ColName);
            EXPECT_FALSE(col.Dirty);
            // Text and number columns have separate rules from here on. What the members hold in
            // one branch is required to be blank or zero in the other, so no column may mix the
            // two.
            if (col.isText()) {
                EXPECT_EQ(col.SignMode, 2);
                EXPECT_GT(col.Length, 0);
                EXPECT_EQ(col.MaxValue, QString());
                EXPECT_EQ(col.MinValue, QString());
                EXPECT_EQ(col.SmallNum, 0);
            } else {
                EXPECT_EQ(col.Length, 0);
                EXPECT_EQ(col.NaviNo, 0);
                EXPECT_FALSE(col.ZeroPadCode);
                // Whether a number is signed is read off its minimum, and the lines below then
                // hold the other members to that. A minimum of "-99.99" needs the maximum "99.99"
                // and sign mode 1; a minimum of "0" needs sign mode 0. An asymmetric range such as
                // -5 to 99 fails.
                const bool negative = col.MinValue.startsWith(QLatin1Char('-'));
                EXPECT_EQ(col.MinValue, negative ? QLatin1Char('-') + col.MaxValue : QStringLiteral("0"));
                EXPECT_EQ(col.SignMode, negative ? 1 : 0);
                // The limits are kept as strings, so the decimals can be counted in the text
                // itself, trailing digits included.
                const qsizetype point = col.MaxValue.indexOf(QLatin1Char('.'));
                // For "99.99" the size is 5 and the point stands at index 2, giving 5 - 2 - 1 = 2
                // decimals; "9.9999" gives 6 - 1 - 1 = 4. Without a point indexOf returns -1 and
                // the column must have none.
                EXPECT_EQ(col.SmallNum, point < 0 ? 0 : col.MaxValue.size() - point - 1);
            }
        }
    }
}

// Which columns are padded codes and which numbers are signed, as the layouts state them.
TEST(TakutiMikomiH18Layouts, PaddedAndSignedColumnsAsStated) {
    // Both lists use the notation of columns(), and an empty string states that the layout has no
    // such column. The lists are complete: a padded or signed column that is missing from them
    // fails just as a listed one that is neither.
    struct Case {
        const char* builder;
        const char* padded;
        const char* signedColumns;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_TAKUTI2A_2E_Kijun", "2-3,5,7-8,11-12",
         "58-64,67,70,73,76,79,82,85,88,91,94,97,100-105,108,111,114,117,120,123,126,129,132,135,138,141"},
        {"LayoutH18_TAKUTI2A_2E_Hyojun",
         "2-3,5,7-8,11-12,20-22,24-27,29,31,35-39,42,50,54,66,69,72,75,78,81,84,87,90,93,96,99,"
         "107,110,113,116,119,122,125,128,131,134,137,140",
         "59-65,68,71,74,77,80,83,86,89,92,95,98,101-106,109,112,115,118,121,124,127,130,133,136,139,142"},
        {"LayoutH18_TAKUTI31_Kijun", "2-3,5,7-8,15-16",
         "31-37,40,43,46,49,52,55,58,61,64,67,70,73-78,81,84,87,90,93,96,99,102,105,108,111,114"},
        {"LayoutH18_TAKUTI31_Hyojun",
         "2-3,5,7-9,15-16,24,38,41,44,47,50,53,56,59,62,65,68,71,79,82,85,88,91,94,97,100,103,106,109,112",
         "31-37,40,43,46,49,52,55,58,61,64,67,70,73-78,81,84,87,90,93,96,99,102,105,108,111,114"},
        {"LayoutH18_TAKUTI32_Kijun", "2-3,5,7-8,13-14",
         "36,38,40,42-43,45,47,49,51-55,58,61,64,67,70,73,76,79,82,85,88,91"},
        {"LayoutH18_TAKUTI32_Hyojun", "2-3,5,7-8,13-14,30,56,59,62,65,68,71,74,77,80,83,86,89",
         "36,38,40,42-43,45,47,49,51-55,58,61,64,67,70,73,76,79,82,85,88,91"},
        {"LayoutH18_TAKUTI4_Kijun", "2-3,5,7-8,140-141,154-155,168-169", ""},
        {"LayoutH18_TAKUTI4_Hyojun", "2-3,5,7-8,11,17,21-23,25,32,140-141,148,154-155,162,168-169,176", ""},
        {"LayoutH18_TAKUTI5_Kijun", "2-3,5,7-8", "30,50,52-54"},
        {"LayoutH18_TAKUTI5_Hyojun", "2-3,5,7-8", "50,52-54"},
        {"LayoutH18_MIKOM111_Kijun", "2-3,5,7-8,10,12-15", ""},
        {"LayoutH18_MIKOM111_Hyojun",
         "2-3,5,7-8,10,12-15,28,33-34,36-42,45-47,50-53,56,59,71,76-78,81-84,87,90", ""},
        {"LayoutH18_MIKOM112_Kijun", "2-3,5,7-8", ""},
        {"LayoutH18_MIKOM112_Hyojun", "2-3,5,7-8", ""},
        {"LayoutH18_MIKOMI12_Kijun", "2-3,5,7-8,10,12",
         "20-22,25,28,31,34,37,40,43,46,49,52,55,58-63,66,69,72,75,78,81,84,87,90,93,96,99,101"},
        {"LayoutH18_MIKOMI20_Kijun", "2-3,5,7-8", "9-11,14,17,20,23,26-27"},
        {"LayoutH18_MIKOMI20_Hyojun", "2-3,5,7-8,12,15,18,21,24", "9-11,14,17,20,23,26-27"},
        {"LayoutH18_MIKOMI32_Kijun", "2-3,5,7-8", ""},
        {"LayoutH18_MIKOMI32_Hyojun", "2-3,5,7-8", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        // Filled in ascending column order, which lets the vectors be compared directly with the
        // unfolded lists.
        std::vector<qint32> padded, signedColumns;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            if (obj->columnDef(k).ZeroPadCode)
                padded.push_back(k);
            // Mode 1 alone means signed. Texts have mode 2 and unsigned numbers 0, so testing for
            // a value other than 0 would pull in every text column.
            if (obj->columnDef(k).SignMode == 1)
                signedColumns.push_back(k);
        }
        EXPECT_EQ(padded, columns(c.padded));
        EXPECT_EQ(signedColumns, columns(c.signedColumns));
    }
    // In standard land of TAKUTI4 every column with a code list is padded; in benchmark land only
    // the use class is.
    for (const char* builder : {"LayoutH18_TAKUTI4_Kijun", "LayoutH18_TAKUTI4_Hyojun"}) {
        const auto obj = built(builder);
        // Two lists are kept so that the check below can compare all columns having a code list
        // with those of them that are padded as well.
        std::vector<qint32> codedAndPadded, coded;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            // A code list number of 0 means none. Padded columns without a list, such as the
            // benchmark-land 2, 3, 7 and 8, are left out of both vectors, which is why column 5
            // can be the only one expected there although more are padded.
            if (obj->NaviNo(k) != 0) {
                coded.push_back(k);
                if (obj->columnDef(k).ZeroPadCode)
                    codedAndPadded.push_back(k);
            }
        }
        // For the Hyojun builder the two vectors must be equal, so a new column with a code list
        // has to be padded too. For Kijun the result must be column 5 and nothing else.
        EXPECT_EQ(codedAndPadded, QLatin1String(builder).endsWith(QLatin1String("Hyojun")) ? coded
                                                                                       : std::vector<qint32>{5});
    }
}

// Where the two bases of one file differ, member by member; everything else is equal.
TEST(TakutiMikomiH18Layouts, BasesDifferOnlyWhereStated) {
    // A pair of layouts for one file, compared column number by column number. This only makes
    // sense where both have the same count, so pairs such as 141 against 142 columns can't be
    // listed here.
    struct Case {
        const char* kijun;
        const char* hyojun;
        // The keys are the member names that test::differingMembers() reports. A member that isn't
        // listed is expected to be equal in all columns. HeaderCaption is not to be listed, as the
        // loop below derives it from ColName.
        std::map<QString, const char*> differences;  // member → columns
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_TAKUTI31_Kijun", "LayoutH18_TAKUTI31_Hyojun",
         {{"LongName", "2-6,16,22,28,32-117"},
          {"ColName", "2-3,16,22,28,38,41,44,47,50,53,56,59,62,65,68,71,79,82,85,88,91,94,97,100,103,106,109,112"},
          {"ZeroPadCode", "9,24,38,41,44,47,50,53,56,59,62,65,68,71,79,82,85,88,91,94,97,100,103,106,109,112"}}},
        {"LayoutH18_TAKUTI32_Kijun", "LayoutH18_TAKUTI32_Hyojun",
         {{"LongName", "2-6,13-14,19,28-30,51-91"},
          {"ColName", "2-3,13-14,19,30,56,59,62,65,68,71,74,77,80,83,86,89"},
          {"ZeroPadCode", "30,56,59,62,65,68,71,74,77,80,83,86,89"}}},
        {"LayoutH18_TAKUTI4_Kijun", "LayoutH18_TAKUTI4_Hyojun",
         {{"LongName", "2-6,9-36,37,43,45-46,49,55,57-58,61,67,69-70,73,79,81-82,85,91,93-94,97,103,105-106,109,115,"
                       "117-118,138-183"},
          {"ColName", "2-3,35,37,43,49,55,61,67,73,79,85,91,97,103,109,115,141,155,169"},
          {"NaviNo", "21"},
          {"ZeroPadCode", "11,17,21-23,25,32,148,162,176"}}},
        {"LayoutH18_TAKUTI5_Kijun", "LayoutH18_TAKUTI5_Hyojun",
         {{"LongName", "2-6,24-25,30,36-37,39-47"},
          {"ColName", "2-3,30,36-37"},
          {"FieldType", "57"},
          {"Range", "30"},
          {"SignMode", "30"}}},
        {"LayoutH18_MIKOM112_Kijun", "LayoutH18_MIKOM112_Hyojun",
         {{"LongName", "2-6"}, {"ColName", "2"}}},
        {"LayoutH18_MIKOMI20_Kijun", "LayoutH18_MIKOMI20_Hyojun",
         {{"LongName", "2-6"}, {"ColName", "2-3"}, {"ZeroPadCode", "12,15,18,21,24"}}},
        {"LayoutH18_MIKOMI32_Kijun", "LayoutH18_MIKOMI32_Hyojun",
         {{"LongName", "2-6,9-10,15-18"}, {"ColName", "2-3"}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hyojun);
        const auto a = built(c.kijun);
        const auto b = built(c.hyojun);
        // Fatal, because the comparison pairs columns by number and would otherwise ask the second
        // layout for columns it may not have.
        ASSERT_EQ(a->DataCnt(), b->DataCnt());
        // Members get an entry only once a difference is seen, so the map has no empty lists, and
        // the expected map must not have any either.
        std::map<QString, std::vector<qint32>> found;
        for (qint32 k = 1; k <= a->DataCnt(); ++k) {
            // A column is added once under each member that differs. Column 30 of TAKUTI5 has the
            // range -999.9 to 999.9 in one basis and 0 to 999.9 in the other, with different
            // names, so it lands under LongName, ColName, HeaderCaption, Range and SignMode.
            for (const QString& member : test::differingMembers(a->columnDef(k), b->columnDef(k)))
                found[member].push_back(k);
        }
        std::map<QString, std::vector<qint32>> expected;
        for (const auto& [member, ranges] : c.differences) {
            expected[member] = columns(ranges);
            // Every caption is its short name.
            if (member == QLatin1String("ColName"))
                expected[QStringLiteral("HeaderCaption")] = columns(ranges);
        }
        // Comparing whole maps works in both directions: an unexpected member, an unexpected
        // column and a stated difference that has gone all make them unequal.
        EXPECT_EQ(found, expected);
    }
}

// The counts the layouts give of what differs between the bases.
TEST(TakutiMikomiH18Layouts, TalliesOfTheBasesAsStated) {
    // Takes the comparison as a callable, so one lambda serves for any member; its bool result
    // counts as 0 or 1 in the sum.
    const auto count = [](const char* a, const char* b, auto differs) {
        const auto x = built(a);
        const auto y = built(b);
        qint32 n = 0;
        // Stops at the shorter layout, so columns that only the longer one has are not counted as
        // differing. The calls below pass two layouts of 117 columns, where this makes no
        // difference.
        for (qint32 k = 1; k <= std::min(x->DataCnt(), y->DataCnt()); ++k)
            n += differs(x->columnDef(k), y->columnDef(k));
        return n;
    };
    const char* k31 = "LayoutH18_TAKUTI31_Kijun";
    const char* h31 = "LayoutH18_TAKUTI31_Hyojun";
    // These totals must agree with the column lists of the previous test. For LongName,
    // "2-6,16,22,28,32-117" is 5 + 3 + 86 = 94 columns.
    EXPECT_EQ(count(k31, h31, [](const ColDef& x, const ColDef& y) { return x.LongName != y.LongName; }), 94);
    // Columns 2, 3, 16, 22 and 28 and the two runs of twelve codes, 38 to 71 and 79 to 112 in
    // steps of three, make 5 + 24 = 29.
    EXPECT_EQ(count(k31, h31, [](const ColDef& x, const ColDef& y) { return x.ColName != y.ColName; }), 29);
    // The same two runs of twelve codes plus columns 9 and 24 give 26.
    EXPECT_EQ(count(k31, h31, [](const ColDef& x, const ColDef& y) { return x.ZeroPadCode != y.ZeroPadCode; }), 26);

    // Long names of one basis that no column of the other answers, even once widened.
    struct Unshared {
        // The names of builder are looked up in other. Since the direction matters when the counts
        // differ, each pair stands in the table both ways round.
        const char* builder;
        const char* other;
        qint32 unshared;
    };
    // The figures of a pair hang together, as the shared names are the same in both directions:
    // 141 - 61 and 142 - 62 both leave 80. For TAKUTI4, 76 of the 183 names are shared, leaving
    // 107, which is also how many columns the difference table lists under LongName for it.
    const Unshared unshared[] = {
        {"LayoutH18_TAKUTI2A_2E_Kijun", "LayoutH18_TAKUTI2A_2E_Hyojun", 61},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", "LayoutH18_TAKUTI2A_2E_Kijun", 62},
        {"LayoutH18_TAKUTI4_Kijun", "LayoutH18_TAKUTI4_Hyojun", 183 - 76},
        {"LayoutH18_TAKUTI4_Hyojun", "LayoutH18_TAKUTI4_Kijun", 183 - 76},
    };
    for (const Unshared& u : unshared) {
        const auto obj = built(u.builder);
        const auto other = built(u.other);
        qint32 n = 0;
        // The long name of one layout is used as a key in the other, so it may be answered by a
        // column of another number. An empty answer is a name without a counterpart and adds 1.
        for (qint32 k = 1; k <= obj->DataCnt(); ++k)
            n += other->FieldName(obj->LongName(k)).isEmpty();
        EXPECT_EQ(n, u.unshared) << u.builder;
    }
}

// Short names repeat within a layout and are no key.
TEST(TakutiMikomiH18Layouts, ShortNamesRepeatAsStated) {
    // The columns string extends the notation of columns() with a step, as in "65-98/3". It must
    // give all columns having that short name, in ascending order.
    struct Case {
        const char* builder;
        const char* name;
        const char* columns;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_TAKUTI2A_2E_Kijun", "コード", "65-98/3,106-139/3"},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", "ｺｰﾄﾞ", "66-99/3,107-140/3"},
        {"LayoutH18_TAKUTI2A_2E_Kijun", "スラッシュフラグ", "49,53"},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", "県コード", "2,11"},
        {"LayoutH18_TAKUTI2A_2E_Kijun", "県コード", "11"},
        {"LayoutH18_TAKUTI2A_2E_Kijun", "県コｰド", "2"},
        {"LayoutH18_TAKUTI31_Kijun", "市区町村コｰド", "3,16"},
        {"LayoutH18_TAKUTI31_Kijun", "県コード", "15"},
        {"LayoutH18_TAKUTI31_Hyojun", "市区町村コード", "3,16"},
        {"LayoutH18_TAKUTI31_Kijun", "行1", "10,115"},
        {"LayoutH18_TAKUTI31_Kijun", "画地", "35"},
        {"LayoutH18_TAKUTI32_Kijun", "月率変動率", "36,43,50"},
        {"LayoutH18_TAKUTI32_Kijun", "補正率2", "40,47"},
        {"LayoutH18_TAKUTI4_Kijun", "地上", "12,18,182"},
        {"LayoutH18_TAKUTI4_Kijun", "運用利率", "128,132"},
        {"LayoutH18_TAKUTI4_Hyojun", "県コード", "2,140,154,168"},
        {"LayoutH18_TAKUTI4_Kijun", "市区町村コード", "141,155,169"},
        {"LayoutH18_TAKUTI4_Hyojun", "市区町村ｺｰﾄﾞ", "141,155,169"},
        {"LayoutH18_TAKUTI4_Hyojun", "地下・塔屋", "37-109/12"},
        {"LayoutH18_TAKUTI5_Kijun", "率", "9,11,24"},
        {"LayoutH18_TAKUTI5_Kijun", "算出根拠", "20,26"},
        {"LayoutH18_MIKOM111_Kijun", "種", "56,59,82"},
        {"LayoutH18_MIKOM111_Hyojun", "種", "55,58,86,89"},
        {"LayoutH18_MIKOM111_Kijun", "年", "23,26"},
        {"LayoutH18_MIKOMI12_Kijun", "市区町村コｰド", "3,10"},
        {"LayoutH18_MIKOMI12_Kijun", "率", "25-58/3,66-99/3"},
        {"LayoutH18_MIKOMI20_Kijun", "文言", "13-25/3"},
        {"LayoutH18_MIKOMI32_Kijun", "その他", "18,31"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto obj = built(c.builder);
        std::vector<qint32> expected;
        for (const QString& item : QString::fromLatin1(c.columns).split(QLatin1Char(','))) {
            // "a-b/s": every s-th column from a to b.
            const QStringList stepped = item.split(QLatin1Char('/'));
            // Only the part before the slash goes to columns(), which knows no steps. The
            // temporary byte array behind constData() lives until the call has returned, and the
            // result is a vector of its own.
            const std::vector<qint32> run = columns(stepped.first().toLatin1().constData());
            // An item without a slash splits into one part and takes every column of its range.
            const qint32 step = stepped.size() > 1 ? stepped.last().toInt() : 1;
            // For "65-98/3" this gives 65, 68 and so on up to 98, twelve columns. The run must not
            // be empty, since front() and back() of an empty vector are undefined, so each item
            // has to name at least one column.
            for (qint32 k = run.front(); k <= run.back(); k += step)
                expected.push_back(k);
        }
        std::vector<qint32> found;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            // Short names are compared character by character, without widening. In the Kijun
            // layout of TAKUTI2A_2E, 県コード is therefore column 11 alone and 県コｰド, with the
            // half-width long mark, column 2 alone.
            if (obj->ColName(k) == text(c.name))
                found.push_back(k);
        }
        EXPECT_EQ(found, expected) << c.builder << " " << c.name;
    }
    // The twelve detail items of a breakdown: "文言" and "率" 24 times each in the case layouts.
    for (const char* builder : {"LayoutH18_TAKUTI2A_2E_Kijun", "LayoutH18_TAKUTI31_Hyojun"}) {
        const auto obj = built(builder);
        for (const char* name : {"文言", "率"}) {
            qint32 n = 0;
            for (qint32 k = 1; k <= obj->DataCnt(); ++k)
                n += obj->ColName(k) == text(name);
            // Two breakdowns of twelve detail items each, every item having one text and one rate,
            // make 24. In the Hyojun layout of TAKUTI31 their codes stand at 38 to 71 and 79 to
            // 112.
            EXPECT_EQ(n, 24) << builder << " " << name;
        }
    }
}

// Uses keys the way a caller does, for writing as well as reading, and checks which column
// answers. Width makes no difference to a match: ｎａ finds na, and half-width ﾄ with its separate
// voicing mark matches ド. Letter case does: (r-g) does not find (R-G). Wording counts exactly, so
// a key of one basis may find nothing in the other.
TEST(TakutiMikomiH18Layouts, StatedLookUpsFindTheirColumns) {
    // Keys are long names or field names of the COLDATA form. The column is where the value must
    // land; rows with 0 pin down that a near miss is not matched loosely.
    struct Case {
        const char* builder;
        const char* key;
        qint32 column;  // 0: none
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑨法令上の規制等][自然公園法]", 38},
        {"LayoutH18_TAKUTI2A_2E_Kijun", "[比準価格算定][事例ａ][⑨法令上の規制等][自然公園法]", 0},
        {"LayoutH18_TAKUTI2A_2E_Kijun", "[比準価格算定][事例ａ][⑩取引価格]", 45},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ａ][⑩取引価格]", 46},
        {"LayoutH18_TAKUTI2A_2E_Kijun", "[比準価格算定][事例ｂ][⑩取引価格]", 0},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ｅ][⑩取引価格]", 0},
        {"LayoutH18_TAKUTI2A_2E_Kijun", "[比準価格算定][事例ａ][ウ標準化補正の内訳][詳細項目1][ｺｰﾄﾞ]", 65},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ａ][ウ標準化補正の内訳][詳細項目1][コード]", 66},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", "[比準価格算定][事例ａ][エ地域要因の比較の内訳][詳細項目1][コード]", 0},
        {"LayoutH18_TAKUTI2A_2E_Kijun", "COLDATA141", 141},
        {"LayoutH18_TAKUTI2A_2E_Kijun", "COLDATA142", 0},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", "COLDATA142", 142},
        {"LayoutH18_TAKUTI31_Kijun", "[基準地番号][連番]", 6},
        {"LayoutH18_TAKUTI31_Hyojun", "[基準地番号][連番]", 0},
        {"LayoutH18_TAKUTI31_Hyojun", "[標準地番号][連番]", 6},
        {"LayoutH18_TAKUTI31_Kijun", "[間接法][⑥時点補正]", 22},
        {"LayoutH18_TAKUTI31_Hyojun", "[間接法][⑥時点修正]", 22},
        {"LayoutH18_TAKUTI31_Hyojun", "[間接法][⑥時点補正]", 0},
        {"LayoutH18_TAKUTI31_Kijun", "[間接法][内訳][標準化補正][街路]", 32},
        {"LayoutH18_TAKUTI31_Hyojun", "[間接法][内訳][標準化補正内訳][街路]", 32},
        {"LayoutH18_TAKUTI31_Kijun", "[間接法][内訳][地域要因の比較][その他]", 78},
        {"LayoutH18_TAKUTI31_Hyojun", "[間接法][内訳][地域要因][その他]", 78},
        {"LayoutH18_TAKUTI31_Kijun", "[不適用理由][行1]", 115},
        {"LayoutH18_TAKUTI31_Hyojun", "[非適用理由][行1]", 115},
        {"LayoutH18_TAKUTI31_Kijun", "[間接法][市区町村コード][市区町村コード]", 16},
        {"LayoutH18_TAKUTI31_Hyojun", "[間接法][市区町村コード][市区町村コード]", 16},
        {"LayoutH18_TAKUTI31_Hyojun", "[間接法][内訳][標準化補正内訳][詳細項目1][コード]", 38},
        {"LayoutH18_TAKUTI31_Kijun", "[間接法][⑩還元利回り][(R-G)]", 0},
        {"LayoutH18_TAKUTI31_Hyojun", "[間接法][⑩還元利回り][(r-g)]", 0},
        {"LayoutH18_TAKUTI31_Hyojun", "[間接法][⑩還元利回り][(R-G)]", 28},
        {"LayoutH18_TAKUTI32_Kijun", "[原価法（間接法）][市区町村コード][県コード]", 13},
        {"LayoutH18_TAKUTI32_Hyojun", "[原価法（間接法）][市区町村コード][県コード]", 13},
        {"LayoutH18_TAKUTI32_Kijun", "[原価法（間接法）][市区町村コード][市区町村コード]", 14},
        {"LayoutH18_TAKUTI32_Kijun", "[原価法（間接法）][⑯地域要因の比較][スラッシュフラグ]", 30},
        {"LayoutH18_TAKUTI32_Hyojun", "[原価法（間接法）][⑯地域要因の比較][スラッシュフラグ]", 30},
        {"LayoutH18_TAKUTI32_Kijun", "[原価法（間接法）][⑥素地修正後価格]", 19},
        {"LayoutH18_TAKUTI32_Hyojun", "[原価法（間接法）][⑥素地修正後価格]", 0},
        {"LayoutH18_TAKUTI32_Hyojun", "[原価法（間接法）][⑥素地補正後価格]", 19},
        {"LayoutH18_TAKUTI32_Hyojun", "[原価法（間接法）][⑮有効宅地化率][有効宅地化率]", 28},
        {"LayoutH18_TAKUTI32_Hyojun", "[原価法（間接法）][で除した価格][価格]", 29},
        {"LayoutH18_TAKUTI32_Kijun", "[原価法（間接法）][内訳][地域要因の比較][街路]", 51},
        {"LayoutH18_TAKUTI32_Hyojun", "[原価法（間接法）][内訳][地域要因の比較][街路]", 0},
        {"LayoutH18_TAKUTI32_Hyojun", "[原価法（間接法）][内訳][地域要因][詳細項目1][ｺｰﾄﾞ]", 56},
        {"LayoutH18_TAKUTI4_Kijun", "[1㎡当たり算出根拠][事例ｂ][⑦地域要因の比較][地域要因の比較]", 163},
        {"LayoutH18_TAKUTI4_Hyojun", "[㎡当たり算出根拠][事例ａ][市区町村コード][県コード]", 140},
        {"LayoutH18_TAKUTI4_Hyojun", "[㎡当たり算出根拠][事例ａ][市区町村ｺｰﾄﾞ][市区町村ｺｰﾄﾞ]", 141},
        {"LayoutH18_TAKUTI4_Hyojun", "[最有効使用判定][①建物の利用状況][現況][構造・][構造]", 11},
        {"LayoutH18_TAKUTI4_Hyojun", "[最有効使用判定][①建物の利用状況][現況][階層][地上]", 12},
        {"LayoutH18_TAKUTI4_Hyojun", "[総収益算定内訳][階層1][権利金等][権利金等月数]", 46},
        {"LayoutH18_TAKUTI4_Hyojun", "[㎡当たり算出根拠][⑩月額賃料][基準階][地上]", 182},
        {"LayoutH18_TAKUTI4_Hyojun", "[標準地番号][市区町村コード][県コード]", 2},
        {"LayoutH18_TAKUTI4_Hyojun", "[最有効使用の判定][③最有効使用判定理由]", 0},
        {"LayoutH18_TAKUTI4_Hyojun", "[最有効使用判定][③有効判定理由]", 35},
        {"LayoutH18_TAKUTI4_Kijun", "[最有効使用の判定][③最有効使用判定理由]", 35},
        {"LayoutH18_TAKUTI5_Kijun", "[基準地番号][地域名]", 4},
        {"LayoutH18_TAKUTI5_Hyojun", "[基準地番号][地域名]", 0},
        {"LayoutH18_TAKUTI5_Hyojun", "[標準地番号][地域名]", 4},
        {"LayoutH18_TAKUTI5_Kijun", "[建物帰属純収益][①建物初期投資額][延床面積]", 40},
        {"LayoutH18_TAKUTI5_Hyojun", "[建物帰属純収益][①建物初期投資額][延床面積]", 0},
        {"LayoutH18_TAKUTI5_Hyojun", "[建物帰属純収益][投資額][延床面積]", 40},
        {"LayoutH18_TAKUTI5_Kijun", "[土地の収益価格][㎡当たり収益価格]", 57},
        {"LayoutH18_TAKUTI5_Hyojun", "[土地の収益価格][㎡当たり収益価格]", 57},
        {"LayoutH18_TAKUTI5_Kijun", "[基本利率等][⑥ｎａ躯体耐用年数]", 36},
        {"LayoutH18_TAKUTI5_Kijun", "[基本利率等][⑥na躯体耐用年数]", 36},
        {"LayoutH18_TAKUTI5_Hyojun", "[基本利率等][⑥ｎａ躯体耐用年数]", 0},
        {"LayoutH18_TAKUTI5_Hyojun", "[基本利率等][⑥ｎa 躯体耐用年数]", 36},
        {"LayoutH18_TAKUTI5_Hyojun", "[基本利率等][⑦ｎｂ　設備耐用年数]", 37},
        {"LayoutH18_MIKOM111_Kijun", "[固定資産評価額][年]", 26},
        {"LayoutH18_MIKOM111_Hyojun", "[固定資産評価額][年]", 0},
        {"LayoutH18_MIKOM111_Hyojun", "[標準地][⑨法令上の規制等][自然公園法]", 51},
        {"LayoutH18_MIKOM111_Kijun", "[標準地][⑨法令上の規制等][自然公園法]", 0},
        {"LayoutH18_MIKOM111_Kijun", "[鑑定評価員][ＴＥＬ]", 16},
        {"LayoutH18_MIKOM111_Hyojun", "[鑑定評価員][TEL]", 16},
        {"LayoutH18_MIKOM111_Kijun", "[路線価・倍率][倍率]", 25},
        {"LayoutH18_MIKOM111_Hyojun", "[路線価・倍率][倍率]", 25},
        {"LayoutH18_MIKOM111_Kijun", "[前年基準地番号][市区町村コード][県コード]", 7},
        {"LayoutH18_MIKOM111_Hyojun", "[近隣地域][④地域特性][法令規制][指定建ぺい率]", 0},
        {"LayoutH18_MIKOM111_Hyojun", "[近隣地域][④地域特性][法令規則][指定建ぺい率]", 79},
        {"LayoutH18_MIKOM111_Hyojun", "[近隣地域][④地域特性][法令規則][指定容積率]", 80},
        {"LayoutH18_MIKOM111_Kijun", "[近隣地域][④地域特性][法令規制][種]", 82},
        {"LayoutH18_MIKOM111_Hyojun", "[近隣地域][④地域特性][法令規制][種]", 0},
        {"LayoutH18_MIKOM111_Hyojun", "[近隣地域][④地域特性][法令規制][高度地区1][種]", 86},
        {"LayoutH18_MIKOM111_Hyojun", "[近隣地域][④地域特性][法令規制][高度地区2][種]", 89},
        {"LayoutH18_MIKOM111_Kijun", "COLDATA89", 0},
        {"LayoutH18_MIKOM111_Hyojun", "COLDATA96", 0},
        {"LayoutH18_MIKOM111_Hyojun", "COLDATA7", 0},
        {"LayoutH18_MIKOM112_Kijun", "[基準地番号][連番]", 6},
        {"LayoutH18_MIKOM112_Hyojun", "[基準地番号][連番]", 0},
        {"LayoutH18_MIKOM112_Hyojun", "[標準地番号][連番]", 6},
        {"LayoutH18_MIKOM112_Hyojun", "[決定の理由][行７]", 15},
        {"LayoutH18_MIKOM112_Kijun", "［決定の理由][行7]", 0},
        {"LayoutH18_MIKOMI12_Kijun", "[公示規準価格][①適用標準地][標準地番号][市区町村コード]", 10},
        {"LayoutH18_MIKOMI12_Kijun", "[公示規準価格][⑦内訳][地域要因][交通・接近]", 59},
        {"LayoutH18_MIKOMI12_Kijun", "[公示規準価格][⑦内訳][標準化補正][詳細項目１２][率]", 58},
        {"LayoutH18_MIKOMI12_Kijun", "[基準地番号][市区町村コード][市区町村コード]", 3},
        {"LayoutH18_MIKOMI12_Kijun", "COLDATA105", 105},
        {"LayoutH18_MIKOMI20_Kijun", "[基準地番号][市区町村コード][県コード]", 2},
        {"LayoutH18_MIKOMI20_Hyojun", "[基準地番号][市区町村コード][県コード]", 0},
        {"LayoutH18_MIKOMI20_Hyojun", "[標準地番号][市区町村コード][県コード]", 2},
        {"LayoutH18_MIKOMI20_Hyojun", "[比準価格算定][⑰個別的要因の比較][詳細項目５][率]", 26},
        {"LayoutH18_MIKOMI32_Kijun", "[想定開発工事の概要][開発区域の土地の利用状況][田]", 15},
        {"LayoutH18_MIKOMI32_Hyojun", "[想定開発工事の概要][開発区域の土地の利用状況][田]", 0},
        {"LayoutH18_MIKOMI32_Hyojun", "[想定開発工事の概要][開発区域の土地][田]", 15},
        {"LayoutH18_MIKOMI32_Hyojun", "[想定開発工事の概要][の利用状況][畑]", 16},
        {"LayoutH18_MIKOMI32_Kijun", "[想定開発工事の概要][の利用状況][畑]", 0},
        {"LayoutH18_MIKOMI32_Hyojun", "[想定開発工事の概要][１画地平均面積]", 20},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.builder << " " << c.key);
        const auto obj = built(c.builder);
        // The marker is a text even where the column is a number, as for COLDATA142 of
        // TAKUTI2A_2E: storing a value doesn't convert it to the column's type. With an unknown
        // key the call must change nothing.
        obj->setCOLDATA(text(c.key), QStringLiteral("found"));
        // All columns are inspected, not just the expected one, so a value that lands in a second
        // column is caught too. With column 0 no k can match and none may hold the marker.
        for (qint32 k = 1; k <= obj->DataCnt(); ++k)
            EXPECT_EQ(obj->COLDATA(k) == QVariant(QStringLiteral("found")), k == c.column) << k;
        // Reading by the same key must lead to the same column, and an unknown key reads as an
        // empty string.
        EXPECT_EQ(obj->COLDATA(text(c.key)), c.column ? QVariant(QStringLiteral("found")) : QVariant(QString()));
    }
}

// Columns whose texts, lengths or limits the layouts single out.
TEST(TakutiMikomiH18Layouts, SingledOutColumnsAsStated) {
    // The expected definition of one column. Texts have a length and empty limits, numbers a
    // length of 0 and both limits. Limits are strings here as in the layout, so a maximum of
    // thirteen nines is compared digit by digit and not through a floating-point number.
    struct Case {
        const char* builder;
        qint32 column;
        const char* colName;
        const char* type;
        qint32 length;
        const char* max;
        const char* min;
        // Compared with SmallNum, so it has to fit the maximum beside it: 4 for "9.9999", 1 for
        // "999.9", 0 without a point.
        qint32 decimals;
        // Compared with NaviNo, where 0 stands for a column without a code list. The same caption
        // may have different lists by basis: 区域区分 of MIKOM111 has 16 in one and 40 in the other.
        qint32 codeList;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_TAKUTI2A_2E_Kijun", 20, "⑥面地の形状", "String", 1, "", "", 0, 4},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", 20, "⑥画地の形状", "String", 1, "", "", 0, 4},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", 38, "自然公園法", "String", 2, "", "", 0, 24},
        {"LayoutH18_TAKUTI2A_2E_Kijun", 58, "イ月率変動率", "Currency", 0, "99.99", "-99.99", 2, 0},
        {"LayoutH18_TAKUTI2A_2E_Kijun", 47, "⑪事情補正", "Currency", 0, "999.9", "0", 1, 0},
        {"LayoutH18_TAKUTI31_Kijun", 19, "修正率", "Currency", 0, "9.9999", "0", 4, 0},
        {"LayoutH18_TAKUTI31_Hyojun", 28, "(R-G)", "Currency", 0, "99.9", "0", 1, 0},
        {"LayoutH18_TAKUTI32_Kijun", 50, "月率変動率", "Currency", 0, "99.99", "0", 2, 0},
        {"LayoutH18_TAKUTI32_Kijun", 36, "月率変動率", "Currency", 0, "99.99", "-99.99", 2, 0},
        {"LayoutH18_TAKUTI32_Hyojun", 30, "\uFF7D\uFF97\uFF6F\uFF7C\uFF6D\uFF8C\uFF97\uFF78\uFF9E", "String", 1, "", "", 0, 0},
        {"LayoutH18_TAKUTI32_Kijun", 13, "県\u30B3\uFF70\u30C9", "String", 2, "", "", 0, 0},
        {"LayoutH18_TAKUTI4_Kijun", 124, "月額支払賃料", "Currency", 0, "99999999999", "0", 0, 0},
        {"LayoutH18_TAKUTI4_Kijun", 44, "⑤月額支払賃料", "Currency", 0, "9999999999", "0", 0, 0},
        {"LayoutH18_TAKUTI4_Kijun", 125, "保証金等", "Currency", 0, "9999999999999", "0", 0, 0},
        {"LayoutH18_TAKUTI4_Kijun", 128, "運用利率", "Currency", 0, "99.99", "0", 2, 0},
        {"LayoutH18_TAKUTI4_Kijun", 132, "運用利率", "Currency", 0, "9.9999", "0", 4, 0},
        {"LayoutH18_TAKUTI4_Hyojun", 183, "地下", "Integer", 0, "9", "0", 0, 0},
        {"LayoutH18_TAKUTI4_Hyojun", 21, "区域区分", "String", 1, "", "", 0, 40},
        {"LayoutH18_TAKUTI5_Kijun", 30, "経費等", "Currency", 0, "999.9", "-999.9", 1, 0},
        {"LayoutH18_TAKUTI5_Hyojun", 30, "経費率", "Currency", 0, "999.9", "0", 1, 0},
        {"LayoutH18_TAKUTI5_Kijun", 36, "⑥\uFF4E\uFF41躯体耐用年数", "Integer", 0, "99", "0", 0, 0},
        {"LayoutH18_TAKUTI5_Hyojun", 37, "⑦\uFF4Eb 設備耐用年数", "Integer", 0, "99", "0", 0, 0},
        {"LayoutH18_TAKUTI5_Kijun", 57, "㎡当たり収益価格", "Long", 0, "999999999", "0", 0, 0},
        {"LayoutH18_TAKUTI5_Hyojun", 57, "㎡当たり収益価格", "Currency", 0, "999999999", "0", 0, 0},
        {"LayoutH18_MIKOM111_Kijun", 16, "TEL", "String", 12, "", "", 0, 0},
        {"LayoutH18_MIKOM111_Hyojun", 16, "ＴＥＬ", "String", 15, "", "", 0, 0},
        {"LayoutH18_MIKOM111_Kijun", 28, "①所在地及び地番", "String", 60, "", "", 0, 0},
        {"LayoutH18_MIKOM111_Hyojun", 26, "①所在地・地番", "String", 60, "", "", 0, 0},
        {"LayoutH18_MIKOM111_Kijun", 33, "④土地利用の状況", "String", 48, "", "", 0, 0},
        {"LayoutH18_MIKOM111_Hyojun", 31, "④土地利用の現況", "String", 36, "", "", 0, 0},
        {"LayoutH18_MIKOM111_Kijun", 48, "区域区分", "String", 1, "", "", 0, 16},
        {"LayoutH18_MIKOM111_Hyojun", 46, "区域区分", "String", 1, "", "", 0, 40},
        {"LayoutH18_MIKOM111_Kijun", 81, "その他地域地区等2", "String", 16, "", "", 0, 0},
        {"LayoutH18_MIKOM111_Hyojun", 84, "その他地域地区等2", "String", 2, "", "", 0, 19},
        {"LayoutH18_MIKOM111_Hyojun", 85, "その他地域地区等3", "String", 16, "", "", 0, 0},
        {"LayoutH18_MIKOM111_Kijun", 10, "用途区分", "String", 2, "", "", 0, 0},
        {"LayoutH18_MIKOM112_Kijun", 2, "県コｰド", "String", 2, "", "", 0, 0},
        {"LayoutH18_MIKOM112_Hyojun", 2, "県コード", "String", 2, "", "", 0, 0},
        {"LayoutH18_MIKOM112_Kijun", 15, "行7", "String", 106, "", "", 0, 0},
        {"LayoutH18_MIKOMI12_Kijun", 10, "市区町村コｰド", "String", 5, "", "", 0, 0},
        {"LayoutH18_MIKOMI12_Kijun", 59, "交通･接近", "Currency", 0, "999.9", "-999.9", 1, 0},
        {"LayoutH18_MIKOMI12_Kijun", 23, "コード", "String", 4, "", "", 0, 120},
        {"LayoutH18_MIKOMI12_Kijun", 64, "コード", "String", 4, "", "", 0, 130},
        {"LayoutH18_MIKOMI12_Kijun", 15, "②時点修正", "Currency", 0, "999.9", "0", 1, 0},
        {"LayoutH18_MIKOMI20_Kijun", 31, "行4", "String", 122, "", "", 0, 0},
        {"LayoutH18_MIKOMI20_Hyojun", 30, "行3", "String", 126, "", "", 0, 0},
        {"LayoutH18_MIKOMI20_Hyojun", 24, "コード", "String", 4, "", "", 0, 120},
        {"LayoutH18_MIKOMI32_Kijun", 29, "水道工事の概要", "Currency", 0, "999.9", "0", 1, 0},
        {"LayoutH18_MIKOMI32_Hyojun", 20, "1画地平均面積", "Integer", 0, "999", "0", 0, 0},
        {"LayoutH18_MIKOMI32_Hyojun", 31, "その他", "String", 150, "", "", 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.builder << " column " << c.column);
        const auto obj = built(c.builder);
        // The same field can sit under another number in the other basis, as with 28 and 26 for
        // the address line of MIKOM111, so the column is always meant within its own builder.
        const ColDef& col = obj->columnDef(c.column);
        // An exact comparison in which width matters: column 16 of MIKOM111 is TEL with length 12
        // in one basis and full-width ＴＥＬ with length 15 in the other.
        EXPECT_EQ(col.ColName, text(c.colName));
        EXPECT_EQ(col.FieldType, QLatin1String(c.type));
        EXPECT_EQ(col.Length, c.length);
        EXPECT_EQ(col.MaxValue, QLatin1String(c.max));
        EXPECT_EQ(col.MinValue, QLatin1String(c.min));
        EXPECT_EQ(col.SmallNum, c.decimals);
        EXPECT_EQ(col.NaviNo, c.codeList);
    }
}

// The exact characters of the long names the layouts spell out.
TEST(TakutiMikomiH18Layouts, LongNamesAsSpelt) {
    struct Case {
        const char* builder;
        qint32 column;
        const char* longName;
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH18_TAKUTI2A_2E_Hyojun", 21, "[比準価格算定][事例ａ][⑦接面道路][前面道路][方位]"},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", 22, "[比準価格算定][事例ａ][の状況][前面道路][駅前区分]"},
        {"LayoutH18_TAKUTI2A_2E_Hyojun", 31, "[比準価格算定][事例ａ][⑦接面道路の状況][側道等][側道方位3]"},
        {"LayoutH18_TAKUTI31_Kijun", 16, "[間接法][市区町村コード][市区町村コ\uFF70ド]"},
        {"LayoutH18_TAKUTI31_Hyojun", 38, "[間接法][内訳][標準化補正内訳][詳細項目1][\uFF7A\uFF70\uFF84\uFF9E]"},
        {"LayoutH18_TAKUTI32_Kijun", 1, "[価格時点]"},
        {"LayoutH18_TAKUTI32_Kijun", 13, "[原価法\uFF08間接法\uFF09][市区町村コ\uFF70ド][県コ\uFF70ド]"},
        {"LayoutH18_TAKUTI32_Hyojun", 2, "[標準地番号][市区町村コード][県コード]"},
        {"LayoutH18_TAKUTI32_Hyojun", 56, "[原価法（間接法）][内訳][地域要因][詳細項目1][ｺｰﾄﾞ]"},
        {"LayoutH18_TAKUTI32_Hyojun", 51, "[原価法（間接法）][内訳][地域要因][街路]"},
        {"LayoutH18_TAKUTI4_Kijun", 158, "[1㎡当たり算出根拠][事例b][③事情補正]"},
        {"LayoutH18_TAKUTI4_Hyojun", 158, "[㎡当たり算出根拠][事例ｂ][③事情補正]"},
        {"LayoutH18_TAKUTI4_Hyojun", 140, "[㎡当たり算出根拠][事例ａ][市区町村ｺｰﾄﾞ][県コード]"},
        {"LayoutH18_TAKUTI4_Hyojun", 109, "[総収益算定内訳][階層7][地下・塔屋]"},
        {"LayoutH18_TAKUTI5_Hyojun", 25, "[総費用算出内訳][積立金][積立額]"},
        {"LayoutH18_TAKUTI5_Hyojun", 36, "[基本利率等][⑥\uFF4Ea\u0020躯体耐用年数]"},
        {"LayoutH18_TAKUTI5_Hyojun", 47, "[建物帰属純収益][純収益][㎡当たり収益額]"},
        {"LayoutH18_MIKOM111_Kijun", 7, "[前年基準地番号][市区町村コ\uFF70ド][県コ\uFF70ド]"},
        {"LayoutH18_MIKOM111_Kijun", 23, "[路線価\uFF65倍率][年]"},
        {"LayoutH18_MIKOM111_Hyojun", 23, "[路線価\u30FB倍率][年]"},
        {"LayoutH18_MIKOM111_Kijun", 35, "[基準地][⑥前面道路の状況][前面道路][方位]"},
        {"LayoutH18_MIKOM111_Hyojun", 33, "[標準地][⑥接面道路の状況][前面道路][方位]"},
        {"LayoutH18_MIKOMI12_Kijun", 10, "[公示規準価格][①適用標準地][標準地番号][市区町村コ\uFF70ド]"},
        {"LayoutH18_MIKOMI12_Kijun", 59, "[公示規準価格][⑦内訳][地域要因][交通\uFF65接近]"},
        {"LayoutH18_MIKOMI32_Hyojun", 9, "[想定開発工事の概要][開発区域の面積][開発区域面積]"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(built(c.builder)->LongName(c.column), text(c.longName)) << c.builder << " " << c.column;
}

// Ties file names and bases to the builders: InitClass must choose the same layout that built()
// gives by name, whatever directory and letter case the path has, and must leave nothing of a
// layout set up earlier.
TEST(TakutiMikomiH18Layouts, InitClassBuildsEveryFileOfBothBases) {
    // Basis 1 goes with the Kijun builders and 2 with the Hyojun ones. The five files TAKUTI2A to
    // TAKUTI2E share one builder for each basis, and MIKOMI12 appears with basis 1 only.
    struct Case {
        const char* fileName;
        qint32 basis;
        const char* builder;
        qint32 columns;
    };
    // clang-format off
    const Case cases[] = {
        {"TAKUTI2A.TXT", 1, "LayoutH18_TAKUTI2A_2E_Kijun", 141}, {"TAKUTI2A.TXT", 2, "LayoutH18_TAKUTI2A_2E_Hyojun", 142},
        {"TAKUTI2B.TXT", 1, "LayoutH18_TAKUTI2A_2E_Kijun", 141}, {"TAKUTI2B.TXT", 2, "LayoutH18_TAKUTI2A_2E_Hyojun", 142},
        {"TAKUTI2C.TXT", 1, "LayoutH18_TAKUTI2A_2E_Kijun", 141}, {"TAKUTI2C.TXT", 2, "LayoutH18_TAKUTI2A_2E_Hyojun", 142},
        {"TAKUTI2D.TXT", 1, "LayoutH18_TAKUTI2A_2E_Kijun", 141}, {"TAKUTI2D.TXT", 2, "LayoutH18_TAKUTI2A_2E_Hyojun", 142},
        {"TAKUTI2E.TXT", 1, "LayoutH18_TAKUTI2A_2E_Kijun", 141}, {"TAKUTI2E.TXT", 2, "LayoutH18_TAKUTI2A_2E_Hyojun", 142},
        {"TAKUTI31.TXT", 1, "LayoutH18_TAKUTI31_Kijun", 117},    {"TAKUTI31.TXT", 2, "LayoutH18_TAKUTI31_Hyojun", 117},
        {"TAKUTI32.TXT", 1, "LayoutH18_TAKUTI32_Kijun", 91},     {"TAKUTI32.TXT", 2, "LayoutH18_TAKUTI32_Hyojun", 91},
        {"TAKUTI4.TXT", 1, "LayoutH18_TAKUTI4_Kijun", 183},      {"TAKUTI4.TXT", 2, "LayoutH18_TAKUTI4_Hyojun", 183},
        {"TAKUTI5.TXT", 1, "LayoutH18_TAKUTI5_Kijun", 57},       {"TAKUTI5.TXT", 2, "LayoutH18_TAKUTI5_Hyojun", 57},
        {"MIKOM111.TXT", 1, "LayoutH18_MIKOM111_Kijun", 88},     {"MIKOM111.TXT", 2, "LayoutH18_MIKOM111_Hyojun", 95},
        {"MIKOM112.TXT", 1, "LayoutH18_MIKOM112_Kijun", 15},     {"MIKOM112.TXT", 2, "LayoutH18_MIKOM112_Hyojun", 15},
        {"MIKOMI12.TXT", 1, "LayoutH18_MIKOMI12_Kijun", 105},
        {"MIKOMI20.TXT", 1, "LayoutH18_MIKOMI20_Kijun", 32},     {"MIKOMI20.TXT", 2, "LayoutH18_MIKOMI20_Hyojun", 32},
        {"MIKOMI32.TXT", 1, "LayoutH18_MIKOMI32_Kijun", 31},     {"MIKOMI32.TXT", 2, "LayoutH18_MIKOMI32_Hyojun", 31},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis);
        // Built over a layout of another kind: nothing of it survives.
        clsUniFmt obj;
        // The basis is swapped so that the first layout also differs when the case itself is
        // TAKUTI4; with the same basis, that case would set up the same layout twice and couldn't
        // show that the first one had been replaced.
        ASSERT_TRUE(obj.InitClass(c.basis == 1 ? 2 : 1, QStringLiteral("TAKUTI4.TXT")));
        // Leaves a value in column 1, which every layout has, so that the check for Empty further
        // down can show the second InitClass has cleared it.
        obj.setCOLDATA(1, QStringLiteral("before"));
        // A lower-case path with a directory. From C:\Data\takuti31.txt the object must take the
        // bare name in capitals, TAKUTI31.TXT, both to choose the layout and to report it.
        const QString path = QStringLiteral("C:\\Data\\") + QString::fromLatin1(c.fileName).toLower();
        // The third argument comes back as StartColNo(); 5 is passed so that a value left from the
        // first call, which gave none, would probably show.
        ASSERT_TRUE(obj.InitClass(c.basis, path, 5));
        EXPECT_EQ(obj.DataCnt(), c.columns);
        EXPECT_EQ(obj.TextFileName(), QLatin1String(c.fileName));
        EXPECT_EQ(obj.StartColNo(), 5);
        EXPECT_TRUE(IsEmpty(obj.COLDATA(1)));
        // The reference is built by name, so the members compared below show which builder
        // InitClass has used. Padding and code lists are included since bases can differ in them
        // under equal names.
        const auto expected = built(c.builder);
        for (qint32 k = 1; k <= c.columns; ++k) {
            EXPECT_EQ(obj.LongName(k), expected->LongName(k)) << k;
            EXPECT_EQ(obj.columnDef(k).ZeroPadCode, expected->columnDef(k).ZeroPadCode) << k;
            EXPECT_EQ(obj.NaviNo(k), expected->NaviNo(k)) << k;
        }
    }
    // Every long name of the case block is under "[事例ａ]", in each of the five files.
    clsUniFmt obj;
    // The fourth of the five files is chosen because its letter is not the one in the names: the
    // columns still read 事例ａ, so a key with 事例ｂ or 事例ｅ finds nothing in any of these layouts.
    ASSERT_TRUE(obj.InitClass(2, QStringLiteral("TAKUTI2D.TXT")));
    // Starts at 9 because the first eight columns come before the case block and have other
    // headings.
    for (qint32 k = 9; k <= obj.DataCnt(); ++k)
        EXPECT_TRUE(obj.LongName(k).startsWith(text("[比準価格算定][事例ａ]"))) << k;
}

// Standard-land lines of the older editions, on the real layouts.
TEST(TakutiMikomiH18Layouts, OlderStandardLandLinesFillTheirColumns) {
    // A line with a given number of fields and what reading it must give. The number of fields
    // tells the editions apart: for MIKOM111, 88 fields are H11, 87 are H16 and 95 are H18, the
    // layout's own count.
    struct Case {
        const char* fileName;
        qint32 fields;
        qint16 result;
        const char* formatVer;
        bool oldFormat;
        const char* kept;                              // columns the line leaves as they were
        // Samples on both sides of each shift. With 141 fields TAKUTI2C lacks column 38, so 37
        // takes field 37, 39 takes field 38 and 142 takes field 141. With 88 fields MIKOM111 fills
        // 86 of its 95 columns, passing over fields 26 and 27: column 25 takes field 25 and column
        // 26 takes field 28.
        std::vector<std::pair<qint32, qint32>> moved;  // column, field
    };
    // clang-format off
    const Case cases[] = {
        {"TAKUTI2C.TXT", 141, 0, "H11", true, "38", {{37, 37}, {39, 38}, {142, 141}}},
        {"TAKUTI2A.TXT", 142, 0, "H18", false, "", {{38, 38}, {142, 142}}},
        {"MIKOM111.TXT", 88, 0, "H11", true, "51,79-82,84,89-91", {{25, 25}, {26, 28}, {50, 52}, {52, 53}, {78, 79}, {83, 80}, {85, 81}, {88, 84}, {92, 85}, {95, 88}}},
        {"MIKOM111.TXT", 87, 0, "H16", true, "79-82,84,89-91", {{78, 78}, {83, 79}, {85, 80}, {88, 83}, {92, 84}, {95, 87}}},
        {"MIKOM111.TXT", 95, 0, "H18", false, "", {{51, 51}, {95, 95}}},
    };
    // clang-format on
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " with " << c.fields << " fields");
        clsUniFmt obj;
        ASSERT_TRUE(obj.InitClass(2, QString::fromLatin1(c.fileName)));
        // Fills every column with a marker that no field of the line can produce, so that a column
        // the reader skips can be told from one it has overwritten or blanked.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, obj.columnDef(k).isText() ? QVariant(QStringLiteral("前")) : QVariant(-1.0));
        // Field f holds f, quoted for a text column of the current layout and bare otherwise: a
        // number column takes the number a quoted field begins with just as well.
        QStringList fields;
        // Each field is quoted and has its own number in it: field 38 is "38番", which a text
        // column takes as 38番 and a number column as 38. The value found in a column thus tells
        // which field it came from.
        for (qint32 f = 1; f <= c.fields; ++f)
            fields << QStringLiteral("\"%1番\"").arg(f);
        const QString path = dir.filePath(QString::fromLatin1(c.fileName));
        // Written in CP932 with a CR LF at the end, the form in which the writing test below finds
        // the lines that FileWrite produces.
        test::writeFile(path, cp932::encode(fields.join(QLatin1Char(','))) + "\r\n");
        ASSERT_TRUE(obj.FileReadOpenText(path));
        // A line of an older edition is no error: the result is 0 for all cases, and only
        // FormatVer() and OldFormat() tell that columns were shifted.
        EXPECT_EQ(obj.FileReadEx(false), c.result);
        EXPECT_EQ(obj.FormatVer(), QLatin1String(c.formatVer));
        EXPECT_EQ(obj.OldFormat(), c.oldFormat);
        // An empty list gives an empty vector, so the cases in the current format skip the loop
        // below.
        const std::vector<qint32> kept = columns(c.kept);
        for (qint32 k : kept) {
            // Has to follow the same rule as the filling loop above, or untouched columns would
            // look changed.
            const QVariant before = obj.columnDef(k).isText() ? QVariant(QStringLiteral("前")) : QVariant(-1.0);
            EXPECT_EQ(obj.COLDATA(k), before) << "column " << k;
        }
        for (const auto& [column, field] : c.moved) {
            // The whole text is expected even where it exceeds the column: column 38 of TAKUTI2A
            // has length 2 and must still hold the three characters 38番, so reading does not cut
            // to the length.
            const QVariant expected = obj.columnDef(column).isText() ? QVariant(QStringLiteral("%1番").arg(field))
                                                                     : QVariant(double(field));
            EXPECT_EQ(obj.COLDATA(column), expected) << "column " << column;
        }
        // Closed before the next case, which may write a file of the same name again, as the three
        // MIKOM111 cases do.
        obj.FileCloseText();
    }
}

// Writing by the layouts: padded codes in one basis only, signs kept or dropped by the column.
TEST(TakutiMikomiH18Layouts, WritingFollowsTheLayoutsPaddingAndSigns) {
    // One value put into one column and the exact bytes its field must have in the file. Pairs
    // with the same column and value but another basis show the effect of the layout alone: 12 in
    // column 12 of MIKOMI20 is written "0012" in one basis and "12" in the other.
    struct Case {
        const char* fileName;
        qint32 basis;
        qint32 column;
        QVariant value;
        // Quotes are part of the expected bytes, as text columns are written with them and numbers
        // bare. An empty string means nothing at all between the commas, so a padded code without
        // a value isn't turned into zeros. A null pointer means the write must be refused.
        const char* written;
    };
    // clang-format off
    const Case cases[] = {
        {"MIKOMI20.TXT", 2, 12, 12, "\"0012\""},
        {"MIKOMI20.TXT", 1, 12, 12, "\"12\""},
        {"MIKOMI20.TXT", 2, 12, QString(), ""},
        {"MIKOMI20.TXT", 1, 9, -3.5, "-3.5"},
        {"MIKOMI20.TXT", 1, 32, -100.0, nullptr},
        {"MIKOM112.TXT", 1, 2, 1, "\"01\""},
        {"MIKOM112.TXT", 2, 7, 42, "\"00042\""},
        {"TAKUTI32.TXT", 1, 50, -1.5, nullptr},
        {"TAKUTI32.TXT", 2, 36, -1.5, "-1.5"},
        {"TAKUTI32.TXT", 2, 30, 1, "\"1\""},
        {"TAKUTI32.TXT", 2, 56, 7, "\"0007\""},
        {"TAKUTI32.TXT", 1, 56, 7, "\"7\""},
        {"TAKUTI5.TXT", 1, 30, -2.5, "-2.5"},
        {"TAKUTI5.TXT", 2, 30, -2.5, nullptr},
        {"TAKUTI4.TXT", 2, 148, 1, "\"1\""},
        {"TAKUTI4.TXT", 2, 21, 3, "\"3\""},
    };
    // clang-format on
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis << " column " << c.column);
        clsUniFmt obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // The remaining columns stay Empty, which must not stop the line from being written.
        obj.setCOLDATA(c.column, c.value);
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        ASSERT_TRUE(obj.FileWriteOpenText(path, true));
        if (!c.written) {  // a negative number where the column has no sign: refused, not written as 0
            // The result is -1 and RefusedColumn() names the offending column by its 1-based
            // number. Column 30 of TAKUTI5 shows both sides: -2.5 is written in basis 1, where the
            // minimum is -999.9, and refused in basis 2, where it is 0.
            EXPECT_EQ(obj.FileWrite(true), -1);
            EXPECT_EQ(obj.RefusedColumn(), c.column);
            obj.FileCloseText();
            // Goes on to the next case, since a refused write leaves no line to compare.
            continue;
        }
        EXPECT_EQ(obj.FileWrite(true), 0);
        obj.FileCloseText();
        const QByteArray line = test::readFile(path);
        ASSERT_TRUE(line.endsWith("\r\n"));
        // Takes off the CR LF and splits at the commas. Splitting this simply works only because
        // no value in the table contains a comma; a case with one would need a parser that
        // respects quotes.
        const QList<QByteArray> fields = line.chopped(2).split(',');
        // Columns without a value still take up a field, so the count must match the layout.
        // Fatal, as the line below indexes into the list.
        ASSERT_EQ(fields.size(), obj.DataCnt());
        // The list counts from 0 and the columns from 1, hence the shift by one.
        EXPECT_EQ(fields[c.column - 1], QByteArray(c.written));
    }

    // A reason line of 106 full-width characters is written whole; one more character is cut at
    // 212 bytes.
    for (qint32 length : {106, 107}) {
        // Both lengths must give the same file: 106 characters fit the column's length of 106, and
        // the 107th is dropped.
        clsUniFmt obj;
        ASSERT_TRUE(obj.InitClass(1, QStringLiteral("MIKOM112.TXT")));
        // U+3042 takes two bytes in CP932, so 106 of them make the 212 bytes. The column is
        // addressed by its long name, which leads to column 15.
        obj.setCOLDATA(text("[決定の理由][行7]"), QString(length, QChar(0x3042)));
        const QString path = dir.filePath(QStringLiteral("reason.txt"));
        ASSERT_TRUE(obj.FileWriteOpenText(path, true));
        // Cutting a text that is too long counts as success, unlike a negative number in an
        // unsigned column, which is refused.
        EXPECT_EQ(obj.FileWrite(true), 0);
        obj.FileCloseText();
        const QByteArray line = test::readFile(path);
        // Column 15 is the last of the layout, so its field can be checked at the end of the line.
        // The comma and both quotes are included in the comparison; without them a longer text
        // with the same ending would pass as well.
        EXPECT_TRUE(line.endsWith(",\"" + cp932::encode(QString(106, QChar(0x3042))) + "\"\r\n")) << length;
    }
}

}  // namespace
