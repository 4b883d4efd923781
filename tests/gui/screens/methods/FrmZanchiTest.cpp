#include "gui/screens/methods/FrmZanchi.h"

#include "core/common/AppContext.h"
#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/FormFields.h"
#include "gui/common/MemoText.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/methods/FrmZanchiRitu.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/ProgramForms.h"
#include "support/KakusaCase.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "support/TypedInput.h"
#include "support/UserClose.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Japanese text as the input method commits it.
void commit(QWidget* field, const QString& text) {
    // Key clicks carry no composed text, so the string goes in as a commit event. sendEvent
    // delivers it at once, and the field holds the text when this returns.
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(field, &typed);
}

// Stands in for the differential sheet: notes how it was opened and, as the sheet does, writes
// into the parcel's worksheet row while it is open.
class KakusaStandIn : public QWidget, public NamedForm {
public:
    // Everything is noted before onDisp runs, so the callback's own changes cannot alter what is
    // reported about the moment of opening.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override {
        caller = obFrm;
        path = szPath;
        args = vArgs;
        zanchiMode = AppContext::current().zanchiMode();
        callerShown = obFrm && obFrm->isVisible();
        if (onDisp)
            onDisp();
        return QVariant();
    }
    static inline QWidget* caller = nullptr;
    static inline QString path;
    static inline QVariantList args;
    static inline bool zanchiMode = false;
    // Starts as true so that a test expecting a hidden caller fails if the sheet was never opened.
    static inline bool callerShown = true;
    static inline std::function<void()> onDisp;
};

// The remaining parcel R1 of KakusaCase: standard land 50,000, its acquired parcel at 100, the
// remaining land at 90 with a parcel-condition rate of 88 (searched at 12) and the urgency
// "急を要する", 10 m²: sale-loss rate 12 %, sale price 39,600, compensation 10,400 per m² and
// 104,000 in all.
class FrmZanchiTest : public ScreenByNameTest<FrmZanchi> {
protected:
    FrmZanchiTest() {
        RegisterProgramForms();
        // Has to follow RegisterProgramForms(), which registers the real sheet under the same
        // name; the later registration is the one used.
        registerForm(QStringLiteral("FrmKakusa"), [] { return static_cast<QWidget*>(new KakusaStandIn); });
        KakusaStandIn::onDisp = nullptr;
        KakusaStandIn::caller = nullptr;
        // With these values the remaining land is worth 50,000 × 0.90 = 45,000. The search value
        // is 100 - 88 = 12, which finds a loss rate of 12 %, so the sale price is 45,000 × 0.88 =
        // 39,600. The compensation is 50,000 - 39,600 = 10,400 per m², times 10 m².
        kase.folder.osmira().execute(
            QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_ZANCHI_HOSEI = 90, F_ZANCHI_HOSEI_KAKUTI = 88, "
                           "F_SOKYU_BUN = ?, F_ZANCHI_MENSEKI = 10 WHERE F_TAISHO_CODE = ?"),
            {KakusaCase::urgent(), kase.remaining1});
    }
    // The program's differential sheet is registered again; the stand-ins go.
    ~FrmZanchiTest() override {
        RegisterProgramForms();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<KakusaStandIn*>(w))
                delete w;
    }
    FrmZanchi* open(qint32 parcel) { return openByName(QStringLiteral("FrmZanchi"), kase.folder.path(), {parcel}); }
    // A column can appear at several places on the screen, and i picks one of them. The result is
    // null when there is no such place or when the widget there is not a number box, a label for
    // instance.
    NumberBox* number(const char* column, int i = 0) {
        return dynamic_cast<NumberBox*>(screen->fieldsOf(QString::fromLatin1(column)).value(i));
    }
    // -1 stands for a missing box, so a wrong column or place fails the comparison instead of
    // crashing. A test that expects a negative figure should not rely on -1.
    double shown(const char* column, int i = 0) {
        NumberBox* box = number(column, i);
        return box ? box->value() : -1;
    }
    QLineEdit* line(const char* column) {
        return qobject_cast<QLineEdit*>(screen->fieldsOf(QString::fromLatin1(column)).value(0));
    }
    // The value in the screen's record, which may be ahead of the database until the screen saves.
    double held(const char* column) { return CDbl(screen->sheet().record().COLDATA(QString::fromLatin1(column))); }
    // Reads the database, and always for parcel R1, whichever parcel the screen has open.
    QVariant stored(const char* column) { return kase.zanchi(kase.remaining1, QString::fromLatin1(column)); }

    // Initialised before the constructor body, which already updates its database.
    KakusaCase kase{app.path(QStringLiteral("Case"))};
};

