// A press anywhere in the program, by the mouse as the window system delivers it, by the menu
// bar's Alt key or by a key to another screen, takes the figure being typed on a screen before
// anything else happens; a wheel turn takes nothing and changes no figure.

#include "core/common/AppContext.h"
#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/methods/ZanchiHyoSheet.h"
#include "core/platform/db/Database.h"
#include "core/records/MduPelvaro.h"
#include "core/reports/MduPrint.h"
#include "core/reports/ProgramTemplates.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/reports/KP_PREV.h"
#include "gui/reports/QtReportOutput.h"
#include "gui/screens/differential/FrmKakusa.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/DesktopBoxes.h"
#include "support/GrabForLook.h"
#include "support/HendoCase.h"
#include "support/KakusaCase.h"
#include "support/HikakuCardCase.h"
#include "support/MstFixtures.h"
#include "support/RecordingReport.h"
#include "support/ScreenCases.h"
#include "support/PricedParcels.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/TypedInput.h"
#include "support/UserClose.h"
#include "support/WindowPress.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace pel;
using namespace pel::test;

namespace {

// A box of a screen, or a cell of a grid being edited: a figure it takes, as it then holds it, and
// one it refuses.
struct Typed {
    const char* box;  // a number box's name, or a grid's
    const char* typed;
    double taken;
    const char* refused;
    int col = 0;  // the grid's cell
    int row = 0;
    // The cell, on a grid laid out as its records are (col and row then unused).
    std::function<QPoint(QWidget& screen)> cellOf = nullptr;
};

// The differential sheet's question as it is left with a decided differential apart from the table's.
const char* const kDiffers = "の決定格差と比準格差とが異なってます。";

// On the differential sheet: the decided differential of the first parcel's 幅員 row.
QPoint decidedDifferential(QWidget& screen) {
    auto& kakusa = static_cast<FrmKakusa&>(screen);
    const qint32 row = kakusa.sheet().FindItemRow(QStringLiteral("街路条件"), QStringLiteral("幅員"));
    return QPoint(kakusa.sheet().youin().RankColFromIndex(2) + 1, row);
}

// A screen on a case of its own, opened as the hub opens it; one opened from a list of records
// opens the first of two, so that another's row and 開く are there to press.
struct PressedScreen {
    const char* name;
    const char* form;
    // Builds the case in the folder, closes its databases, and answers the screen's arguments.
    std::function<QVariantList(const QString& folder, std::shared_ptr<void>& kept)> makeCase;
    bool listed;
    std::vector<Typed> boxes;
    // Left with a figure changed, the screen asks whether to leave as it stands (OK leaves).
    const char* asksOnLeaving = nullptr;
};

// A case with its title and two residential areas.
QVariantList twoAreas(const QString& folder, std::shared_ptr<void>& kept) {
    auto kase = std::make_shared<CaseFolder>(folder);
    kase->addTitle(QStringLiteral("令和"), 6, 4, 1);
    const qint32 a1 = kase->addArea(1, 1, QStringLiteral("標準住宅地域"));
    kase->addArea(2, 1, QStringLiteral("標準住宅地域"));
    kase->osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_CHISEKI = 165.25, F_HIJUN_KAKAKU = 180000 "
                                          "WHERE F_CODE = ?"),
                           {a1});
    kase->close();
    kept = kase;
    return QVariantList();
}


const PressedScreen kScreens[] = {
    {"1.表題", "FrmTitle", twoAreas, false, {{"ImNum_6", "5", 5, "13"}, {"ImNum_7", "2", 2, "32"}}},
    {"2.近隣地域", "FrmJyokyo", twoAreas, true, {{"ImNumChiseki", "170.5", 171, "1.2.3"}}},
    {"3.事例地・規準地", "FrmRuiji_09", twoAreas, true, {{"ImNum_0", "5", 5, "1000000"}}},
    {"4.認定変動率", "FrmHendo",
     hendoScreenCase,
     true, {{"Spd_1", "3", 3, "1000", 2, 7}}},
    {"5.地域格差", "FrmKakusa",
     areaKakusaScreenCase,
     true, {{"Spd", "3", 3, "1000", 0, 0, decidedDifferential}}, kDiffers},
    {"6.比準価格", "FrmHijunKakaku", twoAreas, true, {{"ImNum_0", "185000", 185000, "1000000000"}}},
    {"7.標準地評価調書", "FrmHyojunKakaku", twoAreas, false, {{"Spd", "12000", 12000, "9999999999", 1, 7}}},
    {"9.買収画地の個別格差率", "FrmKakusa",
     [](const QString& folder, std::shared_ptr<void>& kept) {
         kakusaScreenCase(folder, kept);
         return QVariantList{1, 0, 0};
     },
     true, {{"Spd", "3", 3, "1000", 0, 0, decidedDifferential}}, kDiffers},
    {"10.残地補償額", "FrmZanchiHyo", kakusaScreenCase, true, {{"Spd", "20", 20, "-5", ZanchiHyoSheet::kZanchi, 1}}},
    {"比較カード", "FrmHikaku_09",
     [](const QString& folder, std::shared_ptr<void>& kept) {
         auto kase = std::make_shared<HikakuCardCase>(folder);
         kase->folder.close();
         kept = kase;
         return QVariantList{1, 0, QStringLiteral("千代田"), 5, 3, HikakuCardCase::kJiten, kase->ruijiKouji, 0,
                             kase->youto};
     },
     false, {{"ImNumChiseki", "190.5", 191, "1.2.3"}, {"ImNumKoukiKakaku", "185000", 185000, "-5"}}},
    {"調整", "FrmChosei",
     [](const QString& folder, std::shared_ptr<void>& kept) {
         auto kase = std::make_shared<CaseFolder>(folder);
         kase->addTitle(QStringLiteral("令和"), 6, 4, 1);
         const qint32 a1 = kase->addArea(1, 1, QStringLiteral("標準住宅地域"));
         const qint32 a2 = kase->addArea(2, 1, QStringLiteral("標準住宅地域"));
         addPricedParcel(*kase, a1, 1, QStringLiteral("宅地"), 10000, 123.45, QStringLiteral("1-1"));
         addPricedParcel(*kase, a2, 1, QStringLiteral("宅地"), 20000, 100, QStringLiteral("2-1"));
         kase->close();
         kept = kase;
         return QVariantList();
     },
     true, {{"ImNum_0", "9000", 9000, "-5"}}},
};

