/*
 * Binds the shared criteria window to the table of one comparable. Disp lays out the grid of the
 * comparable's region kind through a new KijunHikakuEditor, and only then shows the panel and
 * hands control to runEditor. The overrides that load, save and wrap work through m_editor, while
 * the title needs only m_lnRow, so both are set before runEditor is called.
 */
#include "gui/screens/differential/FrmKijun_Nintei.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/differential/KijunHikakuEditor.h"
#include "core/differential/KijunHikakuLayouts.h"
#include "core/differential/KijunImport.h"
#include "core/platform/grid/GridModel.h"
#include "gui/platform/GridView.h"

namespace pel {

namespace {

// Two lines of text in every row, for the long item names.
constexpr double kRowHeight = 27;

}  // namespace

FrmKijun_Nintei::FrmKijun_Nintei(QWidget* parent) : KijunEditorForm(QStringLiteral("FrmKijun_Nintei"), parent) {
    for (const QString& name : regionGridNames())
        addGridPanel(name);
    offerImport();
}

FrmKijun_Nintei::~FrmKijun_Nintei() = default;

void FrmKijun_Nintei::Disp(const QString& szPath, qint32 lnHikakuKbn, qint32 lnChiikiKbn, qint32 lnParentCode,
                           qint32 lnRow, const QString& szYoutoName) {
    if (lnChiikiKbn == 0 || lnParentCode == 0)
        return;
    // A kind that has no grid ends the call here, before m_lnRow and m_editor change.
    GridView* view = spd(lnChiikiKbn);
    if (!view)
        return;
    m_lnRow = lnRow;
    try {
        m_editor = std::make_unique<KijunHikakuEditor>(
            view->grid(), KijunHikakuKey{lnHikakuKbn, lnChiikiKbn, lnParentCode, szYoutoName});
        // The layout comes first because the row count and the wrap are read from its result
        // below.
        m_editor->LayOut();
        GridModel& grid = view->grid();
        if (lnChiikiKbn != kKijunHikakuBessou)
            for (int r = 1; r <= grid.MaxRows(); ++r)
                grid.setRowHeight(r, kRowHeight);
        // The cursor starts on the first entry cell.
        const KijunWrap wrap = m_editor->wrap();
        const GridSpan first = KijunNextEntry(grid, wrap.firstCol, 1, wrap);
        grid.setActiveCell(first.col, first.row);
    } catch (const std::exception& e) {
        // A throw in the constructor leaves the previous editor in the pointer, a throw in LayOut
        // the new one. Dropping either makes saveKijun answer false and ImportHijun do nothing.
        m_editor.reset();
        ShowUnknownError(e, kContactText);
        return;
    }
    showPanel(lnChiikiKbn);
    runEditor(szPath, QStringLiteral("個別格差認定基準表登録:【") + szPath + QStringLiteral("】"),
              QStringLiteral("Hikaku.MDB"));
}

QVariant FrmKijun_Nintei::Disp(QWidget*, const QString& szPath, const QVariantList& vArgs) {
    // A missing argument reads as 0 or an empty string, so a list of only two values gives
    // lnParentCode 0 and opens nothing.
    Disp(szPath, vArgs.value(0).toInt(), vArgs.value(1).toInt(), vArgs.value(2).toInt(), vArgs.value(3).toInt(),
         vArgs.value(4).toString());
    return QVariant();
}

void FrmKijun_Nintei::ImportHijun() {
    if (!m_editor)
        return;
    const KijunHikakuKey& key = m_editor->key();
    ImportKijunFutsu(casePath(), key.lnChiikiKbn, key.szYoutoName, m_editor->grid());
}

void FrmKijun_Nintei::loadKijun() {
    m_editor->LoadKijun(*database());
}

bool FrmKijun_Nintei::saveKijun() {
    // Without an editor the answer is false and database() is not touched.
    return m_editor && m_editor->SaveKijun(*database());
}

std::optional<QString> FrmKijun_Nintei::mainTitleText() const {
    return KijunHikakuEditor::MainTitle(m_lnRow);
}

std::optional<KijunWrap> FrmKijun_Nintei::kijunWrap(const GridModel& grid) const {
    // Grids are compared by address, so the grids of the other region kinds get no wrap.
    if (!m_editor || &grid != &m_editor->grid())
        return std::nullopt;
    return m_editor->wrap();
}

bool FrmKijun_Nintei::dispatchTool(const QString& id) {
    if (id != QStringLiteral("ID_認定基準表取込"))
        return false;
    ImportHijun();
    return true;
}

DatabasePtr FrmKijun_Nintei::printDatabase() {
    DatabasePtr osmira;
    // Printing opens its own connection to Osmira.MDB in the case folder, since runEditor was
    // given Hikaku.MDB.
    if (!OpenCheckedDatabase(osmira, AddBackslash(casePath()) + QStringLiteral("Osmira.MDB"), false, false, true))
        CloseDatabase(osmira);
    return osmira;
}

}  // namespace pel
