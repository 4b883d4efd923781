/*
 * Shows and edits one comparable of a case: its record in a scrolling form above, its factor grid
 * below. The form is built from the table HikakuCardFields, and the widgets are found again by
 * name in m_fields, so loading, saving and change handling all walk the same table. m_card does
 * the reading and writing, and its pane works the grid. Disp must open the card first; it then
 * sets up the kind and loads. Edits pass through fieldChanged into the grid, except while
 * m_loading is set. Closing runs unloadSteps, which offers to save and brings the caller back.
 */
#include "gui/screens/areas/FrmHikaku_09.h"

#include "core/areas/AreaList.h"
#include "core/areas/ComposeSetumen.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ComparableRecord.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/FormFields.h"
#include "gui/common/FrmSpreadCursor.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduTBLGui.h"
#include "gui/common/MemoText.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/platform/TypedEntry.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace pel {

namespace {

// Also the key under which the grid's Enter direction is looked up in Disp and chosen in
// SetCursorOption, so both must use the same name.
const QString kFormName = QStringLiteral("FrmHikaku_09");
constexpr int kCodeHoui = 7;     // Code.Ini "方位"
constexpr int kCodeSyurui = 10;  // Code.Ini "道路の種類"
constexpr int kMaxText = 250;    // the comparables' text columns
// What a focused field keeps clear of the visible area's right and bottom edges: 340 twips.
constexpr int kScrollMargin = 23;

// For literals with Japanese text: they are UTF-8, and QLatin1String would turn each byte into a
// character of its own.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The result must be kept in a named variable. The pointer goes back when the guard is destroyed,
// also on an exception, and a discarded result would restore it at once.
auto busyPointer() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
}

// Names come before decimals: the area and the date parts have formats of their own, whatever
// their decimals. Other fields without decimals are grouped, 1234 showing as 1,234, and the rest
// show two places. The area's format here is only the starting one, as chisekiCheckChanged
// replaces it.
QString numberFormat(const HikakuCardFieldDef& def) {
    if (QLatin1String(def.name) == QLatin1String("ImNumChiseki"))
        return QStringLiteral("###,###,###");
    if (QLatin1String(def.name) == QLatin1String("ImNumYY") || QLatin1String(def.name) == QLatin1String("ImNumMM") ||
        QLatin1String(def.name) == QLatin1String("ImNumDD"))
        return QStringLiteral("#0");
    return def.decimals == 0 ? QStringLiteral("#,##0") : QStringLiteral("##0.00");
}

// The card's prices (円/㎡, 建物価格, 固定資産評価格, 相続税路線価) are never negative.
bool isPrice(const HikakuCardFieldDef& def) {
    for (const char* name : {"ImNumKoukiKakaku", "ImNumJireiKakaku", "ImNumKakakuTate", "ImNumJireiKotei",
                             "ImNumJireiSouro", "ImNumKoukiKotei", "ImNumKoukiSouro"})
        if (qstrcmp(def.name, name) == 0)
            return true;
    return false;
}

// A field as its message names it: the caption without the spacing and the unit.
QString fieldCaption(const HikakuCardFieldDef& def) {
    QString caption = QString::fromUtf8(def.caption);
    caption.remove(QChar(0x3000)).remove(QLatin1Char(' ')).remove(QLatin1Char(':')).remove(QChar(0xFF1A));
    if (const qsizetype unit = caption.indexOf(QLatin1Char('(')); unit > 0)
        caption.truncate(unit);
    // The date boxes are captioned by their unit alone, so a message would read just "年"; the
    // prefix makes it "価格時点の年".
    if (qstrcmp(def.name, "ImNumYY") == 0 || qstrcmp(def.name, "ImNumMM") == 0 || qstrcmp(def.name, "ImNumDD") == 0)
        caption.prepend(QStringLiteral("価格時点の"));
    return caption;
}

// The field table's widgets hold their values alike: a text, a memo, a number, a list by its
// selected entry or shown text, a tick.
QVariant fieldValue(const HikakuCardFieldDef& def, const QWidget* w) {
    // The casts are unchecked and rely on makeField having built the widget class that belongs to
    // the kind. A new kind needs its branch in makeField, here and in setFieldValue.
    switch (def.kind) {
    case HikakuFieldKind::Text: return static_cast<const QLineEdit*>(w)->text();
    case HikakuFieldKind::Memo: return memoText(static_cast<const QPlainTextEdit*>(w));
    case HikakuFieldKind::Number: return static_cast<const QDoubleSpinBox*>(w)->value();
    case HikakuFieldKind::Pick:
    case HikakuFieldKind::Edit: return shownText(static_cast<const QComboBox*>(w));
    case HikakuFieldKind::Tick: return static_cast<const QCheckBox*>(w)->isChecked() ? 1 : 0;
    }
    return QVariant();
}

