/*
 * Compares the column layouts that clsUniFmt2011 builds with tables of expected values: first by
 * rules that hold for all columns, then by the differences between paired layouts, repeated runs,
 * look-ups and single cells. These tests get a layout by its name through built(). The last two
 * let InitClass choose it from a basis and a file name, and the final one also writes a line to
 * disk and reads it back. Columns are numbered from 1 to DataCnt() throughout. The tables state
 * the same column numbers from several angles, so one changed column usually has to be followed in
 * more than one of them.
 */
#include "core/exchange/clsUniFmt2011.h"
#include "core/platform/text/Cp932.h"
#include "support/TestFiles.h"

#include "ExchangeTestSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using namespace pel;

// The second generation's building-land layouts: the main record, the market and review texts,
// the income and cost approaches, the comparison-price summary and the two case-letter variants.

namespace {

// Pairs a layout's name with its expected column count. The table drives the two tests that go
// over all layouts, so a layout left out of it escapes the general rules. TAKUTI14 has a Kijun
// form only, and the case-letter variants belong to neither side.
struct Builder {
    const char* name;
    qint32 columns;
};
// clang-format off
const Builder kBuilders[] = {
    {"LayoutH23_TAKUTI11_Kijun", 93},  {"LayoutH23_TAKUTI11_Hyojun", 102},
    {"LayoutH23_TAKUTI12_Kijun", 16},  {"LayoutH23_TAKUTI12_Hyojun", 16},
    {"LayoutH23_TAKUTI13_Kijun", 115}, {"LayoutH23_TAKUTI13_Hyojun", 115},
    {"LayoutH23_TAKUTI14_Kijun", 101},
    {"LayoutH23_TAKUTI31_Kijun", 15},  {"LayoutH23_TAKUTI31_Hyojun", 15},
    {"LayoutH23_TAKUTI32_Kijun", 91},  {"LayoutH23_TAKUTI32_Hyojun", 91},
    {"LayoutH23_TAKUTI4_Kijun", 175},  {"LayoutH23_TAKUTI4_Hyojun", 175},
    {"LayoutH23_TAKUTI5_Kijun", 56},   {"LayoutH23_TAKUTI5_Hyojun", 56},
    {"LayoutH23_TAKUTI20_Kijun", 41},  {"LayoutH23_TAKUTI20_Hyojun", 41},
    {"LayoutH23_TAKUTI2A_2E_CaseB_None", 141}, {"LayoutH23_TAKUTI2A_2E_CaseE_None", 141},
};
// clang-format on

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Builds a new object on each call and hands it to the caller. References from columnDef() live
// only as long as that object, so a test that keeps one holds the object in a local first.
std::unique_ptr<clsUniFmt2011> built(const char* builder) {
    return test::builtLayout<clsUniFmt2011>(builder);
}

// Expands pairs of first and last column, both included, into one list. For example {2, 6}, {19,
// 19}, {28, 30}, {51, 91} gives 5 + 1 + 3 + 41 = 50 columns, the number stated for TAKUTI32 below.
const auto columns = test::columnRange;

TEST(BuildingLandLayouts, EachIsRegisteredWithItsCountFieldNamesAndLongNamesUniqueOnceWidened) {
    for (const Builder& b : kBuilders)
        test::expectCarriedLayout(*built(b.name), b.name, b.columns);
}

// One rule set holds for every column; the one stated exception is the standard-land main
// record's caption of column 21.
TEST(BuildingLandLayouts, EveryColumnKeepsTheRulesOfItsKind) {
    // Captures the text inside the last bracket pair, anchored at the end of the name:
    // "[基準地番号][連番]" gives "連番". Brackets are excluded inside the group, so it cannot reach back
    // into an earlier level.
    static const QRegularExpression lastBracket(QStringLiteral("\\[([^\\[\\]]*)\\]$"));
    for (const Builder& b : kBuilders) {
        const auto obj = built(b.name);
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            SCOPED_TRACE(testing::Message() << b.name << " column " << k);
            const ColDef& col = obj->columnDef(k);
            const QRegularExpressionMatch m = lastBracket.match(col.LongName);
            ASSERT_TRUE(m.hasMatch() && col.LongName.startsWith(QLatin1Char('[')));
            EXPECT_EQ(col.ColName, m.captured(1));
            // The long name of that column ends in 実地調査日 while its caption reads 実施調査日. They
            // differ in one character, so the general rule that the caption equals the short name
            // cannot be applied to it.
            const bool captionExcepted = QLatin1String(b.name) == QLatin1String("LayoutH23_TAKUTI11_Hyojun") && k == 21;
            EXPECT_EQ(col.HeaderCaption, captionExcepted ? u("実施調査日") : col.ColName);
            EXPECT_EQ(col.Length2, col.Length);
            EXPECT_TRUE(QStringList({QStringLiteral("String"), QStringLiteral("Integer"), QStringLiteral("Long"),
                                     QStringLiteral("Currency")})
                            .contains(col.FieldType));
            // A text column is bounded by its length alone, with no range and no decimals.
            // SignMode 2 belongs to text, and the numeric branch allows only 0 and 1, which keeps
            // the two kinds apart.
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
                // Signed columns run from the negated maximum, unsigned ones from 0.
                EXPECT_EQ(col.MinValue, col.SignMode == 1 ? QLatin1Char('-') + col.MaxValue : QStringLiteral("0"));
                EXPECT_TRUE(col.SignMode == 0 || col.SignMode == 1);
                // The number of decimals has to follow from the written maximum: "99.99" has 5
                // characters with the point at index 2, so 5 - 2 - 1 = 2. Without a point indexOf
                // gives -1 and the result is 0.
                const qsizetype point = col.MaxValue.indexOf(QLatin1Char('.'));
                EXPECT_EQ(point < 0 ? 0 : col.MaxValue.size() - point - 1, col.SmallNum);
                // This holds in one direction only. A Currency column may have no decimals, such
                // as column 104 of TAKUTI4 with the maximum 99999999999.
                if (col.SmallNum > 0) {
                    EXPECT_EQ(col.FieldType, QStringLiteral("Currency"));
                }
            }
            // A column with a code list must be zero-padded, but not the other way round: column
            // 10 of the Kijun main record is padded and has NaviNo 0.
            if (col.NaviNo != 0) {
                EXPECT_TRUE(col.ZeroPadCode);
            }
        }
    }
}