// Where the user presses while a figure is being typed.
enum class Where {
    Tool,
    ScreenX,
    Open,
    ListRow,
    OtherScreen,
    NextScreenByCtrlTab,
    PreviousScreenByCtrlShiftTab,
    NextScreenByCtrlF6,
    MenuByMouse,
    MenuByKey,
    MenuByAltTap,
};

struct Press {
    Where where;
    QString tool;  // the tool's id, for a tool of a band
};

std::string nameOf(const Press& p) {
    switch (p.where) {
    case Where::Tool: return "the tool " + p.tool.toStdString();
    case Where::ScreenX: return "the screen's close box";
    case Where::Open: return "開く";
    case Where::ListRow: return "a double-click on another record's row";
    case Where::OtherScreen: return "another screen's window";
    case Where::NextScreenByCtrlTab: return "Ctrl+Tab";
    case Where::PreviousScreenByCtrlShiftTab: return "Ctrl+Shift+Tab";
    case Where::NextScreenByCtrlF6: return "Ctrl+F6";
    case Where::MenuByMouse: return "the menu bar by the mouse";
    case Where::MenuByKey: return "the menu bar by Alt+F";
    case Where::MenuByAltTap: return "the menu bar by Alt, then F";
    }
    return {};
}

QString refusalOf(const QAbstractSpinBox* box, const QString& typed) {
    if (const auto* whole = dynamic_cast<const WholeNumberBox*>(box))
        return whole->refusalOf(typed);
    return dynamic_cast<const NumberBox*>(box)->refusalOf(typed);
}

double valueOf(const QAbstractSpinBox* box) {
    if (const auto* whole = qobject_cast<const QSpinBox*>(box))
        return whole->value();
    return qobject_cast<const QDoubleSpinBox*>(box)->value();
}

// The test of every screen takes a screen's presses in this many slices, a test each, in the screens'
// order: a screen with many presses (many tools) is spread over as many tests, and a run split into
// as many parts by the tests' order (GoogleTest's sharding, the part of a test its index modulo the
// parts) gives each part a slice of every screen, so that no part holds all of a long screen.
constexpr std::size_t kSlices = 6;

// What takes a figure in place, or holds Alt over something (below).
enum class Then;

