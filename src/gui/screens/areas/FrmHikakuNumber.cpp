/*
 * Asks the user for the number, price date and symbol of one comparable in a modal dialog, and
 * writes them into the caller's record only after an accepted OK. Disp opens the database, wraps
 * the record in a HikakuNumberEntry, sets the fields up for the kind and waits; okClicked lets the
 * entry check itself and either closes or puts the focus on the refused field. Keys and focus
 * changes pass through eventFilter, which opens the pick lists and turns Enter into a step along
 * m_order. The result is 2 unless a check has passed, so other ways out count as a cancel.
 */
#include "gui/screens/areas/FrmHikakuNumber.h"

#include "core/areas/KijuntiNO_GET.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/reference/ComparableRecord.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/EnterOrder.h"
#include "gui/platform/TypedEntry.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduTBLGui.h"
#include "gui/common/MduWnd.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pel {

namespace {

// The range runs from 0 to max, and a value set from code is clamped to it: a month of 13 put into
// the box built with max 12 shows as 12, and readEntry would hand back 12.
QSpinBox* numberBox(const char* name, int max, int width, const QString& field) {
    auto* box = new WholeNumberBox;
    box->setFieldName(field);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, max);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(width);
    return box;
}

QLineEdit* textBox(const char* name, int width) {
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    box->setFixedWidth(width);
    return box;
}

struct KindTexts {
    const char* title;
    const char* numberLabel;
};

// The texts are UTF-8 literals and have to go through QString::fromUtf8, as setKind does. Another
// kind gives two empty texts, not null pointers.
KindTexts kindTexts(qint32 kind) {
    switch (kind) {
    case 1:
        return {"公示地登録", "公示地番号"};
    case 2:
        return {"基準地登録", "基準地番号"};
    case 3:
        return {"取引事例登録", "取引事例番号"};
    case 4:
        return {"収益還元地登録", "収益事例番号"};
    default:
        return {"", ""};
    }
}

// Cases are identified by their symbol alone; setKind hides the number and date rows for them.
bool isCase(qint32 kind) {
    return kind == 3 || kind == 4;
}

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The prefecture whose place names the point lists offer: the configured one, else the one the
// start-up would have configured.
qint32 listKenCode() {
    // Val gives 0 for a setting that is blank or does not start with a number, which is what
    // selects the default code.
    const auto code = qint32(Val(GetIniKenCode()));
    return code != 0 ? code : kDefaultKenCode;
}

}  // namespace

// Builds the widgets for all kinds at once; which rows are seen is decided later by setKind. Until
// Disp has made m_entry the dialog has no kind, so the handlers installed here test for it first.
FrmHikakuNumber::FrmHikakuNumber(QWidget* owner)
    : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmHikakuNumber"));
    setModal(true);

    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("PanTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFrameShape(QFrame::Panel);
    m_title->setFrameShadow(QFrame::Raised);
    m_title->setMinimumHeight(28);

    m_numberLabel = new QLabel;
    m_numberLabel->setObjectName(QStringLiteral("LblNumber"));
    m_number1 = textBox("ImTxt_0", 160);
    m_number2 = numberBox("ImNum_1", 9999, 60, QStringLiteral("番号"));
    m_dash = new QLabel(QStringLiteral("－"));
    m_dash->setObjectName(QStringLiteral("Label13"));
    m_number3 = numberBox("ImNum_2", 999999, 70, QStringLiteral("番号"));

    m_era = textBox("ImTxt_3", 60);
    m_year = numberBox("ImNum_4", 99, 44, QStringLiteral("年"));
    m_month = numberBox("ImNum_5", 12, 44, QStringLiteral("月"));
    m_day = numberBox("ImNum_6", 31, 44, QStringLiteral("日"));
    m_jiten = new QWidget;
    m_jiten->setObjectName(QStringLiteral("PanJiten"));
    auto* jiten = new QHBoxLayout(m_jiten);
    jiten->setContentsMargins(0, 0, 0, 0);
    auto* jitenLabel = new QLabel(QStringLiteral("価格時点"));
    jitenLabel->setObjectName(QStringLiteral("LblJiten"));
    jitenLabel->setFixedWidth(90);
    jiten->addWidget(jitenLabel);
    jiten->addWidget(m_era);
    jiten->addWidget(m_year);
    jiten->addWidget(new QLabel(QStringLiteral("年")));
    jiten->addWidget(m_month);
    jiten->addWidget(new QLabel(QStringLiteral("月")));
    jiten->addWidget(m_day);
    jiten->addWidget(new QLabel(QStringLiteral("日")));
    jiten->addStretch();

    m_fugou = textBox("ImTxt_1", 160);
    auto* fugouLabel = new QLabel(QStringLiteral("番号"));
    fugouLabel->setObjectName(QStringLiteral("Label1"));

    auto* number = new QHBoxLayout;
    m_numberLabel->setFixedWidth(90);
    number->addWidget(m_numberLabel);
    number->addWidget(m_number1);
    number->addWidget(m_number2);
    number->addWidget(m_dash);
    number->addWidget(m_number3);
    number->addStretch();
    auto* symbol = new QHBoxLayout;
    fugouLabel->setFixedWidth(90);
    symbol->addWidget(fugouLabel);
    symbol->addWidget(m_fugou);
    symbol->addStretch();

    auto* body = new QFrame;
    body->setObjectName(QStringLiteral("SSPanel2"));
    body->setFrameShape(QFrame::StyledPanel);
    auto* rows = new QVBoxLayout(body);
    rows->addLayout(number);
    rows->addWidget(m_jiten);
    rows->addLayout(symbol);

    const auto [ok, cancel] = makeOkCancelButtons();
    m_ok = ok;
    connectTakingTyped(ok, [this] { okClicked(); });
    // Hiding instead of deleting leaves the fields alive for Disp, which still reads the symbol
    // after a cancel.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_result = 2;
        hide();
    });
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("PanOkCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(body);
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint, so it shrinks to the symbol row when setKind
    // hides the others.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The pick list floats over the dialog below the field that opened it.
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Lst"));
    m_list->setStyleSheet(QStringLiteral("QListWidget { color: white; background: #106dc2; }"));
    m_list->hide();
    // The list shares the event filter with the fields; eventFilter tells them apart by the
    // watched object.
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { listChosen(); });

    // A transaction case has no visible number field, so number 1 follows the symbol as it is
    // typed and readEntry finds both alike.
    connect(m_fugou, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_entry && m_entry->kind() == 3)
            m_number1->setText(text);
    });
    for (QWidget* field : QList<QWidget*>{m_number1, m_number2, m_number3, m_era, m_year, m_month, m_day, m_fugou})
        field->installEventFilter(this);
    DisableImNumSpin(this);
    RestoreFormPos(this);
}

