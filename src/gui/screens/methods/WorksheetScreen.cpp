/*
 * Joins the card grids, the decision panel and the print tools of a worksheet screen to one
 * self-recalculating record. A typed cell goes through CellToRecord into the record, which
 * announces recomputed columns with ChangeData, and showColumn puts them back on the screen; the
 * counter m_showing, raised by Quiet, keeps that way back from being taken for typing. loadArea
 * fills the record and shows its columns, and saveArea writes it together with the decided price.
 * A derived screen has to call buildBody from its own constructor before an area is opened.
 */
#include "gui/screens/methods/WorksheetScreen.h"

#include "core/areas/HijunKakakuSheet.h"
#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/StockSentences.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduWnd.h"
#include "gui/common/MemoText.h"
#include "gui/common/ReportErrors.h"
#include "gui/common/StockSentencePicker.h"
#include "gui/platform/GridView.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/CaseScreen.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pel {

namespace {

const QString kNoArea = QStringLiteral("左の近隣地域一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n");
const QString kAreaGone = QStringLiteral("読み込もうとした番号は\r\n移動または削除されているため存在しません。");
const QString kWriteFailed = QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。\r\n");
constexpr int kVisibleMargin = 23;  // 340 twips kept clear of the panel's edges
// The grid's body keeps room for this many rows; a lower one squeezes the header's lines.
constexpr int kLeastRows = 4;

// A heading written as one formula ("算定価格(e)÷(f)÷(g)×(h)×…") offers no place to break a line and
// would be cut on both sides of its column: it may break after each operator (a break that shows
// nothing), and the heading row takes the lines the tallest heading needs.
void fitHeadings(GridView* view, GridModel& grid) {
    const QFontMetrics metrics(view->font());
    const int margin = view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view);
    int lines = 0;
    for (int col = 1; col <= grid.MaxCols(); ++col) {
        QString heading = grid.cellText(col, 0);
        // The characters are the division sign (U+00F7) and the multiplication sign (U+00D7). The
        // zero-width space (U+200B) put after them lets the word wrap below break there, so
        // "(e)÷(f)" may continue on a second line after "÷".
        for (const QChar op : {QChar(0x00F7), QChar(0x00D7)})
            heading.replace(op, QString(op) + QChar(0x200B));
        if (heading != grid.cellText(col, 0))
            grid.setCellText(col, 0, heading);
        // The style's header margin is taken off on both sides; at least 1 is kept so that a very
        // narrow column still gives a valid rectangle to measure in.
        const int width = std::max(view->colPixels(grid.colWidth(col)) - 2 * margin, 1);
        // The height of 100000 is far more than a heading takes, so the column's width alone
        // decides where the text wraps.
        const QRect bounds =
            metrics.boundingRect(QRect(0, 0, width, 100000), Qt::AlignCenter | Qt::TextWordWrap, grid.displayText(col, 0));
        // Rounded up, so that a part of a line gets a whole one: 42 pixels at a spacing of 20 are
        // 2.1 lines and count as 3.
        lines = std::max(lines, int(std::ceil(double(bounds.height()) / metrics.lineSpacing())));
    }
    const int needed = lines * japaneseLineHeight(view->font()) + 2 * margin + 2;
    // The row grows when the headings need more and is not made smaller. Row heights are in
    // points, 72 to the inch: 48 pixels at 96 dots per inch become 36.
    if (needed > view->rowPixels(grid.rowHeight(0)))
        grid.setRowHeight(0, std::ceil(needed * 72.0 / view->logicalDpiY()));
}

QScrollArea* scrollPanel(const QString& name) {
    auto* panel = new QScrollArea;
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setWidgetResizable(true);
    return panel;
}

}  // namespace

