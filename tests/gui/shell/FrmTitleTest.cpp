/*
 * Tests the title page of a case from opening to close: what it shows, what the boxes refuse, what
 * a save writes, how form 1 is printed and how a sketch map is chosen. The screen is opened by
 * name with a hub and a case folder, driven through its toolbar and child widgets, and checked by
 * reading the title row back from the database. Saving also recomputes the time-adjustment rates,
 * so several tests note those calls. Prompter answers must be queued before the action that asks,
 * and a closed screen disappears only after the deferred deletes are flushed. The sketch map tests
 * build on the same fixture and add picture files and a trash folder inside the test folder.
 */
#include "gui/shell/FrmTitle.h"

#include "core/common/MduMain.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/KnownCauseBox.h"
#include "support/MstFixtures.h"
#include "support/NotedJitenShusei.h"
#include "support/ProgramReports.h"
#include "support/ReadOnlyPlace.h"
#include "support/RecordingReport.h"
#include "support/RecordingReportOutput.h"
#include "support/TestApp.h"
#include "support/TypedInput.h"
#include "support/TestFiles.h"
#include "support/TrashInTestFolder.h"
#include "support/WholeNumberBoxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace pel;
using namespace pel::test;

namespace {

// The hub as the title page sees it: a hidden form with a LoadData it calls on close.
class NotedHub : public QWidget {
    Q_OBJECT
public:
    // Counted rather than flagged, so that a second reload after one close would show.
    int loads = 0;
public slots:
    void LoadData() { ++loads; }
};

// A report layer that notes the calls of one job and writes the workbook it is asked to save.
struct NotedReport : RecordingReport {
    // The status text is kept by reference and must outlive the report. The fail flag is copied,
    // so a change to the test's variable takes effect with the next report made.
    NotedReport(QStringList& calls, bool fail, QString& status) : RecordingReport(calls), fail(fail), status(status) {}
    // Notes 1 or 0 for a database given or missing, as its address would not be comparable.
    void setDBOsmira(const DatabasePtr& obDB) override { note(QStringLiteral("DBOsmira %1").arg(obDB != nullptr)); }
    bool Print01(qint32 ePrintMode) override {
        note(QStringLiteral("Print01 %1").arg(ePrintMode));
        // Read from the current frame while the job runs, so a test using this report needs an
        // MDIFormMain alive.
        status = MDIFormMain::current()->SBarMsg();
        // Thrown after the note, so a failing job still leaves three calls: database, path and
        // Print01.
        if (fail)
            throw std::runtime_error("no template");
        return true;
    }
    void Print_exec(qint32 ePrintMode, const QString& szSavePath) override {
        RecordingReport::Print_exec(ePrintMode, szSavePath);
        // Puts a file at the path the job was given, as a real save would.
        writeFile(szSavePath, "PK");
    }
    bool fail;
    QString& status;  // the frame's status text while the report is made
};

// Picture files by content.
QByteArray picture(const char* format, int width = 40, int height = 30) {
    // The content follows the format argument alone, so a caller can store a JPEG under a .png
    // name.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The one question a close whose save failed asks: what could not be saved, the cause (holding
// `cause`), and whether to close without the change, Yes or No.
::testing::AssertionResult isCloseQuestion(const ScriptedPrompter::Box& box, const QString& cause) {
    // Checked in the order of the text, each part with its own failure message, so that a test
    // says which part is missing.
    if (!box.text.startsWith(QStringLiteral("変更した内容を保存できませんでした。\r\n")))
        return ::testing::AssertionFailure() << "not the close question: " << box.text.toStdString();
    if (!box.text.contains(cause))
        return ::testing::AssertionFailure() << "does not say " << cause.toStdString() << ": " << box.text.toStdString();
    if (!box.text.contains(QStringLiteral("変更を保存せずに閉じますか？")) || box.buttons != MsgButtons::YesNo)
        return ::testing::AssertionFailure() << "asks nothing: " << box.text.toStdString();
    return ::testing::AssertionSuccess();
}

// Gives every test master caches, a fixed date, a case folder, a hub and a private trash. The
// screen is held in a QPointer, which turns null once the screen is deleted; the tests use that to
// tell a closed screen from one that stayed.
class FrmTitleTest : public AppTest {
protected:
    void SetUp() override {
        loadMstCaches(app.path(QStringLiteral("Card")));
        // Goes into F_SAKUSEI of a new title row, where the first test looks for it.
        SetCompanyName(QStringLiteral("ブレン鑑定"));
        // Fixes today at 2 January 2024, which a new case shows as 令和 6, 1, 2 (2024 - 2018 = 6).
        setTodayFunction([] { return QDate(2024, 1, 2); });
        RegisterProgramForms();
    }
    void TearDown() override {
        // Null when the screen has already closed; otherwise a failed or unfinished test leaves it
        // open and it is unloaded here.
        if (m_form)
            UnloadFormEx(m_form);
        // Must come before the fixture's members go, because the screen was given the hub and the
        // case folder's path.
        deleteUnloaded();
        unregisterForm(QStringLiteral("FrmTitle"));
        // The date function is set outside the fixture and would otherwise carry over into the
        // next test.
        setTodayFunction(nullptr);
        AppTest::TearDown();
    }

    // Opens the title page of the folder as the hub does; nullptr when it closed again.
    FrmTitle* open(const QString& path) {
        hub.hide();
        QWidget* form = CreateFormByName(QStringLiteral("FrmTitle"));
        m_form = qobject_cast<FrmTitle*>(form);
        EXPECT_NE(m_form, nullptr);
        callDisp(form, &hub, path);
        // A screen that closed itself while loading is deleted here, so m_form is null and the
        // caller gets nullptr.
        deleteUnloaded();
        return m_form;
    }
    void click(const char* id) { m_form->tools().action(QLatin1String(id))->trigger(); }
    template <class T>
    T* child(const char* name) {
        T* w = m_form->findChild<T*>(QLatin1String(name));
        // EXPECT and not ASSERT, because a function that returns a value cannot use a fatal
        // assertion; the caller may therefore get a null pointer.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Closes as the user does, by the toolbar, which saves first. When the save is refused and the
    // user stays, m_form is still set afterwards.
    void closeScreen() {
        click("ID_FILE_HOME");
        deleteUnloaded();
    }
    QVariant stored(const char* column) {
        // A fresh record is read from the database by its key F_CODE = 1, so the value is what was
        // stored and not what the screen holds. Without a title row the read fails the test.
        ClsTOMTitle title;
        title.setCOLDATA(QStringLiteral("F_CODE"), 1);
        EXPECT_TRUE(title.ReadPrimary(folder.osmira()));
        return title.COLDATA(QLatin1String(column));
    }

    // Sends the trash to "home" below the test folder, where the sketch map tests look for files
    // thrown away.
    TrashInTestFolder trash{app.path(QStringLiteral("home"))};
    // The folder name Case1 is spelt out in two sketch map paths below, so it cannot be changed
    // here alone.
    CaseFolder folder{app.path(QStringLiteral("Case1"))};
    NotedHub hub;
    QPointer<FrmTitle> m_form;
};

// Follows a case without a title row: the page fills itself with today's date, writes nothing
// while open, and the close inserts the row and runs the rate recalculation once.
TEST_F(FrmTitleTest, ANewCaseOpensWithTodayAndItsFirstCloseWritesTheRow) {
    // Must exist before the save, as it notes the recalculation that the save starts.
    NotedJitenShusei recalc;
    ASSERT_TRUE(open(folder.path()));
    EXPECT_EQ(m_form->windowTitle(), QStringLiteral("表題登録:【") + folder.path() + QStringLiteral("】"));
    EXPECT_TRUE(m_form->isVisible());
    EXPECT_FALSE(hub.isVisible());
    auto* era = child<QComboBox>("Cbo_4");
    EXPECT_EQ(era->currentText(), QStringLiteral("令和"));
    EXPECT_EQ(era->count(), 3) << "the eras of T_ERA";
    // The year counts within the era, so 2024 appears as 6.
    EXPECT_EQ(child<QSpinBox>("ImNum_5")->value(), 6);
    EXPECT_EQ(child<QSpinBox>("ImNum_6")->value(), 1);
    EXPECT_EQ(child<QSpinBox>("ImNum_7")->value(), 2);
    for (const char* name : {"ImTxt_0", "ImTxt_1", "ImTxt_2", "ImTxt_6"})
        EXPECT_EQ(child<QLineEdit>(name)->text(), QString()) << name;
    EXPECT_TRUE(child<QLineEdit>("ImTxt_6")->isReadOnly());
    // No report factory was set in this test, and the tool stays disabled without one.
    EXPECT_FALSE(m_form->tools().isEnabled(QStringLiteral("ID_FILE_EXCEL"))) << "no report layer";
    EXPECT_TRUE(m_form->tools().isEnabled(QStringLiteral("ID_FILE_SAVE")));
    EXPECT_FALSE(m_form->tools().isShown(QStringLiteral("ID_FILE_EXIT")));
    EXPECT_EQ(folder.count(QStringLiteral("T_TITLE")), 0) << "opening writes nothing";

    child<QLineEdit>("ImTxt_0")->setText(QStringLiteral("国道１２号改築工事"));
    closeScreen();
    EXPECT_TRUE(m_form.isNull());
    EXPECT_TRUE(hub.isVisible());
    // The close went through once and the hub was told once.
    EXPECT_EQ(hub.loads, 1);
    EXPECT_EQ(folder.count(QStringLiteral("T_TITLE")), 1);
    EXPECT_EQ(CStr(stored("F_JITEN_ERA")), QStringLiteral("令和"));
    EXPECT_EQ(CLng(stored("F_JITEN_YEAR")), 6);
    EXPECT_EQ(CStr(stored("F_JIMUSHO_NAME")), QStringLiteral("国道１２号改築工事"));
    EXPECT_EQ(CStr(stored("F_SAKUSEI")), QStringLiteral("ブレン鑑定"));
    EXPECT_EQ(CLng(stored("F_KAMI3")), 1);
    EXPECT_EQ(recalc.calls(), NotedJitenShusei::oneRun(folder.path()));
}

// Checks both halves of a save: the boxes reach their columns, and columns set beforehand by SQL
// keep their values.
TEST_F(FrmTitleTest, SavingWritesTheBoxesKeepsTheOtherColumnsAndRecomputesTheRates) {
    folder.addTitle(QStringLiteral("平成"), 30, 4, 1);
    folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_M3 = 5, F_OPTION_PRINT03 = 1, F_CHOSHO_SONOTA = ?, "
                                           "F_KOUJI_BANGO = ?"),
                            {QStringLiteral("その他の事項"), QStringLiteral("第７号")});
    NotedJitenShusei recalc;
    ASSERT_TRUE(open(folder.path()));
    EXPECT_EQ(child<QSpinBox>("ImNum_5")->value(), 30);

    // The boxes refuse what the columns cannot hold: the year stops at 32767, the month at 12,
    // the day at 31 (30 in April). A figure refused leaves the box with the figure it held.
    struct Typed {
        // One attempt at typing into a box, the value the box must hold afterwards, and whether a
        // refusal box is expected.
        const char* box;
        const char* keys;
        int value;
        bool refused;
    };
    // The rows run in order on the same screen. The year first keeps the loaded 30 and then
    // becomes 32767; the day first keeps 1 and then becomes 30, which April allows.
    const Typed typed[] = {{"ImNum_5", "99999", 30, true}, {"ImNum_5", "32767", 32767, false},
                           {"ImNum_6", "13", 4, true},     {"ImNum_7", "32", 1, true},
                           {"ImNum_7", "30", 30, false}};
    for (const Typed& t : typed) {
        auto* box = child<QSpinBox>(t.box);
        app.prompter().clear();
        // An answer is queued just for the refused figures; an accepted one must show no box.
        if (t.refused)
            app.prompter().answer(vbOK);
        // Without the selection the keys would be added to the digits already in the box.
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(t.keys));
        box->interpretText();  // left
        // The refusal box is shown from a later event, so pending events must run before the boxes
        // are counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(box->value(), t.value) << t.box << " " << t.keys;
        EXPECT_EQ(app.prompter().boxes().size(), t.refused ? 1 : 0) << t.box << " " << t.keys;
    }
    app.prompter().clear();
    // The era box is editable; this text is not one of its three items.
    child<QComboBox>("Cbo_4")->setEditText(QStringLiteral("明治"));
    child<QLineEdit>("ImTxt_1")->setText(QStringLiteral("一級河川多摩川"));
    click("ID_FILE_SAVE");

