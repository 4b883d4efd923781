// Every screen works by the keyboard: a screen opens with the focus in its first input or list, a
// row of an area list made current by the keys is taken as clicked and Return opens it, the hub's
// panels open by Return and the keypad's Enter as by Space, and the hub comes back with the focus on
// the panel left. Tab leaves every memo box, a key letter a caption shows works, and a menu the
// screen hides takes no letter.

#include "core/common/AppContext.h"
#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/methods/ZanchiHyoSheet.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/screens/differential/FrmKakusa.h"
#include "gui/screens/editors/FrmMst.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/GrabForLook.h"
#include "support/HendoCase.h"
#include "support/HikakuCardCase.h"
#include "support/HubRoot.h"
#include "support/KakusaCase.h"
#include "support/MstFixtures.h"
#include "support/PressedButton.h"
#include "support/RecordingReport.h"
#include "support/ScreenCases.h"
#include "support/TestApp.h"
#include "support/WindowPress.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

using namespace pel;
using namespace pel::test;

namespace {

// A screen of the hub with a list of areas, on a case of its own with two areas.
struct ListedScreen {
    const char* name;
    const char* form;
    // Builds the case in the folder, closes its databases, and answers the screen's arguments.
    std::function<QVariantList(const QString& folder, std::shared_ptr<void>& kept)> makeCase;
};

QVariantList twoAreas(const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<CaseFolder>(folder);
    kase->addTitle(QStringLiteral("令和"), 6, 4, 1);
    kase->addArea(1, 1, QStringLiteral("標準住宅地域"));
    kase->addArea(2, 1, QStringLiteral("標準住宅地域"));
    kase->close();
    kept = kase;
    return QVariantList();
}

// The differential sheet's case with a second area, its databases closed.
std::function<QVariantList(const QString&, std::shared_ptr<void>&)> kakusaCase(QVariantList args) {
    return [args](const QString& folder, std::shared_ptr<void>& kept) {
        kakusaScreenCase(folder, kept);
        return args;
    };
}

const ListedScreen kListedScreens[] = {
    {"2.近隣地域", "FrmJyokyo", twoAreas},
    {"3.事例地・規準地", "FrmRuiji_09", twoAreas},
    {"4.認定変動率", "FrmHendo", hendoScreenCase},
    {"5.地域格差", "FrmKakusa", areaKakusaScreenCase},
    {"6.比準価格", "FrmHijunKakaku", twoAreas},
    {"8.買収画地", "FrmBaishuKakaku", kakusaCase({})},
    {"9.買収画地の個別格差率", "FrmKakusa", kakusaCase({1, 0, 0})},
    {"10.残地補償額", "FrmZanchiHyo", kakusaCase({})},
};

// The keys that make a row of the list current.
struct RowKey {
    const char* name;
    Qt::Key key;
};
const RowKey kRowKeys[] = {{"Down", Qt::Key_Down}, {"Home", Qt::Key_Home}, {"Space", Qt::Key_Space}};

// The keys that open what the list has chosen.
struct OpenKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const OpenKey kOpenKeys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                             {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier},
                             {"Alt+O", Qt::Key_O, Qt::AltModifier}};

// Whether the widget is one the user types into or chooses from: no button, no label.
bool isInputOrList(const QWidget* w) {
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           (w && w->parentWidget() && qobject_cast<const QAbstractItemView*>(w->parentWidget()));
}

// The guide the screen shows in place of an area while none is open.
bool showsNoArea(const QWidget& screen) {
    for (const QLabel* label : screen.findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(QStringLiteral("『開く』のﾎﾞﾀﾝを押")))
            return true;
    return false;
}

// ---- The whole path by the keyboard alone -----------------------------------------------------------

// A screen of the hub as the keys reach it: its panel, its case, and where figures are typed in it
// (a number box, or a cell of a grid) once its first area is open.
struct KeyedScreen {
    const char* name;
    int panel;  // the hub's panel (sspMenu_n)
    const char* form;
    std::function<QVariantList(const QString& folder, std::shared_ptr<void>& kept)> makeCase;
    bool listed;      // the screen opens an area of its list
    const char* box;  // the number box's name, or the grid's
    std::function<QPoint(QWidget& screen)> cellOf;  // the grid's cell; null for a box
    const char* typed;
    double stored;
    bool asksOnLeaving = false;  // left with a differential apart from the table's: OK leaves
};

QPoint decidedDifferential(QWidget& screen) {
    auto& kakusa = static_cast<FrmKakusa&>(screen);
    const qint32 row = kakusa.sheet().FindItemRow(QStringLiteral("街路条件"), QStringLiteral("幅員"));
    return QPoint(kakusa.sheet().youin().RankColFromIndex(2) + 1, row);
}

