#include "gui/screens/differential/FrmFukuroKakusa.h"

#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/common/PrintFileProposal.h"
#include "core/differential/FukuroKakusaCalc.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/platform/NumberFit.h"
#include "gui/platform/RefusedSelection.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/PrintJob.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pel {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

const QString kPrintError = u("印刷中にエラーが発生しました。処理を中断します。");
const QString kWriteFailed = u("ﾃﾞｰﾀの書き込みに失敗しました。") + QStringLiteral("\r\n");
// The ten inputs in the order Enter moves through them.
constexpr int kInputs[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10};

const char* const kFieldNames[12] = {"imNumH_TakuGenka", "imNumH_TakuChiseki", "imNumH_RojiGenka", "imNumH_RojiChiseki",
                                     "imNumH_Chiseki",   "imNumH_Kakusa",      "imNumC_TakuGenka", "imNumC_TakuChiseki",
                                     "imNumC_RojiGenka", "imNumC_RojiChiseki", "imNumC_Chiseki",   "imNumC_Kakusa"};

// What each of a row's six boxes holds, for the refusal of a figure out of range.
const char* const kQuantities[6] = {"有効宅地部分の減価率", "有効宅地部分の面積", "路地状部分の減価率",
                                    "路地状部分の面積",     "画地の総面積",       "格差率"};
// The figures each box of a row is as wide as. Any other figure keeps the box's width: one wider
// is drawn smaller (FigureFit).
const char* const kWidest[6] = {"-9,999.9999",   "99,999,999.99", "-9,999.9999",
                                "99,999,999.99", "99,999,999.99", "-99,999.99"};
constexpr int kPadding = 12;
// The inputs take nine whole digits; the rates show whatever the inputs give (at most about
// 2 × 10^20, with A × B and C × D near 10^18 over an area of 0.01), never a figure cut to a range.
constexpr double kMostInput = 999999999.9999;
constexpr double kMostRate = 1e21;


// Shows a box's figure whole without widening the box: a figure wider than the box is drawn in a
// smaller font, down to kLeast of the box's own. A figure that does not fit at the box's own font
// is also the box's tooltip; a result (a read-only box) too wide even at kLeast shows as a row of
// "#" filling the box, as the grid shows such a number, never in part.
class FigureFit : public QObject {
public:
    static constexpr double kLeast = 0.6;

    FigureFit(QDoubleSpinBox* box, QLineEdit* edit) : QObject(box), m_box(box), m_edit(edit) {
        edit->installEventFilter(this);
        // The box writes its figure with the edit's signals held back: a figure typed is seen by
        // the edit's signal, a value changed by the box's, a figure written anew as it is left by
        // the end of the edit; any other (a value set as it was) by refit.
        connect(edit, &QLineEdit::textChanged, this, [this] { fit(); });
        connect(box, &QDoubleSpinBox::textChanged, this, [this] { fit(); });
        connect(box, &QAbstractSpinBox::editingFinished, this, [this] { fit(); });
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

    // The room the edit draws its text in: its width less its margins (2 on each side) and the
    // cursor.
    static double room(const QLineEdit* edit) { return edit->contentsRect().width() - 2 * 2 - 1; }

    void fit() {
        if (m_marking)
            return;
        // A result shows its value; an input what is typed in it.
        const QString text = m_box->isReadOnly() ? m_box->textFromValue(m_box->value()) : m_edit->text();
        const double room = FigureFit::room(m_edit);
        const QFont own = m_box->font();
        QFont font = own;
        const auto fits = [&](const QFont& f) { return QFontMetricsF(f).horizontalAdvance(text) <= room; };
        if (own.pointSizeF() > 0) {
            while (!fits(font) && font.pointSizeF() - 0.25 >= own.pointSizeF() * kLeast)
                font.setPointSizeF(font.pointSizeF() - 0.25);
        }
        if (m_box->isReadOnly() && !fits(font)) {
            font = own;
            m_marking = true;
            m_edit->setText(numberMarks(room, QFontMetricsF(own).horizontalAdvance(QLatin1Char('#'))));
            m_marking = false;
        } else if (m_box->isReadOnly() && m_edit->text() != text) {
            m_marking = true;
            m_edit->setText(text);
            m_marking = false;
        }
        if (m_edit->font() != font)
            m_edit->setFont(font);
        m_box->setToolTip(fits(own) ? QString() : text);
    }

private:
    QDoubleSpinBox* m_box;
    QLineEdit* m_edit;
    bool m_marking = false;
};

void fitFigures(QDoubleSpinBox* box) {
    if (auto* edit = box->findChild<QLineEdit*>())
        new FigureFit(box, edit);
}

// Fits the box's figure anew, after a value set that may have rewritten it.
void refit(QDoubleSpinBox* box) {
    for (QObject* child : box->children()) {
        if (auto* fit = dynamic_cast<FigureFit*>(child))
            fit->fit();
    }
}

template <class Record>
QString symbolOf(Database& db, Record& record, qint32 code) {
    record.setCOLDATA(QStringLiteral("F_CODE"), code);
    return record.ReadPrimary(db) ? CStr(Nz(record.COLDATA(QStringLiteral("F_FUGOU")), QString())) : QString();
}

}  // namespace

