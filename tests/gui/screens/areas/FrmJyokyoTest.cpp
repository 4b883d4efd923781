/*
 * Exercises the area registration screen over a case with two areas, the first with three parcels.
 * An area is selected in the list and opened into the pane, and its fields are changed through the
 * widgets or the number dialog. The save writes the area, its standard-land rows and its parcels,
 * which the tests read back from the Osmira database. Messages are answered beforehand through
 * app.prompter(), and dialogs by a runner set for a scope. Several tests change the database
 * behind the open screen, so the order of opening, changing and saving is part of what they check.
 */
#include "gui/screens/areas/FrmJyokyo.h"

#include "core/platform/db/Recordset.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MemoText.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/HubScreens.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/FigureLocales.h"
#include "support/FullDisk.h"
#include "support/HubRoot.h"
#include "support/KindPicker.h"
#include "support/MstFixtures.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "support/TestApp.h"
#include "support/UserClose.h"
#include "support/WholeNumberBoxes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTextCursor>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

class FrmJyokyoTest : public ScreenByNameTest<FrmJyokyo> {
protected:
    FrmJyokyoTest() {
        RegisterProgramForms();
        WriteDefaultCodeIni(QDir(app.programFolder()).filePath(QStringLiteral("Code.Ini")));
        // Areas 1 (residential) and 2 (upland field), the first with three parcels out of order.
        a1 = folder.addArea(1, 1, u("標準住宅地域"));
        a2 = folder.addArea(2, 8, u("畑地地域"));
        // The row numbers 3, 7 and 9 leave gaps, and the locations are an outdated one, one that
        // already equals its number and an empty one, so a save has both things to put right. The
        // first tuple fixes the element type for the braced ones after it.
        for (const auto& [gyo, fugou, shozai] : {std::tuple{3, "1-1", "旧所在"}, {7, "1-2", "1-2"}, {9, "1-3", ""}})
            folder.addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", a1}, {"F_GYO", gyo}, {"F_FUGOU", u(fugou)}, {"F_SHOZAI", u(shozai)}});
    }
    FrmJyokyo* open() {
        return openByName(QStringLiteral("FrmJyokyo"), folder.path());
    }
    template <class T>
    T* child(const char* name) {
        // A missing name or another widget class is recorded as a failure and gives null; the
        // expectation does not stop the test.
        T* w = screen->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Clears the old selection first, so the given codes are the whole selection. Each code must
    // still have an item in the list, even if its row is gone from the database.
    void select(std::initializer_list<qint32> codes) {
        screen->pane().list()->clearSelection();
        for (qint32 code : codes)
            screen->pane().item(code)->setSelected(true);
    }
    // Opens through the list selection as the user does. The screen may refuse and keep the area
    // it had, so tests that depend on the change check openCode().
    void openArea(qint32 code) {
        select({code});
        screen->openSelected();
    }
    // Reads the row from the database on each call, so it shows what is stored and not what the
    // screen holds. A row that is gone fails the test at ReadPrimary().
    QVariant column(qint32 code, const char* name) {
        ClsTOMJyokyo rec;
        rec.setCOLDATA(QStringLiteral("F_CODE"), code);
        EXPECT_TRUE(rec.ReadPrimary(folder.osmira()));
        return rec.COLDATA(QLatin1String(name));
    }
    QStringList texts() {
        QStringList t;
        for (const auto& box : app.prompter().boxes())
            t << box.text;
        return t;
    }
    // The number dialog answered as the user would: a number, a kind and a use, then OK.
    ModalRunner numberDialog(int number, const QString& kind, const QString& youto) {
        // Captured by value, because the runner is called after this function has returned and its
        // parameters are gone.
        return [=](QDialog& d) {
            d.findChild<QSpinBox*>(QStringLiteral("ImNum"))->setValue(number);
            auto* chiiki = d.findChild<QComboBox*>(QStringLiteral("CboChiiki"));
            // The kind is set before the use is looked up, so the use is searched for in the list
            // as the kind has left it.
            chiiki->setCurrentIndex(chiiki->findText(kind));
            auto* use = d.findChild<QComboBox*>(QStringLiteral("CboYouto"));
            use->setCurrentIndex(use->findText(youto));
            d.findChild<QPushButton*>(QStringLiteral("CsCmdOK"))->click();
            // The click on OK has already set the dialog's result, which is passed on as the
            // outcome of the run.
            return d.result();
        };
    }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    qint32 a1 = 0, a2 = 0;
};

TEST_F(FrmJyokyoTest, OpensAnAreaAndItsSaveKeepsEveryFieldAndRenumbersTheParcels) {
    // Gives the fields values that are neither empty nor 0, because the check after the save
    // treats both as lost. The frontage text is deliberately not what its parts would compose, so
    // a recomposition during loading would show.
    folder.osmira().execute(
        QStringLiteral("UPDATE T_JYOKYO SET F_JYOKYO_KBN = 'A-1', F_TOCHI_SYURUI = '住宅地', F_TOKUCHO = ?, "
                       "F_HYOJUN_SHOZAI = ?, F_KOUBO_CHIMOKU = '宅地', F_KEIJYOU = '長方形', F_CHISEKI = 165.5, "
                       "F_CHISEKI_CHECK = 1, F_SETUMEN_DOURO = ?, F_SETUMEN_HOUI = '南', F_SETUMEN_FUKUIN = 6, "
                       "F_SETUMEN_FUKUIN_YAKU = 1, F_SETUMEN_HOSOU = '舗装', F_SETUMEN_SYURUI = '市道', "
                       "F_HYOJUN_SHOYU = '山田', F_RUIKEI = '更地', F_KOTEI = 80000, F_BIKO = '手書き' WHERE F_CODE = ?"),
        {u("閑静な住宅地"), u("北区1-1"), u("手で直した接面道路"), a1});
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), u("近隣地域登録:【") + folder.path() + u("】"));
    openArea(a1);
    ASSERT_EQ(screen->openCode(), a1);
    EXPECT_EQ(child<QLabel>("PanGuide")->text(), u("近隣地域：1"));
    EXPECT_EQ(child<QComboBox>("CboChiiki")->currentText(), u("住宅地域"));
    // The kind cannot be changed in the pane; the number dialog does that.
    EXPECT_FALSE(child<QComboBox>("CboChiiki")->isEnabled());
    EXPECT_EQ(child<QComboBox>("CboYouto")->currentText(), u("標準住宅地域"));
    EXPECT_EQ(child<QDoubleSpinBox>("ImNumChiseki")->text(), u("165.50"));
    EXPECT_EQ(child<QPlainTextEdit>("ImTxtSetumenDouro")->toPlainText(), u("手で直した接面道路"))
        << "loading composes nothing";
    EXPECT_EQ(screen->parcels().size(), 3);

    // Taken before the save, so the record read back can be compared with what the screen held and
    // not with what the save may have left in it.
    const JyokyoEntry before = screen->entry();
    ASSERT_TRUE(screen->SaveJyokyo());
    for (const char* name : {"F_JYOKYO_KBN", "F_TOCHI_SYURUI", "F_TOKUCHO", "F_HYOJUN_SHOZAI", "F_KOUBO_CHIMOKU",
                             "F_KEIJYOU", "F_CHISEKI", "F_CHISEKI_CHECK", "F_SETUMEN_DOURO", "F_SETUMEN_HOUI",
                             "F_SETUMEN_FUKUIN", "F_SETUMEN_FUKUIN_YAKU", "F_SETUMEN_HOSOU", "F_SETUMEN_SYURUI",
                             "F_HYOJUN_SHOYU", "F_RUIKEI", "F_KOTEI", "F_BIKO", "F_CHIIKI_KBN", "F_YOUTO_NAME"})
        EXPECT_FALSE(column(a1, name).toString().isEmpty() || column(a1, name).toString() == u("0")) << name;
    EXPECT_EQ(column(a1, "F_CHISEKI").toDouble(), 165.5);
    EXPECT_EQ(column(a1, "F_SETUMEN_DOURO").toString(), u("手で直した接面道路"));
    {
        ClsTOMJyokyo rec;
        rec.setCOLDATA(QStringLiteral("F_CODE"), a1);
        ASSERT_TRUE(rec.ReadPrimary(folder.osmira()));
        const JyokyoEntry after = JyokyoEntryFromRecord(rec);
        EXPECT_EQ(after.tokucho, before.tokucho);
        EXPECT_EQ(after.setumenDouro, before.setumenDouro);
        EXPECT_EQ(after.hyojunShoyu, before.hyojunShoyu);
    }
    // Saving also writes the standard land's rows under the area's code; they are counted by
    // parent.
    EXPECT_EQ(folder.count(QStringLiteral("T_JYOKYO_HYOJUN"), QStringLiteral("F_PARENT_CODE = ?"), {a1}), 3);

    // The parcels hold 1, 2, 3 in their order, each located at its number.
    auto rs = folder.osmira().openSnapshot(
        QStringLiteral("SELECT F_GYO, F_FUGOU, F_SHOZAI FROM T_TAISHO WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO"), {a1});
    QStringList parcels;
    for (; !rs->eof(); rs->moveNext())
        parcels << rs->value(0).toString() + ":" + rs->value(1).toString() + ":" + rs->value(2).toString();
    // Rows 3, 7 and 9 have become 1, 2 and 3 in the same order, and the location equals the number
    // in all three: 旧所在 is replaced and the empty one filled.
    EXPECT_EQ(parcels, (QStringList{u("1:1-1:1-1"), u("2:1-2:1-2"), u("3:1-3:1-3")}));

    // The list item shows what was saved.
    EXPECT_EQ(screen->pane().item(a1)->text(2), u("A-1"));
    EXPECT_EQ(screen->pane().item(a1)->text(3), u("住宅地域"));
}

