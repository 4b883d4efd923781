/*
 * Tests the parcel criteria editor, whose grid mixes typed cells with rows generated from the
 * frontage and depth passed in. Four flags say which generated rows are entered by hand instead;
 * they are read from T_JYOKYO, shown as pressed tool buttons, written back on closing and returned
 * to the caller as a list. The fixture's open() runs the window by name and closes it after the
 * callback, while the pattern test drives the form object directly and also serves a second
 * dialog. The checks compare grid, buttons, returned flags and stored rows.
 */
#include "gui/screens/differential/FrmKijun_Nintei_Kakuchi.h"

#include "core/differential/KijunKakuchiEditor.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/differential/FrmPatanerName.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kYouto = u("標準住宅地域");

QString toolId(int item) {
    return KijunKakuchiEditor::genToolId(item);
}

// A case with a residential area whose standard parcel is 12 m by 18 m.
class FrmKijun_Nintei_KakuchiTest : public AppTest {
protected:
    // folder is set up in the initializer list because the body already adds an area and its
    // factors to it; area holds 0 until then. The 12 and 18 stored here equal the frontage and
    // depth that open() passes.
    FrmKijun_Nintei_KakuchiTest() : folder(app.path(QStringLiteral("Case1"))) {
        SetCardMDBPath(app.programFolder() + QStringLiteral("Card/"));
        RegisterProgramForms();
        area = folder.addArea(1, 1, kYouto);
        folder.addFactorRow<ClsTOMJyokyoHyojun>(area, u("画地条件"), u("間口"), QStringLiteral("12"));
        folder.addFactorRow<ClsTOMJyokyoHyojun>(area, u("画地条件"), u("奥行"), QStringLiteral("18"));
    }

    // Opens the editor by name, as the sheet does; the runner acts as the user and closes it.
    QVariantList open(qint32 kbn, const QString& youto, const std::function<void(FrmKijun_Nintei_Kakuchi&)>& user,
                      qint32 owner = 0) {
        QWidget* form = CreateFormByName(QStringLiteral("FrmKijun_Nintei_Kakuchi"));
        auto* frm = qobject_cast<FrmKijun_Nintei_Kakuchi*>(form);
        EXPECT_NE(frm, nullptr);
        ModalRunnerScope runner([&](QDialog& dlg) {
            ++shown;
            EXPECT_EQ(&dlg, frm);
            user(*frm);
            EXPECT_TRUE(closeAsTheUser(dlg));
            return 0;
        });
        const QVariantList flags =
            callDisp(form, nullptr, folder.path(), {kbn, owner ? owner : area, youto, 12.0, 18.0}).toList();
        // Positions 0 and 3 of the answer are compared with the form's own getters, which has to
        // happen before the form is unloaded.
        EXPECT_EQ(frm->Maguchiflg(), flags.value(0).toInt());
        EXPECT_EQ(frm->Choudaiflg(), flags.value(3).toInt());
        UnloadFormEx(form);
        return flags;
    }

    qint64 rows() {
        return folder.count(QStringLiteral("T_KIJUN_NINTEI_KAKUCHI"), QStringLiteral("F_PARENT_CODE = ?"), {area});
    }
    // Gives the flags in the same order as the list the editor answers, so the two can be compared
    // directly. The area's record has to exist.
    QVariantList storedFlags() {
        RecordsetPtr rs = folder.osmira().openSnapshot(
            QStringLiteral("SELECT F_KIJUN_FLG_MAGUCHI, F_KIJUN_FLG_TEIGEN, F_KIJUN_FLG_TANSHOU, F_KIJUN_FLG_CHOUDAI "
                           "FROM T_JYOKYO WHERE F_CODE = ?"),
            {area});
        return {rs->value(0).toInt(), rs->value(1).toInt(), rs->value(2).toInt(), rs->value(3).toInt()};
    }

    CaseFolder folder;
    qint32 area = 0;
    int shown = 0;
};

