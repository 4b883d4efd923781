#include "core/imports/CaseFileImport.h"

#include "core/common/ClaSpread.h"
#include "core/exchange/UniFmtBase.h"
#include "core/imports/ImportFiles.h"
#include "core/platform/db/FieldHolds.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/TableRecord.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"

#include <iterator>
#include <span>

namespace pel {

namespace {

// ---- Code tables -------------------------------------------------------------------------------

constexpr CodeWord kRuikeiRows[] = {{"1", "更地"}, {"2", "底地"}, {"3", "借地"}, {"4", "建付地"}};
constexpr CodeWord kJijyoRows[] = {{"", "正常"}, {"1", "買進み"}, {"2", "売急ぎ"}, {"0", "その他"}};
constexpr CodeWord kTateRows[] = {{"0", "1"}, {"1", "0"}};
constexpr CodeWord kHosoRows[] = {{"0", "未舗装"}, {"1", "アスファルト舗装"}, {"2", "コンクリート舗装"}};
constexpr CodeWord kKeitoRows[] = {{"1", "良"}, {"2", "否"}, {"3", "行き止まり"}, {"4", "普通"}, {"5", "階段"}};
constexpr CodeWord kRyohiRows[] = {{"0", "普通"}, {"1", "良"}, {"2", "否"}};
constexpr CodeWord kSuidoRows[] = {{"1", "有"}, {"2", "有"}, {"3", "可能"}};
constexpr CodeWord kGesuiRows[] = {{"1", "有"}, {"2", "可能"}};
constexpr CodeWord kHoukouRows[] = {{"1", "東"}, {"2", "南"},   {"3", "西"},   {"4", "北"},
                                    {"5", "南東"}, {"6", "南西"}, {"7", "北西"}, {"8", "北東"}};
constexpr CodeWord kKeijyoRows[] = {{"1", "正方形"}, {"2", "ほぼ正方形"}, {"3", "長方形"}, {"4", "ほぼ長方形"},
                                    {"5", "台形"},   {"6", "ほぼ台形"},   {"7", "不整形"}, {"8", "ほぼ整形"}};
constexpr CodeWord kYoutoRows[] = {
    {"4", "近隣商業地域"},           {"5", "商業地域"},
    {"6", "工業専用地域"},           {"7", "工業地域"},
    {"8", "準工業地域"},             {"11", "第１種低層住居専用地域"},
    {"12", "第２種低層住居専用地域"}, {"13", "第１種中高層住居専用地域"},
    {"14", "第２種中高層住居専用地域"}, {"15", "第１種住居地域"},
    {"16", "第２種住居地域"},         {"17", "準住居地域"}};

// Case-record tables: a code in no row leaves the column as the record holds it.
const CodeTable kRuikei{kRuikeiRows};
const CodeTable kJijyo{kJijyoRows};
const CodeTable kTate{kTateRows};
// Factor-row tables: every other code has its word.
const CodeTable kHoso{kHosoRows, ""};
const CodeTable kKeito{kKeitoRows, ""};
const CodeTable kRyohi{kRyohiRows, ""};
const CodeTable kSuido{kSuidoRows, "無"};
const CodeTable kGesui{kGesuiRows, "無"};
const CodeTable kHoukou{kHoukouRows, ""};
const CodeTable kKeijyo{kKeijyoRows, ""};
const CodeTable kYouto{kYoutoRows, "用途地域の指定はない"};

// ---- Case record -------------------------------------------------------------------------------

enum class CaseValue {
    AsRead,       // the source as it stands
    Joined,       // source followed by source2
    Coded,        // the source through the table; a code in no row leaves the column
    KenName,      // the prefecture named by the code in source
    ShiName,      // the municipality of the codes in source (prefecture) and source2
    EraName,      // the Western date in source, or in source2 when source reads 0, in era form
    EraYear,
    EraMonth,
    EraDay,
    PriceOrUnit,  // source, or source2 when source reads 0
};

struct CaseColumn {
    const char* column;
    CaseValue value;
    const char* source;
    const char* source2 = nullptr;
    const CodeTable* table = nullptr;
};

#define KEN "[市区町村コード][県コード]"
#define SHI "[市区町村コード][市区町村コード]"

// In the order the columns are set. F_NUMBER1 to F_JITEN are set with the key.
constexpr CaseColumn kToriJireiColumns[] = {
    {"F_KEN", CaseValue::KenName, KEN},
    {"F_SHI", CaseValue::ShiName, KEN, SHI},
    {"F_SHOZAI", CaseValue::AsRead, "[所在及び地番]"},
    {"F_JYUKYO_HYOJI", CaseValue::AsRead, "[「住居表示」][住居表示]"},
    {"F_CHOUSA_DATE", CaseValue::AsRead, "[調査年月日]"},
    {"F_JIREI_SHOYU_MAE", CaseValue::AsRead, "[所有地][前]"},
    {"F_JIREI_SHOYU_ATO", CaseValue::AsRead, "[所有地][後]"},
    {"F_JIREI_RUIKEI", CaseValue::Coded, "[類型][区分]", nullptr, &kRuikei},
    {"F_JIREI_JITEN_ERA", CaseValue::EraName, "[取引時点][時点]"},
    {"F_JIREI_JITEN_YY", CaseValue::EraYear, "[取引時点][時点]"},
    {"F_JIREI_JITEN_MM", CaseValue::EraMonth, "[取引時点][時点]"},
    {"F_JIREI_JITEN_DD", CaseValue::EraDay, "[取引時点][時点]"},
    {"F_JIREI_KAKAKU", CaseValue::PriceOrUnit, "[取引価格][更地価格等補正]", "[取引価格][土地単価]"},
    {"F_JIREI_KAKAKU_TATE", CaseValue::AsRead, "[取引価格][建物単価]"},
    {"F_JIREI_JIJYO_NAIYO", CaseValue::Coded, "[取引の事情][事情の内容][区分]", nullptr, &kJijyo},
    {"F_JIREI_JIJYO_NAIYO_ETC", CaseValue::AsRead, "[取引の事情][事情の内容][その他]"},
    {"F_JIREI_JIJYO_HOSEI", CaseValue::AsRead, "[取引の事情][補正率]"},
    {"F_JIREI_TATE_KBN", CaseValue::Coded, "[建付原価の補正][スラッシュフラグ]", nullptr, &kTate},
    {"F_JIREI_TATE_HOSEI", CaseValue::AsRead, "[建付原価の補正][補正率]"},
};

// The second generation: the location in two parts, and the transaction date from the contract
// date or, when that reads 0, from the registration date.
#define CONTRACT "[取引時点][契約日]", "[取引時点][登記原因日]"
constexpr CaseColumn kToriJirei2011Differences[] = {
    {"F_SHOZAI", CaseValue::Joined, "[所在地]", "[地番]"},
    {"F_JIREI_JITEN_ERA", CaseValue::EraName, CONTRACT},
    {"F_JIREI_JITEN_YY", CaseValue::EraYear, CONTRACT},
    {"F_JIREI_JITEN_MM", CaseValue::EraMonth, CONTRACT},
    {"F_JIREI_JITEN_DD", CaseValue::EraDay, CONTRACT},
};

constexpr CaseColumn kShuekiColumns[] = {
    {"F_KEN", CaseValue::KenName, KEN},
    {"F_SHI", CaseValue::ShiName, KEN, SHI},
    {"F_SHOZAI", CaseValue::AsRead, "[所在地][所在地番]"},
    {"F_JYUKYO_HYOJI", CaseValue::AsRead, "[住居表示][住居表示]"},
    {"F_CHOUSA_DATE", CaseValue::AsRead, "[調査年月日]"},
    {"F_JIREI_SHOYU_MAE", CaseValue::AsRead, "[所有者]"},
    {"F_JIREI_JIJYO_HOSEI", CaseValue::AsRead, "[契約の事情][補正率]"},
};

// ---- Factor rows -------------------------------------------------------------------------------

enum class FactorValue {
    AsRead,
    Coded,            // through the table
    Presence,         // "有" when the source is not empty, else "無"
    TextWhenPresent,  // the source, the row written only when it is not empty
    Area,             // the registered area, or the surveyed one (source2) when it reads 0
    DepthPerFrontage, // depth (source) / frontage (source2), cut to two decimals; no row when either is 0
    SlopeKind,        // "平坦地" when the slope flag is "0", else "傾斜地"
    SlopeDegree,      // 0 when flat, else the source
    SlopeDirection,   // "" when flat, else the source through the table
};

struct FactorRow {
    const char* condition;
    const char* item;
    FactorValue value;
    const char* source = nullptr;
    const char* source2 = nullptr;
    const CodeTable* table = nullptr;
    bool emptyNewRank = false;
    bool secondGenerationOnly = false;
};

#define FUKUIN "[街路条件][前面道路][幅員]"
#define HOSO "[街路条件][前面道路][舗装の状態]"
#define EKI_KYORI "[交通・接近条件][最寄り駅][道路距離]"
#define BUS_KYORI "[交通・接近条件][最寄りバス停][道路距離]"
#define NISSHO "[環境条件][日照・通風等]"
#define CHISHITSU "[環境条件][地質・地盤・地勢等]"
#define RINSETSU "[環境条件][隣接不動産等周囲の状態]"
#define KIKEN "[環境条件][危険・嫌悪施設][状態]"
#define MAGUCHI "[画地条件][間口・奥行][間口]"
#define OKUYUKI "[画地条件][間口・奥行][奥行]"
#define KEISHA "[画地条件][傾斜度][傾斜度]"
#define KEIJYO "[画地条件][形状]"

constexpr FactorRow kFactorRows[] = {
    {"街路条件", "幅員", FactorValue::AsRead, FUKUIN},
    {"街路条件", "接面道路の系統構造等の状態", FactorValue::AsRead, FUKUIN},
    {"街路条件", "舗装", FactorValue::Coded, HOSO, nullptr, &kHoso},
    {"街路条件", "系統及び連続性", FactorValue::Coded, "[街路条件][前面道路][系統・連続性]", nullptr, &kKeito},
    {"交通・接近条件", "最寄駅への接近性-場所", FactorValue::AsRead, "[交通・接近条件][最寄り駅][駅名]", nullptr,
     nullptr, true},
    {"交通・接近条件", "最寄駅への接近性", FactorValue::AsRead, EKI_KYORI},
    {"交通・接近条件", "交通施設への接近性", FactorValue::AsRead, EKI_KYORI},
    {"交通・接近条件", "バス停-距離", FactorValue::AsRead, BUS_KYORI},
    {"交通・接近条件", "交通施設への接近性-最寄バス停まで", FactorValue::AsRead, BUS_KYORI},
    {"交通・接近条件", "幅員", FactorValue::AsRead, FUKUIN},
    {"交通・接近条件", "構造", FactorValue::Coded, HOSO, nullptr, &kHoso},
    {"環境条件", "日照・温度・湿度・通風等", FactorValue::Coded, NISSHO, nullptr, &kRyohi},
    {"環境条件", "日照・通風等の良否", FactorValue::Coded, NISSHO, nullptr, &kRyohi},
    {"環境条件", "地勢・地質・地盤等", FactorValue::Coded, CHISHITSU, nullptr, &kRyohi},
    {"環境条件", "地質・地盤等の良否", FactorValue::Coded, CHISHITSU, nullptr, &kRyohi},
    {"環境条件", "隣接地の利用状況", FactorValue::AsRead, RINSETSU},
    {"環境条件", "隣接不動産等周囲の状態", FactorValue::AsRead, RINSETSU},
    {"環境条件", "上水道", FactorValue::Coded, "[環境条件][供給処理施設][水道]", nullptr, &kSuido},
    {"環境条件", "都市ガス等", FactorValue::Coded, "[環境条件][供給処理施設][ガス]", nullptr, &kSuido},
    {"環境条件", "下水道", FactorValue::Coded, "[環境条件][供給処理施設][公共下水道]", nullptr, &kGesui},
    {"環境条件", "危険施設・処理施設等の有無", FactorValue::Presence, KIKEN},
    {"環境条件", "危険施設・処理施設等の有無-有文言", FactorValue::TextWhenPresent, KIKEN},
    {"画地条件", "地積", FactorValue::Area, "[画地条件][規模][公簿]", "[画地条件][規模][実測]"},
    {"画地条件", "間口狭小", FactorValue::AsRead, MAGUCHI},
    {"画地条件", "画地の形状・間口・奥行等-間口", FactorValue::AsRead, MAGUCHI},
    {"画地条件", "間口", FactorValue::AsRead, MAGUCHI, nullptr, nullptr, false, true},
    {"画地条件", "奥行逓減", FactorValue::AsRead, OKUYUKI},
    {"画地条件", "画地の形状・間口・奥行等-奥行", FactorValue::AsRead, OKUYUKI},
    {"画地条件", "奥行", FactorValue::AsRead, OKUYUKI, nullptr, nullptr, false, true},
    {"画地条件", "奥行/間口", FactorValue::DepthPerFrontage, OKUYUKI, MAGUCHI, nullptr, false, true},
    {"画地条件", "傾斜の程度-平坦区分", FactorValue::SlopeKind},
    {"画地条件", "傾斜の程度", FactorValue::SlopeDegree, KEISHA},
    {"画地条件", "傾斜の角度", FactorValue::SlopeDegree, KEISHA},
    {"画地条件", "傾斜の方向", FactorValue::SlopeDirection, "[画地条件][傾斜度][向き]", nullptr, &kHoukou},
    {"画地条件", "画地の形状・間口・奥行等", FactorValue::Coded, KEIJYO, nullptr, &kKeijyo},
    {"画地条件", "形状", FactorValue::Coded, KEIJYO, nullptr, &kKeijyo},
    {"行政的条件", "用途地域等の地域・地区等", FactorValue::Coded, "[行政的条件][主たる用途地域]", nullptr, &kYouto},
    {"行政的条件", "用途地域等の地域・地区等-建ぺい率", FactorValue::AsRead, "[行政的条件][建ぺい率][基準]"},
    {"行政的条件", "用途地域等の地域・地区等-容積率", FactorValue::AsRead, "[行政的条件][容積率][基準]"},
};

// The condition and item of each factor row as texts, made once: every case writes them all.
struct FactorRowNames {
    QString condition;
    QString item;
};
const std::vector<FactorRowNames>& factorRowNames() {
    static const std::vector<FactorRowNames> names = [] {
        std::vector<FactorRowNames> list;
        for (const FactorRow& row : kFactorRows)
            list.push_back({QString::fromUtf8(row.condition), QString::fromUtf8(row.item)});
        return list;
    }();
    return names;
}

// What tells the kinds apart.
struct KindDef {
    const char* fileName;
    const char* number1;
    const char* number3;
    const char* slopeFlag;
    std::span<const CaseColumn> columns;
    std::span<const CaseColumn> differences;  // replace the columns of the same name
    bool secondGeneration;
};

const KindDef& kindDef(CaseFileKind eKind) {
    static const KindDef toriJirei{"JIREI10.TXT", "[取引事例番号][取引事例番号1]", "[取引事例番号][取引事例番号2]",
                                   "[画地条件][傾斜度][有無]", kToriJireiColumns, {}, false};
    static const KindDef toriJirei2011{"JIREI10.TXT",
                                       "[取引事例番号][取引事例番号1]",
                                       "[取引事例番号][取引事例番号2]",
                                       "[画地条件][傾斜度][有無]",
                                       kToriJireiColumns,
                                       kToriJirei2011Differences,
                                       true};
    static const KindDef shueki{"JIREI31.TXT", "[収益事例番号][収益事例番号1]", "[収益事例番号][収益事例番号2]",
                                "[画地条件][傾斜度][傾斜有無]", kShuekiColumns, {}, false};
    switch (eKind) {
    case CaseFileKind::ToriJirei:
        return toriJirei;
    case CaseFileKind::ToriJirei2011:
        return toriJirei2011;
    case CaseFileKind::Shueki:
        break;
    }
    return shueki;
}

// A prefecture or municipality code as the Long it is looked up by. Raises, so that the case is
// not written, for a code no Long holds as it stands ("1e308", "13.5"): it would name another
// place, or none.
qint32 placeCode(const QString& szCode) {
    const double code = Val(szCode);
    requireSuccess(fieldHoldsAsIs(FieldDef::make(QString(), FieldType::Long), code));
    return qint32(code);
}

// A number as the factor data holds it: "120.5", "2.5", "0".
QString numberText(double value) {
    return CStr(QVariant(value));
}

}  // namespace

CaseFileImport::CaseFileImport(Database& obDB, CaseFileKind eKind) : m_db(obDB), m_kind(eKind) {
    m_record = MakeCaseFileRecord(eKind, QString::fromUtf8(kindDef(eKind).fileName));
    if (eKind == CaseFileKind::Shueki) {
        m_case = std::make_unique<ClsTShueki>();
        m_factor = std::make_unique<ClsTShuekiHyojun>();
    } else {
        m_case = std::make_unique<ClsTToriJirei>();
        m_factor = std::make_unique<ClsTToriJireiHyojun>();
    }
}

CaseFileImport::~CaseFileImport() = default;

void CaseFileImport::setRecordCells(const std::function<QString(qint32 k)>& cell) {
    const qint32 count = m_record->DataCnt();
    if (m_cellKeys.size() != size_t(count)) {
        // A long name finds the first column carrying it by one hash look-up; a number goes
        // through the numeric conversions of a key first.
        m_cellKeys.clear();
        QHash<QString, qint32> first;
        for (qint32 k = count; k >= 1; --k)
            first.insert(m_record->columnDef(k).LongName, k);
        for (qint32 k = 1; k <= count; ++k) {
            const QString& name = m_record->columnDef(k).LongName;
            const bool byName = name.startsWith(QLatin1Char('[')) && first.value(name) == k;
            m_cellKeys.push_back(byName ? QVariant(name) : QVariant(k));
        }
    }
    for (qint32 k = 1; k <= count; ++k)
        m_record->setCOLDATA(m_cellKeys[size_t(k - 1)], cell(k));
}

bool CaseFileImport::setRecordFromGrid(ClaSpread& obSpd, qint32 lnRow) {
    bool whole = true;
    setRecordCells([&](qint32 k) {
        const QString cell = obSpd.CellValue(k + 3, lnRow).toString();
        if (cell.isEmpty() && !m_record->columnDef(k).isText())
            whole = false;
        return cell;
    });
    return whole;
}

QVariant CaseFileImport::value(const char* szLongName) const {
    auto column = m_columns.constFind(szLongName);
    if (column == m_columns.constEnd()) {
        // The first column carrying the name as written, as the layout finds it; a name it finds
        // otherwise is left to it.
        const QString name = QString::fromUtf8(szLongName);
        qint32 found = 0;
        for (qint32 k = 1; k <= m_record->DataCnt() && !found; ++k)
            if (m_record->columnDef(k).LongName == name)
                found = k;
        column = m_columns.insert(szLongName, found);
    }
    const qint32 k = *column;
    if (k == 0 || k > m_record->DataCnt())
        return m_record->COLDATA(QString::fromUtf8(szLongName));
    return m_record->columnDef(k).Value;
}

QString CaseFileImport::text(const char* szLongName) const {
    return CStr(value(szLongName));
}

UnitOutcome CaseFileImport::importRecord(bool bRefused) {
    const KindDef& def = kindDef(m_kind);
    if (text(def.number1).isEmpty())
        return UnitOutcome::Skipped;
    if (bRefused)
        return UnitOutcome::Failed;
    return writeUnit(m_db, [&] {
        // Cleared before each case: a new case starts from what a fresh record holds, never
        // from the case handled before it.
        m_case->Clear();
        m_case->setCOLDATA(QStringLiteral("F_NUMBER1"), text(def.number1));
        m_case->setCOLDATA(QStringLiteral("F_NUMBER2"), 0);
        m_case->setCOLDATA(QStringLiteral("F_NUMBER3"), text(def.number3));
        m_case->setCOLDATA(QStringLiteral("F_JITEN"), QString());
        const bool found = m_case->ReadNo(m_db);
        fillCase();
        requireSuccess(found ? m_case->UpdateRec(m_db) : m_case->InsertRec(m_db));
        writeFactorRows(m_case->COLDATA(QStringLiteral("F_CODE")));
    });
}

void CaseFileImport::fillCase() {
    const KindDef& def = kindDef(m_kind);
    for (const CaseColumn& base : def.columns) {
        const CaseColumn* col = &base;
        for (const CaseColumn& difference : def.differences)
            if (qstrcmp(difference.column, base.column) == 0)
                col = &difference;
        const QString column = QString::fromUtf8(col->column);
        const QString source = text(col->source);
        const QString source2 = col->source2 ? text(col->source2) : QString();
        EraDate era;
        switch (col->value) {
        case CaseValue::AsRead:
            setAsRead(column, value(col->source));
            break;
        case CaseValue::Joined:
            m_case->setCOLDATA(column, source + source2);
            break;
        case CaseValue::Coded: {
            QString word;
            if (col->table->lookUp(source, word))
                m_case->setCOLDATA(column, word);
            break;
        }
        case CaseValue::KenName:
            m_case->setCOLDATA(column, GetKenName(placeCode(source)));
            break;
        case CaseValue::ShiName:
            m_case->setCOLDATA(column, GetShiName(placeCode(source), placeCode(source2)));
            break;
        case CaseValue::EraName:
        case CaseValue::EraYear:
        case CaseValue::EraMonth:
        case CaseValue::EraDay: {
            era.SeirekiYMD = (col->source2 && Val(source) == 0) ? source2 : source;
            SeirekiToWareki(era);
            if (col->value == CaseValue::EraName) {
                m_case->setCOLDATA(column, era.EraName);
            } else {
                const int at = col->value == CaseValue::EraYear ? 0 : col->value == CaseValue::EraMonth ? 2 : 4;
                m_case->setCOLDATA(column, Val(era.WarekiYMD.mid(at, 2)));
            }
            break;
        }
        case CaseValue::PriceOrUnit:
            setAsRead(column, value(Val(source) == 0 ? col->source2 : col->source));
            break;
        }
    }
}

void CaseFileImport::setAsRead(const QString& szColumn, const QVariant& vValue) {
    // A whole-number column would cut a fraction the file allows (a building unit price with a
    // decimal): the case is not written rather than written with another figure. An empty cell
    // stays what the record makes of it.
    const qint32 column = m_case->ColIndex(szColumn);
    if (column <= m_case->ItemCount() && !CStr(vValue).isEmpty())
        requireSuccess(fieldHoldsAsIs(m_case->tableDef().fieldDef(column), vValue));
    m_case->setCOLDATA(szColumn, vValue);
}

void CaseFileImport::writeFactorRows(const QVariant& vOwner) {
    const KindDef& def = kindDef(m_kind);
    const bool flat = text(def.slopeFlag) == QLatin1String("0");
    FactorRowWriter writer(m_db, *m_factor, vOwner);
    const std::vector<FactorRowNames>& names = factorRowNames();
    const QString usual = QStringLiteral("普通");
    for (size_t at = 0; at < std::size(kFactorRows); ++at) {
        const FactorRow& row = kFactorRows[at];
        if (row.secondGenerationOnly && !def.secondGeneration)
            continue;
        const QString source = row.source ? text(row.source) : QString();
        const QString source2 = row.source2 ? text(row.source2) : QString();
        QString data;
        switch (row.value) {
        case FactorValue::AsRead:
            data = source;
            break;
        case FactorValue::Coded:
            row.table->lookUp(source, data);
            break;
        case FactorValue::Presence:
            data = source.isEmpty() ? QStringLiteral("無") : QStringLiteral("有");
            break;
        case FactorValue::TextWhenPresent:
            if (source.isEmpty())
                continue;
            data = source;
            break;
        case FactorValue::Area:
            data = numberText(Val(source) != 0 ? Val(source) : Val(source2));
            break;
        case FactorValue::DepthPerFrontage: {
            const double depth = Val(source);
            const double frontage = Val(source2);
            if (depth == 0 || frontage == 0)
                continue;
            data = numberText(RoundCurrency(Currency::fromDouble(depth / frontage), 3, 2).toDouble());
            break;
        }
        case FactorValue::SlopeKind:
            data = flat ? QStringLiteral("平坦地") : QStringLiteral("傾斜地");
            break;
        case FactorValue::SlopeDegree:
            data = flat ? QStringLiteral("0") : source;
            break;
        case FactorValue::SlopeDirection:
            if (!flat)
                row.table->lookUp(source, data);
            break;
        }
        writer.write(names[at].condition, names[at].item, data, row.emptyNewRank ? QString() : usual);
    }
}

}  // namespace pel
