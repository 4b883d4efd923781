#include "core/differential/KijunPattern.h"

#include "core/common/MduMain.h"
#include "core/differential/KijunGrid.h"
#include "core/differential/KijunKakuchiGen.h"
#include "core/platform/VbError.h"
#include "core/platform/profile/PrivateProfile.h"
#include "core/records/MduPelvaro.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

const QString kKonzai = QStringLiteral("混在住宅地域");

// A residential parcel grid in small: the two-line 地積 block with its mirrored cells, the four
// generated rows (cells on the generator's columns) and a row of descriptions under a second
// header.
KijunGridLayout residentialLayout() {
    KijunGridLayout l;
    l.name = QStringLiteral("Spd_Pattern");
    l.cols = 22;
    l.rows = 10;
    l.headerRows = {1, 8};
    const QString chiseki = QStringLiteral("地積");
    l.cells = {
        {1, 1, KijunCell::Label, QStringLiteral("比較項目")},
        {3, 1, KijunCell::Label, QStringLiteral("普通")},
        {1, 2, KijunCell::Label, chiseki},
        {3, 2, KijunCell::Num},
        {5, 2, KijunCell::Num},
        {7, 2, KijunCell::Mirror},
        {9, 2, KijunCell::Num},
        {11, 2, KijunCell::Mirror},
        {1, 3, KijunCell::Label, chiseki},
        {7, 3, KijunCell::Num},
        {9, 3, KijunCell::Mirror},
        {13, 3, KijunCell::Mirror},
        {1, 4, KijunCell::Label, QStringLiteral("間口狭小")},
        {1, 5, KijunCell::Label, QStringLiteral("奥行逓減")},
        {1, 6, KijunCell::Label, QStringLiteral("奥行短小")},
        {1, 7, KijunCell::Label, QStringLiteral("奥行長大")},
        {1, 8, KijunCell::Label, QStringLiteral("比較項目")},
        {1, 9, KijunCell::Label, QStringLiteral(" 方位 ")},
        {3, 9, KijunCell::Text},
        {7, 9, KijunCell::Text},
        {1, 10, KijunCell::Label, chiseki},  // a third 地積 line is no part of a pattern
        {3, 10, KijunCell::Num},
    };
    for (int c = 3; c <= 21; c += 2)
        for (int r = 4; r <= 7; ++r)
            l.cells.push_back({c, r, r == 7 ? KijunCell::Gen3 : KijunCell::Gen1});
    return l;
}

// The editor of one area in small: its grid, built and generated from its standard frontage and
// depth, and what taking a pattern does to its rows.
struct Area {
    Area(double m, double d) : maguchi(m), okuyuki(d) {
        BuildKijunGrid(grid, residentialLayout());
        for (const QString& item : KakuchiGenItems())
            SetKakuchiGenRow(grid, item, KakuchiUseGroup::Residential, maguchi, okuyuki, true, false);
    }
    // As the editor applies a pattern's flags: each row locked and regenerated, or unlocked in white.
    void applyFlags(const KijunPatternFlags& f) {
        flags = f;
        for (int i = 0; i < 4; ++i)
            SetKakuchiGenRow(grid, KakuchiGenItems()[i], KakuchiUseGroup::Residential, maguchi, okuyuki, !f[i], false);
    }
    bool load(const QString& name) {
        return LoadKijunPattern(kKonzai, name, grid, [this](const KijunPatternFlags& f) { applyFlags(f); });
    }
    // Columns 3, 5 … 21 of a row.
    std::string row(int r) const {
        QStringList out;
        for (int c = 3; c <= 21; c += 2)
            out << grid.cellText(c, r);
        return out.join(QLatin1Char('|')).toStdString();
    }

    double maguchi;
    double okuyuki;
    GridModel grid;
    KijunPatternFlags flags{};
};

class KijunPatternTest : public test::AppTest {
protected:
    KijunPatternTest() { SetCardMDBPath(app.programFolder() + QStringLiteral("Card/")); }

    QString key(const QString& section, const QString& k) { return ReadIni(section, k, KijunPatternFile()); }
    bool hasKey(const QString& section, const QString& k) {
        return profile::readString(KijunPatternFile(), section, k, QStringLiteral("<none>")) != QStringLiteral("<none>");
    }
    // Runs a command answering its information boxes; answers their texts.
    QStringList boxesOf(int count, const std::function<void()>& command) {
        for (int i = 0; i < count; ++i)
            app.prompter().answer(vbOK);
        command();
        QStringList texts = app.prompter().boxTexts();
        app.prompter().clear();
        return texts;
    }
};