// What differs between two layouts of one record, member by member (ColName and HeaderCaption
// follow the long name and are checked above).
std::map<QString, std::vector<qint32>> differences(const clsUniFmt2011& a, const clsUniFmt2011& b) {
    // Maps each differing member to the columns where it differs. A member that agrees everywhere
    // gets no entry, so two equal layouts give an empty map. Columns are visited upwards, which
    // keeps each list in the order columnRange writes it. Only the columns both layouts have are
    // compared, so the caller must check the counts first.
    std::map<QString, std::vector<qint32>> out;
    for (qint32 k = 1; k <= std::min(a.DataCnt(), b.DataCnt()); ++k) {
        const ColDef& x = a.columnDef(k);
        const ColDef& y = b.columnDef(k);
        const std::pair<const char*, bool> members[] = {
            {"FieldName", x.FieldName == y.FieldName},
            {"FieldType", x.FieldType == y.FieldType},
            {"Length", x.Length == y.Length && x.Length2 == y.Length2},
            {"SignMode", x.SignMode == y.SignMode},
            {"LongName", x.LongName == y.LongName},
            {"Range", x.MaxValue == y.MaxValue && x.MinValue == y.MinValue && x.SmallNum == y.SmallNum},
            {"NaviNo", x.NaviNo == y.NaviNo},
            {"ZeroPadCode", x.ZeroPadCode == y.ZeroPadCode},
        };
        for (const auto& [member, same] : members)
            if (!same)
                out[QString::fromLatin1(member)].push_back(k);
    }
    return out;
}

