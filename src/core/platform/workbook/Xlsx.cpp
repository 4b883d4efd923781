/*
 * Turns a Workbook into the parts of an xlsx package and back. Saving builds the parts in memory
 * through a small XML writer: the sheets go first, because writing them fills the shared string
 * table and the list of drawings that later parts need, and the finished list is handed to the
 * archive writer. Loading unpacks the package into a temporary folder, follows the relationship
 * files from the workbook part to the others, and reads strings and styles before the sheets that
 * refer to them by index. Defined names come last, when the sheets they may point at exist.
 * Failures reach the caller as false or an empty optional, with the reason in `message`.
 */
#include "core/platform/workbook/Xlsx.h"

#include "core/platform/archive/Archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pel::xlsx {

namespace {

// These constants are passed around as they are, not rebuilt at each call, so that
// XmlOut::prefixOf can recognise a namespace by its data pointer without comparing characters.
const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kPackageRelNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
// The reserved name under which the format keeps a sheet's print area among the defined names. In
// the model it is Sheet::printArea, so writeParts adds the name on saving and load takes it out of
// the names on reading.
const QString kPrintArea = QStringLiteral("_xlnm.Print_Area");

// The number formats a spreadsheet knows by number without storing their code.
struct BuiltinFormat {
    // The number a cell format refers to; a file may use it without a numFmt entry that spells out
    // the code.
    int id;
    const char* code;
};
constexpr BuiltinFormat kBuiltinFormats[] = {
    {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"},
    {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?\?/?\?"}, {14, "mm-dd-yy"}, {15, "d-mmm-yy"}, {16, "d-mmm"},
    {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"}, {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"}, {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"}, {46, "[h]:mm:ss"}, {47, "mmss.0"}, {48, "##0.0E+0"},
    {49, "@"},
};

// The code must match exactly, case included. The -1 for an unknown code tells writeStyles to
// store it as a custom format, so a small difference costs one more numFmt entry and loses
// nothing.
int builtinFormatId(const QString& code) {
    for (const auto& f : kBuiltinFormats)
        if (code == QLatin1String(f.code))
            return f.id;
    return -1;
}

// The fallback for readStyles when the file has no numFmt of that number. "General" keeps the cell
// readable where the number is unknown.
QString builtinFormatCode(int id) {
    for (const auto& f : kBuiltinFormats)
        if (f.id == id)
            return QString::fromLatin1(f.code);
    return QStringLiteral("General");
}

struct BorderName {
    BorderLine line;
    const char* text;
};
// BorderLine::None has no entry. borderName therefore gives an empty string for it, and
// writeStyles tests for None before it writes a style attribute.
constexpr BorderName kBorderNames[] = {
    {BorderLine::Thin, "thin"},     {BorderLine::Medium, "medium"}, {BorderLine::Thick, "thick"},
    {BorderLine::Dashed, "dashed"}, {BorderLine::Dotted, "dotted"}, {BorderLine::Double, "double"},
    {BorderLine::Hair, "hair"},
};
// The order must be that of HAlign's enumerators, as kVAlignNames must follow VAlign: writeStyles
// indexes with the enumerator and enumFromName casts the index back. HAlign::CenterAcross is 6 and
// finds "centerContinuous". An enumerator inserted in the middle without a name here would shift
// each alignment after it.
constexpr const char* kHAlignNames[] = {"general", "left",   "center", "right", "fill", "justify",
                                        "centerContinuous", "distributed"};
constexpr const char* kVAlignNames[] = {"bottom", "center", "top", "justify", "distributed"};

QString borderName(BorderLine line) {
    for (const auto& b : kBorderNames)
        if (b.line == line)
            return QString::fromLatin1(b.text);
    return {};
}

// Exact names are tried first, so the search for "Dash" or "dash" sees only the remaining ones:
// "mediumDashDot" and "slantDashDot" both become Dashed. An absent style attribute arrives as an
// empty view and ends as None.
BorderLine borderFromName(QStringView name) {
    for (const auto& b : kBorderNames)
        if (name == QLatin1String(b.text))
            return b.line;
    // Other dashed and slanted lines of the format print as the nearest we draw.
    if (name.contains(QLatin1String("Dash")) || name.contains(QLatin1String("dash")))
        return BorderLine::Dashed;
    return BorderLine::None;
}

// The position in `names` is the enumerator's value, so the array must list the names in the
// enum's order and without gaps. An absent attribute is an empty view, matches nothing and gives
// `fallback`.
template <typename E, size_t N>
E enumFromName(QStringView name, const char* const (&names)[N], E fallback) {
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return E(i);
    return fallback;
}

// The name is quoted whether it needs it or not, which is valid for any sheet name and spares a
// test for spaces and digits. A quote inside is doubled: It's becomes 'It''s'. splitSheetReference
// undoes both on loading.
QString quotedSheet(const QString& name) {
    return QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The shortest text that reads back as the same double, so 8.43 is written as 8.43 and not with a
// tail of digits. QString::number takes no account of the user's locale, and the decimal mark
// stays a point as the format needs.
QString number(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Spreadsheet colours carry an alpha byte in front, here fully opaque: "ff0000" becomes
// "FFFF0000". rgbOf drops the byte again. The caller must leave out an empty colour, which would
// otherwise turn into "FF" alone.
QString argb(const QString& rgb) {
    return QStringLiteral("FF") + rgb.toUpper();
}

// ---- writing

// Writes a part's XML as QXmlStreamWriter writes a well-formed text to a device (UTF-8, no
// indentation, an empty element closed as "<x/>", the same escapes, a character XML cannot hold
// left out), straight into the part's bytes. A workbook of many pages is mostly such markup, and
// QXmlStreamWriter encodes and writes every piece of it through a device on its own, which costs
// many times the bytes. The few writes the parts use, with QXmlStreamWriter's names. Half of a
// surrogate pair, which no UTF-8 can hold (QXmlStreamWriter writes broken markup after it), is
// written as the replacement character U+FFFD, so every part stays XML any reader takes.
class XmlOut {
public:
    // Starts with 16384 bytes, so that the many small appends of an ordinary part do not make the
    // buffer grow again and again.
    XmlOut() { m_out.reserve(1 << 14); }
    void writeStartDocument(const QString& version, bool standalone) {
        finishStartElement();
        put("<?xml version=\"");
        putName(version);
        put("\" encoding=\"UTF-8");
        put(standalone ? std::string_view("\" standalone=\"yes\"?>") : std::string_view("\"?>"));
    }
    // Closes whatever is still open. Each writeEndElement call takes at least one tag off the
    // stack, so the loop ends.
    void writeEndDocument() {
        while (!m_tags.empty())
            writeEndElement();
        put("\n");
    }
    // Works in two ways. While a start tag is open the declaration goes straight into it, as the
    // sheet and style parts do after their root element. Otherwise it waits in m_namespaces and
    // start() puts it into the next element, as drawingPart does, whose root already needs the
    // prefix.
    void writeNamespace(const QString& uri, const QString& prefix) {
        m_namespaces.push_back({uri, prefix});
        if (m_inStart)
            declare(m_namespaces.back());
    }
    void writeDefaultNamespace(const QString& uri) { writeNamespace(uri, QString()); }
    void writeStartElement(const QString& name) { start(nullptr, name); }
    void writeStartElement(const QString& uri, const QString& name) { start(&prefixOf(uri), name); }
    // The tag stays open so that attributes can follow; the next element, text or end closes it
    // with "/>". It must not get a writeEndElement of its own, because that call would close the
    // parent as well.
    void writeEmptyElement(const QString& name) {
        start(nullptr, name);
        m_inEmpty = true;
    }
    void writeEmptyElement(const QString& uri, const QString& name) {
        start(&prefixOf(uri), name);
        m_inEmpty = true;
    }
    // Must come right after the element it belongs to, before text or another element. Nothing
    // here checks that a start tag is open, and a late call would put the attribute into the
    // content.
    void writeAttribute(const QString& name, const QString& value) {
        put(" ");
        putName(name);
        put("=\"");
        putEscaped(value, true);
        put("\"");
    }
    void writeAttribute(const QString& uri, const QString& name, const QString& value) {
        put(" ");
        putPrefix(prefixOf(uri));
        putName(name);
        put("=\"");
        putEscaped(value, true);
        put("\"");
    }
    // A value of letters and digits only, which no escape changes.
    void writeAttribute(const QString& name, std::string_view plain) {
        put(" ");
        putName(name);
        put("=\"");
        put(plain);
        put("\"");
    }
    // The start tag is closed even for an empty text, so a text element without characters comes
    // out as "<t></t>" and not as "<t/>".
    void writeCharacters(const QString& text) {
        finishStartElement();
        putEscaped(text, false);
    }
    void writeTextElement(const QString& name, const QString& text) {
        writeStartElement(name);
        writeCharacters(text);
        writeEndElement();
    }
    void writeTextElement(const QString& uri, const QString& name, const QString& text) {
        writeStartElement(uri, name);
        writeCharacters(text);
        writeEndElement();
    }
    // Takes text that needs no escape, such as Digits. The start tag has to be finished by hand
    // because put() knows nothing of open tags.
    void writeTextElement(const QString& uri, const QString& name, std::string_view plain) {
        writeStartElement(uri, name);
        finishStartElement();
        put(plain);
        writeEndElement();
    }
    void writeTextElement(const QString& name, std::string_view plain) {
        writeStartElement(name);
        finishStartElement();
        put(plain);
        writeEndElement();
    }
    // Three cases. A start tag still open with nothing in it becomes "<x/>". A pending empty
    // element is closed and popped first, and then its parent gets the end tag: after an empty
    // patternFill, one call writes "/>" and "</fill>". Otherwise the innermost element simply gets
    // its end tag.
    void writeEndElement() {
        if (m_tags.empty())
            return;
        if (m_inStart && !m_inEmpty) {
            put("/>");
            m_inStart = false;
            popTag();
            return;
        }
        finishStartElement();
        // The pending empty element may have been the outermost one; finishing it then leaves no
        // parent to close.
        if (m_tags.empty())
            return;
        put("</");
        putPrefix(m_tags.back().prefix);
        putName(m_tags.back().name);
        put(">");
        popTag();
    }
    // The bytes written so far, and room to add bytes written before (a copy of an earlier
    // element's). Nothing is held back once an element has ended.
    std::string& bytes() { return m_out; }

private:
    struct Namespace {
        QString uri;
        QString prefix;
    };
    struct Tag {
        QString prefix;
        QString name;
        size_t namespaces = 0;  // the declarations in force outside the element
    };

    // Both searches run backwards so that the innermost declaration wins. The first compares only
    // pointer and length, which settles the usual case of a shared constant; the second compares
    // characters, for an equal URI kept in another string.
    const QString& prefixOf(const QString& uri) const {
        // The parts name their namespaces by the same few strings: the same data is the same URI.
        for (auto it = m_namespaces.rbegin(); it != m_namespaces.rend(); ++it)
            if (it->uri.constData() == uri.constData() && it->uri.size() == uri.size())
                return it->prefix;
        for (auto it = m_namespaces.rbegin(); it != m_namespaces.rend(); ++it)
            if (it->uri == uri)
                return it->prefix;
        // Every namespace the parts use is declared before its first use.
        throw std::logic_error("a namespace used before it is declared");
    }
    // The order matters. The previous start tag is finished first, since that may pop an empty
    // element and move m_declared back. The new tag then remembers m_declared from before its own
    // declarations, which lets popTag end their scope. Last, the waiting namespaces are written;
    // the loop keeps its own index because declare() moves m_declared to the end at the first of
    // them.
    void start(const QString* prefix, const QString& name) {
        finishStartElement();
        m_tags.push_back({prefix ? *prefix : QString(), name, m_declared});
        put("<");
        if (prefix)
            putPrefix(*prefix);
        putName(name);
        m_inStart = true;
        for (size_t i = m_declared; i < m_namespaces.size(); ++i)
            declare(m_namespaces[i]);
    }
    // An empty prefix declares the default namespace. The URI goes out unescaped, which suits the
    // constants used here, as none of them holds a character that needs an escape.
    void declare(const Namespace& ns) {
        if (ns.prefix.isEmpty()) {
            put(" xmlns=\"");
        } else {
            put(" xmlns:");
            putName(ns.prefix);
            put("=\"");
        }
        putName(ns.uri);
        put("\"");
        m_declared = m_namespaces.size();
    }
    // Called before anything that cannot stand inside a start tag. An ordinary element stays on
    // the stack after its ">", while an empty one is complete with "/>" and leaves the stack here.
    void finishStartElement() {
        if (!m_inStart)
            return;
        m_inStart = false;
        if (m_inEmpty) {
            m_inEmpty = false;
            put("/>");
            popTag();
        } else {
            put(">");
        }
    }
    // Forgets the namespaces declared on the element being closed and those still waiting, so that
    // a sibling which needs one must declare it again.
    void popTag() {
        m_declared = m_tags.back().namespaces;
        if (m_namespaces.size() > m_declared)
            m_namespaces.resize(m_declared);
        m_tags.pop_back();
    }
    void put(std::string_view ascii) { m_out.append(ascii); }
    void putPrefix(const QString& prefix) {
        if (prefix.isEmpty())
            return;
        putName(prefix);
        m_out.push_back(':');
    }
    // A name or a version, as written: without escapes.
    void putName(const QString& name) { putUtf8(name, false, false); }
    void putEscaped(const QString& text, bool attribute) { putUtf8(text, true, attribute); }
    // Converts UTF-16 to UTF-8 in one pass, picking the length by code point: one byte below 0x80,
    // two below 0x800, four for a surrogate pair and three for the rest. `escape` is off for names
    // and URIs; `attribute` matters only for tab, line feed and carriage return.
    void putUtf8(const QString& text, bool escape, bool attribute) {
        const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = u[i];
            if (c < 0x80) {
                if (!escape) {
                    m_out.push_back(char(c));
                    continue;
                }
                switch (c) {
                case u'<': put("&lt;"); break;
                case u'>': put("&gt;"); break;
                case u'&': put("&amp;"); break;
                case u'"': put("&quot;"); break;
                // An XML reader turns a bare tab or line break in an attribute into a space, so
                // there they are written as character references. In element text a tab and a line
                // feed may stand as they are.
                case u'\t': put(attribute ? std::string_view("&#9;") : std::string_view("\t")); break;
                case u'\n': put(attribute ? std::string_view("&#10;") : std::string_view("\n")); break;
                case u'\r': put(attribute ? std::string_view("&#13;") : std::string_view("\r")); break;
                default:
                    // The control characters that remain here cannot occur in XML 1.0 even as
                    // references, so they are dropped from the text.
                    if (c > 0x1f)
                        m_out.push_back(char(c));
                }
            } else if (c < 0x800) {
                // Five bits go into the first byte and six into the second: U+00E9 becomes C3 A9.
                m_out.push_back(char(0xC0 | (c >> 6)));
                m_out.push_back(char(0x80 | (c & 0x3F)));
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
                // The increment also consumes the low half, which the loop would otherwise meet as
                // a lone surrogate. The pair D842 DFB7 is U+20BB7 and becomes F0 A0 AE B7.
                const char32_t point = QChar::surrogateToUcs4(c, u[++i]);
                m_out.push_back(char(0xF0 | (point >> 18)));
                m_out.push_back(char(0x80 | ((point >> 12) & 0x3F)));
                m_out.push_back(char(0x80 | ((point >> 6) & 0x3F)));
                m_out.push_back(char(0x80 | (point & 0x3F)));
            } else if (QChar::isSurrogate(c)) {
                put("\xEF\xBF\xBD");  // U+FFFD
            } else if (!escape || c < 0xFFFE) {
                // Three bytes of four, six and six bits: U+5730 becomes E5 9C B0. With escaping
                // on, U+FFFE and U+FFFF do not get here and are left out, because XML does not
                // allow them.
                m_out.push_back(char(0xE0 | (c >> 12)));
                m_out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
                m_out.push_back(char(0x80 | (c & 0x3F)));
            }
        }
    }

    std::string m_out;
    // In the order declared, those of inner elements last. Entries from m_declared on are known
    // but not yet written into a tag.
    std::vector<Namespace> m_namespaces;
    std::vector<Tag> m_tags;
    size_t m_declared = 0;  // the declarations written into a start tag so far
    // True from the "<name" of an element until its ">" or "/>" is written; attributes are
    // possible only in that time.
    bool m_inStart = false;
    // Goes with m_inStart: the open tag belongs to writeEmptyElement and has to end in "/>".
    bool m_inEmpty = false;
};

// A whole number as QString::number writes it, kept on the stack.
class Digits {
public:
    // The 24 characters hold any qint64, whose longest text, the most negative number, has 20.
    // There is no terminating zero, and the length comes from where to_chars stopped.
    explicit Digits(qint64 n) { m_size = size_t(std::to_chars(m_text, m_text + sizeof m_text, n).ptr - m_text); }
    // The view points into this object, so it must be used while the object lives. A temporary
    // passed straight to a write call lasts until that call is done.
    operator std::string_view() const { return {m_text, m_size}; }

private:
    char m_text[24];
    size_t m_size;
};

// A cell's address as cellAddress writes it ("B3"), kept on the stack.
class CellRef {
public:
    CellRef(int row, int column) {
        char letters[8];
        int count = 0;
        // Column letters are a base-26 number without a zero digit, hence the minus one before
        // each division. The letters come out last first: 28 gives "B", then (28 - 1) / 26 = 1
        // gives "A", and the loop below turns them round into "AB". The last column, 16384, needs
        // three letters; the limit of 8 only guards the array.
        while (column > 0 && count < 8) {
            letters[count++] = char('A' + (column - 1) % 26);
            column = (column - 1) / 26;
        }
        while (count > 0)
            m_text[m_size++] = letters[--count];
        m_size = size_t(std::to_chars(m_text + m_size, m_text + sizeof m_text, row).ptr - m_text);
    }
    operator std::string_view() const { return {m_text, m_size}; }

private:
    char m_text[24];
    size_t m_size = 0;
};

// One part's XML from its declaration on.
struct Part {
    Part() { w.writeStartDocument(QStringLiteral("1.0"), true); }
    // Closes the open elements and copies the bytes out, so the result does not depend on the
    // writer. Nothing may be written to the part afterwards.
    QByteArray finish() {
        w.writeEndDocument();
        return QByteArray(w.bytes().data(), qsizetype(w.bytes().size()));
    }
    XmlOut w;
};

// Writes the style part so that cell format i is the workbook's style i, which lets writeSheet use
// Cell::style directly as the "s" attribute. The sections stand in the order the format
// prescribes, and the last but one, cellXfs, ties the fonts, fills and borders before it together
// by index.
void writeStyles(const Workbook& book, XmlOut& w) {
    w.writeStartElement(QStringLiteral("styleSheet"));
    w.writeDefaultNamespace(kMainNs);
    // Codes without a built-in number, each once; the position in this list decides the number it
    // gets.
    QStringList customCodes;
    QList<int> formatIds;
    for (int i = 0; i < book.styleCount(); ++i) {
        const QString code = book.style(i).numberFormat;
        int id = builtinFormatId(code);
        if (id < 0) {
            qsizetype k = customCodes.indexOf(code);
            if (k < 0) {
                customCodes.append(code);
                k = customCodes.size() - 1;
            }
            // Custom formats are numbered from 164, above the range kept for built-in ones. The
            // first unknown code gets 164, the second 165, and a later style with the first code
            // gets 164 again. The numFmt entries below count the same way, so the two must change
            // together.
            id = 164 + int(k);
        }
        formatIds.append(id);
    }
    // The section is left out altogether when each code is built in, rather than written with a
    // count of 0.
    if (!customCodes.isEmpty()) {
        w.writeStartElement(QStringLiteral("numFmts"));
        w.writeAttribute(QStringLiteral("count"), QString::number(customCodes.size()));
        for (int k = 0; k < customCodes.size(); ++k) {
            w.writeEmptyElement(QStringLiteral("numFmt"));
            w.writeAttribute(QStringLiteral("numFmtId"), QString::number(164 + k));
            w.writeAttribute(QStringLiteral("formatCode"), customCodes[k]);
        }
        w.writeEndElement();
    }
    // One font, fill and border per style keeps the indexes plain; the styles are few.
    w.writeStartElement(QStringLiteral("fonts"));
    w.writeAttribute(QStringLiteral("count"), QString::number(book.styleCount()));
    for (int i = 0; i < book.styleCount(); ++i) {
        const CellStyle& s = book.style(i);
        w.writeStartElement(QStringLiteral("font"));
        if (s.bold)
            w.writeEmptyElement(QStringLiteral("b"));
        if (s.italic)
            w.writeEmptyElement(QStringLiteral("i"));
        if (s.underline)
            w.writeEmptyElement(QStringLiteral("u"));
        w.writeEmptyElement(QStringLiteral("sz"));
        w.writeAttribute(QStringLiteral("val"), number(s.fontSize));
        if (!s.fontColor.isEmpty()) {
            w.writeEmptyElement(QStringLiteral("color"));
            w.writeAttribute(QStringLiteral("rgb"), argb(s.fontColor));
        }
        w.writeEmptyElement(QStringLiteral("name"));
        w.writeAttribute(QStringLiteral("val"), s.fontName);
        w.writeEndElement();
    }
    w.writeEndElement();

    // Fills 0 and 1 are the ones the format reserves.
    w.writeStartElement(QStringLiteral("fills"));
    // The count includes the two reserved fills, which is why cellXfs below adds 2 to the style's
    // number to reach its fill.
    w.writeAttribute(QStringLiteral("count"), QString::number(book.styleCount() + 2));
    for (const char* pattern : {"none", "gray125"}) {
        w.writeStartElement(QStringLiteral("fill"));
        w.writeEmptyElement(QStringLiteral("patternFill"));
        w.writeAttribute(QStringLiteral("patternType"), QString::fromLatin1(pattern));
        w.writeEndElement();
    }
    for (int i = 0; i < book.styleCount(); ++i) {
        const CellStyle& s = book.style(i);
        w.writeStartElement(QStringLiteral("fill"));
        w.writeStartElement(QStringLiteral("patternFill"));
        // For a solid pattern the foreground colour is the one that fills the cell, so fgColor
        // carries the style's fill colour.
        w.writeAttribute(QStringLiteral("patternType"), s.fillColor.isEmpty() ? QStringLiteral("none") : QStringLiteral("solid"));
        if (!s.fillColor.isEmpty()) {
            w.writeEmptyElement(QStringLiteral("fgColor"));
            w.writeAttribute(QStringLiteral("rgb"), argb(s.fillColor));
        }
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("borders"));
    w.writeAttribute(QStringLiteral("count"), QString::number(book.styleCount()));
    for (int i = 0; i < book.styleCount(); ++i) {
        const CellStyle& s = book.style(i);
        w.writeStartElement(QStringLiteral("border"));
        // The sides in the order the format expects. The model has no diagonal line, so that side
        // is written empty.
        const std::pair<const char*, BorderLine> sides[] = {
            {"left", s.left}, {"right", s.right}, {"top", s.top}, {"bottom", s.bottom}, {"diagonal", BorderLine::None}};
        for (const auto& [side, line] : sides) {
            w.writeStartElement(QString::fromLatin1(side));
            if (line != BorderLine::None) {
                w.writeAttribute(QStringLiteral("style"), borderName(line));
                w.writeEmptyElement(QStringLiteral("color"));
                w.writeAttribute(QStringLiteral("auto"), QStringLiteral("1"));
            }
            // A side without a line has had nothing written into it and comes out as an empty
            // element such as "<left/>".
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();

    // One base format, which the cell formats and the "Normal" style below refer to as xfId 0.
    w.writeStartElement(QStringLiteral("cellStyleXfs"));
    w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    w.writeEmptyElement(QStringLiteral("xf"));
    for (const char* a : {"numFmtId", "fontId", "fillId", "borderId"})
        w.writeAttribute(QString::fromLatin1(a), QStringLiteral("0"));
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("cellXfs"));
    w.writeAttribute(QStringLiteral("count"), QString::number(book.styleCount()));
    for (int i = 0; i < book.styleCount(); ++i) {
        const CellStyle& s = book.style(i);
        w.writeStartElement(QStringLiteral("xf"));
        w.writeAttribute(QStringLiteral("numFmtId"), QString::number(formatIds[i]));
        w.writeAttribute(QStringLiteral("fontId"), QString::number(i));
        // Fills are shifted by the two reserved ones: style 0 uses font 0, border 0 and fill 2.
        w.writeAttribute(QStringLiteral("fillId"), QString::number(i + 2));
        w.writeAttribute(QStringLiteral("borderId"), QString::number(i));
        w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        // Without these flags a program may take the part in question from the base format instead
        // of from this entry.
        for (const char* a : {"applyNumberFormat", "applyFont", "applyFill", "applyBorder", "applyAlignment"})
            w.writeAttribute(QString::fromLatin1(a), QStringLiteral("1"));
        w.writeEmptyElement(QStringLiteral("alignment"));
        w.writeAttribute(QStringLiteral("horizontal"), QString::fromLatin1(kHAlignNames[int(s.hAlign)]));
        w.writeAttribute(QStringLiteral("vertical"), QString::fromLatin1(kVAlignNames[int(s.vAlign)]));
        if (s.wrap)
            w.writeAttribute(QStringLiteral("wrapText"), QStringLiteral("1"));
        if (s.shrinkToFit)
            w.writeAttribute(QStringLiteral("shrinkToFit"), QStringLiteral("1"));
        // In this attribute 255 is not an angle but means characters stacked upright. readStyles
        // sets the flag for this value alone, so text turned by a real angle loads as ordinary
        // horizontal text.
        if (s.vertical)
            w.writeAttribute(QStringLiteral("textRotation"), QStringLiteral("255"));
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeStartElement(QStringLiteral("cellStyles"));
    w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
    w.writeEmptyElement(QStringLiteral("cellStyle"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
    w.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
    w.writeEndElement();
    w.writeEndElement();
}

// Shared strings: each distinct text once, in the order first met.
struct StringTable {
    QStringList texts;
    QHash<QString, int> index;
    int add(const QString& t) {
        const auto it = index.constFind(t);
        if (it != index.constEnd())
            return it.value();
        texts.append(t);
        index.insert(t, int(texts.size()) - 1);
        return int(texts.size()) - 1;
    }
};

// Writes one sheet part and adds the sheet's texts to `strings`, so the shared string part can be
// written only after the last sheet. The sections follow the order the format fixes for a
// worksheet, from sheetPr to drawing; spreadsheet programs may reject a sheet whose sections are
// swapped.
void writeSheet(const Sheet& sheet, StringTable& strings, XmlOut& w) {
    const PageSetup& page = sheet.pageSetup;
    w.writeStartElement(QStringLiteral("worksheet"));
    w.writeDefaultNamespace(kMainNs);
    w.writeNamespace(kRelNs, QStringLiteral("r"));
    // This flag decides whether the scale or the page counts in pageSetup apply. Both are written
    // there, so the value not in use survives a save and a load.
    if (page.fitToPage) {
        w.writeStartElement(QStringLiteral("sheetPr"));
        w.writeEmptyElement(QStringLiteral("pageSetUpPr"));
        w.writeAttribute(QStringLiteral("fitToPage"), QStringLiteral("1"));
        w.writeEndElement();
    }
    w.writeEmptyElement(QStringLiteral("sheetFormatPr"));
    w.writeAttribute(QStringLiteral("defaultColWidth"), number(sheet.defaultColumnWidth));
    w.writeAttribute(QStringLiteral("defaultRowHeight"), number(sheet.defaultRowHeight));

    // Columns with a width of their own plus the hidden ones without one. The second group is
    // appended in no particular order, since a QSet has none, hence the sort.
    QList<int> columns = sheet.columnWidths.keys();
    for (int c : sheet.hiddenColumns)
        if (!sheet.columnWidths.contains(c))
            columns.append(c);
    std::sort(columns.begin(), columns.end());
    if (!columns.isEmpty()) {
        w.writeStartElement(QStringLiteral("cols"));
        for (int c : columns) {
            w.writeEmptyElement(QStringLiteral("col"));
            w.writeAttribute(QStringLiteral("min"), QString::number(c));
            w.writeAttribute(QStringLiteral("max"), QString::number(c));
            // A column that is only hidden gets the default width without customWidth. readSheet
            // stores a width only with that flag, so such a column does not gain a width of its
            // own on the way.
            w.writeAttribute(QStringLiteral("width"), number(sheet.columnWidths.value(c, sheet.defaultColumnWidth)));
            if (sheet.columnWidths.contains(c))
                w.writeAttribute(QStringLiteral("customWidth"), QStringLiteral("1"));
            if (sheet.hiddenColumns.contains(c))
                w.writeAttribute(QStringLiteral("hidden"), QStringLiteral("1"));
        }
        w.writeEndElement();
    }

    // Rows that hold cells or have their own height or are hidden, in order.
    QList<int> rows = sheet.rowHeights.keys();
    // Rows already in the list may be added again here and below; sorting and std::unique remove
    // the repeats.
    for (int r : sheet.hiddenRows)
        rows.append(r);
    // The cells come in row order, so comparing with the last entry is enough to add a row once
    // here, however many cells it holds.
    for (const auto& [key, c] : sheet.cells())
        if (rows.isEmpty() || rows.constLast() != Sheet::keyRow(key))
            rows.append(Sheet::keyRow(key));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    w.writeStartElement(QStringLiteral("sheetData"));
    // A single pass over the cells alongside the rows. It works because both run in ascending
    // order and `rows` holds the row of each cell; were a row missing, the iterator would stop at
    // its first cell and the rest of the sheet would be lost.
    auto cellIt = sheet.cells().begin();
    for (int r : rows) {
        w.writeStartElement(QStringLiteral("row"));
        w.writeAttribute(QStringLiteral("r"), Digits(r));
        if (sheet.rowHeights.contains(r)) {
            w.writeAttribute(QStringLiteral("ht"), number(sheet.rowHeights.value(r)));
            w.writeAttribute(QStringLiteral("customHeight"), QStringLiteral("1"));
        }
        if (sheet.hiddenRows.contains(r))
            w.writeAttribute(QStringLiteral("hidden"), QStringLiteral("1"));
        for (; cellIt != sheet.cells().end() && Sheet::keyRow(cellIt->first) == r; ++cellIt) {
            const Cell& c = cellIt->second;
            w.writeStartElement(QStringLiteral("c"));
            w.writeAttribute(QStringLiteral("r"), CellRef(r, Sheet::keyColumn(cellIt->first)));
            if (c.style != 0)
                w.writeAttribute(QStringLiteral("s"), Digits(c.style));
            // The type attribute tells a reader that the value is an index into the shared
            // strings. A text such as "001" thus stays a text, while a number is written plainly
            // without a type. A cell with a style but no value comes out with its attributes
            // alone.
            if (c.isText()) {
                w.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
                w.writeTextElement(QStringLiteral("v"), Digits(strings.add(c.value.toString())));
            } else if (c.isNumber()) {
                w.writeTextElement(QStringLiteral("v"), number(c.value.toDouble()));
            }
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();

    if (!sheet.merges.isEmpty()) {
        w.writeStartElement(QStringLiteral("mergeCells"));
        w.writeAttribute(QStringLiteral("count"), QString::number(sheet.merges.size()));
        for (const CellArea& m : sheet.merges) {
            w.writeEmptyElement(QStringLiteral("mergeCell"));
            // A single cell is written as "B3" and a larger area as "B3:D5".
            std::string ref(CellRef(m.row1, m.col1));
            if (!m.isSingleCell())
                ref.append(":").append(CellRef(m.row2, m.col2));
            w.writeAttribute(QStringLiteral("ref"), ref);
        }
        w.writeEndElement();
    }
    if (page.centerHorizontally || page.centerVertically) {
        w.writeEmptyElement(QStringLiteral("printOptions"));
        if (page.centerHorizontally)
            w.writeAttribute(QStringLiteral("horizontalCentered"), QStringLiteral("1"));
        if (page.centerVertically)
            w.writeAttribute(QStringLiteral("verticalCentered"), QStringLiteral("1"));
    }
    w.writeEmptyElement(QStringLiteral("pageMargins"));
    w.writeAttribute(QStringLiteral("left"), number(page.leftMargin));
    w.writeAttribute(QStringLiteral("right"), number(page.rightMargin));
    w.writeAttribute(QStringLiteral("top"), number(page.topMargin));
    w.writeAttribute(QStringLiteral("bottom"), number(page.bottomMargin));
    w.writeAttribute(QStringLiteral("header"), number(page.headerMargin));
    w.writeAttribute(QStringLiteral("footer"), number(page.footerMargin));
    w.writeEmptyElement(QStringLiteral("pageSetup"));
    w.writeAttribute(QStringLiteral("paperSize"), QString::number(page.paperSize));
    w.writeAttribute(QStringLiteral("scale"), QString::number(page.scale));
    w.writeAttribute(QStringLiteral("fitToWidth"), QString::number(page.fitWidth));
    w.writeAttribute(QStringLiteral("fitToHeight"), QString::number(page.fitHeight));
    w.writeAttribute(QStringLiteral("orientation"), page.orientation == PageSetup::Orientation::Landscape
                                                        ? QStringLiteral("landscape")
                                                        : QStringLiteral("portrait"));
    if (!sheet.rowBreaks.isEmpty()) {
        w.writeStartElement(QStringLiteral("rowBreaks"));
        w.writeAttribute(QStringLiteral("count"), QString::number(sheet.rowBreaks.size()));
        w.writeAttribute(QStringLiteral("manualBreakCount"), QString::number(sheet.rowBreaks.size()));
        for (int b : sheet.rowBreaks) {
            w.writeEmptyElement(QStringLiteral("brk"));
            w.writeAttribute(QStringLiteral("id"), QString::number(b));
            // The break spans the whole width. This index counts from 0, so the last column is
            // 16383.
            w.writeAttribute(QStringLiteral("max"), QString::number(kMaxColumns - 1));
            w.writeAttribute(QStringLiteral("man"), QStringLiteral("1"));
        }
        w.writeEndElement();
    }
    if (!sheet.shapes.isEmpty()) {
        w.writeEmptyElement(QStringLiteral("drawing"));
        // A sheet's relationship file, which writeParts builds, holds the drawing and nothing
        // else, so its id is rId1. A second relationship placed before it there would have to
        // change this text.
        w.writeAttribute(kRelNs, QStringLiteral("id"), QStringLiteral("rId1"));
    }
    w.writeEndElement();
}

const QString kDrawingNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing");
const QString kDrawingMainNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
// Drawings measure in EMU, of which an inch has 914400; with 72 points to the inch that makes
// 12700 a point.
constexpr double kEmuPerPoint = 12700;

// Rounds to a whole unit: a line of 0.75 points is 9525. Reading divides by the same constant.
Digits emuDigits(double points) {
    return Digits(qint64(std::llround(points * kEmuPerPoint)));
}

// The drawing counts rows and columns from 0 and the model from 1, so B3 becomes column 1, row 2.
// readDrawing adds the 1 back.
void writeAnchorCorner(XmlOut& w, const char* corner, int row, int col, double rowOffset, double colOffset) {
    w.writeStartElement(kDrawingNs, QString::fromLatin1(corner));
    w.writeTextElement(kDrawingNs, QStringLiteral("col"), Digits(col - 1));
    w.writeTextElement(kDrawingNs, QStringLiteral("colOff"), emuDigits(colOffset));
    w.writeTextElement(kDrawingNs, QStringLiteral("row"), Digits(row - 1));
    w.writeTextElement(kDrawingNs, QStringLiteral("rowOff"), emuDigits(rowOffset));
    w.writeEndElement();
}

// Drawing colours are six digits without an alpha byte, unlike those of cells, so argb is not used
// here.
void writeColor(XmlOut& w, const QString& rgb) {
    w.writeStartElement(kDrawingMainNs, QStringLiteral("solidFill"));
    w.writeEmptyElement(kDrawingMainNs, QStringLiteral("srgbClr"));
    w.writeAttribute(QStringLiteral("val"), rgb.toUpper());
    w.writeEndElement();
}

// The drawing's names of text alignments within a shape.
QString shapeHAlignName(HAlign h) {
    // The drawing has fewer alignments than the model. CenterAcross becomes plain centring and
    // loads again as Center, while General and Fill become left.
    switch (h) {
    case HAlign::Center:
    case HAlign::CenterAcross: return QStringLiteral("ctr");
    case HAlign::Right: return QStringLiteral("r");
    case HAlign::Justify: return QStringLiteral("just");
    case HAlign::Distributed: return QStringLiteral("dist");
    default: return QStringLiteral("l");
    }
}

// Reads an absent or unknown name as Left, the format's own default. "thaiDist" has no counterpart
// in the model and is taken as the nearest, Distributed.
HAlign shapeHAlignOf(QStringView name) {
    if (name == u"ctr")
        return HAlign::Center;
    if (name == u"r")
        return HAlign::Right;
    if (name == u"just")
        return HAlign::Justify;
    if (name == u"dist" || name == u"thaiDist")
        return HAlign::Distributed;
    return HAlign::Left;
}

// A shape's text with its look: one paragraph a line, each run in the shape's font.
void writeShapeText(XmlOut& w, const Shape& s) {
    w.writeStartElement(kDrawingNs, QStringLiteral("txBody"));
    w.writeEmptyElement(kDrawingMainNs, QStringLiteral("bodyPr"));
    // Top is the default of the format and is written as no attribute. Justify and Distributed are
    // not written either, so they load again as Top.
    if (s.textVAlign == VAlign::Center)
        w.writeAttribute(QStringLiteral("anchor"), QStringLiteral("ctr"));
    else if (s.textVAlign == VAlign::Bottom)
        w.writeAttribute(QStringLiteral("anchor"), QStringLiteral("b"));
    w.writeEmptyElement(kDrawingMainNs, QStringLiteral("lstStyle"));
    // Tells whether the text differs from the default look at all; if not, the runs carry no
    // properties and take the program's default font.
    const bool look = !s.fontName.isEmpty() || s.fontSize > 0 || s.bold || s.italic || !s.fontColor.isEmpty();
    // An empty text still splits into one empty piece, so the body gets the one paragraph the
    // format requires. Lines split here are joined again in readDrawing.
    for (const QString& paragraph : s.text.split(QLatin1Char('\n'))) {
        w.writeStartElement(kDrawingMainNs, QStringLiteral("p"));
        if (s.textHAlign != HAlign::Left && s.textHAlign != HAlign::General) {
            w.writeEmptyElement(kDrawingMainNs, QStringLiteral("pPr"));
            w.writeAttribute(QStringLiteral("algn"), shapeHAlignName(s.textHAlign));
        }
        // An empty line is a paragraph without a run, which keeps its place among the lines.
        if (!paragraph.isEmpty()) {
            w.writeStartElement(kDrawingMainNs, QStringLiteral("r"));
            if (look) {
                w.writeStartElement(kDrawingMainNs, QStringLiteral("rPr"));
                w.writeAttribute(QStringLiteral("lang"), QStringLiteral("ja-JP"));
                // The size is stored in hundredths of a point, 10.5 as 1050. A size of 0 means the
                // default and is not written.
                if (s.fontSize > 0)
                    w.writeAttribute(QStringLiteral("sz"), QString::number(qint64(std::llround(s.fontSize * 100))));
                if (s.bold)
                    w.writeAttribute(QStringLiteral("b"), QStringLiteral("1"));
                if (s.italic)
                    w.writeAttribute(QStringLiteral("i"), QStringLiteral("1"));
                if (!s.fontColor.isEmpty())
                    writeColor(w, s.fontColor);
                if (!s.fontName.isEmpty()) {
                    // The font is named for Latin and for East Asian characters alike; with only
                    // the first, Japanese text would be shown in another font.
                    for (const char* script : {"latin", "ea"}) {
                        w.writeEmptyElement(kDrawingMainNs, QString::fromLatin1(script));
                        w.writeAttribute(QStringLiteral("typeface"), s.fontName);
                    }
                }
                w.writeEndElement();
            }
            w.writeStartElement(kDrawingMainNs, QStringLiteral("t"));
            w.writeCharacters(paragraph);
            w.writeEndElement();
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}

// One shape's anchor in a drawing part, the shape numbered `id`; `pictureRelId` is a picture's
// relationship id.
void writeAnchor(XmlOut& w, const Shape& s, int id, const QString& pictureRelId) {
    // Writes the corners, then the object (its identity, the picture's data, its geometry, fill
    // and line, its text) and last clientData. What is written may depend only on the arguments,
    // because drawingPart reuses the bytes for an equal shape, id and relationship id.
    const ShapeAnchor& a = s.anchor;
    w.writeStartElement(kDrawingNs, QStringLiteral("twoCellAnchor"));
    w.writeAttribute(QStringLiteral("editAs"), QStringLiteral("oneCell"));
    writeAnchorCorner(w, "from", a.fromRow, a.fromCol, a.fromRowOffset, a.fromColOffset);
    writeAnchorCorner(w, "to", a.toRow, a.toCol, a.toRowOffset, a.toColOffset);
    const bool picture = s.kind == Shape::Kind::Picture;
    const bool line = s.kind == Shape::Kind::Line;
    // Pictures and lines have their own element names for the object and for its non-visual
    // properties. Rectangles, ellipses and text boxes share "sp" and are told apart by the txBox
    // flag and the geometry.
    const QString element = picture ? QStringLiteral("pic") : line ? QStringLiteral("cxnSp") : QStringLiteral("sp");
    const QString nv = picture ? QStringLiteral("nvPicPr") : line ? QStringLiteral("nvCxnSpPr") : QStringLiteral("nvSpPr");
    w.writeStartElement(kDrawingNs, element);
    if (!picture) {
        w.writeAttribute(QStringLiteral("macro"), QString());
        if (!line)
            w.writeAttribute(QStringLiteral("textlink"), QString());
    }
    w.writeStartElement(kDrawingNs, nv);
    w.writeEmptyElement(kDrawingNs, QStringLiteral("cNvPr"));
    w.writeAttribute(QStringLiteral("id"), Digits(id));
    w.writeAttribute(QStringLiteral("name"), s.name);
    if (s.hidden)
        w.writeAttribute(QStringLiteral("hidden"), QStringLiteral("1"));
    w.writeEmptyElement(kDrawingNs, picture ? QStringLiteral("cNvPicPr") : line ? QStringLiteral("cNvCxnSpPr") : QStringLiteral("cNvSpPr"));
    // Still belongs to the cNvSpPr opened above, since an empty element accepts attributes until
    // the next element is written.
    if (s.kind == Shape::Kind::TextBox)
        w.writeAttribute(QStringLiteral("txBox"), QStringLiteral("1"));
    w.writeEndElement();
    if (picture) {
        w.writeStartElement(kDrawingNs, QStringLiteral("blipFill"));
        w.writeEmptyElement(kDrawingMainNs, QStringLiteral("blip"));
        // Names the picture through the drawing's own relationship file, not by the media index.
        w.writeAttribute(kRelNs, QStringLiteral("embed"), pictureRelId);
        w.writeStartElement(kDrawingMainNs, QStringLiteral("stretch"));
        w.writeEmptyElement(kDrawingMainNs, QStringLiteral("fillRect"));
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeStartElement(kDrawingNs, QStringLiteral("spPr"));
    w.writeStartElement(kDrawingMainNs, QStringLiteral("prstGeom"));
    w.writeAttribute(QStringLiteral("prst"), s.kind == Shape::Kind::Ellipse ? QStringLiteral("ellipse")
                                             : line                         ? QStringLiteral("line")
                                                                            : QStringLiteral("rect"));
    w.writeEmptyElement(kDrawingMainNs, QStringLiteral("avLst"));
    w.writeEndElement();
    // Lines and pictures get no fill entry. For the others "no fill" is stated, so that the
    // program does not apply a default of its own.
    if (!line && !picture) {
        if (s.fillVisible)
            writeColor(w, s.fillColor);
        else
            w.writeEmptyElement(kDrawingMainNs, QStringLiteral("noFill"));
    }
    // A hidden outline is written as a line without fill, which readDrawing takes back as
    // lineVisible false. The width and colour of such a line are not kept.
    w.writeStartElement(kDrawingMainNs, QStringLiteral("ln"));
    if (s.lineVisible) {
        w.writeAttribute(QStringLiteral("w"), emuDigits(s.lineWidth));
        writeColor(w, s.lineColor);
    } else {
        w.writeEmptyElement(kDrawingMainNs, QStringLiteral("noFill"));
    }
    w.writeEndElement();
    w.writeEndElement();  // spPr
    if (!line && !picture)
        writeShapeText(w, s);
    w.writeEndElement();  // sp, cxnSp or pic
    w.writeEmptyElement(kDrawingNs, QStringLiteral("clientData"));
    w.writeEndElement();  // twoCellAnchor
}

// What an anchor's XML is made of: two anchors of equal keys are written alike.
struct AnchorKey {
    // The whole shape is compared, so a field added to Shape counts towards equality by itself.
    Shape shape;
    // The id and the relationship id appear in the XML, so a shape that differs only in these
    // needs bytes of its own.
    int id = 0;
    QString pictureRelId;
    bool operator==(const AnchorKey&) const = default;
};

// May mix in only what operator== compares, or equal keys could miss each other. Leaving a field
// out does no harm beyond more collisions.
size_t qHash(const AnchorKey& k, size_t seed = 0) {
    const Shape& s = k.shape;
    const ShapeAnchor& a = s.anchor;
    seed = qHashMulti(seed, int(s.kind), s.name, a.fromRow, a.fromCol, a.fromRowOffset, a.fromColOffset, a.toRow,
                      a.toCol, a.toRowOffset, a.toColOffset, s.lineVisible, s.lineColor, s.lineWidth);
    return qHashMulti(seed, s.fillVisible, s.fillColor, s.hidden, s.text, s.fontName, s.fontSize, s.bold, s.italic,
                      s.fontColor, int(s.textHAlign), int(s.textVAlign), s.media, k.id, k.pictureRelId);
}

// The XML of the anchors written so far in one save, by their keys: the pages of one template
// repeat the same shapes at the same places, and copying their bytes costs far less than
// writing them again.
using WrittenAnchors = QHash<AnchorKey, QByteArray>;

// The drawing part of a sheet's shapes; `pictureRel` gives a picture's relationship id. An anchor
// written before in this save (`written`) is copied as it was written; every other is written and
// kept there.
QByteArray drawingPart(const Sheet& sheet, const QHash<int, QString>& pictureRel, WrittenAnchors& written) {
    XmlOut w;
    w.writeStartDocument(QStringLiteral("1.0"), true);
    // Declared before any element exists, these wait in the writer and go into the root tag, which
    // itself needs the first prefix.
    w.writeNamespace(kDrawingNs, QStringLiteral("xdr"));
    w.writeNamespace(kDrawingMainNs, QStringLiteral("a"));
    w.writeNamespace(kRelNs, QStringLiteral("r"));
    w.writeStartElement(kDrawingNs, QStringLiteral("wsDr"));
    // The numbering starts again at 2 in each drawing. The same shape in the same place on two
    // pages therefore has the same id, and its saved bytes fit both.
    int id = 2;
    for (const Shape& s : sheet.shapes) {
        // Empty for anything but a picture, and for a picture whose media index has no
        // relationship.
        const QString relId = s.kind == Shape::Kind::Picture ? pictureRel.value(s.media) : QString();
        // The first anchor's bytes begin with the end of the part's opening tag; after it, the
        // writer holds nothing back, so each anchor's bytes are its own and copy alike.
        if (id == 2) {
            writeAnchor(w, s, id++, relId);
            continue;
        }
        AnchorKey key{s, id++, relId};
        const auto known = written.constFind(key);
        if (known != written.constEnd()) {
            w.bytes().append(known->constData(), size_t(known->size()));
            continue;
        }
        // The bytes from this position on are the anchor's own, as the previous anchor has been
        // closed completely and left no tag open.
        const size_t before = w.bytes().size();
        writeAnchor(w, s, key.id, relId);
        // The key is moved into the table only now, after its id has been used for the writing
        // above.
        written.insert(std::move(key), QByteArray(w.bytes().data() + before, qsizetype(w.bytes().size() - before)));
    }
    w.writeEndElement();
    w.writeEndDocument();
    return QByteArray(w.bytes().data(), qsizetype(w.bytes().size()));
}

// "jpg" and the two metafile types need their own names; otherwise the extension serves as the
// subtype, so "png" gives "image/png".
QString imageContentType(const QString& extension) {
    const QString e = extension.toLower();
    if (e == u"jpg" || e == u"jpeg")
        return QStringLiteral("image/jpeg");
    if (e == u"emf")
        return QStringLiteral("image/x-emf");
    if (e == u"wmf")
        return QStringLiteral("image/x-wmf");
    return QStringLiteral("image/") + e;
}

// The ids follow the list: the first entry is rId1, the second rId2. The callers rely on this when
// they write an id elsewhere before or after this part is made, so entries must not be reordered.
QByteArray relationships(const QList<std::pair<QString, QString>>& typeAndTarget) {
    Part p;
    p.w.writeStartElement(QStringLiteral("Relationships"));
    p.w.writeDefaultNamespace(kPackageRelNs);
    for (int i = 0; i < typeAndTarget.size(); ++i) {
        p.w.writeEmptyElement(QStringLiteral("Relationship"));
        p.w.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(i + 1));
        p.w.writeAttribute(QStringLiteral("Type"), typeAndTarget[i].first);
        p.w.writeAttribute(QStringLiteral("Target"), typeAndTarget[i].second);
    }
    p.w.writeEndElement();
    return p.finish();
}

// The parts of the workbook's file into `parts`; false when the workbook cannot
// be written (`message` says why).
bool writeParts(const Workbook& book, QList<std::pair<QString, QByteArray>>& parts, QString& message) {
    const QString officeRel = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    const QString contentType = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.");

    StringTable strings;
    // The sheets are entered first, one per sheet, so sheet i has the id rId(i + 1) that the
    // workbook part uses below; styles and strings take the ids after them.
    QList<std::pair<QString, QString>> bookRels;
    QStringList drawings;
    // Shared by all the sheets of this save, so that a page can take over the anchors of an
    // earlier one.
    WrittenAnchors anchors;
    for (int i = 0; i < book.mediaCount(); ++i)
        parts.append({QStringLiteral("xl/media/image%1.%2").arg(i + 1).arg(book.media(i).extension), book.media(i).data});
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Sheet& sheet = book.sheet(i);
        // Spreadsheet programs refuse, or repair, a sheet whose merged areas share a cell.
        if (const auto pair = sheet.overlappingMerges()) {
            message = QStringLiteral("sheet %1: the merged areas %2 and %3 overlap")
                          .arg(sheet.name(), areaAddress(pair->first), areaAddress(pair->second));
            return false;
        }
        Part p;
        writeSheet(sheet, strings, p.w);
        parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), p.finish()});
        if (!sheet.shapes.isEmpty()) {
            // Drawings are numbered among the sheets that have shapes, not by sheet: if only
            // sheets 1 and 3 have some, theirs are drawing1.xml and drawing2.xml.
            const QString drawing = QStringLiteral("drawing%1.xml").arg(drawings.size() + 1);
            QList<std::pair<QString, QString>> pictureRels;
            QHash<int, QString> pictureRel;
            // Each picture gets one relationship per drawing, however often the sheet shows it. A
            // media index outside the workbook's list gets none.
            for (const Shape& s : sheet.shapes)
                if (s.kind == Shape::Kind::Picture && s.media >= 0 && s.media < book.mediaCount() && !pictureRel.contains(s.media)) {
                    pictureRels.append({officeRel + QStringLiteral("image"),
                                        QStringLiteral("../media/image%1.%2").arg(s.media + 1).arg(book.media(s.media).extension)});
                    pictureRel.insert(s.media, QStringLiteral("rId%1").arg(pictureRels.size()));
                }
            parts.append({QStringLiteral("xl/drawings/") + drawing, drawingPart(sheet, pictureRel, anchors)});
            // A drawing without pictures refers to nothing and needs no relationship file.
            if (!pictureRels.isEmpty())
                parts.append({QStringLiteral("xl/drawings/_rels/") + drawing + QStringLiteral(".rels"),
                              relationships(pictureRels)});
            parts.append({QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(i + 1),
                          relationships({{officeRel + QStringLiteral("drawing"), QStringLiteral("../drawings/") + drawing}})});
            drawings.append(drawing);
        }
        bookRels.append({officeRel + QStringLiteral("worksheet"), QStringLiteral("worksheets/sheet%1.xml").arg(i + 1)});
    }
    bookRels.append({officeRel + QStringLiteral("styles"), QStringLiteral("styles.xml")});
    bookRels.append({officeRel + QStringLiteral("sharedStrings"), QStringLiteral("sharedStrings.xml")});
    {
        Part p;
        writeStyles(book, p.w);
        parts.append({QStringLiteral("xl/styles.xml"), p.finish()});
    }
    {
        Part p;
        // Written after the sheets, when the table is complete; the entries stand in table order,
        // since the cells refer to them by position.
        p.w.writeStartElement(QStringLiteral("sst"));
        p.w.writeDefaultNamespace(kMainNs);
        p.w.writeAttribute(QStringLiteral("uniqueCount"), QString::number(strings.texts.size()));
        for (const QString& t : strings.texts) {
            p.w.writeStartElement(QStringLiteral("si"));
            p.w.writeStartElement(QStringLiteral("t"));
            // Without this attribute a program may strip the blanks at the ends of the text.
            if (t != t.trimmed())
                p.w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            p.w.writeCharacters(t);
            p.w.writeEndElement();
            p.w.writeEndElement();
        }
        p.w.writeEndElement();
        parts.append({QStringLiteral("xl/sharedStrings.xml"), p.finish()});
    }
    {
        Part p;
        XmlOut& w = p.w;
        w.writeStartElement(QStringLiteral("workbook"));
        w.writeDefaultNamespace(kMainNs);
        w.writeNamespace(kRelNs, QStringLiteral("r"));
        w.writeStartElement(QStringLiteral("sheets"));
        for (int i = 0; i < book.sheetCount(); ++i) {
            w.writeEmptyElement(QStringLiteral("sheet"));
            w.writeAttribute(QStringLiteral("name"), book.sheet(i).name());
            // The number is the sheet's position plus one, not Sheet::id(). The model's ids are
            // not stored, and loading gives out new ones.
            w.writeAttribute(QStringLiteral("sheetId"), QString::number(i + 1));
            w.writeAttribute(kRelNs, QStringLiteral("id"), QStringLiteral("rId%1").arg(i + 1));
        }
        w.writeEndElement();
        struct Written {
            QString name;
            // The position of the sheet the name is limited to, or -1 for the whole workbook. The
            // file counts these positions from 0 and knows nothing of the model's sheet ids.
            int localSheet;
            QString ref;
        };
        QList<Written> defined;
        for (const DefinedName& n : book.names()) {
            const Sheet* target = book.sheetById(n.area.sheetId);
            // A name whose sheet is gone has no address that could be written, so it is left out.
            if (!target)
                continue;
            defined.append({n.name, n.scopeSheetId < 0 ? -1 : book.sheetIndexOfId(n.scopeSheetId),
                            quotedSheet(target->name()) + QLatin1Char('!') + areaAddress(n.area)});
        }
        // Print areas belong to the sheets in the model but are defined names in the file, each
        // scoped to its own sheet so that they can all bear the same name.
        for (int i = 0; i < book.sheetCount(); ++i)
            if (const auto& area = book.sheet(i).printArea)
                defined.append({kPrintArea, i, quotedSheet(book.sheet(i).name()) + QLatin1Char('!') + areaAddress(*area)});
        if (!defined.isEmpty()) {
            w.writeStartElement(QStringLiteral("definedNames"));
            for (const Written& d : defined) {
                w.writeStartElement(QStringLiteral("definedName"));
                w.writeAttribute(QStringLiteral("name"), d.name);
                if (d.localSheet >= 0)
                    w.writeAttribute(QStringLiteral("localSheetId"), QString::number(d.localSheet));
                w.writeCharacters(d.ref);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement();
        parts.append({QStringLiteral("xl/workbook.xml"), p.finish()});
    }
    parts.append({QStringLiteral("xl/_rels/workbook.xml.rels"), relationships(bookRels)});
    parts.append({QStringLiteral("_rels/.rels"),
                  relationships({{officeRel + QStringLiteral("officeDocument"), QStringLiteral("xl/workbook.xml")}})});
    {
        Part p;
        XmlOut& w = p.w;
        w.writeStartElement(QStringLiteral("Types"));
        w.writeDefaultNamespace(QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types"));
        const std::pair<const char*, QString> defaults[] = {
            {"rels", QStringLiteral("application/vnd.openxmlformats-package.relationships+xml")},
            {"xml", QStringLiteral("application/xml")},
        };
        for (const auto& [ext, type] : defaults) {
            w.writeEmptyElement(QStringLiteral("Default"));
            w.writeAttribute(QStringLiteral("Extension"), QString::fromLatin1(ext));
            w.writeAttribute(QStringLiteral("ContentType"), type);
        }
        // Adds the type of a single part. The name must begin with a slash here, while the parts
        // list holds it without one.
        auto override = [&w](const QString& part, const QString& type) {
            w.writeEmptyElement(QStringLiteral("Override"));
            w.writeAttribute(QStringLiteral("PartName"), QLatin1Char('/') + part);
            w.writeAttribute(QStringLiteral("ContentType"), type);
        };
        override(QStringLiteral("xl/workbook.xml"), contentType + QStringLiteral("sheet.main+xml"));
        override(QStringLiteral("xl/styles.xml"), contentType + QStringLiteral("styles+xml"));
        override(QStringLiteral("xl/sharedStrings.xml"), contentType + QStringLiteral("sharedStrings+xml"));
        for (int i = 0; i < book.sheetCount(); ++i)
            override(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), contentType + QStringLiteral("worksheet+xml"));
        for (const QString& drawing : drawings)
            override(QStringLiteral("xl/drawings/") + drawing, QStringLiteral("application/vnd.openxmlformats-officedocument.drawing+xml"));
        // A set, because each extension may be declared only once, however many pictures have it.
        QSet<QString> extensions;
        for (int i = 0; i < book.mediaCount(); ++i)
            extensions.insert(book.media(i).extension);
        for (const QString& ext : extensions) {
            w.writeEmptyElement(QStringLiteral("Default"));
            w.writeAttribute(QStringLiteral("Extension"), ext);
            w.writeAttribute(QStringLiteral("ContentType"), imageContentType(ext));
        }
        w.writeEndElement();
        // This part is made last, as it lists the others, but it is put in front so that it
        // becomes the first entry of the list.
        parts.prepend({QStringLiteral("[Content_Types].xml"), p.finish()});
    }
    return true;
}

}  // namespace

// Builds all the parts before the target is touched, so a workbook that cannot be written leaves
// an existing file at `path` as it was.
bool save(const Workbook& book, const QString& path, QString& message) {
    message.clear();
    QList<std::pair<QString, QByteArray>> parts;
    try {
        // The writer reports a misuse by an exception, for instance a namespace used before it is
        // declared. It is turned into a message here, so callers have to look only at the result
        // and `message`.
        if (!writeParts(book, parts, message))
            return false;
    } catch (const std::exception& e) {
        message = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(e.what()));
        return false;
    }
    // Straight from memory into the archive: a write cut off leaves no unpacked parts anywhere.
    return archive::writeZipData(path, parts, message);
}

// ---- reading

namespace {

// Compares the local name only, so it does not matter which prefix a program chose for the
// namespace.
bool on(const QXmlStreamReader& r, const char* name) {
    return r.isStartElement() && r.name() == QLatin1String(name);
}

// An absent attribute and an empty one both come back as an empty view. The reader must still
// stand on the start element; once it has moved on, the attributes are gone.
QStringView attr(const QXmlStreamReader& r, const char* name) {
    return r.attributes().value(QLatin1String(name));
}

// The format spells a true value in two ways. Anything else counts as false, an absent attribute
// among them.
bool attrTrue(const QXmlStreamReader& r, const char* name) {
    const QStringView v = attr(r, name);
    return v == u"1" || v == u"true";
}

// Eight digits lose their alpha byte, "FFFF0000" becoming "FF0000", and six are taken as they are.
// A colour given by theme or index has no rgb attribute and comes back empty, which the model
// reads as automatic.
QString rgbOf(const QXmlStreamReader& r) {
    const QString v = attr(r, "rgb").toString();
    return v.size() == 8 ? v.mid(2).toUpper() : v.size() == 6 ? v.toUpper() : QString();
}

// "'Sheet 1'!$A$1:$B$2" or "Sheet1!A1" into the sheet's name and the area; false for anything else
// (a formula, a reference lost, a list of areas).
bool splitReference(const QString& ref, QString& sheetName, CellArea& area) {
    QString address;
    if (!splitSheetReference(ref, sheetName, address))
        return false;
    const auto parsed = parseArea(address);
    if (!parsed)
        return false;
    area = *parsed;
    return true;
}

// The package path a relationship's target names, from the folder of the part that holds it;
// empty for a target outside the package (one that climbs out with ".."), which is never read.
QString resolveTarget(const QString& base, const QString& target) {
    const QString path = target.startsWith(QLatin1Char('/')) ? QDir::cleanPath(target.mid(1))
                                                             : QDir::cleanPath(base + QLatin1Char('/') + target);
    if (path.isEmpty() || path == u".." || path.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(path))
        return {};
    return path;
}

// Relationship id → part path, from the rels file of the part at `partPath`.
QHash<QString, QString> readRelationships(const QString& root, const QString& partPath) {
    QHash<QString, QString> rels;
    const QFileInfo part(partPath);
    QFile f(root + QLatin1Char('/') + part.path() + QStringLiteral("/_rels/") + part.fileName() + QStringLiteral(".rels"));
    if (!f.open(QIODevice::ReadOnly))
        return rels;
    QXmlStreamReader r(&f);
    while (!r.atEnd()) {
        r.readNext();
        // An external target is an address outside the package and not a path, so it is not
        // entered.
        if (on(r, "Relationship") && attr(r, "TargetMode") != u"External")
            rels.insert(attr(r, "Id").toString(), resolveTarget(part.path(), attr(r, "Target").toString()));
    }
    return rels;
}

// Reads every start element of the part in document order, calling `visit` for each.
template <typename Visit>
bool readPart(const QString& path, Visit visit, QString& message) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    QXmlStreamReader r(&f);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement())
            visit(r);
    }
    if (r.hasError()) {
        message = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), r.errorString());
        return false;
    }
    return true;
}

// The position in the list is the index the cells refer to, so each "si" adds an entry even when
// it holds no text. A text in several runs of different looks is joined into one. Without the part
// the list stays empty.
QStringList readSharedStrings(const QString& path) {
    QStringList texts;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader r(&f);
    // Counts the open phonetic elements; the texts inside them are skipped while it is above 0.
    int phonetic = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (on(r, "si"))
            texts.append(QString());
        else if (on(r, "rPh"))
            ++phonetic;  // the reading shown above Japanese text is not part of the text
        else if (r.isEndElement() && r.name() == u"rPh")
            --phonetic;
        else if (on(r, "t") && phonetic == 0 && !texts.isEmpty())
            texts.last() += r.readElementText();
    }
    return texts;
}

struct ReadStyles {
    // From a cell format's index in the file to the style's index in the workbook. The two differ
    // because addStyle merges equal looks: if formats 0 and 3 of the file look alike, both lead to
    // one style.
    QList<int> xfToStyle;
};

// Reads the part in one pass and puts each cell format together when its "xf" is met. That works
// because the format places the fonts, fills and borders before cellXfs. An index beyond one of
// these lists gives a default CellStyle, so the field falls back to its default look.
ReadStyles readStyles(const QString& path, Workbook& book) {
    QHash<int, QString> formats;
    QList<CellStyle> fonts, fills, borders;  // only their own fields are set
    QList<CellStyle> xfs;
    // The section being read. Elements of the same name occur in several: an "xf" also stands in
    // cellStyleXfs and a "font" in dxfs. Other makes them pass by, as counting them in would shift
    // the indexes the cells use.
    enum class In { None, Fonts, Fills, Borders, CellXfs, Other } in = In::None;
    QString side;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        QXmlStreamReader r(&f);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement()) {
                const QStringView n = r.name();
                if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs" ||
                    n == u"dxfs")
                    in = In::None;
                continue;
            }
            if (!r.isStartElement())
                continue;
            const QStringView n = r.name();
            if (n == u"numFmt")
                formats.insert(attr(r, "numFmtId").toInt(), attr(r, "formatCode").toString());
            else if (n == u"fonts")
                in = In::Fonts;
            else if (n == u"fills")
                in = In::Fills;
            else if (n == u"borders")
                in = In::Borders;
            else if (n == u"cellXfs")
                in = In::CellXfs;
            else if (n == u"cellStyleXfs" || n == u"dxfs")
                in = In::Other;
            else if (in == In::Fonts) {
                // Each "font" opens an entry and its children fill the last one. For bold and
                // italic the bare element already means yes, and only a value such as "0" or
                // "false" switches it off; an underline is off only for "none".
                if (n == u"font")
                    fonts.append(CellStyle{});
                else if (fonts.isEmpty())
                    continue;
                else if (n == u"b")
                    fonts.last().bold = !attr(r, "val").startsWith(u'0') && attr(r, "val") != u"false";
                else if (n == u"i")
                    fonts.last().italic = !attr(r, "val").startsWith(u'0') && attr(r, "val") != u"false";
                else if (n == u"u")
                    fonts.last().underline = attr(r, "val") != u"none";
                else if (n == u"sz")
                    fonts.last().fontSize = attr(r, "val").toDouble();
                else if (n == u"name")
                    fonts.last().fontName = attr(r, "val").toString();
                else if (n == u"color")
                    fonts.last().fontColor = rgbOf(r);
            } else if (in == In::Fills) {
                if (n == u"fill")
                    fills.append(CellStyle{});
                else if (!fills.isEmpty() && n == u"fgColor")
                    fills.last().fillColor = rgbOf(r);
            } else if (in == In::Borders) {
                if (n == u"border") {
                    borders.append(CellStyle{});
                } else if (!borders.isEmpty() && (n == u"left" || n == u"right" || n == u"top" || n == u"bottom")) {
                    // A side without a style attribute has no line, which borderFromName gives for
                    // an empty name.
                    const BorderLine line = borderFromName(attr(r, "style"));
                    CellStyle& b = borders.last();
                    (n == u"left" ? b.left : n == u"right" ? b.right : n == u"top" ? b.top : b.bottom) = line;
                }
            } else if (in == In::CellXfs) {
                if (n == u"xf") {
                    CellStyle s;
                    const CellStyle font = fonts.value(attr(r, "fontId").toInt());
                    s.fontName = font.fontName;
                    s.fontSize = font.fontSize;
                    s.bold = font.bold;
                    s.italic = font.italic;
                    s.underline = font.underline;
                    s.fontColor = font.fontColor;
                    s.fillColor = fills.value(attr(r, "fillId").toInt()).fillColor;
                    const CellStyle border = borders.value(attr(r, "borderId").toInt());
                    s.left = border.left;
                    s.right = border.right;
                    s.top = border.top;
                    s.bottom = border.bottom;
                    const int formatId = attr(r, "numFmtId").toInt();
                    // The file's own definition comes first, since a file may define a number that
                    // is also in the built-in table.
                    s.numberFormat = formats.contains(formatId) ? formats.value(formatId) : builtinFormatCode(formatId);
                    xfs.append(s);
                } else if (n == u"alignment" && !xfs.isEmpty()) {
                    // The alignment is a child of its "xf", so it belongs to the format added
                    // last. A format without one keeps the defaults of CellStyle.
                    CellStyle& s = xfs.last();
                    s.hAlign = enumFromName(attr(r, "horizontal"), kHAlignNames, HAlign::General);
                    s.vAlign = enumFromName(attr(r, "vertical"), kVAlignNames, VAlign::Bottom);
                    s.wrap = attrTrue(r, "wrapText");
                    s.shrinkToFit = attrTrue(r, "shrinkToFit");
                    s.vertical = attr(r, "textRotation") == u"255";
                }
            }
        }
    }
    ReadStyles read;
    // Done after the pass because an alignment may still change a format after it is appended, and
    // addStyle has to see the final look to find an equal one.
    for (const CellStyle& s : xfs)
        read.xfToStyle.append(book.addStyle(s));
    return read;
}