std::function<QPoint(QWidget&)> cell(int col, int row) {
    return [col, row](QWidget&) { return QPoint(col, row); };
}

QVariantList hendoCase(const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<HendoCase>(folder);
    kase->folder.close();
    kept = kase;
    return QVariantList();
}

const KeyedScreen kKeyedScreens[] = {
    {"1.価格時点・工事名等", 0, "FrmTitle", twoAreas, false, "ImNum_6", nullptr, "5", 5},
    {"2.近隣地域", 3, "FrmJyokyo", twoAreas, true, "ImNumChiseki", nullptr, "170", 170},
    {"3.事例地・規準地", 4, "FrmRuiji_09", twoAreas, true, "ImNum_0", nullptr, "5", 5},
    {"4.認定変動率", 16, "FrmHendo", hendoCase, true, "Spd_1", cell(2, 7), "3", 3},
    {"5.地域格差", 15, "FrmKakusa", kListedScreens[3].makeCase, true, "Spd", decidedDifferential, "3", 3, true},
    {"6.比準価格", 17, "FrmHijunKakaku", twoAreas, true, "ImNum_0", nullptr, "185000", 185000},
    {"7.標準地評価調書", 21, "FrmHyojunKakaku", twoAreas, false, "Spd", cell(1, 7), "12000", 12000},
    {"8.買収画地", 23, "FrmBaishuKakaku", kakusaCase({}), true, "Spd", cell(3, 1), "12", 12},
    {"9.買収画地の個別格差率", 13, "FrmKakusa", kakusaCase({}), true, "Spd", decidedDifferential, "3", 3, true},
    {"10.残地補償額", 30, "FrmZanchiHyo", kakusaCase({}), true, "Spd", cell(ZanchiHyoSheet::kZanchi, 1), "20", 20},
};

