#pragma once

#include "gui/platform/TypedEntry.h"

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QString>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

class QComboBox;
class QFont;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace pel {

class TableRecord;

// The input fields the record screens build their panels from, and how those screens read and
// fill them.

// What the text typed in a number box stands for.
enum class TypedNumber {
    Unfinished,  // no digit yet: empty, or a sign or a point alone
    InRange,     // a figure the box takes
    OutOfRange,  // a figure, past the box's range once rounded to its decimals
    NotAFigure,  // a character no figure has: "1e3", "1.2.3", "1 000", "12円"
};
// The text as a box of `decimals` decimals between `minimum` and `maximum` takes it: full-width
// digits and thousands separators as plainNumberText reads them, blanks around the figure ignored.
TypedNumber typedNumber(const QString& typed, double minimum, double maximum, int decimals);

// What the number boxes below share: a figure being typed is taken, or refused, only as the box is
// left (Tab, a click elsewhere, Enter) or as an act takes it (takeTyped); another window taking the
// activation (a message, a menu) leaves it as it stands. A refusal on leaving is said once, after
// the focus change, the box going back to the figure it held; one by an act is said at once, what
// was typed staying in the box, selected, for correction. A figure taken by an act without the box
// being left shows as typed until it is (takeTypedEntry), the screen showing its figures again
// meanwhile or not, where the text reads as the figure taken; one rounded to the box's decimals
// ("1705.005" taken as 1705.01) shows as taken, the caret after it. The menu bar given the keys,
// or the box disabled for an act (a print), is no leaving either: the box may show its figure
// meanwhile and, given the focus back with the figure unchanged, shows it as typed again, the
// caret where it was.
template <class SpinBox>
class TypedFigureBox : public SpinBox, public TypedEntry {
public:
    TypedFigureBox();
    // Why the box refuses the text when committed (a figure out of range, or no figure at all), or
    // the empty text when it takes it.
    virtual QString refusalOf(const QString& typed) const = 0;
    bool takeTyped() override;
    bool holdsTyped() const override;

protected:
    // The text the box shows for the value `v`: the figure as typed while the box, with the focus,
    // holds one an act took in place (a screen showing its figures again meanwhile shows it so);
    // none otherwise. The boxes' textFromValue answers it first.
    std::optional<QString> shownAsTyped(double v) const;
    void fixup(QString& input) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Whether the typed text reads as the figure `v` itself, not rounded to it.
    static bool readsAs(const QString& typed, double v);

    mutable bool m_refusing = false;  // a refusal is on its way: one message per commit
    // The figure an act took in place, as typed (the caret, the selection), and the value taken;
    // none once the box is left by Tab, entered by the user, or typed on.
    std::optional<std::pair<TypingAsItStood, double>> m_taken;
};

extern template class TypedFigureBox<QDoubleSpinBox>;
extern template class TypedFigureBox<QSpinBox>;

// A number input without spin buttons that shows its value through a display routine (a VB
// format) and reads what the user typed with or without thousands separators, in full-width
// digits as the grid takes them. A figure with more decimals than the box keeps is taken as typed
// and rounded to the box's decimals when the box is left (typedFigure). A number past the box's
// range is refused with a message naming the field and the range, and a text that is no figure
// ("1e3", "1.2.3", "1 000") with one naming the field (notAFigureRefusal): the character stands
// where it was typed until then, and the box keeps the value it had. The figure taken is the one the
// box then shows: a box showing whole ㎡ of a figure it keeps to two decimals takes "190.5" as 191,
// however it is left. A box set to follow every key (keyboard tracking) leaves taking and refusing
// a figure being typed to the screen that set it so.
//
//     auto* area = new NumberBox(formatted("###,###,###"), 2, 999999999.99);
//     area->setShow(formatted("###,###,###.00"));   // the same value shown anew
//     area->setFieldName("地積");
class NumberBox : public TypedFigureBox<QDoubleSpinBox> {
public:
    NumberBox(std::function<QString(double)> show, int decimals, double maximum);
    void setShow(std::function<QString(double)> show);
    // The field's name in the refusal of a number out of range.
    void setFieldName(const QString& name);
    // The least number the user may type, above the least the box shows: a value set below it
    // (a figure stored before) still shows as it stands, and is kept while the user leaves it.
    void setTypedMinimum(double least);
    QString refusalOf(const QString& typed) const override;

protected:
    QString textFromValue(double v) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    double typedMinimum() const { return std::max(minimum(), m_typedMinimum); }

