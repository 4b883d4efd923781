#include "core/areas/ComposeSetumen.h"
#include "core/areas/KijuntiNO_GET.h"
#include "core/records/MduPelvaro.h"
#include "support/TestApp.h"

using namespace pel;

TEST(ComposeSetumen, PartsLineByLine) {
    struct Case {
        SetumenParts parts;
        QString expected;
    };
    const Case cases[] = {
        {{QStringLiteral("南"), 6, true, QStringLiteral("舗装"), QStringLiteral("市道"), QString()},
         QStringLiteral("南接面\r\n幅員約6ｍ\r\n舗装市道")},
        {{}, QString()},
        // Without 約 the width reads as the input shows it; the road kind alone is a line of its own.
        {{QString(), 4.5, false, QString(), QStringLiteral("私道"), QStringLiteral("行止り")},
         QStringLiteral("幅員4.5ｍ\r\n私道\r\n行止り")},
        // Paving of blanks only counts as none; 約 without a width gives nothing.
        {{QStringLiteral("北西"), 0, true, QStringLiteral("  "), QString(), QString()}, QStringLiteral("北西接面")},
        {{QString(), 0, false, QStringLiteral(" 未舗装 "), QString(), QString()}, QStringLiteral("未舗装")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeSetumen(c.parts), c.expected) << c.expected.toStdString();
}

TEST(KijuntiNO_GET, StrPlusGivesNothingForNothing) {
    EXPECT_EQ(Str_Plus(QString(), QStringLiteral("(県)")), QString());
    EXPECT_EQ(Str_Plus(0, QStringLiteral("号")), QString());
    EXPECT_EQ(Str_Plus(12, QStringLiteral("号")), QStringLiteral("12号"));
    EXPECT_EQ(Str_Plus(QStringLiteral("0"), QStringLiteral("号")), QStringLiteral("0号"));
}

class KijuntiNoTest : public test::AppTest {};

TEST_F(KijuntiNoTest, MarksByPrefectureAndSubNumber) {
    struct Case {
        qint32 kenCode;
        QString number;
        qint32 edaban;
        QString expected;       // the answer
        QString numberAfter;    // the caller's variable afterwards
    };
    const QString sapporo = QStringLiteral("札幌中央");
    const Case cases[] = {
        {1, sapporo, 5, sapporo + QStringLiteral("(道)"), sapporo},
        {13, sapporo, 5, sapporo + QStringLiteral("(都)"), sapporo},
        {26, sapporo, 5, sapporo + QStringLiteral("(府)"), sapporo},
        {27, sapporo, 5, sapporo + QStringLiteral("(府)"), sapporo},
        {8, sapporo, 5, sapporo + QStringLiteral("(県)"), sapporo},
        // 13 and 20 cut a trailing mark, in the caller's variable too.
        {8, sapporo + QStringLiteral("(県)"), 13, sapporo, sapporo},
        {8, sapporo + QStringLiteral("(道)"), 20, sapporo, sapporo},
        {8, sapporo, 13, sapporo, sapporo},
        // A mark already there is kept, whichever prefecture it names.
        {13, sapporo + QStringLiteral("(府)"), 5, sapporo + QStringLiteral("(府)"), sapporo + QStringLiteral("(府)")},
        // Full-width parentheses are no mark.
        {8, sapporo + QStringLiteral("（県）"), 5, sapporo + QStringLiteral("（県）(県)"), sapporo + QStringLiteral("（県）")},
        {13, QString(), 5, QString(), QString()},
    };
    for (const Case& c : cases) {
        SetIniKenCode(c.kenCode);
        QString number = c.number;
        EXPECT_EQ(KijuntiNO_GET(number, c.edaban), c.expected) << c.number.toStdString() << " " << c.edaban;
        EXPECT_EQ(number, c.numberAfter);
    }
}