// The whole map is compared, so a difference that a case does not list fails just like a listed
// one that is missing. The main record is not here: its two layouts have 93 and 102 columns, and
// pairing them by number would shift after the first inserted column.
// MainRecordsCorrespondRowByRow covers it.
TEST(BuildingLandLayouts, LayoutsOfOneRecordDifferOnlyWhereStated) {
    struct Case {
        const char* a;
        const char* b;
        std::map<QString, std::vector<qint32>> differences;
    };
    const QString longName = QStringLiteral("LongName");
    const Case cases[] = {
        {"LayoutH23_TAKUTI12_Kijun", "LayoutH23_TAKUTI12_Hyojun", {{longName, columns({{2, 6}})}}},
        {"LayoutH23_TAKUTI13_Kijun",
         "LayoutH23_TAKUTI13_Hyojun",
         {{longName, columns({{2, 6}, {9, 115}})}, {QStringLiteral("Length"), columns({{113, 115}})}}},
        {"LayoutH23_TAKUTI31_Kijun",
         "LayoutH23_TAKUTI31_Hyojun",
         {{longName, columns({{2, 6}, {13, 15}})}, {QStringLiteral("ZeroPadCode"), {9}}}},
        // 50 long names.
        {"LayoutH23_TAKUTI32_Kijun",
         "LayoutH23_TAKUTI32_Hyojun",
         {{longName, columns({{2, 6}, {19, 19}, {28, 30}, {51, 91}})}}},
        {"LayoutH23_TAKUTI4_Kijun", "LayoutH23_TAKUTI4_Hyojun", {{longName, columns({{2, 6}, {126, 126}})}}},
        {"LayoutH23_TAKUTI5_Kijun", "LayoutH23_TAKUTI5_Hyojun", {{longName, columns({{2, 6}})}}},
        {"LayoutH23_TAKUTI20_Kijun", "LayoutH23_TAKUTI20_Hyojun", {{longName, columns({{2, 6}})}}},
        {"LayoutH23_TAKUTI2A_2E_CaseB_None", "LayoutH23_TAKUTI2A_2E_CaseE_None", {{longName, columns({{9, 141}})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        const auto a = built(c.a);
        const auto b = built(c.b);
        ASSERT_EQ(a->DataCnt(), b->DataCnt());
        EXPECT_EQ(differences(*a, *b), c.differences);
    }
}

// Where a second layout differs by a group of its long names, that group is all that differs.
TEST(BuildingLandLayouts, SubstitutedGroupsAreTheWholeDifference) {
    // For the listed columns, from is the start of the long name in layout a and to is what stands
    // there in layout b. Columns may differ without being listed: in TAKUTI13 columns 19 and 103
    // to 115 have other names too, which only the previous test records.
    struct Case {
        const char* a;
        const char* b;
        std::vector<qint32> columns;
        const char* from;
        const char* to;
    };
    const char* kijun = "[基準地番号]";
    const char* hyojun = "[標準地番号]";
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_TAKUTI12_Kijun", "LayoutH23_TAKUTI12_Hyojun", columns({{2, 6}}), kijun, hyojun},
        {"LayoutH23_TAKUTI13_Kijun", "LayoutH23_TAKUTI13_Hyojun", columns({{2, 6}}), kijun, hyojun},
        {"LayoutH23_TAKUTI13_Kijun", "LayoutH23_TAKUTI13_Hyojun", columns({{9, 18}, {20, 102}}), "[公示規準価格]", "[前年からの検討]"},
        {"LayoutH23_TAKUTI31_Kijun", "LayoutH23_TAKUTI31_Hyojun", columns({{2, 6}}), kijun, hyojun},
        {"LayoutH23_TAKUTI31_Kijun", "LayoutH23_TAKUTI31_Hyojun", columns({{13, 15}}), "[不適用理由]", "[非適用理由]"},
        {"LayoutH23_TAKUTI32_Kijun", "LayoutH23_TAKUTI32_Hyojun", columns({{2, 6}}), kijun, hyojun},
        {"LayoutH23_TAKUTI32_Kijun", "LayoutH23_TAKUTI32_Hyojun", columns({{51, 91}}), "[原価法][内訳][地域要因の比較]", "[原価法][内訳][地域要因]"},
        {"LayoutH23_TAKUTI4_Kijun", "LayoutH23_TAKUTI4_Hyojun", columns({{2, 6}}), kijun, hyojun},
        {"LayoutH23_TAKUTI5_Kijun", "LayoutH23_TAKUTI5_Hyojun", columns({{2, 6}}), kijun, hyojun},
        {"LayoutH23_TAKUTI20_Kijun", "LayoutH23_TAKUTI20_Hyojun", columns({{2, 6}}), kijun, hyojun},
        {"LayoutH23_TAKUTI2A_2E_CaseB_None", "LayoutH23_TAKUTI2A_2E_CaseE_None", columns({{9, 141}}), "[比準価格算定][事例ｂ]", "[比準価格算定][事例ｅ]"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto a = built(c.a);
        const auto b = built(c.b);
        for (qint32 k : c.columns) {
            // The expected name is the new group followed by the unchanged rest of the old one:
            // column 6 of TAKUTI5 goes from "[基準地番号][連番]" to "[標準地番号][連番]". The prefix check must
            // come first, since mid() cuts by length and would otherwise drop unrelated
            // characters.
            const QString from = a->LongName(k);
            ASSERT_TRUE(from.startsWith(u(c.from))) << c.a << " " << k;
            EXPECT_EQ(b->LongName(k), u(c.to) + from.mid(u(c.from).size())) << c.b << " " << k;
        }
    }
}

// A run that repeats an earlier run differs from it only in its bracketed label.
TEST(BuildingLandLayouts, RepeatedRunsEqualTheirFirstRunButForTheLabel) {
    // A run is a block of width columns, and the number of labels sets how many times it occurs.
    // Seven labels of width 3 from column 15 cover columns 15 to 35 of TAKUTI20.
    struct Case {
        const char* builder;
        qint32 first;  // the first run's first column
        qint32 width;
        QStringList labels;  // the first run's label, then each repeat's
    };
    QStringList items;
    for (qint32 i = 1; i <= 12; ++i)
        items << QStringLiteral("[詳細項目%1]").arg(i);
    const QStringList bands = {u("[階層1]"), u("[階層2]"), u("[階層3]"), u("[階層4]"), u("[階層5]")};
    const QStringList cases_ = {u("[事例ａ]"), u("[事例ｂ]"), u("[事例ｃ]")};
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_TAKUTI13_Kijun", 26, 3, items}, {"LayoutH23_TAKUTI13_Kijun", 67, 3, items},
        {"LayoutH23_TAKUTI13_Hyojun", 26, 3, items}, {"LayoutH23_TAKUTI13_Hyojun", 67, 3, items},
        {"LayoutH23_TAKUTI14_Kijun", 25, 3, items}, {"LayoutH23_TAKUTI14_Kijun", 66, 3, items},
        {"LayoutH23_TAKUTI32_Kijun", 56, 3, items}, {"LayoutH23_TAKUTI32_Hyojun", 56, 3, items},
        {"LayoutH23_TAKUTI20_Kijun", 15, 3, QStringList(items.mid(0, 7))},
        {"LayoutH23_TAKUTI4_Kijun", 31, 14, bands}, {"LayoutH23_TAKUTI4_Hyojun", 31, 14, bands},
        {"LayoutH23_TAKUTI4_Kijun", 130, 14, cases_},
        {"LayoutH23_TAKUTI2A_2E_CaseB_None", 65, 3, items}, {"LayoutH23_TAKUTI2A_2E_CaseB_None", 106, 3, items},
        {"LayoutH23_TAKUTI2A_2E_CaseE_None", 65, 3, items}, {"LayoutH23_TAKUTI2A_2E_CaseE_None", 106, 3, items},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto obj = built(c.builder);
        // Run 0 is the pattern itself, so the comparison starts at 1.
        for (qint32 run = 1; run < c.labels.size(); ++run) {
            for (qint32 j = 0; j < c.width; ++j) {
                // Finds the same place in a later run: with first 26 and width 3, run 11 and j 2
                // give 26 + 33 + 2 = 61. That is the rate of 詳細項目12, which the look-up test also
                // expects at column 61.
                const qint32 k = c.first + run * c.width + j;
                SCOPED_TRACE(testing::Message() << c.builder << " column " << k);
                const ColDef& first = obj->columnDef(c.first + j);
                ColDef expected = first;
                // replace() changes each occurrence of the label, so the label must stand in the
                // name exactly once for the expected name to be right.
                ASSERT_EQ(first.LongName.count(c.labels[0]), 1);
                expected.LongName.replace(c.labels[0], c.labels[run]);
                const ColDef& col = obj->columnDef(k);
                EXPECT_EQ(col.LongName, expected.LongName);
                EXPECT_EQ(col.ColName, first.ColName);
                EXPECT_EQ(col.HeaderCaption, first.HeaderCaption);
                EXPECT_EQ(col.FieldType, first.FieldType);
                EXPECT_EQ(col.Length, first.Length);
                EXPECT_EQ(col.SignMode, first.SignMode);
                EXPECT_EQ(col.MaxValue, first.MaxValue);
                EXPECT_EQ(col.MinValue, first.MinValue);
                EXPECT_EQ(col.SmallNum, first.SmallNum);
                EXPECT_EQ(col.NaviNo, first.NaviNo);
                EXPECT_EQ(col.ZeroPadCode, first.ZeroPadCode);
            }
        }
    }
}

// Long names must be kept character by character, since close spellings occur side by side. In
// both main records 基準建ぺい率 is found under 法令規則 and not under 法令規制, while その他地域地区等2 is found under
// 法令規制. Likewise column 126 of TAKUTI4 ends in 合計 in one layout and in 合計額 in the other.
TEST(BuildingLandLayouts, StatedLookUpsFindTheirColumns) {
    struct Case {
        const char* builder;
        const char* key;
        qint32 column;  // 0: none
    };
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_TAKUTI11_Kijun", "COLDATA93", 93},
        {"LayoutH23_TAKUTI11_Hyojun", "COLDATA102", 102},
        {"LayoutH23_TAKUTI11_Hyojun", "[実地調査日]", 21},
        {"LayoutH23_TAKUTI11_Kijun", "[近隣地域][④地域特性][法令規則][基準建ぺい率]", 90},
        {"LayoutH23_TAKUTI11_Hyojun", "[近隣地域][④地域特性][法令規則][基準建ぺい率]", 99},
        {"LayoutH23_TAKUTI11_Kijun", "[近隣地域][④地域特性][法令規制][基準建ぺい率]", 0},
        {"LayoutH23_TAKUTI11_Hyojun", "[近隣地域][④地域特性][法令規制][基準建ぺい率]", 0},
        {"LayoutH23_TAKUTI11_Kijun", "[近隣地域][④地域特性][法令規制][その他地域地区等2]", 86},
        {"LayoutH23_TAKUTI11_Hyojun", "[近隣地域][④地域特性][法令規制][その他地域地区等2]", 91},
        {"LayoutH23_TAKUTI11_Kijun", "[1㎡当たり評価格]", 20},
        {"LayoutH23_TAKUTI11_Hyojun", "[1㎡当たりの価格]", 20},
        {"LayoutH23_TAKUTI11_Hyojun", "[標準地][⑨法令上の規制等][自然公園法]", 58},
        {"LayoutH23_TAKUTI11_Kijun", "[標準地][⑨法令上の規制等][自然公園法]", 0},
        {"LayoutH23_TAKUTI12_Kijun", "[市場の特性][行1]", 9},
        {"LayoutH23_TAKUTI12_Hyojun", "[試算価格の調整及び鑑定評価額の決定][行1]", 13},
        {"LayoutH23_TAKUTI13_Kijun", "[公示規準価格][⑦内訳][標準化補正][詳細項目12][率]", 61},
        {"LayoutH23_TAKUTI13_Kijun", "[公示規準価格][⑦内訳][地域要因][詳細項目12][率]", 102},
        {"LayoutH23_TAKUTI13_Hyojun", "[前年からの検討][⑦内訳][標準化補正][詳細項目1][ｺｰﾄﾞ]", 26},
        {"LayoutH23_TAKUTI13_Hyojun", "[前年からの検討][⑦内訳][地域要因][詳細項目12][率]", 102},
        {"LayoutH23_TAKUTI13_Hyojun", "[公示規準価格][⑦内訳][地域要因][詳細項目12][率]", 0},
        {"LayoutH23_TAKUTI13_Hyojun", "COLDATA115", 115},
        {"LayoutH23_TAKUTI14_Kijun", "[指定基準地からの検討][⑦内訳][標準化補正][詳細項目12][コード]", 58},
        {"LayoutH23_TAKUTI14_Kijun", "[指定基準地からの検討][⑦内訳][標準化補正][詳細項目12][率]", 60},
        {"LayoutH23_TAKUTI14_Kijun", "[指定基準地からの検討][⑦内訳][地域要因の比較][詳細項目12][コード]", 99},
        {"LayoutH23_TAKUTI14_Kijun", "[指定基準地からの検討][⑦内訳][地域要因の比較][詳細項目12][率]", 101},
        {"LayoutH23_TAKUTI14_Kijun", "[指定基準地からの検討][⑦内訳][標準化補正][交通・接近]", 20},
        {"LayoutH23_TAKUTI31_Kijun", "[非試算理由][行1]", 10},
        {"LayoutH23_TAKUTI31_Hyojun", "[非試算理由][行1]", 10},
        {"LayoutH23_TAKUTI31_Kijun", "[不適用理由][行1]", 13},
        {"LayoutH23_TAKUTI31_Hyojun", "[不適用理由][行1]", 0},
        {"LayoutH23_TAKUTI31_Hyojun", "[非適用理由][行1]", 13},
        {"LayoutH23_TAKUTI32_Hyojun", "[原価法][⑮有効宅地化率で除した価格][価格]", 0},
        {"LayoutH23_TAKUTI32_Kijun", "[原価法][⑮有効宅地化率で除した価格][価格]", 29},
        {"LayoutH23_TAKUTI32_Hyojun", "[原価法][で除した価格][価格]", 29},
        {"LayoutH23_TAKUTI32_Kijun", "[原価法][内訳][地域要因の比較][街路]", 51},
        {"LayoutH23_TAKUTI32_Hyojun", "[原価法][内訳][地域要因の比較][街路]", 0},
        {"LayoutH23_TAKUTI32_Hyojun", "[原価法][内訳][地域要因][詳細項目1][ｺｰﾄﾞ]", 56},
        {"LayoutH23_TAKUTI32_Kijun", "[原価法][⑯地域要因の比較][地域要因の比較]", 31},
        {"LayoutH23_TAKUTI32_Hyojun", "[原価法][⑯地域要因の比較][地域要因の比較]", 31},
        {"LayoutH23_TAKUTI32_Kijun", "[原価法][⑯地域要因の比較][スラッシュフラグ]", 30},
        {"LayoutH23_TAKUTI32_Hyojun", "[原価法][⑯地域要因の比較][スラッシュフラグ]", 30},
        {"LayoutH23_TAKUTI4_Kijun", "[総収益算定内訳][⑰その他の収入に係る保証金等の運用益（空室損失考慮後）][その他収入に係る保証金等の合計]", 126},
        {"LayoutH23_TAKUTI4_Kijun", "[総収益算定内訳][⑰その他の収入に係る保証金等の運用益（空室損失考慮後）][その他収入に係る保証金等の合計額]", 0},
        {"LayoutH23_TAKUTI4_Hyojun", "[総収益算定内訳][⑰その他の収入に係る保証金等の運用益（空室損失考慮後）][その他収入に係る保証金等の合計]", 0},
        {"LayoutH23_TAKUTI4_Hyojun", "[総収益算定内訳][⑰その他の収入に係る保証金等の運用益（空室損失考慮後）][その他収入に係る保証金等の合計額]", 126},
        {"LayoutH23_TAKUTI4_Kijun", "[㎡当たり算出根拠][事例ｂ][市区町村コード][市区町村コード]", 147},
        {"LayoutH23_TAKUTI4_Kijun", "COLDATA175", 175},
        {"LayoutH23_TAKUTI5_Kijun", "[土地の収益価格][収益価格]", 55},
        {"LayoutH23_TAKUTI5_Hyojun", "[土地の収益価格][収益価格]", 55},
        {"LayoutH23_TAKUTI5_Kijun", "[基準地番号][連番]", 6},
        {"LayoutH23_TAKUTI5_Hyojun", "[基準地番号][連番]", 0},
        {"LayoutH23_TAKUTI20_Kijun", "[比準価格算定][⑱個別的要因の比較][詳細項目3][率]", 23},
        {"LayoutH23_TAKUTI20_Kijun", "[比準価格算定][⑱個別的要因の比較][詳細項目7][コード]", 33},
        {"LayoutH23_TAKUTI20_Kijun", "[標準地番号][連番]", 0},
        {"LayoutH23_TAKUTI20_Hyojun", "[標準地番号][連番]", 6},
        {"LayoutH23_TAKUTI20_Hyojun", "[基準地番号][連番]", 0},
        {"LayoutH23_TAKUTI2A_2E_CaseE_None", "[比準価格算定][事例ｅ][①取引事例番号][取引事例番号1]", 9},
        {"LayoutH23_TAKUTI2A_2E_CaseE_None", "[比準価格算定][事例ｅ][エ地域要因の内訳][詳細項目12][率]", 141},
        {"LayoutH23_TAKUTI2A_2E_CaseE_None", "[比準価格算定][事例ｂ][①取引事例番号][取引事例番号1]", 0},
        {"LayoutH23_TAKUTI2A_2E_CaseB_None", "[比準価格算定][事例ｂ][⑰標準価格]", 55},
        {"LayoutH23_TAKUTI2A_2E_CaseB_None", "COLDATA141", 141},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.builder << " " << c.key);
        // The helper returns a list, so a key that reached two columns would fail as well as one
        // that reached none. Width does not matter to a look-up: column 30 of the Hyojun TAKUTI32
        // is named with half-width ｽﾗｯｼｭﾌﾗｸﾞ, yet the full-width key finds it.
        EXPECT_EQ(test::columnsStoredBy(*built(c.builder), u(c.key)),
                  c.column ? std::vector<qint32>{c.column} : std::vector<qint32>{});
    }
}

