/*
 * Tests the pane holding an area's three comparable slots, with the fixture acting as the pane's
 * host. The pane asks the host for the open area's data and database, and has it save before
 * commands such as edit and swap; the host in turn calls the pane's SaveSlots. Commands reach two
 * databases: the case database with the similar-area rows, and Hikaku.MDB with the comparables
 * themselves. Tests press the pane's buttons, answer dialogs through a runner and message boxes
 * from a queue, then compare slots and tables.
 */
#include "gui/screens/areas/RuijiSlotPane.h"

#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "gui/common/MduMainGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace pel;
using pel::test::CaseFolder;

namespace {

const QString kJiten = QStringLiteral("20240101");

// The comparison card as a recording form: what Disp was handed.
class RecordingCard : public QWidget, public NamedForm {
public:
    // Static because the pane creates the card through the registered factory, so the test has no
    // pointer to it beforehand.
    static inline QVariantList args;
    static inline RecordingCard* last = nullptr;
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override {
        last = this;
        // Host and path are put in front, so the list holds everything Disp received in one row
        // and its size is two more than that of vArgs.
        args = QVariantList{QVariant::fromValue(obFrm), szPath} + vArgs;
        return QVariant();
    }
};

// A case of two areas (standard-land numbers 12 and 13): area 1 adopts the published point
// 千代田 5-3 in (ア)ａ; area 2 adopts the same point in (ア)ａ and a transaction case in (イ)ｂ. The
// pane shows area 1 on a host that saves the pane.
class RuijiSlotPaneTest : public test::AppTest, public RuijiSlotHost {
protected:
    RuijiSlotPaneTest() {
        RegisterProgramForms();
        test::loadMstCaches(app.path(QStringLiteral("Card")));
        // Both areas adopt the same published point, which is what the tests of renumbering and
        // deleting a shared case rest on.
        area1 = area(12);
        area2 = area(13);
        kouji = folder.addComparable(CaseFolder::kKouji, QStringLiteral("千代田"), 5, 3, kJiten);
        folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("取－１３－ロ"), 0, 1, QString());
        ruijiA1 = folder.addSimilarArea(area1, 1, CaseFolder::kKouji, QStringLiteral("千代田"), 5, 3, kJiten);
        ruijiA2 = folder.addSimilarArea(area2, 1, CaseFolder::kKouji, QStringLiteral("千代田"), 5, 3, kJiten);
        ruijiB2 = folder.addSimilarArea(area2, 2, CaseFolder::kToriJirei, QStringLiteral("取－１３－ロ"), 0, 1, QString());
        // The condition picks the two rows that adopt the published point and leaves the
        // transaction row of area 2 without this symbol.
        folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_KOUJI_FUGOU = '公－１２' WHERE F_KOUJI_NO1 <> ''"));
        // Comes last, since LoadSlots calls back into the host and reads the rows added above.
        pane = std::make_unique<RuijiSlotPane>(*this);
        pane->LoadSlots();
    }
    ~RuijiSlotPaneTest() override {
        // The pane refers to the fixture as its host, so it goes first, while the fixture is still
        // whole.
        pane.reset();
        // Runs after every test, so a card registered by one does not enable the edit button in
        // another.
        unregisterForm(QStringLiteral("FrmHikaku_09"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    qint32 area(qint32 fugou) {
        return folder.addArea(fugou, 3, QStringLiteral("近隣商業地域"));
    }

    // RuijiSlotHost: area 1 open, saved through the pane.
    QString casePath() const override { return folder.path(); }
    Database& caseDatabase() override { return folder.osmira(); }
    qint32 areaCode() const override { return area1; }
    // Matches the number of area 1. The symbols proposed for new cases are built from it, as in
    // 基－１２.
    qint32 hyojunFugou() const override { return 12; }
    qint32 chiikiKbn() const override { return 3; }
    // Read from a member so that a test can empty it while the pane is in use.
    QString youtoName() const override { return youto; }
    bool SaveAll() override {
        // Counts every request, also when saving is off. The answer is true either way, so the
        // pane goes on as after a good save.
        ++saves;
        if (saving)
            pane->SaveSlots();
        return true;
    }
    QWidget* hostScreen() override { return &screen; }

    template <class W>
    W* field(const char* name, int row) const {
        // Rows count from 0, so row 2 of Combo1 is the widget Combo1_2, which belongs to (ウ)ｃ.
        return pane->findChild<W*>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(row));
    }
    void click(const char* name, int row) { field<QPushButton>(name, row)->click(); }
    // The user picks a kind from a row's list.
    void pick(int row, const QString& kind) {
        QComboBox* box = field<QComboBox>("Combo1", row);
        // setCurrentIndex() does not emit activated(), which Qt sends only for a choice made by
        // the user. It is emitted by hand, so handlers of that signal run as they would for a real
        // pick.
        box->setCurrentIndex(box->findText(kind));
        emit box->activated(box->currentIndex());
    }
    // The number dialog answered by the runner.
    ModalRunnerScope numberDialog(const std::function<void(QDialog&)>& fill) {
        // The filler is captured by value because the scope outlives this call. The caller must
        // keep the scope in a variable until the click is over, or no runner is there when the
        // dialog opens.
        return ModalRunnerScope([fill](QDialog& d) {
            fill(d);
            d.findChild<QPushButton*>(QStringLiteral("CsCmdOK"))->click();
            return 0;
        });
    }
    QVariant ruiji(qint32 code, const char* column) {
        return folder.osmira().scalar(
            QStringLiteral("SELECT %1 FROM T_RUIJI WHERE F_CODE = ?").arg(QLatin1String(column)), {code});
    }
    QStringList boxTexts() { return app.prompter().boxTexts(); }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    QWidget screen;
    QString youto = QStringLiteral("近隣商業地域");
    // Declared after the folder and the screen, so it would be destroyed before them even without
    // the reset in the destructor.
    std::unique_ptr<RuijiSlotPane> pane;
    qint32 area1 = 0, area2 = 0, kouji = 0, ruijiA1 = 0, ruijiA2 = 0, ruijiB2 = 0;
    int saves = 0;
    bool saving = true;  // False: the host's save writes nothing
};

TEST_F(RuijiSlotPaneTest, NewCasesGoThroughTheNumberDialogWithTheProposedSymbolAndAreAddedOnce) {
    EXPECT_EQ(pane->slot(0).fugou, QStringLiteral("公－１２"));
    EXPECT_FALSE(field<QComboBox>("Combo1", 0)->isEnabled());  // it names a case
    // A slot that already holds a case offers neither another kind nor a new case; it has to be
    // cleared or deleted first.
    EXPECT_FALSE(field<QPushButton>("CmdNew", 0)->isEnabled());

    // A benchmark point in (イ)ｂ: "基－１２" proposed, added to Hikaku.MDB with the area's region kind.
    pick(1, QStringLiteral("基準地"));
    {
        // The inner block ends the runner right after the click, so a dialog opened later is not
        // answered by it.
        auto scope = numberDialog([](QDialog& d) {
            // The prefix follows the kind, 基 for a benchmark point, and the number is the host's
            // standard-land number 12.
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("ImTxt_1"))->text(), QStringLiteral("基－１２"));
            d.findChild<QLineEdit*>(QStringLiteral("ImTxt_0"))->setText(QStringLiteral("港(都)"));
            d.findChild<QSpinBox*>(QStringLiteral("ImNum_1"))->setValue(5);
            d.findChild<QSpinBox*>(QStringLiteral("ImNum_2"))->setValue(2);
            d.findChild<QLineEdit*>(QStringLiteral("ImTxt_3"))->setText(QStringLiteral("令和"));
            d.findChild<QSpinBox*>(QStringLiteral("ImNum_4"))->setValue(6);
        });
        click("CmdNew", 1);
    }
    const RuijiSlot kijun = pane->slot(1);
    EXPECT_EQ(kijun.number1, QStringLiteral("港(都)"));
    // The date is derived from kind and year: year 6 of 令和 is 2018 + 6 = 2024, and benchmark
    // points are valued as of 1 July.
    EXPECT_EQ(kijun.jiten, QStringLiteral("20240701"));
    EXPECT_GT(kijun.code, 0);  // stored by the save
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ruiji(kijun.code, "F_KIJUN_FUGOU").toString(), QStringLiteral("基－１２"));
    EXPECT_EQ(folder.count(QStringLiteral("T_KIJUN"), QStringLiteral("F_NUMBER1 = ? AND F_CHIIKI_KBN = 3"),
                           {QStringLiteral("港(都)")}),
              1);

    // A transaction case in (ウ)ｃ numbered by its symbol; one already registered is not added again.
    folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("取－１２－ハ"), 0, 0, QString());
    pick(2, QStringLiteral("取引事例"));
    {
        // The filler changes nothing, so OK accepts the proposal as it stands.
        auto scope = numberDialog([](QDialog&) {});
        click("CmdNew", 2);
    }
    EXPECT_EQ(pane->slot(2).number1, QStringLiteral("取－１２－ハ"));
    EXPECT_EQ(pane->slot(2).fugou, QStringLiteral("取－１２－ハ"));
    // Still one row: the slot takes over the registered case instead of adding a second.
    EXPECT_EQ(folder.count(QStringLiteral("T_TORIJIREI"), QStringLiteral("F_NUMBER1 = ?"), {QStringLiteral("取－１２－ハ")}), 1);
    EXPECT_FALSE(field<QPushButton>("CmdNew", 2)->isEnabled());

    // An empty kind opens no dialog.
    pane->setSlot(2, RuijiSlot{});
    click("CmdNew", 2);
    // One save for each of the two cases taken on, none for the row without a kind.
    EXPECT_EQ(saves, 2);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(RuijiSlotPaneTest, APointKindStandsInOneRowOnlyATransactionCaseInAny) {
    // (ア)ａ holds the published point.
    app.prompter().answer(vbOK);
    // Refused because row 0 already holds this kind; the pick is undone and the row shows no kind
    // again.
    pick(1, QStringLiteral("公示地"));
    ASSERT_EQ(boxTexts(), QStringList{QStringLiteral("公示地は一個のみを作ってください！")});
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Information);
    EXPECT_EQ(pane->slot(1).kindText, QString());
    // Accepted, as no other row holds a benchmark point yet. The same pick in row 2 is then the
    // second one and is refused.
    pick(1, QStringLiteral("基準地"));
    app.prompter().answer(vbOK);
    pick(2, QStringLiteral("基準地"));
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("基準地は一個のみを作ってください！"));
    // Replacing the kind of a row that names no case yet is allowed, and transaction cases may
    // stand in both rows.
    pick(1, QStringLiteral("取引事例"));
    pick(2, QStringLiteral("取引事例"));
    EXPECT_EQ(pane->slot(1).kindText, QStringLiteral("取引事例"));
    EXPECT_EQ(pane->slot(2).kindText, QStringLiteral("取引事例"));
    EXPECT_EQ(app.prompter().boxes().size(), 2);
}

