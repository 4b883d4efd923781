#include "gui/common/FormFields.h"

#include "core/common/MduCode.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/TableRecord.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MemoText.h"
#include "gui/platform/RefusedSelection.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pel {

NumberBox::NumberBox(std::function<QString(double)> show, int decimals, double maximum) : m_show(std::move(show)) {
    setDecimals(decimals);
    // The range in the box's own decimals, cut rather than rounded: 999999999.99 in a whole box
    // is 999999999, never 1,000,000,000.
    const double scale = std::pow(10.0, decimals);
    maximum = std::floor(maximum * scale + 1e-6) / scale;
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
    if (const std::optional<QString> typed = shownAsTyped(v))
        return *typed;
    return m_show(v);
}

namespace {

// A typed number as the box takes it: Acceptable when it is a figure inside the range;
// Intermediate while it is being typed, past the range or with a character no figure has ("1e3",
// "1.2.3", "1 000"), for the commit to refuse whole (fixup): the character stands where it was
// typed, so the digits around it are never run together.
QValidator::State typedNumberState(const QString& input, double minimum, double maximum, int decimals) {
    return typedNumber(input, minimum, maximum, decimals) == TypedNumber::InRange ? QValidator::Acceptable
                                                                                   : QValidator::Intermediate;
}

// Why a committed text is refused, naming the box's field and its range: the empty text when it
// is taken (or holds no digit yet, which leaves the box as it was).
QString typedRefusal(TypedNumber typed, const QString& field, const QString& least, const QString& most) {
    switch (typed) {
    case TypedNumber::OutOfRange: return numberRangeRefusal(field, least, most);
    case TypedNumber::NotAFigure: return notAFigureRefusal(field);
    default: return QString();
    }
}

// Says why a committed text is refused: the box goes back to its value as the commit ends (the
// value it held before the typing began), and the message follows, out of the focus change that
// committed it; one per commit. A read-only box shows what it is given (a figure too wide for it
// as "#" marks): nothing typed to refuse.
void sayRefused(const QAbstractSpinBox* box, const QString& refusal, bool& refusing) {
    if (refusing || box->isReadOnly() || refusal.isEmpty())
        return;
    refusing = true;
    QTimer::singleShot(0, box, [&refusing, refusal] {
        refusing = false;
        MsgBox(refusal, vbExclamation);
    });
}

// Another window taking the activation (a message, a menu, a list's pop-up) leaves what is being
// typed as it stands: it is taken, or refused, as the box itself is left or an act takes it.
bool anotherWindowTakesFocus(const QFocusEvent* event) {
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

// The figure being typed taken at once, or refused: said now, what was typed left in the box,
// selected, with the focus, for the user to correct. Nothing typed since the box showed its value
// is nothing to take; nor is anything in a box whose value follows every key (keyboard tracking):
// the screen that made it so takes each key, and refuses a figure, itself.
bool takeOrRefuse(QAbstractSpinBox* box, const QString& shownValue, const QString& refusal) {
    if (box->isReadOnly() || box->keyboardTracking() || box->text() == shownValue)
        return true;
    if (refusal.isEmpty()) {
        box->interpretText();
        return true;
    }
    // In sight, for the user to see what the refusal speaks of.
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w))
            scroll->ensureWidgetVisible(box);
    box->setFocus(Qt::OtherFocusReason);
    MsgBox(refusal, vbExclamation);
    box->setFocus(Qt::OtherFocusReason);
    selectRefused(box);
    return false;
}

}  // namespace

template <class SpinBox>
TypedFigureBox<SpinBox>::TypedFigureBox() {
    // Typed on, the figure taken is no longer what the box shows.
    QObject::connect(this->lineEdit(), &QLineEdit::textEdited, this, [this] { m_taken.reset(); });
}

template <class SpinBox>
bool TypedFigureBox<SpinBox>::takeTyped() {
    if (!holdsTyped())
        return true;
    const TypingAsItStood typing = TypingAsItStood::of(this->lineEdit());
    m_taken.reset();
    if (!takeOrRefuse(this, this->textFromValue(this->value()), refusalOf(this->text())))
        return false;
    // The value is the figure; the box shows it as typed until it is left, where what was typed
    // reads as that figure ("1705" for 1,705.00). A figure rounded to the box's decimals
    // ("1705.005" taken as 1,705.01) shows as taken, as leaving shows it: never digits that
    // are not stored.
    const double taken = double(this->value());
    if (!readsAs(typing.text, taken)) {
        this->lineEdit()->deselect();
        this->lineEdit()->end(false);
        return true;
    }
    typing.putBack(this->lineEdit());
    m_taken.emplace(typing, taken);
    return true;
}

template <class SpinBox>
bool TypedFigureBox<SpinBox>::readsAs(const QString& typed, double v) {
    constexpr double kAny = std::numeric_limits<double>::max();
    const QString digits = plainNumberText(typed).trimmed();
    return typedNumber(digits, -kAny, kAny, 0) == TypedNumber::InRange && Val(digits) == v;
}