    std::function<QString(double)> m_show;
    QString m_fieldName;
    double m_typedMinimum = -std::numeric_limits<double>::infinity();
};

// The same for whole numbers, where a screen keeps an integer (the parts of a date, a price). A
// point is a point here too: "91000.7" is 91,001 once the box is left, "1.5" is 2, never the digits
// run together; a character no figure has is refused with the whole entry. The value changes as
// the box is left (or Enter pressed), never key by key: a refused entry leaves the box with the
// figure it held before the typing began. It writes its value as the program writes figures,
// whatever the locale: with thousands separators ("90,000") when they are shown
// (setGroupSeparatorShown), else plain digits ("90000").
class WholeNumberBox : public TypedFigureBox<QSpinBox> {
public:
    WholeNumberBox();
    void setFieldName(const QString& name);
    // The least number the user may type, above the least the box shows: a value set below it
    // (a figure stored before) still shows as it stands, and is kept while the user leaves it.
    void setTypedMinimum(int least);
    QString refusalOf(const QString& typed) const override;

protected:
    QString textFromValue(int v) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    int typedMinimum() const { return std::max(minimum(), m_typedMinimum); }

    QString m_fieldName;
    int m_typedMinimum = std::numeric_limits<int>::min();
};

// The typed text of a number box as a plain number: full-width digits and signs in their
// half-width forms (as the grid takes them), thousands separators left out.
QString plainNumberText(const QString& typed);
// The figure a number typed in a box of `decimals` decimals stands for: rounded half away from
// zero on its decimal digits, as the program's formats round. Typed "85000.5" in a whole box is
// 85001, "0.125" in a box of two decimals 0.13.
double typedFigure(const QString& typed, int decimals);
// Why a number box refuses a number out of its range, in the words the grid uses for its cells:
// "「<field>」は<min>～<max>の範囲で入力してください。" (without a field name, the range alone).
QString numberRangeRefusal(const QString& field, const QString& minimum, const QString& maximum);

// Why a number box refuses a text that is no figure: "「<field>」は数値で入力してください。".
QString notAFigureRefusal(const QString& field);

// Keeps a text box (a line edit or a memo, counted as memoText counts) to at most nMost
// characters, typed or pasted alike: an edit that would pass it is refused whole, the box going
// back to its text before it, with "「<field>」は<nMost>文字以内で入力してください。".
void limitTextLength(QWidget* box, int nMost, const QString& field);
// The same with the length of a "String" column of the record's table (its database length);
// a column of another type leaves the box as it is.
void limitToColumn(QWidget* box, const TableRecord& rec, const char* column, const QString& field);

// A display routine of a VB format pattern ("#,##0", "###,###,###.00" …).
std::function<QString(double)> formatted(const QString& pattern);

// The widget with its object name.
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel* caption(const char* text);
// A raised panel holding a title.
QLabel* titleBar(const char* text);

// The height of a line of Japanese text as laid out: the glyphs come from a fallback font whose
// lines are taller than the widget font's own line spacing.
int japaneseLineHeight(const QFont& font);

// A text of several lines, as tall as the lines given; Tab leaves it (its text: MemoText.h).
QPlainTextEdit* memo(const char* name, int lines);

// The text a list shows, for a list the user cannot type into as for a combo he can.
QString shownText(const QComboBox* box);
// Selects the item of the text, or none.
void selectText(QComboBox* box, const QString& text);
// Appends every entry of the Code.Ini list (loaded first when it is not).
void fillCodeList(QComboBox* box, int no);

}  // namespace pel