// The database stays open for the dialog's whole life, because the check on OK and the list of
// case numbers read through it.
FrmHikakuNumber::~FrmHikakuNumber() {
    SaveFormPos(this);
    CloseDatabase(m_db);
}

int FrmHikakuNumber::Disp(ComparableRecord& obTFmt, const QString& szPath, qint32 eHikakuKbn, const QString& szFugou,
                          bool bCheckJyufuku) {
    // Set before anything can fail, so that an early return answers as a cancel does.
    m_result = 2;
    m_checkJyufuku = bCheckJyufuku;
    m_jireiFugou = szFugou;
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + QStringLiteral("Hikaku.MDB"), false, false, true)) {
        // Another program's file is left open by the open routine: nothing is read from it.
        CloseDatabase(m_db);
        return m_result;
    }
    // Taken from the record as it came in; okClicked passes it to the entry's check together with
    // the database and the duplicate flag.
    m_code = CLng(obTFmt.COLDATA(QStringLiteral("F_CODE")));
    // The entry has to exist before setKind and showEntry: filling the symbol fires textChanged,
    // whose handler asks the entry for its kind.
    m_entry = std::make_unique<HikakuNumberEntry>(obTFmt, eHikakuKbn, szFugou);
    setKind(eHikakuKbn);
    showEntry();
    // Cases have number 1 hidden and start in the symbol. isHidden is the right question here:
    // isVisible would be false for every field while the dialog itself is not shown yet.
    focusField(m_number1->isHidden() ? static_cast<QWidget*>(m_fugou) : m_number1);
    runModal(*this);

    // Kept after a cancel too, since the caller reads JIREI_FUGOU whichever button was used.
    m_jireiFugou = m_fugou->text();
    // The only place where the caller's record is written; after a cancel it keeps what it held.
    if (m_result == 1) {
        readEntry();
        m_entry->store(obTFmt);
    }
    return m_result;
}

QVariant FrmHikakuNumber::Disp(QWidget* /*obFrm*/, const QString& szPath, const QVariantList& vArgs) {
    // value() gives an empty QVariant for a missing argument, so a call without the record ends in
    // the error below, and one without the fourth argument runs with the duplicate check off.
    auto* record = vArgs.value(0).value<ComparableRecord*>();
    if (!record)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("比較対象の記録が渡されていません。"));
    return Disp(*record, szPath, CLng(vArgs.value(1)), vArgs.value(2).toString(), vArgs.value(3).toBool());
}