TEST_F(FrmZanchiTest, OpeningShowsTheParcelsSheetComputedFromTheRateTable) {
    ASSERT_TRUE(open(kase.remaining1));
    EXPECT_EQ(screen->windowTitle(), u("残地補償額算定表作成:【") + kase.folder.path() + u("】"));
    EXPECT_EQ(screen->guide()->text(), u("残地番号：R1"));
    EXPECT_EQ(screen->tools().caption(QStringLiteral("ID_FILE_HOME")), u("戻る"));
    EXPECT_TRUE(screen->option(0)->isChecked());
    EXPECT_TRUE(screen->panel(ZanchiSheet::kSheet1)->isVisible());
    EXPECT_FALSE(screen->panel(ZanchiSheet::kKenri)->isVisible());
    EXPECT_FALSE(screen->panel(ZanchiSheet::kSheet3)->isVisible());
    // Every place of a column shows it.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shown("F_HYOJUNCHI_KAKAKU", i), 50000) << i;
    EXPECT_EQ(shown("F_BAIKYAKU_HOSEI", 0), 12);
    EXPECT_EQ(shown("F_BAIKYAKU_HOSEI", 2), 0.12) << "the rate as a factor";
    QStringList kakuchi;
    // The places of this column are of different kinds. The one reading "50,000" is a label with
    // its text already grouped, while the number boxes are turned into plain digits here.
    for (QWidget* w : screen->fieldsOf(QStringLiteral("F_KAKUCHI_KAKAKU")))
        kakuchi << (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : QString::number(dynamic_cast<NumberBox*>(w)->value()));
    EXPECT_EQ(kakuchi, (QStringList{QStringLiteral("50000"), QStringLiteral("50,000"), QStringLiteral("50000")}));
    EXPECT_EQ(shown("F_ZANCHI_BAIKYAKU_KAKAKU"), 39600);
    EXPECT_EQ(shown("F_HOSHOGAKU"), 104000);
    auto* urgency = qobject_cast<QComboBox*>(screen->fieldsOf(QStringLiteral("F_SOKYU_BUN")).value(0));
    EXPECT_EQ(urgency->currentText(), KakusaCase::urgent());
    EXPECT_EQ(urgency->count(), 2);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_TRUE(caller.isVisible());
}

TEST_F(FrmZanchiTest, Option1023ShowsItsSheetUnderTheRightsAndIsStoredAndLoadedBack) {
    ASSERT_TRUE(open(kase.remaining1));
    screen->option(2)->click();
    EXPECT_TRUE(screen->panel(ZanchiSheet::kKenri)->isVisible());
    EXPECT_TRUE(screen->panel(ZanchiSheet::kSheet3)->isVisible());
    EXPECT_FALSE(screen->panel(ZanchiSheet::kSheet1)->isVisible());
    // The rights panel has to lie above the sheet, not merely be visible with it.
    EXPECT_LT(screen->panel(ZanchiSheet::kKenri)->y(), screen->panel(ZanchiSheet::kSheet3)->y());
    EXPECT_EQ(held("F_SHAKUTI_KBN"), 2);
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(stored("F_SHAKUTI_KBN").toInt(), 2);

    // Taken after the first save; opening the screen again must leave the row's key as it is.
    const QVariant before = stored("F_CODE");
    ASSERT_TRUE(open(kase.remaining1));
    EXPECT_TRUE(screen->option(2)->isChecked());
    EXPECT_TRUE(screen->panel(ZanchiSheet::kSheet3)->isVisible());
    EXPECT_EQ(stored("F_CODE"), before);
}

