/*
 * Runs BunshoPicker against a master database made in the test's card folder and reads back what
 * it stored. The picker lists the sentences of one kind in its grid and shows the active row's
 * text in a preview; an edit there is held until leaving the row, switching the source, browsing
 * or closing writes it to T_BUNSHO. Texts from another case's folder are read-only. The helper
 * stored reads the database and texts reads the grid, so a change on screen can be told from a
 * stored one. Dialog answers must be queued before the call that opens the dialog.
 */
#include "core/editors/BunshoPicker.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/records/worksheets/ClsTOMShuekiKan.h"
#include "support/CaseFolder.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The card folder's master with three sentences of kind 4 (stored out of order) and one of kind 9.
class BunshoPickerTest : public test::AppTest {
protected:
    // The rows go in through a connection of their own, closed before master is opened for the
    // tests. F_SEQ 2, 5, 7 has gaps, so a test can see whether the numbers were kept or rewritten.
    void SetUp() override {
        card = app.path("Card");
        SetCardMDBPath(card);
        DatabasePtr db = test::makeMstDatabase(card);
        // The first element spells out std::tuple so that the list's element type can be deduced;
        // the plain braces after it convert to that type.
        for (auto [code, kind, seq, text] :
             {std::tuple{3, 4, 7, "三"}, {1, 4, 2, "一"}, {2, 4, 5, "二"}, {4, 9, 1, "理由"}})
            db->execute("INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ, F_BUNSHO) VALUES (?, ?, ?, ?)",
                        {code, kind, seq, u(text)});
        db->close();
        master = Database::open(card + "/Mst.MDB");
    }

    // The kind's sentences in F_SEQ order, each with its F_SEQ.
    QStringList stored(qint32 kind) {
        // Joins number and text, as in "2:一", so that a text written into the wrong row shows up
        // as well as a changed order.
        QStringList out;
        auto rs = master->openSnapshot("SELECT F_SEQ, F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = ? ORDER BY F_SEQ",
                                       {kind});
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString() + ":" + rs->value(1).toString();
        return out;
    }
    // Grid rows count from 1. This is the order on screen, which may differ from the stored one.
    static QStringList texts(BunshoPicker& picker) {
        QStringList out;
        for (int row = 1; row <= picker.grid().MaxRows(); ++row)
            out << picker.grid().cellText(BunshoPicker::ColText, row);
        return out;
    }

    QString card;
    DatabasePtr master;
};

// Kind 17 is not listed, so the picker opens on kind 0 with no rows instead of failing, and
// setKind can still load a listed kind.
TEST_F(BunshoPickerTest, OpensOnTheMasterWithTheFirstSentenceInThePreview) {
    EXPECT_EQ(BunshoPicker::listedKinds(), (QList<qint32>{1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 19, 20}));
    BunshoPicker picker(card, 4);
    EXPECT_EQ(texts(picker), (QStringList{u("一"), u("二"), u("三")}));
    EXPECT_EQ(picker.activeRow(), 1);
    EXPECT_EQ(picker.preview(), u("一"));
    EXPECT_EQ(picker.modeLabel(), u("（※編集可能）"));
    EXPECT_EQ(picker.grid().rowHeight(1), 40);
    EXPECT_FALSE(picker.grid().colShown(BunshoPicker::ColCode));

    BunshoPicker unlisted(card, 17);
    EXPECT_EQ(unlisted.kind(), 0);
    EXPECT_EQ(unlisted.grid().MaxRows(), 0);
    unlisted.setKind(9);
    EXPECT_EQ(texts(unlisted), (QStringList{u("理由")}));
}

