/*
 * Plays the user in the modal dialog that creates a comparison table and then reads the database
 * to see what was written. Each test hands a folder and a callback to disp, which opens the dialog
 * by name, lets the callback work its boxes and buttons, and unloads it. Answers to message boxes
 * are queued before the click that raises them, because the boxes are answered while the click is
 * still running. Afterwards newBoxes gives the texts that were shown, and tables condenses T_MAIN
 * to one line per table, so both the wording and the stored result are compared.
 */
#include "gui/screens/editors/FrmHijunNew.h"

#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/HijunFixture.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A card folder whose Hijun.MDB holds "七次改訂" for one use of region kind 1, set as the program's
// card folder.
class FrmHijunNewTest : public test::AppTest {
protected:
    // The member initialisers have run by now, so the folder and its Hijun.MDB already exist.
    // Registering the forms is what lets CreateFormByName find the dialog.
    FrmHijunNewTest() {
        RegisterProgramForms();
        SetCardMDBPath(card);
        cardHijun.addTables(1, GetYoutoName(1, 1));
    }
    // Widgets released with deleteLater wait for an event loop, and none runs here, so they are
    // deleted by hand. This body runs before the members and the base class are destroyed.
    ~FrmHijunNewTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the dialog by name as the comparison-table editor does; the runner acts as the user.
    void disp(const QString& folder, const std::function<void(QDialog&)>& user) {
        // Shows that the callback was reached. If Disp returned without running the dialog, the
        // expectations inside the callback would be skipped and the test would pass unnoticed.
        bool ran = false;
        // The runner takes the place of the modal loop for as long as scope lives, so it has to be
        // set up before callDisp and stay until it returns.
        ModalRunnerScope scope([&](QDialog& d) {
            d.show();
            ran = true;
            user(d);
            EXPECT_TRUE(d.isHidden()) << "the dialog is hidden when Disp returns";
            return 0;
        });
        QWidget* dlg = CreateFormByName(QStringLiteral("FrmHijunNew"));
        // An invalid QVariant means the dialog hands no result back; its effect is seen in the
        // database.
        EXPECT_FALSE(callDisp(dlg, nullptr, folder).isValid());
        UnloadFormEx(dlg);
        delete dlg;
        EXPECT_TRUE(ran);
    }

    static QComboBox* combo(QDialog& d, const char* name) { return d.findChild<QComboBox*>(QLatin1String(name)); }
    static QString text(QDialog& d, const char* label) { return d.findChild<QLabel*>(QLatin1String(label))->text(); }
    static QStringList items(QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }
    static void choose(QComboBox* box, const QString& itemText) {
        // An ASSERT leaves the helper but not the calling test, so after a missing entry the test
        // goes on with the old choice.
        const int index = box->findText(itemText);
        ASSERT_GE(index, 0) << itemText.toStdString();
        box->setCurrentIndex(index);
    }
    static void ok(QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("CmdOK"))->click(); }
    // The box texts since the last call.
    QStringList newBoxes() {
        QStringList texts;
        // The prompter keeps its boxes, so m_seen marks where the last call stopped. After three
        // refusals it is 3, and the next call starts at the fourth box.
        for (qsizetype i = m_seen; i < app.prompter().boxes().size(); ++i)
            texts << app.prompter().boxes().at(i).text;
        m_seen = app.prompter().boxes().size();
        return texts;
    }
    // "F_HIJUN_NAME F_JR_KBN F_JYOKYO_FUGOU F_RUIJI_FUGOU F_CHIIKI_KBN F_YOUTO_NAME" of each table.
    static QStringList tables(Database& db) {
        // A table has many rows in T_MAIN; DISTINCT folds them into one text and ORDER BY makes
        // the list comparable. An empty field leaves two blanks in a row, as in "新表 0 0  1 ",
        // where F_RUIJI_FUGOU is empty.
        RecordsetPtr rs = db.openSnapshot(QStringLiteral(
            "SELECT DISTINCT F_HIJUN_NAME || ' ' || F_JR_KBN || ' ' || F_JYOKYO_FUGOU || ' ' || F_RUIJI_FUGOU || ' ' "
            "|| F_CHIIKI_KBN || ' ' || F_YOUTO_NAME FROM T_MAIN ORDER BY 1"));
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }

    // The order of these members matters: the path comes first, then the folder is made, then the
    // fixture opens its file in that folder.
    const QString card = app.path(QStringLiteral("Card"));
    const bool cardMade = QDir().mkpath(card);
    test::HijunFixture cardHijun{app.path(QStringLiteral("Card/Hijun.MDB")), u("七次改訂")};
    qsizetype m_seen = 0;
};