// The reverse of fieldValue. Setting a text, number or tick fires the same signals as typing does,
// so a caller that loads values has to set m_loading first; setting a list does not fire
// activated.
void setFieldValue(const HikakuCardFieldDef& def, QWidget* w, const QVariant& v) {
    switch (def.kind) {
    case HikakuFieldKind::Text: static_cast<QLineEdit*>(w)->setText(v.toString()); break;
    case HikakuFieldKind::Memo: setMemoText(static_cast<QPlainTextEdit*>(w), v.toString()); break;
    case HikakuFieldKind::Number: static_cast<QDoubleSpinBox*>(w)->setValue(v.toDouble()); break;
    case HikakuFieldKind::Pick: selectText(static_cast<QComboBox*>(w), v.toString()); break;
    case HikakuFieldKind::Edit: {
        // A text the user typed himself, not one of the list's, is shown as it is stored.
        auto* box = static_cast<QComboBox*>(w);
        selectText(box, v.toString());
        if (box->currentIndex() < 0)
            box->setEditText(v.toString());
        break;
    }
    // Only a stored 1 ticks the box; 0, an empty value and any other number clear it.
    case HikakuFieldKind::Tick: static_cast<QCheckBox*>(w)->setChecked(v.toInt() == 1); break;
    }
}

}  // namespace

// Makes the frame widgets in the initialiser list, then the fields and both panes around them. The
// grid view is built on the model inside m_card, so m_card has to exist before it. Nothing is read
// here: the kind and the databases are known only from Disp on.
FrmHikaku_09::FrmHikaku_09(QWidget* parent)
    : QWidget(parent),
      m_tools(new ToolBarSet(this)),
      m_spt(new QSplitter(Qt::Vertical)),
      m_panMainTitle(named(titleBar(" [事例地の登録]"), "PanMainTitle")),
      m_panGuide(named(new QLabel, "PanGuide")),
      m_jitenCaption(named(caption("価格時点"), "LblJiten")),
      m_fraJijyo(named(new QGroupBox(u("３号 事情補正")), "FraJijyo")),
      m_scroll(named(new QScrollArea, "PanScroll")),
      m_bikoList(named(new QComboBox, "CboBiko")),
      m_cmdKijun(named(new QPushButton(u("[6号]の個別格差認定基準表")), "CmdKijun")),
      m_spdView(new GridView(m_card.pane().grid())) {
    setObjectName(kFormName);
    setWindowTitle(m_panMainTitle->text() + u(" [事例地の登録]"));
    m_ime.SetContext(this);
    buildToolBar();
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmHikaku_09::onToolClick);

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_tools->widget());
    m_spt->setObjectName(QStringLiteral("Spt"));
    m_spt->addWidget(buildUpperPane());
    m_spt->addWidget(buildLowerPane());
    m_spt->setStretchFactor(1, 1);
    body->addWidget(m_spt, 1);

    // Needs the fields that buildUpperPane has put into m_fields.
    fillLists();
    DisableImNumSpin(this);

    // A field taking the focus is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The signal reports focus changes of the whole application, so widgets outside this
        // card's form have to be passed over.
        if (now && m_scroll->widget() && m_scroll->widget()->isAncestorOf(now))
            m_scroll->ensureWidgetVisible(now, kScrollMargin, kScrollMargin);
    });

    // The card and its pane report progress through these callbacks; an empty text means that the
    // message is over.
    m_card.setStatusBar([](const QString& text) {
        if (text.isEmpty())
            statusBarClear();
        else
            statusBarMessage(text);
    });
    m_card.pane().setStatusBar([](const QString& text) {
        if (text.isEmpty())
            statusBarClear();
        else
            statusBarMessage(text);
    });

    // The grid's events go to the pane.
    GridModel& grid = m_card.pane().grid();
    // Exceptions must not leave a slot and run into Qt's event loop, so they are shown here. The
    // inner lambdas may capture by reference because the action runs before guarded returns.
    const auto guarded = [](auto action) {
        try {
            action();
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
    };
    connect(&grid, &GridModel::Change, this,
            [this, guarded](int col, int row) { guarded([&] { m_card.pane().Spd_CellChanged(col, row); }); });
    connect(&grid, &GridModel::ButtonClicked, this, [this, guarded](int col, int row, int) {
        guarded([&] { m_card.pane().Spd_ButtonClicked(col, row); });
    });
    // The pane answers with the input mode for the cell being entered, so the IME is switched as
    // the user moves through the grid.
    connect(&grid, &GridModel::LeaveCell, this, [this](int, int row, int newCol, int newRow, bool&) {
        try {
            m_ime.SetIMEMode(m_card.pane().Spd_LeaveCell(row, newCol, newRow));
        } catch (const std::exception&) {
        }
    });
    // The menu opens only on cells for which the pane offers it. The position arrives relative to
    // the view and has to be mapped to the screen for the popup.
    connect(&grid, &GridModel::RightClick, this, [this](int, int col, int row, int x, int y) {
        try {
            if (m_card.pane().RankMenuAt(col, row))
                m_tools->popup(QStringLiteral("ID_VIEW"), m_spdView->mapToGlobal(QPoint(x, y)));
        } catch (const std::exception&) {
        }
    });
    // The IME is off when the grid takes the focus; from then on LeaveCell sets it for each cell
    // entered.
    connect(&grid, &GridModel::GotFocus, this, [this] { m_ime.SetIMEMode(false); });
}

FrmHikaku_09::~FrmHikaku_09() = default;

// ---- Building -----------------------------------------------------------------------------------

