/*
 * Turns a text into measured lines and paints them, so that a report can ask whether the lines fit
 * a box before it draws. The PrintedText constructor splits the text into paragraphs, wraps them
 * at positions from lineBreaks, which uses figureSpans to keep numbers whole, and stores each line
 * with its width and height; fits and draw work from those stored numbers. Wrapping, measuring and
 * drawing lay lines out through LineLayout with the same font and device, so a change there shifts
 * all three together. When the caller wants a record of the glyphs drawn, GlyphTexts finds the
 * characters each glyph stands for.
 */
#include "gui/reports/ReportText.h"

#include "gui/reports/PdfTextLayer.h"

#include <QGlyphRun>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace pel {

namespace {

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Whether a line may end before position p of the text: not inside a character.
bool betweenCharacters(const QString& text, int p) {
    // Needs 0 < p < size, as it reads the characters on both sides of p. A combining mark may not
    // begin a line, since it would lose its base letter.
    return !(text.at(p).isLowSurrogate() && text.at(p - 1).isHighSurrogate()) && !text.at(p).isMark();
}

// A one-line layout of the text in the font.
struct LineLayout {
    // NoWrap and a single createLine put the whole text on one line, however wide. The cache keeps
    // the shaped glyphs after endLayout for the later cursorToX and glyphRuns calls.
    explicit LineLayout(const QString& text, const QFont& font, const QPaintDevice* device) : layout(text, font, device) {
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setPosition(QPointF(0, 0));
        layout.endLayout();
    }
    QTextLine line() const { return layout.lineCount() > 0 ? layout.lineAt(0) : QTextLine(); }
    QTextLayout layout;
};

// Where each glyph of a line stands, and the text it stands for: the characters that shaping drew
// with it (a ligature stands for all of its characters, two like characters side by side each for
// its own). A character drawn with several glyphs gives its text to the first of them.
class GlyphTexts {
public:
    // Asks the layout for the glyphs of one character at a time and joins neighbours that report
    // the same glyphs in the same places. If f and i both report one ligature glyph at one
    // position, their text is gathered as "fi"; in "ll" the glyph is the same but the positions
    // differ, so each l gets its own entry.
    explicit GlyphTexts(const QTextLayout& layout) {
        const QString& text = layout.text();
        struct Placed {
            quint32 glyph;
            QPointF at;
            QString face;
        };
        auto glyphsOf = [&layout](int from, int length) {
            QList<Placed> out;
            for (const QGlyphRun& run : layout.glyphRuns(from, length)) {
                const QString face = faceKey(run.rawFont());
                const QList<quint32> indexes = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype k = 0; k < indexes.size() && k < positions.size(); ++k)
                    out.append({indexes[k], positions[k], face});
            }
            return out;
        };
        auto same = [](const QList<Placed>& a, const QList<Placed>& b) {
            if (a.size() != b.size())
                return false;
            for (qsizetype k = 0; k < a.size(); ++k)
                if (a[k].glyph != b[k].glyph || a[k].face != b[k].face || !close(a[k].at, b[k].at))
                    return false;
            return true;
        };
        QList<Placed> cluster;
        QString clusterText;
        // Stores the gathered cluster and empties it. The glyphs after the first get an empty
        // text, so that joining the texts of all glyphs gives each character once.
        auto flush = [&] {
            for (qsizetype k = 0; k < cluster.size(); ++k)
                m_glyphs[{cluster[k].face, cluster[k].glyph}].append({cluster[k].at, k == 0 ? clusterText : QString()});
            cluster.clear();
            clusterText.clear();
        };
        for (int i = 0; i < text.size();) {
            // A surrogate pair is asked for as one character of two units; a high surrogate at the
            // very end counts as one.
            const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QList<Placed> glyphs = glyphsOf(i, n);
            // A character without glyphs also closes the cluster, and its own text goes to no
            // glyph.
            if (glyphs.isEmpty() || !same(glyphs, cluster))
                flush();
            if (!glyphs.isEmpty()) {
                cluster = glyphs;
                clusterText += text.mid(i, n);
            }
            i += n;
        }
        // No further character closes the last cluster, so it is stored here.
        flush();
    }

    // The text of the glyph drawn at `at` in the face.
    QString text(const QString& face, quint32 glyph, const QPointF& at) const {
        const auto it = m_glyphs.constFind({face, glyph});
        if (it == m_glyphs.constEnd())
            return QString();
        // The same glyph can stand several times on a line, so the position decides: the nearest
        // one wins, and only within 0.5, rather than lending a glyph the text of another
        // occurrence.
        const Instance* nearest = nullptr;
        for (const Instance& i : *it)
            if (!nearest || distance(i.at, at) < distance(nearest->at, at))
                nearest = &i;
        return nearest && distance(nearest->at, at) < 0.5 ? nearest->text : QString();
    }