// The program's frame, 1024×768, with the screen open in it and a small window of another screen
// below it. The test of every screen runs screen by screen, a slice of its presses at a time
// (EveryScreen/…), the screen and the slice its parameter.
class PressTakesTypedTest : public AppTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    PressTakesTypedTest() {
        RegisterProgramForms();
        loadMstCaches(app.path(QStringLiteral("Card")));
        SetCardMDBPath(app.path(QStringLiteral("Card")));
        WriteDefaultCodeIni(QDir(app.programFolder()).filePath(QStringLiteral("Code.Ini")));
    }
    ~PressTakesTypedTest() override {
        close();
        crfJobState() = CrfJobState{};  // the pages a print job kept
    }
    // Print jobs whose preview the user closes (PreviewClosedByTheUser), `calls` hearing them, and
    // the form kit's forms written for the screens that print through it.
    void printWithPreviewsClosed(QStringList& calls);
    static void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void close() {
        if (form && asking)
            app.prompter().answer(vbOK);
        if (form)
            UnloadFormEx(form);
        app.prompter().clear();
        frame.reset();
        deleteUnloaded();
        kept.reset();
    }
    void open(const PressedScreen& s) {
        close();
        folder = app.path(QStringLiteral("Case%1").arg(++opened));
        args = s.makeCase(folder, kept);
        asking = s.asksOnLeaving;
        frame = std::make_unique<MDIFormMain>();
        frame->resize(1024, 768);
        frame->show();
        display(s);
    }
    // The screen closed, as the user leaves it, and opened again on the same case.
    void reopen(const PressedScreen& s) {
        delete other.data();
        UnloadFormEx(form);
        deleteUnloaded();
        ASSERT_FALSE(form);
        display(s);
    }
    void display(const PressedScreen& s) {
        form = CreateFormByName(QLatin1String(s.form));
        ASSERT_TRUE(form);
        callDisp(form, frame.get(), folder, args);
        deleteUnloaded();
        ASSERT_TRUE(form) << "the screen opens";
        list = form->findChild<QTreeWidget*>(QStringLiteral("Lvw"));
        if (s.listed) {
            ASSERT_TRUE(list && list->topLevelItemCount() >= 2);
            // Chosen as a click on its row chooses it, whatever keys an earlier case left held.
            list->setCurrentItem(list->topLevelItem(0), 0,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            auto* open = form->findChild<QPushButton*>(QStringLiteral("CsCmdOpen"));
            open->setEnabled(true);
            open->click();
        }
        sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_TRUE(sub) << "the screen stands in the frame";
        QMdiArea* mdi = frame->mdiArea();
        // The other window below the screen, hiding none of it.
        constexpr int kOtherHigh = 70;
        sub->showNormal();
        sub->setGeometry(0, 0, mdi->width(), mdi->height() - kOtherHigh);
        other = mdi->addSubWindow(new QLineEdit);
        other->setWindowTitle(QStringLiteral("他の画面"));
        other->setGeometry(mdi->width() / 2 - 100, mdi->height() - kOtherHigh, 200, kOtherHigh);
        other->show();
        mdi->setActiveSubWindow(sub);
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        app.prompter().clear();
    }
    // Every press the screen offers: each tool shown and enabled on its bands, its close box, its
    // menu bar, another screen's window and, on a screen of a list of records, 開く and a row.
    std::vector<Press> pressesOf(const PressedScreen& s) {
        std::vector<Press> presses;
        for (QToolBar* band : form->findChildren<QToolBar*>())
            for (QAction* tool : band->actions())
                if (!tool->isSeparator() && tool->isVisible() && tool->isEnabled())
                    presses.push_back({Where::Tool, tool->objectName()});
        presses.push_back({Where::ScreenX, {}});
        presses.push_back({Where::OtherScreen, {}});
        presses.push_back({Where::NextScreenByCtrlTab, {}});
        presses.push_back({Where::PreviousScreenByCtrlShiftTab, {}});
        presses.push_back({Where::NextScreenByCtrlF6, {}});
        if (form->findChild<QMenuBar*>()) {
            presses.push_back({Where::MenuByMouse, {}});
            presses.push_back({Where::MenuByKey, {}});
            presses.push_back({Where::MenuByAltTap, {}});
        }
        if (s.listed) {
            presses.push_back({Where::Open, {}});
            presses.push_back({Where::ListRow, {}});
        }
        return presses;
    }
    // The tool the act is pressed at (a print's, a preview's), shown and enabled, in `pressed`;
    // False when the screen offers no such act.
    bool offers(Then then, QWidget*& pressed);
    QWidget* toolButton(const QString& id) {
        for (QToolBar* band : form->findChildren<QToolBar*>())
            for (QAction* tool : band->actions())
                if (tool->objectName() == id)
                    return band->widgetForAction(tool);
        return nullptr;
    }
    void run(const Press& p) {
        switch (p.where) {
        case Where::Tool: {
            QWidget* button = toolButton(p.tool);
            ASSERT_TRUE(button) << p.tool.toStdString();
            clickAsTheWindowSystem(button);
            break;
        }
        case Where::ScreenX:
            // The pointer comes to the close box from over the screen, as a user's does: a sub-window
            // learns which box of its title bar is under the pointer from the pointer's moves, and a
            // frame opened anew under a pointer resting where the last one's close box was has seen
            // none.
            QTest::mouseMove(frame->windowHandle(), sub->mapTo(frame.get(), sub->rect().center()));
            clickAsTheWindowSystem(sub, Click::Quick, closeBoxOf(sub));
            break;
        case Where::Open: {
            // Another record chosen, as a click on its row does.
            list->clearSelection();
            list->topLevelItem(1)->setSelected(true);
            auto* open = form->findChild<QPushButton*>(QStringLiteral("CsCmdOpen"));
            open->setEnabled(true);
            clickAsTheWindowSystem(open);
            break;
        }
        case Where::ListRow:
            clickAsTheWindowSystem(list->viewport(), Click::Double,
                                   list->visualItemRect(list->topLevelItem(1)).center());
            break;
        case Where::OtherScreen: clickAsTheWindowSystem(other->widget()); break;
        case Where::NextScreenByCtrlTab: keyAsTheWindowSystem(frame.get(), Qt::Key_Tab, Qt::ControlModifier); break;
        case Where::PreviousScreenByCtrlShiftTab:
            keyAsTheWindowSystem(frame.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        case Where::NextScreenByCtrlF6: keyAsTheWindowSystem(frame.get(), Qt::Key_F6, Qt::ControlModifier); break;
        case Where::MenuByAltTap:
            tapAltAsTheWindowSystem(frame.get());
            // The user goes on to the menu's letter once the menu bar has the focus.
            if (form->findChild<QMenuBar*>()->hasFocus())
                keyAsTheWindowSystem(frame.get(), Qt::Key_F);
            break;
        case Where::MenuByMouse: {
            QMenuBar* bar = form->findChild<QMenuBar*>();
            clickAsTheWindowSystem(bar, Click::Quick, bar->actionGeometry(bar->actions().first()).center());
            break;
        }
        case Where::MenuByKey: QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier); break;
        }
        deleteUnloaded();
    }
    const PressedScreen& screen(const char* name) {
        for (const PressedScreen& s : kScreens)
            if (QLatin1String(s.name) == QLatin1String(name))
                return s;
        throw std::invalid_argument(name);
    }
    template <class W = QAbstractSpinBox>
    W* child(const char* name) {
        W* w = form ? form->findChild<W*>(QLatin1String(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QMap<QString, QByteArray> caseFiles() {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            files.insert(name, readFile(QDir(folder).filePath(name)));
        return files;
    }

    std::unique_ptr<MDIFormMain> frame;
    std::shared_ptr<void> kept;
    QString folder;
    QVariantList args;
    int opened = 0;
    QPointer<QWidget> form;
    QPointer<QMdiSubWindow> sub;
    QPointer<QMdiSubWindow> other;
    QPointer<QTreeWidget> list;
    const char* asking = nullptr;
};

// On every screen, with a figure being typed in each kind of box it has, every press it offers
// (and every key that leaves the box for another screen or the menu bar): a figure the box takes is
// taken by the press, before anything the press does; one the box refuses is said once, stays
// typed and selected in the box with the focus, no file of the case changes, and the press does
// nothing however fast the click: no tool, no close, no record opened, no menu, no other window.
// What the user types next replaces the figure refused. A screen's presses are tried in slices
// (EveryScreen/…_<screen>_<form>_<slice>), each every kSlices-th press.
TEST_P(PressTakesTypedTest, APressTakesTheFigureTypedFirstAndARefusedOneKeepsThePressAndTheFocusInTheBox) {
    {
        const std::size_t screen = GetParam() / kSlices;
        const PressedScreen& s = kScreens[screen];
        open(s);
        ASSERT_TRUE(form) << s.name;
        const std::vector<Press> presses = pressesOf(s);
        // Each screen's first press in a slice of its own, so that the first slices do not get every
        // screen's spare press.
        const std::size_t first = (GetParam() % kSlices + kSlices - screen % kSlices) % kSlices;
        for (const Typed& t : s.boxes) {
            for (std::size_t press = first; press < presses.size(); press += kSlices) {
                const Press& p = presses[press];
                for (const bool refused : {false, true}) {
                    SCOPED_TRACE(std::string(s.name) + " " + t.box + " / " + nameOf(p) + (refused ? " / refused" : ""));
                    open(s);
                    ASSERT_TRUE(form);
                    QPointer<QAbstractSpinBox> box;
                    QPointer<GridView> grid;
                    const QPoint cell = t.cellOf ? t.cellOf(*form) : QPoint(t.col, t.row);
                    if (cell.x())
                        grid = form->findChild<GridView*>(QLatin1String(t.box));
                    else
                        box = form->findChild<QAbstractSpinBox*>(QLatin1String(t.box));
                    ASSERT_TRUE(box || grid) << t.box;
                    QStringList triggered;
                    for (QAction* tool : form->findChildren<QAction*>())
                        QObject::connect(tool, &QAction::triggered, form,
                                         [&triggered, tool] { triggered << tool->objectName(); });
                    // What a tool does is tried where it is made: here only what its press does first.
                    std::vector<std::unique_ptr<QSignalBlocker>> noAct;
                    if (p.where == Where::Tool && !refused)
                        for (ToolBarSet* tools : form->findChildren<ToolBarSet*>())
                            noAct.push_back(std::make_unique<QSignalBlocker>(tools));
                    // The figure the entry holds as the press takes it.
                    std::optional<double> takenAs;
                    const auto taken = [&takenAs](double v) {
                        if (!takenAs)
                            takenAs = v;
                    };
                    if (grid)
                        QObject::connect(&grid->grid(), &GridModel::Change, form, [&, g = grid.data()](int c, int r) {
                            if (c == cell.x() && r == cell.y())
                                taken(g->grid().cellText(c, r).toDouble());
                        });
                    else if (auto* whole = qobject_cast<QSpinBox*>(box))
                        QObject::connect(whole, &QSpinBox::valueChanged, form, taken);
                    else
                        QObject::connect(qobject_cast<QDoubleSpinBox*>(box), &QDoubleSpinBox::valueChanged, form, taken);
                    const QString typed = QString::fromLatin1(refused ? t.refused : t.typed);
                    const QString held = grid ? grid->grid().cellText(cell.x(), cell.y()) : QString::number(valueOf(box));
                    QPointer<QLineEdit> typing;
                    if (grid) {
                        grid->grid().setActiveCell(cell.x(), cell.y());
                        grid->focusGrid();
                        for (const QChar c : typed)
                            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                        typing = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    } else {
                        typeWithoutLeaving(box, typed);
                        typing = box->findChild<QLineEdit*>();
                    }
                    ASSERT_TRUE(typing && typing->hasFocus() && typing->text() == typed) << "typed in";
                    const QString said = grid ? grid->grid().refusalText(cell.x(), cell.y(), typed) : refusalOf(box, typed);
                    const QMap<QString, QByteArray> files = caseFiles();
                    app.prompter().clear();
                    if (refused && !grid)
                        app.prompter().answer(vbOK);
                    const bool asks = !refused && p.where == Where::ScreenX && s.asksOnLeaving;
                    if (asks)
                        app.prompter().answer(vbOK);
                    run(p);
                    if (refused) {
                        ASSERT_TRUE(form && typing);
                        // Once the message has gone and the frame is active again (on a desktop, a
                        // moment after).
                        EXPECT_TRUE(activeAgain(frame.get()));
                        if (grid) {
                            // A grid says it beside the cell.
                            EXPECT_TRUE(app.prompter().boxes().isEmpty());
                            auto* beside = grid->findChild<QLabel*>(QStringLiteral("gridRefusal"));
                            ASSERT_TRUE(beside);
                            EXPECT_TRUE(beside->isVisible());
                            EXPECT_EQ(beside->text(), said);
                        } else {
                            EXPECT_EQ(app.prompter().boxTexts(), QStringList{said});
                        }
                        EXPECT_EQ(typing->selectedText(), typed) << "for the correction to replace it";
                        EXPECT_TRUE(form->isVisible()) << "nothing closed";
                        EXPECT_TRUE(typing->hasFocus()) << "the focus left where it was typed";
                        EXPECT_EQ(typing->text(), typed) << "left for correction";
                        EXPECT_FALSE(takenAs.has_value());
                        EXPECT_EQ(grid ? grid->grid().cellText(cell.x(), cell.y()) : QString::number(valueOf(box)), held);
                        EXPECT_TRUE(triggered.isEmpty()) << triggered.join(u' ').toStdString();
                        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";
                        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), sub.data());
                        if (list && s.listed)
                            EXPECT_FALSE(list->topLevelItem(1)->isSelected() && p.where == Where::ListRow);
                        EXPECT_EQ(caseFiles(), files) << "nothing stored";
                        QCoreApplication::processEvents();
                        EXPECT_EQ(app.prompter().boxes().size(), grid ? 0 : 1) << "said once";
                        keyAsTheWindowSystem(frame.get(), Qt::Key_5);
                        EXPECT_EQ(typing->text(), QStringLiteral("5")) << "the correction typed replaces it";
                        if (p.where == Where::ScreenX)
                            grabForLook(frame.get(), (std::string("pressed-refused-") + s.form + "-" + t.box).c_str());
                        // Put back as it was, so that the screen closes without a word.
                        if (grid)
                            QTest::keyClick(typing, Qt::Key_Escape);
                        else if (auto* whole = qobject_cast<QSpinBox*>(box))
                            whole->setValue(whole->value());
                        else
                            qobject_cast<QDoubleSpinBox*>(box)->setValue(valueOf(box));
                    } else {
                        if (asks) {
                            ASSERT_EQ(app.prompter().boxes().size(), 1);
                            EXPECT_TRUE(app.prompter().boxTexts()[0].contains(QString::fromUtf8(s.asksOnLeaving)));
                        } else {
                            EXPECT_TRUE(app.prompter().boxes().isEmpty())
                                << app.prompter().boxTexts().join(u'|').toStdString();
                        }
                        EXPECT_EQ(takenAs, std::optional<double>(t.taken)) << "taken by the press";
                        switch (p.where) {
                        case Where::Tool: EXPECT_EQ(triggered, QStringList{p.tool}); break;
                        case Where::ScreenX: EXPECT_FALSE(form && form->isVisible()) << "closed"; break;
                        case Where::OtherScreen:
                        case Where::NextScreenByCtrlTab:
                        case Where::PreviousScreenByCtrlShiftTab:
                        case Where::NextScreenByCtrlF6:
                            EXPECT_EQ(frame->mdiArea()->activeSubWindow(), other.data());
                            break;
                        case Where::MenuByMouse:
                        case Where::MenuByKey:
                        case Where::MenuByAltTap:
                            EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "the menu opened";
                            break;
                        default: break;
                        }
                    }
                    if (QWidget* popup = QApplication::activePopupWidget())
                        popup->close();
                    noAct.clear();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, PressTakesTypedTest,
                         ::testing::Range<std::size_t>(0, std::size(kScreens) * kSlices),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             const std::size_t screen = info.param / kSlices;
                             return std::to_string(screen) + "_" + kScreens[screen].form + "_" +
                                    std::to_string(info.param % kSlices);
                         });

// A wheel turn over a number box of a screen, as the window system delivers it (ten notches, the
// pointer resting on the box): the box keeps its figure and takes no focus, the screen scrolls where
// it scrolls at 1024×768, no file of the case changes, and the screen closed and opened again shows
// the figure it held. With a figure typed that its box refuses, the wheel over another box says
// nothing, moves no focus and leaves the figure typed.
TEST_F(PressTakesTypedTest, AWheelTurnOverABoxScrollsTheScreenAndNeverChangesAFigureNorTheFocus) {
    struct Case {
        const char* screen;
        const char* box;      // under the pointer
        const char* typedIn;  // none: nothing typed
        const char* refused;
    };
    const Case cases[] = {
        {"1.表題", "ImNum_6", nullptr, nullptr},
        {"1.表題", "ImNum_6", "ImNum_7", "32"},
        {"6.比準価格", "ImNum_0", nullptr, nullptr},
        {"2.近隣地域", "ImNumHyojunFugou", nullptr, nullptr},
        {"2.近隣地域", "ImNumHyojunFugou", "ImNumChiseki", "1.2.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.box + (c.typedIn ? std::string(" / ") + c.typedIn + " typed" : ""));
        const PressedScreen& s = screen(c.screen);
        open(s);
        ASSERT_TRUE(form);
        sub->showMaximized();
        QCoreApplication::processEvents();
        QAbstractSpinBox* box = child(c.box);
        ASSERT_TRUE(box);
        const QString shown = box->text();
        QAbstractSpinBox* typedIn = c.typedIn ? child(c.typedIn) : nullptr;
        if (typedIn)
            typeWithoutLeaving(typedIn, QString::fromLatin1(c.refused));
        else if (box->hasFocus())
            for (QAbstractSpinBox* another : form->findChildren<QAbstractSpinBox*>())
                if (another != box && another->isVisible() && another->isEnabled()) {
                    another->setFocus();
                    break;
                }
        QWidget* focus = QApplication::focusWidget();
        ASSERT_FALSE(box->hasFocus());
        QScrollArea* scroll = nullptr;
        for (QWidget* w = box->parentWidget(); w && !scroll; w = w->parentWidget())
            scroll = qobject_cast<QScrollArea*>(w);
        const int top = scroll ? scroll->verticalScrollBar()->value() : 0;
        const bool scrolls = scroll && scroll->verticalScrollBar()->maximum() > top;
        if (QLatin1String(c.screen) == QLatin1String("1.表題"))
            EXPECT_TRUE(scrolls) << "the title page scrolls at 1024×768";
        const QMap<QString, QByteArray> files = caseFiles();
        app.prompter().clear();
        wheelAsTheWindowSystem(box, 10);
        QCoreApplication::processEvents();
        EXPECT_EQ(box->text(), shown);
        EXPECT_EQ(QApplication::focusWidget(), focus);
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        if (scrolls)
            EXPECT_GT(scroll->verticalScrollBar()->value(), top) << "the screen scrolled";
        if (typedIn) {
            EXPECT_EQ(typedIn->text(), QString::fromLatin1(c.refused)) << "still typed";
            grabForLook(frame.get(), (std::string("wheel-refused-") + s.form).c_str());
            if (auto* whole = qobject_cast<QSpinBox*>(typedIn))
                whole->setValue(whole->value());
            else
                qobject_cast<QDoubleSpinBox*>(typedIn)->setValue(valueOf(typedIn));
        }
        EXPECT_EQ(caseFiles(), files) << "nothing stored";
        reopen(s);
        ASSERT_TRUE(form);
        EXPECT_EQ(child(c.box)->text(), shown) << "the figure stored is the one it held";
    }
}

// An act that keeps its screen open gives the focus back where it was: 1.表題's 様式第１号(E),
// clicked with 日 being typed, stores the day, writes the workbook and opens it, and the user
// goes on typing in 日.
TEST_F(PressTakesTypedTest, AfterFormOneIsWrittenTheFocusIsBackInTheBoxItWasIn) {
    QStringList calls;
    struct Written : RecordingReport {
        using RecordingReport::RecordingReport;
        void Print_exec(qint32 ePrintMode, const QString& szSavePath) override {
            RecordingReport::Print_exec(ePrintMode, szSavePath);
            writeFile(szSavePath, "PK");
        }
    };
    app.context().setReportFactory([&] { return std::make_unique<Written>(calls); });
    QList<QUrl> opened;
    ExternalOpenerScope opener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    open(screen("1.表題"));
    ASSERT_TRUE(form);
    auto* day = qobject_cast<QSpinBox*>(child("ImNum_7"));
    typeWithoutLeaving(day, QStringLiteral("3"));
    clickAsTheWindowSystem(toolButton(QStringLiteral("ID_FILE_EXCEL")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
    EXPECT_EQ(opened.size(), 1) << "written and opened";
    EXPECT_EQ(day->value(), 3);
    EXPECT_TRUE(day->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                                   : std::string("no focus"));
    keyAsTheWindowSystem(frame.get(), Qt::Key_End);
    keyAsTheWindowSystem(frame.get(), Qt::Key_7);
    EXPECT_EQ(day->text(), QStringLiteral("37")) << "typed on in the box";
    day->setValue(day->value());
    reopen(screen("1.表題"));
    ASSERT_TRUE(form);
    EXPECT_EQ(child<QSpinBox>("ImNum_7")->value(), 3) << "stored by the act";
}

// What the user does after typing a figure in a box of a screen, the focus left in the box.
enum class Then {
    AltTappedThenEscape,  // the figure taken, the menu bar given the keys, Escape
    AltTappedMenuClosed,  // the figure taken, Alt, F: the menu opened and closed by Escape
    Print,                // the figure taken by the print tool, the screen disabled for the job
    PreviewClosed,        // the same by the preview tool, its window shown and closed by the user
    AltHeldOverAWheel,    // Alt pressed, a wheel turn over the box, Alt released: no tap
    AltTabAwayAndBack,    // Alt pressed, another window activated and the frame again, Alt released
    MessageAnswered,      // the figure taken by the program's close box, its question answered いいえ
};
constexpr Then kThens[] = {Then::AltTappedThenEscape, Then::AltTappedMenuClosed, Then::Print,
                           Then::PreviewClosed,       Then::AltHeldOverAWheel,   Then::AltTabAwayAndBack};

std::string nameOf(Then then) {
    switch (then) {
    case Then::AltTappedThenEscape: return "Alt tapped, then Escape";
    case Then::AltTappedMenuClosed: return "Alt, F, the menu closed";
    case Then::Print: return "a print";
    case Then::PreviewClosed: return "the preview closed";
    case Then::AltHeldOverAWheel: return "Alt held over a wheel turn";
    case Then::AltTabAwayAndBack: return "Alt held, Tab away and back";
    case Then::MessageAnswered: return "a message answered";
    }
    return {};
}

bool PressTakesTypedTest::offers(Then then, QWidget*& pressed) {
    const char* tool = then == Then::Print ? "ID_FILE_PRINT" : then == Then::PreviewClosed ? "ID_FILE_PREVIEW" : nullptr;
    pressed = tool ? toolButton(QLatin1String(tool)) : nullptr;
    if (pressed && !(pressed->isVisible() && pressed->isEnabled()))
        pressed = nullptr;
    return !tool || pressed;
}

// Whether the act takes the figure typed; the others leave it typed.
bool takesTheFigure(Then then) {
    return then != Then::AltHeldOverAWheel && then != Then::AltTabAwayAndBack;
}

// A figure typed in a box (a cell) of a screen, the key typed after the act, and what is stored.
struct GoingOn {
    const char* screen;
    const char* box;  // a number box's name, or a grid's
    const char* typed;
    const char* shown;  // the figure taken, as the box (as typed) or the cell then shows it
    Qt::Key next;
    double storedTaken;  // once the screen is left, the key typed after the figure was taken
    double storedTyped;  // the same, the key typed after the figure still typed
    int col = 0;         // the grid's cell
    int row = 0;
};
const GoingOn kGoingOn[] = {
    {"1.表題", "ImNum_7", "2", "2", Qt::Key_1, 21, 21},
    {"2.近隣地域", "ImNumChiseki", "1705", "1705", Qt::Key_3, 17053, 17053},
    {"6.比準価格", "ImNum_0", "91000", "91000", Qt::Key_7, 910007, 910007},
    {"比較カード", "ImNumKoukiKakaku", "185000", "185000", Qt::Key_7, 1850007, 1850007},
    {"調整", "ImNum_0", "9000", "9000", Qt::Key_7, 90007, 90007},
    // A cell taken is no longer being edited: the key starts an entry over it.
    {"4.認定変動率", "Spd_1", "3", "3.0", Qt::Key_2, 2, 32, 2, 7},
    {"7.標準地評価調書", "Spd", "12000", "12000", Qt::Key_7, 7, 120007, 1, 7},
    {"10.残地補償額", "Spd", "2", "2.00", Qt::Key_5, 5, 25, ZanchiHyoSheet::kZanchi, 1},
};

// The report layer of a print job whose preview is the program's preview window, shown as it is
// for the user, who closes it by its 閉じる (the click as the window system delivers it); the job
// ends by the workbook's output or by the form kit's.
struct PreviewClosedByTheUser : RecordingReport {
    using RecordingReport::RecordingReport;
    void Print_exec(qint32 ePrintMode, const QString& szSavePath) override {
        RecordingReport::Print_exec(ePrintMode, szSavePath);
        if (ePrintMode == 1)
            previewClosed();
    }
    void EndPrintJob(qint32 nMode, qint32 nCopies) override {
        RecordingReport::EndPrintJob(nMode, nCopies);
        if (nMode == 1)
            previewClosed();
    }
    static void previewClosed() {
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* preview = qobject_cast<KP_PREV*>(w); preview && preview->isVisible()) {
                    EXPECT_TRUE(QTest::qWaitForWindowActive(preview)) << "the preview has the activation";
                    clickAsTheWindowSystem(preview->findChild<QPushButton*>(QStringLiteral("CSCmdBtn1_0")));
                }
            }
        });
        QtReportOutput().preview({}, 1);
        // The window system gives the frame back its activation as the preview goes, while the job
        // still holds the screen; the offscreen platform leaves that to the test.
        QWidget* frame = MDIFormMain::current();
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
    }
};

void PressTakesTypedTest::printWithPreviewsClosed(QStringList& calls) {
    app.context().setReportFactory([&calls] { return std::make_unique<PreviewClosedByTheUser>(calls); });
    QString message;
    ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
}

// Does what takes the figure being typed in place (or holds Alt over something), as the user does:
// on the screen whose menu bar is `bar` in the frame, the tool pressed for a print or a preview,
// the wheel turned over `wheelOver`, the other program's window `elsewhere`. `calls` hears the job.
void takeInPlace(Then then, MDIFormMain& frame, QMenuBar* bar, QWidget* toolPressed, QWidget* wheelOver,
                 QWidget& elsewhere, const QStringList& calls) {
    switch (then) {
    case Then::AltTappedThenEscape:
        tapAltAsTheWindowSystem(&frame);
        EXPECT_TRUE(bar->hasFocus()) << "the menu bar has the keys";
        keyAsTheWindowSystem(&frame, Qt::Key_Escape);
        break;
    case Then::AltTappedMenuClosed:
        tapAltAsTheWindowSystem(&frame);
        keyAsTheWindowSystem(&frame, Qt::Key_F);
        ASSERT_TRUE(QApplication::activePopupWidget()) << "the menu opened";
        EXPECT_TRUE(escapeFromTheMenu(&frame, bar)) << "the menu bar has the keys";
        keyAsTheWindowSystem(&frame, Qt::Key_Escape);
        break;
    case Then::Print:
    case Then::PreviewClosed:
        clickAsTheWindowSystem(toolPressed);
        EXPECT_FALSE(calls
                         .filter(QRegularExpression(
                             QStringLiteral("^(Print_exec|EndPrintJob) %1").arg(then == Then::Print ? 0 : 1)))
                         .isEmpty())
            << calls.join(u'|').toStdString();
        break;
    case Then::AltHeldOverAWheel:
        pressAltAsTheWindowSystem(&frame);
        wheelAsTheWindowSystem(wheelOver, 1, {}, Qt::AltModifier);
        releaseAltAsTheWindowSystem(&frame);
        break;
    case Then::AltTabAwayAndBack:
        pressAltAsTheWindowSystem(&frame);
        elsewhere.show();
        elsewhere.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
        releaseAltAsTheWindowSystem(&frame);
        elsewhere.hide();
        break;
    case Then::MessageAnswered: {
        // The question a real box asks, taking the activation from the frame until it is answered.
        BoxesAsOnTheDesktop shown;
        EXPECT_FALSE(closeAsTheUser(frame)) << "the program stays";
        EXPECT_TRUE(activeAgain(&frame));
        break;
    }
    }
}

// On the screens of number boxes and grids, a figure typed and then an act that takes it without
// leaving the box (Alt tapped then Escape, the menu opened by Alt and closed, a print, the preview
// closed): nothing is said, the box has the focus with the figure as typed, and the next key lands
// where it would have had nothing happened (a cell's starts an entry over it); the screen left,
// that figure is stored. Alt held over a wheel turn or over Alt+Tab away and back is no tap:
// nothing is said or taken, the menu bar is left alone, and the next key goes on from the figure
// typed.
TEST_F(PressTakesTypedTest, WhatIsTypedAfterAnActTakesTheFigureInItsBoxLandsWhereItWouldHaveAndAltHeldOverAnythingIsNoTap) {
    QStringList calls;
    printWithPreviewsClosed(calls);
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("他のｱﾌﾟﾘｹｰｼｮﾝ"));
    elsewhere.resize(240, 90);
    for (const GoingOn& g : kGoingOn) {
        const PressedScreen& s = screen(g.screen);
        for (const Then then : kThens) {
            SCOPED_TRACE(std::string(g.screen) + " " + g.box + " / " + nameOf(then));
            // A case that fails stops here, and the table goes on.
            [&] {
                open(s);
                ASSERT_TRUE(form);
                QWidget* toolPressed = nullptr;
                if (!offers(then, toolPressed))
                    return;  // the screen has no such act
                auto* bar = form->findChild<QMenuBar*>();
                ASSERT_TRUE(bar);
                QPointer<QAbstractSpinBox> box;
                QPointer<GridView> grid;
                if (g.col)
                    grid = form->findChild<GridView*>(QLatin1String(g.box));
                else
                    box = form->findChild<QAbstractSpinBox*>(QLatin1String(g.box));
                ASSERT_TRUE(box || grid) << g.box;
                const QString typed = QString::fromLatin1(g.typed);
                if (grid) {
                    grid->grid().setActiveCell(g.col, g.row);
                    grid->focusGrid();
                    for (const QChar c : typed)
                        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                } else {
                    typeWithoutLeaving(box, typed);
                }
                QPointer<QLineEdit> typing = typingLine();
                ASSERT_TRUE(typing && typing->text() == typed) << "typed in";
                app.prompter().clear();
                calls.clear();
                takeInPlace(then, *frame, bar, toolPressed,
                            grid ? grid->pane(GridView::Pane::Main)->viewport() : static_cast<QWidget*>(box), elsewhere,
                            calls);
                deleteUnloaded();
                QCoreApplication::processEvents();
                ASSERT_TRUE(form && form->isVisible() && form->isEnabled());
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                EXPECT_FALSE(bar->hasFocus()) << "the menu bar let the keys go";
                const QString next = QKeySequence(g.next).toString();
                QString expected;
                if (!takesTheFigure(then)) {
                    ASSERT_TRUE(typing) << "still being typed";
                    EXPECT_TRUE(focusSettles([&] { return typing && typing->hasFocus(); }))
                        << "the focus stays in the box";
                    EXPECT_EQ(typing->text(), typed) << "nothing taken";
                    expected = typed + next;
                } else if (grid) {
                    EXPECT_TRUE(focusSettles([&] { return grid->gridHasFocus(); })) << "the focus is back in the grid";
                    EXPECT_EQ(grid->grid().cellText(g.col, g.row), QString::fromUtf8(g.shown));
                    expected = next;
                } else {
                    EXPECT_TRUE(focusSettles([&] { return box->hasFocus(); })) << "the focus is back in the box";
                    EXPECT_EQ(box->text(), typed) << "as typed";
                    expected = typed + next;
                }
                keyAsTheWindowSystem(frame.get(), g.next);
                QLineEdit* line = typingLine();
                ASSERT_TRUE(line) << "typed on in a line";
                EXPECT_EQ(line->text(), expected) << "the key lands where it would have";
                if (then == Then::AltTappedThenEscape || then == Then::PreviewClosed)
                    grabForLook(frame.get(),
                                (std::string("typed-on-after-") + (then == Then::PreviewClosed ? "preview-" : "alt-") +
                                 s.form + "-" + g.box)
                                    .c_str());
                // Left, the screen stores what the box (the cell) took of it.
                reopen(s);
                ASSERT_TRUE(form);
                const double stored =
                    g.col ? child<GridView>(g.box)->grid().cellText(g.col, g.row).toDouble() : valueOf(child(g.box));
                EXPECT_EQ(stored, takesTheFigure(then) ? g.storedTaken : g.storedTyped);
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            }();
        }
    }
}

// A number box of a screen as it shows its figure, and the figure typed in it.
struct InPlaceBox {
    const char* screen;
    const char* box;
    const char* ticked;  // a check box ticked first, which shows the box's decimals
    const char* shows;   // "1705" as the box shows it once left
};
const InPlaceBox kInPlaceBoxes[] = {
    {"6.比準価格", "ImNum_0", nullptr, "1,705"},
    {"2.近隣地域", "ImNumChiseki", nullptr, "1,705"},
    {"2.近隣地域", "ImNumChiseki", "ChkChiseki", "1,705.00"},
};
constexpr Then kTakingInPlace[] = {Then::AltTappedThenEscape, Then::AltTappedMenuClosed, Then::Print,
                                   Then::PreviewClosed, Then::MessageAnswered};

// In a whole-number box, one that keeps decimals and shows them or not, "1705" comes in (typed, by
// the input method, pasted, or typed and the caret moved to its start), an act takes it in place
// (Alt tapped then Escape, the menu closed, a print, the preview closed, a message answered), and
// 7 is typed: the box shows "17057" ("71705" with the caret at the start), never a digit after
// decimals nobody typed, and left, it holds and the screen stores 17057 (71705), nothing said but
// the question asked.
TEST_F(PressTakesTypedTest, AfterAnActTakesTheFigureInPlaceTheNextKeyLandsWhereItWouldHaveHadNothingHappened) {
    QStringList calls;
    printWithPreviewsClosed(calls);
    QWidget elsewhere;
    const QString typed = QStringLiteral("1705");
    for (const InPlaceBox& b : kInPlaceBoxes) {
        const PressedScreen& s = screen(b.screen);
        for (const Then then : kTakingInPlace) {
            [&] {
                open(s);
                ASSERT_TRUE(form);
                if (b.ticked)
                    child<QCheckBox>(b.ticked)->setChecked(true);
                QWidget* toolPressed = nullptr;
                if (!offers(then, toolPressed))
                    return;  // the screen has no such act
                auto* bar = form->findChild<QMenuBar*>();
                ASSERT_TRUE(bar);
                QPointer<QAbstractSpinBox> box = child(b.box);
                ASSERT_TRUE(box);
                double last = 0;
                for (const Came how : kEveryWayCome) {
                    SCOPED_TRACE(std::string(b.screen) + " " + b.box + (b.ticked ? " decimals shown" : "") + " / " +
                                 nameOf(how) + " / " + nameOf(then));
                    const QString came = comeIntoBox(box, typed, how);
                    app.prompter().clear();
                    calls.clear();
                    if (then == Then::MessageAnswered)
                        app.prompter().answer(vbNo);
                    takeInPlace(then, *frame, bar, toolPressed, box, elsewhere, calls);
                    deleteUnloaded();
                    QCoreApplication::processEvents();
                    ASSERT_TRUE(form && form->isVisible() && form->isEnabled());
                    EXPECT_EQ(app.prompter().boxTexts(),
                              then == Then::MessageAnswered ? QStringList{QStringLiteral("ｼｽﾃﾑを終了しますか？")}
                                                            : QStringList());
                    EXPECT_EQ(valueOf(box), 1705) << "taken";
                    EXPECT_FALSE(bar->hasFocus()) << "the menu bar let the keys go";
                    EXPECT_TRUE(focusSettles([&] { return box->hasFocus(); })) << "the focus is back in the box";
                    EXPECT_EQ(box->text(), came) << "as it came";
                    keyAsTheWindowSystem(frame.get(), Qt::Key_7);
                    const bool atStart = how == Came::CaretToStart;
                    EXPECT_EQ(box->text(), atStart ? QStringLiteral("7") + came : came + QStringLiteral("7"));
                    // Left by Tab.
                    keyAsTheWindowSystem(frame.get(), Qt::Key_Tab);
                    QCoreApplication::processEvents();
                    EXPECT_FALSE(box->hasFocus());
                    last = atStart ? 71705 : 17057;
                    EXPECT_EQ(valueOf(box), last);
                    EXPECT_EQ(box->text(), QString::fromLatin1(b.shows).replace(QStringLiteral("1,705"),
                                                                                atStart ? QStringLiteral("71,705")
                                                                                        : QStringLiteral("17,057")));
                    EXPECT_TRUE(app.prompter().boxes().size() <= 1) << app.prompter().boxTexts().join(u'|').toStdString();
                }
                if (then == Then::AltTappedThenEscape)
                    grabForLook(frame.get(), (std::string("in-place-") + s.form + (b.ticked ? "-decimals" : "")).c_str());
                // Left, the screen stores what the box holds.
                reopen(s);
                ASSERT_TRUE(form);
                EXPECT_EQ(valueOf(child(b.box)), last) << "stored";
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            }();
        }
    }
}

// While the menu bar has the keys it shows so, as a desktop's does: after Alt tapped, after Alt+F
// then one Escape, and after Alt held over a wheel turn with nothing typed, its menu is highlighted
// (the bar differs from the bar at rest). "58" typed next, which no menu takes, leaves it so, in
// sight, the box as it was; Escape gives the keys back to the box, and the bar is at rest again.
TEST_F(PressTakesTypedTest, WhileTheMenuBarHasTheKeysItShowsSoAndAKeyNoMenuTakesLeavesItInSight) {
    open(screen("2.近隣地域"));
    ASSERT_TRUE(form);
    auto* bar = form->findChild<QMenuBar*>();
    ASSERT_TRUE(bar);
    QAbstractSpinBox* box = child("ImNumChiseki");
    ASSERT_TRUE(box);
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"alt-tapped", [&] { tapAltAsTheWindowSystem(frame.get()); }},
        {"alt-f-escape",
         [&] {
             keyAsTheWindowSystem(frame.get(), Qt::Key_F, Qt::AltModifier);
             ASSERT_TRUE(QApplication::activePopupWidget()) << "the menu opened";
             escapeFromTheMenu(frame.get(), bar);
         }},
        {"alt-held-over-a-wheel",
         [&] {
             pressAltAsTheWindowSystem(frame.get());
             wheelAsTheWindowSystem(box, 1, {}, Qt::AltModifier);
             releaseAltAsTheWindowSystem(frame.get());
         }},
    };
    for (const auto& [name, way] : ways) {
        SCOPED_TRACE(name);
        box->setFocus();
        QCoreApplication::processEvents();
        const QString shown = box->text();
        const QImage atRest = bar->grab().toImage();
        way();
        QCoreApplication::processEvents();
        ASSERT_TRUE(focusSettles([&] { return bar->hasFocus(); })) << "the menu bar has the keys";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        const QImage holding = bar->grab().toImage();
        EXPECT_NE(holding, atRest) << "the menu bar shows it has the keys";
        grabForLook(frame.get(), (std::string("menu-bar-keys-") + name).c_str());
        for (const Qt::Key key : {Qt::Key_5, Qt::Key_8})
            keyAsTheWindowSystem(frame.get(), key);
        QCoreApplication::processEvents();
        EXPECT_TRUE(bar->hasFocus()) << "the keys still go to the menu bar";
        EXPECT_EQ(bar->grab().toImage(), holding) << "in sight";
        EXPECT_EQ(box->text(), shown);
        keyAsTheWindowSystem(frame.get(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(box->hasFocus()) << "the keys back in the box";
        EXPECT_EQ(bar->grab().toImage(), atRest);
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
    }
}

// In a text box of a screen (a title, a name, a note), Alt and a letter that no menu, tool or
// button owns types nothing: the text stays as typed, the next letter goes on from it, and the
// screen left, the text typed is stored without the letter.
TEST_F(PressTakesTypedTest, AltAndALetterNothingOwnsTypesNothingInATextBox) {
    struct Box {
        const char* screen;
        const char* box;
    };
    const Box boxes[] = {
        {"1.表題", "ImTxt_0"},
        {"2.近隣地域", "ImTxtEtc"},
        {"2.近隣地域", "ImTxtJyokyoKbn"},
        {"比較カード", "ImTxtEtc"},
    };
    for (const Box& b : boxes) {
        for (const Qt::Key key : {Qt::Key_J, Qt::Key_Q, Qt::Key_5}) {
            SCOPED_TRACE(std::string(b.screen) + " " + b.box + " / Alt+" + QKeySequence(key).toString().toStdString());
            const PressedScreen& s = screen(b.screen);
            open(s);
            ASSERT_TRUE(form);
            auto* text = child<QLineEdit>(b.box);
            ASSERT_TRUE(text);
            text->setFocus();
            text->selectAll();
            for (const Qt::Key k : {Qt::Key_A, Qt::Key_B, Qt::Key_C})
                keyAsTheWindowSystem(frame.get(), k);
            ASSERT_EQ(text->text(), QStringLiteral("abc"));
            app.prompter().clear();
            keyAsTheWindowSystem(frame.get(), key, Qt::AltModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(text->text(), QStringLiteral("abc")) << "nothing typed";
            EXPECT_TRUE(text->hasFocus());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            keyAsTheWindowSystem(frame.get(), Qt::Key_D);
            EXPECT_EQ(text->text(), QStringLiteral("abcd")) << "typed on where the user was";
            reopen(s);
            ASSERT_TRUE(form);
            EXPECT_EQ(child<QLineEdit>(b.box)->text(), QStringLiteral("abcd")) << "stored as typed";
        }
    }
}

}  // namespace