void FrmHikaku_09::buildToolBar() {
    // The shared screen tools come first, then the card's own changes to them. Tools that open
    // another form are enabled by whether that form is registered, so a click cannot ask for one
    // that does not exist.
    ToolBarSet& t = *m_tools;
    readyWorkingScreenTools(t);
    t.setCaption(QStringLiteral("ID_EDIT_RENAME"), u("番号の変更(&M)"));
    t.defineTool(QStringLiteral("ID_FILE_PREVIEW"), u("印刷ﾌﾟﾚﾋﾞｭｰ(&R)..."));
    t.defineTool(QStringLiteral("ID_FILE_PRINT"), u("印刷(&P)..."));
    t.addTool(QStringLiteral("ID_VIEW"), QStringLiteral("ID_VIEW_HIJUN"), u("比準表表示"));
    t.addTool(QStringLiteral("ID_VIEW"), QStringLiteral("ID_VIEW_KIJUN"), u("基準表表示"));
    // This id contains Japanese characters and must go through u() wherever it is named;
    // onToolClick compares it the same way.
    t.addTool(QStringLiteral("ID_TOOL"), u("ID_基準表"), u("[６号]の個別格差認定基準表"));
    // The edit menu is not shown: the card's own tools stand on a band of their own.
    t.addBand(u("事例"));
    for (const char* id : {"ID_EDIT_RENAME", "ID_基準表", "ID_VIEW_HIJUN", "ID_VIEW_KIJUN"})
        t.addToBand(u("事例"), u(id));

    t.setShown(QStringList{QStringLiteral("ID_FILE"), QStringLiteral("ID_VIEW"), QStringLiteral("ID_TOOL"),
                           QStringLiteral("ID_TOOL_OPTION")},
               true);
    t.setShown(QStringList{QStringLiteral("ID_DATA"), QStringLiteral("ID_EDIT"), QStringLiteral("ID_HELP"),
                           QStringLiteral("ID_WINDOW"), QStringLiteral("ID_FILE_EXIT"), QStringLiteral("ID_TOOL_BACKUP"),
                           QStringLiteral("ID_TOOL_RESTOR")},
               false);
    t.setEnabled(QStringList{QStringLiteral("ID_FILE_HOME"), QStringLiteral("ID_FILE_SAVE"),
                             QStringLiteral("ID_EDIT_CUT")},
                 true);
    t.setEnabled(QStringList{QStringLiteral("ID_FILE_COMPACT"), QStringLiteral("ID_FILE_PREVIEW"),
                             QStringLiteral("ID_FILE_PRINT"), QStringLiteral("ID_EDIT_COPY"),
                             QStringLiteral("ID_EDIT_PASTE")},
                 false);
    // Forms of the program that are not part of it yet leave their tools disabled.
    t.setEnabled(QStringLiteral("ID_EDIT_RENAME"), isFormRegistered(QStringLiteral("FrmHikakuNumber")));
    // One flag serves both tools, as both open FrmHijun and differ only in the argument of
    // viewHijun.
    const bool hijun = isFormRegistered(QStringLiteral("FrmHijun"));
    t.setEnabled(QStringList{QStringLiteral("ID_VIEW_HIJUN"), QStringLiteral("ID_VIEW_KIJUN")}, hijun);
    t.setEnabled(u("ID_基準表"), isFormRegistered(QStringLiteral("FrmKijun_Nintei")));
}

// Builds the widget for one table entry and enters it in m_fields under its name. It has no parent
// yet; buildUpperPane places it afterwards. The kind decides the widget class, and fieldValue and
// setFieldValue depend on that pairing.
QWidget* FrmHikaku_09::makeField(const HikakuCardFieldDef& def) {
    QWidget* w = nullptr;
    switch (def.kind) {
    case HikakuFieldKind::Text: {
        auto* box = new QLineEdit;
        limitTextLength(box, kMaxText, fieldCaption(def));
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * 16);
        w = box;
        break;
    }
    case HikakuFieldKind::Memo: {
        auto* box = memo(def.name, QLatin1String(def.name) == QLatin1String("ImTxtSetumenDouro") ? 4 : 2);
        // The length limit comes from the column of a kind 3 record whatever kind is opened later,
        // because the fields are built before Disp hands over the kind.
        limitToColumn(box, *NewHikakuRecord(3), def.column, fieldCaption(def));
        w = box;
        break;
    }
    case HikakuFieldKind::Number: {
        // The box is given the largest amount it may hold and its format; only prices get a lower
        // bound of 0 on top.
        auto* box = new NumberBox(formatted(numberFormat(def)), def.decimals, 999999999.99);
        box->setFieldName(fieldCaption(def));
        if (isPrice(def))
            box->setMinimum(0);
        // The road width is displayed through SetumenFukuinText in place of the plain number
        // format.
        if (QLatin1String(def.name) == QLatin1String("ImNumFukuin"))
            box->setShow(SetumenFukuinText);
        const bool small = QLatin1String(def.name).startsWith(QLatin1String("ImNumYY")) ||
                           QLatin1String(def.name) == QLatin1String("ImNumMM") ||
                           QLatin1String(def.name) == QLatin1String("ImNumDD") ||
                           QLatin1String(def.name) == QLatin1String("ImNumFukuin") ||
                           QLatin1String(def.name) == QLatin1String("ImNumJijyoHosei");
        // The width is measured from a sample number in the box's own font, so it follows the font
        // size; 14 pixels are added around the text.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(small ? QStringLiteral("0000.00") : QStringLiteral("000,000,000.00")) + 14);
        w = box;
        break;
    }
    case HikakuFieldKind::Pick:
    case HikakuFieldKind::Edit: {
        auto* box = new QComboBox;
        box->setEditable(def.kind == HikakuFieldKind::Edit);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(u("宅地見込地（雑種地）")) + 30);
        w = box;
        break;
    }
    case HikakuFieldKind::Tick: w = new QCheckBox(u(def.caption)); break;
    }
    w->setObjectName(QLatin1String(def.name));
    // The name is the key for all later access, so a field renamed in the table has to be renamed
    // in every lookup by literal name as well.
    m_fields.insert(QLatin1String(def.name), w);
    return w;
}

