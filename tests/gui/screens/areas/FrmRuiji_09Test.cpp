/*
 * Drives the screen for registering similar areas against a case folder holding three areas, and
 * checks the widgets, the database tables and the message boxes. Tests open the screen by name,
 * select rows in the area list and press its open button. Opening another area or exporting a
 * workbook first stores the area that is open, so tests edit a field, trigger one of these and
 * then read the tables. Exports are watched through a substituted report layer and URL opener. The
 * last tests check rounding in the whole-number boxes and the layout at two frame sizes.
 */
#include "gui/screens/areas/FrmRuiji_09.h"

#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/areas/AreaScreenHub.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/HubRoot.h"
#include "support/MstFixtures.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "support/ShownWhole.h"
#include "support/TestApp.h"
#include "support/WholeNumberBoxes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

const QString kJiten = QStringLiteral("20240101");

// A report layer that also writes the workbook it is asked to save.
struct SavingReport : RecordingReport {
    using RecordingReport::RecordingReport;
    // The base records the call first, so the call list reads the same as with a plain
    // RecordingReport. The few bytes written are no valid workbook; they only make a file exist at
    // the path when the screen goes on to open it.
    void Print_exec(qint32 ePrintMode, const QString& szSavePath) override {
        RecordingReport::Print_exec(ePrintMode, szSavePath);
        QFile file(szSavePath);
        if (file.open(QIODevice::WriteOnly))
            file.write("PK");
    }
};

// A case of three areas, listed by F_FUGOU: 1 a commercial area whose (ア)ａ adopts a published
// point, 2 a paddy-field area whose (ア)ａ adopts a transaction case, 3 an area without similar
// areas.
class FrmRuiji_09Test : public ScreenByNameTest<FrmRuiji_09> {
protected:
    // Order matters: the forms are registered before a test opens one by name, and the areas are
    // stored before the similar-area rows, which need their codes.
    FrmRuiji_09Test() {
        RegisterProgramForms();
        loadMstCaches(app.path(QStringLiteral("Card")));
        area1 = area(1, 3, QStringLiteral("近隣商業地域"));
        area2 = area(2, 7, QStringLiteral("田地地域"));
        area3 = area(3, 1, QStringLiteral("標準住宅地域"));
        folder.addComparable(CaseFolder::kKouji, QStringLiteral("千代田"), 5, 3, kJiten);
        folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("取－２－イ"), 0, 1, QString());
        ruiji1 = folder.addSimilarArea(area1, 1, CaseFolder::kKouji, QStringLiteral("千代田"), 5, 3, kJiten);
        ruiji2 = folder.addSimilarArea(area2, 1, CaseFolder::kToriJirei, QStringLiteral("取－２－イ"), 0, 1, QString());
        // There is no WHERE, so both rows get both symbols, and each slot must show the symbol
        // that fits its own kind: 公－１ for the published point of area 1. The name 七次改訂 turns up
        // again in the Print09Single calls.
        folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_KOUJI_FUGOU = '公－１', F_TJIREI_01_FUGOU = "
                                               "'取－２－イ', F_HYOJUN_HIJUN_NAME = '七次改訂'"));
    }
    // The one number fills the list order, the standard land's number and the 区分 text, so a test
    // can tell areas apart by it: area(2, 7, …) shows 区分2 and a 2 in the number box. Answers the
    // code of the new row, by which the other tables refer to it.
    qint32 area(qint32 fugou, qint32 chiikiKbn, const QString& youto) {
        return folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", fugou},
                                                {"F_HYOJUN_FUGOU", fugou},
                                                {"F_JYOKYO_KBN", QStringLiteral("区分%1").arg(fugou)},
                                                {"F_CHIIKI_KBN", chiikiKbn},
                                                {"F_YOUTO_NAME", youto}});
    }
    // Opens the screen by name as the hub does.
    FrmRuiji_09* open() {
        return openByName(QStringLiteral("FrmRuiji_09"), folder.path());
    }
    QTreeWidget* list() { return screen->pane().list(); }
    // Selects the listed rows (0 the first) and presses "開く(&O)".
    void openRows(std::initializer_list<int> rows) {
        // A selection left by an earlier call would otherwise be opened along with the given rows.
        list()->clearSelection();
        for (int i : rows)
            list()->topLevelItem(i)->setSelected(true);
        // click() does nothing on a disabled button, so the button is enabled by hand and the
        // press does not depend on how the list reacted to the selection.
        screen->pane().openButton()->setEnabled(true);
        screen->pane().openButton()->click();
    }
    template <class W>
    W* child(const char* name) {
        // A missing widget fails the test under its name but is still returned as null, which is
        // why the layout test asserts on the pointer before using it.
        W* w = screen->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Table and column names cannot be bound as SQL parameters, so they are pasted into the text;
    // only the code is bound.
    QVariant stored(const QString& table, qint32 code, const char* column) {
        return folder.osmira().scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE F_CODE = ?").arg(QLatin1String(column), table), {code});
    }

    // Initialised before the constructor's body runs, so the body can already add rows to it.
    CaseFolder folder{app.path(QStringLiteral("Case"))};
    qint32 area1 = 0, area2 = 0, area3 = 0, ruiji1 = 0, ruiji2 = 0;
};

