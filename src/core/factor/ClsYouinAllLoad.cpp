// ClsYouinAll: building the tree from the case and comparables databases, per calculation mode
// and for the form-6 pages, and saving it back.

#include "core/factor/ClsYouinAll.h"

#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsHijun.h"
#include "core/factor/ClsHijunSettei.h"
#include "core/factor/ClsKomokuData.h"
#include "core/factor/YouinTemplate.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/TransactionAcross.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/StoredRow.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMRuijiChiiki.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

namespace pel {

namespace {

// Row kinds (DataKbn).
constexpr qint32 kJyokyo = 1, kRuiji = 2, kKouji = 3, kKijun = 4, kToriJirei = 5, kTaisho = 6, kShueki = 7;

std::unique_ptr<TableRecord> newRecord(qint32 lnDataKbn) {
    switch (lnDataKbn) {
    case kJyokyo: return std::make_unique<ClsTOMJyokyo>();
    case kRuiji: return std::make_unique<ClsTOMRuiji>();
    case kKouji: return std::make_unique<ClsTKouji>();
    case kKijun: return std::make_unique<ClsTKijun>();
    case kToriJirei: return std::make_unique<ClsTToriJirei>();
    case kTaisho: return std::make_unique<ClsTOMTaisho>();
    case kShueki: return std::make_unique<ClsTShueki>();
    default: return nullptr;
    }
}

std::unique_ptr<ComparableRecord> newComparable(qint32 lnDataKbn) {
    std::unique_ptr<TableRecord> record = newRecord(lnDataKbn);
    return std::unique_ptr<ComparableRecord>(dynamic_cast<ComparableRecord*>(record.release()));
}

// The factor rows of a row kind and factor kind; nullptr where the kind has none.
std::unique_ptr<FactorRowRecord> newFactorRows(qint32 lnDataKbn, qint32 eYouinKbn) {
    if (eYouinKbn == 1) {
        switch (lnDataKbn) {
        case kJyokyo: return std::make_unique<ClsTOMJyokyoHyojun>();
        case kRuiji: return std::make_unique<ClsTOMRuijiHyojun>();
        case kKouji: return std::make_unique<ClsTKoujiHyojun>();
        case kKijun: return std::make_unique<ClsTKijunHyojun>();
        case kToriJirei: return std::make_unique<ClsTToriJireiHyojun>();
        case kTaisho: return std::make_unique<ClsTOMTaishoHyojun>();
        case kShueki: return std::make_unique<ClsTShuekiHyojun>();
        default: return nullptr;
        }
    }
    if (eYouinKbn == 2) {
        switch (lnDataKbn) {
        case kJyokyo: return std::make_unique<ClsTOMJyokyoChiiki>();
        case kRuiji: return std::make_unique<ClsTOMRuijiChiiki>();
        default: return nullptr;
        }
    }
    return nullptr;
}

QString factorTable(qint32 lnDataKbn, qint32 eYouinKbn) {
    const std::unique_ptr<FactorRowRecord> rows = newFactorRows(lnDataKbn, eYouinKbn);
    return rows ? rows->TableName() : QString();
}

bool inHikaku(qint32 lnDataKbn) {
    return lnDataKbn == kKouji || lnDataKbn == kKijun || lnDataKbn == kToriJirei || lnDataKbn == kShueki;
}

// Writes the record over its row; the answer (False when the row went meanwhile) is not examined.
void updateRecord(qint32 lnDataKbn, TableRecord& record, Database& obDB) {
    switch (lnDataKbn) {
    case kJyokyo: static_cast<ClsTOMJyokyo&>(record).UpdateRec(obDB); break;
    case kRuiji: static_cast<ClsTOMRuiji&>(record).UpdateRec(obDB); break;
    case kTaisho: static_cast<ClsTOMTaisho&>(record).UpdateRec(obDB); break;
    case kKouji:
    case kKijun:
    case kToriJirei:
    case kShueki: static_cast<ComparableRecord&>(record).UpdateRec(obDB); break;
    default: break;
    }
}

qint32 dataKbnOf(CaseSlot::Kind kind) {
    switch (kind) {
    case CaseSlot::Kind::PublishedPoint: return kKouji;
    case CaseSlot::Kind::BenchmarkPoint: return kKijun;
    case CaseSlot::Kind::Transaction: return kToriJirei;
    case CaseSlot::Kind::Income: return kShueki;
    }
    return 0;
}

QString text(const QVariant& value) {
    return CStr(NzStr(value));
}

// text() of a field read from the file, without its copies where the field holds a text.
QString fieldText(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    return text(value);
}

// Whether no two entries of a template share both names: then a row's list, a copy of it, has
// one item at most for a pair of names, and a search may start anywhere.
bool namesUnique(std::span<const YouinTemplateEntry> entries) {
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const YouinTemplateEntry& entry : entries)
        if (!seen.emplace(entry.jyoken, entry.komoku).second)
            return false;
    return true;
}

bool slotInUse(const TableRecord& record, const CaseSlot& slot) {
    return !text(record.COLDATA(QLatin1String(slot.number1))).isEmpty();
}

// The comparable a slot in use names, read from the comparables database; nullptr when it has
// none. A transaction or income slot's second number is the case's third.
std::unique_ptr<ComparableRecord> readSlotComparable(const TableRecord& record, const CaseSlot& slot,
                                                     Database& obHikaku) {
    const std::optional<AdoptedComparable> adopted = adoptedBy(record, slot);
    if (!adopted)
        return nullptr;
    std::unique_ptr<ComparableRecord> comparable = newComparable(dataKbnOf(slot.kind));
    comparable->setCOLDATA(QStringLiteral("F_NUMBER1"), adopted->number1);
    comparable->setCOLDATA(QStringLiteral("F_NUMBER2"), adopted->number2);
    comparable->setCOLDATA(QStringLiteral("F_NUMBER3"), adopted->number3);
    comparable->setCOLDATA(QStringLiteral("F_JITEN"), adopted->date);
    if (!comparable->ReadNo(obHikaku))
        return nullptr;
    return comparable;
}

// Parcel comparisons keep the detailed small-scale development uses; every other comparison
// works with the common one.
QString commonYoutoName(const QString& szYoutoName) {
    static const QStringList kSmallScale = {
        QStringLiteral("小規模開発地域（標準住宅地域）"), QStringLiteral("小規模開発地域（混在住宅地域）"),
        QStringLiteral("小規模開発地域（農家集落地域）"), QStringLiteral("小規模開発地域（郊外路線商業地域）")};
    return kSmallScale.contains(szYoutoName) ? QStringLiteral("小規模開発地域") : szYoutoName;
}

// The rank of 面大増価 is stored from the parcel's side; the standard land's sheet reads it the
// other way round.
QString mirroredRank(const QString& szRank) {
    static const QList<std::pair<QString, QString>> kMirror = {
        {QStringLiteral("やや劣る"), QStringLiteral("やや優る")},
        {QStringLiteral("劣る"), QStringLiteral("優る")},
        {QStringLiteral("相当に劣る"), QStringLiteral("相当に優る")},
        {QStringLiteral("極端に劣る"), QStringLiteral("特に優る")}};
    for (const auto& [stored, shown] : kMirror)
        if (szRank == stored)
            return shown;
    return szRank;
}

bool zanchiMode() {
    return AppContext::hasCurrent() && AppContext::current().zanchiMode();
}

// Individual items whose flag holds for these region kinds even where the catalogue lacks them.
bool enabledWithoutCatalogue(int chiikiKbn, const QString& jyoken, const QString& komoku) {
    if (jyoken != QStringLiteral("画地条件"))
        return false;
    if (chiikiKbn == 1 || chiikiKbn == 3)
        return komoku == QStringLiteral("袋地") || komoku == QStringLiteral("崖地等");
    if (chiikiKbn == 5)
        return komoku == QStringLiteral("高圧線下地-総面積に対し");
    if (chiikiKbn == 7 || chiikiKbn == 8)
        return komoku == QStringLiteral("高圧線下地減価") || komoku == QStringLiteral("無道路地減価");
    return false;
}

const CaseSlot& incomeSlot1() {
    return *std::find_if(caseSlots().begin(), caseSlots().end(),
                         [](const CaseSlot& slot) { return slot.kind == CaseSlot::Kind::Income; });
}

enum LoadFlag { kDataOnly = 1, kMirror = 2, kStandardSugi = 4 };

}  // namespace

