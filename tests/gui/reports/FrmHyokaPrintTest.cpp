/*
 * Works the batch print screen through its buttons, boxes and area list and checks what it asks of
 * the report job behind it. In most of the job tests the context's report factory gives out a
 * report that notes its calls in `calls`; switches() and callsBut() then read the switches and the
 * order of driver and output from that list. The factory must be set before the click that starts
 * a job, and the answers to message boxes must be queued before the click that raises them. One
 * test uses the program's own reports instead, on a case whose comparables file is made faulty.
 */
#include "gui/reports/FrmHyokaPrint.h"

#include "core/common/MduDBCom.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/MduStartUp.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/shell/PrintJob.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/DatabaseFaults.h"
#include "support/KnownCauseBox.h"
#include "support/ProgramReports.h"
#include "support/RecordingReport.h"
#include "support/RecordingReportOutput.h"
#include "support/ScreenByNameTest.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// A report layer whose by-form and binding-order drivers fail.
class FailingReport : public RecordingReport {
public:
    using RecordingReport::RecordingReport;
    // Notes the call before it throws, so that the list shows how far the job came.
    bool CreateRptObj(qint32 ePrintMode) override {
        RecordingReport::CreateRptObj(ePrintMode);
        throw VbError(5, QStringLiteral("template"));
    }
};

// Opens the screen by its name on a case with two areas of different region kinds. The codes of
// the areas are kept, because the screen passes the chosen one on to the job.
class FrmHyokaPrintTest : public ScreenByNameTest<FrmHyokaPrint> {
protected:
    FrmHyokaPrintTest() {
        // Has to come before open(), which finds the form by its registered name.
        RegisterProgramForms();
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        area1 = folder.addArea(1, 1, QStringLiteral("標準住宅地域"));
        area2 = folder.addArea(2, 5, QStringLiteral("大規模開発地"));
    }

    FrmHyokaPrint* open() { return openByName(QStringLiteral("FrmHyokaPrint"), folder.path()); }
    // The boxes as '1' (ticked) and '0', box 0 first.
    QString ticks() const {
        QString out;
        for (int i = 0; i < 20; ++i)
            out += screen->box(i)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    void press(const char* name) { screen->findChild<QPushButton*>(QLatin1String(name))->click(); }
    // The PrintEnable calls from switch 1 on, as '1' and '0'.
    QString switches() const {
        // Each call ends with its value, so the last characters in the order of the calls make the
        // row of switches. Character n of the result, counted from 1, belongs to switch n.
        QString out;
        for (const QString& call : calls)
            if (call.startsWith(QStringLiteral("PrintEnable ")))
                out += call.back();
        return out;
    }
    QStringList callsBut(const QString& prefix) const {
        QStringList out;
        for (const QString& call : calls)
            if (!call.startsWith(prefix))
                out << call;
        return out;
    }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    qint32 area1 = 0;
    qint32 area2 = 0;
    // The reports write here through the reference the factory gives them, so the list can still
    // be read when the job and its report are gone.
    QStringList calls;
};

TEST_F(FrmHyokaPrintTest, OpensWithTheFirstTicksAndEveryArea) {
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("評価書印刷:【") + folder.path() + QStringLiteral("】"));
    // Seven boxes start clear: 6, 11 and 12, which are hidden, and 15, 16, 18 and 19, which the
    // user may tick.
    EXPECT_EQ(ticks(), QStringLiteral("11111101111001100100"));
    // isVisibleTo() asks whether the box would show along with the screen, which does not depend
    // on the window itself being shown.
    for (int i : {6, 11, 12})
        EXPECT_FALSE(screen->box(i)->isVisibleTo(screen)) << i;
    EXPECT_EQ(screen->box(17)->text(), QStringLiteral("提出用として格差の無い項目も0を出力"));
    QComboBox* list = screen->areaList();
    // One entry for all areas, then the two of the case.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentText(), QStringLiteral("全て"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("1 |  | 住宅地域 | 標準住宅地域"));
    // The entry carries the area's code, not its position; this is the number the binding-order
    // job receives.
    EXPECT_EQ(list->itemData(2).toInt(), area2);
    EXPECT_FALSE(screen->tools().isShown(QStringLiteral("ID_FILE_SAVE")));
}

TEST_F(FrmHyokaPrintTest, TickAllClearAllAndTheAreaChoice) {
    open();
    press("CsCmdAllOff");
    EXPECT_EQ(ticks(), QStringLiteral("00000000000000000000"));
    press("CsCmdAllOn");
    EXPECT_EQ(ticks(), QStringLiteral("11111101111001111111")) << "a user's tick-all, hidden boxes left clear";

    screen->areaList()->setCurrentIndex(2);
    // With one area chosen, boxes 0 to 5 are closed and the rest stay open.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(screen->box(i)->isEnabled(), i > 5) << i;
    EXPECT_EQ(ticks(), QStringLiteral("11111101111001111111")) << "disabled boxes keep their ticks";
    screen->areaList()->setCurrentIndex(0);
    EXPECT_TRUE(screen->box(0)->isEnabled());
}

