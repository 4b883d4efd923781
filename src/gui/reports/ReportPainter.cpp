#include "gui/reports/ReportPainter.h"

#include "core/platform/vb/VbFormat.h"
#include "gui/platform/NumberFit.h"
#include "gui/reports/PdfTextLayer.h"
#include "gui/reports/ReportText.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace pel {

namespace {

constexpr double kTextPadding = 1.5;  // points between a cell's edge and its text
constexpr double kEdgeLines = 2;      // points: half the thickest border, and a double one
constexpr double kLegible = 6;        // points on paper: a text shrinks no further to fit its cell

QColor colourOf(const QString& rgb, const QColor& automatic) {
    if (rgb.isEmpty())
        return automatic;
    const QColor colour(QLatin1Char('#') + rgb.right(6));
    return colour.isValid() ? colour : automatic;
}

QPen borderPen(BorderLine line) {
    QPen pen(Qt::black);
    pen.setCapStyle(Qt::FlatCap);
    switch (line) {
    case BorderLine::Hair: pen.setWidthF(0.25); break;  // printed as the finest solid line
    case BorderLine::Medium: pen.setWidthF(1.5); break;
    case BorderLine::Thick: pen.setWidthF(2.25); break;
    case BorderLine::Dashed: pen.setWidthF(0.75); pen.setStyle(Qt::DashLine); break;
    case BorderLine::Dotted: pen.setWidthF(0.75); pen.setStyle(Qt::DotLine); break;
    case BorderLine::Double: pen.setWidthF(0.5); break;
    default: pen.setWidthF(0.75); break;
    }
    return pen;
}

Qt::Alignment verticalFlag(VAlign v) {
    switch (v) {
    case VAlign::Top: return Qt::AlignTop;
    case VAlign::Bottom: return Qt::AlignBottom;
    default: return Qt::AlignVCenter;
    }
}

// Whether a text is one figure: a sign, digits grouped by commas or not, a decimal part
// ("1,999,999,923", "-12.5", "△1,000").
bool isFigure(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^\\s*[-+△▲]?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?\\s*$"));
    return figure.match(text).hasMatch();
}

// Draws one page: holds what the page's cells share.
class PageDrawer {
public:
    PageDrawer(QPainter& painter, const ReportPages& pages, const PrintedPage& page, DrawnText* drawn, QStringList* cut)
        : m_p(painter),
          m_drawn(drawn),
          m_cut(cut),
          m_page(page),
          m_book(*pages.sheet(page.sheet).book),
          m_sheet(m_book.sheet(pages.sheet(page.sheet).sheetIndex)),
          m_g(pages.geometry(page.sheet)),
          m_fontFactor(72.0 / std::max(1, painter.device()->logicalDpiY())) {
        for (int i = 0; i < m_sheet.merges.size(); ++i) {
            const CellArea& m = m_sheet.merges[i];
            if (m.row2 < page.row1 || m.row1 > page.row2 || m.col2 < page.col1 || m.col1 > page.col2)
                continue;
            m_merges.append(i);
            for (int r = m.row1; r <= m.row2; ++r)
                for (int c = m.col1; c <= m.col2; ++c)
                    m_mergeOf.insert(Sheet::cellKey(r, c), i);
        }
    }

    void draw() {
        const auto first = m_sheet.cells().lower_bound(Sheet::cellKey(m_page.row1, 0));
        const auto end = m_sheet.cells().upper_bound(Sheet::cellKey(m_page.row2, 0xFFFFF));
        auto onPage = [this](qint64 key) {
            const int c = Sheet::keyColumn(key);
            return c >= m_page.col1 && c <= m_page.col2;
        };
        // Fills, then texts, then borders, so that a neighbour's fill never covers a line or a text.
        for (int i : m_merges) {
            const CellArea& m = m_sheet.merges[i];
            const Cell cell = m_sheet.cell(m.row1, m.col1);
            fill(m_g.area(m.row1, m.col1, m.row2, m.col2), m_book.style(cell.style));
        }
        for (auto it = first; it != end; ++it)
            if (onPage(it->first) && !m_mergeOf.contains(it->first))
                fill(cellRect(it->first), m_book.style(it->second.style));
        for (int i : m_merges) {
            const CellArea& m = m_sheet.merges[i];
            const Cell cell = m_sheet.cell(m.row1, m.col1);
            const QRectF box = m_g.area(m.row1, m.col1, m.row2, m.col2);
            m_where = cellAddress(m.row1, m.col1);
            text(box, box, cell, m_book.style(cell.style));
        }
        for (auto it = first; it != end; ++it)
            if (onPage(it->first) && !m_mergeOf.contains(it->first) && it->second.value.isValid())
                cellText(it->first, it->second);
        for (auto it = first; it != end; ++it)
            if (onPage(it->first))
                borders(it->first, m_book.style(it->second.style));
        for (const Shape& shape : m_sheet.shapes)
            if (!shape.hidden)
                drawShape(shape);
    }

private:
    void put(const QRectF& rect, const PrintedText& laid, Qt::Alignment alignment) {
        laid.draw(m_p, rect, alignment, m_drawn);
    }

