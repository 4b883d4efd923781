#pragma once

#include <QString>

namespace pel {

// VB's Trim: removes the ASCII spaces at both ends, and nothing else (tabs and full-width spaces
// stay), as stored texts written by the older program expect.
QString Trim(const QString& text);
// VB's RTrim: removes the ASCII spaces at the end only.
QString RTrim(const QString& text);

}  // namespace pel
