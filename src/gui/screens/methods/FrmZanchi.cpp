/*
 * Edits the compensation sheet for the remaining land of one parcel, on fields built from the
 * panel tables of ZanchiSheet. A user's change goes through store into the record, which
 * recalculates and signals each changed column back to pr_obTOMZanchi_ChangeData, and that fills
 * the fields showing the column. Quiet and m_loading keep this echo from being written again. Disp
 * has to open both databases before a parcel can be loaded, saved or printed; closing asks about
 * unsaved changes, detaches the record from the rate database, closes both and brings the caller
 * back.
 */
#include "gui/screens/methods/FrmZanchi.h"

#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/ErrorNumberText.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/MemoText.h"
#include "gui/common/ReportErrors.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/PrintJob.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pel {

namespace {

const QString kCaption = QStringLiteral("残地補償額算定表作成");
const QString kGone = QStringLiteral("読み込もうとした残地は\r\n移動または削除されているため存在しません。");
const QString kWriteFailed = QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。\r\n");
const QString kShakutiKbn = QStringLiteral("F_SHAKUTI_KBN");
// Name of the widget property in which makeField keeps a field's ZanchiView, so that showNumber
// can format a value without knowing the item it came from.
const char* const kView = "zanchiView";

// A number field that, emptied, takes 0 rather than going back to the value it had.
class ZeroWhenEmptyBox : public NumberBox {
public:
    using NumberBox::NumberBox;

protected:
    void fixup(QString& input) const override {
        // The pattern's decoration is stripped before the test, so a field left with nothing but
        // that decoration also counts as emptied.
        if (plainNumberText(input).trimmed().isEmpty()) {
            input = QString::number(ZanchiSheet::TypedNumber(input));
            return;
        }
        NumberBox::fixup(input);
    }
};

// A widget without the property yields 0 here, so this is meant for fields made by makeField.
ZanchiView viewOf(const QWidget* w) {
    return ZanchiView(w->property(kView).toInt());
}

// A number into a number field or a text field of a number; False for a field of another kind.
bool showNumber(QWidget* w, const QVariant& value) {
    // The same stored value can look different in each place: Shown converts it for the view of
    // this widget, and the box then applies its own range and decimals.
    if (auto* box = dynamic_cast<NumberBox*>(w)) {
        box->setValue(CDbl(ZanchiSheet::Shown(value, viewOf(w))));
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(ZanchiSheet::Shown(value, viewOf(w)).toString());
        return true;
    }
    return false;
}

}  // namespace

FrmZanchi::FrmZanchi(QWidget* parent) : QWidget(parent), m_tools(new ToolBarSet(this)) {
    setObjectName(QStringLiteral("FrmZanchi"));
    setWindowTitle(kCaption);
    ToolBarSet& t = *m_tools;
    readyWorkingScreenTools(t, {{QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("[第10号-1] 残地補償額算定表")},
                                {QStringLiteral("ID_FILE_PRINT"), QStringLiteral("(10-2-1)印刷(&P)...")}});
    t.setShown(QStringList{QStringLiteral("ID_DATA"), QStringLiteral("ID_HELP"), QStringLiteral("ID_TOOL"),
                           QStringLiteral("ID_VIEW"), QStringLiteral("ID_WINDOW"), QStringLiteral("ID_FILE_EXIT"),
                           QStringLiteral("ID_EDIT_RENAME")},
               false);
    t.setEnabled(QStringList{QStringLiteral("ID_FILE_COMPACT"), QStringLiteral("ID_EDIT_COPY"),
                             QStringLiteral("ID_EDIT_CUT"), QStringLiteral("ID_EDIT_PASTE")},
                 false);
    // Its caller is never the hub.
    t.setCaption(QStringLiteral("ID_FILE_HOME"), QStringLiteral("戻る"));
    // Both print commands depend on the report component being available, so they are switched off
    // without it.
    t.setEnabled(QStringList{QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("ID_FILE_PRINT")},
                 AppContext::current().hasReport());
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmZanchi::onToolClick);

    // Delivered directly: each recomputed column reaches its fields before the pass goes on.
    connect(&m_sheet.record(), &RecalculatingWorksheet::ChangeData, this, &FrmZanchi::pr_obTOMZanchi_ChangeData,
            Qt::DirectConnection);
    // The fields have to exist before the next two calls, which work on this screen as it stands.
    buildBody();
    DisableImNumSpin(this);
    m_ime.SetContext(this);
}

