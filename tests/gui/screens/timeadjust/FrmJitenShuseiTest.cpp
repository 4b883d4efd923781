/*
 * Drives the FrmJitenShusei screen through its own widgets and checks the widgets, the sheet's
 * grid models and the rows written to the case database. The fixture registers the program's forms
 * and builds the case folder; a test then calls open, which creates the screen by name behind a
 * hidden caller, and openArea, which loads one area into the right pane. Edits go into the grids
 * or boxes and reach the database by the save command, by opening another area or by closing.
 * Messages are answered from a queue that has to be filled before the action that raises them.
 */
#include "gui/screens/timeadjust/FrmJitenShusei.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/records/MduPelvaro.h"
#include "core/timeadjust/JitenShuseiSheet.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/ProgramForms.h"
#include "support/DatabaseFaults.h"
#include "support/KnownCauseBox.h"
#include "support/PriceSeriesFolder.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/UserClose.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// A stock-sentence picker that hands over one sentence and notes the kind it was asked for.
class FakeBunsho : public QDialog, public NamedForm {
public:
    // Leaves the sentence in the dynamic property Bunsho, from which the screen fills its note,
    // and returns 1. An empty argument list would give kind 0, since value(0) falls back to an
    // invalid QVariant.
    QVariant Disp(QWidget*, const QString&, const QVariantList& vArgs) override {
        kind = vArgs.value(0).toInt();
        setProperty("Bunsho", s("地価は緩やかに上昇"));
        return 1;
    }
    // Static because the factory makes the picker on the screen's demand and the test holds no
    // pointer to it.
    static inline int kind = 0;
};

