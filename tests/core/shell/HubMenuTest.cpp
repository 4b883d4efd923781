/*
 * Checks the hub menu's table and what a click on an item leads to. The fixture lays out four
 * folders, and the click tests pass one of them with an item index to prepareHubMenuClick. They
 * then compare the returned action, form, arguments and path, the boxes the prompter recorded, and
 * the zanchi flag in AppContext. Prompter and flag outlive a single click, so the loops that click
 * clear the prompter before each case. Expected messages are spelled out as constants, except in
 * the test of damaged files, which takes them from CheckFolderDatabases and hubMenuMessageText.
 */
#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/HubFolders.h"
#include "core/shell/HubMenu.h"
#include "support/CaseFolder.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>

using namespace pel;
using pel::test::crlf;

namespace {

// Folders that differ in which prerequisites they meet. The path members are initialised with the
// fixture object, before gtest calls SetUp, so SetUp can use them although they are declared below
// it.
class HubMenu : public pel::test::AppTest {
protected:
    void SetUp() override {
        // Item 1 answers with this path whatever folder it is given, and item 8 opens here without
        // comparison tables. The directory is only created; no database is put into it.
        SetCardMDBPath(card);
        QDir().mkpath(card);
        pel::test::CaseFolder(empty).close();
        pel::test::CaseFolder ready(full);
        // One row for each kind of test: a comparison table, a valuation date with year, month and
        // day, and a neighbourhood area.
        ready.addHijunMain(QStringLiteral("六次改訂"));
        ready.addTitle(QStringLiteral("令和"), 6, 4, 1);
        ready.addArea(1);
        pel::test::CaseFolder undated(noDay);
        // Day 0 stands for a part not entered. Year and month are there, so items 16 and 26 are
        // refused here only if the test looks at the day too.
        undated.addTitle(QStringLiteral("令和"), 6, 4, 0);
    }
    const QString card = app.path(QStringLiteral("program/Card"));
    const QString empty = app.path(QStringLiteral("Dat/Empty"));
    const QString full = app.path(QStringLiteral("Dat/Full"));
    const QString noDay = app.path(QStringLiteral("Dat/NoDay"));
};

// Second line shared by all the M4 messages; m4() puts the item's own first line before it.
const QString kArea = QStringLiteral("『近隣地域登録』を行ってください。");
const QString kM1 = crlf({QStringLiteral("比準設定を行うには『比準表』が必要です。"), QStringLiteral("『比準表登録』を行ってください。")});
const QString kM2 = crlf({QStringLiteral("格差を算出するには『比準表』が必要です。"), QStringLiteral("『比準表登録』を行ってください。")});
const QString kM3 = crlf({QStringLiteral("『価格時点』が未入力です。"), QStringLiteral("時点修正を行うには『価格時点』が必要です。"),
                          QStringLiteral("『表題入力』を行ってください。")});
const QString kM5 = crlf({QStringLiteral("調査日等登録を行うには『近隣地域』『類似地域』が必要です。"),
                          QStringLiteral("『近隣地域登録』『類似地域登録』を行ってください。")});

QString m4(const char* firstLine) {
    return crlf({QString::fromUtf8(firstLine), kArea});
}

TEST_F(HubMenu, TableHoldsEveryPanelIndex) {
    const auto& items = hubMenuItems();
    QList<int> shown;
    for (int i = 0; i < kHubMenuCount; ++i) {
        // Position and index must agree: the checks below reach entries both as items[14] and
        // through hubMenuItem(30), and count on one numbering.
        EXPECT_EQ(items[i].index, i);
        if (items[i].hasPanel && items[i].shown)
            shown << i;
    }
    // An item left out of this list can still be clicked. Item 14 has no panel, yet the click test
    // below expects it to open FrmKakusa with argument 2.
    EXPECT_EQ(shown, (QList<int>{0, 2, 3, 4, 7, 13, 15, 16, 17, 21, 23, 26, 30}));
    EXPECT_FALSE(items[14].hasPanel);
    EXPECT_EQ(items[2].caption, QStringLiteral("ｵﾌﾟｼｮﾝ書式設定"));
    EXPECT_EQ(items[29].label, QStringLiteral("(10号-2) "));
    // One step past either end gives null, not the nearest entry; 30 still has one.
    EXPECT_EQ(hubMenuItem(-1), nullptr);
    EXPECT_EQ(hubMenuItem(31), nullptr);
    EXPECT_EQ(hubMenuItem(30)->formName, QStringLiteral("FrmZanchiHyo"));
}

TEST_F(HubMenu, ClickTestsThePrerequisitesAndNamesTheScreen) {
    enum Folder { Empty, Full, NoDay, Card };
    struct Case {
        int index;
        Folder folder;
        QString message;  // "" when the step is ready
        QString form;     // "" when nothing opens
        QVariantList args;
        // Left false in all rows but the last one of item 29. Items 13 and 29 both answer
        // FrmKakusa with argument 1, so this flag is the only thing here that tells the two clicks
        // apart.
        bool zanchi = false;
    };
    const QString none;
    const Case cases[] = {
        {0, Empty, none, QStringLiteral("FrmTitle"), {}},
        {1, Empty, none, QStringLiteral("FrmMst"), {}},
        {2, Empty, none, QStringLiteral("FrmSettei"), {}},
        {4, Empty, none, QStringLiteral("FrmRuiji_09"), {}},
        {5, Full, none, none, {}},
        {6, Empty, none, QStringLiteral("FrmHijun"), {1}},
        {7, Empty, none, QStringLiteral("FrmHijun"), {2}},
        // M1: comparison tables for the calculation settings, never asked of the card folder.
        {8, Empty, kM1, none, {}},
        {8, Card, none, QStringLiteral("FrmHijunSettei"), {}},
        {8, Full, none, QStringLiteral("FrmHijunSettei"), {}},
        // M2: comparison tables for the differentials.
        {13, Empty, kM2, none, {}},
        {14, Empty, kM2, none, {}},
        {15, Empty, kM2, none, {}},
        {13, Full, none, QStringLiteral("FrmKakusa"), {1}},
        {14, Full, none, QStringLiteral("FrmKakusa"), {2}},
        {15, Full, none, QStringLiteral("FrmKakusa"), {3}},
        // M3: the valuation date, every part of it.
        {16, Empty, kM3, none, {}},
        {16, NoDay, kM3, none, {}},
        {26, NoDay, kM3, none, {}},
        {16, Full, none, QStringLiteral("FrmHendo"), {}},
        {26, Full, none, QStringLiteral("FrmHyokaPrint"), {}},
        // M4: neighbourhood areas, each step with its own first line.
        {17, Empty, m4("比準価格算出を行うには『近隣地域』が必要です。"), none, {}},
        {18, Empty, m4("収益価格算出(直接)を行うには『近隣地域』が必要です。"), none, {}},
        {19, Empty, m4("収益価格算出(間接)を行うには『近隣地域』が必要です。"), none, {}},
        {20, Empty, m4("積算価格算出を行うには『近隣地域』が必要です。"), none, {}},
        {21, Empty, m4("標準地評価調書を行うには『近隣地域』が必要です。"), none, {}},
        {23, Empty, m4("買収地価格調書を行うには『近隣地域』が必要です。"), none, {}},
        {24, Empty, m4("土地価格調整内訳表を行うには『近隣地域』が必要です。"), none, {}},
        {30, Empty, m4("残地補償額算定一覧表を行うには『近隣地域』が必要です。"), none, {}},
        {17, Full, none, QStringLiteral("FrmHijunKakaku"), {}},
        {30, Full, none, QStringLiteral("FrmZanchiHyo"), {}},
        // M5: the survey dates need only a neighbourhood area.
        {28, Empty, kM5, none, {}},
        {28, Full, none, QStringLiteral("FrmKobetsuSettei"), {}},
        // The remaining-land differentials set the flag only once their test passes.
        {29, Empty, m4("残地の個別格差算出を行うには『近隣地域』が必要です。"), none, {}},
        {29, Full, none, QStringLiteral("FrmKakusa"), {1}, true},
        {31, Full, none, none, {}},
        {-1, Full, none, none, {}},
    };
    for (const Case& c : cases) {
        const QString folder = c.folder == Empty ? empty : c.folder == Full ? full : c.folder == NoDay ? noDay : card;
        app.prompter().clear();
        // An answer is queued only where a box is expected, one for each row with a message.
        if (!c.message.isEmpty())
            app.prompter().answer(vbOK);
        // Set before each click so that a false afterwards proves the click cleared it. With the
        // flag starting at false, an item that forgot to clear it would pass unnoticed. Item 29 on
        // the empty folder must clear it too, as its test fails there.
        AppContext::current().setZanchiMode(true);
        const HubMenuClick click = prepareHubMenuClick(c.index, folder);
        const std::string what = "item " + std::to_string(c.index) + " in " + folder.toStdString();
        EXPECT_EQ(click.formName, c.form) << what;
        // A click that opens no form, whether refused, out of range or without a screen like item
        // 5, must also report Nothing, so a caller can go by the action alone.
        EXPECT_EQ(click.action, c.form.isEmpty() ? HubMenuAction::Nothing : HubMenuAction::OpenScreen) << what;
        EXPECT_EQ(click.args, c.args) << what;
        if (!c.form.isEmpty()) {
            // The path is compared only when a screen opens. Item 1 gets the card folder although
            // the row passes the empty case folder.
            EXPECT_EQ(click.path, c.index == 1 ? card : folder) << what;
        }
        EXPECT_EQ(AppContext::current().zanchiMode(), c.zanchi) << what;
        const auto& boxes = app.prompter().boxes();
        // ASSERT, because boxes[0] is read next; with a wrong count the test stops here.
        ASSERT_EQ(boxes.size(), c.message.isEmpty() ? 0 : 1) << what;
        if (!boxes.isEmpty()) {
            EXPECT_EQ(boxes[0].text, c.message) << what;
            EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation) << what;
        }
    }
}

