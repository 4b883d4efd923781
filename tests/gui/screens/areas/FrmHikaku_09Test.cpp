/*
 * Drives the comparable card by form name, toolbar action and grid click, then checks what it
 * shows, what reaches the case databases and whether it closes. The fixture registers the forms,
 * writes Code.Ini and loads the caches before a card is opened; open() hides the caller first, so
 * a test can tell that closing the card showed it again. Answers to message boxes are queued on
 * app.prompter() before the action that raises them. A closed card is deleted by a posted event,
 * so the tests send the deferred deletes before they ask whether the card pointer is null.
 */
#include "gui/screens/areas/FrmHikaku_09.h"

#include "core/factor/ClsYouinAll.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/areas/FrmRuiji_09.h"
#include "gui/shell/HubScreens.h"
#include "gui/shell/ProgramForms.h"
#include "support/GrabForLook.h"
#include "support/HikakuCardCase.h"
#include "support/MstFixtures.h"
#include "support/NotedJitenShusei.h"
#include "support/TestApp.h"
#include "support/TypedInput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// The Japanese literals are UTF-8, which QLatin1String would turn into one wrong character per
// byte; that class is kept for the ASCII ids and widget names.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The comparison-table editor as a test sees it: what the card handed it.
class RecordingHijun : public QWidget, public NamedForm {
public:
    // Static, because the registered factory makes the form and the test holds no pointer to it.
    // The values outlast the instance and are not reset here, so read them after the call under
    // test.
    static inline QVariantList args;
    static inline QString komoku;
    // Puts the opener and the path in front, so vArgs[n] is found at args[n + 2]: five arguments
    // from the card make a list of seven, with the first of them at args[2].
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override {
        args = QVariantList{QVariant::fromValue(obFrm), szPath} + vArgs;
        // The record comes as a pointer in the second argument. Its item name is copied out during
        // the call, so the test does not depend on how long the card keeps the record.
        komoku = vArgs.value(1).value<const ClsTHijunMain*>()->COLDATA(QStringLiteral("F_KOMOKU_NAME")).toString();
        return QVariant();
    }
};