// The edit has to be stored before row 2's text fills the preview, or 一改 could end up in the row
// of 二. Cancel stores a pending edit too; its result of 2 tells the caller apart from Ok's 1.
TEST_F(BunshoPickerTest, AnEditIsStoredWhenTheRowIsLeftAndNeverWrittenIntoAnotherRow) {
    BunshoPicker picker(card, 4);
    picker.setPreview(u("一改"));
    picker.activateRow(2);
    EXPECT_EQ(picker.preview(), u("二"));
    EXPECT_EQ(stored(4), (QStringList{u("2:一改"), u("5:二"), u("7:三")}));
    picker.setPreview(u("二改"));
    EXPECT_EQ(picker.Cancel(), 2);
    EXPECT_EQ(stored(4), (QStringList{u("2:一改"), u("5:二改"), u("7:三")}));
    EXPECT_EQ(picker.Ok(), 1);
}

TEST_F(BunshoPickerTest, ChangingTheSourceOrBrowsingKeepsTheEditFirst) {
    test::CaseFolder other(app.path("Other"));
    // Area 2 is added first so that the order of creation and the order of symbols disagree; 研究所一
    // ahead of 研究所二 then shows sorting by symbol.
    const qint32 area2 = other.addArea(2);
    const qint32 area1 = other.addArea(1);
    other.osmira().execute("UPDATE T_JYOKYO SET F_MEMO_KENKYU = ? WHERE F_CODE = ?", {u("研究所一"), area1});
    other.osmira().execute("UPDATE T_JYOKYO SET F_MEMO_KENKYU = ? WHERE F_CODE = ?", {u("研究所二"), area2});
    other.close();

    BunshoPicker picker(card, 4);
    picker.setPreview(u("一改"));
    // The edit must reach the master before the list is swapped, because its row is no longer in
    // the grid afterwards.
    picker.setSource(BunshoPicker::Source::OtherCase);
    EXPECT_EQ(stored(4).first(), u("2:一改"));
    EXPECT_TRUE(texts(picker).isEmpty());  // no folder yet
    EXPECT_EQ(picker.modeLabel(), u("（※編集不可）"));

    app.prompter().answerFolder(other.path());
    picker.Browse();
    EXPECT_EQ(texts(picker), (QStringList{u("研究所一"), u("研究所二")}));  // by area symbol
    picker.setPreview(u("typed"));  // read-only here
    EXPECT_EQ(picker.preview(), u("研究所一"));
    EXPECT_TRUE(picker.MoveDown());  // reorders on screen only
    EXPECT_EQ(texts(picker), (QStringList{u("研究所二"), u("研究所一")}));
    EXPECT_EQ(stored(4), (QStringList{u("2:一改"), u("5:二"), u("7:三")}));

    picker.setKind(19);  // no column of the areas holds it
    EXPECT_EQ(picker.grid().MaxRows(), 0);

    picker.setSource(BunshoPicker::Source::Master);
    picker.setKind(4);
    picker.setPreview(u("一再"));
    app.prompter().answerFolder(other.path());
    picker.Browse();  // browsing while the master is shown reloads the master, the edit kept
    EXPECT_EQ(stored(4).first(), u("2:一再"));
}

// F_SEQ follows the grid when rows are moved: after MoveUp, 次 is stored with 1 and 新 with 2.
// Deleting does not close the gap, so 5 and 7 stay as they were.
TEST_F(BunshoPickerTest, NewMoveAndDeleteKeepTheMasterInGridOrder) {
    BunshoPicker picker(card, 10);  // a kind without sentences
    picker.NewSentence();
    picker.setPreview(u("新"));
    picker.NewSentence();  // saves the first one
    picker.setPreview(u("次"));
    EXPECT_EQ(picker.activeRow(), 2);
    EXPECT_TRUE(picker.MoveUp());
    EXPECT_EQ(picker.activeRow(), 1);
    EXPECT_EQ(picker.preview(), u("次"));
    EXPECT_FALSE(picker.MoveUp());
    picker.Ok();
    EXPECT_EQ(stored(10), (QStringList{u("1:次"), u("2:新")}));

    BunshoPicker kind4(card, 4);
    app.prompter().answer(vbOK);
    // With no row marked there is just a notice, and false tells the caller that nothing was
    // deleted.
    EXPECT_FALSE(kind4.DeleteMarked());
    EXPECT_EQ(app.prompter().boxes().last().text, u("削除する行に印を入れてください。"));
    kind4.grid().setCellText(BunshoPicker::ColMark, 1, "1");
    app.prompter().answer(vbYes);
    EXPECT_TRUE(kind4.DeleteMarked());
    EXPECT_EQ(app.prompter().boxes().last().text, u("印を入れた1件のﾃﾞｰﾀを削除してもよろしいですか？"));
    EXPECT_EQ(kind4.activeRow(), 1);
    // The preview must be refilled after the deletion. If it still held 一, the next save could
    // write the deleted text over 二.
    EXPECT_EQ(kind4.preview(), u("二"));  // the new first row's own text
    EXPECT_EQ(stored(4), (QStringList{u("5:二"), u("7:三")}));
}

