/*
 * Exercises the comparison-table screen against a real Hijun.MDB in its two modes. In list mode
 * the user filters items, opens one into the grid, edits, recalculates, saves or deletes; in
 * single-table mode another form opens one item for viewing and gets its record back on closing.
 * The helpers act on the widgets by name as a user would, and the tests then query T_MAIN,
 * T_MIDASHI and T_KAKUSA through the fixture's connection. Closing is deferred, so flushDeletes
 * has to run before a form can be expected gone. The hidden Caller shows by its visibility and its
 * counter whether control came back and with what.
 */
#include "gui/screens/editors/FrmHijun.h"

#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/HubScreens.h"
#include "gui/shell/ProgramForms.h"
#include "support/HijunFixture.h"
#include "support/HubRoot.h"
#include "support/TestApp.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A calling form that takes the table record back, as the differential-rate sheet does.
class Caller : public QWidget, public HijunDataReceiver {
public:
    void LoadHijunData(const ClsTHijunMain& obTFmt) override {
        ++calls;
        // Keeps a key made from the record and not a reference to it, since the record belongs to
        // the screen that is closing.
        handedBack = HijunKey::fromRecord(obTFmt);
    }
    int calls = 0;
    HijunKey handedBack;
};

// A modal form reached by name that does what the test tells it.
class StandIn : public QDialog, public NamedForm {
public:
    QVariant Disp(QWidget*, const QString& szPath, const QVariantList&) override {
        act(szPath);
        return 1;
    }
    // Must be set before Disp is called; calling an empty std::function throws.
    std::function<void(const QString&)> act;
};