// A case file that cannot be read is no case without data. The hub said what is wrong with it as
// it showed the folder; a click on a step that reads it says that once more and nothing else,
// never that data is missing. A step that reads only the case's other, whole file is not held
// back. A case whose files are whole but hold nothing still gets the step's message.
TEST_F(HubMenu, AStepReadingAnUnreadableFileSaysItsDamageNotMissingData) {
    // Which of the folder's two databases is spoiled; None leaves both whole but without rows.
    enum Broken { None, Osmira, Hijun };
    struct Folder {
        const char* name;
        Broken broken;
        QByteArray bytes;  // what the broken file holds
    };
    const QByteArray junk(8192, 'x');
    const Folder folders[] = {
        {"case file damaged", Osmira, junk},
        {"case file of 0 bytes", Osmira, QByteArray()},
        {"comparison tables damaged", Hijun, junk},
        {"comparison tables of 0 bytes", Hijun, QByteArray()},
        {"whole but holding nothing", None, {}},
    };
    for (const Folder& f : folders) {
        SCOPED_TRACE(f.name);
        const QString path = app.path(QStringLiteral("Dat/") + QString::fromUtf8(f.name));
        QString brokenFile;
        {
            // The inner scope ends the CaseFolder before its file is overwritten below, so that
            // nothing it still does on the database can land on the spoiled bytes.
            pel::test::CaseFolder folder(path);
            // The folders to be spoiled are filled first, so that steps reading the whole file
            // find their data and open. The folder left whole gets no rows, so each tested step
            // there has something missing.
            if (f.broken != None) {
                folder.addHijunMain(QStringLiteral("六次改訂"));
                folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
                folder.addArea(1);
                brokenFile = folder.file(f.broken == Osmira ? QStringLiteral("Osmira.MDB") : QStringLiteral("Hijun.MDB"));
            }
        }
        if (f.broken != None)
            pel::test::writeFile(brokenFile, f.bytes);
        // As the hub shows the folder.
        const QStringList problems = CheckFolderDatabases(path);
        // Exactly one problem for a spoiled folder: its text is what each click that reads the
        // file has to repeat.
        ASSERT_EQ(problems.size(), f.broken == None ? 0 : 1);
        for (const HubMenuItem& item : hubMenuItems()) {
            if (item.test == HubMenuTest::None)
                continue;
            // Two of the tests read Hijun.MDB; the remaining ones are taken to read Osmira.MDB.
            const bool readsHijun =
                item.test == HubMenuTest::HijunTables || item.test == HubMenuTest::HijunTablesUnlessCard;
            // True when the step reads the very file that is spoiled. With Osmira spoiled, item 16
            // gives false == false and is held back, while item 13 gives false == true and opens.
            // The second condition is needed because with None the comparison is also true for
            // steps that read Osmira.
            const bool unreadable = (f.broken == Hijun) == readsHijun && f.broken != None;
            const std::string what = "item " + std::to_string(item.index);
            app.prompter().clear();
            if (unreadable || f.broken == None)
                app.prompter().answer(vbOK);
            const HubMenuClick click = prepareHubMenuClick(item.index, path);
            const auto& boxes = app.prompter().boxes();
            if (unreadable) {
                EXPECT_EQ(click.action, HubMenuAction::Nothing) << what;
                ASSERT_EQ(boxes.size(), 1) << what;
                EXPECT_EQ(boxes[0].text, problems[0]) << what;
            } else if (f.broken == None) {
                EXPECT_EQ(click.action, HubMenuAction::Nothing) << what;
                ASSERT_EQ(boxes.size(), 1) << what;
                EXPECT_EQ(boxes[0].text, hubMenuMessageText(item)) << what;
            } else {
                EXPECT_EQ(click.action, HubMenuAction::OpenScreen) << what;
                EXPECT_EQ(click.formName, item.formName) << what;
                EXPECT_TRUE(boxes.isEmpty()) << what;
            }
        }
        if (f.broken != None) {
            // Neither the folder check nor the clicks may repair or recreate the file, not even
            // the one of 0 bytes.
            EXPECT_EQ(pel::test::readFile(brokenFile), f.bytes) << "nothing was written into it";
        }
    }
}

