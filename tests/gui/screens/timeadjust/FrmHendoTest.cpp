#include "gui/screens/timeadjust/FrmHendo.h"

#include "core/common/MduMain.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "core/timeadjust/HendoSheet.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/HubScreens.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/HendoCase.h"
#include "support/HubRoot.h"
#include "support/MstFixtures.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

const QString kWriteFailed = s("ﾃﾞｰﾀの書き込みに失敗しました。\r\n");

// A report layer that notes, for each area of form 4-2, the starts of the periods it gives pages
// (those with months) and the index the calculator it was handed gives a case of 1 March 2023,
// so that a test sees which calculator the pages come from.
struct PeriodReport : RecordingReport {
    using RecordingReport::RecordingReport;
    bool Print05(ClsJitenShuseiT& calc, ClsTOMJyokyo& area, qint32 ePrintMode) override {
        QStringList pages;
        for (qint32 k = 1; k <= calc.KanteishiCnt(area); ++k) {
            const QString start = calc.StartYYMMKanteishi(area, k);
            if (calc.GetKikanMonthCntKinrin(area, start, calc.EndYYMMKanteishi(area, k)) > 0)
                pages << start;
        }
        calc.GetHendoTBL(QStringLiteral("20230301"), area);
        note(QStringLiteral("Print05 %1 %2 %3 %4")
                 .arg(CStr(area.COLDATA(QStringLiteral("F_FUGOU"))), pages.join(QLatin1Char(',')))
                 .arg(calc.GetHendoTBLdTotalJiten())
                 .arg(ePrintMode));
        return true;
    }
};

// A stock-sentence picker that takes the sentence it is given, or is cancelled.
class FakeBunsho : public QDialog, public NamedForm {
public:
    QVariant Disp(QWidget*, const QString& szPath, const QVariantList& vArgs) override {
        calls << szPath + QLatin1Char(' ') + vArgs.value(0).toString();
        setProperty("Bunsho", sentence);
        return sentence.isEmpty() ? 2 : 1;
    }
    static inline QStringList calls;
    static inline QString sentence;
};

class FrmHendoTest : public AppTest {
protected:
    void SetUp() override {
        loadMstCaches(app.path(QStringLiteral("Card")));
        SetCardMDBPath(app.path(QStringLiteral("Card")));
        RegisterProgramForms();
        hendo = std::make_unique<HendoCase>(app.path(QStringLiteral("Case")));
    }
    void TearDown() override {
        if (m_form)
            UnloadFormEx(m_form);
        deleteUnloaded();
        unregisterForm(QStringLiteral("FrmHendo"));
        unregisterForm(QStringLiteral("FrmBunsho"));
        AppTest::TearDown();
    }

