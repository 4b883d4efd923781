#include "core/platform/vb/VbString.h"

#include <gtest/gtest.h>

using namespace pel;

TEST(VbString, TrimAndRTrimRemoveOnlyAsciiSpaces) {
    struct Case {
        QString text;
        QString trimmed;
        QString rtrimmed;
    };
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