FrmZanchi::~FrmZanchi() {
    // A screen that goes without being closed (the program ending) must not hold its databases.
    m_sheet.record().setDBZanchiRituObj(nullptr);
    // The record has let go of the rate database by now, so it holds no reference to it when the
    // database is closed.
    CloseDatabase(m_sheet.osmira());
    CloseDatabase(m_sheet.zanchiRitu());
}

// ---- Building -----------------------------------------------------------------------------------

QWidget* FrmZanchi::makeField(const ZanchiItem& item) {
    // Makes the widget of one item from its view and its column's format. A column may occur in
    // several items; each gets its own widget, and m_fields collects them by column so that a
    // change reaches all of them.
    const QString& column = item.column;
    const ZanchiFieldFormat format = ZanchiSheet::FieldFormat(column);
    const QByteArray name = column.toLatin1();
    QWidget* field = nullptr;
    // The view is tested before the format: a Text item becomes a label even if its column is a
    // number, and so can't be edited.
    if (item.view == ZanchiView::Text) {
        auto* label = new QLabel;
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999,999")) + 8);
        field = label;
    } else if (format.kind == ZanchiFieldFormat::Kind::Number) {
        // The Hundredth view is a second, read-only look at a column, with four decimals whatever
        // the column's own format has. It takes no focus and has no handler, so it never writes.
        const bool hundredth = item.view == ZanchiView::Hundredth;
        const QString pattern = hundredth ? QStringLiteral("0.0000") : format.pattern;
        const auto show = [pattern](double v) { return ZanchiSheet::NumberText(v, pattern); };
        auto* box = new ZeroWhenEmptyBox(show, hundredth ? 4 : format.decimals, format.maximum);
        // A spin box forces a set value into its range. The range therefore reaches as far below
        // zero as above it, so that negative results of the record can be shown, while the limit
        // for typing is given separately.
        box->setMinimum(-format.maximum);
        box->setTypedMinimum(format.typedMinimum);
        box->setFieldName(m_sheet.record().ColTitle(column));
        box->setAlignment(Qt::AlignRight);
        // As wide as the widest value the field takes.
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(show(format.maximum)) + 12);
        if (hundredth) {
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
        } else {
            // This signal also comes when the program sets the value, for instance from the
            // record's echo; writing() tells the user's own input apart.
            connect(box, &QDoubleSpinBox::valueChanged, this, [this, box, column](double value) {
                if (!writing())
                    return;
                store(column, value);
                // The other places of the column show the new value.
                const Quiet quiet(*this);
                // Read back from the record, not taken from the argument, so that the other places
                // show what was really stored.
                const QVariant stored = m_sheet.record().COLDATA(column);
                for (QWidget* w : m_fields.value(column)) {
                    // The box being typed in is left out, so its text and cursor are not disturbed
                    // in the middle of the input.
                    if (w != box)
                        showNumber(w, stored);
                }
            });
        }
        field = box;
    } else if (format.kind == ZanchiFieldFormat::Kind::Memo) {
        auto* box = memo(name.constData(), 2);
        box->setMinimumWidth(260);
        // The record's definition of the column sets the limit for the text, and its title names
        // the field to the user.
        limitToColumn(box, m_sheet.record(), name.constData(), m_sheet.record().ColTitle(column));
        connect(box, &QPlainTextEdit::textChanged, this, [this, box, column] {
            if (writing())
                store(column, memoText(box));
        });
        field = box;
    } else if (format.kind == ZanchiFieldFormat::Kind::Text) {
        auto* box = new QLineEdit;
        box->setMinimumWidth(column == QLatin1String("F_CHIBAN") ? 100 : 200);
        limitToColumn(box, m_sheet.record(), name.constData(), m_sheet.record().ColTitle(column));
        connect(box, &QLineEdit::textChanged, this, [this, column](const QString& text) {
            if (writing())
                store(column, text);
        });
        field = box;
    } else {
        auto* box = new QComboBox;
        box->setEditable(format.kind == ZanchiFieldFormat::Kind::EditableList);
        box->setMinimumWidth(160);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        if (column == QLatin1String("F_CHIIKI_KBN")) {
            m_chiiki = box;
            // activated comes from a choice by the user and not from setting the index in code, so
            // filling the list doesn't lead here.
            connect(box, &QComboBox::activated, this, [this] { onChiikiChosen(); });
        } else if (column == QLatin1String("F_YOUTO_NAME")) {
            m_youto = box;
            // The list is refilled whenever the area kind changes. Listening to activated keeps
            // that refilling, and the cleared choice after it, from overwriting the stored use.
            connect(box, &QComboBox::activated, this, [this, box] {
                if (writing())
                    store(QStringLiteral("F_YOUTO_NAME"), GetListText(box));
            });
        } else {
            // Remembered because fillUrgencies refills this list from the rate table.
            if (column == QLatin1String("F_SOKYU_BUN"))
                m_sokyu = box;
            connect(box, &QComboBox::editTextChanged, this, [this, column](const QString& text) {
                if (writing())
                    store(column, text);
            });
            // A list without a line edit sends no editTextChanged, so its choice is stored here.
            // For an editable one this also covers picking the entry already shown, where the text
            // doesn't change.
            connect(box, &QComboBox::activated, this, [this, box, column] {
                if (!writing())
                    return;
                m_loading = true;
                store(column, box->currentText());
                m_loading = false;
            });
        }
        field = box;
    }
    // The number is the count of places made so far, so it must be taken before the field is added
    // below: the first place of F_CHIBAN is F_CHIBAN_0, a second one would be F_CHIBAN_1.
    field->setObjectName(QStringLiteral("%1_%2").arg(column).arg(m_fields.value(column).size()));
    field->setProperty(kView, int(item.view));
    m_fields[column] << field;
    return field;
}

