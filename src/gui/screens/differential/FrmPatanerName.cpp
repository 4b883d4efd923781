/*
 * Asks for one pattern name in a modal dialog with two faces: an editable combo for saving, a
 * plain list for loading and deleting. Disp stores the use and mode, SetupMode shows the matching
 * frame and fills its combo, and the dialog runs until a button or the close box hides it. The
 * answer travels in m_result and m_name, which the caller reads while the hidden dialog still
 * exists. Captions, frame, combo and the empty-name message follow m_kbn, so it must be set before
 * SetupMode runs.
 */
#include "gui/screens/differential/FrmPatanerName.h"

#include "core/differential/KijunPattern.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/TypedEntry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

namespace {

// What changes with the mode: window caption, OK caption, message for an empty name.
struct ModeTexts {
    const char* caption;
    const char* ok;
    const char* empty;
};

// Modes count from 1, so mode 2 takes kModes[1]; a mode outside 1 to 3 gives null, which SetupMode
// and clickOk test for.
const ModeTexts* textsOf(qint32 mode) {
    static const ModeTexts kModes[] = {
        {"パターン登録", "登録", "パターン名を入力してください。"},
        {"パターン取得", "取得", "パターン名を選択してください。"},
        {"パターン削除", "削除", "パターン名を選択してください。"},
    };
    return mode >= 1 && mode <= 3 ? &kModes[mode - 1] : nullptr;
}

QGroupBox* nameFrame(const QString& objectName, QComboBox* combo) {
    auto* frame = new QGroupBox(QStringLiteral("パターン名"));
    frame->setObjectName(objectName);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(combo);
    return frame;
}

}  // namespace

FrmPatanerName::FrmPatanerName(QWidget* owner)
    : QDialog(owner, kFixedDialogFlags),
      m_cboPataner(new QComboBox),
      m_cboPatanerGet(new QComboBox),
      m_cmdOK(new QPushButton(QStringLiteral("OK(&G)"))) {
    setObjectName(QStringLiteral("FrmPatanerName"));
    setWindowTitle(QStringLiteral("パターン名入力"));
    setModal(true);

    m_cboPataner->setObjectName(QStringLiteral("CboPataner"));
    m_cboPataner->setEditable(true);
    // Otherwise Enter in the edit line would add the typed text to the list.
    m_cboPataner->setInsertPolicy(QComboBox::NoInsert);
    m_cboPatanerGet->setObjectName(QStringLiteral("CboPataner_Get"));
    for (QComboBox* combo : {m_cboPataner, m_cboPatanerGet}) {
        combo->setMinimumWidth(320);
        // Keeps a long pattern name from widening the combo and, with it, the dialog.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    m_frame1 = nameFrame(QStringLiteral("Frame1"), m_cboPataner);
    m_framGet = nameFrame(QStringLiteral("Fram_Get"), m_cboPatanerGet);

    m_cmdOK->setObjectName(QStringLiteral("CmdOK"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the name
    // field could then press one.
    m_cmdOK->setAutoDefault(false);
    auto* cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"));
    cmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(m_cmdOK, &QPushButton::clicked, this, &FrmPatanerName::clickOk);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmPatanerName::clickCancel);
    leaveTypedFor(cmdCancel);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("PanCtl"));
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_frame1);
    layout->addWidget(m_framGet);
    layout->addWidget(panel);
    // The dialog holds to its size hint, so it adapts by itself when SetupMode swaps the frames.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_framGet->hide();

    DisableImNumSpin(this);
    adjustSize();
    RestoreFormPos(this);
}

FrmPatanerName::~FrmPatanerName() {
    // The position is stored when the dialog is destroyed, not when it hides.
    SaveFormPos(this);
}

int FrmPatanerName::Disp(const QString& szYoutoName, qint32 lnKBN) {
    m_youto = szYoutoName;
    m_kbn = lnKBN;
    // Cancel is the answer until clickOk changes it; the close box relies on this, because
    // closeEvent sets no result.
    m_result = 2;
    SetupMode();
    runModal(*this);
    return m_result;
}

QVariant FrmPatanerName::Disp(QWidget* /*obFrm*/, const QString& /*szPath*/, const QVariantList& vArgs) {
    // A missing mode counts as 1, saving.
    return Disp(vArgs.value(0).toString(), CLng(vArgs.value(1, 1)));
}

void FrmPatanerName::SetupMode() {
    // An unknown mode keeps the captions already there and gets the list frame, in step with
    // modeCombo, which also treats everything but 1 as the list.
    if (const ModeTexts* texts = textsOf(m_kbn)) {
        setWindowTitle(QString::fromUtf8(texts->caption));
        m_cmdOK->setText(QString::fromUtf8(texts->ok));
    }
    m_frame1->setVisible(m_kbn == 1);
    m_framGet->setVisible(m_kbn != 1);
    LoadPatternNames();
}

bool FrmPatanerName::LoadPatternNames() {
    m_cboPataner->clear();
    m_cboPatanerGet->clear();
    BusyPointer busy;
    // Adding to an empty combo makes Qt select the first entry, which the next step undoes.
    modeCombo()->addItems(KijunPatternNames(m_youto));
    // Nothing chosen until the user picks or types a name.
    modeCombo()->setCurrentIndex(-1);
    m_cboPataner->clearEditText();
    return true;
}

QComboBox* FrmPatanerName::modeCombo() const {
    return m_kbn == 1 ? m_cboPataner : m_cboPatanerGet;
}

void FrmPatanerName::clickOk() {
    // Gives the typed line in mode 1 and the chosen entry otherwise. Just an empty text is
    // refused: a single blank passes and is stored as it is.
    const QString name = modeCombo()->currentText();
    if (name.isEmpty()) {
        const ModeTexts* texts = textsOf(m_kbn);
        MsgBox(QString::fromUtf8(texts ? texts->empty : textsOf(2)->empty), vbOKOnly | vbInformation);
        modeCombo()->setFocus();
        return;
    }
    m_name = name;
    m_result = 1;
    hide();
}

void FrmPatanerName::clickCancel() {
    m_name.clear();
    m_result = 2;
    hide();
}

void FrmPatanerName::closeEvent(QCloseEvent* event) {
    // The close box only hides the dialog: its caller still reads the result and unloads it.
    event->ignore();
    // m_result is still 2 from Disp, but m_name is not cleared here, so the caller has to go by
    // the result.
    hide();
}

}  // namespace pel
