/*
 * Reads and writes second-generation records in two forms, comma-separated for the JIREI methods
 * and "|"-separated for the others. Both readers go through readLine and differ only in the
 * separator, and the grid methods pass the matching reader or writer as a callback. InitClass must
 * run first, since the name table it builds is used again for line versions and area-name columns.
 */
#include "core/exchange/clsUniFmt2011.h"

namespace pel {

bool clsUniFmt2011::InitClass(qint32 nKouki, const QString& szFullPath, qint32 nStartColNo) {
    setOldFormat(false);
    BuildFileNames(nKouki, m_fileNames);
    if (szFullPath.isEmpty())
        return false;
    const QString name = GetFileName(szFullPath);
    return buildChosenLayout(ChooseLayoutBuilder(UniFmtGeneration::Second, nKouki, name), nKouki, name, nStartColNo);
}

qint16 clsUniFmt2011::readLine(QChar separator) {
    ExchangeFields fields;
    const qint16 read = readFields(separator, false, fields);
    if (read != 0)
        return read;
    setOldFormat(false);
    // Set first as the default for bases 1, 3 and 4; only basis 2 looks at the field count, so a
    // basis 4 line stays "H18" although it is standard land too.
    setFormatVer(QStringLiteral("H18"));
    if (basis() == 2)
        setFormatVer(SecondGenerationLineVersion(TextFileName(), qint32(fields.size()), m_fileNames));
    return storeFields(fields);
}

qint16 clsUniFmt2011::FileReadEx(bool) {
    return readLine(QLatin1Char('|'));
}

qint16 clsUniFmt2011::FileReadExJIREI(bool) {
    return readLine(QLatin1Char(','));
}

qint16 clsUniFmt2011::FileWrite(bool bNomalEnd) {
    return writeRecord(QLatin1Char('|'), true, false, bNomalEnd);
}

qint16 clsUniFmt2011::FileWrite_JireiH23(bool bNomalEnd) {
    return writeRecord(QLatin1Char(','), true, false, bNomalEnd);
}

bool clsUniFmt2011::File2Spread(ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread) {
    return loadGrid(
        obSpd, szFullPath, bDefSpread, [this] { return FileReadEx(false); }, true);
}

bool clsUniFmt2011::File2SpreadJIREI(ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread) {
    return loadGrid(
        obSpd, szFullPath, bDefSpread, [this] { return FileReadExJIREI(false); }, false);
}

bool clsUniFmt2011::Spread2File(ClaSpread& obSpd, const QString& szFullPath) {
    return saveGrid(obSpd, szFullPath, [this] { return FileWrite(true); });
}

bool clsUniFmt2011::Spread2File_Jirei(ClaSpread& obSpd, const QString& szFullPath) {
    return saveGrid(obSpd, szFullPath, [this] { return FileWrite_JireiH23(true); });
}

void clsUniFmt2011::EraseRin() {
    // The basis, file name and name table must come from the same InitClass call, or the name may
    // not be recognised as a forest-land file and no columns are listed.
    eraseRin(AreaNameColumns(UniFmtGeneration::Second, TextFileName(), basis(), m_fileNames));
}

}  // namespace pel