TEST_F(RuijiSlotPaneTest, ClearAsksExactlyAndRemovesOnlyTheSlotsRow) {
    const QString question = QStringLiteral(" ａ の 公示地：「公－１２」\r\n\r\n をクリアしてもよいですか？ \r\n");
    // The first round answers No, and the slot keeps its row. The second round needs two answers,
    // one for the question and one for the message that follows.
    app.prompter().answer(vbNo);
    click("CmdClear", 0);
    EXPECT_EQ(pane->slot(0).code, ruijiA1);
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    click("CmdClear", 0);
    EXPECT_EQ(boxTexts(), (QStringList{question, question, QStringLiteral("クリアしました！")}));
    // The second button is the default, so pressing Enter at once does not choose the first.
    EXPECT_EQ(app.prompter().boxes().first().defaultButton, 2);
    EXPECT_EQ(pane->slot(0).code, 0);
    EXPECT_EQ(pane->slot(0).number1, QString());
    EXPECT_EQ(folder.count(QStringLiteral("T_RUIJI"), QStringLiteral("F_CODE = ?"), {ruijiA1}), 0);
    // Clearing removes the area's own row only. The comparable stays in Hikaku.MDB, where area 2
    // still adopts it.
    EXPECT_EQ(folder.count(QStringLiteral("T_KOUJI")), 1);
    EXPECT_TRUE(field<QComboBox>("Combo1", 0)->isEnabled());
}