// buildBody is not called here: it uses pure virtual hooks such as cardTitles and
// buildDecisionPanel, which cannot reach the derived screen while this base constructor is still
// running.
WorksheetScreen::WorksheetScreen(const QString& formName, const QString& captionTitle,
                                 const QList<ToolBarSet::ToolDef>& printTools, std::unique_ptr<WorksheetSheet> sheet,
                                 QWidget* parent)
    : AreaListScreen(formName, captionTitle, kNoArea, printTools, parent), m_sheet(std::move(sheet)) {
    ToolBarSet& t = tools();
    const QStringList editing{QStringLiteral("ID_EDIT_COPY"), QStringLiteral("ID_EDIT_PASTE"), QStringLiteral("ID_EDIT_CUT")};
    t.setShown(editing, true);
    t.setEnabled(editing, false);
    t.setShown(QStringLiteral("ID_EDIT_RENAME"), false);
    t.setEnabled(QStringList{QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("ID_FILE_PRINT")},
                 AppContext::current().hasReport());
    // Delivered directly: each recomputed column reaches its cell before the recalculation goes on.
    connect(&m_sheet->record(), &RecalculatingWorksheet::ChangeData, this, &WorksheetScreen::onChangeData,
            Qt::DirectConnection);
    // Has to come before buildBody, which measures the headings, column widths and row heights of
    // these grids to give the views their fixed sizes.
    m_sheet->SetupGrids();
    m_ime.SetContext(this);
}

WorksheetScreen::~WorksheetScreen() = default;

// The grid views are made first because cardContent takes them from m_views, then the cards with
// their jump buttons, and last the decision panel and the splitter that holds both.
void WorksheetScreen::buildBody() {
    m_guide = makeGuidePanel();
    for (int g = 0; g < m_sheet->gridCount(); ++g) {
        auto* view = new GridView(m_sheet->grid(g));
        view->setObjectName(QStringLiteral("Spd_%1").arg(g));
        const WorksheetGridDef& def = m_sheet->gridDef(g);
        GridModel& grid = m_sheet->grid(g);
        fitHeadings(view, grid);
        // The frame's border on either side, so that no column needs the bar.
        int width = (grid.colHidden(0) ? 0 : view->colPixels(4)) + view->verticalBar()->sizeHint().width() + 4;
        for (const WorksheetColumn& c : def.columns)
            width += view->colPixels(c.width);
        int height = view->rowPixels(grid.rowHeight(0)) + 6;
        for (qint32 row = 1; row <= def.rows; ++row)
            height += view->rowPixels(grid.rowHeight(row));
        // A grid with 2 rows gets the height of 2 more, one with 4 or more rows gets none.
        height += view->rowPixels(grid.rowHeight(1)) * std::max(kLeastRows - def.rows, 0);
        view->setFixedSize(width, height);
        m_views << view;

        // A typed value goes into the record here. The record's recalculation then sets cells
        // through showColumn, which raises this signal again; showing() is True by then and ends
        // the circle.
        connect(&grid, &GridModel::Change, this, [this, g](int col, int row) {
            if (!showing())
                reportErrors([&] { m_sheet->CellToRecord({g, col, row}); });
        });
        connect(&grid, &GridModel::ButtonClicked, this, [this, g](int col, int row, int) { onButton(g, col, row); });
        // Scrolls to the cell about to be entered, not to the one being left, so that moving with
        // the keys keeps the cursor in view across the cards.
        connect(&grid, &GridModel::LeaveCell, this,
                [this, view](int, int, int newCol, int newRow, bool&) { ScrollIntoView(view, newCol, newRow); });
        connect(&grid, &GridModel::GotFocus, this, [this, view, &grid] {
            ScrollIntoView(view, grid.activeCol(), grid.activeRow());
            m_ime.SetIMEMode(false);
        });
    }

    auto* jumps = new QGridLayout;
    auto* cards = new QWidget;
    auto* cardLayout = new QVBoxLayout(cards);
    const QStringList titles = cardTitles();
    // A hook value of 0 puts the buttons into one row. With 4 to a row, button 5 goes to row 1,
    // column 1 (5 / 4 and 5 % 4).
    const int perRow = jumpsPerRow() > 0 ? jumpsPerRow() : int(titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("PanCard_%1").arg(i));
        card->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(card);
        auto* title = new QLabel(QStringLiteral(" ") + titles[i]);
        title->setObjectName(QStringLiteral("PanCardTitle_%1").arg(i));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        layout->addWidget(title);
        layout->addWidget(cardContent(i), 0, Qt::AlignLeft);
        cardLayout->addWidget(card);
        m_cardsOf << card;

        auto* jump = new QPushButton(jumpCaption(i));
        jump->setObjectName(QStringLiteral("PanJump_%1").arg(i));
        jump->setToolTip(jumpToolTip(i));
        // The card's y within the scrolled widget is also the scroll value that brings its top to
        // the panel's top; the scroll bar itself limits it for the last cards.
        connect(jump, &QPushButton::clicked, this, [this, card] { m_cards->verticalScrollBar()->setValue(card->y()); });
        jumps->addWidget(jump, i / perRow, i % perRow);
    }
    // The empty column after the last button takes the spare width, so the buttons keep their own
    // size at the left.
    jumps->setColumnStretch(perRow, 1);
    cardLayout->addStretch();
    m_cards = scrollPanel(QStringLiteral("Scr_0"));
    m_cards->setWidget(cards);
    m_decision = scrollPanel(QStringLiteral("Scr_1"));
    m_decision->setWidget(buildDecisionPanel());
    // The decision is read whole; the cards above scroll.
    if (decisionShownWhole())
        m_decision->setMinimumHeight(m_decision->widget()->sizeHint().height() + 4);

    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("SptRight"));
    split->addWidget(m_cards);
    split->addWidget(m_decision);
    // A panel read whole takes a quarter; a scrolling one only the height it asks, the cards
    // above taking every further line of the window.
    split->setStretchFactor(0, decisionShownWhole() ? 3 : 1);
    split->setStretchFactor(1, decisionShownWhole() ? 1 : 0);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PanRightBody"));
    auto* layout = new QVBoxLayout(body);
    // The part of the window title before its first colon, in brackets: "ABC:1" gives " [ABC]".
    layout->addWidget(makeTitlePanel(windowTitle().section(QLatin1Char(':'), 0, 0).prepend(QStringLiteral(" ["))
                                         .append(QLatin1Char(']'))));
    if (QWidget* beside = besideGuide()) {
        auto* line = new QHBoxLayout;
        line->addWidget(m_guide, 1);
        line->addWidget(beside);
        layout->addLayout(line);
    } else {
        layout->addWidget(m_guide);
    }
    layout->addLayout(jumps);
    layout->addWidget(split, 1);
    setRightBody(body);
}

