#include "gui/common/FormFields.h"

#include "core/common/MduCode.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/MduMainGui.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace pel {

NumberBox::NumberBox(std::function<QString(double)> show, int decimals, double maximum) : m_show(std::move(show)) {
    setDecimals(decimals);
    setRange(-maximum, maximum);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight);
    setKeyboardTracking(false);
}

void NumberBox::setShow(std::function<QString(double)> show) {
    m_show = std::move(show);
    // The same value shown anew.
    const double v = value();
    setValue(v + 1);
    setValue(v);
}

QString NumberBox::textFromValue(double v) const {
    return m_show(v);
}

double NumberBox::valueFromText(const QString& text) const {
    return Val(QString(text).remove(QLatin1Char(',')));
}

QValidator::State NumberBox::validate(QString& input, int&) const {
    QString digits = input;
    digits.remove(QLatin1Char(','));
    if (digits.isEmpty() || digits == QLatin1String("-") || digits == QLatin1String("."))
        return QValidator::Intermediate;
    return IsNumeric(digits) ? QValidator::Acceptable : QValidator::Invalid;
}

std::function<QString(double)> formatted(const QString& pattern) {
    return [pattern](double v) { return Format(v, pattern); };
}

QLabel* caption(const char* text) {
    return new QLabel(QString::fromUtf8(text));
}

QLabel* titleBar(const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    label->setMargin(3);
    return label;
}

int japaneseLineHeight(const QFont& font) {
    QTextLayout layout(QStringLiteral("漢字"), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return std::max(int(std::ceil(line.height())), QFontMetrics(font).lineSpacing());
}

QPlainTextEdit* memo(const char* name, int lines) {
    auto* box = named(new QPlainTextEdit, name);
    box->setTabChangesFocus(true);
    box->setFixedHeight(japaneseLineHeight(box->font()) * lines + 2 * int(box->document()->documentMargin()) +
                        2 * box->frameWidth() + 2);
    return box;
}

QString shownText(const QComboBox* box) {
    return box->isEditable() ? box->currentText() : GetListText(box);
}

void selectText(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    if (box->isEditable() && box->currentIndex() < 0)
        box->setEditText(QString());
}

void fillCodeList(QComboBox* box, int no) {
    if (CodeListCount(no) == 0)
        LoadCodeList(no);
    for (int i = 1; i <= CodeListCount(no); ++i)
        box->addItem(CodeListName(no, i));
}

}  // namespace pel
