#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace pel {

// The fields of one line of an exchange file, split at the separator ("," or "|").
//
// A field may stand in double quotes; inside them the separator is text, and a double quote that
// is neither followed by the separator nor the line's last character is a literal quote. The
// enclosing quotes go. A double quote outside quotes opens them, wherever it stands, so the
// separators after it up to the next quote stay in that field. ” “ and ， never separate and
// never quote: they come back as they were. An empty line has no field at all.
//
// widthBlind: the first generation removes quotes with a comparison that ignores character
// width, so a full-width "＂" goes too (it never opens or closes quotes); the second generation
// compares exactly.
QStringList SplitUniFmtLine(const QString& line, QChar separator, bool widthBlind);

}  // namespace pel
