#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/areas/FrmHijunKakaku.h"
#include "gui/platform/GridView.h"
#include "gui/screens/areas/FrmHikaku_09.h"
#include "gui/screens/areas/FrmRuijiGaiyo.h"
#include "gui/screens/areas/FrmRuiji_09.h"
#include "gui/screens/areas/RuijiSlotPane.h"
#include "gui/screens/methods/FrmBaishuKakaku.h"
#include "gui/screens/methods/FrmChosei.h"
#include "gui/screens/methods/FrmZanchi.h"
#include "gui/screens/methods/FrmZanchiHyo.h"
#include "gui/screens/methods/WorksheetScreen.h"
#include "gui/screens/differential/FrmKakusa.h"
#include "gui/screens/editors/FrmHijunSettei.h"
#include "gui/screens/timeadjust/FrmHendo.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/HubScreens.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/HendoCase.h"
#include "support/HijunFixture.h"
#include "support/HikakuCardCase.h"
#include "support/KakusaCase.h"
#include "support/MstFixtures.h"
#include "support/PriceSeriesFolder.h"
#include "support/PricedParcels.h"
#include "support/ReadOnlyPlace.h"
#include "support/ScreenCases.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/TypedInput.h"
#include "support/UserClose.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace pel;
using namespace pel::test;

