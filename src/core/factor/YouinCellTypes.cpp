/*
 * Decides which kind of cell the content, rank and differential columns of one item row become.
 * youinCellPlan selects the item in the catalogue, reads its first criteria column and its ranks
 * from that selection, then lets applyYouinContentOverride replace the content type from a
 * built-in table. That table names types by short tags, which applyTag turns into a text, number
 * or list type, so a tag used there has to be T20 or stand in one of the two tag tables. Between
 * calls only decoded texts are kept, the condition names once per process and the '|'-separated
 * lists once per thread.
 */
#include "core/factor/YouinCellTypes.h"

#include "core/factor/ClsKomokuData.h"
#include "core/factor/YouinTitleRows.h"

#include <QStringList>
#include <QStringView>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pel {

namespace {

// Calculation modes.
constexpr unsigned M1 = youinBit(1), M2 = youinBit(2), M3 = youinBit(3);
// Each mode is one bit, so M1 is 2, M2 is 4, M3 is 8 and M123 is 14. Mode 4 would be 16, which is
// in none of these masks, so no override holds in mode 4.
constexpr unsigned M12 = M1 | M2, M13 = M1 | M3, M23 = M2 | M3, M123 = M1 | M2 | M3;

// Number cells: the tag, its maximum, minimum and decimals.
struct NumberTag {
    const char* tag;
    // Limits stay text, the form YouinContentType carries them in. K0 reaches 9999999999, more
    // than a 32-bit integer can hold, so they must not be narrowed to qint32.
    const char* max;
    const char* min;
    qint16 decimals;
};
// applyTag searches this table before kListTags and takes the first equal tag, so a tag has to be
// unique across both. P0 differs from N0 only in its minimum of 0, which rules out negative
// numbers.
const NumberTag kNumberTags[] = {
    {"N0", "99999", "-99999", 0},
    {"N1", "99999.9", "-99999.9", 1},
    {"N2", "99999.99", "-99999.99", 2},
    {"W1", "9999.9", "-9999.9", 1},
    {"P0", "99999", "0", 0},
    {"A2", "9999999.99", "-9999999.99", 2},
    {"A4", "9999999.9999", "-9999999.9999", 4},
    {"K0", "9999999999", "-9999999999", 0},
    {"H1", "999999.9", "-999999.9", 1},
};

// Drop-down lists: the tag, its entries joined by '|', and whether a text outside them may be
// typed.
struct ListTag {
    const char* tag;
    // UTF-8 text in which applyTag turns each '|' into a Tab, so an entry can contain neither of
    // the two characters.
    const char* entries;
    // False for TREE1 and PRICE3, whose cells accept nothing but a listed entry.
    bool typed;
};
// TREE2 begins with an entry of one blank, a choice TREE1 does not offer, and unlike TREE1 it
// accepts other text.
const ListTag kListTags[] = {
    {"YN", "有|無", true},
    {"YKN", "有|可能|無", true},
    {"NONE", "無", true},
    {"ROAD", "国道|都道|道道|府道|県道|市道|区道|町道|村道|私道|農道|林道|区画街路|道路", true},
    {"PAVE", "アスファルト|防塵|コンクリート|未", true},
    {"TRAIN", "特|急|普", true},
    {"FLOOD", "洪水|地すべり|その他", true},
    {"NOISE", "騒音|大気汚染|その他", true},
    {"TERRAIN", "平坦地|丘陵地", true},
    {"FACING", "南面|北面", true},
    {"TREE1", "スギ|ヒノキ|マツ|広葉樹", false},
    {"TREE2", " |スギ|ヒノキ|マツ|広葉樹", true},
    {"SNOW", "少ない|普通|多い|無", true},
    {"WIND", "弱い|普通|強い", true},
    {"SLOPE", "凹型|直型|凸型", true},
    {"DIR", "－|東|南|西|北|南東|南西|北西|北東", true},
    {"SIZE", "過大|過小", true},
    {"LEVEL", "等高|高い|低い", true},
    {"FLAT", "傾斜地|平坦地", true},
    {"ROADPOS", "接面|非接面", true},
    {"SHAPE", "標準画地|整形|ほぼ整形|正方形|ほぼ正方形|長方形|ほぼ長方形|台形|ほぼ台形|不整形|やや不整形|三角形", true},
    {"CORNER", "中間画地|角地|準角地|二方路|三方路|四方路", true},
    {"PRICE3", "低い地域|中位の地域|高い地域", false},
    {"PRICE5", "低い|やや低い|中位|やや高い|高い", true},
    {"CUT", "盛土高|切土高", true},
    {"ZONE",
     "近商|商業|工専|工業|準工|１低専|２低専|１中専|２中専|１住居|２住居|準住居|無指定|調区|都計外|非線引|"
     "非線引・用途無指定",
     true},
    // 保安林 twice; full-width （１種） beside half-width " (普通)", as the stored contents have them.
    {"PARK",
     "保安林|保安林|地森計|保安林・地森計|"
     "国立公|国立公（１種）|国立公（２種）|国立公（３種）|国立公 (普通)|"
     "国定公|国定公（１種）|国定公（２種）|国定公（３種）|国定公 (普通)|"
     "都立公|都立公（１種）|都立公（２種）|都立公（３種）|都立公 (普通)|"
     "道立公|道立公（１種）|道立公（２種）|道立公（３種）|道立公 (普通)|"
     "府立公|府立公（１種）|府立公（２種）|府立公（３種）|府立公 (普通)|"
     "県立公|県立公（１種）|県立公（２種）|県立公（３種）|県立公 (普通)",
     true},
};

// The uses whose standard row offers the corner list for 二方路 (A) and for 三方路 and 四方路 (B).
const char* const kCornerUsesA =
    "標準住宅地域|混在住宅地域|高度商業地域|準高度商業地域|普通商業地域|近隣商業地域|郊外路線商業地域|"
    "小規模開発地域（標準住宅地域）|小規模開発地域（混在住宅地域）|小規模開発地域（郊外路線商業地域）";
// These six uses are all in kCornerUsesA as well; the four missing here are the residential ones.
// In mode 1 a standard row of 標準住宅地域 therefore gets the corner list for 二方路, while for 三方路 no
// entry holds and the type stays the catalogue's.
const char* const kCornerUsesB =
    "高度商業地域|準高度商業地域|普通商業地域|近隣商業地域|郊外路線商業地域|小規模開発地域（郊外路線商業地域）";

// One entry of the override table: for the condition and any of its items ('|'-separated), in
// the calculation modes of the mask, the cell becomes the tag's type, provided the qualifiers
// hold: the region kinds of the mask (0 every kind), the factor kind (0 both) and the standard
// row's use (nullptr every use). Entries of one item and mode are in the order they are tried.
struct Override {
    const char* jyoken;
    // Whole item names are compared: 舗装 in this list does not match the item 舗装率.
    const char* keys;
    unsigned modes;
    const char* tag;
    // Entries leave out the trailing qualifiers they do not need; these defaults then restrict
    // nothing.
    unsigned kinds = 0;
    qint32 youinKbn = 0;
    const char* uses = nullptr;
};

// Values of YouinCellKey::youinKbn. Neither may become 0, which an Override reads as both factor
// kinds.
constexpr qint32 kIndividual = 1;
constexpr qint32 kRegional = 2;

// The first entry that holds ends the search, so a restricted entry must stand above the general
// one for the same item. For 都心への接近性, region kind 4 stops at N1, kind 1 at N2, and the other kinds
// fall through to N0; with the N0 entry first, the other two would never be reached. In the same
// way 地積 in mode 1 is A4 in kinds 7 and 8 and A2 elsewhere. A name with a suffix, such as 地積-阻害区分,
// is an item of its own and needs its own entry.
const Override kOverrides[] = {
    // 街路条件
    {"街路条件", "幅員|接面道路の系統構造等の状態|歩道", M123, "W1"},
    {"街路条件", "道路の位置・規模・系統等|舗装率", M123, "P0"},
    {"街路条件", "舗装", M1, "T20"},
    {"街路条件", "舗装", M23, "PAVE"},
    {"街路条件", "種類|幅員-街路の種類", M12, "T20", youinBits(3, 4)},
    {"街路条件", "種類|幅員-街路の種類", M3, "ROAD", youinBits(3, 4)},
    {"街路条件", "道路の位置・規模・系統等-区分", M1, "ROADPOS"},
    {"街路条件", "道路の位置・規模・系統等-接面のとき", M1, "N1"},

    // 交通・接近条件
    {"交通・接近条件", "最寄駅への接近性-場所|最寄駅から都心への接近性-駅名", M123, "T20"},
    {"交通・接近条件", "最寄駅への接近性-区分", M123, "T20", youinBit(5), kRegional},
    {"交通・接近条件", "交通施設への接近性-最寄バス停まで", M123, "N0"},
    {"交通・接近条件", "バス停距離|最寄駅への接近性-距離|最寄駅から都心への接近性", M123, "N1"},
    {"交通・接近条件", "最寄駅への接近性-時間", M123, "N2", youinBit(5), kRegional},
    {"交通・接近条件", "最寄駅への接近性-時間", M123, "N1"},
    {"交通・接近条件", "都心への接近性", M123, "N1", youinBit(4)},
    {"交通・接近条件", "都心への接近性", M123, "N2", youinBit(1)},
    {"交通・接近条件", "都心への接近性", M123, "N0"},
    {"交通・接近条件", "最寄交通機関との接近性|最寄駅への接近性", M123, "N0"},
    {"交通・接近条件", "公共公益施設への接近性|都市中心部への接近性|主要幹線道路等との接近性", M3, "N0"},
    {"交通・接近条件", "商業施設|最寄商業施設への接近性-場所|商業施設-バス・徒歩区分|最寄商業施設への接近性-区分", M123,
     "T20"},
    {"交通・接近条件", "最寄商業施設への接近性", M123, "N1", youinBit(5)},
    {"交通・接近条件", "最寄商業施設への接近性", M123, "N0"},
    {"交通・接近条件",
     "最寄商業施設への接近性-距離|商業地域の中心への接近性|中心商業施設への接近性|交通施設への接近性|最寄集落への接近性",
     M123, "N0"},
    {"交通・接近条件", "搬出地点までの距離|搬出地点から最寄市場までの距離", M123, "N2"},
    {"交通・接近条件", "幼稚園、小学校-距離|病院-距離|官公署-距離|公園-距離", M123, "N0"},
    {"交通・接近条件",
     "幼稚園・学校・病院等-幼稚園|幼稚園・学校・病院等-小学校|幼稚園・学校・病院等-公園|幼稚園・学校・病院等-病院|"
     "幼稚園・学校・病院等-官公署",
     M123, "N1"},
    {"交通・接近条件", "公共施設等の接近性", M123, "N0", youinBit(1), kIndividual},
    {"交通・接近条件", "幼稚園・学校・病院等", M123, "N1", youinBit(5), kRegional},
    {"交通・接近条件", "都心への接近性-区分", M12, "T20"},
    {"交通・接近条件", "都心への接近性-区分", M3, "TRAIN"},
    {"交通・接近条件", "構造", M1, "T20", youinBits(6, 7, 8)},
    {"交通・接近条件", "構造", M23, "PAVE", youinBits(6, 7, 8)},
    {"交通・接近条件", "舗装", M12, "T20", youinBit(6)},
    {"交通・接近条件", "舗装", M3, "PAVE", youinBits(6, 7, 8)},
    {"交通・接近条件", "公共岸壁-区分", M123, "NONE", youinBit(4)},
    {"交通・接近条件", "専用岸壁", M123, "YN", youinBit(4)},

    // 環境条件
    {"環境条件", "上水道|下水道|都市ガス等|温泉", M12, "YKN"},
    {"環境条件", "上水道|下水道|都市ガス等|温泉", M3, "T20"},
    {"環境条件", "危険施設・処理施設等の有無-区分", M123, "YN"},
    {"環境条件", "洪水・地すべり等", M12, "T20"},
    {"環境条件", "洪水・地すべり等", M3, "FLOOD"},
    {"環境条件", "眺望・景観・地勢・地盤等-状態", M12, "T20"},
    {"環境条件", "眺望・景観・地勢・地盤等-状態", M3, "TERRAIN"},
    {"環境条件", "眺望・景観・地勢・地盤等-方角", M12, "T20"},
    {"環境条件", "眺望・景観・地勢・地盤等-方角", M3, "FACING"},
    {"環境条件", "上水道・電気等|上水道・電気等-上水道", M123, "N0"},
    {"環境条件", "変電所・ガスタンク等|変電所・ガスタンク等-場所２", M123, "T20"},
    {"環境条件", "変電所・ガスタンク等-距離１|変電所・ガスタンク等-距離２", M123, "N0"},
    {"環境条件", "洪水・地すべり|洪水、地すべり、高潮、崖くずれ等", M12, "T20"},
    {"環境条件", "洪水・地すべり|洪水、地すべり、高潮、崖くずれ等", M3, "FLOOD"},
    {"環境条件", "洪水・地すべり-その他", M123, "T20"},
    {"環境条件", "騒音・大気汚染等", M12, "T20"},
    {"環境条件", "騒音・大気汚染等", M3, "NOISE"},
    {"環境条件",
     "危険施設・処理施設への接近の程度|洪水・地すべり等災害発生の危険性|騒音・振動等公害発生の程度|"
     "危険処理施設への接近の程度|洪水・地すべり等の災害発生の危険性|騒音・振動等の公害発生の程度",
     M123, "YN"},
    {"環境条件", "工業用水", M123, "YN", youinBit(4), kIndividual},
    {"環境条件", "工業排水", M123, "YN", youinBit(4), kRegional},

    // 自然的条件
    {"自然的条件", "方位-スギ", M1, "TREE1"},
    {"自然的条件", "方位-スギ", M2, "TREE2"},
    {"自然的条件", "方位-スギ", M3, "T20"},
    {"自然的条件", "方位-ヒノキ|方位-マツ|方位-広葉樹", M3, "T20"},
    {"自然的条件", "水害の危険性-区分|その他の災害の危険性-区分", M123, "YN", youinBit(7)},
    {"自然的条件", "災害の危険性-区分", M123, "YN", youinBit(8)},
    {"自然的条件", "積雪", M13, "T20", youinBit(6), kIndividual},
    {"自然的条件", "積雪", M2, "SNOW", youinBit(6), kIndividual},
    {"自然的条件", "風", M13, "T20", youinBit(6), kIndividual},
    {"自然的条件", "風", M2, "WIND", youinBit(6), kIndividual},
    {"自然的条件", "標高|傾斜|作土の深さ|礫の多少", M123, "N0"},
    {"自然的条件", "斜面の型", M3, "SLOPE"},
    {"自然的条件", "傾斜の方向", M3, "DIR"},

    // 画地条件
    {"画地条件", "地積", M1, "A4", youinBits(7, 8)},
    {"画地条件", "地積", M123, "A2"},
    {"画地条件", "地積過大|面大増価|地積過小", M123, "A2"},
    {"画地条件", "地積-阻害区分", M123, "YN"},
    {"画地条件", "地積-過大・過小区分", M13, "T20"},
    {"画地条件", "地積-過大・過小区分", M2, "SIZE"},
    {"画地条件", "間口|奥行", M123, "N1"},
    {"画地条件", "奥行/間口", M123, "N2"},
    {"画地条件", "方位", M123, "T20"},
    {"画地条件", "高低-接面距離", M123, "N1"},
    {"画地条件", "高低", M12, "LEVEL"},
    {"画地条件", "高低", M3, "T20"},
    {"画地条件", "不整形地|三角地", M1, "SHAPE"},
    {"画地条件", "形状", M1, "SHAPE"},
    {"画地条件", "形状", M23, "T20", youinBit(7), kIndividual},
    {"画地条件", "角地|準角地", M1, "CORNER"},
    {"画地条件", "角地|準角地", M23, "T20", youinBit(1), kIndividual},
    {"画地条件", "二方路", M1, "CORNER", 0, 0, kCornerUsesA},
    {"画地条件", "三方路|四方路", M1, "CORNER", 0, 0, kCornerUsesB},
    {"画地条件", "角地-方位|準角地-方位|角地-接面|準角地-接面", M123, "T20", youinBit(1), kIndividual},
    {"画地条件", "高圧線下地積", M12, "N2"},
    {"画地条件", "高圧線下地-総面積に対し|高圧線下地-電圧", M123, "N0"},
    {"画地条件", "道路の位置・規模・系統等-区分", M12, "ROADPOS"},
    {"画地条件", "道路の位置・規模・系統等-区分", M3, "T20"},
    {"画地条件",
     "道路の位置・規模・系統等-接面のとき|道路の位置・規模・系統等|画地の形状・間口・奥行等-間口|"
     "画地の形状・間口・奥行等-奥行",
     M123, "N1"},
    {"画地条件", "傾斜の程度", M123, "N0"},
    {"画地条件", "傾斜の程度-平坦区分", M13, "T20"},
    {"画地条件", "傾斜の程度-平坦区分", M2, "FLAT"},
    {"画地条件", "傾斜の方向", M123, "T20", youinBit(8), kIndividual},
    {"画地条件", "接面道路との関係", M123, "N1"},
    {"画地条件", "接面道路との関係-方路", M123, "T20", youinBit(4), kIndividual},
    {"画地条件", "障害物による障害度-区分", M123, "YN", youinBit(7), kIndividual},
    {"画地条件", "高圧線下地減価|無道路地減価", M123, "T20", youinBits(7, 8), kIndividual},
    {"画地条件", "形状不整及び障害物による障害の程度-区分", M123, "YN", youinBit(8), kIndividual},
    {"画地条件", "価格水準が低い地域", M1, "PRICE3"},

    // 宅地造成条件
    {"宅地造成条件", "難易及び必要の程度-造成費", M23, "K0"},
    {"宅地造成条件", "難易及び必要の程度-土高", M23, "H1"},
    {"宅地造成条件", "難易及び必要の程度-区分", M2, "T20"},
    {"宅地造成条件", "難易及び必要の程度-区分", M3, "CUT"},
    {"宅地造成条件", "難易及び必要の程度（価格水準低）", M13, "PRICE5"},

    // 宅地化条件
    {"宅地化条件", "宅地化等の影響", M13, "YN", youinBit(6), kIndividual},

    // 行政的条件
    {"行政的条件", "用途地域等の地域・地区等", M123, "ZONE"},
    {"行政的条件", "規制", M12, "T20"},
    {"行政的条件", "規制", M3, "ZONE"},
    {"行政的条件", "地域・地区の規制", M123, "T20"},
    {"行政的条件", "規制-その他の地域地区", M3, "T20"},
    {"行政的条件",
     "用途地域等の地域・地区等-建ぺい率|規制-建ぺい率|用途地域等の地域・地区等-容積率|容積率|規制-容積率", M123, "N0"},
    {"行政的条件", "用途地域等の地域・地区等-その他", M123, "T20"},
    {"行政的条件", "自然公園法等による規制の程度", M123, "YN", youinBit(2)},
    {"行政的条件", "国立・国定・県立公園、保安林・砂防・指定地等", M123, "YN", youinBit(6)},
    {"行政的条件", "国立・国定・県立公園、保安林・砂防・指定地等-有", M2, "PARK"},
    {"行政的条件", "その他の規制", M123, "YN", youinBit(6)},
    {"行政的条件", "行政上の規制の程度-区分|補助金・融資金等の助成の程度-区分", M123, "YN", youinBits(7, 8)},
    {"行政的条件", "行政上の助成|国立・国定・県立公園、保安林等", M123, "YN", youinBit(6), kRegional},

    // その他条件
    {"その他条件", "地盤の高低等", M123, "N1"},
    {"その他条件", "地盤の高低等-区分", M13, "T20"},
    {"その他条件", "地盤の高低等-区分", M2, "LEVEL"},
};

// Tests the qualifiers only; the caller has matched condition and item. For 最寄駅への接近性-時間 the N2
// entry asks for region kind 5 and regional factors, so a key with kind 5 and youinKbn 1 fails on
// the factor kind and goes on to the N1 entry below it.
bool holds(const Override& entry, const YouinCellKey& key) {
    return youinInMask(entry.modes, key.santeiKbn) && youinInMask(entry.kinds, key.chiikiKbn) &&
           (!entry.youinKbn || entry.youinKbn == key.youinKbn) && (!entry.uses || youinListed(entry.uses, key.youtoName));
}

// Sets `type` to the tag's; False for a tag not known.
bool applyTag(const QString& tag, YouinContentType& type) {
    // Only the fields of the new kind are written. A text keeps the earlier limits and choices, a
    // number keeps the earlier length and choices, so a reader has to look at typeName before
    // using the rest.
    if (tag == QLatin1String("T20")) {
        type.typeName = QStringLiteral("String");
        type.length = 20;
        return true;
    }
    for (const NumberTag& n : kNumberTags)
        if (tag == QLatin1String(n.tag)) {
            type.typeName = QStringLiteral("Double");
            type.max = QString::fromLatin1(n.max);
            type.min = QString::fromLatin1(n.min);
            type.decimals = n.decimals;
            return true;
        }
    for (const ListTag& l : kListTags)
        if (tag == QLatin1String(l.tag)) {
            type.typeName = QStringLiteral("Combo");
            // The entries are Japanese and must be decoded as UTF-8, whereas tags and limits are
            // ASCII and go through Latin-1. 有|無 becomes 有, Tab, 無.
            type.choices = QString::fromUtf8(l.entries).replace(QLatin1Char('|'), QLatin1Char('\t'));
            type.typed = l.typed;
            return true;
        }
    // Type is still untouched here, since fields are written only after a tag has matched.
    return false;
}

// The rank cell's entries: a blank, then the catalogue's ranks; none for an item without ranks
// or whose only rank is the correction "補正".
QString rankList(const ClsKomokuData& catalogue) {
    // Reads the item SeekYouinData selected last, so the seek has to come first. Ranks count from
    // 1.
    const qint32 count = catalogue.RankCnt();
    // 補正 is special only when it stands alone. Beside a second rank it becomes an ordinary entry
    // of the list, and any other single rank gives a list of two entries, the blank and that rank.
    if (count == 0 || (count == 1 && catalogue.Rank(1) == QStringLiteral("補正")))
        return QString();
    QStringList entries{QStringLiteral(" ")};
    for (qint32 i = 1; i <= count; ++i)
        entries << catalogue.Rank(i);
    return entries.join(QLatin1Char('\t'));
}

// The item whose rank and differentials are never rated in region kind 5 (individual factors).
bool isFrontageException(const YouinCellKey& key) {
    // Factor kind, region kind and exact item name must all agree before the condition is looked
    // at; 画地条件 then passes whatever the mode, 街路条件 only in mode 1.
    if (key.youinKbn != 1 || key.chiikiKbn != 5 || key.komoku != QStringLiteral("道路の位置・規模・系統等-接面のとき"))
        return false;
    return key.jyoken == QStringLiteral("画地条件") || (key.santeiKbn == 1 && key.jyoken == QStringLiteral("街路条件"));
}

}  // namespace

