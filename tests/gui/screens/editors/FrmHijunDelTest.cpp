/*
 * Tests the dialog that deletes comparison tables from a Hijun.MDB file. The fixture fills the
 * file with four tables, and disp opens the dialog on it by form name, passes its tree to a lambda
 * acting as the user and checks that the dialog is hidden afterwards. The tests tick rows, queue
 * answers for the message boxes and press a button, then compare the box texts and the tables left
 * in the file. They cover sorted lists, a table the database refuses to delete, the shorter list
 * for the card folder, and a file of another program.
 */
#include "gui/screens/editors/FrmHijunDel.h"

#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/HijunFixture.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A case folder's Hijun.MDB: "七次改訂" of region kind 1 as a general table, as the table of
// neighbourhood area 3 and as that of similar area "R-1" (one use each), and "八次改訂".
class FrmHijunDelTest : public test::AppTest {
protected:
    FrmHijunDelTest() {
        RegisterProgramForms();
        // The three tables share a name and a region but differ in use and area, so a deletion by
        // name alone would take too many and show up in tablesLeft.
        test::HijunFixture seven(hijun.db(), u("七次改訂"));
        seven.addTables(1, GetYoutoName(1, 1));
        seven.addTables(1, GetYoutoName(1, 2), 1, 3);
        seven.addTables(1, GetYoutoName(1, 3), 2, 0, QStringLiteral("R-1"));
        // A second name with the same region and use as the first table; it must survive when a
        // table of the other name is deleted, and the reverse.
        test::HijunFixture(hijun.db(), u("八次改訂")).addTables(1, GetYoutoName(1, 1));
    }
    ~FrmHijunDelTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the dialog by name on the file as the comparison-table editor does; the runner acts
    // as the user.
    void disp(const std::function<void(QDialog&, QTreeWidget&)>& user) {
        // Set by the runner and checked at the end. Without it a dialog that did not open would
        // skip the expectations inside the lambda and the test would still pass.
        bool ran = false;
        ModalRunnerScope scope([&](QDialog& d) {
            d.show();
            ran = true;
            user(d, *d.findChild<QTreeWidget*>(QStringLiteral("Lvw")));
            EXPECT_TRUE(d.isHidden()) << "the dialog is hidden when Disp returns";
            return 0;
        });
        QWidget* dlg = CreateFormByName(QStringLiteral("FrmHijunDel"));
        // The dialog answers no value, so success and cancelling can be told apart just by the
        // boxes and the file.
        EXPECT_FALSE(callDisp(dlg, nullptr, hijun.db().name()).isValid());
        UnloadFormEx(dlg);
        // Qt drops the events still posted to an object when it is destroyed, so a deferred
        // deletion left by the unloading does not run a second time.
        delete dlg;
        EXPECT_TRUE(ran);
    }