// Follows one edit through the whole circle: list to widgets, widgets to tables when the next area
// opens, and the next area's own values into the same widgets.
TEST_F(FrmRuiji_09Test, OpeningAnAreaShowsItsInformationAndSlotsAndSavesTheOneOpenBefore) {
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("類似地域登録:【") + folder.path() + QStringLiteral("】"));
    ASSERT_EQ(list()->topLevelItemCount(), 3);
    EXPECT_TRUE(screen->openKey().isEmpty());

    openRows({0, 1});  // the last selected in list order opens
    EXPECT_EQ(screen->openCode(), area2);
    EXPECT_EQ(child<QLabel>("PanGuide")->text(), QStringLiteral("近隣地域：2"));
    EXPECT_EQ(child<QLineEdit>("ImTxt_3")->text(), QStringLiteral("田地地域"));
    EXPECT_EQ(child<QLineEdit>("ImTxt_4")->text(), QStringLiteral("田地地域"));
    EXPECT_EQ(child<QLineEdit>("ImTxt_1")->text(), QStringLiteral("区分2"));
    EXPECT_EQ(child<QSpinBox>("ImNum_0")->value(), 2);
    const RuijiSlot tori = screen->slotPane().slot(0);
    EXPECT_EQ(tori.kindText, QStringLiteral("取引事例"));
    EXPECT_EQ(tori.number1, QStringLiteral("取－２－イ"));
    EXPECT_EQ(tori.number3, 1);
    // The slot carries the code of the row it was loaded from.
    EXPECT_EQ(tori.code, ruiji2);

    // Entered by hand, a new standard-land number: stored when another area opens.
    screen->slotPane().setSlot(1, RuijiSlot{QStringLiteral("公示地"), QStringLiteral("港"), 1, 2, QString(), QStringLiteral("公－２"), 0});
    child<QSpinBox>("ImNum_0")->setValue(22);
    // Opening area 1 is what stores area 2; no save command is pressed.
    openRows({0});
    EXPECT_EQ(screen->openCode(), area1);
    EXPECT_EQ(stored(QStringLiteral("T_JYOKYO"), area2, "F_HYOJUN_FUGOU").toInt(), 22);
    // Two rows: the one area 2 had from the start and the one just entered in the second slot.
    // Both take over the area's new number 22.
    EXPECT_EQ(folder.count(QStringLiteral("T_RUIJI"), QStringLiteral("F_JYOKYO_CODE = ? AND F_HYOJUN_FUGOU = 22"), {area2}), 2);
    // F_GYO counts from 1, so slot index 1 is stored as 2. F_TSAIYO01 is 1 for a published point.
    EXPECT_EQ(folder.count(QStringLiteral("T_RUIJI"),
                           QStringLiteral("F_JYOKYO_CODE = ? AND F_GYO = 2 AND F_KOUJI_NO1 = '港' AND F_TSAIYO01 = 1"), {area2}),
              1);
    EXPECT_EQ(screen->slotPane().slot(0).fugou, QStringLiteral("公－１"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmRuiji_09Test, AnAreaDeletedMeanwhileIsNotOpenedAndAFailedSaveKeepsTheAreaOpen) {
    ASSERT_TRUE(open());
    openRows({0});
    // The row goes behind the screen's back: the list still shows three entries, so the third can
    // still be selected and opened.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {area3});
    // Answers are queued before the press, because the box appears and is answered while the click
    // is still running.
    app.prompter().answer(vbOK);
    openRows({2});
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{QStringLiteral("読み込もうとした符号は\r\n移動または削除されているため存在しません。")});
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_EQ(screen->openCode(), area1);

    // A location too long for its column: the save fails, the switch is cancelled.
    child<QLineEdit>("ImTxt_2")->setText(QString(300, QLatin1Char('x')));
    app.prompter().clear();
    app.prompter().answer(vbNo);
    openRows({1});
    // An assertion, since the next line reads the first box and needs one to be there.
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().first().text.contains(QStringLiteral("原因不明のｴﾗｰが発生しました。")));
    EXPECT_EQ(screen->openCode(), area1);
    // Puts back a value that fits, so a later save of this area cannot fail on the length.
    child<QLineEdit>("ImTxt_2")->clear();
}