// Left as it was opened, the screen still stores what it fills in by itself: each parcel located
// at its number, as the parcel sheets print it, without a word to the user.
TEST_F(FrmJyokyoTest, LeftUnchangedItStillStoresEachParcelLocatedAtItsNumber) {
    ASSERT_TRUE(open());
    openArea(a1);
    ASSERT_EQ(screen->openCode(), a1);
    // Nothing was edited, so this shows that the close stores the filled-in locations by itself
    // and asks nothing.
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << texts().join(u'|').toStdString();
    auto rs = folder.osmira().openSnapshot(
        QStringLiteral("SELECT F_FUGOU, F_SHOZAI FROM T_TAISHO WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO"), {a1});
    QStringList parcels;
    for (; !rs->eof(); rs->moveNext())
        parcels << rs->value(0).toString() + ":" + rs->value(1).toString();
    EXPECT_EQ(parcels, (QStringList{u("1-1:1-1"), u("1-2:1-2"), u("1-3:1-3")}));
}

// Every number box shows its figure as its format writes it, under the program's locale as under
// the C locale: 地積 to two decimals with its thousands separators, 幅員 as a plain figure, the tax
// values with their separators.
TEST_F(FrmJyokyoTest, EveryNumberBoxShowsItsFigureAsItsFormatWritesItUnderEveryLocale) {
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = 1234, F_CHISEKI = 12345.5, "
                                           "F_CHISEKI_CHECK = 1, F_SETUMEN_FUKUIN = 1234.5, F_KOTEI = 80000, "
                                           "F_SOZOKU = 1234567 WHERE F_CODE = ?"),
                            {a1});
    // The separators depend on the box and not on the size of the figure: 1234 and 1234.5 stay
    // plain, while 12345.5 becomes 12,345.50 and 80000 becomes 80,000.
    const QMap<QString, QString> expected = {{"ImNumHyojunFugou", "1234"}, {"ImNumChiseki", "12,345.50"},
                                             {"ImNumFukuin", "1234.5"},     {"ImNumKotei", "80,000"},
                                             {"ImNumSozoku", "1,234,567"}};
    // The helper is given one function to open the screen and one to close it, because the figures
    // have to be formatted afresh under the locale in force.
    expectFiguresUnderEveryLocale(
        expected,
        [&]() -> QWidget* {
            // Null tells the helper that the screen did not open; going on to openArea() would use
            // a screen that is not there.
            if (!open())
                return nullptr;
            openArea(a1);
            return screen.data();
        },
        [&] {
            UnloadFormEx(screen);
            deleteUnloaded();
        });
}

