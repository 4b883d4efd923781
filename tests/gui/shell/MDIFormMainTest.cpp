#include "gui/shell/MDIFormMain.h"

#include <QMdiArea>
#include <gtest/gtest.h>

TEST(MDIFormMain, ShowsTheFrameCaptionAndAStatusText) {
    pel::MDIFormMain frame;
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("ペルバロ(ミルダ県)"));
    EXPECT_NE(frame.mdiArea(), nullptr);
    frame.SBarMsg(QStringLiteral("読み込み中です・・・"));
    frame.SBarClear();
}