// The members are built before the constructor body runs and destroyed after the destructor body.
// So the case folder exists before the caches load, and a leftover card can still be unloaded
// while its folder and its caller live.
class FrmHikaku_09Test : public AppTest {
protected:
    // This preparation must come before open(): the card is created by its registered name, and
    // Code.Ini and the master caches have to be in place by the time it loads.
    FrmHikaku_09Test() {
        RegisterProgramForms();
        WriteDefaultCodeIni(QDir(app.programFolder()).filePath(QStringLiteral("Code.Ini")));
        loadMstCaches(app.path(QStringLiteral("Card")));
    }
    // Unloads a card that a test left open, whether on purpose or because an assertion ended it
    // early. A card that has closed already makes the QPointer null and is skipped.
    ~FrmHikaku_09Test() override {
        if (card)
            UnloadFormEx(card);
        // One test registers a recording form under this name. The registration is not part of the
        // fixture, so it is dropped and the program's forms are registered again for the tests
        // that follow.
        unregisterForm(QStringLiteral("FrmHijun"));
        RegisterProgramForms();
        // With no event loop running here, deferred deletes wait in the queue; sending them now
        // destroys the card before the caller and the case folder go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the card by name as the similar-area screen does, on the slot of the kind.
    FrmHikaku_09* open(HikakuCardCase& k, qint32 kind) {
        // Hidden beforehand, so a caller found visible later can only have been shown by the card.
        caller.hide();
        QWidget* form = CreateFormByName(QStringLiteral("FrmHikaku_09"));
        card = qobject_cast<FrmHikaku_09*>(form);
        QVariantList a;
        // The arguments differ by kind. Kind 1 names a published point by its parts, 千代田, 5 and 3,
        // which the renumbering test later sees as 千代田-5-4, and passes kJiten; kind 3 names a
        // transaction, 取－１, and passes an empty string there. Another kind would send an empty
        // list.
        switch (kind) {
        case 1: a = {1, 0, u("千代田"), 5, 3, HikakuCardCase::kJiten, k.ruijiKouji, 0, k.youto}; break;
        case 3: a = {3, 0, u("取－１"), 0, 1, QString(), k.ruijiTori, 2, k.youto}; break;
        default: break;
        }
        callDisp(form, &caller, k.folder.path(), a);
        // A card that closes itself while loading is deleted here, so the returned pointer is
        // already null. The test of the refused database relies on this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return card;
    }
    template <class W>
    W* field(const char* name) {
        // An unknown name or a widget of another class is recorded as a failure naming the field,
        // and null is returned. The expectation does not stop the test.
        W* w = qobject_cast<W*>(card->field(QLatin1String(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Focus moves and QApplication::focusWidget() mean something only in an active window, so call
    // this before sending keys. The assertion leaves just this helper: after a timeout the test
    // goes on with the failure recorded.
    void focusAndWait() {
        card->show();
        card->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(card->window()));
    }
    // The key goes to whichever widget holds the focus after setFocus(), as a real key press
    // would, so a widget that passes its focus to another is still tested properly.
    void enterFrom(QWidget* w) {
        w->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Chooses a list entry as the user does.
    static void choose(QComboBox* box, const QString& text) {
        // setCurrentIndex() does not emit activated(), which QComboBox keeps for a user's choice,
        // so the signal is sent by hand; without it a handler connected to activated() would not
        // run. The text must be in the list: findText() gives -1 for an unknown one, and that
        // clears the selection.
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
    }
    GridModel& grid() { return card->card().pane().grid(); }
    // Finds the row by condition and item name instead of a fixed number. Callers expect more than
    // 3, since row 1 holds headings and rows 2 and 3 hold the buttons.
    qint32 itemRow(const char* jyoken, const char* komoku) {
        return card->card().pane().FindItemRow(u(jyoken), u(komoku));
    }

    HikakuCardCase kase{app.path(QStringLiteral("Case"))};
    // Notes the calls made to it; a test that expects nothing to be saved checks that the list
    // stayed empty.
    NotedJitenShusei jitenShusei;
    QWidget caller;
    // Becomes null when the card is destroyed, which is how the tests tell a closed card from one
    // that is merely hidden.
    QPointer<FrmHikaku_09> card;
};

// Kind 1. Era and day are disabled here, so Enter from the price must jump over the date straight
// to CboTochiSyurui; the test after this one walks the same date fields where they are open.
TEST_F(FrmHikaku_09Test, APointCardLocksItsDateHidesTheCircumstancesAndEnterSkipsToTheLandKind) {
    ASSERT_TRUE(open(kase, 1));
    EXPECT_EQ(card->windowTitle(), u(" [事例地の登録] [事例地の登録]"));
    EXPECT_EQ(card->guideText(), u(" [公示地]：公－１  (価格時点：令和06年01月01日)『住宅地域：標準住宅地域』"));
    EXPECT_FALSE(field<QComboBox>("CboEra")->isEnabled());
    EXPECT_FALSE(field<QDoubleSpinBox>("ImNumDD")->isEnabled());
    // isHidden() reads the widget's own hidden flag, so the answer does not depend on whether the
    // card is on the screen yet.
    EXPECT_TRUE(card->findChild<QGroupBox*>(QStringLiteral("FraJijyo"))->isHidden());
    EXPECT_TRUE(field<QDoubleSpinBox>("ImNumJireiKakaku")->isHidden());
    EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>("ImNumKoukiKakaku")->value(), 100000);
    EXPECT_EQ(grid().cellText(14, 1), u("公示地"));
    // The criteria-table editor of the comparable.
    EXPECT_TRUE(card->tools().isEnabled(u("ID_基準表")));
    EXPECT_TRUE(card->findChild<QPushButton*>(QStringLiteral("CmdKijun"))->isEnabled());
    EXPECT_FALSE(card->tools().isShown(QStringLiteral("ID_EDIT")));
    EXPECT_FALSE(card->tools().isShown(QStringLiteral("ID_FILE_EXIT")));
    focusAndWait();
    enterFrom(field<QDoubleSpinBox>("ImNumKoukiKakaku"));
    EXPECT_EQ(QApplication::focusWidget(), field<QComboBox>("CboTochiSyurui"));
}

// Kind 3, the counterpart of the point card: the circumstances group shows, the label speaks of
// the transaction date, and the date fields take part in the Enter order.
TEST_F(FrmHikaku_09Test, ACaseCardReadsTransactionDateAndEnterWalksEraYearMonthDay) {
    ASSERT_TRUE(open(kase, 3));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("LblJiten"))->text(), u("取引時点"));
    // isVisibleTo() asks whether the group would show once the card does, so it holds before
    // focusAndWait() as well.
    EXPECT_TRUE(card->findChild<QGroupBox*>(QStringLiteral("FraJijyo"))->isVisibleTo(card));
    EXPECT_EQ(field<QComboBox>("CboJijyoNaiyo")->currentText(), u("正常"));
    focusAndWait();
    QWidget* from = field<QDoubleSpinBox>("ImNumJireiKakaku");
    from->setFocus();
    // Enter is sent to wherever the focus has got to, so the list is one continuous walk: a wrong
    // stop also upsets the steps after it, and the first name reported is the one to look at.
    for (const char* next : {"CboEra", "ImNumYY", "ImNumMM", "ImNumDD", "CboTochiSyurui"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), card->field(QLatin1String(next))) << next;
    }
}

TEST_F(FrmHikaku_09Test, TheFrontageTextIsComposedFromItsPartsAndTheirChoicesReachTheGrid) {
    ASSERT_TRUE(open(kase, 1));
    // The check puts 約 before the width, so 6 reads 幅員約6ｍ. The parts are set in turn and the text
    // is read after the last one: direction, width and road kind, a line for each.
    field<QCheckBox>("ChkYaku")->setChecked(true);
    field<QDoubleSpinBox>("ImNumFukuin")->setValue(6);
    choose(field<QComboBox>("CboHoui"), u("南"));
    choose(field<QComboBox>("CboSyurui"), u("市道"));
    EXPECT_EQ(field<QPlainTextEdit>("ImTxtSetumenDouro")->toPlainText(), u("南接面\n幅員約6ｍ\n市道"));
    const qint32 haba = itemRow("街路条件", "幅員");
    ASSERT_GT(haba, 3);
    // Index 2 is the comparable and index 1 the similar area. The parts are stored as separate
    // data besides the composed text: the width under 街路条件 and the direction under 画地条件.
    EXPECT_DOUBLE_EQ(card->card().youin().DataValue(2, u("街路条件"), u("幅員")).toDouble(), 6);
    EXPECT_EQ(card->card().youin().DataValue(2, u("画地条件"), u("方位")), u("南"));
}

// Stands outside the fixture because it needs a case of kind 7, and repeats the fixture's order:
// application, forms, caches, case, then the card.
TEST(FrmHikaku_09PaddyTest, AnAreaOfAPaddyFieldCardReachesTheGridInAres) {
    TestApp app;
    RegisterProgramForms();
    loadMstCaches(app.path(QStringLiteral("Card")));
    HikakuCardCase kase(app.path(QStringLiteral("Case")), 7, u("田地地域"));
    QWidget caller;
    QWidget* form = CreateFormByName(QStringLiteral("FrmHikaku_09"));
    auto* card = qobject_cast<FrmHikaku_09*>(form);
    callDisp(form, &caller, kase.folder.path(),
             {1, 0, u("千代田"), 5, 3, HikakuCardCase::kJiten, kase.ruijiKouji, 0, kase.youto});
    ASSERT_TRUE(card);
    qobject_cast<QDoubleSpinBox*>(card->field(QStringLiteral("ImNumChiseki")))->setValue(1234.5);
    // 1234.5 ㎡ are 12.345 ares, and the expected text is 12.34: the third decimal is dropped, not
    // rounded up. The value is compared as text, so the number of decimals counts too.
    EXPECT_EQ(card->card().youin().DataValue(2, u("画地条件"), u("地積")), u("12.34"));
    // No fixture destructor does this here. The card must go while the caller, the case folder and
    // the application, all locals of this test, still exist.
    UnloadFormEx(card);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FrmHikaku_09Test, ARankOfTheSimilarAreaRewritesTheComparablesTableDifferentialAndTheHeaderButtonsWork) {
    // Seeds a single differential before the card opens: from 普通 in the similar area to 優る in the
    // comparable is 2.5.
    kase.hijun.setKakusa({1, 1, kase.youto, u("街路条件"), u("幅員")}, u("普通"), u("優る"), 2.5);
    ASSERT_TRUE(open(kase, 1));
    ClsYouinAll& y = card->card().youin();
    const qint32 haba = itemRow("街路条件", "幅員");
    // The comparable's rank is set first and the similar area's second. It is the second edit that
    // completes the pair, so the comparable's differential must be worked out again although its
    // own rank was not the one just edited.
    ASSERT_TRUE(grid().userSetCellText(y.RankColFromIndex(2), haba, u("優る")));
    ASSERT_TRUE(grid().userSetCellText(y.RankColFromIndex(1), haba, u("普通")));
    // The figure is checked in the model and in the grid cell, so a recalculation that forgot to
    // repaint the cell would fail on the second check.
    EXPECT_DOUBLE_EQ(y.CalcKakusa(2, u("街路条件"), u("幅員")), 2.5);
    EXPECT_DOUBLE_EQ(grid().cellText(y.CalcKakusaColFromIndex(2), haba).toDouble(), 2.5);

    // 複写: the table differential becomes the decided one.
    app.prompter().answer(vbYes);
    // The buttons sit in the heading rows: row 2 of the decided column copies, row 3 of the rank
    // column sets 普通 and row 2 of it clears. The question comes up inside the click, so its answer
    // must be queued first.
    ASSERT_TRUE(grid().userClickButton(y.ShuseiKakusaColFromIndex(2), 2));
    EXPECT_DOUBLE_EQ(y.ShuseiKakusa(2, u("街路条件"), u("幅員")), 2.5);
    // 全普通, then クリア, on the comparable's ranks.
    app.prompter().answer(vbYes);
    // The comparable's rank is now the same as the similar area's, but the decided 2.5 copied
    // earlier stays; the question at the closing below depends on that.
    ASSERT_TRUE(grid().userClickButton(y.RankColFromIndex(2), 3));
    EXPECT_EQ(y.RankValue(2, u("街路条件"), u("幅員")), u("普通"));
    app.prompter().answer(vbYes);
    ASSERT_TRUE(grid().userClickButton(y.RankColFromIndex(2), 2));
    EXPECT_EQ(y.RankValue(2, u("街路条件"), u("幅員")), QString());
    // The prompter was not cleared in between, so this checks the three questions together with
    // their order, and that no other box came up.
    EXPECT_EQ(app.prompter().boxTexts(),
              (QStringList{u("計算格差を決定格差へコピーします。よろしいですか？"), u("ランクを「普通」へセットします。よろしいですか？"),
                           u("ランクをクリアします。よろしいですか？")}));
    // The decided 2.5 now differs from the table's 0: the close asks.
    app.prompter().answer(vbOK);
    card->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card.isNull());
}

