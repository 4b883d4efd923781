/*
 * Holds the numbers and the valuation date of one comparable while they are edited, checks them
 * and puts them back into the record. The constructor splits the record into fields, check returns
 * the first refusal it meets, and store writes the fields without checking them again, so check
 * belongs before it. Both use storedNumber1 and, for kinds 1 and 2, storedJiten, so duplicates are
 * sought in the form that is stored.
 */
#include "core/areas/HikakuNumberEntry.h"

#include "core/areas/KijuntiNO_GET.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduTBL.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"

namespace pel {

namespace {

bool isPoint(qint32 kind) {
    return kind == 1 || kind == 2;
}

QString tableOfKind(qint32 kind) {
    switch (kind) {
    case 1:
        return ClsTKouji().TableName();
    case 2:
        return ClsTKijun().TableName();
    case 3:
        return ClsTToriJirei().TableName();
    case 4:
        return ClsTShueki().TableName();
    default:
        return QString();
    }
}

// Pads to at least two digits: 5 becomes "05", while a longer number is not shortened.
QString twoDigits(qint32 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

HikakuNumberEntry::HikakuNumberEntry(const ComparableRecord& obRec, qint32 eHikakuKbn, const QString& szFugou)
    : m_kind(eHikakuKbn) {
    number1 = obRec.COLDATA(QStringLiteral("F_NUMBER1")).toString();
    number2 = CLng(obRec.COLDATA(QStringLiteral("F_NUMBER2")));
    number3 = CLng(obRec.COLDATA(QStringLiteral("F_NUMBER3")));
    m_ownJiten = obRec.COLDATA(QStringLiteral("F_JITEN")).toString();
    // Has to follow the reading of F_NUMBER1, because for kind 3 the symbol replaces number1.
    setFugou(szFugou);

    EraDate date;
    date.SeirekiYMD = m_ownJiten;
    SeirekiToWareki(date);
    era = date.EraName;
    // The era date is read as two digits each for year, month and day: "050701" gives 5, 7 and 1.
    year = qint32(Val(date.WarekiYMD.left(2)));
    month = qint32(Val(date.WarekiYMD.mid(2, 2)));
    if (month != 0) {
        day = qint32(Val(date.WarekiYMD.mid(4, 2)));
    } else {
        // A date without a month starts from a default: 1 January for kind 1, 1 July for kind 2.
        // Other kinds keep month 0.
        month = m_kind == 1 ? 1 : m_kind == 2 ? 7 : 0;
        day = 1;
    }
}

void HikakuNumberEntry::setFugou(const QString& szFugou) {
    m_fugou = szFugou;
    if (m_kind == 3)
        number1 = szFugou;
}

QString HikakuNumberEntry::storedNumber1() const {
    // Works on a copy, so the number as typed stays in number1 while kind 2 gets its stored form.
    QString number = number1;
    return m_kind == 2 ? KijuntiNO_GET(number, number2) : number;
}

QString HikakuNumberEntry::storedJiten() const {
    if (!isPoint(m_kind) || era.isEmpty())
        return QString();
    EraDate date;
    date.EraName = era;
    date.WarekiYMD = twoDigits(year) + twoDigits(month) + twoDigits(day);
    WarekiToSeireki(date);
    return date.SeirekiYMD;
}

QString HikakuNumberEntry::number2Refusal(qint32 code) {
    for (const ListEntry& entry : mstListEntries(kMstTochiYouto))
        if (entry.code == code)
            return QString();
    return QStringLiteral("登録されてない土地用途区分が選択されました。入力し直してください。");
}

// Tests run in a fixed order and stop at the first refusal, whose field tells where to correct.
// The date parts are checked before the duplicate search, which converts them through storedJiten.
std::optional<HikakuNumberEntry::Refusal> HikakuNumberEntry::check(Database& obHikaku, qint32 lnOwnCode,
                                                                   bool bCheckJyufuku) const {
    if (number1.isEmpty())
        return Refusal{QStringLiteral("番号1が未入力です。"), Field::Number1};
    if (isPoint(m_kind))
        if (const QString refusal = number2Refusal(number2); !refusal.isEmpty())
            return Refusal{refusal, Field::Number2};
    if (m_kind != 3 && number3 == 0)
        return Refusal{QStringLiteral("番号3が未入力です。"), Field::Number3};
    if (isPoint(m_kind)) {
        if (era.isEmpty())
            return Refusal{QStringLiteral("価格時点の元号が未入力です。"), Field::Era};
        if (year == 0)
            return Refusal{QStringLiteral("価格時点の年が未入力です。"), Field::Year};
        if (month == 0)
            return Refusal{QStringLiteral("価格時点の月が未入力です。"), Field::Month};
        if (day == 0)
            return Refusal{QStringLiteral("価格時点の日が未入力です。"), Field::Day};
        if (const QString refusal = DayOfMonthRefusal(QStringLiteral("価格時点"), era, year, month, day);
            !refusal.isEmpty())
            return Refusal{refusal, Field::Day};
    }
    const QString table = tableOfKind(m_kind);
    if (bCheckJyufuku && !table.isEmpty()) {
        // The record's own F_CODE is excluded, so saving it again under the same number is no
        // duplicate. Only the table name is put into the text, since SQL cannot bind it; the
        // values are bound. Kinds 1 and 2 compare the edited date, other kinds the date the record
        // came with.
        const RecordsetPtr rs = obHikaku.openSnapshot(
            QStringLiteral("SELECT F_CODE FROM %1 WHERE F_NUMBER1 = ? AND F_NUMBER2 = ? AND F_NUMBER3 = ? AND "
                           "IFNULL(F_JITEN, '') = ? AND F_CODE <> ?")
                .arg(table),
            {storedNumber1(), number2, number3, isPoint(m_kind) ? storedJiten() : m_ownJiten, lnOwnCode});
        if (!rs->eof())
            return Refusal{QStringLiteral("既に同じ番号で登録されています。"), Field::None};
    }
    return std::nullopt;
}

// For kinds 1 and 2 the date is written twice, converted in F_JITEN and as era, year, month and
// day. Kinds 3 and 4 get an empty F_JITEN and their separate date columns are not touched.
void HikakuNumberEntry::store(ComparableRecord& obRec) const {
    obRec.setCOLDATA(QStringLiteral("F_NUMBER1"), storedNumber1());
    obRec.setCOLDATA(QStringLiteral("F_NUMBER2"), number2);
    obRec.setCOLDATA(QStringLiteral("F_NUMBER3"), number3);
    if (isPoint(m_kind)) {
        obRec.setCOLDATA(QStringLiteral("F_JITEN"), storedJiten());
        obRec.setCOLDATA(QStringLiteral("F_JIREI_JITEN_ERA"), era);
        obRec.setCOLDATA(QStringLiteral("F_JIREI_JITEN_YY"), twoDigits(year));
        obRec.setCOLDATA(QStringLiteral("F_JIREI_JITEN_MM"), twoDigits(month));
        obRec.setCOLDATA(QStringLiteral("F_JIREI_JITEN_DD"), twoDigits(day));
    } else if (m_kind == 3 || m_kind == 4) {
        obRec.setCOLDATA(QStringLiteral("F_JITEN"), QString());
    }
}

QStringList CaseNumber1List(Database& obHikaku, qint32 eHikakuKbn) {
    QStringList numbers;
    // Other kinds return before the query, so tableOfKind is asked only for kinds it has a table
    // for.
    if (eHikakuKbn != 3 && eHikakuKbn != 4)
        return numbers;
    RecordsetPtr rs = obHikaku.openSnapshot(
        QStringLiteral("SELECT DISTINCT F_NUMBER1 FROM %1 WHERE IFNULL(F_NUMBER1, '') <> '' ORDER BY F_NUMBER1")
            .arg(tableOfKind(eHikakuKbn)));
    for (; !rs->eof(); rs->moveNext())
        numbers << rs->value(0).toString();
    return numbers;
}

}  // namespace pel