TEST_F(FrmJyokyoTest, TheFrontageTextFollowsPicksAndTheAreaCheckSetsTheFormat) {
    ASSERT_TRUE(open());
    openArea(a2);
    // setCurrentIndex() alone does not emit activated(), the signal QComboBox keeps for a user's
    // choice, so it is sent by hand.
    auto pick = [&](const char* name, const QString& text) {
        auto* box = child<QComboBox>(name);
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
    };
    auto* fukuin = child<QDoubleSpinBox>("ImNumFukuin");
    fukuin->setValue(6);
    child<QCheckBox>("ChkYaku")->click();
    // The text is typed in and activated() then sent with index 0. The composed text has 舗装, so it
    // is taken from the box's text and not looked up by the index.
    child<QComboBox>("CboHosou")->setEditText(u("舗装"));
    emit child<QComboBox>("CboHosou")->activated(0);
    pick("CboHoui", u("南"));
    pick("CboSyurui", u("市道"));
    // The lines are joined with CRLF in the entry, and the pavement and the road kind share the
    // last one. The check turns 幅員6ｍ into 幅員約6ｍ.
    EXPECT_EQ(screen->entry().setumenDouro, u("南接面\r\n幅員約6ｍ\r\n舗装市道"));

    // Typing into a combo does not recompose; the remark does.
    child<QComboBox>("CboHoui")->setEditText(u("北"));
    EXPECT_TRUE(screen->entry().setumenDouro.startsWith(u("南接面")));
    child<QLineEdit>("ImTxtEtc")->setText(u("角地"));
    EXPECT_EQ(screen->entry().setumenDouro, u("北接面\r\n幅員約6ｍ\r\n舗装市道\r\n角地"));

    // Enter walks the fields in their order; a memo keeps its Enter.
    auto* kbn = child<QLineEdit>("ImTxtJyokyoKbn");
    kbn->setFocus();
    QTest::keyClick(kbn, Qt::Key_Return);
    auto* tochi = child<QComboBox>("CboTochiSyurui");
    // An editable combo box may have the focus on itself or on its line edit, so both count. The
    // screen's own focusWidget() is asked, which does not need the window to be active.
    EXPECT_TRUE(screen->focusWidget() == tochi || screen->focusWidget() == tochi->lineEdit());
    auto* keijyou = child<QComboBox>("CboKeijyou");
    keijyou->setFocus();
    QTest::keyClick(keijyou, Qt::Key_Return);
    EXPECT_EQ(screen->focusWidget(), child<QDoubleSpinBox>("ImNumChiseki"));

    auto* chiseki = child<QDoubleSpinBox>("ImNumChiseki");
    child<QCheckBox>("ChkChiseki")->setChecked(true);
    chiseki->setValue(1234.56);
    EXPECT_EQ(chiseki->text(), u("1,234.56"));
    // Clearing the check cuts the value itself and not just its display: 1234.56 becomes 1234,
    // where rounding would give 1235.
    child<QCheckBox>("ChkChiseki")->setChecked(false);
    EXPECT_EQ(chiseki->value(), 1234.0);
    EXPECT_EQ(chiseki->text(), u("1,234"));

    // Kind 8: the standard land's 地積 row in ares.
    child<QCheckBox>("ChkChiseki")->setChecked(true);
    // Set again with the check on, since the decimals were lost above. 1234.56 ㎡ are 12.3456 ares,
    // and the row must hold 12.34: cut to two decimals, as 12.35 would be the rounded figure.
    chiseki->setValue(1234.56);
    ASSERT_TRUE(screen->SaveJyokyo());
    auto rs = folder.osmira().openSnapshot(
        QStringLiteral("SELECT F_DATA FROM T_JYOKYO_HYOJUN WHERE F_PARENT_CODE = ? AND F_KOMOKU_NAME = '地積'"), {a2});
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toString(), u("12.34"));
    EXPECT_EQ(column(a2, "F_SETUMEN_DOURO").toString(), u("北接面\r\n幅員約6ｍ\r\n舗装市道\r\n角地"));
}