TEST_F(KijunPatternTest, TakenIntoAnotherAreaRestoresTypedCellsAndRegeneratesTheOthers) {
    Area first(9, 20);
    // 奥行逓減 typed by hand; the 地積 block and the descriptions typed, the mirror filled.
    first.applyFlags({false, true, false, false});
    first.grid.setCellText(5, 5, QStringLiteral("33.3"));
    const std::pair<int, int> typed[] = {{3, 2}, {5, 2}, {7, 2}, {9, 2}, {11, 2}, {7, 3}, {9, 3}, {13, 3}};
    const char* texts[] = {"1000", "500", "500", "300", "300", "200", "1000", "200"};
    for (int i = 0; i < 8; ++i)
        first.grid.setCellText(typed[i].first, typed[i].second, QLatin1String(texts[i]));
    first.grid.setCellText(3, 9, QStringLiteral("南"));
    first.grid.setCellText(3, 10, QStringLiteral("9999"));
    EXPECT_EQ(boxesOf(1, [&] { SaveKijunPattern(kKonzai, QStringLiteral("駅前_A"), first.flags, first.grid); }),
              QStringList{QStringLiteral("登録しました。")});

    // The file as the walk names it: flags, 地積 lines by their coloured cells, rows by caption.
    const QString section = QStringLiteral("混在住宅地域_駅前_A");
    struct Key {
        const char* key;
        const char* value;
    };
    const Key keys[] = {
        {"間口狭小_FLG", "0"}, {"奥行逓減_FLG", "1"}, {"奥行短小_FLG", "0"}, {"奥行長大_FLG", "0"},
        {"地積_1", "1000"},    {"地積_2", "500"},     {"地積_3", "500"},     {"地積_4", "300"},
        {"地積_5", "300"},     {"地積_2_1", "200"},   {"地積_2_2", "1000"},  {"地積_2_3", "200"},
        {"奥行逓減_1", "33.3"}, {"奥行逓減_2", "30.0"}, {"方位_1", "南"},      {"方位_2", ""},
    };
    for (const Key& k : keys)
        EXPECT_EQ(key(section, QString::fromUtf8(k.key)).toStdString(), k.value) << k.key;
    for (const char* absent : {"間口狭小_1", "地積_6", "方位_3", "地積_3_1", "比較項目_1"})
        EXPECT_FALSE(hasKey(section, QString::fromUtf8(absent))) << absent;

    // Another area of the use with its own frontage and depth, and text where the pattern has none.
    Area second(12, 30);
    second.grid.setCellText(7, 9, QStringLiteral("北"));
    second.grid.setCellText(3, 10, QStringLiteral("77"));
    bool loaded = false;
    EXPECT_EQ(boxesOf(1, [&] { loaded = second.load(QStringLiteral("駅前_A")); }),
              QStringList{QStringLiteral("取得しました。")});
    ASSERT_TRUE(loaded);
    EXPECT_EQ(second.flags, (KijunPatternFlags{false, true, false, false}));
    EXPECT_EQ(second.row(2), "1000|500|500|300|300|||||");
    EXPECT_EQ(second.row(3), "||200|1000||200||||");
    EXPECT_EQ(second.row(9), "南|||||||||");
    EXPECT_EQ(second.row(10), "77|||||||||");  // no part of the pattern
    // 間口狭小 from the second area's 12 m; the hand-typed 奥行逓減 as the first area had it.
    EXPECT_EQ(second.row(4), "8.4||7.2|8.4|4.8|7.2|2.4|4.8||2.4");
    EXPECT_EQ(second.row(5), "|33.3|30.0|40.0|40.0|50.0|50.0|60.0|60.0|");
    EXPECT_FALSE(second.grid.cellLock(5, 5));
    EXPECT_TRUE(second.grid.cellLock(3, 4));
    EXPECT_EQ(second.row(7), "|3.750|3.750|5.000|5.000|6.250|6.250|7.500|7.500|");
}

