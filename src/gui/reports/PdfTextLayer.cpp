#include "gui/reports/PdfTextLayer.h"

#include <QFile>
#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <map>

namespace pel {

namespace {

// The PostScript name of a font (its name 6), as the PDF engine names the font it embeds.
QString postscriptName(const QRawFont& raw) {
    const QByteArray table = raw.fontTable("name");
    auto word = [&table](qsizetype at) {
        return at >= 0 && at + 2 <= table.size() ? int((uchar(table.at(at)) << 8) | uchar(table.at(at + 1))) : 0;
    };
    const int count = word(2), strings = word(4);
    QString name;
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        if (word(record + 6) != 6)
            continue;
        const int platform = word(record);
        const QByteArray bytes = table.mid(strings + word(record + 10), word(record + 8));
        if (platform == 0 || platform == 3) {
            name.clear();
            for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
                name += QChar(char16_t(word(strings + word(record + 10) + k)));
            break;
        }
        if (platform == 1)
            name = QString::fromLatin1(bytes);
    }
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

}  // namespace

// A text laid out as the painter lays it out: the glyphs of each font in the order they are drawn,
// and for each glyph the text it was drawn for (the characters of its cluster).
struct DrawnText::Shaped {
    struct Glyph {
        QString face;
        quint32 glyph = 0;
        QString text;
    };
    QList<Glyph> drawn;   // in drawing order, font by font
    QList<Glyph> meaning;
    QHash<QString, QRawFont> raws;
};

const DrawnText::Shaped& DrawnText::shape(const QFont& font, const QString& text, const QTextOption& option,
                                          double width, double height, const QPaintDevice* device) {
    const QString key = font.key() + QLatin1Char('|') + QString::number(width) + QLatin1Char('|') +
                        QString::number(height) + QLatin1Char('|') + QString::number(int(option.alignment())) + QLatin1Char('|') +
                        QString::number(int(option.wrapMode())) + QLatin1Char('|') + text;
    if (const auto it = m_shaped.constFind(key); it != m_shaped.constEnd())
        return **it;
    // The painter breaks lines at line feeds as at line separators.
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font, device);
    QTextOption noJustify = option;
    noJustify.setAlignment(Qt::AlignLeft);
    layout.setTextOption(noJustify);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();

    auto shaped = std::make_shared<Shaped>();
    auto faceOf = [this, &shaped](const QRawFont& raw) {
        const QString id = raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') +
                           QString::number(raw.weight()) + QLatin1Char('|') + QString::number(int(raw.style()));
        auto it = m_postscriptNames.find(id);
        if (it == m_postscriptNames.end())
            it = m_postscriptNames.insert(id, postscriptName(raw));
        shaped->raws.insert(*it, raw);
        return *it;
    };
    // Lines wholly outside the rectangle are not drawn.
    double total = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        total += layout.lineAt(i).height();
    double top = 0;
    if (option.alignment() & Qt::AlignVCenter)
        top = (height - total) / 2;
    else if (option.alignment() & Qt::AlignBottom)
        top = height - total;
    int firstLine = -1, lastLine = -1;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (height > 0 && (top + line.y() >= height || top + line.y() + line.height() <= 0))
            continue;
        if (firstLine < 0)
            firstLine = i;
        lastLine = i;
    }
    const int from = firstLine < 0 ? 0 : layout.lineAt(firstLine).textStart();
    const int to = lastLine < 0 ? 0 : layout.lineAt(lastLine).textStart() + layout.lineAt(lastLine).textLength();
    for (const QGlyphRun& run : layout.glyphRuns(from, to - from)) {
        const QString face = faceOf(run.rawFont());
        for (const quint32 g : run.glyphIndexes())
            if (g != 0)  // the missing glyph: the engine's code 0 of every font
                shaped->drawn.append({face, g, QString()});
    }
    // A cluster: the characters that shaping gave the same glyphs.
    QList<QPair<QString, quint32>> clusterGlyphs;
    QString clusterText;
    auto close = [&] {
        for (const auto& [face, g] : clusterGlyphs)
            shaped->meaning.append({face, g, clusterText});
        clusterGlyphs.clear();
        clusterText.clear();
    };
    for (qsizetype i = 0; i < laidOut.size();) {
        const qsizetype n = laidOut.at(i).isHighSurrogate() && i + 1 < laidOut.size() ? 2 : 1;
        QList<QPair<QString, quint32>> glyphs;
        for (const QGlyphRun& run : layout.glyphRuns(int(i), int(n))) {
            const QString face = faceOf(run.rawFont());
            for (const quint32 g : run.glyphIndexes())
                glyphs.append({face, g});
        }
        if (glyphs.isEmpty() || glyphs != clusterGlyphs)
            close();
        if (!glyphs.isEmpty()) {
            clusterGlyphs = glyphs;
            clusterText += text.mid(i, n);
        }
        i += n;
    }
    close();
    return **m_shaped.insert(key, std::move(shaped));
}

