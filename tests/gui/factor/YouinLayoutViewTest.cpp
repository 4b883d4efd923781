/*
 * Drives the factor grid through real key presses and checks which cells accept input. The fixture
 * stores an area and one parcel in a case folder, loads them through the youin object and has it
 * fill the view's grid, then shows the view and waits until it is active, since the key presses go
 * to whichever widget has focus. The test finds rows by their texts and columns by youin's index
 * functions, then tries a rank cell, a fixed cell and a number cell in turn on the same grid, so
 * each part has to leave no editor open for the next.
 */
#include "core/factor/ClsYouinAll.h"
#include "gui/platform/GridView.h"

#include "support/CaseFolder.h"
#include "support/TestApp.h"

#include "core/records/case/ClsTOMJyokyo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace pel {
namespace {

// The factor grid of a neighbourhood area and one parcel, laid out on a shown grid view.
class YouinLayoutViewTest : public test::AppTest {
protected:
    void SetUp() override {
        const qint32 area = folder.addCaseRow<ClsTOMJyokyo>(
            {{"F_CHIIKI_KBN", 1}, {"F_YOUTO_NAME", QStringLiteral("標準住宅地域")}});
        folder.addParcel(area, QStringLiteral("1"));
        ClsTOMJyokyo record;
        // The code must be set before ReadPrimary, which has only this value to tell it which area
        // to read.
        record.setCOLDATA(QStringLiteral("F_CODE"), area);
        ASSERT_TRUE(record.ReadPrimary(folder.osmira()));
        youin.DBPath(folder.path());
        youin.setDBObj(folder.osmira());
        youin.setTree(true);
        youin.setYouinKbn(1);
        youin.setHyojunHikakuKbn(1);
        youin.setSanteiKbn(1);
        youin.setLoadHijunCalc(false);
        youin.LoadData(record);
        youin.SetSpdYouinTitle(view.grid());
        youin.SetSpdFromLoadData();

        view.resize(900, 500);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    GridModel& grid() { return view.grid(); }
    // Compares columns 3 and 4 from row 1 down and returns the first match. 0 means not found.
    int rowOf(const QString& jyoken, const QString& komoku) {
        for (int r = 1; r <= grid().MaxRows(); ++r)
            if (grid().cellText(3, r) == jyoken && grid().cellText(4, r) == komoku)
                return r;
        return 0;
    }
    // The view is split into several table views, so the one holding the cell has to be looked up
    // first.
    QTableView* paneOf(int col, int row) { return view.pane(view.paneOf(col, row)); }
    void focusOn(int col, int row) {
        view.scrollToCell(col, row);
        grid().setActiveCell(col, row);
        view.focusGrid();
        QApplication::processEvents();
    }
    // Asks for the focus widget again at each character: the first key can open an editor that
    // takes the focus, and the rest must go there. Only Latin-1 characters survive the conversion.
    void type(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // Null when the focus is on anything but a line edit, which the test reads as no editor open.
    QLineEdit* openLineEditor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    // Members are destroyed in reverse order, so the folder outlives youin, which was given its
    // osmira().
    test::CaseFolder folder{app.path(QStringLiteral("Case"))};
    ClsYouinAll youin;
    GridView view;
};

TEST_F(YouinLayoutViewTest, TheLaidOutGridTakesWhatItsCellsAllowAndNothingElse) {
    // The key and flag columns are not shown; the titles and the standard row's content are.
    for (int col = 1; col <= 4; ++col)
        EXPECT_TRUE(paneOf(col, 1)->isColumnHidden(col - 1)) << col;
    for (int col : {5, 6, 7, youin.DataColFromIndex(1), youin.RankColFromIndex(2)})
        EXPECT_FALSE(paneOf(col, 1)->isColumnHidden(col - 1)) << col;

    // A rank cell offers a blank and the item's ranks.
    const int sun = rowOf(QStringLiteral("環境条件"), QStringLiteral("日照・温度・湿度・通風等"));
    const int rank = youin.RankColFromIndex(2);
    focusOn(rank, sun);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QApplication::processEvents();
    auto* combo = paneOf(rank, sun)->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    EXPECT_EQ(entries, (QStringList{" ", "優る", "普通", "劣る"}));
    EXPECT_FALSE(combo->isEditable());
    combo->hidePopup();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Widgets released with deleteLater are destroyed here, before the next cell is tried.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The standard row's road width is fixed in mode 1: typing opens no editor.
    const int haba = rowOf(QStringLiteral("街路条件"), QStringLiteral("幅員"));
    const int topData = youin.DataColFromIndex(1);
    const QString before = grid().cellText(topData, haba);
    focusOn(topData, haba);
    type(QStringLiteral("12"));
    EXPECT_EQ(openLineEditor(), nullptr);
    EXPECT_EQ(grid().cellText(topData, haba), before);

    // The parcel's road width takes up to 9999.9.
    const int data = youin.DataColFromIndex(2);
    focusOn(data, haba);
    type(QStringLiteral("12345"));
    ASSERT_NE(openLineEditor(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_NE(openLineEditor(), nullptr);  // refused: the editor stays
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Read from youin, not the grid, to show that the refused 12345 never reached the data.
    EXPECT_EQ(youin.DataValue(2, QStringLiteral("街路条件"), QStringLiteral("幅員")), QString());
    type(QStringLiteral("6.5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid().cellText(data, haba), QStringLiteral("6.5"));
}

}  // namespace
}  // namespace pel