    // Glyph indexes are numbered per font, so one index means different glyphs in two faces of the
    // same line. The constructor's entries and the lookup in draw must both build their key here,
    // or nothing is found.
    static QString faceKey(const QRawFont& raw) {
        return raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') + QString::number(raw.weight()) +
               QLatin1Char('|') + QString::number(int(raw.style()));
    }

private:
    struct Instance {
        QPointF at;
        QString text;
    };
    // Adds the offsets across and down instead of taking the straight line: points 0.3 apart both
    // ways are 0.6 apart here, too far for text().
    static double distance(const QPointF& a, const QPointF& b) { return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()); }
    static bool close(const QPointF& a, const QPointF& b) { return distance(a, b) < 0.01; }
    QHash<QPair<QString, quint32>, QList<Instance>> m_glyphs;
};

}  // namespace

QList<QPair<int, int>> figureSpans(const QString& text) {
    // A comma or point counts only with digits after it: in "1,258.5," the match covers [0, 7) and
    // the last comma stays outside.
    static const QRegularExpression figure(
        QStringLiteral("[-+\\x{2212}\\x{FF0D}\\x{FF0B}\\x{25B3}\\x{25B2}]?[0-9\\x{FF10}-\\x{FF19}]+"
                       "(?:[,.\\x{FF0C}\\x{FF0E}][0-9\\x{FF10}-\\x{FF19}]+)*"));
    QList<QPair<int, int>> spans;
    for (auto it = figure.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        spans.append({int(m.capturedStart()), int(m.capturedEnd())});
    }
    return spans;
}

// The positions come in ascending order, which the PrintedText constructor needs: it walks them
// from the end and searches them with upper_bound.
QList<int> lineBreaks(const QString& text, bool anywhere) {
    const QList<QPair<int, int>> figures = figureSpans(text);
    auto insideFigure = [&figures](int p) {
        // Both edges of a figure remain allowed: for [2, 5) the positions 3 and 4 are refused, 2
        // and 5 are not.
        for (const auto& [start, end] : figures)
            if (p > start && p < end)
                return true;
        return false;
    };
    QList<int> breaks;
    if (anywhere) {
        for (int p = 1; p < text.size(); ++p)
            if (betweenCharacters(text, p) && !insideFigure(p))
                breaks.append(p);
        return breaks;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    // toNextBoundary gives -1 when there are no more, which ends the loop; the boundary at the
    // text's end is not a break.
    for (qsizetype p = finder.toNextBoundary(); p > 0 && p < text.size(); p = finder.toNextBoundary())
        if (betweenCharacters(text, int(p)) && !insideFigure(int(p)))
            breaks.append(int(p));
    return breaks;
}

PrintedText::PrintedText(const QString& text, const QFont& font, const QPaintDevice* device, double width)
    : m_font(font), m_device(device) {
    // Paragraphs at line feeds; CR LF is one.
    QStringList paragraphs;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        if (!isLineEnd(text.at(i))) {
            current += text.at(i);
            continue;
        }
        // Counts the pair once, so "a\r\nb" gives two paragraphs without an empty one between
        // them.
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        paragraphs << current;
        current.clear();
    }
    // Whatever follows the last line end is a paragraph too: an empty text gives one empty line,
    // and a text ending in a line feed gets an empty last line.
    paragraphs << current;

    for (const QString& paragraph : paragraphs) {
        if (width <= 0 || paragraph.isEmpty()) {
            m_lines << paragraph;
            continue;
        }
        // Where each position lies along one unbroken line.
        const LineLayout whole(paragraph, font, device);
        const QTextLine line = whole.line();
        auto x = [&line](int p) { return line.isValid() ? line.cursorToX(p) : 0.0; };
        // A piece's width, its trailing blanks left out.
        auto measure = [&](int from, int to) {
            while (to > from && paragraph.at(to - 1).isSpace())
                --to;
            return x(to) - x(from);
        };
        const QList<int> preferred = lineBreaks(paragraph, false);
        const QList<int> fallback = lineBreaks(paragraph, true);
        // Each round cuts one line off at start. On every path end comes out greater than start,
        // so the loop advances and ends.
        int start = 0;
        while (start < paragraph.size()) {
            int end = int(paragraph.size());
            if (measure(start, end) > width) {
                // The last break whose piece fits: found along the unbroken line, then measured
                // as the line it makes (shaping across the break may differ a little).
                auto lastFitting = [&](const QList<int>& breaks) {
                    for (qsizetype k = breaks.size() - 1; k >= 0; --k) {
                        const int b = breaks[k];
                        // The cheap measure along the unbroken line sorts out most candidates
                        // before a new layout is made for one.
                        if (b <= start || measure(start, b) > width)
                            continue;
                        QString piece = paragraph.mid(start, b - start);
                        while (!piece.isEmpty() && piece.back().isSpace())
                            piece.chop(1);
                        const LineLayout alone(piece, font, device);
                        if (!alone.line().isValid() || alone.line().naturalTextWidth() <= width)
                            return b;
                    }
                    return -1;
                };
                // With room for six characters of equal width, "abc defghijkl" first breaks at 4,
                // after the blank. The rest has no preferred break left, so the fallback cuts it
                // at 10, giving "abc", "defghi" and "jkl".
                int b = lastFitting(preferred);
                if (b < 0)
                    b = lastFitting(fallback);
                if (b < 0) {
                    // Nothing fits: the first piece stands alone, a figure whole.
                    const auto next = std::upper_bound(fallback.begin(), fallback.end(), start);
                    b = next == fallback.end() ? end : *next;
                }
                end = b;
            }
            QString piece = paragraph.mid(start, end - start);
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            m_lines << piece;
            start = end;
            // Blanks after a break are dropped, so that the next line does not start with them.
            // The first line is cut before this runs, so blanks that begin a paragraph are not
            // skipped here.
            while (start < paragraph.size() && paragraph.at(start).isSpace() && start > 0)
                ++start;
        }
    }

    const double leading = std::max(0.0, QFontMetricsF(font, const_cast<QPaintDevice*>(device)).leading());
    for (int i = 0; i < m_lines.size(); ++i) {
        const LineLayout laid(m_lines[i], font, device);
        const QTextLine line = laid.line();
        const double w = line.isValid() ? line.naturalTextWidth() : 0;
        const double h = (line.isValid() ? line.height() : QFontMetricsF(font, const_cast<QPaintDevice*>(device)).height()) +
                         (i > 0 ? leading : 0);
        m_lineWidths << w;
        m_lineHeights << h;
        m_width = std::max(m_width, w);
        m_height += h;
    }
    // The font's size in device pixels: 12 points at 600 dpi are 100. The font must be sized in
    // points, as pointSizeF() is -1 for one sized in pixels.
    const double em = font.pointSizeF() * (device ? device->logicalDpiY() : 72) / 72.0;
    // With the three lines of 40 above and an em of 10, the ink height is 40 - 14 + 10 = 36.
    m_inkHeight = m_lineHeights.isEmpty() ? 0 : m_height - m_lineHeights.back() + std::min(em, m_lineHeights.back());
}

