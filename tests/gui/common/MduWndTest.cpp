/*
 * Checks how window geometry and pane sizes go to WindowPos.ini and come back. A form's objectName
 * is the section, and positions and sizes are stored in twips while the widgets work in pixels.
 * The form tests cover the round trip, the window state and the fitting into the work area. The
 * pane tests cover plain widgets and splitter panes, with widths and heights under separate keys.
 * Some tests save and then restore; others write the file by hand to set up a chosen saved state.
 */
#include "gui/common/MduWnd.h"

#include "core/common/MduMain.h"
#include "support/TestApp.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace pel;

namespace {

// The offscreen screen is at 96 DPI, so 15 twips a pixel.
constexpr int kTwips = 15;

class MduWndTest : public test::AppTest {
protected:
    // Has to name the same file the save and restore functions use, since the tests both read what
    // these wrote and plant values for them.
    QString iniFile() { return app.context().writablePath(QStringLiteral("WindowPos.ini")); }
    // A key that was not written reads as an empty string, which the tests use to show that
    // nothing was saved.
    QString read(const QString& section, const QString& key) { return ReadIni(section, key, iniFile()); }
    void write(const QString& section, const QString& key, int value) {
        WriteIni(section, key, iniFile(), QString::number(value));
    }

    // A form of its own: sizable unless a fixed size is given.
    static std::unique_ptr<QWidget> makeForm(const QString& name, QSize size, bool fixed) {
        auto form = std::make_unique<QWidget>();
        // The name becomes the ini section, so two forms with the same name share their saved
        // values.
        form->setObjectName(name);
        // setFixedSize sets the minimum and maximum size to the same value, while resize leaves
        // the form free to change.
        if (fixed)
            form->setFixedSize(size);
        else
            form->resize(size);
        return form;
    }
};

TEST_F(MduWndTest, SavedGeometryComesBackThroughTheFileInTwips) {
    auto form = makeForm(QStringLiteral("FrmA"), {300, 200}, false);
    form->move(100, 50);
    SaveFormPos(form.get());
    // 15 twips a pixel: top 50 gives 750, left 100 gives 1500, width 300 gives 4500 and height 200
    // gives 3000.
    EXPECT_EQ(read(QStringLiteral("FrmA"), QStringLiteral("FormTop")), QStringLiteral("750"));
    EXPECT_EQ(read(QStringLiteral("FrmA"), QStringLiteral("FormLeft")), QStringLiteral("1500"));
    EXPECT_EQ(read(QStringLiteral("FrmA"), QStringLiteral("FormWidth")), QStringLiteral("4500"));
    EXPECT_EQ(read(QStringLiteral("FrmA"), QStringLiteral("FormHeight")), QStringLiteral("3000"));
    EXPECT_EQ(read(QStringLiteral("FrmA"), QStringLiteral("FormState")), QStringLiteral("0"));

    // A new form of another size, tied to the first by its name alone, so the geometry can only
    // have come from the file.
    auto again = makeForm(QStringLiteral("FrmA"), {640, 480}, false);
    RestoreFormPos(again.get());
    EXPECT_EQ(again->pos(), QPoint(100, 50));
    EXPECT_EQ(again->size(), QSize(300, 200));
}

TEST_F(MduWndTest, SaveWritesTheStateAndTheSizeOnlyOfSizableForms) {
    struct Case {
        const char* name;
        bool fixed;
        Qt::WindowState state;
        // The stored number: 0 normal, 1 minimised, 2 maximised.
        const char* formState;
    };
    const Case cases[] = {
        {"FrmNormal", false, Qt::WindowNoState, "0"},
        {"FrmMin", false, Qt::WindowMinimized, "1"},
        {"FrmMax", false, Qt::WindowMaximized, "2"},
        {"FrmFixed", true, Qt::WindowNoState, "0"},
    };
    for (const Case& c : cases) {
        const QString section = QString::fromLatin1(c.name);
        auto form = makeForm(section, {200, 100}, c.fixed);
        form->setWindowState(c.state);
        SaveFormPos(form.get());
        EXPECT_EQ(read(section, QStringLiteral("FormState")), QString::fromLatin1(c.formState)) << c.name;
        // For a fixed form the size keys must be missing, for the others they must be there; one
        // comparison covers both.
        EXPECT_EQ(read(section, QStringLiteral("FormWidth")).isEmpty(), c.fixed) << c.name;
        EXPECT_EQ(read(section, QStringLiteral("FormHeight")).isEmpty(), c.fixed) << c.name;
    }
}

// The title bar of a window lies outside its own size: the window, its title bar included, keeps
// to the work area's height.
TEST_F(MduWndTest, RestoreKeepsTheWindowInsideTheWorkArea) {
    // The title bar height depends on the style, so it is asked for instead of written as a
    // number.
    QWidget probe;
    const int titleBar = probe.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &probe);
    // The work area is the whole offscreen screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int wide = area.width();
    const int high = area.height();
    // The greatest height a form itself may have once its title bar is counted in the work area.
    const int room = high - titleBar;
    struct Case {
        const char* what;
        bool fixed;
        QSize designed;
        // Saved values in pixels; top < 0 means no saved position.
        int top, left, width, height, state;
        QPoint pos;
        QSize size;
        // When true, pos and size are not compared, so their zeros in the table mean nothing.
        bool maximised;
    };
    // The expected values follow from the work area. A saved top of high - 200 with height 300
    // puts the foot 100 pixels too low, so the form moves up to room - 300. A form too wide goes
    // to left 0 and is cut to the width, yet keeps its top if the height fits. A left of wide -
    // 100 leaves 100 pixels visible, which is enough to stay. Centring uses the full height, not
    // room.
    const Case cases[] = {
        {"first open is centred", false, {300, 200}, -1, 0, 0, 0, 0, {(wide - 300) / 2, (high - 200) / 2}, {300, 200}, false},
        {"saved normal", false, {300, 200}, 40, 30, 400, 300, 0, {30, 40}, {400, 300}, false},
        {"larger than the work area", false, {300, 200}, 100, 100, wide + 200, high + 100, 0, {0, 0}, {wide, room}, false},
        {"as high as the work area", false, {300, 200}, 40, 100, wide + 100, high, 0, {0, 0}, {wide, room}, false},
        {"foot below the screen comes up", false, {300, 200}, high - 200, 100, 300, 300, 0, {100, room - 300}, {300, 300}, false},
        {"wider only", false, {300, 200}, 100, 100, wide + 100, 200, 0, {0, 100}, {wide, 200}, false},
        {"partly off the screen stays", false, {300, 200}, 100, wide - 100, 300, 200, 0, {wide - 100, 100}, {300, 200}, false},
        {"off every screen opens centred", false, {300, 200}, 100, 5000, 300, 200, 0, {(wide - 300) / 2, (high - 200) / 2}, {300, 200}, false},
        {"minimised comes back normal at the corner",
         false,
         {300, 200},
         100,
         100,
         300,
         200,
         1,
         {0, 0},
         {300, 200},
         false},
        {"maximised comes back maximised", false, {300, 200}, 100, 100, 300, 200, 2, {0, 0}, {0, 0}, true},
        {"fixed size keeps its size", true, {200, 100}, 60, 70, 600, 500, 0, {70, 60}, {200, 100}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A section for each case, Frm1, Frm2 and so on, keeps saved values from reaching the next
        // case.
        const QString section = QStringLiteral("Frm%1").arg(++n);
        // Without these keys the restore sees a form that was never saved, which is the first
        // open.
        if (c.top >= 0) {
            write(section, QStringLiteral("FormTop"), c.top * kTwips);
            write(section, QStringLiteral("FormLeft"), c.left * kTwips);
            write(section, QStringLiteral("FormWidth"), c.width * kTwips);
            write(section, QStringLiteral("FormHeight"), c.height * kTwips);
            write(section, QStringLiteral("FormState"), c.state);
        }
        auto form = makeForm(section, c.designed, c.fixed);
        // A place none of the cases expects, so the final position has to come from
        // RestoreFormPos.
        form->move(5, 5);
        form->setWindowState(Qt::WindowMinimized);  // whatever it was, only the saved state counts
        RestoreFormPos(form.get());
        EXPECT_EQ(form->isMaximized(), c.maximised) << c.what;
        EXPECT_FALSE(form->isMinimized()) << c.what;
        if (!c.maximised) {
            EXPECT_EQ(form->pos(), c.pos) << c.what;
            EXPECT_EQ(form->size(), c.size) << c.what;
        }
    }
}

TEST_F(MduWndTest, PaneWidthOfASplitterComesBackAndTheSplitterKeepsItsTotal) {
    auto form = makeForm(QStringLiteral("FrmPane"), {600, 300}, false);
    auto* splitter = new QSplitter(Qt::Horizontal, form.get());
    splitter->setObjectName(QStringLiteral("Spt"));
    splitter->addWidget(new QWidget);
    splitter->addWidget(new QWidget);
    splitter->resize(600, 300);
    // The splitter is shown first so that it is laid out and setSizes works on real pane sizes.
    form->show();
    splitter->setSizes({150, 445});
    // Read back instead of assumed, as a splitter may adjust the sizes it is given.
    const QList<int> before = splitter->sizes();
    SavePaneWidth(form.get(), splitter, kPaneSplitter, 0);
    // The key holds the splitter's name and the pane's index, so several panes can be saved side
    // by side.
    EXPECT_EQ(read(QStringLiteral("FrmPane"), QStringLiteral("SptPanesWidth:Spt:0")),
              QString::number(before[0] * kTwips));

    splitter->setSizes({400, 195});
    RestorePaneWidth(form.get(), splitter, kPaneSplitter, 0);
    const QList<int> after = splitter->sizes();
    EXPECT_EQ(after[0], before[0]);
    // What the first pane gives up goes to the second: the total must not change when one width is
    // restored.
    EXPECT_EQ(after[0] + after[1], before[0] + before[1]);
}

TEST_F(MduWndTest, RestorePaneWidthTakesTheDefaultOnlyWhenNothingWasSaved) {
    struct Case {
        const char* what;
        int saved;  // twips, 0 for none
        // In twips like the saved value; 0 means there is no default and the designed width of 240
        // stays.
        double dfDefault;
        int expected;  // pixels
    };
    // 5300 / 15 is 353.3, which comes out as 353 pixels; the saved 1500 / 15 is 100 and takes
    // precedence over the default.
    const Case cases[] = {
        {"default when nothing saved", 0, 5300, 353},  // 5300 twips at 15 a pixel
        {"as designed without default", 0, 0, 240},
        {"saved value wins", 1500, 5300, 100},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString section = QStringLiteral("FrmDef%1").arg(++n);
        // A saved value of 0 leaves the key out altogether, which is different from storing a 0.
        if (c.saved)
            write(section, QStringLiteral("PanWidth:Pan"), c.saved);
        auto form = makeForm(section, {600, 300}, false);
        auto* panel = new QWidget(form.get());
        panel->setObjectName(QStringLiteral("Pan"));
        panel->resize(240, 100);
        RestorePaneWidth(form.get(), panel, kPaneControl, 0, c.dfDefault);
        EXPECT_EQ(panel->width(), c.expected) << c.what;
        // Restoring a width must leave the height alone.
        EXPECT_EQ(panel->height(), 100) << c.what;
    }
}

TEST_F(MduWndTest, PaneHeightsUseTheirOwnKeys) {
    auto form = makeForm(QStringLiteral("FrmH"), {600, 600}, false);
    auto* panel = new QWidget(form.get());
    panel->setObjectName(QStringLiteral("Pan"));
    panel->resize(100, 120);
    auto* splitter = new QSplitter(Qt::Vertical, form.get());
    splitter->setObjectName(QStringLiteral("Spt"));
    splitter->addWidget(new QWidget);
    splitter->addWidget(new QWidget);
    splitter->resize(200, 500);
    form->show();
    splitter->setSizes({300, 195});

    SavePaneHeight(form.get(), panel, kPaneControl, 0);
    // Saves the second pane, index 1, so the index has to reach both the key and the choice of
    // size.
    SavePaneHeight(form.get(), splitter, kPaneSplitter, 1);
    EXPECT_EQ(read(QStringLiteral("FrmH"), QStringLiteral("PanHeight:Pan")), QString::number(120 * kTwips));
    EXPECT_EQ(read(QStringLiteral("FrmH"), QStringLiteral("SptPanesHeight:Spt:1")),
              QString::number(splitter->sizes()[1] * kTwips));
    // Saving a height must not write the width key of the same control.
    EXPECT_TRUE(read(QStringLiteral("FrmH"), QStringLiteral("PanWidth:Pan")).isEmpty());

    // Both sizes are moved away from the saved ones, or the restore could pass without doing
    // anything.
    panel->resize(100, 40);
    splitter->setSizes({100, 395});
    RestorePaneHeight(form.get(), panel, kPaneControl, 0);
    RestorePaneHeight(form.get(), splitter, kPaneSplitter, 1);
    EXPECT_EQ(panel->height(), 120);
    EXPECT_EQ(splitter->sizes()[1], 195);
}

TEST_F(MduWndTest, PaneOfASplitterThatIsNotLaidOutYetTakesItsShare) {
    // As a screen restores its panes while it loads, before it is shown.
    auto form = makeForm(QStringLiteral("FrmLoad"), {600, 300}, false);
    auto* splitter = new QSplitter(Qt::Horizontal, form.get());
    splitter->setObjectName(QStringLiteral("Spt"));
    splitter->addWidget(new QWidget);
    splitter->addWidget(new QWidget);
    splitter->resize(600, 300);
    // Nothing was saved for this form, so the default of 5300 twips applies, 353 pixels. The call
    // comes before the splitter has real pane sizes, and the width must survive the layout done by
    // show().
    RestorePaneWidth(form.get(), splitter, kPaneSplitter, 0, 5300);
    form->show();
    EXPECT_EQ(splitter->sizes()[0], 353);
}

}  // namespace
