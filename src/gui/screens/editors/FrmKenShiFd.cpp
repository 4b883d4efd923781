/*
 * Collects one folder path in a fixed-size modal dialog and answers with a number. Disp fills the
 * box from the remembered setting and blocks in runModal. Each button and the close box set
 * m_result and then only hide the dialog, so the caller can still read the path through FDCDPath
 * before unloading it. The window position is restored by the constructor and saved by the
 * destructor.
 */
#include "gui/screens/editors/FrmKenShiFd.h"

#include "core/common/MduMain.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

namespace {

const QString kTitle = QStringLiteral("FD・CD読込");

QLabel* label(const char* name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton* button(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default, so a focused one would take Enter. With that
    // off, Enter in the text box goes to the button set as default.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

FrmKenShiFd::FrmKenShiFd(QWidget* owner) : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmKenShiFd"));
    setWindowTitle(kTitle);
    setModal(true);

    m_panTitle = label("PanTitle", kTitle);
    m_panTitle->setFrameShape(QFrame::Panel);
    m_panTitle->setFrameShadow(QFrame::Raised);
    m_panTitle->setMargin(4);
    m_panTitle->setAlignment(Qt::AlignCenter);

    m_imTxtPath = new QLineEdit;
    m_imTxtPath->setObjectName(QStringLiteral("ImTxtPath"));
    m_imTxtPath->setMinimumWidth(300);
    auto* refer = button("CsCmdRefer", QStringLiteral("参照(&R)..."));
    connect(refer, &QPushButton::clicked, this, [this] {
        // An empty result means no folder was chosen, and the path already in the box stays.
        const QString folder = BrowseFolder(QString(), QString());
        if (!folder.isEmpty())
            m_imTxtPath->setText(folder);
    });
    auto* source = new QGroupBox(QStringLiteral("ﾃﾞｰﾀ取得元"));
    auto* sourceBox = new QVBoxLayout(source);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_imTxtPath, 1);
    pathRow->addWidget(refer);
    sourceBox->addLayout(pathRow);
    sourceBox->addWidget(label("Label1_1", QStringLiteral("※『DataXX』のﾌｫﾙﾀﾞを指定してください。")));
    sourceBox->addWidget(label("Label2", QStringLiteral("XXは数字です。")));

    auto* ok = button("CmdOK", QStringLiteral("取込開始(&G)"));
    ok->setDefault(true);
    auto* cancel = button("CmdCancel", QStringLiteral("閉じる(&Q)"));
    connect(ok, &QPushButton::clicked, this, [this] {
        // The path is remembered only here; leaving by the other button or the close box keeps the
        // earlier setting.
        SetKenShiFDCDPath(m_imTxtPath->text());
        m_result = 1;
        hide();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_result = 2;
        hide();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panTitle);
    layout->addWidget(label("Label1_0", QStringLiteral("読込ファイル名：SIKUCHOU.LZH")));
    layout->addWidget(source);
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint, so a longer prefecture name in the title panel
    // widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DisableImNumSpin(this);
    RestoreFormPos(this);
}

FrmKenShiFd::~FrmKenShiFd() {
    SaveFormPos(this);
}

int FrmKenShiFd::Disp(const QString& szKenName) {
    // Preset for exits that set no result themselves, such as Esc through QDialog's own reject.
    m_result = 2;
    // For 東京都 the window and the panel both read 『東京都』FD・CD読込.
    const QString title = QStringLiteral("『") + szKenName + QStringLiteral("』") + kTitle;
    setWindowTitle(title);
    m_panTitle->setText(title);
    QString folder;
    try {
        folder = GetKenShiFDCDPath();
    } catch (const std::exception&) {
        // An unreadable setting leaves the box empty.
    }
    m_imTxtPath->setText(folder);
    runModal(*this);
    return m_result;
}

QVariant FrmKenShiFd::Disp(QWidget* /*obFrm*/, const QString& /*szPath*/, const QVariantList& vArgs) {
    // With no argument, value(0) is an invalid QVariant and the name is empty, so the title starts
    // with 『』.
    return Disp(vArgs.value(0).toString());
}

QString FrmKenShiFd::FDCDPath() const {
    return m_imTxtPath->text();
}

void FrmKenShiFd::closeEvent(QCloseEvent* event) {
    // The close box only hides the dialog: its caller still reads the result and unloads it.
    event->ignore();
    m_result = 2;
    hide();
}

}  // namespace pel