namespace {

const QString kCloseQuestion = QStringLiteral("変更を保存せずに閉じますか？");

// A failure of a place that cannot be written, naming its file, as the database layer raises it.
VbError readOnly(const QString& file) {
    return VbError(dberr::ReadOnly, QStringLiteral("'%1' は読み取り専用の場所にあるため、更新できません。").arg(file));
}

// The ways a save run as the user leaves can fail, and what the user is then asked: whatever the
// failure, one box that says it (a known cause with its file, else what the save's own box said,
// else the unexpected error) and asks whether to go on without the change. A save that succeeds
// shows what it said and goes on; a question the save asks itself is asked as ever.
TEST(LeavingUnsaved, EveryFailureIsSaidInOneQuestion) {
    struct Case {
        const char* name;
        std::function<bool()> save;
        QStringList cause;  // the lines between the first line and the question
    };
    const QString file = QStringLiteral("/media/cd/案件/Osmira.MDB");
    const QStringList known = {QStringLiteral("'%1' は読み取り専用の場所にあるため、更新できません。").arg(file),
                               QStringLiteral("フォルダを書き込みできる場所にコピーしてから、もう一度操作してください。")};
    const Case cases[] = {
        {"raised", [&]() -> bool { throw readOnly(file); }, known},
        {"said by the save, twice, and False",
         [&] {
             ShowUnknownError(readOnly(file), kContactText);
             ShowUnknownError(readOnly(QStringLiteral("/media/cd/案件/Hikaku.MDB")), kContactText);
             return false;
         },
         known},
        {"noted by the write, said by the save in its own words, and False",
         [&] {
             noteWriteFailure(std::make_exception_ptr(readOnly(file)));
             MsgBox(QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。\r\n"), vbExclamation);
             return false;
         },
         known},
        {"False, having said why",
         [] {
             MsgBox(QStringLiteral("日付が正しくありません。"), vbExclamation);
             return false;
         },
         {QStringLiteral("日付が正しくありません。")}},
        {"False, saying nothing", [] { return false; }, {}},
        {"an unexpected error",
         []() -> bool { throw VbError(5, QStringLiteral("refused")); },
         {QStringLiteral("原因不明のｴﾗｰが発生しました。"), QStringLiteral("続行しても同じｴﾗｰが出るようでしたら"),
          QStringLiteral("このﾒｯｾｰｼﾞの内容を"), kContactText + QStringLiteral("迄ご連絡ください。"), QString(),
          QStringLiteral("ｴﾗｰ番号：5"), QStringLiteral("ｴﾗｰ原因：refused")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (MsgResult answer : {vbNo, vbYes}) {
            TestApp app;
            app.prompter().answer(answer);
            const bool goesOn = saveOrLeaveUnsaved(c.save, kCloseQuestion);
            EXPECT_EQ(goesOn, answer == vbYes);
            ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'|').toStdString();
            const auto& box = app.prompter().boxes().last();
            EXPECT_EQ(box.text, crlf(QStringList{QStringLiteral("変更した内容を保存できませんでした。")} + c.cause +
                                     QStringList{QString(), kCloseQuestion,
                                                 QStringLiteral("（「いいえ」を選ぶと、変更した内容はそのまま画面に残ります。）")}));
            EXPECT_EQ(box.buttons, MsgButtons::YesNo);
            EXPECT_EQ(box.icon, MsgIcon::Exclamation);
            EXPECT_EQ(box.defaultButton, 2) << "Enter keeps the change";
        }
    }

    // A save that goes through says what it said, and asks its own questions as ever.
    TestApp app;
    app.prompter().answer(vbNo);
    app.prompter().answer(vbOK);
    EXPECT_TRUE(saveOrLeaveUnsaved(
        [] {
            MsgBox(QStringLiteral("保存します。"), vbYesNo);
            MsgBox(QStringLiteral("保存しました。"), vbInformation);
            return true;
        },
        kCloseQuestion));
    EXPECT_EQ(app.prompter().boxTexts(), (QStringList{QStringLiteral("保存します。"), QStringLiteral("保存しました。")}));
}

// A save on leaving when the user changed nothing writes only what the screen filled in by itself:
// where the case cannot be written that loses nothing of the user's, and the user goes on without
// a box; any other failure is still said in the one question.
TEST(LeavingUnsaved, NothingChangedGoesOnSilentlyOnlyWhereTheCaseCannotBeWritten) {
    struct Case {
        const char* name;
        std::function<bool()> save;
        bool silent;
    };
    const QString file = QStringLiteral("/media/cd/案件/Osmira.MDB");
    const Case cases[] = {
        {"read-only, raised", [&]() -> bool { throw readOnly(file); }, true},
        {"read-only, said by the save and False",
         [&] {
             ShowUnknownError(readOnly(file), kContactText);
             return false;
         },
         true},
        {"read-only, noted by the write and False",
         [&] {
             noteWriteFailure(std::make_exception_ptr(readOnly(file)));
             MsgBox(QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。"), vbExclamation);
             return false;
         },
         true},
        {"a read-only refusal naming no file (the program's fault)",
         []() -> bool { throw VbError(dberr::ReadOnly, dbErrorText(dberr::ReadOnly)); }, false},
        {"a missing file",
         [&]() -> bool { throw VbError(dberr::FileNotFound, QStringLiteral("'%1' が見つかりません。").arg(file)); },
         false},
        {"a full disk", [&]() -> bool { throw VbError(dberr::DiskFull, QStringLiteral("'%1' の空きがありません。").arg(file)); },
         false},
        {"False, having said why",
         [] {
             MsgBox(QStringLiteral("用途が選択されていません。"), vbExclamation);
             return false;
         },
         false},
        {"an unexpected error", []() -> bool { throw VbError(5, QStringLiteral("refused")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        if (!c.silent)
            app.prompter().answer(vbYes);
        EXPECT_TRUE(saveOrLeaveUnsaved(c.save, kCloseQuestion, false));
        ASSERT_EQ(app.prompter().boxes().size(), c.silent ? 0 : 1) << app.prompter().boxTexts().join(u'|').toStdString();
        if (!c.silent) {
            EXPECT_TRUE(app.prompter().boxes()[0].text.startsWith(QStringLiteral("変更した内容を保存できませんでした。")));
        }
    }

    // Whether the user changed anything is looked at only where the answer decides, a failure
    // of a place that cannot be written; a save that goes through never looks (the screen's
    // comparison costs its close nothing), and the answer "changed" asks as ever.
    for (const bool changed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (changed ? ", changed" : ", unchanged"));
            TestApp app;
            int looked = 0;
            const bool asks = !(c.silent && !changed);
            if (asks)
                app.prompter().answer(vbYes);
            EXPECT_TRUE(saveOrLeaveUnsaved(c.save, kCloseQuestion, [&] {
                ++looked;
                return changed;
            }));
            EXPECT_EQ(looked, c.silent ? 1 : 0);
            EXPECT_EQ(app.prompter().boxes().size(), asks ? 1 : 0)
                << app.prompter().boxTexts().join(u'|').toStdString();
        }
        TestApp app;
        int looked = 0;
        EXPECT_TRUE(saveOrLeaveUnsaved([] { return true; }, kCloseQuestion,
                                       [&] {
                                           ++looked;
                                           return changed;
                                       }));
        EXPECT_EQ(looked, 0) << "saved";
        EXPECT_TRUE(app.prompter().boxes().isEmpty());
    }
}

// Working screens that save as the user closes them, on a case on a place that cannot be written
// (a CD): a change is said once, naming the file; No keeps the screen and the change without a
// second box, Yes closes it, the case left as it was.
class LeavingReadOnlyCaseTest : public AppTest {
protected:
    LeavingReadOnlyCaseTest() {
        RegisterProgramForms();
        loadMstCaches(app.path(QStringLiteral("Card")));
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        folder.addArea(1, 1, QStringLiteral("標準住宅地域"));
    }
    ~LeavingReadOnlyCaseTest() override {
        if (screen)
            UnloadFormEx(screen);
        deleteUnloaded();
    }
    static void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    QWidget caller;
    QPointer<QWidget> screen;
};

// Opens the first area of an area-list screen.
void openFirstArea(QWidget& screen) {
    auto* pane = screen.findChild<AreaListPane*>();
    ASSERT_NE(pane, nullptr);
    pane->list()->topLevelItem(0)->setSelected(true);
    pane->openButton()->setEnabled(true);
    pane->openButton()->click();
}

TEST_F(LeavingReadOnlyCaseTest, AChangeThatCannotBeSavedIsAskedOnceAndTheScreenClosesWithoutIt) {
    struct Screen {
        const char* form;
        std::function<void(QWidget&)> change;
    };
    const Screen screens[] = {
        {"FrmHijunKakaku",
         [](QWidget& s) {
             openFirstArea(s);
             s.findChild<QSpinBox*>(QStringLiteral("ImNum_0"))->setValue(185000);
         }},
        {"FrmHyojunKakaku",
         [](QWidget& s) { s.findChild<QPlainTextEdit*>(QStringLiteral("ImTxt"))->setPlainText(QStringLiteral("今回の特記")); }},
    };
    const QString osmira = folder.file(QStringLiteral("Osmira.MDB"));
    folder.close();
    const QByteArray before = readFile(osmira);
    ReadOnlyPlace place(folder.path());
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.form);
        app.prompter().clear();
        caller.show();
        screen = CreateFormByName(QString::fromLatin1(s.form));
        ASSERT_TRUE(screen);
        caller.hide();
        callDisp(screen, &caller, folder.path());
        ASSERT_TRUE(screen);
        s.change(*screen);
        ASSERT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();

        app.prompter().answer(vbNo);
        EXPECT_FALSE(closeAsTheUser(*screen));
        ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'|').toStdString();
        const QString text = app.prompter().boxes()[0].text;
        EXPECT_TRUE(text.contains(osmira)) << text.toStdString();
        EXPECT_TRUE(text.contains(kCloseQuestion)) << text.toStdString();
        EXPECT_EQ(app.prompter().boxes()[0].buttons, MsgButtons::YesNo);
        EXPECT_FALSE(caller.isVisible());

        app.prompter().answer(vbYes);
        EXPECT_TRUE(closeAsTheUser(*screen));
        EXPECT_EQ(app.prompter().boxes().size(), 2) << "one box a try";
        EXPECT_TRUE(caller.isVisible());
        EXPECT_EQ(app.prompter().unusedAnswers(), 0);
        UnloadFormEx(screen);
        deleteUnloaded();
        EXPECT_FALSE(screen);
    }
    place.release();
    EXPECT_EQ(readFile(osmira), before);
}

}  // namespace

namespace {

// Every working screen that saves as the user leaves it, on a case of its own, told how the user
// opens a record in it and changes it.
struct LeavingScreen {
    const char* name;
    const char* form;
    // Builds the case in the folder, closes its databases, and answers the screen's arguments.
    std::function<QVariantList(TestApp&, const QString& folder, std::shared_ptr<void>& kept)> makeCase;
    std::function<void(QWidget&)> open;
    std::function<void(QWidget&)> change;
};

// Selects every item of the screen's list and presses "開く(&O)".
void openListed(QWidget& screen) {
    auto* lvw = screen.findChild<QTreeWidget*>(QStringLiteral("Lvw"));
    ASSERT_NE(lvw, nullptr);
    for (int i = 0; i < lvw->topLevelItemCount(); ++i) {
        lvw->topLevelItem(i)->setSelected(true);
        emit lvw->itemClicked(lvw->topLevelItem(i), 0);
    }
    auto* open = screen.findChild<QPushButton*>(QStringLiteral("CsCmdOpen"));
    ASSERT_NE(open, nullptr);
    open->setEnabled(true);
    open->click();
}

template <class W>
W* named(QWidget& screen, const char* name) {
    W* w = screen.findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// A rank of the first parcel's 幅員 row typed into the differential sheet.
void typeRank(QWidget& screen) {
    auto& kakusa = static_cast<FrmKakusa&>(screen);
    GridModel& grid = kakusa.gridView()->grid();
    const qint32 row = kakusa.sheet().FindItemRow(QStringLiteral("街路条件"), QStringLiteral("幅員"));
    ASSERT_GT(row, 0);
    const qint32 rank = kakusa.sheet().youin().RankColFromIndex(2);
    grid.setActiveCell(rank, row);
    ASSERT_TRUE(grid.userSetCellText(rank, row, QStringLiteral("優る")));
    // The decided differential follows the table's, so that the sheet has no question of its own.
    ASSERT_TRUE(grid.userSetCellText(rank + 1, row, grid.cellText(rank + 2, row)));
}

// The differential sheet's case, its databases closed.
KakusaCase& closedKakusaCase(const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<KakusaCase>(folder);
    kase->hijun.setKakusa({1, 1, KakusaCase::youto(), QStringLiteral("街路条件"), QStringLiteral("幅員")},
                          QStringLiteral("普通"), QStringLiteral("優る"), 2.5);
    kase->folder.close();
    CloseDatabase(kase->zanchiRitu);
    kept = kase;
    return *kase;
}

QVariantList kakusaCase(const QString& folder, std::shared_ptr<void>& kept, qint32 mode) {
    closedKakusaCase(folder, kept);
    return {mode, 0, 0};
}

// A case with its title and one residential area.
QVariantList areaCase(const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<CaseFolder>(folder);
    kase->addTitle(QStringLiteral("令和"), 6, 4, 1);
    kase->addArea(1, 1, QStringLiteral("標準住宅地域"));
    kase->close();
    kept = kase;
    return QVariantList();
}

// A case with its title and one residential area whose first similar area adopts a published point.
QVariantList similarAreaCase(TestApp&, const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<CaseFolder>(folder);
    kase->addTitle(QStringLiteral("令和"), 6, 4, 1);
    const qint32 area = kase->addArea(1, 1, QStringLiteral("標準住宅地域"));
    kase->addSimilarArea(area, 1, CaseFolder::kKouji, QStringLiteral("千代田"), 5, 1, QStringLiteral("20240101"));
    kase->close();
    kept = kase;
    return QVariantList();
}

const LeavingScreen kLeavingScreens[] = {
    {"1.表紙", "FrmTitle",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) { return areaCase(folder, kept); },
     [](QWidget&) {}, [](QWidget& s) { named<QLineEdit>(s, "ImTxt_2")->setText(QStringLiteral("中央区築地一丁目")); }},
    {"2.近隣地域", "FrmJyokyo",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) { return areaCase(folder, kept); },
     openListed, [](QWidget& s) { named<QDoubleSpinBox>(s, "ImNumChiseki")->setValue(1234.5); }},
    {"4.認定変動率登録", "FrmHendo",
     [](TestApp& app, const QString& folder, std::shared_ptr<void>& kept) {
         SetCardMDBPath(app.path(QStringLiteral("Card")));
         auto kase = std::make_shared<HendoCase>(folder);
         kase->folder.close();
         kept = kase;
         return QVariantList();
     },
     openListed,
     [](QWidget& s) {
         ASSERT_TRUE(static_cast<FrmHendo&>(s).detailView()->grid().userSetCellText(FrmHendo::ColRate, 7,
                                                                                    QStringLiteral("3")));
     }},
    {"時点修正", "FrmJitenShusei",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) {
         // A card folder of its own: the price series makes its master tables there.
         SetCardMDBPath(folder + QStringLiteral("Card"));
         auto kase = std::make_shared<PriceSeriesFolder>(folder, folder + QStringLiteral("Card"));
         kase->close();
         kept = kase;
         return QVariantList();
     },
     [](QWidget& s) {
         auto* lvw = named<QTreeWidget>(s, "Lvw");
         lvw->topLevelItem(0)->setSelected(true);
         named<QPushButton>(s, "CsCmdOpen")->setEnabled(true);
         named<QPushButton>(s, "CsCmdOpen")->click();
     },
     [](QWidget& s) { named<QDoubleSpinBox>(s, "ImNum_10")->setValue(1.2); }},
    {"5.地域格差", "FrmKakusa",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) {
         auto kase = std::make_shared<HikakuCardCase>(folder);
         kase->hijun.setKakusa({1, 1, kase->youto, QStringLiteral("街路条件"), QStringLiteral("幅員")},
                               QStringLiteral("普通"), QStringLiteral("優る"), 2.5);
         kase->folder.close();
         kept = kase;
         return QVariantList{3, 0, 0};
     },
     openListed, typeRank},
    {"9.買収画地の個別格差率", "FrmKakusa",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) { return kakusaCase(folder, kept, 1); },
     openListed, typeRank},
    {"比較カード", "FrmHikaku_09",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) {
         auto kase = std::make_shared<HikakuCardCase>(folder);
         kase->folder.close();
         kept = kase;
         return QVariantList{1,         0, QStringLiteral("千代田"), 5, 3, HikakuCardCase::kJiten, kase->ruijiKouji, 0,
                             kase->youto};
     },
     [](QWidget&) {},
     [](QWidget& s) {
         qobject_cast<QDoubleSpinBox*>(static_cast<FrmHikaku_09&>(s).field(QStringLiteral("ImNumChiseki")))
             ->setValue(1234.5);
     }},
    {"6.比準価格の決定", "FrmHijunKakaku",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) { return areaCase(folder, kept); },
     openListed, [](QWidget& s) { named<QSpinBox>(s, "ImNum_0")->setValue(185000); }},
    {"7.標準地評価調書", "FrmHyojunKakaku",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) { return areaCase(folder, kept); },
     [](QWidget&) {},
     [](QWidget& s) { named<QPlainTextEdit>(s, "ImTxt")->setPlainText(QStringLiteral("今回の特記")); }},
    {"類似地域登録", "FrmRuiji_09",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) { return areaCase(folder, kept); },
     openListed, [](QWidget& s) { named<QLineEdit>(s, "ImTxt_2")->setText(QStringLiteral("千代田区")); }},
    {"類似地域登録, a slot's price date, which it does not show", "FrmRuiji_09", similarAreaCase, openListed,
     [](QWidget& s) {
         RuijiSlotPane& pane = static_cast<FrmRuiji_09&>(s).slotPane();
         RuijiSlot slot = pane.slot(0);
         ASSERT_FALSE(slot.number1.isEmpty());
         slot.jiten = QStringLiteral("20230101");
         pane.setSlot(0, slot);
     }},
    {"類似地域概要説明書作成", "FrmRuijiGaiyo", similarAreaCase, openListed,
     [](QWidget& s) { static_cast<FrmRuijiGaiyo&>(s).text(0)->setPlainText(QStringLiteral("閑静な住宅地域")); }},
    {"積算価格算出表", "FrmSekisan",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) { return areaCase(folder, kept); },
     openListed, [](QWidget& s) { static_cast<WorksheetScreen&>(s).reasonBox()->setPlainText(QStringLiteral("見込地として")); }},
    {"収益価格算出表(間接)", "FrmShuekiKan",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) { return areaCase(folder, kept); },
     openListed, [](QWidget& s) { static_cast<WorksheetScreen&>(s).reasonBox()->setPlainText(QStringLiteral("賃貸として")); }},
    {"収益価格算出表(直接)", "FrmShuekiChoku",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) { return areaCase(folder, kept); },
     openListed, [](QWidget& s) { static_cast<WorksheetScreen&>(s).reasonBox()->setPlainText(QStringLiteral("賃貸として")); }},
    {"土地価格調整内訳表", "FrmChosei",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) { return pricedAreaScreenCase(folder, kept); },
     openListed, [](QWidget& s) { static_cast<FrmChosei&>(s).tankaBox()->setValue(9000); }},
    {"比準の内訳書作成", "FrmBaishuKakaku",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) {
         closedKakusaCase(folder, kept);
         return QVariantList();
     },
     openListed,
     [](QWidget& s) { ASSERT_TRUE(static_cast<FrmBaishuKakaku&>(s).sheet().grid().userSetCellText(
             BaishuKakakuSheet::ColBikou, 1, QStringLiteral("二番目"))); }},
    {"残地補償額算定一覧作成", "FrmZanchiHyo",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) {
         closedKakusaCase(folder, kept);
         return QVariantList();
     },
     openListed,
     [](QWidget& s) {
         ASSERT_TRUE(static_cast<FrmZanchiHyo&>(s).sheet().grid().userSetCellText(ZanchiHyoSheet::kChiban, 1,
                                                                                   QStringLiteral("1-1")));
     }},
    {"残地補償額算定表作成", "FrmZanchi",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) {
         return QVariantList{closedKakusaCase(folder, kept).remaining1};
     },
     [](QWidget&) {},
     [](QWidget& s) {
         typeIntoBox(qobject_cast<QAbstractSpinBox*>(
                         static_cast<FrmZanchi&>(s).fieldsOf(QStringLiteral("F_ZANCHI_MENSEKI")).value(0)),
                     QStringLiteral("20"));
     }},
    {"比準計算設定", "FrmHijunSettei",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) {
         auto kase = std::make_shared<CaseFolder>(folder);
         HijunFixture(kase->hijun()).addTables(1, QStringLiteral("標準住宅地域"));
         kase->close();
         kept = kase;
         return QVariantList();
     },
     openFirstSetting,
     [](QWidget& s) { named<QComboBox>(s, "CboKeta")->setCurrentIndex(0); }},
    {"ｵﾌﾟｼｮﾝ書式設定", "FrmSettei",
     [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) { return areaCase(folder, kept); },
     [](QWidget&) {}, [](QWidget& s) { named<QLineEdit>(s, "OptTextPrint02_0")->setText(QStringLiteral("地域")); }},
};

