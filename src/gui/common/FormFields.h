#pragma once

#include <QDoubleSpinBox>
#include <QString>

#include <functional>

class QComboBox;
class QFont;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace pel {

// The input fields the record screens build their panels from, and how those screens read and
// fill them.

// A number input without spin buttons that shows its value through a display routine (a VB
// format) and reads what the user typed with or without thousands separators.
//
//     auto* area = new NumberBox(formatted("###,###,###"), 2, 999999999.99);
//     area->setShow(formatted("###,###,###.00"));   // the same value shown anew
class NumberBox : public QDoubleSpinBox {
public:
    NumberBox(std::function<QString(double)> show, int decimals, double maximum);
    void setShow(std::function<QString(double)> show);

protected:
    QString textFromValue(double v) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    std::function<QString(double)> m_show;
};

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
