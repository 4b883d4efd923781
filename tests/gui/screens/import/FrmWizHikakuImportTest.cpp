/*
 * Drives the comparables import wizard through its own widgets, with message boxes, folder dialogs
 * and overwrite questions answered by the test instead of a user. The fixture fills a card folder,
 * a target case folder and a source folder. A test opens the wizard on one of them through open(),
 * acts on it inside a callback, and reads the target database afterwards to see what was written.
 * Answers are queued before the click that raises the box and are used in the order the boxes
 * appear. The card folder path, Import.ini and the prompter's list of past boxes are shared state,
 * so tests that loop over cases set or clear them for each case.
 */
#include "gui/screens/import/FrmWizHikakuImport.h"

#include "core/common/AppContext.h"
#include "core/common/ClaSpread.h"
#include "core/common/MduMain.h"
#include "core/exchange/UniFmtBase.h"
#include "core/imports/ImportFiles.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsBrenvikKouki.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/screens/import/FrmCopyDlg.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/LandPriceFiles.h"
#include "support/MstFixtures.h"
#include "support/NamedModal.h"
#include "support/TempDirScope.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/UserClose.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace pel;

namespace {

// Decodes the literals as UTF-8 so that the Japanese texts compare equal to the QStrings the
// widgets and boxes return.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kForm = QStringLiteral("FrmWizHikakuImport");

// The card folder (masters, comparables), a case folder with its title page as the target, and a
// source folder with the published points "千代田 5-3" (also in the target) and "港 1-1".
class FrmWizHikakuImportTest : public test::AppTest {
protected:
    // Runs before any wizard is opened: the forms have to be registered for runNamedModal to open
    // one by name, and the card folder path set before the masters are loaded from it.
    FrmWizHikakuImportTest() {
        RegisterProgramForms();
        SetCardMDBPath(card.path());
        test::loadMstCaches(card.path());
        target.addTitle(u("令和"), 6, 4, 1);
        // The same point stands in both folders with the same numbers and date but another price:
        // 1 here, 500000 in the source. The price read back after an import therefore tells
        // whether the row was overwritten, while "港 1-1", present only in the source, tells
        // whether a new row was added.
        stored = target.addComparable(test::CaseFolder::kKouji, u("千代田"), 5, 3, QStringLiteral("20240101"), 1);
        origin.addComparable(test::CaseFolder::kKouji, u("千代田"), 5, 3, QStringLiteral("20240101"), 500000);
        origin.addComparable(test::CaseFolder::kKouji, u("港"), 1, 1, QStringLiteral("20240101"), 900000);
        // The fixture's own databases are closed once filled, leaving the files to be opened by
        // the wizard and by the checks.
        card.close();
        target.close();
        origin.close();
        // After the masters: the fixture's template of them lives in the system's temporary folder.
        tmp.emplace(app.path(QStringLiteral("tmp")));
    }
    // Deletions queued with deleteLater are carried out here, since Qt handles DeferredDelete in
    // sendPostedEvents only when asked for that type. The body of the destructor runs before the
    // members and the base go, so those objects are deleted while the folders and the application
    // still exist.
    ~FrmWizHikakuImportTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The kind is the form's only argument: 1 and 2 are the two kinds of land-price point, 3 the
    // transaction cases, 4 the income cases. An empty folder stands for the target case folder.
    // The returned run's shown is 0 when the opening was refused and 1 when the wizard came up.
    test::NamedModalRun open(qint32 kind, const std::function<void(FrmWizHikakuImport&)>& user,
                             const QString& folder = QString()) {
        return test::runNamedModal<FrmWizHikakuImport>(kForm, folder.isEmpty() ? target.path() : folder, {kind},
                                                       user);
    }