// Each screen that saves as the user leaves it, on a case that cannot be written: left as it was
// opened it closes without a box and without writing; changed, it asks once, naming the file, and
// No keeps it with the change while Yes closes it, the case left as it was. The program ending
// asks the same, once per screen, after its own question. The tests of every screen run screen by
// screen (EveryScreen/…), the screen their parameter.
class LeavingEveryScreenTest : public AppTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    LeavingEveryScreenTest() {
        RegisterProgramForms();
        loadMstCaches(app.path(QStringLiteral("Card")));
        WriteDefaultCodeIni(QDir(app.programFolder()).filePath(QStringLiteral("Code.Ini")));
    }
    ~LeavingEveryScreenTest() override {
        if (screen)
            UnloadFormEx(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete caller;
        AppContext::current().setZanchiMode(false);
    }

    // The screen opened on a new read-only case of its own, after `changed` is applied; nullptr,
    // with the reason in `why`, where the place cannot be made read-only. A case `visited` was
    // opened and left once where it could be written, so that it stores what the screen fills in
    // by itself on a first visit; one never visited does not.
    QWidget* open(const LeavingScreen& s, bool changed, int run, bool visited = true) {
        const QString folder = app.path(QStringLiteral("Case%1").arg(run));
        const QVariantList args = s.makeCase(app, folder, kept);
        app.prompter().clear();
        // The hub that opens the screen: the program's ending unloads it with every other window.
        if (!caller)
            caller = new QWidget;
        if (visited) {
            screen = CreateFormByName(QString::fromLatin1(s.form));
            callDisp(screen, caller, folder, args);
            if (screen) {
                s.open(*screen);
                UnloadFormEx(screen);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(screen) << "left on a case that can be written";
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        }
        before.clear();
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            before.insert(name, readFile(QDir(folder).filePath(name)));
        place = std::make_unique<ReadOnlyPlace>(folder);
        if (!place->holds())
            return nullptr;
        app.prompter().clear();
        caller->show();
        screen = CreateFormByName(QString::fromLatin1(s.form));
        caller->hide();
        callDisp(screen, caller, folder, args);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(screen) << "the screen opens";
        if (!screen)
            return nullptr;
        s.open(*screen);
        if (changed)
            s.change(*screen);
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        app.prompter().clear();
        this->folder = folder;
        return screen;
    }
    // Opens the screen on the case, as its caller does, in a place that can be written.
    void openWritable(const LeavingScreen& s, const QString& folder, const QVariantList& args) {
        if (!caller)
            caller = new QWidget;
        app.prompter().clear();
        screen = CreateFormByName(QString::fromLatin1(s.form));
        callDisp(screen, caller, folder, args);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(screen) << "the screen opens";
        s.open(*screen);
    }
    // Unloads the screen and checks that no file of the case changed.
    void closeAndCheck() {
        if (screen)
            UnloadFormEx(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        place.reset();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(readFile(QDir(folder).filePath(it.key())), it.value()) << it.key().toStdString();
        kept.reset();
    }
    void expectOneQuestion() {
        ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'|').toStdString();
        const auto& box = app.prompter().boxes()[0];
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("変更した内容を保存できませんでした。"))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(folder)) << "names the file: " << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(kCloseQuestion)) << box.text.toStdString();
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    }

    QPointer<QWidget> caller;
    QPointer<QWidget> screen;
    std::shared_ptr<void> kept;
    std::unique_ptr<ReadOnlyPlace> place;
    QMap<QString, QByteArray> before;
    QString folder;
};

