/*
 * Builds and runs the working screen on which one area's time-adjustment rates are reviewed,
 * edited and adopted. The constructor makes all cards and boxes without data; Disp then opens the
 * case database, loads the calculator, makes the sheet on top of both and puts the sheet's grids
 * into the cards. Opening an area saves first, then has the sheet load it, and showFields copies
 * the sheet's fields into the widgets. Edits travel the other way, through signal handlers that
 * write into the sheet, while m_showing keeps a refresh from being taken for typing. m_asLoaded
 * holds the state just after loading, so that opening another area and closing can tell whether
 * the user changed something.
 */
#include "gui/screens/timeadjust/FrmJitenShusei.h"

#include "core/areas/AreaList.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/StockSentences.h"
#include "core/timeadjust/ClsJitenShusei.h"
#include "core/timeadjust/HendoSheet.h"
#include "core/timeadjust/JitenShuseiSheet.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/StockSentencePicker.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pel {

namespace {

// Literals are decoded as UTF-8, so the source must stay in that encoding for the Japanese
// captions to come out right.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Twips to pixels at the screen's 96 dots an inch.
constexpr int px(int twips) {
    // One inch is 1440 twips, so 1440 / 96 = 15 twips make a pixel. The division drops the
    // remainder: px(2040) is 136, px(340) is 22.
    return twips / 15;
}
// What is kept free at the right and bottom edges of a scrolling area around a control brought
// into view.
constexpr int kScrollMargin = px(340);

// Builds the indexed object names, for example "ImTxt" and 16 give "ImTxt_16". The prefix is read
// as Latin-1, so keep it plain ASCII.
QString named(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

// A label does not paint its palette's Window colour by itself; without autoFillBackground the
// white text would stand on the parent's background.
QLabel* titleBar(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setMargin(3);
    return label;
}

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

}  // namespace

// The member widgets start without a parent and are owned only once a layout, splitter or scroll
// area takes them. Anything created here and not placed would therefore leak. No sheet exists yet,
// which is why the handlers connected here test m_sheet before using it.
FrmJitenShusei::FrmJitenShusei(QWidget* parent)
    : QWidget(parent),
      m_tools(new ToolBarSet(this)),
      m_spt(new QSplitter(Qt::Horizontal)),
      m_sptRight(new QSplitter(Qt::Vertical)),
      m_lvw(new QTreeWidget),
      m_cmdOpen(new QPushButton(s("開く(&O)"))),
      m_panRightIdle(new QLabel),
      m_panRightBody(new QWidget),
      m_panRightBottom(new QWidget),
      m_panGuide(new QLabel),
      m_scr0(new QScrollArea),
      m_scr1(new QScrollArea) {
    setObjectName(QStringLiteral("FrmJitenShusei"));
    setWindowTitle(s("変動率の認定及び諸変動率の比較表"));
    QFont font = this->font();
    font.setFamily(s("ＭＳ ゴシック"));
    setFont(font);

    readyWorkingScreenTools(*m_tools, {{QStringLiteral("ID_FILE_PREVIEW"), s("印刷ﾌﾟﾚﾋﾞｭｰ(&R)...")},
                                       {QStringLiteral("ID_FILE_PRINT"), s("印刷(&P)...")}});
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmJitenShusei::onToolClick);

    // Left: the area list.
    auto* panLeft = new QWidget;
    panLeft->setObjectName(QStringLiteral("PanLeft"));
    auto* left = new QVBoxLayout(panLeft);
    left->setContentsMargins(3, 3, 3, 3);
    left->addWidget(titleBar(s(" 近隣地域符号編集"), QStringLiteral("PanLvwTitle_1")));
    auto* openRow = new QHBoxLayout;
    m_cmdOpen->setObjectName(QStringLiteral("CsCmdOpen"));
    connect(m_cmdOpen, &QPushButton::clicked, this, &FrmJitenShusei::cmdOpenClick);
    openRow->addWidget(m_cmdOpen);
    auto* guide = new QLabel(s("編集したい符号をｸﾘｯｸした後押してください"));
    guide->setObjectName(QStringLiteral("PanLayerListGuide_0"));
    guide->setWordWrap(true);
    openRow->addWidget(guide, 1);
    left->addLayout(openRow);
    m_lvw->setObjectName(QStringLiteral("Lvw"));
    m_lvw->setColumnCount(1);
    m_lvw->setHeaderLabels({s("近隣地域符号")});
    m_lvw->setRootIsDecorated(false);
    m_lvw->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvw->header()->resizeSection(0, px(2000));
    ConnectLvwOpen(m_lvw, m_cmdOpen, [this] { cmdOpenClick(); });
    left->addWidget(m_lvw, 1);