    // Looks through all descendants by type and object name, so the names in the tests must match
    // the widgets' object names. A name that is not found fails the test with that name in the
    // message.
    template <class W>
    static W* child(QWidget& w, const QString& name) {
        W* found = w.findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // QAbstractButton covers push buttons and radio buttons alike, so one helper serves both the
    // commands and the options. As with a user's click, a disabled button does nothing.
    static void click(QWidget& w, const QString& name) { child<QAbstractButton>(w, name)->click(); }
    static QLineEdit* motoPath(QWidget& w) { return child<QLineEdit>(w, QStringLiteral("ImTxtMotoPath")); }
    static QTreeWidget* list(QWidget& w) { return child<QTreeWidget>(w, QStringLiteral("LvwList")); }

    // Answers every overwrite question with the button while the scope lives, counting them.
    struct CopyDlgAnswers {
        // The handler captures this, so the object has to stay where it was built; the tests keep
        // it as a local for the length of one Start.
        explicit CopyDlgAnswers(const char* button)
            : scope([this, button](QDialog& d) {
                  ++asked;
                  // The text is read before the click, because the click closes the question.
                  texts << d.findChild<QPlainTextEdit*>(QStringLiteral("imTxt"))->toPlainText();
                  d.findChild<QPushButton*>(QLatin1String(button))->click();
                  return 0;
              }) {}
        int asked = 0;
        QStringList texts;
        // Declared last so that asked and texts are constructed before the handler that writes to
        // them is installed, and are still there when it is removed.
        ModalRunnerScope scope;
    };

    // Runs any query that yields a single number, not just COUNT: the tests also read a price
    // through it. Each call opens the file anew, so it sees what the wizard left on disk.
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        DatabasePtr db = Database::open(target.file(QStringLiteral("Hikaku.MDB")));
        RecordsetPtr rs = db->openSnapshot(sql, params);
        return rs->value(0).toLongLong();
    }
    QString importIni(qint32 kind) { return ReadImportIni(kind); }
    // A published point "千代田 5-number3" of 2024/1/1 as a line of a public land-price file.
    static QString landPriceLine(const QString& number3) {
        // Takes the column order from the record layout itself, whose columns count from 1, so the
        // line keeps matching if the layout changes. Columns not named below stay empty but still
        // get their comma. With number3 "4" the line describes "千代田 5-4" at a price of 1500000.
        // Values are joined without quoting, so none may contain a comma.
        ClsBrenvikKouki layout;
        QStringList fields;
        for (qint32 c = 1; c <= layout.ItemCount(); ++c) {
            const QString name = layout.ColName(c);
            fields << (name == QLatin1String("F_KEN_CODE")  ? QStringLiteral("13")
                       : name == QLatin1String("F_NUMBER1") ? u("千代田")
                       : name == QLatin1String("F_NUMBER2") ? QStringLiteral("5")
                       : name == QLatin1String("F_NUMBER3") ? number3
                       : name == QLatin1String("F_JITEN")   ? QStringLiteral("2024/1/1")
                       : name == QLatin1String("F_KAKAKU")  ? QStringLiteral("1500000")
                                                            : QString());
        }
        return fields.join(QLatin1Char(','));
    }