// The card number serves as the grid number. A screen with cards that are not grids, or with more
// cards than grids, has to override this, since m_views.value gives null outside its range.
QWidget* WorksheetScreen::cardContent(int i) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_views.value(i), 0, Qt::AlignLeft);
    if (QWidget* notes = cardNotes(i))
        layout->addWidget(notes);
    return content;
}

QString WorksheetScreen::jumpToolTip(int i) const {
    return QStringLiteral("『") + cardTitles().value(i) + QStringLiteral("』へｼﾞｬﾝﾌﾟします");
}

// Sets m_options, m_price and, through makeSentenceBox, m_reason. It is meant for one call per
// screen: a second one would append its options after the first ones and shift the numbers that
// option(i) and selectedOption() work with.
QWidget* WorksheetScreen::makeDecisionPanel(const QString& caption, const QString& priceCaption,
                                            const QString& priceColumn) {
    auto* panel = new QGroupBox(caption);
    panel->setObjectName(QStringLiteral("PanKettei"));
    panel->setStyleSheet(QStringLiteral("QGroupBox#PanKettei { color: rgb(192, 0, 0); }"));
    auto* layout = new QGridLayout(panel);

    auto* saiyo = new QGroupBox(QStringLiteral("採用する価格"));
    saiyo->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    auto* saiyoLayout = new QVBoxLayout(saiyo);
    auto* group = new QButtonGroup(this);
    const QStringList captions = cardTitles();
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i]);
        option->setObjectName(QStringLiteral("OptSaiyo_%1").arg(i));
        option->setStyleSheet(QStringLiteral("color: black;"));
        group->addButton(option, i);
        saiyoLayout->addWidget(option);
        m_options << option;
        // clicked comes from the user's act and not from setChecked, so selecting an option in
        // code does not run optionClicked.
        connect(option, &QRadioButton::clicked, this, [this, i] {
            if (!showing())
                reportErrors([&] { optionClicked(i); });
        });
    }
    layout->addWidget(saiyo, 0, 0, 2, 1);

    // Four places kept, none shown: the box holds the price as the record has it.
    m_price = new NumberBox(formatted(QStringLiteral("###,###,###,##0")), 4, 9999999999.0);
    m_price->setObjectName(QStringLiteral("ImNum_0"));
    m_price->setMinimum(-9999999999.0);
    m_price->setFieldName(priceCaption);
    // valueChanged also comes when code sets the price; the test of showing() keeps
    // setPriceQuietly from writing the value back into the record.
    connect(m_price, &QDoubleSpinBox::valueChanged, this, [this, priceColumn](double value) {
        if (!showing())
            reportErrors([&] { m_sheet->record().setCOLDATA(priceColumn, value); });
    });
    auto* price = new QHBoxLayout;
    price->addWidget(new QLabel(priceCaption));
    price->addWidget(m_price);
    price->addWidget(new QLabel(QStringLiteral("円/㎡")));
    price->addStretch();
    layout->addLayout(price, 0, 1);

    auto* reason = new QHBoxLayout;
    reason->addWidget(new QLabel(QStringLiteral("採用理由")), 0, Qt::AlignTop);
    QPlainTextEdit* box = makeSentenceBox(QStringLiteral("ImTxt_1"), QStringLiteral("F_RIYU"));
    // Narrower than designed where the screen is: the buttons beside it stay whole at 1024 dots.
    box->setMinimumSize(200, 86);
    reason->addWidget(box, 1);
    reason->addWidget(makeSentenceButtons());
    layout->addLayout(reason, 1, 1);
    layout->setColumnStretch(1, 1);
    return panel;
}

