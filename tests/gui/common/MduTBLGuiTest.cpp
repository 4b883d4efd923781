/*
 * Checks the fillers that put cached master, prefecture and municipality rows into combo boxes and
 * list widgets. Before each test the fixture creates a master database, opens it, loads the three
 * caches and closes it again, so the fillers run without an open database. Each case gives a
 * control one selected entry, runs a filler, and compares the rows, the selection and the number
 * of change signals.
 */
#include "gui/common/MduTBLGui.h"

#include "core/records/MduTBL.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <QComboBox>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace pel;

namespace {

class MduTBLGuiTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        const QString card = app.path(QStringLiteral("Card"));
        // Just the files are wanted here, so this connection is closed before OpenMstDB opens the
        // same folder.
        test::makeMstDatabase(card)->close();
        OpenMstDB(card);
        LoadMstCache();
        LoadKenCache();
        LoadShiCache();
        CloseMstDB();
    }
};

// A row becomes text=code, such as 東京都=1, so one comparison covers texts, codes, order and count.
QStringList entriesOf(const QComboBox& combo) {
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << QStringLiteral("%1=%2").arg(combo.itemText(i)).arg(combo.itemData(i, Qt::UserRole).toInt());
    return out;
}

QStringList entriesOf(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << QStringLiteral("%1=%2").arg(list.item(i)->text()).arg(list.item(i)->data(Qt::UserRole).toInt());
    return out;
}

// Each filler replaces what the control held, selects nothing and signals no selection.
TEST_F(MduTBLGuiTest, CombosAreFilledFromTheCachesInPlaceOfTheirEntries) {
    const struct {
        const char* name;
        std::function<void(QComboBox*)> fill;
        QStringList expected;
    } cases[] = {
        {"eras", [](QComboBox* c) { FillMstCombo(kMstEra, c); }, {"令和=20190430", "平成=19890107", "昭和=19261224"}},
        {"no such master", [](QComboBox* c) { FillMstCombo(0, c); }, {}},
        {"prefectures by F_CODE", FillKenCombo, {"東京都=1", "神奈川県=2", "大阪府=13"}},
        {"municipalities of F_CODE 1", [](QComboBox* c) { FillShiCombo(c, 1); }, {"千代田区=1", "中央区=2"}},
        {"a display code is no key", [](QComboBox* c) { FillShiCombo(c, 14); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QComboBox combo;
        combo.addItem(QStringLiteral("前"), 99);
        // Starts with a selection on purpose: emptying such a box would normally signal the
        // change, so a count of 0 shows the filler kept it quiet.
        combo.setCurrentIndex(0);
        int changed = 0;
        QObject::connect(&combo, &QComboBox::currentIndexChanged, [&changed] { ++changed; });
        c.fill(&combo);
        EXPECT_EQ(entriesOf(combo), c.expected);
        EXPECT_EQ(combo.currentIndex(), -1);
        EXPECT_EQ(changed, 0);
    }
}

TEST_F(MduTBLGuiTest, ListsAreFilledFromTheCachesInPlaceOfTheirEntries) {
    // The prefecture number here is not the F_CODE that FillShiCombo takes: 東京都 is 13 for these
    // lists but 1 there. For FillKijunShiList 0 stands for every prefecture, and codes may then
    // repeat, as 101 does for two names.
    const struct {
        const char* name;
        std::function<void(QListWidget*)> fill;
        QStringList expected;
    } cases[] = {
        {"land uses", [](QListWidget* l) { FillMstList(kMstTochiYouto, l); },
         {"住宅地=0", "宅地見込地=3", "商業地=5", "準工業地=7", "工業地=9", "調整区域内宅地=10", "現況林地=13", "林地=20"}},
        {"benchmark names, every prefecture", [](QListWidget* l) { FillKijunShiList(l, 0); },
         {"千代田=101", "横浜鶴見=101", "都島=102"}},
        {"published names of 東京都", [](QListWidget* l) { FillHyojunShiList(l, 13); }, {"千代田=101", "中央=102"}},
        {"an unknown prefecture", [](QListWidget* l) { FillHyojunShiList(l, 99); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QListWidget list;
        list.addItem(QStringLiteral("前"));
        list.setCurrentRow(0);
        int changed = 0;
        QObject::connect(&list, &QListWidget::currentRowChanged, [&changed] { ++changed; });
        c.fill(&list);
        EXPECT_EQ(entriesOf(list), c.expected);
        // Without a current row the user has to choose one after each refill.
        EXPECT_EQ(list.currentRow(), -1);
        EXPECT_EQ(changed, 0);
    }
}

}  // namespace