// The comparable's record, the open area's slot and the rows of areas that are not open must all
// carry the new number, or they would no longer name the same case.
TEST_F(RuijiSlotPaneTest, RenumberingChangesTheComparableAndTheSlotsOfEveryArea) {
    {
        auto scope = numberDialog([](QDialog& d) {
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("ImTxt_0"))->text(), QStringLiteral("千代田"));
            d.findChild<QSpinBox*>(QStringLiteral("ImNum_2"))->setValue(9);
            d.findChild<QLineEdit*>(QStringLiteral("ImTxt_1"))->setText(QStringLiteral("公－９"));
        });
        app.prompter().answer(vbOK);
        click("CmdHenkou", 0);
    }
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("事例番号を変更しました。")});
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Information);
    EXPECT_EQ(pane->slot(0).number3, 9);
    EXPECT_EQ(pane->slot(0).fugou, QStringLiteral("公－９"));
    // The second of these rows belongs to area 2, which the pane does not show.
    for (qint32 row : {ruijiA1, ruijiA2}) {
        EXPECT_EQ(ruiji(row, "F_KOUJI_NO3").toInt(), 9);
        EXPECT_EQ(ruiji(row, "F_KOUJI_FUGOU").toString(), QStringLiteral("公－９"));
    }
    // Same code, new number: the record is changed in place, not replaced by another.
    EXPECT_EQ(folder.count(QStringLiteral("T_KOUJI"), QStringLiteral("F_NUMBER3 = 9 AND F_CODE = ?"), {kouji}), 1);

    // A comparable missing from Hikaku.MDB: nothing changes, nothing is said.
    folder.hikaku().execute(QStringLiteral("DELETE FROM T_KOUJI"));
    app.prompter().clear();
    click("CmdHenkou", 0);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    EXPECT_EQ(ruiji(ruijiA2, "F_KOUJI_NO3").toInt(), 9);
}