// The program's frame, 1024×768, the screen opened in it as the hub opens it.
class ScreenKeysTest : public AppTest {
protected:
    ScreenKeysTest() {
        RegisterProgramForms();
        loadMstCaches(app.path(QStringLiteral("Card")));
        SetCardMDBPath(app.path(QStringLiteral("Card")));
        WriteDefaultCodeIni(QDir(app.programFolder()).filePath(QStringLiteral("Code.Ini")));
        frame.resize(1024, 768);
        frame.show();
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    ~ScreenKeysTest() override {
        close();
        if (hub)
            UnloadFormEx(hub);
        deleteUnloaded();
    }
    static void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void close() {
        if (form)
            UnloadFormEx(form);
        deleteUnloaded();
    }
    void open(const ListedScreen& s) {
        close();
        const QString folder = app.path(QStringLiteral("Case%1").arg(++opened));
        const QVariantList args = s.makeCase(folder, kept);
        form = CreateFormByName(QLatin1String(s.form));
        ASSERT_TRUE(form);
        callDisp(form, &frame, folder, args);
        deleteUnloaded();
        ASSERT_TRUE(form) << "the screen opens";
        ASSERT_TRUE(activeAgain(form));
        list = form->findChild<QTreeWidget*>(QStringLiteral("Lvw"));
        openButton = form->findChild<QPushButton*>(QStringLiteral("CsCmdOpen"));
        ASSERT_TRUE(list && openButton);
        ASSERT_GE(list->topLevelItemCount(), 2);
    }
    QStringList selectedRows() const {
        QStringList rows;
        for (QTreeWidgetItem* row : list->selectedItems())
            rows << QString::number(list->indexOfTopLevelItem(row));
        return rows;
    }

    // The hub over a root folder holding a case of its own for every screen of the hub.
    void startHub() {
        makeHubRoot(root);
        for (const KeyedScreen& s : kKeyedScreens) {
            std::shared_ptr<void> kase;
            s.makeCase(folderOf(s), kase);
            cases.push_back(kase);
        }
        hub = new FrmFileSelect;
        hub->Disp();
        tree = hub->findChild<QTreeWidget*>(QStringLiteral("Tvw"));
    }
    QString folderOf(const KeyedScreen& s) const {
        return root + QStringLiteral("/画面%1").arg(&s - kKeyedScreens + 1, 2, 10, QLatin1Char('0'));
    }
    bool holdsFocus(QWidget* w) const {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == w || w->isAncestorOf(focus));
    }
    // Tab pressed until the widget (or a part of it) has the focus, as the user moves to it; False
    // when it never comes.
    bool tabInto(QWidget* target) {
        for (int i = 0; i < 120 && !holdsFocus(target); ++i)
            keyAsTheWindowSystem(&frame, Qt::Key_Tab);
        return holdsFocus(target);
    }
    // The folder's node of the hub's tree made current by the arrow keys, as the user goes to it.
    bool goToFolder(const QString& folder) {
        if (!tabInto(tree))
            return false;
        keyAsTheWindowSystem(tree, Qt::Key_Home);
        for (int i = 0; i < 60; ++i) {
            QTreeWidgetItem* at = tree->currentItem();
            if (!at)
                return false;
            const QString path = at->data(0, Qt::UserRole).toString();
            if (QDir(path) == QDir(folder))
                return true;
            const bool below = QDir::cleanPath(folder).startsWith(QDir::cleanPath(path) + QLatin1Char('/'));
            keyAsTheWindowSystem(tree, below && !at->isExpanded() && at->childCount() ? Qt::Key_Right : Qt::Key_Down);
        }
        return false;
    }
    // The screen the hub's panel opened, in the frame.
    QWidget* shownScreen(const KeyedScreen& s) {
        for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String(s.form) && sub->isVisible())
                return sub->widget();
        return nullptr;
    }
    // Reaches the screen from the hub by the keys: its case's folder in the tree, its panel, Return.
    // With a list, Return opens the row the focus made current there, its first.
    void reach(const KeyedScreen& s, std::string& focusOnOpening) {
        ASSERT_TRUE(activeAgain(hub));
        ASSERT_TRUE(goToFolder(folderOf(s))) << "the case's folder";
        auto* panel = hub->findChild<QPushButton*>(QStringLiteral("sspMenu_%1").arg(s.panel));
        ASSERT_TRUE(panel && panel->isEnabled());
        ASSERT_TRUE(tabInto(panel));
        keyAsTheWindowSystem(panel, Qt::Key_Return);
        deleteUnloaded();
        form = shownScreen(s);
        ASSERT_TRUE(form) << "the screen opened";
        ASSERT_TRUE(activeAgain(form));
        QWidget* focus = QApplication::focusWidget();
        focusOnOpening = focus && form->isAncestorOf(focus) && isInputOrList(focus)
                             ? focus->metaObject()->className() + std::string(" ") + focus->objectName().toStdString()
                             : std::string();
        EXPECT_FALSE(focusOnOpening.empty()) << "the focus on opening: "
                                             << (focus ? focus->metaObject()->className() : "none");
        if (!s.listed)
            return;
        list = form->findChild<QTreeWidget*>(QStringLiteral("Lvw"));
        ASSERT_TRUE(list);
        ASSERT_TRUE(tabInto(list));
        keyAsTheWindowSystem(list, Qt::Key_Return);
        deleteUnloaded();
        ASSERT_TRUE(form);
        ASSERT_FALSE(showsNoArea(*form)) << "the area opened";
    }
    // Goes to the box or the grid's cell by Tab and the arrows.
    void goToEntry(const KeyedScreen& s, QAbstractSpinBox*& box, GridView*& grid, QPoint& at) {
        box = nullptr;
        grid = nullptr;
        if (s.cellOf) {
            grid = form->findChild<GridView*>(QLatin1String(s.box));
            ASSERT_TRUE(grid) << s.box;
            at = s.cellOf(*form);
            ASSERT_TRUE(tabInto(grid));
            GridModel& model = grid->grid();
            keyAsTheWindowSystem(grid, Qt::Key_Home, Qt::ControlModifier);
            for (int i = 0; i < 80 && (model.activeCol() != at.x() || model.activeRow() != at.y()); ++i) {
                const Qt::Key key = model.activeRow() < at.y()   ? Qt::Key_Down
                                    : model.activeRow() > at.y() ? Qt::Key_Up
                                    : model.activeCol() < at.x() ? Qt::Key_Right
                                                                 : Qt::Key_Left;
                keyAsTheWindowSystem(grid, key);
            }
            ASSERT_EQ(QPoint(model.activeCol(), model.activeRow()), at) << "the cell reached by Ctrl+Home and the arrows";
        } else {
            box = form->findChild<QAbstractSpinBox*>(QLatin1String(s.box));
            ASSERT_TRUE(box) << s.box;
            ASSERT_TRUE(tabInto(box));
        }
    }
    double entryValue(QAbstractSpinBox* box, GridView* grid, QPoint at) const {
        if (grid)
            return grid->grid().cellText(at.x(), at.y()).remove(u',').toDouble();
        if (auto* whole = qobject_cast<QSpinBox*>(box))
            return whole->value();
        return qobject_cast<QDoubleSpinBox*>(box)->value();
    }
    // The screen's file menu by Alt+F, then the item's letter.
    void fileMenu(Qt::Key item) {
        keyAsTheWindowSystem(&frame, Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(QApplication::activePopupWidget()) << "the file menu opened";
        keyAsTheWindowSystem(&frame, item);
        deleteUnloaded();
    }
    void leave(const KeyedScreen& s) {
        if (s.asksOnLeaving)
            app.prompter().answer(vbOK);
        fileMenu(Qt::Key_H);
        EXPECT_FALSE(form) << "the screen left";
        EXPECT_EQ(app.prompter().unusedAnswers(), 0) << "the question on leaving";
        EXPECT_TRUE(hub->isVisible());
    }

    // The hub's panel of the screen.
    QPushButton* panelOf(const KeyedScreen& s) const {
        return hub->findChild<QPushButton*>(QStringLiteral("sspMenu_%1").arg(s.panel));
    }
    // The screen's tool on its band, as the mouse finds it.
    static QWidget* bandButton(QWidget& screen, const char* band, const char* id) {
        auto* bar = screen.findChild<QToolBar*>(QString::fromUtf8(band));
        auto* tool = screen.findChild<QAction*>(QLatin1String(id));
        return bar && tool ? bar->widgetForAction(tool) : nullptr;
    }
    // Every folder below the root, as the disk holds them.
    QStringList foldersBelowRoot() const {
        QStringList folders;
        for (QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
            folders << it.next();
        folders.sort();
        return folders;
    }
    static std::string named(const QWidget* w) {
        return w ? w->metaObject()->className() + std::string(" ") + w->objectName().toStdString() : "none";
    }

    const QString root = app.path(QStringLiteral("Dat"));
    std::vector<std::shared_ptr<void>> cases;
    QPointer<FrmFileSelect> hub;
    QTreeWidget* tree = nullptr;

    MDIFormMain frame;
    std::shared_ptr<void> kept;
    int opened = 0;
    QPointer<QWidget> form;
    QPointer<QTreeWidget> list;
    QPointer<QPushButton> openButton;
};

// Every screen of an area list opens with the focus in its first input or list, so that the keys
// and the menu work before a click; in its list, Down, Home and Space choose a row as a click does
// (開く enabled, the row selected), and Return, the keypad's Enter and Alt+O open it.
TEST_F(ScreenKeysTest, EveryAreaListOpensAnAreaByTheKeysAlone) {
    for (const ListedScreen& s : kListedScreens) {
        for (const RowKey& rowKey : kRowKeys) {
            for (const OpenKey& openKey : kOpenKeys) {
                SCOPED_TRACE(std::string(s.name) + " / " + rowKey.name + " / " + openKey.name);
                open(s);
                ASSERT_TRUE(form);
                QWidget* focus = QApplication::focusWidget();
                EXPECT_TRUE(focus && form->isAncestorOf(focus) && isInputOrList(focus))
                    << "the focus on opening: " << (focus ? focus->metaObject()->className() : "none") << " "
                    << (focus ? focus->objectName().toStdString() : "");
                EXPECT_FALSE(openButton->isEnabled()) << "nothing chosen yet";
                EXPECT_TRUE(showsNoArea(*form));
                ASSERT_TRUE(tabInto(list));

                keyAsTheWindowSystem(list, rowKey.key);
                EXPECT_TRUE(openButton->isEnabled()) << "a row chosen by " << rowKey.name;
                EXPECT_EQ(selectedRows(), QStringList{QString::number(list->indexOfTopLevelItem(list->currentItem()))});
                EXPECT_TRUE(list->hasFocus());
                if (&rowKey == &kRowKeys[0] && &openKey == &kOpenKeys[0])
                    grabForLook(&frame, (std::string(s.form) + "-row-chosen-by-keys").c_str());

                // The button's own key shows it down first, and clicks it a moment later.
                if (openKey.modifiers == Qt::AltModifier)
                    press(openButton, Press::AltKey);
                else
                    keyAsTheWindowSystem(list, openKey.key, openKey.modifiers);
                deleteUnloaded();
                ASSERT_TRUE(form);
                EXPECT_FALSE(showsNoArea(*form)) << "the area opened";
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
                app.prompter().clear();
            }
        }
    }
}

// Return (or the keypad's Enter) on a list whose current row the focus chose, before any key moved
// in it, opens that row; on a list that has no row, it does nothing.
TEST_F(ScreenKeysTest, ReturnOnTheRowTheFocusMadeCurrentOpensIt) {
    for (const ListedScreen& s : kListedScreens) {
        SCOPED_TRACE(s.name);
        open(s);
        ASSERT_TRUE(form);
        ASSERT_TRUE(tabInto(list));
        ASSERT_TRUE(list->currentItem()) << "the focus makes the first row current";
        const int current = list->indexOfTopLevelItem(list->currentItem());
        keyAsTheWindowSystem(list, Qt::Key_Return);
        deleteUnloaded();
        ASSERT_TRUE(form);
        EXPECT_FALSE(showsNoArea(*form)) << "the area opened";
        EXPECT_EQ(selectedRows(), QStringList{QString::number(current)});
    }
    // A list with no rows: Return goes on to the screen as before, opening nothing.
    open(kListedScreens[0]);
    ASSERT_TRUE(form);
    list->clear();
    ASSERT_TRUE(tabInto(list));
    keyAsTheWindowSystem(list, Qt::Key_Return);
    EXPECT_TRUE(showsNoArea(*form));
    EXPECT_FALSE(openButton->isEnabled());
}

// On the hub, a panel with the focus opens its screen by Return, the keypad's Enter and Space.
TEST_F(ScreenKeysTest, AHubPanelWithTheFocusOpensByReturnEnterAndSpace) {
    startHub();
    const KeyedScreen& s = kKeyedScreens[1];
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier},
                {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier},
                {"Space", Qt::Key_Space, Qt::NoModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(activeAgain(hub));
        ASSERT_TRUE(goToFolder(folderOf(s)));
        auto* panel = hub->findChild<QPushButton*>(QStringLiteral("sspMenu_%1").arg(s.panel));
        ASSERT_TRUE(panel && panel->isEnabled());
        ASSERT_TRUE(tabInto(panel));
        if (&k == &keys[0])
            grabForLook(&frame, "FrmFileSelect-panel-focused");
        keyAsTheWindowSystem(panel, k.key, k.modifiers);
        deleteUnloaded();
        form = shownScreen(s);
        ASSERT_TRUE(form) << s.name << " opened";
        EXPECT_FALSE(hub->isVisible());
        close();
        ASSERT_TRUE(hub->isVisible());
    }
}

