/*
 * Writes one line of a land-price file as a comparable point with its factor rows. The line is
 * first put into m_record, from cells or from a grid row; importRecord then maps it through the
 * tables below into m_point and, by a FactorRowWriter, into m_factor. Both are written in one
 * writeUnit, so they are stored together or not at all. m_record must be filled before each
 * importRecord, which takes whatever it holds.
 */
#include "core/imports/LandPriceImport.h"

#include "core/common/ClaSpread.h"
#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/TableRecord.h"
#include "core/records/reference/ClsBrenvikKouki.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"

namespace pel {

namespace {

// Columns of the point set from the line as they stand (F_NUMBER1 to F_JITEN are the key).
struct PointColumn {
    const char* column;
    const char* source;
};
constexpr PointColumn kPointColumns[] = {
    {"F_KEN", "F_KEN_NAME"},
    {"F_SHI", "F_SHI_NAME"},
    {"F_JYUKYO_HYOJI", "F_JYUKYO"},
    {"F_KOUKI_KAKAKU", "F_KAKAKU"},
};

// The short zoning forms of the files, compared exactly (full-width digits).
constexpr CodeWord kYoutoRows[] = {
    {"近商", "近隣商業地域"},       {"商業", "商業地域"},
    {"工専", "工業専用地域"},       {"工業", "工業地域"},
    {"準工", "準工業地域"},         {"１低専", "第１種低層住居専用地域"},
    {"２低専", "第２種低層住居専用地域"}, {"１中専", "第１種中高層住居専用地域"},
    {"２中専", "第２種中高層住居専用地域"}, {"１住居", "第１種住居地域"},
    {"２住居", "第２種住居地域"},   {"準住居", "準住居地域"}};
// A code outside the rows, the empty one included, takes the second word, so a lookup in this
// table never fails.
const CodeTable kYouto{kYoutoRows, "用途地域の指定はない"};
constexpr CodeWord kHosoRows[] = {{"未舗装", "未舗装"}};
const CodeTable kHoso{kHosoRows, "完全舗装"};

struct FactorRow {
    const char* condition;
    const char* item;
    const char* source;
    const CodeTable* table = nullptr;
    // Gives a new row an empty rank instead of "普通"; a stored row keeps its own rank either way.
    bool emptyNewRank = false;
};

// Condition and item together find the stored row, so changing either text here makes the next
// import add a new row beside the old one. "幅員" stands under two conditions and is therefore two
// rows.
constexpr FactorRow kFactorRows[] = {
    {"街路条件", "幅員", "F_FUKUIN"},
    {"街路条件", "接面道路の系統構造等の状態", "F_FUKUIN"},
    {"街路条件", "舗装", "F_HOSO_JYOKYO", &kHoso},
    {"交通・接近条件", "最寄駅への接近性-場所", "F_EKI_NAME", nullptr, true},
    {"交通・接近条件", "最寄駅への接近性", "F_EKI_KYORI"},
    {"交通・接近条件", "交通施設への接近性", "F_EKI_KYORI"},
    {"交通・接近条件", "バス停-距離", "F_BAS_SEKKIN"},
    {"交通・接近条件", "交通施設への接近性-最寄バス停まで", "F_BAS_SEKKIN"},
    {"交通・接近条件", "最寄集落への接近性-場所", "F_SHURAKU_NAME", nullptr, true},
    {"交通・接近条件", "最寄集落への接近性", "F_SHURAKU_SEKKIN"},
    {"交通・接近条件", "幅員", "F_FUKUIN"},
    {"交通・接近条件", "構造", "F_HOSO_JYOKYO", &kHoso},
    {"交通・接近条件", "搬出地点までの距離", "F_HANSHUTSU_KYORI"},
    {"環境条件", "上水道", "F_JYOSUI"},
    {"環境条件", "下水道", "F_GESUI"},
    {"環境条件", "都市ガス等", "F_GAS"},
    {"画地条件", "地積", "F_CHISEKI"},
    {"画地条件", "方位", "F_HOUI"},
    {"画地条件", "形状", "F_KEIJYO"},
    {"行政的条件", "用途地域等の地域・地区等", "F_YOUTO", &kYouto},
    {"行政的条件", "用途地域等の地域・地区等-建ぺい率", "F_KENPEI"},
    {"行政的条件", "用途地域等の地域・地区等-容積率", "F_KIJUN_YOUSEKI"},
};

}  // namespace

LandPriceImport::LandPriceImport(Database& obDB, qint32 eHikakuKbn)
    : m_db(obDB), m_record(std::make_unique<ClsBrenvikKouki>()) {
    // Every kind but 2 is taken as published points.
    if (eHikakuKbn == 2) {
        m_point = std::make_unique<ClsTKijun>();
        m_factor = std::make_unique<ClsTKijunHyojun>();
    } else {
        m_point = std::make_unique<ClsTKouji>();
        m_factor = std::make_unique<ClsTKoujiHyojun>();
    }
}

LandPriceImport::~LandPriceImport() = default;

void LandPriceImport::setRecordCells(const std::function<QString(qint32 c)>& cell) {
    for (qint32 c = 1; c <= m_record->ItemCount(); ++c)
        m_record->setCOLDATA(c, cell(c));
}

bool LandPriceImport::setRecordFromGrid(ClaSpread& obSpd, qint32 lnRow) {
    // An empty number cell does not stop the copying: the record is still filled to its last
    // column, and the result tells the caller to pass bRefused to importRecord.
    bool whole = true;
    setRecordCells([&](qint32 c) {
        const QString cell = obSpd.CellValue(c + 1, lnRow).toString();
        const QString type = m_record->ColType(c);
        if (cell.isEmpty() && type != QLatin1String("String") && type != QLatin1String("Memo"))
            whole = false;
        return cell;
    });
    return whole;
}

QString LandPriceImport::text(const char* szColumn) const {
    return CStr(m_record->COLDATA(QString::fromUtf8(szColumn)));
}

// The price date is tested before bRefused, so a refused row without a usable date counts as
// Skipped, not as Failed.
UnitOutcome LandPriceImport::importRecord(bool bRefused) {
    const QString jiten = SlashDateToYMD(text("F_JITEN"));
    if (jiten.isEmpty())
        return UnitOutcome::Skipped;
    if (bRefused)
        return UnitOutcome::Failed;
    return writeUnit(m_db, [&] {
        // Cleared before each point: a new point starts from what a fresh record holds, never
        // from the point handled before it.
        m_point->Clear();
        for (const char* number : {"F_NUMBER1", "F_NUMBER2", "F_NUMBER3"})
            m_point->setCOLDATA(QString::fromUtf8(number), m_record->COLDATA(QString::fromUtf8(number)));
        m_point->setCOLDATA(QStringLiteral("F_JITEN"), jiten);
        // Looks the point up by the numbers and converted date set above. The mapped columns are
        // set only afterwards, so that the line's values are the ones written.
        const bool found = m_point->ReadNo(m_db);
        for (const PointColumn& col : kPointColumns)
            m_point->setCOLDATA(QString::fromUtf8(col.column), m_record->COLDATA(QString::fromUtf8(col.source)));
        m_point->setCOLDATA(QStringLiteral("F_SHOZAI"), text("F_SHOZAI1") + text("F_SHOZAI2"));
        requireSuccess(found ? m_point->UpdateRec(m_db) : m_point->InsertRec(m_db));

        // Made only after the point is written: the F_CODE that owns the factor rows is not set
        // here but comes from ReadNo or InsertRec.
        FactorRowWriter writer(m_db, *m_factor, m_point->COLDATA(QStringLiteral("F_CODE")));
        for (const FactorRow& row : kFactorRows) {
            QString data = text(row.source);
            // The same text is code and result, which works because lookUp assigns it only when
            // its comparing is over.
            if (row.table)
                row.table->lookUp(data, data);
            writer.write(QString::fromUtf8(row.condition), QString::fromUtf8(row.item), data,
                         row.emptyNewRank ? QString() : QStringLiteral("普通"));
        }
    });
}

}  // namespace pel