// The rows of an owner's factor sheet as loading read them, in key order, with the mark of the
// file taken before the read: while the file is unchanged since, they are what it stores.
struct ClsYouinAll::StoredSheet {
    const Database* db = nullptr;
    QString table;
    qint32 owner = 0;
    ContentMark mark;
    qsizetype fieldCount = 0;  // of the table
    RecordsetPtr rows;
};

ClsYouinAll::YouinRow::YouinRow() = default;
ClsYouinAll::YouinRow::~YouinRow() = default;

bool ClsYouinAll::sameStoredValue(const QVariant& a, const QVariant& b) {
    if (IsNull(a) || IsNull(b))
        return false;
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    if (IsNumeric(a) && IsNumeric(b))
        return CDbl(a) == CDbl(b);
    return CStr(a) == CStr(b);
}

// ---- Set-up --------------------------------------------------------------------------------------

void ClsYouinAll::DBPath(const QString& szPath) {
    const std::pair<DatabasePtr*, const char*> files[] = {{&m_dbHijun, "Hijun.MDB"}, {&m_dbHikaku, "Hikaku.MDB"}};
    for (const auto& [handle, name] : files) {
        if (*handle)
            continue;
        // A file of another program is not used: it stays closed, as a file that did not open.
        if (!OpenCheckedDatabase(*handle, QDir(szPath).filePath(QLatin1String(name)), false, false, true))
            CloseDatabase(*handle);
    }
}

Database& ClsYouinAll::osmira() const {
    if (!m_db)
        raiseVbError(91);
    return *m_db;
}

Database& ClsYouinAll::hikaku() const {
    if (!m_dbHikaku)
        raiseVbError(91);
    return *m_dbHikaku;
}

// ---- Rows ----------------------------------------------------------------------------------------

void ClsYouinAll::ReleaseTree() {
    m_rows.clear();
}

void ClsYouinAll::prepareItemTemplates(const QString& szYoutoName) {
    if (!m_komoku)
        m_komoku = std::make_unique<ClsKomokuData>();
    // The flags depend on the item and the tree's use name only, so the catalogue is asked once
    // per load and every row gets the same lists.
    auto build = [&](std::span<const YouinTemplateEntry> entries, qint32 eYouinKbn) {
        auto list = std::make_unique<ItemList>();
        list->reserve(entries.size());
        for (const YouinTemplateEntry& entry : entries) {
            YouinItem item;
            item.JyokenName = QString::fromUtf8(entry.jyoken);
            item.KomokuName = QString::fromUtf8(entry.komoku);
            item.Hojyo = entry.hojyo.forChiikiKbn(m_chiikiKbn);
            item.Unit = entry.unit.forChiikiKbn(m_chiikiKbn);
            for (int k = 1; k <= 8; ++k)
                item.Enable[size_t(k)] =
                    m_komoku->SeekYouinData(k, szYoutoName, eYouinKbn, item.JyokenName, item.KomokuName) ||
                    (eYouinKbn == 1 && enabledWithoutCatalogue(k, item.JyokenName, item.KomokuName));
            list->push_back(std::move(item));
        }
        return list;
    };
    m_kobetsuTemplate = build(kobetsuTemplate(), 1);
    m_chiikiTemplate = build(chiikiTemplate(), 2);
    m_textPool = std::make_shared<TextPool>();
}

