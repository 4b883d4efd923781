#include "gui/screens/areas/FrmHijunKakaku.h"

#include "core/common/MduDBCom.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/areas/AreaScreenHub.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/FigureLocales.h"
#include "support/GrabForLook.h"
#include "support/HubRoot.h"
#include "support/MstFixtures.h"
#include "support/ReadOnlyPlace.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/TypedInput.h"
#include "support/UserClose.h"
#include "support/WholeNumberBoxes.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

const QString kJiten = QStringLiteral("20240101");

// A case of three areas, listed by F_FUGOU: 1 a residential area whose (ア)ａ adopts a published
// point priced 200,000 and whose decision is stored; 2 and 3 areas without similar areas.
class FrmHijunKakakuTest : public ScreenByNameTest<FrmHijunKakaku> {
protected:
    FrmHijunKakakuTest() {
        RegisterProgramForms();
        loadMstCaches(app.path(QStringLiteral("Card")));
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        a1 = area(1, 180000, QStringLiteral("公示地を重視した。"));
        a2 = area(2, 0, QString());
        a3 = area(3, 0, QString());
        folder.addComparable(CaseFolder::kKouji, QStringLiteral("港"), 0, 3, kJiten, 200000);
        folder.addSimilarArea(a1, 1, CaseFolder::kKouji, QStringLiteral("港"), 0, 3, kJiten);
    }
    qint32 area(qint32 fugou, qint32 price, const QString& reason) {
        return folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", fugou},
                                                {"F_HYOJUN_FUGOU", fugou},
                                                {"F_CHIIKI_KBN", 1},
                                                {"F_YOUTO_NAME", QStringLiteral("標準住宅地域")},
                                                {"F_HYOJUN_SHOZAI", QStringLiteral("港区芝%1丁目").arg(fugou)},
                                                {"F_HIJUN_KAKAKU", price},
                                                {"F_HIJUN_RIYU", reason}});
    }
    FrmHijunKakaku* open() {
        return openByName(QStringLiteral("FrmHijunKakaku"), folder.path());
    }
    QTreeWidget* list() { return screen->pane().list(); }
    void selectRows(std::initializer_list<int> rows) {
        list()->clearSelection();
        for (int i : rows)
            list()->topLevelItem(i)->setSelected(true);
    }
    void openRows(std::initializer_list<int> rows) {
        selectRows(rows);
        screen->pane().openButton()->setEnabled(true);
        screen->pane().openButton()->click();
    }
    template <class W>
    W* child(const char* name) {
        W* w = screen->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QSpinBox* price() { return child<QSpinBox>("ImNum_0"); }
    QDoubleSpinBox* average() { return child<QDoubleSpinBox>("ImNum_5"); }
    QPlainTextEdit* reason() { return child<QPlainTextEdit>("ImTxt_1"); }
    QVariant stored(qint32 code, const char* column) {
        return folder.osmira().scalar(QStringLiteral("SELECT %1 FROM T_JYOKYO WHERE F_CODE = ?").arg(QLatin1String(column)),
                                      {code});
    }
    GridModel& grid() { return screen->spd().Spd(); }
    QStringList boxTexts() {
        QStringList t;
        for (const auto& box : app.prompter().boxes())
            t << box.text;
        return t;
    }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    qint32 a1 = 0, a2 = 0, a3 = 0;
};

