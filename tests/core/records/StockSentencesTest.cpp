/*
 * Checks how a sentence is registered: RegisterStockSentence asks a yes/no question and, on Yes,
 * adds a row to T_BUNSHO in the card folder's Mst.MDB. A test queues the answers to the message
 * boxes before the call, since the boxes are asked for inside it, then reads which boxes were
 * shown and opens the master again to compare its rows. The fixture's single row, numbered 4, is
 * the state that later changes are measured against.
 */
#include "core/records/StockSentences.h"

#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kQuestion = u("文章を登録します。よろしいですか？");

// The card folder's master with one sentence of kind 10.
class StockSentencesTest : public test::AppTest {
protected:
    void SetUp() override {
        card = app.path("Card");
        SetCardMDBPath(card);
        DatabasePtr db = test::makeMstDatabase(card);
        // With F_SEQ 4 on the single row, the largest number plus one gives 5 while the count of
        // rows plus one would give 2, so the number of a new sentence tells which of the two it
        // follows.
        db->execute("INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ, F_BUNSHO) VALUES (1, 10, 4, ?)", {u("駅に近い")});
        db->close();
    }

    // The kind's sentences in F_SEQ order, each with its F_SEQ.
    QStringList stored(qint32 kind) {
        DatabasePtr master = Database::open(card + "/Mst.MDB");
        QStringList out;
        auto rs = master->openSnapshot("SELECT F_SEQ, F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = ? ORDER BY F_SEQ",
                                       {kind});
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString() + ":" + rs->value(1).toString();
        return out;
    }

    QString card;
};

TEST_F(StockSentencesTest, ABlankEntryAsksNothingAndNoWritesNothing) {
    for (const char* text : {"", "   "})
        EXPECT_FALSE(RegisterStockSentence(u(text), 10));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    app.prompter().answer(vbNo);
    EXPECT_FALSE(RegisterStockSentence(u("幹線道路沿い"), 10));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    const auto& box = app.prompter().boxes().first();
    EXPECT_EQ(box.text, kQuestion);
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    // The second of the Yes and No buttons is No, so pressing Enter alone registers nothing.
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(stored(10), QStringList{u("4:駅に近い")});
}

TEST_F(StockSentencesTest, YesStoresTheTrimmedTextAfterTheLastOfItsKindOnce) {
    app.prompter().answer(vbYes);
    EXPECT_TRUE(RegisterStockSentence(u("幹線道路沿い  "), 10));
    app.prompter().answer(vbYes);
    EXPECT_TRUE(RegisterStockSentence(u("幹線道路沿い"), 10));  // held already: not again
    app.prompter().answer(vbYes);
    // The text is one kind 10 already holds, yet it is stored: a duplicate is sought within the
    // kind.
    EXPECT_TRUE(RegisterStockSentence(u("駅に近い"), 19));  // another kind starts its own sequence
    EXPECT_EQ(stored(10), (QStringList{u("4:駅に近い"), u("5:幹線道路沿い")}));
    EXPECT_EQ(stored(19), QStringList{u("1:駅に近い")});
    EXPECT_EQ(app.prompter().boxes().size(), 3);  // the question only
}

TEST_F(StockSentencesTest, AMasterThatDoesNotOpenOrRefusesTheWriteIsReported) {
    {
        // The block ends the test's own connection before the call opens the master.
        DatabasePtr master = Database::open(card + "/Mst.MDB");
        master->execute("UPDATE T_VER SET F_APPNAME = 'Other'");
    }
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);  // the ownership check's own message
    app.prompter().answer(vbOK);
    EXPECT_FALSE(RegisterStockSentence(u("幹線道路沿い"), 10));
    EXPECT_EQ(app.prompter().boxes().last().text,
              u("只今他のマシンで使用中です。しばらくしてもう一度実行してみてください。"));
    EXPECT_EQ(stored(10), QStringList{u("4:駅に近い")});

    {
        DatabasePtr master = Database::open(card + "/Mst.MDB");
        // With the name put back the ownership check passes and shows no message, so the failure
        // now comes from the write and one OK is queued instead of two.
        master->execute("UPDATE T_VER SET F_APPNAME = 'Pelvaro_09'");
        master->execute("DROP TABLE T_BUNSHO");
    }
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    EXPECT_FALSE(RegisterStockSentence(u("幹線道路沿い"), 10));
    EXPECT_EQ(app.prompter().boxes().last().text, u("書き込みに失敗しました。再度実行してみてください。"));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
}

}  // namespace
