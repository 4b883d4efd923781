/*
 * Drives the land price adjustment screen as a user would and compares the grid, the totals, the
 * saved rows, the printed pages and the exported workbook with figures worked out by hand. The
 * base fixture writes two areas into a case folder on disk; a test opens the screen by name, opens
 * an area and then types, chooses or clicks. Kind 0 keeps one unit price per area in T_JYOKYO,
 * kind 1 one per land category in T_OPTION02, and moving on or closing saves what is shown. A
 * second fixture adds the report layer and reads back the pages it was given. Replies to message
 * boxes must be queued in the prompter before the act that raises them.
 */
#include "gui/screens/methods/FrmChosei.h"

#include "core/common/MduMain.h"
#include "core/methods/ChoseiSheet.h"
#include "core/methods/ClsTouitsuTanka.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/reports/MduPrint.h"
#include "core/reports/forms/FormChosei.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/reports/KP_PREV.h"
#include "gui/reports/QtReportOutput.h"
#include "gui/reports/ReportPainter.h"
#include "gui/reports/ReportPrinter.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/areas/AreaScreenHub.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/FigureLocales.h"
#include "support/GrabForLook.h"
#include "support/PricedParcels.h"
#include "support/ProgramReports.h"
#include "support/RecordingReportOutput.h"
#include "support/KindPicker.h"
#include "support/MstFixtures.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "support/TestApp.h"
#include "support/UserClose.h"
#include "support/WholeNumberBoxes.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Area A (symbol 1): standard land at 中央市本町１丁目 (評価格 123,000, 比準価格 120,000), uniform
// unit price 10,000 with its reason and remark, three parcels in F_GYO order: 宅地 10,000 × 123.45,
// 山林'A 500 × 10 (a remaining parcel, its category row stored at 450), 宅地 9,999 × 123.45.
// Area B (symbol 2): the same unit price, one 宅地 parcel 8,000 × 50.
class FrmChoseiTest : public ScreenByNameTest<FrmChosei> {
protected:
    FrmChoseiTest() {
        RegisterProgramForms();
        areaA = folder.addArea(1, 1, u("標準住宅地域"));
        areaB = folder.addArea(2, 1, u("標準住宅地域"));
        folder.osmira().execute(
            QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_SHOZAI = ?, F_HYOKA_KAKAKU = 123000, F_HIJUN_KAKAKU = 120000, "
                           "F_TOUITSU_TANKA = 10000, F_CHOSEI_RIYU = ?, F_CHOSEI_BIKOU = ? WHERE F_CODE = ?"),
            {u("中央市本町１丁目"), u("面積差による\r\n調整"), u("特になし"), areaA});
        // Both areas hold 10,000 so that going from A to B leaves the number in the price box
        // unchanged. A screen that filled its prices just on a change of value would show B
        // without them.
        folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_TOUITSU_TANKA = 10000 WHERE F_CODE = ?"), {areaB});
        parcel(areaA, 1, "宅地", 10000, 123.45, "1-1", "本町１－１");
        // The apostrophe in the category name is deliberate data: the name is a key in T_OPTION02,
        // and SQL that pasted it in instead of binding it would break at the quote.
        parcel(areaA, 2, "山林'A", 500, 10, "1-2", "本町１－２", 2);
        parcel(areaA, 3, "宅地", 9999, 123.45, "1-3", "本町１－３");
        parcel(areaB, 1, "宅地", 8000, 50, "2-1", "本町２－１");
        folder.osmira().execute(QStringLiteral("INSERT INTO T_OPTION02 (F_CODE, F_JYOKYO_CODE, F_CHIMOKU, F_CHOSEI_RIYU, "
                                               "F_CHOSEI_BIKOU, F_TOUITSU_TANKA) VALUES (1, ?, ?, ?, ?, 450)"),
                                {areaA, u("山林'A"), u("山林の理由"), u("山林")});
    }
    void parcel(qint32 jyokyo, qint32 gyo, const char* chimoku, double baishu, double chiseki, const char* fugou,
                const char* shozai = "", qint32 zanKbn = 0) {
        test::addPricedParcel(folder, jyokyo, gyo, u(chimoku), baishu, chiseki, u(fugou), u(shozai), zanKbn);
    }
    // A negative kind passes no argument at all, so a plain open() also checks that the screen
    // falls back to kind 0 by itself.
    FrmChosei* open(qint32 kind = -1) {
        return openByName(QStringLiteral("FrmChosei"), folder.path(), kind < 0 ? QVariantList() : QVariantList{kind});
    }
    void openArea(qint32 code) {
        screen->pane().selectOnly(code);
        screen->openSelected();
    }
    // The user picks the land category at that index.
    void choose(int index) {
        // Setting the index from code does not raise Qt's activated signal, which belongs to a
        // user's choice, so the signal is emitted by hand after the index is in place.
        QComboBox* box = screen->chimokuBox();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // The user types a unit price and presses Enter.
    void typePrice(const char* digits) {
        // Selecting the whole text makes the typed keys replace the old figure instead of joining
        // it, and Return commits the entry. Without Return the figure would still be in typing,
        // which the export test relies on with its own helper.
        QSpinBox* box = screen->tankaBox();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(digits));
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The column comes first and the row second, both counted from 1. Row 1 is the standard land,
    // so the first parcel is in row 2.
    QString cell(int col, int row) { return screen->spd().Spd().displayText(col, row); }
    int rows() { return screen->spd().Spd().MaxRows(); }
    QString total(int i) { return screen->number(i)->text(); }
    // Boxes 3 to 7 hold, in order, the total area, the total before adjustment, the average unit
    // price, the total after adjustment and the ratio of the two totals in percent. Boxes 1 and 2
    // are the reference prices and are checked apart.
    QStringList totals() {
        QStringList texts;
        for (int i = 3; i <= 7; ++i)
            texts << total(i);
        return texts;
    }
    QStringList items() {
        QStringList texts;
        for (int i = 0; i < screen->chimokuBox()->count(); ++i)
            texts << screen->chimokuBox()->itemText(i);
        return texts;
    }
    QVariant stored(const char* sql, const QVariantList& params) {
        return folder.osmira().scalar(QString::fromUtf8(sql), params);
    }
    // A column name cannot be a bound parameter, so it is put into the SQL text, while the area
    // code is bound. The same holds for optionColumn(), which looks at area A alone.
    QVariant areaColumn(qint32 code, const char* column) {
        return folder.osmira().scalar(QStringLiteral("SELECT %1 FROM T_JYOKYO WHERE F_CODE = ?").arg(QLatin1String(column)),
                                      {code});
    }
    QVariant optionColumn(const char* chimoku, const char* column) {
        return folder.osmira().scalar(
            QStringLiteral("SELECT %1 FROM T_OPTION02 WHERE F_JYOKYO_CODE = ? AND F_CHIMOKU = ?").arg(QLatin1String(column)),
            {areaA, u(chimoku)});
    }
    qint64 options() { return folder.count(QStringLiteral("T_OPTION02")); }
    // Makes the database reject one kind of write: `when` names the moment and table, and the
    // trigger aborts the statement there while reading goes on. The trigger has a fixed name, so
    // allow() must drop it before another can be made.
    void refuse(const char* when) {
        folder.osmira().execute(
            QStringLiteral("CREATE TRIGGER Refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(QLatin1String(when)));
    }
    void allow() { folder.osmira().execute(QStringLiteral("DROP TRIGGER Refuse")); }
    // The assertion sits in a helper, so a failure ends just this function; the calling test goes
    // on, though it is marked as failed.
    void writeForms() {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
    }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    qint32 areaA = 0, areaB = 0;
};

TEST_F(FrmChoseiTest, KindZeroShowsEveryParcelWithItsPricesAndTheTotalsOfTheStoredUnitPrice) {
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->kind(), 0);
    EXPECT_EQ(screen->windowTitle(), u("土地価格調整内訳表:【") + folder.path() + u("】"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("PanMainTitle"))->text(), u(" [土地価格調整内訳表]"));
    ASSERT_EQ(screen->pane().list()->columnCount(), 1);
    EXPECT_EQ(screen->pane().list()->headerItem()->text(0), u("近隣地域符号"));
    EXPECT_EQ(screen->pane().count(), 2);

    openArea(areaA);
    EXPECT_EQ(screen->openCode(), areaA);
    EXPECT_EQ(screen->guide()->text(), u("近隣地域：1『住宅地域：標準住宅地域』"));
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("PanChimoku"))->isHidden());
    ASSERT_EQ(rows(), 4) << "the standard land and every parcel, the remaining one too";
    // Columns 5 and 6 are the area times the parcel's own price and times the uniform price. For
    // 1-3 that is 9,999 × 123.45 = 1,234,376.55, cut to 1,234,376, and 10,000 × 123.45 =
    // 1,234,500. The standard land has a price but no area or amounts.
    const QStringList expected[] = {
        {"", u("中央市本町１丁目"), "", "123,000", "", ""},
        {"1-1", u("本町１－１"), "123.45", "10,000", "1,234,500", "1,234,500"},
        {"1-2", u("本町１－２"), "10.00", "500", "5,000", "100,000"},
        {"1-3", u("本町１－３"), "123.45", "9,999", "1,234,376", "1,234,500"},
    };
    for (int row = 1; row <= 4; ++row)
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(cell(col, row), expected[row - 1][col - 1]) << col << "," << row;
    EXPECT_EQ(screen->tankaBox()->value(), 10000);
    EXPECT_EQ(total(1), u("123,000"));
    EXPECT_EQ(total(2), u("120,000"));
    // The areas add up to 256.90 and the cut amounts to 1,234,500 + 5,000 + 1,234,376 = 2,473,876.
    // The average is 2,473,876 / 256.90 = 9,629.7, cut to 9,629; after adjustment 10,000 × 256.90
    // gives 2,569,000, which is 103.8 percent of the total before.
    EXPECT_EQ(totals(), (QStringList{"256.90", "2,473,876", "9,629", "2,569,000", "103.8"}));
    // The stored text breaks its lines with CR LF, the text box with LF alone. Saving has to turn
    // them back, which the save test checks.
    EXPECT_EQ(screen->text(0)->toPlainText(), u("面積差による\n調整"));
    EXPECT_EQ(screen->text(1)->toPlainText(), u("特になし"));

    // A typed unit price recomputes column 6 and the totals at once.
    typePrice("9000");
    EXPECT_EQ(screen->touitsuTanka().TouitsuTanka(), 9000);
    EXPECT_EQ(cell(6, 2), u("1,111,050"));
    EXPECT_EQ(cell(6, 3), u("90,000"));
    // Column 5 rests on the parcel's own price, so a new uniform price must leave it alone.
    EXPECT_EQ(cell(5, 2), u("1,234,500"));
    // At 9,000 the total is 9,000 × 256.90 = 2,312,100. The ratio is 93.46 percent and shows as
    // 93.4, so it is cut, not rounded.
    EXPECT_EQ(totals(), (QStringList{"256.90", "2,473,876", "9,629", "2,312,100", "93.4"}));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// Every number box shows its figure as its format writes it, under the program's locale as under