QWidget* FrmHikaku_09::buildUpperPane() {
    // All fields are made before any is placed, since the rows below pick them by name and not in
    // table order.
    for (const HikakuCardFieldDef& def : HikakuCardFields())
        makeField(def);
    // A name that is not in the table gives a null pointer, so the names used below must match the
    // table exactly.
    const auto f = [this](const char* name) { return m_fields.value(QLatin1String(name)); };

    auto* pane = named(new QWidget, "PanUpper");
    auto* outer = new QVBoxLayout(pane);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_panMainTitle);
    m_panGuide->setMargin(3);
    QFont bold = m_panGuide->font();
    bold.setBold(true);
    m_panGuide->setFont(bold);
    outer->addWidget(m_panGuide);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSizeConstraint(QLayout::SetMinimumSize);
    auto* frame = named(new QGroupBox(u("事例地の登録")), "FraJirei");
    auto* grid = new QGridLayout(frame);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Puts the label in column 0 and the fields side by side in column 1, then moves to the next
    // row. Memos take the spare width. Rows whose text should fill the line pass false, as a
    // trailing stretch would compete for that width.
    const auto line = [&](QWidget* label, std::initializer_list<QWidget*> fields, bool stretch = true) {
        grid->addWidget(label, row, 0, Qt::AlignTop);
        auto* cell = new QHBoxLayout;
        for (QWidget* w : fields)
            cell->addWidget(w, qobject_cast<QPlainTextEdit*>(w) ? 1 : 0);
        if (stretch)
            cell->addStretch();
        grid->addLayout(cell, row++, 1);
    };
    line(caption("所　　在　　地"), {f("ImTxtShozai")}, false);
    // Both price boxes share this row; setUpKind leaves one of them visible.
    line(caption("価　格 (円/㎡)"), {f("ImNumKoukiKakaku"), f("ImNumJireiKakaku")});
    line(m_jitenCaption, {f("CboEra"), f("ImNumYY"), caption("年"), f("ImNumMM"), caption("月"), f("ImNumDD"), caption("日")});
    line(caption("土地の種類"), {f("CboTochiSyurui"), caption("　地　　目　公簿"), f("CboKouboChimoku"), caption("現況"),
                                 f("CboGenkyouChimoku")});
    line(caption("形　　　状"), {f("CboKeijyou"), caption("　地　積 (㎡)"), f("ImNumChiseki"), f("ChkChiseki")});

    // The frontage road: its text above the parts it is composed from.
    line(caption("接面道路"), {f("ImTxtSetumenDouro")}, false);
    line(new QLabel, {caption("方位："), f("CboHoui"), caption("　幅員："), f("ImNumFukuin"), caption("m"), f("ChkYaku")});
    line(new QLabel, {caption("道路種類："), f("CboSyurui"), caption("　その他："), f("ImTxtEtc")});
    // This list is a helper and no table field: it is neither loaded nor saved, and only
    // bikoChosen carries its text into the remarks. The empty first entry stands for no choice.
    m_bikoList->addItems({QString(), u("民間取引"), u("公共団体")});
    line(caption("備　　考"), {f("ImTxtBiko"), m_bikoList}, false);
    column->addWidget(frame);

    auto* jijyo = new QHBoxLayout(m_fraJijyo);
    jijyo->addWidget(caption("事情の内容"));
    jijyo->addWidget(f("CboJijyoNaiyo"));
    jijyo->addWidget(caption("その他の時"));
    jijyo->addWidget(f("ImTxtJijyoEtc"), 1);
    jijyo->addWidget(caption("　100 /"));
    jijyo->addWidget(f("ImNumJijyoHosei"));
    column->addWidget(m_fraJijyo);

    // Kept with the comparable though not shown.
    auto* hidden = named(new QWidget, "PanHidden");
    auto* h = new QGridLayout(hidden);
    int r = 0;
    // These entries need widgets like the visible ones, because showValues and values go through
    // the whole table and cast what they find. That way their loaded contents are handed back on
    // saving.
    for (const char* name : {"CboKen", "CboShi", "ImTxtJyukyoHyoji", "ImTxtShoyuMae", "ImTxtShoyuAto", "CboHouhou",
                             "ImTxtHouhouEtc", "CboJireiRuikei", "ImTxtMokuteki", "ImNumKakakuTate", "ChkTate",
                             "ImNumTateHosei", "ImNumJireiKotei", "ImNumJireiSouro", "CboKoukiRuikei",
                             "ImNumKoukiKotei", "ImNumKoukiSouro", "CboChiiki"}) {
        // The lookup result is used without a test, so each name listed here has to be in the
        // table.
        h->addWidget(new QLabel(u(HikakuCardFieldNamed(QLatin1String(name))->caption)), r, 0);
        h->addWidget(f(name), r++, 1);
    }
    hidden->hide();
    column->addWidget(hidden);
    column->addStretch();

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll, 1);

    // The handlers refer to the table's own entries, so the table must outlive the card. Memos are
    // not connected and so never reach fieldChanged; their text is read when values is called.
    for (const HikakuCardFieldDef& def : HikakuCardFields()) {
        QWidget* w = f(def.name);
        // activated fires only when the user picks an entry, unlike the signals of the other
        // widgets, so filling or setting a list from code does not reach fieldChanged.
        if (auto* box = qobject_cast<QComboBox*>(w))
            connect(box, &QComboBox::activated, this, [this, &def] { fieldChanged(def); });
        else if (auto* number = qobject_cast<QDoubleSpinBox*>(w))
            connect(number, &QDoubleSpinBox::valueChanged, this, [this, &def] { fieldChanged(def); });
        else if (auto* text = qobject_cast<QLineEdit*>(w))
            connect(text, &QLineEdit::textChanged, this, [this, &def] { fieldChanged(def); });
        else if (auto* tick = qobject_cast<QCheckBox*>(w))
            connect(tick, &QCheckBox::toggled, this, [this, &def] { fieldChanged(def); });
    }
    connect(m_bikoList, &QComboBox::activated, this, &FrmHikaku_09::bikoChosen);
    return pane;
}