TEST_F(FrmKijun_Nintei_KakuchiTest, OpensTheAreasGridAndSavesItWhenClosed) {
    open(1, kYouto, [&](FrmKijun_Nintei_Kakuchi& f) {
        EXPECT_EQ(f.windowTitle(), u("画地の格差認定基準表"));
        EXPECT_EQ(f.mainTitle()->text(), u("画地の格差認定基準表"));
        // Panels are numbered apart from the kinds in this editor: kind 1 opens panel 3, kind 3
        // with a roadside use opens 7, kind 7 opens 5, and kind 6 opens none, reported as 0. spd()
        // takes the panel number.
        EXPECT_EQ(f.shownPanel(), 3);
        GridView* view = f.spd(3);
        EXPECT_EQ(view->objectName(), QStringLiteral("Spd_Jyutaku_Konzai"));
        EXPECT_TRUE(view->isVisibleTo(&f));
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(f.tools().isShown(toolId(i))) << i;
        EXPECT_EQ(view->grid().activeCol(), 3);
        EXPECT_EQ(view->grid().activeRow(), 2);
        // The 地積 mirror runs on what the user types.
        ASSERT_TRUE(view->grid().userSetCellText(3, 2, QStringLiteral("120")));
        EXPECT_EQ(view->grid().cellText(9, 3), QStringLiteral("120"));
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rows(), 16);
    // Only (3, 2) was typed. The copy the grid made in (9, 3) has to be stored too, as F_DATA2_E
    // of row 3.
    EXPECT_EQ(folder.count(QStringLiteral("T_KIJUN_NINTEI_KAKUCHI"),
                           QStringLiteral("F_PARENT_CODE = ? AND F_ROW = 3 AND F_DATA2_E = '120'"), {area}),
              1);
}

TEST_F(FrmKijun_Nintei_KakuchiTest, TheKeyboardSkipsLockedCellsAndWrapsAndAClickInTheFieldGridsStays) {
    open(1, kYouto, [&](FrmKijun_Nintei_Kakuchi& f) {
        GridModel& g = f.spd(3)->grid();
        g.setActiveCell(3, 2);
        g.userMoveActiveCell(4, 2);  // a unit caption
        EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(5, 2));
        g.userMoveActiveCell(16, 16);  // past the last entry of the last row: back to the top
        EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(3, 2));
        // In column 3 nothing from row 4 to row 7 can be entered, so a move aimed at row 4 ends on
        // row 8.
        g.userMoveActiveCell(3, 4);  // a generated row is locked
        EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(3, 8));
        // A mouse press here does not stop the skip.
        emit g.MouseDown(1, 0, 5, 5);
        g.userMoveActiveCell(4, 2);
        EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(5, 2));
    });
    const qint32 field = folder.addArea(2, 7, u("田地"));
    open(
        7, u("田地"),
        [&](FrmKijun_Nintei_Kakuchi& f) {
            EXPECT_EQ(f.shownPanel(), 5);
            GridModel& g = f.spd(5)->grid();
            // The signal is emitted directly in place of a real click. In a field grid it suspends
            // the skipping for one move: the cursor may stay on (4, 2), and the next move, aimed
            // at column 6, goes on to 7 again.
            emit g.MouseDown(1, 0, 5, 5);
            g.userMoveActiveCell(4, 2);
            EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(4, 2)) << "the click goes where it went";
            g.userMoveActiveCell(6, 2);
            EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(7, 2)) << "once only";
        },
        field);
}

TEST_F(FrmKijun_Nintei_KakuchiTest, ARowSwitchedToHandEntryAndBackIsRegeneratedAndSavedWhole) {
    const QVariantList flags = open(1, kYouto, [&](FrmKijun_Nintei_Kakuchi& f) {
        GridModel& g = f.spd(3)->grid();
        QAction* maguchi = f.tools().action(toolId(KijunKakuchiEditor::Maguchi));
        ASSERT_NE(maguchi, nullptr);
        EXPECT_FALSE(maguchi->isChecked());
        maguchi->trigger();
        EXPECT_TRUE(maguchi->isChecked());
        EXPECT_EQ(f.Maguchiflg(), 1);
        EXPECT_FALSE(g.cellLock(3, 4));
        EXPECT_EQ(g.cellBackColor(3, 4), vbWhite);
        EXPECT_EQ(rows(), 0) << "hand entry saves nothing";
        ASSERT_TRUE(g.userSetCellText(3, 4, QStringLiteral("5")));

        // This flag stays pressed to the end, which shows that returning Maguchi to generated
        // values doesn't clear its neighbours: the answer is 0, 0, 1, 0.
        f.tools().action(toolId(KijunKakuchiEditor::Tanshou))->trigger();
        maguchi->trigger();
        EXPECT_EQ(f.Maguchiflg(), 0);
        EXPECT_TRUE(g.cellLock(3, 4));
        EXPECT_EQ(g.cellBackColor(3, 4), kKijunColor);
        // The typed 5 is dropped and the row computed anew. Comparing doubles exactly works
        // because the cell holds the text 8.4, and parsing it gives the same number as the
        // literal.
        EXPECT_EQ(Val(g.cellText(3, 4)), 8.4);  // 0.7 × 12
        EXPECT_EQ(rows(), 16) << "back to generated saves the grid at once";
        EXPECT_EQ(folder.count(QStringLiteral("T_KIJUN_NINTEI_KAKUCHI"),
                               QStringLiteral("F_PARENT_CODE = ? AND F_ROW = 4 AND F_DATA1_S = '8.4'"), {area}),
                  1);
    });
    EXPECT_EQ(flags, (QVariantList{0, 0, 1, 0}));
    EXPECT_EQ(storedFlags(), (QVariantList{0, 0, 1, 0})) << "closing writes the flags";
}