TEST_F(FrmHikaku_09Test, ClosingACaseCardWithoutItsDayAsksAndNoClosesWithoutWriting) {
    ASSERT_TRUE(open(kase, 3));
    field<QPlainTextEdit>("ImTxtShozai")->setPlainText(u("変えた所在"));
    // Day 0 stands for a day not filled in. The location is changed as well, so there is an edit
    // that could have been written by mistake.
    field<QDoubleSpinBox>("ImNumDD")->setValue(0);
    // No here means closing without saving. In the test of the day its month lacks, No means
    // staying on the card, so the two questions must not be answered alike.
    app.prompter().answer(vbNo);
    card->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card.isNull());
    EXPECT_TRUE(caller.isVisible());
    EXPECT_NE(kase.comparable(QStringLiteral("T_TORIJIREI"), kase.tori, QStringLiteral("F_SHOZAI")).toString(),
              u("変えた所在"));
    // A close that stores nothing must not set off the work that jitenShusei notes either.
    EXPECT_TRUE(jitenShusei.calls().isEmpty());
}

TEST_F(FrmHikaku_09Test, ACancelledClosingCheckKeepsTheCardAndASaveWritesTheCard) {
    ASSERT_TRUE(open(kase, 1));
    // A decided differential of 5 with no table figure to match it is what makes the closing check
    // ask. It is set in the model directly, without going through a grid edit.
    card->card().youin().setShuseiKakusa(2, u("街路条件"), u("幅員"), 5.0);
    app.prompter().answer(vbCancel);
    card->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The deferred deletes have just been sent, so a card that is still there was really kept open
    // and is not just waiting to be deleted.
    ASSERT_FALSE(card.isNull());
    EXPECT_TRUE(app.prompter().boxTexts().value(0).startsWith(u("公示:")));

    field<QPlainTextEdit>("ImTxtBiko")->setPlainText(u("民間取引"));
    // No answer is queued for the save, which goes through without a question; the differing 5 is
    // raised at closing, and the second ﾒﾆｭｰへ戻る below therefore needs its own OK.
    card->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_BIKO")).toString(), u("民間取引"));
    app.prompter().answer(vbOK);
    card->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card.isNull());
}

