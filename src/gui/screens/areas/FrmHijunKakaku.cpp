/*
 * Shows the price rows of one area with their average, and takes the decided price and its reason.
 * AreaListScreen drives it: openDatabases comes before any area is loaded, loadArea fills the grid
 * and the entries, saveArea writes the decision, and closeDatabases releases the grid and the
 * second database. The rows come from the case database and Hikaku.MDB together and are worked out
 * again on each load; only the price and the reason are handed to the save. Printing goes through
 * one table of tools, which also builds the buttons and menus.
 */
#include "gui/screens/areas/FrmHijunKakaku.h"

#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/StockSentences.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/shell/HubFolders.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/StockSentencePicker.h"
#include "gui/platform/GridView.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/PrintJob.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pel {

namespace {

constexpr qint32 kBunshoRiyu = 9;  // 比準価格算出表：採用理由
// Nine digits fit the int of a QSpinBox; the ten digits of the limit below do not, which is why
// the average sits in a box of doubles.
constexpr int kMaxPrice = 999999999;
// The largest standardised price a row of the grid shows.
constexpr double kMaxStandardisedPrice = 9999999999.0;

// loadArea shows this both when the area's record is not found and when reading it raises.
const QString kAreaGone = QStringLiteral("読み込もうとした番号は\r\n移動または削除されているため存在しません。");

// Enter in a field outside the entry order: the order's first entry takes the focus.
class EnterIntoOrder : public QObject {
public:
    // The filter is a child of the widget it watches and goes with it. The order is only pointed
    // to, so it has to exist as long as keys can reach that widget.
    EnterIntoOrder(QWidget* from, EnterOrder* order) : QObject(from), m_order(order) { from->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_order->moveNext(static_cast<QWidget*>(watched));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    EnterOrder* m_order;
};

QSpinBox* priceBox(const char* name, const QString& field) {
    auto* box = new WholeNumberBox;
    box->setFieldName(field);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, kMaxPrice);
    box->setGroupSeparatorShown(true);
    box->setAlignment(Qt::AlignRight);
    // The sample is the longest text the range allows, so no price is cut off.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("999,999,999")) + 16);
    return box;
}

// 平均価格 shows the average of the standardised prices whatever it is (a negative one, from rates
// or differentials past all value, included: never a 0 in its place), to the grid's largest price;
// typed, it keeps to what a price can be.
QDoubleSpinBox* averageBox() {
    auto* box = new NumberBox(formatted(QStringLiteral("#,##0")), 0, kMaxStandardisedPrice);
    box->setFieldName(QStringLiteral("平均価格"));
    box->setObjectName(QStringLiteral("ImNum_5"));
    box->setTypedMinimum(0);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-9,999,999,999")) + 16);
    return box;
}

// Picks the tools of mode 3 for the base class; the constructor then goes through the whole table,
// these included, to place them in their band.
QList<ToolBarSet::ToolDef> workbookTools() {
    QList<ToolBarSet::ToolDef> tools;
    for (const HijunKakakuPrintTool& tool : HijunKakakuPrintTools())
        if (tool.ePrintMode == 3)
            tools << ToolBarSet::ToolDef{tool.id, tool.caption};
    return tools;
}

}  // namespace

