#pragma once

#include <QString>
#include <QStringList>

namespace pel::test {

// Writes a public land-price file in CP932: the header line, a caption line, then the lines,
// each ended by CR LF (making the missing folders). Answers the path.
QString writeLandPriceFile(const QString& path, const QString& header, const QStringList& lines = {});

}  // namespace pel::test
