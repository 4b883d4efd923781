/*
 * Pins the column tables of the exchange layouts, so that a changed cell, caption or column count
 * fails a test. Each test goes through one helper that looks a builder's rows up by name and loads
 * them into a fresh clsUniFmt, so no test inherits another's layout or stored values. One list of
 * builder names and counts drives the checks meant for every carried layout; the smaller tables
 * inside the tests hold what is expected of single layouts. Column numbers start at 1, and an
 * expected column of 0 means that the key finds nothing.
 */
#include "core/exchange/clsUniFmt.h"
#include "core/exchange/layouts/Layouts.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbValue.h"

#include "ExchangeTestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// The carried layouts with the column counts the layout choice gives them.
struct Carried {
    // The name under which the layout is registered. It is both the key handed to layoutBuilder
    // and the text that identifies the layout when a check fails.
    const char* builder;
    // Written down here and not taken from the layout, so that a row lost from or added to a
    // layout's table is noticed.
    qint32 columns;
};
// clang-format off
const Carried kCarried[] = {
    {"LayoutH18_JIREI10_Hyojun", 186}, {"LayoutH18_JIREI31_Hyojun", 124}, {"LayoutH23_JIREI10_Both", 210},
    {"LayoutH18_JIREI33_Kijun", 35},   {"LayoutH18_JIREI33_Hyojun", 35},  {"LayoutH18_JIREI50_Kijun", 85},
    {"LayoutH18_JIREI50_Hyojun", 85},  {"LayoutH18_JIREI42_Kijun", 115},  {"LayoutH18_JIREI42_Hyojun", 115},
    {"LayoutH18_JIREI10_Kijun", 185},
    {"LayoutH18_JIREI20_Kijun", 148},
    {"LayoutH18_JIREI20_Hyojun", 143},
    {"LayoutH18_JIREI31_Kijun", 124},
    {"LayoutH18_JIREI32_Kijun", 136},
    {"LayoutH18_JIREI32_Hyojun", 136},
    {"LayoutH18_JIREI41_Kijun", 126},
    {"LayoutH18_JIREI41_Hyojun", 126},
    {"LayoutH18_TAKUT111_Kijun", 94},
    {"LayoutH18_TAKUT111_Hyojun", 101},
    {"LayoutH18_TAKUT112_Kijun", 15},
    {"LayoutH18_TAKUT112_Hyojun", 15},
    {"LayoutH18_TAKUTI12_Kijun", 114},
    {"LayoutH18_TAKUTI12_Hyojun", 114},
    {"LayoutH18_TAKUTI13_Kijun", 101},
    {"LayoutH18_TAKUTI20_Kijun", 41},
    {"LayoutH18_TAKUTI20_Hyojun", 41},
    {"LayoutH23_TAKUTI11_Kijun", 93},  {"LayoutH23_TAKUTI11_Hyojun", 102}, {"LayoutH23_TAKUTI12_Kijun", 16},
    {"LayoutH23_TAKUTI12_Hyojun", 16}, {"LayoutH23_TAKUTI13_Kijun", 115},  {"LayoutH23_TAKUTI13_Hyojun", 115},
    {"LayoutH23_TAKUTI14_Kijun", 101}, {"LayoutH23_TAKUTI31_Kijun", 15},   {"LayoutH23_TAKUTI31_Hyojun", 15},
    {"LayoutH23_TAKUTI32_Kijun", 91},  {"LayoutH23_TAKUTI32_Hyojun", 91},  {"LayoutH23_TAKUTI4_Kijun", 175},
    {"LayoutH23_TAKUTI4_Hyojun", 175}, {"LayoutH23_TAKUTI5_Kijun", 56},    {"LayoutH23_TAKUTI5_Hyojun", 56},
    {"LayoutH23_TAKUTI20_Kijun", 41},  {"LayoutH23_TAKUTI20_Hyojun", 41},  {"LayoutH23_TAKUTI2A_2E_CaseB_None", 141},
    {"LayoutH23_TAKUTI2A_2E_CaseE_None", 141},
    {"LayoutH23_RINCHI13_Kijun", 108},         {"LayoutH23_RINCHI31_Kijun", 128},
    {"LayoutH23_RINCHI31_Hyojun", 125},        {"LayoutH23_RINCHI3A_3C_Kijun", 107},
    {"LayoutH23_RINCHI3A_3C_CaseC_None", 107}, {"LayoutH23_RINCHI20_Kijun", 40},
    {"LayoutH23_RINCHI20_Hyojun", 40},         {"LayoutH23_RINCHI2A_2E_Kijun", 135},
    {"LayoutH23_RINCHI2A_2E_Hyojun", 129},     {"LayoutH23_RINCHI2A_2E_CaseB_None", 129},
    {"LayoutH23_RINCHI2A_2E_CaseC_None", 129}, {"LayoutH23_RINCHI2A_2E_CaseD_None", 129},
    {"LayoutH23_RINCHI2A_2E_CaseE_None", 129},
    {"LayoutH23_MIKOMI20_Kijun", 32},  {"LayoutH23_MIKOMI20_Hyojun", 32},  {"LayoutH23_MIKOMI2A_2E_Kijun", 133},
    {"LayoutH23_MIKOMI2A_2E_Hyojun", 133}, {"LayoutH23_MIKOMI2A_2E_CaseB_None", 133},
    {"LayoutH23_MIKOMI2A_2E_CaseC_None", 133}, {"LayoutH23_MIKOMI2A_2E_CaseD_None", 133},
    {"LayoutH23_MIKOMI2A_2E_CaseE_None", 133}, {"LayoutH23_RINCHI11_Kijun", 85}, {"LayoutH23_RINCHI11_Hyojun", 76},
    {"LayoutH23_RINCHI12_Kijun", 16},  {"LayoutH23_RINCHI12_Hyojun", 16},  {"LayoutH23_RINCHI13_Hyojun", 106},
    {"LayoutH23_RINCHI32_Kijun", 37},  {"LayoutH23_RINCHI32_Hyojun", 37},  {"LayoutH23_RINCHI3A_3C_Hyojun", 107},
    {"LayoutH23_RINCHI3A_3C_CaseB_None", 107}, {"LayoutH23_RINCHI4_Kijun", 38}, {"LayoutH23_RINCHI4_Hyojun", 28},
};
// clang-format on