// Turns one panel description into a frame: a row of titles, then a row of widgets for each line.
// The fields are registered by makeField on the way, so the panels must be built before anything
// looks into m_fields.
QWidget* FrmZanchi::buildPanel(const ZanchiPanel& panel) {
    auto* box = new QFrame;
    box->setObjectName(panel.name);
    box->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(box);
    auto* titles = new QHBoxLayout;
    for (int k = 0; k < panel.titles.size(); ++k) {
        auto* title = new QLabel(panel.titles[k]);
        if (k == 0) {
            QFont bold = title->font();
            bold.setBold(true);
            title->setFont(bold);
            title->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
        }
        titles->addWidget(title);
    }
    titles->addStretch();
    layout->addLayout(titles);
    for (const ZanchiLine& line : panel.lines) {
        auto* row = new QHBoxLayout;
        for (const ZanchiItem& item : line) {
            // An item without a column is a plain caption. For a field the comparison serves as
            // the stretch factor: a memo gets 1 and takes the spare width, other fields get 0.
            if (item.column.isEmpty())
                row->addWidget(new QLabel(item.text));
            else
                row->addWidget(makeField(item), ZanchiSheet::FieldFormat(item.column).kind == ZanchiFieldFormat::Kind::Memo);
        }
        // The line is recognized by the text of its first item. If that caption changes in the
        // panel table, this test has to change with it, or the two buttons are not made.
        if (!line.isEmpty() && line.first().text == QStringLiteral("[早急性の程度]")) {
            m_cmdRitu = new QPushButton(QStringLiteral("売却損率表"));
            m_cmdRitu->setObjectName(QStringLiteral("CmdZanchiRitu"));
            m_cmdHosei = new QPushButton(QStringLiteral("補正率"));
            m_cmdHosei->setObjectName(QStringLiteral("CmdHosei"));
            connect(m_cmdRitu, &QPushButton::clicked, this, [this] { reportErrors([this] { OpenRateTable(); }); });
            connect(m_cmdHosei, &QPushButton::clicked, this, [this] { reportErrors([this] { OpenKakusa(); }); });
            row->addWidget(m_cmdRitu);
            row->addWidget(m_cmdHosei);
        }
        row->addStretch();
        layout->addLayout(row);
    }
    return box;
}