TEST_F(KijunPatternTest, ListsAndFindsOnlyTheUsesOwnNames) {
    const char* sections[] = {"混在住宅地域_A", "標準住宅地域_B", "混在住宅地域", "混在住宅地域_駅前_C",
                              "混在住宅地域（旧）_D", "混在住宅地域_", "混在住宅地域_E"};
    for (const char* s : sections)
        profile::writeString(KijunPatternFile(), QString::fromUtf8(s), QStringLiteral("間口狭小_FLG"), QStringLiteral("1"));
    EXPECT_EQ(KijunPatternNames(kKonzai),
              (QStringList{QStringLiteral("A"), QStringLiteral("駅前_C"), QString(), QStringLiteral("E")}));
    EXPECT_EQ(KijunPatternNames(QStringLiteral("標準住宅地域")), QStringList{QStringLiteral("B")});

    // Another use's pattern, one without a section and a name differing in letter case are not
    // found: the grid and the flags stay.
    for (const char* name : {"B", "F", "a"}) {
        Area area(9, 20);
        const std::string before = area.row(4);
        bool applied = false;
        bool loaded = true;
        EXPECT_EQ(boxesOf(1,
                          [&] {
                              loaded = LoadKijunPattern(kKonzai, QString::fromUtf8(name), area.grid,
                                                        [&](const KijunPatternFlags&) { applied = true; });
                          }),
                  QStringList{QStringLiteral("パターン登録がされてませんでした！")})
            << name;
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(applied);
        EXPECT_EQ(area.row(4), before);
    }
}

TEST_F(KijunPatternTest, WithoutAFileNothingIsListedOrFound) {
    EXPECT_TRUE(KijunPatternNames(kKonzai).isEmpty());
    Area area(9, 20);
    bool loaded = true;
    EXPECT_EQ(boxesOf(1, [&] { loaded = area.load(QStringLiteral("A")); }),
              QStringList{QStringLiteral("パターン登録がされてませんでした！")});
    EXPECT_FALSE(loaded);
}

TEST_F(KijunPatternTest, SavingAgainKeepsKeysItNoLongerWritesAndAMissingKeyEmptiesItsCell) {
    Area area(9, 20);
    area.applyFlags({false, true, false, false});
    area.grid.setCellText(3, 9, QStringLiteral("南"));
    boxesOf(2, [&] {
        SaveKijunPattern(kKonzai, QStringLiteral("A"), area.flags, area.grid);
        area.applyFlags({});
        SaveKijunPattern(kKonzai, QStringLiteral("A"), area.flags, area.grid);
    });
    const QString section = QStringLiteral("混在住宅地域_A");
    EXPECT_EQ(key(section, QStringLiteral("奥行逓減_FLG")), QStringLiteral("0"));
    EXPECT_TRUE(hasKey(section, QStringLiteral("奥行逓減_1")));

    profile::deleteKey(KijunPatternFile(), section, QStringLiteral("方位_1"));
    area.grid.setCellText(3, 9, QStringLiteral("北"));
    boxesOf(1, [&] { EXPECT_TRUE(area.load(QStringLiteral("A"))); });
    EXPECT_EQ(area.grid.cellText(3, 9), QString());
}

TEST_F(KijunPatternTest, DeletingRemovesOnlyThatPatternAndAlwaysSaysSo) {
    Area area(9, 20);
    boxesOf(2, [&] {
        SaveKijunPattern(kKonzai, QStringLiteral("A"), area.flags, area.grid);
        SaveKijunPattern(kKonzai, QStringLiteral("A_2"), area.flags, area.grid);
    });
    EXPECT_EQ(boxesOf(1, [&] { DeleteKijunPattern(kKonzai, QStringLiteral("A")); }),
              QStringList{QStringLiteral("削除しました。")});
    EXPECT_EQ(KijunPatternNames(kKonzai), QStringList{QStringLiteral("A_2")});
    // Already gone (another instance removed it): still reported.
    EXPECT_EQ(boxesOf(1, [&] { DeleteKijunPattern(kKonzai, QStringLiteral("A")); }),
              QStringList{QStringLiteral("削除しました。")});
}

TEST_F(KijunPatternTest, AFileThatCannotBeWrittenRaisesInsteadOfReportingSuccess) {
    Area area(9, 20);
    auto expectRaised = [&](const QString& name) {
        try {
            SaveKijunPattern(kKonzai, name, area.flags, area.grid);
            ADD_FAILURE() << "no error";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), 75);
        }
    };
    expectRaised(QStringLiteral("A]"));  // no section name can hold it
    SetCardMDBPath(app.path(QStringLiteral("missing/Card")));
    expectRaised(QStringLiteral("A"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

}  // namespace
}  // namespace pel