    // Upper right: the idle text, or the title, guide line, jump buttons and the cards.
    auto* panRight = new QWidget;
    panRight->setObjectName(QStringLiteral("PanRight"));
    auto* right = new QVBoxLayout(panRight);
    right->setContentsMargins(0, 0, 0, 0);
    m_panRightIdle->setObjectName(QStringLiteral("PanRightCaption"));
    m_panRightIdle->setAlignment(Qt::AlignCenter);
    right->addWidget(m_panRightIdle);
    m_panRightBody->setObjectName(QStringLiteral("PanRightBody"));
    right->addWidget(m_panRightBody, 1);
    auto* body = new QVBoxLayout(m_panRightBody);
    body->setContentsMargins(0, 0, 0, 0);
    auto* mainTitle = titleBar(s("変動率の認定及び諸変動率の比較表"), QStringLiteral("PanMainTitle"));
    QFont big = mainTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    mainTitle->setFont(big);
    body->addWidget(mainTitle);
    m_panGuide->setObjectName(QStringLiteral("PanGuide"));
    m_panGuide->setMargin(3);
    body->addWidget(m_panGuide);
    auto* jumps = new QGridLayout;
    jumps->setContentsMargins(6, 0, 6, 3);
    const auto& cards = JitenShuseiCards();
    // Four buttons to a row: button 5 lands in row 1, column 1. A button's index is also its
    // card's index, which jump relies on, so button 7 is made and hidden along with card 7 instead
    // of shortening the loop.
    for (int i = 0; i < 8; ++i) {
        auto* button = new QPushButton(cards[size_t(i)].jumpCaption);
        button->setObjectName(named("PanJump", i));
        button->setToolTip(cards[size_t(i)].jumpTip);
        button->setFixedWidth(px(2040));
        button->setVisible(i != 7);
        connect(button, &QPushButton::clicked, this, [this, i] { jump(i); });
        jumps->addWidget(button, i / 4, i % 4);
    }
    // Column 4 lies to the right of the four button columns and takes up the spare width, so the
    // fixed-width buttons stay together at the left.
    jumps->setColumnStretch(4, 1);
    body->addLayout(jumps);
    auto* deck = new QWidget;
    auto* deckLayout = new QVBoxLayout(deck);
    deckLayout->setContentsMargins(0, 0, 0, 0);
    deckLayout->setSpacing(0);
    // makeCard does more than return a panel: it also registers the card's boxes, grid slot and
    // call button in the members that Disp and showFields go through. Card 7 is built like the
    // others and then hidden, so its boxes are registered and refreshed too.
    for (int i = 0; i < 8; ++i) {
        m_cards[size_t(i)] = makeCard(i);
        deckLayout->addWidget(m_cards[size_t(i)]);
    }
    m_cards[7]->hide();
    m_scr0->setObjectName(QStringLiteral("Scr_0"));
    m_scr0->setWidgetResizable(true);
    m_scr0->setWidget(deck);
    body->addWidget(m_scr0, 1);

    // Lower right: the adoption and the print ticks.
    m_panRightBottom->setObjectName(QStringLiteral("PanRightBottom"));
    auto* bottom = new QVBoxLayout(m_panRightBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    m_scr1->setObjectName(QStringLiteral("Scr_1"));
    m_scr1->setWidgetResizable(true);
    m_scr1->setWidget(makeKettei());
    bottom->addWidget(m_scr1);

    // Both splitters are "Spt": the screen keeps the width of pane 0 and the height of pane 1 of
    // one splitter of three panes.
    m_sptRight->setObjectName(QStringLiteral("Spt"));
    m_sptRight->addWidget(panRight);
    m_sptRight->addWidget(m_panRightBottom);
    m_sptRight->setStretchFactor(0, 3);
    m_sptRight->setStretchFactor(1, 1);
    m_spt->setObjectName(QStringLiteral("Spt"));
    m_spt->addWidget(panLeft);
    m_spt->addWidget(m_sptRight);
    // Only the right side has a stretch factor, so a wider window widens the cards and leaves the
    // area list at its width. The starting sizes work out at 270 and 666 pixels, which the
    // splitter fits to the room it has.
    m_spt->setStretchFactor(1, 1);
    m_spt->setSizes({px(4050), px(10000)});
    connect(m_spt, &QSplitter::splitterMoved, this, &FrmJitenShusei::scrollToOrigin);
    connect(m_sptRight, &QSplitter::splitterMoved, this, &FrmJitenShusei::scrollToOrigin);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Set as the layout's menu bar, the toolbar keeps its place along the top edge and the
    // splitter gets all the space below it.
    layout->setMenuBar(m_tools->widget());
    layout->addWidget(m_spt, 1);

    // Called at the end, when the number boxes of the cards and of the adoption pane are already
    // descendants of the screen.
    DisableImNumSpin(this);
}

FrmJitenShusei::~FrmJitenShusei() {
    // The grids' views go before the sheet that holds their grids.
    delete m_spt;
    // The sheet was constructed on the database and the calculator, so it goes first, then the
    // calculator, and the database is closed last.
    m_sheet.reset();
    m_calc.reset();
    CloseDatabase(m_db);
}

// Makes the multi-line box of that number and enters it in m_texts, through which showFields
// refreshes it and the stock-sentence buttons find it. The number must be unique, since a second
// box with the same one would replace the first in the map.
QPlainTextEdit* FrmJitenShusei::textArea(int box, int lines) {
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(named("ImTxt", box));
    // Tab moves on to the next control instead of putting a tab character into the text.
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 10);
    edit->installEventFilter(this);
    // textChanged also fires for text set by the program. Without the m_showing test, a refresh
    // would write each text straight back into the sheet as if it had been typed.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, box] {
        if (!m_showing && m_sheet)
            m_sheet->setText(box, edit->toPlainText());
    });
    m_texts[box] = edit;
    return edit;
}

