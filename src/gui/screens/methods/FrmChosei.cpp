/*
 * Runs the price reconciliation of one neighbourhood area on the area-list shell. The constructor
 * builds the body, binds the grid and connects the worksheet; Disp then settles the kind and hands
 * over the open database. loadArea either fills the worksheet, the grid and the boxes at once or,
 * for the kind by land category, lists the categories and leaves the filling to ChooseChimoku. A
 * typed unit price goes to the worksheet, whose ChangeData signal comes back to refresh single
 * cells and totals. m_chimoku names the category on view, and saveArea stores the boxes under it,
 * so it may change only after the former values are saved.
 */
#include "gui/screens/methods/FrmChosei.h"

#include "core/areas/HijunKakakuSheet.h"
#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/methods/ChoseiSheet.h"
#include "core/methods/ClsTouitsuTanka.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduWnd.h"
#include "gui/common/MemoText.h"
#include "gui/common/ReportErrors.h"
#include "gui/common/StockSentencePicker.h"
#include "gui/platform/GridExport.h"
#include "gui/platform/GridView.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/PrintJob.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

#include <limits>

namespace pel {

namespace {

constexpr qint32 kPrintPrinter = 0;
constexpr qint32 kPrintPreview = 1;

const QString kNoneChosen = QStringLiteral("印刷する近隣地域を左の一覧から選んでください。");
const QString kNoCategory =
    QStringLiteral("選んだ近隣地域には地目のある買収地がないため、印刷する内訳表がありません。");
// One text serves two cases in loadArea: the area is not found, and reading or showing it throws.
// The user sees no difference between them.
const QString kAreaGone = QStringLiteral("読み込もうとした番号は\r\n移動または削除されているため存在しません。");

// The two texts: caption, stock-sentence kind.
struct ChoseiText {
    const char* caption;
    qint32 kind;
};
// The position in this table is also the number in ImTxt_0 and ImTxt_1 and the index in m_texts.
// shownEntry and showEntry take index 0 as the reason and 1 as the remark, so the rows must keep
// this order.
constexpr ChoseiText kTexts[] = {{"調整理由", 17}, {"備考", 18}};

// A number the screen shows and the user does not type: right-aligned, as wide as the text given.
QLineEdit* shownNumber(int i, const QString& widest) {
    auto* box = new QLineEdit;
    box->setObjectName(QStringLiteral("ImNum_%1").arg(i));
    box->setReadOnly(true);
    // Without a focus policy the box is passed over by Tab and by mouse clicks, so the focus moves
    // between the boxes that can be typed into.
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(widest) + 16);
    return box;
}

// "caption [box] unit" on a row of a frame's grid.
void addNumberRow(QGridLayout* grid, int row, int col, const QString& caption, QWidget* box, const QString& unit) {
    // One call takes three grid columns, col to col + 2. A second group on the same row therefore
    // starts at col + 3, as the totals frame does with column 3.
    grid->addWidget(new QLabel(caption), row, col);
    grid->addWidget(box, row, col + 1);
    grid->addWidget(new QLabel(unit), row, col + 2);
}

}  // namespace

