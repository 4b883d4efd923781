// The first generation's case-card layouts for benchmark land (JIREI10, JIREI20, JIREI31, JIREI32,
// JIREI41) and its building-land appraisal layouts (TAKUT111, TAKUT112, TAKUTI12, TAKUTI13,
// TAKUTI20): what InitClass builds for each file and basis, and what the layouts state of their
// columns.

#include "core/exchange/clsUniFmt.h"
#include "core/platform/text/Cp932.h"

#include "ExchangeTestSupport.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// The Japanese names in the tables are narrow literals, so they have to be decoded as UTF-8 before
// they are compared with what a layout holds. The places that use QLatin1String instead hold plain
// ASCII, such as type names and maximum values.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// first, first + step, … up to last.
std::vector<qint32> every(qint32 first, qint32 last, qint32 step = 3) {
    // Both ends are included when the step lands on the last one: every(38, 71) gives 38, 41 and
    // so on up to 71, twelve columns, and every(31, 35, 1) gives five. A first beyond last gives
    // an empty list. The step must be positive, or the loop below does not end as intended.
    std::vector<qint32> columns;
    for (qint32 k = first; k <= last; k += step)
        columns.push_back(k);
    return columns;
}

// The parts are put one after another with no sorting and no removal of duplicates. The tests
// compare the result with columns gathered in ascending order, so the parts have to be passed in
// ascending order and must not overlap.
std::vector<qint32> join(std::initializer_list<std::vector<qint32>> parts) {
    std::vector<qint32> columns;
    for (const auto& part : parts)
        columns.insert(columns.end(), part.begin(), part.end());
    return columns;
}

// An object holding the layout InitClass builds for the file and basis.
std::unique_ptr<clsUniFmt> loaded(const char* fileName, qint32 basis) {
    auto obj = std::make_unique<clsUniFmt>();
    // An ASSERT cannot be used here because it returns without a value and this function returns a
    // pointer. A refused layout is therefore recorded as a failure and the caller still goes on
    // with the object, so later failures of the same row may only follow from this one.
    EXPECT_TRUE(obj->InitClass(basis, QString::fromLatin1(fileName))) << fileName << " " << basis;
    return obj;
}