// An object holding the builder's layout.
std::unique_ptr<clsUniFmt> built(const char* builder) {
    // An unknown name skips BuildLayout, so the caller gets an object that was never given a
    // layout, not a null pointer. For the names in kCarried the first test notices this through
    // its checks of registration and count.
    auto obj = std::make_unique<clsUniFmt>();
    const std::optional<LayoutTable> rows = layoutBuilder(QString::fromLatin1(builder));
    if (rows)
        obj->BuildLayout(*rows);
    return obj;
}

// Registration is checked in one direction: each name of kCarried has to be registered, while a
// layout registered beyond that list is no error here. The tables themselves are then checked for
// the listed names only.
TEST(Layouts, EachHasItsCountFieldNamesAndLongNamesUniqueOnceWidened) {
    QSet<QString> registered;
    for (const layouts::NamedLayout& carried : layouts::carriedLayouts())
        registered.insert(QString::fromLatin1(carried.name));
    for (const Carried& c : kCarried)
        EXPECT_TRUE(registered.contains(QString::fromLatin1(c.builder))) << c.builder;
    // One table per builder name: a second registration under a name would silently replace the first.
    QSet<QString> names;
    for (const layouts::NamedLayout& carried : layouts::carriedLayouts()) {
        // The check has to come before the insert, otherwise each name would find itself.
        EXPECT_FALSE(names.contains(QLatin1String(carried.name))) << carried.name;
        names.insert(QLatin1String(carried.name));
    }
    for (const Carried& c : kCarried) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        // An ASSERT, because the loop below walks the expected count and not the layout's own;
        // going on after a mismatch would ask for columns the layout does not have.
        ASSERT_EQ(obj->DataCnt(), c.columns);
        QSet<QString> wide;
        for (qint32 k = 1; k <= c.columns; ++k) {
            // Zeros are filled in on the left up to two digits, so column 7 is COLDATA07, column
            // 42 is COLDATA42 and column 100 is COLDATA100.
            const QString fieldName = QStringLiteral("COLDATA%1").arg(k, k < 100 ? 2 : 3, 10, QLatin1Char('0'));
            EXPECT_EQ(obj->FieldName(k), fieldName);
            EXPECT_EQ(obj->COLDATA(fieldName), obj->COLDATA(k));
            const QString longName = obj->LongName(k);
            EXPECT_TRUE(longName.startsWith(QLatin1Char('['))) << k;
            // Uniqueness is judged on the widened name because look-ups ignore character width:
            // the look-up test below reaches column 210 of one layout by [Ｙ] and by [Y]. Two names
            // that differ in width alone would compete for one key.
            EXPECT_FALSE(wide.contains(toWide(longName))) << "repeated: " << longName.toStdString();
            wide.insert(toWide(longName));
            // A layout that has just been built holds no values, so each column has to read as
            // empty although ClearData was not called.
            EXPECT_TRUE(IsEmpty(obj->COLDATA(k)));
        }
    }
}