FrmHijunKakaku::FrmHijunKakaku(QWidget* parent)
    : AreaListScreen(QStringLiteral("FrmHijunKakaku"), QStringLiteral("比準価格算出"),
                     QStringLiteral("左の近隣地域一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"),
                     workbookTools(), parent) {
    tools().setShown(QStringList{QStringLiteral("ID_EDIT"), QStringLiteral("ID_EDIT_RENAME")}, false);
    tools().setEnabled(QStringLiteral("ID_EDIT_CUT"), false);
    const QString band = QStringLiteral("印刷");
    tools().addBand(band);
    // Read once while the screen is built, and applied alike to the two menus and to the tools.
    const bool printable = AppContext::current().hasReport();
    // The previews and prints are reached by the keys too, from the file menu (Alt+F, V or P, then
    // the form): the band alone has them for the mouse, and only its form 3 print shows a letter.
    QMenu* file = tools().menu(QStringLiteral("ID_FILE"));
    const QList<QAction*> entries = file->actions();
    // Finds the entry just ahead of "ID_FILE_COMPACT": with that at index 5, the menus go in
    // before entry 4. If it is first or absent, the index is negative, value() gives null and
    // insertMenu appends at the end. Both menus go before the same entry, so previews stay above
    // prints.
    QAction* beforeCompact = entries.value(entries.indexOf(tools().action(QStringLiteral("ID_FILE_COMPACT"))) - 1);
    auto* previews = new QMenu(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&V)"), file);
    auto* prints = new QMenu(QStringLiteral("印刷(&P)"), file);
    for (QMenu* menu : {previews, prints}) {
        file->insertMenu(beforeCompact, menu);
        menu->setEnabled(printable);
    }
    for (const HijunKakakuPrintTool& tool : HijunKakakuPrintTools()) {
        tools().defineTool(tool.id, tool.caption);
        tools().removeFromBand(QStringLiteral("編集"), tool.id);
        tools().addToBand(band, tool.id);
        tools().setEnabled(tool.id, printable);
        // Mode 1 goes under the previews and mode 0 under the prints; another mode, such as 3, is
        // reached from the band alone. The menus take the tool's own action, not a second one.
        if (tool.ePrintMode == 1 || tool.ePrintMode == 0)
            (tool.ePrintMode == 1 ? previews : prints)->addAction(tools().action(tool.id));
    }
    // buildBody creates m_view, so it has to run before the grid is attached, and the grid has to
    // be attached before its columns are laid out.
    setRightBody(buildBody());
    m_spd.StartObject(m_view->grid());
    LayOutHijunKakakuGrid(m_spd);
    m_ime.SetContext(this);
}

FrmHijunKakaku::~FrmHijunKakaku() {
    // Covers a screen destroyed without having gone through closeDatabases.
    CloseDatabase(m_hikaku);
}