// Makes a rate box with one decimal and enters it in m_numbers. Its range also limits what can be
// shown: a sheet value of 12345.6 would appear as 9,999.9, and 3.14 as 3.1. The width is measured
// on the longest possible text, "-9,999.9", plus 24 pixels for the frame.
QDoubleSpinBox* FrmJitenShusei::numberBox(int box) {
    auto* number = new QDoubleSpinBox;
    number->setObjectName(named("ImNum", box));
    number->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    number->setDecimals(1);
    number->setRange(-9999.9, 9999.9);
    number->setGroupSeparatorShown(true);
    number->setAlignment(Qt::AlignRight);
    number->setFixedWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("-9,999.9")) + 24);
    number->installEventFilter(this);
    // One entered number can alter other fields of the sheet, so all fields are shown again after
    // it. The early return while m_showing is set also ends the loop that would otherwise run from
    // showFields to valueChanged and back.
    connect(number, &QDoubleSpinBox::valueChanged, this, [this, box](double value) {
        if (m_showing || !m_sheet)
            return;
        m_sheet->setNumber(box, value);
        showFields();
    });
    m_numbers[box] = number;
    return number;
}

// The caller connects clicked, which the user's click emits but setChecked does not. That is why
// the handlers of these buttons can do without the m_showing test that the tick boxes need.
QRadioButton* FrmJitenShusei::option(const QString& name, int index, const QString& text) {
    auto* button = new QRadioButton(text);
    button->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
    button->installEventFilter(this);
    return button;
}