// A case folder whose Hijun.MDB holds the table "七次改訂" of one residential use (both factor
// kinds, every item with its ranks) and a second table name of the same use. The item 幅員 has
// five ranks: 優る, やや優る, 普通, やや劣る, 劣る.
class FrmHijunTest : public test::AppTest {
protected:
    FrmHijunTest() {
        RegisterProgramForms();
        seventh.addTables(1, youto);
        // The second fixture works on the first one's connection, so both names end up in the same
        // file with the same items. Filtering by name therefore has something to leave out.
        test::HijunFixture other(seventh.db(), u("独自比準表"));
        other.addTables(1, youto);
    }
    ~FrmHijunTest() override { flushDeletes(); }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The caller is hidden first, so finding it visible later proves that the screen brought it
    // back. Tests hold the result in a QPointer, which turns null once the form is deleted.
    FrmHijun* open(const QVariantList& args) {
        caller.hide();
        auto* form = qobject_cast<FrmHijun*>(CreateFormByName(QStringLiteral("FrmHijun")));
        callDisp(form, &caller, folder, args);
        return form;
    }
    // The single-table mode on an item of "七次改訂", as the differential-rate sheet opens it.
    QPointer<FrmHijun> openSingle(const test::HijunItem& item, const QString& rank1, const QString& rank2,
                                  qint32 kind = 2) {
        // A local whose address goes into the arguments, so that pointer is good just until open
        // returns. What the caller receives later must not depend on it.
        ClsTHijunMain record;
        seventh.fillKey(record, item);
        // List mode passes the kind alone; the extra arguments name the table and the two ranks
        // whose cell is to be marked.
        return open({kind, QVariant::fromValue(&record), true, rank1, rank2});
    }
    static void tool(FrmHijun* form, const QString& id) { form->tools().action(id)->trigger(); }
    // Sets a combo box as a user would, by the entry's text.
    static void choose(FrmHijun* form, const char* name, const QString& text) {
        auto* cbo = form->findChild<QComboBox*>(QLatin1String(name));
        const int index = cbo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        cbo->setCurrentIndex(index);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so it is emitted by
        // hand to reach handlers on that signal.
        emit cbo->activated(index);
    }
    static QStringList entries(FrmHijun* form, const char* name) {
        auto* cbo = form->findChild<QComboBox*>(QLatin1String(name));
        QStringList out;
        for (int i = 0; i < cbo->count(); ++i)
            out << cbo->itemText(i);
        return out;
    }
    // Finds a line by the item name in column 0; null when the list does not show it.
    static QTreeWidgetItem* line(FrmHijun* form, const QString& komoku) {
        for (int i = 0; i < form->list()->topLevelItemCount(); ++i)
            if (form->list()->topLevelItem(i)->text(0) == komoku)
                return form->list()->topLevelItem(i);
        return nullptr;
    }
    // The user's click on the line of an item.
    static void pick(FrmHijun* form, const QString& komoku) {
        QTreeWidgetItem* found = line(form, komoku);
        ASSERT_TRUE(found) << komoku.toStdString();
        // Selection and click are two things here: setSelected marks the line and the emitted
        // signal plays the click, which selecting in code does not send.
        found->setSelected(true);
        emit form->list()->itemClicked(found, 0);
    }
    // The list of the street conditions read, then 幅員 opened, as the user does it.
    static void openHaba(FrmHijun* form) {
        // The steps depend on each other: the condition narrows the search, the search fills the
        // list, and the picked line enables the open button.
        choose(form, "CboJyoken", u("街路条件"));
        click(form, "CsCmdSearch");
        pick(form, u("幅員"));
        click(form, "CsCmdOpen");
    }
    static void click(FrmHijun* form, const char* name) { form->findChild<QPushButton*>(QLatin1String(name))->click(); }
    // The number shown in a cell of the open table.
    static double cell(FrmHijun* form, int col, int row) { return Val(form->table()->grid().cellText(col, row)); }
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return seventh.db().scalar(sql, params).toLongLong();
    }
    // Every stored differential of the item, as one text.
    QString storedKakusa(const test::HijunItem& item) {
        // Comparing this text before and after a session shows a change in any cell; the fixed
        // sort order keeps equal contents equal.
        QStringList out;
        RecordsetPtr rs = seventh.db().openSnapshot(
            QStringLiteral("SELECT F_ROW, F_COL, F_KAKUSA FROM T_KAKUSA WHERE F_PARENT_CODE = ? ORDER BY F_ROW, F_COL"),
            {seventh.itemCode(item)});
        for (; !rs->eof(); rs->moveNext())
            out << QStringLiteral("%1,%2=%3").arg(CStr(rs->value(0)), CStr(rs->value(1)), CStr(rs->value(2)));
        return out.join(QLatin1Char(' '));
    }

    // The declaration order is needed: folder is made from the path before seventh opens its file
    // there, and youto is ready for the constructor body.
    const QString folder = app.path(QStringLiteral("Case"));
    const bool folderMade = QDir().mkpath(folder);
    const QString youto = u("標準住宅地域");
    test::HijunFixture seventh{folder + QStringLiteral("/Hijun.MDB"), u("七次改訂")};
    // Factor kind 1 and region kind 1 come first, followed by use, condition and item name.
    const test::HijunItem haba{1, 1, u("標準住宅地域"), u("街路条件"), u("幅員")};
    Caller caller;
};