TEST_F(FrmHijunKakakuTest, AnOpenedAreaShowsItsGridGuideAndDecisionAndOpeningItAgainDuplicatesNothing) {
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("比準価格算出:【") + folder.path() + QStringLiteral("】"));
    EXPECT_FALSE(child<QWidget>("PanRightBody")->isVisible());
    for (int pass = 0; pass < 2; ++pass) {
        openRows({0});
        ASSERT_EQ(screen->openCode(), a1);
        ASSERT_EQ(grid().MaxRows(), 2);
        EXPECT_EQ(grid().cellText(0, 1), QStringLiteral("標"));
        EXPECT_EQ(grid().cellText(2, 1), QStringLiteral("標-1"));
        EXPECT_EQ(grid().cellText(3, 1), QStringLiteral("令和06年04月01日"));
        EXPECT_EQ(grid().cellText(2, 2), QStringLiteral("港-3"));
        EXPECT_EQ(grid().displayText(4, 2), QStringLiteral("200,000"));
    }
    EXPECT_EQ(child<QLabel>("PanGuide")->text(), QStringLiteral("近隣地域：1『住宅地域：標準住宅地域』"));
    EXPECT_EQ(price()->value(), 180000);
    EXPECT_EQ(reason()->toPlainText(), QStringLiteral("公示地を重視した。"));
    EXPECT_EQ(average()->value(), 200000);
    EXPECT_EQ(screen->focusWidget(), price());

    // Enter: 平均価格 → 比準価格 → 採用理由, where it stays.
    average()->setFocus();
    QTest::keyClick(average(), Qt::Key_Return);
    EXPECT_EQ(screen->focusWidget(), price());
    QTest::keyClick(price(), Qt::Key_Return);
    EXPECT_EQ(screen->focusWidget(), reason());

    // An area without similar areas: the standard land alone, average 0.
    openRows({2});
    EXPECT_EQ(grid().MaxRows(), 1);
    EXPECT_EQ(average()->value(), 0);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// The decision box reads full-width digits as the grid does; a number past its range, or below
// 0, is refused with a message naming the box, and the box keeps its value.
// Every number box shows its figure as its format writes it, under the program's locale as under
// the C locale: 比準価格 with its thousands separators, as 平均価格 beside it.
TEST_F(FrmHijunKakakuTest, EveryNumberBoxShowsItsFigureAsItsFormatWritesItUnderEveryLocale) {
    const QMap<QString, QString> expected = {{"ImNum_0", "180,000"}, {"ImNum_5", "200,000"}};
    expectFiguresUnderEveryLocale(
        expected,
        [&]() -> QWidget* {
            if (!open())
                return nullptr;
            openRows({0});
            return screen.data();
        },
        [&] {
            UnloadFormEx(screen);
            deleteUnloaded();
        });
}

