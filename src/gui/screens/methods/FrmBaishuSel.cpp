#include "gui/screens/methods/FrmBaishuSel.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/methods/ZanchiHyoSheet.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

FrmBaishuSel::FrmBaishuSel(QWidget* owner) : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmBaishuSel"));
    setWindowTitle(QStringLiteral("買収地選択"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("買収地番号"));
    label->setObjectName(QStringLiteral("Label2_0"));
    label->setStyleSheet(QStringLiteral("color: red;"));
    m_cbo = new QComboBox;
    m_cbo->setObjectName(QStringLiteral("CboBaishu"));
    m_cbo->setMinimumWidth(220);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_cbo, 1);

    auto* ok = new QPushButton(QStringLiteral("OK(&G)"));
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"));
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    connect(ok, &QPushButton::clicked, this, &FrmBaishuSel::okClicked);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_name.clear();
        m_code = 0;
        m_result = 2;
        hide();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    DisableImNumSpin(this);
    adjustSize();
    RestoreFormPos(this);
}

FrmBaishuSel::~FrmBaishuSel() {
    SaveFormPos(this);
}

int FrmBaishuSel::Disp(const QString& szPath, qint32 lnOyaCode) {
    m_result = 2;
    setWindowTitle(QStringLiteral("買収地選択"));
    LoadParcels(szPath, lnOyaCode);
    runModal(*this);
    return m_result;
}

QVariant FrmBaishuSel::Disp(QWidget*, const QString& szPath, const QVariantList& vArgs) {
    return Disp(szPath, vArgs.isEmpty() ? 0 : CLng(NzVal(vArgs.first())));
}

void FrmBaishuSel::LoadParcels(const QString& szPath, qint32 lnOyaCode) {
    const int position = m_cbo->currentIndex();
    m_cbo->clear();
    if (!FolderExists(szPath)) {
        MsgBox(QStringLiteral("ﾌｫﾙﾀﾞが存在しません"), vbExclamation);
        return;
    }
    const QString file = AddBackslash(szPath) + QStringLiteral("Osmira.MDB");
    if (!FileExists(file)) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ") + kCrLf + szPath + kCrLf +
                   QStringLiteral("には買収地が存在しません。指定し直してください。"),
               vbExclamation);
        return;
    }
    BusyPointer busy;
    DatabasePtr db;
    // A file of another system is reported by the open and never read.
    if (OpenCheckedDatabase(db, file, false, false, true)) {
        try {
            for (const auto& [name, code] : BaishuParcels(*db, lnOyaCode))
                m_cbo->addItem(name, code);
        } catch (const std::exception&) {
            // The dialog shows what was filled.
        }
    }
    CloseDatabase(db);
    m_cbo->setCurrentIndex(position < m_cbo->count() ? position : -1);
}

void FrmBaishuSel::okClicked() {
    if (m_cbo->currentIndex() < 0) {
        MsgBox(QStringLiteral("買収地が選択されていません。"), vbExclamation);
        SetFocusEx(this, m_cbo);
        return;
    }
    m_name = m_cbo->currentText();
    m_code = GetListItemData(m_cbo);
    m_result = 1;
    hide();
}

void FrmBaishuSel::closeEvent(QCloseEvent* event) {
    // The close box only hides the dialog: its caller still reads the result and unloads it.
    event->ignore();
    hide();
}

}  // namespace pel