// The rules every column keeps, but where a layout's description names an exception.
TEST(Layouts, EveryColumnKeepsTheRulesOfItsKind) {
    // Excuses one column from one rule. A column that breaks two rules cannot be listed here,
    // since the check below accepts exactly one broken rule for an excepted column.
    struct Exception {
        const char* builder;
        qint32 column;
    };
    // clang-format off
    const Exception exceptions[] = {
        {"LayoutH18_JIREI10_Hyojun", 24},  // one decimal on a whole-yen maximum
        {"LayoutH18_JIREI10_Hyojun", 37},  // code lists without padding
        {"LayoutH18_JIREI10_Hyojun", 38},
        {"LayoutH23_JIREI10_Both", 50},
        {"LayoutH23_JIREI10_Both", 51},
        {"LayoutH18_JIREI33_Kijun", 31},   // a minimum of twelve digits, a maximum of nine
        {"LayoutH18_JIREI33_Hyojun", 31},
        {"LayoutH23_JIREI10_Both", 208},   // Length2 5 on a length of 1
        {"LayoutH18_JIREI10_Kijun", 24},   // one decimal on a whole-yen maximum
        {"LayoutH18_JIREI10_Kijun", 37},   // code lists without padding
        {"LayoutH18_JIREI10_Kijun", 38},
        {"LayoutH23_RINCHI11_Kijun", 83},  // a code list written as ordinary text
    };
    // Benchmark-land building-land layouts that write their code-list columns unpadded; which of
    // their columns are padded is checked column by column with the layouts themselves.
    const char* unpaddedCodeLists[] = {"LayoutH18_TAKUT111_Kijun", "LayoutH18_TAKUTI12_Kijun",
                                       "LayoutH18_TAKUTI13_Kijun", "LayoutH18_TAKUTI20_Kijun"};
    // clang-format on
    qint32 exceptionsSeen = 0;
    for (const Carried& c : kCarried) {
        const auto obj = built(c.builder);
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            const ColDef& col = obj->columnDef(k);
            // Each failed rule adds a label instead of failing at once. One message can then name
            // all that is wrong with a column, and an excepted column can be held to a single
            // breach.
            QStringList broken;
            if (col.isText()) {
                // Sign mode 2 belongs to texts alone, as the number branch refuses it. A range or
                // decimals on a text column would mean that a number's description slipped into a
                // text's row.
                if (col.SignMode != 2 || !col.MaxValue.isEmpty() || !col.MinValue.isEmpty() || col.SmallNum != 0 ||
                    col.Length <= 0)
                    broken << QStringLiteral("text");
            } else {
                // Length, code list and zero padding go with text columns. A code with leading
                // zeros therefore has to be a text column, even if it holds digits only.
                if (col.Length != 0 || col.NaviNo != 0 || col.ZeroPadCode || col.SignMode == 2)
                    broken << QStringLiteral("number");
                // The decimals are read off the maximum: "999.9" has five characters and its point
                // at index 3, so 5 - 3 - 1 = 1 has to equal SmallNum. Without a point the expected
                // count is 0.
                const qsizetype point = col.MaxValue.indexOf(QLatin1Char('.'));
                if ((point < 0 ? 0 : col.MaxValue.size() - point - 1) != col.SmallNum)
                    broken << QStringLiteral("decimals");
                // Holds the expected minimum for both kinds of number: with sign mode 1 a maximum
                // of 99.99 needs -99.99, otherwise the minimum is 0. The comparison is one of
                // texts, so "0.0" would not pass for "0".
                const QString unsignedMin = col.SignMode == 1 ? QLatin1Char('-') + col.MaxValue : QStringLiteral("0");
                if (col.MinValue != unsignedMin)
                    broken << QStringLiteral("minimum");
            }
            // The names are wrapped in QLatin1String to compare their characters; == on two const
            // char pointers would compare addresses.
            const bool codeListsUnpadded =
                std::any_of(std::begin(unpaddedCodeLists), std::end(unpaddedCodeLists),
                            [&](const char* builder) { return QLatin1String(builder) == QLatin1String(c.builder); });
            // Padding is demanded only where a code list is attached. A padded column without a
            // list, as the tallies below count some, breaks no rule.
            if (col.NaviNo != 0 && !col.ZeroPadCode && !codeListsUnpadded)
                broken << QStringLiteral("code list unpadded");
            if (col.Length2 != col.Length)
                broken << QStringLiteral("second length");
            if (col.FieldType != QLatin1String("String") && col.FieldType != QLatin1String("Integer") &&
                col.FieldType != QLatin1String("Long") && col.FieldType != QLatin1String("Currency"))
                broken << QStringLiteral("type");
            // Both the builder and the column have to match, since the same column number is an
            // ordinary column in other layouts.
            const bool excepted = std::any_of(std::begin(exceptions), std::end(exceptions), [&](const Exception& e) {
                return QLatin1String(e.builder) == QLatin1String(c.builder) && e.column == k;
            });
            // An excepted column has to break one rule, no more and no fewer. An entry whose
            // column has come to follow all the rules fails here and has to be taken out of the
            // list.
            if (excepted) {
                ++exceptionsSeen;
                EXPECT_EQ(broken.size(), 1) << c.builder << " column " << k;
            } else {
                EXPECT_TRUE(broken.isEmpty())
                    << c.builder << " column " << k << ": " << broken.join(QStringLiteral(", ")).toStdString();
            }
        }
    }
    // Catches entries that matched nothing, such as a misspelt builder or a column beyond the
    // layout's end. An entry listed twice fails as well, because its column is counted once while
    // the array has two elements.
    EXPECT_EQ(exceptionsSeen, qint32(std::size(exceptions)));
}