TEST_F(HubMenu, OptionPanelPopsUpTheOptionMenu) {
    // Starts at true so that the check after the click shows that the pop-up item clears the flag
    // as well.
    AppContext::current().setZanchiMode(true);
    EXPECT_EQ(prepareHubMenuClick(27, full).action, HubMenuAction::PopupOptionMenu);
    EXPECT_FALSE(AppContext::current().zanchiMode());
    EXPECT_TRUE(isCardFolderMenuItem(7));
    EXPECT_FALSE(isCardFolderMenuItem(0));
}

TEST_F(HubMenu, PanelsAreEnabledByFolderKindAndRegistration) {
    struct Case {
        int index;
        // The kind of folder, whether the item's form is registered, and the expected result. Item
        // 0 shows both conditions at work: a registered form enables it in a case folder, but not
        // in the card folder.
        bool card, registered, enabled;
    };
    const Case cases[] = {
        {0, false, true, true},    {0, false, false, false},  // a screen not in the program stays off
        {0, true, true, false},    {1, true, true, true},     // the card folder: panels 1, 6, 7 only
        {6, true, true, true},     {7, true, false, false},   {7, true, true, true},
        {27, false, false, true},  {27, true, false, false},  // the option pop-up needs no form
        {5, false, false, true},   {-1, false, true, false},  {31, false, true, false},
    };
    // Item 5 is enabled although nothing is registered for it, while -1 and 31 stay off even when
    // the caller says registered.
    for (const Case& c : cases)
        EXPECT_EQ(isHubMenuEnabled(c.index, c.card, c.registered), c.enabled)
            << c.index << (c.card ? " card" : "") << (c.registered ? " registered" : "");
}

TEST_F(HubMenu, TheOptionPanelShowsForAnyOptionValueButZero) {
    // An unset value and a null one count as 0, so a missing option hides the panel; -1 shows it
    // just as 1 does.
    EXPECT_FALSE(isOptionPanelShown(0));
    EXPECT_FALSE(isOptionPanelShown(QVariant()));
    EXPECT_FALSE(isOptionPanelShown(QVariant::fromValue(nullptr)));
    EXPECT_TRUE(isOptionPanelShown(1));
    EXPECT_TRUE(isOptionPanelShown(-1));
}

}  // namespace