// the C locale: 統一単価 with its thousands separators beside 評価格 and 比準価格.
TEST_F(FrmChoseiTest, EveryNumberBoxShowsItsFigureAsItsFormatWritesItUnderEveryLocale) {
    const QMap<QString, QString> expected = {
        {"ImNum_0", "10,000"},  {"ImNum_1", "123,000"},   {"ImNum_2", "120,000"},   {"ImNum_3", "256.90"},
        {"ImNum_4", "2,473,876"}, {"ImNum_5", "9,629"}, {"ImNum_6", "2,569,000"}, {"ImNum_7", "103.8"}};
    expectFiguresUnderEveryLocale(
        expected,
        [&]() -> QWidget* {
            if (!open())
                return nullptr;
            openArea(areaA);
            return screen.data();
        },
        [&] {
            // The screen is unloaded and really deleted between two locales, so the next opening
            // builds its boxes afresh under the new locale.
            UnloadFormEx(screen);
            deleteUnloaded();
        });
}

TEST_F(FrmChoseiTest, KindZeroSavesTheAreaBeforeAnotherOpensAndOnClosing) {
    ASSERT_TRUE(open());
    openArea(areaA);
    // The next area's unit price equals this one's: its prices are filled all the same.
    openArea(areaB);
    EXPECT_EQ(screen->tankaBox()->value(), 10000);
    ASSERT_EQ(rows(), 2);
    // Area B has one parcel of 50: 10,000 × 50 = 500,000 against 8,000 × 50 = 400,000 before,
    // which makes the ratio 125.0.
    EXPECT_EQ(cell(6, 2), u("500,000"));
    EXPECT_EQ(totals(), (QStringList{"50.00", "400,000", "8,000", "500,000", "125.0"}));
    EXPECT_TRUE(screen->text(0)->toPlainText().isEmpty());

    openArea(areaA);
    typePrice("9500");
    screen->text(0)->setPlainText(u("一行目\n二行目"));
    screen->text(1)->setPlainText(u("備考を改めた"));
    // Nothing is saved by hand here. Opening B has to write A's three edited values first, and
    // they are read from the database, not from the screen.
    openArea(areaB);
    EXPECT_EQ(areaColumn(areaA, "F_TOUITSU_TANKA").toInt(), 9500);
    EXPECT_EQ(areaColumn(areaA, "F_CHOSEI_RIYU").toString(), u("一行目\r\n二行目"));
    EXPECT_EQ(areaColumn(areaA, "F_CHOSEI_BIKOU").toString(), u("備考を改めた"));
    EXPECT_EQ(areaColumn(areaA, "F_HIJUN_KAKAKU").toInt(), 120000) << "the reference prices are not written";

    screen->text(1)->setPlainText(u("閉じる前"));
    // Closing is the other moment that saves: B's remark goes to B's row, and its untouched price
    // of 10,000 is written back unchanged.
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(areaColumn(areaB, "F_CHOSEI_BIKOU").toString(), u("閉じる前"));
    EXPECT_EQ(areaColumn(areaB, "F_TOUITSU_TANKA").toInt(), 10000);
    EXPECT_EQ(options(), 1) << "kind 0 writes no category row";
    EXPECT_TRUE(caller.isVisible());
}

