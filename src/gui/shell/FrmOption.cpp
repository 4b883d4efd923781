/*
 * Lets the user edit the card folder, company data and prefecture and writes them to the settings
 * when OK is pressed. Disp loads the stored values into the controls, runs the dialog and stores
 * its position afterwards. The browse button only changes the text of the folder field; confirm
 * does the checking and writing. It deals with the card folder first, because that step can fail
 * and be rolled back, and stores the company values and prefecture only after it succeeded. A
 * check that fails leaves the dialog open.
 */
#include "gui/shell/FrmOption.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduTBLGui.h"
#include "gui/common/MduWnd.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

namespace {

QLabel* note(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #800000;"));
    return label;
}

}  // namespace

FrmOption::FrmOption(QWidget* owner)
    : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmOption"));
    setWindowTitle(QStringLiteral("設定"));
    setModal(true);

    // The card folder.
    m_cardPath = new QLineEdit;
    m_cardPath->setObjectName(QStringLiteral("ImTxtCardPath"));
    m_cardPath->setMinimumWidth(360);
    auto* browseButton = new QPushButton(QStringLiteral("参照(&R)..."));
    browseButton->setObjectName(QStringLiteral("CmdGetFolder_0"));
    // Keeps the button from becoming the dialog's default button, which Enter could press.
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &FrmOption::browse);
    auto* cardFrame = new QGroupBox(QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞ"));
    auto* cardLayout = new QGridLayout(cardFrame);
    cardLayout->addWidget(new QLabel(QStringLiteral("ｶｰﾄﾞ保管")), 0, 0);
    cardLayout->addWidget(m_cardPath, 0, 1);
    cardLayout->addWidget(browseButton, 0, 2);
    auto* cardNotes = new QVBoxLayout;
    cardNotes->setSpacing(0);
    cardNotes->addWidget(note(QStringLiteral("※ｼｽﾃﾑで使用するﾏｽﾀ、比準表、要因項目設定、取引事例、")));
    cardNotes->addWidget(note(QStringLiteral("　公・基準地ﾃﾞｰﾀなどの基本となるﾃﾞｰﾀの格納場所です。")));
    cardNotes->addWidget(note(QStringLiteral("　LAN等で使用する場合には共有のﾌｫﾙﾀﾞを指定して下さい。")));
    cardNotes->addWidget(note(QStringLiteral("　またこの設定は全てのﾏｼﾝで同じ場所を指定してください。")));
    cardLayout->addLayout(cardNotes, 1, 1, 1, 2);

    // The company.
    auto* companyFrame = new QGroupBox(QStringLiteral("会社情報"));
    auto* companyLayout = new QGridLayout(companyFrame);
    const QStringList labels = {QStringLiteral("会社住所"), QStringLiteral("社名"), QStringLiteral("TEL"),
                                QStringLiteral("FAX")};
    // The index i is the grid row, the number in the object name and the position in m_company at
    // once. LoadSettings and confirm use positions 0 to 3 in the order of these labels, so a
    // change of order has to be made in all three places.
    for (int i = 0; i < labels.size(); ++i) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("ImTxt_%1").arg(i));
        m_company << edit;
        companyLayout->addWidget(new QLabel(labels[i]), i, 0);
        companyLayout->addWidget(edit, i, 1);
    }
    m_ken = new QComboBox;
    m_ken->setObjectName(QStringLiteral("Cbo_0"));
    m_ken->setMinimumWidth(140);
    auto* kenRow = new QHBoxLayout;
    kenRow->addWidget(m_ken);
    kenRow->addWidget(note(QStringLiteral("※都道府県を設定したら、プログラムを再起動してください。")));
    kenRow->addStretch();
    // The four company lines take rows 0 to 3, so labels.size(), 4, is the next free row.
    companyLayout->addWidget(new QLabel(QStringLiteral("都道府県")), labels.size(), 0);
    companyLayout->addLayout(kenRow, labels.size(), 1);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setValue(0);
    m_msg = new QLabel;
    m_msg->setObjectName(QStringLiteral("LblMsg"));

    const auto [ok, cancel] = makeOkCancelButtons();
    // OK goes to confirm and not straight to accept, since confirm may refuse. Cancel goes
    // straight to reject and so passes no code that writes settings.
    connect(ok, &QPushButton::clicked, this, &FrmOption::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_msg, 1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cardFrame);
    layout->addWidget(companyFrame);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    // Binds the dialog to its layout's size hint: the user cannot resize it, and it follows when
    // its contents need more room.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Needs the four edits of the loop above, so it comes after them. The prefecture list is last
    // and leads back to the card folder.
    m_order = {m_cardPath, m_company[0], m_company[1], m_company[2], m_company[3], m_ken};
    for (QWidget* control : m_order)
        control->installEventFilter(this);
    DisableImNumSpin(this);
    adjustSize();
}

