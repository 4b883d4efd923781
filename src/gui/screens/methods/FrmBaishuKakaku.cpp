/*
 * Drives a screen that opens one area at a time in a grid, lets its rows be added, deleted, moved
 * and saved, and prints forms for the selected areas. It plugs into the area-list screen by
 * overriding its load, save, tool and closing steps, while m_sheet holds the rows and does the
 * database work. The view is built on the sheet's own grid model, so both work on the same cells.
 * Row commands run inside reportErrors, and the print tools come from one table,
 * BaishuKakakuPrintTools.
 */
#include "gui/screens/methods/FrmBaishuKakaku.h"

#include "core/areas/HijunKakakuSheet.h"
#include "core/common/AppContext.h"
#include "core/common/ErrorNumberText.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/MduWnd.h"
#include "gui/common/ReportErrors.h"
#include "gui/platform/GridView.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/PrintJob.h"
#include "gui/shell/CaseScreen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pel {

namespace {

const QString kAreaGone = QStringLiteral("読み込もうとした近隣地域は\r\n移動または削除されているため存在しません。");
const QString kWriteFailed = QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。\r\n");
const QString kPrintBand = QStringLiteral("印刷");
// The run-time error of a call with more arguments than the routine takes.
constexpr long kWrongArgumentCount = 450;

// Picks the tools whose print mode is 3. The list is an argument to the base class constructor, so
// it has to come from a function that needs nothing of the screen itself.
QList<ToolBarSet::ToolDef> workbookTools() {
    QList<ToolBarSet::ToolDef> tools;
    for (const BaishuKakakuPrintTool& tool : BaishuKakakuPrintTools())
        if (tool.ePrintMode == 3)
            tools << ToolBarSet::ToolDef{tool.id, tool.caption};
    return tools;
}

QPushButton* button(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

FrmBaishuKakaku::FrmBaishuKakaku(QWidget* parent)
    : AreaListScreen(QStringLiteral("FrmBaishuKakaku"), QStringLiteral("標準地価格から各画地への比準の内訳書作成"),
                     QStringLiteral("左の近隣地域一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"),
                     workbookTools(), parent) {
    tools().setShown(QStringLiteral("ID_EDIT_RENAME"), false);
    tools().setEnabled(QStringLiteral("ID_EDIT_CUT"), false);
    tools().addBand(kPrintBand);
    const bool printable = AppContext::current().hasReport();
    // The mode 3 tools, already handed to the base class, move from the band 編集 to 印刷; tools of
    // other modes are defined but put on no band here.
    for (const BaishuKakakuPrintTool& tool : BaishuKakakuPrintTools()) {
        tools().defineTool(tool.id, tool.caption);
        if (tool.ePrintMode == 3) {
            tools().removeFromBand(QStringLiteral("編集"), tool.id);
            tools().addToBand(kPrintBand, tool.id);
        }
        tools().setEnabled(tool.id, printable);
    }
    setRightBody(buildBody());
    // Paired with the ReleaseContext call in closeDatabases.
    m_ime.SetContext(this);
}

FrmBaishuKakaku::~FrmBaishuKakaku() = default;

QWidget* FrmBaishuKakaku::buildBody() {
    QLabel* title = makeTitlePanel(QStringLiteral(" [買収画地登録] "));
    title->setObjectName(QStringLiteral("PanMainTitle"));
    m_guide = makeGuidePanel();

    m_view = new GridView(m_sheet.grid());
    m_view->setObjectName(QStringLiteral("Spd"));
    GridModel& grid = m_sheet.grid();
    connect(&grid, &GridModel::ButtonClicked, this,
            [this](int col, int row, int) { reportErrors([&] { m_sheet.ClickButton(col, row); }); });
    connect(&grid, &GridModel::GotFocus, this, [this] { m_ime.SetIMEMode(false); });

    m_cmd[0] = button("CsCmd_0", QStringLiteral("追加(&D)"));
    m_cmd[1] = button("CsCmd_1", QStringLiteral("削除(&D)"));
    m_up = button("CsCmdUp", QStringLiteral("上へ(&U)"));
    m_down = button("CsCmdDown", QStringLiteral("下へ(&B)"));
    connect(m_cmd[0], &QPushButton::clicked, this, [this] { reportErrors([this] { m_sheet.AppendRow(); }); });
    connect(m_cmd[1], &QPushButton::clicked, this, &FrmBaishuKakaku::deleteMarked);
    connect(m_up, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveRow(+1); });

    // The yellow remarks cell marks the first row of each page of form 9-1.
    auto* shape = new QFrame;
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameShape(QFrame::Box);
    shape->setAutoFillBackground(true);
    QPalette yellow = shape->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    shape->setPalette(yellow);
    shape->setFixedSize(shape->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * 3,
                        shape->fontMetrics().height() + 4);
    auto* note = new QLabel(QStringLiteral("は、各頁の１行目 摘要注意！"));
    note->setObjectName(QStringLiteral("Label1"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_cmd[0], m_cmd[1], m_up, m_down})
        buttons->addWidget(b);
    buttons->addSpacing(24);
    buttons->addWidget(shape);
    buttons->addWidget(note);
    buttons->addStretch(1);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PanRightBody"));
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(title);
    layout->addWidget(m_guide);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    return body;
}

QVariant FrmBaishuKakaku::Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) {
    // The screen takes the calling form and the folder only: a caller asking for more (the
    // classified detail of the option menu) gets the failure of its call.
    if (!vArgs.isEmpty())
        throw VbError(kWrongArgumentCount,
                      QStringLiteral("引数の数が一致していません。または不正なプロパティを指定しています。"));
    return AreaListScreen::Disp(obFrm, szPath, vArgs);
}