// From the hub, by the keys alone: every screen reached, its first area opened, a figure typed,
// saved (Alt+F, S) and the screen left (Alt+F, H); reached again the same way, it shows the figure.
TEST_F(ScreenKeysTest, EveryHubScreenIsReachedAnAreaOpenedFiguresTypedSavedAndLeftByTheKeysAlone) {
    startHub();
    for (const KeyedScreen& s : kKeyedScreens) {
        SCOPED_TRACE(s.name);
        std::string focus;
        reach(s, focus);
        ASSERT_TRUE(form);
        grabForLook(&frame, (std::string("path-") + s.form + "-" + std::to_string(s.panel)).c_str());
        QAbstractSpinBox* box = nullptr;
        GridView* grid = nullptr;
        QPoint at;
        goToEntry(s, box, grid, at);
        for (const QChar c : QString::fromLatin1(s.typed))
            keyAsTheWindowSystem(QApplication::focusWidget(), Qt::Key(c.unicode()));
        fileMenu(Qt::Key_S);
        ASSERT_TRUE(form) << "saving keeps the screen";
        EXPECT_EQ(entryValue(box, grid, at), s.stored) << "as saved";
        leave(s);
        app.prompter().clear();

        std::string again;
        reach(s, again);
        ASSERT_TRUE(form);
        goToEntry(s, box, grid, at);
        EXPECT_EQ(entryValue(box, grid, at), s.stored) << "as stored";
        std::cout << "[ keyboard ] " << s.name << " | focus on opening: " << focus << " | typed " << s.typed
                  << ", stored " << entryValue(box, grid, at) << std::endl;
        leave(s);
        app.prompter().clear();
    }
}

