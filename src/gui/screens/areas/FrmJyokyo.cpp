/*
 * Edits one neighbourhood area at a time: its standard land, the texts printed on the forms, and
 * the parcels that travel with it unseen. loadArea reads the record into a JyokyoEntry and
 * showEntry spreads that over the widgets; on the way back entry() gathers the widgets and
 * saveArea checks and writes them, parcels included. m_loading is raised while fields are set by
 * code, so that the change handlers do not ask questions or rewrite texts. Creating and
 * renumbering save the open area first, let the FrmDlgFugou dialog fill the record, and then open
 * the result. Deleting works on the list's selection and leaves no area open.
 */
#include "gui/screens/areas/FrmJyokyo.h"

#include "core/areas/AreaList.h"
#include "core/areas/ComposeSetumen.h"
#include "core/areas/CreateJyokyo.h"
#include "core/areas/DeleteJyokyoAreas.h"
#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduCode.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/StockSentences.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MemoText.h"
#include "gui/common/StockSentencePicker.h"
#include "gui/platform/RefusedSelection.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/MDIFormMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace pel {

namespace {

constexpr int kCodeHoui = 7;     // Code.Ini "方位"
constexpr int kCodeSyurui = 10;  // Code.Ini "道路の種類"
const QString kChisekiFormat2 = QStringLiteral("###,###,###.00");
const QString kChisekiFormat0 = QStringLiteral("###,###,###");
// Shown when an area picked from the list has no record left in the database: by loadArea on
// opening and by RenameFugou before its dialog.
const QString kAreaGone = QStringLiteral("読み込もうとした近隣地域は\r\n移動または削除されているため存在しません。");

// The text is read as UTF-8, so the literals passed in must be UTF-8 too. The fixed size policy
// keeps the frame tight around the text instead of filling its grid cell.
QLabel* badge(const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setFrameShape(QFrame::Box);
    label->setStyleSheet(QStringLiteral("QLabel { background: rgb(216,235,254); padding: 0 3px; }"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

// An editable list also accepts text that is not among its items, so code reading such a box has
// to take its text and not an index.
QComboBox* dropDown(const char* name, bool editable = false) {
    auto* box = named(new QComboBox, name);
    box->setEditable(editable);
    box->setMinimumWidth(160);
    return box;
}

}  // namespace

// Order matters here: buildBody creates the widgets that fillFixedLists fills and that the Enter
// order points to, so it must run before both. Filling the kind list can already fire
// chiikiChanged, which touches the use list and the note frame; both exist by then.
FrmJyokyo::FrmJyokyo(QWidget* parent)
    : AreaListScreen(QStringLiteral("FrmJyokyo"), QStringLiteral("近隣地域登録"),
                     QStringLiteral("左の近隣地域の一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押すか\r\n"
                                    "新しく作成する場合は『新規作成』のﾎﾞﾀﾝを押して下さい。\r\n\r\n"),
                     {{QStringLiteral("ID_FILE_EXCEL"), QStringLiteral("[１号] 土地評価調書")}}, parent) {
    tools().setCaption(QStringLiteral("ID_EDIT_RENAME"), QStringLiteral("標準地番号の変更(&M)"));
    tools().setEnabled(QStringLiteral("ID_FILE_EXCEL"), AppContext::current().hasReport());

    QPushButton* create = pane().addButton(QStringLiteral("CsCmdNew"), QStringLiteral("新規作成(&N)"),
                                           QStringLiteral("新しい符号を作成する時に押してください"));
    connect(create, &QPushButton::clicked, this, &FrmJyokyo::CreateJyokyo);

    // Paired with ReleaseContext in closeDatabases.
    m_ime.SetContext(this);
    setRightBody(buildBody());
    fillFixedLists();
    DisableImNumSpin(this);

    // Enter walks the fields; the memos keep their Enter, the parcel grid is never shown.
    m_order = new EnterOrder({m_chiiki,    m_youto,          m_hyojunFugou,    m_jyokyoKbn, m_tochiSyurui,
                              m_tokucho,   m_saiyoukoHantei, m_kinrinHani,     m_hyojunShozai, m_kouboChimoku,
                              m_genkyouChimoku, m_keijyou,   m_chiseki,        m_houi,      m_fukuin,
                              m_hosou,     m_syurui,         m_etc,            m_biko,      m_panTaisho,
                              m_shoyu,     m_shoyuAddr,      m_ruikei,         m_kotei,     m_sozoku},
                             {}, this);
}

// Closes the store here as well, so that releasing it does not depend on closeDatabases having
// run.
FrmJyokyo::~FrmJyokyo() {
    CloseDatabase(m_hijun);
}

// Creates the widgets behind the member pointers, top to bottom, and connects the signals only
// once all of them exist, since the handlers read several fields at once. The row counters are
// shared by reference with the small layout lambdas; a row added by hand must advance the same
// counter or it lands on top of the next one.
QWidget* FrmJyokyo::buildBody() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PanBody"));
    auto* outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(named(titleBar(" [標準地・同一状況地域登録]"), "PanMainTitle"));
    m_guide = named(new QLabel(QStringLiteral("近隣地域：")), "PanGuide");
    m_guide->setMargin(3);
    outer->addWidget(m_guide);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // Never squeezed below its fields: the pane scrolls instead.
    column->setSizeConstraint(QLayout::SetMinimumSize);

    // The area block, with the forms of kind 5 beside it.
    auto* area = new QGroupBox(QStringLiteral("同一状況地域情報 　９号－２"));
    auto* areaGrid = new QGridLayout(area);
    m_chiiki = dropDown("CboChiiki");
    // Kind and use are shown but locked here; they are chosen in the number dialog that
    // CreateJyokyo and RenameFugou open.
    m_chiiki->setEnabled(false);
    m_youto = dropDown("CboYouto");
    m_youto->setEnabled(false);
    m_youto->setMinimumWidth(320);
    areaGrid->addWidget(caption("地域名"), 0, 0);
    areaGrid->addWidget(m_chiiki, 0, 1, Qt::AlignLeft);
    areaGrid->addWidget(caption("用途名"), 1, 0);
    areaGrid->addWidget(m_youto, 1, 1, Qt::AlignLeft);
    auto* note = named(new QFrame, "PanNote");
    note->setFrameShape(QFrame::StyledPanel);
    auto* noteLines = new QVBoxLayout(note);
    noteLines->setSpacing(0);
    for (const char* line : {"様式第９－７：大中規模開発地域", "様式第９－７：小規模開発地域",
                             "様式第９－８：小規模開発地域（標準住宅地域）", "様式第９－８：小規模開発地域（混在住宅地域）",
                             "様式第９－８：小規模開発地域（農家集落地域）",
                             "様式第９－８：小規模開発地域（郊外路線商業地域）"})
        noteLines->addWidget(caption(line));
    // Hidden until chiikiChanged meets kind 5. An explicitly hidden child stays hidden when its
    // parent is shown.
    note->hide();
    m_note = note;
    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(area);
    areaRow->addWidget(note);
    areaRow->addStretch();
    column->addLayout(areaRow);

    // The standard land.
    auto* land = new QGroupBox;
    auto* grid = new QGridLayout(land);
    grid->setColumnStretch(2, 1);
    int row = 0;
    // Adds one row: caption, mark, then the field with an optional widget after it. A field with
    // an expanding policy gets the stretch factor, others keep their size and the trailing stretch
    // pushes them left. An empty label fills the mark column when there is no mark.
    const auto line = [&](const char* text, QWidget* field, QLabel* mark = nullptr, QWidget* extra = nullptr) {
        grid->addWidget(caption(text), row, 0, Qt::AlignTop);
        grid->addWidget(mark ? mark : new QLabel, row, 1, Qt::AlignTop);
        auto* cell = new QHBoxLayout;
        cell->addWidget(field, field->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding ? 1 : 0);
        if (extra)
            cell->addWidget(extra);
        cell->addStretch();
        grid->addLayout(cell, row++, 2);
    };
    auto* hyojunFugou = named(new WholeNumberBox, "ImNumHyojunFugou");
    hyojunFugou->setFieldName(QStringLiteral("標準地の番号"));
    m_hyojunFugou = hyojunFugou;
    m_hyojunFugou->setRange(0, 999999);
    m_hyojunFugou->setAlignment(Qt::AlignRight);
    m_hyojunFugou->setMinimumWidth(80);
    line("標 準 地 の 番 号", m_hyojunFugou);
    m_jyokyoKbn = named(new QLineEdit, "ImTxtJyokyoKbn");
    m_jyokyoKbn->setFixedWidth(160);
    line("同一状況地域の区分", m_jyokyoKbn, badge("１号"), caption("(例：A-1)"));
    m_tochiSyurui = dropDown("CboTochiSyurui", true);
    line("土  地  の  種  別", m_tochiSyurui, badge("２号"));

    // The long texts, each with its stock-sentence buttons.
    const auto longText = [&](const char* text, const char* name, qint32 kind) {
        // Each long text gets its own pair of buttons, both bound to the same kind, so a sentence
        // registered from a field is filed under the kind that field's picker asks for. field and
        // kind are captured by value because the clicks come long after this lambda has returned.
        // The pick buttons are collected in m_pickButtons so that fillFixedLists can switch them
        // all together.
        QPlainTextEdit* field = memo(name, 3);
        auto* buttons = new QVBoxLayout;
        auto* reg = named(new QPushButton(QStringLiteral("文章登録")), "CsCmdBunshoReg");
        auto* pick = named(new QPushButton(QStringLiteral("文章呼出")), "CsCmdBunshoCall");
        buttons->addWidget(reg);
        buttons->addWidget(pick);
        buttons->addStretch();
        connect(reg, &QPushButton::clicked, this, [field, kind] { RegisterStockSentence(memoText(field), kind); });
        connect(pick, &QPushButton::clicked, this, [this, field, kind] { callSentence(field, kind); });
        m_pickButtons << pick;
        auto* cell = new QHBoxLayout;
        cell->addWidget(field, 1);
        cell->addLayout(buttons);
        grid->addWidget(caption(text), row, 0, Qt::AlignTop);
        grid->addWidget(badge("１号"), row, 1, Qt::AlignTop);
        grid->addLayout(cell, row++, 2);
        return field;
    };
    m_tokucho = longText("周　辺　の　状　況", "ImTxtTokucho", 10);
    m_saiyoukoHantei = longText("最有効使用の判定", "ImTxtSaiyoukoHantei", 19);
    m_kinrinHani = longText("近隣地域の範囲", "ImTxtKinrinHani", 20);

    // What form 5 prints.
    auto* form5 = new QGroupBox(QStringLiteral("５号"));
    auto* f5 = new QGridLayout(form5);
    f5->setColumnStretch(1, 1);
    int r5 = 0;
    // Same idea as the row lambda above, for the inner grid of form 5: memos take the full width,
    // while other fields stay narrow and are followed by up to two extra widgets and a stretch.
    const auto line5 = [&](const char* text, QWidget* field, QWidget* extra = nullptr, QWidget* extra2 = nullptr) {
        f5->addWidget(caption(text), r5, 0, Qt::AlignTop);
        auto* cell = new QHBoxLayout;
        cell->addWidget(field, qobject_cast<QPlainTextEdit*>(field) ? 1 : 0);
        for (QWidget* w : {extra, extra2})
            if (w)
                cell->addWidget(w);
        if (!qobject_cast<QPlainTextEdit*>(field))
            cell->addStretch();
        f5->addLayout(cell, r5++, 1);
    };
    m_hyojunShozai = memo("ImTxtShozai", 2);
    line5("所在地", m_hyojunShozai);
    m_kouboChimoku = dropDown("CboKouboChimoku");
    line5("公簿地目", m_kouboChimoku);
    m_genkyouChimoku = dropDown("CboGenkyouChimoku");
    line5("現況地目", m_genkyouChimoku);
    m_keijyou = dropDown("CboKeijyou");
    line5("形状", m_keijyou);
    // Starts with the whole-number display; chisekiCheckChanged swaps the display when the box
    // beside it is ticked.
    m_chiseki = named(new NumberBox(formatted(kChisekiFormat0), 2, 999999999.99), "ImNumChiseki");
    m_chiseki->setMinimumWidth(140);
    // The cast holds because the box was created as a NumberBox just above; chisekiCheckChanged
    // relies on the same thing, so another widget class here would break both.
    static_cast<NumberBox*>(m_chiseki)->setFieldName(QStringLiteral("地積"));
    m_chisekiCheck = named(new QCheckBox(QStringLiteral("小数点2位表示")), "ChkChiseki");
    line5("地積", m_chiseki, caption("㎡"), m_chisekiCheck);
    m_setumenDouro = memo("ImTxtSetumenDouro", 3);
    line5("接面道路", m_setumenDouro);

    // The parts from which recompose builds the frontage text above. They are stored in their own
    // columns beside that text, so both are loaded and saved separately.
    auto* parts = new QGridLayout;
    m_houi = dropDown("CboHoui", true);
    m_houi->setMinimumWidth(90);
    m_fukuin = named(new NumberBox(SetumenFukuinText, 2, 9999.99), "ImNumFukuin");
    m_fukuin->setMinimumWidth(70);
    static_cast<NumberBox*>(m_fukuin)->setFieldName(QStringLiteral("幅員"));
    m_yaku = named(new QCheckBox(QStringLiteral("約")), "ChkYaku");
    m_hosou = dropDown("CboHosou", true);
    m_hosou->setMinimumWidth(90);
    m_syurui = dropDown("CboSyurui", true);
    m_syurui->setMinimumWidth(110);
    m_etc = named(new QLineEdit, "ImTxtEtc");
    parts->addWidget(caption("方位："), 0, 0);
    parts->addWidget(m_houi, 0, 1);
    parts->addWidget(caption("幅員："), 0, 2);
    auto* width = new QHBoxLayout;
    width->addWidget(m_fukuin);
    width->addWidget(caption("m"));
    width->addWidget(m_yaku);
    parts->addLayout(width, 0, 3);
    parts->addWidget(caption("舗装："), 0, 4);
    parts->addWidget(m_hosou, 0, 5);
    parts->addWidget(caption("道路種類："), 1, 0);
    parts->addWidget(m_syurui, 1, 1);
    parts->addWidget(caption("その他："), 1, 2);
    parts->addWidget(m_etc, 1, 3, 1, 3);
    parts->setColumnStretch(6, 1);
    f5->addLayout(parts, r5++, 1);
    m_biko = memo("ImTxtBiko", 2);
    line5("備考", m_biko);
    grid->addWidget(form5, row++, 0, 1, 3);

    // Kept with the area though not shown.
    auto* hidden = named(new QWidget, "PanHidden");
    auto* h = new QGridLayout(hidden);
    m_shoyu = named(new QLineEdit, "ImTxtShoyu");
    m_shoyuAddr = named(new QLineEdit, "ImTxtShoyuAddr");
    m_ruikei = dropDown("CboRuikei");
    m_kotei = named(new NumberBox(formatted(QStringLiteral("#,##0")), 0, 999999999), "ImNumKotei");
    m_sozoku = named(new NumberBox(formatted(QStringLiteral("#,##0")), 0, 999999999), "ImNumSozoku");
    static_cast<NumberBox*>(m_kotei)->setFieldName(QStringLiteral("固定資産評価格"));
    static_cast<NumberBox*>(m_sozoku)->setFieldName(QStringLiteral("相続税路線価"));
    h->addWidget(caption("所有者(氏名)"), 0, 0);
    h->addWidget(m_shoyu, 0, 1);
    h->addWidget(caption("所有者(住所)"), 1, 0);
    h->addWidget(m_shoyuAddr, 1, 1);
    h->addWidget(caption("宅地の類型"), 2, 0);
    h->addWidget(m_ruikei, 2, 1);
    h->addWidget(caption("固定資産評価格"), 3, 0);
    h->addWidget(m_kotei, 3, 1);
    h->addWidget(caption("円/㎡"), 3, 2);
    h->addWidget(caption("相続税路線価"), 4, 0);
    h->addWidget(m_sozoku, 4, 1);
    h->addWidget(caption("円/㎡"), 4, 2);
    hidden->hide();
    grid->addWidget(hidden, row++, 0, 1, 3);

    // The parcels are kept and written with the area; their pane is not offered here.
    m_panTaisho = named(new QWidget, "PanTaisho");
    auto* taisho = new QHBoxLayout(m_panTaisho);
    taisho->addWidget(caption("各画地の登録"));
    taisho->addWidget(badge("９号－１"));
    m_panTaisho->hide();
    grid->addWidget(m_panTaisho, row++, 0, 1, 3);

    column->addWidget(land);
    column->addStretch();

    auto* scroll = named(new QScrollArea, "PanScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // currentIndexChanged and toggled also fire when code changes the widget, not just on user
    // input; showEntry deals with this through a signal blocker and m_loading.
    connect(m_chiiki, &QComboBox::currentIndexChanged, this, &FrmJyokyo::chiikiChanged);
    connect(m_youto, &QComboBox::currentIndexChanged, this, &FrmJyokyo::youtoChanged);
    connect(m_chisekiCheck, &QCheckBox::toggled, this, &FrmJyokyo::chisekiCheckChanged);
    // The frontage text follows a pick from a list, a changed width or remark and a click of 約;
    // typing into a combo does not recompose it.
    for (QComboBox* box : {m_houi, m_hosou, m_syurui})
        connect(box, &QComboBox::activated, this, &FrmJyokyo::recompose);
    // valueChanged and textChanged fire while showEntry sets the fields too, which is why
    // recompose tests m_loading. The activated and clicked signals used for the lists and 約 are
    // not emitted by setCurrentIndex or setChecked.
    connect(m_fukuin, &QDoubleSpinBox::valueChanged, this, &FrmJyokyo::recompose);
    connect(m_etc, &QLineEdit::textChanged, this, &FrmJyokyo::recompose);
    connect(m_yaku, &QCheckBox::clicked, this, &FrmJyokyo::recompose);

    // Each text box takes at most what its column holds.
    const ClsTOMJyokyo columns;
    // Pairs each text box with its column and the name the user knows it by. The empty record
    // above serves only for its column definitions; no row is read for this. A new text field
    // needs an entry here to get its limit.
    const struct {
        QWidget* box;
        const char* column;
        const char* field;
    } limits[] = {
        {m_jyokyoKbn, "F_JYOKYO_KBN", "同一状況地域の区分"}, {m_tokucho, "F_TOKUCHO", "周辺の状況"},
        {m_saiyoukoHantei, "F_SAIYOUKO_HANTEI", "最有効使用の判定"}, {m_kinrinHani, "F_KINRIN_HANI", "近隣地域の範囲"},
        {m_hyojunShozai, "F_HYOJUN_SHOZAI", "所在地"}, {m_setumenDouro, "F_SETUMEN_DOURO", "接面道路"},
        {m_etc, "F_SETUMEN_ETC", "その他"}, {m_biko, "F_BIKO", "備考"},
        {m_shoyu, "F_HYOJUN_SHOYU", "所有者(氏名)"}, {m_shoyuAddr, "F_HYOJUN_SHOYU_ADDR", "所有者住所"},
    };
    for (const auto& limit : limits)
        limitToColumn(limit.box, columns, limit.column, QString::fromUtf8(limit.field));
    return body;
}

// Fills the lists that are the same for every area. The use list is left out because it depends on
// the kind and is filled by chiikiChanged. Qt selects the first item added to an empty combo, so
// the loop afterwards clears each box; otherwise a value nobody chose would stand there.
void FrmJyokyo::fillFixedLists() {
    FillRuikeiCombo(m_ruikei);
    FillTochiSyuruiCombo(m_tochiSyurui);
    FillChimokuCombo(m_kouboChimoku);
    FillChimokuCombo(m_genkyouChimoku);
    FillKeijyouCombo(m_keijyou);
    fillCodeList(m_houi, kCodeHoui);
    fillCodeList(m_syurui, kCodeSyurui);
    m_hosou->addItems({QStringLiteral("舗装"), QStringLiteral("未舗装")});
    FillChiikiKbnCombo(m_chiiki);
    for (QComboBox* box : {m_ruikei, m_tochiSyurui, m_kouboChimoku, m_genkyouChimoku, m_keijyou, m_houi, m_syurui,
                           m_hosou, m_chiiki})
        selectText(box, QString());
    // Only the pick buttons depend on the picker. The registering buttons stay usable, as they go
    // through RegisterStockSentence instead.
    const bool picker = isStockSentencePickerAvailable();
    for (QPushButton* pick : m_pickButtons)
        pick->setEnabled(picker);
}

bool FrmJyokyo::openDatabases() {
    // Held while the screen is open, as the case's comparison-table store; nothing here reads it,
    // so a refusal (after the open's message) does not keep the user from the areas.
    if (!OpenCheckedDatabase(m_hijun, AddBackslash(casePath()) + QStringLiteral("Hijun.MDB"), false, false, true))
        CloseDatabase(m_hijun);
    return true;
}

void FrmJyokyo::closeDatabases() {
    m_ime.ReleaseContext();
    CloseDatabase(m_hijun);
}

// ---- The fields -----------------------------------------------------------------------------

JyokyoEntry FrmJyokyo::entry() const {
    // Mirror of showEntry: a field added to one must be added to the other, or a save would write
    // a default over the stored value. Lists are stored by their text, except the kind, which is
    // stored by its item data. The hidden fields are read like the visible ones.
    JyokyoEntry e;
    e.chiikiKbn = GetListItemData(m_chiiki);
    e.youtoName = GetListText(m_youto);
    e.hyojunFugou = m_hyojunFugou->value();
    e.jyokyoKbn = m_jyokyoKbn->text();
    e.tochiSyurui = shownText(m_tochiSyurui);
    e.tokucho = memoText(m_tokucho);
    e.saiyoukoHantei = memoText(m_saiyoukoHantei);
    e.kinrinHani = memoText(m_kinrinHani);
    e.hyojunShozai = memoText(m_hyojunShozai);
    e.kouboChimoku = shownText(m_kouboChimoku);
    e.genkyouChimoku = shownText(m_genkyouChimoku);
    e.keijyou = shownText(m_keijyou);
    e.chiseki = m_chiseki->value();
    e.chisekiCheck = m_chisekiCheck->isChecked();
    e.setumenDouro = memoText(m_setumenDouro);
    e.setumenHoui = shownText(m_houi);
    e.setumenFukuin = m_fukuin->value();
    e.setumenFukuinYaku = m_yaku->isChecked();
    e.setumenHosou = shownText(m_hosou);
    e.setumenSyurui = shownText(m_syurui);
    e.setumenEtc = m_etc->text();
    e.biko = memoText(m_biko);
    e.hyojunShoyu = m_shoyu->text();
    e.hyojunShoyuAddr = m_shoyuAddr->text();
    e.ruikei = shownText(m_ruikei);
    e.kotei = m_kotei->value();
    e.sozoku = m_sozoku->value();
    return e;
}

// Puts a whole entry on the screen. The guard lowers m_loading on an exception as well; were it
// left raised, recompose and youtoChanged would stay silent from then on. fugou is the area's own
// number for the guide line, a different value from the standard land number e.hyojunFugou.
void FrmJyokyo::showEntry(const JyokyoEntry& e, qint32 fugou) {
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    m_loadedYouto.clear();
    m_youto->clear();
    // Cleared first, so that a failure halfway does not leave the previous area's number standing
    // over new fields.
    m_guide->setText(QString());
    {
        // The uses are filled for the kind even when the kind shown is the same.
        const QSignalBlocker quiet(m_chiiki);
        // findData returns -1 for a kind the list does not have, which leaves nothing selected.
        m_chiiki->setCurrentIndex(m_chiiki->findData(e.chiikiKbn));
    }
    chiikiChanged();
    // Must follow chiikiChanged, which empties and refills the use list and would wipe an earlier
    // selection. m_loadedYouto takes the name from the record, not from the list, as the value
    // youtoChanged compares with.
    selectText(m_youto, e.youtoName);
    m_loadedYouto = e.youtoName;
    m_hyojunFugou->setValue(e.hyojunFugou);
    m_jyokyoKbn->setText(e.jyokyoKbn);
    // Dropping the selection first and then setting the edit text shows the stored wording even
    // when it is not one of the list's items.
    m_tochiSyurui->setCurrentIndex(-1);
    m_tochiSyurui->setEditText(e.tochiSyurui);
    setMemoText(m_tokucho, e.tokucho);
    setMemoText(m_saiyoukoHantei, e.saiyoukoHantei);
    setMemoText(m_kinrinHani, e.kinrinHani);
    setMemoText(m_hyojunShozai, e.hyojunShozai);
    selectText(m_kouboChimoku, e.kouboChimoku);
    selectText(m_genkyouChimoku, e.genkyouChimoku);
    selectText(m_keijyou, e.keijyou);
    // The tick has to be applied before the value, because unticking rounds whatever the box
    // holds. With 123.45 stored and the tick off, setting the value last keeps 123.45 in the box;
    // the other way round it would be rounded and the next save would store the rounded figure.
    // The explicit call covers the case where the tick does not change and toggled stays silent.
    m_chisekiCheck->setChecked(e.chisekiCheck);
    chisekiCheckChanged();
    m_chiseki->setValue(e.chiseki);
    // The stored text is shown as it is. Setting the width and the remark below fires recompose,
    // but m_loading stops it from replacing this text with a composed one.
    setMemoText(m_setumenDouro, e.setumenDouro);
    selectText(m_houi, e.setumenHoui);
    m_fukuin->setValue(e.setumenFukuin);
    m_yaku->setChecked(e.setumenFukuinYaku);
    m_hosou->setCurrentIndex(-1);
    m_hosou->setEditText(e.setumenHosou);
    selectText(m_syurui, e.setumenSyurui);
    m_etc->setText(e.setumenEtc);
    setMemoText(m_biko, e.biko);
    m_shoyu->setText(e.hyojunShoyu);
    m_shoyuAddr->setText(e.hyojunShoyuAddr);
    selectText(m_ruikei, e.ruikei);
    m_kotei->setValue(e.kotei);
    m_sozoku->setValue(e.sozoku);
    m_guide->setText(QStringLiteral("近隣地域：") + QString::number(fugou));
    statusBarClear();
}

// Refills the use list for the selected kind and leaves it without a selection; kind 0 leaves it
// empty. showEntry also calls it directly. Clearing the list can fire youtoChanged, which returns
// at once on the empty name.
void FrmJyokyo::chiikiChanged() {
    m_youto->clear();
    const qint32 kind = GetListItemData(m_chiiki);
    if (kind != 0) {
        FillYoutoCombo(m_youto, kind);
        m_youto->setCurrentIndex(-1);
    }
    m_note->setVisible(kind == 5);
}

// Asks before the use is changed away from the loaded one, with No as the default button. Nothing
// is asked while loading, for an empty choice, or when no use was loaded. After Yes the loaded
// name stays the reference: with A loaded, going to B asks, going on to C asks again, and
// returning to A does not.
void FrmJyokyo::youtoChanged() {
    if (m_loading)
        return;
    const QString youto = GetListText(m_youto);
    if (youto.isEmpty() || m_loadedYouto.isEmpty() || youto == m_loadedYouto)
        return;
    const MsgResult answer =
        MsgBox(QStringLiteral("用途名を「") + youto + QStringLiteral("」へ変更して、\r\n本当によろしいですか？\r\n\r\n"),
               vbYesNo | vbInformation | vbDefaultButton2);
    if (answer == vbNo) {
        // Putting the old use back changes the index again; without the flag this handler would
        // run a second time for its own correction.
        m_loading = true;
        selectText(m_youto, m_loadedYouto);
        m_loading = false;
    }
}

// Ticking changes only the display, while unticking also rounds the value itself, so that no
// hidden decimals are saved behind a whole number. Ticking again afterwards does not bring the
// lost decimals back.
void FrmJyokyo::chisekiCheckChanged() {
    auto* box = static_cast<NumberBox*>(m_chiseki);
    if (m_chisekiCheck->isChecked()) {
        box->setShow(formatted(kChisekiFormat2));
    } else {
        box->setShow(formatted(kChisekiFormat0));
        box->setValue(RoundValue(box->value(), 2, 0));
    }
}

// Replaces the whole frontage text with one composed from the parts, so wording stored there
// earlier is lost at the first change of a part. currentText of an editable combo is what stands
// in its edit line: a typed paving does not trigger this by itself, but it is included when, say,
// the width changes next.
void FrmJyokyo::recompose() {
    if (m_loading)
        return;
    SetumenParts parts;
    parts.houi = m_houi->currentText();
    parts.fukuin = m_fukuin->value();
    parts.yaku = m_yaku->isChecked();
    parts.hosou = m_hosou->currentText();
    parts.syurui = m_syurui->currentText();
    parts.etc = m_etc->text();
    setMemoText(m_setumenDouro, ComposeSetumen(parts));
}

// ---- Opening and saving ---------------------------------------------------------------------

bool FrmJyokyo::loadArea(qint32 code) {
    // Returns false only when the record cannot be read; a read that throws counts as not found
    // and gives the same message.
    ClsTOMJyokyo rec;
    rec.setCOLDATA(QStringLiteral("F_CODE"), code);
    bool found = false;
    try {
        found = rec.ReadPrimary(*database());
    } catch (const std::exception&) {
    }
    if (!found) {
        MsgBox(kAreaGone, vbExclamation);
        return false;
    }
    try {
        showEntry(JyokyoEntryFromRecord(rec), CLng(NzVal(rec.COLDATA(QStringLiteral("F_FUGOU")))));
    } catch (const std::exception& e) {
        MsgBox(ErrorNumberText(e), vbCritical);
    }
    statusBarMessage(QStringLiteral("対象地を読み込んでいます。"));
    try {
        m_parcels = LoadTaisho(*database(), code);
    } catch (const std::exception& e) {
        m_parcels.clear();
        statusBarClear();
        MsgBox(ErrorNumberText(e), vbCritical);
    }
    statusBarClear();
    // Set after the fields and parcels have been replaced, because saveArea writes whatever the
    // screen holds to the record of openCode().
    setOpenCode(code);
    m_order->focusFirst();
    return true;
}

// The commands below call this before they leave or change the open area, and stop when it returns
// false.
bool FrmJyokyo::SaveJyokyo() {
    return saveOpenArea();
}

// Checks first and writes second, so a refused entry reaches neither the record nor the parcels.
// The entry is taken once at the top, and the same values are checked and written.
bool FrmJyokyo::saveArea() {
    const JyokyoEntry e = entry();
    if (const std::optional<JyokyoRefusal> refusal = CheckJyokyo(*database(), openCode(), e)) {
        // The message comes before the focus change, so the user lands in the refused field once
        // the box is closed.
        MsgBox(refusal->message, vbExclamation);
        focusRefused(refusal->focus);
        return false;
    }
    bool written = false;
    {
        // The inner block ends before the failure message, so the wait cursor is gone when the box
        // appears; the guard also restores it if a write throws.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        ClsTOMJyokyo rec;
        rec.setCOLDATA(QStringLiteral("F_CODE"), openCode());
        // The record is read again before writing, and a missing row ends the expression there
        // without a write. Both failures lead to the same message below. Parcels and the list line
        // follow only after the area itself has been written.
        written = rec.ReadPrimary(*database()) && WriteJyokyo(*database(), rec, e);
        if (written) {
            SaveTaisho(*database(), openCode(), m_parcels);
            refreshListItem(openCode());
        }
    }
    if (!written)
        MsgBox(QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。"), vbExclamation);
    return written;
}

// Takes the texts from the fields just saved, not from the record. Column 0, the area's number, is
// left alone because this screen changes it only through RenameFugou.
void FrmJyokyo::refreshListItem(qint32 code) {
    pane().setColumn(code, 1, QString::number(m_hyojunFugou->value()));
    pane().setColumn(code, 2, m_jyokyoKbn->text());
    pane().setColumn(code, 3, GetListText(m_chiiki));
    pane().setColumn(code, 4, GetListText(m_youto));
}

// The number field also gets its content selected, so that typing replaces the refused value. None
// leaves the focus where it was.
void FrmJyokyo::focusRefused(JyokyoRefusal::Field field) {
    switch (field) {
    case JyokyoRefusal::Field::ChiikiKbn:
        SetFocusEx(this, m_chiiki);
        break;
    case JyokyoRefusal::Field::YoutoName:
        SetFocusEx(this, m_youto);
        break;
    case JyokyoRefusal::Field::HyojunFugou:
        SetFocusEx(this, m_hyojunFugou);
        selectRefused(m_hyojunFugou);
        break;
    case JyokyoRefusal::Field::None:
        break;
    }
}

// ---- Creating, renumbering, deleting --------------------------------------------------------

namespace {

// Shows the number dialog for the record; True after OK, the record then holding the number,
// kind and use.
bool askNumber(QWidget* owner, ClsTOMJyokyo& rec, const QString& szPath) {
    // The dialog receives a pointer to the caller's record and writes into it, so rec has to
    // outlive the call. The guard unloads the dialog on each way out, exceptions included. A
    // result other than 1, an empty one too, counts as cancelled.
    QWidget* dlg = CreateFormByName(QStringLiteral("FrmDlgFugou"));
    const auto unload = qScopeGuard([dlg] { UnloadFormEx(dlg); });
    return callDisp(dlg, owner, szPath, {QVariant::fromValue(&rec), 1}).toInt() == 1;
}

}  // namespace

// Cancelling the dialog returns before a record is created. Exceptions are caught here because
// this runs as a slot, and Qt does not support exceptions passing through signal delivery.
void FrmJyokyo::CreateJyokyo() {
    try {
        if (!SaveJyokyo())
            return;
        ClsTOMJyokyo rec;
        rec.Clear();
        // Set before the dialog opens, so that the dialog can start from the proposed number.
        rec.setCOLDATA(QStringLiteral("F_FUGOU"), ProposeJyokyoFugou(*database()));
        if (!askNumber(this, rec, casePath()))
            return;
        // The pel:: is needed: inside this class the plain name finds the member function itself,
        // not the one that inserts the record.
        if (!pel::CreateJyokyo(*database(), rec)) {
            MsgBox(QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。"), vbExclamation);
            return;
        }
        // The code is not set here beforehand; it is read back from the record after the insert
        // and becomes the key of the list line.
        const qint32 code = CLng(rec.COLDATA(QStringLiteral("F_CODE")));
        AreaListItem item;
        item.code = code;
        item.key = AreaListKey(code);
        // Only the number column is given at first; refreshListItem fills columns 1 to 4 when the
        // area is saved.
        item.columns << CStr(rec.COLDATA(QStringLiteral("F_FUGOU")));
        // openSelected works on the selection, so the new line must be the only one selected
        // before it is called.
        pane().clearSelection();
        pane().addItem(item);
        pane().selectOnly(code);
        pane().openButton()->setEnabled(true);
        openSelected();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// Works on the first selected area, which need not be the open one. Saving comes first so that
// edits still on the screen are in the database before the record is read, changed by the dialog
// and written back, and before openArea refills the fields.
void FrmJyokyo::RenameFugou() {
    if (!SaveJyokyo())
        return;
    const qint32 code = pane().firstSelectedCode();
    if (code == 0)
        return;
    ClsTOMJyokyo rec;
    rec.Clear();
    rec.setCOLDATA(QStringLiteral("F_CODE"), code);
    if (!rec.ReadPrimary(*database())) {
        MsgBox(kAreaGone, vbExclamation);
        return;
    }
    // On cancel the record in memory is simply dropped; the database is not touched until
    // UpdateRec.
    if (!askNumber(this, rec, casePath()))
        return;
    if (!rec.UpdateRec(*database())) {
        MsgBox(QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。"), vbExclamation);
        return;
    }
    // The list is updated from the record, not from the fields, since these may belong to another
    // area or still show the old kind and use until openArea runs.
    const QString number = CStr(rec.COLDATA(QStringLiteral("F_FUGOU")));
    pane().setColumn(code, 0, number);
    pane().setColumn(code, 1, number);
    pane().setColumn(code, 3, GetChiikiKbnName(qint16(CLng(rec.COLDATA(QStringLiteral("F_CHIIKI_KBN"))))));
    pane().setColumn(code, 4, NzStr(rec.COLDATA(QStringLiteral("F_YOUTO_NAME"))).toString());
    pane().selectOnly(code);
    // The open area was saved above: the renumbered one opens as the dialog left it.
    openArea(code);
}

void FrmJyokyo::DeleteJyokyo() {
    const QList<qint32> codes = pane().selectedCodes();
    if (codes.isEmpty()) {
        MsgBox(QStringLiteral("削除対象が選択されてません。"), vbExclamation);
        return;
    }
    // The open area is saved only when it is not about to be deleted; otherwise a refused field in
    // it could block its own deletion.
    if (!codes.contains(openCode()) && !SaveJyokyo())
        return;
    const MsgResult answer = MsgBox(QStringLiteral("選択された") + QString::number(codes.size()) +
                                        QStringLiteral("件の近隣地域の符号を削除します。\r\nよろしいですか？"),
                                    vbYesNo | vbQuestion | vbDefaultButton2);
    if (answer != vbYes)
        return;
    statusBarClear();
    QList<qint32> deleted;
    QString failure;
    // One area per call, so that progress can be shown after each and a failure does not stop the
    // rest. Only the first reason is kept. With three selected and the second failing, the status
    // runs 1/3, 2/3, 3/3, two codes are collected, and failed becomes 3 - 2 = 1, which switches
    // the final message to the warning icon.
    for (int i = 0; i < codes.size(); ++i) {
        QString why;
        const QList<qint32> done = DeleteJyokyoAreas(*database(), casePath(), {codes[i]}, &why);
        deleted << done;
        if (done.isEmpty() && failure.isEmpty())
            failure = why;
        statusBarMessage(QString::number(i + 1) + QLatin1Char('/') + QString::number(codes.size()));
    }
    // Only the areas that were really deleted leave the list; failed ones stay there and can be
    // tried again.
    pane().removeCodes(deleted);
    statusBarClear();
    const qint32 failed = qint32(codes.size() - deleted.size());
    MsgBox(DeletedAreasMessage(qint32(deleted.size()), failed, failure), failed > 0 ? vbExclamation : vbInformation);
    // No area remains open afterwards, even if the open one was not selected; its edits were saved
    // at the start. The parcels are dropped with it so that they cannot be written to the next
    // area.
    m_parcels.clear();
    showNoArea();
}

// ---- Stock sentences and form 1 -------------------------------------------------------------

void FrmJyokyo::callSentence(QPlainTextEdit* field, qint32 kind) {
    // The memo changes only when the picker reports a choice; closing it without one leaves the
    // text as it was.
    try {
        QString text;
        if (PickStockSentence(this, casePath(), kind, text))
            setMemoText(field, text);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmJyokyo::PrintYoshiki1() {
    // Only describes the job; runPrint carries it out and calls addPages with the report object.
    // The lambda captures nothing, so it does not depend on this screen's state.
    PrintJob job;
    job.szStem = QStringLiteral("様式第１号");
    job.ePrintMode = 3;
    job.addPages = [](CoRpt& obRpt) { obRpt.Print01(3); };
    runPrint(job);
}

// True means the id belongs to this screen, not that the command succeeded or was confirmed. False
// leaves the id to the caller. ID_EDIT_CUT deletes whole areas here and has nothing to do with the
// clipboard.
bool FrmJyokyo::dispatchTool(const QString& id) {
    if (id == QStringLiteral("ID_FILE_EXCEL"))
        PrintYoshiki1();
    else if (id == QStringLiteral("ID_EDIT_CUT"))
        DeleteJyokyo();
    else if (id == QStringLiteral("ID_EDIT_RENAME"))
        RenameFugou();
    else
        return false;
    return true;
}

}  // namespace pel