void DrawnText::add(const QFont& font, QStringView text, const QTextOption& option, double width, double height,
                    const QPaintDevice* device) {
    const QString key = font.family() + QLatin1Char('|') + QString::number(font.weight()) + QLatin1Char('|') +
                        QString::number(int(font.style()));
    Face& face = m_faces[key];
    if (face.characters.isEmpty())
        face.font = font;
    for (const char32_t c : text.toUcs4())
        face.characters.insert(c);

    const Shaped& shaped = shape(font, text.toString(), option, width, height, device);
    for (const Shaped::Glyph& g : shaped.drawn) {
        Glyphs& glyphs = m_glyphs[g.face];
        if (!glyphs.raw.isValid())
            glyphs.raw = shaped.raws.value(g.face);
        if (!glyphs.texts.contains(g.glyph)) {
            glyphs.order.append(g.glyph);
            glyphs.texts.insert(g.glyph, {});
        }
    }
    for (const Shaped::Glyph& g : shaped.meaning) {
        QHash<quint32, QSet<QString>>& texts = m_glyphs[g.face].texts;
        if (const auto it = texts.find(g.glyph); it != texts.end())
            it->insert(g.text);
    }
}

namespace {

// One face's characters by the glyph the font draws them with.
struct GlyphIndex {
    QRawFont raw;
    QSet<char32_t> characters;
    QHash<quint32, QList<char32_t>> byGlyph;