TEST_F(RuijiSlotPaneTest, AWriteThatFailsIsReportedAndTheRowKeepsItsValues) {
    // The case database refuses to change or delete any similar-area row (the host's save is
    // left out).
    saving = false;
    // RAISE(ABORT) makes the statement fail with an error, so each write is refused without a
    // second connection holding a lock.
    folder.osmira().execute(QStringLiteral(
        "CREATE TRIGGER refuse_update BEFORE UPDATE ON T_RUIJI BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    folder.osmira().execute(QStringLiteral(
        "CREATE TRIGGER refuse_delete BEFORE DELETE ON T_RUIJI BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const RuijiSlot before = pane->slot(0);
    {
        auto scope = numberDialog([](QDialog& d) { d.findChild<QSpinBox*>(QStringLiteral("ImNum_2"))->setValue(9); });
        app.prompter().answer(vbOK);
        click("CmdHenkou", 0);
    }
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    click("CmdClear", 0);
    // Three boxes: the error from renumbering, the question of the clear command and the error
    // from clearing. That is why the titles at 0 and 2 are compared.
    ASSERT_EQ(app.prompter().boxes().size(), 3);
    EXPECT_EQ(app.prompter().boxes()[0].title, QStringLiteral("原因不明ｴﾗｰ"));
    EXPECT_EQ(app.prompter().boxes()[2].title, QStringLiteral("原因不明ｴﾗｰ"));
    EXPECT_EQ(pane->slot(0).number3, before.number3);
    EXPECT_EQ(pane->slot(0).code, ruijiA1);
    // The two databases must not drift apart: when the rows of the case database cannot follow,
    // the comparable keeps its old number 3.
    EXPECT_EQ(folder.count(QStringLiteral("T_KOUJI"), QStringLiteral("F_NUMBER3 = 3")), 1) << "the comparable kept its number";
    // Only one of the two commands asks the host to save.
    EXPECT_EQ(saves, 1);
}

TEST_F(RuijiSlotPaneTest, DeletingACaseTwoAreasShareAsksTwiceThenRemovesItEverywhere) {
    // A record hanging on area 2's row, to see that deleting the row takes its dependent records
    // along.
    folder.addFactorRow<ClsTOMRuijiHyojun>(ruijiA2, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("6"));
    const QString first = QStringLiteral(" ａ の 公示地：「公－１２」\r\n\r\n を削除してもよいですか？ \r\n");
    // The second question appears because another area adopts the case too. It names the case by
    // its joined numbers, 千代田-5-3, where the first one uses the symbol.
    const QString second = QStringLiteral(
        " ａ の 公示地：「千代田-5-3」\r\n\r\nは、他の標準地でも採用しています。 \r\n\r\n本当に削除してもよいですか？ \r\n");
    app.prompter().answer(vbYes);
    // No to the second question stops everything, although the first was answered Yes.
    app.prompter().answer(vbNo);
    click("CmdDel", 0);
    EXPECT_EQ(folder.count(QStringLiteral("T_KOUJI")), 1);

    // Empties the list of boxes, so the comparison below sees the second round alone.
    app.prompter().clear();
    for (MsgResult answer : {vbYes, vbYes, vbOK})
        app.prompter().answer(answer);
    click("CmdDel", 0);
    EXPECT_EQ(boxTexts(), (QStringList{first, second, QStringLiteral("削除しました！")}));
    EXPECT_EQ(folder.count(QStringLiteral("T_KOUJI")), 0);
    EXPECT_EQ(folder.count(QStringLiteral("T_RUIJI"), QStringLiteral("F_CODE IN (?, ?)"), {ruijiA1, ruijiA2}), 0);
    EXPECT_EQ(folder.count(QStringLiteral("T_RUIJI_HYOJUN")), 0);
    // Area 2's other row adopts a different case and stays.
    EXPECT_EQ(folder.count(QStringLiteral("T_RUIJI"), QStringLiteral("F_CODE = ?"), {ruijiB2}), 1);
    EXPECT_EQ(pane->slot(0).code, 0);
    EXPECT_EQ(pane->slot(0).kindText, QString());
}

TEST_F(RuijiSlotPaneTest, ADeletedCaseLeavesEverySlotThatShowedItAndTheNextSaveAddsNothingBack) {
    // No code is given, so the save has to add new rows for both slots.
    const RuijiSlot tori{QStringLiteral("取引事例"), QStringLiteral("取－１３－ロ"), 0, 1, QString(), QStringLiteral("取－１３－ロ")};
    pane->setSlot(1, tori);
    pane->setSlot(2, tori);
    pane->SaveSlots();
    const QString held = QStringLiteral("F_TJIREI_01_NO1 = '取－１３－ロ'");
    // Three rows: the two just saved for area 1 and the one area 2 has from the start.
    ASSERT_EQ(folder.count(QStringLiteral("T_RUIJI"), held), 3);

    for (MsgResult answer : {vbYes, vbYes, vbOK})
        app.prompter().answer(answer);
    click("CmdDel", 1);
    EXPECT_EQ(app.prompter().boxes().size(), 3);
    // The button was pressed in row 1 only. If row 2 kept the deleted case, the next save would
    // write it back.
    EXPECT_EQ(pane->slot(2).kindText, QString()) << "(ウ)ｃ showed the same case";
    EXPECT_EQ(pane->slot(2).number1, QString());
    EXPECT_EQ(pane->slot(2).code, 0);
    EXPECT_EQ(pane->slot(0).code, ruijiA1) << "(ア)ａ shows another case";
    EXPECT_EQ(pane->slot(0).number1, QStringLiteral("千代田"));

    // A full save through the host, to see that no slot still carries the deleted case into the
    // tables.
    EXPECT_TRUE(SaveAll());
    EXPECT_EQ(folder.count(QStringLiteral("T_RUIJI"), held), 0);
    EXPECT_EQ(folder.count(QStringLiteral("T_TORIJIREI")), 0);
    EXPECT_EQ(folder.count(QStringLiteral("T_RUIJI"), QStringLiteral("F_CODE = ?"), {ruijiA1}), 1);
}

TEST_F(RuijiSlotPaneTest, AHikakuDatabaseOfAnotherProgramStopsRenumberingAndDeleting) {
    folder.hikaku().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);  // the open's own message
    click("CmdHenkou", 0);
    for (MsgResult answer : {vbYes, vbYes, vbOK})
        app.prompter().answer(answer);
    click("CmdDel", 0);
    // One message from renumbering, then the two questions of the delete command and its message.
    // The questions come first because the use by other areas is found in the case database;
    // Hikaku.MDB is refused only afterwards.
    ASSERT_EQ(app.prompter().boxes().size(), 4);
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("当ｼｽﾃﾑのﾌｧｲﾙではありません")));
    EXPECT_TRUE(app.prompter().boxes()[3].text.contains(QStringLiteral("当ｼｽﾃﾑのﾌｧｲﾙではありません")));
    EXPECT_EQ(folder.count(QStringLiteral("T_RUIJI"), QStringLiteral("F_CODE IN (?, ?)"), {ruijiA1, ruijiA2}), 2);
    EXPECT_EQ(pane->slot(0).code, ruijiA1);
}

