#include "core/differential/KakusaZanchiBun.h"

#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/StoredRow.h"
#include "core/records/TableRecord.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/worksheets/ClsTOMZanchi.h"

#include <QHash>
#include <optional>
#include <vector>

namespace pel {

namespace {

const QString kKakuchi = QStringLiteral("画地条件");

const std::vector<const char*> kMainConditions{"街路条件", "交通・接近条件", "環境条件"};
const std::vector<const char*> kLastConditions{"行政的条件", "その他条件"};

const ZanchiBunFactors& factorsOf(const QString& writer) {
    static const std::vector<ZanchiBunFactors> writers{
        {"Jyutaku",
         kMainConditions,
         {"地積", "間口狭小", "奥行逓減", "奥行短小", "奥行長大", "不整形地", "三角地", "方位", "高低", "角地",
          "準角地", "二方路", "三方路", "袋地", "無道路地", "崖地等", "私道減価", "高圧線下地"},
         false,
         kLastConditions,
         true,
         "地積"},
        {"Bessou",
         kMainConditions,
         {"傾斜の程度", "地積", "形状", "接面道路との関係"},
         false,
         kLastConditions,
         true,
         "地積"},
        {"Shogyo",
         kMainConditions,
         {"間口狭小", "奥行逓減", "奥行短小", "奥行長大", "不整形地", "三角地", "地積過大", "面大増価", "地積過小",
          "高低", "角地", "二方路", "三方路", "四方路", "袋地", "無道路地", "崖地等", "その他"},
         false,
         kLastConditions,
         true,
         "地積過小"},
        {"ShogyoKogai",
         kMainConditions,
         {"間口狭小", "奥行逓減", "奥行短小", "奥行長大", "不整形地", "三角地", "地積", "高低", "角地", "二方路",
          "三方路", "四方路"},
         false,
         kLastConditions,
         true,
         "地積"},
        {"Kogyo", kMainConditions, {"地積", "形状", "接面道路との関係-方路"}, false, kLastConditions, true, "地積"},
        {"Takumi",
         {},
         {"道路の位置・規模・系統等", "画地の形状・間口・奥行等", "高圧線下地-総面積に対し"},
         false,
         kLastConditions,
         true,
         nullptr},
        {"TakumiSho",
         {"街路条件", "環境条件"},
         {"地積", "間口狭小", "奥行逓減", "奥行短小", "奥行長大", "不整形地", "三角地", "角地", "準角地", "二方路",
          "三方路", "袋地", "崖地等", "私道減価", "高圧線下地"},
         false,
         {"宅地造成条件", "行政的条件", "その他条件"},
         true,
         "地積"},
        {"Rinchi",
         {"交通・接近条件", "自然的条件", "宅地化条件", "行政的条件", "その他条件"},
         {},
         false,
         {},
         false,
         nullptr},
        {"Den",
         {"交通・接近条件", "自然的条件"},
         {"地積", "形状", "障害物による障害度"},
         true,
         kLastConditions,
         true,
         "地積",
         100},
        {"Hatake",
         {"交通・接近条件", "自然的条件"},
         {"地積", "傾斜の角度", "形状不整及び障害物による障害の程度"},
         true,
         kLastConditions,
         true,
         "地積",
         100},
    };
    for (const ZanchiBunFactors& w : writers)
        if (writer == QLatin1String(w.writer))
            return w;
    throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("集計する地域区分がありません。"));
}

// The five items whose differentials add up to 管理の程度.
const char* const kKanriItems[] = {"価格水準が低い地域", "価格水準が中位の地域", "価格水準が高い地域", "高圧線下地減価",
                                   "無道路地減価"};

// A factor's name as a text, made once for each name of the tables above: a save lists the
// factors of every parcel.
const QString& nameOf(const char* utf8) {
    thread_local QHash<const char*, QString> names;
    auto found = names.constFind(utf8);
    if (found == names.constEnd())
        found = names.insert(utf8, QString::fromUtf8(utf8));
    return *found;
}

// 100 + an item's differential in its shortest plain form: 95, 97.5, 103.
QString itemValue(double n) {
    return CStr(100 + n);
}

}  // namespace

QString ZanchiBunWriterName(qint32 lnChiikiKbn, const QString& szYoutoName) {
    static const QStringList kSmallScaleUses{
        QStringLiteral("小規模開発地域（標準住宅地域）"), QStringLiteral("小規模開発地域（農家集落地域）"),
        QStringLiteral("小規模開発地域（混在住宅地域）"), QStringLiteral("小規模開発地域（郊外路線商業地域）")};
    switch (lnChiikiKbn) {
    case 1: return QStringLiteral("Jyutaku");
    case 2: return QStringLiteral("Bessou");
    case 3: return QStringLiteral("Shogyo");
    case 4: return QStringLiteral("Kogyo");
    case 5: return kSmallScaleUses.contains(szYoutoName) ? QStringLiteral("TakumiSho") : QStringLiteral("Takumi");
    case 6: return QStringLiteral("Rinchi");
    case 7: return QStringLiteral("Den");
    case 8: return QStringLiteral("Hatake");
    default: return QString();
    }
}