TEST_F(FrmChoseiTest, KindOneShowsNothingUntilACategoryIsChosenAndSavesEachUnderItsOwnCategory) {
    ASSERT_TRUE(open(1));
    EXPECT_EQ(screen->kind(), 1);
    EXPECT_EQ(screen->windowTitle(), u("土地価格調整内訳表（分類明細）:【") + folder.path() + u("】"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("PanMainTitle"))->text(), u(" [土地価格調整内訳表（分類明細）]"));

    openArea(areaA);
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("PanChimoku"))->isVisible());
    // 宅地 occurs on two parcels of area A but once in the list, and the order is that of the first
    // parcel of each category.
    EXPECT_EQ(items(), (QStringList{u("宅地"), u("山林'A")}));
    EXPECT_EQ(screen->chimokuBox()->currentIndex(), -1);
    EXPECT_TRUE(screen->shownChimoku().isEmpty());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(totals(), (QStringList{"0.00", "0", "0", "0", "0.0"}));
    EXPECT_EQ(total(1), u("123,000"));
    EXPECT_FALSE(screen->tankaBox()->isEnabled()) << "nothing typed here could be saved";
    EXPECT_FALSE(screen->text(0)->isEnabled());
    // With no category chosen there is no key to save under, so the command must leave the single
    // T_OPTION02 row as the only one.
    click("ID_FILE_SAVE");
    EXPECT_EQ(options(), 1);

    choose(0);
    EXPECT_EQ(screen->shownChimoku(), u("宅地"));
    // Three rows are the standard land and the two 宅地 parcels. Parcel 1-2 belongs to the other
    // category, so 1-3 moves up to row 3.
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(cell(1, 3), u("1-3"));
    EXPECT_EQ(screen->tankaBox()->value(), 0) << "no row of its own yet";
    EXPECT_TRUE(screen->text(0)->toPlainText().isEmpty());
    // Just the 宅地 parcels count: 123.45 × 2 = 246.90 and 1,234,500 + 1,234,376 = 2,468,876, an
    // average of 9,999.5 cut to 9,999. With no unit price yet, the total after and the ratio are
    // zero.
    EXPECT_EQ(totals(), (QStringList{"246.90", "2,468,876", "9,999", "0", "0.0"}));
    ASSERT_TRUE(screen->tankaBox()->isEnabled());
    typePrice("10000");
    screen->text(0)->setPlainText(u("宅地の理由"));

    // The switch saves 宅地 first, then shows 山林'A with its stored values.
    choose(1);
    EXPECT_EQ(options(), 2);
    EXPECT_EQ(optionColumn("宅地", "F_TOUITSU_TANKA").toInt(), 10000);
    EXPECT_EQ(optionColumn("宅地", "F_CHOSEI_RIYU").toString(), u("宅地の理由"));
    EXPECT_EQ(screen->shownChimoku(), u("山林'A"));
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(cell(1, 2), u("1-2"));
    EXPECT_EQ(screen->tankaBox()->value(), 450);
    EXPECT_EQ(cell(6, 2), u("4,500"));
    EXPECT_EQ(screen->text(0)->toPlainText(), u("山林の理由"));
    EXPECT_EQ(screen->text(1)->toPlainText(), u("山林"));
    // The stored price of 450 gives 450 × 10 = 4,500 against 500 × 10 = 5,000 before, so the ratio
    // is 90.0.
    EXPECT_EQ(totals(), (QStringList{"10.00", "5,000", "500", "4,500", "90.0"}));

    // Coming back to 宅地 must show the row written at the switch, price and reason alike, not the
    // empty boxes of the first visit.
    choose(0);
    EXPECT_EQ(screen->tankaBox()->value(), 10000);
    EXPECT_EQ(screen->text(0)->toPlainText(), u("宅地の理由"));
    screen->text(1)->setPlainText(u("二度目"));
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(options(), 2) << "the second save of a category updates its row";
    EXPECT_EQ(optionColumn("宅地", "F_CHOSEI_BIKOU").toString(), u("二度目"));
    EXPECT_EQ(optionColumn("山林'A", "F_TOUITSU_TANKA").toInt(), 450);
    EXPECT_EQ(areaColumn(areaA, "F_TOUITSU_TANKA").toInt(), 10000) << "kind 1 leaves the area row";
}

TEST_F(FrmChoseiTest, OpeningAnotherAreaInKindOneSavesTheCategoryShownAndChoosesNone) {
    ASSERT_TRUE(open(1));
    openArea(areaA);
    choose(1);
    typePrice("470");
    openArea(areaB);
    // The price belongs to area A's category even though B is being opened, so the save must run
    // before the screen takes over B's code and category list. The two areas share the name 宅地,
    // which is why no category may stay chosen.
    EXPECT_EQ(optionColumn("山林'A", "F_TOUITSU_TANKA").toInt(), 470);
    EXPECT_EQ(items(), QStringList{u("宅地")});
    EXPECT_TRUE(screen->shownChimoku().isEmpty());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(totals(), (QStringList{"0.00", "0", "0", "0", "0.0"}));
    EXPECT_EQ(screen->tankaBox()->value(), 0);
}

TEST_F(FrmChoseiTest, EachTextCallsAndRegistersTheSentencesOfItsOwnKind) {
    loadMstCaches(app.path(QStringLiteral("Card")));
    SetCardMDBPath(app.path(QStringLiteral("Card")));
    registerForm(QStringLiteral("FrmBunsho"), [] { return static_cast<QWidget*>(new KindPicker); });
    // The registration outlives the screen, so the guard takes it back even when an assertion ends
    // the test early; later tests would otherwise get the picker.
    const auto unregister = qScopeGuard([] { unregisterForm(QStringLiteral("FrmBunsho")); });
    ASSERT_TRUE(open());
    openArea(areaA);
    for (int i : {0, 1}) {
        auto* call = screen->findChild<QPushButton*>(QStringLiteral("CsCmdBunshoYobidashi_%1").arg(i));
        ASSERT_TRUE(call && call->isEnabled());
        call->click();
    }
    deleteUnloaded();
    EXPECT_EQ(screen->text(0)->toPlainText(), u("sentence 17"));
    EXPECT_EQ(screen->text(1)->toPlainText(), u("sentence 18"));

    screen->text(0)->setPlainText(QStringLiteral("   "));
    screen->findChild<QPushButton*>(QStringLiteral("CsCmdBunshoToroku_0"))->click();
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "a blank reason asks nothing";
    // The two trailing spaces must not reach the master: the sentence read back below ends with
    // its last character.
    screen->text(0)->setPlainText(u("規模の差による  "));
    screen->text(1)->setPlainText(u("参考とした"));
    for (int i : {0, 1}) {
        app.prompter().answer(vbYes);
        screen->findChild<QPushButton*>(QStringLiteral("CsCmdBunshoToroku_%1").arg(i))->click();
    }
    EXPECT_EQ(app.prompter().boxTexts(),
              (QStringList{u("文章を登録します。よろしいですか？"), u("文章を登録します。よろしいですか？")}));
    // The sentences are read through a separate connection to the master file, so the check rests
    // on what was stored and not on a cached list.
    DatabasePtr master = Database::open(app.path(QStringLiteral("Card/Mst.MDB")));
    EXPECT_EQ(master->scalar(QStringLiteral("SELECT F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = 17")).toString(),
              u("規模の差による"));
    EXPECT_EQ(master->scalar(QStringLiteral("SELECT F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = 18")).toString(),
              u("参考とした"));
}