QWidget* FrmHikaku_09::buildLowerPane() {
    auto* pane = named(new QWidget, "PanLower");
    auto* lower = new QVBoxLayout(pane);
    lower->setContentsMargins(3, 3, 3, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdKijun);
    buttons->addStretch();
    lower->addLayout(buttons);
    m_spdView->setObjectName(QStringLiteral("Spd"));
    lower->addWidget(m_spdView, 1);
    // The same condition as for the tool ID_基準表, which opens the same form.
    m_cmdKijun->setEnabled(isFormRegistered(QStringLiteral("FrmKijun_Nintei")));
    connect(m_cmdKijun, &QPushButton::clicked, this, &FrmHikaku_09::openKijunNintei);
    return pane;
}

void FrmHikaku_09::fillLists() {
    // CboShi is missing from the lists below because its entries depend on the prefecture;
    // kenChosen fills it.
    const auto box = [this](const char* name) { return static_cast<QComboBox*>(m_fields.value(QLatin1String(name))); };
    FillKenCombo(box("CboKen"));
    FillMstCombo(kMstEra, box("CboEra"));
    FillTochiSyuruiCombo(box("CboTochiSyurui"));
    FillChimokuCombo(box("CboKouboChimoku"));
    FillChimokuCombo(box("CboGenkyouChimoku"));
    FillKeijyouCombo(box("CboKeijyou"));
    fillCodeList(box("CboHoui"), kCodeHoui);
    fillCodeList(box("CboSyurui"), kCodeSyurui);
    FillJijyoNaiyoCombo(box("CboJijyoNaiyo"));
    FillJireiHouhouCombo(box("CboHouhou"));
    FillRuikeiCombo(box("CboJireiRuikei"));
    FillRuikeiCombo(box("CboKoukiRuikei"));
    FillChiikiKbnCombo(box("CboChiiki"));
    // Selecting an empty text leaves the lists without a proposed entry, so a new card does not
    // show the first one as if it had been chosen.
    for (const HikakuCardFieldDef& def : HikakuCardFields())
        if (auto* list = qobject_cast<QComboBox*>(m_fields.value(QLatin1String(def.name))))
            selectText(list, QString());
}

// ---- Opening ------------------------------------------------------------------------------------

QVariant FrmHikaku_09::Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) {
    // The arguments are positional and follow the order of HikakuCard::Args after the path: items
    // 2, 5 and 8 are texts, the others numbers. A missing item becomes 0 or an empty text.
    Disp(obFrm, HikakuCard::Args{szPath, vArgs.value(0).toInt(), vArgs.value(1).toInt(), vArgs.value(2).toString(),
                                 vArgs.value(3).toInt(), vArgs.value(4).toInt(), vArgs.value(5).toString(),
                                 vArgs.value(6).toInt(), vArgs.value(7).toInt(), vArgs.value(8).toString()});
    return QVariant();
}

