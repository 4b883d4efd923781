/*
 * Runs the individual criteria editor against a case folder and checks what a user sees and what
 * reaches T_KIJUN_NINTEI. The fixture's tests open the window by name, hand over a callback that
 * types, clicks tools and closes inside the modal run, and read the table back. Message boxes are
 * answered from a queue on the prompter, so an answer has to be queued before the step that asks.
 * The last test takes the longer way in, through the comparison card's button, and also checks
 * what the card shows afterwards.
 */
#include "gui/screens/differential/FrmKijun_Nintei.h"

#include "core/differential/KijunHikakuEditor.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/areas/FrmHikaku_09.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/HijunFixture.h"
#include "support/HikakuCardCase.h"
#include "support/MstFixtures.h"
#include "support/NamedModal.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

class FrmKijun_NinteiTest : public AppTest {
protected:
    FrmKijun_NinteiTest() { RegisterProgramForms(); }
    // Forms released with deleteLater are destroyed only when their deferred delete events are
    // delivered, and no event loop runs between tests. Delivering them here, before the members
    // and the base go, keeps a form from outliving the folder and the application it works on.
    ~FrmKijun_NinteiTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the editor by name as the comparison card does; the runner acts as the user inside
    // the modal run. Answers how often the window was shown.
    int open(const QVariantList& args, const std::function<void(FrmKijun_Nintei&)>& user) {
        return runNamedModal<FrmKijun_Nintei>(QStringLiteral("FrmKijun_Nintei"), folder.path(), args, user).shown;
    }
    // The order is the one the editor expects: kind of comparable, regional kind, the comparable's
    // code, lnRow, use name. lnRow picks the heading: 0 gives (ア), 1 gives (イ), and 7 leaves the
    // designed text.
    QVariantList argsOf(qint32 chiikiKbn, qint32 lnRow, const QString& youto) {
        return {ClsTKijunNintei::kKouji, chiikiKbn, kouji, lnRow, youto};
    }
    static void click(FrmKijun_Nintei& e, const char* id) { e.tools().action(u(id))->trigger(); }
    static GridModel& grid(FrmKijun_Nintei& e, int chiikiKbn) { return e.spd(chiikiKbn)->grid(); }
    // The comparable's rows as "condition|item|data1|data2".
    QStringList rows() {
        QStringList out;
        // Ordering by F_CODE fixes the sequence, so whole lists can be compared before and after a
        // save. An empty column still leaves its separator: a line without a second value ends in
        // |.
        RecordsetPtr rs = folder.hikaku().openSnapshot(
            QStringLiteral("SELECT * FROM T_KIJUN_NINTEI WHERE F_PARENT_CODE = ? ORDER BY F_CODE"), {kouji});
        for (; !rs->eof(); rs->moveNext())
            out << QStringList{rs->value(QStringLiteral("F_JYOKEN_NAME")).toString(),
                               rs->value(QStringLiteral("F_KOMOKU_NAME")).toString(),
                               rs->value(QStringLiteral("F_DATA1")).toString(),
                               rs->value(QStringLiteral("F_DATA2")).toString()}
                       .join(QLatin1Char('|'));
        return out;
    }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    // Its initializer calls folder, so it has to stay declared after it; members are built in
    // declaration order.
    qint32 kouji = folder.addComparable(CaseFolder::kKouji, u("千代田"), 5, 3, QStringLiteral("20240101"));
};

TEST_F(FrmKijun_NinteiTest, TheComparablesGridOpensModallyAndClosingSavesIt) {
    open(argsOf(1, 1, u("標準住宅地域")), [&](FrmKijun_Nintei& e) {
        EXPECT_EQ(e.windowTitle(), u("個別格差認定基準表登録:【") + folder.path() + u("】"));
        EXPECT_EQ(e.mainTitle()->text(), u("(イ)ｂの属する地域の平均的画地"));
        EXPECT_EQ(e.shownPanel(), 1);
        GridModel& g = grid(e, 1);
        EXPECT_EQ(g.MaxRows(), 11);
        EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(4, 1)) << "on the first entry";
        QStringList band;
        for (QAction* a : e.tools().band(u("標準"))->actions())
            if (!a->isSeparator())
                band << a->text();
        EXPECT_TRUE(band.contains(u("基準表の普通を取込")));
        g.setCellText(4, 2, QStringLiteral("4"));
        g.setCellText(6, 2, QStringLiteral("6"));
        e.close();
    });
    QStringList stored = rows();
    EXPECT_EQ(stored.size(), 10) << "one row per grid row, the two その他 rows sharing one";
    EXPECT_TRUE(stored.contains(u("街路条件|幅員|4|6")));

    // Opened again: found and shown; 戻る saves over the same rows.
    open(argsOf(1, 7, u("標準住宅地域")), [&](FrmKijun_Nintei& e) {
        EXPECT_EQ(grid(e, 1).cellText(4, 2), QStringLiteral("4"));
        EXPECT_EQ(e.mainTitle()->text(), u("認定基準表")) << "another lnRow leaves the designed title";
        click(e, "ID_FILE_HOME");
    });
    // Equality with the earlier list shows more than the surviving values: a save that added to
    // the old rows instead of replacing them would give more than 10 entries.
    EXPECT_EQ(rows(), stored);
}

