#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class QPaintDevice;

namespace pel {

class DrawnText;

// The figures of a text: runs of digits, half or full width, with the commas and decimal points
// between them and a sign before them ("-1,258.5", "１２３４", "△1,000"), as [start, end) pairs.
QList<QPair<int, int>> figureSpans(const QString& text);

// The positions (0 < p < size) at which a line of the text may end: where the text's script
// allows a break (after a space, between ideographs …) and, with `anywhere`, between any two
// characters as well; never inside a figure nor inside a character.
QList<int> lineBreaks(const QString& text, bool anywhere);

// A text laid out in lines as a report prints it, in a font sized for the device it is drawn on.
//
//     PrintedText laid(text, font, painter.device(), box.width());   // wrapped at the box's width
//     if (laid.height() <= box.height()) ...
//     laid.draw(painter, box, Qt::AlignLeft | Qt::AlignVCenter, drawn);
//
// Lines end at line feeds (CR LF, CR or LF) and, when a width is given, where the next piece would
// pass it: at the last break the text's script allows that fits, else at the last position outside
// a figure that fits; a figure wider than the line stands whole on a line of its own. A line never
// breaks inside a figure.
class PrintedText {
public:
    PrintedText() = default;
    PrintedText(const QString& text, const QFont& font, const QPaintDevice* device, double width = 0);

    const QFont& font() const { return m_font; }
    const QStringList& lines() const { return m_lines; }
    // The widest line's width and the height of all lines, in the device's pixels.
    double width() const { return m_width; }
    double height() const { return m_height; }
    // The height the lines' letters need: all lines but the last one whole, and of the last one
    // the font's size (the room above and below its letters left out).
    double inkHeight() const { return m_inkHeight; }
    // Whether every line fits a box of that size, its letters whole.
    bool fits(double width, double height) const;

    // Draws the lines in `box` (device pixels, the painter's transform the identity), each placed
    // across as `alignment` says and the block placed from top to bottom; lines outside the
    // painter's clip are not drawn. Each glyph drawn is noted in `drawn`, when given, with the
    // text it stands for.
    void draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment, DrawnText* drawn) const;

private:
    QFont m_font;
    const QPaintDevice* m_device = nullptr;
    QStringList m_lines;
    QList<double> m_lineWidths;
    QList<double> m_lineHeights;
    double m_width = 0;
    double m_height = 0;
    double m_inkHeight = 0;
};

}  // namespace pel
