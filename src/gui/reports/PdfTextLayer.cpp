/*
 * Records which text each glyph was drawn for, then uses that record to correct the ToUnicode maps
 * of the finished PDF. DrawnText::add has to see the glyph runs first, since it fills the per-font
 * tables that mendPdfTextLayer later looks up by the font name found in the file. Each map goes
 * through mendedMap, and the changes are collected as edits against the old bytes, applied in one
 * pass, and followed by a renewal of the object offsets. Text is searched as Latin-1, where one
 * character is one byte, so positions in the strings are also positions in the file.
 */
#include "gui/reports/PdfTextLayer.h"

#include <QFile>
#include <QGlyphRun>
#include <QRawFont>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <map>

namespace pel {

namespace {

// The PostScript name of a font (its name 6), as the PDF engine names the font it embeds.
QString postscriptName(const QRawFont& raw) {
    const QByteArray table = raw.fontTable("name");
    // Reads a big-endian 16-bit number and gives 0 outside the table, so a font without a name
    // table has a count of 0 and yields an empty name.
    auto word = [&table](qsizetype at) {
        return at >= 0 && at + 2 <= table.size() ? int((uchar(table.at(at)) << 8) | uchar(table.at(at + 1))) : 0;
    };
    const int count = word(2), strings = word(4);
    QString name;
    for (int i = 0; i < count; ++i) {
        // The records follow a 6-byte header and take 12 bytes each: record 2 starts at byte 30.
        const qsizetype record = 6 + 12 * qsizetype(i);
        if (word(record + 6) != 6)
            continue;
        const int platform = word(record);
        const QByteArray bytes = table.mid(strings + word(record + 10), word(record + 8));
        // These platforms store UTF-16 and settle the name at once, replacing a single-byte name
        // from platform 1, which only serves until such a record turns up.
        if (platform == 0 || platform == 3) {
            name.clear();
            for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
                name += QChar(char16_t(word(strings + word(record + 10) + k)));
            break;
        }
        if (platform == 1)
            name = QString::fromLatin1(bytes);
    }
    // The result is the key that a /BaseFont name is looked up by, and the pattern reading that
    // name stops at white space.
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

}  // namespace

void DrawnText::add(const QGlyphRun& run, const QStringList& texts) {
    const QRawFont raw = run.rawFont();
    // The name table is parsed once for each combination of family, style, weight and slant; later
    // runs take the name from the cache.
    const QString id = raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') +
                       QString::number(raw.weight()) + QLatin1Char('|') + QString::number(int(raw.style()));
    auto name = m_postscriptNames.find(id);
    if (name == m_postscriptNames.end())
        name = m_postscriptNames.insert(id, postscriptName(raw));
    // Fonts that share a PostScript name share one entry, and the first valid raw font stays the
    // one used for glyph lookups.
    Glyphs& glyphs = m_glyphs[*name];
    if (!glyphs.raw.isValid())
        glyphs.raw = raw;
    const QList<quint32> indexes = run.glyphIndexes();
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const quint32 g = indexes[i];
        if (g == 0)
            continue;  // the missing glyph: the engine's code 0 of every font
        // A glyph takes its place in the order even when its text is empty, because the place
        // stands for its code. Drawing glyphs 40, 17, 40 gives the order 40, 17, hence codes 1 and
        // 2; skipping one would shift all that follow.
        auto it = glyphs.texts.find(g);
        if (it == glyphs.texts.end()) {
            glyphs.order.append(g);
            it = glyphs.texts.insert(g, {});
        }
        // value() gives an empty string past the end, so a list shorter than the run is allowed.
        const QString text = texts.value(i);
        if (!text.isEmpty())
            ++(*it)[text];
    }
}

// Equal counts go to the smaller string. A QHash has no fixed iteration order, so without this
// rule the same drawing could give different maps from run to run.
QString DrawnText::Glyphs::text(quint32 glyph) const {
    QString best;
    int most = 0;
    const QHash<QString, int> drawn = texts.value(glyph);
    for (auto it = drawn.constBegin(); it != drawn.constEnd(); ++it)
        if (it.value() > most || (it.value() == most && it.key() < best)) {
            best = it.key();
            most = it.value();
        }
    return best;
}

namespace {

// Writes four digits for each UTF-16 unit: "A1" becomes 00410031, and a character beyond U+FFFF
// becomes its two surrogates, eight digits.
QString hexText(const QString& text) {
    QString hex;
    for (const QChar unit : text)
        hex += QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return hex;
}

// The reverse of hexText; leftover digits that don't make up a group of four are dropped.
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
    // The count stands before the entries of a block, so the lines are gathered first and written
    // once their number is known. 250 entries make blocks of 100, 100 and 50.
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
    // Everything between the first and the last block is replaced, ranges included, by single
    // entries in ascending code order; the text around them returns to the same bytes it was read
    // from.
    return (text.left(first) + blocks + text.mid(last)).toLatin1();
}

// The glyph an entry of the engine stands for: the glyph of the character it names.
quint32 glyphOf(const DrawnText::Glyphs& glyphs, const QString& mapped) {
    // Text that gives no glyph or several yields 0. DrawnText::add never records glyph 0, so
    // looking up its text gives an empty string and the entry stays as it is.
    const QList<quint32> own = glyphs.raw.glyphIndexesForString(mapped);
    return own.size() == 1 ? own.first() : 0;
}

// Whether the engine's codes of a font are its glyphs numbered in the order drawn (code 0 the
// missing glyph, code n the n-th glyph drawn): every entry the engine wrote names a character
// whose own glyph is the one drawn n-th.
bool numberedAsDrawn(const std::map<uint, QString>& map, const DrawnText::Glyphs& glyphs) {
    if (glyphs.order.isEmpty())
        return false;
    for (const auto& [code, mapped] : map) {
        if (code == 0)
            continue;
        // The bound is tested before the list is read. With the order 40, 17, an entry for code 2
        // must name a character whose glyph is 17; a code of 3 already refutes the numbering.
        if (code > uint(glyphs.order.size()) || glyphOf(glyphs, mapped) != glyphs.order.at(qsizetype(code) - 1))
            return false;
    }
    return true;
}

// The character map of a ToUnicode stream, mended; empty when nothing changes or the map is not
// laid out as the engine writes it. `glyphs` are the glyphs drawn with the map's font, when known.
QByteArray mendedMap(const QByteArray& stream, const DrawnText::Glyphs* glyphs) {
    const QString text = QString::fromLatin1(stream);
    // The count is part of the match, so it is replaced along with its block, and the back
    // reference lets a block end only at the keyword of its own kind.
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
            // A reversed range, or one of more than 65536 codes, gives up the whole map, and the
            // stream then stays unchanged.
            if (to < from || to - from > 0xFFFF)
                return {};
            if (!r.captured(3).isEmpty()) {
                QString dst = textOfHex(r.captured(3));
                // Successive codes raise the last UTF-16 unit by one: <0003> <0005> <0041> maps 3
                // to A, 4 to B and 5 to C.
                for (uint code = from; code <= to; ++code) {
                    map[code] = dst;
                    if (!dst.isEmpty())
                        dst.back() = QChar(char16_t(dst.back().unicode() + 1));
                }
            } else {
                uint code = from;
                // The array form lists one text for each code; the loop ends with whichever runs
                // out first, the texts or the codes.
                for (auto d = element.globalMatch(r.captured(4)); d.hasNext() && code <= to; ++code)
                    map[code] = textOfHex(d.next().captured(1));
            }
        }
    }
    if (first < 0)
        return {};
    if (!glyphs || !glyphs->raw.isValid())
        return {};
    bool changed = false;
    // An empty text never overwrites an entry or creates one. Otherwise a missing code is added,
    // and only a real difference counts as a change.
    auto set = [&](uint code, const QString& wanted) {
        if (wanted.isEmpty())
            return;
        QString& mapped = map[code];
        if (mapped != wanted) {
            mapped = wanted;
            changed = true;
        }
    };
    // This has to be decided before the loop below, which replaces the very texts that the check
    // resolves to glyphs. An entry set to the several characters of a ligature would no longer
    // lead to one glyph.
    const bool numbered = numberedAsDrawn(map, *glyphs);
    // set() is called here only with codes already in the map, so nothing is inserted while it is
    // being walked.
    for (auto& [code, mapped] : map)
        if (code > 0)
            set(code, glyphs->text(glyphOf(*glyphs, mapped)));
    if (numbered)
        for (qsizetype i = 0; i < glyphs->order.size(); ++i)
            set(uint(i + 1), glyphs->text(glyphs->order.at(i)));
    return changed ? rewritten(text, first, last, map) : QByteArray();
}