// 地積, kept to two decimals and shown in whole ㎡, stores the figure it shows whichever way it is
// left: "190.5" typed over 180 is 191, shown and stored, whether the box is left by Tab before
// ﾒﾆｭｰへ戻る or ﾒﾆｭｰへ戻る is pressed straight from it; by its two-decimal showing it is 190.5 both
// ways.
TEST_F(FrmHikaku_09Test, TheAreaTypedIsStoredAsTheBoxShowsItWhicheverWayTheBoxIsLeft) {
    // One way of leaving the box combined with one way of showing it. The stored figure and the
    // shown text are given separately, because 190.5 has to be shown as 190.50.
    struct Case {
        const char* way;
        bool tab;
        bool twoDecimals;
        double stored;
        const char* shown;
    };
    const Case cases[] = {
        {"Tab, then ﾒﾆｭｰへ戻る", true, false, 191, "191"},
        {"ﾒﾆｭｰへ戻る straight from the box", false, false, 191, "191"},
        {"Tab, then ﾒﾆｭｰへ戻る, two decimals shown", true, true, 190.5, "190.50"},
        {"ﾒﾆｭｰへ戻る straight, two decimals shown", false, true, 190.5, "190.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // Every round starts again from 180, since the round before has stored its own figure.
        // F_CHISEKI_CHECK picks the format: 1 shows two decimals, 0 whole ㎡.
        kase.folder.hikaku().execute(QStringLiteral("UPDATE T_KOUJI SET F_CHISEKI = 180, F_CHISEKI_CHECK = ? WHERE F_CODE = ?"),
                              {c.twoDecimals ? 1 : 0, kase.kouji});
        ASSERT_TRUE(open(kase, 1));
        focusAndWait();
        auto* area = field<QDoubleSpinBox>("ImNumChiseki");
        // Leaves the focus in the box with the text not yet taken over. In the rounds without Tab
        // the toolbar action itself has to see to it that the typed figure is not lost.
        typeWithoutLeaving(area, QStringLiteral("190.5"));
        if (c.tab) {
            QTest::keyClick(area, Qt::Key_Tab);
            // Checked after Tab alone, before anything is saved: the box turns 190.5 into 191
            // itself. Rounding half to even would have given 190.
            EXPECT_EQ(area->text(), QLatin1String(c.shown)) << "what the box shows once left";
            card->window()->resize(1024, 768);
            grabForLook(card->window(), c.twoDecimals ? "card-area-two-decimals" : "card-area-whole");
        }
        card->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(card.isNull());
        // An exact comparison of doubles is sound here, because 191 and 190.5 both have an exact
        // binary form.
        EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_CHISEKI")).toDouble(), c.stored);
        // The card closes without a question in all four rounds; the box texts are printed if one
        // does come up.
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
    }
}

// The price boxes take full-width digits as the grid does; a negative price, or one past the
// box's range, is refused with a message naming the box, which keeps its value.
TEST_F(FrmHikaku_09Test, ThePriceBoxesTakeFullWidthDigitsAndRefuseANegativeOrTooLargePrice) {
    ASSERT_TRUE(open(kase, 3));
    auto* price = field<QDoubleSpinBox>("ImNumJireiKakaku");
    const QString range = u("「価格」は0～999,999,999の範囲で入力してください。");
    struct Case {
        const char16_t* typed;
        double value;
        bool refused;
    };
    // The first figure has full-width digits and a full-width comma. The refused ones cover the
    // ASCII hyphen, the minus sign U+2212 and a figure far past the range; the last one is the
    // upper bound itself and must be taken.
    const Case cases[] = {
        {u"８８，３２１", 88321, false},
        {u"-90000", 88321, true},
        {u"−90,000", 88321, true},
        {u"999999999999999", 88321, true},
        {u"999999999", 999999999, false},
    };
    // The rounds share one box, so their order matters: the 88321 taken in the first is the value
    // the three refusals have to leave in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        // Clears what earlier rounds left, so the texts compared below belong to this round alone.
        app.prompter().clear();
        if (c.refused)
            app.prompter().answer(vbOK);
        test::typeIntoBox(price, QString::fromUtf16(c.typed));
        EXPECT_DOUBLE_EQ(price->value(), c.value);
        EXPECT_EQ(app.prompter().boxTexts(), c.refused ? QStringList{range} : QStringList());
    }
}