void FrmHikaku_09::Disp(QWidget* obFrm, HikakuCard::Args args) {
    // Remembered so that unloadSteps can show the caller again, also when the card does not open.
    m_obFrm = obFrm;
    m_card.setArgs(std::move(args));
    // Databases that do not open, or belong to another program, leave nothing to show: the card
    // closes again at once, writing nothing.
    if (!m_card.Open()) {
        // m_opened is still false here, so unloadSteps skips its questions and the saving.
        UnloadFormEx(this);
        return;
    }
    // From here on closing checks the typed entry and offers to save.
    m_opened = true;
    // Comes before the loading, so that the right price box and caption are in place when the
    // values appear.
    setUpKind();
    // A blank setting or one of 0 counts as not set and gives action 2; any other number is used
    // as it is.
    m_card.pane().grid().setEditEnterAction(CLng(Val(GetSpreadDirect(kFormName))) == 0
                                                 ? 2
                                                 : CLng(Val(GetSpreadDirect(kFormName))));
    showInFrame(this);
    // Only after showInFrame can the parent be the sub-window. Its close button is taken away and
    // the remaining window flags are kept.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowCloseButtonHint);
    LoadData();
    // The record above gets a little more than the grid below, as the card opens.
    m_spt->setSizes({height() * 11 / 20, height() * 9 / 20});
}

void FrmHikaku_09::LoadHijunData(const ClsTHijunMain& /*obTFmt*/) {}

// Adapts the form to the kind. Points (1 and 2) show the ImNumKoukiKakaku price, have no 事情補正
// frame and keep the price date locked; cases (3 and 4) show ImNumJireiKakaku and leave the date
// open. A point's date can still be changed through the renumbering dialog.
void FrmHikaku_09::setUpKind() {
    const qint32 kind = m_card.kind();
    const bool point = kind == 1 || kind == 2;
    m_fraJijyo->setVisible(!point);
    for (const char* name : {"CboEra", "ImNumYY", "ImNumMM", "ImNumDD"})
        m_fields.value(QLatin1String(name))->setEnabled(!point);
    m_fields.value(QStringLiteral("ImNumKoukiKakaku"))->setVisible(point);
    m_fields.value(QStringLiteral("ImNumJireiKakaku"))->setVisible(!point);
    // Kind 3 alone is headed 取引時点; income cases keep 価格時点 like the points.
    m_jitenCaption->setText(kind == 3 ? u("取引時点") : u("価格時点"));
    QList<QWidget*> order;
    for (const QString& name : HikakuFocusOrder(kind))
        order << m_fields.value(name);
    // The old order goes first, otherwise two of them would handle Enter in the same fields.
    delete m_order;
    m_order = new EnterOrder(order, {EnterOrder::AtEnd::Wrap, true, true}, this);
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
}

// Loads the record first and the grid second. It also runs after a renumbering, so it must work on
// a card that is already filled. A record that cannot be shown is reported, and the grid is still
// read.
void FrmHikaku_09::LoadData() {
    auto pointer = busyPointer();
    statusBarMessage(u("読み込み中です・・・"));
    m_panGuide->clear();
    {
        // While this is set, fieldChanged neither composes the road text nor writes to the grid.
        // The guard clears it even when reading throws; left set, it would cut later edits off
        // from the grid.
        m_loading = true;
        const auto done = qScopeGuard([this] { m_loading = false; });
        if (std::optional<HikakuCardValues> values = m_card.ReadComparable()) {
            try {
                showValues(*values);
            } catch (const std::exception& e) {
                MsgBox(ErrorNumberText(e), vbCritical);
            }
            m_panGuide->setText(m_card.GuideText());
        }
    }
    statusBarClear();
    const bool read = m_card.ReadRuiji();
    m_spdView->setEnabled(true);
    // Set here as well, so that the guide appears even when the comparable itself gave no values.
    if (read)
        m_panGuide->setText(m_card.GuideText());
    // Taken last, when the form and grid are filled, because unloadSteps compares with it to tell
    // whether the user has changed something. Taken earlier, it would count the loading itself as
    // a change.
    m_asLoaded.take(this);
}

// Fills the fields in table order from the values, which are keyed by column name. Entries without
// a column are skipped and keep what they show.
void FrmHikaku_09::showValues(const HikakuCardValues& values) {
    for (const HikakuCardFieldDef& def : HikakuCardFields()) {
        if (!def.column)
            continue;
        setFieldValue(def, m_fields.value(QLatin1String(def.name)), values.value(QLatin1String(def.column)));
        // Setting the list from code does not fire activated, so the municipalities of the loaded
        // prefecture have to be filled by hand.
        if (QLatin1String(def.name) == QLatin1String("CboKen"))
            kenChosen();
    }
    // The stored frontage text is what the field shows, whatever its parts compose.
    setMemoText(static_cast<QPlainTextEdit*>(m_fields.value(QStringLiteral("ImTxtSetumenDouro"))),
            values.value(QStringLiteral("F_SETUMEN_DOURO")).toString());
}

HikakuCardValues FrmHikaku_09::values() const {
    // Collects every field that has a column, including hidden and disabled ones, so the card
    // receives a complete record and not just the edits. Saving and renumbering both start from
    // it.
    HikakuCardValues v;
    for (const HikakuCardFieldDef& def : HikakuCardFields())
        if (def.column)
            v.insert(QLatin1String(def.column), fieldValue(def, m_fields.value(QLatin1String(def.name))));
    return v;
}

QString FrmHikaku_09::guideText() const {
    return m_panGuide->text();
}

// ---- Field changes ------------------------------------------------------------------------------