// Builds one card from its description. A negative numberBox or grid means that the card lacks
// that part, and the rows below move up because row advances only for what is added. In each pair
// of calls the caption uses row and the field row++, which puts both on the same line.
QWidget* FrmJitenShusei::makeCard(int index) {
    const JitenShuseiCard& card = JitenShuseiCards()[size_t(index)];
    auto* panel = new QFrame;
    panel->setObjectName(named("PanCard", index));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(3, 3, 3, 6);
    layout->addWidget(titleBar(card.title, named("PanCardTitle", index)));

    auto* fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    int row = 0;
    if (card.numberBox >= 0) {
        auto* number = new QLineEdit;
        number->setObjectName(named("ImTxt", card.numberBox));
        number->setMaxLength(250);
        // At most twenty full-width characters wide, measured on a hiragana letter, although up to
        // 250 characters can be entered.
        number->setMaximumWidth(number->fontMetrics().horizontalAdvance(QChar(0x3042)) * 20);
        number->installEventFilter(this);
        const int box = card.numberBox;
        // textEdited reports only the user's typing, not setText, so this handler needs no
        // m_showing test.
        connect(number, &QLineEdit::textEdited, this, [this, box](const QString& text) {
            if (m_sheet)
                m_sheet->setText(box, text);
        });
        // Box 16 goes to slot 0 and box 17 to slot 1; showFields maps them back the same way. A
        // card description with another number here would index outside that scheme.
        m_pointNumbers[size_t(box - 16)] = number;
        fields->addWidget(caption(card.numberCaption), row, 0);
        fields->addWidget(number, row++, 1, Qt::AlignLeft);
    }
    if (card.grid >= 0) {
        auto* gridRow = new QHBoxLayout;
        // The grid belongs to the sheet, which does not exist before Disp. The slot holds just a
        // stretch for now, and Disp inserts the view above it.
        auto* slot = new QVBoxLayout;
        slot->addStretch();
        m_gridSlots[size_t(card.grid)] = slot;
        gridRow->addLayout(slot);
        if (card.grid == JitenShuseiSheet::kKanteishiGrid) {
            auto* frames = new QVBoxLayout;
            // Makes one framed pair of options whose index, 0 or 1, is passed to the given sheet
            // method. Skipping the three letters "Fra" turns "FraJitenKbn" into "OptJitenKbn_0"
            // and "OptJitenKbn_1". The frame also separates the pairs, because radio buttons
            // exclude each other only within one parent. The inner handler copies click and i, as
            // it outlives this call.
            const auto frame = [&](const char* name, const char* title, const char* opt0, const char* opt1,
                                   std::array<QRadioButton*, 2>& options, void (JitenShuseiSheet::*click)(int)) {
                auto* box = new QGroupBox(s(title));
                box->setObjectName(QLatin1String(name));
                auto* v = new QVBoxLayout(box);
                for (int i = 0; i < 2; ++i) {
                    options[size_t(i)] = option(QStringLiteral("Opt") + QLatin1String(name + 3), i, s(i == 0 ? opt0 : opt1));
                    connect(options[size_t(i)], &QRadioButton::clicked, this, [this, click, i] {
                        if (m_sheet)
                            (m_sheet.get()->*click)(i);
                    });
                    v->addWidget(options[size_t(i)]);
                }
                frames->addWidget(box);
            };
            frame("FraJitenKbn", "時点修正の期間", "１年間隔", "半年間隔", m_optJitenKbn,
                  &JitenShuseiSheet::clickJitenKbn);
            // The second choice is hidden, not left out, so that setOptions can still address both
            // buttons of the pair.
            m_optJitenKbn[1]->hide();
            frame("FraFirstRowKbn", "開始行変動率", "開始行は最古時点からの変動率とする。", "開始行は年間変動率とする。",
                  m_optFirstRowKbn, &JitenShuseiSheet::clickFirstRowKbn);
            frame("FraLastRowKbn", "最終行変動率", "最終行も年間変動率とする。", "最終行は価格時点までの変動率とする。",
                  m_optLastRowKbn, &JitenShuseiSheet::clickLastRowKbn);
            frames->addStretch();
            gridRow->addLayout(frames);
        }
        gridRow->addStretch();
        fields->addWidget(caption(s("変動率計算部")), row, 0);
        fields->addLayout(gridRow, row++, 1);
        fields->addWidget(caption(s("計算式")), row, 0);
        fields->addWidget(textArea(card.formulaBox, 5), row++, 1);
    }
    fields->addWidget(caption(card.grid >= 0 ? s("算定内訳(追記文章)") : s("算定内訳")), row, 0);
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(textArea(card.memoBox, 4), 1);
    auto* buttons = new QVBoxLayout;
    auto* cmdRegister = new QPushButton(s("文章登録"));
    cmdRegister->setObjectName(named("CsCmdBunshoToroku", card.memoBox));
    auto* cmdCall = new QPushButton(s("文章呼出"));
    cmdCall->setObjectName(named("CsCmdBunshoYobidashi", card.memoBox));
    // The same number identifies the text box, the slot of the call button and, raised by one, the
    // stock sentences of this box.
    const int memoBox = card.memoBox;
    connect(cmdRegister, &QPushButton::clicked, this, [this, memoBox] { stockSentenceRegister(memoBox); });
    connect(cmdCall, &QPushButton::clicked, this, [this, memoBox] { stockSentenceCall(memoBox); });
    m_cmdCall[size_t(memoBox)] = cmdCall;
    buttons->addWidget(cmdRegister);
    buttons->addWidget(cmdCall);
    buttons->addStretch();
    noteRow->addLayout(buttons);
    fields->addLayout(noteRow, row++, 1);
    fields->addWidget(caption(s("変動率")), row, 0);
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(numberBox(card.rateBox));
    rateRow->addWidget(new QLabel(s("％")));
    rateRow->addStretch();
    fields->addLayout(rateRow, row++, 1);
    layout->addLayout(fields);
    return panel;
}