// Sets captions, visible rows and the Enter order for the kind. The symbol is in neither order, so
// moveNext treats it as an unknown field. For cases both fields of the order are hidden, and Enter
// in the symbol leaves the focus where it is.
void FrmHikakuNumber::setKind(qint32 kind) {
    const KindTexts texts = kindTexts(kind);
    m_title->setText(QString::fromUtf8(texts.title));
    setWindowTitle(m_title->text());
    m_numberLabel->setText(QString::fromUtf8(texts.numberLabel));
    const bool full = !isCase(kind);
    for (QWidget* w : QList<QWidget*>{m_numberLabel, m_number1, m_number2, m_dash, m_number3, m_jiten})
        w->setVisible(full);
    m_order = full ? QList<QWidget*>{m_number1, m_number2, m_number3, m_era, m_year, m_month, m_day}
                   : QList<QWidget*>{m_number1, m_number3};
    m_list->hide();
    m_listOwner = nullptr;
    adjustSize();
}

void FrmHikakuNumber::showEntry() {
    // The symbol first: a transaction case copies it into number 1, which then shows the entry's.
    m_fugou->setText(m_entry->fugou());
    m_number1->setText(m_entry->number1);
    m_number2->setValue(m_entry->number2);
    m_number3->setValue(m_entry->number3);
    m_era->setText(m_entry->era);
    m_year->setValue(m_entry->year);
    m_month->setValue(m_entry->month);
    m_day->setValue(m_entry->day);
}

// The reverse of showEntry. It runs before the check, so that the check judges what the fields
// show, and once more before the entry is stored.
void FrmHikakuNumber::readEntry() {
    m_entry->setFugou(m_fugou->text());
    m_entry->number1 = m_number1->text();
    m_entry->number2 = m_number2->value();
    m_entry->number3 = m_number3->value();
    m_entry->era = m_era->text();
    m_entry->year = m_year->value();
    m_entry->month = m_month->value();
    m_entry->day = m_day->value();
}

// Closes only when the entry raises no refusal. Otherwise the message comes first and the focus
// after it, on the field the refusal names; if that field is hidden for this kind, focusField
// leaves the focus alone.
void FrmHikakuNumber::okClicked() {
    readEntry();
    const std::optional<HikakuNumberEntry::Refusal> refusal = m_entry->check(*m_db, m_code, m_checkJyufuku);
    if (!refusal) {
        m_result = 1;
        hide();
        return;
    }
    MsgBox(refusal->message, vbExclamation);
    using Field = HikakuNumberEntry::Field;
    switch (refusal->focus) {
    case Field::Number1:
        focusField(m_number1);
        break;
    case Field::Number2:
        focusField(m_number2);
        break;
    case Field::Number3:
        focusField(m_number3);
        break;
    case Field::Era:
        focusField(m_era);
        break;
    case Field::Year:
        focusField(m_year);
        break;
    case Field::Month:
        focusField(m_month);
        break;
    case Field::Day:
        focusField(m_day);
        break;
    case Field::None:
        break;
    }
}

// Rewrites number 1 for benchmark points only; the other kinds keep it as entered. It reads number
// 2 from its box, so a newly picked land use must be in the box before the call.
void FrmHikakuNumber::applyNumberRule() {
    if (m_entry->kind() != 2)
        return;
    QString number = m_number1->text();
    m_number1->setText(KijuntiNO_GET(number, m_number2->value()));
}

// Enter checks the field it leaves: an empty number 1 or a refused land-use code keeps the focus
// there. Number 1 is rewritten only after number 2 has passed, so a refused code never gets into
// it.
void FrmHikakuNumber::enterIn(QWidget* field) {
    if (field == m_number1 && m_number1->text().isEmpty()) {
        MsgBox(QStringLiteral("未入力です。"), vbExclamation);
        focusField(m_number1);
        return;
    }
    if (field == m_number2) {
        if (const QString refusal = HikakuNumberEntry::number2Refusal(m_number2->value()); !refusal.isEmpty()) {
            MsgBox(refusal, vbExclamation);
            focusField(m_number2);
            return;
        }
        applyNumberRule();
    }
    moveNext(field);
}

// Steps to the next field and wraps at the end: for a point the day is index 6 of 7, so Enter
// there returns to index 0, number 1. A field outside the order, with index -1, goes to index 0 as
// well.
void FrmHikakuNumber::moveNext(QWidget* field) {
    const qsizetype at = m_order.indexOf(field);
    focusField(m_order[at < 0 || at == m_order.size() - 1 ? 0 : at + 1]);
}

// Stops at the first field instead of wrapping: index 0 and an unknown field both give index 0.
void FrmHikakuNumber::moveBack(QWidget* field) {
    const qsizetype at = m_order.indexOf(field);
    focusField(m_order[at <= 0 ? 0 : at - 1]);
}

void FrmHikakuNumber::focusField(QWidget* field) {
    // A hidden field cannot take the focus: it stays where it was.
    if (field && !field->isHidden())
        focusAsByTab(field);
}