TEST_F(FrmChoseiTest, TheRemarkTakesAt255CharactersWhatItsColumnStores) {
    ASSERT_TRUE(open());
    openArea(areaA);
    QPlainTextEdit* remark = screen->text(1);
    // The character takes three bytes in UTF-8, so 255 of them pass only if the limit counts
    // characters and not bytes.
    remark->setPlainText(QString(255, QChar(0x3042)));
    app.prompter().answer(vbOK);
    remark->setPlainText(QString(256, QChar(0x3042)));
    // Lets pending events run before the text and the message are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(remark->toPlainText(), QString(255, QChar(0x3042))) << "refused whole, never cut";
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("「備考」は255文字以内で入力してください。")});
    EXPECT_TRUE(screen->SaveChosei());
    EXPECT_EQ(areaColumn(areaA, "F_CHOSEI_BIKOU").toString(), QString(255, QChar(0x3042)));
}

TEST_F(FrmChoseiTest, ThePrintCommandsSaveThenEndTheFormKitJob) {
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    // The pages are the form kit's, made from the program's forms; the recording layer ends no job.
    writeForms();
    // The job's pages are kept in state shared by the whole process, so they are dropped on every
    // way out of the test.
    const auto dropPages = qScopeGuard([] { crfJobState() = CrfJobState{}; });
    ASSERT_TRUE(open());
    for (const char* id : {"ID_FILE_PREVIEW", "ID_FILE_PRINT"})
        EXPECT_TRUE(screen->tools().isEnabled(QLatin1String(id))) << id;
    openArea(areaA);
    screen->text(1)->setPlainText(u("印刷前"));
    const struct {
        const char* id;
        // The first figure after EndPrintJob tells the commands apart, 1 for the preview and 0 for
        // the print. The rest of the call sequence is the same for both.
        const char* ending;
    } cases[] = {{"ID_FILE_PREVIEW", "EndPrintJob 1 1"}, {"ID_FILE_PRINT", "EndPrintJob 0 1"}};
    for (const auto& c : cases) {
        // The recorder keeps adding to one list, so it is emptied to compare each command's calls
        // alone. The job's pages are left to add up, which gives the two pages counted at the end.
        calls.clear();
        click(c.id);
        EXPECT_EQ(calls, (QStringList{u("DBOsmira open"), u("CreateJitenShuseiObj ") + folder.path(), u(c.ending)})) << c.id;
        EXPECT_TRUE(screen->isEnabled());
    }
    EXPECT_EQ(areaColumn(areaA, "F_CHOSEI_BIKOU").toString(), u("印刷前")) << "saved first";
    EXPECT_EQ(crfJobState().pages.size(), 2) << "a page of the chosen area for each command";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

namespace {

// The print of the screen through the program's report layer, its pages kept by the output.
class FrmChoseiPrintTest : public FrmChoseiTest {
protected:
    // The shared job state is cleared on both sides of a test: here so that no earlier pages are
    // taken for this job's, and in TearDown so that none are left behind.
    void SetUp() override {
        crfJobState() = CrfJobState{};
        QString message;
        ASSERT_TRUE(installProgramReports(app.context(), output, message)) << message.toStdString();
    }
    void TearDown() override {
        crfJobState() = CrfJobState{};
        FrmChoseiTest::TearDown();
    }
    // The previewed pages of the last job.
    QList<ReportSheet> previewed() {
        // A function that returns a value cannot use the fatal assertions, so the empty case is
        // reported and then left by hand; reading the last call of an empty list would crash.
        EXPECT_FALSE(output->calls.isEmpty());
        if (output->calls.isEmpty())
            return {};
        EXPECT_EQ(output->calls.last().kind, QStringLiteral("preview"));
        return output->calls.last().sheets;
    }
    // The text of a place of a page; "?" when the page has none.
    static QString field(const ReportSheet& page, const QString& name) {
        // A missing place gives "?" and an empty one gives an empty string. Tests use the
        // difference to tell a page made without the totals from one whose totals are blank.
        const std::optional<CellArea> at = page.book->resolveName(name, 0);
        if (!at)
            return QStringLiteral("?");
        return page.book->sheet(0).cell(at->row1, at->col1).value.toString();
    }
    // Every figure and text of the page against what the screen shows now: the grid's rows from the
    // first, the unit price, the totals, the reason and the remark.
    void expectTheScreensFigures(const ReportSheet& page, int firstRow = 1) {
        EXPECT_EQ(field(page, chosei::kGuide), screen->guide()->text());
        // Counts the grid rows left from `firstRow` and holds them to what a last page can take.
        // With four rows from row 1 that is four; on a page that follows others, the rows already
        // printed are skipped.
        const int rowsOnPage = std::min(rows() - firstRow + 1, chosei::kLastRows);
        for (int r = 1; r <= rowsOnPage; ++r)
            for (int c = 1; c <= chosei::kColumns; ++c)
                EXPECT_EQ(field(page, chosei::rowField(c, r)), cell(c, firstRow + r - 1)) << c << "," << r;
        EXPECT_EQ(field(page, chosei::kTanka), screen->tankaBox()->text());
        const QList<QPair<QString, int>> totals{{chosei::kTotalChiseki, 3}, {chosei::kTotalMae, 4},
                                                {chosei::kAveTanka, 5},     {chosei::kTotalAto, 6},
                                                {chosei::kWariai, 7}};
        for (const auto& [name, box] : totals)
            EXPECT_EQ(field(page, name), total(box)) << name.toStdString();
        EXPECT_EQ(field(page, chosei::kRiyu), screen->text(0)->toPlainText());
        EXPECT_EQ(field(page, chosei::kBikou), screen->text(1)->toPlainText());
    }
    // Nothing of the pages is cut or printed as "#".
    static void expectWhole(const QList<ReportSheet>& sheets) {
        const ReportPages pages(sheets);
        for (int i = 0; i < pages.pageCount(); ++i)
            EXPECT_TRUE(reportPageCutTexts(pages, i).isEmpty()) << i << ": "
                                                                << reportPageCutTexts(pages, i).join(u'|').toStdString();
    }

    // The fixture and the report layer share the output, so the recorded calls can still be read
    // after a command has finished.
    std::shared_ptr<RecordingReportOutput> output = std::make_shared<RecordingReportOutput>();
};

}  // namespace

TEST_F(FrmChoseiPrintTest, ThePageShowsEveryFigureAsTheScreenShowsIt) {
    ASSERT_TRUE(open());
    openArea(areaA);
    typePrice("9500");
    // A sentence repeated eight times with a line break at the end makes the reason long enough to
    // show that the page keeps it whole, which expectWhole() then checks on the drawn page.
    const QString reason = u("近隣の取引事例と比較し、面積の大小による単価差を考慮した。").repeated(8) + u("\n以上。");
    screen->text(0)->setPlainText(reason);
    click("ID_FILE_PREVIEW");
    const QList<ReportSheet> pages = previewed();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(field(pages[0], chosei::kTitle), u("土地価格調整内訳表"));
    EXPECT_EQ(field(pages[0], chosei::kPage), u("1／1"));
    EXPECT_EQ(field(pages[0], chosei::kChimoku), QString());
    expectTheScreensFigures(pages[0]);
    // Row 4 is parcel 1-3, whose 9,999 × 123.45 = 1,234,376.55 loses its fraction on paper just as
    // it does on screen.
    EXPECT_EQ(field(pages[0], chosei::rowField(5, 4)), u("1,234,376")) << "cut to the yen";
    EXPECT_EQ(field(pages[0], chosei::kTanka), u("9,500"));
    EXPECT_EQ(field(pages[0], chosei::kRiyu), reason);
    // An empty string and not "?" means the form does have a fifth row and that nothing was
    // written into it.
    EXPECT_EQ(field(pages[0], chosei::rowField(1, 5)), QString()) << "no row past the parcels";
    expectWhole(pages);
    EXPECT_EQ(ReportPages(pages).pageCount(), 1);
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'\n').toStdString();
    EXPECT_TRUE(screen->isEnabled());
}