void ClsYouinAll::CreateRowSettei(YouinRow& row) const {
    for (qint32 kind : {1, 2}) {
        auto s = std::make_unique<ClsHijunSettei>();
        s->setYouinKbn(kind);
        s->setChiikiKbn(m_chiikiKbn);
        s->setYoutoName(row.YoutoName);
        s->DBObj(m_dbHijun.get());
        s->SetData();
        (kind == 1 ? row.KobetsuHijunSettei : row.ChiikiHijunSettei) = std::move(s);
    }
}

ClsYouinAll::YouinRow& ClsYouinAll::appendRow(qint32 lnDataKbn, std::unique_ptr<TableRecord> obRecord) {
    auto row = std::make_unique<YouinRow>();
    row->KobetsuItem = *m_kobetsuTemplate;
    row->ChiikiItem = *m_chiikiTemplate;
    row->DataKbn = lnDataKbn;
    row->DataObj = std::move(obRecord);
    // Every row takes its six columns after the previous row's, whatever it holds.
    row->HojyoCol = m_rows.empty() ? 8 : m_rows.back()->CalcKakusaCol + 1;
    row->DataCol = row->HojyoCol + 1;
    row->UnitCol = row->HojyoCol + 2;
    row->RankCol = row->HojyoCol + 3;
    row->ShuseiKakusaCol = row->HojyoCol + 4;
    row->CalcKakusaCol = row->HojyoCol + 5;
    if (!m_rows.empty())
        row->YoutoName = m_rows.front()->YoutoName;
    m_rows.push_back(std::move(row));
    return *m_rows.back();
}

void ClsYouinAll::loadFactorRows(YouinRow& row, Database& obDB, const QString& szTable, qint32 lnParentCode,
                                 qint32 eYouinKbn, int flags) {
    ItemList* list = itemList(row, eYouinKbn);
    // A comparable has no regional factor table: a regional form-6 tree reads nothing for it.
    if (!list || szTable.isEmpty())
        return;
    const ItemList* standard = (flags & kStandardSugi) ? itemList(*m_rows.front(), eYouinKbn) : nullptr;
    // Only the five columns read here: a factor row has many more, and every row of every parcel
    // passes through. A column the table lacks stays unselected, as it would be missing then.
    static const QStringList kRead{QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("F_KOMOKU_NAME"),
                                   QStringLiteral("F_DATA"), QStringLiteral("F_RANK"),
                                   QStringLiteral("F_SHUSEI_KAKUSA")};
    // The sheet of the kind a save writes is kept as read, with the columns the save compares.
    static const QStringList kKept{QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_PRINT_KBN"),
                                   QStringLiteral("F_CALC_KAKUSA")};
    const bool keep = eYouinKbn == m_youinKbn && (eYouinKbn == 1 || eYouinKbn == 2);
    std::unique_ptr<StoredSheet> kept;
    if (keep) {
        kept = std::make_unique<StoredSheet>();
        kept->mark = obDB.contentMark();  // before the read: whatever changes after it shows
    }
    // The select list depends on the table's fields only: made again when they may have changed.
    FactorQuery& query = m_factorQueries[keep ? 1 : 0];
    std::shared_ptr<const void> token = obDB.fieldsToken(szTable);
    if (query.fieldsToken != token || query.table != szTable) {
        const QList<FieldDef> fields = obDB.fields(szTable);
        QStringList columns;
        QString code;
        // Names of another length never compare equal, whatever their letter case.
        auto same = [](const QString& field, const QString& name) {
            return field.size() == name.size() && field.compare(name, Qt::CaseInsensitive) == 0;
        };
        for (const FieldDef& field : fields) {
            for (const QString& name : kRead)
                if (same(field.name, name))
                    columns << field.name;
            if (keep)
                for (const QString& name : kKept)
                    if (same(field.name, name))
                        columns << field.name;
            if (keep && code.isEmpty() && field.name.compare(QLatin1String("F_CODE"), Qt::CaseInsensitive) == 0)
                code = field.name;
        }
        // The key as the file holds it, untyped by its field: a whole number that fits 32 bits
        // reads as one, anything else (which a Long field would read cut or converted) does not.
        if (!code.isEmpty())
            columns << QStringLiteral("+%1 AS %1").arg(code);
        query.sql = QStringLiteral("SELECT %1 FROM %2 WHERE F_PARENT_CODE = ?")
                        .arg(columns.isEmpty() ? QStringLiteral("*") : columns.join(u','), szTable);
        query.table = szTable;
        query.fieldCount = fields.size();
        query.fieldsToken = std::move(token);
    }
    if (!m_textPool)
        m_textPool = std::make_shared<TextPool>();
    RecordsetPtr rs = obDB.openSnapshot(query.sql, {lnParentCode}, *m_textPool);
    const int jyokenField = rs->fieldIndex(QStringLiteral("F_JYOKEN_NAME"));
    const int komokuField = rs->fieldIndex(QStringLiteral("F_KOMOKU_NAME"));
    const int dataField = rs->fieldIndex(QStringLiteral("F_DATA"));
    const int rankField = rs->fieldIndex(QStringLiteral("F_RANK"));
    const int shuseiField = rs->fieldIndex(QStringLiteral("F_SHUSEI_KAKUSA"));
    const int codeField = kept ? rs->fieldIndex(QStringLiteral("F_CODE")) : -1;
    if (codeField < 0)
        kept.reset();
    // Kept only when read in key order already (keys one after another rising): then the rows
    // stand as the save's comparison reads them, ordered by F_CODE.
    std::optional<int> lastKey;
    // The rows mostly come in the list's order: with names unique in the list, the search starts
    // after the item last found and finds the one item there is.
    static const bool kKobetsuUnique = namesUnique(kobetsuTemplate());
    static const bool kChiikiUnique = namesUnique(chiikiTemplate());
    const bool unique = eYouinKbn == 1 ? kKobetsuUnique : kChiikiUnique;
    auto next = list->begin();
    for (; !rs->eof(); rs->moveNext()) {
        // The row's values at once; a field the query lacks raises as valueRef does.
        const std::vector<QVariant>& values = rs->rowValues();
        auto at = [&](int field) -> const QVariant& { return field >= 0 ? values[size_t(field)] : rs->valueRef(field); };
        if (kept) {
            const QVariant& key = at(codeField);
            if (key.typeId() != QMetaType::Int || (lastKey && *lastKey >= *static_cast<const int*>(key.constData())))
                kept.reset();
            else
                lastKey = *static_cast<const int*>(key.constData());
        }
        const QString jyoken = fieldText(at(jyokenField));
        const QString komoku = fieldText(at(komokuField));
        auto matches = [&](const YouinItem& item) { return item.KomokuName == komoku && item.JyokenName == jyoken; };
        auto found = list->end();
        if (unique) {
            found = std::find_if(next, list->end(), matches);
            if (found == list->end()) {
                const auto before = std::find_if(list->begin(), next, matches);
                if (before != next)
                    found = before;
            }
        } else {
            found = std::find_if(list->begin(), list->end(), matches);
        }
        if (found == list->end())
            continue;
        next = found + 1;
        found->Data = fieldText(at(dataField));
        if (standard && komoku == QStringLiteral("方位-スギ"))
            found->Data = (*standard)[size_t(found - list->begin())].Data;
        if (flags & kDataOnly)
            continue;
        const QString rank = fieldText(at(rankField));
        found->Rank = (flags & kMirror) && komoku == QStringLiteral("面大増価") ? mirroredRank(rank) : rank;
        found->ShuseiKakusa = NzVal(at(shuseiField));
    }
    if (!kept)
        return;
    kept->db = &obDB;
    kept->table = szTable;
    kept->owner = lnParentCode;
    kept->fieldCount = query.fieldCount;
    kept->rows = std::move(rs);
    row.Stored[size_t(eYouinKbn - 1)] = std::move(kept);
}