TEST(LayoutsH18CaseCardAndBuildingLand, InitClassBuildsEachFileAndBasisOverWhateverWasThere) {
    // The paths mix folders, upper and lower case, so the rows also state that the layout is
    // picked by the bare file name without regard to case. Rows with a column count of 0 pair a
    // file with a basis it has no layout for: TAKUTI13 with 2, TAKUTI20 with 0 and TAKUT111 with
    // 3.
    struct Case {
        const char* path;
        qint32 basis;
        qint32 columns;  // 0: refused
        const char* lastColumn;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\DATA\\JIREI10.TXT", 1, 185, "その他特記事項"},
        {"jirei20.txt", 1, 148, "その他特記事項"},
        {"Jirei20.Txt", 2, 143, "その他特記事項"},
        {"D:\\x\\jirei31.txt", 1, 124, "防火地域"},
        {"JIREI32.TXT", 1, 136, "経費率"},
        {"JIREI32.TXT", 2, 136, "経費率"},
        {"JIREI41.TXT", 1, 126, "標準化補正率"},
        {"jirei41.txt", 2, 126, "標準化補正率"},
        {"TAKUT111.TXT", 1, 94, "最有効使用判定"},
        {"takut111.txt", 2, 101, "最有効使用判定"},
        {"TAKUT112.TXT", 1, 15, "行7"},
        {"TAKUT112.TXT", 2, 15, "行7"},
        {"TAKUTI12.TXT", 1, 114, "個別要因"},
        {"TAKUTI12.TXT", 2, 114, "個別的要因"},
        {"C:\\a\\takuti13.txt", 1, 101, "率"},
        {"TAKUTI13.TXT", 2, 0, ""},
        {"TAKUTI20.TXT", 1, 41, "比準価格"},
        {"takuti20.txt", 2, 41, "比準価格"},
        {"TAKUTI20.TXT", 0, 0, ""},
        {"TAKUT111.TXT", 3, 0, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The trace adds the row to each failure message below it; without it a failed check in
        // the loop would not tell which file and basis it belongs to.
        SCOPED_TRACE(testing::Message() << c.path << " " << c.basis);
        clsUniFmt obj;
        // JIREI10 under basis 2 has 186 columns, more than any row of the table, so columns left
        // over from it would show up past the end of the new layout. The start column 4 differs
        // from the 3 expected later for the same reason. ASSERT is used because the rest of the
        // row means nothing without this first layout.
        ASSERT_TRUE(obj.InitClass(2, QStringLiteral("JIREI10.TXT"), 4));  // a longer layout first
        // A value in column 1 lets the validity check at the end of the row tell a cleared object
        // from one that kept its data.
        obj.setCOLDATA(1, QStringLiteral("earlier"));
        EXPECT_EQ(obj.InitClass(c.basis, QString::fromUtf8(c.path)), c.columns != 0);
        // A refused call must leave the earlier layout whole: still 186 columns, the earlier file
        // name and start column 4, not a half-built or emptied object.
        if (c.columns == 0) {
            EXPECT_EQ(obj.DataCnt(), 186);
            EXPECT_EQ(obj.TextFileName(), QStringLiteral("JIREI10.TXT"));
            EXPECT_EQ(obj.StartColNo(), 4);
            continue;
        }
        EXPECT_EQ(obj.DataCnt(), c.columns);
        // The second call passes no start column, so this expects the default of 3 and not the 4
        // given to the earlier layout.
        EXPECT_EQ(obj.StartColNo(), 3);
        EXPECT_EQ(obj.ColName(c.columns), text(c.lastColumn));
        // The field name one past the end must be unknown. For TAKUT112 with 15 columns this asks
        // for COLDATA16, which would still answer if the tail of the 186 earlier columns had
        // survived.
        EXPECT_EQ(obj.FieldName(QStringLiteral("COLDATA%1").arg(c.columns + 1)), QString());
        // Columns are numbered from 1. Each of them must come out with no value and not marked as
        // changed, although column 1 was set before the second InitClass.
        for (qint32 k = 1; k <= c.columns; ++k) {
            EXPECT_FALSE(obj.COLDATA(k).isValid()) << k;
            EXPECT_FALSE(obj.columnDef(k).Dirty) << k;
        }
    }
}

// How many columns of each type, which columns are padded codes or signed, as the layouts state.
TEST(LayoutsH18CaseCardAndBuildingLand, TypesPaddingCodeListsAndSignsAsStated) {
    struct Case {
        const char* fileName;
        qint32 basis;
        // The four counts of a row add up to the layout's column count in the first test, for
        // example 112 + 16 + 15 + 42 = 185 for JIREI10, so there is no room for a fifth type.
        // Changing the type of one column means moving one from one count to another.
        qint32 strings, integers, longs, currencies;
        // The numbers of a row depend on each other: padded equals withCodeList less the size of
        // listedUnpadded plus the size of paddedWithoutList. For JIREI10 that is 58 - 2 + 8 = 64,
        // and for TAKUTI12 under basis 1 it is 25 - 24 + 8 = 9. A layout change that touches
        // padding or code lists usually needs several of them updated together.
        qint32 padded;
        qint32 withCodeList;
        std::vector<qint32> paddedWithoutList;
        std::vector<qint32> listedUnpadded;
        std::vector<qint32> signedColumns;
    };
    // One list serves both bases of JIREI20 because its highest column is 71, below column 86
    // where the two layouts part. Column 30 is left out on purpose of the list: the writing test
    // expects a negative number to be refused there and accepted in 31.
    const std::vector<qint32> jirei20Signed = join({{29}, every(31, 35, 1), every(38, 71)});
    // The runs with step 3 are the signed rates of three-column groups, the others are unbroken
    // runs of signed columns. Together they give 6 + 12 + 5 + 12 + 2 = 37 columns, in the
    // ascending order the comparison needs.
    const std::vector<qint32> takuti12Signed =
        join({every(20, 25, 1), every(28, 61), every(62, 66, 1), every(69, 102), {110, 111}});
    // These are the code columns of the same groups, each two before its signed rate: 26 goes with
    // 28, and 100 with 102. They have a code list under both bases but are padded only under basis
    // 2, so the list is expected as unpadded in the basis 1 row alone.
    const std::vector<qint32> takuti12Codes = join({every(26, 59), every(67, 100)});
    // clang-format off
    const Case cases[] = {
        {"JIREI10.TXT", 1, 112, 16, 15, 42, 64, 58, {3, 4, 5, 6, 44, 92, 96, 160}, {37, 38},
         join({{43}, every(47, 52, 1), every(55, 88)})},
        {"JIREI20.TXT", 1, 96, 7, 15, 30, 65, 59, {3, 4, 5, 6, 75, 79}, {}, jirei20Signed},
        {"JIREI20.TXT", 2, 93, 6, 15, 29, 62, 56, {3, 4, 5, 6, 75, 79}, {}, jirei20Signed},
        {"JIREI31.TXT", 1, 81, 16, 11, 16, 51, 45, {3, 4, 5, 6, 31, 35}, {}, {}},
        {"JIREI32.TXT", 1, 17, 18, 10, 91, 4, 0, {3, 4, 5, 6}, {}, {136}},
        {"JIREI32.TXT", 2, 17, 18, 10, 91, 4, 0, {3, 4, 5, 6}, {}, {136}},
        {"JIREI41.TXT", 1, 48, 6, 16, 56, 13, 8, {3, 4, 5, 6, 24}, {}, {126}},
        {"JIREI41.TXT", 2, 48, 6, 16, 56, 13, 8, {3, 4, 5, 6, 24}, {}, {126}},
        {"TAKUT111.TXT", 1, 53, 21, 11, 9, 10, 28, {2, 3, 7, 8, 10, 12, 13},
         {33, 37, 41, 42, 44, 45, 46, 47, 48, 49, 50, 53, 54, 55, 58, 59, 60, 63, 66, 78, 83, 84, 85, 86, 89}, {}},
        {"TAKUT111.TXT", 2, 58, 26, 10, 7, 40, 33, {2, 3, 7, 8, 10, 12, 13}, {}, {}},
        {"TAKUT112.TXT", 1, 13, 2, 0, 0, 5, 1, {2, 3, 7, 8}, {}, {}},
        {"TAKUT112.TXT", 2, 13, 2, 0, 0, 5, 1, {2, 3, 7, 8}, {}, {}},
        {"TAKUTI12.TXT", 1, 66, 4, 4, 40, 9, 25, {2, 3, 7, 8, 10, 12, 105, 107}, takuti12Codes, takuti12Signed},
        {"TAKUTI12.TXT", 2, 66, 4, 4, 40, 36, 25, {2, 3, 7, 8, 9, 10, 12, 17, 103, 105, 107}, {}, takuti12Signed},
        {"TAKUTI13.TXT", 1, 58, 3, 2, 38, 7, 25, {2, 3, 7, 8, 9, 11}, join({every(25, 58), every(66, 99)}),
         join({every(19, 24, 1), every(27, 60), every(61, 65, 1), every(68, 101)})},
        {"TAKUTI20.TXT", 1, 24, 2, 1, 14, 5, 8, {2, 3, 7, 8}, every(15, 33),
         join({every(9, 14, 1), every(17, 35)})},
        {"TAKUTI20.TXT", 2, 24, 2, 1, 14, 12, 8, {2, 3, 7, 8}, {}, join({every(9, 14, 1), every(17, 35)})},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " " << c.basis);
        const auto obj = loaded(c.fileName, c.basis);
        std::map<QString, qint32> types;
        qint32 padded = 0, withCodeList = 0;
        std::vector<qint32> paddedWithoutList, listedUnpadded, signedColumns;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            const ColDef& col = obj->columnDef(k);
            // The map creates a missing type with a count of 0. The lookups after the loop rely on
            // that too: TAKUT112 has no Long and no Currency column, and asking for them gives the
            // expected 0.
            ++types[col.FieldType];
            padded += col.ZeroPadCode;
            // The comparison counts as 0 or 1. A NaviNo of 0 stands for a column without a code
            // list throughout this test.
            withCodeList += col.NaviNo != 0;
            if (col.ZeroPadCode && col.NaviNo == 0)
                paddedWithoutList.push_back(k);
            if (!col.ZeroPadCode && col.NaviNo != 0)
                listedUnpadded.push_back(k);
            // Only mode 1 is gathered as signed; a column with another mode is left out of the
            // list.
            if (col.SignMode == 1)
                signedColumns.push_back(k);
        }
        EXPECT_EQ(types[QStringLiteral("String")], c.strings);
        EXPECT_EQ(types[QStringLiteral("Integer")], c.integers);
        EXPECT_EQ(types[QStringLiteral("Long")], c.longs);
        EXPECT_EQ(types[QStringLiteral("Currency")], c.currencies);
        EXPECT_EQ(padded, c.padded);
        EXPECT_EQ(withCodeList, c.withCodeList);
        EXPECT_EQ(paddedWithoutList, c.paddedWithoutList);
        EXPECT_EQ(listedUnpadded, c.listedUnpadded);
        EXPECT_EQ(signedColumns, c.signedColumns);
    }
}

