/*
 * Exercises the similar-area screen from the outside: a case database is filled with SQL, the
 * screen is opened by its form name, and the checks read both its widgets and the T_RUIJI rows it
 * writes back. The fixture's constructor plants the rows, so they exist before a test calls
 * open(); the list and opening helpers go through the screen and work only after that call.
 * Opening another similar area, closing and printing each store the texts being edited, so many
 * checks provoke a save indirectly and then query the table. Replies to message boxes are queued
 * on the prompter before the action that raises them.
 */
#include "gui/screens/areas/FrmRuijiGaiyo.h"

#include "core/areas/RuijiGaiyo.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/KindPicker.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A case of two neighbourhood areas: area 3 (住宅地域, 標準住宅地域) with similar areas ａ and ｃ,
// area 5 (商業地域) with ｂ; the list orders them ａ, ｂ, ｃ across the areas.
class FrmRuijiGaiyoTest : public ScreenByNameTest<FrmRuijiGaiyo> {
protected:
    FrmRuijiGaiyoTest() {
        RegisterProgramForms();
        area3 = folder.addArea(3, 1, u("標準住宅地域"));
        area5 = folder.addArea(5, 3, u("普通商業地域"));
        // The rows are created in the order ａ, ｃ, ｂ, so the expected listing ａ, ｂ, ｃ cannot come
        // from creation order alone.
        ruijiA = ruiji(area3, 1, u("ａ"));
        ruijiC = ruiji(area3, 2, u("ｃ"));
        ruijiB = ruiji(area5, 1, u("ｂ"));
        // The CRLF lets a test see the line break converted for the editor, and the price 12345 is
        // a marker that a later save must leave untouched.
        folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_TOKUCHO = ?, F_TEKIYO = ?, F_KOUJI_KAKAKU = 12345 "
                                               "WHERE F_CODE = ?"),
                                {u("戸建住宅が建ち並ぶ\r\n閑静な住宅地域"), u("特になし"), ruijiA});
    }
    // Adds the row through the case folder, then sets its symbol with a separate UPDATE; the
    // returned F_CODE is the key the tests use for it afterwards.
    qint32 ruiji(qint32 owner, qint32 gyo, const QString& fugou) {
        const qint32 code = folder.addSimilarArea(owner, gyo, CaseFolder::kKouji, u("千代田"), 5, gyo, u("20240101"));
        folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_FUGOU = ? WHERE F_CODE = ?"), {fugou, code});
        return code;
    }
    FrmRuijiGaiyo* open() {
        return openByName(QStringLiteral("FrmRuijiGaiyo"), folder.path());
    }
    QTreeWidget* list() { return screen->pane().list(); }
    // The selection must be set first, because openSelected() takes no code. If another similar
    // area is open, this also triggers the save of its texts.
    void openRuiji(qint32 code) {
        screen->pane().selectOnly(code);
        screen->openSelected();
    }
    // A column name cannot be bound as an SQL parameter, so it is spliced into the statement,
    // while the code is bound.
    QVariant stored(qint32 code, const char* column) {
        return folder.osmira().scalar(QStringLiteral("SELECT %1 FROM T_RUIJI WHERE F_CODE = ?").arg(QLatin1String(column)),
                                      {code});
    }
    QStringList listed() {
        QStringList texts;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            texts << list()->topLevelItem(i)->text(0);
        return texts;
    }

    // Members are initialised before the constructor body runs, so the folder is ready when the
    // body adds its areas.
    CaseFolder folder{app.path(QStringLiteral("Case"))};
    qint32 area3 = 0, area5 = 0, ruijiA = 0, ruijiB = 0, ruijiC = 0;
};