    test::CaseFolder card{app.context().cardFolder()};
    test::CaseFolder target{app.path(QStringLiteral("Case"))};
    test::CaseFolder origin{app.path(QStringLiteral("Source"))};
    // The F_CODE of the target's "千代田 5-3", used to find that row again after an import and to ask
    // the overwrite question about it.
    qint32 stored = 0;
    // Optional so that it can be set up at the end of the constructor instead of with the members.
    // Being the last member it is also the first destroyed.
    std::optional<test::TempDirScope> tmp;
};

// A refused opening shows its warning, never shows the wizard and leaves Import.ini alone.
TEST_F(FrmWizHikakuImportTest, StartChecksRefuseWithTheirWarnings) {
    test::CaseFolder untitled(app.path(QStringLiteral("Untitled")));
    untitled.close();
    test::CaseFolder foreign(app.path(QStringLiteral("Foreign")));
    // The title row lets this folder pass the title check, so what refuses it is the changed
    // application name in T_VER.
    foreign.addTitle(u("令和"), 6, 4, 1);
    foreign.hikaku().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    foreign.close();
    test::CaseFolder noTitleTable(app.path(QStringLiteral("NoTitleTable")));
    noTitleTable.osmira().execute(QStringLiteral("DROP TABLE T_TITLE"));
    noTitleTable.close();

    struct Case {
        const char* what;
        QString folder;
        QString cardPath;
        int boxes;
        // Left empty where the wording is not compared; the loop then checks just the number of
        // boxes.
        QString text;
    };
    // A path where no masters were made. The target folder has a title page but no masters either,
    // so the third case fails for the masters alone.
    const QString noMst = app.path(QStringLiteral("NoMst"));
    const Case cases[] = {
        {"no title row", untitled.path(), card.path(), 1, u("表題登録が行われていません。表題登録を先に行ってください。")},
        // A case file without its title table is no case file of this program's: said naming it.
        {"no title table", noTitleTable.path(), card.path(), 1,
         noTitleTable.file(QStringLiteral("Osmira.MDB")) +
             u("\r\n\r\nこのﾌｧｲﾙにはﾃｰﾌﾞﾙT_TITLEがありません。\r\n取り込むことはできません。指定し直してください。")},
        {"no masters here nor in the card folder", target.path(), noMst, 1,
         u("指定したﾌｫﾙﾀﾞ\r\n") + target.path() + u("\r\nには当ｼｽﾃﾑのﾏｽﾀﾃﾞｰﾀが存在しません。ﾏｽﾀを設定してください。")},
        {"comparables not this program's", foreign.path(), card.path(), 1, QString()},
    };
    // Stored beforehand so that a refused opening that wrote its source box to Import.ini would
    // show up as a changed value.
    WriteImportIni(1, QStringLiteral("remembered"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the list of past boxes, so that the count and the box at index 0 below belong to
        // this case.
        app.prompter().clear();
        app.prompter().answer(vbOK);
        SetCardMDBPath(c.cardPath);
        const test::NamedModalRun run = open(1, [](FrmWizHikakuImport&) {}, c.folder);
        EXPECT_EQ(run.shown, 0);
        ASSERT_EQ(app.prompter().boxes().size(), c.boxes);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(app.prompter().boxes().at(0).text, c.text);
        }
        EXPECT_EQ(importIni(1), QStringLiteral("remembered"));
    }
    // The refused comparables database is closed again.
    EXPECT_NE(Database::open(foreign.file(QStringLiteral("Hikaku.MDB")), Database::Access::Exclusive), nullptr);

    // The card folder needs no title page; a case folder may keep its own masters.
    SetCardMDBPath(noMst);
    // The card path still points to the folder without masters. The same target folder was refused
    // in the loop for that reason, so opening it now shows that masters of its own are enough.
    test::makeMstDatabase(target.path());
    EXPECT_EQ(open(1, [](FrmWizHikakuImport&) {}).shown, 1);
    SetCardMDBPath(card.path());
    EXPECT_EQ(open(1, [](FrmWizHikakuImport&) {}, card.path()).shown, 1);
}

// Texts per kind, the remembered source, the steps and the source options.
TEST_F(FrmWizHikakuImportTest, StepsAndTextsPerKind) {
    struct Case {
        qint32 kind;
        const char* caption;
        const char* fileSource;
        const char* endMsg;
        const char* fileHint;
    };
    const Case cases[] = {
        {1, "公示地ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "公示地CSVﾃﾞｰﾀからの取込", "当処理では価格時点+標準地番号をｷｰとして取り込みを行います。",
         "公示地のﾃﾞｰﾀが入っているCSVﾌｧｲﾙを指定してください。"},
        {2, "基準地ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "基準地CSVﾃﾞｰﾀからの取込", "当処理では価格時点+基準地番号をｷｰとして取り込みを行います。",
         "基準地のﾃﾞｰﾀが入っているCSVﾌｧｲﾙを指定してください。"},
        {3, "取引事例ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "国土交通省統一ﾌｫｰﾏｯﾄ(取引事例)からの取込",
         "当処理では取引事例番号をｷｰとして取り込みを行います。",
         "取引事例のﾃﾞｰﾀ(Jirei10.TXT)が入っているﾌｫﾙﾀﾞを指定してください。"},
        {4, "収益事例(間接)ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "国土交通省統一ﾌｫｰﾏｯﾄ(収益事例（間接）)からの取込",
         "当処理では収益事例番号をｷｰとして取り込みを行います。",
         "収益事例のﾃﾞｰﾀ(Jirei31.TXT)が入っているﾌｫﾙﾀﾞを指定してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // "last1" and the like are not existing folders: the remembered text is put into the box
        // as it stands, without a check.
        WriteImportIni(c.kind, QStringLiteral("last%1").arg(c.kind));
        open(c.kind, [&](FrmWizHikakuImport& w) {
            w.show();
            EXPECT_EQ(w.windowTitle(), u(c.caption));
            EXPECT_EQ(child<QRadioButton>(w, QStringLiteral("OptDataKbn_1"))->text(), u(c.fileSource));
            EXPECT_EQ(child<QLabel>(w, QStringLiteral("PanSetteiEndMsg"))->text(), u(c.endMsg));
            // isVisibleTo asks whether the frame would be seen inside the wizard, regardless of
            // what else is on screen. Of the four kinds, only the transaction cases (3) offer this
            // frame.
            EXPECT_EQ(child<QGroupBox>(w, QStringLiteral("FrameNemdo"))->isVisibleTo(&w), c.kind == 3);
            EXPECT_EQ(motoPath(w)->text(), QStringLiteral("last%1").arg(c.kind));
            QLineEdit* saki = child<QLineEdit>(w, QStringLiteral("ImTxtSakiPath"));
            EXPECT_EQ(saki->text(), target.path());
            EXPECT_TRUE(saki->isReadOnly());
            EXPECT_EQ(w.currentStep(), 0);
            EXPECT_FALSE(child<QPushButton>(w, QStringLiteral("CmdBack"))->isEnabled());

            click(w, QStringLiteral("OptDataKbn_1"));
            EXPECT_EQ(child<QLabel>(w, QStringLiteral("LblMotoData"))->text(), u(c.fileHint));
            EXPECT_FALSE(child<QGroupBox>(w, QStringLiteral("FraMotoSelect"))->isVisibleTo(&w));
            click(w, QStringLiteral("OptDataKbn_0"));
            EXPECT_EQ(child<QLabel>(w, QStringLiteral("LblMotoData"))->text(), u("取込元ﾌｫﾙﾀﾞを指定して下さい。"));

            // With the card folder as source the path is fixed, so both the box and the browse
            // button are locked until another folder is chosen.
            click(w, QStringLiteral("OptPath_0"));
            EXPECT_EQ(motoPath(w)->text(), GetCardMDBPath());
            EXPECT_FALSE(motoPath(w)->isEnabled());
            EXPECT_FALSE(child<QPushButton>(w, QStringLiteral("CsCmdRefer"))->isEnabled());
            click(w, QStringLiteral("OptPath_1"));
            EXPECT_EQ(motoPath(w)->text(), QString()) << "another folder empties the box";
            EXPECT_TRUE(motoPath(w)->isEnabled());

            // Next to the list step with an empty box lists nothing; leaving it warns and stays.
            click(w, QStringLiteral("CmdNext"));
            EXPECT_EQ(w.currentStep(), 1);
            app.prompter().answer(vbOK);
            click(w, QStringLiteral("CmdNext"));
            EXPECT_EQ(w.currentStep(), 1);
            EXPECT_EQ(app.prompter().boxTexts().last(), u("取込元を選択してください。"));
            // Not an existing folder either: leaving the list step asks only that the box is not
            // empty. This is also the text expected in Import.ini once the wizard has closed.
            motoPath(w)->setText(QStringLiteral("chosen%1").arg(c.kind));
            click(w, QStringLiteral("CmdNext"));
            EXPECT_EQ(w.currentStep(), 2);
            // Step 2 is the last of the steps 0 to 2, hence no Next; going back must enable it
            // again.
            EXPECT_FALSE(child<QPushButton>(w, QStringLiteral("CmdNext"))->isEnabled());
            click(w, QStringLiteral("CmdBack"));
            EXPECT_EQ(w.currentStep(), 1);
            EXPECT_TRUE(child<QPushButton>(w, QStringLiteral("CmdNext"))->isEnabled());
            click(w, QStringLiteral("CmdCancel"));
            EXPECT_TRUE(w.isHidden());
        });
        EXPECT_EQ(importIni(c.kind), QStringLiteral("chosen%1").arg(c.kind)) << "the source box is remembered";
        // The prompter outlives each opening, so its boxes are cleared before the next kind.
        app.prompter().clear();
    }
}

// The close box only hides the wizard; the caller's unload goes through.
TEST_F(FrmWizHikakuImportTest, TheCloseBoxHides) {
    const test::NamedModalRun run = open(1, [](FrmWizHikakuImport& w) {
        w.show();
        EXPECT_FALSE(test::closeAsTheUser(w));
        EXPECT_TRUE(w.isHidden());
    });
    // The run came back and counts one showing, so hiding the window was enough to end it.
    EXPECT_EQ(run.shown, 1);
}

// From another folder through the window: the list, the checks, Start, the overwrite question,
// its answer 2 holding for a second start of the same opening but not the next opening.
TEST_F(FrmWizHikakuImportTest, ImportsFromAnotherFolderAskingOncePerOpening) {
    // One press of Start with its expected number of overwrite questions. The prompter's two
    // answers go to the confirmation and then to the end message; the overwrite question is a
    // dialog of its own and is answered by CopyDlgAnswers, which is why it is counted separately.
    const auto importAll = [&](FrmWizHikakuImport& w, int expectedQuestions, const char* button) {
        CopyDlgAnswers answers(button);
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CmdOK"));
        EXPECT_EQ(answers.asked, expectedQuestions);
        if (expectedQuestions > 0) {
            EXPECT_TRUE(answers.texts.at(0).startsWith(u("公示地番号[千代田－5－3]\n")));
        }
        // The end counts the run: done with what was written, or that nothing was (all skipped).
        const QString end = app.prompter().boxTexts().last();
        EXPECT_TRUE(end.startsWith(u("取り込み終了しました！\r\n")) || end.startsWith(u("取り込んだﾃﾞｰﾀはありません。")))
            << end.toStdString();
        // After a run the wizard must be usable again, with the progress bar back at 0, or the
        // second Start in this test could not follow the first.
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(child<QProgressBar>(w, QStringLiteral("PBar"))->value(), 0);
    };
    open(1, [&](FrmWizHikakuImport& w) {
        w.show();
        motoPath(w)->setText(origin.path());
        click(w, QStringLiteral("CmdNext"));
        QTreeWidget* lvw = list(w);
        // An ASSERT, since the lines below index into the list and would have no item to read if
        // it were shorter.
        ASSERT_EQ(lvw->topLevelItemCount(), 2);
        EXPECT_EQ(lvw->topLevelItem(0)->text(0), u("千代田－5－3"));
        // The stored date 20240101 is shown in the Japanese era: 2024 is year 6 of 令和, which began
        // in 2019.
        EXPECT_EQ(lvw->topLevelItem(0)->text(1), u("令和06年01月01日"));
        EXPECT_EQ(lvw->topLevelItem(1)->text(0), u("港－1－1"));

        // Nothing ticked: the warning, back on the list step.
        click(w, QStringLiteral("CmdNext"));
        // One answer is enough here: the check for ticks comes before the confirmation, so the
        // warning is the only box.
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CmdOK"));
        EXPECT_EQ(app.prompter().boxTexts().last(), u("取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"));
        EXPECT_EQ(w.currentStep(), 1);

        // CmdCheck_0 ticks all rows and CmdCheck_1 inverts the ticks: the first press clears them,
        // the second sets them again. Both rows end up ticked for the Start below.
        click(w, QStringLiteral("CmdCheck_0"));
        click(w, QStringLiteral("CmdCheck_1"));
        EXPECT_EQ(lvw->topLevelItem(0)->checkState(0), Qt::Unchecked);
        click(w, QStringLiteral("CmdCheck_1"));
        EXPECT_EQ(lvw->topLevelItem(1)->checkState(0), Qt::Checked);
        // Two rows are ticked but only "千代田 5-3" is already in the target, so there is one
        // question. "Overwrite all" is remembered as 2.
        importAll(w, 1, "CsCmdOverWriteAll");
        EXPECT_EQ(w.rememberedAnswer(), 2);
        // By now "港 1-1" is in the target too, so both rows are duplicates, yet the remembered 2
        // answers for them without a question.
        importAll(w, 0, "CsCmdOverWriteAll");
    });
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI")), 2);
    // Found under its old F_CODE with the price changed from 1 to 500000: overwriting keeps the
    // code of the row, and the two Starts left no second copy of it.
    EXPECT_EQ(count(QStringLiteral("SELECT CAST(F_KOUKI_KAKAKU AS INTEGER) FROM T_KOUJI WHERE F_CODE = ?"), {stored}),
              500000);
    // The next opening asks again.
    open(1, [&](FrmWizHikakuImport& w) {
        motoPath(w)->setText(origin.path());
        click(w, QStringLiteral("CmdNext"));
        click(w, QStringLiteral("CmdCheck_0"));
        // Both rows are duplicates since the previous opening, and this button answers for one row
        // only, so the question comes twice. It also shows that the remembered 2 did not survive
        // the closing.
        importAll(w, 2, "CsCmdNonOverWrite");
    });
}

// The overwrite question closes only by its buttons: Esc and the window system's close do
// nothing. A row gone before the question gives the warning and 5 without showing it.
TEST_F(FrmWizHikakuImportTest, TheOverwriteQuestionClosesOnlyByItsButtons) {
    DatabasePtr db = Database::open(target.file(QStringLiteral("Hikaku.MDB")));
    int shown = 0;
    {
        // The handler takes the place of the dialog's modal loop, so it has to show the dialog
        // itself before visibility can be checked. The counter tells afterwards how many dialogs
        // got this far.
        ModalRunnerScope runner([&](QDialog& d) {
            ++shown;
            d.show();
            EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent delivers the key at once, so the visibility check that follows already
            // sees its effect.
            QCoreApplication::sendEvent(&d, &esc);
            EXPECT_TRUE(d.isVisible()) << "Esc";
            EXPECT_FALSE(test::closeAsTheUser(d));
            EXPECT_TRUE(d.isVisible()) << "close box";
            d.findChild<QPushButton*>(QStringLiteral("CsCmdNonOverWriteAll"))->click();
            EXPECT_FALSE(d.isVisible());
            return 0;
        });
        FrmCopyDlg dlg(*db);
        // Disp takes the code of the existing row and a mode; with mode 3 the question speaks of a
        // published point's number. The 4 returned is the answer of the "skip all" button pressed
        // above.
        EXPECT_EQ(dlg.Disp(QString::number(stored), 3), 4);
        EXPECT_TRUE(dlg.questionText().startsWith(u("公示地番号[千代田－5－3]\nは、すでに存在しています。")));
        // Queued for the warning, which Disp gives before it returns. As no row has the code 999,
        // the handler is not reached and shown stays at 1.
        app.prompter().answer(vbOK);
        FrmCopyDlg gone(*db);
        EXPECT_EQ(gone.Disp(QStringLiteral("999"), 3), 5);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("書き込み先のﾃﾞｰﾀが見つかりませんでした。")});
}

// A land-price file through the window: listed in the grid (its copy in "Temp"), ticked rows
// imported with the confirmation and the end message.
TEST_F(FrmWizHikakuImportTest, ImportsTheTickedRowsOfALandPriceFile) {
    // Two points after the heading line: 5-3, which the target already holds, and 5-4, which is
    // new to it.
    const QString csv =
        test::writeLandPriceFile(app.path(QStringLiteral("data/kouji.csv")), u("1,2,R6,公示"),
                                 {landPriceLine(QStringLiteral("3")), landPriceLine(QStringLiteral("4"))});
    open(1, [&](FrmWizHikakuImport& w) {
        w.show();
        click(w, QStringLiteral("OptDataKbn_1"));
        motoPath(w)->setText(csv);
        click(w, QStringLiteral("CmdNext"));
        // The land-price file is shown in the grid instead of the list used for folders; the two
        // take turns on the same step.
        EXPECT_FALSE(list(w)->isVisibleTo(&w));
        ASSERT_TRUE(child<GridView>(w, QStringLiteral("Spd"))->isVisibleTo(&w));
        ClaSpread& spd = w.spread();
        ASSERT_EQ(spd.Spd().MaxRows(), 2);
        // The copy lands in the folder that the fixture's tmp provides, so nothing is left in the
        // system's own temporary folder.
        EXPECT_TRUE(FileExists(ImportTempFolder() + QStringLiteral("/kouji.csv")));

        // The rows start unticked. The grid has a warning of its own, worded differently from the
        // one for the list.
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CmdOK"));
        EXPECT_EQ(app.prompter().boxTexts().last(), u("取り込むﾃﾞｰﾀのﾁｪｯｸをいれてください！"));

        click(w, QStringLiteral("CmdCheck_0"));
        click(w, QStringLiteral("CmdCheck_1"));
        click(w, QStringLiteral("CmdCheck_1"));
        // All rows are ticked after the three presses above; taking the tick from the first row
        // leaves only 5-4. The duplicate 5-3 is thus out of the run, and no overwrite question has
        // to be answered.
        spd.setCellValue(1, 1, false);
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CmdOK"));
        // The end message is the last box, so the confirmation is the one before it. Its count of
        // 1 shows that it counts ticked rows, not the rows listed.
        EXPECT_EQ(app.prompter().boxes().at(app.prompter().boxes().size() - 2).text,
                  u("印にﾁｪｯｸを入れた1件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？"));
        EXPECT_EQ(app.prompter().boxes().last().text, u("取込が完了しました！\r\n1件のﾃﾞｰﾀを取り込みました。"));
        EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Information);
    });
    // The stored 5-3 and the imported 5-4 both carry this date, which gives 2. It also shows that
    // the file's "2024/1/1" is stored as 20240101.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI WHERE F_JITEN = '20240101'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI WHERE F_NUMBER3 = 4")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT CAST(F_KOUKI_KAKAKU AS INTEGER) FROM T_KOUJI WHERE F_NUMBER3 = 4")), 1500000);
}