// Keys the layouts name, found (or not) by the long-name lookup that folds widths on both sides.
TEST(LayoutsH18CaseCardAndBuildingLand, StatedLookUpsFindTheirColumns) {
    // The rows pin both hits and misses. Width is folded, so TEL finds the column under either
    // basis though one layout writes it full width. Spelling is not: in JIREI41 the key ending in
    // ｺｰﾄ finds column 28, while the one with the voiced mark finds nothing. Bare short names such
    // as 区分 or 率 find nothing either.
    struct Case {
        const char* fileName;
        qint32 basis;
        const char* key;
        // A field name is not certain to exist for each column number: COLDATA9 is expected to
        // find nothing in JIREI20 under basis 1 although that layout has 148 columns. COLDATA148
        // under basis 2 finds nothing because the layout ends at 143.
        qint32 column;  // 0: none
    };
    // clang-format off
    const Case cases[] = {
        {"JIREI10.TXT", 1, "[その他特記事項]", 185},
        {"JIREI10.TXT", 1, "[取引価格][その他特記事項]", 26},
        {"JIREI10.TXT", 1, "[標準化補正][標準化補正の内訳][交通・接近]", 48},
        {"JIREI10.TXT", 1, "[付近の標準地等][標準地番号][市区町村コード]", 92},
        {"JIREI10.TXT", 1, "区分", 0},
        {"JIREI10.TXT", 1, "COLDATA100", 100},
        {"JIREI20.TXT", 1, "[取引事例番号][取引事例番号1]", 1},
        {"JIREI20.TXT", 1, "[交通・接近条件][最寄り駅][路線名]", 97},
        {"JIREI20.TXT", 2, "[交通・接近条件][最寄り駅][路線名]", 92},
        {"JIREI20.TXT", 1, "[行政的条件][区域区分等][区域区分]", 112},
        {"JIREI20.TXT", 2, "[行政的条件][区域区分等][区域区分]", 107},
        {"JIREI20.TXT", 1, "[地域の特性]", 0},
        {"JIREI20.TXT", 2, "[地域の特性]", 86},
        {"JIREI20.TXT", 2, "[地域の特性の区分]", 0},
        {"JIREI20.TXT", 1, "[交通・接近条件][搬出方法]", 87},
        {"JIREI20.TXT", 2, "[交通・接近条件][搬出方法]", 0},
        {"JIREI20.TXT", 2, "[交通・接近条件][道路][方位]", 87},
        {"JIREI20.TXT", 1, "COLDATA9", 0},
        {"JIREI20.TXT", 2, "COLDATA148", 0},
        {"JIREI31.TXT", 1, "[付近の標準地等][標準地番号][市区町村コード]", 31},
        {"JIREI31.TXT", 1, "[付近の標準地等][基準地番号][市区町村ｺｰﾄﾞ]", 35},
        {"JIREI31.TXT", 1, "[（仮換地番号）][仮換地番号]", 12},
        {"JIREI31.TXT", 1, "方位", 0},
        {"JIREI31.TXT", 1, "高度区分", 0},
        {"JIREI32.TXT", 1, "[総収益算出内訳][計][月額支払賃料]", 95},
        {"JIREI32.TXT", 2, "[総収益算出内訳][計][下階]", 0},
        {"JIREI32.TXT", 2, "[総費用算出内訳][相当額][損失相当額]", 129},
        {"JIREI32.TXT", 1, "[総費用算出内訳][空室等損失][損失相当額]", 0},
        {"JIREI41.TXT", 1, "[付近の標準地等][基準地番号][市区町村ｺｰﾄﾞ]", 0},
        {"JIREI41.TXT", 2, "[付近の標準地等][基準地番号][市区町村ｺｰﾄ]", 28},
        {"JIREI41.TXT", 1, "[付近の標準地等][標準地番号][市区町村コード]", 24},
        {"JIREI41.TXT", 1, "実額", 0},
        {"TAKUT111.TXT", 1, "[前年基準地番号][市区町村コード][県コード]", 7},
        {"TAKUT111.TXT", 1, "[路線価・倍率][年]", 23},
        {"TAKUT111.TXT", 1, "[鑑定評価員][ＴＥＬ]", 16},
        {"TAKUT111.TXT", 2, "[鑑定評価員][TEL]", 16},
        {"TAKUT111.TXT", 1, "[基準地][⑦供給処理施設][ガス]", 0},
        {"TAKUT111.TXT", 2, "[前年標準地番号][連番]", 0},
        {"TAKUT111.TXT", 2, "[前年基準地番号][連番]", 11},
        {"TAKUT111.TXT", 1, "COLDATA95", 0},
        {"TAKUT112.TXT", 1, "[決定の理由][行1]", 9},
        {"TAKUT112.TXT", 2, "[決定の理由][行1]", 9},
        {"TAKUT112.TXT", 1, "[基準地番号][連番]", 6},
        {"TAKUT112.TXT", 2, "[基準地番号][連番]", 0},
        {"TAKUT112.TXT", 2, "[標準地番号][連番]", 6},
        {"TAKUT112.TXT", 1, "[基準地番号][市区町村ｺｰﾄﾞ][県ｺｰﾄﾞ]", 2},
        {"TAKUTI12.TXT", 1, "[公示規準価格][①適用標準地][標準地番号][市区町村コード]", 10},
        {"TAKUTI12.TXT", 1, "[公示規準価格][⑦内訳][標準化補正][交通・接近]", 21},
        {"TAKUTI12.TXT", 1, "[前年からの検討][②変動率][年間]", 110},
        {"TAKUTI12.TXT", 2, "[前年からの検討][②変動率][年間]", 0},
        {"TAKUTI12.TXT", 2, "[前年からの検討][⑨変動率][年間]", 110},
        {"TAKUTI12.TXT", 2, "[前年からの検討][②時点修正]", 15},
        {"TAKUTI12.TXT", 1, "[前年からの検討][②時点修正]", 0},
        {"TAKUTI12.TXT", 1, "[公示規準価格][②時点修正]", 15},
        {"TAKUTI13.TXT", 1, "[指定基準地からの検討][①指定基準地番号][市区町村コード]", 9},
        {"TAKUTI13.TXT", 1, "[指定基準地からの検討][⑦内訳][地域要因の比較][交通・接近]", 62},
        {"TAKUTI13.TXT", 1, "[基準地番号][地域名]", 4},
        {"TAKUTI13.TXT", 1, "[指定基準地からの検討][①指定基準地番号][地域名]", 10},
        {"TAKUTI13.TXT", 1, "地域名", 0},
        {"TAKUTI13.TXT", 1, "[指定基準地からの検討][⑦内訳][標準化補正][画地]", 22},
        {"TAKUTI13.TXT", 1, "[指定基準地からの検討][⑦内訳][地域要因の比較][画地]", 0},
        {"TAKUTI13.TXT", 1, "[指定基準地からの検討][⑦内訳][地域要因の比較][詳細項目12][率]", 101},
        {"TAKUTI20.TXT", 1, "[比準価格算定][⑱個別的要因の比較][交通・接近]", 10},
        {"TAKUTI20.TXT", 2, "[比準価格算定][⑱個別的要因の比較][交通・接近]", 10},
        {"TAKUTI20.TXT", 1, "[基準地番号][市区町村ｺｰﾄﾞ][県コｰド]", 2},
        {"TAKUTI20.TXT", 1, "[基準地番号][連番]", 6},
        {"TAKUTI20.TXT", 2, "[基準地番号][連番]", 0},
        {"TAKUTI20.TXT", 2, "[標準地番号][連番]", 6},
        {"TAKUTI20.TXT", 1, "[比準価格]", 0},
        {"TAKUTI20.TXT", 2, "[比準価格算定][オ比準価格][比準価格]", 41},
        {"TAKUTI20.TXT", 1, "率", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " " << c.basis << " " << c.key);
        const auto obj = loaded(c.fileName, c.basis);
        // The columns are emptied first so that the marker written next is the only value the loop
        // can find.
        obj->ClearData();
        // The lookup is tested through its effect: the value is stored by name and then searched
        // for by number. A key that names no column must store nothing anywhere.
        obj->setCOLDATA(text(c.key), QStringLiteral("found"));
        // All columns are checked, not just the expected one, so a key that reached a second
        // column would fail as well. Counting starts at 1, so an expected column of 0 matches no k
        // and demands that the marker is nowhere.
        for (qint32 k = 1; k <= obj->DataCnt(); ++k)
            EXPECT_EQ(obj->COLDATA(k) == QVariant(QStringLiteral("found")), k == c.column) << k;
    }
}