// A replacement of `length` bytes at `at`, an offset in the file as it was read, not as it will be
// written.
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

    // The cross-reference table: where each object starts.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return true;
    // The number is taken from the first line after the keyword; text that is no number gives 0,
    // which the check below turns away.
    const qsizetype xref = pdf.mid(startxref + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong();
    // Only a classic table whose first section starts at object 0 matches. A file with a
    // cross-reference stream fails here and is left alone.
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
    // The subset tag is left out of the capture, so ABCDEF+Some-Font is looked up as Some-Font,
    // the form DrawnText uses for its keys.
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
        // Several fonts may name the same map. Handling it twice would add two edits for the same
        // bytes, and the bounds keep offsetOf inside the table.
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
        // The line end after the keyword belongs neither to the data nor to its length.
        qsizetype data = streamAt + 6;
        if (pdf.mid(data, 2) == "\r\n")
            data += 2;
        else if (pdf.at(data) == '\n')
            ++data;
        const qsizetype size = l.captured(1).toLongLong();
        const QByteArray mended =
            mendedMap(pdf.mid(data, size), glyphs == drawn.glyphs().constEnd() ? nullptr : &*glyphs);
        if (mended.isEmpty())
            continue;
        // The length and the data change together, as a reader takes the stream's extent from
        // /Length.
        edits.append({at + l.capturedStart(1), l.capturedLength(1), QByteArray::number(mended.size())});
        edits.append({data, size, mended});
    }
    if (edits.isEmpty())
        return true;

    // Maps are met in the order fonts mention them, not by position, while the copying below needs
    // ascending offsets.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    // Turns an old offset into the new one by adding the growth of the edits that begin before it.
    // A map growing from 99 to 120 bytes moves what follows by 22: 21 for the data and 1 for the
    // third digit of its length.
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
    // The copy stops at the last startxref; the file's tail is written afresh below with the
    // table's new position.
    out += pdf.mid(from, startxref - from);
    // Every object now starts where the edits before it moved it; the table itself too.
    const qsizetype newEntries = moved(entries);
    // Object 0 heads the list of free entries and has no place in the file. Byte 17 of an entry is
    // its kind, and entries other than "n" keep their numbers.
    for (int object = 1; object < objects; ++object) {
        const qsizetype entry = newEntries + qsizetype(object) * kEntry;
        if (out.at(entry + 17) != 'n')
            continue;
        // The old offset is read from the untouched input, and ten digits replace ten, so the
        // table keeps its size and the positions computed here stay right.
        out.replace(entry, 10, QByteArray::number(moved(offsetOf(object))).rightJustified(10, '0'));
    }
    out += "startxref\n" + QByteArray::number(moved(xref)) + "\n%%EOF\n";

    // QSaveFile replaces the target only in commit(), so a failed write leaves the PDF as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        message = file.errorString();
        return false;
    }
    return true;
}

}  // namespace pel