FrmFukuroKakusa::FrmFukuroKakusa(QWidget* owner) : QDialog(owner), m_tools(new ToolBarSet(this)) {
    setObjectName(QStringLiteral("FrmFukuroKakusa"));
    setWindowTitle(u("袋地格差率計算表"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font = this->font();
    font.setPointSizeF(11.25);
    setFont(font);

    ToolBarSet& t = *m_tools;
    t.addMenu(QStringLiteral("ID_FILE"), u("ﾌｧｲﾙ(&F)"));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_CLOSE"), u("戻る"));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_SAVE"), u("保存(&S)"));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_EDIT_CUT"), u("削除(&D)"));
    t.addSeparator(QStringLiteral("ID_FILE"));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_EXCEL"), u("袋地格差率計算表"));
    t.addMenu(QStringLiteral("ID_WINDOW"), u("ｳｨﾝﾄﾞｳ(&W)"));
    t.addBand(u("標準"));
    t.addToBand(u("標準"), QStringLiteral("ID_FILE_CLOSE"));
    t.addBand(u("編集"));
    t.addToBand(u("編集"), QStringLiteral("ID_FILE_SAVE"));
    t.addToBand(u("編集"), QStringLiteral("ID_EDIT_CUT"));
    t.addBandSeparator(u("編集"));
    t.addToBand(u("編集"), QStringLiteral("ID_FILE_EXCEL"));
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmFukuroKakusa::onToolClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(t.widget());

    auto* content = new QVBoxLayout;
    content->setContentsMargins(9, 6, 9, 0);
    auto* formula = new QGroupBox(u("格差率計算"));
    // The formula in words, each quantity with its letter under it.
    auto* fl = new QVBoxLayout(formula);
    const QList<QStringList> lines{
        {u("1.0 － ｛ （"), u("有効宅地部分の減価率"), u("×"), u("有効宅地部分の面積")},
        {u("＋"), u("路地状部分の減価率"), u("×"), u("路地状部分の面積"), u("） ÷"), u("画地の総面積"), u("｝ ＝ 格差率")}};
    const QList<QStringList> lineLetters{{u("Ａ"), u("Ｂ")}, {u("Ｃ"), u("Ｄ"), u("Ｅ")}};
    for (int n = 0; n < 2; ++n) {
        auto* line = new QGridLayout;
        line->setVerticalSpacing(0);
        for (int k = 0; k < lines[n].size(); ++k) {
            line->addWidget(new QLabel(lines[n][k]), 0, k);
            if (k % 2 == 1) {
                auto* letter = new QLabel(lineLetters[n].value(k / 2));
                letter->setAlignment(Qt::AlignCenter);
                line->addWidget(letter, 1, k);
            }
        }
        line->setColumnStretch(int(lines[n].size()), 1);
        fl->addLayout(line);
    }
    content->addWidget(formula);

    auto* symbols = new QHBoxLayout;
    const char* symbolLabels[2] = {"標準地番号", "買収地番号又は地番"};
    for (int i = 0; i < 2; ++i) {
        m_imTxt[i] = new QLineEdit;
        m_imTxt[i]->setObjectName(QStringLiteral("imTxt_%1").arg(i));
        m_imTxt[i]->setReadOnly(true);
        symbols->addWidget(new QLabel(u(symbolLabels[i])));
        symbols->addWidget(m_imTxt[i], 1);
    }
    content->addLayout(symbols);

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(3);
    const char* between[] = {"1.0－｛（", "×", "＋", "×", "）÷", "｝＝"};
    const char* letters[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "格差率"};
    for (int k = 0; k < 6; ++k) {
        auto* letter = new QLabel(u(letters[k]));
        letter->setAlignment(Qt::AlignCenter);
        rows->addWidget(letter, 0, 2 + 2 * k);
    }
    for (int r = 0; r < 2; ++r) {
        auto* name = new QLabel(r == 0 ? u("比準表") : u("調整"));
        name->setStyleSheet(QStringLiteral("color: blue;"));
        rows->addWidget(name, 1 + r, 0);
        for (int k = 0; k < 6; ++k) {
            rows->addWidget(new QLabel(u(between[k])), 1 + r, 1 + 2 * k);
            const int i = 6 * r + k;
            auto* box = new NumberBox(
                formatted(FukuroKakusaDecimals(i) == 4 ? QStringLiteral("#,##0.0000") : QStringLiteral("#,##0.00")),
                FukuroKakusaDecimals(i), k == 5 ? kMostRate : kMostInput);
            box->setObjectName(QLatin1String(kFieldNames[i]));
            box->setFieldName(u(r == 0 ? "比準表の" : "調整の") + u(kQuantities[k]));
            // Measured in the dialog's font, which the box takes only once it is laid out.
            box->setFont(font);
            // A width for the figures a worksheet holds, fixed: the dialog keeps its size whatever
            // is typed, and fits a 1024-pixel screen. A wider figure is drawn smaller (fitFigures).
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1String(kWidest[k])) + kPadding);
            box->setFixedHeight(box->sizeHint().height());
            fitFigures(box);
            if (k == 5) {
                box->setReadOnly(true);
                box->setFocusPolicy(Qt::NoFocus);
            } else {
                // Each keystroke recomputes the rates; the box keeps what is typed.
                box->setKeyboardTracking(true);
                box->installEventFilter(this);
                connect(box, &QDoubleSpinBox::valueChanged, this, [this, i](double value) { takeInput(i, value); });
                // A box emptied (or holding a sign alone) counts as 0, as it does when left.
                connect(box->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, [this, i, box](const QString& text) {
                    // A figure typed out of range, or a text that is no figure, is refused as the
                    // box is left (the box says so), and the box goes back to the figure it held
                    // when it took the focus.
                    const TypedNumber typed = typedNumber(text, box->minimum(), box->maximum(), box->decimals());
                    m_refused[std::size_t(i)] = typed == TypedNumber::OutOfRange || typed == TypedNumber::NotAFigure;
                    // Every figure typed is taken as typed, also one the box already held as its
                    // value (emptied, then typed again): the box says no change of its own then.
                    // A figure refused leaves the rates as the figure before it gives them, never as
                    // the part of it typed on the way.
                    if (typed == TypedNumber::Unfinished)
                        takeInput(i, 0);
                    else if (typed == TypedNumber::InRange)
                        takeInput(i, Val(plainNumberText(text)));
                    else
                        takeInput(i, m_before[std::size_t(i)]);
                });
                connect(box, &QAbstractSpinBox::editingFinished, this, [this, i] { leaveInput(i); });
            }
            m_fields[std::size_t(i)] = box;
            rows->addWidget(box, 1 + r, 2 + 2 * k);
        }
    }
    content->addLayout(rows);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("Cmd_0"));
    auto* cancel = new QPushButton(u("ｷｬﾝｾﾙ"));
    cancel->setObjectName(QStringLiteral("Cmd_1"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // A click leaves the focus in the box being typed in, so that OK finds a figure out of range
    // still there and refuses it, the dialog staying open; Tab still reaches the buttons.
    ok->setFocusPolicy(Qt::TabFocus);
    cancel->setFocusPolicy(Qt::TabFocus);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    content->addLayout(buttons);
    layout->addLayout(content);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok, &QPushButton::clicked, this, &FrmFukuroKakusa::clickOk);
    connect(cancel, &QPushButton::clicked, this, &FrmFukuroKakusa::clickCancel);

    DisableImNumSpin(this);
    // Placed by its laid-out size, so that the whole dialog lands on the screen.
    adjustSize();
    RestoreFormPos(this);
}