// A screen never opened before on the case fills in or adds what its first visit does; that is
// not the user's change, so the same holds where it cannot be stored.
TEST_P(LeavingEveryScreenTest, UnchangedLeavesWithoutABoxAndChangedAfterOneQuestion) {
    int run = 0;
    {
        const LeavingScreen& s = kLeavingScreens[GetParam()];
        const struct {
            bool changed, visited;
        } runs[] = {{false, true}, {true, true}, {false, false}, {true, false}};
        for (const auto& [changed, visited] : runs) {
            SCOPED_TRACE(std::string(s.name) + (changed ? " changed" : " unchanged") +
                         (visited ? "" : ", never opened before"));
            if (!open(s, changed, ++run, visited)) {
                if (place && !place->holds())
                    GTEST_SKIP() << place->why().toStdString();
                continue;
            }
            if (!changed) {
                EXPECT_TRUE(closeAsTheUser(*screen));
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            } else {
                app.prompter().answer(vbNo);
                EXPECT_FALSE(closeAsTheUser(*screen)) << "No stays";
                expectOneQuestion();
                EXPECT_FALSE(caller->isVisible());
                app.prompter().answer(vbYes);
                EXPECT_TRUE(closeAsTheUser(*screen)) << "Yes leaves";
                EXPECT_EQ(app.prompter().boxes().size(), 2) << app.prompter().boxTexts().join(u'|').toStdString();
            }
            EXPECT_EQ(app.prompter().unusedAnswers(), 0);
            closeAndCheck();
        }
    }
}

