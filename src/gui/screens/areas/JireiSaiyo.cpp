/*
 * A small modal dialog that asks for a source and a target slot. Disp resets the result and both
 * boxes, runs the dialog and returns the button. OK is accepted only for two different, non-empty
 * entries. Every ending merely hides the dialog, so the caller can still read both choices as
 * properties before unloading it.
 */
#include "gui/screens/areas/JireiSaiyo.h"

#include "core/platform/prompt/Prompter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

namespace {

// A fixed dialog with a caption and no close box.
constexpr Qt::WindowFlags kFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// The width leaves 48 pixels beyond the longest entry for the frame and the drop-down arrow.
QComboBox* slotBox(const char* name) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("ａ事例")) + 48);
    return box;
}

QPushButton* button(const char* name, const QString& caption) {
    auto* cmd = new QPushButton(caption);
    cmd->setObjectName(QLatin1String(name));
    // Dialog buttons are otherwise auto-default, and Enter in a box could then press one of them.
    cmd->setAutoDefault(false);
    return cmd;
}

}  // namespace

JireiSaiyo::JireiSaiyo(QWidget* owner)
    : QDialog(owner, kFlags), m_from(slotBox("Cbo_0")), m_to(slotBox("Cbo_1")) {
    setObjectName(QStringLiteral("JireiSaiyo"));
    setWindowTitle(QStringLiteral("事例入替ダイアログ"));
    setModal(true);

    auto* sentence = new QHBoxLayout;
    sentence->addWidget(m_from);
    sentence->addWidget(new QLabel(QStringLiteral("を")));
    sentence->addWidget(m_to);
    sentence->addWidget(new QLabel(QStringLiteral("に入替えします。")));

    QPushButton* ok = button("Cmd_0", QStringLiteral("OK"));
    QPushButton* cancel = button("Cmd_1", QStringLiteral("ｷｬﾝｾﾙ"));
    connect(ok, &QPushButton::clicked, this, &JireiSaiyo::okClicked);
    connect(cancel, &QPushButton::clicked, this, &JireiSaiyo::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(sentence);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

int JireiSaiyo::Disp() {
    // Cancel is the answer until okClicked says otherwise, so a result from an earlier run cannot
    // survive.
    m_result = BUTTON_CANCEL;
    for (QComboBox* box : {m_from, m_to}) {
        box->clear();
        box->addItems({QString(), JIREIA(), JIREIB(), JIREIC()});
        box->setCurrentIndex(0);
    }
    m_from->setFocus();
    runModal(*this);
    return m_result;
}

QVariant JireiSaiyo::Disp(QWidget* obFrm, const QString& /*szPath*/, const QVariantList& /*vArgs*/) {
    // The flags are passed again because setParent with a parent alone resets them, which would
    // turn the dialog into an embedded widget.
    if (obFrm && !parentWidget())
        setParent(obFrm->window(), windowFlags());
    return Disp();
}

QString JireiSaiyo::JireiFrom() const { return m_from->currentText(); }
QString JireiSaiyo::JireiTo() const { return m_to->currentText(); }

// Translates by text, not by box index: the empty entry comes first, so "ａ事例" is index 1 in the
// box but row 0. Callers must test for -1 before using the answer as a row.
int JireiSaiyo::slotRow(const QString& entry) {
    if (entry == JIREIA())
        return 0;
    if (entry == JIREIB())
        return 1;
    if (entry == JIREIC())
        return 2;
    return -1;
}

void JireiSaiyo::okClicked() {
    // The equality comes first, so that two empty boxes are "the same".
    if (JireiFrom() == JireiTo()) {
        MsgBox(QStringLiteral("移行元と移行先が同じです。"), vbInformation);
        return;
    }
    // Past the equality test at most one box can be empty, so each of the next two messages names
    // the one that is missing.
    if (JireiFrom().isEmpty()) {
        MsgBox(QStringLiteral("移行元を選択してください。"), vbInformation);
        return;
    }
    if (JireiTo().isEmpty()) {
        MsgBox(QStringLiteral("移行先を選択してください。"), vbInformation);
        return;
    }
    m_result = BUTTON_OK;
    hide();
}

void JireiSaiyo::reject() {
    // Hidden, not unloaded: the caller still reads the result and unloads the dialog.
    m_result = BUTTON_CANCEL;
    hide();
}

// A close request from the window system is turned into a cancel, so the dialog is hidden like on
// the other ways out.
void JireiSaiyo::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

}  // namespace pel