TEST_F(FrmKijun_Nintei_KakuchiTest, APreviewSavesTheGridFirstAndEndsWithPrintExec) {
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    open(1, kYouto, [&](FrmKijun_Nintei_Kakuchi& f) {
        f.spd(3)->grid().userSetCellText(3, 8, u("整形"));
        f.tools().action(QStringLiteral("ID_FILE_PREVIEW"))->trigger();
        EXPECT_EQ(rows(), 16);
        ASSERT_EQ(calls.size(), 3) << calls.join('\n').toStdString();
        EXPECT_EQ(calls[1], QStringLiteral("Print08 %1 1").arg(folder.path()));
        EXPECT_TRUE(calls[2].startsWith(QStringLiteral("Print_exec 1 ")));
    });
}

TEST_F(FrmKijun_Nintei_KakuchiTest, StoredFlagsPressTheirButtonsAndOpenTheirRows) {
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_KIJUN_FLG_TEIGEN = 1, F_KIJUN_FLG_MAGUCHI = 1"));
    const QVariantList flags = open(3, u("郊外路線商業地域"), [&](FrmKijun_Nintei_Kakuchi& f) {
        EXPECT_EQ(f.shownPanel(), 7);
        // This panel has no button for the Maguchi flag, yet the stored 1 isn't lost: the answer
        // still carries it in first place. The pressed Teigen opens its own row, so (5, 5) is
        // free, while (3, 6) stays locked.
        EXPECT_FALSE(f.tools().isShown(toolId(KijunKakuchiEditor::Maguchi)));
        EXPECT_TRUE(f.tools().action(toolId(KijunKakuchiEditor::Teigen))->isChecked());
        EXPECT_FALSE(f.spd(7)->grid().cellLock(5, 5));
        EXPECT_TRUE(f.spd(7)->grid().cellLock(3, 6));
    });
    EXPECT_EQ(flags, (QVariantList{1, 1, 0, 0}));
}