void ClsYouinAll::calcRowConditions(qint32 lnTBLIndex) {
    const ClsHijunSettei* s = settei(rowAt(lnTBLIndex), m_youinKbn);
    if (!s)
        return;
    for (qint32 i = 1; i <= s->JyokenCnt(); ++i) {
        QString jyoken = s->JyokenNameFromIndex(i);
        CalcJyokenKakusa(lnTBLIndex, jyoken, 0);
    }
}

void ClsYouinAll::calcAllTableDifferentials() {
    if (!m_tree || !m_loadHijunCalc)
        return;
    const ItemList* list = itemList(rowAt(1), m_youinKbn);
    const qint32 count = list ? qint32(list->size()) : 0;
    // A condition's combination, the total and the prices read only the final differentials, so
    // each condition written is combined once, when all are in, as a combination after every
    // differential would have left it (a failing combination is passed over as it was then).
    DeferredConditions conditions;
    m_deferredConditions = &conditions;
    try {
        for (qint32 i = 1; i <= count; ++i)
            CalcHijunKakusa(1, i);
    } catch (...) {
        m_deferredConditions = nullptr;
        throw;
    }
    m_deferredConditions = nullptr;
    for (auto& [row, jyoken] : conditions.order) {
        try {
            CalcJyokenKakusa(row, jyoken, 0);
        } catch (const std::exception&) {
        }
    }
}

// ---- LoadData ------------------------------------------------------------------------------------