    // Device pixels to a point of the sheet under the painter's present transform.
    double pixelsPerPoint() const { return std::max(1e-6, std::abs(m_p.worldTransform().m22())); }

    QRectF cellRect(qint64 key) const {
        const int r = Sheet::keyRow(key), c = Sheet::keyColumn(key);
        return m_g.area(r, c, r, c);
    }

    bool isEmpty(int row, int column) const {
        return !m_sheet.cell(row, column).value.isValid() && !m_mergeOf.contains(Sheet::cellKey(row, column));
    }

    // The style's font for drawing in device pixels, `pixelsPerPoint` of them to a point of the sheet.
    QFont font(const CellStyle& style, double pixelsPerPoint) const {
        QFont f(reportFontFamily(style.fontName));
        f.setPointSizeF(std::max(1.0, style.fontSize) * pixelsPerPoint * m_fontFactor);
        f.setBold(style.bold);
        f.setItalic(style.italic);
        f.setUnderline(style.underline);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }

    void fill(const QRectF& rect, const CellStyle& style) {
        if (!style.fillColor.isEmpty() && rect.width() > 0 && rect.height() > 0)
            m_p.fillRect(rect, colourOf(style.fillColor, Qt::white));
    }

    // A cell's text, with the room a long text may run on into.
    void cellText(qint64 key, const Cell& cell) {
        const int row = Sheet::keyRow(key), col = Sheet::keyColumn(key);
        m_where = cellAddress(row, col);
        const CellStyle& style = m_book.style(cell.style);
        QRectF box = cellRect(key);
        if (box.width() <= 0 || box.height() <= 0)
            return;
        if (style.hAlign == HAlign::CenterAcross) {
            int last = col;
            while (last < m_page.col2 && isEmpty(row, last + 1) &&
                   m_book.style(m_sheet.cell(row, last + 1).style).hAlign == HAlign::CenterAcross)
                ++last;
            box = m_g.area(row, col, row, last);
        }
        QRectF room = box;
        const bool runsOn = cell.isText() && !style.wrap && !style.shrinkToFit && !style.vertical &&
                            style.hAlign != HAlign::Distributed && style.hAlign != HAlign::CenterAcross;
        if (runsOn) {
            const double k = pixelsPerPoint();
            const double needed =
                QFontMetricsF(font(style, k), m_p.device()).horizontalAdvance(cell.value.toString()) / k + 2 * kTextPadding;
            const HAlign h = style.hAlign;
            const bool right = h == HAlign::Right, centre = h == HAlign::Center;
            int left = col, rightCol = col;
            while (room.width() < needed) {
                bool grew = false;
                if (!right && rightCol < m_page.col2 && isEmpty(row, rightCol + 1)) {
                    ++rightCol;
                    grew = true;
                }
                if ((right || centre) && left > m_page.col1 && isEmpty(row, left - 1)) {
                    --left;
                    grew = true;
                }
                room = m_g.area(row, left, row, rightCol);
                if (!grew)
                    break;
            }
            if (centre) {
                // A centred text stays centred on its own cell.
                const double half = std::min(box.center().x() - room.left(), room.right() - box.center().x());
                box = QRectF(box.center().x() - half, box.top(), 2 * half, box.height());
            } else {
                box = room;
            }
        }
        text(box, room, cell, style);
    }