TEST_F(FrmKijun_NinteiTest, BessouKeepsItsLinesByCondition) {
    open(argsOf(2, 0, u("別荘地域")), [&](FrmKijun_Nintei& e) {
        EXPECT_EQ(e.shownPanel(), 2);
        EXPECT_EQ(e.mainTitle()->text(), u("(ア)ａの属する地域の平均的画地"));
        GridModel& g = grid(e, 2);
        // Column 3 supplies the item name and column 4 the first value, while the condition name
        // comes from where the line stands: row 8 belongs to 交通・接近条件. The text typed in column 2
        // is in none of the four columns read back. The lines left empty produce no records, hence
        // a single entry.
        g.setCellText(2, 8, u("交通施設"));
        g.setCellText(3, 8, u("最寄駅"));
        g.setCellText(4, 8, u("徒歩10分"));
        click(e, "ID_認定基準表取込");  // nothing for 別荘, and nothing said
        e.close();
    });
    EXPECT_EQ(rows(), QStringList{u("交通・接近条件|最寄駅|徒歩10分|")});
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmKijun_NinteiTest, AFailedSaveOnCloseIsReportedAndLeavesTheRowsAsTheyWere) {
    open(argsOf(2, 0, u("別荘地域")), [&](FrmKijun_Nintei& e) {
        grid(e, 2).setCellText(3, 1, u("幅員"));
        e.close();
    });
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 1);
    app.prompter().answer(vbOK);
    open(argsOf(2, 0, u("別荘地域")), [&](FrmKijun_Nintei& e) {
        grid(e, 2).setCellText(3, 1, u("舗装"));
        // Row 1 is valid and this much later row is not, so the save has already removed the old
        // line when it fails. The table must end up with 幅員 again, not with 舗装 and not empty.
        grid(e, 2).setCellText(4, 22, QString(300, QLatin1Char('x')));  // longer than the database takes
        e.close();
    });
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("ﾃﾞｰﾀの書き込みに失敗しました。")});
    EXPECT_EQ(rows(), before) << "the delete of the old lines is undone too";
}

TEST_F(FrmKijun_NinteiTest, TheImportFillsTheGridAndTheCloseStoresIt) {
    HijunFixture hijun(folder.hijun());
    const QString youto = u("標準住宅地域");
    hijun.addTables(1, youto);
    // The two calls differ in the number before the text: 1 lands in column 4 of the grid and 2 in
    // column 6, both in row 2, the 幅員 line.
    hijun.setJyoken({1, 1, youto, u("街路条件"), u("幅員")}, 3, 1, QStringLiteral("4"));
    hijun.setJyoken({1, 1, youto, u("街路条件"), u("幅員")}, 3, 2, QStringLiteral("6"));
    open(argsOf(1, 0, youto), [&](FrmKijun_Nintei& e) {
        app.prompter().answer(vbOK);
        click(e, "ID_認定基準表取込");
        EXPECT_EQ(grid(e, 1).cellText(4, 2), QStringLiteral("4"));
        EXPECT_EQ(grid(e, 1).cellText(6, 2), QStringLiteral("6"));
        EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("基準表より取得しました。")});
        EXPECT_TRUE(rows().isEmpty()) << "the grid only, until the editor saves";
        e.close();
    });
    EXPECT_TRUE(rows().contains(u("街路条件|幅員|4|6")));
}