TEST(BuildingLandLayouts, PaddedSignedAndCodeListColumnsAsStated) {
    // The three lists are complete: a column not listed must lack the property. The loop below
    // collects column numbers upwards and vectors compare in order, so a list out of order fails
    // too.
    struct Case {
        const char* builder;
        std::vector<qint32> padded;
        std::vector<qint32> signedColumns;
        std::vector<qint32> withCodeList;
    };
    const std::vector<qint32> head = {2, 3, 5, 7, 8};
    // Takes every third column from the first to the last, both included: every3(28, 61) gives 28,
    // 31 and so on up to 61, twelve columns for the twelve detail items.
    const auto every3 = test::everyThird;
    const auto join = test::joined;
    // The later numbers follow the repeated runs of 14 columns: 37, 51, 65, 79, 93 for the five
    // bands, and 132, 146, 160 with 133, 147, 161 and 140, 154, 168 for the three cases. Moving a
    // run's start shifts its whole group.
    const std::vector<qint32> takuti4Padded = {2,  3,  5,  7,  8,   11,  15,  16,  17,  19,  26,  37,  51,
                                               65, 79, 93, 132, 133, 140, 146, 147, 154, 160, 161, 168};
    // Each of these also stands in the padded list above, as a code list requires padding.
    const std::vector<qint32> takuti4Codes = {5, 11, 15, 16, 17, 19, 26, 37, 51, 65, 79, 93};
    // A detail item takes three columns and its rate is the third. The items starting at 26 and 67
    // therefore have signed rates from 28 to 61 and from 69 to 102.
    const std::vector<qint32> takuti13Signed =
        join({columns({{20, 25}}), every3(28, 61), columns({{62, 66}}), every3(69, 102), {111, 112}});
    // The code is the first column of each detail item, so its numbers lie two below the signed
    // rates: 26 to 59 and 67 to 100.
    const std::vector<qint32> takuti13Padded = join({head, {9, 10, 12, 17}, every3(26, 59), every3(67, 100), {103, 105, 106, 108}});
    // clang-format off
    const Case cases[] = {
        {"LayoutH23_TAKUTI12_Kijun", head, {}, {5}},
        {"LayoutH23_TAKUTI13_Kijun", takuti13Padded, takuti13Signed, join({{5}, every3(26, 59), every3(67, 100)})},
        {"LayoutH23_TAKUTI13_Hyojun", takuti13Padded, takuti13Signed, join({{5}, every3(26, 59), every3(67, 100)})},
        {"LayoutH23_TAKUTI14_Kijun", join({head, {9, 11}, every3(25, 58), every3(66, 99)}),
         join({columns({{19, 24}}), every3(27, 60), columns({{61, 65}}), every3(68, 101)}),
         join({{5, 11}, every3(25, 58), every3(66, 99)})},
        {"LayoutH23_TAKUTI31_Kijun", head, {}, {5}},
        {"LayoutH23_TAKUTI31_Hyojun", join({head, {9}}), {}, {5}},
        {"LayoutH23_TAKUTI32_Kijun", join({head, {13, 14, 30}, every3(56, 89)}),
         join({{36, 38, 40, 42, 43, 45, 47, 49, 50}, columns({{51, 55}}), every3(58, 91)}), join({{5}, every3(56, 89)})},
        {"LayoutH23_TAKUTI4_Kijun", takuti4Padded, {}, takuti4Codes},
        {"LayoutH23_TAKUTI4_Hyojun", takuti4Padded, {}, takuti4Codes},
        {"LayoutH23_TAKUTI5_Kijun", head, {26, 49, 51, 52, 53}, {5}},
        {"LayoutH23_TAKUTI20_Kijun", join({head, every3(15, 33)}), join({columns({{9, 14}}), every3(17, 35)}),
         join({{5}, every3(15, 33)})},
        {"LayoutH23_TAKUTI2A_2E_CaseB_None",
         join({head, {11, 12, 20, 21, 22, 24, 25, 26, 27, 29, 31, 35, 36, 37, 38, 41, 49, 53}, every3(65, 98), every3(106, 139)}),
         join({columns({{58, 64}}), every3(67, 100), columns({{101, 105}}), every3(108, 141)}),
         join({{5, 20, 21, 22, 24, 25, 26, 27, 29, 31, 35, 36, 37, 38, 41}, every3(65, 98), every3(106, 139)})},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builder);
        const auto obj = built(c.builder);
        std::vector<qint32> padded, signedColumns, withCodeList;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            const ColDef& col = obj->columnDef(k);
            if (col.ZeroPadCode)
                padded.push_back(k);
            // Text columns have SignMode 2, so testing for 1 picks signed numbers only.
            if (col.SignMode == 1)
                signedColumns.push_back(k);
            if (col.NaviNo != 0)
                withCodeList.push_back(k);
        }
        EXPECT_EQ(padded, c.padded);
        EXPECT_EQ(signedColumns, c.signedColumns);
        EXPECT_EQ(withCodeList, c.withCodeList);
    }
}