void FrmOption::Disp() {
    LoadSettings();
    RestoreFormPos(this);
    m_cardPath->setFocus();
    runModal(*this);
    // Reached after OK, Cancel and the close box alike, because runModal returns in each case. The
    // position is therefore kept even when the settings are not.
    SaveFormPos(this);
}

void FrmOption::LoadSettings() {
    QString card = GetCardMDBPath();
    // The default folder is only a proposal in the field. The stored setting stays empty until OK,
    // and by that confirm recognizes a first setup and asks its question about network use.
    if (card.isEmpty())
        card = AddBackslash(AppContext::current().programFolder()) + QStringLiteral("Card");
    m_cardPath->setText(card);
    m_msg->clear();
    m_company[0]->setText(GetCompanyAddress());
    m_company[1]->setText(GetCompanyName());
    m_company[2]->setText(GetCompanyTel());
    m_company[3]->setText(GetCompanyFax());
    // The list has to be filled before an entry can be selected by its text.
    FillKenCombo(m_ken);
    const QString ken = GetIniKenName();
    SetListIndexByText(m_ken, ken.isEmpty() ? QStringLiteral("ミルダ県") : ken);
}

void FrmOption::browse() {
    const QString folder = BrowseFolder(m_cardPath->text(), QStringLiteral("ﾌｫﾙﾀﾞを選択してください"));
    // An empty answer means that no folder was chosen, and the typed path then stays as it was.
    if (!folder.isEmpty())
        m_cardPath->setText(folder);
}

void FrmOption::confirm() {
    try {
        const QString card = m_cardPath->text();
        if (card.isEmpty()) {
            MsgBox(QStringLiteral("ｶｰﾄﾞ保存ﾌｫﾙﾀﾞが指定されていません。必ず指定してださい。"), vbExclamation);
            m_cardPath->setFocus();
            return;
        }
        // Read before anything is written. It decides whether this is the first setup, and it is
        // the value put back when the new folder cannot be prepared.
        const QString previousSetting = GetCardMDBPath();
        if (previousSetting.isEmpty()) {
            const QString question = QStringLiteral(
                "LAN環境で御使用になられますか？\r\nLAN環境で使用される場合は\r\nﾈｯﾄﾜｰｸ上の共有ﾌｫﾙﾀﾞが指定されているか\r\n"
                "確認した上で問題ない場合に\r\n『OK』ﾎﾞﾀﾝを押してください。\r\n指定しなおす場合は\r\n"
                "『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押してください。");
            // Any answer but OK leaves the dialog open. The question comes before the folder is
            // created, so going back leaves no new folder behind.
            if (MsgBox(question, vbOKCancel | vbQuestion) != vbOK)
                return;
        }
        // MakeFolder is tried only when the folder does not exist yet; an existing one goes
        // straight on to EnsureCardFolder.
        if (!FolderExists(card) && !MakeFolder(card)) {
            MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞを作成することができませんでした。指定し直してください。"), vbExclamation);
            m_cardPath->setFocus();
            return;
        }
        // Kept apart from previousSetting: this is the folder the running program works with, the
        // other is the stored setting. At a first setup the setting is empty, so the one could not
        // stand in for the other on a rollback.
        const QString previousFolder = AppContext::current().cardFolder();
        // The new path is already stored while EnsureCardFolder runs, which is why a failure has
        // to put the old one back.
        SetCardMDBPath(card);
        if (!EnsureCardFolder(card)) {
            // EnsureCardFolder has shown why. The program keeps working on the card folder it had,
            // so a later start does not begin with one that was never made ready.
            SetCardMDBPath(previousSetting);
            AppContext::current().setCardFolder(previousFolder);
            return;
        }
        SetCardMDBPath(card);
        // Reached only once the card folder is ready, so a refused folder leaves the company
        // values and prefecture in the settings untouched.
        SetCompanyAddress(m_company[0]->text());
        SetCompanyName(m_company[1]->text());
        SetCompanyTel(m_company[2]->text());
        SetCompanyFax(m_company[3]->text());
        // A typed text that is no prefecture of the list is not stored.
        if (m_ken->currentIndex() >= 0 && m_ken->itemText(m_ken->currentIndex()) == m_ken->currentText()) {
            // Code and name are written together from the same entry, so that the two settings do
            // not contradict each other.
            SetIniKenCode(GetListItemData(m_ken));
            SetIniKenName(m_ken->currentText());
        }
        accept();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

bool FrmOption::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const qsizetype at = m_order.indexOf(static_cast<QWidget*>(watched));
        // Only senders in m_order are handled. From the prefecture list (index 5 of 6) the next
        // index is (5 + 1) % 6 = 0, the card folder.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && at >= 0) {
            focusAsByTab(m_order[(at + 1) % m_order.size()]);
            // Swallowed, so that Enter in a field does not also press the dialog's default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace pel