    EXPECT_EQ(CStr(stored("F_JITEN_ERA")), QStringLiteral("明治")) << "stored even when T_ERA has no such era";
    EXPECT_EQ(CLng(stored("F_JITEN_YEAR")), 32767);
    EXPECT_EQ(CLng(stored("F_JITEN_MONTH")), 4);
    EXPECT_EQ(CLng(stored("F_JITEN_DAY")), 30);
    EXPECT_EQ(CStr(stored("F_ROSEN_NAME")), QStringLiteral("一級河川多摩川"));
    EXPECT_EQ(CLng(stored("F_M3")), 5);
    EXPECT_EQ(CLng(stored("F_OPTION_PRINT03")), 1);
    EXPECT_EQ(CStr(stored("F_CHOSHO_SONOTA")), QStringLiteral("その他の事項"));
    EXPECT_EQ(CStr(stored("F_KOUJI_BANGO")), QStringLiteral("第７号"));
    // A save runs the recalculation once for this case folder, although several boxes changed.
    EXPECT_EQ(recalc.calls(), NotedJitenShusei::oneRun(folder.path()));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// A point typed in a box of the date is a point: 日 "1.5", key by key, is 2 once the box is left and
// is stored as 2, never 15; so in every whole-number box of the page.
TEST_F(FrmTitleTest, APointTypedInAWholeNumberBoxIsRoundedWhenTheBoxIsLeft) {
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    NotedJitenShusei recalc;
    ASSERT_TRUE(open(folder.path()));
    expectEveryWholeBoxTakesOnlyAFigure(m_form, app.prompter(), 3);

    auto* day = child<QSpinBox>("ImNum_7");
    // The focus is set because the rounding takes place when the box loses it.
    day->setFocus();
    day->selectAll();
    QTest::keyClicks(day, QStringLiteral("1.5"));
    // The text stays as typed while the box is being edited; nothing is rounded key by key.
    EXPECT_EQ(day->text(), QStringLiteral("1.5"));
    // Enter moves the focus on, and leaving the box turns 1.5 into 2.
    QTest::keyClick(day, Qt::Key_Return);
    EXPECT_FALSE(day->hasFocus());
    EXPECT_EQ(day->text(), QStringLiteral("2"));
    click("ID_FILE_SAVE");
    EXPECT_EQ(CLng(stored("F_JITEN_DAY")), 2);
    // The neighbouring month box was visited by the checks above but must still store its loaded
    // 4.
    EXPECT_EQ(CLng(stored("F_JITEN_MONTH")), 4);
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
}

// 月 2, typed key by key as 13 or 12.5, is refused, naming the box: the box shows 2 again, never
// the 1 or 12 typed before the key that passed the range, and the save stores 2.
TEST_F(FrmTitleTest, AMonthTypedPastItsRangeLeavesTheMonthItHeld) {
    folder.addTitle(QStringLiteral("令和"), 6, 2, 1);
    NotedJitenShusei recalc;
    ASSERT_TRUE(open(folder.path()));
    // Focus changes reach the boxes only in an active window, so the test waits for that before
    // typing.
    m_form->window()->show();
    m_form->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form->window()));
    auto* month = child<QSpinBox>("ImNum_6");
    for (const char* typed : {"13", "12.5"}) {
        SCOPED_TRACE(typed);
        app.prompter().clear();
        // Each of the two attempts is refused with one box.
        app.prompter().answer(vbOK);
        month->setFocus();
        month->selectAll();
        QTest::keyClicks(month, QString::fromLatin1(typed));
        // Both texts can be typed in full, although they pass the limit of 12; the range is judged
        // when the box is left.
        EXPECT_EQ(month->text(), QString::fromLatin1(typed));
        QTest::keyClick(month, Qt::Key_Return);
        QTest::qWait(0);  // the refusal follows the commit
        // Back to the month held before typing began, not to the 1 or 12 that was valid part of
        // the way.
        EXPECT_EQ(month->text(), QStringLiteral("2"));
        EXPECT_EQ(app.prompter().boxTexts(), QStringList{QStringLiteral("「価格時点の月」は0～12の範囲で入力してください。")});
    }
    app.prompter().clear();
    click("ID_FILE_SAVE");
    EXPECT_EQ(CLng(stored("F_JITEN_MONTH")), 2);
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
}

