/*
 * Runs the modal dialog that gives one area record its number, region kind and use. Disp opens the
 * case database, fills the kinds, waits for the dialog and copies the fields into the record when
 * m_result is 1. okClicked, the cancel button and closeEvent set m_result and then hide the
 * dialog, which ends the wait. The database stays open meanwhile, because okClicked checks the
 * entry against it. Changing the kind rebuilds the list of uses, so a use is chosen after its
 * kind.
 */
#include "gui/screens/areas/FrmDlgFugou.h"

#include "core/areas/DlgFugouCheck.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/RefusedSelection.h"
#include "gui/platform/TypedEntry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pel {

FrmDlgFugou::FrmDlgFugou(QWidget* owner)
    : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmDlgFugou"));
    setWindowTitle(QStringLiteral("標準地番号登録"));
    setModal(true);

    auto* fugou = new WholeNumberBox;
    fugou->setFieldName(QStringLiteral("標準地の番号"));
    m_fugou = fugou;
    m_fugou->setObjectName(QStringLiteral("ImNum"));
    m_fugou->setRange(0, 999999);
    m_fugou->setAlignment(Qt::AlignRight);
    m_fugou->setMinimumWidth(90);
    m_letter = new QLineEdit;
    m_letter->setObjectName(QStringLiteral("ImTxtAlpha"));
    m_letter->setReadOnly(true);
    m_letter->hide();
    m_chiiki = new QComboBox;
    m_chiiki->setObjectName(QStringLiteral("CboChiiki"));
    m_chiiki->setMinimumWidth(220);
    m_youto = new QComboBox;
    m_youto->setObjectName(QStringLiteral("CboYouto"));
    m_youto->setMinimumWidth(220);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("標準地の番号")), 0, 0);
    fields->addWidget(m_fugou, 0, 1, Qt::AlignLeft);
    fields->addWidget(m_letter, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("地域名")), 1, 0);
    fields->addWidget(m_chiiki, 1, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("用途名")), 2, 0);
    fields->addWidget(m_youto, 2, 1, 1, 2);
    fields->setRowStretch(3, 1);

    auto* note = new QGroupBox;
    note->setObjectName(QStringLiteral("PanNote"));
    auto* noteLines = new QVBoxLayout(note);
    for (const char* line : {"様式第９－７：大中規模開発地域", "様式第９－７：小規模開発地域",
                             "様式第９－８：小規模開発地域（標準住宅地域）", "様式第９－８：小規模開発地域（混在住宅地域）",
                             "様式第９－８：小規模開発地域（農家集落地域）",
                             "様式第９－８：小規模開発地域（郊外路線商業地域）"})
        noteLines->addWidget(new QLabel(QString::fromUtf8(line)));
    note->hide();
    m_note = note;
    // Keeps the dialog's size whether the note shows or not.
    QSizePolicy keep = note->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    note->setSizePolicy(keep);

    auto* body = new QHBoxLayout;
    body->addLayout(fields);
    body->addWidget(note);

    const auto [ok, cancel] = makeOkCancelButtons();
    connectTakingTyped(ok, [this] { okClicked(); });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_result = 2;
        hide();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    connect(m_fugou, &QSpinBox::valueChanged, this, [this](int value) { m_letter->setText(FugouLetter(value)); });
    // This also fires for changes made in code, so the filling done in Disp can run chiikiChanged,
    // not just a choice by the user.
    connect(m_chiiki, &QComboBox::currentIndexChanged, this, &FrmDlgFugou::chiikiChanged);

    m_order = {m_fugou, m_letter, m_chiiki, m_youto};
    m_fugou->installEventFilter(this);
    DisableImNumSpin(this);
    adjustSize();
    RestoreFormPos(this);
}

// The position is saved once, when the dialog is destroyed, as the counterpart of RestoreFormPos
// at the end of the constructor.
FrmDlgFugou::~FrmDlgFugou() {
    SaveFormPos(this);
    CloseDatabase(m_db);
}

