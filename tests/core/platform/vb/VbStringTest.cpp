/*
 * Checks how blanks are trimmed from a text and how its first visible character is taken. Both
 * tests compare against exact texts, chosen where one visible character takes several UTF-16 units
 * or where a character only looks like a space.
 */
#include "core/platform/vb/VbString.h"

#include <gtest/gtest.h>

using namespace pel;

TEST(VbString, TrimAndRTrimRemoveOnlyAsciiSpaces) {
    struct Case {
        QString text;
        QString trimmed;
        QString rtrimmed;
    };
    // Only U+0020 goes: the ideographic space U+3000 and tabs stay, and a tab also shields the
    // spaces behind it, so "\t123 \t " loses just its last character. Qt treats a null and an
    // empty QString as equal, so either passes for an all-blank text.
    const Case cases[] = {
        {QString(), QString(), QString()},
        {QStringLiteral("   "), QString(), QString()},
        {QStringLiteral("  令和  "), QStringLiteral("令和"), QStringLiteral("  令和")},
        {QStringLiteral("鈴木\u3000"), QStringLiteral("鈴木\u3000"), QStringLiteral("鈴木\u3000")},
        {QStringLiteral("\t123 \t "), QStringLiteral("\t123 \t"), QStringLiteral("\t123 \t")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trim(c.text), c.trimmed) << c.text.toStdString();
        EXPECT_EQ(RTrim(c.text), c.rtrimmed) << c.text.toStdString();
    }
}

// The first character is the one the user sees: never half of a surrogate pair, and with the marks
// that belong to it.
TEST(VbString, FirstCharacterIsWhole) {
    struct Case {
        const char* what;
        QString text;
        QString first;
    };
    const QString yoshi = QStringLiteral("𠮷");
    // Three UTF-16 units: one for the kanji and a surrogate pair for the selector U+E0100.
    const QString variant = QStringLiteral("葛") + QString::fromUcs4(U"\U000E0100");
    // 0xD842 in the last row is the first half of 𠮷. Followed by "x" instead of its low half, it
    // has to come back alone, without swallowing the "x".
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"a kanji", QStringLiteral("二方路"), QStringLiteral("二")},
        {"a character beyond the basic plane", yoshi + QStringLiteral("野家"), yoshi},
        {"another one alone", QStringLiteral("𡈽"), QStringLiteral("𡈽")},
        {"a kanji with its variation selector", variant + QStringLiteral("飾区"), variant},
        {"a half-width kana with its voicing mark", QStringLiteral("ｶﾞｽ"), QStringLiteral("ｶﾞ")},
        {"a combining mark", QStringLiteral("e\u0301t"), QStringLiteral("e\u0301")},
        {"a blank", QStringLiteral(" 優る"), QStringLiteral(" ")},
        {"a lone high surrogate stays what it is", QString(QChar(0xD842)) + QStringLiteral("x"), QString(QChar(0xD842))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstCharacter(c.text), c.first) << c.what;
}
