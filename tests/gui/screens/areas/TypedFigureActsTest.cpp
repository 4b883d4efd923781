// Every act on a screen in the program's frame takes the figure being typed first, in a
// whole-number box as in a decimal one: the toolbar's and the menu's 保存, ﾒﾆｭｰへ戻る, the
// screen's close box, the program's close box (its question taking the activation from the box),
// opening another record. A figure the box refuses stops the act: said once, nothing stored,
// nothing closed or opened, nothing asked, and the user left in the box with what was typed.

#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/areas/AreaListScreen.h"
#include "gui/shell/FrmTitle.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/ActivationTakingPrompter.h"
#include "support/CaseFolder.h"
#include "support/GrabForLook.h"
#include "support/MstFixtures.h"
#include "support/PressedButton.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"
#include "support/TypedInput.h"
#include "support/UserClose.h"
#include "support/WindowPress.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kQuit = QStringLiteral("ｼｽﾃﾑを終了しますか？");

// How the user ends what he typed: the act, and whether it closes the screen.
struct Act {
    const char* name;
    bool closes;
};

const Act kToolbarSave{"toolbar 保存", false};
const Act kMenuSave{"menu ﾌｧｲﾙ > 保存 by its keys", false};
const Act kHome{"ﾒﾆｭｰへ戻る", true};
const Act kScreenX{"the screen's close box", true};
const Act kProgramX{"the program's close box, はい", true};
const Act kOpenOther{"開く another area", false};

struct Field {
    const char* form;
    const char* box;
    const char* column;
    double held;
    const char* typed;   // a figure the box takes
    double taken;
    const char* refused;  // one it refuses
    const char* said;
};