TEST_F(RuijiSlotPaneTest, ASwapMovesTheCasesAndKeepsEachRowsRecord) {
    pane->setSlot(1, RuijiSlot{QStringLiteral("取引事例"), QStringLiteral("取－１２－ロ"), 0, 4, QString(), QStringLiteral("取－１２－ロ")});
    // Saving gives the second slot a row of its own, so that both sides of the swap have a record
    // whose code can be followed.
    pane->SaveSlots();
    const qint32 rowB = pane->slot(1).code;
    ModalRunnerScope scope([](QDialog& d) {
        d.findChild<QComboBox*>(QStringLiteral("Cbo_0"))->setCurrentText(QStringLiteral("ａ事例"));
        d.findChild<QComboBox*>(QStringLiteral("Cbo_1"))->setCurrentText(QStringLiteral("ｂ事例"));
        d.findChild<QPushButton*>(QStringLiteral("Cmd_0"))->click();
        return 0;
    });
    pane->findChild<QPushButton*>(QStringLiteral("CmdSwap"))->click();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());  // the one-point rule stays silent
    // The codes stay with their rows and only the contents change places, so records that refer to
    // a row by its code keep their target.
    EXPECT_EQ(pane->slot(0).code, ruijiA1);
    EXPECT_EQ(pane->slot(1).code, rowB);
    // F_TSAIYO01 tells the kind: 3 for a transaction case, 1 for a published point. The two values
    // trade places along with the numbers.
    EXPECT_EQ(ruiji(ruijiA1, "F_TSAIYO01").toInt(), 3);
    EXPECT_EQ(ruiji(ruijiA1, "F_TJIREI_01_NO1").toString(), QStringLiteral("取－１２－ロ"));
    EXPECT_EQ(ruiji(rowB, "F_TSAIYO01").toInt(), 1);
    EXPECT_EQ(ruiji(rowB, "F_KOUJI_FUGOU").toString(), QStringLiteral("公－１２"));
}