// Stores through the key and then looks where the value went. This shows a key that finds nothing
// as well as one that leads to the wrong column.
TEST(Layouts, StatedLookUpsFindTheirColumns) {
    struct Case {
        const char* builder;
        const char* key;
        qint32 column;  // 0: none
    };
    const Case cases[] = {
        {"LayoutH18_JIREI10_Hyojun", "COLDATA186", 186},
        {"LayoutH18_JIREI10_Hyojun", "[その他特記事項]", 186},
        {"LayoutH18_JIREI10_Hyojun", "[取引価格][土地単価]", 21},
        {"LayoutH18_JIREI10_Hyojun", "[標準化補正][標準化補正の内訳][詳細項目12][率]", 88},
        {"LayoutH18_JIREI10_Hyojun", "[取引時点][時点]", 35},
        {"LayoutH18_JIREI10_Hyojun", "[取引時点][契約日]", 0},
        {"LayoutH18_JIREI31_Hyojun", "COLDATA124", 124},
        {"LayoutH18_JIREI31_Hyojun", "[行政的条件][防火地域]", 124},
        {"LayoutH18_JIREI31_Hyojun", "[契約当事者の属性][借主]", 42},
        {"LayoutH23_JIREI10_Both", "COLDATA210", 210},
        {"LayoutH23_JIREI10_Both", "[座標][位置座標][Ｙ]", 210},
        {"LayoutH23_JIREI10_Both", "[座標][位置座標][Y]", 210},
        {"LayoutH23_JIREI10_Both", "[取引時点][契約日]", 48},
        {"LayoutH23_JIREI10_Both", "[取引時点][時点]", 0},
        {"LayoutH18_JIREI33_Kijun", "[基本利率等][ｒ：基本利率]", 8},
        {"LayoutH18_JIREI33_Hyojun", "[基本利率等][r:基本利率]", 8},
        {"LayoutH18_JIREI50_Kijun", "[住居表示]", 11},
        {"LayoutH18_JIREI50_Hyojun", "[住居表示]", 0},
        {"LayoutH18_JIREI50_Hyojun", "[居住表示]", 11},
        {"LayoutH18_JIREI50_Kijun", "[契約の内容等][階層][地上・地下２]", 31},
        {"LayoutH18_JIREI50_Kijun", "[市区町村コード][県コード]", 3},
        {"LayoutH18_JIREI42_Kijun", "COLDATA115", 115},
        {"LayoutH18_JIREI42_Hyojun", "COLDATA01", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.builder << " " << c.key);
        const auto obj = built(c.builder);
        // Cleared first, so that only the store below can have put the text into a column.
        obj->ClearData();
        obj->setCOLDATA(QString::fromUtf8(c.key), QStringLiteral("found"));
        // Exactly one column may hold the text. For a case with column 0 the right side is false
        // for each k, so the store must have left all columns without it.
        for (qint32 k = 1; k <= obj->DataCnt(); ++k)
            EXPECT_EQ(obj->COLDATA(k) == QVariant(QStringLiteral("found")), k == c.column) << k;
    }
}