// Back at the hub, however the screen was opened (Return on its panel, a click on it) and left
// (Alt+F H, ﾒﾆｭｰへ戻る on the band), the focus is on the panel left, its border shown: Space there
// opens the screen again, and no folder is made (ﾌｫﾙﾀﾞの作成 never has the focus).
TEST_F(ScreenKeysTest, BackAtTheHubTheFocusIsOnThePanelLeft) {
    startHub();
    const QStringList folders = foldersBelowRoot();
    const struct {
        const char* name;
        bool openedByMouse;
        bool leftByBand;
    } ways[] = {{"Return on the panel, Alt+F H", false, false}, {"a click on the panel, ﾒﾆｭｰへ戻る on the band", true, true}};
    for (const KeyedScreen& s : kKeyedScreens) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(s.name) + " / " + way.name);
            ASSERT_TRUE(activeAgain(hub));
            ASSERT_TRUE(goToFolder(folderOf(s)));
            QPushButton* panel = panelOf(s);
            ASSERT_TRUE(panel && panel->isEnabled());
            if (way.openedByMouse) {
                clickAsTheWindowSystem(panel);
            } else {
                ASSERT_TRUE(tabInto(panel));
                keyAsTheWindowSystem(panel, Qt::Key_Return);
            }
            deleteUnloaded();
            form = shownScreen(s);
            ASSERT_TRUE(form) << "the screen opened";
            if (way.leftByBand) {
                QWidget* home = bandButton(*form, "標準", "ID_FILE_HOME");
                ASSERT_TRUE(home);
                clickAsTheWindowSystem(home);
            } else {
                fileMenu(Qt::Key_H);
            }
            deleteUnloaded();
            ASSERT_FALSE(form) << "the screen left";
            ASSERT_TRUE(activeAgain(hub));
            EXPECT_EQ(QApplication::focusWidget(), panel) << "the focus: " << named(QApplication::focusWidget());
            if (&s == &kKeyedScreens[5] && &way == &ways[0])
                grabForLook(&frame, "FrmFileSelect-back-on-the-panel-left");

            keyAsTheWindowSystem(QApplication::focusWidget(), Qt::Key_Space);
            deleteUnloaded();
            form = shownScreen(s);
            EXPECT_TRUE(form) << "Space opened the screen again";
            if (form)
                fileMenu(Qt::Key_H);
            deleteUnloaded();
            EXPECT_EQ(QApplication::focusWidget(), panel) << "the focus: " << named(QApplication::focusWidget());
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            app.prompter().clear();
        }
    }
    EXPECT_EQ(foldersBelowRoot(), folders) << "no folder made";
}