TEST_F(FrmHijunKakakuTest, ThePriceBoxTakesFullWidthDigitsAndRefusesWhatIsOutOfRange) {
    ASSERT_TRUE(open());
    openRows({0});
    struct Case {
        const char16_t* typed;
        int value;
        const char16_t* message;  // nullptr: taken without a word
    };
    const Case cases[] = {
        {u"１５０，０００", 150000, nullptr},
        {u"１６００００", 160000, nullptr},
        {u"999999999999999", 160000, u"「比準価格」は0～999,999,999の範囲で入力してください。"},
        {u"-90000", 160000, u"「比準価格」は0～999,999,999の範囲で入力してください。"},
        {u"999999999", 999999999, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        app.prompter().clear();
        if (c.message)
            app.prompter().answer(vbOK);
        test::typeIntoBox(price(), QString::fromUtf16(c.typed));
        EXPECT_EQ(price()->value(), c.value);
        EXPECT_EQ(boxTexts(), c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList());
    }
}

// A point typed in 比準価格 is a point: "91000.7", key by key, is 91,001 once the box is left, and
// the save stores 91001, never 910,007; so in every whole-number box of the sheet.
TEST_F(FrmHijunKakakuTest, APointTypedInAWholeNumberBoxIsRoundedWhenTheBoxIsLeft) {
    ASSERT_TRUE(open());
    openRows({0});
    expectEveryWholeBoxTakesOnlyAFigure(screen, app.prompter(), 2);

    price()->setFocus();
    price()->selectAll();
    QTest::keyClicks(price(), QStringLiteral("91000.7"));
    EXPECT_EQ(price()->text(), QStringLiteral("91000.7"));
    QTest::keyClick(price(), Qt::Key_Return);
    EXPECT_EQ(price()->text(), QStringLiteral("91,001"));
    click(QStringLiteral("ID_FILE_SAVE"));
    EXPECT_EQ(stored(a1, "F_HIJUN_KAKAKU").toInt(), 91001);
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << boxTexts().join(u'|').toStdString();
}

// 比準価格 typed key by key past its range is refused whole: the box goes back to the figure it
// held before the typing began, and the save stores that figure, never the digits typed before the
// key that passed the range; a character no figure has never joins the digits around it.
TEST_F(FrmHijunKakakuTest, AFigureTypedPastTheRangeOrWithAStrayCharacterLeavesTheStoredFigure) {
    ASSERT_TRUE(open());
    openRows({0});
    screen->window()->show();
    screen->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    price()->setValue(92000);
    const struct {
        const char* typed;
        const char* said;
    } cases[] = {
        {"1000000000", "「比準価格」は0～999,999,999の範囲で入力してください。"},
        {"999999999.5", "「比準価格」は0～999,999,999の範囲で入力してください。"},
        {"1e3", "「比準価格」は数値で入力してください。"},
        {"1.2.3", "「比準価格」は数値で入力してください。"},
        {"1 000", "「比準価格」は数値で入力してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        app.prompter().clear();
        app.prompter().answer(vbOK);
        price()->setFocus();
        price()->selectAll();
        QTest::keyClicks(price(), QString::fromLatin1(c.typed));
        EXPECT_EQ(price()->text(), QString::fromLatin1(c.typed)) << "every key stands as typed";
        click(QStringLiteral("ID_FILE_SAVE"));  // saved while the box is still being typed in
        QTest::qWait(0);
        // Refused, the save does not go on: the box keeps its figure, and what was typed stays in
        // it for correction.
        EXPECT_EQ(price()->value(), 92000);
        EXPECT_EQ(price()->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(stored(a1, "F_HIJUN_KAKAKU").toInt(), 180000) << "nothing saved";
        EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(c.said)});
        price()->setValue(92000);  // the typing given up
    }
}

// A valuation date that is not set (month and day 0, a year past any era's) shows as no date on
// the standard land's row, and the comparable's time-adjustment rate, none computed without a
// date, shows as the 100 its standardised price is computed with: 85,000 × 100 % × 95 % = 80,750.
TEST_F(FrmHijunKakakuTest, AValuationDateNotSetShowsNoDateAndTheRatesThePricesAreComputedWith) {
    folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_JITEN_YEAR = 1235, F_JITEN_MONTH = 0, F_JITEN_DAY = 0"));
    folder.hikaku().execute(QStringLiteral("UPDATE T_KOUJI SET F_KOUKI_KAKAKU = 85000"));
    folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_KOUJI_JITENRITSU = 0, F_CHIIKI_SHUSEI_KAKUSA = -5 "
                                           "WHERE F_JYOKYO_CODE = ?"),
                            {a1});
    ASSERT_TRUE(open());
    openRows({0});
    ASSERT_EQ(grid().MaxRows(), 2);
    EXPECT_EQ(grid().cellText(3, 1), QString()) << "no date";
    EXPECT_EQ(grid().displayText(4, 2), QStringLiteral("80,750"));
    EXPECT_EQ(grid().displayText(6, 2), QStringLiteral("100.00"));
    EXPECT_EQ(grid().displayText(7, 2), QStringLiteral("100.00"));
    EXPECT_EQ(grid().displayText(10, 2), QStringLiteral("95.00"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << boxTexts().join(u'|').toStdString();
}

// The average shows what the standardised prices average, also below 0 (a time adjustment past
// all value makes a price negative): never a 0 in its place.
TEST_F(FrmHijunKakakuTest, TheAverageShowsWhatThePricesAverageNegativeOnesIncluded) {
    folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_KOUJI_JITENRITSU = -15.45 WHERE F_JYOKYO_CODE = ?"),
                            {a1});
    ASSERT_TRUE(open());
    openRows({0});
    EXPECT_EQ(grid().displayText(4, 2), QStringLiteral("-30,900"));
    EXPECT_EQ(average()->value(), -30900);
    EXPECT_EQ(average()->text(), QStringLiteral("-30,900"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmHijunKakakuTest, OpeningAnotherAreaSavesTheOpenOneFirstAndTheAverageIsNeverSaved) {
    ASSERT_TRUE(open());
    openRows({0});
    price()->setValue(190000);
    reason()->setPlainText(QStringLiteral("取引事例と均衡。"));
    average()->setValue(1);
    openRows({1});
    EXPECT_EQ(screen->openCode(), a2);
    EXPECT_EQ(stored(a1, "F_HIJUN_KAKAKU").toInt(), 190000);
    EXPECT_EQ(stored(a1, "F_HIJUN_RIYU").toString(), QStringLiteral("取引事例と均衡。"));
    EXPECT_EQ(price()->value(), 0);
    EXPECT_TRUE(reason()->toPlainText().isEmpty());
    EXPECT_EQ(average()->value(), 0);
    EXPECT_EQ(folder.count(QStringLiteral("T_RUIJI"), QStringLiteral("F_KOUJI_KAKAKU <> 0")), 0) << "prices shown, not saved";
}

TEST_F(FrmHijunKakakuTest, AnOpeningThatFailsKeepsTheOpenAreaWithTheEntriesItShowed) {
    ASSERT_TRUE(open());
    openRows({0});
    price()->setValue(170000);
    reason()->setPlainText(QStringLiteral("編集中"));
    const QString warning = QStringLiteral("読み込もうとした番号は\r\n移動または削除されているため存在しません。");

    // Area 2 deleted meanwhile: the grid is emptied, the open area and its entries stay.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {a2});
    app.prompter().answer(vbOK);
    openRows({1});
    EXPECT_EQ(boxTexts(), QStringList{warning});
    EXPECT_EQ(screen->openCode(), a1);
    EXPECT_EQ(grid().MaxRows(), 0);
    EXPECT_EQ(price()->value(), 170000);
    EXPECT_EQ(reason()->toPlainText(), QStringLiteral("編集中"));

    // Area 3 fails after its entries were shown (its similar areas cannot be read): the entries
    // get back what they showed, and the next save writes them into area 1's row, not area 3's.
    folder.osmira().execute(QStringLiteral("ALTER TABLE T_RUIJI RENAME TO T_RUIJI_AWAY"));
    app.prompter().clear();
    app.prompter().answer(vbOK);
    openRows({2});
    EXPECT_EQ(boxTexts(), QStringList{warning});
    EXPECT_EQ(screen->openCode(), a1);
    EXPECT_EQ(grid().MaxRows(), 1) << "the rows built before the failure";
    EXPECT_EQ(price()->value(), 170000);
    EXPECT_EQ(reason()->toPlainText(), QStringLiteral("編集中"));
    EXPECT_TRUE(screen->SaveArea());
    EXPECT_EQ(stored(a1, "F_HIJUN_KAKAKU").toInt(), 170000);
    EXPECT_EQ(stored(a3, "F_HIJUN_KAKAKU").toInt(), 0);
    EXPECT_TRUE(stored(a3, "F_HIJUN_RIYU").toString().isEmpty());
}

TEST_F(FrmHijunKakakuTest, AComparablesDatabaseThatIsRefusedClosesTheScreenAtOnce) {
    folder.hikaku().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    if (folder.count(QStringLiteral("T_VER")) == 0)
        folder.hikaku().execute(QStringLiteral("INSERT INTO T_VER (F_CODE, F_APPNAME) VALUES (1, 'Other')"));
    folder.close();
    app.prompter().answer(vbOK);
    open();
    EXPECT_FALSE(screen);
    EXPECT_TRUE(caller.isVisible());
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
}

TEST_F(FrmHijunKakakuTest, AWriteThatFailsFailsTheSaveAndKeepsTheScreenOpen) {
    ASSERT_TRUE(open());
    openRows({0});
    folder.osmira().execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON T_JYOKYO BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    price()->setValue(1);
    app.prompter().answer(vbOK);
    click(QStringLiteral("ID_FILE_SAVE"));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].title, QStringLiteral("原因不明ｴﾗｰ"));

    // Leaving says it in the one question; No stays.
    app.prompter().answer(vbNo);
    EXPECT_FALSE(closeAsTheUser(*screen));
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_TRUE(app.prompter().boxes()[1].text.startsWith(QStringLiteral("変更した内容を保存できませんでした。")));
    EXPECT_EQ(screen->openCode(), a1);
    EXPECT_FALSE(caller.isVisible());
    EXPECT_EQ(stored(a1, "F_HIJUN_KAKAKU").toInt(), 180000);
    folder.osmira().execute(QStringLiteral("DROP TRIGGER refuse"));
}