TEST_F(FrmKijun_Nintei_KakuchiTest, WithoutAGridTheWindowKeepsOnlyTheFlags) {
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_KIJUN_FLG_CHOUDAI = 1"));
    const QVariantList flags = open(6, u("林地"), [&](FrmKijun_Nintei_Kakuchi& f) {
        EXPECT_EQ(f.windowTitle(), u("認定基準表"));
        EXPECT_EQ(f.shownPanel(), 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(f.tools().isShown(toolId(i)));
        // The hidden tools take their separators with them: no two in a row on the band.
        for (QToolBar* band : f.tools().widget()->findChildren<QToolBar*>()) {
            // Hidden actions are passed over without touching lastWasSeparator, so a separator, a
            // hidden tool and another separator count as two in a row.
            bool lastWasSeparator = false;
            for (QAction* a : band->actions()) {
                if (!a->isVisible())
                    continue;
                EXPECT_FALSE(lastWasSeparator && a->isSeparator()) << band->objectName().toStdString();
                lastWasSeparator = a->isSeparator();
            }
        }
    });
    EXPECT_EQ(flags, (QVariantList{0, 0, 0, 1}));
    EXPECT_EQ(rows(), 0);
}

TEST_F(FrmKijun_Nintei_KakuchiTest, NothingOpensWithoutAnAreaOrTheProgramsDatabase) {
    QWidget* form = CreateFormByName(QStringLiteral("FrmKijun_Nintei_Kakuchi"));
    ModalRunnerScope runner([&](QDialog&) {
        ++shown;
        return 0;
    });
    // Nothing shown answers nothing, so that a caller keeps the flags it holds.
    EXPECT_FALSE(callDisp(form, nullptr, folder.path(), {1, 0, kYouto, 12.0, 18.0}).isValid());
    // A stored 1 makes the refusal meaningful: an answer of zeros would overwrite a caller's flag,
    // whereas an invalid QVariant can be told apart from every list.
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_KIJUN_FLG_MAGUCHI = 1"));
    folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(callDisp(form, nullptr, folder.path(), {1, area, kYouto, 12.0, 18.0}).isValid());
    UnloadFormEx(form);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(rows(), 0);
}

TEST_F(FrmKijun_Nintei_KakuchiTest, AMissingAreaIsReportedAndTheGridStillWorks) {
    folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO"));
    // The same message comes twice in one run, so two answers are queued; the missing record stops
    // neither the grid nor the saving of its 16 rows.
    app.prompter().answer(vbOK);
    app.prompter().answer(vbOK);
    open(1, kYouto, [&](FrmKijun_Nintei_Kakuchi& f) { EXPECT_EQ(f.shownPanel(), 3); });
    const QString text = u("読み込もうとした近隣地域は") + QStringLiteral("\r\n") + u("移動または削除されているため存在しません。");
    EXPECT_EQ(app.prompter().boxTexts(), (QStringList{text, text}));
    EXPECT_EQ(app.prompter().boxes().value(0).icon, MsgIcon::Exclamation);
    EXPECT_EQ(rows(), 16);
}

TEST_F(FrmKijun_Nintei_KakuchiTest, APatternSavedInOneAreaIsTakenIntoAnotherWithItsOwnFrontage) {
    const QString name = u("駅前_北側");
    // The editor runs as the user works it; the pattern dialog gets the name.
    auto run = [&](qint32 owner, double m, const std::function<void(FrmKijun_Nintei_Kakuchi&)>& user) {
        FrmKijun_Nintei_Kakuchi frm;
        ModalRunnerScope runner([&](QDialog& dlg) {
            // The runner is entered again for the pattern dialog while the editor's run is still
            // open, so the type of dialog decides the role. Which combo box is visible tells
            // saving from fetching: a name is typed for the first and picked from the list for the
            // second, where findText gives -1 if the name isn't there.
            if (auto* pattern = qobject_cast<FrmPatanerName*>(&dlg)) {
                if (pattern->cboPataner()->isVisibleTo(pattern))
                    pattern->cboPataner()->setEditText(name);
                else
                    pattern->cboPatanerGet()->setCurrentIndex(pattern->cboPatanerGet()->findText(name));
                pattern->clickOk();
                return 1;
            }
            user(frm);
            closeAsTheUser(dlg);
            return 0;
        });
        return frm.Disp(folder.path(), 1, owner, kYouto, m, 18.0);
    };
    app.prompter().answer(vbOK);
    run(area, 12, [&](FrmKijun_Nintei_Kakuchi& f) {
        GridModel& g = f.spd(3)->grid();
        g.userSetCellText(3, 2, QStringLiteral("100"));
        g.userSetCellText(3, 8, u("整形"));
        // Pressed before typing, since (3, 4) is a generated, locked cell until then; the flag
        // goes into the pattern along with the 6.5.
        f.tools().action(toolId(KijunKakuchiEditor::Maguchi))->trigger();
        g.userSetCellText(3, 4, QStringLiteral("6.5"));
        f.tools().action(u("ID_パターン登録"))->trigger();
    });
    const qint32 other = folder.addArea(2, 1, kYouto);
    app.prompter().answer(vbOK);
    const QVariantList flags = run(other, 20, [&](FrmKijun_Nintei_Kakuchi& f) {
        f.tools().action(u("ID_パターン取得"))->trigger();
        const GridModel& g = f.spd(3)->grid();
        EXPECT_EQ(g.cellText(3, 2), QStringLiteral("100"));
        EXPECT_EQ(g.cellText(9, 3), QStringLiteral("100"));
        EXPECT_EQ(g.cellText(3, 8), u("整形"));
        // The pattern brings its hand entry flag, so 6.5 stays and isn't replaced by the generated
        // 0.7 × 20 = 14.
        EXPECT_EQ(Val(g.cellText(3, 4)), 6.5);
        EXPECT_TRUE(f.tools().action(toolId(KijunKakuchiEditor::Maguchi))->isChecked());
        // This row isn't entered by hand and follows the new area: 18 ÷ 20 = 0.9, and 1.35 is 1.5
        // times that. With the first area's 12 m the ratio alone would already be 1.5.
        EXPECT_EQ(Val(g.cellText(5, 7)), 1.35) << "奥行長大 from this area's 18 m ÷ 20 m";
    });
    EXPECT_EQ(flags, (QVariantList{1, 0, 0, 0}));
    EXPECT_EQ(app.prompter().boxTexts(), (QStringList{u("登録しました。"), u("取得しました。")}));
}

}  // namespace