// The screen opened by name on the price-series fixture, from a caller that hid itself.
class FrmJitenShuseiTest : public AppTest {
protected:
    // folder is built from app, which the base class has constructed by then. The names must be
    // registered before open, as the screen is created by name, and the card path is set to the
    // same Card folder that the fixture databases are given.
    FrmJitenShuseiTest() : folder(app.path(QStringLiteral("Case")), app.programFolder() + QStringLiteral("Card")) {
        RegisterProgramForms();
        SetCardMDBPath(app.programFolder() + QStringLiteral("Card"));
    }
    ~FrmJitenShuseiTest() override {
        unregisterForm(QStringLiteral("FrmBunsho"));
        // The pointer is null when a test has already closed and deleted the screen. This body
        // runs before the members are destroyed, so the screen is unloaded while its caller and
        // its databases still exist.
        if (form)
            UnloadFormEx(form);
        // No event loop runs here to carry out deleteLater, so the deferred deletions are
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FrmJitenShusei* open() {
        caller.hide();
        form = qobject_cast<FrmJitenShusei*>(CreateFormByName(QStringLiteral("FrmJitenShusei")));
        if (form)
            callDisp(form, &caller, folder.path());
        return form;
    }
    // Selects the area with that symbol in the list and presses 開く.
    void openArea(const QString& fugou) {
        auto* lvw = form->findChild<QTreeWidget*>(QStringLiteral("Lvw"));
        lvw->clearSelection();
        for (int i = 0; i < lvw->topLevelItemCount(); ++i)
            if (lvw->topLevelItem(i)->text(0) == fugou)
                lvw->topLevelItem(i)->setSelected(true);
        // Selecting rows from code is not a click, and the button starts disabled. click() does
        // nothing on a disabled button, hence the enabling by hand.
        button("CsCmdOpen")->setEnabled(true);
        button("CsCmdOpen")->click();
    }
    template <class T = QWidget>
    T* child(const char* name) {
        return form->findChild<T*>(QLatin1String(name));
    }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    double number(const char* name) { return child<QDoubleSpinBox>(name)->value(); }
    QString note(const char* name) { return child<QPlainTextEdit>(name)->toPlainText(); }
    GridModel& grid(int g) { return form->sheet()->grid(g); }
    QVariant stored(const char* column) {
        // A column name cannot be bound as a parameter, so it is put into the text. The row read
        // is that of area 1, even while another area is open.
        return folder.osmira().scalar(
            QStringLiteral("SELECT %1 FROM T_JYOKYO WHERE F_CODE = ?").arg(QLatin1String(column)), {folder.area1()});
    }
    qint64 storedRows() { return folder.count(QStringLiteral("T_JITENSHUSEICALC")); }

    PriceSeriesFolder folder;
    QWidget caller;
    // Turns null when the screen is deleted, which is how the tests see that a close went through.
    QPointer<FrmJitenShusei> form;
};

// Follows one edit from the price cell through the rate, the formula and the adopted rate to the
// database and back into a fresh screen. The checks before openArea pin the state without an area:
// right pane hidden, printing and opening disabled.
TEST_F(FrmJitenShuseiTest, PricesGiveRatesFormulaAndTotalAndTheSaveKeepsThem) {
    // Taken out before the screen is made, so that it finds no picker to offer.
    unregisterForm(QStringLiteral("FrmBunsho"));
    ASSERT_TRUE(open());
    EXPECT_EQ(form->windowTitle(), s("変動率の認定及び諸変動率の比較表:【") + folder.path() + s("】"));
    EXPECT_EQ(child<QTreeWidget>("Lvw")->topLevelItemCount(), 2);
    EXPECT_FALSE(button("CsCmdOpen")->isEnabled());
    EXPECT_FALSE(child("PanRightBody")->isVisible());
    EXPECT_FALSE(form->tools().isEnabled(QStringLiteral("ID_FILE_PRINT")));
    EXPECT_FALSE(form->tools().isEnabled(QStringLiteral("ID_FILE_PREVIEW")));
    EXPECT_FALSE(button("CsCmdBunshoYobidashi_0")->isEnabled()) << "no picker registered";

    openArea(QStringLiteral("1"));
    EXPECT_TRUE(child("PanRightBody")->isVisible());
    EXPECT_EQ(grid(0).MaxRows(), 4);
    EXPECT_EQ(number("ImNum_8"), 9.9) << "the stored rate until a price changes";
    EXPECT_EQ(note("ImTxt_19"), s("保存済み"));
    EXPECT_TRUE(child<QRadioButton>("OptSaiyo_0")->isChecked());
    EXPECT_TRUE(child<QLabel>("PanGuide")->text().startsWith(s("近隣地域：1『")));

    // The new price recalculates the total: 1.030 x 1.019 x 1.004 - 1 is 0.05376..., which is cut
    // to 0.053, that is 5.3 percent, where rounding would give 5.4.
    ASSERT_TRUE(grid(0).userSetCellText(3, 4, QStringLiteral("105000")));
    EXPECT_EQ(NzVal(grid(0).cellText(4, 4)), 1.9);
    EXPECT_EQ(number("ImNum_8"), 5.3);
    EXPECT_TRUE(note("ImTxt_19").endsWith(QStringLiteral("(1+0.030)X(1+0.019)X(1+0.004)-1 = 0.053")));
    EXPECT_EQ(number("ImNum_18"), 5.3) << "公示標準地 is adopted";
    EXPECT_EQ(number("ImNum_15"), 5.3);

    // The user's own rate of another source, a note, a tick and the adoption of 不動産鑑定士等.
    child<QDoubleSpinBox>("ImNum_10")->setValue(1.2);
    child<QPlainTextEdit>("ImTxt_2")->setPlainText(s("県内の住宅地は横ばい"));
    child<QCheckBox>("ChkJitenShuseiPrint_2")->setChecked(false);
    ASSERT_TRUE(grid(2).userSetCellText(5, 3, QStringLiteral("2")));
    EXPECT_EQ(number("ImNum_14"), 2.0);
    // Widget indexes count from 0 and the stored values from 1: OptSaiyo_2 is saved as F_SAIYO 3,
    // and the tick of ChkJitenShuseiPrint_2 goes to F_JITENSHUSEI_PRINT03.
    child<QRadioButton>("OptSaiyo_2")->click();
    EXPECT_EQ(number("ImNum_18"), 2.0);

    form->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_EQ(stored("F_HENDO_KOUJI").toDouble(), 5.3);
    EXPECT_EQ(stored("F_HENDO_SHI").toDouble(), 1.2);
    EXPECT_EQ(stored("F_MEMO_SHI").toString(), s("県内の住宅地は横ばい"));
    EXPECT_EQ(stored("F_JITENSHUSEI_PRINT03").toInt(), 0);
    EXPECT_EQ(stored("F_SAIYO").toInt(), 3);
    EXPECT_EQ(stored("F_HENDO_NINTEI").toDouble(), 2.0);
    // The rows of the three grids share one table, 11 in this case.
    EXPECT_EQ(storedRows(), 4 + 4 + 3);

    // Closing shows the caller again; reopened, the screen shows what was saved.
    UnloadFormEx(form);
    // The deletion is queued, so without this delivery the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(caller.isVisible());
    ASSERT_TRUE(open());
    openArea(QStringLiteral("1"));
    EXPECT_EQ(NzVal(grid(0).cellText(3, 4)), 105000);
    EXPECT_EQ(NzVal(grid(2).cellText(5, 3)), 2.0);
    EXPECT_TRUE(child<QRadioButton>("OptSaiyo_2")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("ChkJitenShuseiPrint_2")->isChecked());
}

// Tab in a note moves on to the next input, as from every memo box: no tab character is typed into
// what is stored and printed.
TEST_F(FrmJitenShuseiTest, TabLeavesEveryNote) {
    unregisterForm(QStringLiteral("FrmBunsho"));
    ASSERT_TRUE(open());
    openArea(QStringLiteral("1"));
    // A widget has the focus only while its window is active. In an inactive window hasFocus would
    // be false from the start and the check below would prove nothing.
    form->window()->show();
    form->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    const QList<QPlainTextEdit*> notes = form->findChildren<QPlainTextEdit*>();
    ASSERT_FALSE(notes.isEmpty());
    for (QPlainTextEdit* box : notes) {
        // Hidden boxes cannot take the focus, and read-only ones take no typing.
        if (box->isReadOnly() || !box->isVisible())
            continue;
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        const QString before = box->toPlainText();
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(box->toPlainText(), before);
    }
}

TEST_F(FrmJitenShuseiTest, TheOptionsRebuildThePeriodsAndOpeningAnotherAreaSavesFirst) {
    ASSERT_TRUE(open());
    openArea(QStringLiteral("1"));
    ASSERT_TRUE(grid(2).userSetCellText(5, 3, QStringLiteral("2")));
    // The order matters: the last-row option has to be tried while the rate 2 is still in the
    // grid, because the first-row option below clears it.
    child<QRadioButton>("OptLastRowKbn_0")->click();
    EXPECT_EQ(NzVal(grid(2).cellText(5, 3)), 2.0) << "最終行変動率 keeps the rates";
    child<QRadioButton>("OptFirstRowKbn_0")->click();
    EXPECT_EQ(grid(2).cellText(1, 1), QStringLiteral("20170910"));
    EXPECT_EQ(NzVal(grid(2).cellText(5, 3)), 0.0) << "開始行変動率 sets every rate back to 0";

    // No answer is queued, as no question is expected: the switch itself writes area 1, whose row
    // the next two lines read although area 2 is open by then.
    openArea(QStringLiteral("2"));
    EXPECT_EQ(stored("F_FIRSTROW_KBN").toInt(), 0);
    EXPECT_EQ(stored("F_LASTROW_KBN").toInt(), 0);
    EXPECT_EQ(form->sheet()->openCode(), folder.area2());
    EXPECT_EQ(grid(0).MaxRows() + grid(1).MaxRows() + grid(2).MaxRows(), 0) << "an area without comparables";
}

TEST_F(FrmJitenShuseiTest, TheListCommandsAndAnAreaGoneMeanwhile) {
    ASSERT_TRUE(open());
    auto* lvw = child<QTreeWidget>("Lvw");
    const auto trigger = [&](const char* id) { form->tools().action(QLatin1String(id))->trigger(); };
    trigger("ID_EDIT_SELECT");
    EXPECT_EQ(lvw->selectedItems().size(), 2);
    lvw->topLevelItem(0)->setSelected(false);
    // Inverts the selection: with row 0 taken out, area 2 alone is selected, so area 1 alone must
    // come back.
    trigger("ID_EDIT_SELECTAS");
    ASSERT_EQ(lvw->selectedItems().size(), 1);
    EXPECT_EQ(lvw->selectedItems().first()->text(0), QStringLiteral("1"));
    // Enabled by hand, so that the disabling checked below can be put down to the clear command.
    button("CsCmdOpen")->setEnabled(true);
    trigger("ID_EDIT_SELECTCLA");
    EXPECT_TRUE(lvw->selectedItems().isEmpty());
    EXPECT_FALSE(button("CsCmdOpen")->isEnabled());

    // An area deleted by another screen after the list was read: said so, nothing opened.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {folder.area2()});
    app.prompter().answer(vbOK);
    openArea(QStringLiteral("2"));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().back().text,
              s("読み込もうとした番号は\r\n移動または削除されているため存在しません。"));
    // Code 0 stands for no open area.
    EXPECT_EQ(form->sheet()->openCode(), 0);
    EXPECT_FALSE(child("PanRightBody")->isEnabled());
}