// 所在地 takes at most its column's 255 characters: a longer paste is refused whole, naming it;
// a text that reached the card some other way is named by the save, which writes nothing.
TEST_F(FrmHikaku_09Test, TheLocationTakesAtMostItsColumnAndASaveNamesWhatIsTooLong) {
    ASSERT_TRUE(open(kase, 3));
    auto* shozai = field<QPlainTextEdit>("ImTxtShozai");
    const QString before = shozai->toPlainText();
    app.prompter().answer(vbOK);
    // 980 characters against a limit of 255. The refusal must leave the old text as it was, not
    // cut the paste down to what would fit.
    QApplication::clipboard()->setText(QString(980, QChar(0x3042)));
    shozai->paste();
    // Lets whatever the paste has posted run before the text and the message are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(shozai->toPlainText(), before);
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("「所在地」は255文字以内で入力してください。")});

    app.prompter().clear();
    app.prompter().answer(vbOK);
    app.prompter().answer(vbOK);
    // setPlainText() does not go through a paste. The save must come before the events are
    // processed: once they run, the box is back at its earlier text, as the last check shows, and
    // nothing too long would be left to name.
    shozai->setPlainText(QString(300, QLatin1Char('x')));
    card->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_EQ(app.prompter().boxTexts().value(0), u("「所在地」は255文字以内で入力してください。（300文字あります）"));
    EXPECT_NE(kase.comparable(QStringLiteral("T_TORIJIREI"), kase.tori, QStringLiteral("F_SHOZAI")).toString().size(), 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(shozai->toPlainText(), before);
}

