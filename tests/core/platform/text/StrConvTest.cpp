/*
 * Checks the conversion of Japanese and Latin text between full and half width, hiragana and
 * katakana, and upper and lower case. Tables give exact expected texts, a round trip covers whole
 * character ranges, and the last test expects an error for flags that can't be combined. The
 * literals are UTF-8 and go through QString::fromUtf8 or QStringLiteral before conversion.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/platform/VbError.h"
#include "core/platform/text/StrConv.h"

using namespace pel;

namespace {

// The two voicing marks are the last characters of this range and follow ﾝ, which takes no mark.
// So nothing joins when the text is widened, and each character has to come back as itself.
QString halfWidthKanaBlock() {
    QString s;
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c)
        s += QChar(c);
    return s;
}

QString printableAscii() {
    QString s;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        s += QChar(c);
    return s;
}

}  // namespace

TEST(StrConv, WideAndNarrowForms) {
    struct Case {
        const char* narrow;
        const char* wide;
    };
    // Each pair converts both ways.
    const Case cases[] = {
        {"ABC123xyz", "ＡＢＣ１２３ｘｙｚ"},
        {"a-b", "ａ－ｂ"},
        {"1 2", "１　２"},
        {"\\~'\"", "＼～＇＂"},
        {"(#,##0)", "（＃，＃＃０）"},
        {"ｶﾞｷﾞﾊﾟﾎﾟｳﾞ", "ガギパポヴ"},
        {"ﾊﾞﾊﾟﾊ", "バパハ"},
        {"ﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", "ダヂヅデド"},
        {"｢ｺﾝﾆﾁﾊ｣｡､･", "「コンニチハ」。、・"},
        {"ｧｨｩｪｫｬｭｮｯｰｦﾝ", "ァィゥェォャュョッーヲン"},
        {"ﾞﾟ", "゛゜"},
        {"土地ｱ", "土地ア"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.narrow);
        const QString narrow = QString::fromUtf8(c.narrow);
        const QString wide = QString::fromUtf8(c.wide);
        // Widening can shorten a text: the five characters of "ﾊﾞﾊﾟﾊ" become the three of "バパハ",
        // and narrowing has to split them again.
        EXPECT_EQ(StrConv(narrow, vbWide), wide);
        EXPECT_EQ(StrConv(wide, vbNarrow), narrow);
    }
}

TEST(StrConv, MarksJoinOnlyLettersThatTakeThem) {
    struct Case {
        int conversion;
        const char* text;
        const char* expected;
    };
    // A mark that can't join keeps its place as a character of its own. Narrowing "ガ゛" splits the
    // letter into ｶ and ﾞ and then adds the second mark; characters without a half-width form pass
    // unchanged.
    const Case cases[] = {
        {vbWide, "ｱﾞ", "ア゛"},
        {vbWide, "ｶﾟ", "カ゜"},
        {vbWide, "ｯﾞ", "ッ゛"},
        {vbWide, "ﾞｶ", "゛カ"},
        {vbNarrow, "あ漢ヵヶ①", "あ漢ヵヶ①"},
        {vbNarrow, "ガ゛", "ｶﾞﾞ"},
        {vbWide, "①漢字", "①漢字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrConv(QString::fromUtf8(c.text), c.conversion), QString::fromUtf8(c.expected));
    }
}

TEST(StrConv, HalfWidthTextsRoundTrip) {
    for (const QString& text : {halfWidthKanaBlock(), printableAscii()}) {
        SCOPED_TRACE(text.toStdString());
        const QString wide = toWide(text);
        EXPECT_EQ(toNarrow(wide), text);
        for (QChar c : wide)
            EXPECT_GT(c.unicode(), 0x7F);
    }
}

TEST(StrConv, KanaAndCaseCombineWithWidth) {
    EXPECT_EQ(StrConv(QStringLiteral("がっこう"), vbKatakana), QStringLiteral("ガッコウ"));
    EXPECT_EQ(StrConv(QStringLiteral("ガッコウ"), vbHiragana), QStringLiteral("がっこう"));
    // The kana change has to come before the narrowing, because hiragana has no half-width form:
    // がっこう becomes ガッコウ and then ｶﾞｯｺｳ.
    EXPECT_EQ(StrConv(QStringLiteral("がっこう"), vbKatakana | vbNarrow), QStringLiteral("ｶﾞｯｺｳ"));
    EXPECT_EQ(StrConv(QStringLiteral("abc"), vbUpperCase | vbWide), QStringLiteral("ＡＢＣ"));
    EXPECT_EQ(StrConv(QStringLiteral("ＡＢＣ"), vbLowerCase | vbNarrow), QStringLiteral("abc"));
}

TEST(StrConv, ContradictoryConversionsRaiseError5) {
    // The first three values each join two opposite flags; 64 stands alone and has to be refused
    // with the same error.
    for (int conversion : {vbWide | vbNarrow, vbUpperCase | vbLowerCase, vbKatakana | vbHiragana, 64}) {
        SCOPED_TRACE(conversion);
        try {
            StrConv(QStringLiteral("x"), conversion);
            ADD_FAILURE() << "no error raised";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), vberr::InvalidProcedureCall);
        }
    }
}