TEST_F(RuijiSlotPaneTest, EditHandsTheCardElevenArgumentsOnlyForAStoredNumberedSlot) {
    // Registered before a new pane is built, because the pane settles whether editing is possible
    // when it is created; the check below holds even before LoadSlots.
    registerForm(QStringLiteral("FrmHikaku_09"), [] { return static_cast<QWidget*>(new RecordingCard); });
    pane = std::make_unique<RuijiSlotPane>(*this);
    EXPECT_TRUE(field<QPushButton>("CmdEdit", 0)->isEnabled());
    pane->LoadSlots();
    // The list is static and could hold arguments of an earlier call; only when emptied does it
    // show that no card was opened.
    RecordingCard::args.clear();
    youto.clear();
    click("CmdEdit", 0);
    EXPECT_TRUE(RecordingCard::args.isEmpty());  // no use name on the area
    youto = QStringLiteral("近隣商業地域");
    click("CmdEdit", 0);
    ASSERT_EQ(RecordingCard::args.size(), 11);
    EXPECT_EQ(RecordingCard::args.first().value<QWidget*>(), &screen);
    // The ten arguments after the host screen: path, then the slot with its case and the code of
    // its row, and the area's use name at the end.
    EXPECT_EQ(RecordingCard::args.mid(1), (QVariantList{folder.path(), 1, 0, QStringLiteral("千代田"), 5, 3, kJiten,
                                                          ruijiA1, 0, QStringLiteral("近隣商業地域")}));
    EXPECT_TRUE(screen.isHidden());
    // Both presses saved, including the one that opened no card, so the save comes before the use
    // name is tested.
    EXPECT_EQ(saves, 2);
    // The factory creates the card without a parent, so the test deletes it itself.
    delete RecordingCard::last;
}