TEST_F(FrmChoseiPrintTest, TheClassifiedKindPrintsEachCategoryOfEachChosenAreaWithItsOwnFigures) {
    ASSERT_TRUE(open(1));
    openArea(areaA);
    choose(0);
    // The typed price is not saved by hand. The preview saves before it reads the categories, so
    // page 1 shows 10,000.
    typePrice("10000");
    screen->pane().selectAll();
    click("ID_FILE_PREVIEW");
    const QList<ReportSheet> pages = previewed();
    ASSERT_EQ(pages.size(), 3) << "宅地 and 山林'A of area A, 宅地 of area B";
    QStringList categories;
    for (const ReportSheet& page : pages) {
        EXPECT_EQ(field(page, chosei::kTitle), u("土地価格調整内訳表（分類明細）"));
        categories << field(page, chosei::kChimoku);
    }
    EXPECT_EQ(categories, (QStringList{u("地目：宅地"), u("地目：山林'A"), u("地目：宅地")}));
    expectTheScreensFigures(pages[0]);
    EXPECT_EQ(field(pages[0], chosei::kTanka), u("10,000"));
    // The pages are already made; the screen is now moved to the category of each page in turn,
    // because the comparison takes its expected figures from what the screen shows at that moment.
    choose(1);
    expectTheScreensFigures(pages[1]);
    EXPECT_EQ(field(pages[1], chosei::kTanka), u("450"));
    openArea(areaB);
    choose(0);
    expectTheScreensFigures(pages[2]);
    EXPECT_EQ(ReportPages(pages).pageCount(), 3);
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'\n').toStdString();
}

TEST_F(FrmChoseiPrintTest, RowsPastAPageRunOnAndThePreviewShowsEveryPage) {
    // The loop adds kContinuedRows + 4 parcels. With the one parcel B already has and the standard
    // land, the grid has kContinuedRows + 6 rows: a full first page and six rows on the second.
    for (int i = 1; i <= chosei::kContinuedRows + 4; ++i)
        parcel(areaB, 10 + i, "宅地", 1234.5 * i, 10.01 * i, QStringLiteral("2-%1").arg(i + 1).toUtf8().constData());
    ASSERT_TRUE(open());
    openArea(areaB);
    ASSERT_EQ(rows(), chosei::kContinuedRows + 6);
    click("ID_FILE_PREVIEW");
    const QList<ReportSheet> pages = previewed();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(field(pages[0], chosei::kPage), u("1／2"));
    EXPECT_EQ(field(pages[1], chosei::kPage), u("2／2"));
    for (int r = 1; r <= chosei::kContinuedRows; ++r)
        for (int c = 1; c <= chosei::kColumns; ++c)
            EXPECT_EQ(field(pages[0], chosei::rowField(c, r)), cell(c, r)) << c << "," << r;
    EXPECT_EQ(field(pages[0], chosei::kTanka), u("?")) << "the figures close the list";
    // The second page starts at the first grid row that page one did not hold, and it alone
    // carries the price, totals, reason and remark.
    expectTheScreensFigures(pages[1], chosei::kContinuedRows + 1);
    expectWhole(pages);
    KP_PREV preview;
    preview.setPages(std::make_shared<ReportPages>(pages));
    EXPECT_EQ(preview.pageCount(), 2);
}

TEST_F(FrmChoseiPrintTest, NothingChosenOrNoCategoryToPrintIsSaidAndNothingIsPrinted) {
    ASSERT_TRUE(open());
    openArea(areaA);
    // The area stays open on the right but is no longer selected in the list. Printing goes by the
    // selection, so it has nothing to print and must say so.
    screen->pane().clearSelection();
    app.prompter().answer(vbOK);
    click("ID_FILE_PRINT");
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("印刷する近隣地域を左の一覧から選んでください。")});
    UnloadFormEx(screen);
    deleteUnloaded();

    // Area C has parcels, none with a land category.
    const qint32 areaC = folder.addArea(3, 1, u("標準住宅地域"));
    parcel(areaC, 1, "", 1000, 10, "3-1");
    ASSERT_TRUE(open(1));
    // The area is selected but not opened, which is enough for a print command to take it up.
    screen->pane().selectOnly(areaC);
    app.prompter().answer(vbOK);
    click("ID_FILE_PREVIEW");
    // The prompter still holds the box of the first half, so this message is the second one, at
    // index 1.
    EXPECT_EQ(app.prompter().boxTexts().value(1),
              u("選んだ近隣地域には地目のある買収地がないため、印刷する内訳表がありません。"));
    EXPECT_TRUE(output->calls.isEmpty()) << "no preview of no page";
    EXPECT_TRUE(screen->isEnabled());
}

TEST_F(FrmChoseiTest, WithoutAPrinterThePagesGoToAPdfNamedAfterTheForm) {
    QString message;
    ASSERT_TRUE(installProgramReports(app.context(), std::make_shared<QtReportOutput>(), message)) << message.toStdString();
    const auto dropPages = qScopeGuard([] { crfJobState() = CrfJobState{}; });
    // Reports that there is no default printer for as long as the scope lives, which sends the
    // print command to a PDF.
    const DefaultPrinterCheckScope noPrinter([] { return false; });
    for (qint32 kind : {0, 1}) {
        ASSERT_TRUE(open(kind));
        // In kind 1 no category is chosen, yet there are pages to write: printing takes the
        // categories from the selected area, not from the one on screen.
        openArea(areaA);
        const QString pdf = app.path(QStringLiteral("Case/kind%1.pdf").arg(kind));
        // Two replies are needed, in this order of events: the file name for the save dialog, then
        // OK for the box that tells where the file went.
        app.prompter().answerSave(pdf);
        app.prompter().answer(vbOK);
        click("ID_FILE_PRINT");
        const FileDialogRequest asked = app.prompter().fileDialogs().last();
        EXPECT_EQ(QDir(asked.initialFolder), QDir(folder.path())) << kind;
        // The proposed name is the kind's title, eight digits and six digits. The title goes into
        // the pattern unescaped, so a title with characters special to regular expressions would
        // need escaping here.
        const QRegularExpression name(QStringLiteral("^") + ChoseiCaptionTitle(kind) + QStringLiteral("_\\d{8}_\\d{6}\\.pdf$"));
        EXPECT_TRUE(name.match(asked.fileName).hasMatch()) << asked.fileName.toStdString();
        EXPECT_TRUE(QFileInfo(pdf).size() > 0) << kind;
        EXPECT_EQ(app.prompter().boxTexts(), QStringList{PdfCreatedText(pdf)}) << "said once where the file went";
        // Emptied before the next kind, because the check above compares the whole list of boxes
        // with a single one.
        app.prompter().clear();
        UnloadFormEx(screen);
        deleteUnloaded();
    }
}