bool youinInMask(unsigned mask, qint32 k) {
    // The range test precedes the shift because shifting a 32-bit value by a negative count, or by
    // 32 or more, is undefined. With youinBits(3, 4), which is 8 + 16 = 24, k = 4 meets the 16 and
    // is held, while k = 5 asks for 32 and is not.
    return mask == 0 || (k >= 0 && k < 32 && (mask & youinBit(k)));
}

bool youinListed(const char* names, const QString& name) {
    // The same few lists are asked for every cell of a sheet: each is decoded once per thread,
    // found again by its bytes.
    struct BytesHash {
        using is_transparent = void;
        // Together with is_transparent and std::equal_to<> this lets the map be searched by a
        // string_view, so a repeated lookup builds no std::string.
        size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
    };
    // One map per thread needs no lock. Nothing is ever removed, so it grows by one entry for each
    // different list text, which suits a fixed set of literals but not lists put together at run
    // time.
    thread_local std::unordered_map<std::string, QList<QString>, BytesHash, std::equal_to<>> decoded;
    // A string_view must not be built from a null pointer, so a null list is looked up under the
    // empty key.
    const std::string_view bytes = names ? std::string_view(names) : std::string_view();
    auto found = decoded.find(bytes);
    if (found == decoded.end()) {
        QList<QString> parts;
        const QString all = QString::fromUtf8(names);
        for (QStringView part : QStringView(all).split(QLatin1Char('|')))
            parts << part.toString();
        // The key is a copy of the bytes, so the entry does not depend on the caller's buffer, and
        // equal lists at different addresses share one entry.
        found = decoded.emplace(std::string(bytes), std::move(parts)).first;
    }
    for (const QString& part : found->second)
        if (part == name)
            return true;
    return false;
}