// A point whose serial the grid refused (beyond its 999999) is not written with 0: the run ends
// with a warning counting it.
TEST_F(FrmWizHikakuImportTest, ARowTheGridRefusedIsCountedInTheEndWarning) {
    // 1000000 is the first number past the grid's limit of 999999; the second line is an ordinary
    // point, which must still be imported.
    const QString csv =
        test::writeLandPriceFile(app.path(QStringLiteral("data/kouji.csv")), u("1,2,R6,公示"),
                                 {landPriceLine(QStringLiteral("1000000")), landPriceLine(QStringLiteral("4"))});
    open(1, [&](FrmWizHikakuImport& w) {
        click(w, QStringLiteral("OptDataKbn_1"));
        motoPath(w)->setText(csv);
        click(w, QStringLiteral("CmdNext"));
        // Both rows are ticked, so the end message has to account for two: one written and one
        // not.
        click(w, QStringLiteral("CmdCheck_0"));
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CmdOK"));
        EXPECT_EQ(app.prompter().boxes().last().text,
                  u("取込が完了しました！\r\n1件のﾃﾞｰﾀを取り込みました。\r\n書き込めなかったﾃﾞｰﾀが1件あります。"));
        // The icon turns from Information to Exclamation as soon as a row could not be written.
        EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
    });
    // The fixture's own 5-3 plus the imported 5-4; a row written for the refused serial would make
    // it 3.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI WHERE F_JITEN = '20240101'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI WHERE F_NUMBER3 = 0")), 0);
}