// A transaction dated on a day its month lacks (令和7年2月30日) is not saved: it would date the
// comparable nowhere and enter unadjusted.
TEST_F(FrmHikaku_09Test, ADayTheMonthLacksIsRefusedNamingTheDate) {
    ASSERT_TRUE(open(kase, 3));
    // Sets the whole date, so a round does not depend on the one before. The year is fixed at 令和7,
    // which is 2025 and no leap year: February ends on the 28th, the figure the message has to
    // give.
    const auto setDate = [this](int month, int day) {
        auto* era = field<QComboBox>("CboEra");
        era->setCurrentIndex(era->findText(u("令和")));
        field<QDoubleSpinBox>("ImNumYY")->setValue(7);
        field<QDoubleSpinBox>("ImNumMM")->setValue(month);
        field<QDoubleSpinBox>("ImNumDD")->setValue(day);
    };
    setDate(2, 30);
    app.prompter().answer(vbOK);
    card->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("取引時点の日が正しくありません。\r\n2月は28日までです。")});
    // The month the case came with. It shows that the refused save did not write part of the date.
    EXPECT_EQ(CLng(kase.comparable(QStringLiteral("T_TORIJIREI"), kase.tori, QStringLiteral("F_JIREI_JITEN_MM"))), 6);

    // Nor does the card close over it: leaving says it in the one question, and No stays.
    app.prompter().clear();
    app.prompter().answer(vbNo);
    card->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(card.isNull());
    // The date fault must be part of the closing question itself and not a second box after it,
    // hence the exact count.
    ASSERT_EQ(app.prompter().boxTexts().size(), 1);
    EXPECT_TRUE(app.prompter().boxTexts()[0].contains(u("取引時点の日が正しくありません。\r\n2月は28日までです。")));

    app.prompter().clear();
    // The last day of the same month is accepted: the save raises no box and the day is stored.
    setDate(2, 28);
    card->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_TRUE(app.prompter().boxTexts().isEmpty());
    EXPECT_EQ(CLng(kase.comparable(QStringLiteral("T_TORIJIREI"), kase.tori, QStringLiteral("F_JIREI_JITEN_DD"))), 28);
}