// Called whenever a field takes the focus, so the one list widget is refilled for each owner. The
// owner is remembered because listChosen needs to know which field a picked entry belongs to.
void FrmHikakuNumber::openList(QWidget* field) {
    if (field != m_number1 && field != m_number2 && field != m_era) {
        m_list->hide();
        m_listOwner = nullptr;
        return;
    }
    m_list->clear();
    m_listOwner = field;
    int width = field->width();
    int height = 167;  // 2500 twips
    const qint32 kind = m_entry->kind();
    if (field == m_number1) {
        if (kind == 1)
            FillHyojunShiList(m_list, listKenCode());
        else if (kind == 2)
            FillKijunShiList(m_list, listKenCode());
        else if (isCase(kind))
            m_list->addItems(CaseNumber1List(*m_db, kind));
    } else if (field == m_number2) {
        width += 100;
        height = 200;
        FillMstList(kMstTochiYouto, m_list);
    } else {
        height = 67;
        FillMstList(kMstEra, m_list);
    }
    // A list with nothing to pick would only cover the fields below it.
    if (m_list->count() == 0) {
        m_list->hide();
        return;
    }
    // No taller than its entries need, so that a short list leaves the fields below in sight.
    height = qMin(height, m_list->sizeHintForRow(0) * m_list->count() + 2 * m_list->frameWidth());
    // The list cannot leave the dialog nor cover its OK and ｷｬﾝｾﾙ, which stay in reach while it is
    // open: it is cut to the room between the field and the buttons, and scrolls.
    const QPoint below = field->mapTo(this, QPoint(0, field->height()));
    // Both points are mapped into the dialog's coordinates, since the field and the button have
    // different parents and their own positions cannot be compared.
    const int buttonsTop = m_ok->mapTo(this, QPoint(0, 0)).y();
    m_list->setGeometry(QRect(below, QSize(width, qMin(height, buttonsTop - below.y()))));
    m_list->show();
    m_list->raise();
}

// Takes over the selected entry and then acts as Enter in the owning field, so a picked value
// passes the same checks as a typed one.
void FrmHikakuNumber::listChosen() {
    QWidget* owner = m_listOwner;
    if (!owner)
        return;
    QListWidgetItem* item = m_list->currentItem();
    // Without a selected entry the field keeps its value and the focus simply goes on.
    if (!item || !item->isSelected()) {
        m_list->hide();
        moveNext(owner);
        return;
    }
    if (owner == m_number1) {
        m_number1->setText(item->text());
        applyNumberRule();
        enterIn(m_number1);
    } else if (owner == m_number2) {
        // List rows count from 0 and the lookup from 1: the first row asks for entry 1. The box
        // receives the code found there, not the position.
        m_number2->setValue(GetMstDispCode(kMstTochiYouto, qint32(m_list->row(item)) + 1));
        applyNumberRule();
        enterIn(m_number2);
    } else {
        m_era->setText(item->text());
        enterIn(m_era);
    }
    // When the focus did not move on (a refusal), it goes back to the field without its list.
    if (m_list->hasFocus()) {
        focusField(owner);
        // Hidden after the focus has moved, because the field's FocusIn opens its list again.
        m_list->hide();
    }
}

// Handles the list first, then the fields. Enter and Escape are consumed here; passed on, Enter
// could press the dialog's default button and Escape would reject the dialog.
bool FrmHikakuNumber::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (isEnter(key)) {
                listChosen();
                return true;
            }
            if (key == Qt::Key_Escape) {
                // Read before hiding, because hiding the focused list can pass the focus to a
                // field whose openList then changes m_listOwner.
                QWidget* owner = m_listOwner;
                m_list->hide();
                if (owner)
                    moveBack(owner);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Covers every way of leaving the list, such as a click into another field or the step
            // to the next one.
            m_list->hide();
        }
        return QDialog::eventFilter(watched, event);
    }
    // Before Disp has handed over a record there is no kind to pick lists by.
    if (!m_entry)
        return QDialog::eventFilter(watched, event);
    auto* field = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn) {
        openList(field);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Down goes into the open list and never reaches the field, so it cannot step a number box
        // at the same time.
        if (key == Qt::Key_Down && m_list->isVisible()) {
            m_list->setFocus();
            if (m_list->count() > 0)
                m_list->setCurrentRow(0);
            return true;
        }
        if (isEnter(key)) {
            // The field's check reads the figure typed, not the one before it.
            if (takeTypedEntry(field))
                enterIn(field);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmHikakuNumber::closeEvent(QCloseEvent* event) {
    // The close box only hides the dialog: its caller still reads the result and the symbol.
    event->ignore();
    m_result = 2;
    hide();
}

}  // namespace pel