FrmFukuroKakusa::~FrmFukuroKakusa() {
    SaveFormPos(this);
    m_calc.reset();
    CloseDatabase(m_db);
}

int FrmFukuroKakusa::Disp(const QString& szPath, qint32 lnJyokyoCode, qint32 lnTaishoCode, qint32 lnTaishoRuijiKbn) {
    m_szPath = szPath;
    m_jyokyoCode = lnJyokyoCode;
    m_taishoCode = lnTaishoCode;
    m_kbn = lnTaishoRuijiKbn;
    m_result = 2;
    // Without the program's own case database there is no worksheet to show or write.
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + QStringLiteral("Osmira.MDB"), false, false, true)) {
        CloseDatabase(m_db);
        return m_result;
    }
    m_calc = std::make_unique<FukuroKakusaCalc>(*m_db, lnJyokyoCode, lnTaishoCode, lnTaishoRuijiKbn);
    try {
        m_tools->setShown(QStringLiteral("ID_FILE_CLOSE"), true);
        m_tools->setEnabled({QStringLiteral("ID_FILE_SAVE"), QStringLiteral("ID_EDIT_CUT")}, true);
        m_tools->setEnabled(QStringLiteral("ID_FILE_EXCEL"), AppContext::current().hasReport());
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    LoadData();
    m_result = 0;
    runModal(*this);
    return m_result;
}