// Takes list mode through a whole session, from the menus and filters to the values stored by a
// save and by closing.
TEST_F(FrmHijunTest, ListModeFiltersOpensEditsRecalculatesSavesAndCloses) {
    QPointer<FrmHijun> form = open({2});
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->singleTable());
    EXPECT_EQ(form->windowTitle(), u("比準表作成:【") + folder + u("】"));
    EXPECT_TRUE(form->tools().isShown(QStringLiteral("ID_FILE_HOME")));
    EXPECT_FALSE(form->tools().isShown(QStringLiteral("ID_FILE_CLOSE")));
    // The two deletions close the edit menu; the dialog is reached by name and off while it is
    // not part of the program.
    const QList<QAction*> edit = form->tools().menu(QStringLiteral("ID_EDIT"))->actions();
    ASSERT_GE(edit.size(), 2);
    EXPECT_EQ(edit.at(edit.size() - 2), form->tools().action(QStringLiteral("ID_EDIT_CUT")));
    EXPECT_EQ(edit.last(), form->tools().action(u("ID_削除")));
    EXPECT_TRUE(form->tools().isShown(QStringLiteral("ID_EDIT_CUT")));
    // The expectation follows the form registry, so it holds whether or not the deletion dialog is
    // registered.
    EXPECT_EQ(form->tools().isEnabled(QStringLiteral("ID_EDIT_CUT")), isFormRegistered(QStringLiteral("FrmHijunDel")));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("CsCmdNew"))->isEnabled(),
              isFormRegistered(QStringLiteral("FrmHijunNew")));

    // "七次改訂" is present: the name list is locked on it.
    auto* names = form->findChild<QComboBox*>(QStringLiteral("CboHijun"));
    EXPECT_EQ(names->currentText(), u("七次改訂"));
    EXPECT_FALSE(names->isEnabled());
    EXPECT_EQ(entries(form, "CboHijun"), (QStringList{u("(全ての比準表)"), u("七次改訂"), u("独自比準表")}));
    // The region list offers what the file contains, here one region after the entry for all. The
    // use list below does the same.
    EXPECT_EQ(entries(form, "CboChiiki"), (QStringList{u("(全ての地域)"), u("住宅地域")}));
    EXPECT_EQ(entries(form, "CboJyoken").size(), 10);  // "all" and the nine conditions
    choose(form, "CboChiiki", u("住宅地域"));
    EXPECT_EQ(entries(form, "CboYouto"), (QStringList{u("(全ての用途)"), youto}));
    choose(form, "CboJyoken", u("街路条件"));
    // Before a table is open, the right side shows its label and keeps the body hidden.
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("PanRight"))->isVisible());
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("PanRightBody"))->isVisible());

    click(form, "CsCmdSearch");
    ASSERT_GT(form->list()->topLevelItemCount(), 1);
    // Both names hold the same items, so lines of "七次改訂" alone show that the locked name list
    // takes part in the filter.
    for (int i = 0; i < form->list()->topLevelItemCount(); ++i) {
        EXPECT_EQ(form->list()->topLevelItem(i)->text(1), u("街路条件"));
        EXPECT_EQ(form->list()->topLevelItem(i)->text(4), u("七次改訂"));
    }
    EXPECT_EQ(form->list()->headerItem()->text(0), u("要因項目名"));

    // Opening without a click does nothing; a click enables 開く.
    auto* cmdOpen = form->findChild<QPushButton*>(QStringLiteral("CsCmdOpen"));
    EXPECT_FALSE(cmdOpen->isEnabled());
    pick(form, u("幅員"));
    EXPECT_TRUE(cmdOpen->isEnabled());
    cmdOpen->click();
    ASSERT_TRUE(form->table()->isOpen());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("PanRightBody"))->isVisible());
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("PanGuide"))->text(),
              u("個別的要因－七次改訂－住宅地域－") + youto);
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("CboKeta"))->currentText(), u("小数点１桁"));
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("CboHasu"))->currentText(), u("四捨五入"));
    ASSERT_EQ(form->table()->rankCount(), 5);

    // 優る 5 and 普通 0, rounded down to one decimal: −4.7619 gives −4.7.
    GridModel& grid = form->table()->grid();
    // Column 2 holds the value of each rank, and the differentials start in column 3. Row 1 is 優る
    // and row 3 is 普通.
    ASSERT_TRUE(grid.userSetCellText(2, 1, QStringLiteral("5")));
    ASSERT_TRUE(grid.userSetCellText(2, 3, QStringLiteral("0")));
    choose(form, "CboHasu", u("切り捨て"));
    // Values and rounding take effect in the differentials through this button. From 普通 to 優る it
    // is 105/100, so column 3 of row 3 shows 5. The other way 100/105 is 95.238, or -4.7619, cut
    // to -4.7 in column 5 of row 1.
    click(form, "CsCmdReCalc");
    EXPECT_DOUBLE_EQ(cell(form, 3, 3), 5.0);
    EXPECT_DOUBLE_EQ(cell(form, 5, 1), -4.7);

    tool(form, QStringLiteral("ID_FILE_SAVE"));
    const qint32 code = seventh.itemCode(haba);
    // The rounding choice 切り捨て is stored as 2.
    EXPECT_EQ(count(QStringLiteral("SELECT F_HASU FROM T_MAIN WHERE F_CODE = ?"), {code}), 2);
    // Five ranks against five ranks give 25 cells, the diagonal included.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA WHERE F_PARENT_CODE = ?"), {code}), 25);
    EXPECT_DOUBLE_EQ(
        seventh.db()
            .scalar(QStringLiteral("SELECT F_KAKUSA FROM T_KAKUSA WHERE F_PARENT_CODE = ? AND F_ROW = 1 AND F_COL = 3"),
                    {code})
            .toDouble(),
        -4.7);

    // A change after the save is written when the screen closes.
    ASSERT_TRUE(grid.userSetCellText(4, 1, QStringLiteral("-1.5")));
    tool(form, QStringLiteral("ID_FILE_HOME"));
    flushDeletes();
    // The QPointer is null, so the form has been deleted and not just hidden.
    EXPECT_FALSE(form);
    EXPECT_TRUE(caller.isVisible());
    EXPECT_EQ(caller.calls, 0);  // the hub is only shown again
    EXPECT_DOUBLE_EQ(
        seventh.db()
            .scalar(QStringLiteral("SELECT F_KAKUSA FROM T_KAKUSA WHERE F_PARENT_CODE = ? AND F_ROW = 1 AND F_COL = 2"),
                    {code})
            .toDouble(),
        -1.5);
}