bool YouinContentType::isNumber() const {
    static const QStringList kNumberTypes{QStringLiteral("Integer"), QStringLiteral("Long"), QStringLiteral("Single"),
                                          QStringLiteral("Double"), QStringLiteral("Currency")};
    // Exact, case-sensitive spelling counts. Of these names the overrides set only Double; the
    // other four would have to come from the catalogue's DataType.
    return kNumberTypes.contains(typeName);
}

bool applyYouinContentOverride(const YouinCellKey& key, YouinContentType& type) {
    // Every cell of a sheet is held against the whole table: its condition names are decoded once.
    static const std::vector<QString> jyokenNames = [] {
        std::vector<QString> names;
        names.reserve(std::size(kOverrides));
        // Filled in table order, so name i belongs to kOverrides[i]; the loop below relies on
        // that.
        for (const Override& entry : kOverrides)
            names.push_back(QString::fromUtf8(entry.jyoken));
        return names;
    }();
    for (size_t i = 0; i < std::size(kOverrides); ++i) {
        const Override& entry = kOverrides[i];
        // The plain comparison of the condition comes first, so the item list is looked up only
        // for entries of the key's own condition.
        if (key.jyoken != jyokenNames[i] || !youinListed(entry.keys, key.komoku) || !holds(entry, key))
            continue;
        // The search ends here whatever applyTag answers: with an unknown tag the result is False
        // and no later entry is tried.
        return applyTag(QString::fromLatin1(entry.tag), type);
    }
    return false;
}