TEST_F(FrmZanchiTest, TypedResultsAreReplacedAndAnEmptiedNumberStoresZero) {
    ASSERT_TRUE(open(kase.remaining1));
    // These columns are computed, so a typed figure is overwritten by the recalculation, both in
    // the box and in the record. For example, 3 typed as the search value goes back to 100 - 88 =
    // 12.
    const struct {
        const char* column;
        int place;
        const char* typed;
        double shownAfter;
    } cases[] = {
        {"F_HOSHOGAKU", 0, "1", 104000},
        {"F_BAIKYAKU_HOSEI", 0, "50", 12},
        {"F_ZANCHI_HOSEI_T", 0, "3", 12},
        {"F_S2_1_KAKAKU", 1, "7", 50000},
    };
    for (const auto& c : cases) {
        typeIntoBox(number(c.column, c.place), u(c.typed));
        EXPECT_EQ(shown(c.column, c.place), c.shownAfter) << c.column;
        EXPECT_EQ(held(c.column), c.shownAfter) << c.column;
    }
    // The remaining area in the header: every sheet's places and the amounts follow.
    typeIntoBox(number("F_ZANCHI_MENSEKI"), u("20"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(shown("F_ZANCHI_MENSEKI", i), 20) << i;
    // 10,400 per m² × 20 m²; the price per m² does not depend on the area.
    EXPECT_EQ(shown("F_HOSHOGAKU"), 208000);
    NumberBox* area = number("F_ZANCHI_MENSEKI");
    area->setFocus();
    area->selectAll();
    QTest::keyClick(area, Qt::Key_Delete);
    // Deleting the text leaves the box empty; this makes it take the empty text as a value without
    // moving the focus away. The record then gets 0, and the amount becomes 10,400 × 0 = 0.
    area->interpretText();
    EXPECT_EQ(held("F_ZANCHI_MENSEKI"), 0);
    EXPECT_EQ(shown("F_ZANCHI_MENSEKI", 3), 0);
    EXPECT_EQ(shown("F_HOSHOGAKU"), 0);
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(stored("F_ZANCHI_MENSEKI").toDouble(), 0);
    EXPECT_EQ(stored("F_HOSHOGAKU").toInt(), 0);
}

// An area is never negative: typed below 0 it is refused with the range, as a negative price on
// the comparison card is, and every figure stays as it was; full-width signs alike.
TEST_F(FrmZanchiTest, ANegativeAreaIsRefusedWithItsRangeAndEveryFigureStaysAsItWas) {
    // Gives the two other areas values above 0, so that keeping the old figure can be told apart
    // from falling back to 0. It has to happen before the screen reads the row.
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_SHUTOKUMAE_CHISEKI = 100, "
                                                "F_SHUTOKU_MENSEKI = 90 WHERE F_TAISHO_CODE = ?"),
                                 {kase.remaining1});
    ASSERT_TRUE(open(kase.remaining1));
    const struct {
        const char* column;
        const char* title;
        // The u prefix here makes a UTF-16 literal and has nothing to do with the helper u(),
        // which takes UTF-8.
        const char16_t* typed;
        double kept;
    } cases[] = {
        {"F_ZANCHI_MENSEKI", "残地面積", u"-50", 10},
        {"F_ZANCHI_MENSEKI", "残地面積", u"－５０", 10},
        {"F_SHUTOKUMAE_CHISEKI", "取得前の地積", u"-50", 100},
        {"F_SHUTOKU_MENSEKI", "取得面積", u"-0.01", 90},
        {"F_TAIHO_MENSEKI", "対象面積", u"-50", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // Boxes pile up in the prompter, so it is emptied for each case; the comparison below then
        // also proves that exactly one box came up.
        app.prompter().clear();
        app.prompter().answer(vbOK);
        typeIntoBox(number(c.column), QString::fromUtf16(c.typed));
        EXPECT_EQ(app.prompter().boxTexts(),
                  QStringList{u("「%1」は0.00～999,999,999.99の範囲で入力してください。").arg(u(c.title))});
        EXPECT_EQ(shown(c.column), c.kept);
        EXPECT_EQ(held(c.column), c.kept);
    }
    EXPECT_EQ(shown("F_ZANCHI_MENSEKI", 3), 10) << "the sheet's places too";
    EXPECT_EQ(shown("F_HOSHOGAKU"), 104000);
    // No answer is queued this time because no box may appear: 0 is the lower end of the allowed
    // range.
    app.prompter().clear();
    typeIntoBox(number("F_ZANCHI_MENSEKI"), u("0"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "0 is an area";
    EXPECT_EQ(held("F_ZANCHI_MENSEKI"), 0);
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(stored("F_SHUTOKUMAE_CHISEKI").toDouble(), 100);
}

// A negative area stored before shows as it stands, and passing through its field keeps it.
TEST_F(FrmZanchiTest, ANegativeAreaStoredBeforeShowsAsItStands) {
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_ZANCHI_MENSEKI = -50 WHERE F_TAISHO_CODE = ?"),
                                 {kase.remaining1});
    ASSERT_TRUE(open(kase.remaining1));
    EXPECT_EQ(shown("F_ZANCHI_MENSEKI"), -50);
    EXPECT_EQ(number("F_ZANCHI_MENSEKI")->text(), QStringLiteral("-50.00"));
    NumberBox* area = number("F_ZANCHI_MENSEKI");
    area->setFocus();
    // Makes the box evaluate its unchanged text, as leaving the field would. The range check must
    // not fire for a figure that nobody typed.
    area->interpretText();
    QCoreApplication::processEvents();
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    EXPECT_EQ(held("F_ZANCHI_MENSEKI"), -50);
    app.prompter().answer(vbOK);
    // A typed negative is refused even here, and the field goes back to the stored -50, although
    // that value lies outside the range itself.
    typeIntoBox(area, u("-10"));
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("「残地面積」は0.00～999,999,999.99の範囲で入力してください。")});
    EXPECT_EQ(held("F_ZANCHI_MENSEKI"), -50);
}