// The cells the layouts' descriptions single out.
TEST(BuildingLandLayouts, StatedCellsAndRepeatedShortNames) {
    // A text cell states its length and leaves the maximum blank; a numeric cell states its
    // maximum and has length 0. Several rows stand in pairs to pin a difference between layouts,
    // such as column 39 of the main record with length 64 for Kijun and 44 for Hyojun.
    struct Cell {
        const char* builder;
        qint32 column;
        const char* type;
        qint32 length;
        const char* max;
        qint32 naviNo;
        bool padded;
    };
    // clang-format off
    const Cell cells[] = {
        {"LayoutH23_TAKUTI11_Kijun", 86, "String", 16, "", 0, false},
        {"LayoutH23_TAKUTI11_Hyojun", 91, "String", 2, "", 19, true},
        {"LayoutH23_TAKUTI11_Hyojun", 92, "String", 16, "", 0, false},
        {"LayoutH23_TAKUTI11_Kijun", 10, "String", 2, "", 0, true},
        {"LayoutH23_TAKUTI11_Kijun", 5, "String", 2, "", 3, true},
        {"LayoutH23_TAKUTI11_Kijun", 39, "String", 64, "", 0, false},
        {"LayoutH23_TAKUTI11_Hyojun", 39, "String", 44, "", 0, false},
        {"LayoutH23_TAKUTI11_Kijun", 33, "Currency", 0, "99.9", 0, false},
        {"LayoutH23_TAKUTI11_Kijun", 74, "Currency", 0, "999.9", 0, false},
        {"LayoutH23_TAKUTI11_Hyojun", 76, "Currency", 0, "999.9", 0, false},
        {"LayoutH23_TAKUTI11_Kijun", 21, "Long", 0, "99999999", 0, false},
        {"LayoutH23_TAKUTI11_Kijun", 92, "String", 200, "", 0, false},
        {"LayoutH23_TAKUTI11_Hyojun", 102, "String", 54, "", 0, false},
        {"LayoutH23_TAKUTI12_Kijun", 16, "String", 106, "", 0, false},
        {"LayoutH23_TAKUTI13_Kijun", 113, "String", 124, "", 0, false},
        {"LayoutH23_TAKUTI13_Hyojun", 115, "String", 136, "", 0, false},
        {"LayoutH23_TAKUTI13_Kijun", 12, "String", 2, "", 0, true},
        {"LayoutH23_TAKUTI13_Kijun", 108, "String", 2, "", 0, true},
        {"LayoutH23_TAKUTI14_Kijun", 16, "String", 1, "", 0, false},
        {"LayoutH23_TAKUTI31_Kijun", 9, "String", 1, "", 0, false},
        {"LayoutH23_TAKUTI31_Hyojun", 9, "String", 1, "", 0, true},
        {"LayoutH23_TAKUTI31_Hyojun", 15, "String", 100, "", 0, false},
        {"LayoutH23_TAKUTI32_Kijun", 12, "Long", 0, "999999", 0, false},
        {"LayoutH23_TAKUTI32_Kijun", 36, "Currency", 0, "99.99", 0, false},
        {"LayoutH23_TAKUTI4_Kijun", 114, "Integer", 0, "99999999", 0, false},
        {"LayoutH23_TAKUTI4_Kijun", 104, "Currency", 0, "99999999999", 0, false},
        {"LayoutH23_TAKUTI4_Kijun", 105, "Currency", 0, "9999999999999", 0, false},
        {"LayoutH23_TAKUTI4_Kijun", 109, "Currency", 0, "999999999.99", 0, false},
        {"LayoutH23_TAKUTI5_Kijun", 53, "Long", 0, "999999999", 0, false},
        {"LayoutH23_TAKUTI5_Kijun", 56, "Currency", 0, "999999999", 0, false},
        {"LayoutH23_TAKUTI5_Kijun", 36, "Currency", 0, "9.9999", 0, false},
        {"LayoutH23_TAKUTI20_Kijun", 36, "Currency", 0, "999.9", 0, false},
        {"LayoutH23_TAKUTI20_Kijun", 40, "String", 126, "", 0, false},
        {"LayoutH23_TAKUTI20_Kijun", 41, "Long", 0, "999999999", 0, false},
        {"LayoutH23_TAKUTI2A_2E_CaseB_None", 58, "Currency", 0, "99.99", 0, false},
    };
    // clang-format on
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << c.builder << " column " << c.column);
        const auto obj = built(c.builder);
        const ColDef& col = obj->columnDef(c.column);
        EXPECT_EQ(col.FieldType, QLatin1String(c.type));
        EXPECT_EQ(col.Length, c.length);
        EXPECT_EQ(col.MaxValue, QLatin1String(c.max));
        EXPECT_EQ(col.NaviNo, c.naviNo);
        EXPECT_EQ(col.ZeroPadCode, c.padded);
    }

    // Short names need not be unique in a layout; only the long names tell the columns apart.
    // TAKUTI13 has ｺｰﾄﾞ 24 times because two groups of twelve detail items each repeat it, while
    // TAKUTI32 has one such group and 12.
    struct Repeated {
        const char* builder;
        const char* colName;
        qint32 times;
    };
    // clang-format off
    const Repeated repeated[] = {
        {"LayoutH23_TAKUTI11_Kijun", "種", 3}, {"LayoutH23_TAKUTI11_Kijun", "高度区分", 3}, {"LayoutH23_TAKUTI11_Kijun", "高度", 3},
        {"LayoutH23_TAKUTI11_Hyojun", "種", 4}, {"LayoutH23_TAKUTI11_Hyojun", "高度区分", 4}, {"LayoutH23_TAKUTI11_Hyojun", "高度", 4},
        {"LayoutH23_TAKUTI12_Kijun", "行1", 2}, {"LayoutH23_TAKUTI12_Hyojun", "行4", 2},
        {"LayoutH23_TAKUTI13_Kijun", "ｺｰﾄﾞ", 24}, {"LayoutH23_TAKUTI13_Kijun", "文言", 24}, {"LayoutH23_TAKUTI13_Kijun", "率", 24},
        {"LayoutH23_TAKUTI13_Kijun", "市区町村コード", 3}, {"LayoutH23_TAKUTI13_Kijun", "連番", 3},
        {"LayoutH23_TAKUTI14_Kijun", "コード", 24}, {"LayoutH23_TAKUTI14_Kijun", "文言", 24}, {"LayoutH23_TAKUTI14_Kijun", "率", 24},
        {"LayoutH23_TAKUTI31_Hyojun", "行3", 2},
        {"LayoutH23_TAKUTI32_Kijun", "ｺｰﾄﾞ", 12}, {"LayoutH23_TAKUTI32_Kijun", "月率変動率", 3}, {"LayoutH23_TAKUTI32_Kijun", "補正率3", 2},
        {"LayoutH23_TAKUTI4_Kijun", "県コード", 4}, {"LayoutH23_TAKUTI4_Kijun", "①用途", 6}, {"LayoutH23_TAKUTI4_Kijun", "単価", 2},
        {"LayoutH23_TAKUTI5_Kijun", "率", 3}, {"LayoutH23_TAKUTI5_Kijun", "税額", 2},
        {"LayoutH23_TAKUTI20_Kijun", "コード", 7}, {"LayoutH23_TAKUTI20_Kijun", "率", 7},
        {"LayoutH23_TAKUTI2A_2E_CaseB_None", "ｺｰﾄﾞ", 24}, {"LayoutH23_TAKUTI2A_2E_CaseE_None", "スラッシュフラグ", 2},
        {"LayoutH23_TAKUTI2A_2E_CaseE_None", "交通・接近", 2},
    };
    // clang-format on
    for (const Repeated& r : repeated) {
        const auto obj = built(r.builder);
        qint32 times = 0;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k)
            times += obj->ColName(k) == u(r.colName);
        EXPECT_EQ(times, r.times) << r.builder << " " << r.colName;
    }
    // Half-width and full-width spellings are kept as written.
    const auto takuti4 = built("LayoutH23_TAKUTI4_Kijun");
    // One layout can hold both spellings: column 133 is half-width here and column 3 is
    // full-width.
    EXPECT_EQ(takuti4->ColName(133), u("市区町村ｺｰﾄﾞ"));
    EXPECT_EQ(takuti4->ColName(3), u("市区町村コード"));
    EXPECT_EQ(takuti4->ColName(118), u("空室率A"));
    EXPECT_EQ(built("LayoutH23_TAKUTI32_Hyojun")->ColName(30), u("ｽﾗｯｼｭﾌﾗｸﾞ"));
    EXPECT_EQ(built("LayoutH23_TAKUTI32_Kijun")->ColName(30), u("スラッシュフラグ"));
    EXPECT_EQ(built("LayoutH23_TAKUTI32_Hyojun")->ColName(19), u("⑥素地補正後価格"));
    EXPECT_EQ(built("LayoutH23_TAKUTI14_Kijun")->ColName(20), u("交通･接近"));
}

