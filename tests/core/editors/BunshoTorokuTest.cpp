/*
 * Checks a lookup of layout sizes by kind number, which gives null for the tested kinds that have
 * no entry, and a trim that takes the blanks off the end of a typed text.
 */
#include "core/editors/BunshoToroku.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

TEST(BunshoToroku, SizesByKind) {
    const struct {
        qint32 kind;
        // Kind 22 has {} here, which in Qt is a QSize of -1 by -1.
        QSize preview;
        QSize form;
        QSize box;
        int okLeft;
        int maxLength;
    } cases[] = {
        {1, {6580, 1460}, {6610, 3030}, {6500, 1460}, 1300, 0},  {8, {6580, 1460}, {6610, 3030}, {6500, 1460}, 1300, 0},
        {9, {2500, 1980}, {3930, 3650}, {2280, 1980}, 30, 0},    {11, {11425, 2145}, {11340, 3810}, {11225, 2145}, 3860, 0},
        {20, {4350, 1455}, {4270, 3065}, {4150, 1455}, 100, 0},  {22, {}, {4270, 3065}, {1560, 345}, 100, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const BunshoKindSize* size = bunshoKindSize(c.kind);
        // The ASSERT ends the test on null, because the lines below dereference the pointer.
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->preview, c.preview);
        EXPECT_EQ(size->form, c.form);
        EXPECT_EQ(size->entryBox, c.box);
        EXPECT_EQ(size->okLeft, c.okLeft);
        EXPECT_EQ(size->maxLength, c.maxLength);
    }
    EXPECT_EQ(bunshoKindSize(9)->entryBoxLeft, 850);
    for (qint32 kind : {0, 12, 14, 18, 21, 23})
        EXPECT_EQ(bunshoKindSize(kind), nullptr) << kind;  // the designed sizes stay
}

TEST(BunshoToroku, TheTypedTextLosesItsTrailingBlanksOnly) {
    EXPECT_EQ(bunshoTorokuText(QStringLiteral("  文章  ")), QStringLiteral("  文章"));
    // QString compares null and empty as equal, so either result passes.
    EXPECT_EQ(bunshoTorokuText(QStringLiteral("   ")), QString());
}

}  // namespace