// A visit that changes nothing writes nothing: on a case that can be written, a screen opened and
// left unchanged (after a first visit stored what it fills in by itself) leaves every file of the
// case byte for byte, and its time as it was.
TEST_P(LeavingEveryScreenTest, AnUnchangedVisitLeavesEveryFileAsItWas) {
    int run = 0;
    {
        const LeavingScreen& s = kLeavingScreens[GetParam()];
        SCOPED_TRACE(s.name);
        const QString folder = app.path(QStringLiteral("Visited%1").arg(++run));
        const QVariantList args = s.makeCase(app, folder, kept);
        const auto visit = [&] {
            openWritable(s, folder, args);
            ASSERT_TRUE(screen);
            EXPECT_TRUE(closeAsTheUser(*screen));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        };
        visit();
        QMap<QString, QPair<QByteArray, QDateTime>> files;
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
            files.insert(file.fileName(), {readFile(file.filePath()), file.lastModified()});
        visit();
        QStringList names;
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            names << file.fileName();
            const auto was = files.value(file.fileName());
            EXPECT_EQ(readFile(file.filePath()), was.first) << file.fileName().toStdString();
            EXPECT_EQ(file.lastModified(), was.second) << file.fileName().toStdString();
        }
        EXPECT_EQ(names, files.keys());
        kept.reset();
    }
}