TEST_F(FrmJitenShuseiTest, StockSentencesGoByTheKindOfTheirCard) {
    // Registered before open, so that the picker buttons find it. The button's index plus 1 is the
    // kind: button 6 asks for kind 7, and the sentence of button 3 is stored under kind 4.
    registerForm(QStringLiteral("FrmBunsho"), [] { return static_cast<QWidget*>(new FakeBunsho); });
    ASSERT_TRUE(open());
    openArea(QStringLiteral("1"));
    child<QPlainTextEdit>("ImTxt_6")->setPlainText(s("書きかけ"));
    button("CsCmdBunshoYobidashi_6")->click();
    EXPECT_EQ(FakeBunsho::kind, 7) << "不動産鑑定士等";
    EXPECT_EQ(note("ImTxt_6"), s("地価は緩やかに上昇")) << "the whole text replaced";

    child<QPlainTextEdit>("ImTxt_3")->setPlainText(s("市街地価格指数は上昇  "));
    app.prompter().answer(vbYes);
    button("CsCmdBunshoToroku_3")->click();
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().back().text, s("文章を登録します。よろしいですか？"));
    // Read through a connection of its own to the card's master, where the sentence goes, not to
    // the case database.
    DatabasePtr master = Database::open(app.programFolder() + QStringLiteral("Card/Mst.MDB"));
    EXPECT_EQ(master->scalar(QStringLiteral("SELECT F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = 4")).toString(),
              s("市街地価格指数は上昇")) << "日本不動産研究所 is kind 4, stored without its trailing blanks";
    master->close();

    form->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_EQ(stored("F_MEMO_KANTEISHI").toString(), s("地価は緩やかに上昇"));
}