    // Opens the screen on the case as the hub does; nullptr when it closed again.
    FrmHendo* open() {
        hub.show();
        hub.hide();
        QWidget* form = CreateFormByName(QStringLiteral("FrmHendo"));
        m_form = qobject_cast<FrmHendo*>(form);
        EXPECT_NE(m_form, nullptr);
        callDisp(form, &hub, hendo->folder.path());
        deleteUnloaded();
        return m_form;
    }
    static void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void click(const char* id) { m_form->tools().action(QLatin1String(id))->trigger(); }
    QTreeWidgetItem* item(qint32 code) {
        for (int i = 0; i < m_form->list()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = m_form->list()->topLevelItem(i);
            if (it->data(0, Qt::UserRole).toString() == QString::number(code) + QLatin1Char('K'))
                return it;
        }
        ADD_FAILURE() << "no item of area " << code;
        return nullptr;
    }
    // Clicks the areas in the list and presses "開く(&O)".
    void openAreas(std::initializer_list<qint32> codes) {
        m_form->list()->clearSelection();
        for (qint32 code : codes) {
            item(code)->setSelected(true);
            emit m_form->list()->itemClicked(item(code), 0);
        }
        m_form->findChild<QPushButton*>(QStringLiteral("CsCmdOpen"))->click();
    }
    template <class T>
    T* child(const char* name) {
        T* w = m_form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    GridModel& periods() { return m_form->periodView()->grid(); }
    GridModel& detail() { return m_form->detailView()->grid(); }
    // A column of the detail grid, rows 1 to 7, joined by "|".
    QString detailColumn(int col) {
        QStringList cells;
        for (int row = 1; row <= 7; ++row)
            cells << detail().cellText(col, row);
        return cells.join(QLatin1Char('|'));
    }
    QStringList texts() {
        QStringList out;
        for (const auto& box : app.prompter().boxes())
            out << box.text;
        return out;
    }
    QStringList sentences() {
        DatabasePtr master = Database::open(app.path(QStringLiteral("Card/Mst.MDB")));
        QStringList out;
        for (auto rs = master->openSnapshot(QStringLiteral("SELECT F_DATA_KBN, F_BUNSHO FROM T_BUNSHO ORDER BY F_CODE"));
             !rs->eof(); rs->moveNext())
            out << rs->value(0).toString() + QLatin1Char(':') + rs->value(1).toString();
        return out;
    }
    QVariant jitenritsu(qint32 area) { return hendo->jitenritsu(area); }
    // The index the screen's calculator gives a case of 1 March 2023 in the area.
    double indexOf(qint32 code) {
        ClsTOMJyokyo area;
        area.setCOLDATA(QStringLiteral("F_CODE"), code);
        m_form->calculator()->GetHendoTBL(QStringLiteral("20230301"), area);
        return m_form->calculator()->GetHendoTBLdTotalJiten();
    }

    std::unique_ptr<HendoCase> hendo;
    QWidget hub;
    QPointer<FrmHendo> m_form;
};

TEST_F(FrmHendoTest, TheHubsFormFourTwoItemOpensTheScreenAndClosingShowsTheHubAgain) {
    const QString root = app.path(QStringLiteral("Dat"));
    makeHubRoot(root);
    HendoCase hubCase(root + s("/道路改良"));
    FrmFileSelect fileSelect;
    test::showHubCase(fileSelect, hubCase.folder.path());
    ASSERT_EQ(fileSelect.pane(), HubPane::Case);

    QPointer<FrmHendo> screen = test::clickHubEntry<FrmHendo>(fileSelect, 16);
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isWindow());
    EXPECT_FALSE(fileSelect.isVisible());
    EXPECT_EQ(screen->windowTitle(), s("変動率の認定及び諸変動率の比較表:【") + hubCase.folder.path() + s("】"));
    EXPECT_EQ(screen->list()->topLevelItemCount(), 2);