// Builds the lower pane. Its adopted rate is an ordinary number box in m_numbers, so it is
// refreshed and written to the sheet together with the cards' rates.
QWidget* FrmJitenShusei::makeKettei() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanKettei"));
    auto* layout = new QHBoxLayout(panel);

    auto* fraJiten = new QGroupBox(s("変動率"));
    fraJiten->setObjectName(QStringLiteral("FraJiten"));
    auto* jiten = new QVBoxLayout(fraJiten);
    auto* fraSaiyo = new QGroupBox(s("採用する変動率"));
    fraSaiyo->setObjectName(QStringLiteral("FraSaiyo"));
    auto* saiyo = new QVBoxLayout(fraSaiyo);
    const char* saiyoCaptions[] = {"公示標準地", "地価調査地", "不動産鑑定士等"};
    for (int i = 0; i < 3; ++i) {
        m_optSaiyo[size_t(i)] = option(QStringLiteral("OptSaiyo"), i, s(saiyoCaptions[i]));
        // Choosing a source can change the adopted rate held in the sheet, so the fields are shown
        // again afterwards.
        connect(m_optSaiyo[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (!m_sheet)
                return;
            m_sheet->clickSaiyo(i);
            showFields();
        });
        saiyo->addWidget(m_optSaiyo[size_t(i)]);
    }
    jiten->addWidget(fraSaiyo);
    auto* adopted = new QHBoxLayout;
    adopted->addWidget(new QLabel(s("採用変動率")));
    adopted->addWidget(numberBox(kSaiyoRateBox));
    adopted->addWidget(new QLabel(s("％")));
    adopted->addStretch();
    jiten->addLayout(adopted);
    jiten->addStretch();
    layout->addWidget(fraJiten);

    auto* fraPrint = new QGroupBox(s("印刷"));
    fraPrint->setObjectName(QStringLiteral("FraPrint"));
    auto* print = new QVBoxLayout(fraPrint);
    auto* note = new QLabel(s("ﾁｪｯｸが入っている部分が印字されます。ﾁｪｯｸが入っていない部分はその項目に斜線が入るようになります。"));
    note->setObjectName(QStringLiteral("PanCardTitle_80"));
    note->setWordWrap(true);
    print->addWidget(note);
    for (int i = 0; i < 8; ++i) {
        auto* check = new QCheckBox(JitenShuseiPrintCaptions()[size_t(i)]);
        check->setObjectName(named("ChkJitenShuseiPrint", i));
        check->installEventFilter(this);
        // toggled fires for setChecked as well, so a refresh has to be filtered out here through
        // m_showing.
        connect(check, &QCheckBox::toggled, this, [this, i](bool ticked) {
            if (!m_showing && m_sheet)
                m_sheet->setPrint(i, ticked);
        });
        m_chkPrint[size_t(i)] = check;
        print->addWidget(check);
    }
    layout->addWidget(fraPrint, 1);
    return panel;
}

// ---- Opening --------------------------------------------------------------------------------------