    void text(const QRectF& box, const QRectF& clip, const Cell& cell, const CellStyle& style) {
        QString shown = reportCellText(cell, style);
        if (shown.isEmpty() || box.width() <= 0 || box.height() <= 0)
            return;
        m_p.save();
        m_p.setClipRect(clip, Qt::IntersectClip);
        // Texts are laid out in device pixels: the font's measures then match what is drawn at
        // every zoom, where a small font scaled up by the painter would measure short.
        const QTransform toDevice = m_p.worldTransform();
        const double k = pixelsPerPoint();
        m_p.setWorldTransform(QTransform());
        QFont f = font(style, k);
        const QRectF inner = toDevice.mapRect(box.adjusted(kTextPadding, 0, -kTextPadding, 0));
        m_p.setPen(colourOf(style.fontColor, Qt::black));
        // A figure, a number or a text that is one figure, is never printed in part nor split
        // across lines: too wide for its cell, it takes a smaller font where the style shrinks,
        // else it prints as a row of "#". On paper it keeps within the cell's margins, clear of
        // the cell's lines.
        const bool figure = !style.vertical && (cell.isNumber() || (style.wrap && isFigure(shown)));
        const bool shrink = style.shrinkToFit && (!style.wrap || figure);
        if (figure && !shrink) {
            const QFontMetricsF metrics(f, m_p.device());
            if (numberFit(metrics.horizontalAdvance(shown), inner.width(), inner.width()) == NumberFit::Marks) {
                cut(shown);
                shown = numberMarks(inner.width(), metrics.horizontalAdvance(QLatin1Char('#')));
            }
        }
        const Qt::Alignment v = verticalFlag(style.vAlign);
        if (style.vertical) {
            verticalText(inner, f, shown, style, v);
            m_p.restore();
            return;
        }
        Qt::Alignment h = Qt::AlignLeft;
        switch (style.hAlign) {
        case HAlign::General: h = cell.isNumber() ? Qt::AlignRight : Qt::AlignLeft; break;
        case HAlign::Center:
        case HAlign::CenterAcross: h = Qt::AlignHCenter; break;
        case HAlign::Right: h = Qt::AlignRight; break;
        case HAlign::Distributed:
            if ((!style.wrap || figure) && !shown.contains(QLatin1Char('\n'))) {
                distributed(inner, f, shown, v);
                m_p.restore();
                return;
            }
            h = Qt::AlignHCenter;
            break;
        default: break;
        }
        PrintedText laid;
        if (figure) {
            if (shrink) {
                // A font does not shrink in proportion at every size: measured again until the
                // figure fits whole, down to half a point.
                const double smallest = 0.5 * k * m_fontFactor;
                for (int tries = 0; tries < 8; ++tries) {
                    const double width = QFontMetricsF(f, m_p.device()).horizontalAdvance(shown);
                    if (width <= inner.width() || width <= 0 || f.pointSizeF() <= smallest)
                        break;
                    f.setPointSizeF(std::max(smallest, f.pointSizeF() * inner.width() / width * (tries == 0 ? 1 : 0.97)));
                }
            }
            laid = PrintedText(shown, f, m_p.device());
        } else if (style.wrap || style.shrinkToFit) {
            laid = fitted(shown, f, inner, style.wrap, legibleSize(f, style, k));
        } else {
            laid = PrintedText(shown, f, m_p.device());
        }
        m_p.setFont(laid.font());
        if (!laid.fits(inner.width(), inner.height()))
            cut(shown);
        put(inner, laid, h | v);
        m_p.restore();
    }

    void cut(const QString& shown) {
        if (m_cut)
            m_cut->append(m_where + QLatin1Char(' ') + shown);
    }

    // The smallest size (in device pixels) a text of the style takes to fit its cell: legible on
    // paper, and never larger than the style's own.
    double legibleSize(const QFont& f, const CellStyle& style, double k) const {
        const double paper = std::max(1e-6, m_page.scale);
        return std::min(f.pointSizeF(), std::max(1.0, std::min(style.fontSize, kLegible / paper)) * k * m_fontFactor);
    }