// Texts and sizes the layouts single out, exactly as written.
TEST(LayoutsH18CaseCardAndBuildingLand, SingledOutColumnsAsWritten) {
    // The texts are compared without any folding, so mixed widths and unusual spellings are part
    // of what is expected. ColName and LongName are stated separately and need not agree: column 2
    // of TAKUT112 under basis 1 has a half-width mark in its short name and a full-width one in
    // its long name. Evening out either text breaks these rows and may change which keys are
    // found.
    struct Case {
        const char* fileName;
        qint32 basis;
        qint32 column;
        const char* colName;
        const char* longName;
        const char* fieldType;
        // In these rows a text column has a length and an empty maximum, while a number column has
        // length 0 and a maximum.
        qint32 length;
        // The maximum is compared as text, so ".99" is not the same as "0.99".
        const char* maxValue;
        // This cannot be worked out from the maximum: 99.99 goes with 2 and 999.9 with 1, but
        // JIREI10 column 24 pairs 999999999 with 1 and TAKUT111 pairs ".99" with 2 and ".9" with
        // 1.
        qint32 smallNum;
    };
    // clang-format off
    const Case cases[] = {
        {"JIREI10.TXT", 1, 24, "建物単価", "[取引価格][建物単価]", "Long", 0, "999999999", 1},
        {"JIREI10.TXT", 1, 48, "交通･接近", "[標準化補正][標準化補正の内訳][交通･接近]", "Currency", 0, "999.9", 1},
        {"JIREI10.TXT", 1, 145, "至", "[画地条件][高低差][高低差][至]", "Currency", 0, "99.9", 1},
        {"JIREI20.TXT", 1, 29, "月率変動率", "[月率変動率]", "Currency", 0, "99.99", 2},
        {"JIREI20.TXT", 1, 89, "搬出距離", "[交通・接近条件][搬出距離]", "Integer", 0, "9999", 0},
        {"JIREI20.TXT", 1, 86, "地域の特性の区分", "[地域の特性の区分]", "String", 1, "", 0},
        {"JIREI20.TXT", 2, 86, "地域の特性", "[地域の特性]", "String", 100, "", 0},
        {"JIREI31.TXT", 1, 113, "高度区分", "[行政的条件][その他の地域・地区等][高度地区1][高度]", "Integer", 0, "999", 0},
        {"JIREI31.TXT", 1, 11, "住居表示", "[住居表示][住居表示]", "String", 60, "", 0},
        {"JIREI41.TXT", 1, 17, "1画地平均面積", "[造成の規模等][1画地平均面積]", "Integer", 0, "999", 0},
        {"JIREI41.TXT", 2, 28, "市区町村ｺｰﾄ", "[付近の標準地等][基準地番号][市区町村ｺｰﾄ]", "String", 5, "", 0},
        {"JIREI41.TXT", 1, 43, "限定価格", "[素地価格等][取引の事情][限定価格]", "String", 16, "", 0},
        {"TAKUT111.TXT", 1, 16, "TEL", "[鑑定評価員][TEL]", "String", 12, "", 0},
        {"TAKUT111.TXT", 2, 16, "ＴＥＬ", "[鑑定評価員][ＴＥＬ]", "String", 15, "", 0},
        {"TAKUT111.TXT", 1, 28, "所在及ぴ地番", "[基準地][①所在地][所在及ぴ地番]", "String", 60, "", 0},
        {"TAKUT111.TXT", 2, 26, "所在地番", "[標準地][①所在地][所在地番]", "String", 60, "", 0},
        {"TAKUT111.TXT", 1, 38, "地上階数", "[基準地][④敷地利用の現況][地上階数]", "Currency", 0, ".99", 2},
        {"TAKUT111.TXT", 1, 39, "地下階数", "[基準地][④敷地利用の現況][地下階数]", "Currency", 0, ".9", 1},
        {"TAKUT111.TXT", 2, 36, "地上階数", "[標準地][④敷地利用の現況][地上階数]", "Integer", 0, "99", 0},
        {"TAKUT111.TXT", 1, 40, "⑤周辺の利用状況", "[基準地][⑤周辺の利用状況]", "String", 64, "", 0},
        {"TAKUT111.TXT", 2, 38, "⑤周辺の利用状況", "[標準地][⑤周辺の利用状況]", "String", 44, "", 0},
        {"TAKUT111.TXT", 1, 49, "カス", "[基準地][⑦供給処理施設][カス]", "String", 1, "", 0},
        {"TAKUT111.TXT", 1, 7, "県コｰド", "[前年基準地番号][市区町村コｰド][県コｰド]", "String", 2, "", 0},
        {"TAKUT112.TXT", 1, 2, "県コｰド", "[基準地番号][市区町村コード][県コード]", "String", 2, "", 0},
        {"TAKUT112.TXT", 2, 2, "県コード", "[標準地番号][市区町村コード][県コード]", "String", 2, "", 0},
        {"TAKUTI12.TXT", 1, 3, "市区町村コｰド", "[基準地番号][市区町村コード][市区町村コード]", "String", 3, "", 0},
        {"TAKUTI12.TXT", 1, 17, "スラッシュフラグ", "[公示規準価格][④地域要因の比較][スラッシュフラグ]", "String", 1, "", 0},
        {"TAKUTI12.TXT", 2, 17, "ｽﾗｯｼｭﾌﾗｸﾞ", "[前年からの検討][④地域要因の比較][ｽﾗｯｼｭﾌﾗｸﾞ]", "String", 1, "", 0},
        {"TAKUTI12.TXT", 1, 19, "⑥対象基準地価格", "[公示規準価格][⑥対象基準地価格]", "Long", 0, "999999999", 0},
        {"TAKUTI12.TXT", 2, 19, "⑥対象標準地価格", "[前年からの検討][⑥対象標準地価格]", "Long", 0, "999999999", 0},
        {"TAKUTI12.TXT", 1, 112, "一般的要因", "[前年からの検討][③変動状況][一般的要因]", "String", 124, "", 0},
        {"TAKUTI12.TXT", 2, 112, "一般的要因", "[前年からの検討][⑩変動状況][一般的要因]", "String", 136, "", 0},
        {"TAKUTI13.TXT", 1, 9, "市区町村コｰド", "[指定基準地からの検討][①指定基準地番号][市区町村コｰド]", "String", 5, "", 0},
        {"TAKUTI13.TXT", 1, 101, "率", "[指定基準地からの検討][⑦内訳][地域要因の比較][詳細項目12][率]", "Currency", 0, "999.9", 1},
        {"TAKUTI20.TXT", 1, 10, "交通･接近", "[比準価格算定][⑱個別的要因の比較][交通･接近]", "Currency", 0, "999.9", 1},
        {"TAKUTI20.TXT", 2, 10, "交通・接近", "[比準価格算定][⑱個別的要因の比較][交通・接近]", "Currency", 0, "999.9", 1},
        {"TAKUTI20.TXT", 1, 39, "行3", "[比準価格算定][オ比準価格][決定理由][行3]", "String", 126, "", 0},
        {"TAKUTI20.TXT", 2, 40, "行4", "[比準価格算定][オ比準価格][決定理由][行4]", "String", 122, "", 0},
        {"TAKUTI20.TXT", 1, 41, "比準価格", "[比準価格算定][オ比準価格][比準価格]", "Long", 0, "999999999", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " " << c.basis << " column " << c.column);
        const auto obj = loaded(c.fileName, c.basis);
        const ColDef& col = obj->columnDef(c.column);
        EXPECT_EQ(col.ColName, text(c.colName));
        EXPECT_EQ(col.LongName, text(c.longName));
        EXPECT_EQ(col.FieldType, QLatin1String(c.fieldType));
        EXPECT_EQ(col.Length, c.length);
        EXPECT_EQ(col.MaxValue, QLatin1String(c.maxValue));
        EXPECT_EQ(col.SmallNum, c.smallNum);
    }
}