TEST_F(FrmChoseiTest, TheToolbarFollowsTheScreensStateAndDispatchesTheEditMenu) {
    ASSERT_TRUE(open());
    // Shown and enabled are kept apart: an entry can be hidden and still count as enabled. The two
    // print commands are disabled here, where no report factory was set, and enabled in the print
    // test, where one was.
    const struct {
        const char* id;
        bool shown;
        bool enabled;
    } cases[] = {
        {"ID_FILE", true, true},           {"ID_EDIT", true, true},
        {"ID_TOOL", true, true},           {"ID_DATA", false, true},
        {"ID_HELP", false, true},          {"ID_VIEW", false, true},
        {"ID_WINDOW", false, true},        {"ID_FILE_HOME", true, true},
        {"ID_FILE_SAVE", true, true},      {"ID_FILE_PREVIEW", true, false},
        {"ID_FILE_PRINT", true, false},    {"ID_FILE_COMPACT", true, false},
        {"ID_FILE_EXIT", false, true},     {"ID_EDIT_COPY", true, false},
        {"ID_EDIT_CUT", true, false},      {"ID_EDIT_PASTE", true, false},
        {"ID_EDIT_RENAME", false, true},   {"ID_TOOL_BACKUP", false, true},
        {"ID_TOOL_RESTOR", false, true},   {"ID_TOOL_OPTION", false, true},
        {"ID_TOOL_EXPORTEXCEL", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen->tools().isShown(QLatin1String(c.id)), c.shown) << c.id;
        EXPECT_EQ(screen->tools().isEnabled(QLatin1String(c.id)), c.enabled) << c.id;
    }
    EXPECT_EQ(screen->tools().caption(QStringLiteral("ID_TOOL_EXPORTEXCEL")), u("Excelﾌｧｲﾙとしてｴｸｽﾎﾟｰﾄ(&E)..."));
    ASSERT_TRUE(screen->tools().band(u("印刷")));

    // Select all and clear act on the list of areas and need no open area; their result is read
    // from the pane.
    click("ID_EDIT_SELECT");
    EXPECT_EQ(screen->pane().selectedCodes(), (QList<qint32>{areaA, areaB}));
    click("ID_EDIT_SELECTCLA");
    EXPECT_TRUE(screen->pane().selectedCodes().isEmpty());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmChoseiTest, TheExportHandsTheGridToANewWorkbookAndNeedsAnOpenArea) {
    QList<QUrl> opened;
    // The opener is replaced by one that notes the address and reports success, so no spreadsheet
    // program starts and the test knows which file was written.
    ExternalOpenerScope opener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(open());
    app.prompter().answer(vbOK);
    click("ID_TOOL_EXPORTEXCEL");
    EXPECT_EQ(app.prompter().boxTexts(),
              QStringList{u("近隣地域の符号を開いて『土地価格調整内訳表』の内容を表示してください。")});
    EXPECT_EQ(app.prompter().boxes().first().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(opened.isEmpty());

    openArea(areaB);
    click("ID_TOOL_EXPORTEXCEL");
    ASSERT_EQ(opened.size(), 1);
    QString message;
    const std::optional<Workbook> book = xlsx::load(opened.first().toLocalFile(), message);
    ASSERT_TRUE(book) << message.toStdString();
    const Sheet& sheet = book->sheet(0);
    // The workbook has a heading line that the screen's rows do not count, so the standard land is
    // in row 2 and the parcel in row 3. Area B has no reference price, hence the 0.
    const QStringList expected[] = {
        {u("番号"), u("買収地の所在"), u("買収地積 (㎡)"), u("買収地価格 (円/㎡)"), u("調整前の買収価格 (円)"),
         u("調整後の買収価格 (円)")},
        {"", "", "", "0", "", ""},
        {"2-1", u("本町２－１"), "50.00", "8,000", "400,000", "500,000"},
    };
    for (int r = 1; r <= 3; ++r) {
        QStringList texts;
        for (int c = 1; c <= 6; ++c)
            texts << sheet.cell(r, c).value.toString();
        EXPECT_EQ(texts, expected[r - 1]) << r;
    }
    // Row 4 has no value at all, so the sheet ends with the last parcel and carries no totals.
    EXPECT_FALSE(sheet.cell(4, 1).value.isValid());
    EXPECT_EQ(QList<int>(sheet.columnWidths.keys()), (QList<int>{1, 2, 3, 4, 5})) << "column 6 keeps its width";
}

// A uniform unit price is never negative: one typed is refused as the other price boxes refuse a
// figure out of their range, naming the box, which keeps the figure it held (and the prices theirs);
// nothing else is said and the save stores the figure kept. A negative price stored before shows,
// and is stored again, as it stands.
TEST_F(FrmChoseiTest, ANegativeUnitPriceIsRefusedNamingTheBoxAndTheFigureItHeldIsKept) {
    // The negative price is written straight into the database, since the box itself refuses to
    // take one.
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_TOUITSU_TANKA = -5 WHERE F_CODE = ?"), {areaB});
    ASSERT_TRUE(open());
    openArea(areaA);
    const QStringList before = totals();
    const QString refusal = u("「統一単価」は0～2,147,483,647の範囲で入力してください。");
    // The values go from an ordinary negative to the lowest 32-bit integer, typed with separators.
    // -0.5 matters because rounding it first could let it pass as zero.
    for (const char* typed : {"-5", "-1", "-0.5", "-2,147,483,648"}) {
        SCOPED_TRACE(typed);
        app.prompter().clear();
        app.prompter().answer(vbOK);
        typePrice(typed);
        QCoreApplication::processEvents();  // the refusal follows the commit
        EXPECT_EQ(app.prompter().boxTexts(), QStringList{refusal});
        EXPECT_EQ(app.prompter().boxes().value(0).icon, MsgIcon::Exclamation);
        EXPECT_EQ(screen->tankaBox()->value(), 10000);
        EXPECT_EQ(screen->tankaBox()->text(), u("10,000"));
        EXPECT_EQ(screen->touitsuTanka().TouitsuTanka(), 10000);
        EXPECT_EQ(totals(), before);
    }
    app.prompter().clear();
    // No reply is queued from here on: the boxes were just cleared, and the check at the end wants
    // the list still empty after 0, both saves and the stored -5.
    typePrice("0");
    EXPECT_EQ(screen->tankaBox()->value(), 0) << "0 is a price";
    typePrice("10000");
    click("ID_FILE_SAVE");
    EXPECT_EQ(areaColumn(areaA, "F_TOUITSU_TANKA").toInt(), 10000);

    openArea(areaB);
    EXPECT_EQ(screen->tankaBox()->value(), -5);
    EXPECT_EQ(screen->tankaBox()->text(), u("-5"));
    // The stored -5 is used in the sum as it stands: -5 × 50 = -250.
    EXPECT_EQ(cell(6, 2), u("-250"));
    test::grabForLook(screen->window(), "chosei-stored-negative-price");
    // The box is entered and made to read its own text again without any typing. That must not
    // count as a new entry, or the stored -5 would be refused or replaced before the save.
    screen->tankaBox()->setFocus();
    screen->tankaBox()->interpretText();
    click("ID_FILE_SAVE");
    EXPECT_EQ(areaColumn(areaB, "F_TOUITSU_TANKA").toInt(), -5) << "never changed without a word";
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
}

// The export hands on the prices of the unit price still being typed, not those of the figure
// before; a figure refused stops it (said once, naming the box), the box back at its figure.
TEST_F(FrmChoseiTest, TheExportTakesTheUnitPriceBeingTypedAndARefusedOneStopsIt) {
    QList<QUrl> opened;
    ExternalOpenerScope opener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(open());
    screen->window()->activateWindow();
    // Keyboard focus is given just within an active window, and the refused cases check that the
    // box has it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    openArea(areaB);  // 8,000 × 50 at a unit price of 10,000
    QSpinBox* box = screen->tankaBox();
    // Types without Return, so the figure is text in the box and not yet its value. The check on
    // the text makes sure that the export really starts in that state.
    const auto typeOnly = [&](const char* keys) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(keys));
        EXPECT_EQ(box->text(), QLatin1String(keys));
    };
    struct Case {
        const char* keys;
        bool exported;
        const char* after;  // column 6 of the parcel, in the workbook when exported and on screen
        const char* said;   // the refusal; none when taken
    };
    // The cases build on one another: the two refusals fall back to the 12,000 taken first, and
    // 12,000 × 50 = 600,000. The last one rounds 9,000.5 to 9,001, and 9,001 × 50 = 450,050.
    const Case cases[] = {
        {"12000", true, "600,000", nullptr},
        {"-12000", false, "600,000", "「統一単価」は0～2,147,483,647の範囲で入力してください。"},
        {"1e3", false, "600,000", "「統一単価」は数値で入力してください。"},
        {"9000.5", true, "450,050", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        opened.clear();
        app.prompter().clear();
        if (c.said)
            app.prompter().answer(vbOK);
        typeOnly(c.keys);
        click("ID_TOOL_EXPORTEXCEL");
        QCoreApplication::processEvents();
        EXPECT_EQ(app.prompter().boxTexts(), c.said ? QStringList{u(c.said)} : QStringList{});
        EXPECT_EQ(cell(6, 2), u(c.after));
        // A refused figure must stop the export before any file is opened, so the count is zero
        // there. It is asserted because the workbook is read from the first entry.
        ASSERT_EQ(opened.size(), c.exported ? 1 : 0);
        if (c.exported) {
            QString message;
            const std::optional<Workbook> book = xlsx::load(opened.first().toLocalFile(), message);
            ASSERT_TRUE(book) << message.toStdString();
            // The parcel is in row 3 of the workbook and in row 2 of the grid, because the
            // workbook puts the headings in its first row.
            EXPECT_EQ(book->sheet(0).cell(3, 6).value.toString(), u(c.after));
        } else {
            EXPECT_EQ(box->value(), 12000) << "the figure it held";
            EXPECT_TRUE(box->hasFocus()) << "the user left in the box";
        }
    }
}