    // A text laid out to fit its box. A wrapped text breaks at the box's width and, taller than the
    // box, takes the largest size down to `smallest` at which its lines fit; a shrinking one takes
    // the size at which it fits on its own lines, down to `smallest`, and then wraps into the box's
    // height as well. What does not fit at the smallest size prints at that size and is cut.
    PrintedText fitted(const QString& shown, const QFont& f, const QRectF& inner, bool wrap, double smallest) const {
        auto at = [&](double size, bool wrapped) {
            QFont g = f;
            g.setPointSizeF(size);
            return PrintedText(shown, g, m_p.device(), wrapped ? inner.width() : 0);
        };
        const double largest = f.pointSizeF();
        PrintedText laid = at(largest, wrap);
        if (laid.fits(inner.width(), inner.height()) || largest <= smallest)
            return laid;
        if (!wrap) {
            double size = largest;
            for (int tries = 0; tries < 8 && size > smallest; ++tries) {
                const double ratio = std::min(inner.width() / std::max(laid.width(), 1e-6),
                                              inner.height() / std::max(laid.inkHeight(), 1e-6));
                size = std::max(smallest, size * ratio * (tries == 0 ? 1 : 0.97));
                laid = at(size, false);
                if (laid.fits(inner.width(), inner.height()))
                    return laid;
            }
        }
        // Wrapped at the box's width: the largest size whose lines fit the box.
        PrintedText least = at(smallest, true);
        if (!least.fits(inner.width(), inner.height()))
            return least;
        double low = smallest, high = largest;
        for (int step = 0; step < 8; ++step) {
            const double middle = (low + high) / 2;
            if (at(middle, true).fits(inner.width(), inner.height()))
                low = middle;
            else
                high = middle;
        }
        return at(low, true);
    }

    // Characters spread evenly from the left edge to the right edge; a figure ("10", "1,234.5")
    // stays whole.
    void distributed(const QRectF& inner, const QFont& f, const QString& shown, Qt::Alignment v) {
        const QFontMetricsF metrics(f, m_p.device());
        QStringList glyphs;
        const QList<QPair<int, int>> figures = figureSpans(shown);
        for (int i = 0; i < shown.size();) {
            int n = shown.at(i).isHighSurrogate() && i + 1 < shown.size() ? 2 : 1;
            for (const auto& [start, end] : figures)
                if (start == i)
                    n = end - start;
            glyphs << shown.mid(i, n);
            i += n;
        }
        double total = 0;
        for (const QString& g : glyphs)
            total += metrics.horizontalAdvance(g);
        if (glyphs.size() < 2 || total >= inner.width()) {
            const PrintedText laid(shown, f, m_p.device());
            if (!laid.fits(inner.width(), inner.height()))
                cut(shown);
            put(inner, laid, Qt::AlignHCenter | v);
            return;
        }
        const double gap = (inner.width() - total) / (glyphs.size() - 1);
        double x = inner.left();
        for (const QString& g : glyphs) {
            const double w = metrics.horizontalAdvance(g);
            put(QRectF(x, inner.top(), w + 1, inner.height()), PrintedText(g, f, m_p.device()), Qt::AlignLeft | v);
            x += w + gap;
        }
    }

    // Characters stacked top to bottom, each centred on the cell's width.
    void verticalText(const QRectF& inner, const QFont& f, const QString& shown, const CellStyle& style, Qt::Alignment v) {
        m_p.setFont(f);
        const QFontMetricsF metrics(f, m_p.device());
        const double line = metrics.height();
        const double total = line * double(shown.toUcs4().size());
        if (total > inner.height() + line - metrics.ascent())
            cut(shown);
        double y = inner.top();
        if (v & Qt::AlignVCenter)
            y += (inner.height() - total) / 2;
        else if (v & Qt::AlignBottom)
            y += inner.height() - total;
        Qt::Alignment h = Qt::AlignHCenter;
        if (style.hAlign == HAlign::Left)
            h = Qt::AlignLeft;
        else if (style.hAlign == HAlign::Right)
            h = Qt::AlignRight;
        for (const char32_t ch : shown.toUcs4()) {
            put(QRectF(inner.left(), y, inner.width(), line), PrintedText(QString::fromUcs4(&ch, 1), f, m_p.device()),
                h | Qt::AlignVCenter);
            y += line;
        }
    }