// The browse button: a folder for this program's data and for the case files, starting at the
// source box's folder when it exists; a CSV file for the land-price files.
TEST_F(FrmWizHikakuImportTest, BrowseAsksForAFolderOrACsvFile) {
    open(3, [&](FrmWizHikakuImport& w) {
        motoPath(w)->setText(origin.path());
        app.prompter().answerFolder(card.path());
        click(w, QStringLiteral("CsCmdRefer"));
        EXPECT_EQ(motoPath(w)->text(), card.path());
        motoPath(w)->setText(app.path(QStringLiteral("Nowhere")));
        // An empty folder is how the prompter plays a cancelled dialog. Changing the source option
        // in between must not touch the box either, as its text is still "Nowhere" at the end.
        app.prompter().answerFolder(QString());
        click(w, QStringLiteral("OptDataKbn_1"));
        click(w, QStringLiteral("CsCmdRefer"));
        EXPECT_EQ(motoPath(w)->text(), app.path(QStringLiteral("Nowhere"))) << "a cancelled dialog changes nothing";
    });
    ASSERT_EQ(app.prompter().fileDialogs().size(), 2);
    EXPECT_EQ(app.prompter().fileDialogs().at(0).initialFolder, origin.path());
    // "Nowhere" does not exist, so the dialog gets no initial folder instead of a path that cannot
    // be opened.
    EXPECT_EQ(app.prompter().fileDialogs().at(1).initialFolder, QString());
    open(1, [&](FrmWizHikakuImport& w) {
        click(w, QStringLiteral("OptDataKbn_1"));
        app.prompter().answerOpen({app.path(QStringLiteral("kouji.csv"))});
        click(w, QStringLiteral("CsCmdRefer"));
        EXPECT_EQ(motoPath(w)->text(), app.path(QStringLiteral("kouji.csv")));
    });
    // The prompter was not cleared, so the two folder dialogs of the first opening still count and
    // the file dialog is at index 2.
    ASSERT_EQ(app.prompter().fileDialogs().size(), 3);
    EXPECT_EQ(app.prompter().fileDialogs().at(2).title, u("CSVﾌｧｲﾙを指定してください。"));
    EXPECT_TRUE(app.prompter().fileDialogs().at(2).filter.contains(QStringLiteral("*.TXT;*.CSV")));
}