    screen->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    deleteUnloaded();
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(fileSelect.isVisible());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmHendoTest, TheScreenOpensIdleWithTheAreasAndItsTools) {
    ASSERT_TRUE(open());
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_FALSE(hub.isVisible());

    // The list: the areas by F_FUGOU, the item text hidden.
    QTreeWidget* lvw = m_form->list();
    ASSERT_EQ(lvw->topLevelItemCount(), 2);
    EXPECT_TRUE(lvw->isColumnHidden(0));
    QStringList columns;
    for (int col = 0; col < 5; ++col)
        columns << lvw->topLevelItem(0)->text(col);
    EXPECT_EQ(columns, (QStringList{QStringLiteral("1"), QStringLiteral("1"), QString(), s("住宅地域"), s("普通住宅地")}));

    EXPECT_EQ(child<QLabel>("PanRightCaption")->text(),
              s("左の近隣地域一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"));
    EXPECT_FALSE(child<QWidget>("PanRightBody")->isVisible());
    EXPECT_FALSE(child<QWidget>("PanRightBottom")->isVisible());
    auto* cmdOpen = child<QPushButton>("CsCmdOpen");
    EXPECT_FALSE(cmdOpen->isEnabled()) << "until an item is clicked";
    cmdOpen->click();
    EXPECT_EQ(m_form->sheet()->openCode(), 0);

    ToolBarSet& tools = m_form->tools();
    for (const char* id : {"ID_FILE", "ID_EDIT"})
        EXPECT_TRUE(tools.isShown(QLatin1String(id))) << id;
    for (const char* id : {"ID_DATA", "ID_HELP", "ID_TOOL", "ID_VIEW", "ID_WINDOW", "ID_FILE_EXIT", "ID_EDIT_RENAME"})
        EXPECT_FALSE(tools.isShown(QLatin1String(id))) << id;
    for (const char* id : {"ID_EDIT_COPY", "ID_EDIT_CUT", "ID_EDIT_PASTE", "ID_FILE_COMPACT"})
        EXPECT_FALSE(tools.isEnabled(QLatin1String(id))) << id;
    EXPECT_TRUE(tools.isEnabled(QStringLiteral("ID_FILE_SAVE")));
    EXPECT_FALSE(tools.isEnabled(QStringLiteral("ID_FILE_EXCEL"))) << "no report layer";

    // The list's selection tools.
    click("ID_EDIT_SELECT");
    EXPECT_EQ(lvw->selectedItems().size(), 2);
    lvw->topLevelItem(1)->setSelected(false);
    click("ID_EDIT_SELECTAS");
    EXPECT_TRUE(lvw->topLevelItem(1)->isSelected());
    EXPECT_FALSE(lvw->topLevelItem(0)->isSelected());
    click("ID_EDIT_SELECTCLA");
    EXPECT_TRUE(lvw->selectedItems().isEmpty());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmHendoTest, OpeningAnAreaShowsItsPeriodsAndTheFirstPeriodsRows) {
    ASSERT_TRUE(open());
    openAreas({hendo->a});
    EXPECT_EQ(m_form->sheet()->openCode(), hendo->a);
    EXPECT_EQ(child<QLabel>("PanRightCaption")->text(), QString());
    EXPECT_TRUE(child<QWidget>("PanRightBody")->isVisible());
    EXPECT_EQ(child<QLabel>("PanGuide")->text(), s("近隣地域：1『住宅地域：普通住宅地』   価格時点：令和06年07月01日"));

    // Two periods of 2023; the starts and ends as "yyyymmdd" and the months kept hidden.
    ASSERT_EQ(periods().MaxRows(), 2);
    const char* rows[2][6] = {{"2023", "令和05年07月01日", "20230701", "令和06年07月01日", "20240701", "12"},
                              {"2023", "令和05年03月01日", "20230301", "令和05年07月01日", "20230701", "4"}};
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(periods().cellText(col, row), s(rows[row - 1][col - 1])) << col << "," << row;
    for (int col : {3, 5, 6})
        EXPECT_FALSE(periods().colShown(col)) << col;
    EXPECT_EQ(periods().activeRow(), 1);

    // The stored row of the newer period.
    EXPECT_TRUE(m_form->detailView()->isVisible());
    EXPECT_TRUE(child<QLabel>("Label1_1")->isVisible());
    EXPECT_FALSE(child<QLabel>("Label1_0")->isVisible());
    EXPECT_EQ(detailColumn(FrmHendo::ColRate), QStringLiteral("0.0|1.5|0.0|0.0|0.0|0.0|2.3"));
    EXPECT_EQ(detailColumn(FrmHendo::ColMemo), s("||||||上昇傾向"));
    EXPECT_EQ(detailColumn(FrmHendo::ColStrike), QStringLiteral("0|0|0|0|1|0|0"));
    EXPECT_EQ(detailColumn(FrmHendo::ColSaiyo), QStringLiteral("|1|0|0|||")) << "ticks only where a source can be adopted";

    // An area that is no longer there: the message, and the open area stays.
    app.prompter().answer(vbOK);
    m_form->OpenJyokyo(999);
    EXPECT_EQ(texts(), QStringList{s("読み込もうとした番号は\r\n移動または削除されているため存在しません。")});
    EXPECT_EQ(m_form->sheet()->openCode(), hendo->a);
    EXPECT_EQ(periods().MaxRows(), 2);
}

