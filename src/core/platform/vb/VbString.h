#pragma once

#include <QString>

namespace pel {

// VB's Trim: removes the ASCII spaces at both ends, and nothing else (tabs and full-width spaces
// stay), as stored texts written by the older program expect.
QString Trim(const QString& text);
// VB's RTrim: removes the ASCII spaces at the end only.
QString RTrim(const QString& text);

// The first character of the text as the user sees it, whole: a character beyond the basic plane
// (𠮷, 𡈽: two UTF-16 units) with both its halves, a letter with the voicing marks and variation
// selectors that follow it (ｶﾞ, a kanji in its registered variant form). VB's Left(text, 1) counts
// UTF-16 units and would cut 𠮷 in half, a text no file, page or screen can hold. "" for "".
QString firstCharacter(const QString& text);

}  // namespace pel
