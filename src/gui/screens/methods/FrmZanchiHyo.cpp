/*
 * Lists the remaining parcels of one area in a grid and leads from a row to the screens that work
 * out its compensation. The base screen supplies the area list and the case database, while the
 * rows live in m_sheet, which reads, changes and stores them; the methods here check, ask, call
 * the sheet and show its refusals. Opening another screen first saves the area, then hides this
 * one and remembers a row, and showEvent reads that row's compensation again on return. The rate
 * database is held open here and shared with the sheet and the print job.
 */
#include "gui/screens/methods/FrmZanchiHyo.h"

#include "core/areas/HijunKakakuSheet.h"
#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/ErrorNumberText.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/ReportErrors.h"
#include "gui/platform/GridView.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/PrintJob.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace pel {

namespace {

using Col = ZanchiHyoSheet::Col;

const QString kFormName = QStringLiteral("FrmZanchiHyo");
const QString kSpd = QStringLiteral("Spd");
const QString kNoParent = QStringLiteral("取得に係る画地を参照していないデータがあります。");
const QString kAreaGone = QStringLiteral("読み込もうとした近隣地域は\r\n移動または削除されているため存在しません。");
const QString kWriteFailed = QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。");

QPushButton* commandButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

FrmZanchiHyo::FrmZanchiHyo(QWidget* parent)
    : AreaListScreen(kFormName, QStringLiteral("残地補償額算定一覧作成"),
                     QStringLiteral("左の近隣地域一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"),
                     {{QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("[第10号-1] 残地補償額算定表")},
                      {QStringLiteral("ID_FILE_PRINT"), QStringLiteral("印刷(&P)...")}},
                     parent) {
    tools().setShown(QStringList{QStringLiteral("ID_EDIT_RENAME")}, false);
    tools().setEnabled(QStringLiteral("ID_EDIT_CUT"), false);
    // Preview and print are offered only where the running program has a report to print with.
    const bool printable = AppContext::current().hasReport();
    tools().setEnabled(QStringLiteral("ID_FILE_PREVIEW"), printable);
    tools().setEnabled(QStringLiteral("ID_FILE_PRINT"), printable);
    setRightBody(buildBody());
    m_ime.SetContext(this);
    // The grid gets its columns before the stored layout is laid over them; loadArea lays it over
    // again after reading the rows.
    m_sheet.SetupGrid(QString());
    LoadSpdColInfo(m_sheet.spd(), kFormName, kSpd);
}

// The rate database is let go here too, for a screen that is destroyed without closeDatabases
// having run.
FrmZanchiHyo::~FrmZanchiHyo() {
    CloseDatabase(m_zanchiRitu);
}

QWidget* FrmZanchiHyo::buildBody() {
    QLabel* title = makeTitlePanel(QStringLiteral(" [残地補償額算定一覧表]"));
    m_guide = makeGuidePanel();

    auto* kakusa = commandButton("CmdKakusaZan", QStringLiteral("残地の補正率算出"));
    kakusa->setStyleSheet(QStringLiteral("QPushButton { background: rgb(255, 192, 192); font-weight: bold; "
                                         "padding: 4px 12px; }"));
    auto* add = commandButton("CsCmd_0", QStringLiteral("追加(&D)"));
    auto* del = commandButton("CsCmd_1", QStringLiteral("削除(&D)"));
    auto* up = commandButton("CsCmdUp", QStringLiteral("上へ(&U)"));
    auto* down = commandButton("CsCmdDown", QStringLiteral("下へ(&B)"));
    // Each button's action runs inside reportErrors, because an exception must not travel out of a
    // slot into Qt's event loop. openOver relies on this when it rethrows.
    connect(kakusa, &QPushButton::clicked, this, [this] { reportErrors([this] { OpenKakusa(); }); });
    connect(add, &QPushButton::clicked, this, [this] { reportErrors([this] { AddRow(); }); });
    connect(del, &QPushButton::clicked, this, [this] { reportErrors([this] { DeleteRows(); }); });
    connect(up, &QPushButton::clicked, this, [this] { reportErrors([this] { MoveRow(-1); }); });
    connect(down, &QPushButton::clicked, this, [this] { reportErrors([this] { MoveRow(1); }); });
    auto* commands = new QHBoxLayout;
    commands->addWidget(kakusa);
    commands->addStretch(1);
    for (QPushButton* button : {add, del, up, down})
        commands->addWidget(button);

    m_view = new GridView(m_sheet.grid());
    m_view->setObjectName(kSpd);
    // The two button columns share one signal, so the column picks the action. Rows below 1 are
    // titles and have no parcel behind them.
    connect(&m_sheet.grid(), &GridModel::ButtonClicked, this, [this](int col, int row, int) {
        if (row < 1)
            return;
        if (col == Col::kSansho)
            reportErrors([this, row] { ChooseParent(row); });
        else if (col == Col::kUchiwake)
            reportErrors([this, row] { OpenZanchi(row); });
    });

    // Figures take plain keystrokes; the land category and the remark lists take Japanese input.
    connect(&m_sheet.grid(), &GridModel::GotFocus, this, [this] { m_ime.SetIMEMode(false); });
    // The input mode follows the column being entered, not the one being left. Cell moves made
    // while the screen is hidden leave the mode alone.
    connect(&m_sheet.grid(), &GridModel::LeaveCell, this, [this](int, int, int newCol, int, bool&) {
        if (isVisible())
            m_ime.SetIMEMode(newCol == Col::kChimoku || newCol == Col::kTekiyo1);
    });

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PanRightBody"));
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(title);
    layout->addWidget(m_guide);
    layout->addLayout(commands);
    layout->addWidget(m_view, 1);
    DisableImNumSpin(body);
    return body;
}

bool FrmZanchiHyo::openDatabases() {
    // A rate database of another system is closed again: nothing is read from it.
    if (OpenCheckedDatabase(m_zanchiRitu, AddBackslash(casePath()) + QStringLiteral("ZanchiRitu.MDB"), false, false,
                            true))
        return true;
    CloseDatabase(m_zanchiRitu);
    return false;
}

void FrmZanchiHyo::closeDatabases() {
    m_ime.ReleaseContext();
    SaveSpdColInfo(m_sheet.spd(), kFormName, kSpd);
    CloseDatabase(m_zanchiRitu);
}

// Returns false only when the area itself can't be read. An error while its rows are read is
// shown, but the area still counts as loaded, with the rows read up to then.
bool FrmZanchiHyo::loadArea(qint32 code) {
    ClsTOMJyokyo area;
    bool found = false;
    // A failed read is treated like an area that is not there: found stays false and the message
    // below covers both cases.
    try {
        found = ReadHijunKakakuArea(*database(), code, area);
    } catch (const std::exception&) {
    }
    if (!found) {
        m_sheet.grid().setRedraw(true);
        MsgBox(kAreaGone, vbExclamation);
        return false;
    }
    m_guide->setText(HijunKakakuGuide(area));
    // F_CHIIKI_KBN may be null in the record, so it passes through NzVal before CLng converts it.
    const QString chiiki = GetChiikiKbnName(qint16(CLng(NzVal(area.COLDATA(QStringLiteral("F_CHIIKI_KBN"))))));
    statusBarMessage(QStringLiteral("対象地を読み込んでいます。"));
    m_sheet.Open(database(), m_zanchiRitu, casePath(), code, chiiki);
    m_sheet.grid().setRedraw(false);
    {
        // Redrawing comes back however the block is left; otherwise the grid would stay frozen
        // after a failed load.
        const auto redraw = qScopeGuard([this] { m_sheet.grid().setRedraw(true); });
        try {
            m_sheet.LoadRows();
        } catch (const std::exception& e) {
            // The rows read before stay; the one that failed is not shown.
            MsgBox(ErrorNumberText(e), vbCritical);
        }
    }
    statusBarClear();
    LoadSpdColInfo(m_sheet.spd(), kFormName, kSpd);
    return true;
}

bool FrmZanchiHyo::saveArea() {
    // Storing the layout walks the active cell over the title row: the user's cell comes back.
    GridModel& grid = m_sheet.grid();
    // The cell is noted before the layout is stored and put back only if it still lies inside the
    // grid: with 5 rows, row 5 is restored and row 6 would not be.
    const int col = grid.activeCol(), row = grid.activeRow();
    SaveSpdColInfo(m_sheet.spd(), kFormName, kSpd);
    if (col >= 0 && col <= grid.MaxCols() && row >= 0 && row <= grid.MaxRows())
        grid.setActiveCell(col, row);
    const BusyPointer busy;
    // Save answers with the text of its refusal; an empty text means that the write went through.
    const QString refused = m_sheet.Save();
    if (!refused.isEmpty()) {
        MsgBox(kWriteFailed + QStringLiteral("\r\n") + refused, vbExclamation);
        return false;
    }
    // Rows passed over for want of their acquired parcel are said, and the save is not done for
    // them: whatever asked for it stops, or asks before the rows are given up.
    if (const QString notStored = m_sheet.NotStoredText(); !notStored.isEmpty()) {
        MsgBox(notStored, vbExclamation);
        return false;
    }
    return true;
}

// A row belongs to an area, so nothing is appended while none is open.
void FrmZanchiHyo::AddRow() {
    if (!openKey().isEmpty())
        m_sheet.AppendRow();
}

// Works on the ticked rows, not on the active one. With 3 ticked the question starts with "3件",
// and No is the default button, so a stray Enter deletes nothing.
void FrmZanchiHyo::DeleteRows() {
    const qsizetype n = m_sheet.TickedRows().size();
    if (n == 0) {
        MsgBox(QStringLiteral("削除対象の行の印にﾁｪｯｸを入れてください。"), vbExclamation);
        return;
    }
    if (MsgBox(QString::number(n) + QStringLiteral("件のﾃﾞｰﾀを削除します。よろしいですか？"),
               vbQuestion | vbYesNo | vbDefaultButton2) != vbYes)
        return;
    if (!m_sheet.DeleteTicked())
        MsgBox(QStringLiteral("ﾃﾞｰﾀの削除に失敗しました。"), vbExclamation);
}

// The step is -1 from the up button and 1 from the down button.
void FrmZanchiHyo::MoveRow(int iDelta) {
    m_sheet.MoveRow(iDelta);
}

void FrmZanchiHyo::ChooseParent(qint32 lnRow) {
    QWidget* dlg = CreateFormByName(QStringLiteral("FrmBaishuSel"));
    if (!dlg)
        return;
    // The dialog is unloaded on leaving the method, so its BaishuName and BaishuCode properties
    // can still be read below.
    const auto unload = qScopeGuard([dlg] { UnloadFormEx(dlg); });
    // A result of 2 leaves the row's acquired parcel as it was.
    if (callDisp(dlg, this, casePath(), {openCode()}).toInt() == 2)
        return;
    m_sheet.SetParent(lnRow, dlg->property("BaishuName").toString(), dlg->property("BaishuCode").toInt());
}

// Only this row needs an acquired parcel here, whereas OpenKakusa demands one of the whole list.
void FrmZanchiHyo::OpenZanchi(qint32 lnRow) {
    if (m_sheet.ParentOf(lnRow) <= 0) {
        MsgBox(kNoParent, vbInformation);
        return;
    }
    if (!saveOpenArea())
        return;
    // The code is read after the save, and a row whose code is still 0 or less opens nothing.
    const qint32 code = m_sheet.CodeOf(lnRow);
    if (code > 0)
        openOver(QStringLiteral("FrmZanchi"), AddBackslash(casePath()), {code}, lnRow);
}

// Opens the differential sheet for the area, passing no parcel. One row without an acquired parcel
// is enough to stop it, and an empty list does nothing.
void FrmZanchiHyo::OpenKakusa() {
    if (m_sheet.grid().MaxRows() == 0)
        return;
    if (m_sheet.FirstRowWithoutParent() > 0) {
        MsgBox(kNoParent, vbInformation);
        return;
    }
    // Noted before the save, so that the row refreshed on return is the one active when the button
    // was pressed.
    const qint32 row = m_sheet.grid().activeRow();
    if (!saveOpenArea() || openKey().isEmpty())
        return;
    // Switched on only once the save has succeeded, so a refused save leaves the mode untouched.
    // openOver switches it off again if the sheet can't be created or fails to open.
    AppContext::current().setZanchiMode(true);
    openOver(QStringLiteral("FrmKakusa"), casePath(), {1, openCode()}, row);
}

void FrmZanchiHyo::openOver(const QString& szFormName, const QString& szPath, const QVariantList& vArgs,
                            qint32 lnRow) {
    QWidget* form = CreateFormByName(szFormName);
    if (!form) {
        AppContext::current().setZanchiMode(false);
        return;
    }
    // The row shows what the screen opened wrote, once this screen is back.
    m_returnRow = lnRow;
    // The return row is set before hiding, so it is already in place whenever this screen is next
    // shown.
    hideScreen(this);
    try {
        callDisp(form, this, szPath, vArgs);
    } catch (...) {
        // The row is cleared before this screen is shown again, so showEvent reads nothing after a
        // failed opening.
        m_returnRow = 0;
        AppContext::current().setZanchiMode(false);
        UnloadFormEx(form);
        showCaller(this);
        throw;
    }
}

void FrmZanchiHyo::showEvent(QShowEvent* event) {
    AreaListScreen::showEvent(event);
    // The row is taken and cleared at once, so one return causes one refresh. On an ordinary
    // showing it is 0 and the range check ends the method; a row beyond the present last one is
    // passed over too.
    const qint32 row = m_returnRow;
    m_returnRow = 0;
    if (row < 1 || row > m_sheet.grid().MaxRows())
        return;
    reportErrors([this, row] { m_sheet.LoadCompensation(row); });
}

// The mode goes both into the job and, copied into the lambda, to Print16Area, which runAreaPrint
// calls with the report and the area.
void FrmZanchiHyo::PrintForm(qint32 ePrintMode) {
    PrintJob job;
    job.szStem = QStringLiteral("様式第１０号－１");
    job.ePrintMode = ePrintMode;
    job.now = m_now;
    // The report works on the databases this screen holds: the compensations it prints are worked
    // out with the same rate table as the ones the grid shows.
    job.setFolder = false;
    job.obZanchiRitu = m_zanchiRitu;
    runAreaPrint(job, [ePrintMode](CoRpt& obRpt, ClsTOMJyokyo& obArea) { obRpt.Print16Area(obArea, ePrintMode); });
}

bool FrmZanchiHyo::dispatchTool(const QString& id) {
    return runPrintTool(id, [this](qint32 ePrintMode) { PrintForm(ePrintMode); });
}

}  // namespace pel