// 令和8年2月30日 is refused, by the save and by the close alike, naming the valuation date; the
// screen stays for the user to mend the day. Enter comes into the day with its text selected, so
// that the 28 typed replaces the 30.
TEST_F(FrmTitleTest, ADayTheMonthLacksIsRefusedAndEnterReplacesTheDay) {
    folder.addTitle(QStringLiteral("令和"), 8, 2, 1);
    NotedJitenShusei recalc;
    ASSERT_TRUE(open(folder.path()));
    // The date's boxes read full-width digits and refuse a number past their range.
    auto* year = child<QSpinBox>("ImNum_5");
    // A full-width digit is read as its plain counterpart.
    test::typeIntoBox(year, QStringLiteral("７"));
    EXPECT_EQ(year->value(), 7);
    app.prompter().answer(vbOK);
    // Fifteen digits, far past 32767 and past what a 32-bit integer holds; the box must refuse it
    // and not wrap round.
    test::typeIntoBox(year, QStringLiteral("999999999999999"));
    EXPECT_EQ(year->value(), 7);
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{QStringLiteral("「価格時点の年」は0～32767の範囲で入力してください。")});
    // Back to year 8 (2026, not a leap year), on which the expected "28日" in the refusal rests.
    test::typeIntoBox(year, QStringLiteral("８"));
    app.prompter().clear();

    // The box itself takes the 30 here; the check against the length of February comes with the
    // save.
    child<QSpinBox>("ImNum_7")->setValue(30);
    const QString refusal = QStringLiteral("価格時点の日が正しくありません。\r\n2月は28日までです。");
    app.prompter().answer(vbOK);
    click("ID_FILE_SAVE");
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{refusal});
    // The refused save left the row alone, so the loaded day is still stored.
    EXPECT_EQ(CLng(stored("F_JITEN_DAY")), 1);
    // Closing asks once whether to close without the change; No stays to mend the day.
    app.prompter().clear();
    app.prompter().answer(vbNo);
    closeScreen();
    ASSERT_FALSE(m_form.isNull()) << "the screen stays";
    // The close tries to save once more, and the reason for the refusal comes inside the close
    // question, not in a box of its own.
    ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'|').toStdString();
    EXPECT_TRUE(isCloseQuestion(app.prompter().boxes()[0], refusal));
    EXPECT_EQ(CLng(stored("F_JITEN_DAY")), 1);
    // Neither refused save started the recalculation, which belongs to a save that went through.
    EXPECT_TRUE(recalc.calls().isEmpty());

    app.prompter().clear();
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form->window()));
    // Starts in the month so that Enter enters the day box from outside, which is what selects its
    // text.
    child<QSpinBox>("ImNum_6")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("ImNum_7"));
    // Typed without selecting anything first: if Enter had not selected the 30, the digits would
    // join it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("28"));
    closeScreen();
    EXPECT_TRUE(m_form.isNull());
    EXPECT_EQ(CLng(stored("F_JITEN_DAY")), 28);
    EXPECT_TRUE(app.prompter().boxTexts().isEmpty());
}