TEST_F(FrmRuijiGaiyoTest, TheListHoldsEverySimilarAreaBySymbolAndOpeningOneShowsItsTextsAndGuide) {
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), u("類似地域概要説明書作成:【") + folder.path() + u("】"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("PanLeftTitle"))->text(), u(" 類似地域編集"));
    ASSERT_EQ(list()->columnCount(), 1);
    EXPECT_EQ(list()->headerItem()->text(0), u("類似地域符号"));
    EXPECT_EQ(listed(), (QStringList{u("ａ"), u("ｂ"), u("ｃ")}));
    // Calling the signal emits it directly, standing in for a click on the header.
    list()->header()->sectionClicked(0);
    EXPECT_EQ(listed(), (QStringList{u("ａ"), u("ｂ"), u("ｃ")})) << "the list does not sort";
    EXPECT_TRUE(screen->openKey().isEmpty());
    EXPECT_FALSE(screen->text(0)->isVisible());

    openRuiji(ruijiA);
    EXPECT_EQ(screen->openCode(), ruijiA);
    // The guide joins the symbol ａ, the neighbourhood number 3, the use district and the area's
    // own name.
    EXPECT_EQ(screen->guide()->text(), u("類似地域：ａ(近隣地域符号3)『住宅地域：標準住宅地域』"));
    EXPECT_EQ(screen->text(0)->toPlainText(), u("戸建住宅が建ち並ぶ\n閑静な住宅地域"));
    EXPECT_EQ(screen->text(1)->toPlainText(), u("特になし"));

    // A similar area whose neighbourhood area has gone still opens, with an empty guide.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {area5});
    openRuiji(ruijiB);
    EXPECT_EQ(screen->openCode(), ruijiB);
    EXPECT_EQ(screen->guide()->text(), u("類似地域：ｂ(近隣地域符号0)『：』"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    // One deleted meanwhile is not opened; the open one stays.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_RUIJI WHERE F_CODE = ?"), {ruijiC});
    // The reply has to be waiting, since the box comes up inside openRuiji().
    app.prompter().answer(vbOK);
    openRuiji(ruijiC);
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("読み込もうとした類似地域は\r\n移動または削除されているため存在しません。")});
    EXPECT_EQ(app.prompter().boxes().first().icon, MsgIcon::Exclamation);
    EXPECT_EQ(screen->openCode(), ruijiB);
}

TEST_F(FrmRuijiGaiyoTest, SwitchingStoresTheTextsOfTheOneOpenFirstAndOnlyThem) {
    ASSERT_TRUE(open());
    openRuiji(ruijiA);
    screen->text(0)->setPlainText(u("一行目\n二行目"));
    // Each あ takes three bytes in UTF-8, so a limit counted in bytes would cut this text short.
    const QString tekiyo(kRuijiTekiyoMaxLength, QChar(0x3042));
    screen->text(1)->setPlainText(tekiyo);
    // No save is called here; opening ｂ is what stores the texts of ａ.
    openRuiji(ruijiB);
    EXPECT_EQ(stored(ruijiA, "F_TOKUCHO").toString(), u("一行目\r\n二行目"));
    EXPECT_EQ(stored(ruijiA, "F_TEKIYO").toString(), tekiyo) << "255 characters are stored whole";
    EXPECT_EQ(stored(ruijiA, "F_KOUJI_KAKAKU").toInt(), 12345) << "the prices are not recomputed";
    // An empty and a null QString compare equal, so this holds whether the column is NULL or an
    // empty string.
    EXPECT_EQ(stored(ruijiB, "F_TOKUCHO").toString(), QString()) << "the other row is not written";
    EXPECT_TRUE(screen->text(1)->toPlainText().isEmpty());

    // A row deleted meanwhile takes nothing, silently, and the screen goes on.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_RUIJI WHERE F_CODE = ?"), {ruijiB});
    screen->text(0)->setPlainText(u("消えた行"));
    // The save reports success although its row no longer exists.
    EXPECT_TRUE(screen->SaveRuiji());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmRuijiGaiyoTest, TheRemarkTakesAtMost255CharactersALineBreakCountingTwo) {
    ASSERT_TRUE(open());
    openRuiji(ruijiA);
    QPlainTextEdit* tekiyo = screen->text(1);
    tekiyo->setPlainText(QString(254, QLatin1Char('x')));
    tekiyo->setFocus();
    // setPlainText() leaves the cursor at the start, so it is moved for the typed letters to be
    // appended. With 254 characters present, y fills the last place and z is dropped.
    tekiyo->moveCursor(QTextCursor::End);
    QTest::keyClicks(tekiyo, QStringLiteral("yz"));
    EXPECT_EQ(tekiyo->toPlainText(), QString(254, QLatin1Char('x')) + QLatin1Char('y'));
    // 253 letters plus a break counted as two make 255, which leaves no room for abc.
    tekiyo->setPlainText(QString(253, QLatin1Char('x')) + QStringLiteral("\nabc"));
    EXPECT_EQ(tekiyo->toPlainText(), QString(253, QLatin1Char('x')) + QLatin1Char('\n'));
    EXPECT_TRUE(screen->SaveRuiji());
    // The editor holds 254 characters, but the break is stored as CRLF: 253 + 2 = 255.
    EXPECT_EQ(stored(ruijiA, "F_TEKIYO").toString().size(), 255);
}