// A case on a place that cannot be written: a change of the open area is said once, naming the
// file, before another area opens; No keeps the area and the change, Yes opens the other area
// without it, and the screen then closes without a box.
TEST_F(FrmHijunKakakuTest, OnAReadOnlyCaseAChangeIsAskedOnceBeforeAnotherAreaOpens) {
    ReadOnlyPlace place(folder.path());
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    ASSERT_TRUE(open());
    openRows({0});
    price()->setValue(185000);

    app.prompter().answer(vbNo);
    openRows({1});
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    const QString text = app.prompter().boxes()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("変更した内容を保存できませんでした。\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(folder.file(QStringLiteral("Osmira.MDB")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("変更を保存せずに、選んだ地域を開きますか？"))) << text.toStdString();
    EXPECT_EQ(screen->openCode(), a1);
    EXPECT_EQ(price()->value(), 185000);

    app.prompter().answer(vbYes);
    openRows({1});
    EXPECT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(screen->openCode(), a2);
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_TRUE(caller.isVisible());
    place.release();
    EXPECT_EQ(stored(a1, "F_HIJUN_KAKAKU").toInt(), 180000);
}

TEST_F(FrmHijunKakakuTest, BlankReasonsAreNotRegisteredAndACalledSentenceReplacesTheReason) {
    const QString card = app.path(QStringLiteral("Card"));
    SetCardMDBPath(card);  // its Mst.MDB made by the fixture
    ASSERT_TRUE(open());
    openRows({0});
    auto* toroku = child<QPushButton>("CsCmdBunshoToroku_0");
    reason()->setPlainText(QStringLiteral("   "));
    toroku->click();
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "nothing asked";
    reason()->setPlainText(QStringLiteral("規範性の高い公示地を採用。  "));
    app.prompter().answer(vbYes);
    toroku->click();
    DatabasePtr master = Database::open(card + QStringLiteral("/Mst.MDB"));
    auto rs = master->openSnapshot(QStringLiteral("SELECT F_DATA_KBN, F_BUNSHO FROM T_BUNSHO"));
    QStringList rows;
    for (; !rs->eof(); rs->moveNext())
        rows << rs->value(0).toString() + QLatin1Char(':') + rs->value(1).toString();
    EXPECT_EQ(rows, QStringList{QStringLiteral("9:規範性の高い公示地を採用。")});

    struct Picker : QDialog, NamedForm {
        QVariant Disp(QWidget*, const QString&, const QVariantList& vArgs) override {
            setProperty("Bunsho", QStringLiteral("kind %1").arg(vArgs.value(0).toInt()));
            return 1;
        }
    };
    registerForm(QStringLiteral("FrmBunsho"), [] { return static_cast<QWidget*>(new Picker); });
    const auto unregister = qScopeGuard([] { unregisterForm(QStringLiteral("FrmBunsho")); });
    child<QPushButton>("CsCmdBunshoYobidashi_0")->click();
    deleteUnloaded();
    EXPECT_EQ(reason()->toPlainText(), QStringLiteral("kind 9"));
}

class FrmHijunKakakuPrintTest : public FrmHijunKakakuTest {
protected:
    FrmHijunKakakuPrintTest() {
        app.context().setReportFactory([this] { return std::make_unique<WritingReport>(calls); });
    }
    QStringList setUp() {
        return {QStringLiteral("DBOsmira open"), QStringLiteral("DBHikaku open"), QStringLiteral("DBPath ") + folder.path(),
                QStringLiteral("CreateJitenShuseiObj ") + folder.path()};
    }
    QString output(const char* stem) {
        return QDir(folder.path()).filePath(QString::fromUtf8(stem) + QStringLiteral("_20250403_090507.xlsx"));
    }

    MDIFormMain frame;
    QStringList calls;
    QList<QUrl> opened;
    ExternalOpenerScope opener{[this](const QUrl& url) {
        opened << url;
        return true;
    }};
};

TEST_F(FrmHijunKakakuPrintTest, Form3PutsTwoAreasASheetSavesTheOpenAreaFirstAndOpensTheWorkbook) {
    ASSERT_TRUE(open());
    screen->setClock([] { return QDateTime(QDate(2025, 4, 3), QTime(9, 5, 7)); });
    openRows({0});
    price()->setValue(185000);
    selectRows({0, 1, 2});
    click(QStringLiteral("ID_FILE_EXCEL"));
    const QStringList form3 = setUp() + QStringList{QStringLiteral("Print03 1"), QStringLiteral("Print03 2"),
                                                    QStringLiteral("Print03 1"),
                                                    QStringLiteral("Print_exec 3 ") + output("様式第３号")};
    EXPECT_EQ(calls, form3);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(output("様式第３号"))});
    EXPECT_EQ(stored(a1, "F_HIJUN_KAKAKU").toInt(), 185000) << "saved first";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    EXPECT_TRUE(screen->isEnabled());

    // A preview leaves no file to open.
    calls.clear();
    opened.clear();
    selectRows({1});
    click(QStringLiteral("ID_FILE_PREVIEW_CARD"));
    const QStringList form5 = setUp() + QStringList{QStringLiteral("Print06"), QStringLiteral("Print_exec 1 ") + output("様式第５号")};
    EXPECT_EQ(calls, form5);
    EXPECT_TRUE(opened.isEmpty());
}