// A paste longer than the column is refused whole, naming the box, which keeps its text.
TEST_F(FrmTitleTest, ATextBoxRefusesAPasteLongerThanItsColumn) {
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    ASSERT_TRUE(open(folder.path()));
    auto* name = child<QLineEdit>("ImTxt_0");
    name->setText(QStringLiteral("道路改良"));
    app.prompter().answer(vbOK);
    // 300 characters against the limit of 250 that the message names.
    QApplication::clipboard()->setText(QString(300, QChar(0x9053)));
    name->paste();
    // Lets the refusal box, which follows the paste as a later event, come up before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(name->text(), QStringLiteral("道路改良"));
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{QStringLiteral("「工事名」は250文字以内で入力してください。")});
    app.prompter().clear();
    // A short paste right after the refusal shows that the box still works and appends at the
    // cursor, which setText left at the end.
    QApplication::clipboard()->setText(QStringLiteral("第2期"));
    name->paste();
    QCoreApplication::processEvents();
    EXPECT_EQ(name->text(), QStringLiteral("道路改良第2期"));
    EXPECT_TRUE(app.prompter().boxTexts().isEmpty());
}

// Dropping the table once the page is open makes the save inside the close fail. The reason and
// the question must come in one box, and Yes must still return to the hub.
TEST_F(FrmTitleTest, AFailedSaveOnCloseAsksOnceAndYesClosesTheScreen) {
    folder.addTitle(QStringLiteral("令和"), 5, 4, 1);
    ASSERT_TRUE(open(folder.path()));
    folder.osmira().execute(QStringLiteral("DROP TABLE T_TITLE"));
    app.prompter().answer(vbYes);
    closeScreen();
    ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'|').toStdString();
    // The table name stands for the cause, which comes from the database error.
    EXPECT_TRUE(isCloseQuestion(app.prompter().boxes()[0], QStringLiteral("T_TITLE")));
    EXPECT_TRUE(m_form.isNull());
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(hub.loads, 1);
}

// Spoils a case database in three ways and opens the page on it. Each time one box gives the
// reason, the hub returns, and the database file keeps its bytes.
TEST_F(FrmTitleTest, ACaseDatabaseThatFailsToOpenClosesTheScreenSayingWhyAndWritingNothing) {
    struct Case {
        const char* what;
        // Damages the fresh case folder it is given before the page opens it.
        std::function<void(CaseFolder&)> spoil;
        const char* boxEnd;  // how the box shown ends
    };
    const Case cases[] = {
        {"another program's file",
         [](CaseFolder& f) { f.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'")); },
         "指定し直してください。(ｱﾌﾟﾘｹｰｼｮﾝが違います)"},
        {"no T_VER row", [](CaseFolder& f) { f.osmira().execute(QStringLiteral("DELETE FROM T_VER")); },
         "指定し直してください。(T_VERなし)"},
        {"not a database",
         [](CaseFolder& f) {
             // The database is closed before its file is replaced by bytes that are no database.
             f.close();
             writeFile(f.file(QStringLiteral("Osmira.MDB")), QByteArray(4096, 'x'));
         },
         "' を認識できません。\r\n「修復と最適化」で修復できる場合があります。"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        hub.loads = 0;
        // A folder of its own for each kind of damage, numbered by n, so the cases do not affect
        // one another.
        CaseFolder spoilt(app.path(QStringLiteral("Spoilt%1").arg(++n)));
        c.spoil(spoilt);
        // Closed before the bytes are read, so that the copy is the finished file and nothing of
        // the test still holds it.
        spoilt.close();
        const QString osmira = spoilt.file(QStringLiteral("Osmira.MDB"));
        const QByteArray before = readFile(osmira);
        // The box comes up inside open(), so its answer has to be waiting.
        app.prompter().answer(vbOK);

        EXPECT_EQ(open(spoilt.path()), nullptr);
        EXPECT_TRUE(hub.isVisible());
        EXPECT_EQ(hub.loads, 1);
        EXPECT_EQ(readFile(osmira), before) << "nothing written";
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_TRUE(app.prompter().boxes()[0].text.endsWith(QString::fromUtf8(c.boxEnd)))
            << app.prompter().boxes()[0].text.toStdString();
    }
}

// Follows one print job: the page saves, a report is made by the factory, the workbook goes into
// the case folder under a name with a time stamp, and that file is opened. A second job then fails
// in the middle.
TEST_F(FrmTitleTest, FormOneIsWrittenThroughTheReportLayerIntoTheCaseFolderAndOpened) {
    QStringList calls;
    bool fail = false;
    QString status;
    // The captures are references, so clearing calls or setting fail later in the test applies to
    // the next report the factory makes.
    app.context().setReportFactory([&] { return std::make_unique<NotedReport>(calls, fail, status); });
    // Needed for the status bar: the report reads its text during the job, and the page clears it
    // afterwards.
    MDIFormMain frame;
    QList<QUrl> opened;
    // Takes the place of opening files outside the program; the URL is noted and true is returned
    // as if it had opened.
    ExternalOpenerScope opener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(open(folder.path()));
    ASSERT_TRUE(m_form->tools().isEnabled(QStringLiteral("ID_FILE_EXCEL")));
    child<QLineEdit>("ImTxt_2")->setText(QStringLiteral("中央区築地一丁目"));

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    click("ID_FILE_EXCEL");
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(calls.size(), 4);
    // The database and the folder must be set before the page is printed, hence the comparison in
    // order.
    EXPECT_EQ(calls.mid(0, 3), (QStringList{QStringLiteral("DBOsmira 1"), QStringLiteral("DBPath ") + folder.path(),
                                            QStringLiteral("Print01 3")}));
    // Captures the folder, the file name and the stamp of eight date and six time digits.
    const QRegularExpression exec(QStringLiteral("^Print_exec 3 (.*/)(様式第１号_(\\d{8}_\\d{6})\\.xlsx)$"));
    const QRegularExpressionMatch m = exec.match(calls[3]);
    ASSERT_TRUE(m.hasMatch()) << calls[3].toStdString();
    EXPECT_EQ(m.captured(1), folder.path() + QStringLiteral("/"));
    const QDateTime at = QDateTime::fromString(m.captured(3), QStringLiteral("yyyyMMdd_HHmmss"));
    // The stamp has whole seconds, so the milliseconds are cut from the lower bound: 10:00:05.700
    // becomes 10:00:05.000, and a file stamped 10:00:05 still counts as later.
    EXPECT_TRUE(at >= before.addMSecs(-before.time().msec()) && at <= after) << m.captured(3).toStdString();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(folder.file(m.captured(2)))});
    EXPECT_EQ(CStr(stored("F_KOUJI_KASHO")), QStringLiteral("中央区築地一丁目")) << "saved before printing";
    EXPECT_TRUE(m_form->isEnabled());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    EXPECT_EQ(status, QStringLiteral("只今印刷データを作成中です・・・"));
    EXPECT_EQ(frame.SBarMsg(), QString()) << "cleared at the end";

    // A report that fails: the warning, nothing opened, the screen usable again.
    calls.clear();
    opened.clear();
    fail = true;
    app.prompter().answer(vbOK);
    click("ID_FILE_EXCEL");
    // Print01 is noted before it throws, and Print_exec is not reached.
    EXPECT_EQ(calls.size(), 3);
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, QStringLiteral("印刷中にエラーが発生しました。処理を中断します。"));
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(m_form->isEnabled());
}