TEST_F(FrmRuiji_09Test, FormSixGoesThroughTheReportForTheSelectedAreasAndOpensTheWorkbook) {
    QStringList calls;
    // Set before the screen opens, since the workbook tools are disabled without a report layer.
    // The calls are collected in a list of the test, which outlives each report made.
    app.context().setReportFactory([&] { return std::make_unique<SavingReport>(calls); });
    MDIFormMain frame;
    QList<QUrl> opened;
    // Takes the place of the platform's opener, so no outside program starts, and reports success
    // to the screen.
    ExternalOpenerScope opener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(open());
    ASSERT_TRUE(screen->tools().isEnabled(QStringLiteral("ID_FILE_EXCEL")));
    openRows({0});
    // Left unsaved on purpose: the export itself has to store it, which is checked further down.
    child<QSpinBox>("ImNum_0")->setValue(11);
    // Row 0 is still selected from openRows, so all three areas now go into the export.
    list()->topLevelItem(1)->setSelected(true);
    list()->topLevelItem(2)->setSelected(true);

    click("ID_FILE_EXCEL_6_2");
    // Five calls for three selected areas: open, path, one print for each of areas 1 and 2, and
    // the final Print_exec. Area 3 has no similar areas and adds no call.
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls.mid(0, 4), (QStringList{QStringLiteral("DBOsmira open"), QStringLiteral("DBPath ") + folder.path(),
                                            QStringLiteral("Print09Single 3 七次改訂 近隣商業地域 2 3"),
                                            QStringLiteral("Print09Single 7 七次改訂 田地地域 2 3")}));
    // The digits in the file name change from run to run, so the name is captured without its
    // directory and the expected URL is built from it.
    const QRegularExpression exec(QStringLiteral("^Print_exec 3 .*/(様式第６号－２８_\\d{8}_\\d{6}\\.xlsx)$"));
    const QRegularExpressionMatch m = exec.match(calls[4]);
    ASSERT_TRUE(m.hasMatch()) << calls[4].toStdString();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(folder.file(m.captured(1)))});
    EXPECT_EQ(stored(QStringLiteral("T_JYOKYO"), area1, "F_HYOJUN_FUGOU").toInt(), 11) << "saved first";

    calls.clear();
    // Areas 1 and 3 stay selected. Area 3 again adds nothing, so one print remains and the calls
    // number four.
    list()->topLevelItem(1)->setSelected(false);
    click("ID_FILE_EXCEL");
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[2], QStringLiteral("Print08Single 2 3"));
    EXPECT_TRUE(calls[3].contains(QStringLiteral("/様式第６号－９_"))) << calls[3].toStdString();
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    EXPECT_TRUE(screen->isEnabled());
}

// No report factory is set here, unlike in the export test, and both workbook tools are then
// disabled.
TEST_F(FrmRuiji_09Test, WithoutAReportLayerTheWorkbookToolsAreDisabled) {
    ASSERT_TRUE(open());
    EXPECT_FALSE(screen->tools().isEnabled(QStringLiteral("ID_FILE_EXCEL")));
    EXPECT_FALSE(screen->tools().isEnabled(QStringLiteral("ID_FILE_EXCEL_6_2")));
    EXPECT_FALSE(screen->tools().isShown(QStringLiteral("ID_EDIT")));
}

}  // namespace

namespace {

TEST(FrmRuiji_09Hub, TheHubOpensTheScreenAndIsShownAgainWhenItCloses) {
    expectHubEntryOpensAndReturns<FrmRuiji_09>(4);
}

// The standard land's number and the slots' numbers take a point typed in them as a point, rounding
// it when the box is left.
TEST_F(FrmRuiji_09Test, APointTypedInAWholeNumberBoxIsRoundedWhenTheBoxIsLeft) {
    ASSERT_TRUE(open());
    // Opens an area first, so the boxes are tried while they hold an area's values.
    openRows({0});
    expectEveryWholeBoxTakesOnlyAFigure(screen, app.prompter(), 1);
}

}  // namespace