// Builds the tool bar and the scrolling body. The steps depend on each other: the panels fill
// m_panels and m_fields, which the layout, the Enter order and showSheet then use.
void FrmZanchi::buildBody() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools->widget());

    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("PanRight"));
    auto* rightLayout = new QVBoxLayout(right);
    auto* title = new QLabel(QStringLiteral("[残地補償額算定表]"));
    title->setObjectName(QStringLiteral("PanTitle"));
    title->setFrameShape(QFrame::StyledPanel);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    title->setMargin(4);
    rightLayout->addWidget(title);
    m_guide = new QLabel;
    m_guide->setObjectName(QStringLiteral("PanGuide"));
    m_guide->setFrameShape(QFrame::Panel);
    m_guide->setFrameShadow(QFrame::Sunken);
    m_guide->setMargin(3);
    rightLayout->addWidget(m_guide);

    const QList<ZanchiPanel>& panels = ZanchiSheet::Panels();
    // The panels are added in table order, so that the Panel values of ZanchiSheet serve as
    // indexes into m_panels.
    for (const ZanchiPanel& p : panels)
        m_panels << buildPanel(p);
    // The frame of the options below the parcel, its options side by side: beside the parcel its
    // longest option would widen the screen past 1024 dots.
    auto* head = new QVBoxLayout;
    head->addWidget(m_panels[ZanchiSheet::kHeader]);
    auto* frame = new QGroupBox(QStringLiteral("借地権の有無"));
    frame->setObjectName(QStringLiteral("FraShakuti"));
    auto* frameLayout = new QHBoxLayout(frame);
    const QStringList captions{QStringLiteral("(10-2-1)借地権なし"),
                               QStringLiteral("(10-2-2)借地権設定あり　10-2-3以外の場合"),
                               QStringLiteral("(10-2-3)残地が通常妥当と認められる移転先とならない場合")};
    auto* group = new QButtonGroup(this);
    // The index i is at once the button's id, the value onOption stores in F_SHAKUTI_KBN and the
    // distance of the sheet from kSheet1.
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i]);
        option->setObjectName(QStringLiteral("OptShakuti_%1").arg(i));
        group->addButton(option, i);
        frameLayout->addWidget(option);
        m_options << option;
        // clicked is sent for the user's click and not for setChecked, so showing a loaded value
        // doesn't store it again.
        connect(option, &QRadioButton::clicked, this, [this, i] { reportErrors([&] { onOption(i); }); });
    }
    frameLayout->addStretch();
    head->addWidget(frame);
    rightLayout->addLayout(head);

    auto* sheets = new QWidget;
    auto* sheetLayout = new QVBoxLayout(sheets);
    // The header panel sits above, outside this area, and stays in view while the panels from
    // kKenri on scroll.
    for (int p = ZanchiSheet::kKenri; p < panels.size(); ++p)
        sheetLayout->addWidget(m_panels[p]);
    sheetLayout->addStretch();
    m_viewPort = new QScrollArea;
    m_viewPort->setObjectName(QStringLiteral("ViewPort"));
    m_viewPort->setWidgetResizable(true);
    m_viewPort->setWidget(sheets);
    rightLayout->addWidget(m_viewPort, 1);
    // A window narrower than the header scrolls rather than squeezing its fields over each other.
    auto* pane = new QScrollArea;
    pane->setObjectName(QStringLiteral("PanRightScroll"));
    pane->setFrameShape(QFrame::NoFrame);
    pane->setWidgetResizable(true);
    pane->setWidget(right);
    layout->addWidget(pane, 1);

    QList<QWidget*> order;
    // A column shown in several places is entered at its first one. A column without a field would
    // put a null pointer into the list.
    for (const QString& column : ZanchiSheet::EnterOrder())
        order << m_fields.value(column).value(0);
    m_order = new EnterOrder(order, {}, this);
    showSheet(ZanchiSheet::kSheet1);
    m_options[0]->setChecked(true);
}

// ---- Opening and loading ------------------------------------------------------------------------

QVariant FrmZanchi::Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) {
    // With no arguments the code is 0, which opens the screen without a parcel.
    Disp(obFrm, szPath, vArgs.isEmpty() ? 0 : CLng(NzVal(vArgs.first())));
    return QVariant();
}