TEST_F(FrmJitenShuseiTest, AFailedSaveKeepsTheScreenOpenAndWritesNothing) {
    ASSERT_TRUE(open());
    openArea(QStringLiteral("1"));
    // Counted beforehand: a save that fails on one text must leave the calculation rows as they
    // were too.
    const qint64 rows = storedRows();
    ASSERT_TRUE(grid(0).userSetCellText(3, 4, QStringLiteral("105000")));
    child<QLineEdit>("ImTxt_16")->setText(QString(300, QLatin1Char('x')));
    // setText does not emit textEdited, the signal of typing, so it is sent by hand. The 300
    // characters are more than F_KOUJI_NO takes, which makes the write fail.
    emit child<QLineEdit>("ImTxt_16")->textEdited(QString(300, QLatin1Char('x')));
    // Said once, in the question of leaving; No stays.
    app.prompter().answer(vbNo);
    EXPECT_FALSE(closeAsTheUser(*form));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().back().text.startsWith(s("変更した内容を保存できませんでした。\r\nﾃﾞｰﾀの書き込みに失敗しました。")));
    EXPECT_EQ(storedRows(), rows);
    EXPECT_EQ(stored("F_HENDO_KOUJI").toDouble(), 9.9);

    // Opening another area is refused too: the area stays open.
    app.prompter().answer(vbOK);
    openArea(QStringLiteral("2"));
    EXPECT_EQ(form->sheet()->openCode(), folder.area1());

    // The signal alone is sent, while the box still holds the 300 characters. The short text read
    // back below shows that the saved value comes from the signal.
    emit child<QLineEdit>("ImTxt_16")->textEdited(s("千代田1-1"));
    EXPECT_TRUE(closeAsTheUser(*form));
    EXPECT_EQ(stored("F_KOUJI_NO").toString(), s("千代田1-1"));
}

TEST_F(FrmJitenShuseiTest, ADatabaseThatDoesNotOpenClosesTheScreenWritingNothing) {
    // The case database the screen opens, or the comparables database the calculator loads from,
    // gone, another program's, or found damaged when its folder was checked: said once, plainly,
    // naming the file, and the screen closes.
    struct Case {
        const char* file;
        DatabaseFault fault;
    };
    const Case cases[] = {
        {"Hikaku.MDB", DatabaseFault::Missing},      {"Osmira.MDB", DatabaseFault::Missing},
        {"Hikaku.MDB", DatabaseFault::Foreign},      {"Osmira.MDB", DatabaseFault::Foreign},
        {"Hikaku.MDB", DatabaseFault::NotedDamaged}, {"Osmira.MDB", DatabaseFault::NotedDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " " << int(c.fault));
        // The databases are closed before the file is replaced, and its bytes are kept to be put
        // back after the case.
        folder.close();
        const QString path = folder.file(QLatin1String(c.file));
        const QByteArray whole = readFile(path);
        ASSERT_NO_FATAL_FAILURE(makeFaulty(path, c.fault));
        app.prompter().clear();
        app.prompter().answer(vbOK);
        // Not asserted, because the screen is expected to close itself while it opens; the pointer
        // is checked after the queued deletion.
        open();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull());
        ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'\n').toStdString();
        EXPECT_TRUE(isPlainBoxNaming(app.prompter().boxes()[0], path, faultBoxEnding(c.fault)));
        writeFile(path, whole);
        // An empty answer means no fault, so what was noted about this file does not carry over
        // into the next case.
        EXPECT_EQ(CheckDatabaseFile(path), QString());
    }
}

}  // namespace
