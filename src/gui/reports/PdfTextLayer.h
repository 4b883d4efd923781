#pragma once

#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringList>

class QGlyphRun;

namespace pel {

// The glyphs drawn into a PDF, font by font, in the order they were drawn, and the text each was
// drawn for.
class DrawnText {
public:
    // Notes the glyphs of `run` as drawn, in order; texts[i] is the text glyph i stands for (empty
    // when it stands for none of its own, as the further glyphs of a character drawn with several).
    void add(const QGlyphRun& run, const QStringList& texts);

    // One font file's glyphs, in the order they were first drawn, and the texts each was drawn for
    // with the times it was.
    struct Glyphs {
        QRawFont raw;
        QList<quint32> order;
        QHash<quint32, QHash<QString, int>> texts;
        // The text the glyph stands for: the one it was drawn for most often (empty when none).
        QString text(quint32 glyph) const;
    };
    // Keyed by the font's PostScript name.
    const QHash<QString, Glyphs>& glyphs() const { return m_glyphs; }

private:
    QHash<QString, Glyphs> m_glyphs;
    QHash<QString, QString> m_postscriptNames;  // by family, style, weight and slant
};

// Makes the text layer of a PDF written by QPdfWriter hold the characters drawn.
//
// The PDF engine maps each glyph of a font back to the lowest code point the font draws with that
// glyph. A CJK font draws 土 (U+571F) and the Kangxi radical ⼟ (U+2F1F) with one glyph, "・" and
// "‧" likewise, a space and a tab too: the PDF then says ⼟ where 土 was printed, and a search for
// 土地 fails. And a glyph that shaping put in place of a character's own (a digit beside a Latin
// letter takes another glyph in the CJK fonts) maps to no character at all: "A1" reads "A".
//
// Each entry the engine wrote names a character of the font, and so the glyph the code stands for:
// it is set to the text that glyph was drawn for. The engine numbers a font's glyphs in the order
// they were first drawn (code 0 the missing glyph); where that numbering agrees with every entry
// written, the codes left without an entry get the texts of their glyphs too. Two like characters
// side by side are two glyphs of one text each; a ligature is one glyph of all its characters.
//
// True when the file was read and, where a map needed it, rewritten; false with the reason in
// `message` when it could not be. A file whose layout is not the engine's is left as it is.
bool mendPdfTextLayer(const QString& path, const DrawnText& drawn, QString& message);

}  // namespace pel