TEST_F(FrmJyokyoTest, AnAreaDeletedMeanwhileLeavesTheOpenOneAndACollisionRefusesTheSave) {
    ASSERT_TRUE(open());
    openArea(a1);
    // Deleted behind the screen's back. The list still has the item, so it can be selected, and it
    // is the opening that finds the row gone and leaves a1 open.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {a2});
    app.prompter().answer(vbOK);
    openArea(a2);
    EXPECT_EQ(texts(), QStringList{u("読み込もうとした近隣地域は\r\n移動または削除されているため存在しません。")});
    EXPECT_EQ(screen->openCode(), a1);

    // Another area under the same number (written elsewhere): every save of this one is refused.
    const qint32 twin = folder.addArea(1);
    app.prompter().clear();
    app.prompter().answer(vbOK);
    EXPECT_FALSE(screen->SaveJyokyo());
    EXPECT_EQ(texts(), QStringList{u("既に同じ符号が登録されています。")});
    EXPECT_TRUE(screen->pane().item(a1)->text(2).isEmpty()) << "nothing written";
    // Removed again, because the clash would go on refusing saves of the open area.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {twin});

    // A use changed away from the loaded one asks; No selects the loaded use again.
    auto* youto = child<QComboBox>("CboYouto");
    app.prompter().clear();
    // The question comes up inside setCurrentIndex(), so the answer is queued first. No brings the
    // loaded use back into the box, and the Yes further down lets the same change stand.
    app.prompter().answer(vbNo);
    youto->setCurrentIndex(youto->findText(u("混在住宅地域")));
    EXPECT_EQ(texts(), QStringList{u("用途名を「混在住宅地域」へ変更して、\r\n本当によろしいですか？\r\n\r\n")});
    // The second button is the default, so pressing Enter without reading does not change the use.
    EXPECT_EQ(app.prompter().boxes()[0].defaultButton, 2);
    EXPECT_EQ(youto->currentText(), u("標準住宅地域"));
    app.prompter().answer(vbYes);
    youto->setCurrentIndex(youto->findText(u("混在住宅地域")));
    EXPECT_EQ(youto->currentText(), u("混在住宅地域"));
}