// The whole number the text gives when it lies within first .. last; nothing for anything else.
std::optional<int> numberWithin(QStringView text, int first, int last) {
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < first || v > last)
        return std::nullopt;
    return int(v);
}

// Why a workbook is refused as damaged: the file's name, the sheet's and what is wrong there.
QString damaged(const QString& bookName, const QString& sheetName, const QString& what) {
    return QStringLiteral("%1: ファイルが壊れています（シート「%2」の%3）").arg(bookName, sheetName, what);
}

// Reads a sheet part into the sheet. A row or a cell beyond the sheet's limits (no program writes
// one, and counting on past them would run past int's range) makes the file damaged: `message`
// names `bookName`, the sheet and the row.
bool readSheet(const QString& path, const QString& bookName, Sheet& sheet, const QStringList& strings,
               const ReadStyles& styles, QString& drawingRel, QString& message) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    QXmlStreamReader r(&f);
    // The reading position. Row 0 means that no row has been met; nextColumn is where a cell
    // without an address belongs.
    int row = 0, nextColumn = 1;
    // A cell without the attribute uses format 0 of the file, which may have become any style
    // here, so it goes through the map too. An index the map does not hold gives style 0.
    auto styleOf = [&](QStringView s) { return s.isEmpty() ? styles.xfToStyle.value(0) : styles.xfToStyle.value(s.toInt()); };
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QStringView n = r.name();
        if (n == u"sheetFormatPr") {
            if (!attr(r, "defaultColWidth").isEmpty())
                sheet.defaultColumnWidth = attr(r, "defaultColWidth").toDouble();
            if (!attr(r, "defaultRowHeight").isEmpty())
                sheet.defaultRowHeight = attr(r, "defaultRowHeight").toDouble();
        } else if (n == u"pageSetUpPr") {
            sheet.pageSetup.fitToPage = attrTrue(r, "fitToPage");
        } else if (n == u"col") {
            const int first = attr(r, "min").toInt(), last = std::min(attr(r, "max").toInt(), kMaxColumns);
            const bool custom = attrTrue(r, "customWidth");
            const double width = attr(r, "width").toDouble();
            // A run reaching the last column is the format's way of saying "all the rest".
            for (int c = first; c >= 1 && c <= last && c <= first + 1024; ++c) {
                if (custom)
                    sheet.columnWidths.insert(c, width);
                if (attrTrue(r, "hidden"))
                    sheet.hiddenColumns.insert(c);
            }
        } else if (n == u"row") {
            // A row without its number follows the one before.
            const QStringView given = attr(r, "r");
            // A given number must lie within the sheet. Without one the row is the previous one
            // plus 1, so the first is row 1, and after the last possible row there is none left.
            const std::optional<int> at = !given.isEmpty() ? numberWithin(given, 1, kMaxRows)
                                          : row < kMaxRows ? std::optional<int>(row + 1)
                                                           : std::nullopt;
            if (!at) {
                message = damaged(bookName, sheet.name(),
                                  given.isEmpty() ? QStringLiteral("行 %1 の次の行がシートの範囲の外です").arg(row)
                                                  : QStringLiteral("行番号 %1 がシートの範囲の外です").arg(given));
                return false;
            }
            row = *at;
            nextColumn = 1;
            // A height without this flag was only computed by the program that saved the file; it
            // is not kept, and the row follows the default height.
            if (attrTrue(r, "customHeight"))
                sheet.rowHeights.insert(row, attr(r, "ht").toDouble());
            if (attrTrue(r, "hidden"))
                sheet.hiddenRows.insert(row);
        } else if (n == u"c") {
            // Only the column is taken from the address; the row is the one of the enclosing
            // element. An address that cannot be parsed is treated like a missing one, and the
            // cell follows its neighbour.
            int column = nextColumn;
            if (!attr(r, "r").isEmpty())
                if (const auto a = parseArea(attr(r, "r")))
                    column = a->col1;
            if (row == 0 || column > kMaxColumns) {
                message = damaged(bookName, sheet.name(),
                                  row == 0 ? QStringLiteral("行の外にセルがあります")
                                           : QStringLiteral("行 %1 の列 %2 がシートの範囲の外です").arg(row).arg(column));
                return false;
            }
            nextColumn = column + 1;
            // Copied, as is the style below, because the loop that reads the value moves the
            // reader past the cell's attributes.
            const QString type = attr(r, "t").toString();
            const int style = styleOf(attr(r, "s"));
            if (style != 0)
                sheet.setStyle(row, column, style);
            // The value comes from <v> or an inline string's <t>; a formula (<f>) keeps only its last value.
            QString raw;
            bool hasValue = false;
            // Reads up to the end of this cell. Pieces of an inline text are joined, and the text
            // inside a formula is passed over.
            while (!(r.isEndElement() && r.name() == u"c") && !r.atEnd()) {
                r.readNext();
                if (on(r, "v") || (on(r, "t") && type == u"inlineStr")) {
                    raw += r.readElementText();
                    hasValue = true;
                }
            }
            // The cell may still have its style from above, so a bordered but empty cell keeps its
            // look.
            if (!hasValue)
                continue;
            if (type == u"s") {
                // An index beyond the shared strings gives an empty text.
                sheet.setText(row, column, strings.value(raw.toInt()));
            } else if (type == u"str" || type == u"inlineStr") {
                sheet.setText(row, column, raw);
            } else if (type == u"e") {
                continue;  // an error value is dropped
            } else {
                // Also takes the types without a branch of their own: a logical value is stored as
                // 1 or 0 and becomes that number. Text that is no finite number leaves the cell
                // without a value.
                bool ok = false;
                const double v = raw.toDouble(&ok);
                if (ok && std::isfinite(v))
                    sheet.setNumber(row, column, v);
            }
        } else if (n == u"mergeCell") {
            // Overlapping areas are accepted here as they stand; writeParts looks for them when
            // the workbook is saved.
            if (const auto a = parseArea(attr(r, "ref")))
                sheet.merges.append(*a);
        } else if (n == u"printOptions") {
            sheet.pageSetup.centerHorizontally = attrTrue(r, "horizontalCentered");
            sheet.pageSetup.centerVertically = attrTrue(r, "verticalCentered");
        } else if (n == u"pageMargins") {
            PageSetup& p = sheet.pageSetup;
            // The element replaces all six margins at once, and one it does not give becomes 0.
            // The defaults of PageSetup stay only when the whole element is missing.
            p.leftMargin = attr(r, "left").toDouble();
            p.rightMargin = attr(r, "right").toDouble();
            p.topMargin = attr(r, "top").toDouble();
            p.bottomMargin = attr(r, "bottom").toDouble();
            p.headerMargin = attr(r, "header").toDouble();
            p.footerMargin = attr(r, "footer").toDouble();
        } else if (n == u"pageSetup") {
            PageSetup& p = sheet.pageSetup;
            // Here, in contrast, an attribute that is absent leaves the model's default in place,
            // as a scale of 0 would be of no use.
            if (!attr(r, "paperSize").isEmpty())
                p.paperSize = attr(r, "paperSize").toInt();
            if (!attr(r, "scale").isEmpty())
                p.scale = attr(r, "scale").toInt();
            if (!attr(r, "fitToWidth").isEmpty())
                p.fitWidth = attr(r, "fitToWidth").toInt();
            if (!attr(r, "fitToHeight").isEmpty())
                p.fitHeight = attr(r, "fitToHeight").toInt();
            p.orientation = attr(r, "orientation") == u"landscape" ? PageSetup::Orientation::Landscape
                                                                    : PageSetup::Orientation::Portrait;
        } else if (n == u"drawing") {
            // Only the relationship id is known at this point; load turns it into a path through
            // the sheet's relationship file and then calls readDrawing.
            drawingRel = r.attributes().value(kRelNs, QStringLiteral("id")).toString();
        } else if (n == u"rowBreaks") {
            sheet.rowBreaks.clear();
            // The breaks are read in a loop of their own, so that the "brk" elements of column
            // breaks are not mistaken for rows. Each one must be skipped to its end, or
            // readNextStartElement would meet that end tag and stop after the first break.
            while (r.readNextStartElement()) {
                if (r.name() == u"brk")
                    sheet.rowBreaks.append(attr(r, "id").toInt());
                r.skipCurrentElement();
            }
        }
    }
    if (r.hasError()) {
        message = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), r.errorString());
        return false;
    }
    // Sheet::rowBreaks promises ascending order, which a file need not keep.
    std::sort(sheet.rowBreaks.begin(), sheet.rowBreaks.end());
    return true;
}