void FrmZanchi::Disp(QWidget* obFrm, const QString& szPath, qint32 lnTaishoCode) {
    setWindowTitle(kCaption + QStringLiteral(":【") + szPath + QStringLiteral("】"));
    // Set before the databases are opened, because giving up below also has to lead back to the
    // caller.
    m_obFrm = obFrm;
    m_szPath = szPath;
    // Without either database the sheet can neither be read nor written: the screen closes again
    // and gives the caller back.
    if (!OpenCheckedDatabase(m_sheet.osmira(), AddBackslash(szPath) + QStringLiteral("Osmira.MDB"), false, false,
                             true) ||
        !OpenCheckedDatabase(m_sheet.zanchiRitu(), AddBackslash(szPath) + QStringLiteral("ZanchiRitu.MDB"), false,
                             false, true)) {
        // If the second database fails the first is already open, so both are closed on this path.
        CloseDatabase(m_sheet.osmira());
        CloseDatabase(m_sheet.zanchiRitu());
        UnloadFormEx(this);
        return;
    }
    statusBarClear();
    {
        // The lists are filled before loadParcel, which selects their entries by the record's
        // values. Quiet keeps the filling from being stored as input.
        const Quiet quiet(*this);
        FillChimokuCombo(qobject_cast<QComboBox*>(m_fields.value(QStringLiteral("F_CHIMOKU")).value(0)));
        FillChiikiKbnCombo(m_chiiki);
        m_youto->clear();
        fillUrgencies();
    }
    m_taishoCode = lnTaishoCode;
    if (m_taishoCode != 0)
        loadParcel(m_taishoCode);
    showInFrame(this);
}

void FrmZanchi::fillUrgencies() {
    const Quiet quiet(*this);
    // Refilling would lose the text shown, which may be one that the table doesn't contain. It is
    // kept and put back, and under Quiet the record doesn't notice.
    const QString text = m_sokyu->currentText();
    FillZanchiRituTitleCombo(m_sokyu, *m_sheet.zanchiRitu());
    m_sokyu->setEditText(text);
}

// Loads the parcel and shows it in every field. Also runs again on the return from FrmKakusa, when
// it replaces what the fields hold with the stored data.
void FrmZanchi::loadParcel(qint32 code) {
    m_guide->clear();
    ZanchiSheet::LoadResult result = ZanchiSheet::LoadResult::Missing;
    m_loading = true;
    try {
        // Signals sent by the record during the load are shown but not written back, since
        // m_loading is set. An exception is treated like a parcel that no longer exists.
        result = m_sheet.Load(code);
    } catch (const std::exception&) {
        result = ZanchiSheet::LoadResult::Missing;
    }
    if (result == ZanchiSheet::LoadResult::Missing) {
        // Released before the message, as this path returns early and later input has to be stored
        // again.
        m_loading = false;
        MsgBox(kGone, vbExclamation);
        return;
    }
    m_guide->setText(QStringLiteral("残地番号：") + m_sheet.fugou());
    if (result == ZanchiSheet::LoadResult::Loaded) {
        ClsTOMZanchi& record = m_sheet.record();
        // The columns count from 1 to ItemCount. Each is passed to the change handler by hand, so
        // that a column for which the load sent no signal is shown too.
        for (qint32 i = 1; i <= record.ItemCount(); ++i)
            pr_obTOMZanchi_ChangeData(record.ColName(i));
        statusBarClear();
    }
    m_loading = false;
    // Taken last, when the fields show the loaded values; closeEvent compares with this state to
    // decide whether there is something to save.
    m_asLoaded.take(this);
}

// ---- Record and fields --------------------------------------------------------------------------

void FrmZanchi::store(const QString& szColumn, const QVariant& vValue) {
    // Setting a column can set off a recalculation, and with the direct connection the changed
    // columns are already on the screen when this call returns.
    m_sheet.record().setCOLDATA(szColumn, vValue);
}