// Switches from individual to regional factors while a table of the other kind is open.
TEST_F(FrmHijunTest, AFactorKindChoiceRefreshesTheListsAndKeepsTheOpenTable) {
    QPointer<FrmHijun> form = open({2});
    openHaba(form);
    ASSERT_TRUE(form->table()->isOpen());

    form->findChild<QRadioButton*>(QStringLiteral("OptKbn1"))->click();
    // Kind 2 stands for the regional factors, the value expected of each listed item below.
    EXPECT_EQ(form->filters()->kbn(), 2);
    // The condition is kept by its text, the open table stays open and the list is read again
    // with regional factors.
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("CboJyoken"))->currentText(), u("街路条件"));
    EXPECT_TRUE(form->table()->isOpen());
    ASSERT_GT(form->list()->topLevelItemCount(), 0);
    for (const HijunListItem& item : form->items())
        EXPECT_EQ(item.key.kbn, 2);
    tool(form, QStringLiteral("ID_FILE_HOME"));
}

// Goes through the command with nothing selected, with the question cancelled, and with it
// accepted while the selected item is open and edited.
TEST_F(FrmHijunTest, DeletingSelectedItemsAsksAndClosesTheOpenTableUnsaved) {
    QPointer<FrmHijun> form = open({2});
    choose(form, "CboJyoken", u("街路条件"));
    click(form, "CsCmdSearch");
    const int lines = form->list()->topLevelItemCount();
    // Counts the rows of T_MAIN so that one deleted item shows as exactly one row fewer.
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM T_MAIN"));

    // Nothing selected: nothing asked.
    tool(form, u("ID_削除"));
    // Cancel keeps everything.
    pick(form, u("幅員"));
    app.prompter().answer(vbCancel);
    tool(form, u("ID_削除"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_MAIN")), before);
    // One box after two commands: the first, with no line selected, did not ask.
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().at(0).defaultButton, 2);

    click(form, "CsCmdOpen");
    ASSERT_TRUE(form->table()->isOpen());
    // An unsaved edit with a value that can be searched for later; if closing saved the table, the
    // 7 would turn up in T_MIDASHI.
    ASSERT_TRUE(form->table()->grid().userSetCellText(2, 1, QStringLiteral("7")));
    app.prompter().answer(vbOK);
    // The item being deleted is the open one, so its table has to be closed without the save that
    // closing the screen would make.
    tool(form, u("ID_削除"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_MAIN")), before - 1);
    EXPECT_FALSE(form->table()->isOpen());
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("PanRightBody"))->isVisible());
    // The group keeps other rows, so the list read again shows the item once more.
    EXPECT_EQ(form->list()->topLevelItemCount(), lines);
    tool(form, QStringLiteral("ID_FILE_HOME"));
    flushDeletes();
    EXPECT_FALSE(form);
    // The deleted table was closed unsaved: closing the screen brings neither it nor the edit back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_MAIN")), before - 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI WHERE F_KAKUSA = 7")), 0);
}

// Checks what the screen does around the deletion dialog; the dialog itself is replaced.
TEST_F(FrmHijunTest, TheDeletionDialogIsReachedByNameAndTheListIsReadAgainAfterIt) {
    // A stand-in for the deletion dialog: it deletes the second table as the user's choice would.
    QStringList calls;
    // The factory keeps references to locals of this test, so it is unregistered again below. It
    // has to be registered before the screen opens, for the menu entry to be enabled.
    registerForm(QStringLiteral("FrmHijunDel"), [&] {
        auto* dialog = new StandIn;
        dialog->act = [&](const QString& szPath) {
            calls << szPath;
            seventh.db().execute(QStringLiteral("DELETE FROM T_MAIN WHERE F_HIJUN_NAME = ?"), {u("独自比準表")});
        };
        return static_cast<QWidget*>(dialog);
    });
    QPointer<FrmHijun> form = open({2});
    ASSERT_TRUE(form->tools().isEnabled(QStringLiteral("ID_EDIT_CUT")));
    openHaba(form);
    ASSERT_TRUE(form->table()->isOpen());
    // Marks the open table with an edit that must not reach the file.
    ASSERT_TRUE(form->table()->grid().userSetCellText(2, 1, QStringLiteral("9")));

    tool(form, QStringLiteral("ID_EDIT_CUT"));
    unregisterForm(QStringLiteral("FrmHijunDel"));
    // The dialog was called once, and it was given the path of the database file and not the
    // folder.
    EXPECT_EQ(calls, QStringList{folder + QStringLiteral("/Hijun.MDB")});
    // The open table is closed unsaved, the names read again, the list read again.
    EXPECT_FALSE(form->table()->isOpen());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI WHERE F_KAKUSA = 9")), 0);
    // The deleted name has left the filter, so the names were read from the file again.
    EXPECT_EQ(entries(form, "CboHijun"), (QStringList{u("(全ての比準表)"), u("七次改訂")}));
    EXPECT_GT(form->list()->topLevelItemCount(), 0);
    tool(form, QStringLiteral("ID_FILE_HOME"));
}

// The direction chosen in the options dialog must reach the open grid and be kept under the
// screen's name.
TEST_F(FrmHijunTest, TheEnterDirectionIsStoredForTheScreenAndAppliedToTheGrid) {
    QPointer<FrmHijun> form = open({2});
    // Nothing stored: down.
    EXPECT_EQ(form->table()->grid().editEnterAction(), 2);
    struct Case {
        const char* button;
        int direction;
    };
    const Case cases[] = {{"OptRight", 5}, {nullptr, 5}};  // OK with 右→, then a cancelled change
    // The second round starts from what the first one stored: it selects 上 through OptUp but
    // cancels, so 5 has to remain in both places.
    for (const Case& c : cases) {
        // The runner must exist before the command is triggered, since the options dialog runs
        // modally inside that call.
        ModalRunnerScope runner([&](QDialog& dialog) {
            if (c.button) {
                dialog.findChild<QRadioButton*>(QLatin1String(c.button))->setChecked(true);
                dialog.findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
            } else {
                dialog.findChild<QRadioButton*>(QStringLiteral("OptUp"))->setChecked(true);
                dialog.findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
            }
            return 0;
        });
        tool(form, QStringLiteral("ID_TOOL_OPTION"));
        EXPECT_EQ(form->table()->grid().editEnterAction(), c.direction);
        // The setting is stored as text, hence the comparison with a number turned into a string.
        EXPECT_EQ(GetSpreadDirect(QStringLiteral("FrmHijun")), QString::number(c.direction));
    }
    tool(form, QStringLiteral("ID_FILE_HOME"));
}

// Closing saves the open table first; when that save fails, the user must not lose the screen.
TEST_F(FrmHijunTest, AFailedSaveKeepsTheScreenOpen) {
    QPointer<FrmHijun> form = open({2});
    openHaba(form);
    ASSERT_TRUE(form->table()->isOpen());
    // With the table renamed, writing the differentials fails without any change to the program.
    seventh.db().execute(QStringLiteral("ALTER TABLE T_KAKUSA RENAME TO T_KAKUSA_AWAY"));

    app.prompter().answer(vbNo);  // the one question, saying the unexpected error
    tool(form, QStringLiteral("ID_FILE_HOME"));
    flushDeletes();
    // Still alive after the deferred deletions ran, so closing was given up and not just delayed.
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(caller.isVisible());
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().at(0).text.contains(u("原因不明のｴﾗｰが発生しました。")));

    // Once the table is back the same command saves and closes, so the failed attempt left the
    // screen usable.
    seventh.db().execute(QStringLiteral("ALTER TABLE T_KAKUSA_AWAY RENAME TO T_KAKUSA"));
    tool(form, QStringLiteral("ID_FILE_HOME"));
    flushDeletes();
    EXPECT_FALSE(form);
    EXPECT_TRUE(caller.isVisible());
}