// 比準価格 typed past its range and the print or preview tool pressed while it is still typed:
// the refusal alone is said, nothing is saved and nothing printed; corrected, the figure typed is
// saved and printed.
TEST_F(FrmHijunKakakuPrintTest, APriceRefusedStopsThePrintAndThePreview) {
    ASSERT_TRUE(open());
    screen->setClock([] { return QDateTime(QDate(2025, 4, 3), QTime(9, 5, 7)); });
    openRows({0});
    selectRows({0});
    screen->window()->show();
    screen->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    const auto type = [&](const char* keys) { typeWithoutLeaving(price(), QLatin1String(keys)); };
    for (const char* id : {"ID_FILE_PRINT", "ID_FILE_PREVIEW"}) {
        SCOPED_TRACE(id);
        calls.clear();
        app.prompter().clear();
        type("1000000000");
        app.prompter().answer(vbOK);
        click(id);
        EXPECT_TRUE(calls.isEmpty()) << calls.join(u'|').toStdString();
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("「比準価格」は0～999,999,999の範囲で入力してください。")});
        EXPECT_EQ(stored(a1, "F_HIJUN_KAKAKU").toInt(), 180000);
        EXPECT_EQ(price()->text(), QStringLiteral("1000000000"));
        EXPECT_TRUE(price()->hasFocus());
        screen->window()->resize(1024, 768);
        grabForLook(screen->window(), "hijun-kakaku-refused-price");
    }
    calls.clear();
    app.prompter().clear();
    type("185000");
    click(QStringLiteral("ID_FILE_PREVIEW"));
    EXPECT_EQ(stored(a1, "F_HIJUN_KAKAKU").toInt(), 185000);
    EXPECT_FALSE(calls.isEmpty());
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << boxTexts().join(u'|').toStdString();
}