// 980 characters pasted into 所在地 (a column of 255) are refused whole, naming the box, which
// keeps its text; the save and the return to the menu then go through. A one-line box refuses a
// paste past its column alike.
TEST_F(FrmJyokyoTest, ABoxTakesAtMostItsColumnsLengthTypedOrPasted) {
    ASSERT_TRUE(open());
    openArea(a1);
    auto* shozai = child<QPlainTextEdit>("ImTxtShozai");
    setMemoText(shozai, u("北区1-1"));
    shozai->setFocus();
    // The cursor stands at the end, so an accepted paste is added to the text and does not go in
    // front of it.
    shozai->moveCursor(QTextCursor::End);
    struct Case {
        QWidget* box;
        QString pasted;
        QString kept;
        QString message;  // empty: taken
    };
    auto* kbn = child<QLineEdit>("ImTxtJyokyoKbn");
    kbn->setText(u("A-1"));
    // The second case meets the limit exactly: the five characters of 北区1-1 and 250 more make 255.
    // It needs the text the first case has left, so the refused paste must have changed nothing
    // and the order of the cases matters.
    const Case cases[] = {
        {shozai, QString(980, QChar(0x3042)), u("北区1-1"), u("「所在地」は255文字以内で入力してください。")},
        {shozai, QString(250, QLatin1Char('x')), u("北区1-1") + QString(250, QLatin1Char('x')), QString()},
        {kbn, QString(300, QLatin1Char('B')), u("A-1"), u("「同一状況地域の区分」は255文字以内で入力してください。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        app.prompter().clear();
        // An answer is queued only where a refusal is expected; the list of texts at the end of
        // the round shows whether a box came up.
        if (!c.message.isEmpty())
            app.prompter().answer(vbOK);
        QApplication::clipboard()->setText(c.pasted);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(c.box))
            memo->paste();
        else
            static_cast<QLineEdit*>(c.box)->paste();
        // Lets whatever the paste has posted run before the text and the messages are read.
        QCoreApplication::processEvents();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(c.box))
            EXPECT_EQ(memoText(memo), c.kept);
        else
            EXPECT_EQ(static_cast<QLineEdit*>(c.box)->text(), c.kept);
        EXPECT_EQ(texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    app.prompter().clear();
    // With the over-long pastes refused, the save has nothing left to object to, and the full 255
    // characters reach the column.
    EXPECT_TRUE(screen->SaveJyokyo());
    EXPECT_EQ(CStr(column(a1, "F_HYOJUN_SHOZAI")), u("北区1-1") + QString(250, QLatin1Char('x')));
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(FrmJyokyoTest, CreatesThroughTheDialogAndOpensTheNewArea) {
    ASSERT_TRUE(open());
    openArea(a1);
    {
        ModalRunnerScope scope([](QDialog& d) {
            // The proposed number: the largest + 1.
            EXPECT_EQ(d.findChild<QSpinBox*>(QStringLiteral("ImNum"))->value(), 3);
            // Returned without a click on OK: the dialog counts as cancelled, and the count below
            // must stay at two.
            return 2;
        });
        // The dialog runs inside this click, so the runner must be in place before it.
        child<QPushButton>("CsCmdNew")->click();
    }
    EXPECT_EQ(folder.count(QStringLiteral("T_JYOKYO")), 2) << "cancel writes nothing";

    ModalRunnerScope scope(numberDialog(3, u("商業地域"), u("近隣商業地域")));
    child<QPushButton>("CsCmdNew")->click();
    ASSERT_EQ(folder.count(QStringLiteral("T_JYOKYO")), 3);
    // The screen opens the new area by itself, so its code is taken from there and then compared
    // with a1 to make sure that the pane has moved on.
    const qint32 created = screen->openCode();
    ASSERT_NE(created, a1);
    EXPECT_EQ(column(created, "F_FUGOU").toInt(), 3);
    // The standard land's number starts out equal to the area's.
    EXPECT_EQ(column(created, "F_HYOJUN_FUGOU").toInt(), 3);
    EXPECT_EQ(folder.count(QStringLiteral("T_JYOKYO_HYOJUN"), QStringLiteral("F_PARENT_CODE = ?"), {created}), 8);
    EXPECT_EQ(child<QComboBox>("CboYouto")->currentText(), u("近隣商業地域"));
    EXPECT_EQ(child<QLabel>("PanGuide")->text(), u("近隣地域：3"));
    // The selection has moved with the opening, so an action on the selected area now concerns the
    // new one.
    EXPECT_EQ(screen->pane().selectedCodes(), QList<qint32>{created});
    EXPECT_EQ(screen->pane().item(created)->text(0), u("3"));
}

TEST_F(FrmJyokyoTest, RenumbersAnAreaAndOpensItAsTheDialogLeftIt) {
    ASSERT_TRUE(open());
    openArea(a1);
    // An edit not yet saved. Renumbering another area leaves this one, so the edit has to be
    // stored on the way.
    child<QLineEdit>("ImTxtJyokyoKbn")->setText(u("A-9"));

    // Another area: the open one is saved first, then the renumbered one opens.
    select({a2});
    {
        ModalRunnerScope scope(numberDialog(5, u("住宅地域"), u("優良住宅地域")));
        click("ID_EDIT_RENAME");
    }
    EXPECT_EQ(column(a1, "F_JYOKYO_KBN").toString(), u("A-9"));
    EXPECT_EQ(column(a2, "F_FUGOU").toInt(), 5);
    EXPECT_EQ(column(a2, "F_HYOJUN_FUGOU").toInt(), 5);
    // The area was created with kind 8. The dialog, unlike the pane, can change the kind, and 住宅地域
    // is stored as 1.
    EXPECT_EQ(column(a2, "F_CHIIKI_KBN").toInt(), 1);
    EXPECT_EQ(screen->openCode(), a2);
    EXPECT_EQ(child<QSpinBox>("ImNumHyojunFugou")->value(), 5);
    EXPECT_EQ(child<QComboBox>("CboYouto")->currentText(), u("優良住宅地域"));
    EXPECT_EQ(screen->pane().item(a2)->text(0), u("5"));
    EXPECT_EQ(screen->pane().item(a2)->text(4), u("優良住宅地域"));

    // The open area itself: its later saves keep the new number, kind and use.
    select({a2});
    {
        ModalRunnerScope scope(numberDialog(6, u("工業地域"), u("大工場地域")));
        click("ID_EDIT_RENAME");
    }
    // The row was changed by the dialog while its area was open. A screen still holding the old
    // values would write 5, kind 1 and 優良住宅地域 back with this save.
    ASSERT_TRUE(screen->SaveJyokyo());
    EXPECT_EQ(column(a2, "F_FUGOU").toInt(), 6);
    EXPECT_EQ(column(a2, "F_CHIIKI_KBN").toInt(), 4);
    EXPECT_EQ(column(a2, "F_YOUTO_NAME").toString(), u("大工場地域"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmJyokyoTest, DeletesTheSelectedAreasAndClosesThePane) {
    const qint32 a3 = folder.addArea(3, 1, u("混在住宅地域"));
    ASSERT_TRUE(open());
    app.prompter().answer(vbOK);
    // Nothing is selected yet, so the action ends with a message and no question; one answer is
    // enough.
    click("ID_EDIT_CUT");
    EXPECT_EQ(texts(), QStringList{u("削除対象が選択されてません。")});

    // Another area than the open one: the open one is saved first; No deletes nothing.
    openArea(a1);
    child<QLineEdit>("ImTxtJyokyoKbn")->setText(u("B-1"));
    select({a3});
    app.prompter().clear();
    // The open area is saved before the question is asked: its B-1 is stored even though No then
    // deletes nothing.
    app.prompter().answer(vbNo);
    click("ID_EDIT_CUT");
    EXPECT_EQ(column(a1, "F_JYOKYO_KBN").toString(), u("B-1"));
    EXPECT_EQ(folder.count(QStringLiteral("T_JYOKYO")), 3);

    // The open area with another: no save, both gone, the pane closed.
    child<QLineEdit>("ImTxtJyokyoKbn")->setText(u("not saved"));
    select({a1, a2});
    app.prompter().clear();
    app.prompter().answer(vbYes);
    // Two answers in the order of the boxes: Yes to the question, then OK to the report of how
    // many were deleted.
    app.prompter().answer(vbOK);
    click("ID_EDIT_CUT");
    EXPECT_EQ(texts(), (QStringList{u("選択された2件の近隣地域の符号を削除します。\r\nよろしいですか？"),
                                    u("2件のﾃﾞｰﾀを削除しました。")}));
    EXPECT_EQ(app.prompter().boxes()[0].defaultButton, 2);
    EXPECT_EQ(folder.count(QStringLiteral("T_JYOKYO")), 1);
    // The parcels of the deleted area went with it; a1 was the only one that had some.
    EXPECT_EQ(folder.count(QStringLiteral("T_TAISHO")), 0);
    EXPECT_EQ(screen->pane().count(), 1);
    // The pane is left without an area, and with nothing selected the open button is disabled.
    EXPECT_TRUE(screen->openKey().isEmpty());
    EXPECT_FALSE(child<QPushButton>("CsCmdOpen")->isEnabled());
}

// The screen opens its files after the disk is there, and writes through them.
class FrmJyokyoFullDiskTest : public FrmJyokyoTest {
protected:
    // Built after the base fixture, whose constructor has by then written the case files, and
    // destroyed before it.
    FullDisk disk;
};

// Areas that cannot be deleted on a full disk stay, and the box says so as a warning, with why.
TEST_F(FrmJyokyoFullDiskTest, ADeleteThatFailsIsToldAsAFailure) {
    ASSERT_TRUE(open());
    openArea(a1);
    select({a1, a2});
    app.prompter().clear();
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    // The disk fills up just before the delete and has room again right after it, so the opening
    // before and the checks after are not disturbed.
    disk.full(QStringLiteral("Osmira"));
    click("ID_EDIT_CUT");
    disk.room();
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    const auto& box = app.prompter().boxes()[1];
    // The path in the middle of the message depends on where the test runs, so only its beginning
    // and its end are compared.
    EXPECT_TRUE(box.text.startsWith(u("2件のﾃﾞｰﾀを削除できませんでした。\r\nディスクの空き容量が不足しているため、'")) &&
                box.text.endsWith(u("Osmira.MDB' に書き込めません。")))
        << box.text.toStdString();
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    // Both areas are still in the database and in the list, so the list must not drop items on the
    // strength of the Yes alone.
    EXPECT_EQ(folder.count(QStringLiteral("T_JYOKYO")), 2);
    EXPECT_EQ(screen->pane().count(), 2);
}

TEST_F(FrmJyokyoTest, AStockSentenceRegisteredTwiceIsStoredOnce) {
    const QString card = app.path(QStringLiteral("Card"));
    SetCardMDBPath(card);
    makeMstDatabase(card)->close();
    // Without a picker form the call button is disabled, but registering a sentence does not need
    // one and must still work.
    unregisterForm(QStringLiteral("FrmBunsho"));
    ASSERT_TRUE(open());
    openArea(a1);
    EXPECT_FALSE(child<QPushButton>("CsCmdBunshoCall")->isEnabled()) << "no picker in the program";
    // The two trailing spaces must not be stored: the row read back is compared with the bare
    // text.
    child<QPlainTextEdit>("ImTxtSaiyoukoHantei")->setPlainText(u("戸建住宅地  "));
    for (int i = 0; i < 2; ++i) {
        app.prompter().answer(vbYes);
        // The second button of the row: 最有効使用の判定.
        screen->findChildren<QPushButton*>(QStringLiteral("CsCmdBunshoReg"))[1]->click();
    }
    DatabasePtr master = Database::open(card + QStringLiteral("/Mst.MDB"));
    auto rs = master->openSnapshot(QStringLiteral("SELECT F_DATA_KBN, F_BUNSHO FROM T_BUNSHO"));
    QStringList rows;
    for (; !rs->eof(); rs->moveNext())
        rows << rs->value(0).toString() + ":" + rs->value(1).toString();
    EXPECT_EQ(rows, QStringList{u("19:戸建住宅地")});
}

TEST_F(FrmJyokyoTest, EachCallButtonReplacesItsFieldWithASentenceOfItsKind) {
    registerForm(QStringLiteral("FrmBunsho"), [] { return static_cast<QWidget*>(new KindPicker); });
    // Runs even when an ASSERT ends the test early, so the picker does not stay registered for
    // later tests.
    const auto unregister = qScopeGuard([] { unregisterForm(QStringLiteral("FrmBunsho")); });
    ASSERT_TRUE(open());
    openArea(a1);
    const QList<QPushButton*> calls = screen->findChildren<QPushButton*>(QStringLiteral("CsCmdBunshoCall"));
    ASSERT_EQ(calls.size(), 3);
    for (QPushButton* call : calls) {
        EXPECT_TRUE(call->isEnabled());
        call->click();
    }
    deleteUnloaded();
    const JyokyoEntry e = screen->entry();
    // The picker returns the kind it was asked for, so the three texts show both that a button
    // passes its own kind and that the sentence lands in its own field: 10, 19 and 20.
    EXPECT_EQ((QStringList{e.tokucho, e.saiyoukoHantei, e.kinrinHani}),
              (QStringList{u("sentence 10"), u("sentence 19"), u("sentence 20")}));
}

TEST_F(FrmJyokyoTest, Form1IsWrittenThroughTheReportAfterTheSave) {
    {
        ASSERT_TRUE(open());
        EXPECT_FALSE(screen->tools().isEnabled(QStringLiteral("ID_FILE_EXCEL"))) << "no report layer";
        // The report is set after this first screen has gone, and a new one is opened then, so
        // both states of the entry are checked on a freshly opened screen.
        UnloadFormEx(screen);
        deleteUnloaded();
    }
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    ASSERT_TRUE(open());
    ASSERT_TRUE(screen->tools().isEnabled(QStringLiteral("ID_FILE_EXCEL")));
    openArea(a1);
    child<QLineEdit>("ImTxtJyokyoKbn")->setText(u("C-1"));
    click("ID_FILE_EXCEL");
    // Typed just before the form was asked for and not saved by hand, so the writing of the form
    // must have saved it first.
    EXPECT_EQ(column(a1, "F_JYOKYO_KBN").toString(), u("C-1"));
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls.mid(0, 3), (QStringList{u("DBOsmira open"), u("DBPath ") + folder.path(), u("Print01 3")}));
    // The file name goes on after this prefix with a part that is not fixed, so just the beginning
    // is compared.
    EXPECT_TRUE(calls[3].startsWith(u("Print_exec 3 ") + folder.path() + u("/様式第１号_"))) << calls[3].toStdString();
}

TEST_F(FrmJyokyoTest, AComparisonTableStoreThatDoesNotOpenIsReportedAndTheAreasStayAtHand) {
    // The database files are closed first so that the comparison-table store can be removed while
    // the screen is not yet open.
    folder.close();
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Hijun.MDB"))));
    app.prompter().answer(vbOK);
    // One message is expected, and the screen must stay: the areas are in another database and can
    // still be listed.
    ASSERT_TRUE(open());
    EXPECT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->pane().count(), 2);
}

TEST_F(FrmJyokyoTest, TheHubOpensTheScreenAndIsShownAgainOnClose) {
    const QString root = app.path(QStringLiteral("Dat"));
    makeHubRoot(root);
    CaseFolder other(root + QStringLiteral("/道路改良"));
    other.addTitle(u("令和"), 6, 4, 1);
    other.addArea(1);
    other.addHijunMain(u("六次改訂"));
    // The case is complete and closed before the hub lists it, so the screen opens the files
    // itself.
    other.close();
    MDIFormMain frame;
    frame.show();
    auto* hub = new FrmFileSelect;
    showHubCase(*hub, other.path());
    FrmJyokyo* opened = clickHubEntry<FrmJyokyo>(*hub, 3);
    deleteUnloaded();
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(hub->isVisible());
    EXPECT_EQ(opened->pane().count(), 1);
    // Closing goes through the toolbar, after which the hub, hidden while the screen was open,
    // must be visible again.
    opened->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    deleteUnloaded();
    EXPECT_TRUE(hub->isVisible());
}

// 標準地の番号 and the area's other whole-number boxes take a point typed in them as a point,
// rounding it when the box is left.
TEST_F(FrmJyokyoTest, APointTypedInAWholeNumberBoxIsRoundedWhenTheBoxIsLeft) {
    ASSERT_TRUE(open());
    openArea(a1);
    expectEveryWholeBoxTakesOnlyAFigure(screen, app.prompter(), 1);
}

}  // namespace