// Tab in the memo boxes of 6. (採用理由) and 7. (その他特記事項) moves on, as from every memo box: the
// text holds what was typed and no tab character.
TEST_F(ScreenKeysTest, TabLeavesTheMemoBoxes) {
    startHub();
    const struct {
        const KeyedScreen& screen;
        const char* memo;
    } memos[] = {{kKeyedScreens[5], "ImTxt_1"}, {kKeyedScreens[6], "ImTxt"}};
    for (const auto& m : memos) {
        SCOPED_TRACE(m.screen.name);
        std::string opening;
        reach(m.screen, opening);
        ASSERT_TRUE(form);
        auto* memo = form->findChild<QPlainTextEdit*>(QLatin1String(m.memo));
        ASSERT_TRUE(memo);
        ASSERT_TRUE(tabInto(memo));
        memo->moveCursor(QTextCursor::End);
        const QString before = memo->toPlainText();
        for (const Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_Tab})
            keyAsTheWindowSystem(memo, key);
        EXPECT_FALSE(holdsFocus(memo)) << "Tab moved on to " << named(QApplication::focusWidget());
        EXPECT_EQ(memo->toPlainText(), before + QStringLiteral("ab"));
        EXPECT_FALSE(memo->toPlainText().contains(u'\t'));
        leave(m.screen);
        app.prompter().clear();
    }
}