// A case on a place that cannot be written (a CD, a write-protected stick): the title page shows
// it, and form 1 prints it as stored, for the save before printing changes nothing and so writes
// nothing; its workbook goes where the user says, asked as the case folder takes none. A value
// changed there cannot be saved: that is said with the file, and nothing prints.
TEST_F(FrmTitleTest, AReadOnlyCasePrintsFormOneAndAChangeThatCannotBeSavedIsSaidWithItsFile) {
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    // The database is closed so that its bytes are final before they are read and the folder is
    // made read-only.
    folder.close();
    QStringList calls;
    bool fail = false;
    QString status;
    struct ReadOnlyReport : NotedReport {
        using NotedReport::NotedReport;
        // The workbook stays in memory: no file is written.
        void Print_exec(qint32 ePrintMode, const QString& szSavePath) override {
            // Calls the recording base class directly, passing over the NotedReport version that
            // would write a file.
            RecordingReport::Print_exec(ePrintMode, szSavePath);
        }
    };
    app.context().setReportFactory([&] { return std::make_unique<ReadOnlyReport>(calls, fail, status); });
    MDIFormMain frame;
    ExternalOpenerScope opener([](const QUrl&) { return true; });
    const QByteArray before = readFile(folder.file(QStringLiteral("Osmira.MDB")));
    ReadOnlyPlace place(folder.path());
    // Where the folder cannot be made read-only the test has nothing to show, so it is skipped
    // with the reason.
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();

    const TrashInTestFolder homeScope(app.path(QStringLiteral("home")));
    const QString elsewhere = app.path(QStringLiteral("home")) + QStringLiteral("/様式第１号.xlsx");
    // The answer to the file dialog that asks where the workbook goes.
    app.prompter().answerSave(elsewhere);

    ASSERT_TRUE(open(folder.path()));
    click("ID_FILE_EXCEL");
    // All four calls appear although the case cannot be written, since an unchanged page needs no
    // write.
    ASSERT_EQ(calls.size(), 4) << calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(calls[2], QStringLiteral("Print01 3"));
    EXPECT_EQ(calls[3], QStringLiteral("Print_exec 3 ") + elsewhere);
    EXPECT_EQ(app.prompter().fileDialogs().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    calls.clear();
    child<QLineEdit>("ImTxt_2")->setText(QStringLiteral("中央区築地一丁目"));
    app.prompter().answer(vbOK);
    click("ID_FILE_EXCEL");
    // The save before printing failed, so the report was not even given its database.
    EXPECT_TRUE(calls.isEmpty()) << "no page of figures the file does not hold";
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    const QString text = app.prompter().boxes()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("変更した内容を保存できないため、印刷を中止しました。\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(folder.file(QStringLiteral("Osmira.MDB")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("読み取り専用"))) << text.toStdString();
    EXPECT_TRUE(m_form->isEnabled());

    // Closing after the refused change says it again; the file stays as it was.
    child<QLineEdit>("ImTxt_2")->setText(QString());
    closeScreen();
    // The folder is made writable again before the file is read and the fixture cleans up.
    place.release();
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Osmira.MDB"))), before);
}

// A save on a case that cannot be written is no unexpected error: one plain box names the case
// database and says what to do for the save tool; the close that saves says the same in its one
// question whether to close without the change.
TEST_F(FrmTitleTest, ASaveOnACaseThatCannotBeWrittenSaysSoPlainlyOnce) {
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    folder.close();
    const QByteArray before = readFile(folder.file(QStringLiteral("Osmira.MDB")));
    ReadOnlyPlace place(folder.path());
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    // The advice that both the save box and the close question must contain.
    const QString copyElsewhere =
        QStringLiteral("フォルダを書き込みできる場所にコピーしてから、もう一度操作してください。");

    ASSERT_TRUE(open(folder.path()));
    child<QLineEdit>("ImTxt_2")->setText(QStringLiteral("中央区築地一丁目"));
    // One answer for one box: the plain message must not be followed by a second, general error
    // box.
    app.prompter().answer(vbOK);
    click("ID_FILE_SAVE");
    ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'\n').toStdString();
    EXPECT_TRUE(isPlainBoxNaming(app.prompter().boxes()[0], folder.file(QStringLiteral("Osmira.MDB")), copyElsewhere));

    app.prompter().clear();
    app.prompter().answer(vbYes);
    click("ID_FILE_HOME");
    deleteUnloaded();
    ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'\n').toStdString();
    EXPECT_TRUE(isCloseQuestion(app.prompter().boxes()[0], folder.file(QStringLiteral("Osmira.MDB"))));
    // The close question carries the same advice as the save box, so the user need not have seen
    // the first.
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(copyElsewhere));
    EXPECT_TRUE(m_form.isNull()) << "Yes closes without the change";
    place.release();
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Osmira.MDB"))), before);
}

// A print of a case whose comparables file is gone says so plainly, once, naming the file: the
// save before the pages recomputes the time-adjustment rates, which read it, so nothing prints.
TEST_F(FrmTitleTest, APrintOfACaseWithoutItsComparablesFileNamesThatFilePlainlyOnce) {
    // Receives the output of the program's own reports, which this test installs in place of the
    // recording stub used above.
    auto output = std::make_shared<RecordingReportOutput>();
    QString message;
    ASSERT_TRUE(installProgramReports(app.context(), output, message)) << message.toStdString();
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    // The other database is provided so that Hikaku.MDB is the one thing missing.
    ASSERT_TRUE(CreateZanchiRituDatabase(folder.file(QStringLiteral("ZanchiRitu.MDB"))));
    folder.close();
    const QString hikaku = folder.file(QStringLiteral("Hikaku.MDB"));
    ASSERT_TRUE(QFile::remove(hikaku));
    const QString lookForIt = QStringLiteral("ファイルが移動または削除されていないか確認してください。");
    MDIFormMain frame;
    ExternalOpenerScope opener([](const QUrl& url) {
        // Fails the test if anything is opened, since no workbook should exist.
        ADD_FAILURE() << "no workbook is made, yet " << url.toString().toStdString() << " was opened";
        return true;
    });

    ASSERT_TRUE(open(folder.path()));
    app.prompter().answer(vbOK);
    click("ID_FILE_EXCEL");
    // The save and the report could each run into the missing file; a single box shows that the
    // job stopped at the save.
    ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'\n').toStdString();
    EXPECT_TRUE(isPlainBoxNaming(app.prompter().boxes()[0], hikaku, lookForIt));
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("見つかりません")));
    EXPECT_TRUE(m_form->isEnabled());

    // Closing saves again: the same cause, once, in the question whether to close without it.
    app.prompter().clear();
    app.prompter().answer(vbYes);
    closeScreen();
    ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'\n').toStdString();
    EXPECT_TRUE(isCloseQuestion(app.prompter().boxes()[0], hikaku));
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(lookForIt));
    EXPECT_TRUE(m_form.isNull());
}