QVariant FrmFukuroKakusa::Disp(QWidget* /*obFrm*/, const QString& szPath, const QVariantList& vArgs) {
    return Disp(szPath, vArgs.value(0).toInt(), vArgs.value(1).toInt(), vArgs.value(2, 1).toInt());
}

double FrmFukuroKakusa::FukuroKakusa() const {
    return m_calc ? m_calc->FukuroKakusa() : 0.0;
}

qint32 FrmFukuroKakusa::RecCode() const {
    return m_calc ? m_calc->RecCode() : 0;
}

void FrmFukuroKakusa::LoadData() {
    m_loading = true;
    try {
        ClsTOMJyokyo area;
        m_imTxt[0]->setText(symbolOf(*m_db, area, m_jyokyoCode));
        ClsTOMTaisho parcel;
        m_imTxt[1]->setText(symbolOf(*m_db, parcel, m_taishoCode));
        m_calc->LoadData();
        showValues();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    m_loading = false;
}

void FrmFukuroKakusa::showValues() {
    // The figures shown anew replace whatever was typed: nothing typed is left to refuse.
    std::fill(m_refused.begin(), m_refused.end(), false);
    for (int i = 0; i < 12; ++i)
        showValue(i);
}

void FrmFukuroKakusa::showValue(int i) {
    const bool loading = m_loading;
    m_loading = true;
    m_fields[std::size_t(i)]->setValue(m_calc->values().at(std::size_t(i)));
    refit(m_fields[std::size_t(i)]);
    m_loading = loading;
}

void FrmFukuroKakusa::takeInput(int i, double value) {
    if (m_loading || !m_calc)
        return;
    try {
        m_calc->setInput(i, value);
        // The rates only: the box typed in keeps its text (and its cursor) until it is left.
        showValue(5);
        showValue(11);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmFukuroKakusa::leaveInput(int i) {
    // The figure as the rates took it: what was typed, rounded to the box's decimals (an empty box
    // 0). A figure out of range is refused (the box says so) and the box keeps the figure it held
    // before the edit, never the part of the typed one it took on the way.
    const std::size_t k = std::size_t(i);
    const bool refused = std::exchange(m_refused[k], false);
    if (!m_calc)
        return;
    if (refused)
        takeInput(i, m_before[k]);
    showValue(i);
}

bool FrmFukuroKakusa::refuseTyped() {
    const auto refused = std::find(m_refused.begin(), m_refused.end(), true);
    if (refused == m_refused.end())
        return false;
    // Said once, naming the box; what was typed stays in it, selected, for the user to correct (the
    // box is left only by the user, who then commits or refuses it as leaving any box does).
    NumberBox* box = m_fields[std::size_t(refused - m_refused.begin())];
    box->setFocus();
    MsgBox(box->refusalOf(box->text()), vbExclamation);
    box->setFocus();
    selectRefused(box);
    return true;
}

bool FrmFukuroKakusa::writeData() {
    // Nothing typed since the worksheet was read: nothing to write.
    if (!m_calc->unsaved())
        return true;
    // What is shown is what is stored, the rates as shown: a figure being typed as it will show
    // when its box is left.
    for (int i = 0; i < 12; ++i)
        m_calc->setValue(i, FukuroKakusaRounded(i, m_calc->values().at(std::size_t(i))));
    if (m_calc->SaveData())
        return true;
    sayWriteFailed(kWriteFailed);
    return false;
}

bool FrmFukuroKakusa::SaveData() {
    try {
        return !refuseTyped() && writeData();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    return false;
}

void FrmFukuroKakusa::DeleteData() {
    if (MsgBox(u("格差率計算表を削除します。よろしいですか？"), vbYesNo | vbQuestion | vbDefaultButton1) != vbYes)
        return;
    m_calc->DeleteData();
    showValues();
}

void FrmFukuroKakusa::SaveAndPrint() {
    if (!CaseFolderPresent(m_szPath) || !SaveData())
        return;
    setEnabled(false);
    PrintData(3);
    setEnabled(true);
}

void FrmFukuroKakusa::PrintData(qint32 ePrintMode) {
    statusBarMessage(u("只今印刷データを作成中です・・・"));
    std::unique_ptr<CoRpt> obRpt;
    const auto fail = [&] {
        obRpt.reset();
        statusBarClear();
        MsgBox(kPrintError, vbExclamation);
    };
    try {
        obRpt = AppContext::current().createReport();
        if (!obRpt)
            return fail();
        obRpt->setDBOsmira(m_db);
        ClsTOMTaisho taisho;
        ClsTOMRuiji ruiji;
        bool found = false;
        if (m_kbn == 1) {
            taisho.setCOLDATA(QStringLiteral("F_CODE"), m_taishoCode);
            found = taisho.ReadPrimary(*m_db);
        } else {
            ruiji.setCOLDATA(QStringLiteral("F_CODE"), m_taishoCode);
            found = ruiji.ReadPrimary(*m_db);
        }
        if (!found)
            return fail();
        obRpt->Print17(m_kbn == 1 ? static_cast<TableRecord&>(taisho) : static_cast<TableRecord&>(ruiji), ePrintMode);
        const QString szStem = u("袋地格差率計算表");
        const QDateTime now = QDateTime::currentDateTime();
        const QString szName = reportOutputFileName(szStem, now);
        const QString szSavePath =
            ePrintMode == 3 ? workbookSavePath(m_szPath, szName) : AddBackslash(m_szPath) + szName;
        if (szSavePath.isEmpty()) {
            obRpt.reset();
            statusBarClear();
            return;
        }
        const PrintFileProposal pdfProposal(m_szPath, szStem, now);
        obRpt->Print_exec(ePrintMode, szSavePath);
        obRpt.reset();
        if (FileExists(szSavePath))
            openSavedFile(szSavePath);
        statusBarMessage(u("印刷処理が終了しました。"));
        statusBarClear();
    } catch (const std::exception&) {
        fail();
    }
}

void FrmFukuroKakusa::onToolClick(const QString& id) {
    try {
        if (id == QLatin1String("ID_FILE_CLOSE"))
            leave();
        else if (id == QLatin1String("ID_FILE_SAVE"))
            SaveData();
        else if (id == QLatin1String("ID_EDIT_CUT"))
            DeleteData();
        else if (id == QLatin1String("ID_FILE_EXCEL"))
            SaveAndPrint();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmFukuroKakusa::clickOk() {
    if (refuseTyped())
        return;
    // A worksheet that could not be written is not handed back: leaving without it is cancelling.
    bool saved = false;
    if (!saveOrLeaveUnsaved(
            [this, &saved] {
                saved = writeData();
                return saved;
            },
            closeUnsavedQuestion()))
        return;
    m_result = saved ? 1 : 2;
    hide();
}

void FrmFukuroKakusa::clickCancel() {
    // Leaving without saving: a figure typed out of range goes with the rest, not refused as its
    // box loses the focus.
    for (int i = 0; i < 12; ++i)
        if (std::exchange(m_refused[std::size_t(i)], false) && m_calc)
            showValue(i);
    m_result = 2;
    hide();
}

void FrmFukuroKakusa::leave() {
    const bool typedRefused = std::find(m_refused.begin(), m_refused.end(), true) != m_refused.end();
    if (m_calc && (m_calc->unsaved() || typedRefused)) {
        switch (MsgBox(u("格差率計算表が変更されています。保存しますか？"), vbYesNoCancel | vbQuestion)) {
        case vbYes:
            return clickOk();
        case vbNo:
            break;
        default:
            return;
        }
    }
    clickCancel();
}

void FrmFukuroKakusa::reject() {
    leave();
}

void FrmFukuroKakusa::closeEvent(QCloseEvent* event) {
    // Hidden, by OK, ｷｬﾝｾﾙ or 戻る, the dialog is only being unloaded.
    if (!isVisible()) {
        event->accept();
        return;
    }
    // The window's close box (or Alt+F4) is one more way back: it asks as 戻る does, a figure
    // being typed counting (one refused keeps the dialog open with the focus in its box). Whatever
    // closes the dialog hides it, the result set; any other answer leaves it open.
    event->ignore();
    leave();
}

bool FrmFukuroKakusa::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && m_calc) {
        const auto at = std::find(m_fields.begin(), m_fields.end(), watched);
        if (at != m_fields.end())
            m_before[std::size_t(at - m_fields.begin())] = m_calc->values().at(std::size_t(at - m_fields.begin()));
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && isVisible()) {
            const auto* pos = std::find(std::begin(kInputs), std::end(kInputs),
                                        int(std::find(m_fields.begin(), m_fields.end(), watched) - m_fields.begin()));
            const int next = pos == std::end(kInputs) ? 0 : int((pos - std::begin(kInputs) + 1) % std::size(kInputs));
            m_fields[std::size_t(kInputs[next])]->setFocus();
            m_fields[std::size_t(kInputs[next])]->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace pel