// The standard-land main record has nine columns more; the rest correspond row by row.
TEST(BuildingLandLayouts, MainRecordsCorrespondRowByRow) {
    // A block of consecutive columns that match one to one, given by its first column on each
    // side. The offset grows where the standard-land record has extra columns: Kijun 58 pairs with
    // Hyojun 59, 85 with 90, 87 with 93 and 90 with 99.
    struct Run {
        qint32 kijun;
        qint32 hyojun;
        qint32 count;
    };
    const Run runs[] = {{1, 1, 57}, {58, 59, 27}, {85, 90, 2}, {87, 93, 3}, {90, 99, 4}};
    const auto kijun = built("LayoutH23_TAKUTI11_Kijun");
    const auto hyojun = built("LayoutH23_TAKUTI11_Hyojun");
    // These are the columns the runs skip on the Hyojun side. Inserting a column there means
    // changing both this list and the starts of the later runs.
    const qint32 onlyStandard[] = {58, 86, 87, 88, 89, 92, 96, 97, 98};
    qint32 paired = 0;
    for (const Run& r : runs) {
        for (qint32 i = 0; i < r.count; ++i, ++paired) {
            const ColDef& a = kijun->columnDef(r.kijun + i);
            const ColDef& b = hyojun->columnDef(r.hyojun + i);
            SCOPED_TRACE(testing::Message() << "columns " << r.kijun + i << " / " << r.hyojun + i);
            EXPECT_EQ(a.FieldType, b.FieldType);
            EXPECT_EQ(a.SignMode, b.SignMode);
            EXPECT_EQ(a.MaxValue, b.MaxValue);
            EXPECT_EQ(a.SmallNum, b.SmallNum);
            // Kijun column 86 is free text of length 16, while its partner, column 91, is a padded
            // two-character code with a code list. Length, code list and padding are therefore
            // left out for this pair, but type, sign and range must still agree.
            const bool otherDistricts2 = r.kijun + i == 86;
            const bool surroundings = r.kijun + i == 39;
            if (!otherDistricts2) {
                EXPECT_EQ(a.NaviNo, b.NaviNo);
                EXPECT_EQ(a.ZeroPadCode, b.ZeroPadCode);
                if (!surroundings) {
                    EXPECT_EQ(a.Length, b.Length);
                }
            }
        }
    }
    // The totals show that no column was forgotten: 57 + 27 + 2 + 3 + 4 = 93 pairs, and the nine
    // extra columns bring it to 102. The cast keeps the sum signed like DataCnt().
    EXPECT_EQ(paired + qint32(std::size(onlyStandard)), hyojun->DataCnt());
    EXPECT_EQ(paired, kijun->DataCnt());
    // The basis word in columns 2 to 57.
    for (qint32 k = 2; k <= 57; ++k) {
        // Rewrites the benchmark-land name into the standard-land one and expects equality. The
        // search texts include their brackets, so "[基準地]" does not touch "[基準地番号]", and a level
        // that changes in only part of its text needs its own entry. Column 57 is the last one
        // before the first inserted column.
        QString a = kijun->LongName(k);
        a.replace(u("[基準地番号]"), u("[標準地番号]"))
            .replace(u("[前年基準地番号]"), u("[前年標準地番号]"))
            .replace(u("[基準地]"), u("[標準地]"))
            .replace(u("[所在及び地番]"), u("[所在地番]"))
            .replace(u("[④敷地の利用の現況]"), u("[④敷地利用の現況]"))
            .replace(u("[⑤周辺の土地の利用の状況]"), u("[⑤周辺の利用状況]"))
            .replace(u("[1㎡当たり評価格]"), u("[1㎡当たりの価格]"));
        EXPECT_EQ(a, hyojun->LongName(k)) << k;
    }
    // The benchmark land's own restrictions carry the level "[その他]" that the standard land's lack.
    for (qint32 k = 61; k <= 68; ++k) {
        // These columns lie in the run with offset 1, so Kijun 61 is compared with Hyojun 62 and
        // Kijun 68 with Hyojun 69.
        QString a = kijun->LongName(k);
        a.replace(u("[基準地]"), u("[標準地]")).replace(u("[⑨法令上の規制等][その他]"), u("[⑨法令上の規制等]"));
        EXPECT_EQ(a, hyojun->LongName(k + 1)) << k;
    }
    // FieldName returns an empty string for an unknown long name, so this shows that the Kijun
    // layout has none of the nine extra names.
    for (qint32 k : onlyStandard)
        EXPECT_EQ(kijun->FieldName(hyojun->LongName(k)), QString()) << k;
}