TEST_F(FrmChoseiTest, TheLowerPaneKeepsItsHeightFromOneOpeningToTheNext) {
    const auto paneHeights = [this] {
        // The window gets the same size at both openings, so that the two heights can be compared.
        screen->resize(1200, 800);
        openArea(areaA);
        return screen->findChild<QSplitter*>(QStringLiteral("SptRight"))->sizes();
    };
    ASSERT_TRUE(open());
    const QList<int> first = paneHeights();
    ASSERT_EQ(first.size(), 2);
    // The lower pane is made 60 pixels taller than it opened, so a screen that just came up with
    // its default height would miss the tolerance of one pixel.
    const int lower = first[1] + 60;
    screen->findChild<QSplitter*>(QStringLiteral("SptRight"))->setSizes({first[0] + first[1] - lower, lower});
    UnloadFormEx(screen);
    deleteUnloaded();
    // The pointer clears itself when the screen is deleted, so this proves that the second opening
    // builds a new screen and does not show the old one again.
    ASSERT_FALSE(screen);

    ASSERT_TRUE(open());
    EXPECT_NEAR(paneHeights()[1], lower, 1);
}

// ---- Mends ------------------------------------------------------------------------------------

TEST_F(FrmChoseiTest, ACaseDatabaseOfAnotherProgramIsClosedAndTheScreenWithIt) {
    folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    // The fixture's own connection has to go first, or it would be what keeps the file busy in the
    // exclusive opening below.
    folder.close();
    for (qint32 kind : {0, 1}) {
        SCOPED_TRACE(kind);
        app.prompter().clear();
        app.prompter().answer(vbOK);
        open(kind);
        EXPECT_FALSE(screen);
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_TRUE(app.prompter().boxes().first().text.contains(u("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
        EXPECT_TRUE(caller.isVisible());
        // Nothing holds the file open any more.
        DatabasePtr exclusive;
        // An exclusive opening fails while another connection holds the file, so success shows
        // that the refused screen let go of it. The connection lives for one pass of the loop and
        // is gone before the next kind opens.
        EXPECT_NO_THROW(exclusive = Database::open(folder.file(QStringLiteral("Osmira.MDB")), Database::Access::Exclusive));
        EXPECT_TRUE(exclusive && exclusive->isOpen());
    }
}

TEST_F(FrmChoseiTest, AFailedSaveKeepsTheAreaOpenWithWhatWasTypedAndRefusesWhatAsked) {
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    ASSERT_TRUE(open());
    openArea(areaA);
    typePrice("8800");
    screen->text(0)->setPlainText(u("書けない"));
    refuse("BEFORE UPDATE ON T_JYOKYO");
    // A print says why it stops with the save's own cause; the other acts give the unexpected-error box.
    const auto failsOnce = [&](const std::function<void()>& act, bool printing = false, bool leaving = false) {
        app.prompter().clear();
        // Leaving the area asks a question, and No keeps the user there; the other acts just have
        // a message to confirm.
        app.prompter().answer(leaving ? vbNo : vbOK);
        act();
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        if (printing)
            EXPECT_TRUE(app.prompter().boxes().first().text.startsWith(u("変更した内容を保存できないため、印刷を中止しました。")))
                << app.prompter().boxes().first().text.toStdString();
        else if (leaving)
            // Said in the one question of leaving the area; No stays.
            EXPECT_TRUE(app.prompter().boxes().first().text.contains(u("原因不明のｴﾗｰが発生しました。")));
        else
            EXPECT_EQ(app.prompter().boxes().first().title, u("原因不明ｴﾗｰ"));
        EXPECT_EQ(screen->openCode(), areaA);
        EXPECT_EQ(screen->tankaBox()->value(), 8800);
        EXPECT_EQ(screen->text(0)->toPlainText(), u("書けない"));
    };
    failsOnce([&] { openArea(areaB); }, false, true);
    failsOnce([&] { click("ID_FILE_SAVE"); });
    failsOnce([&] { click("ID_FILE_PRINT"); }, true);
    EXPECT_TRUE(calls.isEmpty()) << "no print job without the save";
    failsOnce([&] { EXPECT_FALSE(closeAsTheUser(*screen)); }, false, true);
    EXPECT_FALSE(caller.isVisible());
    EXPECT_EQ(areaColumn(areaA, "F_TOUITSU_TANKA").toInt(), 10000) << "the database as it was";
    EXPECT_EQ(areaColumn(areaA, "F_CHOSEI_RIYU").toString(), u("面積差による\r\n調整"));

    allow();
    // With the trigger gone the same close succeeds, and the 8,800 typed before the four failures
    // is what reaches the database.
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(areaColumn(areaA, "F_TOUITSU_TANKA").toInt(), 8800);
    EXPECT_TRUE(caller.isVisible());
}

TEST_F(FrmChoseiTest, AFailedSaveOfACategoryKeepsItShownAndTheOtherUnchosen) {
    ASSERT_TRUE(open(1));
    openArea(areaA);
    choose(0);
    typePrice("7000");
    // 宅地 has no row yet, so its first save is an INSERT, and that is the statement the trigger has
    // to stop.
    refuse("BEFORE INSERT ON T_OPTION02");
    app.prompter().answer(vbOK);
    choose(1);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().first().title, u("原因不明ｴﾗｰ"));
    EXPECT_EQ(screen->shownChimoku(), u("宅地"));
    EXPECT_EQ(screen->chimokuBox()->currentText(), u("宅地")) << "the list shows the category still shown";
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(screen->tankaBox()->value(), 7000);
    EXPECT_EQ(options(), 1);
    allow();
    // The same choice is made again after the failure and must now save 7,000 and move on, so the
    // refused switch has left the list usable.
    choose(1);
    EXPECT_EQ(optionColumn("宅地", "F_TOUITSU_TANKA").toInt(), 7000);
    EXPECT_EQ(screen->shownChimoku(), u("山林'A"));
}

TEST_F(FrmChoseiTest, AnAreaThatCannotBeReadIsReportedAndTheOpenOneStays) {
    for (qint32 kind : {0, 1}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(open(kind));
        openArea(areaA);
        // The area is added, taken into the list and then deleted behind the screen's back, which
        // leaves an entry in the list whose row is gone.
        const qint32 deleted = folder.addArea(9);
        screen->pane().load(folder.osmira());
        folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {deleted});
        app.prompter().clear();
        app.prompter().answer(vbOK);
        openArea(deleted);
        EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("読み込もうとした番号は\r\n移動または削除されているため存在しません。")});
        EXPECT_EQ(screen->openCode(), areaA);
        EXPECT_EQ(screen->guide()->text(), u("近隣地域：1『住宅地域：標準住宅地域』"));
        // Kind 0 still shows the standard land and three parcels. In kind 1 no category was
        // chosen, so its grid was empty before and stays so.
        EXPECT_EQ(rows(), kind == 0 ? 4 : 0);
        UnloadFormEx(screen);
        deleteUnloaded();
    }
}

