#include "gui/screens/editors/FrmHijunSel.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/editors/HijunList.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct BusyPointer {
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

FrmHijunSel::FrmHijunSel(QWidget* owner) : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmHijunSel"));
    setWindowTitle(QStringLiteral("比準表選択"));
    setModal(true);

    m_cbo = new QComboBox;
    m_cbo->setObjectName(QStringLiteral("CboHijun"));
    m_cbo->setMinimumWidth(260);
    auto* frame = new QGroupBox(QStringLiteral("設定比準表"));
    auto* row = new QHBoxLayout(frame);
    row->addWidget(new QLabel(QStringLiteral("比準表名")));
    row->addWidget(m_cbo, 1);

    auto* ok = new QPushButton(QStringLiteral("OK(&G)"));
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"));
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    connect(ok, &QPushButton::clicked, this, &FrmHijunSel::okClicked);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_hijunName.clear();
        m_result = 2;
        hide();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    DisableImNumSpin(this);
    adjustSize();
    RestoreFormPos(this);
}

FrmHijunSel::~FrmHijunSel() {
    SaveFormPos(this);
}

int FrmHijunSel::Disp(const QString& szPath) {
    m_result = 2;
    LoadNames(szPath);
    runModal(*this);
    return m_result;
}

QVariant FrmHijunSel::Disp(QWidget*, const QString& szPath, const QVariantList&) {
    return Disp(szPath);
}

void FrmHijunSel::LoadNames(const QString& szPath) {
    const int position = m_cbo->currentIndex();
    m_cbo->clear();
    if (!FolderExists(szPath)) {
        MsgBox(QStringLiteral("ﾌｫﾙﾀﾞが存在しません"), vbExclamation);
        return;
    }
    const QString file = AddBackslash(szPath) + QStringLiteral("Hijun.MDB");
    if (!FileExists(file)) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ") + kCrLf + szPath + kCrLf +
                   QStringLiteral("には比準ﾃﾞｰﾀが存在しません。指定し直してください。"),
               vbExclamation);
        return;
    }
    BusyPointer busy;
    DatabasePtr db;
    // A file of another system is reported by the open and never read.
    if (OpenCheckedDatabase(db, file, false, false, true)) {
        try {
            m_cbo->addItems(HijunList::AllHijunNames(*db));
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
    }
    CloseDatabase(db);
    m_cbo->setCurrentIndex(position < m_cbo->count() ? position : -1);
}

void FrmHijunSel::okClicked() {
    if (m_cbo->currentIndex() < 0) {
        MsgBox(QStringLiteral("比準表名が選択されていません。"), vbExclamation);
        SetFocusEx(this, m_cbo);
        return;
    }
    m_hijunName = m_cbo->currentText();
    m_result = 1;
    hide();
}

void FrmHijunSel::closeEvent(QCloseEvent* event) {
    // The close box only hides the dialog: its caller still reads the result and unloads it.
    event->ignore();
    hide();
}

}  // namespace pel