// The kind is not known before Disp, so the captions start as those of kChoseiJyokyo and Disp
// replaces them.
FrmChosei::FrmChosei(QWidget* parent)
    : AreaListScreen(QStringLiteral("FrmChosei"), ChoseiCaptionTitle(kChoseiJyokyo),
                     QStringLiteral("左の近隣地域一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"),
                     {{QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&R)...")},
                      {QStringLiteral("ID_FILE_PRINT"), QStringLiteral("印刷(&P)...")}},
                     parent),
      pr_obTouitsuTanka(std::make_unique<ClsTouitsuTanka>()) {
    // The list definition is a copy of the common one, cut down to a single column. Headers and
    // widths must keep the same number of entries.
    AreaListKindDef list = AreaListKind();
    list.headers = QStringList{QStringLiteral("近隣地域符号")};
    list.widths = QList<qint32>{2000};
    list.sortable = false;
    pane().setListKind(list);

    ToolBarSet& t = tools();
    const QStringList editing{QStringLiteral("ID_EDIT_COPY"), QStringLiteral("ID_EDIT_PASTE"), QStringLiteral("ID_EDIT_CUT")};
    t.setShown(editing, true);
    t.setEnabled(editing, false);
    t.setShown(QStringLiteral("ID_EDIT_RENAME"), false);
    const QString tool = QStringLiteral("ID_TOOL");
    t.setShown(tool, true);
    t.setShown(QStringList{QStringLiteral("ID_TOOL_BACKUP"), QStringLiteral("ID_TOOL_RESTOR"),
                           QStringLiteral("ID_TOOL_OPTION")},
               false);
    t.addTool(tool, QStringLiteral("ID_TOOL_EXPORTEXCEL"), QStringLiteral("Excelﾌｧｲﾙとしてｴｸｽﾎﾟｰﾄ(&E)..."));
    const QString band = QStringLiteral("印刷");
    t.addBand(band);
    // Both print tools leave the editing band before they join their own, otherwise they would
    // stand in two bands. They stay disabled where the application has no report layer.
    for (const char* id : {"ID_FILE_PRINT", "ID_FILE_PREVIEW"}) {
        t.removeFromBand(QStringLiteral("編集"), QLatin1String(id));
        t.addToBand(band, QLatin1String(id));
        t.setEnabled(QLatin1String(id), AppContext::current().hasReport());
    }

    // The body comes first because buildBody creates m_view, whose grid StartObject takes. The
    // column layout then works through m_spd, so it has to follow StartObject.
    setRightBody(buildBody());
    m_spd.StartObject(m_view->grid());
    LayOutChoseiGrid(m_spd);
    // From here on the worksheet's announcements write into the grid and the total boxes, both of
    // which exist by now. closeDatabases cuts this connection again.
    connect(pr_obTouitsuTanka.get(), &ClsTouitsuTanka::ChangeData, this, &FrmChosei::pr_obTouitsuTanka_ChangeData);
    m_ime.SetContext(this);
}

FrmChosei::~FrmChosei() = default;

QWidget* FrmChosei::buildBody() {
    m_title = makeTitlePanel(ChoseiMainTitle(kChoseiJyokyo));
    m_title->setObjectName(QStringLiteral("PanMainTitle"));
    m_guide = makeGuidePanel();

    m_cboChimoku = new QComboBox;
    m_cboChimoku->setObjectName(QStringLiteral("CboChimoku"));
    m_cboChimoku->setMinimumContentsLength(16);
    // QComboBox emits activated for a choice by the user and not for changes made in code. Filling
    // the list in loadArea or resetting it in showNoChimoku therefore starts no save and no
    // reload.
    connect(m_cboChimoku, &QComboBox::activated, this, &FrmChosei::ChooseChimoku);
    auto* chimoku = new QGroupBox(QStringLiteral("地目選択"));
    chimoku->setObjectName(QStringLiteral("PanChimoku"));
    auto* chimokuRow = new QHBoxLayout(chimoku);
    chimokuRow->addWidget(new QLabel(QStringLiteral("地目選択")));
    chimokuRow->addWidget(m_cboChimoku);
    chimokuRow->addStretch(1);
    m_panChimoku = chimoku;
    m_panChimoku->hide();

    m_view = new GridView;
    m_view->setObjectName(QStringLiteral("Spd"));

    auto* upper = new QWidget;
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(m_title);
    upperLayout->addWidget(m_guide);
    upperLayout->addWidget(m_panChimoku);
    upperLayout->addWidget(buildTotals());
    upperLayout->addWidget(m_view, 1);

    m_sptRight = new QSplitter(Qt::Vertical);
    m_sptRight->setObjectName(QStringLiteral("SptRight"));
    // Dragging the splitter stops at a pane's minimum size, so neither the grid nor the texts can
    // be pushed out of sight.
    m_sptRight->setChildrenCollapsible(false);
    m_sptRight->addWidget(upper);
    m_sptRight->addWidget(buildTexts());
    m_sptRight->setStretchFactor(0, 3);
    m_sptRight->setStretchFactor(1, 1);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PanRightBody"));
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(m_sptRight, 1);
    // The panes have their heights only once the body is on show.
    body->installEventFilter(this);
    return body;
}