TEST_F(FrmHyokaPrintTest, ByFormAndBindingOrderSetTheirSwitchesAndArea) {
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    open();
    press("CsCmdAllOn");
    screen->areaList()->setCurrentIndex(2);

    // By form: switches 1 to 19, forms 1 to 5 as ticked though disabled; no file in print mode.
    click("ID_FILE_PREVIEW");
    // Switch n takes the tick of box n - 1, so this is the row of ticks without its last
    // character, box 19. The zeros at 7, 12 and 13 are the hidden boxes 6, 11 and 12.
    EXPECT_EQ(switches(), QStringLiteral("1111110111100111111"));
    const QStringList jobCalls = callsBut(QStringLiteral("PrintEnable"));
    EXPECT_EQ(jobCalls.mid(0, 3),
              (QStringList{QStringLiteral("DBOsmira open"), QStringLiteral("DBPath ") + folder.path(),
                           QStringLiteral("CreateRptObj 1")}))
        << calls.join(QLatin1Char('\n')).toStdString();
    // value(3) gives an empty text when there are fewer calls, so a short list fails here instead
    // of reading past its end.
    EXPECT_TRUE(jobCalls.value(3).contains(QStringLiteral("/様式一括_"))) << jobCalls.value(3).toStdString();
    // The four calls checked above and 19 switches, so nothing else was asked of the report.
    EXPECT_EQ(calls.size(), 4 + 19);
    EXPECT_TRUE(screen->isEnabled());

    // Binding order: switches 1 to 20, forms 1 to 5 off for the one area chosen.
    calls.clear();
    click("ID_製本順で印刷");
    // Here the chosen area matters: boxes 0 to 5 are still ticked but closed, and their switches 1
    // to 6 go out as 0. Switch 7 is 0 because its hidden box is clear.
    EXPECT_EQ(switches(), QStringLiteral("00000001111001111111"));
    ASSERT_GE(calls.size(), 2);
    EXPECT_EQ(calls.at(calls.size() - 2), QStringLiteral("CreateRptObj_Jyunban 0 %1").arg(area2));
    EXPECT_TRUE(calls.last().startsWith(QStringLiteral("Print_exec 0 ")));
    EXPECT_TRUE(calls.last().contains(QStringLiteral("様式一括製本順_")));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmHyokaPrintTest, NothingTickedWarnsAndStartsNoJob) {
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    open();
    press("CsCmdAllOff");
    screen->box(19)->setChecked(true);  // form 10-3: a binding-order form only
    app.prompter().answer(vbOK);
    // Printing by form sends switches 1 to 19 and box 19 belongs to switch 20, so its tick does
    // not count as a choice here.
    click("ID_FILE_PRINT");
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().at(0).text,
              QStringLiteral("印刷物が選択されていません。印刷対象にチェックを入れてください。"));
    EXPECT_EQ(app.prompter().boxes().at(0).icon, MsgIcon::Exclamation);
    EXPECT_TRUE(calls.isEmpty());

    // The option box alone counts as a choice.
    screen->box(19)->setChecked(false);
    screen->box(17)->setChecked(true);
    click("ID_FILE_PRINT");
    // Still the one box from before: no second warning came.
    EXPECT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(calls.contains(QStringLiteral("CreateRptObj 0")));
}

TEST_F(FrmHyokaPrintTest, TheExcelButtonAsksThenSavesTheBindingOrderWorkbookAndOpensIt) {
    app.context().setReportFactory([&] { return std::make_unique<WritingReport>(calls); });
    QList<QUrl> opened;
    // Takes the place of the system's opener while it lives, so the test learns which file would
    // be opened and no program starts.
    ExternalOpenerScope opener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    open();
    app.prompter().answer(vbNo);
    press("CsCmdPrintXls");
    EXPECT_TRUE(calls.isEmpty()) << "declined";

    app.prompter().answer(vbYes);
    press("CsCmdPrintXls");
    // The count includes the question that was declined.
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(app.prompter().boxes().at(1).text, QStringLiteral("エクセル出力をしても良いですか？"));
    EXPECT_EQ(switches(), QStringLiteral("11111101111001100100"));
    ASSERT_GE(calls.size(), 2);
    // Mode 3 is the Excel output, and area 0 stands for all areas.
    EXPECT_EQ(calls.at(calls.size() - 2), QStringLiteral("CreateRptObj_Jyunban 3 0"));
    // The captured path is the file the report was told to write, and it must be the very one
    // handed to the opener. Its name ends in eight and six digits.
    const QRegularExpression exec(QStringLiteral("^Print_exec 3 (.*/様式一括製本順_\\d{8}_\\d{6}\\.xlsx)$"));
    const QRegularExpressionMatch m = exec.match(calls.last());
    ASSERT_TRUE(m.hasMatch()) << calls.last().toStdString();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(m.captured(1))});

    // The toolbar's Excel tool asks nothing.
    calls.clear();
    click("ID_FILE_EXCEL_SORT");
    // Still two boxes, while a second file has been opened.
    EXPECT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(FrmHyokaPrintTest, AWorkbookThatNothingOpensIsToldWithItsPath) {
    app.context().setReportFactory([&] { return std::make_unique<WritingReport>(calls); });
    QList<QUrl> tried;
    ExternalOpenerScope opener([&](const QUrl& url) {
        tried << url;
        return false;
    });
    open();
    // The answers are used in the order they are queued: Yes for the question, then OK for the
    // message that the file could not be opened.
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    press("CsCmdPrintXls");
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Print_exec 3 (.*\\.xlsx)$")).match(calls.value(calls.size() - 1));
    ASSERT_TRUE(m.hasMatch()) << calls.join(QLatin1Char('\n')).toStdString();
    // The opener was asked once and refused; the screen does not try again.
    EXPECT_EQ(tried, QList<QUrl>{QUrl::fromLocalFile(m.captured(1))});
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(app.prompter().boxes().at(1).text,
              crlf({QStringLiteral("次のファイルを保存しました。"), QString(), m.captured(1), QString(),
                    QStringLiteral("このファイルを開くプログラムが見つからないため、ファイルを開けませんでした。")}));
    EXPECT_EQ(app.prompter().boxes().at(1).icon, MsgIcon::Information);
}