// On a 1024×768 screen, in the program's frame, every pane of every screen that shares its room with
// another (a splitter's) shows with room to be used: none is squeezed shut by its neighbours.
TEST_P(LeavingEveryScreenTest, OnA1024ScreenEveryPaneOfEveryScreenHasRoom) {
    MDIFormMain frame;
    frame.show();
    frame.resize(1024, 768);
    int run = 0;
    {
        const LeavingScreen& s = kLeavingScreens[GetParam()];
        SCOPED_TRACE(s.name);
        const QString folder = app.path(QStringLiteral("Small%1").arg(++run));
        openWritable(s, folder, s.makeCase(app, folder, kept));
        ASSERT_TRUE(screen);
        QCoreApplication::processEvents();
        for (const QSplitter* splitter : screen->findChildren<QSplitter*>()) {
            if (!splitter->isVisible())
                continue;
            for (int i = 0; i < splitter->count(); ++i) {
                const QWidget* pane = splitter->widget(i);
                if (!pane->isVisibleTo(screen))
                    continue;
                const int room = splitter->orientation() == Qt::Vertical ? pane->height() : pane->width();
                EXPECT_GE(room, 40) << "pane " << i << " (" << pane->metaObject()->className() << " "
                                    << pane->objectName().toStdString() << ") of splitter "
                                    << splitter->objectName().toStdString() << " in a screen of "
                                    << screen->width() << "×" << screen->height();
            }
        }
        EXPECT_TRUE(closeAsTheUser(*screen));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kept.reset();
    }
}