// The compensation per m² shows as form 10-1 prints it ("#,##0.##": thousands separated, no
// decimals where the figure has none), negative ones included.
TEST_F(FrmZanchiTest, TheCompensationPerSquareMetreShowsAsForm101PrintsIt) {
    const char* column = "F_HOSHOGAKU_TANKA";
    ASSERT_TRUE(open(kase.remaining1));
    EXPECT_EQ(held(column), 10400);
    EXPECT_EQ(number(column)->text(), u("10,400"));
    // A sale price above the parcel's: a negative compensation per m².
    typeIntoBox(number("F_ZANCHI_HOSEI"), u("120"));
    EXPECT_EQ(held(column), -2800);
    EXPECT_EQ(number(column)->text(), u("-2,800"));
}

TEST_F(FrmZanchiTest, TheRateTableEditorsChangesTakeEffectAtOnce) {
    ASSERT_TRUE(open(kase.remaining1));
    auto* urgency = qobject_cast<QComboBox*>(screen->fieldsOf(QStringLiteral("F_SOKYU_BUN")).value(0));
    int shownEditors = 0;
    {
        ModalRunnerScope runner([&](QDialog& dialog) {
            ++shownEditors;
            // The cast to a reference throws if the button opened some other dialog.
            auto& editor = dynamic_cast<FrmZanchiRitu&>(dialog);
            GridModel& grid = editor.sheet().grid();
            // Row 3 is "急を要する", column 4 the range [10, 15).
            EXPECT_TRUE(grid.userSetCellText(4, 3, QStringLiteral("20")));
            // Rows 3 and 4 hold the case's two urgencies, so row 5 is the first free one and makes
            // a third entry in the list.
            EXPECT_TRUE(grid.userSetCellText(1, 5, u("通常")));
            EXPECT_TRUE(closeAsTheUser(dialog));
            return 1;
        });
        screen->rateTableButton()->click();
    }
    EXPECT_EQ(shownEditors, 1);
    // The search value is still 12, in [10, 15), and now finds 20 %. The sale price becomes 45,000
    // × 0.80 = 36,000, the compensation 14,000 per m² and 140,000 for 10 m².
    EXPECT_EQ(shown("F_BAIKYAKU_HOSEI"), 20);
    EXPECT_EQ(shown("F_ZANCHI_BAIKYAKU_KAKAKU"), 36000);
    EXPECT_EQ(shown("F_HOSHOGAKU_TANKA"), 14000);
    EXPECT_EQ(shown("F_HOSHOGAKU"), 140000);
    EXPECT_EQ(urgency->count(), 3) << "the list holds the new urgency";
    EXPECT_EQ(urgency->currentText(), KakusaCase::urgent()) << "and keeps its text";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmZanchiTest, HoseiSavesThenOpensTheDifferentialSheetWhoseRatesShowOnReturn) {
    ASSERT_TRUE(open(kase.remaining1));
    line("F_SHOYU_NAME")->setText(u("山田"));
    // Runs inside Disp, after the screen has saved its own row, so the screen must read the row
    // again on return to show these rates.
    KakusaStandIn::onDisp = [this] {
        // The sheet rates the remaining land and writes its rows.
        kase.folder.osmira().execute(
            QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_ZANCHI_HOSEI = 80, F_ZANCHI_HOSEI_KAKUTI = 95 "
                           "WHERE F_TAISHO_CODE = ?"),
            {kase.remaining1});
    };
    screen->hoseiButton()->click();
    EXPECT_EQ(KakusaStandIn::caller, screen.data());
    EXPECT_EQ(KakusaStandIn::path, kase.folder.path());
    EXPECT_EQ(KakusaStandIn::args, (QVariantList{1, kase.area, kase.remaining1}));
    EXPECT_TRUE(KakusaStandIn::zanchiMode);
    EXPECT_FALSE(KakusaStandIn::callerShown) << "the screen is hidden while the sheet is open";
    EXPECT_EQ(stored("F_SHOYU_NAME").toString(), u("山田")) << "saved before the sheet opened";

    // The sheet closes and shows its caller again.
    AppContext::current().setZanchiMode(false);
    showCaller(screen);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(shown("F_ZANCHI_HOSEI"), 80);
    EXPECT_EQ(shown("F_ZANCHI_HOSEI_T"), 5);
    EXPECT_EQ(shown("F_ZANCHI_KAKAKU"), 40000);
    // 100 - 95 = 5 is the new search value, and it lies in [0, 10). The remaining land itself is
    // now 50,000 × 0.80 = 40,000.
    EXPECT_EQ(shown("F_BAIKYAKU_HOSEI"), 11) << "row 1, range [0, 10)";
    EXPECT_EQ(line("F_SHOYU_NAME")->text(), u("山田"));
}