// 6.'s toolbar shows its print of form 3 as 「[第３号] 取引事例地からの比準表(P)」: Alt+P prints it,
// for the areas selected, with the figure typed in the box taken and saved first. Its previews and
// prints are on the file menu too: Alt+F, V (P), then the form by the arrows and Return.
TEST_F(ScreenKeysTest, AltWithTheLetterAPrintToolShowsPrintsIt) {
    QStringList calls;
    app.context().setReportFactory([&calls] { return std::make_unique<RecordingReport>(calls); });
    startHub();
    const KeyedScreen& s = kKeyedScreens[5];
    std::string opening;
    reach(s, opening);
    ASSERT_TRUE(form);
    QWidget* print = bandButton(*form, "印刷", "ID_FILE_PRINT");
    ASSERT_TRUE(print && print->isVisible() && print->isEnabled());
    EXPECT_EQ(static_cast<QAbstractButton*>(print)->text(), QStringLiteral("[第３号] 取引事例地からの比準表(P)"));
    grabForLook(&frame, "FrmHijunKakaku-print-band");
    QAbstractSpinBox* box = nullptr;
    GridView* grid = nullptr;
    QPoint at;
    goToEntry(s, box, grid, at);
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_8, Qt::Key_5, Qt::Key_0, Qt::Key_0, Qt::Key_0})
        keyAsTheWindowSystem(box, key);
    keyAsTheWindowSystem(box, Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&calls] { return calls.size() > 4; })) << calls.join(u'|').toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("Print03 1"))) << calls.join(u'|').toStdString();
    EXPECT_TRUE(calls.last().startsWith(QStringLiteral("Print_exec 0 "))) << calls.join(u'|').toStdString();
    EXPECT_EQ(entryValue(box, grid, at), 185000);
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();

    const struct {
        const char* name;
        Qt::Key submenu;
        int down;  // the form's place in it
        const char* page;
        const char* exec;
    } menuPaths[] = {{"Alt+F, V, Return: the preview of form 3", Qt::Key_V, 0, "Print03 1", "Print_exec 1 "},
                     {"Alt+F, P, Down, Return: the print of form 4-1", Qt::Key_P, 1, "Print04", "Print_exec 0 "}};
    for (const auto& path : menuPaths) {
        SCOPED_TRACE(path.name);
        calls.clear();
        fileMenu(path.submenu);
        for (int i = 0; i < path.down; ++i)
            keyAsTheWindowSystem(QApplication::activePopupWidget(), Qt::Key_Down);
        ASSERT_TRUE(QApplication::activePopupWidget()) << "the sub-menu open";
        grabForLook(QApplication::activePopupWidget(), path.down ? "FrmHijunKakaku-print-menu" : "FrmHijunKakaku-preview-menu");
        grabForLook(form->findChild<QMenu*>(QStringLiteral("ID_FILE")), "FrmHijunKakaku-file-menu");
        keyAsTheWindowSystem(QApplication::activePopupWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&calls] { return !calls.isEmpty() && calls.last().startsWith(QLatin1String("Print_exec")); }))
            << calls.join(u'|').toStdString();
        EXPECT_TRUE(calls.contains(QLatin1String(path.page))) << calls.join(u'|').toStdString();
        EXPECT_TRUE(calls.last().startsWith(QLatin1String(path.exec))) << calls.join(u'|').toStdString();
    }
    leave(s);
    std::string again;
    reach(s, again);
    goToEntry(s, box, grid, at);
    EXPECT_EQ(entryValue(box, grid, at), 185000) << "saved before the print";
    leave(s);
}

// Alt with the letter of a menu the screen hides (ﾃﾞｰﾀ D, 編集 E, ﾂｰﾙ T, 表示 V, ｳｨﾝﾄﾞｳ W) does what Alt
// with a letter nothing owns does: nothing. The menu bar does not take the keys; the digit typed
// next lands in the box.
TEST_F(ScreenKeysTest, AltWithTheLetterOfAHiddenMenuLeavesTheKeysInTheBox) {
    startHub();
    const struct {
        const char* menu;
        Qt::Key letter;
    } headings[] = {{"ID_DATA", Qt::Key_D}, {"ID_EDIT", Qt::Key_E}, {"ID_TOOL", Qt::Key_T}, {"ID_VIEW", Qt::Key_V},
                    {"ID_WINDOW", Qt::Key_W}};
    for (const KeyedScreen& s : kKeyedScreens) {
        if (s.cellOf)
            continue;
        SCOPED_TRACE(s.name);
        std::string opening;
        reach(s, opening);
        ASSERT_TRUE(form);
        QAbstractSpinBox* box = nullptr;
        GridView* grid = nullptr;
        QPoint at;
        goToEntry(s, box, grid, at);
        auto* line = box->findChild<QLineEdit*>();
        auto* bar = form->findChild<QMenuBar*>();
        ASSERT_TRUE(line && bar);
        int hidden = 0;
        for (const auto& [menu, letter] : headings) {
            const QAction* heading = form->findChild<QAction*>(QLatin1String(menu));
            ASSERT_TRUE(heading && bar->actions().contains(heading)) << menu;
            if (heading->isVisible())
                continue;
            ++hidden;
            SCOPED_TRACE(QKeySequence(Qt::AltModifier | letter).toString().toStdString());
            keyAsTheWindowSystem(box, Qt::Key_A, Qt::ControlModifier);
            keyAsTheWindowSystem(box, Qt::Key_1);
            keyAsTheWindowSystem(box, letter, Qt::AltModifier);
            EXPECT_FALSE(bar->hasFocus()) << "the menu bar took the keys";
            EXPECT_FALSE(QApplication::activePopupWidget());
            EXPECT_TRUE(holdsFocus(box)) << named(QApplication::focusWidget());
            keyAsTheWindowSystem(box, Qt::Key_2);
            EXPECT_EQ(line->text(), QStringLiteral("12"));
        }
        EXPECT_GT(hidden, 0) << "the screen hides a menu";
        keyAsTheWindowSystem(box, Qt::Key_Escape);
        leave(s);
        app.prompter().clear();
    }
}

