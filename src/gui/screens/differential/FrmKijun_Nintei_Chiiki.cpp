/*
 * Binds the shared criteria window to the regional table of one area. The constructor builds a
 * grid for each region kind, and Disp picks one, attaches a new KijunChiikiEditor to it and hands
 * control to runEditor; the load, save, title and wrap overrides then work through that editor.
 * The rest keeps a label lying exactly over one cell of the 商業 grid, which has to be placed again
 * whenever that cell may have moved.
 */
#include "gui/screens/differential/FrmKijun_Nintei_Chiiki.h"

#include "core/differential/KijunChiikiEditor.h"
#include "core/differential/KijunChiikiLayouts.h"
#include "core/platform/grid/GridModel.h"
#include "core/common/MduMain.h"
#include "gui/platform/GridDelegate.h"
#include "gui/platform/GridView.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>

namespace pel {

namespace {

// The order is the region kind less one: index 2, Spd_Shogyo, is kind 3, which the label code
// addresses as spd(3) and panel(3).
const char* const kGridNames[8] = {"Spd_Jyutaku", "Spd_Bessou", "Spd_Shogyo", "Spd_Kogyo",
                                   "Spd_Takumi",  "Spd_Rinchi", "Spd_Den",    "Spd_Hatake"};

// Two lines of text in every row, for the long item names.
constexpr double kRowHeight = 27;

// The label of the 商業 panel lies over the item cell of this row.
constexpr int kImText1Row = 5;

}  // namespace

FrmKijun_Nintei_Chiiki::FrmKijun_Nintei_Chiiki(QWidget* parent)
    : KijunEditorForm(QStringLiteral("FrmKijun_Nintei_Chiiki"), parent) {
    for (int k = 0; k < 8; ++k) {
        auto* view = new GridView;
        view->setObjectName(QLatin1String(kGridNames[k]));
        addPanel(view);
        watchGrid(view->grid());
        m_spd[std::size_t(k)] = view;
    }
    m_imText1 = new QLabel(QStringLiteral("官公署/公共公益\n施設への接近性"), panel(3));
    m_imText1->setObjectName(QStringLiteral("imText1"));
    m_imText1->setAlignment(Qt::AlignCenter);
    // The label has to paint its own background, in the grid's colour, or the cell beneath would
    // show through the text.
    m_imText1->setAutoFillBackground(true);
    QPalette palette = m_imText1->palette();
    palette.setColor(QPalette::Window, gridQColor(kKijunGridBack));
    m_imText1->setPalette(palette);
    m_imText1->hide();
    // The label follows the cell when the grid is laid out anew or scrolled.
    GridView* shogyo = spd(3);
    // Scrolling and row or column changes arrive as signals, but resizing and showing reach this
    // window only through eventFilter.
    shogyo->installEventFilter(this);
    for (QScrollBar* bar : {shogyo->verticalBar(), shogyo->horizontalBar()})
        connect(bar, &QScrollBar::valueChanged, this, &FrmKijun_Nintei_Chiiki::placeImText1);
    connect(&shogyo->grid(), &GridModel::rowsLayoutChanged, this, &FrmKijun_Nintei_Chiiki::placeImText1);
    connect(&shogyo->grid(), &GridModel::colsLayoutChanged, this, &FrmKijun_Nintei_Chiiki::placeImText1);
}

FrmKijun_Nintei_Chiiki::~FrmKijun_Nintei_Chiiki() = default;

GridView* FrmKijun_Nintei_Chiiki::spd(int lnChiikiKbn) const {
    // Kinds count from 1 and the array from 0, so kind 8 reads index 7, while 0 or 9 gives null.
    return lnChiikiKbn >= 1 && lnChiikiKbn <= 8 ? m_spd[std::size_t(lnChiikiKbn - 1)] : nullptr;
}

void FrmKijun_Nintei_Chiiki::Disp(const QString& szPath, qint32 lnChiikiKbn, qint32 lnParentCode,
                                  const QString& szYoutoName) {
    if (lnChiikiKbn == 0 || lnParentCode == 0)
        return;
    try {
        GridView* view = spd(lnChiikiKbn);
        if (!view)
            return;
        m_editor = std::make_unique<KijunChiikiEditor>(view->grid(), lnChiikiKbn, lnParentCode, szYoutoName);
        GridModel& grid = view->grid();
        for (int r = 1; r <= grid.MaxRows(); ++r)
            grid.setRowHeight(r, kRowHeight);
        // Condition, group and item stay in view while the ranks scroll.
        grid.setColsFrozen(3);
        // The cursor starts on the first entry cell.
        const GridSpan first = KijunNextEntry(grid, kKijunChiikiFirstValueCol, 1, m_editor->wrap());
        grid.setActiveCell(first.col, first.row);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return;
    }
    // Set before the panel is shown, because placeImText1 does nothing unless the shown kind is 3.
    m_shownKind = lnChiikiKbn;
    m_imText1->setVisible(lnChiikiKbn == 3);
    showPanel(lnChiikiKbn);
    runEditor(szPath, QStringLiteral("地域要因格差認定基準表登録:【") + szPath + QStringLiteral("】"));
}

QVariant FrmKijun_Nintei_Chiiki::Disp(QWidget*, const QString& szPath, const QVariantList& vArgs) {
    Disp(szPath, vArgs.value(0).toInt(), vArgs.value(1).toInt(), vArgs.value(2).toString());
    return QVariant();
}

void FrmKijun_Nintei_Chiiki::loadKijun() {
    m_editor->LoadKijun(*database());
}

bool FrmKijun_Nintei_Chiiki::saveKijun() {
    return m_editor && m_editor->SaveKijun(*database());
}

std::optional<QString> FrmKijun_Nintei_Chiiki::mainTitleText() const {
    if (!m_editor)
        return std::nullopt;
    return KijunChiikiTitle(m_editor->chiikiKbn(), m_editor->youtoName());
}

std::optional<KijunWrap> FrmKijun_Nintei_Chiiki::kijunWrap(const GridModel& grid) const {
    // Only the grid attached to the open editor has a wrap; it is recognised by address.
    if (!m_editor || &grid != &m_editor->grid())
        return std::nullopt;
    return m_editor->wrap();
}

void FrmKijun_Nintei_Chiiki::panelsArranged() {
    placeImText1();
}

bool FrmKijun_Nintei_Chiiki::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the view has handled the event itself, so cellRect could still give
    // the old geometry. The zero timer puts the placing off until control is back in the event
    // loop.
    if (watched == spd(3) && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &FrmKijun_Nintei_Chiiki::placeImText1);
    return KijunEditorForm::eventFilter(watched, event);
}

void FrmKijun_Nintei_Chiiki::placeImText1() {
    GridView* view = spd(3);
    if (!view || m_shownKind != 3)
        return;
    // Column 3 is the item column. An empty rectangle means there is no cell area to cover, so the
    // label is hidden until a later call finds one.
    const QRect cell = view->cellRect(3, kImText1Row);
    m_imText1->setVisible(!cell.isEmpty());
    if (cell.isEmpty())
        return;
    // The rectangle is moved from the view's coordinates to those of the panel, the label's
    // parent. It is then drawn in by one pixel on each side, which leaves the cell's border
    // visible: a cell of 100 by 27 gets a label of 98 by 25.
    m_imText1->setGeometry(QRect(view->mapTo(panel(3), cell.topLeft()), cell.size()).adjusted(1, 1, -1, -1));
    m_imText1->raise();
}

}  // namespace pel
