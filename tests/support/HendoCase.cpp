/*
 * Builds a case whose two areas adopt transaction cases of different dates, and reads back what
 * saving a rate period leaves in it. The constructor makes the areas through addDatedArea before
 * it stores a rate row, because that row refers to area A by its F_CODE. A test then changes
 * periods with saveHendoPeriod and looks at the outcome through stored and jitenritsu, which query
 * the database anew at each call.
 */
#include "support/HendoCase.h"

#include "core/records/case/clsTOMHendo.h"
#include "core/timeadjust/HendoPeriodRows.h"

#include <gtest/gtest.h>

namespace pel::test {

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

HendoCase::HendoCase(const QString& path) : folder(path) {
    folder.addTitle(s("令和"), 6, 7, 1);
    a = addDatedArea(folder, 1, s("東"), 1, QStringLiteral("20230301"));
    b = addDatedArea(folder, 2, s("西"), 2, QStringLiteral("20240101"));
    const struct {
        qint32 code;
        const char* number;
        qint32 chiiki;
        const char* youto;
    } areas[] = {{a, "1", 1, "普通住宅地"}, {b, "2", 3, "高度商業地"}};
    for (const auto& area : areas)
        folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = ?, F_CHIIKI_KBN = ?, "
                                               "F_YOUTO_NAME = ? WHERE F_CODE = ?"),
                                {QString::fromLatin1(area.number), area.chiiki, s(area.youto), area.code});
    clsTOMHendo row;
    row.Clear();
    row.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), a);
    row.setCOLDATA(QStringLiteral("F_NENDO"), QStringLiteral("2023"));
    row.setCOLDATA(QStringLiteral("F_FROM"), QStringLiteral("20230701"));
    row.setCOLDATA(QStringLiteral("F_TO"), QStringLiteral("20240701"));
    row.setCOLDATA(QStringLiteral("F_HENDO_KOUJI"), 1.5);
    row.setCOLDATA(QStringLiteral("F_HENDO_NINTEI"), 2.3);
    row.setCOLDATA(QStringLiteral("F_MEMO_NINTEI"), s("上昇傾向"));
    row.setCOLDATA(QStringLiteral("F_JITENSHUSEI_PRINT04"), 1);
    row.setCOLDATA(QStringLiteral("F_SAIYO"), 1);
    EXPECT_TRUE(row.InsertRec(folder.osmira()));
}

// The comparable and the similar area get the same symbol and numbers, which ties one to the
// other; change them together. The year is counted from 2018, so "20230301" is stored as 令和 5, 3,
// 1. Dates before 1 May 2019 do not fit, as the era had not begun.
qint32 HendoCase::addDatedArea(CaseFolder& folder, qint32 fugou, const QString& number1, qint32 number3,
                               const QString& caseDate) {
    const qint32 code = folder.addArea(fugou);
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_FIRSTROW_KBN = 0 WHERE F_CODE = ?"), {code});
    const qint32 comparable = folder.addComparable(CaseFolder::kToriJirei, number1, 0, number3, QString());
    folder.hikaku().execute(QStringLiteral("UPDATE T_TORIJIREI SET F_JIREI_JITEN_ERA = ?, F_JIREI_JITEN_YY = ?, "
                                           "F_JIREI_JITEN_MM = ?, F_JIREI_JITEN_DD = ? WHERE F_CODE = ?"),
                            {s("令和"), caseDate.left(4).toInt() - 2018, caseDate.mid(4, 2).toInt(),
                             caseDate.mid(6, 2).toInt(), comparable});
    folder.addSimilarArea(code, fugou, CaseFolder::kToriJirei, number1, 0, number3, QString());
    return code;
}

// A row with NULL in one of the four columns drops out, since || then gives NULL and GROUP_CONCAT
// skips it. The area is not part of the text, so periods of both areas stand side by side.
QString HendoCase::stored() {
    return folder.osmira()
        .scalar(QStringLiteral("SELECT GROUP_CONCAT(F_FROM || ':' || F_HENDO_KOUJI || '/' || F_HENDO_NINTEI || '/' "
                               "|| F_SAIYO, ' ') FROM (SELECT * FROM T_HENDO ORDER BY F_FROM)"))
        .toString();
}

QVariant HendoCase::jitenritsu(qint32 area) {
    return folder.osmira().scalar(QStringLiteral("SELECT F_TJ01_JITENRITSU FROM T_RUIJI WHERE F_JYOKYO_CODE = ?"),
                                  {area});
}

// The year is cut from the start date: "20230301" goes under F_NENDO "2023". F_TO and
// F_HENDO_KOUJI stay as Clear leaves them.
bool saveHendoPeriod(Database& db, qint32 area, const QString& from, double nintei, const QStringList& starts) {
    clsTOMHendo row;
    row.Clear();
    row.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area);
    row.setCOLDATA(QStringLiteral("F_NENDO"), from.left(4));
    row.setCOLDATA(QStringLiteral("F_FROM"), from);
    row.setCOLDATA(QStringLiteral("F_HENDO_NINTEI"), nintei);
    return SaveHendoPeriod(db, row, starts);
}

}  // namespace pel::test