    static QStringList headers(const QTreeWidget& lvw) {
        QStringList out;
        for (int i = 0; i < lvw.columnCount(); ++i)
            out << lvw.headerItem()->text(i);
        return out;
    }
    // Joins the cells of a row with a bar so that empty cells stay visible: a general table has
    // neither area kind nor symbol and reads 七次改訂||| before its region and use.
    static QStringList rows(const QTreeWidget& lvw) {
        QStringList out;
        for (int i = 0; i < lvw.topLevelItemCount(); ++i) {
            QStringList cells;
            for (int col = 0; col < lvw.columnCount(); ++col)
                cells << lvw.topLevelItem(i)->text(col);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    static QList<bool> ticks(const QTreeWidget& lvw) {
        QList<bool> out;
        for (int i = 0; i < lvw.topLevelItemCount(); ++i)
            out << (lvw.topLevelItem(i)->checkState(0) == Qt::Checked);
        return out;
    }
    static void click(QDialog& d, const char* name) { d.findChild<QPushButton*>(QLatin1String(name))->click(); }
    // "name use area-kind symbol" of each table left.
    QStringList tablesLeft() {
        // DISTINCT gives one line per combination of name, use and F_JR_KBN, however many records
        // share it. The last number is 0 for a general table, 1 for a neighbourhood area and 2 for
        // a similar area.
        RecordsetPtr rs = hijun.db().openSnapshot(QStringLiteral(
            "SELECT DISTINCT F_HIJUN_NAME || ' ' || F_YOUTO_NAME || ' ' || F_JR_KBN FROM T_MAIN ORDER BY 1"));
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
    // Gathers the texts in the order the boxes appeared, which lets a test check a question and
    // its follow-up together.
    QStringList boxTexts() {
        QStringList out;
        for (const auto& box : app.prompter().boxes())
            out << box.text;
        return out;
    }

    const QString folder = app.path(QStringLiteral("Case"));
    // Members are initialised in the order they are declared, so the folder is made before hijun
    // opens its file in it. Moving this line below hijun would leave the file without a folder.
    const bool made = QDir().mkpath(folder);
    test::HijunFixture hijun{app.path(QStringLiteral("Case/Hijun.MDB"))};
};

TEST_F(FrmHijunDelTest, TicksTheTablesSortedByAColumnAndDeletesThoseTicked) {
    const QString y1 = GetYoutoName(1, 1), y2 = GetYoutoName(1, 2), y3 = GetYoutoName(1, 3);
    const QString region = GetChiikiKbnName(1);
    disp([&](QDialog& d, QTreeWidget& lvw) {
        EXPECT_EQ(d.windowTitle(), u("比準表削除"));
        EXPECT_EQ(headers(lvw), (QStringList{u("比準表名"), u("近・類区分"), u("符号"), u("地域名"), u("用途名")}));
        EXPECT_EQ(rows(lvw), (QStringList{
                                 u("七次改訂|||%1|%2").arg(region, y1),
                                 u("七次改訂|近隣地域|3|%1|%2").arg(region, y2),
                                 u("七次改訂|類似地域|R-1|%1|%2").arg(region, y3),
                                 u("八次改訂|||%1|%2").arg(region, y1),
                             }));
        EXPECT_EQ(ticks(lvw), (QList<bool>{false, false, false, false}));
        // The three buttons work on the whole list: 0 ticks each row, 1 turns the ticks round and
        // 2 clears them.
        click(d, "CmdCheck_0");
        EXPECT_EQ(ticks(lvw), (QList<bool>{true, true, true, true}));
        click(d, "CmdCheck_2");
        EXPECT_EQ(ticks(lvw), (QList<bool>{false, false, false, false}));
        // With just the first row ticked, turning round leaves it clear and ticks the other three,
        // which an action that merely ticks everything could not give.
        lvw.topLevelItem(0)->setCheckState(0, Qt::Checked);
        click(d, "CmdCheck_1");
        EXPECT_EQ(ticks(lvw), (QList<bool>{false, true, true, true}));
        click(d, "CmdCheck_2");

        // The symbol column sorted descending puts the similar area first: ticking the two top
        // items deletes the similar and the neighbourhood area's tables, whatever their places.
        lvw.header()->sectionClicked(2);
        lvw.header()->sectionClicked(2);
        ASSERT_EQ(lvw.topLevelItem(0)->text(2), QStringLiteral("R-1"));
        ASSERT_EQ(lvw.topLevelItem(1)->text(2), QStringLiteral("3"));
        lvw.topLevelItem(0)->setCheckState(0, Qt::Checked);
        lvw.topLevelItem(1)->setCheckState(0, Qt::Checked);
        // Yes answers the question and OK the closing message. They are used up in that order, so
        // both are queued before the click.
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        click(d, "CmdOK");
    });
    EXPECT_EQ(boxTexts(), (QStringList{u("選択された2件の比準表ﾃﾞｰﾀを削除します。\r\nよろしいですか？"), u("削除されました。")}));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Information);
    // Before sorting, the first two rows were the general table and that of area 3. Deleting by
    // old position would have taken the general one; here both area tables are gone and the two
    // general ones stay.
    EXPECT_EQ(tablesLeft(), (QStringList{u("七次改訂 %1 0").arg(y1), u("八次改訂 %1 0").arg(y1)}));
}

TEST_F(FrmHijunDelTest, ATableThatCannotGoIsReportedWhileTheOthersGo) {
    // The trigger makes the database refuse to delete the records with the symbol R-1, so one of
    // the four deletions fails while the others can go through.
    hijun.db().execute(
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON T_MAIN WHEN OLD.F_RUIJI_FUGOU = 'R-1' "
                       "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    disp([&](QDialog& d, QTreeWidget&) {
        click(d, "CmdCheck_0");
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        click(d, "CmdOK");
    });
    // The failure is told once at the end, in place of the success message, and with a warning
    // icon.
    EXPECT_EQ(boxTexts().last(), u("削除できなかった比準表があります。"));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
    // One refused table must not undo or stop the rest, so just the similar area's table is left.
    EXPECT_EQ(tablesLeft(), QStringList{u("七次改訂 %1 2").arg(GetYoutoName(1, 3))});
}

TEST_F(FrmHijunDelTest, TheCardFolderListsThreeColumnsAndNothingGoesUnlessTickedAndConfirmed) {
    // The file now lies in the card folder, and the dialog then leaves out the area kind and
    // symbol columns.
    SetCardMDBPath(folder);
    const QStringList before = tablesLeft();
    // Each case holds the user's act, one answer for each box it brings and the expected texts.
    // The last two expect no box at all, since leaving must not ask anything even with rows
    // ticked.
    const struct {
        const char* name;
        std::function<void(QDialog&, QTreeWidget&)> user;
        QList<MsgResult> answers;
        QStringList texts;
    } cases[] = {
        {"nothing ticked",
         [](QDialog& d, QTreeWidget&) { click(d, "CmdOK"); },
         {vbOK},
         {u("削除するﾃﾞｰﾀが選択されていません。選択を行ってください。")}},
        {"No",
         [](QDialog& d, QTreeWidget& lvw) {
             lvw.topLevelItem(0)->setCheckState(0, Qt::Checked);
             click(d, "CmdOK");
         },
         {vbNo},
         {u("選択された1件の比準表ﾃﾞｰﾀを削除します。\r\nよろしいですか？")}},
        {"cancel",
         [](QDialog& d, QTreeWidget&) {
             click(d, "CmdCheck_0");
             click(d, "CmdCancel");
         },
         {},
         {}},
        {"close box",
         [](QDialog& d, QTreeWidget&) {
             click(d, "CmdCheck_0");
             EXPECT_FALSE(test::closeAsTheUser(d));
         },
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes of the case before would otherwise be counted in this one.
        app.prompter().clear();
        for (MsgResult answer : c.answers)
            app.prompter().answer(answer);
        disp([&](QDialog& d, QTreeWidget& lvw) {
            EXPECT_EQ(headers(lvw), (QStringList{u("比準表名"), u("地域名"), u("用途名")}));
            EXPECT_EQ(lvw.topLevelItem(1)->text(0), u("七次改訂"));
            c.user(d, lvw);
        });
        EXPECT_EQ(boxTexts(), c.texts);
        // The tables are compared after each case, so a deletion is pinned to the case that caused
        // it.
        EXPECT_EQ(tablesLeft(), before);
    }
}

TEST_F(FrmHijunDelTest, AForeignFileListsNothing) {
    // Changes the program name that marks the file as the program's own. The dialog still opens,
    // but with an empty list.
    hijun.db().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);  // the ownership warning
    app.prompter().answer(vbOK);  // nothing ticked
    const QStringList before = tablesLeft();
    disp([&](QDialog& d, QTreeWidget& lvw) {
        EXPECT_EQ(lvw.topLevelItemCount(), 0);
        // With no rows there is nothing to tick, so OK ends in the second queued box and the file
        // stays as it was.
        click(d, "CmdOK");
    });
    EXPECT_EQ(tablesLeft(), before);
}

}  // namespace
