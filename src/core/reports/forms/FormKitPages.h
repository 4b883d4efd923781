#pragma once

#include "core/reports/MduPrint.h"
#include "core/reports/TemplateBuilder.h"

#include <QList>
#include <QString>

namespace pel {

class ClsTOMJyokyo;
class Database;
class TableRecord;
class WorksheetRecord;

namespace formkit {

// A field of a drawn form (7-2, 8-1) and where its text comes from: the worksheet's column
// `source` (the field's own name when empty) through the numeric format, or the stored value as
// it is when the format is empty. A field marked onlyNonZero is left as the form has it while its
// value is 0.
struct CrfField {
    QString field;
    QString format;
    QString source;
    bool onlyNonZero = false;
    QString column() const { return source.isEmpty() ? field : source; }
};

// The fields of the numbered block n: "%1" in names and sources replaced by n.
QList<CrfField> numbered(const QList<CrfField>& stems, int n);
// The text a field shows for the worksheet.
QString fieldText(const TableRecord& rec, const CrfField& f);
// Sets the fields in order, passing over the onlyNonZero ones whose value is 0.
void setFields(const CrfFormPtr& obCrForm, const TableRecord& rec, const QList<CrfField>& fields);
// Reads the area's worksheet (its F_JYOKYO_CODE the area's F_CODE) from the case database; False
// when there is none, the database is missing or the read fails: the area then has no page.
bool readWorksheet(WorksheetRecord& obSheet, const ClsTOMJyokyo& obTFmt, Database* obDB);
// The area symbol field "F_CHIIKI" of both forms: "標-" and the standard-land symbol as stored.
QString areaSymbol(const ClsTOMJyokyo& obTFmt);

}  // namespace formkit

// Form 7-2 (収益価格算出表(直接)): two pages of the direct income worksheet T_SHUEKICHOKU.
namespace form72 {
inline QString page1Stem() { return QStringLiteral("Rpt_07-01_ShuekiChoku1_09"); }
inline QString page2Stem() { return QStringLiteral("Rpt_07-01_ShuekiChoku2_09"); }
// Page 1 by block, in the order they are set.
const QList<formkit::CrfField>& building();
const QList<formkit::CrfField>& siteBeforeFrontage();
const QList<formkit::CrfField>& siteAfterFrontage();
// A rental case: stems with "%1" for the case's digit (1 to 3); its F_CHIIKI<n> is set apart.
const QList<formkit::CrfField>& rentalCase();
const QList<formkit::CrfField>& standardFloor();
// A floor row: stems with "%1" for the row's digit (1 to 7).
const QList<formkit::CrfField>& floorRow();
const QList<formkit::CrfField>& totals();
const QList<formkit::CrfField>& page2();
constexpr int kRentalCases = 3;
constexpr int kFloorRows = 7;
constexpr int kStandardFloorMarks = 7;
// Adds the two form files of 7-2 to the program's templates.
void addTemplates(TemplateSet& set);
}  // namespace form72

// Form 8-1 (積算価格算出表): the page of the cost worksheet T_SEKISAN.
namespace form81 {
inline QString stem() { return QStringLiteral("Rpt_08-01_Sekisan_09"); }
// A building-land case: stems with "%1" for the case's digit (1 to 3).
const QList<formkit::CrfField>& buildingLandCase();
const QList<formkit::CrfField>& wholeEstate();
const QList<formkit::CrfField>& prospectiveLand();
const QList<formkit::CrfField>& always();
constexpr int kBuildingLandCases = 3;
// Adds the form file of 8-1 to the program's templates.
void addTemplates(TemplateSet& set);
}  // namespace form81

}  // namespace pel