void ClsYouinAll::LoadData(const TableRecord& obTFmt) {
    if (m_hyojunHikakuKbn != 1)
        return;
    qint32 kind = 0;
    QString youtoName;
    switch (m_santeiKbn) {
    case 1:
    case 3:
    case 4:
        m_chiikiKbn = CLng(obTFmt.COLDATA(QStringLiteral("F_CHIIKI_KBN")));
        kind = kJyokyo;
        youtoName = text(obTFmt.COLDATA(QStringLiteral("F_YOUTO_NAME")));
        if (m_santeiKbn != 1)
            youtoName = commonYoutoName(youtoName);
        break;
    case 2: {
        ClsTOMJyokyo area;
        area.setCOLDATA(QStringLiteral("F_CODE"), obTFmt.COLDATA(QStringLiteral("F_JYOKYO_CODE")));
        if (!area.ReadPrimary(osmira()))
            return;
        m_chiikiKbn = CLng(area.COLDATA(QStringLiteral("F_CHIIKI_KBN")));
        kind = kRuiji;
        youtoName = commonYoutoName(text(area.COLDATA(QStringLiteral("F_YOUTO_NAME"))));
        break;
    }
    default: break;
    }

    ReleaseTree();
    prepareItemTemplates(youtoName);
    std::unique_ptr<TableRecord> record = newRecord(kind);
    if (record)
        record->CopyData(obTFmt);
    YouinRow& first = appendRow(kind, std::move(record));
    first.YoutoName = youtoName;
    CreateRowSettei(first);

    if (!m_tree) {
        // Row 1 alone, with its own individual factors.
        if (first.DataObj)
            loadFactorRows(first, osmira(), factorTable(kind, 1),
                           CLng(first.DataObj->COLDATA(QStringLiteral("F_CODE"))), m_youinKbn, 0);
        return;
    }
    switch (m_santeiKbn) {
    case 1: LoadTaishoTree(); break;
    case 2: LoadCaseSlotTree(factorTable(kRuiji, m_youinKbn)); break;
    case 3: LoadChiikiTree(); break;
    case 4: LoadCaseSlotTree(factorTable(kJyokyo, m_youinKbn)); break;
    default: break;
    }
    calcAllTableDifferentials();
}

void ClsYouinAll::LoadTaishoTree() {
    YouinRow& first = *m_rows.front();
    const qint32 areaCode = CLng(first.DataObj->COLDATA(QStringLiteral("F_CODE")));
    loadFactorRows(first, osmira(), factorTable(kJyokyo, m_youinKbn), areaCode, m_youinKbn, kMirror);

    const bool zanchi = zanchiMode();
    // The sheet shows either the remaining parcels or the acquired ones.
    const QString filter =
        zanchi ? QStringLiteral("(F_ZAN_KBN = 2 )") : QStringLiteral("(F_ZAN_KBN <> 2 OR F_ZAN_KBN IS NULL)");
    RecordsetPtr parcels = osmira().openSnapshot(
        QStringLiteral("SELECT * FROM T_TAISHO WHERE F_JYOKYO_CODE = ? AND %1 ORDER BY F_GYO").arg(filter), {areaCode});
    const QString table = factorTable(kTaisho, 1);
    for (; !parcels->eof(); parcels->moveNext()) {
        auto parcel = std::make_unique<ClsTOMTaisho>();
        parcel->RsToObj(*parcels);
        const qint32 code = CLng(parcel->COLDATA(QStringLiteral("F_CODE")));
        YouinRow& row = appendRow(kTaisho, std::move(parcel));
        CreateRowSettei(row);
        loadFactorRows(row, osmira(), table, code, m_youinKbn,
                       kMirror | (zanchi && m_chiikiKbn == 6 ? kStandardSugi : 0));
        calcRowConditions(TreeCnt());
    }
}

void ClsYouinAll::LoadCaseSlotTree(const QString& szStandardTable) {
    YouinRow& first = *m_rows.front();
    const TableRecord& standard = *first.DataObj;
    loadFactorRows(first, osmira(), szStandardTable, CLng(standard.COLDATA(QStringLiteral("F_CODE"))), m_youinKbn, 0);

    std::vector<std::pair<qint32, std::unique_ptr<ComparableRecord>>> kept;
    for (const CaseSlot& slot : caseSlots())
        if (slotInUse(standard, slot))
            if (std::unique_ptr<ComparableRecord> comparable = readSlotComparable(standard, slot, hikaku()))
                kept.emplace_back(dataKbnOf(slot.kind), std::move(comparable));
    for (auto& [dataKbn, comparable] : kept) {
        const qint32 code = CLng(comparable->COLDATA(QStringLiteral("F_CODE")));
        std::unique_ptr<TableRecord> record = newRecord(dataKbn);
        record->CopyData(*comparable);
        YouinRow& row = appendRow(dataKbn, std::move(record));
        CreateRowSettei(row);
        loadFactorRows(row, hikaku(), factorTable(dataKbn, 1), code, m_youinKbn, 0);
        calcRowConditions(TreeCnt());
    }
}

void ClsYouinAll::LoadChiikiTree() {
    YouinRow& first = *m_rows.front();
    const qint32 areaCode = CLng(first.DataObj->COLDATA(QStringLiteral("F_CODE")));
    loadFactorRows(first, osmira(), factorTable(kJyokyo, 2), areaCode, 2, 0);
    // The individual contents too: the copy to regional factors reads them.
    loadFactorRows(first, osmira(), factorTable(kJyokyo, 1), areaCode, 1, kDataOnly);

    RecordsetPtr areas = osmira().openSnapshot(
        QStringLiteral("SELECT * FROM T_RUIJI WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO"), {areaCode});
    for (; !areas->eof(); areas->moveNext()) {
        ClsTOMRuiji read;
        read.RsToObj(*areas);
        auto similar = std::make_unique<ClsTOMRuiji>();
        similar->DBHikakuObj(m_dbHikaku.get());
        similar->CopyData(read);
        const qint32 code = CLng(similar->COLDATA(QStringLiteral("F_CODE")));
        YouinRow& row = appendRow(kRuiji, std::move(similar));
        CreateRowSettei(row);
        loadFactorRows(row, osmira(), factorTable(kRuiji, 2), code, 2, 0);

        // Individual contents from the comparable of the last of these slots in use.
        const CaseSlot* deciding = nullptr;
        for (const CaseSlot* slot : {&transactionSlot(1), &publishedPointSlot(), &benchmarkPointSlot()})
            if (slotInUse(*row.DataObj, *slot))
                deciding = slot;
        if (deciding)
            if (std::unique_ptr<ComparableRecord> comparable = readSlotComparable(*row.DataObj, *deciding, hikaku()))
                loadFactorRows(row, hikaku(), factorTable(dataKbnOf(deciding->kind), 1),
                               CLng(comparable->COLDATA(QStringLiteral("F_CODE"))), 1, kDataOnly);
        calcRowConditions(TreeCnt());
    }
}