// The screen as a viewer: cells locked, one marked, and neither the changed digits nor the save
// command reaches the file.
TEST_F(FrmHijunTest, SingleTableModeIsLockedMarksOneCellWritesNothingAndHandsTheRecordBack) {
    // Gives the cell from 普通 to 優る a value of its own, so the marked cell can also be recognised
    // by its number.
    seventh.setKakusa(haba, u("普通"), u("優る"), 2.5);
    const QString before = storedKakusa(haba);
    const QString ketaSql = QStringLiteral("SELECT F_KETA FROM T_MAIN WHERE F_CODE = ?");
    // Taken before opening, because the test later changes the digits on the screen and expects
    // the stored value to stay.
    const qint64 keta = count(ketaSql, {seventh.itemCode(haba)});
    QPointer<FrmHijun> form = openSingle(haba, u("普通"), u("優る"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->singleTable());
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("PanLeft"))->isVisible());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("PanRightBody"))->isVisible());
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("PanelMsg"))->isVisible());
    EXPECT_TRUE(form->tools().isShown(QStringLiteral("ID_FILE_CLOSE")));
    EXPECT_FALSE(form->tools().isShown(QStringLiteral("ID_FILE_HOME")));
    EXPECT_FALSE(form->tools().isShown(QStringLiteral("ID_EDIT_CUT")));

    const GridModel& grid = form->table()->grid();
    // Counting over the whole grid proves that no second cell is marked.
    int red = 0;
    for (int row = 1; row <= grid.MaxRows(); ++row)
        for (int col = 1; col <= grid.MaxCols(); ++col) {
            EXPECT_TRUE(grid.cellLock(col, row)) << col << "," << row;
            red += grid.cellBackColor(col, row) == vbRed ? 1 : 0;
        }
    EXPECT_EQ(red, 1);
    // 普通 is the third rank and so row 3; 優る is the first rank and so column 3, as two columns
    // precede the ranks.
    EXPECT_EQ(grid.activeRow(), 3);
    EXPECT_EQ(grid.activeCol(), 3);
    EXPECT_DOUBLE_EQ(cell(form, 3, 3), 2.5);

    // Re-typing and 再計算 change the screen only: the cells stay locked and nothing is written.
    choose(form, "CboKeta", u("小数点なし"));
    EXPECT_TRUE(grid.cellLock(3, 3));
    click(form, "CsCmdReCalc");
    tool(form, QStringLiteral("ID_FILE_SAVE"));
    tool(form, QStringLiteral("ID_FILE_CLOSE"));
    flushDeletes();
    EXPECT_FALSE(form);
    EXPECT_EQ(storedKakusa(haba), before);
    EXPECT_EQ(count(ketaSql, {seventh.itemCode(haba)}), keta);
    EXPECT_TRUE(caller.isVisible());
    // Exactly one call, and the key in it names the item that was opened.
    EXPECT_EQ(caller.calls, 1);
    EXPECT_EQ(caller.handedBack.komokuName, u("幅員"));
    EXPECT_EQ(caller.handedBack.hijunName, u("七次改訂"));
}