// Works through one dialog from first display to creation: the lists, three refusals, a declined
// question and at last an accepted one.
TEST_F(FrmHijunNewTest, TheCardFolderRefusesIncompleteEntriesThenCreatesTheChosenTable) {
    // The fixture holds use 1 of region kind 1, so taking use 2 keeps the new table apart from it
    // in the final comparison.
    const QString use = GetYoutoName(1, 2);
    disp(card, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u("比準表新規作成"));
        EXPECT_EQ(items(combo(d, "CboHijun")), QStringList{u("七次改訂")});
        EXPECT_EQ(combo(d, "CboHijun")->currentText(), u("七次改訂"));
        EXPECT_EQ(text(d, "LblChiiki"), u("地域名"));
        EXPECT_EQ(text(d, "LblYouto"), u("用途名"));
        // The entry for all regions and eight more. While it is chosen, the use list offers just
        // its own entry for all uses.
        ASSERT_EQ(combo(d, "CboChiiki")->count(), 9);
        EXPECT_EQ(combo(d, "CboChiiki")->currentText(), u("(全ての地域)"));
        EXPECT_EQ(items(combo(d, "CboYouto")), QStringList{u("(全ての用途)")});
        choose(combo(d, "CboChiiki"), GetChiikiKbnName(1));
        // Choosing a region refills the use list with the uses of that region after the entry for
        // all of them.
        EXPECT_EQ(combo(d, "CboYouto")->count(), 1 + GetYoutoEndIndex(1));
        EXPECT_EQ(combo(d, "CboYouto")->currentText(), u("(全ての用途)"));
        choose(combo(d, "CboYouto"), use);

        // Each refusal names what is missing and leaves the focus there; the dialog stays.
        struct Refusal {
            // The changes build on each other: each one repairs what the previous one broke and
            // breaks the next field, so a single message is due each time.
            std::function<void()> change;
            const char* message;
            const char* focus;
        };
        const Refusal refusals[] = {
            {[&] { combo(d, "CboHijun")->setEditText(QStringLiteral("  ")); }, "比準表名が未入力です。入力してください。",
             "CboHijun"},
            {[&] {
                 combo(d, "CboHijun")->setEditText(u("新表"));
                 combo(d, "CboChiiki")->setCurrentIndex(-1);
             },
             "地域が選択されていません。", "CboChiiki"},
            {[&] {
                 // Choosing the region again repairs the previous refusal; the use is then cleared
                 // with index -1.
                 choose(combo(d, "CboChiiki"), GetChiikiKbnName(1));
                 combo(d, "CboYouto")->setCurrentIndex(-1);
             },
             "用途が選択されていません。", "CboYouto"},
        };
        for (const Refusal& refusal : refusals) {
            refusal.change();
            app.prompter().answer(vbOK);
            ok(d);
            EXPECT_EQ(newBoxes(), QStringList{u(refusal.message)});
            EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
            // The focus of an editable combo box may sit in the line edit inside it, so the parent
            // is accepted as well.
            QWidget* focus = d.focusWidget();
            EXPECT_TRUE(focus == combo(d, refusal.focus) || focus->parentWidget() == combo(d, refusal.focus))
                << refusal.message;
            EXPECT_TRUE(d.isVisible());
        }

        // No creates nothing and keeps the dialog open.
        choose(combo(d, "CboYouto"), use);
        app.prompter().answer(vbNo);
        ok(d);
        EXPECT_EQ(newBoxes(), QStringList{u("比準表名　：新表\r\n地域名　　：%1\r\n用途名　　：%2\r\nで比準表を作成します。"
                                            "よろしいですか？")
                                              .arg(GetChiikiKbnName(1), use)});
        // The second button is the preset one, so creating takes a deliberate choice.
        EXPECT_EQ(app.prompter().boxes().last().defaultButton, 2);
        EXPECT_TRUE(d.isVisible());

        // Two boxes follow: the question, answered with Yes, and the closing message, answered
        // with OK. That is why the last text is compared below.
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        ok(d);
        EXPECT_EQ(newBoxes().last(), u("取り込み終了しました！"));
        // After the work the progress text is empty again and the dialog accepts input.
        EXPECT_EQ(text(d, "LblMsg"), QString());
        EXPECT_EQ(d.findChild<QProgressBar*>(QStringLiteral("PBar"))->maximum(), 100);
        EXPECT_TRUE(d.isEnabled());
    });
    // The fixture's table is still there beside the new one. Both have F_JR_KBN 0, F_JYOKYO_FUGOU
    // 0, no F_RUIJI_FUGOU and region kind 1, and they differ in name and use.
    EXPECT_EQ(tables(cardHijun.db()), (QStringList{u("七次改訂 0 0  1 ") + GetYoutoName(1, 1), u("新表 0 0  1 ") + use}));
}

