/*
 * Runs the parcel criteria window on top of KijunEditorForm: region kind and use pick one of
 * thirteen grids, and a KijunKakuchiEditor made in loadKijun does the table work on it. Disp
 * stores its arguments in members because loadKijun, called back from inside runEditor, takes no
 * parameters. The flags live both in the editor and in m_flags; keepFlags copies them out after
 * loading, switching a row, loading a pattern and closing, so that they outlive the editor. Tool
 * clicks arrive through dispatchTool, and closing passes through SaveOnUnload.
 */
#include "gui/screens/differential/FrmKijun_Nintei_Kakuchi.h"

#include "core/common/MduMain.h"
#include "core/differential/KijunKakuchiEditor.h"
#include "core/differential/KijunKakuchiLayouts.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/differential/FrmPatanerName.h"


namespace pel {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kCaption = u("画地の格差認定基準表");
const QString kPatternSave = u("ID_パターン登録");
const QString kPatternLoad = u("ID_パターン取得");
const QString kPatternDelete = u("ID_パターン削除");

}  // namespace

FrmKijun_Nintei_Kakuchi::FrmKijun_Nintei_Kakuchi(QWidget* parent)
    : KijunEditorForm(QStringLiteral("FrmKijun_Nintei_Kakuchi"), parent), m_noGrid(std::make_unique<GridModel>()) {
    for (int i = 0; i < KijunKakuchiEditor::kGenItems; ++i) {
        const QString name = KijunKakuchiEditor::genItemName(i);
        addBandTool(KijunKakuchiEditor::genToolId(i), QLatin1Char('[') + name + u("]手入力する"), true);
    }
    addBandTool(kPatternSave, u("パターン登録"));
    addBandTool(kPatternLoad, u("パターン取得"));
    addBandTool(kPatternDelete, u("パターン削除"));
    // Panel p holds grid p, so the number KijunKakuchiPanel answers serves directly as the index
    // for spd and showPanel.
    for (int p = 1; p <= 13; ++p) {
        GridView* view = addGridPanel(KijunKakuchiGridName(p));
        // The connections last as long as the window, while editors come and go with Disp: the
        // test passes on changes of the grid being edited and drops the others. Errors are caught
        // here because Qt does not support exceptions leaving a slot.
        connect(&view->grid(), &GridModel::Change, this, [this, g = &view->grid()](int col, int row) {
            try {
                if (m_editor && &m_editor->grid() == g)
                    m_editor->CellChanged(col, row);
            } catch (const std::exception& e) {
                ShowUnknownError(e, kContactText);
            }
        });
    }
}

// Defined here, where KijunKakuchiEditor and GridModel are complete types: the unique_ptr members
// could not delete types that the header merely declares.
FrmKijun_Nintei_Kakuchi::~FrmKijun_Nintei_Kakuchi() = default;

QVariantList FrmKijun_Nintei_Kakuchi::flags() const {
    return {m_flags[0], m_flags[1], m_flags[2], m_flags[3]};
}

QVariantList FrmKijun_Nintei_Kakuchi::Disp(const QString& szPath, qint32 lnChiikiKbn, qint32 lnParentCode,
                                           const QString& szYoutoName, double dMaguchi, double dOkuyuki) {
    m_chiikiKbn = lnChiikiKbn;
    m_parentCode = lnParentCode;
    m_youtoName = szYoutoName;
    m_maguchi = dMaguchi;
    m_okuyuki = dOkuyuki;
    // Lowered before the first return, so that the Disp by name can tell a window that did not
    // open from one that answered four zeros.
    m_shown = false;
    if (lnChiikiKbn == 0 || lnParentCode == 0)
        return flags();
    m_editor.reset();
    const int chosen = KijunKakuchiPanel(lnChiikiKbn, szYoutoName);
    m_shown = runEditor(szPath, chosen != 0 ? kCaption : u("認定基準表"));
    // The base has closed the database by now, so the editor built on it is dropped as soon as its
    // flags are copied.
    keepFlags();
    m_editor.reset();
    return flags();
}

QVariant FrmKijun_Nintei_Kakuchi::Disp(QWidget*, const QString& szPath, const QVariantList& vArgs) {
    // value() past the end gives an invalid QVariant, which toInt turns into 0: an empty list
    // means region kind 0, opens nothing and answers an empty QVariant.
    const QVariantList answer = Disp(szPath, vArgs.value(0).toInt(), vArgs.value(1).toInt(), vArgs.value(2).toString(),
                                     vArgs.value(3).toDouble(), vArgs.value(4).toDouble());
    // A window that never showed read no flags: its zeros must not reach the caller's record.
    return m_shown ? QVariant(answer) : QVariant();
}