// The table serves twice: its rows are checked for their values, and the second loop leaves the
// same columns out of the general rule that the caption is the short name.
TEST(Layouts, CaptionsAndShortNamesAsStated) {
    struct Case {
        const char* builder;
        qint32 column;
        const char* colName;
        const char* caption;
    };
    const Case stated[] = {
        {"LayoutH18_JIREI31_Hyojun", 113, "高度区分", "高度"},
        {"LayoutH18_JIREI31_Hyojun", 116, "高度区分", "高度"},
        {"LayoutH18_JIREI31_Hyojun", 119, "高度区分", "高度"},
        {"LayoutH23_JIREI10_Both", 197, "2", "項目2"},
        {"LayoutH23_JIREI10_Both", 5, "整理番号番号2", "整理番号番号2"},
        {"LayoutH23_JIREI10_Both", 209, "Ｘ", "Ｘ"},
        {"LayoutH18_JIREI50_Kijun", 12, "ビル･アパート名", "ビル･アパート名"},
        {"LayoutH18_JIREI31_Kijun", 113, "高度区分", "高度"},
        {"LayoutH18_JIREI31_Kijun", 116, "高度区分", "高度"},
        {"LayoutH18_JIREI31_Kijun", 119, "高度区分", "高度"},
        {"LayoutH23_TAKUTI11_Hyojun", 21, "実地調査日", "実施調査日"},
    };
    for (const Case& c : stated) {
        const auto obj = built(c.builder);
        // The literals are UTF-8 in the source, so they need fromUtf8; fromLatin1, used for the
        // ASCII builder names, would make one character of each byte.
        EXPECT_EQ(obj->columnDef(c.column).ColName, QString::fromUtf8(c.colName)) << c.builder << " " << c.column;
        EXPECT_EQ(obj->columnDef(c.column).HeaderCaption, QString::fromUtf8(c.caption)) << c.builder << " " << c.column;
    }
    // Every other caption is the short name.
    for (const Carried& c : kCarried) {
        const auto obj = built(c.builder);
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            // A stated column is skipped even where its name and caption agree, as in column 12 of
            // LayoutH18_JIREI50_Kijun, because the loop above has already compared both.
            const bool isStated = std::any_of(std::begin(stated), std::end(stated), [&](const Case& s) {
                return QLatin1String(s.builder) == QLatin1String(c.builder) && s.column == k;
            });
            if (!isStated) {
                EXPECT_EQ(obj->columnDef(k).HeaderCaption, obj->ColName(k)) << c.builder << " " << k;
            }
        }
    }
    // The exception list above shows only that this column breaks one rule; the value of its
    // second length is fixed here.
    EXPECT_EQ(built("LayoutH23_JIREI10_Both")->columnDef(208).Length2, 5);
}