template <class SpinBox>
bool TypedFigureBox<SpinBox>::holdsTyped() const {
    const QString text = this->text();
    const bool taken = m_taken && m_taken->first.text == text && m_taken->second == double(this->value());
    return !this->isReadOnly() && text != this->textFromValue(this->value()) && !taken;
}

template <class SpinBox>
std::optional<QString> TypedFigureBox<SpinBox>::shownAsTyped(double v) const {
    if (m_taken && m_taken->second == v && double(this->value()) == v && this->hasFocus())
        return m_taken->first.text;
    return std::nullopt;
}

template <class SpinBox>
void TypedFigureBox<SpinBox>::fixup(QString& input) const {
    sayRefused(this, refusalOf(input), m_refusing);
}

template <class SpinBox>
void TypedFigureBox<SpinBox>::focusOutEvent(QFocusEvent* event) {
    if (anotherWindowTakesFocus(event)) {
        // Not even the line edit is told: it would check the text as the box does when left.
        QWidget::focusOutEvent(event);
        return;
    }
    // Left by Tab, the figure taken is the box's figure. Another way out may be no leaving by the
    // user (the menu bar given the keys, the box disabled for an act, a tool pressed): the focus
    // given back says so (focusInEvent).
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        m_taken.reset();
    // The figure taken still shows as typed: the caret and the selection as the user last put them
    // are the ones to give back, not those the act found.
    if (m_taken && this->lineEdit()->text() == m_taken->first.text)
        m_taken->first = TypingAsItStood::of(this->lineEdit());
    SpinBox::focusOutEvent(event);
}

template <class SpinBox>
void TypedFigureBox<SpinBox>::focusInEvent(QFocusEvent* event) {
    SpinBox::focusInEvent(event);
    // Back from the menu bar, or given back after the act: not by Tab, a click or a shortcut, which
    // the user moves the focus by. The figure shown anew meanwhile (as the box lost the focus)
    // shows as typed again; shown as it stood, its caret and selection are the application's
    // filter's to give back (what the program selected meanwhile, a figure refused, stands).
    const Qt::FocusReason why = event->reason();
    const bool back = why == Qt::MenuBarFocusReason || why == Qt::OtherFocusReason ||
                      why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason;
    if (!m_taken || !back || m_taken->second != double(this->value()))
        m_taken.reset();
    else if (this->lineEdit()->text() != m_taken->first.text)
        m_taken->first.putBack(this->lineEdit());
}

template <class SpinBox>
void TypedFigureBox<SpinBox>::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        QWidget::changeEvent(event);
        return;
    }
    SpinBox::changeEvent(event);
}

template class TypedFigureBox<QDoubleSpinBox>;
template class TypedFigureBox<QSpinBox>;

void NumberBox::setFieldName(const QString& name) {
    m_fieldName = name;
}

void NumberBox::setTypedMinimum(double least) {
    m_typedMinimum = least;
}

double NumberBox::valueFromText(const QString& text) const {
    const double typed = typedFigure(plainNumberText(text), decimals());
    // The figure as the box will show it: one showing fewer decimals than it keeps takes the
    // figure it shows, never digits nobody sees. A show that is no plain figure (empty for 0)
    // leaves the typed figure.
    const QString shown = plainNumberText(m_show(typed)).trimmed();
    constexpr double kAny = std::numeric_limits<double>::max();
    if (typedNumber(shown, -kAny, kAny, decimals()) == TypedNumber::InRange)
        return typedFigure(shown, decimals());
    return typed;
}

QValidator::State NumberBox::validate(QString& input, int&) const {
    // A value set below what the user may type, shown as it is, is kept: only a typed number is
    // refused.
    if (value() < typedMinimum() && input == textFromValue(value()))
        return QValidator::Acceptable;
    return typedNumberState(input, typedMinimum(), maximum(), decimals());
}

QString NumberBox::refusalOf(const QString& typed) const {
    return typedRefusal(typedNumber(typed, typedMinimum(), maximum(), decimals()), m_fieldName,
                        textFromValue(typedMinimum()), textFromValue(maximum()));
}

WholeNumberBox::WholeNumberBox() {
    // The value changes as the box is left (or Enter is pressed), never key by key: a figure typed
    // past the range then leaves the box with the figure it held before, not with the digits typed
    // before the one that passed it.
    setKeyboardTracking(false);
}

void WholeNumberBox::setFieldName(const QString& name) {
    m_fieldName = name;
}

QString WholeNumberBox::textFromValue(int v) const {
    if (const std::optional<QString> typed = shownAsTyped(v))
        return *typed;
    return isGroupSeparatorShown() ? Format(v, QStringLiteral("#,##0")) : QString::number(v);
}