// ---- Sketch map ---------------------------------------------------------------------------------

// The pictures offered: in the folder "Pics" beside the case.
//   new.bmp  a bitmap              photo.jpg  a JPEG
//   map.png  a JPEG named .png     real.png   a PNG (refused)
//   old.bmp  a bitmap of the same name as the case's current sketch map
class FrmTitleSketchTest : public FrmTitleTest {
protected:
    // The base set-up runs first, as the pictures are added to the environment it prepares. Their
    // sizes and formats differ so that a copied, scaled or refused picture can be told apart.
    void SetUp() override {
        FrmTitleTest::SetUp();
        writeFile(pic("new.bmp"), picture("BMP"));
        writeFile(pic("photo.jpg"), picture("JPG", 1200, 600));
        writeFile(pic("map.png"), picture("JPG"));
        writeFile(pic("real.png"), picture("PNG"));
        writeFile(pic("old.bmp"), picture("BMP", 10, 10));
    }
    QString pic(const char* name) const { return app.path(QStringLiteral("Pics/")) + QLatin1String(name); }
    // The files of the case folder that are not its databases.
    QStringList caseFiles() const {
        // Sorted by name, so the result can be compared with a plain list. The .MDB files are left
        // out because they lie there in all the tests.
        QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
        files.removeIf([](const QString& f) { return f.endsWith(QLatin1String(".MDB")); });
        return files;
    }
    // An empty case folder and trash, no box shown, and a title row naming `current` as the sketch
    // map; a bare name is a 20 × 20 bitmap in the case folder.
    void startOver(const char* current) {
        // Every case begins with the same empty state, since several cases share one case folder
        // and one trash.
        for (const QString& f : caseFiles())
            QFile::remove(folder.file(f));
        QDir(app.path(QStringLiteral("home/share/Trash"))).removeRecursively();
        app.prompter().clear();
        folder.osmira().execute(QStringLiteral("DELETE FROM T_TITLE"));
        folder.addTitle(QStringLiteral("令和"), 6, 1, 2);
        const QString name = QString::fromUtf8(current);
        folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_RYAKUZU_NAME = ?"), {name});
        // A name with a path, such as ../Pics/old.bmp, gets no file here; writing it would replace
        // the picture outside the case folder.
        if (TitlePage::isBareFileName(name))
            writeFile(folder.file(name), picture("BMP", 20, 20));
    }
    QStringList trashed() const {
        // The names of the files thrown away; a missing trash folder gives an empty list.
        return QDir(app.path(QStringLiteral("home/share/Trash/files"))).entryList(QDir::Files, QDir::Name);
    }
    QLabel* picBox() { return child<QLabel>("Pic_0"); }
    // Asks whether the notice itself is hidden, which does not depend on the screen being visible.
    bool cannotShow() { return !child<QLabel>("PanCannotShow")->isHidden(); }
    bool drawn() { return !picBox()->pixmap().isNull(); }
    // Chooses the file with the browse button.
    void browse(const QString& path) {
        // The file dialog opens inside the click, so its answer is queued first.
        app.prompter().answerOpen({path});
        child<QPushButton>("CsCmdRefer")->click();
    }
    void drop(QMimeData* data) {
        // Both events go straight to the picture box, the enter before the drop as in a real drag.
        // sendEvent returns after handling, so events on the stack are fine.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(picBox(), &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(picBox(), &event);
    }
};