TEST_F(FrmZanchiTest, SwitchingWindowsKeepsWhatIsTyped) {
    ASSERT_TRUE(open(kase.remaining1));
    line("F_SHOYU_NAME")->setText(u("佐藤"));
    typeIntoBox(number("F_ZANCHI_MENSEKI"), u("30"));
    // A changed rate behind the screen's back serves as a marker: if showing or activating the
    // window read the row again, 70 would appear in place of 90.
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_ZANCHI_HOSEI = 70"));
    screen->hide();
    screen->show();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(screen, &activate);
    EXPECT_EQ(line("F_SHOYU_NAME")->text(), u("佐藤"));
    EXPECT_EQ(shown("F_ZANCHI_MENSEKI"), 30);
    EXPECT_EQ(shown("F_ZANCHI_HOSEI"), 90) << "nothing was read again";
    EXPECT_EQ(stored("F_SHOYU_NAME").toString(), QString()) << "nor written";
}

TEST_F(FrmZanchiTest, EnterWalksTheInputsWhileMultiLineTextsKeepIt) {
    ASSERT_TRUE(open(kase.remaining1));
    const QList<QWidget*> order = screen->enterOrder()->entries();
    // The positions below count from 0, so 27 is the last entry. A field added to or taken out of
    // the order shifts the ones after it.
    ASSERT_EQ(order.size(), 28);
    EXPECT_EQ(order[0], line("F_SHOZAI"));
    EXPECT_EQ(order[5], number("F_ZANCHI_MENSEKI", 0)) << "the header's remaining area";
    EXPECT_EQ(order[19], number("F_BAIKYAKU_HOSEI", 0));
    EXPECT_EQ(order[27], number("F_S3_5_SIJO"));

    // QApplication reports a focus widget only within the active window, so the screen is
    // activated before the focus is checked.
    QApplication::setActiveWindow(screen);
    line("F_SHOZAI")->setFocus();
    QTest::keyClick(line("F_SHOZAI"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), line("F_CHIBAN"));
    auto* remark = qobject_cast<QPlainTextEdit*>(screen->fieldsOf(QStringLiteral("F_TEKIYO3")).value(0));
    remark->setFocus();
    commit(remark, u("一行目"));
    QTest::keyClick(remark, Qt::Key_Return);
    commit(remark, u("二行目"));
    EXPECT_EQ(QApplication::focusWidget(), remark);
    // The text edit keeps its lines apart with a bare line feed; memoText() gives the form with CR
    // LF, and the record has to hold that same form.
    EXPECT_EQ(memoText(remark), u("一行目\r\n二行目"));
    EXPECT_EQ(CStr(screen->sheet().record().COLDATA(QStringLiteral("F_TEKIYO3"))), memoText(remark));
}