// Creates the widgets that loadArea, saveArea and callSentence work on and answers the body, which
// the right pane then owns.
QWidget* FrmHijunKakaku::buildBody() {
    QLabel* title = makeTitlePanel(QStringLiteral(" [比準価格の決定] "));
    m_guide = makeGuidePanel();

    m_view = new GridView;
    m_view->setObjectName(QStringLiteral("Spd"));

    // The frame "3号": the decision and its reason.
    m_heikin = averageBox();
    m_hijun = priceBox("ImNum_0", QStringLiteral("比準価格"));
    m_riyu = new QPlainTextEdit;
    m_riyu->setObjectName(QStringLiteral("ImTxt_1"));
    // Tab moves on, as from every memo box; a reason holds no tab characters.
    m_riyu->setTabChangesFocus(true);
    m_riyu->setMinimumWidth(m_riyu->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * 12);
    auto* toroku = new QPushButton(QStringLiteral("文章登録"));
    toroku->setObjectName(QStringLiteral("CsCmdBunshoToroku_0"));
    auto* yobidashi = new QPushButton(QStringLiteral("文章呼出"));
    yobidashi->setObjectName(QStringLiteral("CsCmdBunshoYobidashi_0"));
    connect(toroku, &QPushButton::clicked, this, [this] {
        // Errors are reported inside the slot, because Qt does not support exceptions leaving one.
        try {
            RegisterStockSentence(m_riyu->toPlainText(), kBunshoRiyu);
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
    });
    connect(yobidashi, &QPushButton::clicked, this, &FrmHijunKakaku::callSentence);

    auto* hijunLabel = new QLabel(QStringLiteral("比準価格"));
    QFont bold = hijunLabel->font();
    bold.setBold(true);
    hijunLabel->setFont(bold);
    auto* frame = new QGroupBox(QStringLiteral("3号"));
    frame->setObjectName(QStringLiteral("Fra3"));
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("平均価格")), 0, 0);
    grid->addWidget(m_heikin, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("円/㎡")), 0, 2);
    grid->addWidget(hijunLabel, 1, 0);
    grid->addWidget(m_hijun, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("円/㎡")), 1, 2);
    auto* riyuColumn = new QVBoxLayout;
    riyuColumn->addWidget(new QLabel(QStringLiteral("採用理由")));
    riyuColumn->addWidget(toroku);
    riyuColumn->addWidget(yobidashi);
    riyuColumn->addStretch(1);
    grid->addLayout(riyuColumn, 0, 3, 3, 1);
    grid->addWidget(m_riyu, 0, 4, 3, 1);
    grid->setColumnMinimumWidth(2, 40);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(2, 1);

    auto* viewPort = new QScrollArea;
    viewPort->setObjectName(QStringLiteral("VsVP"));
    viewPort->setFrameShape(QFrame::NoFrame);
    viewPort->setWidgetResizable(true);
    viewPort->setWidget(frame);
    // Measured after the frame's rows are in place, since its size hint depends on them: a hint of
    // 140 gives a minimum of 200, so the whole frame fits in height.
    viewPort->setMinimumHeight(frame->sizeHint().height() + 60);

    // Enter goes from the price to the reason and stops there. The average is not part of the
    // order, so it needs its own filter to lead into it.
    m_order = new EnterOrder({m_hijun, m_riyu}, {EnterOrder::AtEnd::Stop}, this);
    new EnterIntoOrder(m_heikin, m_order);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PanRightBody"));
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(title);
    layout->addWidget(m_guide);
    layout->addWidget(m_view, 3);
    layout->addWidget(viewPort, 1);
    DisableImNumSpin(body);
    return body;
}

// The pair that saveArea writes, and that loadArea keeps a copy of before it overwrites the
// entries. The average is not in it.
HijunKakakuDecision FrmHijunKakaku::decision() const {
    return {m_hijun->value(), m_riyu->toPlainText()};
}

// setPlainText also clears the undo history, so undo cannot bring the previous area's reason back
// into this one.
void FrmHijunKakaku::showDecision(const HijunKakakuDecision& decision) {
    m_hijun->setValue(decision.price);
    m_riyu->setPlainText(decision.reason);
}

// A False here makes the shell close the screen. loadArea dereferences m_hikaku, so no area may be
// loaded before this has succeeded.
bool FrmHijunKakaku::openDatabases() {
    return OpenCheckedDatabase(m_hikaku, AddBackslash(casePath()) + QStringLiteral("Hikaku.MDB"), false, false, true);
}

// Also undoes the SetContext and StartObject of the constructor, so no area can be loaded into the
// grid afterwards.
void FrmHijunKakaku::closeDatabases() {
    m_ime.ReleaseContext();
    m_spd.EndObject();
    CloseDatabase(m_hikaku);
}