// Every row and basis of the second generation that names these layouts builds them, under the
// file name with its own basis letter only.
TEST(BuildingLandLayouts, InitClassBuildsThemForEveryBasisOfTheirFileNames) {
    // The basis decides twice: whether it is odd or even selects the Kijun or the Hyojun layout,
    // and for lettered files it also fixes the one letter that is accepted. A null hyojun means
    // that bases 2 and 4 must be refused whatever the letter is.
    struct Case {
        const char* fileName;
        const char* kijun;    // for bases 1 and 3
        const char* hyojun;   // for bases 2 and 4, or none
        bool lettered;        // "_c", "_k", "_l" by basis
    };
    // clang-format off
    const Case cases[] = {
        {"TAKUTI11", "LayoutH23_TAKUTI11_Kijun", "LayoutH23_TAKUTI11_Hyojun", true},
        {"TAKUTI12", "LayoutH23_TAKUTI12_Kijun", "LayoutH23_TAKUTI12_Hyojun", true},
        {"TAKUTI13", "LayoutH23_TAKUTI13_Kijun", "LayoutH23_TAKUTI13_Hyojun", true},
        {"TAKUTI14", "LayoutH23_TAKUTI14_Kijun", nullptr, true},
        {"TAKUTI20.TXT", "LayoutH23_TAKUTI20_Kijun", "LayoutH23_TAKUTI20_Hyojun", false},
        {"TAKUTI31.TXT", "LayoutH23_TAKUTI31_Kijun", "LayoutH23_TAKUTI31_Hyojun", false},
        {"TAKUTI32.TXT", "LayoutH23_TAKUTI32_Kijun", "LayoutH23_TAKUTI32_Hyojun", false},
        {"TAKUTI4.TXT", "LayoutH23_TAKUTI4_Kijun", "LayoutH23_TAKUTI4_Hyojun", false},
        {"TAKUTI5.TXT", "LayoutH23_TAKUTI5_Kijun", "LayoutH23_TAKUTI5_Hyojun", false},
    };
    // clang-format on
    const char letters[] = {'c', 'k', 'l', 'l'};
    for (const Case& c : cases) {
        for (qint32 basis = 1; basis <= 4; ++basis) {
            const char* builder = basis % 2 == 1 ? c.kijun : c.hyojun;
            for (char letter : {'c', 'k', 'l'}) {
                const QString name = c.lettered ? QStringLiteral("%1_%2.TXT").arg(QLatin1String(c.fileName)).arg(QLatin1Char(letter))
                                                : QString::fromLatin1(c.fileName);
                SCOPED_TRACE(testing::Message() << name.toStdString() << " basis " << basis);
                clsUniFmt2011 obj;
                // Under basis 2, TAKUTI13_k.TXT is accepted because letters[1] is 'k', and
                // TAKUTI13_c.TXT is refused. Names without a letter depend on the builder alone,
                // so they need one pass only and leave the letter loop below.
                const bool expected = builder && (!c.lettered || letters[basis - 1] == letter);
                // The name is given with a folder in front, and TextFileName() must return it
                // without one. The last argument must come back as StartColNo().
                ASSERT_EQ(obj.InitClass(basis, QStringLiteral("C:\\DATA\\") + name, 4), expected);
                if (!expected) {
                    EXPECT_EQ(obj.DataCnt(), 0);
                    continue;
                }
                const auto reference = built(builder);
                ASSERT_EQ(obj.DataCnt(), reference->DataCnt());
                for (qint32 k = 1; k <= obj.DataCnt(); ++k)
                    EXPECT_EQ(obj.LongName(k), reference->LongName(k));
                EXPECT_EQ(obj.TextFileName(), name);
                EXPECT_EQ(obj.StartColNo(), 4);
                if (!c.lettered)
                    break;
            }
        }
    }
    // A refused TAKUTI14 name keeps the layout loaded before it.
    clsUniFmt2011 obj;
    // The basis has to be 4 here, as TAKUTI14 has no layout for it with any of the letters. The
    // 102 columns and the old file name afterwards show that a refused call changes nothing in an
    // object already loaded.
    ASSERT_TRUE(obj.InitClass(4, QStringLiteral("TAKUTI11_l.TXT")));
    for (const char* name : {"TAKUTI14_k.TXT", "TAKUTI14_l.TXT", "TAKUTI14_c.TXT"})
        EXPECT_FALSE(obj.InitClass(4, QString::fromLatin1(name))) << name;
    EXPECT_EQ(obj.DataCnt(), 102);
    EXPECT_EQ(obj.TextFileName(), QStringLiteral("TAKUTI11_l.TXT"));
    // No file name selects the case-letter variants.
    for (const char* name : {"TAKUTI2B.TXT", "TAKUTI2E.TXT"}) {
        clsUniFmt2011 fresh;
        // The return value is left unchecked. What matters is that neither variant's long names
        // can be found afterwards.
        fresh.InitClass(2, QString::fromLatin1(name));
        EXPECT_EQ(fresh.FieldName(u("[比準価格算定][事例ｂ][①取引事例番号][取引事例番号1]")), QString()) << name;
        EXPECT_EQ(fresh.FieldName(u("[比準価格算定][事例ｅ][①取引事例番号][取引事例番号1]")), QString()) << name;
    }
}

