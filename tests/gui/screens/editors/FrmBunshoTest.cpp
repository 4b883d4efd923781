/*
 * Tests the sentence picker, which lists the stored sentences of a kind, previews the active one
 * for editing and hands the chosen text back. The fixture makes a master database with three
 * sentences, and pick opens the dialog by name, lets a lambda act as the user and reads the Bunsho
 * property before unloading. Edits travel from the preview box to the master when the row is left
 * or a button closes the dialog, so the tests look at the database as well as at the answer.
 * Another case folder can serve as a source too, but its texts cannot be changed.
 */
#include "gui/screens/editors/FrmBunsho.h"

#include "core/platform/db/Database.h"
#include "core/platform/grid/GridModel.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QInputMethodEvent>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The card folder's master with the sentences 一, 二, 三 of kind 4.
class FrmBunshoTest : public test::AppTest {
protected:
    FrmBunshoTest() {
        RegisterProgramForms();
        // The card folder set here is the one the master is made in, so the dialog and the fixture
        // work on the same database.
        SetCardMDBPath(app.context().cardFolder());
        master = test::makeMstDatabase(app.context().cardFolder());
        // The first number goes to F_CODE and the second to F_SEQ, while the kind is fixed at 4 in
        // the statement. The order by F_SEQ gives 一, 二, 三.
        for (auto [code, seq, text] : {std::tuple{1, 1, "一"}, {2, 2, "二"}, {3, 3, "三"}})
            master->execute("INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ, F_BUNSHO) VALUES (?, 4, ?, ?)",
                            {code, seq, u(text)});
    }
    ~FrmBunshoTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the picker by name for the kind as a valuation screen does, the user acting through
    // `user` while it is shown; answers Disp's result and the Bunsho read before unloading.
    std::pair<int, QString> pick(qint32 kind, const std::function<void(FrmBunsho&)>& user) {
        ModalRunnerScope scope([&](QDialog& d) {
            user(static_cast<FrmBunsho&>(d));
            return 0;
        });
        QWidget* dlg = CreateFormByName(QStringLiteral("FrmBunsho"));
        const int result = callDisp(dlg, nullptr, app.path(QStringLiteral("Case")), {kind}).toInt();
        // The property is read just when the result is not 2, so a pick that was left without OK
        // answers an empty text.
        const QString bunsho = result != 2 ? dlg->property("Bunsho").toString() : QString();
        UnloadFormEx(dlg);
        return {result, bunsho};
    }
    QStringList stored() {
        QStringList out;
        // Reads the table through the fixture's own connection, so it shows what was really
        // written and not what the dialog's grid holds.
        auto rs = master->openSnapshot("SELECT F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = 4 ORDER BY F_SEQ");
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    static void click(FrmBunsho& d, const char* name) { d.findChild<QPushButton*>(QLatin1String(name))->click(); }
    static void typeInto(FrmBunsho& d, const QString& text) {
        d.previewBox()->setFocus();
        // The cursor goes to the end first, so the typed text follows the sentence: 一 and 改 become
        // 一改.
        d.previewBox()->moveCursor(QTextCursor::End);
        // Japanese text comes through the input method.
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(d.previewBox(), &commit);
    }

    DatabasePtr master;
};

TEST_F(FrmBunshoTest, TakesTheSentenceTheUserMovesTo) {
    const auto [result, bunsho] = pick(4, [](FrmBunsho& d) {
        EXPECT_EQ(d.windowTitle(), u("文章"));
        ASSERT_TRUE(d.kindList()->currentItem());
        EXPECT_EQ(d.kindList()->currentItem()->text(), GetBunshoKbnName(4));
        EXPECT_EQ(d.kindList()->count(), 12);
        EXPECT_EQ(d.gridView()->grid().MaxRows(), 3);
        EXPECT_EQ(d.previewBox()->toPlainText(), u("一"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblMsg0"))->text(), u("（※編集可能）"));
        // Moving to row 2 is the user's choice of a sentence. The preview must follow at once,
        // because OK hands back the sentence of the active row.
        ASSERT_TRUE(d.gridView()->grid().userMoveActiveCell(3, 2));
        EXPECT_EQ(d.previewBox()->toPlainText(), u("二"));
        click(d, "CsCmdOk");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(bunsho, u("二"));
}

// The three steps are numbered in order, and the dialog fits a 1024×768 screen (beside its
// window frame, a title bar and a task bar) and opens within the screen, centred on its own size.
TEST_F(FrmBunshoTest, ItsStepsAreNumberedInOrderAndItOpensWithinTheScreen) {
    pick(4, [](FrmBunsho& d) {
        QStringList steps;
        for (const QGroupBox* box : d.findChildren<QGroupBox*>())
            if (!box->title().isEmpty() && box->title().front().isDigit())
                steps << box->title();
        EXPECT_EQ(steps, (QStringList{u("1.取得元選択"), u("2.区分を選択"), u("3.代入する文章選択")}));
        // The frame takes 8 pixels on either side, leaving 1008 of 1024. In height the title bar
        // takes 30 and the task bar 40, leaving 698 of 768.
        EXPECT_LE(d.minimumSizeHint().width(), 1024 - 2 * 8);
        EXPECT_LE(d.minimumSizeHint().height(), 768 - 30 - 40);
        const QRect area = d.screen()->availableGeometry();
        EXPECT_GE(d.geometry().top(), area.top());
        EXPECT_LE(d.geometry().bottom(), area.bottom()) << "opens " << d.geometry().top() << " down, "
                                                        << d.height() << " high";
        // Every kind's name shows whole in its list.
        for (int i = 0; i < d.kindList()->count(); ++i)
            EXPECT_LE(d.kindList()->fontMetrics().horizontalAdvance(d.kindList()->item(i)->text()),
                      d.kindList()->viewport()->width() - 4)
                << d.kindList()->item(i)->text().toStdString();
        click(d, "CsCmdCancel");
    });
}

TEST_F(FrmBunshoTest, EditsGoToTheMasterWhenTheRowIsLeftOrTheDialogClosedByItsButton) {
    // The edit of row 1 is stored in each case because the move to row 2 saves it. The edit of row
    // 2 is still open when the dialog is left: the two buttons store it, the close box drops it,
    // and so the second case keeps 二.
    const struct {
        const char* how;
        const char* button;  // nullptr: the close box
        int result;
        QStringList stored;
    } cases[] = {
        {"閉じる", "CsCmdCancel", 2, {u("一改"), u("二改"), u("三")}},
        {"close box", nullptr, 2, {u("一改"), u("二"), u("三")}},
        {"OK", "CsCmdOk", 1, {u("一改"), u("二改"), u("三")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The cases share one master, so the three sentences are put back before each; otherwise 改
        // would be added to texts already changed.
        master->execute("UPDATE T_BUNSHO SET F_BUNSHO = CASE F_CODE WHEN 1 THEN ? WHEN 2 THEN ? ELSE ? END",
                        {u("一"), u("二"), u("三")});
        const auto [result, bunsho] = pick(4, [&](FrmBunsho& d) {
            typeInto(d, u("改"));
            ASSERT_TRUE(d.gridView()->grid().userMoveActiveCell(3, 2));  // saves 一改
            typeInto(d, u("改"));
            if (c.button)
                click(d, c.button);
            else
                d.close();
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(stored(), c.stored);
        if (result == 1) {
            // OK answers the text with the edit just typed, not the sentence as it was when the
            // row was entered.
            EXPECT_EQ(bunsho, u("二改"));
        }
    }
}

TEST_F(FrmBunshoTest, AnotherCaseIsReadOnlyAndTheWorksheetKindIsOffered) {
    test::CaseFolder other(app.path("Other"));
    const qint32 area = other.addArea(1);
    // The other case keeps its sentence in a column of an area record and not in T_BUNSHO, so this
    // also covers reading a kind from a case database.
    other.osmira().execute("UPDATE T_JYOKYO SET F_MEMO_KENKYU = ? WHERE F_CODE = ?", {u("研究所の指数"), area});
    other.close();
    const auto [result, bunsho] = pick(4, [&](FrmBunsho& d) {
        d.findChild<QRadioButton*>(QStringLiteral("OptKbn1"))->click();
        // The folder is queued before the click, because the button asks for it straight away.
        app.prompter().answerFolder(other.path());
        click(d, "CsCmdRefer");
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("ImTxtMotoPath"))->text(), other.path());
        // The single row is the memo written above; the three sentences of the master must no
        // longer be listed.
        EXPECT_EQ(d.gridView()->grid().MaxRows(), 1);
        EXPECT_EQ(d.previewBox()->toPlainText(), u("研究所の指数"));
        EXPECT_TRUE(d.previewBox()->isReadOnly());
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblMsg0"))->text(), u("（※編集不可）"));
        // isHidden tells whether the button itself was hidden, whereas isVisible is also false for
        // a child of a window that is not shown.
        for (const char* name : {"CsCmdNew", "CsCmdAllSel", "CsCmdInvertSel", "CsCmdDel"})
            EXPECT_TRUE(d.findChild<QPushButton*>(QLatin1String(name))->isHidden()) << name;
        // Not every button beside the grid disappears: this one stays for a source that cannot be
        // edited.
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("CsCmdUp"))->isHidden());
        click(d, "CsCmdOk");
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(bunsho, u("研究所の指数"));

    pick(14, [](FrmBunsho& d) {
        ASSERT_TRUE(d.kindList()->currentItem());
        EXPECT_EQ(d.kindList()->currentItem()->text(), GetBunshoKbnName(14));
        // Row 0 is kind 1. The picker has to follow the list after opening on kind 14, so the kind
        // given at opening is just a starting point.
        d.kindList()->setCurrentRow(0);  // the user chooses another kind
        EXPECT_EQ(d.picker()->kind(), 1);
        click(d, "CsCmdCancel");
    });
}

}  // namespace