const ZanchiBunFactors& ZanchiBunFactorsOf(qint32 lnChiikiKbn, const QString& szYoutoName) {
    QString writer = ZanchiBunWriterName(lnChiikiKbn, szYoutoName);
    // The suburban roadside use lists its own 画地条件 items.
    if (writer == QLatin1String("Shogyo") && szYoutoName == QStringLiteral("郊外路線商業地域"))
        writer = QStringLiteral("ShogyoKogai");
    return factorsOf(writer);
}

std::vector<ZanchiBunTerm> ZanchiBunTerms(ClsYouinAll& obYouin, qint32 lnTBLIndex, const ZanchiBunFactors& f) {
    std::vector<ZanchiBunTerm> terms;
    auto addCondition = [&](const char* jyoken) {
        const QString& name = nameOf(jyoken);
        const QString value = obYouin.JyokenShuseiKakusaString(lnTBLIndex, name);
        const double n = NzVal(value);
        if (n != 100 && n != 0)
            terms.push_back({name, value, false});
    };
    auto itemNumber = [&](const QString& komoku) {
        // An item without a differential (most of a parcel's) reads 0 however it is printed, as
        // does one the parcel lacks.
        if (obYouin.ShuseiKakusa(lnTBLIndex, kKakuchi, komoku) == 0)
            return 0.0;
        return NzVal(obYouin.ShuseiKakusaString(lnTBLIndex, kKakuchi, komoku, 0, QString()));
    };

    for (const char* jyoken : f.leading)
        addCondition(jyoken);
    for (const char* komoku : f.items) {
        const QString& name = nameOf(komoku);
        const double n = itemNumber(name);
        if (n != 0)
            terms.push_back({name, itemValue(n), true});
    }
    if (f.kanri) {
        double sum = 0;
        for (const char* komoku : kKanriItems)
            sum += itemNumber(nameOf(komoku));
        if (sum != 0)
            terms.push_back({QStringLiteral("管理の程度"), itemValue(sum), true});
    }
    for (const char* jyoken : f.trailing)
        addCondition(jyoken);
    return terms;
}

QString ZanchiBunList(const std::vector<ZanchiBunTerm>& terms) {
    QStringList names;
    for (const ZanchiBunTerm& t : terms)
        names << t.name;
    return names.join(QStringLiteral("、\r\n"));
}

QString ZanchiBunBreakdown(const std::vector<ZanchiBunTerm>& terms, bool bKakuchiOnly) {
    QStringList factors;
    for (const ZanchiBunTerm& t : terms) {
        if (!bKakuchiOnly || t.kakuchi)
            factors << QStringLiteral("（") + t.name + QStringLiteral("）") + t.value + QStringLiteral("/100");
    }
    return factors.join(QStringLiteral("×"));
}

ZanchiBun BuildZanchiBun(ClsYouinAll& obYouin, qint32 lnTBLIndex, qint32 lnChiikiKbn, const QString& szYoutoName) {
    const ZanchiBunFactors& f = ZanchiBunFactorsOf(lnChiikiKbn, szYoutoName);
    std::vector<ZanchiBunTerm> terms = ZanchiBunTerms(obYouin, lnTBLIndex, f);
    // A condition is written with two decimals here, whatever the row's rounding position.
    for (ZanchiBunTerm& t : terms) {
        if (!t.kakuchi)
            t.value = Format(NzVal(t.value), QStringLiteral("0.00"));
    }
    ZanchiBun out;
    out.list = ZanchiBunList(terms);
    out.breakdown = ZanchiBunBreakdown(terms, false);
    out.kakuchiBreakdown = ZanchiBunBreakdown(terms, true);
    if (f.kakuchiRate) {
        const double k = NzVal(obYouin.JyokenShuseiKakusaString(lnTBLIndex, kKakuchi));
        out.kakuchiRate = k == 0 ? 100 : k;
    }
    out.rate = NzVal(obYouin.TotalShuseiKakusaString(lnTBLIndex));
    out.price = obYouin.BaishuKakaku(lnTBLIndex);
    return out;
}