// Kind 1 opens the criteria table. It gets the same two ranks as the test above, yet no cell turns
// red and the recalculation frame is hidden.
TEST_F(FrmHijunTest, ACriteriaTableMarksNoCell) {
    QPointer<FrmHijun> form = openSingle(haba, u("普通"), u("優る"), 1);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), u("基準表作成:【") + folder + u("】"));
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("FraReCalc"))->isVisible());
    const GridModel& grid = form->table()->grid();
    for (int row = 1; row <= grid.MaxRows(); ++row)
        for (int col = 1; col <= grid.MaxCols(); ++col)
            EXPECT_NE(grid.cellBackColor(col, row), vbRed);
    tool(form, QStringLiteral("ID_FILE_CLOSE"));
    flushDeletes();
    // The record goes back to the caller in this kind too.
    EXPECT_EQ(caller.calls, 1);
}

// Two reasons not to show anything. In both the user gets one warning, the form deletes itself,
// and the caller reappears without being handed a record.
TEST_F(FrmHijunTest, TheScreenClosesAtOnceWithoutATableToShow) {
    // Puts the use of region kind 5 into the file, since the constructor has added kind 1 alone.
    seventh.addTables(5, GetYoutoName(5, 1));
    struct Case {
        const char* what;
        test::HijunItem item;
        bool foreign;
        QString message;
    };
    // The foreign file comes last because the change to T_VER stays in place for the rest of the
    // test.
    const Case cases[] = {
        {"the one item without a comparison table",
         {1, 5, GetYoutoName(5, 1), u("画地条件"), u("道路の位置・規模・系統等-接面のとき")},
         false,
         u("比準表はありません。表示できません。")},
        {"a Hijun.MDB of another system", haba, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes and calls are reset for each case, as both belong to the fixture and would add up.
        app.prompter().clear();
        caller.calls = 0;
        if (c.foreign)
            seventh.db().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA"));
        app.prompter().answer(vbOK);
        QPointer<FrmHijun> form = openSingle(c.item, u("普通"), u("優る"));
        // The form is still waiting for its deferred deletion when openSingle returns.
        flushDeletes();
        EXPECT_FALSE(form);
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        // The second case leaves the wording open and checks just the icon and the number of
        // boxes.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(app.prompter().boxes().at(0).text, c.message);
        }
        EXPECT_EQ(app.prompter().boxes().at(0).icon, MsgIcon::Exclamation);
        EXPECT_TRUE(caller.isVisible());
        EXPECT_EQ(caller.calls, 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA")), before);
    }
}

}  // namespace

namespace {

// Reaches the screen by the hub's menu entry 7 instead of by name, and expects list mode on the
// chosen folder.
TEST(FrmHijunHubTest, TheHubsComparisonTablePanelOpensTheListOnTheCardFolder) {
    test::TestApp app;
    RegisterProgramForms();
    const QString card = test::makeHubRoot(app.path(QStringLiteral("Dat")));
    {
        FrmFileSelect hub;
        hub.Disp();
        // The folder must be selected before the menu click, as the entry opens on the hub's
        // current folder.
        test::selectHubFolder(hub, card);
        hub.sspMenuClick(7);
        FrmHijun* form = test::shownTopLevelForm<FrmHijun>();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(hub.isVisible());
        EXPECT_FALSE(form->singleTable());
        EXPECT_TRUE(form->windowTitle().startsWith(QString::fromUtf8("比準表作成:【")));
        form->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
        // The screen is deleted while the hub still exists; the hub itself goes at the end of the
        // inner block, before the last flush.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(hub.isVisible());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app.prompter().unusedAnswers(), 0);
}

}  // namespace