    quint32 glyph(char32_t c) const {
        const QList<quint32> g = raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
        return g.size() == 1 ? g.first() : 0;
    }
};

// The character drawn with the glyph that `mapped` stands for: `mapped` itself when it was drawn
// or when no single drawn character shares its glyph.
char32_t drawnCharacter(char32_t mapped, const QList<GlyphIndex>& faces) {
    QSet<char32_t> candidates;
    for (const GlyphIndex& face : faces) {
        const quint32 g = face.glyph(mapped);
        if (g == 0)
            continue;
        if (face.characters.contains(mapped))
            return mapped;
        for (const char32_t c : face.byGlyph.value(g))
            candidates.insert(c);
    }
    return candidates.size() == 1 ? *candidates.cbegin() : mapped;
}

QString hexText(const QString& text) {
    QString hex;
    for (const QChar unit : text)
        hex += QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return hex;
}

QString textOfHex(QStringView hex) {
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
    return text;
}

// The map `text` with its blocks (from `first` to `last`) replaced by the entries of `map`.
QByteArray rewritten(const QString& text, qsizetype first, qsizetype last, const std::map<uint, QString>& map) {
    // One entry a line, at most a hundred to a block, as the format allows.
    QString blocks;
    int inBlock = 0;
    QString lines;
    auto flush = [&] {
        if (inBlock > 0)
            blocks += QStringLiteral("%1 beginbfchar\n%2endbfchar\n").arg(inBlock).arg(lines);
        inBlock = 0;
        lines.clear();
    };
    for (const auto& [code, mapped] : map) {
        lines += QStringLiteral("<%1> <%2>\n").arg(code, 4, 16, QLatin1Char('0')).arg(hexText(mapped)).toUpper();
        if (++inBlock == 100)
            flush();
    }
    flush();
    return (text.left(first) + blocks + text.mid(last)).toLatin1();
}

// Whether the engine's codes of a font are its glyphs numbered in the order drawn (code 0 the
// missing glyph, code n the n-th glyph drawn): every entry the engine wrote is a character whose
// own glyph is the one drawn n-th.
bool numberedAsDrawn(const std::map<uint, QString>& map, const DrawnText::Glyphs& glyphs) {
    if (!glyphs.raw.isValid() || glyphs.order.isEmpty())
        return false;
    for (const auto& [code, mapped] : map) {
        if (code == 0)
            continue;
        if (code > uint(glyphs.order.size()))
            return false;
        const QList<quint32> own = glyphs.raw.glyphIndexesForString(mapped);
        if (own.size() != 1 || own.first() != glyphs.order.at(qsizetype(code) - 1))
            return false;
    }
    return true;
}

// Where the engine drew glyphs that the record lacks (or the other way round), the numbering
// still holds between them: a code the engine left without an entry takes the glyph the record
// has at the same distance from the entries on both sides of it, when both agree on it.
bool addMissing(std::map<uint, QString>& map, const DrawnText::Glyphs& glyphs) {
    if (!glyphs.raw.isValid() || map.empty())
        return false;
    QHash<quint32, qsizetype> position;  // glyph → its number in the record
    for (qsizetype i = 0; i < glyphs.order.size(); ++i)
        position.insert(glyphs.order.at(i), i + 1);
    // The shift between the engine's code and the record's number, at each entry written.
    std::map<uint, qsizetype> shift;
    for (const auto& [code, mapped] : map) {
        const QList<quint32> own = glyphs.raw.glyphIndexesForString(mapped);
        if (code > 0 && own.size() == 1 && position.contains(own.first()))
            shift[code] = position.value(own.first()) - qsizetype(code);
    }
    if (shift.empty())
        return false;
    const uint last = shift.rbegin()->first;
    bool added = false;
    for (uint code = 1; code < last; ++code) {
        if (map.count(code))
            continue;
        const auto after = shift.upper_bound(code);
        if (after == shift.begin() || after == shift.end())
            continue;
        const auto before = std::prev(after);
        if (before->second != after->second)
            continue;
        const qsizetype number = qsizetype(code) + before->second;
        if (number < 1 || number > glyphs.order.size())
            continue;
        const QSet<QString> texts = glyphs.texts.value(glyphs.order.at(number - 1));
        if (texts.size() != 1 || texts.cbegin()->isEmpty())
            continue;
        map[code] = *texts.cbegin();
        added = true;
    }
    return added;
}

// The character map of a ToUnicode stream, mended; empty when nothing changes or the map is not
// laid out as the engine writes it. `glyphs` are the glyphs drawn with the map's font, when known.
QByteArray mendedMap(const QByteArray& stream, const QList<GlyphIndex>& faces, const DrawnText::Glyphs* glyphs) {
    const QString text = QString::fromLatin1(stream);
    static const QRegularExpression block(QStringLiteral("(\\d+)\\s+begin(bfrange|bfchar)(.*?)end\\2"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(?:<([0-9A-Fa-f]+)>|\\[([^\\]]*)\\])"));
    static const QRegularExpression single(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression element(QStringLiteral("<([0-9A-Fa-f]+)>"));
    std::map<uint, QString> map;  // glyph code → text
    qsizetype first = -1, last = -1;
    for (auto b = block.globalMatch(text); b.hasNext();) {
        const auto m = b.next();
        if (first < 0)
            first = m.capturedStart();
        last = m.capturedEnd();
        const QString body = m.captured(3);
        if (m.captured(2) == QStringLiteral("bfchar")) {
            for (auto e = single.globalMatch(body); e.hasNext();) {
                const auto s = e.next();
                map[s.captured(1).toUInt(nullptr, 16)] = textOfHex(s.captured(2));
            }
            continue;
        }
        for (auto e = range.globalMatch(body); e.hasNext();) {
            const auto r = e.next();
            const uint from = r.captured(1).toUInt(nullptr, 16), to = r.captured(2).toUInt(nullptr, 16);
            if (to < from || to - from > 0xFFFF)
                return {};
            if (!r.captured(3).isEmpty()) {
                QString dst = textOfHex(r.captured(3));
                for (uint code = from; code <= to; ++code) {
                    map[code] = dst;
                    if (!dst.isEmpty())
                        dst.back() = QChar(char16_t(dst.back().unicode() + 1));
                }
            } else {
                uint code = from;
                for (auto d = element.globalMatch(r.captured(4)); d.hasNext() && code <= to; ++code)
                    map[code] = textOfHex(d.next().captured(1));
            }
        }
    }
    if (first < 0)
        return {};
    bool changed = false;
    if (glyphs && numberedAsDrawn(map, *glyphs)) {
        for (qsizetype i = 0; i < glyphs->order.size(); ++i) {
            const QSet<QString> texts = glyphs->texts.value(glyphs->order.at(i));
            if (texts.size() != 1 || texts.cbegin()->isEmpty())
                continue;
            QString& mapped = map[uint(i + 1)];
            if (mapped != *texts.cbegin()) {
                mapped = *texts.cbegin();
                changed = true;
            }
        }
        return changed ? rewritten(text, first, last, map) : QByteArray();
    }
    if (glyphs)
        changed = addMissing(map, *glyphs);
    for (auto& [code, mapped] : map) {
        const QList<uint> points = mapped.toUcs4();
        if (points.size() != 1 || points.first() == 0)
            continue;
        const char32_t drawn = drawnCharacter(points.first(), faces);
        if (drawn != points.first()) {
            mapped = QString::fromUcs4(&drawn, 1);
            changed = true;
        }
    }
    return changed ? rewritten(text, first, last, map) : QByteArray();
}

struct Edit {
    qsizetype at, length;
    QByteArray with;
};

}  // namespace

bool mendPdfTextLayer(const QString& path, const DrawnText& drawn, QString& message) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        message = in.errorString();
        return false;
    }
    const QByteArray pdf = in.readAll();
    in.close();