// On a 1024×768 screen, in the program's frame, the rows the rates are typed into show below the
// periods whatever pane height was kept: none, the whole right side of a taller screen, or a pane
// dragged shut. Each grid shows its header and a whole row; the recognised rate, reached with the
// keys, takes what is typed and the calculator follows.
TEST_F(FrmHendoTest, OnA1024ScreenTheRowsToTypeIntoShowWhateverPaneHeightWasKept) {
    const QString ini = app.context().writablePath(QStringLiteral("WindowPos.ini"));
    const QString key = QStringLiteral("SptPanesHeight:SptRight:0");
    const struct {
        const char* what;
        int twips;  // -1 for none kept
    } kept[] = {{"none kept", -1}, {"the whole right side of a 1600×1000 screen", 880 * 15}, {"dragged shut", 0}};
    int typed = 3;
    for (const auto& k : kept) {
        SCOPED_TRACE(k.what);
        QFile::remove(ini);
        if (k.twips >= 0)
            WriteIni(QStringLiteral("FrmHendo"), key, ini, QString::number(k.twips));
        MDIFormMain frame;
        frame.show();
        frame.resize(1024, 768);
        ASSERT_TRUE(open());
        openAreas({hendo->a});
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

        // A row of a grid in sight: its cell lies whole in the view of the pane that shows it.
        const auto rowInSight = [](GridView* view, int col, int row) {
            QTableView* pane = view->pane(view->paneOf(col, row));
            const QRect cell = pane->visualRect(view->grid().index(row - 1, col - 1));
            return view->isVisible() && pane->isVisible() && cell.isValid() && pane->viewport()->rect().contains(cell);
        };
        EXPECT_TRUE(rowInSight(m_form->periodView(), FrmHendo::ColStartText, 1));
        ASSERT_TRUE(rowInSight(m_form->detailView(), FrmHendo::ColRate, 1))
            << "detail grid " << m_form->detailView()->height() << " px high";

        GridView* rows = m_form->detailView();
        QTableView* pane = rows->pane(rows->paneOf(FrmHendo::ColRate, 1));
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {},
                          pane->visualRect(detail().index(0, FrmHendo::ColRate - 1)).center());
        ASSERT_EQ(detail().activeRow(), 1);
        ASSERT_TRUE(rows->gridHasFocus());
        for (int row = 2; row <= 7; ++row)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        ASSERT_EQ(detail().activeRow(), 7);
        EXPECT_TRUE(rowInSight(rows, FrmHendo::ColRate, 7)) << "the grid scrolls to the row the keys reach";
        QTest::keyClick(QApplication::focusWidget(), char('0' + typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(detail().cellText(FrmHendo::ColRate, 7), QStringLiteral("%1.0").arg(typed));
        EXPECT_EQ(indexOf(hendo->a), 100.0 + typed);
        ++typed;

        click("ID_FILE_HOME");
        deleteUnloaded();
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << texts().join(u'|').toStdString();
    }

    // Closed while no area is open, the screen keeps the height kept before: the upper pane is then
    // all the right side and says nothing of how the user shares the two.
    WriteIni(QStringLiteral("FrmHendo"), key, ini, QStringLiteral("3000"));
    ASSERT_TRUE(open());
    click("ID_FILE_HOME");
    deleteUnloaded();
    EXPECT_EQ(ReadIni(QStringLiteral("FrmHendo"), key, ini), QStringLiteral("3000"));
}

TEST_F(FrmHendoTest, ARecognisedRateReachesTheCalculatorAtOnceAndTheDatabaseOnSaving) {
    ASSERT_TRUE(open());
    openAreas({hendo->a});
    auto index = [&] { return indexOf(hendo->a); };
    EXPECT_EQ(index(), 102.3);

    // A year of 3.0 after four months of 0.
    ASSERT_TRUE(detail().userSetCellText(FrmHendo::ColRate, 7, QStringLiteral("3")));
    EXPECT_EQ(index(), 103.0);
    // Rows without a calculator series only wait for the row to be written.
    ASSERT_TRUE(detail().userSetCellText(FrmHendo::ColRate, 1, QStringLiteral("9.9")));
    EXPECT_EQ(index(), 103.0);
    EXPECT_EQ(hendo->stored(), QStringLiteral("20230701:1.5/2.3/1"));
    const QVariant before = jitenritsu(hendo->a);

    click("ID_FILE_SAVE");
    EXPECT_EQ(hendo->stored(), QStringLiteral("20230701:1.5/3.0/1"));
    EXPECT_EQ(jitenritsu(hendo->a).toDouble(), 103.0) << "every comparable's rate stored";
    EXPECT_NE(before, jitenritsu(hendo->a));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    // Reopened, the screen shows what was saved.
    click("ID_FILE_HOME");
    deleteUnloaded();
    ASSERT_TRUE(m_form.isNull());
    ASSERT_TRUE(open());
    openAreas({hendo->a});
    EXPECT_EQ(detailColumn(FrmHendo::ColRate), QStringLiteral("9.9|1.5|0.0|0.0|0.0|0.0|3.0"));
}

// A fall of 100 % a year or more leaves nothing to adjust (−150 % made the comparables' trial
// prices negative): typed, such a rate is refused with the cell's range, the cell, the calculator
// and what is saved keeping what was there. A rate stored before still shows as it stands.
TEST_F(FrmHendoTest, AnAnnualFallOfAHundredPercentOrMoreIsRefusedKeepingWhatWasThere) {
    ASSERT_TRUE(open());
    openAreas({hendo->a});
    auto index = [&] { return indexOf(hendo->a); };
    ASSERT_TRUE(detail().userSetCellText(FrmHendo::ColRate, 7, QStringLiteral("3")));
    for (const char* typed : {"-150", "-100", "－１００．０"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(detail().userSetCellText(FrmHendo::ColRate, 7, s(typed)));
        EXPECT_EQ(detail().refusalText(FrmHendo::ColRate, 7, s(typed)), s("-99.9～999.9の範囲で入力してください。"));
        EXPECT_EQ(detail().cellText(FrmHendo::ColRate, 7), QStringLiteral("3.0"));
        EXPECT_EQ(index(), 103.0);
    }
    // Every source row alike.
    EXPECT_FALSE(detail().userSetCellText(FrmHendo::ColRate, 1, s("-120")));
    EXPECT_TRUE(detail().userSetCellText(FrmHendo::ColRate, 7, s("-99.9")));
    EXPECT_GT(index(), 0);
    click("ID_FILE_SAVE");
    EXPECT_EQ(hendo->stored(), QStringLiteral("20230701:1.5/-99.9/1"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    // Stored before this was refused: shown as it stands, and kept by a save.
    click("ID_FILE_HOME");
    deleteUnloaded();
    hendo->folder.osmira().execute(QStringLiteral("UPDATE T_HENDO SET F_HENDO_NINTEI = -150"));
    ASSERT_TRUE(open());
    openAreas({hendo->a});
    EXPECT_EQ(detail().cellText(FrmHendo::ColRate, 7), QStringLiteral("-150.0"));
    click("ID_FILE_SAVE");
    EXPECT_EQ(hendo->stored(), QStringLiteral("20230701:1.5/-150.0/1"));
}

TEST_F(FrmHendoTest, LeavingAPeriodRowWritesItAndShowsTheOther) {
    ASSERT_TRUE(open());
    openAreas({hendo->a});
    ASSERT_TRUE(detail().userSetCellText(FrmHendo::ColMemo, 3, s("公示地の推移より")));
    ASSERT_TRUE(detail().userToggleCheck(FrmHendo::ColSaiyo, 4));
    ASSERT_TRUE(detail().userToggleCheck(FrmHendo::ColStrike, 1));

    ASSERT_TRUE(periods().userMoveActiveCell(FrmHendo::ColStartText, 2));
    EXPECT_EQ(hendo->stored(), QStringLiteral("20230701:1.5/2.3/3")) << "不動産鑑定士等 goes before 公示標準地";
    RecordsetPtr row =
        hendo->folder.osmira().openSnapshot(QStringLiteral("SELECT * FROM T_HENDO WHERE F_FROM = '20230701'"));
    ASSERT_FALSE(row->eof());
    EXPECT_EQ(row->value(QStringLiteral("F_MEMO_KIJUN")).toString(), s("公示地の推移より"));
    EXPECT_EQ(row->value(QStringLiteral("F_JITENSHUSEI_PRINT06")).toInt(), 1);
    EXPECT_EQ(jitenritsu(hendo->a).toDouble(), 0.0) << "leaving a row stores no comparable's rate";

    // The older period has no row yet: zeros, empty texts, 不動産鑑定士等 adopted.
    EXPECT_EQ(m_form->sheet()->activeRow(), 1);
    EXPECT_EQ(detailColumn(FrmHendo::ColRate), QStringLiteral("0.0|0.0|0.0|0.0|0.0|0.0|0.0"));
    EXPECT_EQ(detailColumn(FrmHendo::ColSaiyo), QStringLiteral("|0|0|1|||"));
    EXPECT_EQ(detailColumn(FrmHendo::ColStrike), QStringLiteral("0|0|0|0|0|0|0"));

    // Area B needs no month of its older period: the note shows in place of the rows, and
    // leaving it writes nothing. A's older period, left as a period without a row reads, has
    // nothing to store either.
    openAreas({hendo->b});
    EXPECT_EQ(hendo->stored(), QStringLiteral("20230701:1.5/2.3/3"));
    ASSERT_TRUE(periods().userMoveActiveCell(FrmHendo::ColStartText, 2));
    EXPECT_FALSE(m_form->detailView()->isVisible());
    EXPECT_FALSE(child<QLabel>("Label1_1")->isVisible());
    EXPECT_TRUE(child<QLabel>("Label1_0")->isVisible());
    ASSERT_TRUE(periods().userMoveActiveCell(FrmHendo::ColStartText, 1));
    EXPECT_EQ(hendo->folder.count(QStringLiteral("T_HENDO"), QStringLiteral("F_JYOKYO_CODE = ?"), {hendo->b}), 0);
    EXPECT_TRUE(m_form->detailView()->isVisible());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmHendoTest, TheReviewTextsThatDoNotFitAreNamedBelowTheRows) {
    ASSERT_TRUE(open());
    openAreas({hendo->a});
    auto* panMsg = child<QLabel>("panMsg");
    EXPECT_EQ(panMsg->text(), QString());
    ASSERT_TRUE(detail().userSetCellText(FrmHendo::ColMemo, 4, QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7")));
    EXPECT_EQ(panMsg->text(), s("[不動産鑑定士等]行数がオーバーしています。 "));
    click("ID_FILE_SAVE");
    EXPECT_EQ(hendo->folder.count(QStringLiteral("T_HENDO"), QStringLiteral("F_MEMO_KANTEISHI LIKE '1%'")), 1)
        << "the warning does not stop saving";
}

TEST_F(FrmHendoTest, ARowThatCannotBeWrittenKeepsThePeriodAndTheScreenOpen) {
    ASSERT_TRUE(open());
    openAreas({hendo->a});
    ASSERT_TRUE(detail().userSetCellText(FrmHendo::ColRate, 7, QStringLiteral("3")));
    hendo->folder.osmira().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_HENDO BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    app.prompter().answer(vbOK);
    click("ID_FILE_SAVE");
    app.prompter().answer(vbOK);
    EXPECT_FALSE(periods().userMoveActiveCell(FrmHendo::ColStartText, 2));
    EXPECT_EQ(periods().activeRow(), 1);
    app.prompter().answer(vbOK);
    openAreas({hendo->b});
    // Leaving says it in its one question; No stays.
    app.prompter().answer(vbNo);
    click("ID_FILE_HOME");
    deleteUnloaded();
    ASSERT_EQ(texts().size(), 4);
    EXPECT_EQ(texts().mid(0, 3), QStringList(3, kWriteFailed));
    EXPECT_TRUE(texts()[3].startsWith(s("変更した内容を保存できませんでした。\r\n") + kWriteFailed)) << texts()[3].toStdString();
    EXPECT_EQ(m_form->sheet()->openCode(), hendo->a) << "no other area opens";
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
    ASSERT_FALSE(m_form.isNull()) << "the close is refused";
    EXPECT_FALSE(hub.isVisible());
    EXPECT_EQ(hendo->stored(), QStringLiteral("20230701:1.5/2.3/1"));
    EXPECT_EQ(jitenritsu(hendo->a).toDouble(), 0.0) << "no comparable's rate stored";
    EXPECT_EQ(detail().cellText(FrmHendo::ColRate, 7), QStringLiteral("3.0")) << "what was entered stays";

    hendo->folder.osmira().execute(QStringLiteral("DROP TRIGGER refuse"));
    click("ID_FILE_HOME");
    deleteUnloaded();
    EXPECT_TRUE(m_form.isNull());
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(hendo->stored(), QStringLiteral("20230701:1.5/3.0/1"));
    EXPECT_EQ(jitenritsu(hendo->a).toDouble(), 103.0);
}

TEST_F(FrmHendoTest, ACaseDatabaseOfAnotherProgramClosesTheScreenWritingNothing) {
    hendo->folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(s("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
    EXPECT_TRUE(hub.isVisible()) << "the caller is back";
    EXPECT_EQ(hendo->stored(), QStringLiteral("20230701:1.5/2.3/1"));
}

TEST_F(FrmHendoTest, StockSentencesAreRegisteredAfterTheQuestionAndTakenFromThePicker) {
    unregisterForm(QStringLiteral("FrmBunsho"));
    ASSERT_TRUE(open());
    openAreas({hendo->a});
    EXPECT_FALSE(detail().userClickButton(FrmHendo::ColYobidashi, 7)) << "no picker in the program";
    ASSERT_TRUE(detail().userSetCellText(FrmHendo::ColMemo, 7, s("緩やかな上昇  ")));

    app.prompter().answer(vbNo);
    ASSERT_TRUE(detail().userClickButton(FrmHendo::ColToroku, 7));
    EXPECT_TRUE(sentences().isEmpty());
    app.prompter().answer(vbYes);
    ASSERT_TRUE(detail().userClickButton(FrmHendo::ColToroku, 7));
    EXPECT_EQ(sentences(), QStringList{s("8:緩やかな上昇")});
    EXPECT_EQ(texts(), QStringList(2, s("文章を登録します。よろしいですか？")));
    app.prompter().clear();
    ASSERT_TRUE(detail().userClickButton(FrmHendo::ColToroku, 2)) << "an empty text asks nothing";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    // With a picker, reopened: "呼出" replaces the whole text, cancel leaves it.
    click("ID_FILE_HOME");
    deleteUnloaded();
    registerForm(QStringLiteral("FrmBunsho"), [] { return static_cast<QWidget*>(new FakeBunsho); });
    ASSERT_TRUE(open());
    openAreas({hendo->a});
    FakeBunsho::calls.clear();
    FakeBunsho::sentence = s("取引事例の推移から判断した");
    ASSERT_TRUE(detail().userClickButton(FrmHendo::ColYobidashi, 1));
    EXPECT_EQ(detail().cellText(FrmHendo::ColMemo, 1), FakeBunsho::sentence);
    EXPECT_EQ(m_form->sheet()->entries()[0].memo, FakeBunsho::sentence);
    FakeBunsho::sentence.clear();
    ASSERT_TRUE(detail().userClickButton(FrmHendo::ColYobidashi, 1));
    EXPECT_EQ(detail().cellText(FrmHendo::ColMemo, 1), s("取引事例の推移から判断した"));
    EXPECT_EQ(FakeBunsho::calls, QStringList(2, hendo->folder.path() + QStringLiteral(" 6")));
}

TEST_F(FrmHendoTest, FormFourTwoPrintsTheSelectedAreasFromWhatIsStored) {
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<PeriodReport>(calls); });
    QList<QUrl> opened;
    ExternalOpenerScope opener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(open());
    ASSERT_TRUE(m_form->tools().isEnabled(QStringLiteral("ID_FILE_EXCEL")));
    openAreas({hendo->a});
    ASSERT_TRUE(detail().userSetCellText(FrmHendo::ColRate, 7, QStringLiteral("3")));

    // Both areas selected, B first: the pages follow the list's order.
    m_form->list()->clearSelection();
    item(hendo->b)->setSelected(true);
    item(hendo->a)->setSelected(true);
    click("ID_FILE_EXCEL");
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls.mid(0, 4), (QStringList{QStringLiteral("DBOsmira open"),
                                            QStringLiteral("DBPath ") + hendo->folder.path(),
                                            QStringLiteral("Print05 1 20230701,20230301 103 3"),
                                            QStringLiteral("Print05 2 20230701 100 3")}))
        << "the edit saved first; area B has no page for the period without months";
    const QRegularExpression exec(QStringLiteral("^Print_exec 3 (.*)/様式第４号－２_\\d{8}_\\d{6}\\.xlsx$"));
    const QRegularExpressionMatch m = exec.match(calls[4]);
    ASSERT_TRUE(m.hasMatch()) << calls[4].toStdString();
    EXPECT_EQ(m.captured(1), hendo->folder.path());
    EXPECT_TRUE(opened.isEmpty()) << "no workbook was written";
    EXPECT_EQ(jitenritsu(hendo->a).toDouble(), 103.0);

    // Nothing selected: no page, the job still ends.
    calls.clear();
    m_form->list()->clearSelection();
    click("ID_FILE_EXCEL");
    ASSERT_EQ(calls.size(), 3);
    EXPECT_TRUE(calls[2].startsWith(QStringLiteral("Print_exec 3 ")));
    EXPECT_TRUE(m_form->isEnabled());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// The case folder gone while the screen is open (a network drive dropped): form 4-2 says that the
// folder cannot be found, with its path, in place of the unexpected error of the save that would
// fail on it; nothing is made. Back again, the job runs as ever.
TEST_F(FrmHendoTest, AWorkbookAfterTheCaseFolderWentAwayNamesTheFolder) {
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<PeriodReport>(calls); });
    ASSERT_TRUE(open());
    openAreas({hendo->a});
    ASSERT_TRUE(detail().userSetCellText(FrmHendo::ColRate, 7, QStringLiteral("3")));
    item(hendo->a)->setSelected(true);
    const QString path = hendo->folder.path();
    const QString away = path + QStringLiteral("-away");
    ASSERT_TRUE(QDir().rename(path, away));
    app.prompter().answer(vbOK);
    click("ID_FILE_EXCEL");
    EXPECT_EQ(texts(), QStringList{s("ﾃﾞｰﾀﾌｫﾙﾀﾞ\r\n") + path +
                                   s("\r\nが見つかりません。\r\nﾌｫﾙﾀﾞが移動または削除されたか、\r\nﾈｯﾄﾜｰｸﾄﾞﾗｲﾌﾞが切断されています。")});
    EXPECT_EQ(app.prompter().boxes().at(0).icon, MsgIcon::Exclamation);
    EXPECT_TRUE(calls.isEmpty()) << "no report made";
    EXPECT_TRUE(m_form->isEnabled());

    ASSERT_TRUE(QDir().rename(away, path));
    app.prompter().clear();
    click("ID_FILE_EXCEL");
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    EXPECT_EQ(calls.size(), 4);
    EXPECT_EQ(hendo->stored(), QStringLiteral("20230701:1.5/3.0/1"));
}

}  // namespace
