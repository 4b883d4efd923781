/*
 * Pins the texts behind the numeric codes for region kinds, land uses, factors and stock
 * sentences, and the tab-separated strings that fill grid combo boxes. The tests walk a range of
 * codes, step just outside it, and feed the names back through a reverse lookup where one exists.
 * Codes start at 1 while the lists start at 0, so code n is compared with item n - 1. An unknown
 * code yields an empty string and an unknown name yields 0. The tests share no fixture, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <vector>

#include "core/records/MduPelvaro.h"

using namespace pel;

// Passing true as the second argument merges kinds 7 and 8 into 農地地域 and leaves 1 to 6 as they
// are.
TEST(RegionKinds, NamesAndCodes) {
    const QStringList kinds = {
        QStringLiteral("住宅地域"), QStringLiteral("別荘地域"),       QStringLiteral("商業地域"),
        QStringLiteral("工業地域"), QStringLiteral("宅地見込地地域"), QStringLiteral("林地地域"),
        QStringLiteral("田地地域"), QStringLiteral("畑地地域"),
    };
    for (qint16 kbn = 1; kbn <= 8; ++kbn) {
        SCOPED_TRACE(kbn);
        EXPECT_EQ(GetChiikiKbnName(kbn), kinds.at(kbn - 1));
        EXPECT_EQ(GetChiikiKbnName(kbn, true), kbn >= 7 ? QStringLiteral("農地地域") : kinds.at(kbn - 1));
        EXPECT_EQ(GetChiikiKbnFromName(kinds.at(kbn - 1)), kbn);
    }
    // Both sides of the range are probed, with and without the merge flag; the kbn >= 7 rule must
    // not give 9 a name.
    for (qint16 outside : {0, 9, -1}) {
        EXPECT_EQ(GetChiikiKbnName(outside), QString());
        EXPECT_EQ(GetChiikiKbnName(outside, true), QString());
    }
    // The merged name stands for two kinds, so it cannot be turned back into one code. The name
    // with a trailing space also gives 0, because the text is matched exactly, without trimming.
    EXPECT_EQ(GetChiikiKbnFromName(QStringLiteral("農地地域")), 0);
    EXPECT_EQ(GetChiikiKbnFromName(QStringLiteral("住宅地域 ")), 0);
}

TEST(RegionKinds, UseNamesAreFoundOnlyUnderTheirOwnKind) {
    // Number of uses per kind, with kind 1 first: counts[2] is 5, so kind 3 has uses 1 to 5.
    const qint16 counts[] = {4, 1, 5, 2, 6, 4, 1, 1};
    for (qint16 kbn = 1; kbn <= 8; ++kbn) {
        SCOPED_TRACE(kbn);
        EXPECT_EQ(GetYoutoStartIndex(kbn), 1);
        EXPECT_EQ(GetYoutoEndIndex(kbn), counts[kbn - 1]);
        // The end index is inclusive; kind 2 runs from 1 to 1 and is checked once. Getting i back
        // also proves that no two uses of a kind share a name.
        for (qint16 i = GetYoutoStartIndex(kbn); i <= GetYoutoEndIndex(kbn); ++i) {
            EXPECT_FALSE(GetYoutoName(kbn, i).isEmpty());
            EXPECT_EQ(GetYoutoIndex(kbn, GetYoutoName(kbn, i)), i);
        }
        EXPECT_EQ(GetYoutoName(kbn, 0), QString());
        EXPECT_EQ(GetYoutoName(kbn, GetYoutoEndIndex(kbn) + 1), QString());
    }
    // Start and end are both 0 for an unknown kind, so an inclusive loop over them still makes one
    // pass, with index 0.
    for (qint16 outside : {0, 9}) {
        EXPECT_EQ(GetYoutoStartIndex(outside), 0);
        EXPECT_EQ(GetYoutoEndIndex(outside), 0);
        EXPECT_EQ(GetYoutoName(outside, 1), QString());
        EXPECT_EQ(GetYoutoIndex(outside, QStringLiteral("別荘地域")), 0);
    }
    // Comparison tables are stored under these texts: the first and last of each kind, and the
    // ones with full-width parentheses.
    const struct {
        qint16 kbn;
        qint16 index;
        const char* name;
    } spots[] = {
        {1, 1, "優良住宅地域"},
        {1, 4, "農家集落地域"},
        {2, 1, "別荘地域"},
        {3, 1, "高度商業地域"},
        {3, 5, "郊外路線商業地域"},
        {4, 2, "中小工場地域"},
        {5, 1, "大中規模開発地域"},
        {5, 3, "小規模開発地域（標準住宅地域）"},
        {5, 6, "小規模開発地域（郊外路線商業地域）"},
        {6, 1, "都市近郊林地地域"},
        {6, 4, "山村奥地林地地域"},
        {7, 1, "田地地域"},
        {8, 1, "畑地地域"},
    };
    for (const auto& c : spots)
        EXPECT_EQ(GetYoutoName(c.kbn, c.index), QString::fromUtf8(c.name)) << c.kbn << "/" << c.index;
    // The kind is part of the key: the same text is use 5 of kind 3 and unknown under kind 1.
    EXPECT_EQ(GetYoutoIndex(3, QStringLiteral("郊外路線商業地域")), 5);
    EXPECT_EQ(GetYoutoIndex(1, QStringLiteral("郊外路線商業地域")), 0);
    EXPECT_EQ(GetYoutoIndex(1, QStringLiteral("別荘地域")), 0);
    // Half-width parentheses are another name.
    EXPECT_EQ(GetYoutoIndex(5, QStringLiteral("小規模開発地域(標準住宅地域)")), 0);
}

// A full-width bracket after 小規模開発地域 is cut off together with its content.
TEST(RegionKinds, PrintedUseNameDropsTheAreaOfASmallDevelopment) {
    for (const QString& name :
         {QStringLiteral("小規模開発地域（標準住宅地域）"), QStringLiteral("小規模開発地域（混在住宅地域）"),
          QStringLiteral("小規模開発地域（農家集落地域）"), QStringLiteral("小規模開発地域（郊外路線商業地域）")})
        EXPECT_EQ(GetPrintYoutoName(name), QStringLiteral("小規模開発地域"));
    // Names without a bracket come back unchanged, including the bare 標準住宅地域 that appears inside a
    // bracket above; an empty name stays empty.
    for (const QString& name : {QStringLiteral("小規模開発地域"), QStringLiteral("大中規模開発地域"),
                                QStringLiteral("標準住宅地域"), QString()})
        EXPECT_EQ(GetPrintYoutoName(name), name);
}

TEST(RegionKinds, FactorVocabulary) {
    // Pairs a lookup function with its complete list of names in code order, so one loop can check
    // them all.
    struct Table {
        std::function<QString(qint16)> name;
        QStringList names;
    };
    const Table tables[] = {
        {GetYouinKbnName, {QStringLiteral("個別的要因"), QStringLiteral("地域要因")}},
        {GetJRKbnName, {QStringLiteral("近隣地域"), QStringLiteral("類似地域")}},
        {GetJyokenName,
         {QStringLiteral("街路条件"), QStringLiteral("交通・接近条件"), QStringLiteral("環境条件"),
          QStringLiteral("自然的条件"), QStringLiteral("宅地化条件"), QStringLiteral("画地条件"),
          QStringLiteral("宅地造成条件"), QStringLiteral("行政的条件"), QStringLiteral("その他条件")}},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.names.first().toStdString());
        // Item i belongs to code i + 1: in the last table i = 8 asks for code 9 and expects その他条件.
        for (qint16 i = 0; i < t.names.size(); ++i)
            EXPECT_EQ(t.name(i + 1), t.names.at(i));
        EXPECT_EQ(t.name(0), QString());
        EXPECT_EQ(t.name(qint16(t.names.size() + 1)), QString());
    }
}

TEST(CodeNames, EachTableNamesItsCodes) {
    // Each table's size, its first and last names and one with full-width parentheses: the rows
    // store the codes, the screens and reports show these texts.
    struct Table {
        const QStringList& list;
        std::function<QString(qint32)> name;
        qint32 size;
        // Code and expected text, written out here so that a change made to the list and the
        // lookup together is still noticed.
        std::vector<std::pair<qint32, const char*>> spots;
    };
    const Table tables[] = {
        {ChimokuNames(), GetChimokuName, 23, {{1, "宅地"}, {11, "公衆用道路"}, {23, "学校用地"}}},
        {TochiSyuruiNames(), GetTochiSyuruiName, 12, {{1, "住宅地"}, {8, "宅地見込地（雑種地）"}, {12, "林地"}}},
        {KeijyouNames(), GetKeijyouName, 12, {{1, "標準画地"}, {11, "やや不整形"}, {12, "三角形"}}},
        {RuikeiNames(), GetRuikeiName, 4, {{1, "更地"}, {4, "底地"}}},
        {JijyoNaiyoNames(), GetJijyoNaiyoName, 4, {{1, "正常"}, {4, "その他"}}},
        {JireiHouhouNames(), GetJireiHouhouName, 8, {{1, "売主"}, {7, "地元精通者"}, {8, "その他"}}},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.list.value(0).toStdString());
        // Stops the whole test on a wrong size, because the loop below reads the list up to t.size
        // and would run past the end of a shorter one.
        ASSERT_EQ(t.list.size(), t.size);
        for (const auto& [code, name] : t.spots)
            EXPECT_EQ(t.name(code), QString::fromUtf8(name)) << code;
        for (qint32 i = 0; i < t.size; ++i)
            EXPECT_EQ(t.name(i + 1), t.list.at(i));
        EXPECT_EQ(t.name(0), QString());
        EXPECT_EQ(t.name(t.size + 1), QString());
        EXPECT_EQ(t.name(-1), QString());
    }
    // Unlike the tables above, code 0 has a text here, a single space, while codes outside 0 to 4
    // give an empty string.
    EXPECT_EQ(GetKaisoKbnName(0), QStringLiteral(" "));
    EXPECT_EQ(GetKaisoKbnName(1), QStringLiteral("地下"));
    EXPECT_EQ(GetKaisoKbnName(4), QStringLiteral("駐車"));
    EXPECT_EQ(GetKaisoKbnName(5), QString());
    EXPECT_EQ(GetKaisoKbnName(-1), QString());
}

// A list with a blank first item lines up with the codes: item 0 is the blank and item n is code
// n. Without the blank, item n is code n + 1, so a caller has to add 1.
TEST(CodeNames, GridComboItemIndexIsTheCodeWhereTheListHasABlank) {
    const QStringList chimoku = ChimokuSpdCboString().split(QLatin1Char('\t'));
    EXPECT_EQ(chimoku, ChimokuNames());  // no blank: item 0 is "宅地"

    const QStringList ruikei = RuikeiSpdCboString().split(QLatin1Char('\t'));
    // Four names plus the blank.
    ASSERT_EQ(ruikei.size(), 5);
    for (qint32 code = 0; code < ruikei.size(); ++code)
        EXPECT_EQ(ruikei.at(code), code == 0 ? QStringLiteral(" ") : GetRuikeiName(code));

    EXPECT_EQ(KaisoKbnSpdCboString(), QStringLiteral(" \t地下\t塔屋\t一括\t駐車"));
}

TEST(CodeNames, StockSentenceCategories) {
    // Stored sentences are keyed by these texts: the ones with full-width punctuation and the last.
    const struct {
        qint32 code;
        const char* name;
    } spots[] = {
        {1, "認定変動率：公示標準地"},
        {4, "認定変動率：日本不動産研究所"},
        {7, "認定変動率：不動産鑑定士等"},
        {5, "認定変動率：全国農協会議所・・"},
        {15, "収益価格算出表（直接）：備考"},
        {22, "残地登録：摘要1"},
    };
    for (const auto& c : spots)
        EXPECT_EQ(GetBunshoKbnName(c.code), QString::fromUtf8(c.name)) << c.code;
    // The round trip also proves the 22 texts distinct: if two codes shared one, the reverse
    // lookup could return just one of them and the other would fail.
    for (qint32 code = 1; code <= 22; ++code) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(GetBunshoKbnName(code).isEmpty());
        EXPECT_EQ(GetBunshoKbnFromName(GetBunshoKbnName(code)), code);
    }
    EXPECT_EQ(GetBunshoKbnName(0), QString());
    EXPECT_EQ(GetBunshoKbnName(23), QString());
    // Without its final digit the text of code 22 is not found, so a prefix is not enough.
    EXPECT_EQ(GetBunshoKbnFromName(QStringLiteral("残地登録：摘要")), 0);
    EXPECT_EQ(GetBunshoKbnFromName(QString()), 0);
}
