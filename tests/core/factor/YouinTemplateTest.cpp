/*
 * Checks the built-in item templates for individual factors (kobetsu) and regional factors
 * (chiiki) as plain data, without an engine or a grid. The first test walks both lists from start
 * to end and holds their size, the order of their conditions and the uniqueness of their keys. The
 * second looks entries up by condition and item through a small search helper, then asks the
 * entry's caption and unit for the text that belongs to a region kind.
 */
#include "core/factor/YouinTemplate.h"

#include <QSet>
#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(YouinTemplateTest, ListsHaveTheirCountsAndConditionsInOrder) {
    struct Case {
        std::span<const YouinTemplateEntry> entries;
        size_t count;
        QStringList conditions;
    };
    const Case cases[] = {
        {kobetsuTemplate(),
         192,
         {"街路条件", "交通・接近条件", "環境条件", "自然的条件", "宅地化条件", "画地条件", "宅地造成条件",
          "行政的条件", "その他条件"}},
        {chiikiTemplate(),
         197,
         {"街路条件", "交通・接近条件", "環境条件", "自然的条件", "宅地化条件", "宅地造成条件", "行政的条件",
          "その他条件"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.entries.size(), c.count);
        // A condition is appended only when it differs from the previous entry's, so entries of
        // one condition must stay together. A condition that came back later would appear twice
        // here and fail the comparison.
        QStringList order;
        QSet<QString> keys;
        for (const YouinTemplateEntry& e : c.entries) {
            const QString jyoken = QString::fromUtf8(e.jyoken);
            if (order.isEmpty() || order.last() != jyoken)
                order << jyoken;
            // Condition and item together name one item: the search relies on unique keys.
            EXPECT_FALSE(QString::fromUtf8(e.komoku).isEmpty());
            EXPECT_TRUE(!keys.contains(jyoken + u'\t' + QString::fromUtf8(e.komoku))) << e.jyoken << " " << e.komoku;
            keys.insert(jyoken + u'\t' + QString::fromUtf8(e.komoku));
        }
        EXPECT_EQ(order, c.conditions);
    }
}

const YouinTemplateEntry& entry(std::span<const YouinTemplateEntry> entries, const char* jyoken, const char* komoku) {
    for (const YouinTemplateEntry& e : entries)
        if (qstrcmp(e.jyoken, jyoken) == 0 && qstrcmp(e.komoku, komoku) == 0)
            return e;
    // The failure is recorded but does not stop the test. The first entry is returned only so that
    // the reference is valid, which needs a list that is not empty.
    ADD_FAILURE() << "no entry " << jyoken << " " << komoku;
    return entries.front();
}

TEST(YouinTemplateTest, CaptionsAndUnitsFollowTheRegionKind) {
    struct Case {
        bool kobetsu;
        const char* jyoken;
        const char* komoku;
        int chiikiKbn;
        const char* hojyo;
        const char* unit;
    };
    // One item can change its texts with the region kind: the individual 舗装 has the caption 構造 for
    // kind 2 and 舗装 for kind 1, while its unit stays 舗装. An empty string means that no text is
    // expected.
    const Case cases[] = {
        {true, "街路条件", "舗装", 2, "構造", "舗装"},
        {true, "街路条件", "舗装", 1, "舗装", "舗装"},
        {true, "画地条件", "地積", 7, "面積", "アール"},
        {true, "画地条件", "地積", 8, "面積", "アール"},
        {true, "画地条件", "地積", 1, "", "㎡"},
        {true, "街路条件", "幅員", 6, "幅員", "ｍ"},
        {true, "街路条件", "幅員", 5, "", "ｍ"},
        {true, "自然的条件", "日照の良否", 7, "日照時間が", "時間"},
        {true, "自然的条件", "日照の良否", 8, "", ""},
        {true, "画地条件", "奥行/間口", 1, "奥行/間口", ""},
        {false, "街路条件", "舗装", 5, "", ""},
        {false, "街路条件", "舗装", 3, "種別", "舗装"},
        {false, "街路条件", "舗装", 2, "", "舗装"},
        {false, "交通・接近条件", "最寄駅の乗降客の数", 1, "", "人"},
        {false, "交通・接近条件", "都心への接近性", 4, "約", "km"},
        {false, "交通・接近条件", "都心への接近性", 1, "約", "時間"},
        {false, "交通・接近条件", "最寄駅への接近性-距離", 1, "約", "Km"},
    };
    for (const Case& c : cases) {
        const YouinTemplateEntry& e = entry(c.kobetsu ? kobetsuTemplate() : chiikiTemplate(), c.jyoken, c.komoku);
        EXPECT_EQ(e.hojyo.forChiikiKbn(c.chiikiKbn), QString::fromUtf8(c.hojyo)) << c.komoku << " " << c.chiikiKbn;
        EXPECT_EQ(e.unit.forChiikiKbn(c.chiikiKbn), QString::fromUtf8(c.unit)) << c.komoku << " " << c.chiikiKbn;
    }
}

}  // namespace
}  // namespace pel