// Short names that several columns share, so that only long names, numbers and field names reach them.
TEST(LayoutsH18CaseCardAndBuildingLand, RepeatedShortNames) {
    // Each list must be complete and ascending, since it is compared with all columns bearing the
    // name. Adding a column with one of these names, or inserting one before them, changes the
    // row.
    struct Case {
        const char* fileName;
        qint32 basis;
        const char* colName;
        std::vector<qint32> columns;
    };
    // clang-format off
    const Case cases[] = {
        {"JIREI10.TXT", 1, "区分", {16, 28, 36, 38, 143}},
        {"JIREI10.TXT", 1, "その他", {17, 25, 29, 40, 52, 91, 137, 162}},
        {"JIREI10.TXT", 1, "補正率", {41, 45, 46}},
        {"JIREI20.TXT", 1, "方位", {92, 95, 99, 103}},
        {"JIREI20.TXT", 1, "直線距離", {101, 105, 107, 109}},
        {"JIREI20.TXT", 1, "その他", {26, 35, 74, 125}},
        {"JIREI31.TXT", 1, "方位", {44, 55, 60, 91, 94, 97}},
        {"JIREI31.TXT", 1, "高度区分", {112, 113, 115, 116, 118, 119}},
        {"JIREI32.TXT", 1, "率", {115, 117, 128, 130}},
        {"JIREI32.TXT", 2, "運用利率", {99, 103}},
        {"TAKUTI12.TXT", 1, "コード", join({every(26, 59), every(67, 100)})},
        {"TAKUTI12.TXT", 2, "ｺｰﾄﾞ", join({every(26, 59), every(67, 100)})},
        {"TAKUTI13.TXT", 1, "文言", join({every(26, 59), every(67, 100)})},
        {"TAKUTI20.TXT", 2, "率", every(17, 35)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " " << c.basis << " " << c.colName);
        const auto obj = loaded(c.fileName, c.basis);
        std::vector<qint32> columns;
        for (qint32 k = 1; k <= obj->DataCnt(); ++k) {
            // This comparison is exact and does not fold widths as the key lookup does. The same
            // columns of TAKUTI12 are therefore listed under コード for basis 1 and under the
            // half-width ｺｰﾄﾞ for basis 2.
            if (obj->ColName(k) == text(c.colName))
                columns.push_back(k);
        }
        EXPECT_EQ(columns, c.columns);
    }
}