int FrmDlgFugou::Disp(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 /*eSanteiKbn*/) {
    // Starts every run as cancelled, so that a dialog shown a second time cannot answer with the 1
    // of an earlier OK.
    m_result = 2;
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + QStringLiteral("Osmira.MDB"), false, false, true)) {
        // A refused file is left open by the open routine; nothing here may read it.
        CloseDatabase(m_db);
        return m_result;
    }
    m_chiiki->clear();
    m_youto->clear();
    FillChiikiKbnCombo(m_chiiki);
    // A combo box selects its first entry when it is filled; -1 takes that back, so that the user
    // has to choose a kind.
    m_chiiki->setCurrentIndex(-1);
    m_note->hide();

    // Kept for okClicked, which hands it to CheckDlgFugou together with the entry.
    m_code = CLng(obTFmt.COLDATA(QStringLiteral("F_CODE")));
    // The box keeps to 0 to 999999, so a stored number beyond that is shown as the nearer end:
    // 1200000 appears as 999999.
    m_fugou->setValue(CLng(obTFmt.COLDATA(QStringLiteral("F_FUGOU"))));
    // setValue emits no valueChanged when the value stays the same (a record with 0 in a new
    // dialog), so the letter is set here too.
    m_letter->setText(FugouLetter(m_fugou->value()));
    m_fugou->setFocus();
    m_fugou->selectAll();
    runModal(*this);

    if (m_result == 1) {
        // The fields are read after the dialog is hidden, since hiding keeps their contents. Both
        // number fields of the record receive the same value.
        obTFmt.setCOLDATA(QStringLiteral("F_FUGOU"), m_fugou->value());
        obTFmt.setCOLDATA(QStringLiteral("F_HYOJUN_FUGOU"), m_fugou->value());
        obTFmt.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), GetListItemData(m_chiiki));
        obTFmt.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), GetListText(m_youto));
    }
    return m_result;
}

QVariant FrmDlgFugou::Disp(QWidget* /*obFrm*/, const QString& szPath, const QVariantList& vArgs) {
    // A missing argument, or one of another type, comes out as a null pointer and raises the error
    // below instead of being dereferenced.
    auto* record = vArgs.value(0).value<ClsTOMJyokyo*>();
    if (!record)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("標準地の記録が渡されていません。"));
    return Disp(*record, szPath, CLng(vArgs.value(1, 1)));
}

void FrmDlgFugou::chiikiChanged() {
    m_youto->clear();
    const qint32 kind = GetListItemData(m_chiiki);
    FillYoutoCombo(m_youto, kind);
    // No use is left selected, so one that belonged to the former kind cannot be stored with the
    // new kind.
    m_youto->setCurrentIndex(-1);
    m_note->setVisible(kind == 5);
}

// A refusal shows its message and leaves the dialog open with the focus in the field concerned;
// m_result is still 2 then. m_db can be dereferenced because Disp does not show the dialog unless
// the database opened.
void FrmDlgFugou::okClicked() {
    const DlgFugouEntry entry{m_fugou->value(), GetListItemData(m_chiiki), GetListText(m_youto)};
    const std::optional<DlgFugouRefusal> refusal = CheckDlgFugou(*m_db, m_code, entry);
    if (refusal) {
        MsgBox(refusal->message, vbExclamation);
        switch (refusal->focus) {
        case DlgFugouRefusal::Field::Fugou:
            SetFocusEx(this, m_fugou);
            selectRefused(m_fugou);
            break;
        case DlgFugouRefusal::Field::ChiikiKbn:
            SetFocusEx(this, m_chiiki);
            break;
        case DlgFugouRefusal::Field::YoutoName:
            SetFocusEx(this, m_youto);
            break;
        case DlgFugouRefusal::Field::None:
            break;
        }
        return;
    }
    m_result = 1;
    hide();
}

bool FrmDlgFugou::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_fugou && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The next in the order is the hidden letter, which cannot take the focus.
            QWidget* next = m_order[(m_order.indexOf(m_fugou) + 1) % m_order.size()];
            if (next->isVisible() && next->isEnabled())
                focusAsByTab(next);
            // The key is consumed even when the focus did not move; passed on, Enter could reach
            // QDialog and press its default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmDlgFugou::closeEvent(QCloseEvent* event) {
    // The close box only hides the dialog: its caller still reads the result and unloads it.
    event->ignore();
    m_result = 2;
    hide();
}

}  // namespace pel