// Reads the area, shows its decision and guide line, collects the rows with the standard one first
// and the comparables after it, and makes the area the open one last. The status text is cleared
// on all three ways out, and before a message box, which would otherwise wait with "loading" still
// showing.
bool FrmHijunKakaku::loadArea(qint32 code) {
    statusBarMessage(QStringLiteral("読み込み中です・・・"));
    GridModel& grid = m_spd.Spd();
    grid.setMaxRows(0);
    // What the entries show now: a failure part way gives it back, so that the area still open
    // never gets another area's entries saved into its row.
    const HijunKakakuDecision shown = decision();
    const QString guide = m_guide->text();
    QList<HijunKakakuRow> rows;
    try {
        ClsTOMJyokyo area;
        if (!ReadHijunKakakuArea(*database(), code, area)) {
            statusBarClear();
            MsgBox(kAreaGone, vbExclamation);
            return false;
        }
        showDecision(HijunKakakuDecisionOf(area));
        m_guide->setText(HijunKakakuGuide(area));
        ClsTOMTitle title;
        ReadTitle(AddBackslash(casePath()) + QStringLiteral("Osmira.MDB"), title);
        rows << HijunKakakuStandardRow(area, HijunKakakuJiten(title));
        grid.setRedraw(false);
        // Adds the comparables to the list behind the standard row and answers the average shown
        // in m_heikin.
        const double average = AppendHijunKakakuComparables(*database(), *m_hikaku, area, rows);
        AppendHijunKakakuRows(m_spd, rows);
        grid.setRedraw(true);
        m_heikin->setValue(average);
        // Comes after all the reading: saveArea writes under openCode(), so the code may change
        // only once the entries belong to the new area. It also shows the body, and a hidden field
        // could not take the focus given next.
        setOpenCode(code);
        m_order->focusFirst();
        statusBarClear();
        return true;
    } catch (const std::exception&) {
        if (grid.MaxRows() == 0)
            AppendHijunKakakuRows(m_spd, rows);
        // The failure may have come while drawing was switched off; without this the grid would
        // stay frozen.
        grid.setRedraw(true);
        showDecision(shown);
        m_guide->setText(guide);
        statusBarClear();
        MsgBox(kAreaGone, vbExclamation);
        return false;
    }
}

bool FrmHijunKakaku::saveArea() {
    // Lives until the function is left, also when the save raises; the error itself goes on to the
    // caller.
    BusyPointer pointer;
    return SaveHijunKakaku(*database(), openCode(), decision());
}

void FrmHijunKakaku::callSentence() {
    try {
        QString text;
        // The reason is replaced as a whole, and only when a sentence was picked. Registering uses
        // the same kBunshoRiyu, so both buttons work on one set of sentences.
        if (PickStockSentence(this, casePath(), kBunshoRiyu, text))
            m_riyu->setPlainText(text);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmHijunKakaku::PrintForm(HijunKakakuForm eForm, qint32 ePrintMode) {
    // The selection is copied before the job starts, and the callbacks below hold their own copy
    // of it.
    const QList<qint32> codes = pane().selectedCodes();
    PrintJob job;
    job.szStem = HijunKakakuStem(eForm);
    job.ePrintMode = ePrintMode;
    job.now = m_now;
    // This form takes its figures from a ClsJitenShuseiT of its own and does without Hikaku.MDB.
    // The other forms pass that database to the job, and their page routine answers whether to go
    // on.
    if (eForm == HijunKakakuForm::Form4_2) {
        job.setFolder = false;
        job.addPages = [this, codes, ePrintMode](CoRpt& obRpt) {
            ClsJitenShuseiT calc;
            calc.DBPath(casePath());
            // Loaded inside the callback, so the figures are read after runPrint has saved the
            // open area; the path has to be set first.
            calc.LoadData();
            AddHijunKakakuJitenPages(obRpt, *database(), calc, codes, ePrintMode);
        };
    } else {
        job.obHikaku = m_hikaku;
        job.createJitenShusei = true;
        job.addPagesOrStop = [this, codes, eForm](CoRpt& obRpt) {
            return AddHijunKakakuPages(obRpt, *database(), eForm, codes);
        };
    }
    runPrint(job);
}

// Looks the id up in the table the constructor built the tools from, so a tool added there needs
// no case here. True means that the id is known, not that the print succeeded: PrintForm drops the
// result of runPrint. For an id not in the table, False lets the shell report it.
bool FrmHijunKakaku::dispatchTool(const QString& id) {
    for (const HijunKakakuPrintTool& tool : HijunKakakuPrintTools()) {
        if (tool.id == id) {
            PrintForm(tool.form, tool.ePrintMode);
            return true;
        }
    }
    return false;
}

}  // namespace pel
