// On every screen with a grid, a cell the screen locks takes no key: digits typed, Delete,
// Backspace, a paste and F2 at it change no figure of the grid, open no entry and ask nothing,
// whatever the cell's kind and wherever it lies (title rows, totals, derived columns). A cell that
// takes typing shows, when the screen is opened again after it was left, what it showed when it
// was left: what the user typed is what the screen stored.

#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "gui/screens/editors/FrmHijunSettei.h"
#include "gui/shell/HubScreens.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/GrabForLook.h"
#include "support/HijunFixture.h"
#include "support/MstFixtures.h"
#include "support/NamedModal.h"
#include "support/ScreenCases.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <tuple>

using namespace pel;
using namespace pel::test;

namespace {

struct GridScreen {
    const char* name;
    const char* form;
    // Builds the case in the folder, closes its databases, and answers the screen's arguments.
    std::function<QVariantList(const QString& folder, std::shared_ptr<void>& kept)> makeCase;
    // Brings the screen to its records (a list's first record opened), as the user does.
    std::function<void(QWidget&)> open;
    // A modal editor, tried while it runs; `open` is not used.
    bool modal = false;
};

// Chooses the list's first record and presses "開く(&O)".
void openFirstListed(QWidget& screen) {
    auto* lvw = screen.findChild<QTreeWidget*>(QStringLiteral("Lvw"));
    ASSERT_TRUE(lvw && lvw->topLevelItemCount() > 0);
    lvw->setCurrentItem(lvw->topLevelItem(0), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit lvw->itemClicked(lvw->topLevelItem(0), 0);
    auto* open = screen.findChild<QPushButton*>(QStringLiteral("CsCmdOpen"));
    ASSERT_NE(open, nullptr);
    open->setEnabled(true);
    open->click();
}

void stays(QWidget&) {}

// The differential sheet's case, its databases closed.
KakusaCase& closedKakusaCase(const QString& folder, std::shared_ptr<void>& kept) {
    kakusaScreenCase(folder, kept);
    return *std::static_pointer_cast<KakusaCase>(kept);
}

QVariantList parcelsSheet(const QString& folder, std::shared_ptr<void>& kept) {
    kakusaScreenCase(folder, kept);
    return QVariantList{1, 0, 0};
}

QVariantList kakusaFolder(const QString& folder, std::shared_ptr<void>& kept) {
    kakusaScreenCase(folder, kept);
    return QVariantList();
}

QVariantList comparisonCard(const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<HikakuCardCase>(folder);
    kase->folder.close();
    kept = kase;
    return QVariantList{1, 0, QStringLiteral("千代田"), 5, 3, HikakuCardCase::kJiten, kase->ruijiKouji, 0, kase->youto};
}

QVariantList calculationSettings(const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<CaseFolder>(folder);
    HijunFixture(kase->hijun()).addTables(1, QStringLiteral("標準住宅地域"));
    kase->close();
    kept = kase;
    return QVariantList();
}

// The comparison-table editor on one item of a folder's table, as the differential sheet opens it.
QVariantList comparisonTable(const QString& folder, std::shared_ptr<void>& kept) {
    struct Table {
        explicit Table(const QString& folder) : fixture(folder + QStringLiteral("/Hijun.MDB")) {}
        HijunFixture fixture;
        ClsTHijunMain record;
    };
    QDir().mkpath(folder);
    auto table = std::make_shared<Table>(folder);
    const QString youto = QStringLiteral("標準住宅地域");
    table->fixture.addTables(1, youto);
    table->fixture.fillKey(table->record, {1, 1, youto, QStringLiteral("街路条件"), QStringLiteral("幅員")});
    kept = table;
    return {2, QVariant::fromValue(&table->record), true, QStringLiteral("普通"), QStringLiteral("優る")};
}

const GridScreen kScreens[] = {
    {"4.認定変動率", "FrmHendo", hendoScreenCase, openFirstListed},
    {"5.地域格差", "FrmKakusa", areaKakusaScreenCase, openFirstListed},
    {"6.比準価格", "FrmHijunKakaku", pricedAreaScreenCase, openFirstListed},
    {"7.標準地評価調書", "FrmHyojunKakaku", pricedAreaScreenCase, stays},
    {"8.比準の内訳書", "FrmBaishuKakaku", kakusaFolder, openFirstListed},
    {"9.買収画地の個別格差率", "FrmKakusa", parcelsSheet, openFirstListed},
    {"10.残地補償額", "FrmZanchiHyo", kakusaFolder, openFirstListed},
    {"比較カード", "FrmHikaku_09", comparisonCard, stays},
    {"積算価格算出表", "FrmSekisan", pricedAreaScreenCase, openFirstListed},
    {"収益価格算出表(間接)", "FrmShuekiKan", pricedAreaScreenCase, openFirstListed},
    {"収益価格算出表(直接)", "FrmShuekiChoku", pricedAreaScreenCase, openFirstListed},
    {"土地価格調整内訳表", "FrmChosei", pricedAreaScreenCase, openFirstListed},
    {"比準計算設定", "FrmHijunSettei", calculationSettings, openFirstSetting},
    {"比準表作成", "FrmHijun", comparisonTable, stays},
    {"地域要因格差認定基準表", "FrmKijun_Nintei_Chiiki",
     [](const QString& folder, std::shared_ptr<void>& kept) {
         return QVariantList{1, closedKakusaCase(folder, kept).area, KakusaCase::youto()};
     },
     stays, true},
    {"画地認定基準表", "FrmKijun_Nintei_Kakuchi",
     [](const QString& folder, std::shared_ptr<void>& kept) {
         return QVariantList{1, closedKakusaCase(folder, kept).area, KakusaCase::youto(), 12.0, 18.0};
     },
     stays, true},
    {"残地補正率登録", "FrmZanchiRitu",
     [](const QString& folder, std::shared_ptr<void>& kept) {
         closedKakusaCase(folder, kept);
         return QVariantList{1};
     },
     stays, true},
};

// What the user tries at a locked cell, each from the cell as it stood.
struct Attempt {
    const char* what;
    std::function<void()> keys;
};

void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
}

const Attempt kAttempts[] = {
    {"digits", [] { QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("70")); }},
    {"Delete", [] { key(Qt::Key_Delete); }},
    {"Backspace", [] { key(Qt::Key_Backspace); }},
    {"Ctrl+V", [] { key(Qt::Key_V, Qt::ControlModifier); }},
    {"F2 and digits", [] {
         key(Qt::Key_F2);
         QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("70"));
     }},
};