QWidget* FrmChosei::buildTotals() {
    // 統一単価: what the user types, never negative (refused as the other price boxes refuse a
    // figure out of their range, naming the box); it shows the column's whole range, so that no
    // stored price is cut.
    auto* tanka = new WholeNumberBox;
    tanka->setObjectName(QStringLiteral("ImNum_0"));
    tanka->setFieldName(QStringLiteral("統一単価"));
    tanka->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    tanka->setTypedMinimum(kChoseiLeastTanka);
    tanka->setGroupSeparatorShown(true);
    tanka->setAlignment(Qt::AlignRight);
    tanka->setButtonSymbols(QAbstractSpinBox::NoButtons);
    tanka->setMinimumWidth(tanka->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999,999")) + 16);
    // A change made by the user goes straight to the worksheet, which answers through ChangeData.
    // While m_quiet is set the value comes from showEntry, which passes the price on itself.
    // Errors are caught here because an exception must not leave a Qt slot.
    connect(tanka, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_quiet)
            reportErrors([&] { pr_obTouitsuTanka->setTouitsuTanka(value); });
    });
    m_tanka = tanka;
    auto* fraTanka = new QGroupBox(QStringLiteral("統一単価"));
    fraTanka->setObjectName(QStringLiteral("FraTouitsu"));
    auto* tankaGrid = new QGridLayout(fraTanka);
    tankaGrid->addWidget(m_tanka, 0, 0);
    tankaGrid->addWidget(new QLabel(QStringLiteral("円/㎡")), 0, 1);
    tankaGrid->setRowStretch(1, 1);

    const QString price = QStringLiteral("99,999,999,999");
    const QString amount = QStringLiteral("999,999,999,999,999");
    // The boxes have to be in m_numbers before the rows below ask for them, since number(i) reads
    // position i - 1 and gives nullptr for a missing one. Boxes 1 and 2 hold prices and get the
    // narrower width; 3 to 7 hold the totals. For example number(3) is the third box appended, at
    // position 2.
    for (int i = 1; i <= 7; ++i)
        m_numbers << shownNumber(i, i <= 2 ? price : amount);

    auto* fraSanko = new QGroupBox(QStringLiteral("参考"));
    fraSanko->setObjectName(QStringLiteral("FraSanko"));
    auto* sanko = new QGridLayout(fraSanko);
    addNumberRow(sanko, 0, 0, QStringLiteral("評価格"), number(1), QStringLiteral("円/㎡"));
    addNumberRow(sanko, 1, 0, QStringLiteral("比準価格"), number(2), QStringLiteral("円/㎡"));

    auto* fraGokei = new QGroupBox(QStringLiteral("合計"));
    fraGokei->setObjectName(QStringLiteral("FraGokei"));
    auto* gokei = new QGridLayout(fraGokei);
    addNumberRow(gokei, 0, 0, QStringLiteral("買収地積合計"), number(int(ChoseiTotal::Chiseki)), QStringLiteral("㎡"));
    addNumberRow(gokei, 1, 0, QStringLiteral("調整前総額(Ａ)"), number(int(ChoseiTotal::MaeKakaku)), QStringLiteral("円"));
    addNumberRow(gokei, 1, 3, QStringLiteral("平均"), number(int(ChoseiTotal::AveTanka)), QStringLiteral("円"));
    addNumberRow(gokei, 2, 0, QStringLiteral("調整後総額(Ｂ)"), number(int(ChoseiTotal::AtoKakaku)), QStringLiteral("円"));
    addNumberRow(gokei, 2, 3, QStringLiteral("(Ｂ／Ａ)"), number(int(ChoseiTotal::Wariai)), QStringLiteral("％"));
    // Column 2 holds the units of the left group. Its minimum width keeps them apart from the
    // captions of the second group, which start in column 3.
    gokei->setColumnMinimumWidth(2, 24);

    auto* totals = new QWidget;
    totals->setObjectName(QStringLiteral("PanGokei"));
    auto* row = new QHBoxLayout(totals);
    row->setContentsMargins(0, 0, 0, 0);
    // The uniform price above the reference prices, so that the totals keep the width their
    // figures and units need on a screen of 1024 dots.
    auto* left = new QVBoxLayout;
    left->addWidget(fraTanka);
    left->addWidget(fraSanko);
    row->addLayout(left);
    row->addWidget(fraGokei);
    row->addStretch(1);
    // The frame is registered, not the box: disabling a parent widget disables its children too.
    // The reference and total frames are left out, as nothing is typed there.
    m_entries << fraTanka;
    return totals;
}

