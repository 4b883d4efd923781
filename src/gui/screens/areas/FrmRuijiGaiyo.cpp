/*
 * Edits two free texts of one similar area, chosen in the area list, and starts the statement's
 * print job. The base screen drives it: loadArea fills both boxes and the guide line from the
 * database, saveArea writes the boxes back under openCode(), and dispatchTool turns the three file
 * tools into the option form or a job. The order of kTexts fixes the order of m_texts, on which
 * loading, saving and the length limit rely. The input-method context set in the constructor is
 * released in closeDatabases.
 */
#include "gui/screens/areas/FrmRuijiGaiyo.h"

#include "core/areas/RuijiGaiyo.h"
#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduWnd.h"
#include "gui/common/MemoText.h"
#include "gui/common/StockSentencePicker.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/PrintJob.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>


namespace pel {

namespace {

const QString kOptionForm = QStringLiteral("FrmPrintOption");
constexpr qint32 kOptionKindGaiyo = 1;  // the print option of this statement
constexpr qint32 kPrintPrinter = 0;
constexpr qint32 kPrintPreview = 1;

// The two texts: caption, object names, stock-sentence kind.
struct GaiyoText {
    const char* caption;
    const char* name;
    qint32 kind;
};
// The position in this table is the index into m_texts: entry 0 is loaded from and saved to
// tokucho, entry 1 tekiyo. Reordering the entries would cross the two texts.
constexpr GaiyoText kTexts[] = {{"当該地域の用途的特徴", "ImTxt_0", 12}, {"摘要", "ImTxt_1", 13}};

}  // namespace

FrmRuijiGaiyo::FrmRuijiGaiyo(QWidget* parent)
    : AreaListScreen(QStringLiteral("FrmRuijiGaiyo"), QStringLiteral("類似地域概要説明書作成"),
                     QStringLiteral("左の類似地域一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"),
                     {{QStringLiteral("ID_FILE_OPTION"), QStringLiteral("書式設定(&O)...")},
                      {QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&R)...")},
                      {QStringLiteral("ID_FILE_PRINT"), QStringLiteral("印刷(&P)...")}},
                     parent) {
    pane().setListKind({QStringLiteral(" 類似地域編集"), RuijiGaiyoListHeaders(), RuijiGaiyoListWidths(), false,
                        [](Database& obDB, QList<AreaListItem>* itemsRead) { return LoadRuijiGaiyoList(obDB, itemsRead); }});
    ToolBarSet& t = tools();
    const QStringList editing{QStringLiteral("ID_EDIT_COPY"), QStringLiteral("ID_EDIT_PASTE"), QStringLiteral("ID_EDIT_CUT")};
    // The three editing tools stay visible but start disabled, while renaming is hidden
    // altogether.
    t.setShown(editing, true);
    t.setEnabled(editing, false);
    t.setShown(QStringLiteral("ID_EDIT_RENAME"), false);
    // Tested once, when the screen is built, so openPrintOption can count on the form name being
    // registered when its tool is used.
    t.setEnabled(QStringLiteral("ID_FILE_OPTION"), isFormRegistered(kOptionForm));
    t.setEnabled(QStringList{QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("ID_FILE_PRINT")},
                 AppContext::current().hasReport());
    setRightBody(buildBody());
    m_ime.SetContext(this);
}

FrmRuijiGaiyo::~FrmRuijiGaiyo() = default;

QWidget* FrmRuijiGaiyo::buildBody() {
    m_guide = makeGuidePanel();

    auto* frame = new QGroupBox(QStringLiteral("情報"));
    frame->setObjectName(QStringLiteral("FraInfo"));
    auto* grid = new QGridLayout(frame);
    grid->setColumnStretch(0, 1);
    int row = 0;
    // Each text takes two grid rows, the caption and then the box with its buttons: captions land
    // in rows 0 and 2, boxes in rows 1 and 3.
    for (int i = 0; i < int(std::size(kTexts)); ++i) {
        const GaiyoText& def = kTexts[i];
        auto* box = new QPlainTextEdit;
        box->setObjectName(QLatin1String(def.name));
        box->setTabChangesFocus(true);
        // Eight text lines for the first box and five for the second, plus 12 pixels. With a line
        // spacing of 16 that gives 140 and 92 pixels.
        box->setMinimumHeight(box->fontMetrics().lineSpacing() * (i == 0 ? 8 : 5) + 12);
        // The case path is handed over as a function because the body is built in the constructor,
        // which is given no path yet.
        QVBoxLayout* buttons = StockSentenceButtons(this, i, box, def.kind, [this] { return casePath(); });
        grid->addWidget(new QLabel(QString::fromUtf8(def.caption)), row++, 0, 1, 2);
        grid->addWidget(box, row, 0);
        // The characteristics are the long text; the remark is short.
        grid->setRowStretch(row, i == 0 ? 2 : 1);
        grid->addLayout(buttons, row++, 1);
        m_texts << box;
    }
    limitMemoLength(m_texts[1], kRuijiTekiyoMaxLength);

    auto* viewPort = new QScrollArea;
    viewPort->setObjectName(QStringLiteral("VsVP"));
    viewPort->setFrameShape(QFrame::NoFrame);
    viewPort->setWidgetResizable(true);
    viewPort->setWidget(frame);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PanRightBody"));
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(makeTitlePanel(QStringLiteral("類似地域概要説明書")));
    layout->addWidget(m_guide);
    layout->addWidget(viewPort, 1);
    return body;
}

// The read and its checks come before any widget is touched, so a refused area leaves the boxes
// and the guide as they were. An exception and an empty result both leave entry unset and end in
// the same message.
bool FrmRuijiGaiyo::loadArea(qint32 code) {
    std::optional<RuijiGaiyoEntry> entry;
    try {
        entry = ReadRuijiGaiyo(*database(), code);
    } catch (const std::exception&) {
    }
    if (!entry) {
        MsgBox(QStringLiteral("読み込もうとした類似地域は\r\n移動または削除されているため存在しません。"), vbExclamation);
        return false;
    }
    setMemoText(m_texts[0], entry->tokucho);
    setMemoText(m_texts[1], entry->tekiyo);
    m_guide->setText(entry->guide);
    statusBarClear();
    return true;
}

// Answers true whenever SaveRuijiGaiyo returns, so a failed write can reach the caller only as an
// exception.
bool FrmRuijiGaiyo::saveArea() {
    const BusyPointer busy;
    SaveRuijiGaiyo(*database(), openCode(), memoText(m_texts[0]), memoText(m_texts[1]));
    return true;
}

void FrmRuijiGaiyo::openPrintOption() {
    QWidget* form = CreateFormByName(kOptionForm);
    // The guard unloads the form on every way out, also when callDisp throws.
    const auto unload = qScopeGuard([form] { UnloadFormEx(form); });
    callDisp(form, this, casePath(), {kOptionKindGaiyo});
}

// Sets no addPages callback, unlike a job that draws its own pages. dispatchTool passes 1 for the
// preview and 0 for the printer, and the mode goes into the job unchanged.
void FrmRuijiGaiyo::PrintGaiyo(qint32 ePrintMode) {
    PrintJob job;
    job.ePrintMode = ePrintMode;
    job.szStem = QStringLiteral("類似地域概要説明書");
    job.setFolder = false;
    job.formKitEnding = true;
    runPrint(job);
}

// False means that the id is none of the three handled here. True says only that the tool was
// recognised, not that its job succeeded.
bool FrmRuijiGaiyo::dispatchTool(const QString& id) {
    if (id == QStringLiteral("ID_FILE_OPTION"))
        openPrintOption();
    else if (id == QStringLiteral("ID_FILE_PREVIEW"))
        PrintGaiyo(kPrintPreview);
    else if (id == QStringLiteral("ID_FILE_PRINT"))
        PrintGaiyo(kPrintPrinter);
    else
        return false;
    return true;
}

void FrmRuijiGaiyo::closeDatabases() {
    // The screen is closing: its input-method context goes back with it.
    m_ime.ReleaseContext();
}

}  // namespace pel