namespace {

// The text as the column can hold it.
QString fitted(const ClsTOMZanchi& record, const char* column, const QString& text) {
    const qint32 width = record.FieldDBLength(QLatin1String(column));
    return width > 0 && text.size() > width ? text.left(width) : text;
}

// The remaining parcels of every parcel they were cut from, in the order the file gives them, read
// at once; nullopt where a parent's key is not a whole number as the file holds it (then only the
// file's own comparison tells which parcels it names).
std::optional<QHash<qint32, std::vector<qint32>>> remainingParcels(Database& obDB) {
    static const QString sql =
        QStringLiteral("SELECT F_CODE, F_ZAN_OYA_CODE, (typeof(F_ZAN_OYA_CODE) = 'integer' AND F_ZAN_OYA_CODE "
                       "BETWEEN -2147483648 AND 2147483647) AS PEL_PARENT_FITS FROM %1 WHERE F_ZAN_OYA_CODE IS NOT NULL")
            .arg(ClsTOMTaisho().TableName());
    RecordsetPtr rs = obDB.openSnapshot(sql);
    const int codeField = rs->fieldIndex(QStringLiteral("F_CODE"));
    const int parentField = rs->fieldIndex(QStringLiteral("F_ZAN_OYA_CODE"));
    const int fitsField = rs->fieldIndex(QStringLiteral("PEL_PARENT_FITS"));
    QHash<qint32, std::vector<qint32>> remaining;
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant parent = rs->value(parentField);
        if (parent.typeId() != QMetaType::Int || CLng(rs->value(fitsField)) != 1)
            return std::nullopt;
        remaining[*static_cast<const int*>(parent.constData())].push_back(CLng(rs->value(codeField)));
    }
    return remaining;
}

// The record's row as ReadOtherKey reads it (the first by F_CODE of the parcel's), read into the
// record and kept; False, as there, on any error.
bool readOwnRow(ClsTOMZanchi& record, Database& obDB, qint32 lnTaishoCode, RecordsetPtr& row) {
    try {
        row = obDB.openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE F_TAISHO_CODE = ? ORDER BY F_CODE").arg(record.TableName()),
            {qint64(lnTaishoCode)});
        if (row->eof())
            return false;
        record.RsToObj(*row);
        return true;
    } catch (const std::exception&) {
        row.reset();
        return false;
    }
}

// Reads the record of the parcel and, when there is one, sets the columns in order and rewrites
// it (bChangedOnly: unless its row already holds all that). A record read but not rewritten
// raises. With pMark (bChangedOnly, the table keyed on F_CODE alone, so that the row read is the
// one a rewrite goes to) the row read is kept to compare with; pMark is the file's mark taken
// before the read, and is taken anew after a write or when it no longer holds.
// With pMark, pRows (when given) holds the records' rows read at once, ordered as readOwnRow
// orders them: the parcel's first row is taken from there while the file is unchanged since and
// that row's F_CODE is a whole number as stored (no other row then sorts alike).
void writeRecord(ClsTOMZanchi& record, Database& obDB, qint32 lnTaishoCode,
                 const std::vector<std::pair<const char*, QVariant>>& columns, bool bChangedOnly, ContentMark* pMark,
                 RowsByNumber* pRows = nullptr) {
    // What clearing and keying would recalculate the stored row replaces whole: only the
    // columns set after reading it are recalculated from.
    record.setCalcEnable(false);
    bool found = false;
    RecordsetPtr ownRow;
    Recordset* row = nullptr;
    try {
        record.Clear();
        record.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), lnTaishoCode);
        std::optional<RowsByNumber::Found> read;
        if (pMark && pRows)
            read = pRows->find(obDB, lnTaishoCode);
        if (read && read->first &&
            read->first->valueRef(read->first->fieldIndex(QStringLiteral("F_CODE"))).typeId() != QMetaType::Int)
            read.reset();
        if (read) {
            found = read->first != nullptr;
            row = read->first;
            if (found)
                record.RsToObj(*row);
        } else if (pMark) {
            found = readOwnRow(record, obDB, lnTaishoCode, ownRow);
            row = ownRow.get();
        } else {
            found = record.ReadOtherKey(obDB);
        }
    } catch (...) {
        record.setCalcEnable(true);
        throw;
    }
    record.setCalcEnable(true);
    if (!found)
        return;
    for (const auto& [column, value] : columns)
        record.setCOLDATA(QLatin1String(column), value.typeId() == QMetaType::QString
                                                     ? QVariant(fitted(record, column, value.toString()))
                                                     : value);
    if (bChangedOnly) {
        // The row just read stands for the file while nothing was written since; it is the row
        // F_CODE names when that is a whole number as stored.
        bool kept = false;
        if (pMark && row && row->valueRef(row->fieldIndex(QStringLiteral("F_CODE"))).typeId() == QMetaType::Int) {
            kept = obDB.unchangedSince(*pMark);
            if (!kept)
                *pMark = obDB.contentMark();
        }
        if (kept ? (pRows ? pRows->holds(record, *row) : rowHoldsRecord(record, *row)) : storedRowMatches(record, obDB))
            return;
    }
    if (!record.UpdateRec(obDB))
        throw VbError(dberr::Generic, QStringLiteral("残地補償データを書き込めませんでした。"));
    if (pMark)
        *pMark = obDB.contentMark();
}

}  // namespace