// Texts, padded columns and code lists are held by their number, so an exchange of two columns of
// one kind would pass. The signed columns are held by position.
TEST(Layouts, TalliesAsStated) {
    struct Case {
        const char* builder;
        qint32 texts;
        qint32 padded;
        qint32 withCodeList;
        std::vector<qint32> signedColumns;
    };
    // From 55 on these are twelve columns in steps of three. The last, 88, is the rate of detail
    // item 12, as the look-up test states.
    const std::vector<qint32> jirei10Signed = {43, 47, 48, 49, 50, 51, 52, 55, 58, 61,
                                               64, 67, 70, 73, 76, 79, 82, 85, 88};
    const Case cases[] = {
        {"LayoutH18_JIREI10_Hyojun", 113, 65, 59, jirei10Signed},
        {"LayoutH18_JIREI31_Hyojun", 81, 51, 45, {}},
        {"LayoutH18_JIREI33_Kijun", 6, 4, 0, {27, 29, 30, 31}},
        {"LayoutH18_JIREI50_Kijun", 50, 28, 22, {}},
        {"LayoutH18_JIREI50_Hyojun", 50, 28, 22, {}},
        {"LayoutH18_JIREI42_Kijun", 62, 35, 31, {33}},
        {"LayoutH18_JIREI42_Hyojun", 62, 35, 31, {33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        qint32 texts = 0, padded = 0, withCodeList = 0;
        std::vector<qint32> signedColumns;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            const ColDef& col = obj->columnDef(k);
            // The bools add up as 0 or 1. One column may count in all three sums, as a padded text
            // with a code list does.
            texts += col.isText();
            padded += col.ZeroPadCode;
            withCodeList += col.NaviNo != 0;
            if (col.SignMode == 1)
                signedColumns.push_back(k);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(padded, c.padded);
        EXPECT_EQ(withCodeList, c.withCodeList);
        EXPECT_EQ(signedColumns, c.signedColumns);
    }

    // Short names repeat: "ｺｰﾄﾞ", "文言" and "率" twelve times each in the first transaction-case layout.
    const auto jirei10 = built("LayoutH18_JIREI10_Hyojun");
    // Short names are compared as they are spelt, with no widening, so the half-width ｺｰﾄﾞ does
    // not count a full-width コード.
    for (const char* name : {"ｺｰﾄﾞ", "文言", "率"}) {
        qint32 count = 0;
        for (qint32 k = 1; k <= jirei10->DataCnt(); ++k)
            count += jirei10->ColName(k) == QString::fromUtf8(name);
        EXPECT_EQ(count, 12) << name;
    }
}

// The two bases of a file differ exactly where the layouts say.
TEST(Layouts, BasesOfAFileDifferOnlyWhereStated) {
    struct Case {
        const char* kijun;
        const char* hyojun;
        std::vector<std::pair<qint32, QString>> differences;  // column, member
    };
    const Case cases[] = {
        {"LayoutH18_JIREI33_Kijun", "LayoutH18_JIREI33_Hyojun", {}},
        {"LayoutH18_JIREI50_Kijun",
         "LayoutH18_JIREI50_Hyojun",
         {{11, QStringLiteral("ColName")},
          {11, QStringLiteral("HeaderCaption")},
          {11, QStringLiteral("LongName")},
          {71, QStringLiteral("NaviNo")}}},
        {"LayoutH18_JIREI42_Kijun", "LayoutH18_JIREI42_Hyojun", {{100, QStringLiteral("NaviNo")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hyojun);
        const auto a = built(c.kijun);
        const auto b = built(c.hyojun);
        // The loop takes its end from the first layout and uses the same number on the second, so
        // unequal counts have to stop the test.
        ASSERT_EQ(a->DataCnt(), b->DataCnt());
        std::vector<std::pair<qint32, QString>> differences;
        for (qint32 k = 1; k <= a->DataCnt(); ++k) {
            for (const QString& member : test::differingMembers(a->columnDef(k), b->columnDef(k)))
                differences.emplace_back(k, member);
        }
        // The comparison depends on order: pairs come by ascending column and, within one column,
        // in the order differingMembers returns them. Column 11 is therefore stated as ColName,
        // HeaderCaption, LongName.
        EXPECT_EQ(differences, c.differences);
    }
    // The loop above tells that column 71 differs in its code list but not in what way, so the two
    // list numbers are fixed here.
    const auto kijun = built("LayoutH18_JIREI50_Kijun");
    const auto hyojun = built("LayoutH18_JIREI50_Hyojun");
    EXPECT_EQ(kijun->NaviNo(71), 16);
    EXPECT_EQ(hyojun->NaviNo(71), 40);
    EXPECT_EQ(hyojun->ColName(11), QStringLiteral("居住表示"));
}

// Every long name the transaction-case and income-case imports take their values by.
TEST(Layouts, EveryLongNameTheImportsReadResolves) {
    // These names have to resolve in all three layouts below, the income case included; the other
    // names are added to them case by case.
    const QStringList factorRows = {
        QStringLiteral("[街路条件][前面道路][幅員]"),
        QStringLiteral("[街路条件][前面道路][舗装の状態]"),
        QStringLiteral("[街路条件][前面道路][系統・連続性]"),
        QStringLiteral("[交通・接近条件][最寄り駅][駅名]"),
        QStringLiteral("[交通・接近条件][最寄り駅][道路距離]"),
        QStringLiteral("[交通・接近条件][最寄りバス停][道路距離]"),
        QStringLiteral("[環境条件][日照・通風等]"),
        QStringLiteral("[環境条件][地質・地盤・地勢等]"),
        QStringLiteral("[環境条件][隣接不動産等周囲の状態]"),
        QStringLiteral("[環境条件][供給処理施設][水道]"),
        QStringLiteral("[環境条件][供給処理施設][ガス]"),
        QStringLiteral("[環境条件][供給処理施設][公共下水道]"),
        QStringLiteral("[環境条件][危険・嫌悪施設][状態]"),
        QStringLiteral("[画地条件][規模][公簿]"),
        QStringLiteral("[画地条件][規模][実測]"),
        QStringLiteral("[画地条件][間口・奥行][間口]"),
        QStringLiteral("[画地条件][間口・奥行][奥行]"),
        QStringLiteral("[画地条件][傾斜度][傾斜度]"),
        QStringLiteral("[画地条件][傾斜度][向き]"),
        QStringLiteral("[画地条件][形状]"),
        QStringLiteral("[行政的条件][主たる用途地域]"),
        QStringLiteral("[行政的条件][建ぺい率][基準]"),
        QStringLiteral("[行政的条件][容積率][基準]"),
    };
    // Shared by the two transaction-case layouts. Where these part ways the names stand in the
    // cases: one column for location and lot number against two, and a time of transaction against
    // a contract date and a registration date.
    const QStringList transactionCase = {
        QStringLiteral("[取引事例番号][取引事例番号1]"),
        QStringLiteral("[取引事例番号][取引事例番号2]"),
        QStringLiteral("[市区町村コード][県コード]"),
        QStringLiteral("[市区町村コード][市区町村コード]"),
        QStringLiteral("[「住居表示」][住居表示]"),
        QStringLiteral("[調査年月日]"),
        QStringLiteral("[所有地][前]"),
        QStringLiteral("[所有地][後]"),
        QStringLiteral("[類型][区分]"),
        QStringLiteral("[取引価格][更地価格等補正]"),
        QStringLiteral("[取引価格][土地単価]"),
        QStringLiteral("[取引価格][建物単価]"),
        QStringLiteral("[取引の事情][事情の内容][区分]"),
        QStringLiteral("[取引の事情][事情の内容][その他]"),
        QStringLiteral("[取引の事情][補正率]"),
        QStringLiteral("[建付原価の補正][スラッシュフラグ]"),
        QStringLiteral("[建付原価の補正][補正率]"),
        QStringLiteral("[画地条件][傾斜度][有無]"),
    };
    struct Case {
        const char* builder;
        QStringList names;
    };
    const Case cases[] = {
        {"LayoutH18_JIREI10_Hyojun",
         factorRows + transactionCase +
             QStringList{QStringLiteral("[所在及び地番]"), QStringLiteral("[取引時点][時点]")}},
        {"LayoutH23_JIREI10_Both",
         factorRows + transactionCase +
             QStringList{QStringLiteral("[所在地]"), QStringLiteral("[地番]"), QStringLiteral("[取引時点][契約日]"),
                         QStringLiteral("[取引時点][登記原因日]")}},
        {"LayoutH18_JIREI31_Hyojun",
         factorRows +
             QStringList{QStringLiteral("[収益事例番号][収益事例番号1]"),
                         QStringLiteral("[収益事例番号][収益事例番号2]"), QStringLiteral("[市区町村コード][県コード]"),
                         QStringLiteral("[市区町村コード][市区町村コード]"), QStringLiteral("[所在地][所在地番]"),
                         QStringLiteral("[住居表示][住居表示]"), QStringLiteral("[調査年月日]"),
                         QStringLiteral("[所有者]"), QStringLiteral("[契約の事情][補正率]"),
                         QStringLiteral("[画地条件][傾斜度][傾斜有無]")}},
    };
    for (const Case& c : cases) {
        const auto obj = built(c.builder);
        // FieldName gives an empty string for a long name it cannot find. EXPECT lets one run list
        // all the names that are missing.
        for (const QString& name : c.names)
            EXPECT_NE(obj->FieldName(name), QString()) << c.builder << " " << name.toStdString();
    }
}

}  // namespace