// Runs one choice per row and checks the boxes shown, the name on the page, the files in the case
// folder, the trash and the name stored by the close. The row "a replacement, Yes", for example,
// leaves photo.jpg in the folder and old.bmp in the trash.
TEST_F(FrmTitleSketchTest, ChoosingASketchMap) {
    const QString kNotFound = QStringLiteral("は存在しませんでした。");
    const QString kBadFormat =
        QStringLiteral("「地図データ Zip」ファイルは、[地図データ取込]するか、解凍してPNGファイルをドラッグ＆ドロップしてください。。");
    const QString kAsk = QStringLiteral("よろしいですか？");
    const QString kTrashLine = QStringLiteral("現在登録されている図面は「ごみ箱」へ移動します。");
    struct Case {
        // Describes the state before the choice, the answers given, and what the page, the case
        // folder and the trash must hold afterwards.
        const char* what;
        const char* current;  // the row's F_RYAKUZU_NAME; "old.bmp" also lies in the case folder
        QString chosen;
        std::vector<MsgResult> answers;
        QString lastBoxEnd;    // how the last box's text ends, "" when none was shown
        bool trashLine;        // the question names the trash
        const char* nameAfter;
        QStringList caseFilesAfter;
        QStringList trashedAfter;
    };
    // Choosing the current map itself must do nothing, as trashing the old picture first would
    // remove the very file to be copied.
    const QString caseOld = folder.file(QStringLiteral("old.bmp"));
    const Case cases[] = {
        {"a file that is not there", "", pic("none.bmp"), {}, kNotFound, false, "", {}, {}},
        {"PNG content is refused", "", pic("real.png"), {}, kBadFormat, false, "", {}, {}},
        {"the first sketch map, Yes", "", pic("new.bmp"), {vbYes}, kAsk, false, "new.bmp", {"new.bmp"}, {}},
        {"the first sketch map, No", "", pic("new.bmp"), {vbNo}, kAsk, false, "", {}, {}},
        {"a replacement, Yes: the old one to the trash", "old.bmp", pic("photo.jpg"), {vbYes}, kAsk, true, "photo.jpg",
         {"photo.jpg"}, {"old.bmp"}},
        {"a replacement, No: both stay", "old.bmp", pic("photo.jpg"), {vbNo}, kAsk, true, "old.bmp", {"old.bmp"}, {}},
        {"a replacement of the same name", "old.bmp", pic("old.bmp"), {vbYes}, kAsk, true, "old.bmp", {"old.bmp"},
         {"old.bmp"}},
        {"the current map again", "old.bmp", caseOld, {}, "", false, "old.bmp", {"old.bmp"}, {}},
        {"the current map again, spelt otherwise", "old.bmp", folder.path() + QStringLiteral("/../Case1/./old.bmp"), {},
         "", false, "old.bmp", {"old.bmp"}, {}},
        {"a JPEG named .png becomes a .jpg", "", pic("map.png"), {vbYes}, kAsk, false, "map.jpg", {"map.jpg", "map.png"},
         {}},
        {"a stored name outside the folder counts as none", "../Pics/old.bmp", pic("new.bmp"), {vbYes}, kAsk, false,
         "new.bmp", {"new.bmp"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver(c.current);
        // Pics/old.bmp is a source in one row and the stored name in another; in both it must stay
        // where it is and unchanged.
        const QByteArray outside = readFile(pic("old.bmp"));
        ASSERT_TRUE(open(folder.path()));

        for (MsgResult answer : c.answers)
            app.prompter().answer(answer);
        // No scripted answer but an expected text means a plain refusal, which needs one OK.
        if (c.answers.empty() && !c.lastBoxEnd.isEmpty())
            app.prompter().answer(vbOK);
        browse(c.chosen);

        const auto& boxes = app.prompter().boxes();
        // The scripted answers plus one refusal where expected: refused PNG content gives 0 + 1 =
        // 1 box, the current map chosen again gives 0.
        EXPECT_EQ(boxes.size(), int(c.answers.size()) + (c.answers.empty() && !c.lastBoxEnd.isEmpty() ? 1 : 0));
        if (c.lastBoxEnd.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty());
        } else if (!boxes.isEmpty()) {
            EXPECT_TRUE(boxes.last().text.endsWith(c.lastBoxEnd)) << boxes.last().text.toStdString();
            EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("「") + c.chosen + QStringLiteral("」")));
            EXPECT_EQ(boxes.last().text.contains(kTrashLine), c.trashLine);
            // A refusal carries the exclamation icon, a question the question icon; the empty
            // answer list tells which of the two the row expects.
            EXPECT_EQ(boxes.last().icon, c.answers.empty() ? MsgIcon::Exclamation : MsgIcon::Question);
        }
        EXPECT_EQ(child<QLineEdit>("ImTxt_6")->text(), QString::fromUtf8(c.nameAfter));
        EXPECT_EQ(caseFiles(), c.caseFilesAfter);
        EXPECT_EQ(trashed(), c.trashedAfter);
        EXPECT_EQ(readFile(pic("old.bmp")), outside) << "nothing outside the case folder changes";
        // A picture is expected exactly when the page ends with a name and the case folder with a
        // file.
        EXPECT_EQ(drawn(), !c.caseFilesAfter.isEmpty() && QLatin1String(c.nameAfter) != QLatin1String(""));
        closeScreen();
        EXPECT_EQ(CStr(stored("F_RYAKUZU_NAME")), QString::fromUtf8(c.nameAfter)) << "written by the close";
    }
}

// A JPEG as cameras and phones write it: an Exif segment (FF E1) straight after FF D8.
QByteArray cameraJpeg() {
    // An ordinary JPEG to which the Exif segment is added.
    const QByteArray jfif = picture("JPG");
    // The length 0x0008 counts its own two bytes and the six of "Exif" with two zeros. The literal
    // is split because \x08 would otherwise swallow the E as a hex digit, and the size 12 is given
    // because the text holds zeros. mid(2) drops the second FF D8.
    return QByteArray("\xFF\xD8\xFF\xE1\x00\x08" "Exif\x00\x00", 12) + jfif.mid(2);
}

// Puts an unrelated file under the name the new picture would take. The user is asked a second
// time before it is replaced, and No leaves both that file and the current sketch map as they
// were.
TEST_F(FrmTitleSketchTest, NoFileOfTheCaseFolderIsWrittenOverWithoutTheUsersYes) {
    writeFile(pic("camera.jpg"), cameraJpeg());
    // The 12 × 12 size makes its bytes differ from the other pictures, so an overwrite shows in
    // the comparison.
    const QByteArray other = picture("BMP", 12, 12);  // a file of the case folder, not its sketch map
    struct Case {
        const char* what;
        const char* current;  // the sketch map, "" when none
        const char* lying;    // a file of the case folder beside it (content `other`)
        QString chosen;
        // The first answer is for taking the picture, the second, where there is one, for
        // overwriting the file of the same name.
        std::vector<MsgResult> answers;
        const char* asksAbout;  // the file the overwrite question names, "" when none is asked
        const char* nameAfter;
        QStringList caseFilesAfter;
        // Compared just where a file was laid beside the sketch map; the rows without one do not
        // use the value.
        bool lyingKept;
        QStringList trashedAfter;
    };
    const Case cases[] = {
        {"a JPEG named .png over a .jpg, No", "", "map.jpg", pic("map.png"), {vbYes, vbNo}, "map.jpg", "", {"map.jpg"},
         true, {}},
        {"a JPEG named .png over a .jpg, Yes", "", "map.jpg", pic("map.png"), {vbYes, vbYes}, "map.jpg", "map.jpg",
         {"map.jpg", "map.png"}, false, {}},
        {"a picture over one of its name, No: the sketch map stays", "old.bmp", "photo.jpg", pic("photo.jpg"),
         {vbYes, vbNo}, "photo.jpg", "old.bmp", {"old.bmp", "photo.jpg"}, true, {}},
        {"the .jpg is the sketch map being replaced: no question", "map.jpg", "", pic("map.png"), {vbYes}, "",
         "map.jpg", {"map.jpg", "map.png"}, false, {"map.jpg"}},
        {"a camera JPEG is taken", "", "", pic("camera.jpg"), {vbYes}, "", "camera.jpg", {"camera.jpg"}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver(c.current);
        const QString lying = *c.lying ? folder.file(QString::fromUtf8(c.lying)) : QString();
        if (!lying.isEmpty())
            writeFile(lying, other);
        ASSERT_TRUE(open(folder.path()));

        for (MsgResult answer : c.answers)
            app.prompter().answer(answer);
        browse(c.chosen);

        const auto& boxes = app.prompter().boxes();
        // Where the .jpg in the way is the old sketch map it goes to the trash, so one box is
        // right there and no overwrite question follows.
        ASSERT_EQ(boxes.size(), int(c.answers.size()));
        if (*c.asksAbout) {
            EXPECT_EQ(boxes.last().text, QStringLiteral("『") + folder.file(QString::fromUtf8(c.asksAbout)) +
                                             QStringLiteral("』\r\nには同名のﾌｧｲﾙが存在します。上書きしますか？"));
            EXPECT_EQ(boxes.last().icon, MsgIcon::Question);
            // The second button is the default, so a hasty Enter does not overwrite.
            EXPECT_EQ(boxes.last().defaultButton, 2);
        }
        EXPECT_EQ(child<QLineEdit>("ImTxt_6")->text(), QString::fromUtf8(c.nameAfter));
        EXPECT_EQ(caseFiles(), c.caseFilesAfter);
        EXPECT_EQ(trashed(), c.trashedAfter);
        if (!lying.isEmpty()) {
            EXPECT_EQ(readFile(lying) == other, c.lyingKept);
        }
        EXPECT_EQ(drawn(), QLatin1String(c.nameAfter) != QLatin1String(""));
        closeScreen();
    }
}

// The old picture has to reach the trash before the new one takes its name. When that fails, the
// whole replacement is given up and the old picture stays in use.
TEST_F(FrmTitleSketchTest, AnOldPictureTheTrashRefusesStaysTheSketchMap) {
    folder.addTitle(QStringLiteral("令和"), 6, 1, 2);
    folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_RYAKUZU_NAME = 'old.bmp'"));
    // 20 × 20, while the picture chosen under the same name is 10 × 10, so the comparison at the
    // end would show an overwrite.
    const QByteArray old = picture("BMP", 20, 20);
    writeFile(folder.file(QStringLiteral("old.bmp")), old);
    // The trash cannot be made where it belongs.
    writeFile(app.path(QStringLiteral("home/share/Trash")), "not a folder");
    ASSERT_TRUE(open(folder.path()));
    // Yes to the replacement, then OK to the message that the trash refused the file.
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    browse(pic("old.bmp"));
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(app.prompter().boxes()[1].text,
              QStringLiteral("現在登録されている図面\r\n「") + folder.file(QStringLiteral("old.bmp")) +
                  QStringLiteral("」\r\nを「ごみ箱」へ移動できませんでした。"));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("old.bmp"))), old) << "neither trashed nor overwritten";
    EXPECT_EQ(child<QLineEdit>("ImTxt_6")->text(), QStringLiteral("old.bmp"));
}