// A case file whose first line does not fit the chosen generation is refused; the other
// generation lists it.
TEST_F(FrmWizHikakuImportTest, ACaseFileOfTheOtherGenerationIsRefused) {
    // For the case files the wizard is given the folder, not the file, and finds the file of the
    // kind in it.
    const QString folder = app.path(QStringLiteral("jirei"));
    const QString path = folder + QStringLiteral("/JIREI10.TXT");
    // The record made for this path supplies the number of fields, so the line has the right
    // length for one generation only. The first field is a quoted A and the rest are empty, which
    // makes DataCnt() - 1 commas.
    const auto first = MakeCaseFileRecord(CaseFileKind::ToriJirei, path);
    QStringList fields;
    for (qint32 k = 1; k <= first->DataCnt(); ++k)
        fields << (k == 1 ? QStringLiteral("\"A\"") : QString());
    test::writeFile(path, fields.join(QLatin1Char(',')).toLatin1() + "\r\n");
    open(3, [&](FrmWizHikakuImport& w) {
        w.show();
        click(w, QStringLiteral("OptDataKbn_1"));
        motoPath(w)->setText(folder);
        app.prompter().answer(vbOK);
        click(w, QStringLiteral("CmdNext"));
        EXPECT_EQ(app.prompter().boxTexts().last(), u("このファイルは取り込みできません。\r\n"));
        // A refused file leaves the grid without rows, so there is nothing that could be ticked
        // and imported.
        EXPECT_EQ(w.spread().Spd().MaxRows(), 0);
        // The generation is chosen on the first step, so the test goes back there; Next then reads
        // the same file again, this time as the other generation, and lists its one line.
        click(w, QStringLiteral("CmdBack"));
        click(w, QStringLiteral("OptDataNendo_1"));
        click(w, QStringLiteral("CmdNext"));
        EXPECT_EQ(w.spread().Spd().MaxRows(), 1);
        EXPECT_EQ(w.spread().CellText(1, 0), u("印"));
    });
}

}  // namespace
