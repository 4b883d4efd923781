#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <gtest/gtest.h>

// Offscreen, the tests run on a screen of 1024×768, the smallest the program is used on, whatever
// the temporary folder's name (tests/scripts/any-temporary-folder-test.sh starts them in one whose
// path holds letters beyond ASCII).
TEST(TestScreen, IsTheSmallestTheProgramIsUsedOn) {
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    EXPECT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96);
}
