#include "core/factor/YouinCellTypes.h"

#include "core/factor/ClsKomokuData.h"
#include "core/platform/grid/GridColor.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace pel {
namespace {

using Diff = YouinCellPlan::Differentials;

YouinCellKey key(qint32 santei, qint32 youin, qint32 chiiki, const char* youto, const char* jyoken,
                 const char* komoku, bool typed = true, bool enabled = true) {
    return YouinCellKey{santei,
                        youin,
                        chiiki,
                        QString::fromUtf8(youto),
                        QString::fromUtf8(jyoken),
                        QString::fromUtf8(komoku),
                        typed,
                        enabled};
}

YouinCellPlan plan(const YouinCellKey& k) {
    ClsKomokuData catalogue;
    return youinCellPlan(k, catalogue);
}

// The content cell in a few words: "Double 9999.9/-9999.9/1", "String 20", "Combo* 有|無" (a star:
// other texts may be typed).
QString describe(const YouinContentType& type) {
    if (type.isNumber())
        return QStringLiteral("%1 %2/%3/%4").arg(type.typeName, type.max, type.min).arg(type.decimals);
    if (type.typeName == QStringLiteral("String"))
        return QStringLiteral("String %1").arg(type.length);
    if (type.typeName == QStringLiteral("Combo"))
        return QStringLiteral("Combo%1 %2").arg(type.typed ? QStringLiteral("*") : QString(),
                                                QString(type.choices).replace(QLatin1Char('\t'), QLatin1Char('|')));
    return type.typeName;
}

TEST(YouinLayoutCellTypes, NamedListsAreExactlyAsTheStoredContentsSpellThem) {
    const QStringList park = youinNamedList(QStringLiteral("PARK")).split(QLatin1Char('\t'));
    ASSERT_EQ(park.size(), 34);
    EXPECT_EQ(park.count(QStringLiteral("保安林")), 2);
    EXPECT_EQ(park.mid(0, 4), (QStringList{"保安林", "保安林", "地森計", "保安林・地森計"}));
    EXPECT_EQ(park.mid(4, 5), (QStringList{"国立公", "国立公（１種）", "国立公（２種）", "国立公（３種）", "国立公 (普通)"}));
    EXPECT_EQ(park.last(), QStringLiteral("県立公 (普通)"));

    struct Case {
        const char* tag;
        const char* entries;
    };
    const Case cases[] = {
        {"TREE2", " |スギ|ヒノキ|マツ|広葉樹"},
        {"ZONE", "近商|商業|工専|工業|準工|１低専|２低専|１中専|２中専|１住居|２住居|準住居|無指定|調区|都計外|非線引|非線引・用途無指定"},
        {"DIR", "－|東|南|西|北|南東|南西|北西|北東"},
        {"NONE", "無"},
        {"N0", ""},  // a number tag is no list
        {"NOPE", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(youinNamedList(QLatin1String(c.tag)), QString::fromUtf8(c.entries).replace(QLatin1Char('|'), QLatin1Char('\t')))
            << c.tag;
}

// The same key gets different content cells by mode, region kind, factor kind and use.
TEST(YouinLayoutCellTypes, TheOverrideOfTheModeAndItsQualifiersDecideTheContentCell) {
    struct Case {
        YouinCellKey key;
        const char* content;
    };
    const Case cases[] = {
        {key(1, 1, 1, "標準住宅地域", "環境条件", "上水道"), "Combo* 有|可能|無"},
        {key(2, 1, 1, "標準住宅地域", "環境条件", "上水道"), "Combo* 有|可能|無"},
        {key(3, 2, 1, "標準住宅地域", "環境条件", "上水道"), "String 20"},
        {key(1, 1, 6, "農村林地地域", "自然的条件", "方位-スギ"), "Combo スギ|ヒノキ|マツ|広葉樹"},
        {key(2, 1, 6, "農村林地地域", "自然的条件", "方位-スギ"), "Combo*  |スギ|ヒノキ|マツ|広葉樹"},
        {key(3, 2, 6, "農村林地地域", "自然的条件", "方位-スギ"), "String 20"},
        {key(1, 1, 7, "田地地域", "画地条件", "地積"), "Double 9999999.9999/-9999999.9999/4"},
        {key(1, 1, 8, "畑地地域", "画地条件", "地積"), "Double 9999999.9999/-9999999.9999/4"},
        {key(1, 1, 1, "標準住宅地域", "画地条件", "地積"), "Double 9999999.99/-9999999.99/2"},
        {key(2, 1, 7, "田地地域", "画地条件", "地積"), "Double 9999999.99/-9999999.99/2"},
        {key(3, 2, 8, "畑地地域", "画地条件", "地積"), "Double 9999999.99/-9999999.99/2"},
        // 二方路 is a corner list for the uses of list A only; elsewhere the catalogue's text stays.
        {key(1, 1, 1, "標準住宅地域", "画地条件", "二方路"), "Combo* 中間画地|角地|準角地|二方路|三方路|四方路"},
        {key(1, 1, 1, "農家集落地域", "画地条件", "二方路"), "String 90"},
        {key(1, 1, 1, "標準住宅地域", "画地条件", "三方路"), "String 20"},
        {key(1, 1, 3, "普通商業地域", "画地条件", "三方路"), "Combo* 中間画地|角地|準角地|二方路|三方路|四方路"},
        {key(1, 1, 4, "大工場地域", "交通・接近条件", "公共岸壁-区分"), "Combo* 無"},
        {key(1, 1, 1, "標準住宅地域", "交通・接近条件", "公共岸壁-区分"), "String 20"},
        // Several variants of one item: the first whose qualifiers hold.
        {key(1, 1, 4, "大工場地域", "交通・接近条件", "都心への接近性"), "Double 99999.9/-99999.9/1"},
        {key(1, 1, 1, "標準住宅地域", "交通・接近条件", "都心への接近性"), "Double 99999.99/-99999.99/2"},
        {key(1, 1, 3, "普通商業地域", "交通・接近条件", "都心への接近性"), "Double 99999/-99999/0"},
        {key(3, 2, 5, "小規模開発地域", "交通・接近条件", "最寄駅への接近性-時間"), "Double 99999.99/-99999.99/2"},
        {key(3, 1, 5, "小規模開発地域", "交通・接近条件", "最寄駅への接近性-時間"), "Double 99999.9/-99999.9/1"},
        // Mode 1 lists take no typed text only for the species and the price level.
        {key(1, 1, 7, "田地地域", "画地条件", "価格水準が低い地域"), "Combo 低い地域|中位の地域|高い地域"},
        {key(1, 1, 5, "大中規模開発地域", "宅地造成条件", "難易及び必要の程度（価格水準低）"),
         "Combo* 低い|やや低い|中位|やや高い|高い"},
        {key(2, 1, 6, "農村林地地域", "行政的条件", "国立・国定・県立公園、保安林・砂防・指定地等-有"),
         "Combo* 保安林|保安林|地森計|保安林・地森計|国立公|国立公（１種）|国立公（２種）|国立公（３種）|国立公 (普通)|国定公|"
         "国定公（１種）|国定公（２種）|国定公（３種）|国定公 (普通)|都立公|都立公（１種）|都立公（２種）|都立公（３種）|"
         "都立公 (普通)|道立公|道立公（１種）|道立公（２種）|道立公（３種）|道立公 (普通)|府立公|府立公（１種）|"
         "府立公（２種）|府立公（３種）|府立公 (普通)|県立公|県立公（１種）|県立公（２種）|県立公（３種）|県立公 (普通)"},
        // The same item name under another condition has no override of its own.
        {key(1, 1, 1, "標準住宅地域", "その他条件", "上水道"), "String 20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(plan(c.key).content), QString::fromUtf8(c.content))
            << c.key.santeiKbn << " " << c.key.chiikiKbn << " " << c.key.komoku.toStdString();
}

TEST(YouinLayoutCellTypes, TheZoningListStartsWithItsFirstZoneNotABlank) {
    const YouinCellPlan p = plan(key(1, 1, 1, "標準住宅地域", "行政的条件", "用途地域等の地域・地区等"));
    ASSERT_EQ(p.content.typeName, QStringLiteral("Combo"));
    EXPECT_TRUE(p.content.choices.startsWith(QStringLiteral("近商\t")));
}

// Rank lists, and which differential cells open, by what the catalogue knows of the item.
TEST(YouinLayoutCellTypes, RanksAndDifferentialsFollowTheCatalogueAndTheItemsEnableFlag) {
    struct Case {
        YouinCellKey key;
        const char* ranks;  // '|'-separated; "" no list
        Diff differentials;
    };
    const Case cases[] = {
        {key(1, 1, 1, "標準住宅地域", "環境条件", "日照・温度・湿度・通風等"), " |優る|普通|劣る", Diff::Open},
        // A rank list opens the differentials whatever the Enable flag says.
        {key(1, 1, 1, "標準住宅地域", "環境条件", "日照・温度・湿度・通風等", true, false), " |優る|普通|劣る", Diff::Open},
        // Only "補正": no list; the decided cell stays open while the item takes part.
        {key(1, 1, 7, "田地地域", "画地条件", "高圧線下地減価"), "", Diff::Keep},
        {key(1, 1, 7, "田地地域", "画地条件", "高圧線下地減価", true, false), "", Diff::Blank},
        // Without ranks: blank when the item does not take part.
        {key(1, 1, 1, "農家集落地域", "画地条件", "二方路", true, false), "", Diff::Blank},
        {key(1, 1, 1, "農家集落地域", "画地条件", "二方路", true, true), "", Diff::Keep},
        // An item the catalogue does not know.
        {key(1, 1, 1, "標準住宅地域", "街路条件", "ない項目", true, false), "", Diff::Blank},
        {key(1, 1, 1, "標準住宅地域", "街路条件", "ない項目", true, true), "", Diff::Keep},
        // Region kind 5, individual factors: the frontage distance is never rated, in 画地条件
        // always and in 街路条件 in mode 1.
        {key(1, 1, 5, "大中規模開発地域", "画地条件", "道路の位置・規模・系統等-接面のとき"), "", Diff::Blank},
        {key(2, 1, 5, "大中規模開発地域", "画地条件", "道路の位置・規模・系統等-接面のとき"), "", Diff::Blank},
        {key(1, 1, 5, "小規模開発地域（標準住宅地域）", "街路条件", "道路の位置・規模・系統等-接面のとき"), "", Diff::Blank},
        {key(2, 1, 5, "小規模開発地域（標準住宅地域）", "街路条件", "道路の位置・規模・系統等-接面のとき"),
         " |優る|やや優る|普通|やや劣る|劣る", Diff::Open},
    };
    for (const Case& c : cases) {
        const YouinCellPlan p = plan(c.key);
        EXPECT_EQ(p.rankList, QString::fromUtf8(c.ranks).replace(QLatin1Char('|'), QLatin1Char('\t')))
            << c.key.komoku.toStdString() << " " << c.key.youtoName.toStdString();
        EXPECT_EQ(p.differentials, c.differentials)
            << c.key.komoku.toStdString() << " " << c.key.youtoName.toStdString() << " " << c.key.enabled;
    }
}

TEST(YouinLayoutCellTypes, AContentTheUserDoesNotTypeIsTintedByMode) {
    struct Case {
        qint32 santei;
        bool typed;
        std::optional<quint32> tint;
    };
    const Case cases[] = {
        {1, false, RGB(216, 235, 254)},
        {2, false, RGB(216, 235, 254)},
        {3, false, RGB(234, 234, 234)},
        {1, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const YouinCellPlan p = plan(key(c.santei, c.santei == 3 ? 2 : 1, 1, "標準住宅地域", "街路条件", "幅員", c.typed));
        EXPECT_EQ(p.contentTint, c.tint) << c.santei << c.typed;
        // The type is set all the same.
        EXPECT_EQ(p.content.typeName, QStringLiteral("Double"));
    }
}

}  // namespace
}  // namespace pel
