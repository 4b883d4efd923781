/*
 * Reads and writes comma-separated exchange files through the base class's record and grid
 * helpers; InitClass has to run first, because the basis and upper-case file name it sets decide
 * how each standard-land line is versioned.
 */
#include "core/exchange/clsUniFmt.h"

namespace pel {

bool clsUniFmt::InitClass(qint32 nKouki, const QString& szFullPath, qint32 nStartColNo) {
    setOldFormat(false);
    if (szFullPath.isEmpty())
        return false;
    const QString name = GetFileName(szFullPath).toUpper();
    return buildChosenLayout(ChooseLayoutBuilder(UniFmtGeneration::First, nKouki, name), nKouki, name, nStartColNo);
}

qint16 clsUniFmt::FileReadEx(bool) {
    ExchangeFields fields;
    const qint16 read = readFields(QLatin1Char(','), true, fields);
    if (read != 0)
        return read;
    // A failed read has already returned, so this method then leaves the flag and version of the
    // line before as they were.
    setOldFormat(false);
    if (basis() != 2)
        return storeFields(fields);
    const LineVersion version = FirstGenerationLineVersion(TextFileName(), qint32(fields.size()));
    if (version.formatVer)
        setFormatVer(QString::fromLatin1(version.formatVer));
    setOldFormat(version.oldFormat);
    // A run {3, 5, 4} puts fields 3 to 5 into columns 4 to 6; with no runs, field k goes into
    // column k.
    return storeFields(fields, version.runs);
}

qint16 clsUniFmt::FileWrite(bool bNomalEnd) {
    return writeRecord(QLatin1Char(','), false, true, bNomalEnd);
}

bool clsUniFmt::File2Spread(ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread) {
    return loadGrid(
        obSpd, szFullPath, bDefSpread, [this] { return FileReadEx(false); }, false);
}

bool clsUniFmt::Spread2File(ClaSpread& obSpd, const QString& szFullPath) {
    return saveGrid(obSpd, szFullPath, [this] { return FileWrite(true); });
}

void clsUniFmt::EraseRin() {
    eraseRin(AreaNameColumns(UniFmtGeneration::First, TextFileName(), basis(), {}));
}

}  // namespace pel