// The two bases of a file, column by column: equal but where the layouts name a difference.
TEST(LayoutsH18CaseCardAndBuildingLand, BasesDifferOnlyWhereStated) {
    using Differences = std::vector<std::pair<qint32, QString>>;
    auto zeroPadded = [](const std::vector<qint32>& columns) {
        Differences d;
        for (qint32 k : columns)
            d.emplace_back(k, QStringLiteral("ZeroPadCode"));
        return d;
    };
    const QString col = QStringLiteral("ColName"), cap = QStringLiteral("HeaderCaption"),
                  longName = QStringLiteral("LongName");
    // The order matters because the whole list is compared at once: columns ascending, and within
    // a column the members in the order differingMembers reports them, here ColName,
    // HeaderCaption, LongName.
    Differences takuti20 = {{2, col},      {2, cap},      {2, longName}, {3, col},  {3, cap},  {3, longName},
                            {4, longName}, {5, longName}, {6, longName}, {10, col}, {10, cap}, {10, longName}};
    // The padded columns 15, 18 and so on to 33 come after column 10, so appending them keeps the
    // list ascending. They add 7 entries to the 12 above, 19 in all.
    for (const auto& d : zeroPadded(every(15, 33)))
        takuti20.push_back(d);
    struct Case {
        const char* fileName;
        Differences differences;
        qint32 shiftFrom = 0;  // standard-land columns from here on stand 5 further on in benchmark land
    };
    const Case cases[] = {
        {"JIREI32.TXT", {}},
        {"JIREI41.TXT", {}},
        {"TAKUT112.TXT",
         {{2, col}, {2, cap}, {2, longName}, {3, longName}, {4, longName}, {5, longName}, {6, longName}}},
        {"TAKUTI20.TXT", takuti20},
        // 86-91 are the standard land's own; compared with benchmark-land columns 86-91 they differ
        // wholly, so only the columns before and after them are compared.
        {"JIREI20.TXT", {{107, QStringLiteral("NaviNo")}}, 92},
    };
    // The rows compare basis 1 (kijun) with basis 2 (hyojun). Differences are recorded under the
    // basis 2 column number, which is why JIREI20 lists 107 for a column that is 112 under basis
    // 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const auto kijun = loaded(c.fileName, 1);
        const auto hyojun = loaded(c.fileName, 2);
        Differences differences;
        // The loop runs over basis 2, which is the shorter layout for JIREI20, 143 columns against
        // 148. With the shift of 5 its last column still meets the last one of basis 1.
        for (qint32 k = 1; k <= hyojun->DataCnt(); ++k) {
            // Columns 86 to 91 of basis 2 have no counterpart and are passed over. As column 92
            // then pairs with 97, columns 86 to 96 of basis 1 are not compared either.
            if (c.shiftFrom != 0 && k >= 86 && k < c.shiftFrom)
                continue;
            // For JIREI20, column 85 is compared with 85, and column 92 with 97. Files with a
            // shiftFrom of 0 are compared at the same number throughout.
            const qint32 other = c.shiftFrom != 0 && k >= c.shiftFrom ? k + 5 : k;
            for (const QString& member : test::differingMembers(kijun->columnDef(other), hyojun->columnDef(k))) {
                // The field name follows the column's position, so it has to differ between
                // shifted columns and is ignored there. Where both columns have the same number, a
                // different field name still counts as a difference.
                if (member != QLatin1String("FieldName") || other == k)
                    differences.emplace_back(k, member);
            }
        }
        EXPECT_EQ(differences, c.differences);
        // The loop cannot notice extra columns at the end of basis 1, so equal length is checked
        // separately. JIREI20 is left out because its bases differ by 5 columns.
        if (c.shiftFrom == 0) {
            EXPECT_EQ(kijun->DataCnt(), hyojun->DataCnt());
        }
    }
}

