/*
 * Prepares and recognises the files the comparables import reads. A data kind leads to a file name
 * and an exchange format, and CaseFileFits compares the first line of a file with the layout
 * MakeCaseFileRecord builds. PrepareImportCopy keeps a single chosen file in the Temp folder, and
 * Import.ini remembers the last source of each kind.
 */
#include "core/imports/ImportFiles.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/exchange/clsUniFmt.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/platform/text/LineReader.h"
#include "core/records/ClsTextFile.h"

#include <QDir>
#include <QFileInfo>

namespace pel {

qint32 CountFileFields(const QString& szPath) {
    LineReader reader;
    QString line;
    if (!reader.open(szPath) || !reader.readLine(line))
        return 0;
    return qint32(splitTextLine(line, QLatin1Char(','), true).size());
}

QString CaseFileName(qint32 eHikakuKbn) {
    return eHikakuKbn == 4 ? QStringLiteral("JIREI31.TXT") : QStringLiteral("JIREI10.TXT");
}

CaseFileKind CaseFileKindFor(qint32 eHikakuKbn, bool bHeisei23) {
    if (eHikakuKbn == 4)
        return CaseFileKind::Shueki;
    return bHeisei23 ? CaseFileKind::ToriJirei2011 : CaseFileKind::ToriJirei;
}

// Only ToriJirei2011 has a class of its own; the other two kinds share clsUniFmt and differ by the
// file name passed to InitClass.
std::unique_ptr<UniFmtBase> MakeCaseFileRecord(CaseFileKind eKind, const QString& szPath) {
    std::unique_ptr<UniFmtBase> record;
    if (eKind == CaseFileKind::ToriJirei2011)
        record = std::make_unique<clsUniFmt2011>();
    else
        record = std::make_unique<clsUniFmt>();
    record->InitClass(2, szPath, 3);
    return record;
}

bool CaseFileFits(CaseFileKind eKind, const QString& szPath) {
    return CountFileFields(szPath) == MakeCaseFileRecord(eKind, szPath)->DataCnt();
}

QString ImportTempFolder() {
    return AppContext::current().tempFolder() + QStringLiteral("Temp");
}

QString PrepareImportCopy(const QString& szChosen) {
    const QString temp = ImportTempFolder();
    if (!FolderExists(temp) && !MakeFolder(temp))
        return {};
    // Canonical paths let a file in Temp be recognised however its path was written. This has to
    // be worked out before the deletion below, which would otherwise remove the chosen file
    // itself.
    const QString chosen = QFileInfo(szChosen).canonicalFilePath();
    const bool inTemp = QFileInfo(chosen).absolutePath() == QFileInfo(temp).canonicalFilePath();
    for (const QFileInfo& file : QDir(temp).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!(inTemp && file.canonicalFilePath() == chosen))
            KillFile(file.absoluteFilePath());
    }
    if (inTemp)
        return szChosen;
    const QString copy = temp + QLatin1Char('/') + GetFileName(szChosen);
    return SafeFileCopy(szChosen, copy) ? copy : QString();
}

namespace {

QString importIniKey(qint32 eHikakuKbn) {
    switch (eHikakuKbn) {
    case 2: return QStringLiteral("KijunPath");
    case 3: return QStringLiteral("JireiPath");
    case 4: return QStringLiteral("ShuekiPath");
    // Kind 1 and any number not listed share this key.
    default: return QStringLiteral("KoujiPath");
    }
}

QString importIni() {
    return AppContext::current().writablePath(QStringLiteral("Import.ini"));
}

}  // namespace

QString ReadImportIni(qint32 eHikakuKbn) {
    // Section and key must stay the same as in WriteImportIni, or the stored source is no longer
    // found.
    return ReadIniPath(QStringLiteral("取得元"), importIniKey(eHikakuKbn), importIni());
}

void WriteImportIni(qint32 eHikakuKbn, const QString& szSource) {
    WriteIniPath(QStringLiteral("取得元"), importIniKey(eHikakuKbn), importIni(), szSource);
}

}  // namespace pel