QWidget* FrmChosei::buildTexts() {
    auto* frame = new QGroupBox(QStringLiteral("調整理由・備考"));
    frame->setObjectName(QStringLiteral("FraJiten"));
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < int(std::size(kTexts)); ++i) {
        const ChoseiText& def = kTexts[i];
        auto* box = new QPlainTextEdit;
        box->setObjectName(QStringLiteral("ImTxt_%1").arg(i));
        box->setTabChangesFocus(true);
        // The minimum height is counted in lines of the box's own font, three for the reason and
        // two for the remark, plus 12 pixels for the frame and margins.
        box->setMinimumHeight(japaneseLineHeight(box->font()) * (i == 0 ? 3 : 2) + 12);
        // The case path is handed over as a function, because no case is open yet when the
        // constructor builds these buttons.
        QVBoxLayout* buttons = StockSentenceButtons(this, i, box, def.kind, [this] { return casePath(); });
        grid->addWidget(new QLabel(QString::fromUtf8(def.caption)), i, 0, Qt::AlignTop);
        grid->addWidget(box, i, 1);
        grid->addLayout(buttons, i, 2);
        // The reason is the long text; the remark is short.
        grid->setRowStretch(i, i == 0 ? 2 : 1);
        m_texts << box;
    }
    grid->setColumnStretch(1, 1);
    // The remark's column stores 255 characters: a longer text is refused as it is typed.
    limitToColumn(m_texts[1], ClsTOMJyokyo(), "F_CHOSEI_BIKOU", QString::fromUtf8(kTexts[1].caption));
    m_entries << frame;
    return frame;
}

QVariant FrmChosei::Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) {
    // The kind is set before the base class opens the case, since loadArea and saveArea choose
    // their way by it.
    m_kind = ChoseiKbnOf(vArgs);
    m_title->setText(ChoseiMainTitle(m_kind));
    m_panChimoku->setHidden(m_kind != kChoseiChimoku);
    // The base class may close the screen when the case cannot be opened, and that can delete this
    // object. The QPointer turns null then, so no member is touched after the call unless the
    // screen still lives.
    const QPointer<FrmChosei> self(this);
    AreaListScreen::Disp(obFrm, szPath, vArgs);
    if (self && database()) {
        setWindowTitle(ChoseiCaptionTitle(m_kind) + QStringLiteral(":【") + szPath + QStringLiteral("】"));
        // The worksheet gets its database here, once the base class has opened it. An area cannot
        // be calculated before this.
        pr_obTouitsuTanka->setDBObj(database());
    }
    return QVariant();
}

void FrmChosei::pr_obTouitsuTanka_ChangeData(qint32 lnIndex, const QString& szFieldName) {
    // What cannot be shown is passed over: the next recomputation shows it again.
    try {
        // The field name decides where the value goes: the name of a total leads to its box and
        // lnIndex is not used; any other name is taken as a price in the grid row that lnIndex
        // stands for. The worksheet is asked for the value again, as the signal carries only the
        // name.
        if (const std::optional<ChoseiTotal> total = ChoseiTotalOf(szFieldName))
            number(int(*total))->setText(ChoseiTotalText(*total, ChoseiTotalValue(*pr_obTouitsuTanka, *total)));
        else
            ShowChoseiPrice(m_spd, *pr_obTouitsuTanka, lnIndex, szFieldName);
    } catch (...) {
    }
}

ChoseiEntry FrmChosei::shownEntry() const {
    // The braces fill ChoseiEntry by position: unit price, reason, remark. A change in the order
    // of its members has to be followed here.
    return {m_tanka->value(), memoText(m_texts[0]), memoText(m_texts[1])};
}

void FrmChosei::showEntry(const ChoseiEntry& entry) {
    {
        m_quiet = true;
        // The guard lowers the flag even if one of the setters throws. A flag left up would cut
        // the price box off from the worksheet for good.
        const auto loud = qScopeGuard([this] { m_quiet = false; });
        m_tanka->setValue(entry.tanka);
        setMemoText(m_texts[0], entry.riyu);
        setMemoText(m_texts[1], entry.bikou);
    }
    // The price is passed on explicitly because a spin box sends no valueChanged when it is given
    // the value it already holds. If one area with 50000 is followed by another with 50000, the
    // new parcels would otherwise stay uncalculated.
    pr_obTouitsuTanka->setTouitsuTanka(entry.tanka);
}

void FrmChosei::setEntriesEnabled(bool bEnabled) {
    for (QWidget* entry : std::as_const(m_entries))
        entry->setEnabled(bEnabled);
}

void FrmChosei::showNoChimoku() {
    // The name is cleared first. From then on saveArea has nothing to write, so the zero values
    // shown below cannot be stored under the former category.
    m_chimoku.clear();
    m_cboChimoku->setCurrentIndex(-1);
    m_spd.Spd().setMaxRows(0);
    pr_obTouitsuTanka->Clear();
    // Without parcels every total is 0.
    showEntry(ChoseiEntry{});
    setEntriesEnabled(false);
}