void WorksheetScreen::selectOptionQuietly(int i) {
    const Quiet quiet(*this);
    for (QRadioButton* option : std::as_const(m_options)) {
        option->setAutoExclusive(false);
        option->setChecked(option == m_options.value(i));
        option->setAutoExclusive(true);
    }
}

int WorksheetScreen::selectedOption() const {
    for (int k = 0; k < m_options.size(); ++k) {
        if (m_options[k]->isChecked())
            return k;
    }
    return -1;
}

// setValue raises valueChanged before it returns, so the handler runs while Quiet still counts and
// stores nothing. A caller that wants the price in the record sets the column itself.
void WorksheetScreen::setPriceQuietly(double value) {
    const Quiet quiet(*this);
    m_price->setValue(value);
}

// Read-only stops typing only: setPriceQuietly still changes a locked box, so a computed price can
// be shown in it.
void WorksheetScreen::lockPrice(bool bLocked) {
    m_price->setReadOnly(bLocked);
    m_price->setStyleSheet(bLocked ? QStringLiteral("background: rgb(255, 255, 192); color: rgb(0, 0, 255);") : QString());
}

// Keeps the box and its column in members that the sentence buttons use as well. A second call
// replaces both, and the buttons then work on the newer box.
QPlainTextEdit* WorksheetScreen::makeSentenceBox(const QString& objectName, const QString& column) {
    m_reason = new QPlainTextEdit;
    m_reason->setObjectName(objectName);
    m_reason->setTabChangesFocus(true);
    m_reasonColumn = column;
    // Both flags are tested because a load sets m_loading for its whole length, while showing()
    // covers the single quiet settings.
    connect(m_reason, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing() && !loading())
            reportErrors([&] { m_sheet->record().setCOLDATA(m_reasonColumn, memoText(m_reason)); });
    });
    return m_reason;
}

// The buttons look up m_reason when they are clicked, so they may be made before the box, but the
// box must exist by the first click.
QWidget* WorksheetScreen::makeSentenceButtons() {
    auto* buttons = new QWidget;
    auto* layout = new QVBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* reg = new QPushButton(QStringLiteral("文章登録"));
    reg->setObjectName(QStringLiteral("CmdBunshoToroku"));
    auto* pick = new QPushButton(QStringLiteral("文章呼出"));
    pick->setObjectName(QStringLiteral("CmdBunshoYobidashi"));
    pick->setEnabled(isStockSentencePickerAvailable());
    connect(reg, &QPushButton::clicked, this, &WorksheetScreen::registerSentence);
    connect(pick, &QPushButton::clicked, this, &WorksheetScreen::pickSentence);
    layout->addWidget(reg);
    layout->addWidget(pick);
    layout->addStretch();
    return buttons;
}

void WorksheetScreen::setReasonQuietly(const QString& text) {
    const Quiet quiet(*this);
    setMemoText(m_reason, text);
}

// Takes the text as it stands in the box. An exception while storing it ends in reportErrors and
// leaves the box as it is.
void WorksheetScreen::registerSentence() {
    reportErrors([&] { RegisterStockSentence(memoText(m_reason), sentenceKind()); });
}

void WorksheetScreen::pickSentence() {
    reportErrors([&] {
        QString text;
        // When no sentence was picked, neither the box nor the record is touched.
        if (!PickStockSentence(this, casePath(), sentenceKind(), text))
            return;
        // The box echoes nothing: the recalled sentence is stored here.
        setReasonQuietly(text);
        // Read back from the box and not taken from text, so that the record gets the same form of
        // the text as it would from typing.
        m_sheet->record().setCOLDATA(m_reasonColumn, memoText(m_reason));
    });
}