class LockedCellKeysTest : public AppTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    LockedCellKeysTest() {
        RegisterProgramForms();
        loadMstCaches(app.path(QStringLiteral("Card")));
        SetCardMDBPath(app.path(QStringLiteral("Card")));
        WriteDefaultCodeIni(QDir(app.programFolder()).filePath(QStringLiteral("Code.Ini")));
    }
    ~LockedCellKeysTest() override {
        if (screen) {
            app.prompter().answer(vbOK);  // differentials left differing are accepted on leaving
            UnloadFormEx(screen);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app.prompter().clear();
        AppContext::current().setZanchiMode(false);
    }

    static QStringList texts(const GridModel& grid) {
        QStringList all;
        for (int r = 0; r <= grid.MaxRows(); ++r)
            for (int c = 0; c <= grid.MaxCols(); ++c)
                all << grid.cellText(c, r);
        return all;
    }
    // Every kind of locked cell the user can reach: of each shown column, the first shown locked
    // cell of each cell kind, in the frozen title rows and below them.
    static std::vector<std::pair<int, int>> lockedCells(const GridModel& grid) {
        std::map<std::tuple<int, int, bool>, int> first;
        for (int c = 1; c <= grid.MaxCols(); ++c) {
            if (!grid.colShown(c))
                continue;
            for (int r = 1; r <= grid.MaxRows(); ++r) {
                if (!grid.rowShown(r) || !grid.cellLock(c, r))
                    continue;
                first.try_emplace({c, int(grid.cellType(c, r).kind), r <= grid.rowsFrozen()}, r);
            }
        }
        std::vector<std::pair<int, int>> cells;
        for (const auto& [key, row] : first)
            cells.emplace_back(std::get<0>(key), row);
        return cells;
    }

    // Every attempt at every kind of locked cell of the screen's grids: nothing changes, no entry
    // opens, nothing is asked.
    void tryLockedCells(const GridScreen& s, QWidget& shown) {
        app.prompter().clear();
        shown.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window()));
        grabForLook(shown.window(), (std::string("locked-") + std::to_string(GetParam()) + "-" + s.form).c_str());
        QGuiApplication::clipboard()->setText(QStringLiteral("70"));
        int tried = 0;
        for (GridView* view : shown.findChildren<GridView*>()) {
            if (!view->isVisible())
                continue;
            GridModel& grid = view->grid();
            for (const auto& [col, row] : lockedCells(grid)) {
                for (const Attempt& a : kAttempts) {
                    grid.clearSelection();
                    grid.setActiveCell(col, row);
                    view->focusGrid();
                    QApplication::processEvents();
                    const QStringList before = texts(grid);
                    a.keys();
                    QWidget* focus = QApplication::focusWidget();
                    const bool entry = focus && focus != view && view->isAncestorOf(focus) &&
                                       !focus->inherits("QAbstractItemView");
                    if (entry)
                        key(Qt::Key_Escape);
                    const std::string at = std::string(s.name) + " " + view->objectName().toStdString() + " (" +
                                           std::to_string(col) + ", " + std::to_string(row) + ") " + a.what;
                    EXPECT_FALSE(entry) << at << ": an entry opened";
                    EXPECT_EQ(texts(grid), before) << at;
                    EXPECT_TRUE(app.prompter().boxes().isEmpty())
                        << at << ": " << app.prompter().boxTexts().join(u'|').toStdString();
                    app.prompter().clear();
                    ++tried;
                }
            }
        }
        RecordProperty("lockedCellsTried", tried / int(std::size(kAttempts)));
        EXPECT_GT(tried, 0) << "the screen shows a grid with locked cells";
    }

    std::shared_ptr<void> kept;
    QPointer<QWidget> screen;
    QWidget caller;
};