// On 8. and 10., whose 追加(&D) and 削除(&D) share their letter, Alt+D goes from one to the other and
// back, never to the menu bar with its hidden ﾃﾞｰﾀ(&D).
TEST_F(ScreenKeysTest, AltDGoesBetweenAddAndDeleteAlone) {
    startHub();
    for (const KeyedScreen* s : {&kKeyedScreens[7], &kKeyedScreens[9]}) {
        SCOPED_TRACE(s->name);
        std::string opening;
        reach(*s, opening);
        ASSERT_TRUE(form);
        auto* add = form->findChild<QPushButton*>(QStringLiteral("CsCmd_0"));
        auto* del = form->findChild<QPushButton*>(QStringLiteral("CsCmd_1"));
        ASSERT_TRUE(add && del);
        std::vector<std::string> went;
        for (int i = 0; i < 4; ++i) {
            keyAsTheWindowSystem(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
            went.push_back(named(QApplication::focusWidget()));
        }
        const std::string a = named(add), d = named(del);
        const bool alternates = (went == std::vector<std::string>{a, d, a, d}) || (went == std::vector<std::string>{d, a, d, a});
        EXPECT_TRUE(alternates) << went[0] << " → " << went[1] << " → " << went[2] << " → " << went[3];
        leave(*s);
        app.prompter().clear();
    }
}

// 10.残地補償額: 追加 by the keys (Alt+D to it, Space), then Tab into the grid: the grid takes the keys
// on the first cell that takes a figure, not on its frozen header; a figure typed there is stored.
TEST_F(ScreenKeysTest, TabIntoTheRemainingLandGridAfterAddEntersACellThatTakesAFigure) {
    startHub();
    const KeyedScreen& s = kKeyedScreens[9];
    std::string opening;
    reach(s, opening);
    ASSERT_TRUE(form);
    auto* add = form->findChild<QPushButton*>(QStringLiteral("CsCmd_0"));
    auto* view = form->findChild<GridView*>(QStringLiteral("Spd"));
    ASSERT_TRUE(add && view);
    GridModel& model = view->grid();
    for (int i = 0; i < 2 && QApplication::focusWidget() != add; ++i)
        keyAsTheWindowSystem(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), add);
    const int rows = model.MaxRows();
    keyAsTheWindowSystem(add, Qt::Key_Space);
    ASSERT_EQ(model.MaxRows(), rows + 1) << "a row appended";
    ASSERT_TRUE(tabInto(view));
    const int col = model.activeCol(), row = model.activeRow();
    std::cout << "[ keyboard ] 10. after 追加, Tab enters on column " << col << " ("
              << model.cellText(col, 0).toStdString() << "), row " << row << std::endl;
    EXPECT_GE(row, 1) << "not on the header";
    EXPECT_GE(col, 1) << "not on the header";
    EXPECT_FALSE(model.cellLock(col, row)) << "a cell that takes a figure";
    grabForLook(&frame, "FrmZanchiHyo-tab-after-add");
    keyAsTheWindowSystem(QApplication::focusWidget(), Qt::Key_2);
    keyAsTheWindowSystem(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(model.cellText(col, row).remove(u','), QStringLiteral("2"));
    leave(s);
    app.prompter().clear();
}

// マスタ's list of masters opens the one chosen by Return and by the keypad's Enter, as every list
// does.
TEST_F(ScreenKeysTest, TheMastersListOpensTheOneChosenByReturnAndEnter) {
    SetCardMDBPath(app.path(QStringLiteral("Card")));
    form = CreateFormByName(QStringLiteral("FrmMst"));
    ASSERT_TRUE(form);
    callDisp(form, &frame, app.path(QStringLiteral("Card")), {});
    deleteUnloaded();
    auto* mst = qobject_cast<FrmMst*>(form.data());
    ASSERT_TRUE(mst);
    ASSERT_TRUE(activeAgain(form));
    QTreeWidget* masters = mst->tree();
    ASSERT_TRUE(tabInto(masters));
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier}, {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        // Back in the list after the master opened (its grid took the keys).
        masters->setFocus(Qt::OtherFocusReason);
        keyAsTheWindowSystem(masters, Qt::Key_Down);
        QTreeWidgetItem* chosen = masters->currentItem();
        ASSERT_TRUE(chosen);
        ASSERT_NE(chosen->data(0, Qt::UserRole).toString(), mst->openKey());
        keyAsTheWindowSystem(masters, k.key, k.modifiers);
        EXPECT_EQ(mst->openKey(), chosen->data(0, Qt::UserRole).toString()) << chosen->text(0).toStdString();
    }
    grabForLook(&frame, "FrmMst-opened-by-keys");
}

}  // namespace