void FrmHikaku_09::fieldChanged(const HikakuCardFieldDef& def) {
    // The two ticks act during loading too, because the area's format and the building correction
    // depend on them. What follows the m_loading test is meant for edits by the user.
    const QString name = QLatin1String(def.name);
    if (name == QLatin1String("ChkChiseki"))
        chisekiCheckChanged();
    else if (name == QLatin1String("ChkTate"))
        tateCheckChanged();
    else if (name == QLatin1String("CboKen"))
        kenChosen();
    // Going on here would replace the stored road text by a composed one, and write to the grid
    // before LoadData has read it.
    if (m_loading)
        return;
    // A change in any of these five parts composes the road text anew and replaces the whole text,
    // including wording typed by hand.
    if (name == QLatin1String("CboHoui") || name == QLatin1String("CboSyurui") || name == QLatin1String("ImNumFukuin") ||
        name == QLatin1String("ChkYaku") || name == QLatin1String("ImTxtEtc"))
        recompose();
    // Only entries that name a grid field are passed on; the others live in the form alone.
    if (def.gridField) {
        try {
            m_card.pane().CardToGrid(*def.gridField, fieldValue(def, m_fields.value(name)));
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
    }
}

void FrmHikaku_09::recompose() {
    // Takes the parts from the widgets and not from the changed field, so each call composes the
    // full text from their present state.
    SetumenParts parts;
    parts.houi = static_cast<QComboBox*>(m_fields.value(QStringLiteral("CboHoui")))->currentText();
    parts.fukuin = static_cast<QDoubleSpinBox*>(m_fields.value(QStringLiteral("ImNumFukuin")))->value();
    parts.yaku = static_cast<QCheckBox*>(m_fields.value(QStringLiteral("ChkYaku")))->isChecked();
    parts.syurui = static_cast<QComboBox*>(m_fields.value(QStringLiteral("CboSyurui")))->currentText();
    parts.etc = static_cast<QLineEdit*>(m_fields.value(QStringLiteral("ImTxtEtc")))->text();
    setMemoText(static_cast<QPlainTextEdit*>(m_fields.value(QStringLiteral("ImTxtSetumenDouro"))), ComposeSetumen(parts));
}

// Switches the area between whole numbers and two decimals. The format changes first, then the
// value is set again as HikakuChiseki gives it for that precision. If the value changes, the box's
// own signal brings it to fieldChanged.
void FrmHikaku_09::chisekiCheckChanged() {
    auto* box = static_cast<NumberBox*>(m_fields.value(QStringLiteral("ImNumChiseki")));
    const bool two = static_cast<QCheckBox*>(m_fields.value(QStringLiteral("ChkChiseki")))->isChecked();
    box->setShow(formatted(two ? QStringLiteral("###,###,###.00") : QStringLiteral("###,###,###")));
    box->setValue(HikakuChiseki(box->value(), two));
}

// Ticked sets the building correction to 0 and locks it; unticked sets it to 100 and opens it.
// Either way the previous figure is replaced, so unticking does not bring back what stood there
// before.
void FrmHikaku_09::tateCheckChanged() {
    auto* hosei = m_fields.value(QStringLiteral("ImNumTateHosei"));
    const bool ticked = static_cast<QCheckBox*>(m_fields.value(QStringLiteral("ChkTate")))->isChecked();
    static_cast<QDoubleSpinBox*>(hosei)->setValue(ticked ? 0 : 100);
    hosei->setEnabled(!ticked);
}

// The empty entry does nothing. Any other replaces the remarks, and only after a yes, since the
// present text is lost. As activated also fires when the same entry is picked again, a text can be
// inserted twice in a row.
void FrmHikaku_09::bikoChosen(int index) {
    const QString chosen = m_bikoList->itemText(index);
    if (chosen.isEmpty())
        return;
    if (MsgBox(u("備考欄をクリアして代入しますか？"), vbYesNo) == vbYes)
        setMemoText(static_cast<QPlainTextEdit*>(m_fields.value(QStringLiteral("ImTxtBiko"))), chosen);
}

void FrmHikaku_09::kenChosen() {
    auto* ken = static_cast<QComboBox*>(m_fields.value(QStringLiteral("CboKen")));
    auto* shi = static_cast<QComboBox*>(m_fields.value(QStringLiteral("CboShi")));
    // Refilling the list would drop the municipality on display, so its text is put back
    // afterwards. It therefore stays after a change of prefecture until another is chosen. CboShi
    // has to be an editable list, since setEditText has no effect on others.
    const QString shown = shi->currentText();
    FillShiCombo(shi, GetListItemData(ken));
    shi->setEditText(shown);
}

// ---- Tools --------------------------------------------------------------------------------------

bool FrmHikaku_09::SaveData() {
    // Saves what the fields show now. A false result matters on closing, where it keeps the card
    // open; the save tool does not use it.
    auto pointer = busyPointer();
    return m_card.Save(values());
}

void FrmHikaku_09::onToolClick(const QString& id) {
    try {
        // The shared file tools are tried first, with SaveData as the save step; true means the
        // click has been dealt with. An id that matches nothing below is reported, so a tool added
        // to the bar needs its branch here.
        if (runFileTool(this, id, [this] { SaveData(); }))
            return;
        if (id == QLatin1String("ID_EDIT_RENAME"))
            renumber();
        else if (id == QLatin1String("ID_VIEW_HIJUN"))
            viewHijun(2);
        else if (id == QLatin1String("ID_VIEW_KIJUN"))
            viewHijun(1);
        else if (id == u("ID_基準表"))
            openKijunNintei();
        else if (id == QLatin1String("ID_TOOL_OPTION"))
            SetCursorOption();
        else
            m_tools->reportUnknownTool(id);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// m_card runs the renumbering and calls back for the dialog, so the card logic needs no widgets.
// The lambda answers like the dialog, 1 for OK and 2 for cancel; a form that cannot be created
// counts as a cancel.
void FrmHikaku_09::renumber() {
    const auto dialog = [this](ComparableRecord& rec, qint32 kind, const QString& szFugou, QString& fugou) {
        QWidget* dlg = CreateFormByName(QStringLiteral("FrmHikakuNumber"));
        if (!dlg)
            return 2;
        // Unloads on every way out, but only after the return value is ready: the symbol is a
        // property of the dialog and has to be read while it still exists.
        const auto unload = qScopeGuard([dlg] { UnloadFormEx(dlg); });
        // The last argument is false, so the dialog does not refuse a number that another row
        // already has.
        const int result =
            callDisp(dlg, this, m_card.args().szPath, {QVariant::fromValue<ComparableRecord*>(&rec), kind, szFugou, false})
                .toInt();
        fugou = dlg->property("JIREI_FUGOU").toString();
        return result;
    };
    // The values on the form are handed over too, so edits not saved yet are known to the
    // renumbering. On false nothing is reloaded and the form stays as the user left it.
    if (!m_card.Renumber(values(), dialog))
        return;
    // The card and its model take up the new number and date, so the next save keeps them.
    LoadData();
}

void FrmHikaku_09::viewHijun(qint32 eKijunHijunKbn) {
    GridModel& grid = m_card.pane().grid();
    // The active cell decides what is shown: its position and the trimmed text of column 9 in its
    // row go to ShowHijun. Without a result the card stays in front.
    const int col = grid.activeCol();
    const int row = grid.activeRow();
    std::optional<HikakuCard::HijunView> view =
        m_card.ShowHijun(eKijunHijunKbn, col, row, grid.MaxRows(), Trim(grid.cellText(9, row)));
    if (!view)
        return;
    // Created before the card is hidden, so that a form that is not available leaves the card on
    // the screen.
    QWidget* form = CreateFormByName(QStringLiteral("FrmHijun"));
    if (!form)
        return;
    // The card and its frame are both hidden, otherwise an empty sub-window would stay behind.
    hide();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->hide();
    // The form gets a bare pointer to the row; view holds the row and ends with this method.
    callDisp(form, this, m_card.args().szPath,
             {eKijunHijunKbn, QVariant::fromValue(view->row.get()), true, view->vDat1, view->vDat2});
}

void FrmHikaku_09::openKijunNintei() {
    // Caught here because the button calls this method directly, without the handler around
    // onToolClick.
    try {
        const HikakuCard::Args& a = m_card.args();
        // Without a land-use name there is nothing to open the form for, and the click has no
        // effect.
        if (a.szYoutoName.isEmpty())
            return;
        QWidget* form = CreateFormByName(QStringLiteral("FrmKijun_Nintei"));
        if (!form)
            return;
        callDisp(form, this, a.szPath, {a.eHikakuKbn, m_card.chiikiKbn(), m_card.code(), a.lnRow, a.szYoutoName});
        UnloadFormEx(form);
        // Filled again once the form has returned, so that the grid shows the standards as they
        // are now.
        m_card.pane().FillKijunColumn();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmHikaku_09::SetCursorOption() {
    // No value means the choice was cancelled, and the grid keeps its present direction. A chosen
    // one takes effect at once, without reopening the card.
    if (const auto direct = ChooseSpreadDirect(this, kFormName))
        m_card.pane().grid().setEditEnterAction(*direct);
}

// ---- Closing ------------------------------------------------------------------------------------

void FrmHikaku_09::closeEvent(QCloseEvent* event) {
    // The event is accepted only when all closing steps went through; ignoring it keeps the card
    // open with its entries.
    if (unloadSteps())
        event->accept();
    else
        event->ignore();
}

// The steps stand in a fixed order: take over the figure being typed, ask the card, offer to save,
// and only then release things. Each of the first three can stop the closing while nothing has
// been given up yet. A card that never opened goes straight to the release.
bool FrmHikaku_09::unloadSteps() {
    // Closing can be asked for more than once; the second time must not ask, save or show the
    // caller again.
    if (m_unloaded)
        return true;
    // A figure refused keeps the card, the user in the box to correct it.
    if (m_opened && !takeTypedEntry(this))
        return false;
    // Staying at the card's own question is the user's choice, not a save that failed.
    if (m_opened && (!m_card.QueryClose() || !saveOrLeaveUnsaved([this] { return SaveData(); }, closeUnsavedQuestion(),
                                                                 m_asLoaded.changedWhenAsked(this))))
        return false;
    // Set before the release below, so that a close request arriving during these steps returns at
    // once.
    m_unloaded = true;
    m_ime.ReleaseContext();
    m_card.Close();
    // The member is cleared before the caller is shown, so this card no longer points to it once
    // control has gone back.
    QWidget* caller = m_obFrm;
    m_obFrm = nullptr;
    showCaller(caller);
    return true;
}

}  // namespace pel