TEST_P(LockedCellKeysTest, NoKeyPasteOrDeleteChangesALockedCell) {
    const GridScreen& s = kScreens[GetParam()];
    const QString folder = app.path(QStringLiteral("Case"));
    const QVariantList args = s.makeCase(folder, kept);
    if (s.modal) {
        const NamedModalRun run = runNamedModal<QWidget>(QString::fromLatin1(s.form), folder, args, [&](QWidget& editor) {
            editor.show();
            tryLockedCells(s, editor);
        });
        EXPECT_EQ(run.shown, 1);
        return;
    }
    caller.show();
    screen = CreateFormByName(QString::fromLatin1(s.form));
    caller.hide();
    ASSERT_TRUE(screen);
    callDisp(screen, &caller, folder, args);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(screen) << "the screen opens";
    s.open(*screen);
    tryLockedCells(s, *screen);
}

INSTANTIATE_TEST_SUITE_P(EveryGridScreen, LockedCellKeysTest, ::testing::Range<std::size_t>(0, std::size(kScreens)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::to_string(info.param) + "_" + kScreens[info.param].form;
                         });

}  // namespace

namespace {

// A figure each kind of cell takes: a number within its range, a digit, a list's second entry.
QString figureFor(const GridCellType& type) {
    switch (type.kind) {
    case GridCellKind::Float: {
        double v = 7;
        if (!type.maxText.isEmpty() && v > type.maxText.toDouble())
            v = type.maxText.toDouble();
        if (!type.minText.isEmpty() && v < type.minText.toDouble())
            v = type.minText.toDouble();
        return QString::number(v, 'f', type.decimals);
    }
    case GridCellKind::Edit: return QStringLiteral("7");
    case GridCellKind::Combo: return type.items.value(type.items.size() > 2 ? 2 : 1);
    default: return QString();
    }
}

class TypedCellsTest : public LockedCellKeysTest {};

// Every kind of cell that takes typing, on every grid of the screen, typed once (a number within
// its range, a digit, a list's entry); the screen left, which stores what it holds, and opened
// again on the same record.
TEST_P(TypedCellsTest, WhatTheScreenShowsTypedIsShownWhenItOpensAgain) {
    const GridScreen& s = kScreens[GetParam()];
    if (s.modal)
        GTEST_SKIP() << "an editor run from a sheet is tried by its own tests";
    if (QLatin1String(s.form) == QLatin1String("FrmHijunSettei"))
        GTEST_SKIP() << "a group opened shows the settings the calculation uses, which the rows it keeps are not";
    const QString folder = app.path(QStringLiteral("Case"));
    const QVariantList args = s.makeCase(folder, kept);
    const auto openScreen = [&] {
        caller.show();
        screen = CreateFormByName(QString::fromLatin1(s.form));
        caller.hide();
        callDisp(screen, &caller, folder, args);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (screen)
            s.open(*screen);
    };
    openScreen();
    ASSERT_TRUE(screen);
    std::vector<std::map<std::pair<int, int>, QString>> typed;
    for (GridView* view : screen->findChildren<GridView*>()) {
        typed.emplace_back();
        if (!view->isVisible())
            continue;
        GridModel& grid = view->grid();
        std::set<std::pair<int, int>> seen;
        for (int c = 1; c <= grid.MaxCols(); ++c)
            for (int r = 1; r <= grid.MaxRows(); ++r) {
                if (!grid.colShown(c) || !grid.rowShown(r) || grid.cellLock(c, r))
                    continue;
                const GridCellType& type = grid.cellType(c, r);
                const QString figure = figureFor(type);
                if (figure.isEmpty() || !seen.insert({c, int(type.kind)}).second)
                    continue;
                if (grid.userSetCellText(c, r, figure))
                    typed.back()[{c, r}] = QString();
            }
        for (auto& [at, text] : typed.back())
            text = grid.cellText(at.first, at.second);
    }
    std::size_t count = 0;
    for (const auto& cells : typed)
        count += cells.size();
    // A screen whose grids take no typing (a read-only view) has nothing to keep.
    RecordProperty("cellsTyped", int(count));
    app.prompter().clear();
    // Left with differentials that differ, the factor screens ask first; OK leaves.
    const bool asks = QLatin1String(s.form) == QLatin1String("FrmKakusa") || QLatin1String(s.form) == QLatin1String("FrmHikaku_09");
    if (asks)
        app.prompter().answer(vbOK);
    UnloadFormEx(screen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList asked = app.prompter().boxTexts();
    app.prompter().clear();
    openScreen();
    ASSERT_TRUE(screen);
    const QList<GridView*> views = screen->findChildren<GridView*>();
    QStringList differ;
    for (std::size_t g = 0; g < typed.size() && g < std::size_t(views.size()); ++g)
        for (const auto& [at, text] : typed[g]) {
            const QString now = views[int(g)]->grid().cellText(at.first, at.second);
            if (now != text)
                differ << QStringLiteral("grid %1 (%2, %3) %4/%5 [%6]: %7 -> %8")
                              .arg(g).arg(at.first).arg(at.second)
                              .arg(views[int(g)]->grid().cellText(at.first, 0), views[int(g)]->grid().cellText(3, at.second), views[int(g)]->grid().cellText(4, at.second))
                              .arg(text, now);
        }
    EXPECT_TRUE(differ.isEmpty()) << s.name << " asked " << asked.join(u'|').toStdString() << "\n"
                                  << differ.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGridScreen, TypedCellsTest, ::testing::Range<std::size_t>(0, std::size(kScreens)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::to_string(info.param) + "_" + kScreens[info.param].form;
                         });

}  // namespace