// ---- LoadDataRuijiPrt ----------------------------------------------------------------------------

void ClsYouinAll::LoadDataRuijiPrt(const TableRecord& obTFmt) {
    ClsTOMJyokyo area;
    area.setCOLDATA(QStringLiteral("F_CODE"), obTFmt.COLDATA(QStringLiteral("F_JYOKYO_CODE")));
    if (!area.ReadPrimary(osmira()))
        return;
    m_chiikiKbn = CLng(area.COLDATA(QStringLiteral("F_CHIIKI_KBN")));
    ReleaseTree();
    const QString youtoName = commonYoutoName(text(area.COLDATA(QStringLiteral("F_YOUTO_NAME"))));
    prepareItemTemplates(youtoName);
    auto carrier = std::make_unique<ClsTOMRuiji>();
    carrier->CopyData(obTFmt);
    YouinRow& first = appendRow(kRuiji, std::move(carrier));
    first.YoutoName = youtoName;
    CreateRowSettei(first);
    LoadRuijiPrtTree(obTFmt);
    calcAllTableDifferentials();
}

void ClsYouinAll::LoadRuijiPrtTree(const TableRecord& obTFmt) {
    YouinRow& first = *m_rows.front();
    loadFactorRows(first, osmira(), factorTable(kRuiji, m_youinKbn), CLng(obTFmt.COLDATA(QStringLiteral("F_CODE"))),
                   m_youinKbn, 0);

    ClsTOMJyokyo area;
    area.setCOLDATA(QStringLiteral("F_CODE"), obTFmt.COLDATA(QStringLiteral("F_JYOKYO_CODE")));
    if (!area.ReadPrimary(osmira()))
        return;
    RecordsetPtr areas =
        osmira().openSnapshot(QStringLiteral("SELECT * FROM T_RUIJI WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO"),
                              {area.COLDATA(QStringLiteral("F_CODE"))});
    // The link of each similar area, in the order checked: a later filled link decides the row.
    const CaseSlot* const links[] = {&transactionSlot(1), &publishedPointSlot(), &benchmarkPointSlot(), &incomeSlot1()};
    constexpr int kMaxComparables = 12;
    for (int n = 1; n <= kMaxComparables && !areas->eof(); ++n, areas->moveNext()) {
        ClsTOMRuiji similar;
        similar.RsToObj(*areas);
        qint32 dataKbn = 0;
        std::unique_ptr<ComparableRecord> found;
        for (const CaseSlot* link : links) {
            if (!slotInUse(similar, *link))
                continue;
            found = readSlotComparable(similar, *link, hikaku());
            dataKbn = dataKbnOf(link->kind);
            // Slot n of the carrier takes the similar area's link; a slot number the record has no
            // columns for (above 05) is not written.
            const QString target =
                link->isPoint()
                    ? QString()
                    : QStringLiteral("%1_%2_")
                          .arg(QLatin1String(link->kind == CaseSlot::Kind::Transaction ? "F_TJIREI" : "F_SJIREI"))
                          .arg(n, 2, 10, QLatin1Char('0'));
            for (const char* column : {link->number1, link->number2, link->number3, link->date, link->symbol}) {
                if (!column)
                    continue;
                const QString source = QLatin1String(column);
                const QString destination = target.isEmpty() ? source : target + source.section(QLatin1Char('_'), -1);
                first.DataObj->setCOLDATA(destination, similar.COLDATA(source));
            }
        }
        YouinRow& row = appendRow(dataKbn, newRecord(dataKbn));
        if (!found)
            continue;
        const qint32 code = CLng(found->COLDATA(QStringLiteral("F_CODE")));
        row.DataObj->CopyData(*found);
        CreateRowSettei(row);
        loadFactorRows(row, hikaku(), factorTable(dataKbn, m_youinKbn), code, m_youinKbn, 0);
        calcRowConditions(TreeCnt());
    }
}

// ---- SaveData ------------------------------------------------------------------------------------

// Owner, names, content, rank and differentials from the items, the print flag the table's record
// gives a cleared row. A table with fields beyond the record's columns is always written again.
bool ClsYouinAll::storedSheetMatches(Database& obDB, FactorRowRecord& rows, const QVariant& owner,
                                     const ItemList& items) {
    rows.Clear();
    RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT * FROM %1 WHERE F_PARENT_CODE = ? ORDER BY F_CODE").arg(rows.TableName()), {owner});
    return rs->fieldCount() == rows.ItemCount() && rowsStoreItems(*rs, rows, owner, items);
}