// A case folder of two areas, opened on 2.近隣地域 or 6.比準価格 in the program's frame: area 1
// with 地積 165.25 shown to two decimals, 幅員 6 and 比準価格 180,000.
class TypedFigureActsTest : public AppTest {
protected:
    TypedFigureActsTest() {
        RegisterProgramForms();
        WriteDefaultCodeIni(QDir(app.programFolder()).filePath(QStringLiteral("Code.Ini")));
        loadMstCaches(app.path(QStringLiteral("Card")));
        folder.addTitle(u("令和"), 6, 4, 1);
        a1 = folder.addArea(1, 1, u("標準住宅地域"));
        a2 = folder.addArea(2, 1, u("標準住宅地域"));
        folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_CHISEKI = 165.25, F_CHISEKI_CHECK = 1, "
                                               "F_SETUMEN_FUKUIN = 6, F_HIJUN_KAKAKU = 180000 WHERE F_CODE = ?"),
                                {a1});
    }
    void TearDown() override {
        if (screen)
            UnloadFormEx(screen);
        frame.reset();
        deleteUnloaded();
        AppTest::TearDown();
    }
    static void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A new frame (the program's one) with the screen of the name, area 1 open, the frame active.
    void openScreen(const char* formName) {
        if (screen)
            UnloadFormEx(screen);
        frame.reset();
        deleteUnloaded();
        frame = std::make_unique<MDIFormMain>();
        frame->resize(1024, 768);
        frame->show();
        QWidget* form = CreateFormByName(QLatin1String(formName));
        screen = qobject_cast<AreaListScreen*>(form);
        ASSERT_TRUE(screen);
        callDisp(form, frame.get(), folder.path());
        deleteUnloaded();
        ASSERT_TRUE(screen);
        select(a1);
        screen->openSelected();
        ASSERT_EQ(screen->openCode(), a1);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    void select(qint32 code) {
        screen->pane().list()->clearSelection();
        screen->pane().item(code)->setSelected(true);
    }
    QAbstractSpinBox* box(const char* name) {
        auto* b = screen->findChild<QAbstractSpinBox*>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Types into the box without leaving it.
    static void type(QAbstractSpinBox* b, const QString& keys) {
        typeWithoutLeaving(b, keys);
        ASSERT_EQ(b->text(), keys);
        ASSERT_TRUE(b->hasFocus());
    }
    double stored(qint32 code, const char* column) {
        return folder.osmira()
            .scalar(QStringLiteral("SELECT %1 FROM T_JYOKYO WHERE F_CODE = ?").arg(QLatin1String(column)), {code})
            .toDouble();
    }
    // The screen closed (its close saves what it shows), then the field's figure put back.
    void restore(const Field& f) {
        if (screen)
            UnloadFormEx(screen);
        deleteUnloaded();
        folder.osmira().execute(
            QStringLiteral("UPDATE T_JYOKYO SET %1 = ? WHERE F_CODE = ?").arg(QLatin1String(f.column)), {f.held, a1});
    }
    // Runs the act, as the user does it.
    void run(const Act& act) {
        const QString name = QString::fromUtf8(act.name);
        if (name == QString::fromUtf8(kToolbarSave.name)) {
            screen->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
        } else if (name == QString::fromUtf8(kMenuSave.name)) {
            // The menu opened (a pop-up taking the focus from the box) and its item chosen by key.
            QMenu* menu = screen->tools().menu(QStringLiteral("ID_FILE"));
            menu->popup(screen->mapToGlobal(QPoint(10, 10)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            QTest::keyClick(menu, Qt::Key_S);
            QCoreApplication::processEvents();
        } else if (name == QString::fromUtf8(kHome.name)) {
            screen->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
        } else if (name == QString::fromUtf8(kScreenX.name)) {
            auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
            ASSERT_NE(sub, nullptr) << "the screen stands in the frame";
            sub->close();
        } else if (name == QString::fromUtf8(kProgramX.name)) {
            {
                ActivationTakingPrompter asking(app.prompter());
                closeAsTheUser(*frame);
            }
            // The frame active again, as the window system gives it back after the box.
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        } else if (name == QString::fromUtf8(kOpenOther.name)) {
            select(a2);
            screen->pane().openButton()->setEnabled(true);  // as a click on the area's row does
            screen->pane().openButton()->click();           // by its key: the focus stays in the box
        }
        deleteUnloaded();
    }

    std::unique_ptr<MDIFormMain> frame;
    QPointer<AreaListScreen> screen;
    CaseFolder folder{app.path(QStringLiteral("Case"))};
    qint32 a1 = 0, a2 = 0;
};


const Field kFields[] = {
    {"FrmHijunKakaku", "ImNum_0", "F_HIJUN_KAKAKU", 180000, "185000", 185000, "1000000000",
     "「比準価格」は0～999,999,999の範囲で入力してください。"},
    {"FrmJyokyo", "ImNumChiseki", "F_CHISEKI", 165.25, "170.5", 170.5, "1.2.3", "「地積」は数値で入力してください。"},
    {"FrmJyokyo", "ImNumFukuin", "F_SETUMEN_FUKUIN", 6, "8", 8, "1e3", "「幅員」は数値で入力してください。"},
};

const Act kActs[] = {kToolbarSave, kMenuSave, kHome, kScreenX, kProgramX, kOpenOther};

TEST_F(TypedFigureActsTest, EveryActStoresTheFigureBeingTypedInAWholeNumberOrADecimalBox) {
    for (const Act& act : kActs) {
        for (const Field& f : kFields) {
            SCOPED_TRACE(std::string(act.name) + " / " + f.box);
            openScreen(f.form);
            ASSERT_TRUE(screen);
            type(box(f.box), QString::fromLatin1(f.typed));
            app.prompter().clear();
            if (&act == &kActs[4])
                app.prompter().answer(vbYes);
            run(act);
            EXPECT_EQ(stored(a1, f.column), f.taken);
            EXPECT_EQ(app.prompter().boxTexts(), &act == &kActs[4] ? QStringList{kQuit} : QStringList());
            EXPECT_EQ(!screen || !screen->isVisible(), act.closes);
            if (&act == &kActs[5] && screen)
                EXPECT_EQ(screen->openCode(), a2);
            restore(f);
        }
    }
}

TEST_F(TypedFigureActsTest, AFigureTheBoxRefusesStopsEveryActAndLeavesTheUserInTheBox) {
    for (const Act& act : kActs) {
        for (const Field& f : kFields) {
            SCOPED_TRACE(std::string(act.name) + " / " + f.box);
            openScreen(f.form);
            ASSERT_TRUE(screen);
            QAbstractSpinBox* b = box(f.box);
            type(b, QString::fromLatin1(f.refused));
            app.prompter().clear();
            app.prompter().answer(vbOK);
            run(act);
            EXPECT_EQ(app.prompter().boxTexts(), QStringList{u(f.said)}) << "the refusal alone, nothing asked";
            EXPECT_EQ(stored(a1, f.column), f.held);
            ASSERT_TRUE(screen);
            EXPECT_TRUE(screen->isVisible()) << "nothing closed";
            EXPECT_TRUE(frame->isVisible());
            EXPECT_EQ(screen->openCode(), a1) << "no other area opened";
            EXPECT_EQ(b->text(), QString::fromLatin1(f.refused)) << "left for correction";
            EXPECT_EQ(b->findChild<QLineEdit*>()->selectedText(), b->text());
            if (&act == &kActs[0])
                grabForLook(frame.get(), (std::string("jyokyo-refused-") + f.box).c_str());
            QCoreApplication::processEvents();
            EXPECT_EQ(app.prompter().boxes().size(), 1) << "said once";

            // Corrected, the same act goes on.
            type(b, QString::fromLatin1(f.typed));
            app.prompter().clear();
            if (&act == &kActs[4])
                app.prompter().answer(vbYes);
            run(act);
            EXPECT_EQ(stored(a1, f.column), f.taken);
            restore(f);
        }
    }
}

// On a screen in the program's frame, a box entered by Tab shows its figure selected, and keeps
// it selected through Alt, the menus, a save and a print: 170 typed replaces it, in 2.'s decimal
// box 地積 and text box 同一状況地域の区分 and 6.'s whole-number box 比準価格 alike, and 170 is
// what 保存 stores.
TEST_F(TypedFigureActsTest, AFigureEnteredByTabStaysSelectedThroughEveryActAndWhatIsTypedReplacesIt) {
    QStringList printed;
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(printed); });
    struct Box {
        const char* form;
        const char* name;
        const char* column;
        const char* held;
        const char* print;  // the screen's print tool
    };
    const Box boxes[] = {
        {"FrmJyokyo", "ImNumChiseki", "F_CHISEKI", "165.25", "ID_FILE_EXCEL"},
        {"FrmHijunKakaku", "ImNum_0", "F_HIJUN_KAKAKU", "180000", "ID_FILE_PRINT"},
        {"FrmJyokyo", "ImTxtJyokyoKbn", "F_JYOKYO_KBN", "A-1", "ID_FILE_EXCEL"},
    };
    const Box* now = nullptr;
    const auto save = [&] { screen->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger(); };
    const auto fileTitle = [&] {
        QMenuBar* bar = screen->tools().menuBar();
        return bar->actionGeometry(screen->tools().menu(QStringLiteral("ID_FILE"))->menuAction()).center();
    };
    const std::pair<const char*, std::function<void()>> acts[] = {
        {"Alt tapped, then Escape",
         [&] {
             tapAltAsTheWindowSystem(frame.get());
             EXPECT_TRUE(screen->tools().menuBar()->hasFocus()) << "the menu bar has the keys";
             keyAsTheWindowSystem(frame.get(), Qt::Key_Escape);
         }},
        {"Alt+F, Escape, Escape",
         [&] {
             keyAsTheWindowSystem(frame.get(), Qt::Key_F, Qt::AltModifier);
             ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu opened";
             EXPECT_TRUE(escapeFromTheMenu(frame.get(), screen->tools().menuBar())) << "the menu bar has the keys";
             keyAsTheWindowSystem(frame.get(), Qt::Key_Escape);
         }},
        {"ﾌｧｲﾙ opened and closed by the mouse",
         [&] {
             clickAsTheWindowSystem(screen->tools().menuBar(), Click::Quick, fileTitle());
             ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu opened";
             clickAsTheWindowSystem(screen->tools().menuBar(), Click::Quick, fileTitle());
             EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closed";
             EXPECT_TRUE(activeAgain(frame.get())) << "the frame active again as the menu goes";
         }},
        {"保存", save},
        {"printed",
         [&] {
             printed.clear();
             screen->tools().action(QLatin1String(now->print))->trigger();
             EXPECT_FALSE(printed.isEmpty()) << "printed";
         }},
    };
    for (const Box& b : boxes) {
        for (const auto& [act, run] : acts) {
            SCOPED_TRACE(std::string(b.form) + " " + b.name + " / " + act);
            now = &b;
            // The screen before closed first: its close saves what it shows.
            if (screen)
                UnloadFormEx(screen);
            deleteUnloaded();
            folder.osmira().execute(
                QStringLiteral("UPDATE T_JYOKYO SET %1 = ? WHERE F_CODE = ?").arg(QLatin1String(b.column)),
                {QString::fromLatin1(b.held), a1});
            openScreen(b.form);
            ASSERT_TRUE(screen);
            auto* input = screen->findChild<QWidget*>(QLatin1String(b.name));
            ASSERT_NE(input, nullptr);
            tabInto(input);
            ASSERT_TRUE(input->hasFocus());
            QLineEdit* line = typingLine();
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(line->selectedText(), line->text()) << "selected as the box is entered by Tab";
            ASSERT_FALSE(line->text().isEmpty());
            app.prompter().clear();
            run();
            QCoreApplication::processEvents();
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            ASSERT_TRUE(input->hasFocus()) << "the focus back in the box";
            EXPECT_EQ(line->selectedText(), line->text()) << "still selected";
            for (const Qt::Key key : {Qt::Key_1, Qt::Key_7, Qt::Key_0})
                keyAsTheWindowSystem(frame.get(), key);
            EXPECT_EQ(line->text(), QStringLiteral("170"));
            save();
            EXPECT_EQ(
                folder.osmira()
                    .scalar(QStringLiteral("SELECT %1 FROM T_JYOKYO WHERE F_CODE = ?").arg(QLatin1String(b.column)),
                            {a1})
                    .toString(),
                QStringLiteral("170"));
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        }
    }
}

// A figure typed with more decimals than the box keeps is stored rounded by 保存, and the box,
// still with the focus, shows it as stored at once, as it does once left: never digits that are
// not stored. A figure that reads as the one stored stays as typed, the next key going on from it.
TEST_F(TypedFigureActsTest, AFigureRoundedByTheSaveShowsAsStoredAtOnce) {
    struct Case {
        const char* typed;
        double stored;
        const char* shown;  // after 保存, the box still with the focus
        const char* next;   // once 7 is typed after it
    };
    const Case cases[] = {
        {"1705.005", 1705.01, "1,705.01", "1,705.017"},
        {"1705.004", 1705, "1,705.00", "1,705.007"},
        {"1705", 1705, "1705", "17057"},
        {"1705.10", 1705.1, "1705.10", "1705.107"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        openScreen("FrmJyokyo");
        ASSERT_TRUE(screen);
        QAbstractSpinBox* chiseki = box("ImNumChiseki");
        // Shown to two decimals, as 小数点2位表示 has it.
        auto* twoPlaces = screen->findChild<QAbstractButton*>(QStringLiteral("ChkChiseki"));
        ASSERT_NE(twoPlaces, nullptr);
        if (!twoPlaces->isChecked())
            twoPlaces->click();
        type(chiseki, QString::fromLatin1(c.typed));
        app.prompter().clear();
        screen->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        EXPECT_EQ(stored(a1, "F_CHISEKI"), c.stored);
        ASSERT_TRUE(chiseki->hasFocus());
        EXPECT_EQ(chiseki->text(), QString::fromLatin1(c.shown));
        keyAsTheWindowSystem(frame.get(), Qt::Key_7);
        EXPECT_EQ(chiseki->text(), QString::fromLatin1(c.next));
        restore(kFields[1]);
    }
}

// 1.表題: a date typed into a part of the valuation date is saved by the screen's close; a part
// refused keeps the screen, saves nothing and is said before anything else.
TEST_F(TypedFigureActsTest, TheTitleCloseStoresTheDateTypedAndARefusedPartKeepsTheOldDateAndTheScreen) {
    frame.reset();
    frame = std::make_unique<MDIFormMain>();
    frame->resize(1024, 768);
    frame->show();
    const auto openTitle = [&] {
        auto* form = qobject_cast<FrmTitle*>(CreateFormByName(QStringLiteral("FrmTitle")));
        callDisp(form, frame.get(), folder.path());
        deleteUnloaded();
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        return QPointer<FrmTitle>(form);
    };
    const auto month = [&] {
        return folder.osmira().scalar(QStringLiteral("SELECT F_JITEN_MONTH FROM T_TITLE")).toInt();
    };
    QPointer<FrmTitle> title = openTitle();
    ASSERT_TRUE(title);
    auto* box = title->findChild<QAbstractSpinBox*>(QStringLiteral("ImNum_6"));
    ASSERT_NE(box, nullptr);
    type(box, QStringLiteral("13"));
    app.prompter().answer(vbOK);
    qobject_cast<QMdiSubWindow*>(title->parentWidget())->close();
    deleteUnloaded();
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("「価格時点の月」は0～12の範囲で入力してください。")});
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(month(), 4);
    EXPECT_EQ(box->text(), QStringLiteral("13"));
    grabForLook(frame.get(), "title-refused-month");

    type(box, QStringLiteral("5"));
    app.prompter().clear();
    qobject_cast<QMdiSubWindow*>(title->parentWidget())->close();
    deleteUnloaded();
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
    EXPECT_FALSE(title && title->isVisible());
    EXPECT_EQ(month(), 5);
}

// A button of the screen's own pressed by its Alt key leaves the focus in the box being typed in:
// its act reads the figure typed, in a whole-number box as in a decimal one, and a refused figure
// is said and keeps the button from being clicked. 開く(&O) opens area 2 after saving area 1;
// 新規作成(&N) saves area 1 and asks the new area's 符号, whose ｷｬﾝｾﾙ(&Q) by its key cancels with a
// text its box refuses typed, nothing said.
TEST_F(TypedFigureActsTest, AScreensOwnButtonPressedByItsAltKeyReadsTheFigureTypedAndARefusalKeepsTheClick) {
    struct Press {
        const char* button;  // its object name on the area list pane
        const Field& field;
    };
    const Press presses[] = {
        {"CsCmdOpen", kFields[0]},
        {"CsCmdOpen", kFields[1]},
        {"CsCmdNew", kFields[1]},
        {"CsCmdNew", kFields[2]},
    };
    int asked = 0;
    QStringList saidInTheDialog;
    ModalRunnerScope numberDialog([&](QDialog& d) {
        ++asked;
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        auto* symbol = d.findChild<QSpinBox*>(QStringLiteral("ImNum"));
        EXPECT_NE(symbol, nullptr);
        if (!symbol)
            return 2;
        typeWithoutLeaving(symbol, QStringLiteral("1e3"));
        test::press(d.findChild<QPushButton*>(QStringLiteral("CsCmdCancel")), test::Press::AltKey);
        EXPECT_TRUE(d.isHidden()) << "cancelled";
        saidInTheDialog = app.prompter().boxTexts();
        return 2;
    });
    for (const Press& p : presses) {
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(std::string(p.button) + " / " + p.field.box + (refused ? " refused" : ""));
            openScreen(p.field.form);
            ASSERT_TRUE(screen);
            auto* button = screen->findChild<QPushButton*>(QLatin1String(p.button));
            ASSERT_NE(button, nullptr);
            const bool opens = QLatin1String(p.button) == QLatin1String("CsCmdOpen");
            if (opens) {
                select(a2);
                screen->pane().openButton()->setEnabled(true);  // as a click on the area's row does
            }
            QAbstractSpinBox* b = box(p.field.box);
            const QString typed = QString::fromLatin1(refused ? p.field.refused : p.field.typed);
            type(b, typed);
            app.prompter().clear();
            if (refused)
                app.prompter().answer(vbOK);
            asked = 0;
            saidInTheDialog.clear();
            test::press(button, test::Press::AltKey, !refused);
            deleteUnloaded();
            ASSERT_TRUE(screen);
            if (refused) {
                EXPECT_TRUE(activeAgain(frame.get())) << "the frame active again after the message";
                EXPECT_EQ(app.prompter().boxTexts(), QStringList{u(p.field.said)});
                EXPECT_EQ(stored(a1, p.field.column), p.field.held);
                EXPECT_EQ(screen->openCode(), a1) << "no other area opened";
                EXPECT_EQ(asked, 0) << "no new area asked for";
                EXPECT_EQ(b->text(), typed) << "left for correction";
                EXPECT_TRUE(b->hasFocus());
            } else {
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
                EXPECT_EQ(stored(a1, p.field.column), p.field.taken);
                EXPECT_EQ(screen->openCode(), opens ? a2 : a1);
                EXPECT_EQ(asked, opens ? 0 : 1);
                EXPECT_TRUE(saidInTheDialog.isEmpty()) << saidInTheDialog.join(u'|').toStdString();
            }
            if (refused) {
                // Corrected, the text is left as it stands for the close below.
                type(b, QString::fromLatin1(p.field.typed));
            }
            restore(p.field);
        }
    }
}

}  // namespace