void FrmZanchi::pr_obTOMZanchi_ChangeData(const QString& szFieldName) {
    try {
        const Quiet quiet(*this);
        const QVariant value = m_sheet.record().COLDATA(szFieldName);
        if (szFieldName == kShakutiKbn) {
            // SheetOf turns the stored value into one of the three sheets, and the distance from
            // kSheet1 gives the option: kSheet1 itself checks option 0, the sheet after it option
            // 1.
            const ZanchiSheet::Panel sheet = ZanchiSheet::SheetOf(value);
            m_options[sheet - ZanchiSheet::kSheet1]->setChecked(true);
            showSheet(sheet);
            return;
        }
        for (QWidget* w : m_fields.value(szFieldName)) {
            // Numbers and labels are dealt with first. The two special lists must be tested before
            // the general combo box below, which would match them as well.
            if (showNumber(w, value))
                continue;
            if (auto* line = qobject_cast<QLineEdit*>(w)) {
                line->setText(CStr(Nz(value, QString())));
            } else if (auto* memoBox = qobject_cast<QPlainTextEdit*>(w)) {
                setMemoText(memoBox, CStr(Nz(value, QString())));
            } else if (w == m_chiiki) {
                // The uses offered depend on the area kind, so they are refilled and none is left
                // chosen. A use shown earlier is lost by this: F_YOUTO_NAME has to be shown after
                // F_CHIIKI_KBN.
                SetListIndexByData(m_chiiki, CStr(Nz(value, QString())));
                m_youto->clear();
                FillYoutoCombo(m_youto, GetListItemData(m_chiiki));
                m_youto->setCurrentIndex(-1);
            } else if (w == m_youto) {
                SetListIndexByText(m_youto, CStr(Nz(value, QString())));
            } else if (auto* list = qobject_cast<QComboBox*>(w)) {
                list->setEditText(CStr(Nz(value, QString())));
            }
        }
    } catch (const std::exception&) {
        // A value that cannot be shown leaves its fields as they were; the record keeps it.
    }
}

void FrmZanchi::showSheet(ZanchiSheet::Panel p) {
    // One of the three sheets is visible at a time. The kKenri panel goes with the second and
    // third sheets and is hidden for the first.
    for (int k = ZanchiSheet::kSheet1; k <= ZanchiSheet::kSheet3; ++k)
        m_panels[k]->setVisible(k == p);
    m_panels[ZanchiSheet::kKenri]->setVisible(p != ZanchiSheet::kSheet1);
    if (m_viewPort)
        m_viewPort->ensureVisible(0, 0);
}

void FrmZanchi::onOption(int i) {
    // Option 2, for example, stores 2 and shows the panel at kSheet1 + 2. The sheet is switched
    // below in any case, even when nothing is stored.
    if (writing())
        store(kShakutiKbn, i);
    showSheet(ZanchiSheet::Panel(ZanchiSheet::kSheet1 + i));
}

void FrmZanchi::onChiikiChosen() {
    if (!writing())
        return;
    // Keeps the refilling below, and the record's echo of the new kind, from being taken for
    // input.
    m_loading = true;
    try {
        store(QStringLiteral("F_CHIIKI_KBN"), GetListItemData(m_chiiki));
        // The uses of the new kind, none chosen: the stored use stays until one is.
        m_youto->clear();
        FillYoutoCombo(m_youto, GetListItemData(m_chiiki));
        m_youto->setCurrentIndex(-1);
    } catch (...) {
        // Without this reset a failed store would leave the screen in its loading state, and later
        // input would no longer reach the record.
        m_loading = false;
        throw;
    }
    m_loading = false;
}

// ---- Commands -----------------------------------------------------------------------------------