bool ClsYouinAll::rowsStoreItems(Recordset& rs, const FactorRowRecord& rows, const QVariant& owner,
                                 const ItemList& items) {
    const QVariant printKbn = rows.COLDATA(QStringLiteral("F_PRINT_KBN"));
    // Each field's place and description found once, each row's values read in place at once: a
    // close compares every value of every sheet.
    struct Column {
        int index = -1;
        const FieldDef* def = nullptr;
    };
    auto field = [&](const char* name) {
        const int index = rs.fieldIndex(QLatin1String(name));
        return Column{index, index < 0 ? nullptr : &rs.field(index)};
    };
    const Column code = field("F_CODE"), parent = field("F_PARENT_CODE"), jyoken = field("F_JYOKEN_NAME"),
                 komoku = field("F_KOMOKU_NAME"), print = field("F_PRINT_KBN"), data = field("F_DATA"),
                 rank = field("F_RANK"), shusei = field("F_SHUSEI_KAKUSA"), calc = field("F_CALC_KAKUSA");
    for (const Column& c : {code, parent, jyoken, komoku, print, data, rank, shusei, calc})
        if (c.index < 0)
            return false;
    // The owner and the print flag are the same in every row: converted once.
    const StoredForm ownerForm(*parent.def, owner), printForm(*print.def, printKbn);
    const std::vector<QVariant>* values = nullptr;
    auto same = [&](const Column& c, const auto& value) {
        return storesAs(*c.def, (*values)[size_t(c.index)], value);
    };
    auto holds = [&](const Column& c, const StoredForm& form) { return form.storedAs((*values)[size_t(c.index)]); };
    // A snapshot's rows are read in place, one place ahead after another; others move row by row.
    const bool inPlace = rs.rowAhead(0) != nullptr;
    int ahead = 0;
    for (const YouinItem& item : items) {
        if (inPlace ? !(values = rs.rowAhead(ahead++)) : rs.eof())
            return false;
        if (!inPlace)
            values = &rs.rowValues();
        if (!holds(parent, ownerForm) || !same(jyoken, item.JyokenName) || !same(komoku, item.KomokuName) ||
            !holds(print, printForm) || !same(data, item.Data) || !same(rank, item.Rank) ||
            !same(shusei, item.ShuseiKakusa) || !same(calc, item.CalcKakusa))
            return false;
        if (!inPlace)
            rs.moveNext();
    }
    return inPlace ? !rs.rowAhead(ahead) : rs.eof();
}

bool ClsYouinAll::sheetUnchanged(YouinRow& row, Database& obDB, FactorRowRecord& rows, const QVariant& owner,
                                 const ItemList& items) const {
    StoredSheet* kept = m_youinKbn == 1 || m_youinKbn == 2 ? row.Stored[size_t(m_youinKbn - 1)].get() : nullptr;
    if (!kept || kept->db != &obDB || kept->table != rows.TableName() || owner.typeId() != QMetaType::Int ||
        *static_cast<const int*>(owner.constData()) != kept->owner || !obDB.unchangedSince(kept->mark))
        return storedSheetMatches(obDB, rows, owner, items);
    rows.Clear();
    if (kept->rows->recordCount() > 0)
        kept->rows->moveFirst();
    return kept->fieldCount == rows.ItemCount() && rowsStoreItems(*kept->rows, rows, owner, items);
}

void ClsYouinAll::SaveData() {
    saveData(false);
}

void ClsYouinAll::SaveChangedData() {
    saveData(true);
}

void ClsYouinAll::saveData(bool bChangedOnly) {
    Database& os = osmira();
    // The sheets of the case database and of the comparables database are one commit of both.
    // A model whose rows all live in the case database (the standard land and its parcels)
    // writes that file alone: attaching the other for a write that never reaches it costs the
    // reading of its table definitions.
    const bool reachesComparables = std::any_of(m_rows.begin(), m_rows.end(), [](const auto& row) {
        return inHikaku(row->DataKbn) || row->DataKbn == kRuiji;
    });
    TransactionAcross both(os, reachesComparables ? m_dbHikaku.get() : nullptr);

    // The records' own rows, read at once per file and table for the records still to come when
    // the first of them is compared.
    struct RecordRows {
        const Database* db;
        QString table;
        RowsByNumber rows;
    };
    std::vector<std::unique_ptr<RecordRows>> recordRows;
    auto rowsFor = [&](qint32 from, Database& db, const QString& table) -> RowsByNumber& {
        for (const std::unique_ptr<RecordRows>& read : recordRows)
            if (read->db == &db && read->table == table)
                return read->rows;
        recordRows.push_back(std::make_unique<RecordRows>(RecordRows{&db, table, {}}));
        std::vector<qint32> codes;
        for (qint32 j = from; j <= TreeCnt(); ++j) {
            const YouinRow& later = rowAt(j);
            const Database* laterDb = inHikaku(later.DataKbn) ? m_dbHikaku.get() : &os;
            if (!later.DataObj || laterDb != &db || later.DataObj->TableName() != table)
                continue;
            const QVariant code = later.DataObj->COLDATA(QStringLiteral("F_CODE"));
            if (code.typeId() == QMetaType::Int)
                codes.push_back(*static_cast<const int*>(code.constData()));
        }
        recordRows.back()->rows.read(db, table, QStringLiteral("F_CODE"), codes);
        return recordRows.back()->rows;
    };

    for (qint32 i = 1; i <= TreeCnt(); ++i) {
        YouinRow& row = rowAt(i);
        if (!row.DataObj)
            continue;
        Database& db = inHikaku(row.DataKbn) ? hikaku() : os;
        const std::unique_ptr<FactorRowRecord> factorRows = newFactorRows(row.DataKbn, m_youinKbn);
        const ItemList* list = itemList(row, m_youinKbn);
        const QVariant owner = row.DataObj->COLDATA(QStringLiteral("F_CODE"));
        if (factorRows && list && !(bChangedOnly && sheetUnchanged(row, db, *factorRows, owner, *list))) {
            factorRows->setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
            requireSuccess(factorRows->replaceParentRows(db, qint32(list->size()), [&](qint32 j, FactorRowRecord& r) {
                const YouinItem& item = (*list)[size_t(j)];
                r.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), item.JyokenName);
                r.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), item.KomokuName);
                r.setCOLDATA(QStringLiteral("F_DATA"), item.Data);
                r.setCOLDATA(QStringLiteral("F_RANK"), item.Rank);
                r.setCOLDATA(QStringLiteral("F_SHUSEI_KAKUSA"), item.ShuseiKakusa);
                r.setCOLDATA(QStringLiteral("F_CALC_KAKUSA"), item.CalcKakusa);
            }));
        }
        writeSummary(i);
        if (!(bChangedOnly && storedRowMatches(*row.DataObj, db, rowsFor(i, db, row.DataObj->TableName()))))
            updateRecord(row.DataKbn, *row.DataObj, db);
    }

    both.commit();
}