TEST_F(FrmKijun_NinteiTest, PrintingHandsTheReportTheCaseDatabaseAndEndsWithPrintExec) {
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    open(argsOf(3, 2, u("普通商業地域")), [&](FrmKijun_Nintei& e) {
        grid(e, 3).setCellText(4, 4, QStringLiteral("3"));
        click(e, "ID_FILE_PRINT");
        EXPECT_TRUE(rows().contains(u("|歩道|3|"))) << "saved before the pages";
        ASSERT_EQ(calls.size(), 3) << calls.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(calls[0], QStringLiteral("DBOsmira open"));
        EXPECT_EQ(calls[1], QStringLiteral("Print08 %1 0").arg(folder.path()));
        EXPECT_TRUE(calls[2].startsWith(QStringLiteral("Print_exec 0 "))) << calls[2].toStdString();
        e.close();
    });
}

TEST_F(FrmKijun_NinteiTest, NoEditorForAZeroKindOrCodeNorForADatabaseThatIsNotTheProgramsOwn) {
    const auto never = [](FrmKijun_Nintei&) { ADD_FAILURE() << "the editor was shown"; };
    // A zero regional kind and a zero code each refuse quietly: no answer is queued for them, and
    // the box count after the third attempt is still 1.
    EXPECT_EQ(open({ClsTKijunNintei::kKouji, 0, kouji, 0, u("標準住宅地域")}, never), 0);
    EXPECT_EQ(open({ClsTKijunNintei::kKouji, 1, 0, 0, u("標準住宅地域")}, never), 0);

    // With T_VER emptied the database can no longer be recognised as the program's own, which
    // makes this attempt the only one that shows a message.
    folder.hikaku().execute(QStringLiteral("DELETE FROM T_VER"));
    app.prompter().answer(vbOK);
    EXPECT_EQ(open(argsOf(1, 0, u("標準住宅地域")), never), 0);
    EXPECT_EQ(app.prompter().boxes().size(), 1) << "the ownership check's own message";
    EXPECT_TRUE(rows().isEmpty()) << "nothing written";
}

// The comparison card opens the editor of its comparable by name and shows what was entered in
// its criteria column once the editor has closed.
TEST(FrmKijun_NinteiCardTest, TheCardsButtonOpensTheEditorOfItsComparable) {
    TestApp app;
    RegisterProgramForms();
    WriteDefaultCodeIni(QDir(app.programFolder()).filePath(QStringLiteral("Code.Ini")));
    loadMstCaches(app.path(QStringLiteral("Card")));
    HikakuCardCase kase(app.path(QStringLiteral("Case")));
    QWidget caller;
    auto* card = qobject_cast<FrmHikaku_09*>(CreateFormByName(QStringLiteral("FrmHikaku_09")));
    ASSERT_NE(card, nullptr);
    callDisp(card, &caller, kase.folder.path(),
             {3, 0, u("取－１"), 0, 1, QString(), kase.ruijiTori, 2, kase.youto});

    int shown = 0;
    {
        ModalRunnerScope runner([&](QDialog& dialog) {
            ++shown;
            // Casting to a reference throws std::bad_cast if some other dialog turns up, so the
            // checks never run on the wrong window.
            auto& e = dynamic_cast<FrmKijun_Nintei&>(dialog);
            EXPECT_EQ(e.mainTitle()->text(), u("(ウ)ｃの属する地域の平均的画地"));
            const KijunHikakuKey& key = e.editor()->key();
            EXPECT_EQ(key.lnHikakuKbn, ClsTKijunNintei::kToriJirei);
            EXPECT_EQ(key.lnChiikiKbn, 1);
            // The card was given kase.ruijiTori, but the editor's key has to name kase.tori as the
            // parent.
            EXPECT_EQ(key.lnParentCode, kase.tori);
            EXPECT_EQ(key.szYoutoName, kase.youto);
            e.spd(1)->grid().setCellText(4, 2, QStringLiteral("4"));
            e.spd(1)->grid().setCellText(6, 2, QStringLiteral("6"));
            e.close();
            return 0;
        });
        card->findChild<QPushButton*>(QStringLiteral("CmdKijun"))->click();
    }
    EXPECT_EQ(shown, 1);
    GridModel& g = card->card().pane().grid();
    int haba = 0;
    // Rows are searched from 4, so 0 can serve as not found, and the loop stops at the first
    // match.
    for (int r = 4; r <= g.MaxRows() && !haba; ++r)
        if (g.cellText(6, r).trimmed() == u("幅員"))
            haba = r;
    ASSERT_NE(haba, 0);
    EXPECT_EQ(g.cellText(9, haba), u("4 ～ 6"));
    UnloadFormEx(card);
    // Needed here because this test doesn't use the fixture, whose destructor does the same; app
    // must still exist when the forms go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app.prompter().unusedAnswers(), 0);
}

}  // namespace
