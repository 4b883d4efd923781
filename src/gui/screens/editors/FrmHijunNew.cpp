/*
 * Asks for a table name and two list choices, then has HijunNew create the empty tables. Disp
 * makes a new HijunNew for the folder and reads the names, the labels and both lists from it, so
 * that object must exist before the lists are filled. A choice in the first list refills the
 * second through the box's change signal. okClicked checks the three entries in turn, runs
 * CreateHijun with two progress callbacks and hides the dialog only when the answer is true.
 */
#include "gui/screens/editors/FrmHijunNew.h"

#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/StepProgress.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

namespace {

QComboBox* comboBox(const char* name, bool editable) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(260);
    return box;
}

QLabel* label(const char* name, const QString& text = QString()) {
    auto* l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Leaves the box with nothing chosen. Qt selects the first item added to an empty box by itself,
// so the index is put back to -1; the caller's later setCurrentIndex(0) is then a real change and
// sends currentIndexChanged. The blocker keeps the clearing and adding from sending that signal
// for half-filled lists.
void fillCombo(QComboBox* box, const QList<HijunNew::Entry>& entries) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (const HijunNew::Entry& entry : entries)
        box->addItem(entry.text, entry.data);
    box->setCurrentIndex(-1);
}

}  // namespace

FrmHijunNew::FrmHijunNew(QWidget* owner) : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmHijunNew"));
    setWindowTitle(QStringLiteral("比準表新規作成"));
    setModal(true);

    auto* intro = label("Label1",
                        QStringLiteral("比準表名を選択又は入力した後に地域名・用途名を選択して『OK』を押すと空の新しい比準表を"
                                       "作成します。比準表名は既にある名前を選択することも出来ますが新しく名前をつけることも"
                                       "可能です。以前に作成した比準表を取り込みたい場合はこの画面を閉じて『ﾃﾞｰﾀ取込』を押し"
                                       "て行ってください。"));
    intro->setWordWrap(true);
    intro->setFixedWidth(420);

    m_cboHijun = comboBox("CboHijun", true);
    auto* nameFrame = new QGroupBox(QStringLiteral("新規作成必要項目"));
    auto* nameGrid = new QGridLayout(nameFrame);
    nameGrid->addWidget(new QLabel(QStringLiteral("比準表名")), 0, 0);
    nameGrid->addWidget(m_cboHijun, 0, 1);
    nameGrid->setColumnStretch(1, 1);

    m_cboChiiki = comboBox("CboChiiki", false);
    m_cboYouto = comboBox("CboYouto", false);
    m_lblChiiki = label("LblChiiki");
    m_lblYouto = label("LblYouto");
    auto* areaFrame = new QGroupBox(QStringLiteral("地域・用途名選択"));
    auto* areaGrid = new QGridLayout(areaFrame);
    areaGrid->addWidget(m_lblChiiki, 0, 0);
    areaGrid->addWidget(m_cboChiiki, 0, 1);
    areaGrid->addWidget(m_lblYouto, 1, 0);
    areaGrid->addWidget(m_cboYouto, 1, 1);
    areaGrid->setColumnStretch(1, 1);
    // Both frames' boxes line up whatever their labels say.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("近・類区分")) + 8;
    nameGrid->setColumnMinimumWidth(0, labelWidth);
    areaGrid->setColumnMinimumWidth(0, labelWidth);

    m_lblMsg = label("LblMsg");
    const StepButtons bottom = makeStepButtons(this, QStringLiteral("OK(&G)"), QStringLiteral("閉じる"));
    m_pBar = bottom.bar;
    bottom.ok->setDefault(true);
    connect(bottom.ok, &QPushButton::clicked, this, &FrmHijunNew::okClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(nameFrame);
    layout->addWidget(areaFrame);
    layout->addWidget(m_lblMsg);
    layout->addLayout(bottom.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected before the first Disp, when there is no HijunNew yet; fillYoutoList returns early
    // in that case.
    connect(m_cboChiiki, &QComboBox::currentIndexChanged, this, &FrmHijunNew::fillYoutoList);
    // A table name is typed in Japanese.
    m_ime.SetContext(this);
    // The editable box has a line edit inside it. Both are watched, so eventFilter sees the focus
    // arrive on either one.
    m_cboHijun->installEventFilter(this);
    if (m_cboHijun->lineEdit())
        m_cboHijun->lineEdit()->installEventFilter(this);

    DisableImNumSpin(this);
    RestoreFormPos(this);
}

FrmHijunNew::~FrmHijunNew() {
    SaveFormPos(this);
    m_ime.ReleaseContext();
}

void FrmHijunNew::Disp(const QString& szPath) {
    setWindowTitle(QStringLiteral("比準表新規作成"));
    // Replaces the object of an earlier Disp, so lists and labels never mix two folders.
    m_hijunNew = std::make_unique<HijunNew>(szPath);
    m_hijunNew->CheckFolder();

    m_cboHijun->clear();
    m_cboHijun->addItems(m_hijunNew->HijunNames());
    m_cboHijun->setCurrentIndex(m_cboHijun->count() > 0 ? 0 : -1);

    // The same two boxes serve both kinds of folder; only their labels and the entries HijunNew
    // supplies differ.
    const bool card = m_hijunNew->cardFolder();
    m_lblChiiki->setText(card ? QStringLiteral("地域名") : QStringLiteral("近・類区分"));
    m_lblYouto->setText(card ? QStringLiteral("用途名") : QStringLiteral("符号"));
    fillChiikiList();
    m_lblMsg->clear();
    runModal(*this);
}

QVariant FrmHijunNew::Disp(QWidget* /*obFrm*/, const QString& szPath, const QVariantList& /*vArgs*/) {
    Disp(szPath);
    return QVariant();
}

void FrmHijunNew::fillChiikiList() {
    fillCombo(m_cboChiiki, m_hijunNew->FirstList());
    m_cboYouto->clear();
    // Choosing the first entry fills the second list.
    if (m_cboChiiki->count() > 0)
        m_cboChiiki->setCurrentIndex(0);
}

// Runs on each change of the first box. Without a choice there the second list is emptied,
// otherwise it holds the entries that belong to the chosen one, with the first of them
// preselected.
void FrmHijunNew::fillYoutoList() {
    if (!m_hijunNew)
        return;
    const HijunNew::Entry first = chosen(m_cboChiiki);
    fillCombo(m_cboYouto, m_cboChiiki->currentIndex() < 0 ? QList<HijunNew::Entry>() : m_hijunNew->SecondList(first));
    if (m_cboYouto->count() > 0)
        m_cboYouto->setCurrentIndex(0);
}

// Rebuilds the entry fillCombo stored: the text shown and the number kept as item data. With no
// choice it gives a default entry.
HijunNew::Entry FrmHijunNew::chosen(const QComboBox* box) {
    if (box->currentIndex() < 0)
        return {};
    return {box->currentText(), box->currentData().toInt()};
}

void FrmHijunNew::okClicked() {
    if (!m_hijunNew)
        return;
    const QString name = m_cboHijun->currentText();
    // The trim serves this test only: a name of blanks is refused, while any other text goes to
    // CreateHijun as typed.
    if (name.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("比準表名が未入力です。入力してください。"), vbExclamation);
        SetFocusEx(this, m_cboHijun);
        return;
    }
    if (m_cboChiiki->currentIndex() < 0) {
        MsgBox(QStringLiteral("地域が選択されていません。"), vbExclamation);
        SetFocusEx(this, m_cboChiiki);
        return;
    }
    if (m_cboYouto->currentIndex() < 0) {
        MsgBox(QStringLiteral("用途が選択されていません。"), vbExclamation);
        SetFocusEx(this, m_cboYouto);
        return;
    }

    // Input is blocked while the tables are made, so OK cannot be pressed a second time during the
    // run.
    setEnabled(false);
    StepProgress progress(m_pBar);
    // CreateHijun calls this back with the number of steps to expect, so the message and the bar
    // wait for that call. The label is repainted at once because the event loop does not get
    // control back until this handler ends.
    const auto begin = [&](int kinds) {
        m_lblMsg->setText(QStringLiteral("作成しています・・・"));
        m_lblMsg->repaint();
        progress.begin(kinds);
    };
    // Stays false when CreateHijun throws or answers false, and the dialog then remains open with
    // its entries for another try.
    bool created = false;
    try {
        created = m_hijunNew->CreateHijun(name, chosen(m_cboChiiki), chosen(m_cboYouto), [&] { progress.step(); }, begin);
    } catch (const std::exception& e) {
        // The progress is ended before the message box opens, not after the user has answered it.
        progress.end();
        ShowUnknownError(e, kContactText);
    }
    progress.end();
    m_lblMsg->clear();
    setEnabled(true);
    if (created) {
        // Hiding keeps the dialog alive, so the bar is put back to 0 of 100 and a later Disp does
        // not start with the old state.
        m_pBar->setRange(0, 100);
        m_pBar->setValue(0);
        hide();
    }
}

bool FrmHijunNew::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == m_cboHijun || watched == m_cboHijun->lineEdit()))
        m_ime.SetIMEMode(true);
    // The event is passed on after the input mode is switched; the box still handles its focus as
    // usual.
    return QDialog::eventFilter(watched, event);
}

void FrmHijunNew::closeEvent(QCloseEvent* event) {
    // The close box only hides the dialog: its caller unloads it.
    event->ignore();
    hide();
}

}  // namespace pel