// Opens the page once per stored name and checks the drawn size and the notice: a small picture
// keeps its size, a wide one is shrunk, and a missing, damaged or outside file shows the notice.
// An empty name shows neither.
TEST_F(FrmTitleSketchTest, ThePictureFitsItsBoxAndWhatCannotBeShownSaysSo) {
    folder.addTitle(QStringLiteral("令和"), 6, 1, 2);
    writeFile(folder.file(QStringLiteral("small.bmp")), picture("BMP", 40, 30));
    writeFile(folder.file(QStringLiteral("wide.jpg")), picture("JPG", 2240, 400));
    // Begins like a JPEG but holds no picture, so it must fail at decoding and not at the format
    // check.
    writeFile(folder.file(QStringLiteral("broken.jpg")), QByteArray("\xFF\xD8\xFF\xE0garbage", 12));
    struct Case {
        const char* name;
        QSize drawn;  // empty: nothing drawn
        bool cannotShow;
    };
    ASSERT_TRUE(open(folder.path()));
    // The size of the picture box is known only while a page is open, hence this first opening
    // before the table of cases.
    const QSize box = picBox()->contentsRect().size();
    // The scale for fitting 2240 × 400 into the box. A scale of 0.25, for example, would give a
    // drawing of 560 × 100, and int() cuts off any fraction.
    const double wide = TitlePage::GetBairitu(2240, 400, box.width(), box.height());
    // Makes sure the wide picture really needs shrinking, or its row would test nothing.
    ASSERT_LT(wide, 1.0);
    const Case cases[] = {
        {"", QSize(), false},
        {"small.bmp", QSize(40, 30), false},
        {"wide.jpg", QSize(int(2240 * wide), int(400 * wide)), false},
        {"missing.jpg", QSize(), true},
        {"broken.jpg", QSize(), true},
        {"../Case1/small.bmp", QSize(), true},
    };
    closeScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed while the page is closed, because the picture is drawn from the stored name on
        // opening.
        folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_RYAKUZU_NAME = ?"), {QString::fromUtf8(c.name)});
        ASSERT_TRUE(open(folder.path()));
        // A missing pixmap measures 0 × 0, whereas a default QSize is -1 × -1, so the empty case
        // is translated.
        EXPECT_EQ(picBox()->pixmap().size(), c.drawn.isEmpty() ? QSize(0, 0) : c.drawn);
        EXPECT_EQ(cannotShow(), c.cannotShow);
        closeScreen();
    }
}

TEST_F(FrmTitleSketchTest, DroppingAFileChoosesItAndDroppingNoFileSaysSo) {
    ASSERT_TRUE(open(folder.path()));
    QMimeData text;
    // A drag that carries text and no file URL.
    text.setText(QStringLiteral("略図"));
    app.prompter().answer(vbOK);
    drop(&text);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, QStringLiteral("ファイルがドロップされていません。"));

    QMimeData files;
    // Two files are dropped but one Yes is queued, since the first alone is taken.
    files.setUrls({QUrl::fromLocalFile(pic("new.bmp")), QUrl::fromLocalFile(pic("photo.jpg"))});
    app.prompter().answer(vbYes);
    drop(&files);
    EXPECT_EQ(child<QLineEdit>("ImTxt_6")->text(), QStringLiteral("new.bmp")) << "the first file";
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("new.bmp"))));
}

// Presses Enter from box to box and compares the focus with the expected order, which ends where
// it began.
TEST_F(FrmTitleTest, EnterMovesAlongTheBoxesAndFromTheLastBackToTheEra) {
    ASSERT_TRUE(open(folder.path()));
    m_form->activateWindow();
    // Keyboard focus exists only in an active window; without the wait focusWidget() could be
    // null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
    // The read-only sketch map name, ImTxt_6, is a stop as well.
    const char* order[] = {"Cbo_4", "ImNum_5", "ImNum_6", "ImNum_7", "ImTxt_0", "ImTxt_1", "ImTxt_2", "ImTxt_6", "Cbo_4"};
    child<QComboBox>("Cbo_4")->setFocus();
    for (int i = 1; i < int(std::size(order)); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget* expected = child<QWidget>(order[i]);
        QWidget* focus = QApplication::focusWidget();
        // The focus of an editable combo box may rest on the line edit inside it, so a child of
        // the expected widget counts too.
        EXPECT_TRUE(focus == expected || expected->isAncestorOf(focus)) << order[i];
    }
    EXPECT_EQ(child<QComboBox>("Cbo_4")->count(), 3) << "Enter adds no era";
}

}  // namespace

#include "FrmTitleTest.moc"