// Works in two stages. The first reads into local variables and changes nothing on view, so a
// failure there leaves the former area as it was. The second rebuilds the screen, and a failure
// there can no longer keep the former area. The result tells the base class whether the area is
// now shown.
bool FrmChosei::loadArea(qint32 code) {
    statusBarMessage(QStringLiteral("読み込み中です・・・"));
    GridModel& grid = m_spd.Spd();
    // The guard covers every return below, so the grid draws again and the status text is removed
    // after success and failure alike.
    const auto redraw = qScopeGuard([&grid] {
        grid.setRedraw(true);
        statusBarClear();
    });
    ClsTOMJyokyo area;
    QStringList categories;
    // What is read before anything is shown: when it fails, the area open so far stays open.
    bool found = false;
    try {
        found = ReadHijunKakakuArea(*database(), code, area);
        if (found && m_kind == kChoseiChimoku)
            categories = ChoseiChimokuList(*database(), code);
    } catch (const std::exception&) {
        // A read error counts as an area that is not there, which leads to the same message and
        // the same return.
        found = false;
    }
    if (!found) {
        MsgBox(kAreaGone, vbExclamation);
        return false;
    }
    try {
        grid.setRedraw(false);
        grid.setMaxRows(0);
        m_guide->setText(HijunKakakuGuide(area));
        number(1)->setText(ChoseiPriceText(NzVal(area.COLDATA(QStringLiteral("F_HYOKA_KAKAKU")))));
        number(2)->setText(ChoseiPriceText(NzVal(area.COLDATA(QStringLiteral("F_HIJUN_KAKAKU")))));
        // QComboBox makes the first item current when items are added to an empty list.
        // showNoChimoku sets the index back to -1, so that no category looks chosen while the grid
        // is empty.
        if (m_kind == kChoseiChimoku) {
            m_cboChimoku->clear();
            m_cboChimoku->addItems(categories);
            showNoChimoku();
        } else {
            // The order matters: SetData gives the worksheet its parcels, FillChoseiGrid makes
            // their rows, and showEntry sets the unit price, whose announcements write into those
            // rows.
            pr_obTouitsuTanka->SetData(area, QString());
            FillChoseiGrid(m_spd, *pr_obTouitsuTanka);
            showEntry(ChoseiEntryOf(area));
            setEntriesEnabled(true);
        }
        return true;
    } catch (const std::exception&) {
        // Half shown: no area stays open, so that nothing of it is saved over any area.
        showNoArea();
        MsgBox(kAreaGone, vbExclamation);
        return false;
    }
}

void FrmChosei::ChooseChimoku(int index) {
    reportErrors([&] {
        const QString chosen = index >= 0 ? m_cboChimoku->itemText(index) : QString();
        // What the list shows goes back to the category shown when the choice is not taken.
        const auto keepShown = qScopeGuard([this] { selectText(m_cboChimoku, m_chimoku); });
        // An index of -1 only forgets the category; the guard above then empties the choice in the
        // list. Nothing is saved or loaded on this way.
        if (index < 0) {
            m_chimoku.clear();
            return;
        }
        // The save runs while m_chimoku still holds the former category. Going from A to B, the
        // boxes are stored under A, and only then is B read. If the save is refused, the guard
        // puts the list back on A.
        if (openKey().isEmpty() || !saveOpenArea())
            return;
        ClsTOMJyokyo area;
        if (!ReadHijunKakakuArea(*database(), openCode(), area))
            return;
        // The stored values are read before the worksheet or grid is touched, so an error here
        // leaves the former category complete on view.
        const ChoseiEntry entry = ReadChoseiChimokuEntry(*database(), openCode(), chosen);
        GridModel& grid = m_spd.Spd();
        try {
            grid.setRedraw(false);
            // This guard lives inside the try block and is therefore undone before the catch block
            // runs. The grid already draws again when showNoChimoku empties it.
            const auto redraw = qScopeGuard([&grid] { grid.setRedraw(true); });
            pr_obTouitsuTanka->SetData(area, chosen);
            FillChoseiGrid(m_spd, *pr_obTouitsuTanka);
            showEntry(entry);
        } catch (...) {
            // Half shown: no category stays shown, so that nothing is saved under either.
            showNoChimoku();
            // The error goes on to reportErrors after the screen is put in order. The outer guard
            // then finds m_chimoku empty and leaves the list without a choice.
            throw;
        }
        // Set last, once everything of the new category is on view. The outer guard selects
        // whatever m_chimoku holds, so from this line on the list stays at the new choice, and
        // later saves go under it.
        m_chimoku = chosen;
        setEntriesEnabled(true);
    });
}