// On a 1024×768 and on a 1600×1000 screen, with a comparable in each of the three rows, every field
// and button of the slots shows whole: none lies on another, none is cut by the window, and each
// row's buttons (ｸﾘｱ, 番号変更, 削除 at its end included) show beside the area list as the screen
// opens, with nothing to scroll sideways to. Each column's heading is no taller than its line and
// sits just above the first row it heads, at the top of the frame: a tall screen leaves its room
// below the slots, not around the headings.
TEST_F(FrmRuiji_09Test, OnA1024AndA1600ScreenTheSlotsShowWholeUnderTheirHeadings) {
    // Together with the row from the constructor these fill all three slots of area 1. They are
    // stored before the screen opens, so that it loads them. The third reuses the transaction case
    // that area 2 adopts.
    folder.addComparable(CaseFolder::kKijun, QStringLiteral("千代田"), 5, 2, kJiten);
    folder.addSimilarArea(area1, 2, CaseFolder::kKijun, QStringLiteral("千代田"), 5, 2, kJiten);
    folder.addSimilarArea(area1, 3, CaseFolder::kToriJirei, QStringLiteral("取－２－イ"), 0, 1, QString());
    // The frame comes before the screen because positions are mapped to it below, and mapTo needs
    // the frame to be an ancestor of the widget.
    MDIFormMain frame;
    frame.show();
    ASSERT_TRUE(open());
    openRows({0});
    for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
        SCOPED_TRACE(size.width());
        frame.resize(size);
        // Lets the resize and the layout requests it posts take effect before any geometry is
        // read.
        QApplication::processEvents();
        for (int row = 0; row < 3; ++row)
            EXPECT_FALSE(screen->slotPane().slot(row).number1.isEmpty()) << "a comparable in row " << row;
        auto* sideways = child<QScrollArea>("ScrJirei");
        ASSERT_NE(sideways, nullptr);
        // The visible part of the scroll area in frame coordinates, the same coordinates the
        // buttons are mapped to.
        const QRect shown(sideways->viewport()->mapTo(&frame, QPoint()), sideways->viewport()->size());
        EXPECT_TRUE(frame.rect().contains(shown));
        EXPECT_EQ(sideways->horizontalScrollBar()->maximum(), 0) << "nothing to scroll to";
        for (QPushButton* button : screen->slotPane().findChildren<QPushButton*>()) {
            const QRect at(button->mapTo(&frame, QPoint()), button->size());
            EXPECT_TRUE(shown.contains(at)) << button->objectName().toStdString() << " at " << at.left() << ".."
                                            << at.right() << " of " << shown.left() << ".." << shown.right();
        }
        QList<QWidget*> fields;
        // Spin boxes and editable combo boxes hold a line edit of their own. Those inner widgets
        // are left out, as they lie on their owner by design and would count as overlapping it.
        for (QWidget* w : screen->slotPane().findChildren<QWidget*>())
            if (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QSpinBox*>(w) ||
                qobject_cast<QPushButton*>(w))
                if (!w->parentWidget()->inherits("QAbstractSpinBox") && !w->parentWidget()->inherits("QComboBox"))
                    fields.append(w);
        // A floor on the count, so the check cannot pass merely because no fields were found.
        ASSERT_GE(fields.size(), 30);
        const QStringList faults = notShownWhole(frame, fields);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

        auto* jirei = child<QGroupBox>("FraJirei");
        ASSERT_NE(jirei, nullptr);
        auto* grid = static_cast<QGridLayout*>(jirei->layout());
        // The height at which the grid's first row may start; the headings are measured from here.
        const int top = jirei->contentsRect().top() + grid->contentsMargins().top();
        const int spacing = grid->verticalSpacing();
        const std::pair<const char*, const char*> headed[] = {
            {"事例区分", "Combo1_0"},   {"番号", "ImTxtJireiFugou_0"}, {"番号１", "ImTxtJirei_0"},
            {"番号２", "imNumJirei2_0"}, {"番号３", "imNumJirei3_0"}};
        for (const auto& [text, first] : headed) {
            SCOPED_TRACE(text);
            QLabel* heading = nullptr;
            // The whole text is compared, so 番号 does not also match 番号１ or 番号２.
            for (QLabel* label : jirei->findChildren<QLabel*>())
                if (label->text() == QString::fromUtf8(text))
                    heading = label;
            QWidget* row = child<QWidget>(first);
            ASSERT_TRUE(heading && row);
            const QRect cell(heading->mapTo(jirei, QPoint()), heading->size());
            const QRect under(row->mapTo(jirei, QPoint()), row->size());
            EXPECT_LE(cell.top() - top, spacing);
            EXPECT_LE(cell.height(), std::max(heading->sizeHint().height(), under.height()));
            // QRect::bottom() is the last row of pixels inside the rectangle, hence the -1. A
            // heading at 10 that is 20 high has its bottom at 29; a field starting at 35 leaves 35
            // - 29 - 1 = 5 free pixels.
            EXPECT_LE(under.top() - cell.bottom() - 1, 2 * spacing);
        }
    }
}
