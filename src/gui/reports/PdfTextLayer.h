#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace pel {

// The characters drawn into a PDF, font by font, as its pages were painted.
class DrawnText {
public:
    void add(const QFont& font, QStringView text);

    struct Face {
        QFont font;
        QSet<char32_t> characters;
    };
    QList<Face> faces() const { return m_faces.values(); }

private:
    QHash<QString, Face> m_faces;  // keyed by family, weight and slant
};

// Makes the text layer of a PDF written by QPdfWriter hold the characters drawn.
//
// The PDF engine maps each glyph of a font back to the lowest code point the font draws with that
// glyph. A CJK font draws 土 (U+571F) and the Kangxi radical ⼟ (U+2F1F) with one glyph, "・" and
// "‧" likewise, a space and a tab too: the PDF then says ⼟ where 土 was printed, and a search for
// 土地 fails. Each such entry of the PDF's character maps is set to the character that was drawn
// with that glyph, when exactly one was.
//
// True when the file was read and, where a map needed it, rewritten; false with the reason in
// `message` when it could not be. A file whose layout is not the engine's is left as it is.
bool mendPdfTextLayer(const QString& path, const DrawnText& drawn, QString& message);

}  // namespace pel