// This frame opens no database of its own and uses the hook to give back the input-method context
// set in the constructor. A screen that overrides it for its own databases has to call this one
// too.
void WorksheetScreen::closeDatabases() {
    m_ime.ReleaseContext();
}

// Runs inside the record's recalculation, because the signal is delivered directly. An exception
// let out here would break off that recalculation and pass through Qt's signal code, so it ends
// here. LoadWorksheet calls showColumn without this step, and its errors reach loadArea.
void WorksheetScreen::onChangeData(const QString& szColumn) {
    try {
        showColumn(szColumn);
    } catch (const std::exception&) {
        // A value that cannot be shown leaves its cell as it was; the record keeps the value.
    }
}

// Quiet covers the cell's own Change signal, which would otherwise send the shown value back as an
// edit and start another recalculation. An override that sets its own controls needs a Quiet of
// its own around them.
void WorksheetScreen::showColumn(const QString& szColumn) {
    const Quiet quiet(*this);
    m_sheet->RecordToCell(szColumn);
}

void WorksheetScreen::onButton(int g, int col, int row) {
    reportErrors([&] {
        // Clicks on the heading row or outside the defined columns are dropped before kindOf is
        // asked about a cell the definition does not have.
        if (row < 1 || row > m_sheet->gridDef(g).rows || col < 1 || col > int(m_sheet->gridDef(g).columns.size()))
            return;
        switch (m_sheet->kindOf({g, col, row})) {
        case WorksheetColumn::Kind::Check:
            // A check box reports its click here, and its new state is stored in the same way as a
            // typed cell.
            if (!showing())
                m_sheet->CellToRecord({g, col, row});
            break;
        case WorksheetColumn::Kind::ClearButton:
            // "No" is the default button, so pressing Enter at once keeps the row.
            if (MsgBox(QString::number(row) + QStringLiteral("行目のデータをクリアします。よろしいですか？"),
                       vbYesNo | vbQuestion | vbDefaultButton2) == vbNo)
                return;
            {
                // The sheet empties both cells and record; without Quiet the emptied cells would
                // come back through Change as further edits. The block ends the quiet before the
                // function goes on.
                const Quiet quiet(*this);
                m_sheet->ClearButtonRows(g, row);
            }
            break;
        default:
            break;
        }
    });
}

// Checks neither the grid nor the row, and an exception reaches the caller, so both must exist
// when it is called.
void WorksheetScreen::ClearGridRow(int g, qint32 row) {
    {
        const Quiet quiet(*this);
        m_sheet->ClearGridRow(g, row);
    }
}

void WorksheetScreen::ScrollIntoView(QWidget* control, qint32 col, qint32 row) {
    // Finds which of the two scrolling panels holds the control. They are null until buildBody has
    // made them, and a control outside both is left alone.
    QScrollArea* panel = nullptr;
    for (QScrollArea* candidate : {m_cards, m_decision}) {
        if (candidate && candidate->widget() && candidate->widget()->isAncestorOf(control))
            panel = candidate;
    }
    if (!panel)
        return;
    // The whole control is the target unless it is a grid; there the target narrows to one cell,
    // and a col or row below 1 scrolls nothing.
    QRect item(QPoint(0, 0), control->size());
    if (auto* view = qobject_cast<GridView*>(control)) {
        if (col < 1 || row < 1)
            return;
        item = view->grid().cellRect(col, row);
        if (item.isEmpty())
            return;
    }
    // Measured from the panel's inner widget, not from its visible part, so the positions can be
    // compared directly with the scroll bar values.
    const QPoint at = control->mapTo(panel->widget(), item.topLeft());
    item.moveTopLeft(at);
    const int visibleW = panel->viewport()->width() - kVisibleMargin;
    const int visibleH = panel->viewport()->height() - kVisibleMargin;
    QScrollBar* h = panel->horizontalScrollBar();
    QScrollBar* v = panel->verticalScrollBar();
    // Moves just far enough. With 400 visible and the bar at 0, a cell from 450 to 550 gives 550 -
    // 400 = 150, its right edge in view. With the bar at 300, a cell from 50 to 150 gives
    // min(-250, 50), which is below 300, so the bar goes to the cell's left edge, 50. A cell
    // already in view moves nothing.
    if (item.right() > h->value() + visibleW || item.left() < h->value())
        h->setValue(std::min(item.right() - visibleW, item.left()) < h->value() ? item.left() : item.right() - visibleW);
    // The same rule downwards; the two directions are decided apart, so a cell hidden only below
    // does not shift the panel sideways.
    if (item.bottom() > v->value() + visibleH || item.top() < v->value())
        v->setValue(std::min(item.bottom() - visibleH, item.top()) < v->value() ? item.top() : item.bottom() - visibleH);
}