// What the writer makes of the layouts' code and number columns: padded codes by basis, signs by column.
TEST(LayoutsH18CaseCardAndBuildingLand, WrittenCodesAndSignsFollowTheColumns) {
    // Padding fills with zeros up to the column's length: column 9 of TAKUTI13 has length 5, so
    // 131 is written as 00131. Column 28 of JIREI41 also has length 5 but is not a padded column,
    // so 123 stays as it is. The pairs of rows for TAKUTI20 and TAKUTI12 show the same value
    // written differently under each basis.
    struct Case {
        const char* fileName;
        qint32 basis;
        qint32 column;
        QVariant value;
        // This is the field as it stands in the file, quotes included. A null pointer means the
        // value must be refused.
        const char* field;
    };
    // clang-format off
    const Case cases[] = {
        {"TAKUTI20.TXT", 1, 15, QStringLiteral("12"), "\"12\""},
        {"TAKUTI20.TXT", 2, 15, QStringLiteral("12"), "\"0012\""},
        {"TAKUTI20.TXT", 1, 2, QStringLiteral("1"), "\"01\""},
        {"TAKUTI13.TXT", 1, 25, QStringLiteral("7"), "\"7\""},
        {"TAKUTI13.TXT", 1, 9, QStringLiteral("131"), "\"00131\""},
        {"TAKUTI12.TXT", 1, 26, QStringLiteral("12"), "\"12\""},
        {"TAKUTI12.TXT", 2, 26, QStringLiteral("12"), "\"0012\""},
        {"TAKUT111.TXT", 1, 55, QStringLiteral("1"), "\"1\""},
        {"TAKUT111.TXT", 2, 53, QStringLiteral("1"), "\"01\""},
        {"JIREI31.TXT", 1, 3, QStringLiteral("1"), "\"01\""},
        {"JIREI31.TXT", 1, 31, QStringLiteral("131"), "\"00131\""},
        {"JIREI31.TXT", 1, 9, QStringLiteral("1000001"), "\"1000001\""},
        {"JIREI41.TXT", 1, 24, QStringLiteral("123"), "\"00123\""},
        {"JIREI41.TXT", 2, 28, QStringLiteral("123"), "\"123\""},
        {"JIREI41.TXT", 1, 126, -5, "-5"},
        {"JIREI41.TXT", 2, 18, -5, nullptr},
        {"JIREI20.TXT", 1, 30, -5, nullptr},
        {"JIREI20.TXT", 1, 31, -5, "-5"},
        {"JIREI10.TXT", 1, 92, QStringLiteral("131"), "\"00131\""},
        {"JIREI10.TXT", 1, 9, QStringLiteral("1000001"), "\"1000001\""},
        {"JIREI20.TXT", 2, 79, QStringLiteral("131"), "\"00131\""},
    };
    // clang-format on
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileName << " " << c.basis << " column " << c.column);
        const auto obj = loaded(c.fileName, c.basis);
        obj->ClearData();
        obj->setCOLDATA(c.column, c.value);
        // All rows write to the same path, so the field count checked below only comes out right
        // if opening the file replaces the line of the row before.
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        ASSERT_TRUE(obj->FileWriteOpenText(path, true));
        if (!c.field) {  // a negative number where the column has no sign: refused, not written as 0
            EXPECT_EQ(obj->FileWrite(true), -1);
            // The refused column is reported by its number, counted from 1 like the columns
            // themselves.
            EXPECT_EQ(obj->RefusedColumn(), c.column);
            // The continue skips the close further down, so this branch closes the file itself
            // before the next row opens the same path.
            obj->FileCloseText();
            continue;
        }
        EXPECT_EQ(obj->FileWrite(true), 0);
        obj->FileCloseText();
        // The last two bytes are the line end, which would otherwise stick to the last field.
        // Splitting at plain commas is enough because only one column holds a value and none of
        // the values contains a comma. The file has to be closed before this point so that the
        // line is on disk.
        const QList<QByteArray> fields = test::readFile(path).chopped(2).split(',');
        // Stops before the indexing below, which would run past the end if the line had too few
        // fields. Fields count from 0 and columns from 1, hence the minus 1.
        ASSERT_EQ(fields.size(), obj->DataCnt());
        EXPECT_EQ(fields[c.column - 1], QByteArray(c.field));
    }
}