TEST_F(FrmHyokaPrintTest, AFailingRunSaysSoAndLeavesTheScreenUsable) {
    app.context().setReportFactory([&] { return std::make_unique<FailingReport>(calls); });
    open();
    app.prompter().answer(vbOK);
    click("ID_FILE_PRINT");
    // Compares the whole list, so a second message would fail the test too.
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{printJobErrorText()});
    EXPECT_FALSE(calls.last().startsWith(QStringLiteral("Print_exec"))) << "the job ends without output";
    EXPECT_TRUE(screen->isEnabled());
    // An enabled window alone could still be stuck, so a button is pressed and its effect checked.
    press("CsCmdAllOff");
    EXPECT_EQ(ticks(), QStringLiteral("00000000000000000000"));
}

// Forms 3 and 4 of a case whose comparables file is gone, another program's or found damaged when
// its folder was checked: the report's opening of the folder and its time-adjustment calculators
// all meet the same file, which is said once, plainly, naming it; nothing is printed.
TEST_F(FrmHyokaPrintTest, FormsOfACaseWithoutItsComparablesFileNameThatFileOnce) {
    auto output = std::make_shared<RecordingReportOutput>();
    QString message;
    ASSERT_TRUE(installProgramReports(app.context(), output, message)) << message.toStdString();
    // The other databases the reports need are created here, so the comparables file is the only
    // one at fault.
    const QString card = app.path(QStringLiteral("Card"));
    ASSERT_TRUE(QDir().mkpath(card));
    ASSERT_TRUE(CreateCardDatabases(card));
    SetCardMDBPath(card);
    ASSERT_TRUE(CreateZanchiRituDatabase(folder.file(QStringLiteral("ZanchiRitu.MDB"))));
    // Closed first, since the file is about to be removed or overwritten beneath the folder.
    folder.close();
    const QString hikaku = folder.file(QStringLiteral("Hikaku.MDB"));
    // The sound file is kept in memory, so that each fault is planted in the same file and not on
    // top of the one before.
    const QByteArray whole = readFile(hikaku);
    for (const DatabaseFault fault : {DatabaseFault::Missing, DatabaseFault::Foreign, DatabaseFault::NotedDamaged}) {
        // A failed ASSERT inside makeFaulty() would leave only that function; this wrapper ends
        // the test as well.
        ASSERT_NO_FATAL_FAILURE(makeFaulty(hikaku, fault));
        for (const int box : {2, 3}) {
            SCOPED_TRACE(testing::Message() << "fault " << int(fault) << (box == 2 ? ", form 3" : ", form 4"));
            ASSERT_TRUE(open());
            press("CsCmdAllOff");
            screen->box(box)->setChecked(true);
            // Forgets the boxes and answers of the round before, so that the count below is of
            // this run alone.
            app.prompter().clear();
            app.prompter().answer(vbOK);
            click("ID_FILE_PRINT");
            ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'\n').toStdString();
            EXPECT_TRUE(isPlainBoxNaming(app.prompter().boxes()[0], hikaku, faultBoxEnding(fault)));
            EXPECT_TRUE(output->calls.isEmpty());
            EXPECT_TRUE(screen->isEnabled());
            // Closes the screen and has it deleted, so that the next round opens a new one.
            click("ID_FILE_HOME");
            deleteUnloaded();
        }
        writeFile(hikaku, whole);
        // An empty answer means that no fault is found. It must hold before the next fault is
        // planted, or the rounds would run into each other.
        ASSERT_EQ(CheckDatabaseFile(hikaku), QString());
    }
}

TEST_F(FrmHyokaPrintTest, ClosingShowsTheCallerAgain) {
    open();
    click("ID_FILE_HOME");
    // The closed form is deleted later, not within the click, so the deletion is carried out here
    // before `screen` is expected to be null.
    deleteUnloaded();
    EXPECT_FALSE(screen);
    EXPECT_TRUE(caller.isVisible());
}

}  // namespace