// A real line of each file, in the Japanese code page, read through its own layout: the version
// is "H22" only under basis 2 and only for a file with a count of its own.
TEST(BuildingLandLayouts, HandWrittenLinesReadWithTheirVersionByBasis) {
    // The result and the version are decided separately. The result is 0 when the number of fields
    // equals the layout's column count and -3 otherwise. "H22" needs basis 2 and one certain count
    // for the file, which may differ from the layout's: TAKUTI4 with 168 fields gives -3 and
    // "H22", while its full 175 fields give 0 and "H18".
    struct Case {
        const char* fileName;
        qint32 basis;
        qint32 fields;
        qint16 result;
        const char* formatVer;
    };
    // clang-format off
    const Case cases[] = {
        {"TAKUTI11_k.TXT", 2, 102, 0, "H22"},
        {"TAKUTI11_l.TXT", 4, 102, 0, "H18"},
        {"TAKUTI11_c.TXT", 1, 93, 0, "H18"},
        {"TAKUTI11_k.TXT", 2, 93, -3, "H18"},
        {"TAKUTI12_k.TXT", 2, 16, 0, "H22"},
        {"TAKUTI12_l.TXT", 3, 16, 0, "H18"},
        {"TAKUTI13_k.TXT", 2, 115, 0, "H18"},
        {"TAKUTI14_c.TXT", 1, 101, 0, "H18"},
        {"TAKUTI20.TXT", 2, 41, 0, "H18"},
        {"TAKUTI31.TXT", 2, 15, 0, "H18"},
        {"TAKUTI31.TXT", 2, 16, -3, "H18"},
        {"TAKUTI32.TXT", 2, 91, 0, "H22"},
        {"TAKUTI32.TXT", 4, 91, 0, "H18"},
        {"TAKUTI4.TXT", 2, 168, -3, "H22"},
        {"TAKUTI4.TXT", 2, 175, 0, "H18"},
        {"TAKUTI4.TXT", 1, 168, -3, "H18"},
        {"TAKUTI5.TXT", 2, 26, -3, "H22"},
        {"TAKUTI5.TXT", 2, 56, 0, "H18"},
    };
    // clang-format on
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " basis " << c.basis << ", " << c.fields << " fields");
        clsUniFmt2011 obj;
        ASSERT_TRUE(obj.InitClass(c.basis, QString::fromLatin1(c.fileName)));
        // Texts quoted, numbers bare, each field its column number; column 4 a Japanese name.
        QStringList fields;
        for (qint32 k = 1; k <= c.fields; ++k) {
            // The first test guards the second: one case writes 16 fields for the 15 columns of
            // TAKUTI31, and columnDef() must not be asked for a column past the end. Such surplus
            // fields are written as quoted text.
            const bool text = k > obj.DataCnt() || obj.columnDef(k).isText();
            // Only the last digit of the column number is used, so column 93 holds 3 and column
            // 100 holds 0.
            const QString value = k == 4 ? u("東町") : QString::number(k % 10);
            fields << (text ? QLatin1Char('"') + value + QLatin1Char('"') : value);
        }
        const QString path = dir.filePath(QString::fromLatin1(c.fileName));
        // The fields are joined with "|" and the line ends in CR LF. Encoding comes after joining,
        // so column 4 reaches the file as two-byte characters and its check below also covers the
        // decoding.
        test::writeFile(path, cp932::encode(fields.join(QLatin1Char('|'))) + "\r\n");
        ASSERT_TRUE(obj.FileReadOpenText(path));
        // The line has to be opened and read before the version or the data is asked for. The two
        // data checks run for the -3 cases as well, so a wrong field count must not keep the
        // fields from being stored.
        EXPECT_EQ(obj.FileReadEx(false), c.result);
        EXPECT_EQ(obj.FormatVer(), QString::fromLatin1(c.formatVer));
        EXPECT_EQ(obj.COLDATA(4), QVariant(u("東町")));
        EXPECT_EQ(obj.COLDATA(1).toDouble(), 1.0);
        // Several cases use the same file name, TAKUTI4.TXT three times, so the file is closed
        // before the next one overwrites it and before the temporary folder is removed.
        obj.FileCloseText();
    }
}

}  // namespace
