/*
 * Collects one set of survey values in a modal dialog and holds them for the caller to read. Disp
 * resets the fields, runs the dialog and returns m_result, which the OK and Cancel handlers set
 * before they close it. OK first checks that the day exists in the month and otherwise keeps the
 * dialog open. The getters read the live controls, so they are to be called after Disp returns 1
 * and before the dialog is deleted or Disp runs again. Enter moves between the fields instead of
 * pressing OK.
 */
#include "gui/shell/FrmKobetsuSetteiDlg.h"

#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/records/MduTBL.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduTBLGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/TypedEntry.h"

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

namespace {

QSpinBox* numberBox(const char* name, int max, const QString& field) {
    auto* box = new WholeNumberBox;
    box->setFieldName(field);
    box->setObjectName(QLatin1String(name));
    // The lower bound is 0 and not 1, because 0 stands for a part that was not entered.
    box->setRange(0, max);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(48);
    return box;
}

// The grid's person and extension columns take 20 characters; longer texts could not go there.
QLineEdit* textBox(const char* name) {
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(20);
    box->setMinimumWidth(200);
    return box;
}

}  // namespace

FrmKobetsuSetteiDlg::FrmKobetsuSetteiDlg(QWidget* owner)
    : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmKobetsuSetteiDlg"));
    setWindowTitle(QStringLiteral("一括入力設定"));
    setModal(true);

    m_era = new QComboBox;
    m_era->setObjectName(QStringLiteral("Cbo_10"));
    m_era->setMinimumWidth(80);
    m_year = numberBox("ImNum_11", 999, QStringLiteral("調査年月日の年"));
    // The ranges check month and day separately: 2 and 30 both fit, although no February has 30
    // days. The OK handler checks the combination.
    m_month = numberBox("ImNum_12", 12, QStringLiteral("調査年月日の月"));
    m_day = numberBox("ImNum_13", 31, QStringLiteral("調査年月日の日"));
    m_tantou = textBox("ImTxt_9");
    m_naisen = textBox("ImTxt_0");

    auto* date = new QHBoxLayout;
    date->addWidget(m_era);
    date->addWidget(m_year);
    date->addWidget(new QLabel(QStringLiteral("年")));
    date->addWidget(m_month);
    date->addWidget(new QLabel(QStringLiteral("月")));
    date->addWidget(m_day);
    date->addWidget(new QLabel(QStringLiteral("日")));
    date->addStretch();

    auto* frame = new QGroupBox(QStringLiteral("一括入力設定"));
    auto* fields = new QGridLayout(frame);
    // One sentence a line, so that neither breaks inside a word.
    auto* note = new QLabel(QStringLiteral("一括で入力する調査年月日、担当者氏名、内線番号を入力してください。\n"
                                           "空白のままの場合は更新されません。"));
    note->setStyleSheet(QStringLiteral("color: #800000;"));
    fields->addWidget(note, 0, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("調査年月日")), 1, 0);
    fields->addLayout(date, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("担当者氏名")), 2, 0);
    fields->addWidget(m_tantou, 2, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel(QStringLiteral("内線番号")), 3, 0);
    fields->addWidget(m_naisen, 3, 1, Qt::AlignLeft);

    const auto [ok, cancel] = makeOkCancelButtons();
    connectTakingTyped(ok, [this] {
        // A day its month lacks is not handed on to the pages.
        if (const QString refusal = DayOfMonthRefusal(QStringLiteral("調査年月日"), ChousaEra(), ChousaYY(),
                                                      ChousaMM(), ChousaDD());
            !refusal.isEmpty()) {
            MsgBox(refusal, vbExclamation);
            focusAsByTab(m_day);
            return;
        }
        // Set before accept, because accept ends the modal run and Disp then returns this value.
        m_result = 1;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_result = 2;
        reject();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // The Enter order is the same as the order on screen. The filter is installed on exactly these
    // controls, which eventFilter relies on when it looks up the sender's index.
    m_order = {m_era, m_year, m_month, m_day, m_tantou, m_naisen};
    for (QWidget* control : m_order)
        control->installEventFilter(this);
    DisableImNumSpin(this);
    adjustSize();
    // Comes after adjustSize, so the position is restored for a dialog that already has its final
    // size.
    RestoreFormPos(this);
}

// Runs while the dialog is still a complete widget with its geometry. After an OK the dialog lives
// on hidden, so the position is stored only when it is deleted later or its owner goes.
FrmKobetsuSetteiDlg::~FrmKobetsuSetteiDlg() {
    SaveFormPos(this);
}

int FrmKobetsuSetteiDlg::Disp() {
    // Preset to the cancel answer: Escape and the close box end the dialog without passing through
    // the Cancel button's handler.
    m_result = 2;
    // The list is filled again on every call, because the same dialog object may serve several
    // calls.
    FillMstCombo(kMstEra, m_era);
    m_year->setValue(0);
    m_month->setValue(0);
    m_day->setValue(0);
    m_tantou->clear();
    m_naisen->clear();
    m_era->setFocus();
    runModal(*this);
    return m_result;
}

QString FrmKobetsuSetteiDlg::ChousaEra() const {
    // Trailing blanks are cut, so an era text made only of spaces counts as no era.
    return RTrim(m_era->currentText());
}

qint32 FrmKobetsuSetteiDlg::ChousaYY() const {
    return m_year->value();
}

qint32 FrmKobetsuSetteiDlg::ChousaMM() const {
    return m_month->value();
}

qint32 FrmKobetsuSetteiDlg::ChousaDD() const {
    return m_day->value();
}

QString FrmKobetsuSetteiDlg::Tantou() const {
    // A name of nothing but spaces comes out empty and so counts as not entered; the same holds
    // for the extension number.
    return RTrim(m_tantou->text());
}

QString FrmKobetsuSetteiDlg::Naisen() const {
    return RTrim(m_naisen->text());
}

bool FrmKobetsuSetteiDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const qsizetype at = m_order.indexOf(static_cast<QWidget*>(watched));
            // The remainder closes the circle: with six controls, Enter in the last one (index 5)
            // gives (5 + 1) % 6 = 0, the era list. A sender that is not in the list also leads to
            // the first control.
            focusAsByTab(m_order[at < 0 ? 0 : (at + 1) % m_order.size()]);
            // The key press ends here. Passed on, it could reach the dialog and press its default
            // button while the user is still filling in fields.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace pel