void SetZanchiBun(ClsYouinAll& obYouin, Database& obDB, const DatabasePtr& obZanchiRitu, qint32 lnChiikiKbn,
                  const QString& szYoutoName, bool bBaishu, bool bChangedOnly) {
    if (ZanchiBunWriterName(lnChiikiKbn, szYoutoName).isEmpty())
        return;
    ClsTOMZanchi record;
    record.setDBZanchiRituObj(obZanchiRitu);
    // Taken before the first read: the rows read while it holds stand for the file.
    ContentMark mark;
    ContentMark* keptSince = nullptr;
    if (bChangedOnly) {
        try {
            if (obDB.keyedOnCodeAlone(record.TableName())) {
                mark = obDB.contentMark();
                keptSince = &mark;
            }
        } catch (const std::exception&) {
            // Without the table no record is found either.
        }
    }
    const std::optional<QHash<qint32, std::vector<qint32>>> remainingOf =
        bBaishu ? remainingParcels(obDB) : std::nullopt;
    // The records of every parcel to come, read at once: a close compares each with its row.
    RowsByNumber rows;
    if (keptSince && (remainingOf || !bBaishu)) {
        std::vector<qint32> codes;
        bool known = true;
        for (qint32 n = 2; n <= obYouin.TreeCnt() && known; ++n) {
            if (obYouin.DataKbn(n) != 6)
                continue;
            const TableRecord* parcel = obYouin.DataObj(n);
            const QVariant code = parcel ? parcel->COLDATA(QStringLiteral("F_CODE")) : QVariant();
            // A code held otherwise (or a row without its record) leaves the records read one by one.
            known = code.typeId() == QMetaType::Int;
            if (!known)
                break;
            const qint32 own = *static_cast<const int*>(code.constData());
            if (!bBaishu)
                codes.push_back(own);
            else
                for (const qint32 zan : remainingOf->value(own))
                    codes.push_back(zan);
        }
        if (known)
            rows.read(obDB, record.TableName(), QStringLiteral("F_TAISHO_CODE"), codes, QStringLiteral("F_CODE"));
    }
    for (qint32 n = 2; n <= obYouin.TreeCnt(); ++n) {
        if (obYouin.DataKbn(n) != 6)
            continue;
        TableRecord* parcel = obYouin.DataObj(n);
        if (!parcel)
            throw VbError(vberr::ObjectNotSet, QStringLiteral("買収地の行にデータがありません。"));
        const qint32 code = CLng(parcel->COLDATA(QStringLiteral("F_CODE")));
        const ZanchiBun bun = BuildZanchiBun(obYouin, n, lnChiikiKbn, szYoutoName);
        if (bBaishu) {
            std::vector<qint32> remaining;
            if (remainingOf) {
                remaining = remainingOf->value(code);
            } else {
                static const QString sql =
                    QStringLiteral("SELECT F_CODE FROM %1 WHERE F_ZAN_OYA_CODE = ?").arg(ClsTOMTaisho().TableName());
                RecordsetPtr rs = obDB.openSnapshot(sql, {code});
                for (; !rs->eof(); rs->moveNext())
                    remaining.push_back(CLng(rs->value(QStringLiteral("F_CODE"))));
            }
            for (const qint32 zan : remaining)
                writeRecord(record, obDB, zan,
                            {{"F_TEKIYO3", bun.list},
                             {"F_KAKUCHI_KAKUSA_BUN", bun.breakdown},
                             {"F_KAKUCHI_KAKUSA", bun.rate},
                             {"F_KAKUCHI_KAKAKU", bun.price}},
                            bChangedOnly, keptSince, &rows);
        } else {
            writeRecord(record, obDB, code,
                        {{"F_TEKIYO4", bun.list},
                         {"F_ZANCHI_HOSEI_BUN", bun.breakdown},
                         {"F_ZANCHI_HOSEI", bun.rate},
                         {"F_ZANCHI_KAKAKU", bun.price},
                         {"F_ZANCHI_HOSEI_KAKUTI", bun.kakuchiRate},
                         {"F_ZANCHI_BAIKYAKU_BUN", bun.kakuchiBreakdown}},
                        bChangedOnly, keptSince, &rows);
        }
    }
}

}  // namespace pel