TEST_F(FrmChoseiTest, AnOpeningThatFailsHalfWayLeavesNoAreaOpenSoNothingIsSavedOverAnother) {
    ASSERT_TRUE(open());
    openArea(areaA);
    // Typed and left unsaved, so that opening B has to save A before the reading of B fails.
    typePrice("9100");
    // The parcels cannot be read: the area row is, and the screen has begun to show it.
    folder.osmira().execute(QStringLiteral("ALTER TABLE T_TAISHO RENAME TO T_TAISHO_GONE"));
    app.prompter().answer(vbOK);
    openArea(areaB);
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("読み込もうとした番号は\r\n移動または削除されているため存在しません。")});
    EXPECT_TRUE(screen->openKey().isEmpty());
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("PanRightBody"))->isHidden());
    EXPECT_FALSE(screen->pane().openButton()->isEnabled());
    EXPECT_EQ(areaColumn(areaA, "F_TOUITSU_TANKA").toInt(), 9100) << "A was saved before";
    // With the table back, a save and a close could write again. As no area is open they must
    // write nothing; otherwise A's figures still in the boxes could land in B's row.
    folder.osmira().execute(QStringLiteral("ALTER TABLE T_TAISHO_GONE RENAME TO T_TAISHO"));
    click("ID_FILE_SAVE");
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(areaColumn(areaA, "F_TOUITSU_TANKA").toInt(), 9100);
    EXPECT_EQ(areaColumn(areaB, "F_TOUITSU_TANKA").toInt(), 10000);
    EXPECT_EQ(areaColumn(areaB, "F_CHOSEI_RIYU").toString(), QString());
}

TEST_F(FrmChoseiTest, InKindOneUnreadableParcelsAreFoundBeforeAnythingIsShownAndTheCategoryStays) {
    ASSERT_TRUE(open(1));
    openArea(areaA);
    choose(1);
    typePrice("480");
    // Kind 1 needs the parcels for the category list, so it meets the missing table before it
    // gives up the area on screen. That is why A stays open here, while kind 0 ends with no area
    // open.
    folder.osmira().execute(QStringLiteral("ALTER TABLE T_TAISHO RENAME TO T_TAISHO_GONE"));
    app.prompter().answer(vbOK);
    openArea(areaB);
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("読み込もうとした番号は\r\n移動または削除されているため存在しません。")});
    EXPECT_EQ(screen->openCode(), areaA);
    EXPECT_EQ(screen->shownChimoku(), u("山林'A"));
    EXPECT_EQ(screen->tankaBox()->value(), 480);
    EXPECT_EQ(rows(), 2);
    folder.osmira().execute(QStringLiteral("ALTER TABLE T_TAISHO_GONE RENAME TO T_TAISHO"));
}

// ---- From the hub ---------------------------------------------------------------------------------

TEST(FrmChoseiHub, HubEntry24OpensKindZeroAndIsShownAgainWhenItCloses) {
    expectHubEntryOpensAndReturns<FrmChosei>(24);
}

TEST(FrmChoseiHub, TheHubsOptionToolOpensKindOne) {
    TestApp app;
    RegisterProgramForms();
    const QString root = app.path(QStringLiteral("Dat"));
    makeHubRoot(root);
    const QString path = root + QStringLiteral("/道路改良");
    {
        // The folder object lives in a block of its own, so it is destroyed before the hub opens
        // the same case.
        CaseFolder folder(path);
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        folder.addArea(1);
    }
    MDIFormMain frame;
    frame.show();
    auto* hub = new FrmFileSelect;
    showHubCase(*hub, path);
    ASSERT_TRUE(hub->tools().isEnabled(QStringLiteral("ID_OPTION_02")));
    hub->toolClick(QStringLiteral("ID_OPTION_02"));
    QPointer<FrmChosei> screen;
    // The hub creates the screen itself and returns no pointer, so it is looked up among the
    // widgets; asking for a visible one passes over a screen that exists but is not shown.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<FrmChosei*>(w); f && f->isVisible())
            screen = f;
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen->kind(), 1);
    EXPECT_FALSE(hub->isVisible());
    screen->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    // The close just posts the deletion. It is carried out here, so that the pointer can show that
    // the screen is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(hub->isVisible());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// 統一単価 takes a point typed in it as a point, rounding it when the box is left.
TEST_F(FrmChoseiTest, APointTypedInAWholeNumberBoxIsRoundedWhenTheBoxIsLeft) {
    ASSERT_TRUE(open());
    // The area gives the price box a stored figure of 10,000 to start from before the shared check
    // types into it.
    openArea(areaA);
    expectEveryWholeBoxTakesOnlyAFigure(screen, app.prompter(), 1);
}

}  // namespace