bool WorksheetScreen::dispatchTool(const QString& id) {
    return runPrintTool(id, [this](qint32 ePrintMode) { PrintAreas(ePrintMode); });
}

void WorksheetScreen::PrintAreas(qint32 ePrintMode) {
    PrintJob job;
    job.ePrintMode = ePrintMode;
    job.szStem = printedForm();
    job.setFolder = false;
    job.formKitEnding = true;
    // The mode is captured by value and handed on to the derived screen's printArea, which adds
    // the pages of one area to the shared report.
    runAreaPrint(job, [this, ePrintMode](CoRpt& obRpt, ClsTOMJyokyo& obArea) { printArea(obRpt, obArea, ePrintMode); });
}

bool WorksheetScreen::loadArea(qint32 code) {
    statusBarMessage(QStringLiteral("読み込み中です・・・"));
    ClsTOMJyokyo area;
    bool found = false;
    try {
        // A read that throws leaves found False and is treated like an area that is gone. Nothing
        // on the screen has changed yet, since the area is read into a local object.
        found = ReadHijunKakakuArea(*database(), code, area);
    } catch (const std::exception&) {
    }
    if (!found) {
        statusBarClear();
        MsgBox(kAreaGone, vbExclamation);
        return false;
    }
    // From here on the screen shows the new area: the guide line changes before the worksheet is
    // read, so a failure below cannot go back to the last area and ends in showNoArea.
    m_guide->setText(HijunKakakuGuide(area));
    try {
        LoadWorksheet(code);
    } catch (const std::exception& e) {
        // The record holds part of this area and part of the last: no area stays open, so that
        // no save writes it under either key.
        m_loading = false;
        showNoArea();
        statusBarClear();
        ShowUnknownError(e, kContactText);
        return false;
    }
    statusBarClear();
    return true;
}

void WorksheetScreen::LoadWorksheet(qint32 code) {
    // An exception skips the reset further down, so loadArea clears the flag itself; the redraw
    // and the Quiet undo themselves through their destructors.
    m_loading = true;
    // Drawing is held back while the cells are filled one column at a time. The guard turns it on
    // again on both ways out, after afterLoad when the load succeeds.
    for (GridView* view : std::as_const(m_views))
        view->grid().setRedraw(false);
    const auto redraw = qScopeGuard([this] {
        for (GridView* view : std::as_const(m_views))
            view->grid().setRedraw(true);
    });
    {
        // The sheet clears and fills its grids here; without Quiet the emptied cells would be
        // written into the record that is just being read.
        const Quiet quiet(*this);
        m_sheet->LoadWorksheet(*database(), code);
    }
    RecalculatingWorksheet& record = m_sheet->record();
    // The record's columns are numbered from 1 to ItemCount(). Showing them all also replaces what
    // the last area left in the cells and in the decision panel.
    for (qint32 i = 1; i <= record.ItemCount(); ++i)
        showColumn(record.ColName(i));
    // Cleared before afterLoad, so that a reason text the screen sets there without Quiet is
    // stored in the record like a typed one.
    m_loading = false;
    afterLoad();
}

bool WorksheetScreen::saveArea() {
    const BusyPointer busy;
    // Asked once and kept, so that the guard clears the status bar exactly when this call has
    // written to it.
    const QString status = savingStatus();
    if (!status.isEmpty())
        statusBarMessage(status);
    const auto cleared = qScopeGuard([&status] {
        if (!status.isEmpty())
            statusBarClear();
    });
    // The price is asked from the screen at this moment, so anything that still changes it has to
    // be done before the save starts. The row goes under openCode(), the key of the area that is
    // open.
    if (m_sheet->SaveWorksheet(*database(), openCode(), decidedPrice()))
        return true;
    // The guard and the busy pointer end when the function does, so the status text stays until
    // this message has been dealt with.
    sayWriteFailed(kWriteFailed);
    return false;
}

}  // namespace pel
