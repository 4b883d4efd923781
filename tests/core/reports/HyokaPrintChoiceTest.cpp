/*
 * Pins down how the boxes of a print form become the switches of a print run. Patterns of '1' and
 * '0' stand in for lists of ticks: ticks() turns a pattern into the list the routines take,
 * boxes() turns their result back, so a failed check prints a readable string. A by-form run is
 * made from the ticks alone, a binding-order run from the ticks and the enabled boxes together.
 */
#include "core/reports/HyokaPrintChoice.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

// The boxes as a string of '1' (ticked) and '0', box 0 first.
QString boxes(const QList<bool>& ticked) {
    QString out;
    for (bool b : ticked)
        out += b ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The reverse of boxes(): a character other than '1' counts as unticked.
QList<bool> ticks(const QString& pattern) {
    QList<bool> out;
    for (QChar c : pattern)
        out << (c == QLatin1Char('1'));
    return out;
}

QList<bool> tickAll(bool bInitialising) {
    QList<bool> out;
    for (int i = 0; i < kHyokaPrintBoxCount; ++i)
        out << HyokaTickAllTicks(i, bInitialising);
    return out;
}

}  // namespace

TEST(HyokaPrintChoice, FirstTicksAndAUsersTickAllNeverTickAHiddenBox) {
    //                                    0123456789012345678 9
    EXPECT_EQ(boxes(tickAll(true)), QStringLiteral("11111101111001100100"));
    // Boxes 15, 16, 18 and 19 start unticked, yet a user's tick-all turns them on.
    EXPECT_EQ(boxes(tickAll(false)), QStringLiteral("11111101111001111111"));
    // Ties the three zeros common to both patterns to boxes that are not visible.
    for (int i : {6, 11, 12})
        EXPECT_FALSE(HyokaPrintBoxes().at(i).visible) << i;
}

TEST(HyokaPrintChoice, OnlyFormsOneToFiveFollowTheAllAreasChoice) {
    // Five forms, but six boxes: 0 to 5.
    for (int i = 0; i < kHyokaPrintBoxCount; ++i)
        EXPECT_EQ(HyokaBoxFollowsAllAreas(i), i <= 5) << i;
}

TEST(HyokaPrintChoice, WhatEachRunSwitchesOn) {
    struct Case {
        const char* name;
        QString ticked;
        QString enabled;
        QString byForm;   // switches 1 to 19
        QString binding;  // switches 1 to 20
    };
    const QString all = QStringLiteral("11111111111111111111");
    const Case cases[] = {
        // Box 19 (form 10-3) reaches a binding-order run only.
        {"every box", all, all, QStringLiteral("1111111111111111111"), all},
        // A single area chosen: forms 1 to 5 keep their ticks for a by-form run only.
        {"an area chosen", all, QStringLiteral("00000011111111111111"), QStringLiteral("1111111111111111111"),
         QStringLiteral("00000011111111111111")},
        {"the option alone", QStringLiteral("00000000000000000100"), all, QStringLiteral("0000000000000000010"),
         QStringLiteral("00000000000000000100")},
        {"nothing", QStringLiteral("00000000000000000000"), all, QStringLiteral("0000000000000000000"),
         QStringLiteral("00000000000000000000")},
    };
    for (const Case& c : cases) {
        const HyokaPrintRun byForm = HyokaRunByForm(ticks(c.ticked));
        // A binding switch needs its box both ticked and enabled: with an area chosen, boxes 0 to
        // 5 are ticked but disabled, so their switches stay off.
        const HyokaPrintRun binding = HyokaRunBinding(ticks(c.ticked), ticks(c.enabled));
        EXPECT_EQ(boxes(byForm.switches), c.byForm) << c.name;
        EXPECT_EQ(boxes(binding.switches), c.binding) << c.name;
        EXPECT_EQ(byForm.anyOn(), c.byForm.contains(QLatin1Char('1'))) << c.name;
        EXPECT_EQ(binding.anyOn(), c.binding.contains(QLatin1Char('1'))) << c.name;
        EXPECT_EQ(byForm.szStem, QStringLiteral("様式一括"));
        EXPECT_EQ(binding.szStem, QStringLiteral("様式一括製本順"));
    }
}

TEST(HyokaPrintChoice, AnAreaItemJoinsNumberCategoryRegionAndUse) {
    // The first column, "3", does not appear in the joined text.
    const QStringList columns{QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("B-1"),
                              QStringLiteral("宅地見込地地域"), QStringLiteral("大規模開発地")};
    EXPECT_EQ(HyokaAreaItemText(columns), QStringLiteral("12 | B-1 | 宅地見込地地域 | 大規模開発地"));
}