bool FrmZanchi::Save() {
    // Both kinds of failure are reported here and end in false, so callers need no message of
    // their own. closeEvent and OpenKakusa stop on false; PrintZanchi goes on.
    try {
        const BusyPointer busy;
        if (m_sheet.Save())
            return true;
        sayWriteFailed(kWriteFailed);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    return false;
}

void FrmZanchi::OpenRateTable() {
    QWidget* form = CreateFormByName(QStringLiteral("FrmZanchiRitu"));
    if (!form)
        return;
    try {
        callDisp(form, this, m_szPath, {1});
    } catch (...) {
        UnloadFormEx(form);
        throw;
    }
    UnloadFormEx(form);
    // The titles are read again before the recalculation, since the table may have gained or lost
    // entries while it was open.
    fillUrgencies();
    // The edited table takes effect at once.
    m_sheet.record().ReCalc();
}

void FrmZanchi::OpenKakusa() {
    // The differential sheet is opened for an area and a parcel, so both codes are needed.
    if (m_sheet.areaCode() <= 0 || m_sheet.loadedCode() == 0)
        return;
    // The parcel is loaded again on the return, which would discard unsaved input; if saving
    // fails, the screen stays.
    if (!Save())
        return;
    AppContext::current().setZanchiMode(true);
    hide();
    // Inside the frame the widget sits in a subwindow, which would remain as an empty window if
    // only the widget were hidden.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->hide();
    m_reloadOnReturn = true;
    try {
        QWidget* form = CreateFormByName(QStringLiteral("FrmKakusa"));
        callDisp(form, this, m_szPath, {1, m_sheet.areaCode(), m_sheet.loadedCode()});
    } catch (...) {
        // Puts back what was prepared for the other form: the mode, the pending reload and this
        // screen itself. The error then goes on to reportErrors at the button.
        AppContext::current().setZanchiMode(false);
        m_reloadOnReturn = false;
        showCaller(this);
        throw;
    }
}

void FrmZanchi::PrintZanchi(qint32 ePrintMode) {
    // Without a loaded parcel there is nothing to print, and no save is attempted.
    if (m_sheet.loadedCode() == 0)
        return;
    PrintJob job;
    job.obScreen = this;
    // A failed save does not stop the print: the form shows the record as it stands.
    job.save = [this] {
        Save();
        return true;
    };
    // The job works on the database this screen has open, and the pages are made from the record
    // in memory, so input that couldn't be saved is printed too.
    job.obDB = m_sheet.osmira();
    job.szPath = m_szPath;
    job.szStem = QStringLiteral("様式第１０号－２－１");
    job.ePrintMode = ePrintMode;
    job.addPages = [this, ePrintMode](CoRpt& obRpt) { obRpt.Print19(m_sheet.record(), ePrintMode); };
    RunPrintJob(job);
}

void FrmZanchi::onToolClick(const QString& id) {
    try {
        // The common file commands are tried first; true means the command has been dealt with.
        // For the others, 1 stands for the preview and 0 for the printer.
        if (runFileTool(this, id, [this] { Save(); }))
            return;
        if (id == QStringLiteral("ID_FILE_PREVIEW"))
            PrintZanchi(1);
        else if (id == QStringLiteral("ID_FILE_PRINT"))
            PrintZanchi(0);
        else
            m_tools->reportUnknownTool(id);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// ---- Window -------------------------------------------------------------------------------------

bool FrmZanchi::event(QEvent* event) {
    // The base class goes first, so that the window's visibility is up to date when it is tested
    // below.
    const bool handled = QWidget::event(event);
    if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && m_reloadOnReturn &&
        !m_unloaded && isVisible()) {
        // Back from the differential sheet, which wrote the parcel's rates: they are shown. Only
        // then: other activations keep what is typed.
        m_reloadOnReturn = false;
        // The flag is already cleared here: a message box in loadParcel can bring another
        // activation, which would otherwise start a second load.
        if (m_taishoCode != 0)
            loadParcel(m_taishoCode);
    }
    return handled;
}

void FrmZanchi::closeEvent(QCloseEvent* event) {
    // A second close, after the databases are gone, must not ask or save again.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // A false result, from a cancelled question or a failed save, keeps the window open with its
    // databases and input untouched.
    if (!saveOrLeaveUnsaved([this] { return Save(); }, closeUnsavedQuestion(), m_asLoaded.changedWhenAsked(this))) {
        event->ignore();
        return;
    }
    m_unloaded = true;
    m_ime.ReleaseContext();
    m_sheet.record().setDBZanchiRituObj(nullptr);
    // As in the destructor, the record is detached from the rate database before that is closed.
    CloseDatabase(m_sheet.osmira());
    CloseDatabase(m_sheet.zanchiRitu());
    // The pointer is cleared before the caller is shown, so that nothing set off by showing it
    // finds the old caller here.
    QWidget* obFrm = m_obFrm;
    m_obFrm = nullptr;
    showCaller(obFrm);
    event->accept();
}

}  // namespace pel
