/*
 * Trims by moving indexes inwards over ASCII spaces and cutting once at the end; the first
 * character is found from Unicode grapheme boundaries instead of a count of UTF-16 units.
 */
#include "core/platform/vb/VbString.h"

#include <QTextBoundaryFinder>

namespace pel {

QString Trim(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    // For a text of spaces alone first has already reached last, so this loop does not run.
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString RTrim(const QString& text) {
    qsizetype last = text.size();
    while (last > 0 && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.left(last);
}

QString firstCharacter(const QString& text) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = graphemes.toNextBoundary();
    return end > 0 ? text.left(end) : QString();
}

}  // namespace pel