QVariant FrmJitenShusei::Disp(QWidget* obFrm, const QString& szPath, const QVariantList& /*vArgs*/) {
    setWindowTitle(s("変動率の認定及び諸変動率の比較表:【") + szPath + s("】"));
    // Both are set before the early exits below, because closeEvent hands m_obFrm to showCaller
    // even when the screen closes without having loaded anything.
    m_obFrm = obFrm;
    m_szPath = szPath;

    // Without its own case database, or with a calculator that cannot load, the screen has nothing
    // to show or keep: it closes again, writing nothing.
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + QStringLiteral("Osmira.MDB"), false, false, true)) {
        CloseDatabase(m_db);
        UnloadFormEx(this);
        return {};
    }
    // A failure here leaves m_sheet null. SaveJitenShusei answers true in that state, so the close
    // that follows has nothing to write.
    try {
        m_calc = std::make_unique<ClsJitenShusei>();
        m_calc->DBPath(szPath);
        m_calc->LoadData();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        m_calc.reset();
        CloseDatabase(m_db);
        UnloadFormEx(this);
        return {};
    }
    m_sheet = std::make_unique<JitenShuseiSheet>(*m_db, *m_calc);
    // Changes that start inside the sheet, for instance from work in a grid, reach the boxes
    // through this signal.
    connect(m_sheet.get(), &JitenShuseiSheet::FieldsChanged, this, &FrmJitenShusei::showFields);
    for (int g = 0; g < 3; ++g) {
        auto* view = new GridView(m_sheet->grid(g));
        view->setObjectName(named("Spd", g));
        // Wide enough for every shown column and high enough for six rows without scrolling.
        const bool periods = g == JitenShuseiSheet::kKanteishiGrid;
        // The grid at kKanteishiGrid gets two columns of 17 and one of 12, 46 units in all; the
        // other two get one of 17 and two of 12, 41 units. The extra 6 units and the scroll bar
        // come on top.
        const int columns = view->colPixels(17) * (periods ? 2 : 1) + view->colPixels(12) * (periods ? 1 : 2);
        view->setFixedSize(columns + view->colPixels(6) + view->verticalBar()->sizeHint().width(),
                           view->rowPixels(24) + view->rowPixels(12) * 6 + view->horizontalBar()->sizeHint().height());
        // Index 0 is above the slot's stretch. The insertion also makes the view a child of the
        // card, so deleting m_spt in the destructor deletes it while the sheet's grid still
        // exists.
        m_gridSlots[size_t(g)]->insertWidget(0, view);
        m_views[size_t(g)] = view;
        GridModel& grid = m_sheet->grid(g);
        // The event filter is not installed on the grid views, and moving between cells changes no
        // widget focus. These two signals therefore do the scrolling, the second with the cell
        // being entered; its cancel argument is left alone.
        connect(&grid, &GridModel::GotFocus, this, [this, g] {
            scrollCellIntoView(g, m_sheet->grid(g).activeCol(), m_sheet->grid(g).activeRow());
        });
        connect(&grid, &GridModel::LeaveCell, this,
                [this, g](int, int, int newCol, int newRow, bool&) { scrollCellIntoView(g, newCol, newRow); });
    }

    // Toolbar: the file and edit menus; print and preview wait for pages of their own.
    m_tools->setShown({QStringLiteral("ID_VIEW"), QStringLiteral("ID_DATA"), QStringLiteral("ID_TOOL"),
                       QStringLiteral("ID_WINDOW"), QStringLiteral("ID_HELP"), QStringLiteral("ID_FILE_EXIT"),
                       QStringLiteral("ID_EDIT_RENAME")},
                      false);
    m_tools->setEnabled({QStringLiteral("ID_FILE_COMPACT"), QStringLiteral("ID_EDIT_COPY"),
                         QStringLiteral("ID_EDIT_PASTE"), QStringLiteral("ID_EDIT_CUT"),
                         QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("ID_FILE_PRINT")},
                        false);
    statusBarClear();

    m_panRightIdle->setText(s("左の近隣地域一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。") +
                            QStringLiteral("\r\n"));
    m_panRightIdle->show();
    m_panRightBody->hide();
    m_panRightBottom->hide();
    m_cmdOpen->setEnabled(false);
    // Without a picker only the call buttons are locked; registering a sentence stays possible.
    const bool picker = isStockSentencePickerAvailable();
    for (QPushButton* button : m_cmdCall)
        button->setEnabled(picker);
    m_sheet->SetupGrids();
    LoadJyokyoList();

    // Showing comes last because it triggers showEvent, which restores the pane sizes. Without a
    // main frame the screen opens as a window of its own.
    if (MDIFormMain* frame = MDIFormMain::current()) {
        QMdiSubWindow* sub = frame->mdiArea()->addSubWindow(this);
        sub->showMaximized();
    } else {
        showMaximized();
    }
    return {};
}

void FrmJitenShusei::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Pane sizes are restored on the first show only; doing it again later would undo what the
    // user has dragged since.
    if (m_activated)
        return;
    m_activated = true;
    RestorePaneWidth(this, m_spt, kPaneSplitter, 0);
    RestorePaneHeight(this, m_sptRight, kPaneSplitter, 1);
}

void FrmJitenShusei::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scrollToOrigin();
}

void FrmJitenShusei::LoadJyokyoList() {
    statusBarMessage(s("一覧を読み込んでいます。"));
    m_lvw->clear();
    QList<AreaListItem> items;
    try {
        LoadAreaList(*m_db, &items);
    } catch (const std::exception&) {
        // The list keeps what was read before the failure.
    }
    // The row shows only the first column of the item. Its key is kept in the user data, from
    // which cmdOpenClick derives the area code.
    for (const AreaListItem& item : items) {
        auto* row = new QTreeWidgetItem(m_lvw, {item.columns.value(0)});
        row->setData(0, Qt::UserRole, item.key);
    }
    statusBarClear();
}

void FrmJitenShusei::cmdOpenClick() {
    // Several rows may be selected, and each match overwrites the key, so the lowest one wins:
    // with rows 2 and 5 selected, row 5 is opened. Without a selection nothing happens.
    QString key;
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i)
        if (m_lvw->topLevelItem(i)->isSelected())
            key = m_lvw->topLevelItem(i)->data(0, Qt::UserRole).toString();
    if (key.isEmpty())
        return;
    // The panes are made visible before the splitter's sizes are looked at, as a hidden pane
    // counts as 0. A lower pane still at 0 gets a quarter of the height: 800 pixels are split into
    // 600 and 200.
    m_panRightBody->show();
    m_panRightBottom->show();
    m_panRightIdle->hide();
    // A pane hidden when the splitter was laid out has no height yet.
    if (m_sptRight->sizes().value(1) == 0)
        m_sptRight->setSizes({m_sptRight->height() * 3 / 4, m_sptRight->height() / 4});
    // The area now open is dealt with before the sheet moves to the new one; if this step answers
    // false, the new area is not loaded and the open one stays.
    if (saveBeforeOpening([this] { return SaveJitenShusei(); }, m_asLoaded.changed(this)))
        OpenJyokyo(AreaCodeFromKey(key));
}