// Opens the list item the screen shows after the one open now (the last selected), or the first.
void openAnother(QWidget& screen) {
    auto* lvw = named<QTreeWidget>(screen, "Lvw");
    ASSERT_NE(lvw, nullptr);
    ASSERT_GE(lvw->topLevelItemCount(), 2);
    int opened = -1;
    for (int i = 0; i < lvw->topLevelItemCount(); ++i)
        if (lvw->topLevelItem(i)->isSelected())
            opened = i;
    lvw->clearSelection();
    QTreeWidgetItem* other = lvw->topLevelItem(opened == 0 ? 1 : 0);
    other->setSelected(true);
    emit lvw->itemClicked(other, 0);
    named<QPushButton>(screen, "CsCmdOpen")->setEnabled(true);
    named<QPushButton>(screen, "CsCmdOpen")->click();
}

// The screens that list records of their own open another in place of one the user did not change
// without a word, on a case that cannot be written whose screens were never opened; one changed
// stays, saying why, as ever.
TEST_F(LeavingEveryScreenTest, AnotherRecordOpensInPlaceOfAnUnchangedOne) {
    // The differential sheet with a second area of one parcel.
    const LeavingScreen kakusa{
        "9.買収画地の個別格差率", "FrmKakusa",
        [](TestApp&, const QString& folder, std::shared_ptr<void>& kept) {
            auto kase = std::make_shared<KakusaCase>(folder);
            const qint32 area = kase->addArea(1, KakusaCase::youto());
            kase->folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_FUGOU = 2 WHERE F_CODE = ?"), {area});
            kase->folder.addParcel(area, QStringLiteral("P1"));
            kase->folder.close();
            CloseDatabase(kase->zanchiRitu);
            kept = kase;
            return QVariantList{1, 0, 0};
        },
        openListed, typeRank};
    std::vector<LeavingScreen> screens = {kakusa};
    for (const LeavingScreen& l : kLeavingScreens)
        if (std::string(l.form) == "FrmHendo" || std::string(l.form) == "FrmJitenShusei")
            screens.push_back(l);
    int run = 0;
    for (const LeavingScreen& s : screens) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (changed ? " changed" : " unchanged"));
            if (!open(s, changed, ++run, false)) {
                if (place && !place->holds())
                    GTEST_SKIP() << place->why().toStdString();
                continue;
            }
            if (!changed) {
                openAnother(*screen);
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
                EXPECT_TRUE(closeAsTheUser(*screen));
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            } else {
                app.prompter().answer(vbOK);
                openAnother(*screen);
                EXPECT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'|').toStdString();
                app.prompter().answer(vbYes);
                EXPECT_TRUE(closeAsTheUser(*screen));
            }
            EXPECT_EQ(app.prompter().unusedAnswers(), 0);
            closeAndCheck();
        }
    }
}