// A case on a place that cannot be written (a CD): the open area unchanged prints as it is
// stored; a change that cannot be saved is said with its file, and nothing is printed with
// figures the file does not hold.
TEST_F(FrmHijunKakakuPrintTest, AnUnchangedAreaPrintsFromAReadOnlyCaseAndAChangeThatCannotBeSavedStopsThePrint) {
    const QByteArray before = readFile(folder.file(QStringLiteral("Osmira.MDB")));
    ReadOnlyPlace place(folder.path());
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    ASSERT_TRUE(open());
    screen->setClock([] { return QDateTime(QDate(2025, 4, 3), QTime(9, 5, 7)); });
    openRows({0});
    selectRows({0});
    click(QStringLiteral("ID_FILE_PREVIEW"));
    const QStringList form3 = setUp() + QStringList{QStringLiteral("Print03 1"), QStringLiteral("Print_exec 1 ") + output("様式第３号")};
    EXPECT_EQ(calls, form3);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    calls.clear();
    price()->setValue(185000);
    app.prompter().answer(vbOK);
    click(QStringLiteral("ID_FILE_PREVIEW"));
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u'|').toStdString();
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    const QString text = app.prompter().boxes()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("変更した内容を保存できないため、印刷を中止しました。\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(folder.file(QStringLiteral("Osmira.MDB")))) << text.toStdString();
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_EQ(stored(a1, "F_HIJUN_KAKAKU").toInt(), 180000);
    price()->setValue(180000);
    place.release();
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Osmira.MDB"))), before);
}