// Reads the shapes of a drawing part into the sheet; pictures' bytes join the workbook's media.
// Anchors other than two-cell ones, groups, charts and controls are dropped. A shape anchored
// beyond the sheet's last row or column makes the file damaged, as readSheet says.
bool readDrawing(const QString& root, const QString& drawingPart, const QString& bookName, Sheet& sheet,
                 Workbook& book, QString& message) {
    // A drawing that cannot be opened costs the sheet its shapes but does not stop the loading.
    QFile f(root + QLatin1Char('/') + drawingPart);
    if (!f.open(QIODevice::ReadOnly))
        return true;
    const QHash<QString, QString> rels = readRelationships(root, drawingPart);
    QXmlStreamReader r(&f);
    // Holds a value only between the start and the end of a two-cell anchor; elements outside one
    // are ignored because it is empty.
    std::optional<Shape> shape;
    // Set once a shape, line or picture is seen in the anchor. A chart, or a group whose members
    // are skipped, leaves it false and the anchor is dropped at its end.
    bool known = false;
    int groupDepth = 0;
    // Needed because one name means different things by place: "solidFill" colours the shape, its
    // line or its text depending on the element around it. It must be kept in step by hand
    // wherever readElementText consumes an end tag.
    QStringList stack;  // local names of the open elements inside the anchor
    // The text gathered so far, with a line break after each paragraph.
    QString paragraphs;
    // The text's look comes from its first run, else from the properties of an empty paragraph;
    // its alignment from the first paragraph.
    enum class Look { None, Paragraph, Run } look = Look::None;
    bool takingLook = false;  // inside the properties the look is read from
    bool eastAsianFont = false;
    bool aligned = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement()) {
            const QStringView n = r.name();
            if (!stack.isEmpty())
                stack.removeLast();
            if (n == u"rPr" || n == u"defRPr" || n == u"endParaRPr")
                takingLook = false;
            if (n == u"grpSp")
                --groupDepth;
            else if (n == u"twoCellAnchor" && shape) {
                if (known) {
                    shape->text = paragraphs;
                    sheet.shapes.append(*shape);
                }
                shape.reset();
            } else if (n == u"p" && shape && stack.contains(QStringLiteral("txBody"))) {
                // Each paragraph adds its line break and the end of the body removes the last one:
                // the paragraphs "a" and "b" give "a", break, "b". This is the reverse of the
                // split in writeShapeText, and empty lines in between survive.
                paragraphs += QLatin1Char('\n');
            } else if (n == u"txBody" && paragraphs.endsWith(QLatin1Char('\n'))) {
                paragraphs.chop(1);
            }
            continue;
        }
        if (!r.isStartElement())
            continue;
        const QString n = r.name().toString();
        // Taken before the element itself is pushed, so it is the enclosing one.
        const QString parent = stack.isEmpty() ? QString() : stack.constLast();
        stack.append(n);
        if (n == u"twoCellAnchor") {
            shape = Shape{};
            known = false;
            paragraphs.clear();
            look = Look::None;
            takingLook = eastAsianFont = aligned = false;
            // Starts the path afresh at the anchor, whatever stood around it.
            stack = {n};
            continue;
        }
        if (!shape)
            continue;
        if (n == u"grpSp") {
            ++groupDepth;
            continue;
        }
        if (groupDepth > 0)
            continue;
        if ((parent == u"from" || parent == u"to") && (n == u"col" || n == u"row" || n == u"colOff" || n == u"rowOff")) {
            const bool from = parent == u"from";
            const QString text = r.readElementText();
            // readElementText has already read the end tag, so the branch that normally pops the
            // stack will not see it.
            stack.removeLast();
            ShapeAnchor& a = shape->anchor;
            if (n == u"col" || n == u"row") {
                // Counted from 0 here, from 1 in the model.
                const bool isRow = n == u"row";
                // The highest position counted from 0 is one less than the limit, 16383 for
                // columns. Checking before the 1 is added also keeps the sum within int.
                const std::optional<int> at = numberWithin(text, 0, (isRow ? kMaxRows : kMaxColumns) - 1);
                if (!at) {
                    message = damaged(bookName, sheet.name(),
                                      QStringLiteral("図形の位置（%1 %2）がシートの範囲の外です")
                                          .arg(isRow ? QStringLiteral("行") : QStringLiteral("列"), text));
                    return false;
                }
                (isRow ? (from ? a.fromRow : a.toRow) : (from ? a.fromCol : a.toCol)) = *at + 1;
            } else if (n == u"colOff")
                (from ? a.fromColOffset : a.toColOffset) = text.toLongLong() / kEmuPerPoint;
            else
                (from ? a.fromRowOffset : a.toRowOffset) = text.toLongLong() / kEmuPerPoint;
        } else if (n == u"sp" || n == u"cxnSp" || n == u"pic") {
            known = true;
            // A first guess for "sp", which the txBox flag or the geometry may refine further
            // down.
            shape->kind = n == u"pic" ? Shape::Kind::Picture : n == u"cxnSp" ? Shape::Kind::Line : Shape::Kind::Rectangle;
            if (n == u"pic")
                shape->lineVisible = false;  // a picture has no frame unless it says so
        } else if (n == u"cNvPr") {
            shape->name = attr(r, "name").toString();
            shape->hidden = attrTrue(r, "hidden");
        } else if (n == u"cNvSpPr" && attrTrue(r, "txBox")) {
            // This comes before the geometry in the file. The branch for prstGeom leaves text
            // boxes alone, or their "rect" and "ellipse" outlines would decide the kind.
            shape->kind = Shape::Kind::TextBox;
        } else if (n == u"prstGeom" && shape->kind != Shape::Kind::Picture && shape->kind != Shape::Kind::TextBox) {
            // Outlines the model does not know, such as rounded rectangles, stay plain rectangles.
            const QStringView prst = attr(r, "prst");
            if (prst == u"ellipse")
                shape->kind = Shape::Kind::Ellipse;
            else if (prst == u"line" || prst.startsWith(u"straightConnector"))
                shape->kind = Shape::Kind::Line;
        } else if (n == u"blip") {
            // The id leads through the drawing's relationships to the picture's file. If either is
            // missing, the shape stays without a picture and its media index is still -1.
            const QString target = rels.value(r.attributes().value(kRelNs, QStringLiteral("embed")).toString());
            QFile image(root + QLatin1Char('/') + target);
            if (!target.isEmpty() && image.open(QIODevice::ReadOnly))
                shape->media = book.addMedia({image.readAll(), QFileInfo(target).suffix().toLower()});
        } else if (parent == u"spPr" && n == u"noFill") {
            // Only a fill directly under spPr is the shape's own; the line and the text have
            // elements of the same name at other depths.
            shape->fillVisible = false;
        } else if (parent == u"spPr" && n == u"solidFill") {
            shape->fillVisible = true;
        } else if (n == u"srgbClr" && stack.size() >= 3 && stack[stack.size() - 2] == u"solidFill") {
            // The element around the fill decides whose colour it is. With spPr, ln, solidFill and
            // srgbClr open, the owner is "ln" and the line gets the colour. Text colours count
            // only while the look is being taken.
            const QString owner = stack[stack.size() - 3];
            if (owner == u"spPr")
                shape->fillColor = attr(r, "val").toString().toUpper();
            else if (owner == u"ln")
                shape->lineColor = attr(r, "val").toString().toUpper();
            else if (takingLook)
                shape->fontColor = attr(r, "val").toString().toUpper();
        } else if (n == u"bodyPr" && parent == u"txBody") {
            const QStringView anchor = attr(r, "anchor");
            shape->textVAlign = anchor == u"ctr" ? VAlign::Center : anchor == u"b" ? VAlign::Bottom : VAlign::Top;
        } else if (n == u"pPr" && parent == u"p" && !aligned) {
            aligned = true;
            shape->textHAlign = shapeHAlignOf(attr(r, "algn"));
        } else if ((n == u"rPr" && parent == u"r" && look != Look::Run) ||
                   ((n == u"endParaRPr" || n == u"defRPr") && look == Look::None)) {
            // The first run takes over from properties of a paragraph read earlier, and later runs
            // are ignored. Font and colour are cleared first, so that nothing remains of the
            // earlier look where the run says nothing.
            look = n == u"rPr" ? Look::Run : Look::Paragraph;
            takingLook = true;
            eastAsianFont = false;
            shape->fontName.clear();
            shape->fontColor.clear();
            const QStringView size = attr(r, "sz");
            shape->fontSize = size.isEmpty() ? 0 : size.toInt() / 100.0;
            shape->bold = attrTrue(r, "b");
            shape->italic = attrTrue(r, "i");
        } else if (takingLook && (n == u"latin" || n == u"ea")) {
            // The East Asian face names the font of a Japanese text; theme faces ("+mn-ea") are
            // left to the default font.
            const QString face = attr(r, "typeface").toString();
            // The East Asian face replaces the Latin one in whichever order they come, while a
            // Latin face is taken only as long as no East Asian one has been seen.
            if (!face.isEmpty() && !face.startsWith(QLatin1Char('+')) && (n == u"ea" || !eastAsianFont)) {
                shape->fontName = face;
                eastAsianFont = n == u"ea";
            }
        } else if (n == u"br" && parent == u"p") {
            // A break within a paragraph becomes an ordinary line end, so on saving the two halves
            // are written as separate paragraphs.
            paragraphs += QLatin1Char('\n');
        } else if (n == u"ln" && parent == u"spPr") {
            // A line element shows the outline unless a "noFill" follows inside it. For a picture,
            // which starts without a frame, this is what brings the frame in.
            shape->lineVisible = true;
            if (!attr(r, "w").isEmpty())
                shape->lineWidth = attr(r, "w").toLongLong() / kEmuPerPoint;
        } else if (n == u"noFill" && parent == u"ln") {
            shape->lineVisible = false;
        } else if (n == u"t" && stack.contains(QStringLiteral("txBody"))) {
            paragraphs += r.readElementText();
            stack.removeLast();
        }
    }
    return true;
}

}  // namespace