// With no category chosen there is nothing to store, and true lets the caller go on. A failed save
// is not told by the result: the exception from SaveChoseiEntry passes through to the caller.
bool FrmChosei::saveArea() {
    if (m_kind == kChoseiChimoku && m_chimoku.isEmpty())
        return true;
    const BusyPointer busy;
    // A price typed but not yet committed counts as entered.
    m_tanka->interpretText();
    SaveChoseiEntry(*database(), m_kind, openCode(), m_chimoku, shownEntry());
    return true;
}

void FrmChosei::PrintChosei(qint32 ePrintMode) {
    // The codes are copied now and captured by value below, so the job prints the areas that were
    // selected when the user asked for it, whatever happens to the selection later.
    const QList<qint32> codes = pane().selectedCodes();
    if (codes.isEmpty()) {
        MsgBox(kNoneChosen, vbExclamation);
        return;
    }
    PrintJob job;
    job.ePrintMode = ePrintMode;
    job.szStem = ChoseiCaptionTitle(m_kind);
    job.setFolder = false;
    job.createJitenShusei = true;
    job.formKitEnding = true;
    // Read after the save, so that the pages show what the screen has just stored.
    job.addPagesOrStop = [this, codes, ePrintMode](CoRpt&) {
        // The result is a count of what was printed. Zero shows the box, and the false returned
        // stops the job.
        if (PrintChoseiAreas(database(), codes, m_kind, ePrintMode) > 0)
            return true;
        // Only the classified kind can have nothing to print: areas without a categorised parcel.
        MsgBox(kNoCategory, vbExclamation);
        return false;
    };
    runPrint(job);
}

void FrmChosei::ExportExcel() {
    if (openKey().isEmpty()) {
        MsgBox(QStringLiteral("近隣地域の符号を開いて『土地価格調整内訳表』の内容を表示してください。"), vbExclamation);
        return;
    }
    // The prices of the unit price being typed are the ones handed on; one refused hands on nothing.
    if (!takeTypedEntry(this))
        return;
    // The grid is read after takeTypedEntry, because committing the typed price recalculates the
    // cells that are exported.
    const GridModel& grid = m_spd.Spd();
    ExportGridToWorkbook(grid, grid.MaxCols(), grid.MaxRows(), ChoseiFittedColumns());
}

// The result tells whether the tool belongs to this screen; false leaves any other id to the
// caller.
bool FrmChosei::dispatchTool(const QString& id) {
    if (id == QStringLiteral("ID_FILE_PREVIEW"))
        PrintChosei(kPrintPreview);
    else if (id == QStringLiteral("ID_FILE_PRINT"))
        PrintChosei(kPrintPrinter);
    else if (id == QStringLiteral("ID_TOOL_EXPORTEXCEL"))
        ExportExcel();
    else
        return false;
    return true;
}

bool FrmChosei::eventFilter(QObject* watched, QEvent* event) {
    // The pane height is restored at the first Show alone. The flag is raised before the work, so
    // a later Show keeps the height the user has set since. Activating the layout at once gives
    // the splitter its real size, which the restored height needs.
    if (event->type() == QEvent::Show && watched == rightBody() && !m_paneRestored) {
        m_paneRestored = true;
        rightBody()->layout()->activate();
        RestorePaneHeight(this, m_sptRight, kPaneSplitter, 1);
    }
    return AreaListScreen::eventFilter(watched, event);
}

void FrmChosei::closeDatabases() {
    m_ime.ReleaseContext();
    // The height is stored only if it was restored before. A splitter that was not yet shown has
    // no meaningful height and would overwrite the one kept from an earlier session.
    if (m_paneRestored)
        SavePaneHeight(this, m_sptRight, kPaneSplitter, 1);
    // The connection is cut before the worksheet is cleared, so nothing it announces on the way
    // reaches the grid or the boxes. The database pointer is dropped next, and the grid binding is
    // released last.
    pr_obTouitsuTanka->disconnect(this);
    pr_obTouitsuTanka->Clear();
    pr_obTouitsuTanka->setDBObj(nullptr);
    m_spd.EndObject();
}

}  // namespace pel