TEST_F(FrmHikaku_09Test, ARefusedDatabaseClosesTheCardAtOnceAndShowsTheCaller) {
    kase.folder.hikaku().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    // The result is not asserted, since null is what is expected: the card gives up while loading,
    // and open() has already sent its deferred delete.
    open(kase, 1);
    EXPECT_TRUE(card.isNull());
    EXPECT_TRUE(caller.isVisible());
    EXPECT_TRUE(jitenShusei.calls().isEmpty());
}

TEST_F(FrmHikaku_09Test, TheDirectionLookUpOfAForestCardIsHandedToTheTableEditor) {
    // A second case of its own kind in its own folder; the fixture's case plays no part in this
    // test.
    HikakuCardCase forest(app.path(QStringLiteral("Forest")), 6, u("都市近郊林地地域"));
    // The table holds the direction as 方位-南 while the grid's row is named 方位-スギ. This record is
    // what the look-up must arrive at, so without it there would be nothing to hand over.
    forest.folder.hijun().execute(
        QStringLiteral("INSERT INTO T_MAIN (F_CODE, F_KBN, F_JR_KBN, F_JYOKYO_FUGOU, F_RUIJI_FUGOU, F_CHIIKI_KBN, "
                       "F_YOUTO_NAME, F_HIJUN_NAME, F_JYOKEN_NAME, F_KOMOKU_NAME, F_SEQ, F_KETA, F_HASU) "
                       "VALUES (900000, 1, 0, 0, '', 6, ?, ?, '自然的条件', '方位-南', 1, 1, 1)"),
        {forest.youto, forest.hijun.hijunName()});
    // The name is taken off the program's own editor first, so that it leads to the recorder; the
    // fixture's destructor puts the registrations back.
    unregisterForm(QStringLiteral("FrmHijun"));
    registerForm(QStringLiteral("FrmHijun"), [] { return static_cast<QWidget*>(new RecordingHijun); });
    ASSERT_TRUE(open(forest, 1));
    const qint32 row = itemRow("自然的条件", "方位-スギ");
    ASSERT_GT(row, 3);
    // The direction 南 in this row turns 方位-スギ into the look-up of 方位-南. The cell made active is in
    // another column, so the direction has to be read from the row and not from the active cell.
    grid().setCellText(9, row, u("南"));
    grid().setActiveCell(14, row);
    card->tools().action(QStringLiteral("ID_VIEW_HIJUN"))->trigger();
    // Opener, path and five arguments. Asserted first because the checks below index into the
    // list, which would be empty if the editor had not been called.
    ASSERT_EQ(RecordingHijun::args.size(), 7);
    EXPECT_EQ(RecordingHijun::args[0].value<QWidget*>(), card.data());
    EXPECT_EQ(RecordingHijun::args[2].toInt(), 2);
    EXPECT_EQ(RecordingHijun::komoku, u("方位-南"));
    EXPECT_TRUE(RecordingHijun::args[4].toBool());
    EXPECT_TRUE(card->isHidden());
}