int WholeNumberBox::valueFromText(const QString& text) const {
    // Only a figure inside the range is taken (validate), so it fits an int.
    return int(std::clamp(typedFigure(plainNumberText(text), 0), double(minimum()), double(maximum())));
}

void WholeNumberBox::setTypedMinimum(int least) {
    m_typedMinimum = least;
}

QValidator::State WholeNumberBox::validate(QString& input, int&) const {
    // A value set below what the user may type, shown as it is, is kept: only a typed number is
    // refused.
    if (value() < typedMinimum() && input == textFromValue(value()))
        return QValidator::Acceptable;
    return typedNumberState(input, typedMinimum(), maximum(), 0);
}

QString WholeNumberBox::refusalOf(const QString& typed) const {
    if (value() < typedMinimum() && typed == textFromValue(value()))
        return QString();
    return typedRefusal(typedNumber(typed, typedMinimum(), maximum(), 0), m_fieldName, textFromValue(typedMinimum()),
                        textFromValue(maximum()));
}

void limitTextLength(QWidget* box, int nMost, const QString& field) {
    struct Kept {
        QString text;  // the last text that fitted, as the box holds it
        int cursor = 0;
    };
    auto kept = std::make_shared<Kept>();
    const auto refuse = [box, nMost, field] {
        QTimer::singleShot(0, box, [nMost, field] {
            MsgBox(QStringLiteral("「%1」は%2文字以内で入力してください。").arg(field).arg(nMost), vbExclamation);
        });
    };
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        // A paste longer than the box is refused whole, never cut to what fits.
        line->setMaxLength(32767);
        kept->text = line->text();
        QObject::connect(line, &QLineEdit::textChanged, line, [line, kept, nMost, refuse](const QString& text) {
            if (text.size() <= nMost) {
                kept->text = text;
                kept->cursor = line->cursorPosition();
                return;
            }
            const int cursor = kept->cursor;
            line->setText(kept->text);
            line->setCursorPosition(cursor);
            refuse();
        });
        QObject::connect(line, &QLineEdit::cursorPositionChanged, line, [line, kept, nMost](int, int at) {
            if (line->text().size() <= nMost)
                kept->cursor = at;
        });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) {
        kept->text = memo->toPlainText();
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, kept, nMost, refuse] {
            if (memoText(memo).size() <= nMost) {
                kept->text = memo->toPlainText();
                kept->cursor = memo->textCursor().position();
                return;
            }
            // Put back once the edit that passed the limit has ended, not inside it.
            QTimer::singleShot(0, memo, [memo, kept] {
                const int cursor = kept->cursor;
                memo->setPlainText(kept->text);
                QTextCursor at = memo->textCursor();
                at.setPosition(std::min(cursor, int(kept->text.size())));
                memo->setTextCursor(at);
            });
            refuse();
        });
        QObject::connect(memo, &QPlainTextEdit::cursorPositionChanged, memo, [memo, kept, nMost] {
            if (memoText(memo).size() <= nMost)
                kept->cursor = memo->textCursor().position();
        });
    }
}

void limitToColumn(QWidget* box, const TableRecord& rec, const char* column, const QString& field) {
    const QString name = QLatin1String(column);
    if (rec.ColType(name) == QLatin1String("String") && rec.FieldDBLength(name) > 0)
        limitTextLength(box, rec.FieldDBLength(name), field);
}

QString plainNumberText(const QString& typed) {
    return GridModel::typedNumberText(typed).remove(QLatin1Char(','));
}

TypedNumber typedNumber(const QString& typed, double minimum, double maximum, int decimals) {
    const QString digits = plainNumberText(typed).trimmed();
    // Half typed: no digit yet ("-.", the start of "-.25", as well).
    static const QRegularExpression unfinished(QStringLiteral("^[-+]?\\.?$"));
    if (unfinished.match(digits).hasMatch())
        return TypedNumber::Unfinished;
    // Digits with a sign before them and one point at most: no exponent, no second point, no
    // blank between the digits.
    static const QRegularExpression figure(QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!figure.match(digits).hasMatch())
        return TypedNumber::NotAFigure;
    const double v = typedFigure(digits, decimals);
    return v < minimum || v > maximum ? TypedNumber::OutOfRange : TypedNumber::InRange;
}

double typedFigure(const QString& typed, int decimals) {
    const QString pattern =
        decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
    return Val(Format(Val(plainNumberText(typed)), pattern));
}

QString numberRangeRefusal(const QString& field, const QString& minimum, const QString& maximum) {
    const QString range = QStringLiteral("%1～%2の範囲で入力してください。").arg(minimum, maximum);
    return field.isEmpty() ? range : QStringLiteral("「%1」は").arg(field) + range;
}

QString notAFigureRefusal(const QString& field) {
    const QString why = QStringLiteral("数値で入力してください。");
    return field.isEmpty() ? why : QStringLiteral("「%1」は").arg(field) + why;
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