TEST_F(FrmZanchiTest, AChosenRegionKindStoresItsCodeAndOffersItsUsesWithNoneChosen) {
    ASSERT_TRUE(open(kase.remaining1));
    auto* kinds = qobject_cast<QComboBox*>(screen->fieldsOf(QStringLiteral("F_CHIIKI_KBN")).value(0));
    auto* uses = qobject_cast<QComboBox*>(screen->fieldsOf(QStringLiteral("F_YOUTO_NAME")).value(0));
    EXPECT_EQ(GetListItemData(kinds), 1);
    EXPECT_EQ(uses->currentText(), KakusaCase::youto());
    const int commercial = kinds->findData(2);
    ASSERT_GE(commercial, 0);
    kinds->setCurrentIndex(commercial);
    // Setting the index in code does not emit activated(), which Qt reserves for a choice by the
    // user, so the signal is sent by hand.
    emit kinds->activated(commercial);
    EXPECT_EQ(held("F_CHIIKI_KBN"), 2);
    // The list is filled for the new kind but nothing is selected, so a use of the new kind is not
    // taken over without a choice.
    EXPECT_EQ(uses->currentIndex(), -1);
    EXPECT_GT(uses->count(), 0);
    EXPECT_EQ(CStr(screen->sheet().record().COLDATA(QStringLiteral("F_YOUTO_NAME"))), KakusaCase::youto())
        << "the stored use stays until one is chosen";
    uses->setCurrentIndex(0);
    emit uses->activated(0);
    EXPECT_EQ(CStr(screen->sheet().record().COLDATA(QStringLiteral("F_YOUTO_NAME"))), uses->itemText(0));
}

TEST_F(FrmZanchiTest, AFailedWriteRefusesTheClose) {
    ASSERT_TRUE(open(kase.remaining1));
    line("F_SHOYU_NAME")->setText(u("鈴木"));
    // Created after opening, so only the write at closing meets it.
    kase.folder.osmira().execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON T_ZANCHIHOSHO "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Said once, in the question of leaving; No stays.
    app.prompter().answer(vbNo);
    EXPECT_FALSE(closeAsTheUser(*screen));
    ASSERT_EQ(app.prompter().boxTexts().size(), 1);
    EXPECT_TRUE(app.prompter().boxTexts()[0].startsWith(u("変更した内容を保存できませんでした。\r\nﾃﾞｰﾀの書き込みに失敗しました。")));
    // Refusing the close also means the caller stays hidden; it comes back only after the second
    // attempt has saved.
    EXPECT_FALSE(caller.isVisible());
    kase.folder.osmira().execute(QStringLiteral("DROP TRIGGER Refuse"));
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(stored("F_SHOYU_NAME").toString(), u("鈴木"));
    EXPECT_TRUE(caller.isVisible());
}