// A line reads cleanly with exactly the layout's field count; no older form of these files is
// known, under either basis.
TEST(LayoutsH18CaseCardAndBuildingLand, LinesReadCleanlyOnlyWithTheLayoutsFieldCount) {
    // TAKUT111 appears with basis 1 only. Under basis 2 it does accept shorter lines, of 93 and 94
    // fields, and the last test covers those.
    const std::pair<const char*, qint32> files[] = {
        {"JIREI10.TXT", 1},  {"JIREI20.TXT", 1},  {"JIREI20.TXT", 2},  {"JIREI31.TXT", 1},
        {"JIREI32.TXT", 2},  {"JIREI41.TXT", 1},  {"TAKUT111.TXT", 1}, {"TAKUT112.TXT", 2},
        {"TAKUTI13.TXT", 1}, {"TAKUTI20.TXT", 1}, {"TAKUTI20.TXT", 2},
    };
    QTemporaryDir dir;
    for (const auto& [fileName, basis] : files) {
        const auto obj = loaded(fileName, basis);
        // Takes the right count first, then one field fewer and one more. For TAKUT112 these are
        // lines of 15, 14 and 16 fields.
        for (const qint32 fields : {obj->DataCnt(), obj->DataCnt() - 1, obj->DataCnt() + 1}) {
            SCOPED_TRACE(testing::Message() << fileName << " " << basis << " with " << fields << " fields");
            // Column 4 is a text in every one of these layouts; the line is in the Japanese code page.
            QStringList line;
            // Each field holds its own position as a number, so a value that lands in the wrong
            // column gives itself away. Field 4 is quoted and mixes full-width and half-width
            // characters to test the decoding as well.
            for (qint32 f = 1; f <= fields; ++f)
                line << (f == 4 ? QStringLiteral("\"東京ｺｰﾄﾞ\"") : QString::number(f));
            const QString path = dir.filePath(QStringLiteral("line.txt"));
            test::writeFile(path, cp932::encode(line.join(QLatin1Char(','))) + "\r\n");
            ASSERT_TRUE(obj->FileReadOpenText(path));
            // A wrong count gives -3, but the fields are still loaded, as the checks of column 4
            // and of the last column below expect. A caller must go by the return code and not by
            // whether the columns are filled.
            EXPECT_EQ(obj->FileReadEx(false), fields == obj->DataCnt() ? 0 : -3);
            EXPECT_FALSE(obj->OldFormat());
            EXPECT_EQ(obj->COLDATA(4), QVariant(QStringLiteral("東京ｺｰﾄﾞ")));
            // The last column that can have received a field: 14 for a line of 14 fields in a
            // layout of 15 columns, and 15 for a line of 16, whose surplus field belongs to no
            // column.
            const qint32 last = std::min(fields, obj->DataCnt());
            // The reader turns a number column's field into a double and keeps a text column's as
            // a string, so the expected value depends on the column's type.
            const QVariant expected =
                obj->columnDef(last).isText() ? QVariant(QString::number(last)) : QVariant(double(last));
            EXPECT_EQ(obj->COLDATA(last), expected);
            obj->FileCloseText();
        }
    }
}

// Older standard-land main records on the real layout: the fields move to the current columns
// and the columns added since keep what they held.
TEST(LayoutsH18CaseCardAndBuildingLand, OlderMainRecordsMoveIntoTheStandardLandLayout) {
    // The column pairs mark the edges of runs that move together, not the whole mapping. Columns
    // listed as kept get nothing from the older record.
    struct Case {
        qint32 fields;
        const char* formatVer;
        std::vector<qint32> kept;
        std::vector<std::pair<qint32, qint32>> moved;  // column, field
    };
    // In the 94-field form, column 25 takes field 25 but column 26 takes field 28, so fields 26
    // and 27 are passed over: 94 - 2 fields fill the 101 - 9 columns that are not kept. The
    // 93-field form passes over none, and 93 fields fill 101 - 8 columns.
    const Case cases[] = {
        {94,
         "H11",
         {57, 85, 86, 87, 88, 90, 95, 96, 97},
         {{1, 1},
          {4, 4},
          {25, 25},
          {26, 28},
          {56, 58},
          {58, 59},
          {84, 85},
          {89, 86},
          {91, 87},
          {94, 90},
          {98, 91},
          {101, 94}}},
        {93,
         "H16",
         {85, 86, 87, 88, 90, 95, 96, 97},
         {{1, 1}, {4, 4}, {57, 57}, {84, 84}, {89, 85}, {91, 86}, {94, 89}, {98, 90}, {101, 93}}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formatVer);
        const auto obj = loaded("TAKUT111.TXT", 2);
        // Marks all columns, the number columns included, so that one the record does not supply
        // can be told from one it overwrote or cleared.
        for (qint32 k = 1; k <= obj->DataCnt(); ++k)
            obj->setCOLDATA(k, QStringLiteral("before"));
        QStringList line;
        for (qint32 f = 1; f <= c.fields; ++f)
            line << (f == 4 ? QStringLiteral("\"中央\"") : QString::number(f));
        const QString path = dir.filePath(QStringLiteral("line.txt"));
        test::writeFile(path, cp932::encode(line.join(QLatin1Char(','))) + "\r\n");
        ASSERT_TRUE(obj->FileReadOpenText(path));
        // Unlike the counts in the test above, these two are recognised: the read succeeds and the
        // object reports the older form and its version.
        EXPECT_EQ(obj->FileReadEx(false), 0);
        EXPECT_TRUE(obj->OldFormat());
        EXPECT_EQ(obj->FormatVer(), QLatin1String(c.formatVer));
        for (qint32 k : c.kept)
            EXPECT_EQ(obj->COLDATA(k), QVariant(QStringLiteral("before"))) << "column " << k;
        for (const auto& [column, field] : c.moved) {
            // Field 4 carries the quoted text; the other fields carry their own number, so the
            // value found in a column tells which field was moved there. For the 94-field form
            // column 101 must hold 94, not 101.
            const QVariant expected = field == 4                        ? QVariant(QStringLiteral("中央"))
                                      : obj->columnDef(column).isText() ? QVariant(QString::number(field))
                                                                        : QVariant(double(field));
            EXPECT_EQ(obj->COLDATA(column), expected) << "column " << column;
        }
        obj->FileCloseText();
    }
}

}  // namespace