    void borders(qint64 key, const CellStyle& style) {
        if (style.left == BorderLine::None && style.right == BorderLine::None && style.top == BorderLine::None &&
            style.bottom == BorderLine::None)
            return;
        const int row = Sheet::keyRow(key), col = Sheet::keyColumn(key);
        const QRectF r = cellRect(key);
        if (r.width() <= 0 || r.height() <= 0)
            return;
        // Inside a merged area only the lines on its outline are drawn.
        const CellArea* merge = nullptr;
        if (const auto it = m_mergeOf.constFind(key); it != m_mergeOf.constEnd())
            merge = &m_sheet.merges[*it];
        if (!merge || col == merge->col1)
            line(style.left, r.topLeft(), r.bottomLeft(), true);
        if (!merge || col == merge->col2)
            line(style.right, r.topRight(), r.bottomRight(), true);
        if (!merge || row == merge->row1)
            line(style.top, r.topLeft(), r.topRight(), false);
        if (!merge || row == merge->row2)
            line(style.bottom, r.bottomLeft(), r.bottomRight(), false);
    }

    void line(BorderLine kind, const QPointF& a, const QPointF& b, bool upright) {
        if (kind == BorderLine::None)
            return;
        m_p.setPen(borderPen(kind));
        if (kind == BorderLine::Double) {
            const QPointF shift = upright ? QPointF(0.75, 0) : QPointF(0, 0.75);
            m_p.drawLine(a - shift, b - shift);
            m_p.drawLine(a + shift, b + shift);
            return;
        }
        m_p.drawLine(a, b);
    }

    void drawShape(const Shape& shape) {
        m_where = shape.name;
        const ShapeAnchor& a = shape.anchor;
        const QRectF rect(QPointF(m_g.columnX(a.fromCol) + a.fromColOffset, m_g.rowY(a.fromRow) + a.fromRowOffset),
                          QPointF(m_g.columnX(a.toCol) + a.toColOffset, m_g.rowY(a.toRow) + a.toRowOffset));
        m_p.save();
        QPen pen(Qt::NoPen);
        if (shape.lineVisible) {
            pen = QPen(colourOf(shape.lineColor, Qt::black), std::max(0.1, shape.lineWidth));
            pen.setJoinStyle(Qt::MiterJoin);
        }
        m_p.setPen(pen);
        m_p.setBrush(shape.fillVisible ? QBrush(colourOf(shape.fillColor, Qt::white)) : QBrush(Qt::NoBrush));
        switch (shape.kind) {
        case Shape::Kind::Rectangle:
        case Shape::Kind::TextBox:
            m_p.drawRect(rect);
            shapeText(shape, rect, rect);
            break;
        case Shape::Kind::Ellipse: {
            m_p.drawEllipse(rect);
            // An ellipse's text lies in the rectangle inscribed in it.
            const double inset = (1 - std::sqrt(0.5)) / 2;
            shapeText(shape, rect.adjusted(inset * rect.width(), inset * rect.height(), -inset * rect.width(),
                                           -inset * rect.height()), rect);
            break;
        }
        case Shape::Kind::Line: m_p.drawLine(rect.topLeft(), rect.bottomRight()); break;
        case Shape::Kind::Picture:
            if (shape.media >= 0 && shape.media < m_book.mediaCount()) {
                const QImage image = QImage::fromData(m_book.media(shape.media).data);
                if (!image.isNull())
                    m_p.drawImage(rect, image);
            }
            break;
        }
        m_p.restore();
    }

    // The text a shape holds, in the shape's font (else the workbook's default font), wrapped
    // within the shape's insets and placed as the shape says.
    void shapeText(const Shape& shape, const QRectF& textRect, const QRectF& clip) {
        if (shape.text.isEmpty())
            return;
        CellStyle look = m_book.style(0);
        if (!shape.fontName.isEmpty())
            look.fontName = shape.fontName;
        if (shape.fontSize > 0)
            look.fontSize = shape.fontSize;
        look.bold = shape.bold;
        look.italic = shape.italic;
        look.underline = false;
        look.fontColor = shape.fontColor;
        look.hAlign = shape.textHAlign == HAlign::General ? HAlign::Left : shape.textHAlign;
        look.vAlign = shape.textVAlign;
        look.wrap = true;
        look.shrinkToFit = look.vertical = false;
        Cell cell;
        cell.value = shape.text;
        // The drawing's default insets: 0.1 inch at the sides, 0.05 inch above and below.
        const double side = std::max(0.0, 7.2 - kTextPadding);
        text(textRect.adjusted(side, 3.6, -side, -3.6), clip, cell, look);
    }