// Opens an area in two phases. Until the model is loaded the grid's rows are not touched, so a
// failure there returns false and the earlier area stays. Once Fill has started the rows are being
// replaced, so a failure then still returns true.
bool FrmBaishuKakaku::loadArea(qint32 code) {
    GridModel& grid = m_sheet.grid();
    ClsTOMJyokyo area;
    std::unique_ptr<ClsYouinAll> model;
    // A missing area and an exception while reading or loading end alike, with no model, and share
    // the message below.
    try {
        if (ReadHijunKakakuArea(*database(), code, area)) {
            statusBarMessage(QStringLiteral("対象地を読み込んでいます。"));
            model = BaishuKakakuSheet::LoadModel(casePath(), *database(), area);
        }
    } catch (const std::exception&) {
        model.reset();
    }
    if (!model) {
        // The area open so far stays open with its rows.
        grid.setRedraw(true);
        statusBarClear();
        MsgBox(kAreaGone, vbExclamation);
        return false;
    }
    m_guide->setText(HijunKakakuGuide(area));
    // Drawing is held off while the rows are replaced. Both ways out below turn it on again, and a
    // new exit has to do the same.
    grid.setRedraw(false);
    try {
        m_sheet.Fill(*database(), *model, area);
    } catch (const std::exception& e) {
        // The area counts as open with the rows filled so far.
        grid.setRedraw(true);
        statusBarClear();
        MsgBox(ErrorNumberText(e), vbCritical);
        return true;
    }
    grid.setRedraw(true);
    statusBarClear();
    return true;
}

// The result reports only the write: once Save has succeeded, a failure to show the added parcels
// is told to the user but still returns true.
bool FrmBaishuKakaku::saveArea() {
    const BusyPointer busy;
    if (!m_sheet.Save(*database(), openCode())) {
        sayWriteFailed(kWriteFailed);
        return false;
    }
    // A row that has just got its parcel shows its standard-land price and comparison at once.
    try {
        m_sheet.ShowAddedParcels(casePath(), *database(), openCode());
    } catch (const std::exception& e) {
        MsgBox(ErrorNumberText(e), vbCritical);
    }
    return true;
}

void FrmBaishuKakaku::deleteMarked() {
    reportErrors([this] { m_sheet.DeleteMarked(*database()); });
}

void FrmBaishuKakaku::moveRow(int step) {
    // A move can fail in two ways: a false result gets the write-failure message, while an
    // exception is left to reportErrors. The step is -1 for up and +1 for down.
    reportErrors([this, step] {
        if (!m_sheet.MoveActiveRow(*database(), step))
            MsgBox(kWriteFailed, vbExclamation);
    });
}

void FrmBaishuKakaku::PrintForm(BaishuKakakuForm eForm, qint32 ePrintMode) {
    // The selection is copied into the job here, so the pages follow it as it stood when printing
    // was asked for.
    const QList<qint32> codes = pane().selectedCodes();
    // The name stem is known only when the pages have been added. One callback writes it and the
    // other reads it, so they share one string; separate copies would leave the reader with an
    // empty name.
    auto stem = std::make_shared<QString>();
    PrintJob job;
    job.ePrintMode = ePrintMode;
    job.now = m_now;
    job.addPages = [this, codes, eForm, ePrintMode, stem](CoRpt& obRpt) {
        *stem = AddBaishuKakakuPages(obRpt, *database(), casePath(), eForm, codes, ePrintMode);
    };
    job.stemAfterPages = [stem] { return *stem; };
    runPrint(job);
}

// Looks the id up in the same table that defined the tools and prints with that entry's form and
// mode. False means the id is no print tool and nothing was done.
bool FrmBaishuKakaku::dispatchTool(const QString& id) {
    for (const BaishuKakakuPrintTool& tool : BaishuKakakuPrintTools()) {
        if (tool.id == id) {
            PrintForm(tool.form, tool.ePrintMode);
            return true;
        }
    }
    return false;
}

void FrmBaishuKakaku::closeDatabases() {
    // The screen is closing: its input-method context goes back with it.
    m_ime.ReleaseContext();
}

}  // namespace pel