bool PrintedText::fits(double width, double height) const {
    constexpr double kSlack = 0.5;  // a line measured whole and in pieces differs by less
    return m_width <= width + kSlack && m_inkHeight <= height + kSlack;
}

// Uses the stored lines without wrapping again, so the box only places them. A centred block
// taller than its box starts above it: 40 in a box of 30 begins 5 higher.
void PrintedText::draw(QPainter& painter, const QRectF& box, Qt::Alignment alignment, DrawnText* drawn) const {
    double y = box.top();
    if (alignment & Qt::AlignVCenter)
        y += (box.height() - m_height) / 2;
    else if (alignment & Qt::AlignBottom)
        y += box.height() - m_height;
    const QRectF clip = painter.hasClipping() ? painter.clipBoundingRect() : QRectF();
    for (int i = 0; i < m_lines.size(); ++i) {
        // y moves on before the tests below, so that an empty or hidden line still takes up its
        // height.
        const double top = y;
        y += m_lineHeights[i];
        if (m_lines[i].isEmpty())
            continue;
        double x = box.left();
        if (alignment & Qt::AlignHCenter)
            x += (box.width() - m_lineWidths[i]) / 2;
        else if (alignment & Qt::AlignRight)
            x += box.width() - m_lineWidths[i];
        // A line the clip hides wholly is not drawn: the PDF engine would leave it out too.
        const QRectF lineRect(x, top, std::max(m_lineWidths[i], 1.0), m_lineHeights[i]);
        // lineRect is at least 1 wide because intersects is false for a rectangle without width.
        if (painter.hasClipping() && !clip.intersects(lineRect))
            continue;
        const LineLayout laid(m_lines[i], m_font, m_device);
        const QList<QGlyphRun> runs = laid.layout.glyphRuns();
        std::optional<GlyphTexts> texts;
        if (drawn)
            texts.emplace(laid.layout);
        // The stored height of a later line has its leading above the letters, so the glyphs start
        // lower by the difference, 14 - 12 = 2 in the example above.
        const QPointF origin(x, top + (i > 0 ? m_lineHeights[i] - laid.line().height() : 0));
        for (const QGlyphRun& run : runs) {
            painter.drawGlyphRun(origin, run);
            if (!drawn)
                continue;
            const QString face = GlyphTexts::faceKey(run.rawFont());
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            QStringList meaning;
            // Gives one entry per glyph, in the run's order; a glyph without a position or a match
            // gets an empty text, which keeps the entries aligned with the run.
            for (qsizetype k = 0; k < indexes.size(); ++k)
                meaning << (k < positions.size() ? texts->text(face, indexes[k], positions[k]) : QString());
            drawn->add(run, meaning);
        }
    }
}

}  // namespace pel