TEST_P(LeavingEveryScreenTest, EndingTheProgramAsksOncePerScreen) {
    const QString ending = QStringLiteral("ｼｽﾃﾑを終了しますか？");
    int run = 0;
    {
        const LeavingScreen& s = kLeavingScreens[GetParam()];
        const struct {
            bool changed, visited;
        } runs[] = {{false, true}, {true, true}, {false, false}};
        for (const auto& [changed, visited] : runs) {
            SCOPED_TRACE(std::string(s.name) + (changed ? " changed" : " unchanged") +
                         (visited ? "" : ", never opened before"));
            MDIFormMain frame;
            frame.Disp();
            if (!open(s, changed, ++run, visited)) {
                if (place && !place->holds())
                    GTEST_SKIP() << place->why().toStdString();
                continue;
            }
            if (!changed) {
                app.prompter().answer(vbYes);
                EXPECT_TRUE(closeAsTheUser(frame));
                ASSERT_EQ(app.prompter().boxTexts(), QStringList{ending});
            } else {
                app.prompter().answer(vbYes);
                app.prompter().answer(vbNo);
                EXPECT_FALSE(closeAsTheUser(frame)) << "No keeps the program with the screen";
                EXPECT_TRUE(screen && screen->isVisible());
                ASSERT_EQ(app.prompter().boxes().size(), 2) << app.prompter().boxTexts().join(u'|').toStdString();
                EXPECT_TRUE(app.prompter().boxes()[1].text.contains(kCloseQuestion));
                app.prompter().answer(vbYes);
                app.prompter().answer(vbYes);
                EXPECT_TRUE(closeAsTheUser(frame)) << "Yes ends it";
                EXPECT_EQ(app.prompter().boxes().size(), 4) << app.prompter().boxTexts().join(u'|').toStdString();
            }
            EXPECT_EQ(app.prompter().unusedAnswers(), 0);
            closeAndCheck();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, LeavingEveryScreenTest,
                         ::testing::Range<std::size_t>(0, std::size(kLeavingScreens)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::to_string(info.param) + "_" + kLeavingScreens[info.param].form;
                         });

}  // namespace
