#pragma once

#include "core/exchange/UniFmtBase.h"

namespace pel {

// The unified exchange format, first generation (versions "H11", "H16" and "H18"): every file
// kind is comma-separated; the basis is 1 基準地 or 2 標準地.
//
// Reading finds quotes and separators ignoring character width, so a full-width "＂" goes as a
// quote. A standard-land line of an older version of its file kind (recognised by its field
// count) has its fields moved to the current columns, reports its version in FormatVer and sets
// OldFormat (FirstGenerationLineVersion); every standard-land line sets FormatVer, a
// benchmark-land line leaves it alone.
//
// Writing: a blank text or an empty code is an empty field.
class clsUniFmt : public UniFmtBase {
public:
    clsUniFmt() = default;

    QString FORMAT_VER_H18() const { return QStringLiteral("H18"); }
    QString FORMAT_VER_H16() const { return QStringLiteral("H16"); }
    QString FORMAT_VER_H11() const { return QStringLiteral("H11"); }

    // The layout of the file name (compared in upper case) for basis 1 or 2; TextFileName keeps
    // the name in upper case.
    bool InitClass(qint32 nKouki, const QString& szFullPath, qint32 nStartColNo = 3) override;
    qint16 FileReadEx(bool bSkipFlg = false) override;
    qint16 FileWrite(bool bNomalEnd) override;
    bool File2Spread(ClaSpread& obSpd, const QString& szFullPath, bool bDefSpread = true) override;
    bool Spread2File(ClaSpread& obSpd, const QString& szFullPath) override;
    // The forest-land files RINCH111, RINCH112, RINCHI12, RINCHI20, RINCHI2A-2E, RINCHI31,
    // RINCHI32, RINCHI3A-3C and RINCHI4.
    void EraseRin() override;
};

}  // namespace pel