TEST_F(RuijiSlotPaneTest, EnterWalksARowFromItsKindToNumberThreeAndStaysThere) {
    pane->show();
    pane->activateWindow();
    // Keyboard focus exists only in an active window; without this wait focusWidget() could be
    // null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    QWidget* kind = field<QComboBox>("Combo1", 2);
    QWidget* number1 = field<QLineEdit>("ImTxtJirei", 2);
    QWidget* number2 = field<QSpinBox>("imNumJirei2", 2);
    QWidget* number3 = field<QSpinBox>("imNumJirei3", 2);
    kind->setFocus();
    // Number three stands twice: the last Enter has no further field to go to and must leave the
    // focus where it is.
    for (QWidget* next : {number1, number2, number3, number3}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

// Runs without the fixture, so no card form is registered when the pane is built.
TEST(RuijiSlotPaneWithoutCard, EditStaysDisabled) {
    test::TestApp app;
    struct NoHost : RuijiSlotHost {
        QString casePath() const override { return {}; }
        // A reference cannot be empty, so this throws; the test thereby also shows that building
        // the pane does not touch the database.
        Database& caseDatabase() override { throw std::runtime_error("unused"); }
        qint32 areaCode() const override { return 0; }
        qint32 hyojunFugou() const override { return 0; }
        qint32 chiikiKbn() const override { return 0; }
        QString youtoName() const override { return {}; }
        bool SaveAll() override { return true; }
        QWidget* hostScreen() override { return nullptr; }
    } host;
    RuijiSlotPane pane(host);
    EXPECT_FALSE(pane.findChild<QPushButton*>(QStringLiteral("CmdEdit_0"))->isEnabled());
}

}  // namespace