void FrmJitenShusei::OpenJyokyo(qint32 lnCode) {
    if (!m_sheet)
        return;
    statusBarMessage(s("読み込み中です・・・"));
    bool opened = false;
    // An exception while reading is treated like an area that no longer exists: the user gets the
    // same message and the method returns. The cards are disabled only if no area is open at all;
    // otherwise the one open before stays editable.
    try {
        opened = m_sheet->OpenJyokyo(lnCode);
    } catch (const std::exception&) {
        opened = false;
    }
    statusBarClear();
    if (!opened) {
        MsgBox(s("読み込もうとした番号は") + QStringLiteral("\r\n") + s("移動または削除されているため存在しません。"),
               vbExclamation);
        if (m_sheet->openCode() == 0)
            m_panRightBody->setEnabled(false);
        return;
    }
    m_panRightBody->setEnabled(true);
    m_panGuide->setText(HendoGuideLine(m_sheet->area(), m_calc->KakakuJiten()));
    showFields();
    scrollToOrigin();
    // Taken only after showFields has filled the widgets. Any earlier, the filling itself would
    // count as a change made by the user.
    m_asLoaded.take(this);
}

// The boxes, options and ticks from the sheet, each only when it differs, so that a box the user
// is typing in keeps its cursor.
void FrmJitenShusei::showFields() {
    if (!m_sheet)
        return;
    const JitenShuseiFields& f = m_sheet->fields();
    // Stays set for the whole refresh, because setPlainText, setValue and setChecked emit the same
    // signals as the user's input. An early return added below would leave it set, and the
    // handlers would then ignore further typing.
    m_showing = true;
    for (auto& [box, edit] : m_texts)
        if (edit->toPlainText() != f.texts.value(box))
            edit->setPlainText(f.texts.value(box));
    for (QLineEdit* edit : m_pointNumbers) {
        const int box = edit == m_pointNumbers[0] ? 16 : 17;
        if (edit->text() != f.texts.value(box))
            edit->setText(f.texts.value(box));
    }
    for (auto& [box, number] : m_numbers)
        if (number->value() != f.numbers.value(box))
            number->setValue(f.numbers.value(box));
    setOptions(m_optJitenKbn, f.jitenKbn);
    setOptions(m_optFirstRowKbn, f.firstRowKbn);
    setOptions(m_optLastRowKbn, f.lastRowKbn);
    // Same handling as in setOptions: a saiyo value other than 0, 1 or 2 leaves all three buttons
    // clear.
    for (int i = 0; i < 3; ++i) {
        m_optSaiyo[size_t(i)]->setAutoExclusive(false);
        m_optSaiyo[size_t(i)]->setChecked(f.saiyo == i);
        m_optSaiyo[size_t(i)]->setAutoExclusive(true);
    }
    for (int i = 0; i < 8; ++i)
        m_chkPrint[size_t(i)]->setChecked(f.print.at(size_t(i)));
    m_showing = false;
}

// Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted while
// the state is set. With chosen = 1, button 0 is cleared and button 1 checked; with a value that
// is neither 0 nor 1, both end up clear. Exclusivity is then switched on again for the user's
// clicks.
void FrmJitenShusei::setOptions(const std::array<QRadioButton*, 2>& options, int chosen) {
    for (int i = 0; i < 2; ++i) {
        options[size_t(i)]->setAutoExclusive(false);
        options[size_t(i)]->setChecked(chosen == i);
        options[size_t(i)]->setAutoExclusive(true);
    }
}

// ---- Saving and closing ---------------------------------------------------------------------------