TEST_F(FrmRuijiGaiyoTest, AFailedWriteIsReportedAndKeepsTheSimilarAreaOpen) {
    ASSERT_TRUE(open());
    openRuiji(ruijiA);
    screen->text(0)->setPlainText(u("書けない"));
    // The trigger aborts updates only, so rows can still be read and the failure arises in the
    // save itself.
    folder.osmira().execute(
        QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON T_RUIJI BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    app.prompter().answer(vbNo);
    openRuiji(ruijiB);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().first().text.contains(u("原因不明のｴﾗｰが発生しました。")));
    EXPECT_EQ(screen->openCode(), ruijiA);
    EXPECT_EQ(screen->text(0)->toPlainText(), u("書けない"));

    // Closing is cancelled the same way.
    app.prompter().answer(vbNo);
    EXPECT_FALSE(closeAsTheUser(*screen));
    EXPECT_FALSE(caller.isVisible());
    // With updates possible again, closing stores the text that was kept through both failed
    // attempts.
    folder.osmira().execute(QStringLiteral("DROP TRIGGER Refuse"));
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(stored(ruijiA, "F_TOKUCHO").toString(), u("書けない"));
    EXPECT_TRUE(caller.isVisible());
}

TEST_F(FrmRuijiGaiyoTest, ACaseDatabaseOfAnotherProgramClosesTheScreenAtOnce) {
    folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    // The result is not asserted, because the screen is expected to be gone by the time the call
    // returns.
    open();
    EXPECT_FALSE(screen);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().first().text.contains(u("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
    EXPECT_TRUE(caller.isVisible());
}

TEST_F(FrmRuijiGaiyoTest, EachCallButtonReplacesItsTextWithASentenceOfItsKind) {
    registerForm(QStringLiteral("FrmBunsho"), [] { return static_cast<QWidget*>(new KindPicker); });
    // A failing ASSERT returns from the test early; the guard removes the substitute form even
    // then.
    const auto unregister = qScopeGuard([] { unregisterForm(QStringLiteral("FrmBunsho")); });
    ASSERT_TRUE(open());
    openRuiji(ruijiA);
    // Button i fills text i: button 0 brings sentence 12 and button 1 sentence 13.
    for (int i : {0, 1}) {
        auto* call = screen->findChild<QPushButton*>(QStringLiteral("CsCmdBunshoYobidashi_%1").arg(i));
        ASSERT_TRUE(call && call->isEnabled());
        call->click();
    }
    deleteUnloaded();
    EXPECT_EQ(screen->text(0)->toPlainText(), u("sentence 12"));
    EXPECT_EQ(screen->text(1)->toPlainText(), u("sentence 13"));
}

// A print-option dialog that notes what it was opened with.
class NotedOption : public QDialog, public NamedForm {
public:
    // Static because the form factory creates the dialog and the test never holds the instance.
    static inline QVariantList args;
    // Returns without showing the dialog, so the click that opens it does not wait for input.
    QVariant Disp(QWidget*, const QString& szPath, const QVariantList& vArgs) override {
        args = QVariantList{szPath} + vArgs;
        return QVariant();
    }
};

TEST_F(FrmRuijiGaiyoTest, ThePrintCommandsEndTheStatementsEmptyJobAfterTheSave) {
    QStringList calls;
    // Each report writes into the same list, which is why it is cleared between preview and print.
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    registerForm(QStringLiteral("FrmPrintOption"), [] { return static_cast<QWidget*>(new NotedOption); });
    const auto unregister = qScopeGuard([] { unregisterForm(QStringLiteral("FrmPrintOption")); });
    ASSERT_TRUE(open());
    for (const char* id : {"ID_FILE_OPTION", "ID_FILE_PREVIEW", "ID_FILE_PRINT"})
        EXPECT_TRUE(screen->tools().isEnabled(QLatin1String(id))) << id;
    openRuiji(ruijiA);
    screen->text(1)->setPlainText(u("印刷前"));

    click("ID_FILE_PREVIEW");
    // The first number is 1 for a preview and 0 for a print; nothing is recorded between opening
    // the database and ending the job.
    EXPECT_EQ(calls, (QStringList{u("DBOsmira open"), u("EndPrintJob 1 1")}));
    EXPECT_EQ(stored(ruijiA, "F_TEKIYO").toString(), u("印刷前")) << "saved first";
    calls.clear();
    click("ID_FILE_PRINT");
    EXPECT_EQ(calls, (QStringList{u("DBOsmira open"), u("EndPrintJob 0 1")}));
    EXPECT_TRUE(screen->isEnabled());

    click("ID_FILE_OPTION");
    EXPECT_EQ(NotedOption::args, (QVariantList{folder.path(), 1}));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmRuijiGaiyoTest, WithoutReportLayerOrOptionFormTheirToolsAreDisabledAndTheEditMenuSelects) {
    // The constructor registers the program's forms, so this one is taken out before the screen
    // opens; no report factory is set either.
    unregisterForm(QStringLiteral("FrmPrintOption"));
    ASSERT_TRUE(open());
    for (const char* id : {"ID_FILE_OPTION", "ID_FILE_PREVIEW", "ID_FILE_PRINT", "ID_EDIT_COPY", "ID_EDIT_PASTE",
                           "ID_EDIT_CUT"}) {
        EXPECT_TRUE(screen->tools().isShown(QLatin1String(id))) << id;
        EXPECT_FALSE(screen->tools().isEnabled(QLatin1String(id))) << id;
    }
    EXPECT_FALSE(screen->tools().isShown(QStringLiteral("ID_EDIT_RENAME")));
    EXPECT_FALSE(screen->tools().isShown(QStringLiteral("ID_FILE_EXIT")));
    EXPECT_FALSE(screen->tools().isEnabled(QStringLiteral("ID_FILE_COMPACT")));

    click("ID_EDIT_SELECT");
    EXPECT_EQ(screen->pane().selectedCodes(), (QList<qint32>{ruijiA, ruijiB, ruijiC}));
    screen->pane().selectOnly(ruijiB);
    click("ID_EDIT_SELECTAS");
    // The selection is inverted: with only ｂ selected, ａ and ｃ become selected.
    EXPECT_EQ(screen->pane().selectedCodes(), (QList<qint32>{ruijiA, ruijiC}));
    click("ID_EDIT_SELECTCLA");
    EXPECT_TRUE(screen->pane().selectedCodes().isEmpty());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

}  // namespace