TEST_F(FrmHijunKakakuPrintTest, AnAreaGoneStopsForm4_1WithoutOutputButIsSkippedOnForm4_2) {
    ASSERT_TRUE(open());
    screen->setClock([] { return QDateTime(QDate(2025, 4, 3), QTime(9, 5, 7)); });
    selectRows({0, 1, 2});
    folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {a2});

    click(QStringLiteral("ID_FILE_EXCEL_JI"));
    const QStringList form41 = setUp() + QStringList{QStringLiteral("Print04")};
    EXPECT_EQ(calls, form41);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    // Form 4-2: the case database alone, the job's own loaded calculator, the gone area skipped.
    calls.clear();
    click(QStringLiteral("ID_FILE_EXCEL_H"));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("DBOsmira open"), QStringLiteral("Print05 3"), QStringLiteral("Print05 3"),
                                  QStringLiteral("Print_exec 3 ") + output("様式第４号－２")}));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(output("様式第４号－２"))});
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << boxTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(FrmHijunKakakuTest, TheToolbarCarriesTheElevenPrintToolsAndTheFileMenuTheFourWorkbooks) {
    ASSERT_TRUE(open());
    EXPECT_FALSE(screen->tools().isShown(QStringLiteral("ID_EDIT")));
    QStringList fileMenu;
    for (QAction* a : screen->tools().menu(QStringLiteral("ID_FILE"))->actions())
        if (!a->isSeparator() && a->isVisible())
            fileMenu << a->text();
    EXPECT_EQ(fileMenu, (QStringList{QStringLiteral("ﾒﾆｭｰへ戻る(&H)..."), QStringLiteral("保存(&S)"),
                                     QStringLiteral("[３号] 取引事例地からの比準表"), QStringLiteral("[４-１号] 時点修正率算定表"),
                                     QStringLiteral("[４-２号] 変動率の認定表"),
                                     QStringLiteral("[５号]標準地・取引・公示・調査カード"),
                                     QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&V)"), QStringLiteral("印刷(&P)"),
                                     QStringLiteral("修復と最適化(&R)...")}));
    // The previews and the prints, for the keys, in the table's order: each the band's own tool.
    const auto entries = [&](const char* submenu) {
        QStringList ids;
        for (QAction* a : screen->tools().menu(QStringLiteral("ID_FILE"))->actions())
            if (a->menu() && a->text() == QString::fromUtf8(submenu))
                for (QAction* entry : a->menu()->actions())
                    ids << entry->objectName();
        return ids;
    };
    EXPECT_EQ(entries("印刷ﾌﾟﾚﾋﾞｭｰ(&V)"), (QStringList{"ID_FILE_PREVIEW", "ID_FILE_PREVIEW_JI", "ID_FILE_PREVIEW_H",
                                                   "ID_FILE_PREVIEW_CARD"}));
    EXPECT_EQ(entries("印刷(&P)"), (QStringList{"ID_FILE_PRINT", "ID_FILE_PRINT_JI", "ID_FILE_PRINT_CARD"}));
    for (const HijunKakakuPrintTool& tool : HijunKakakuPrintTools())
        EXPECT_FALSE(screen->tools().isEnabled(tool.id)) << "no report layer: " << tool.id.toStdString();
}

TEST(FrmHijunKakakuHub, HubEntry17OpensTheSheetAndIsShownAgainWhenItCloses) {
    expectHubEntryOpensAndReturns<FrmHijunKakaku>(17);
}

}  // namespace

// At 1600×1000 the area list shows its use names whole within its pane: the last column does not
// run past the pane's edge.
TEST_F(FrmHijunKakakuTest, OnA1600ScreenTheAreaListShowsItsUseNamesWhole) {
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_YOUTO_NAME = '第一種低層住居専用地域' WHERE F_CODE = ?"), {a2});
    MDIFormMain frame;
    frame.show();
    frame.resize(1600, 1000);
    ASSERT_TRUE(open());
    openRows({0});
    QApplication::processEvents();
    QTreeWidget* lvw = list();
    const int last = lvw->columnCount() - 1;
    ASSERT_EQ(lvw->headerItem()->text(last), QStringLiteral("用途名"));
    const int right = lvw->header()->sectionViewportPosition(last) + lvw->columnWidth(last);
    EXPECT_LE(right, lvw->viewport()->width());
    EXPECT_GE(lvw->columnWidth(last), static_cast<QAbstractItemView*>(lvw)->sizeHintForColumn(last));
    EXPECT_FALSE(lvw->horizontalScrollBar()->isVisible());
}