bool FrmJitenShusei::SaveJitenShusei() {
    // True means that the caller may go on, which includes having no sheet and so nothing to save.
    // A refused write and an exception both end in false after their message, so callers need not
    // report the failure again.
    if (!m_sheet)
        return true;
    try {
        if (m_sheet->SaveJitenShusei())
            return true;
        MsgBox(s("ﾃﾞｰﾀの書き込みに失敗しました。") + QStringLiteral("\r\n"), vbExclamation);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    return false;
}

void FrmJitenShusei::closeEvent(QCloseEvent* event) {
    // A close event that arrives after the screen has already been closed is accepted without
    // saving a second time.
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (!saveOrLeaveUnsaved([this] { return SaveJitenShusei(); }, closeUnsavedQuestion(),
                            m_asLoaded.changedWhenAsked(this))) {
        // Ignoring the event keeps the window open with its contents.
        event->ignore();
        return;
    }
    // From here on the close is no longer refused. The database is closed only after the save
    // above, and the pane sizes are stored under the same key and pane numbers that showEvent
    // reads.
    m_unloaded = true;
    CloseDatabase(m_db);
    SavePaneWidth(this, m_spt, kPaneSplitter, 0);
    SavePaneHeight(this, m_sptRight, kPaneSplitter, 1);
    showCaller(m_obFrm);
    m_obFrm = nullptr;
    event->accept();
}

// ---- Toolbar and buttons --------------------------------------------------------------------------

void FrmJitenShusei::onToolClick(const QString& id) {
    // File commands are tried first, and the ones below act only on the list's selection.
    // Exceptions are caught here because they must not pass out of a slot into Qt's event loop.
    try {
        if (runFileTool(this, id, [this] { SaveJitenShusei(); }))
            return;
        if (id == QLatin1String("ID_EDIT_SELECT")) {
            m_lvw->selectAll();
        } else if (id == QLatin1String("ID_EDIT_SELECTAS")) {
            for (int i = 0; i < m_lvw->topLevelItemCount(); ++i)
                m_lvw->topLevelItem(i)->setSelected(!m_lvw->topLevelItem(i)->isSelected());
        } else if (id == QLatin1String("ID_EDIT_SELECTCLA")) {
            m_lvw->clearSelection();
            m_cmdOpen->setEnabled(false);
        } else {
            m_tools->reportUnknownTool(id);
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmJitenShusei::stockSentenceRegister(int box) {
    // Boxes count from 0 and the stock-sentence numbers from 1, so box 0 uses number 1.
    // stockSentenceCall has to keep the same shift to find what was registered here.
    RegisterStockSentence(m_texts.at(box)->toPlainText(), box + 1);
}

void FrmJitenShusei::stockSentenceCall(int box) {
    try {
        QString text;
        if (!PickStockSentence(this, m_szPath, box + 1, text))
            return;
        // Set with m_showing off on purpose: textChanged then passes the sentence to the sheet
        // just like typed text. When the picker returns false, the box keeps its text.
        m_texts.at(box)->setPlainText(text);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// ---- Scrolling ------------------------------------------------------------------------------------

void FrmJitenShusei::jump(int card) {
    // The card's y is measured within the deck, the widget being scrolled, so it serves directly
    // as the scroll position. The scroll bar limits it to its maximum, so a card near the end may
    // not reach the top edge.
    m_scr0->verticalScrollBar()->setValue(m_cards[size_t(card)]->y());
}

void FrmJitenShusei::scrollToOrigin() {
    for (QScrollArea* area : {m_scr0, m_scr1}) {
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    }
}

// A control inside the lower pane scrolls that pane; any other is taken to lie in the card deck.
// The margin leaves 22 pixels free around it.
void FrmJitenShusei::ScrollIntoView(QWidget* control) {
    QScrollArea* area = m_scr1->widget()->isAncestorOf(control) ? m_scr1 : m_scr0;
    area->ensureWidgetVisible(control, kScrollMargin, kScrollMargin);
}

void FrmJitenShusei::scrollCellIntoView(int gridIndex, int col, int row) {
    // Cells count from 1, so 0 or less means a header or no cell, and there is nothing to bring
    // into view.
    if (col <= 0 || row <= 0)
        return;
    GridView* view = m_views[size_t(gridIndex)];
    const QRect cell = view->cellRect(col, row);
    if (cell.isEmpty())
        return;
    QWidget* content = m_scr0->widget();
    // ensureVisible expects coordinates of the scrolled widget, so the cell's corners are mapped
    // from the view to the deck.
    const QPoint topLeft = view->mapTo(content, cell.topLeft());
    const QPoint bottomRight = view->mapTo(content, cell.bottomRight());
    // The order decides which corner wins: the bottom right is brought in with its margin first,
    // then the top left. If the cell does not fit into the visible area, its beginning is what
    // remains in view.
    m_scr0->ensureVisible(bottomRight.x(), bottomRight.y(), kScrollMargin, kScrollMargin);
    m_scr0->ensureVisible(topLeft.x(), topLeft.y(), 0, 0);
}

bool FrmJitenShusei::eventFilter(QObject* watched, QEvent* event) {
    // Reached by the boxes, options and ticks that installed this filter, so moving through them
    // with Tab scrolls along. The event is only observed and still goes to the control, which
    // needs it to take the focus.
    if (event->type() == QEvent::FocusIn)
        if (auto* control = qobject_cast<QWidget*>(watched))
            ScrollIntoView(control);
    return QWidget::eventFilter(watched, event);
}

}  // namespace pel