TEST_F(FrmHikaku_09Test, TheSimilarAreaScreensEditOpensTheCardWhichShowsItAgainOnClosing) {
    // Goes the way of the user, from the list of the similar-area screen to its edit button, in
    // place of the argument list that open() builds by hand.
    QWidget* form = CreateFormByName(QStringLiteral("FrmRuiji_09"));
    QPointer<FrmRuiji_09> screen = qobject_cast<FrmRuiji_09*>(form);
    callDisp(form, &caller, kase.folder.path());
    ASSERT_TRUE(screen);
    screen->pane().list()->topLevelItem(0)->setSelected(true);
    // click() does nothing on a disabled button, so the button is enabled by hand and this step
    // does not depend on how the screen reacts to the selection.
    screen->pane().openButton()->setEnabled(true);
    screen->pane().openButton()->click();
    screen->findChild<QPushButton*>(QStringLiteral("CmdEdit_0"))->click();
    // Kept in the fixture's member, so the destructor unloads the card if an assertion below ends
    // the test early.
    card = shownTopLevelForm<FrmHikaku_09>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(screen->isHidden());
    EXPECT_EQ(card->guideText(), u(" [公示地]：公－１  (価格時点：令和06年01月01日)『住宅地域：標準住宅地域』"));
    card->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card.isNull());
    EXPECT_TRUE(screen->isVisible());
    // The fixture knows only about the card, so the screen is unloaded here, while the caller and
    // the case folder still exist.
    UnloadFormEx(screen);
}

TEST_F(FrmHikaku_09Test, RenumberingThroughTheDialogReadsTheCardAgainSoItsSavesKeepTheNewNumber) {
    ASSERT_TRUE(open(kase, 1));
    {
        // The runner fills in the dialog that the toolbar action opens. The scope ends with the
        // block, so it covers this one dialog and nothing after it.
        ModalRunnerScope scope([](QDialog& d) {
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("ImTxt_1"))->text(), u("公－１"));
            d.findChild<QSpinBox*>(QStringLiteral("ImNum_2"))->setValue(4);
            d.findChild<QLineEdit*>(QStringLiteral("ImTxt_1"))->setText(u("公－４"));
            d.findChild<QPushButton*>(QStringLiteral("CsCmdOK"))->click();
            return 0;
        });
        card->tools().action(QStringLiteral("ID_EDIT_RENAME"))->trigger();
    }
    EXPECT_TRUE(app.prompter().boxes().isEmpty());  // no message follows
    EXPECT_TRUE(card->guideText().startsWith(u(" [公示地]：公－４  ")));
    // The card was opened as 千代田-5-3, so the heading has followed the new last part.
    EXPECT_EQ(grid().cellText(15, 1), u("千代田-5-4"));
    // A card still holding the old number would write 3 back over the 4. Saving after the dialog
    // is what shows that it was read again, both in the similar area's row and in the comparable's
    // own.
    card->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_EQ(kase.ruiji(kase.ruijiKouji, QStringLiteral("F_KOUJI_NO3")).toInt(), 4);
    EXPECT_EQ(kase.comparable(QStringLiteral("T_KOUJI"), kase.kouji, QStringLiteral("F_NUMBER3")).toInt(), 4);
}

}  // namespace
