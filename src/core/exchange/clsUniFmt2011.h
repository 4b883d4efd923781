#pragma once

#include "core/exchange/UniFmtBase.h"
#include "core/exchange/mdlUniFmt2011.h"

namespace pel {

// The unified exchange format, second generation (versions "H18", "H22" and "H23KO"): the JIREI
// case files are comma-separated (FileReadExJIREI, FileWrite_JireiH23, File2SpreadJIREI,
// Spread2File_Jirei), every other file kind "|"-separated (FileReadEx, FileWrite, File2Spread,
// Spread2File). The basis is 1 or 3 基準地, 2 or 4 標準地; several file names carry its letter
// ("c", "k", "l"), so each InitClass builds the object's file-name table for its basis first.
//
// Reading compares quotes and separators exactly. Every line sets FormatVer: "H18", or for a
// standard-land (basis 2) file the version its field count tells (SecondGenerationLineVersion).
//
// Writing: a blank text or an empty code is written as "".
//
// The grid shows every layout column on white, those with a code list in pale blue, and
// File2Spread leaves an "Integer" column of SignMode 2 holding 0 empty.
class clsUniFmt2011 : public UniFmtBase {
public:
    clsUniFmt2011() = default;

    QString FORMAT_VER_H18() const { return QStringLiteral("H18"); }
    QString FORMAT_VER_H22() const { return QStringLiteral("H22"); }
    QString FORMAT_VER_H23KO() const { return QStringLiteral("H23KO"); }

    // Builds the file-name table for the basis (even when the call then fails), and the layout
    // of the file name (compared exactly) for basis 1 to 4; TextFileName keeps the name as given.
    bool InitClass(qint32 nKouki, const QString& szFullPath, qint32 nStartColNo = 3) override;
    // The file names the last InitClass built.
    const UniFmt2011FileNames& fileNames() const { return m_fileNames; }

    qint16 FileReadEx(bool bSkipFlg = false) override;
    qint16 FileReadExJIREI(bool bSkipFlg = false);
    qint16 FileWrite(bool bNomalEnd) override;
    qint16 FileWrite_JireiH23(bool bNomalEnd);

    bool File2Spread(ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread = true) override;
    bool File2SpreadJIREI(ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread = true);
    bool Spread2File(ClaSpread& obSpd, const QString& szFullPath) override;
    bool Spread2File_Jirei(ClaSpread& obSpd, const QString& szFullPath);

    // The forest-land files xRINCHI11, 12, 13, 20, 2A-2E, 31, 32, 3A-3C and 4.
    void EraseRin() override;

protected:
    bool paintsColumns() const override { return true; }

private:
    qint16 readLine(QChar separator);

    UniFmt2011FileNames m_fileNames;
};

}  // namespace pel