void FrmKijun_Nintei_Kakuchi::loadKijun() {
    const int chosen = KijunKakuchiPanel(m_chiikiKbn, m_youtoName);
    // With panel 0 spd answers null, so the editor works on m_noGrid and showPanel(0) below leaves
    // the panels hidden.
    GridModel& grid = spd(chosen) ? spd(chosen)->grid() : *m_noGrid;
    m_editor = std::make_unique<KijunKakuchiEditor>(*database(), grid, m_chiikiKbn, m_parentCode, m_youtoName,
                                                    m_maguchi, m_okuyuki);
    // The order counts: keepFlags must fill m_flags before showToolStates reads them. A missing
    // area warns, but loading goes on. m_editor is already set, so a Change raised on its grid
    // during Setup reaches CellChanged.
    m_editor->setFlags(m_flags);
    if (!m_editor->ReadKijunFlags())
        warnMissingArea();
    keepFlags();
    m_editor->Setup();
    showGenTools();
    showToolStates();
    showPanel(chosen);
    if (m_editor->hasGrid()) {
        // The search starts at column 3 of row 1 and may end further on, since locked cells are
        // passed over.
        const GridSpan first = KijunNextEntry(grid, 3, 1, m_editor->wrap());
        grid.setActiveCell(first.col, first.row);
        // The item captions stay in sight, whatever the window's size before it shows.
        grid.setLeftCol(1);
        grid.setTopRow(1);
    }
}

bool FrmKijun_Nintei_Kakuchi::saveKijun() {
    // No editor counts as saved, so there is no failure for saveReporting to report.
    return !m_editor || m_editor->SaveKijun(m_allCells);
}

bool FrmKijun_Nintei_Kakuchi::SaveOnUnload() {
    const bool saved = KijunEditorForm::SaveOnUnload();
    if (!m_editor)
        return saved;
    // The flags are written even when the grid save returned false; the answer is true when both
    // succeeded.
    keepFlags();
    if (!m_editor->WriteKijunFlags()) {
        warnMissingArea();
        return false;
    }
    return saved;
}

std::optional<QString> FrmKijun_Nintei_Kakuchi::mainTitleText() const {
    return kCaption;
}

std::optional<KijunWrap> FrmKijun_Nintei_Kakuchi::kijunWrap(const GridModel& grid) const {
    if (!m_editor || !m_editor->hasGrid() || &grid != &m_editor->grid())
        return std::nullopt;
    return m_editor->wrap();
}

bool FrmKijun_Nintei_Kakuchi::mousePressSetsFlag(const GridModel& grid) const {
    return m_editor && &grid == &m_editor->grid() && m_editor->mousePressSkipsMove();
}

bool FrmKijun_Nintei_Kakuchi::dispatchTool(const QString& id) {
    for (int i = 0; i < KijunKakuchiEditor::kGenItems; ++i) {
        if (id != KijunKakuchiEditor::genToolId(i))
            continue;
        // Handled even without an editor: false would make onToolClick report the id as unknown.
        if (!m_editor)
            return true;
        // The button has already changed its state: pressed is hand entry.
        const bool manual = tools().isTicked(id);
        m_editor->SwitchRow(i, manual);
        keepFlags();
        // Releasing a button returns the row to generated values, so this one save must include
        // locked cells. For i = 1: SwitchRow(1, false), keepFlags, then saveReporting reaches
        // SaveKijun(true); m_allCells drops again for later saves.
        if (!manual) {
            m_allCells = true;
            saveReporting();
            m_allCells = false;
        }
        return true;
    }
    if (id == kPatternSave)
        runPattern(1);
    else if (id == kPatternLoad)
        runPattern(2);
    else if (id == kPatternDelete)
        runPattern(3);
    else
        return false;
    return true;
}

void FrmKijun_Nintei_Kakuchi::runPattern(int lnKbn) {
    QWidget* dlg = CreateFormByName(QStringLiteral("FrmPatanerName"));
    const bool ok = callDisp(dlg, this, casePath(), {m_youtoName, lnKbn}).toInt() == 1;
    auto* named = qobject_cast<FrmPatanerName*>(dlg);
    // The name is taken before UnloadFormEx, after which the dialog is not touched. Any answer but
    // 1 keeps the previous name and ends without an action.
    if (ok && named)
        m_patternName = named->PatanerName();
    UnloadFormEx(dlg);
    if (!ok || !named || !m_editor)
        return;
    if (lnKbn == 1) {
        m_editor->SavePattern(m_patternName);
    } else if (lnKbn == 2) {
        m_editor->LoadPattern(m_patternName);
        // A loaded pattern may bring other flags, so m_flags is refreshed first and the buttons
        // follow it.
        keepFlags();
        showToolStates();
    } else {
        m_editor->DeletePattern(m_patternName);
    }
}

void FrmKijun_Nintei_Kakuchi::keepFlags() {
    // Without an editor the last known flags stay. m_flags has four places, so kGenItems must not
    // exceed 4.
    if (!m_editor)
        return;
    for (int i = 0; i < KijunKakuchiEditor::kGenItems; ++i)
        m_flags[std::size_t(i)] = m_editor->flag(i);
}

void FrmKijun_Nintei_Kakuchi::showGenTools() {
    for (int i = 0; i < KijunKakuchiEditor::kGenItems; ++i)
        setBandToolShown(KijunKakuchiEditor::genToolId(i), m_editor->toolShown(i));
}

void FrmKijun_Nintei_Kakuchi::showToolStates() {
    // Reads m_flags and not the editor, so keepFlags has to run before it; 1 shows the button
    // pressed, any other value shows it up.
    for (int i = 0; i < KijunKakuchiEditor::kGenItems; ++i)
        tools().setTicked(KijunKakuchiEditor::genToolId(i), m_flags[std::size_t(i)] == 1);
}

void FrmKijun_Nintei_Kakuchi::warnMissingArea() const {
    MsgBox(u("読み込もうとした近隣地域は") + QStringLiteral("\r\n") + u("移動または削除されているため存在しません。"),
           vbExclamation);
}

}  // namespace pel
