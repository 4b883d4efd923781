/*
 * Drives four linked filters: table name, region kind, use and condition. FillHijunNames fills the
 * first and carries on down the chain, and choosing a region kind refills the uses and conditions
 * below it. Entry 0 of a list stands for all, which hijunName() hands back as an empty string.
 * CheckSelection looks for a filter without a choice before the values are used for reading.
 */
#include "core/editors/HijunFilters.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "support/HijunFixture.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QStringList texts(const HijunFilters::Filter& filter) {
    QStringList out;
    for (const HijunFilters::Entry& entry : filter.entries)
        out << entry.text;
    return out;
}

// "八次改訂" for two uses of region kind 1 and one of kind 3.
class HijunFiltersTest : public test::AppTest {
protected:
    // The second use is added before the first, so the expected order 1, 2 cannot come from the
    // order of insertion.
    void SetUp() override {
        eighth.addTables(1, GetYoutoName(1, 2));
        eighth.addTables(1, GetYoutoName(1, 1));
        eighth.addTables(3, GetYoutoName(3, 1));
        filters.setDatabase(&eighth.db());
    }

    // Declared before the filters and so destroyed after them, because they are given the address
    // of its database.
    test::HijunFixture eighth{app.path(QStringLiteral("Hijun.MDB")), u("八次改訂")};
    HijunFilters filters{2};
};

TEST_F(HijunFiltersTest, TheCascadeRunsFromTheNameToTheConditions) {
    filters.FillHijunNames();
    EXPECT_EQ(texts(filters.hijun()), (QStringList{u("(全ての比準表)"), u("八次改訂")}));
    EXPECT_EQ(filters.hijun().selected, 0);
    EXPECT_TRUE(filters.hijun().enabled);
    EXPECT_EQ(texts(filters.chiiki()), (QStringList{u("(全ての地域)"), u("住宅地域"), u("商業地域")}));
    // The data is the region kind and not the position: entry 2 holds kind 3, as kind 2 has no
    // rows.
    EXPECT_EQ(filters.chiiki().entries.at(2).data, 3);
    EXPECT_EQ(filters.jyoken().entries.size(), 1 + 9);  // every region kind: the nine conditions

    filters.selectChiiki(1);
    EXPECT_EQ(texts(filters.youto()), (QStringList{u("(全ての用途)"), GetYoutoName(1, 1), GetYoutoName(1, 2)}));
    EXPECT_EQ(filters.youto().selected, 0);
    EXPECT_LT(filters.jyoken().entries.size(), 1 + 9);  // the region kind's own conditions
    filters.selectYouto(2);
    filters.selectJyoken(1);
    EXPECT_EQ(filters.CheckSelection(), 0);
    EXPECT_EQ(filters.hijunName(), QString());
    EXPECT_EQ(filters.chiikiKbn(), 1);
    EXPECT_EQ(filters.youtoName(), GetYoutoName(1, 2));
    EXPECT_EQ(filters.jyokenName(), filters.jyoken().entries.at(1).text);
}

TEST_F(HijunFiltersTest, TheSeventhRevisionLocksTheNameList) {
    // Both names share one database. The new one has tables of kind 3 only, so once it is selected
    // the region list no longer offers kind 1.
    test::HijunFixture seventh(eighth.db(), u("七次改訂"));
    seventh.addTables(3, GetYoutoName(3, 1));
    filters.FillHijunNames();
    EXPECT_EQ(filters.hijun().selectedText(), u("七次改訂"));
    EXPECT_FALSE(filters.hijun().enabled);
    EXPECT_EQ(texts(filters.chiiki()), (QStringList{u("(全ての地域)"), u("商業地域")}));
    EXPECT_EQ(filters.hijunName(), u("七次改訂"));
}

TEST_F(HijunFiltersTest, ARefreshKeepsTheChoicesThatAreStillThere) {
    filters.FillHijunNames();
    filters.selectChiiki(1);
    filters.selectYouto(2);
    filters.selectJyoken(2);
    const QString jyoken = filters.jyokenName();
    filters.RefreshFilters();
    EXPECT_EQ(filters.chiikiKbn(), 1);
    EXPECT_EQ(filters.youtoName(), GetYoutoName(1, 2));
    EXPECT_EQ(filters.jyokenName(), jyoken);

    // Removes the use that is selected at this point. The region kind above it still has rows of
    // another use and so keeps its choice.
    eighth.db().execute(QStringLiteral("DELETE FROM T_MAIN WHERE F_YOUTO_NAME = ?"), {GetYoutoName(1, 2)});
    filters.RefreshFilters();
    EXPECT_EQ(filters.chiikiKbn(), 1);
    EXPECT_EQ(filters.youto().selected, 0);  // gone: "all"

    filters.setKbn(2);  // the regional tables of the same uses
    EXPECT_EQ(filters.chiikiKbn(), 1);
    EXPECT_EQ(filters.youto().selected, 0);
}

TEST_F(HijunFiltersTest, AFilterWithoutAChoiceStopsTheReading) {
    filters.FillHijunNames();
    // -1 is no entry, unlike 0, which is the choice of all. CheckSelection then shows a box and
    // returns 3, against 0 when each filter has a choice.
    filters.selectYouto(-1);
    app.prompter().answer(vbOK);
    EXPECT_EQ(filters.CheckSelection(), 3);
    EXPECT_EQ(app.prompter().boxes().last().text, u("用途が指定されていません"));
}

}  // namespace
