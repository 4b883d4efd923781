/*
 * Checks the Japanese texts built from plain values, namely the clear and delete questions and the
 * book names, and the checks that refuse a dialog entry. The text functions need no setup, so
 * their tests compare whole strings down to spaces and line ends. The refusal test first builds a
 * case folder with two areas, because a duplicate number shows only against stored areas.
 */
#include "core/areas/DlgFugouCheck.h"
#include "core/areas/RuijiTexts.h"
#include "support/CaseFolder.h"
#include "support/TestApp.h"

#include <QDir>

using namespace pel;

TEST(RuijiTexts, SlotQuestions) {
    // The spaces around the kind, place name and symbol are there to be trimmed: the expected
    // questions show 「公－１」 and 「千代田-5-3」 without them.
    const RuijiSlot kouji{QStringLiteral("公示地 "), QStringLiteral(" 千代田 "), 5, 3, QStringLiteral("20240101"),
                          QStringLiteral(" 公－１ "), 4};
    EXPECT_EQ(RuijiClearQuestion(0, kouji),
              QStringLiteral(" ａ の 公示地：「公－１」\r\n\r\n をクリアしてもよいですか？ \r\n"));
    EXPECT_EQ(RuijiDeleteQuestion(2, kouji), QStringLiteral(" ｃ の 公示地：「公－１」\r\n\r\n を削除してもよいですか？ \r\n"));
    // This question names the row by place name and numbers, 千代田-5-3, where the other two use its
    // symbol.
    EXPECT_EQ(RuijiSharedDeleteQuestion(1, kouji),
              QStringLiteral(" ｂ の 公示地：「千代田-5-3」\r\n\r\nは、他の標準地でも採用しています。 \r\n\r\n"
                             "本当に削除してもよいですか？ \r\n"));
    // A transaction case shows number 2 as 0: left out of its number.
    const RuijiSlot tori{QStringLiteral("取引事例"), QStringLiteral("取－１"), 0, 7, QString(), QString(), 5};
    EXPECT_EQ(RuijiSharedDeleteQuestion(0, tori),
              QStringLiteral(" ａ の 取引事例：「取－１-7」\r\n\r\nは、他の標準地でも採用しています。 \r\n\r\n"
                             "本当に削除してもよいですか？ \r\n"));
    // An empty row still asks, with kind and symbol empty.
    EXPECT_EQ(RuijiClearQuestion(1, RuijiSlot{}), QStringLiteral(" ｂ の ：「」\r\n\r\n をクリアしてもよいですか？ \r\n"));
}

TEST(RuijiTexts, Form6BookStemsByRegionKind) {
    struct Case {
        qint32 kind;
        QString first;
        QString second;
    };
    const Case cases[] = {{1, QStringLiteral("様式第６号－１"), QStringLiteral("様式第６号－２")},
                          {3, QStringLiteral("様式第６号－９"), QStringLiteral("様式第６号－１１")},
                          {4, QStringLiteral("様式第６号－１５"), QStringLiteral("様式第６号－１６")},
                          {8, QStringLiteral("様式第６号－３１"), QStringLiteral("様式第６号－３２")},
                          {0, QString(), QString()},
                          {9, QString(), QString()}};
    for (const Case& c : cases) {
        // Kind 3 gives 9 and 11, so the second name cannot be had by adding one to the first.
        // Kinds 0 and 9 have no book and give an empty string.
        EXPECT_EQ(Form6BookStem(c.kind, 1), c.first) << c.kind;
        EXPECT_EQ(Form6BookStem(c.kind, 2), c.second) << c.kind;
    }
    EXPECT_EQ(Form6BookStem(1, 3), QString());
}

class DlgFugouTest : public test::AppTest {};

TEST_F(DlgFugouTest, RefusalsInOrder) {
    QDir().mkpath(app.path(QStringLiteral("Case")));
    test::CaseFolder folder(app.path(QStringLiteral("Case")));
    const qint32 own = folder.addArea(1);
    folder.addArea(2);
    using Field = DlgFugouRefusal::Field;
    const QString youto = QStringLiteral("標準住宅地域");
    struct Case {
        qint32 code;
        DlgFugouEntry entry;
        QString message;
        Field focus;
    };
    // The first entry lacks all three values, yet only the missing number is reported. The code
    // own stands for the stored area with number 1, and code 0 for a new area.
    const Case cases[] = {
        {own, {0, 0, QString()}, QStringLiteral("符号が未入力です。"), Field::Fugou},
        {own, {3, 0, youto}, QStringLiteral("地域名が未選択です。"), Field::ChiikiKbn},
        {own, {3, 1, QString()}, QStringLiteral("用途名が未選択です。"), Field::YoutoName},
        {own, {2, 1, youto}, QStringLiteral("既に同じ番号で登録されています。"), Field::None},
        // A new area may take no stored number; a stored one keeps its own.
        {0, {1, 1, youto}, QStringLiteral("既に同じ番号で登録されています。"), Field::None},
        {own, {1, 1, youto}, QString(), Field::None},
        {0, {3, 1, youto}, QString(), Field::None},
    };
    for (const Case& c : cases) {
        const std::optional<DlgFugouRefusal> refusal = CheckDlgFugou(folder.osmira(), c.code, c.entry);
        EXPECT_EQ(refusal ? refusal->message : QString(), c.message);
        if (refusal) {
            EXPECT_EQ(refusal->focus, c.focus) << c.message.toStdString();
        }
    }
}

TEST(DlgFugou, NumberAsLetter) {
    // Numbers 1 to 26 map to A to Z; those just outside give an empty string.
    EXPECT_EQ(FugouLetter(1), QStringLiteral("A"));
    EXPECT_EQ(FugouLetter(26), QStringLiteral("Z"));
    EXPECT_EQ(FugouLetter(27), QString());
    EXPECT_EQ(FugouLetter(0), QString());
    EXPECT_EQ(FugouLetter(-1), QString());
}