// In a case folder the two lists offer the kind of area and its sign instead of region and use.
TEST_F(FrmHijunNewTest, ACaseFolderOffersItsAreasAndCreatesTheTableOfTheChosenOne) {
    test::CaseFolder folder(app.path(QStringLiteral("Case")));
    const qint32 area = folder.addArea(3);
    // The created table is expected to carry this region kind and use, which the user does not
    // enter in the dialog.
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_CHIIKI_KBN = 3, F_YOUTO_NAME = ?"),
                            {GetYoutoName(3, 2)});
    folder.addSimilarArea(area, 1, test::CaseFolder::kKouji, u("千代田"), 5, 3, QStringLiteral("20240101"));
    // The fixed sign makes the list entry predictable: "R-1-近隣地域3" joins the sign with the
    // neighbouring area 3.
    folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_FUGOU = 'R-1'"));
    folder.close();

    disp(folder.path(), [&](QDialog& d) {
        EXPECT_TRUE(items(combo(d, "CboHijun")).isEmpty());
        EXPECT_EQ(text(d, "LblChiiki"), u("近・類区分"));
        EXPECT_EQ(text(d, "LblYouto"), u("符号"));
        EXPECT_EQ(items(combo(d, "CboChiiki")), (QStringList{u("近隣地域"), u("類似地域")}));
        EXPECT_EQ(items(combo(d, "CboYouto")), QStringList{QStringLiteral("3")});
        // Switching the kind of area refills the second list, from the neighbouring area "3" to
        // the similar area.
        choose(combo(d, "CboChiiki"), u("類似地域"));
        EXPECT_EQ(items(combo(d, "CboYouto")), QStringList{u("R-1-近隣地域3")});

        // A name typed in the empty list is taken.
        combo(d, "CboHijun")->setEditText(u("案件表"));
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        ok(d);
        EXPECT_EQ(newBoxes().first(), u("比準表名　：案件表\r\n近・類似区分：類似地域\r\n符号名　　　：R-1-近隣地域3\r\n"
                                        "で比準表を作成します。よろしいですか？"));
    });
    DatabasePtr hijun = Database::open(folder.file(QStringLiteral("Hijun.MDB")));
    // F_JR_KBN is 2 for the similar area and F_RUIJI_FUGOU holds its sign R-1, while region kind 3
    // and the use come from the area's own record.
    EXPECT_EQ(tables(*hijun), QStringList{u("案件表 2 0 R-1 3 ") + GetYoutoName(3, 2)});
}

TEST_F(FrmHijunNewTest, AFolderWithoutTheCaseFilesIsReportedAndNothingCanBeCreated) {
    const QString empty = app.path(QStringLiteral("Empty"));
    QDir().mkpath(empty);
    const QString hijun = QDir::toNativeSeparators(empty + QStringLiteral("/Hijun.MDB"));
    // Three boxes come up while the dialog opens and a fourth on OK, so four answers are queued in
    // advance.
    for (int i = 0; i < 4; ++i)
        app.prompter().answer(vbOK);
    disp(empty, [&](QDialog& d) {
        EXPECT_EQ(items(combo(d, "CboChiiki")), (QStringList{u("近隣地域"), u("類似地域")}));
        EXPECT_EQ(combo(d, "CboYouto")->count(), 0);
        // With a name typed and an area kind already chosen, the empty sign list is what OK stops
        // at.
        combo(d, "CboHijun")->setEditText(u("新表"));
        ok(d);
        EXPECT_TRUE(d.isVisible());
        // The dialog stays after the refusal, and disp expects it hidden when the callback ends.
        d.findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
    });
    const QStringList boxes = newBoxes();
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_TRUE(boxes.at(0).endsWith(u("には当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。")));
    EXPECT_TRUE(boxes.at(1).endsWith(u("には比準ﾃﾞｰﾀが存在しません。指定し直してください。")));
    EXPECT_TRUE(boxes.at(2).endsWith(u("には当ｼｽﾃﾑのﾃﾞｰﾀが存在しません。指定し直してください。")));
    EXPECT_EQ(boxes.at(3), u("用途が選択されていません。"));
    // Looking for the file must not create it, nor may the refused OK.
    EXPECT_FALSE(QFileInfo::exists(hijun));
}

// Leaves the dialog in both ways without OK and compares the tables before and after.
TEST_F(FrmHijunNewTest, CloseAndTheCloseBoxHideWithoutCreating) {
    const QString before = tables(cardHijun.db()).join(QLatin1Char('|'));
    disp(card, [&](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click(); });
    disp(card, [&](QDialog& d) {
        // The helper answers false although the dialog has gone from the screen, so the hidden
        // state is checked separately.
        EXPECT_FALSE(test::closeAsTheUser(d));
        // The close box's handler hides the dialog.
        EXPECT_TRUE(d.isHidden());
    });
    EXPECT_EQ(tables(cardHijun.db()).join(QLatin1Char('|')), before);
}

}  // namespace