    QPainter& m_p;
    DrawnText* m_drawn;  // what was drawn, when the caller asks
    QStringList* m_cut;  // the texts that do not print whole, when the caller asks
    QString m_where;     // the cell or shape whose text is drawn
    const PrintedPage& m_page;
    const Workbook& m_book;
    const Sheet& m_sheet;
    const SheetGeometry& m_g;
    double m_fontFactor;
    QList<int> m_merges;             // merges reaching into the page
    QHash<qint64, int> m_mergeOf;    // cell key → its merge
};

void paintPage(QPainter& painter, const ReportPages& pages, int index, DrawnText* drawn, QStringList* cut = nullptr) {
    const PrintedPage& page = pages.page(index);
    const ReportSheet& rs = pages.sheet(page.sheet);
    if (!rs.book)
        return;
    const SheetGeometry& g = pages.geometry(page.sheet);
    const QRectF area = g.area(page.row1, page.col1, page.row2, page.col2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(page.origin);
    painter.scale(page.scale, page.scale);
    painter.translate(-area.topLeft());
    // The lines on the edge of the range are drawn whole: they lie half outside it.
    painter.setClipRect(area.adjusted(-kEdgeLines, -kEdgeLines, kEdgeLines, kEdgeLines), Qt::IntersectClip);
    PageDrawer(painter, pages, page, drawn, cut).draw();
    painter.restore();
}

bool paintPages(QPagedPaintDevice& device, const ReportPages& pages, int first, int last, DrawnText* drawn) {
    auto layoutOf = [&pages](int i) {
        const PrintedPage& p = pages.page(i);
        return QPageLayout(p.paper, p.orientation, QMarginsF(0, 0, 0, 0));
    };
    if (first > last)
        return true;
    device.setPageLayout(layoutOf(first));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            device.setPageLayout(layoutOf(i));
            device.newPage();
        }
        painter.save();
        painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
        paintPage(painter, pages, i, drawn);
        painter.restore();
    }
    return painter.end();
}

}  // namespace

QString reportCellText(const Cell& cell, const CellStyle& style) {
    if (cell.isText())
        return cell.value.toString();
    if (!cell.isNumber())
        return QString();
    static const QRegularExpression brackets(QStringLiteral("\\[[^\\]]*\\]"));
    QString code = style.numberFormat;
    code.remove(brackets);
    if (code.isEmpty() || code.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0 || code == QStringLiteral("@"))
        return Format(cell.value, QString());
    return Format(cell.value, code);
}

void paintReportPage(QPainter& painter, const ReportPages& pages, int index) {
    paintPage(painter, pages, index, nullptr);
}

QStringList reportPageCutTexts(const ReportPages& pages, int index, double dpi) {
    const QSizeF paper = pages.page(index).paperSize;
    QImage image(QSize(int(std::ceil(paper.width() * dpi / 72)), int(std::ceil(paper.height() * dpi / 72))),
                 QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QStringList cut;
    QPainter painter(&image);
    painter.scale(dpi / 72, dpi / 72);
    paintPage(painter, pages, index, nullptr, &cut);
    return cut;
}


QImage reportPageImage(const ReportPages& pages, int index, double dpi) {
    const QSizeF paper = pages.page(index).paperSize;
    QImage image(QSize(int(std::ceil(paper.width() * dpi / 72)), int(std::ceil(paper.height() * dpi / 72))),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.scale(dpi / 72, dpi / 72);
    paintReportPage(painter, pages, index);
    return image;
}

bool paintReportPages(QPagedPaintDevice& device, const ReportPages& pages, int first, int last) {
    return paintPages(device, pages, first, last, nullptr);
}

bool writeReportPdf(const ReportPages& pages, const QString& path, QString& message) {
    return writeReportPdf(pages, 0, pages.pageCount() - 1, path, message);
}

bool writeReportPdf(const ReportPages& pages, int first, int last, const QString& path, QString& message) {
    first = std::max(first, 0);
    last = std::min(last, pages.pageCount() - 1);
    if (first > last) {
        message = QStringLiteral("印刷データが存在しませんでした。");
        return false;
    }
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Pelvaro"));
    DrawnText drawn;
    if (!paintPages(writer, pages, first, last, &drawn)) {
        message = QStringLiteral("ファイルを作成できませんでした。\r\n") + path;
        return false;
    }
    QString why;
    if (!mendPdfTextLayer(path, drawn, why)) {
        message = QStringLiteral("ファイルを作成できませんでした。\r\n") + path;
        return false;
    }
    return true;
}

}  // namespace pel
