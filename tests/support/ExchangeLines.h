#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace pel {
class UniFmtBase;
}

namespace pel::test {

// One comma-separated line of an exchange case file in the object's layout: the values given by
// long name in their columns, every other column empty; texts in double quotes, numbers bare.
QString exchangeLine(const UniFmtBase& layout, const QHash<QString, QString>& values);

// Writes the lines in CP932, each ended by CR LF (making the missing folders). Answers the path.
QString writeExchangeFile(const QString& path, const QStringList& lines);

}  // namespace pel::test