TEST_F(FrmZanchiTest, AParcelThatIsGoneLeavesTheSheetEmptyAndSavesNothing) {
    app.prompter().answer(vbOK);
    // The screen still opens for an unknown parcel, after a message, so saving and the sheet
    // button have to cope with having no row.
    ASSERT_TRUE(open(9999));
    EXPECT_EQ(app.prompter().boxTexts(),
              QStringList{u("読み込もうとした残地は\r\n移動または削除されているため存在しません。")});
    EXPECT_TRUE(screen->guide()->text().isEmpty());
    const qint64 rows = kase.folder.osmira().scalar(QStringLiteral("SELECT COUNT(*) FROM T_ZANCHIHOSHO")).toLongLong();
    click("ID_FILE_SAVE");
    screen->hoseiButton()->click();
    // The constructor set this to null, so null proves that the sheet was not opened.
    EXPECT_EQ(KakusaStandIn::caller, nullptr);
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(kase.folder.osmira().scalar(QStringLiteral("SELECT COUNT(*) FROM T_ZANCHIHOSHO")).toLongLong(), rows);
}

TEST_F(FrmZanchiTest, ADatabaseThatIsNotTheProgramsClosesTheScreenAndShowsTheCaller) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"the case database", "Osmira.MDB"}, {"the rate database", "ZanchiRitu.MDB"}};
    // One database is foreign at a time, and the name is put back at the end of each round.
    // Otherwise the second round could be refused because of the first database.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.prompter().clear();
        DatabasePtr db = Database::open(kase.folder.file(QString::fromLatin1(c.file)));
        db->execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
        const QVariant before = stored("F_SHOYU_NAME");
        app.prompter().answer(vbOK);
        // Opening by name gives null here because the screen has closed itself again; there is
        // nothing to close afterwards.
        EXPECT_EQ(open(kase.remaining1), nullptr);
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_TRUE(app.prompter().boxes().first().text.contains(u("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
        EXPECT_TRUE(caller.isVisible());
        EXPECT_EQ(stored("F_SHOYU_NAME"), before);
        db->execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = ?"), {AppContext::exeName()});
    }
}

TEST_F(FrmZanchiTest, PrintAndPreviewGiveForm1021OfTheRecordShown) {
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    ASSERT_TRUE(open(kase.remaining1));
    EXPECT_TRUE(screen->tools().isEnabled(QStringLiteral("ID_FILE_PREVIEW")));
    line("F_SHOYU_NAME")->setText(u("高橋"));
    // Read from the database before printing; the report has to be asked for exactly this row.
    const QString key = stored("F_CODE").toString();
    const struct {
        const char* tool;
        int mode;
    } cases[] = {{"ID_FILE_PREVIEW", 1}, {"ID_FILE_PRINT", 0}};
    for (const auto& c : cases) {
        calls.clear();
        click(c.tool);
        // Each round records four calls: opening the database, one that is not checked here,
        // Print19 with the key and mode, and Print_exec. Mode 1 is the preview and 0 the printer.
        ASSERT_EQ(calls.size(), 4) << c.tool;
        EXPECT_EQ(calls[0], u("DBOsmira open"));
        EXPECT_EQ(calls[2], QStringLiteral("Print19 %1 %2").arg(key).arg(c.mode));
        EXPECT_TRUE(calls[3].startsWith(QStringLiteral("Print_exec %1 ").arg(c.mode))) << calls[3].toStdString();
    }
    EXPECT_EQ(stored("F_SHOYU_NAME").toString(), u("高橋")) << "saved first";
    EXPECT_TRUE(screen->isEnabled());
}

}  // namespace