// The worksheets of the cost and income approaches pass kinds the list does not hold: each finds
// its own kind offered, its master sentences, and in another case the worksheets' texts by area.
TEST_F(BunshoPickerTest, AWorksheetKindIsOfferedToItsCallerWithTheOtherCasesWorksheetTexts) {
    test::CaseFolder other(app.path("Other"));
    const qint32 area2 = other.addArea(2);
    const qint32 area1 = other.addArea(1);
    other.addCaseRow<ClsTOMSekisan>({{"F_JYOKYO_CODE", area2}, {"F_RIYU", u("積算二")}});
    other.addCaseRow<ClsTOMSekisan>({{"F_JYOKYO_CODE", area1}, {"F_RIYU", u("積算一")}});
    other.addCaseRow<ClsTOMShuekiChoku>({{"F_JYOKYO_CODE", area1}, {"F_MEMO", u("直接一")}});
    other.addCaseRow<ClsTOMShuekiKan>({{"F_JYOKYO_CODE", area2}, {"F_RIYU", u("間接二")}});
    other.close();
    master->execute("INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ, F_BUNSHO) VALUES (9, 15, 1, ?)", {u("収益")});

    // Both lists are the texts expected for the same kind, one for each source. Kinds 14 and 16
    // have no master sentence and so open empty.
    const struct {
        qint32 kind;
        QStringList master;
        QStringList otherCase;
    } cases[] = {
        {14, {}, {u("積算二"), u("積算一")}},  // area F_CODE order, not the symbol's
        {15, {u("収益")}, {u("直接一")}},
        {16, {}, {u("間接二")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        BunshoPicker picker(card, c.kind);
        EXPECT_EQ(picker.kind(), c.kind);
        // A kind outside the list is put directly before 19 and adds a single entry. For kind 4,
        // which is listed already, offeredKinds adds nothing.
        EXPECT_EQ(picker.kinds().indexOf(c.kind), picker.kinds().indexOf(19) - 1);
        EXPECT_EQ(picker.kinds().size(), BunshoPicker::listedKinds().size() + 1);
        EXPECT_EQ(texts(picker), c.master);
        // Setting the folder directly needs no dialog, and doing it before the switch gives the
        // other source something to read at once.
        picker.setOtherFolder(other.path());
        picker.setSource(BunshoPicker::Source::OtherCase);
        EXPECT_EQ(texts(picker), c.otherCase);
    }
    EXPECT_EQ(BunshoPicker::offeredKinds(4), BunshoPicker::listedKinds());
}

// The warning comes up while the picker is constructed, so its answer is queued first. The typed
// text belongs to no row but stays in the preview, and Ok still returns 1, so the caller can use
// it.
TEST_F(BunshoPickerTest, AForeignMasterGivesItsWarningAndAnEmptyList) {
    master->execute("UPDATE T_VER SET F_APPNAME = 'Other'");
    app.prompter().answer(vbOK);
    BunshoPicker picker(card, 4);
    EXPECT_EQ(picker.grid().MaxRows(), 0);
    picker.setPreview(u("typed"));
    EXPECT_EQ(picker.Ok(), 1);
    EXPECT_EQ(picker.preview(), u("typed"));  // returned as typed, stored nowhere
}

}  // namespace
