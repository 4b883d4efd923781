/*
 * Moves the title row with key 1 between the case database and a plain TitleValues, and answers
 * questions about sketch map files and picture scale. Saving starts from the stored row, lays the
 * carried columns over it, writes the record back and then has the time adjustment recomputed. The
 * file and scale helpers keep no state; they look at names and at the disk but change nothing
 * there.
 */
#include "core/shell/TitlePage.h"

#include "core/common/MduFileOperation.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMTitle.h"

#include <QFileInfo>

#include <algorithm>

namespace pel {

namespace {

constexpr int kTenpuCount = 10;

// Counts from 0 while the columns count from 1 in two digits: i = 0 gives F_TENPU01, i = 9 gives
// F_TENPU10.
QString tenpuColumn(int i) {
    return QStringLiteral("F_TENPU%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

QString text(const ClsTOMTitle& title, const char* column) {
    return CStr(title.COLDATA(QLatin1String(column)));
}

// A new title's date parts are texts ("05") until the row is written.
qint32 number(const ClsTOMTitle& title, const char* column) {
    return qint32(NzVal(title.COLDATA(QLatin1String(column))));
}

TitleValues valuesOf(const ClsTOMTitle& title) {
    TitleValues v;
    v.jitenEra = text(title, "F_JITEN_ERA");
    v.jitenYear = number(title, "F_JITEN_YEAR");
    v.jitenMonth = number(title, "F_JITEN_MONTH");
    v.jitenDay = number(title, "F_JITEN_DAY");
    v.jimushoName = text(title, "F_JIMUSHO_NAME");
    v.rosenName = text(title, "F_ROSEN_NAME");
    v.koujiKasho = text(title, "F_KOUJI_KASHO");
    v.ryakuzuName = text(title, "F_RYAKUZU_NAME");
    v.koujiBango = text(title, "F_KOUJI_BANGO");
    v.address = text(title, "F_ADDRESS");
    v.sakusei = text(title, "F_SAKUSEI");
    for (int i = 0; i < kTenpuCount; ++i)
        v.tenpu << CStr(title.COLDATA(tenpuColumn(i)));
    return v;
}

// Sets every carried column, also those still at their defaults, so a TitleValues should come from
// LoadTitle first: a fresh one would blank the stored texts and zero the date. A tenpu list
// shorter than ten is filled up with empty texts, since value(i) gives one past the end.
void writeValues(const TitleValues& v, ClsTOMTitle& title) {
    title.setCOLDATA(QStringLiteral("F_JITEN_ERA"), v.jitenEra);
    title.setCOLDATA(QStringLiteral("F_JITEN_YEAR"), v.jitenYear);
    title.setCOLDATA(QStringLiteral("F_JITEN_MONTH"), v.jitenMonth);
    title.setCOLDATA(QStringLiteral("F_JITEN_DAY"), v.jitenDay);
    title.setCOLDATA(QStringLiteral("F_JIMUSHO_NAME"), v.jimushoName);
    title.setCOLDATA(QStringLiteral("F_ROSEN_NAME"), v.rosenName);
    title.setCOLDATA(QStringLiteral("F_KOUJI_KASHO"), v.koujiKasho);
    title.setCOLDATA(QStringLiteral("F_RYAKUZU_NAME"), v.ryakuzuName);
    title.setCOLDATA(QStringLiteral("F_KOUJI_BANGO"), v.koujiBango);
    title.setCOLDATA(QStringLiteral("F_ADDRESS"), v.address);
    title.setCOLDATA(QStringLiteral("F_SAKUSEI"), v.sakusei);
    for (int i = 0; i < kTenpuCount; ++i)
        title.setCOLDATA(tenpuColumn(i), v.tenpu.value(i));
}

}  // namespace

TitleValues TitlePage::LoadTitle(Database& obDB) {
    ClsTOMTitle title;
    title.setCOLDATA(QStringLiteral("F_CODE"), 1);
    if (!title.ReadPrimary(obDB))
        title.Clear();
    return valuesOf(title);
}

void TitlePage::SaveTitle(Database& obDB, const TitleValues& values, const QString& szPath) {
    ClsTOMTitle title;
    RecordsetPtr rs = obDB.openDynaset(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(title.TableName()), {1});
    if (rs->eof()) {
        rs->addNew();
        title.Clear();
    } else {
        rs->edit();
        // Must come before writeValues: ObjToRs writes the record back, and the columns that
        // TitleValues does not carry have their stored values only from here.
        title.RsToObj(*rs);
    }
    title.setCOLDATA(QStringLiteral("F_CODE"), 1);
    writeValues(values, title);
    title.ObjToRs(*rs);
    rs->update();
    // Gets the folder and not the values, so the new valuation date has to be in the row by now.
    ReCalcJitenShusei(szPath);
}

bool TitlePage::isBareFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString TitlePage::sketchPath(const QString& szPath, const QString& name) {
    return isBareFileName(name) ? AddBackslash(szPath) + name : QString();
}

bool TitlePage::isSameFile(const QString& path1, const QString& path2) {
    if (path1.isEmpty() || path2.isEmpty())
        return false;
    // canonicalFilePath is empty for a file that does not exist, so two missing files never count
    // as the same, even under one spelling.
    const QString canonical = QFileInfo(path1).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(path2).canonicalFilePath();
}

QString TitlePage::convertedSketchPath(const QString& szFile) {
    return StripExtension(szFile) + QStringLiteral(".jpg");
}

QStringList TitlePage::sketchFilesInTheWay(const QString& szCopy, const QString& szFile, const QString& szCurrent) {
    QStringList targets{szCopy};
    if (GetFileExt(szCopy).toUpper() == QLatin1String("PNG"))
        targets << convertedSketchPath(szCopy);
    QStringList inTheWay;
    for (const QString& target : targets) {
        // For a copy to "map.png" both "map.png" and "map.jpg" are tested, the extension in any
        // letter case. An empty szCurrent matches nothing, so without a current sketch map only
        // the picture itself is exempt.
        if (FileExists(target) && !isSameFile(target, szFile) && !isSameFile(target, szCurrent))
            inTheWay << target;
    }
    return inTheWay;
}

double TitlePage::GetBairitu(qint32 SourcePicWidth, qint32 SourcePicHeight, qint32 TransPicWidth,
                             qint32 TransPicHeight) {
    if (TransPicWidth == 0)
        return 0;
    if (SourcePicWidth <= TransPicWidth && SourcePicHeight <= TransPicHeight)
        return 1;
    if (TransPicHeight == 0)
        return 0;
    // The tighter side decides: 800 x 600 into 400 x 400 gives ratios 2 and 1.5, so the scale is
    // 0.5 and the picture is drawn 400 x 300. Both divisors are known to be non-zero here.
    return 1.0 / std::max(double(SourcePicWidth) / TransPicWidth, double(SourcePicHeight) / TransPicHeight);
}

}  // namespace pel
