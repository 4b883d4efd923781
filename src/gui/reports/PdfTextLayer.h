#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <QTextOption>

#include <memory>

class QPaintDevice;

namespace pel {

// The characters drawn into a PDF, font by font, as its pages were painted, and the glyphs that
// shaping chose for them.
class DrawnText {
public:
    // Records a text drawn with QPainter::drawText(QRectF of `width` by `height`, text, option) in
    // `font` on `device`.
    void add(const QFont& font, QStringView text, const QTextOption& option, double width, double height,
             const QPaintDevice* device);

    struct Face {
        QFont font;
        QSet<char32_t> characters;
    };
    QList<Face> faces() const { return m_faces.values(); }

    // One font file's glyphs, in the order they were first drawn, and the text each was drawn for:
    // one text, or several when the glyph stood for different texts.
    struct Glyphs {
        QRawFont raw;
        QList<quint32> order;
        QHash<quint32, QSet<QString>> texts;
    };
    // Keyed by the font's PostScript name.
    const QHash<QString, Glyphs>& glyphs() const { return m_glyphs; }

private:
    struct Shaped;
    const Shaped& shape(const QFont& font, const QString& text, const QTextOption& option, double width,
                        double height, const QPaintDevice* device);
    QHash<QString, Face> m_faces;  // keyed by family, weight and slant
    QHash<QString, Glyphs> m_glyphs;
    QHash<QString, std::shared_ptr<const Shaped>> m_shaped;  // by font, width, wrapping and text
    QHash<QString, QString> m_postscriptNames;               // by family, style and weight
};

// Makes the text layer of a PDF written by QPdfWriter hold the characters drawn.
//
// The PDF engine maps each glyph of a font back to the lowest code point the font draws with that
// glyph. A CJK font draws 土 (U+571F) and the Kangxi radical ⼟ (U+2F1F) with one glyph, "・" and
// "‧" likewise, a space and a tab too: the PDF then says ⼟ where 土 was printed, and a search for
// 土地 fails. And a glyph that shaping put in place of a character's own (a digit beside a Latin
// letter takes another glyph in the CJK fonts) maps to no character at all: "A1" reads "A".
//
// The engine numbers a font's glyphs in the order they were first drawn, so the glyphs recorded
// while painting tell which glyph each code of the PDF stands for. Where that numbering agrees with
// every entry the engine wrote, each code gets the text drawn with its glyph, when exactly one text
// was. Where it does not (the engine leaves out what the clip hides), a code left without an entry
// takes the text of the glyph at the same distance from the entries on both sides of it, and the
// entries written are mended by character: each is set to the character drawn with its glyph,
// when exactly one was.
//
// True when the file was read and, where a map needed it, rewritten; false with the reason in
// `message` when it could not be. A file whose layout is not the engine's is left as it is.
bool mendPdfTextLayer(const QString& path, const DrawnText& drawn, QString& message);

}  // namespace pel