    QList<GlyphIndex> faces;
    for (const DrawnText::Face& face : drawn.faces()) {
        GlyphIndex index{QRawFont::fromFont(face.font), face.characters, {}};
        if (!index.raw.isValid())
            continue;
        for (const char32_t c : face.characters)
            if (const quint32 g = index.glyph(c))
                index.byGlyph[g].append(c);
        faces.append(index);
    }

    // The cross-reference table: where each object starts.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return true;
    const qsizetype xref = pdf.mid(startxref + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong();
    static const QRegularExpression header(QStringLiteral("^xref\\s+0\\s+(\\d+)\\s*\\n"));
    const auto h = header.match(QString::fromLatin1(pdf.mid(xref, 32)));
    if (xref <= 0 || !h.hasMatch())
        return true;
    const int objects = h.captured(1).toInt();
    const qsizetype entries = xref + h.capturedEnd();
    constexpr int kEntry = 20;  // "0000000015 00000 n \n"
    if (entries + qsizetype(objects) * kEntry > pdf.size())
        return true;
    auto offsetOf = [&](int object) { return pdf.mid(entries + qsizetype(object) * kEntry, 10).toLongLong(); };

    QList<Edit> edits;
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(\\s+\\d+\\s+R)?"));
    static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/(?:[A-Z]{6}\\+)?([^\\s/<>\\[\\]()]+)"));
    QSet<int> seen;
    const QString latin = QString::fromLatin1(pdf);
    for (auto t = toUnicode.globalMatch(latin); t.hasNext();) {
        const auto match = t.next();
        const int object = match.captured(1).toInt();
        // The font whose map it is: the object that names the map.
        const qsizetype fontAt = latin.lastIndexOf(QStringLiteral(" 0 obj"), match.capturedStart());
        const auto font = baseFont.match(latin.mid(fontAt, match.capturedStart() - fontAt));
        const auto glyphs = font.hasMatch() ? drawn.glyphs().constFind(font.captured(1)) : drawn.glyphs().constEnd();
        if (object <= 0 || object >= objects || seen.contains(object))
            continue;
        seen.insert(object);
        const qsizetype at = offsetOf(object);
        const QByteArray opening = QByteArray::number(object) + " 0 obj";
        const qsizetype streamAt = pdf.indexOf("stream", at);
        if (pdf.mid(at, opening.size()) != opening || streamAt < 0)
            continue;
        const QString dict = QString::fromLatin1(pdf.mid(at, streamAt - at));
        const auto l = length.match(dict);
        if (dict.contains(QStringLiteral("/Filter")) || !l.hasMatch() || !l.captured(2).isEmpty())
            continue;  // a compressed or indirectly measured stream is not the engine's map
        qsizetype data = streamAt + 6;
        if (pdf.mid(data, 2) == "\r\n")
            data += 2;
        else if (pdf.at(data) == '\n')
            ++data;
        const qsizetype size = l.captured(1).toLongLong();
        const QByteArray mended =
            mendedMap(pdf.mid(data, size), faces, glyphs == drawn.glyphs().constEnd() ? nullptr : &*glyphs);
        if (mended.isEmpty())
            continue;
        edits.append({at + l.capturedStart(1), l.capturedLength(1), QByteArray::number(mended.size())});
        edits.append({data, size, mended});
    }
    if (edits.isEmpty())
        return true;

    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    auto moved = [&edits](qsizetype offset) {
        qsizetype shift = 0;
        for (const Edit& e : edits)
            if (e.at < offset)
                shift += e.with.size() - e.length;
        return offset + shift;
    };
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype from = 0;
    for (const Edit& e : edits) {
        out += pdf.mid(from, e.at - from);
        out += e.with;
        from = e.at + e.length;
    }
    out += pdf.mid(from, startxref - from);
    // Every object now starts where the edits before it moved it; the table itself too.
    const qsizetype newEntries = moved(entries);
    for (int object = 1; object < objects; ++object) {
        const qsizetype entry = newEntries + qsizetype(object) * kEntry;
        if (out.at(entry + 17) != 'n')
            continue;
        out.replace(entry, 10, QByteArray::number(moved(offsetOf(object))).rightJustified(10, '0'));
    }
    out += "startxref\n" + QByteArray::number(moved(xref)) + "\n%%EOF\n";

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        message = file.errorString();
        return false;
    }
    return true;
}

}  // namespace pel
