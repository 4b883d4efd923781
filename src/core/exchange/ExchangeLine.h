#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace pel {

// A line of an exchange file split into its fields exactly as splitTextLine splits it, in one
// pass without its stand-in texts where none of them could matter (no "@" in the line, a
// separator other than the stand-ins' characters); any other line goes through splitTextLine.
QStringList splitExchangeLine(const QString& line, QChar separator, bool widthBlind);

}  // namespace pel