// Unpacks the package, finds its parts by their relationships and fills a new Workbook. Any
// failure on the way gives an empty result, so the caller does not see a half-filled workbook.
std::optional<Workbook> load(const QString& path, QString& message, const archive::Limits& limits) {
    message.clear();
    // Removed with its contents when the function returns. The workbook does not depend on it,
    // since picture bytes are read into memory.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        message = folder.errorString();
        return std::nullopt;
    }
    if (!archive::extractAll(path, folder.path(), message, limits))
        return std::nullopt;
    const QString root = folder.path();
    const QString bookName = QFileInfo(path).fileName();

    // The usual place, kept when the package's relationships name no workbook part.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    for (const QString& target : readRelationships(root, QString()).values())
        if (target.endsWith(QLatin1String("workbook.xml")))
            workbookPart = target;
    const QHash<QString, QString> rels = readRelationships(root, workbookPart);
    const QString xlFolder = QFileInfo(workbookPart).path();

    struct SheetEntry {
        QString name, part;
    };
    QList<SheetEntry> sheets;
    struct NameEntry {
        QString name, ref;
        // The position of the sheet the name is limited to, -1 when the attribute is absent.
        int localSheet;
    };
    QList<NameEntry> names;
    const bool ok = readPart(
        root + QLatin1Char('/') + workbookPart,
        [&](QXmlStreamReader& r) {
            if (r.name() == u"sheet") {
                // Sheets are collected in the order of the workbook part, which is the order of
                // the tabs. The part's path comes from the relationship id, as file names need not
                // follow that order.
                sheets.append({attr(r, "name").toString(), rels.value(r.attributes().value(kRelNs, QStringLiteral("id")).toString())});
            } else if (r.name() == u"definedName") {
                const QStringView local = attr(r, "localSheetId");
                const int localSheet = local.isEmpty() ? -1 : local.toInt();
                // The name has to be fetched before readElementText, which moves the reader to the
                // end tag, where there are no attributes.
                const QString name = attr(r, "name").toString();
                names.append({name, r.readElementText(), localSheet});
            }
        },
        message);
    if (!ok)
        return std::nullopt;
    if (sheets.isEmpty()) {
        message = QStringLiteral("%1: シートがありません").arg(bookName);
        return std::nullopt;
    }

    Workbook book;
    QString stringsPart, stylesPart;
    for (const QString& target : rels.values()) {
        if (target.endsWith(QLatin1String("sharedStrings.xml")))
            stringsPart = target;
        else if (target.endsWith(QLatin1String("styles.xml")))
            stylesPart = target;
    }
    // Both parts fall back to their usual names beside the workbook part when no relationship
    // leads to them.
    if (stringsPart.isEmpty())
        stringsPart = xlFolder + QStringLiteral("/sharedStrings.xml");
    if (stylesPart.isEmpty())
        stylesPart = xlFolder + QStringLiteral("/styles.xml");
    // Strings and styles come before the sheets, whose cells refer to both by index.
    const QStringList strings = readSharedStrings(root + QLatin1Char('/') + stringsPart);
    const ReadStyles styles = readStyles(root + QLatin1Char('/') + stylesPart, book);

    for (int i = 0; i < sheets.size(); ++i) {
        try {
            // A new Workbook already has one sheet, so the first entry renames it and the others
            // are added behind it. This also frees the name "Sheet1" for a later sheet of the
            // file. A name the workbook refuses throws, and that ends the loading.
            if (i == 0)
                book.renameSheet(0, sheets[i].name);
            else
                book.addSheet(sheets[i].name);
        } catch (const std::exception&) {
            message = QStringLiteral("%1: シート名が正しくありません: %2").arg(bookName, sheets[i].name);
            return std::nullopt;
        }
        QString drawingRel;
        if (!readSheet(root + QLatin1Char('/') + sheets[i].part, bookName, book.sheet(i), strings, styles, drawingRel,
                       message))
            return std::nullopt;
        if (!drawingRel.isEmpty()) {
            // The id is valid only within the sheet's own relationship file, as each part numbers
            // its relationships for itself.
            const QString drawing = readRelationships(root, sheets[i].part).value(drawingRel);
            if (!drawing.isEmpty())
                if (!readDrawing(root, drawing, bookName, book.sheet(i), book, message))
                    return std::nullopt;
        }
    }

    // Runs after all the sheets have been made, because a name may point to a sheet that comes
    // later.
    for (const NameEntry& n : names) {
        QString sheetName;
        CellArea area;
        if (!splitReference(n.ref, sheetName, area))
            continue;  // formulas, lost references and lists of areas are not kept
        const int target = book.sheetIndex(sheetName);
        if (target < 0)
            continue;
        // From here on the sheet is known by its id, which stays the same when sheets are moved or
        // renamed.
        area.sheetId = book.sheet(target).id();
        const bool local = n.localSheet >= 0 && n.localSheet < book.sheetCount();
        // The area goes to the sheet the name is scoped to, without a sheet id, as
        // Sheet::printArea does not use one. A print area without a valid scope is dropped, since
        // no sheet could be given it.
        if (n.name.compare(kPrintArea, Qt::CaseInsensitive) == 0) {
            if (local) {
                CellArea printArea = area;
                printArea.sheetId = -1;
                book.sheet(n.localSheet).printArea = printArea;
            }
            continue;
        }
        // Other reserved names, such as that of the print titles, have a meaning to the program
        // that the model does not hold, so they are not kept as ordinary names.
        if (n.name.startsWith(QLatin1String("_xlnm."), Qt::CaseInsensitive))
            continue;
        // Turns the file's sheet position into the model's sheet id; a name without a valid
        // position becomes visible in the whole workbook.
        book.addName(n.name, area, local ? book.sheet(n.localSheet).id() : -1);
    }
    return book;
}

}  // namespace pel::xlsx