void ClsYouinAll::writeSummary(qint32 lnTBLIndex) {
    YouinRow& row = rowAt(lnTBLIndex);
    TableRecord& record = *row.DataObj;
    if (row.DataKbn == kRuiji)
        static_cast<AreaRecord&>(record).DBHikakuObj(m_dbHikaku.get());

    if ((row.DataKbn == kJyokyo && m_santeiKbn == 4) || (row.DataKbn == kRuiji && m_santeiKbn == 2)) {
        for (qint32 r = 2; r <= TreeCnt(); ++r) {
            const YouinRow& comparable = rowAt(r);
            if (!inHikaku(comparable.DataKbn) || !comparable.DataObj || !comparable.KobetsuHijunSettei)
                continue;
            const TableRecord& c = *comparable.DataObj;
            const QVariant number1 = c.COLDATA(QStringLiteral("F_NUMBER1"));
            const QVariant number2 = c.COLDATA(QStringLiteral("F_NUMBER2"));
            const QVariant number3 = c.COLDATA(QStringLiteral("F_NUMBER3"));
            const QVariant jiten = c.COLDATA(QStringLiteral("F_JITEN"));
            auto matches = [&](const QString& column, const QVariant& value) {
                return sameStoredValue(record.COLDATA(column), value);
            };
            QString result;  // prefix of the slot's two result columns
            if (comparable.DataKbn == kKouji || comparable.DataKbn == kKijun) {
                const QString p = comparable.DataKbn == kKouji ? QStringLiteral("F_KOUJI") : QStringLiteral("F_KIJUN");
                if (matches(p + QStringLiteral("_NO1"), number1) && matches(p + QStringLiteral("_NO2"), number2) &&
                    matches(p + QStringLiteral("_NO3"), number3) && matches(p + QStringLiteral("_JITEN"), jiten))
                    result = p;
            } else {
                const bool transaction = comparable.DataKbn == kToriJirei;
                for (int k = 1; k <= 5 && result.isEmpty(); ++k) {
                    const QString kk = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
                    const QString p = (transaction ? QStringLiteral("F_TJIREI_") : QStringLiteral("F_SJIREI_")) + kk;
                    if (matches(p + QStringLiteral("_NO1"), number1) && matches(p + QStringLiteral("_NO2"), number3))
                        result = (transaction ? QStringLiteral("F_TJ") : QStringLiteral("F_SJ")) + kk;
                }
            }
            if (result.isEmpty())
                continue;
            record.setCOLDATA(result + QStringLiteral("_SHUSEI_KAKUSA"),
                              comparable.KobetsuHijunSettei->TotalShuseiKakusa());
            record.setCOLDATA(result + QStringLiteral("_CALC_KAKUSA"),
                              comparable.KobetsuHijunSettei->TotalCalcKakusa());
        }
    }
    if (row.DataKbn == kJyokyo && lnTBLIndex == 1 && m_santeiKbn == 1) {
        record.setCOLDATA(QStringLiteral("F_TOUGAI_SAIKOU_KAKAKU"), row.SaikouKakaku);
        record.setCOLDATA(QStringLiteral("F_TOUGAI_SAITEI_KAKAKU"), row.SaiteiKakaku);
    }
    if (row.DataKbn == kJyokyo && lnTBLIndex == 1 && m_santeiKbn == 3) {
        record.setCOLDATA(QStringLiteral("F_KIJUN_KAKAKU_A"), ChiikiJireiKoujiKakaku());
        record.setCOLDATA(QStringLiteral("F_KIJUN_KAKAKU_B"), ChiikiJireiKijunKakaku());
    }
    if (row.DataKbn == kRuiji && m_santeiKbn == 3 && row.ChiikiHijunSettei) {
        record.setCOLDATA(QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA"), row.ChiikiHijunSettei->TotalShuseiKakusa());
        record.setCOLDATA(QStringLiteral("F_CHIIKI_CALC_KAKUSA"), row.ChiikiHijunSettei->TotalCalcKakusa());
    }
    if (row.DataKbn == kTaisho && row.KobetsuHijunSettei) {
        record.setCOLDATA(QStringLiteral("F_HYOJUN_SHUSEI_KAKUSA"), row.KobetsuHijunSettei->TotalShuseiKakusa());
        record.setCOLDATA(QStringLiteral("F_HYOJUN_CALC_KAKUSA"), row.KobetsuHijunSettei->TotalCalcKakusa());
        record.setCOLDATA(QStringLiteral("F_SHISAN_KAKAKU"), row.ShuseiKakaku);
        record.setCOLDATA(QStringLiteral("F_BAISHU_KAKAKU"), row.BaishuKakaku);
    }
}

}  // namespace pel