QString youinNamedList(const QString& tag) {
    YouinContentType type;
    // T20 and the number tags are known to applyTag but are no lists, so they answer empty just as
    // an unknown tag does.
    if (!applyTag(tag, type) || type.typeName != QStringLiteral("Combo"))
        return QString();
    return type.choices;
}

YouinCellPlan youinCellPlan(const YouinCellKey& key, ClsKomokuData& catalogue) {
    YouinCellPlan plan;
    YouinContentType& content = plan.content;
    // The catalogue calls below, and those in rankList, read the item selected here. If the seek
    // fails, the content starts from the defaults of YouinContentType and the rank list stays
    // empty.
    if (catalogue.SeekYouinData(key.chiikiKbn, key.youtoName, key.youinKbn, key.jyoken, key.komoku)) {
        if (catalogue.JyokenTitleCnt() >= 1) {
            // Criteria columns count from 1. Limits, decimals and length are taken over for every
            // type, choices only for a Combo. The typed flag is not set and stays true, so a
            // catalogue list accepts other text unless an override replaces it with TREE1 or
            // PRICE3.
            content.typeName = catalogue.DataType(1);
            content.max = catalogue.Max(1);
            content.min = catalogue.Min(1);
            content.decimals = catalogue.Places(1);
            content.length = catalogue.DataLength(1);
            if (content.typeName == QStringLiteral("Combo"))
                content.choices = catalogue.Combo(1);
        }
        const QString ranks = rankList(catalogue);
        // Tested before the ranks, so that plan.rankList stays empty even when the catalogue has
        // ranks for this item.
        if (isFrontageException(key)) {
            plan.differentials = YouinCellPlan::Differentials::Blank;
        } else if (!ranks.isEmpty()) {
            // A rank list opens the differentials even when key.enabled is false; the flag counts
            // only for an item without one.
            plan.rankList = ranks;
            plan.differentials = YouinCellPlan::Differentials::Open;
        } else if (!key.enabled) {
            plan.differentials = YouinCellPlan::Differentials::Blank;
        }
    } else if (!key.enabled) {
        plan.differentials = YouinCellPlan::Differentials::Blank;
    }
    if (!key.contentTyped)
        plan.contentTint = key.santeiKbn == 3 ? kYouinGrey : kYouinBlue;
    // Has to follow the catalogue step, which would otherwise overwrite the override's type. It is
    // tried for items the catalogue lacks as well, and a False answer needs no handling because
    // the content then keeps the type it has.
    applyYouinContentOverride(key, content);
    return plan;
}

}  // namespace pel
