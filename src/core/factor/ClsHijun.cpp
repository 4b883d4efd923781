#include "core/factor/ClsHijun.h"

#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"

#include <QStringView>
#include <QVariantList>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace pel {

namespace {

// Rows as read, never changed once read: a table held by several loads shares them.
template <typename Record>
using Rows = std::vector<std::shared_ptr<const Record>>;

// The child tables, each with its rows' filter and order. F_CODE last: rows of equal order come
// in the order they were written.
struct ChildQuery {
    const char* table;
    const char* filter;
    const char* order;
};
constexpr ChildQuery kMidashiQuery{"T_MIDASHI", " AND F_ROW > 0", "F_ROW, F_CODE"};
constexpr ChildQuery kKakusaQuery{"T_KAKUSA", " AND F_ROW > 0", "F_COL, F_ROW, F_CODE"};
constexpr ChildQuery kJyokenQuery{"T_JYOKEN", "", "F_COL, F_ROW, F_CODE"};

// The main row, with the key condition its lookup binds.
struct MainRow : ClsTHijunMain {
    using TableRecord::conditionOn;
};

}  // namespace

struct ClsHijun::Contents {
    MainRow main;
    Rows<ClsTHijunMidashi> midashi;
    Rows<ClsTHijunKakusa> kakusa;
    Rows<ClsTHijunJyoken> jyoken;
    // The key columns as their getters answer them, each converted when first asked: the engine
    // compares every table it holds by them whenever it looks one up. A column whose conversion
    // raises stays unconverted and raises again when asked again.
    mutable std::optional<qint32> kbn;
    mutable std::optional<qint32> chiikiKbn;
    mutable std::optional<QString> youtoName;
    mutable std::optional<QString> hijunName;
    mutable std::optional<QString> jyokenName;
    mutable std::optional<QString> komokuName;
};

namespace {

// A copy of every row of the query, each read into a new record of the table.
template <typename Record>
Rows<Record> readRows(Database& obDB, const QString& sql, const QVariantList& params) {
    Rows<Record> rows;
    RecordsetPtr rs = obDB.openSnapshot(sql, params);
    for (; !rs->eof(); rs->moveNext()) {
        auto row = std::make_shared<Record>();
        row->RsToObj(*rs);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The rows of one table's child table, as LoadData reads them alone.
template <typename Record>
Rows<Record> readChildren(Database& obDB, const ChildQuery& q, const QVariant& parentCode) {
    return readRows<Record>(obDB,
                            QStringLiteral("SELECT * FROM %1 WHERE F_PARENT_CODE = ?%2 ORDER BY %3")
                                .arg(QLatin1String(q.table), QLatin1String(q.filter), QLatin1String(q.order)),
                            {parentCode});
}

bool isUnsetNumber(const QVariant& v) {
    return NzVal(v) == 0;
}

bool isUnsetText(const QVariant& v) {
    return NzStr(v).toString().isEmpty();
}

QString textOf(const TableRecord& record, const char* column) {
    return NzStr(record.COLDATA(QLatin1String(column))).toString();
}

qint32 numberOf(const TableRecord& record, const char* column) {
    return CLng(record.COLDATA(QLatin1String(column)));
}

double doubleOf(const TableRecord& record, const char* column) {
    return CDbl(record.COLDATA(QLatin1String(column)));
}

template <typename T, typename Read>
const T& converted(std::optional<T>& held, Read read) {
    if (!held)
        held = read();
    return *held;
}

}  // namespace

ClsHijun::ClsHijun() : m_contents(std::make_unique<Contents>()) {
    m_contents->main.Clear();
}

ClsHijun::~ClsHijun() = default;
ClsHijun::ClsHijun(ClsHijun&&) noexcept = default;
ClsHijun& ClsHijun::operator=(ClsHijun&&) noexcept = default;

// ---- The rows of many tables -----------------------------------------------------------------

namespace {

// The headings and cells of one table.
struct HijunChildren {
    Rows<ClsTHijunMidashi> midashi;
    Rows<ClsTHijunKakusa> kakusa;
    Rows<ClsTHijunJyoken> jyoken;
};

}  // namespace

struct ClsHijunRows::Held {
    using Children = HijunChildren;
    Database* db = nullptr;
    ContentMark mark;
    QVariantList group;  // F_KBN, F_CHIIKI_KBN, F_HIJUN_NAME, F_YOUTO_NAME of the main rows
    std::unordered_map<qint32, Children> byParent;

    // The main rows of one kind, region kind, table name and use as the lookup binds them, by
    // F_CODE, with their condition and item names.
    struct Mains {
        Database* db = nullptr;
        ContentMark mark;
        QString where;
        QVariantList params;
        RecordsetPtr rows;
        std::vector<std::pair<QVariant, QVariant>> names;  // F_JYOKEN_NAME, F_KOMOKU_NAME
        bool usable = false;
    } mains;

    // ReadOtherKey's answer for the record, the row read into it when found; nothing where the
    // lookup is to ask the file itself.
    std::optional<bool> readMain(Database& obDB, MainRow& main);

    // The children of the main row coded parentCode, its group's main values given; nullptr
    // where a load is to read its own.
    const Children* find(Database& obDB, const QVariantList& mainGroup, const QVariant& parentCode);
    void read();
};

ClsHijunRows::ClsHijunRows() = default;
ClsHijunRows::~ClsHijunRows() = default;

namespace {

const char* const kGroupColumns[] = {"F_KBN", "F_CHIIKI_KBN", "F_HIJUN_NAME", "F_YOUTO_NAME"};

// Files the rows under their parent codes, each parent's in the order read; false where a
// parent code or F_CODE is not read as a whole number (a value the file holds as another kind)
// or an F_CODE repeats, which would leave the order of equal rows to the query's plan.
template <typename Record>
bool fileUnderParents(Rows<Record>&& rows, std::unordered_map<qint32, HijunChildren>& byParent,
                      Rows<Record> HijunChildren::*list) {
    std::unordered_set<qint32> codes;
    for (auto& row : rows) {
        const QVariant parent = row->COLDATA(QStringLiteral("F_PARENT_CODE"));
        const QVariant code = row->COLDATA(QStringLiteral("F_CODE"));
        if (parent.typeId() != QMetaType::Int || code.typeId() != QMetaType::Int || !codes.insert(code.toInt()).second)
            return false;
        (byParent[parent.toInt()].*list).push_back(std::move(row));
    }
    return true;
}

}  // namespace

void ClsHijunRows::Held::read() {
    const QString where =
        QStringLiteral("FROM T_MAIN WHERE F_KBN = ? AND F_CHIIKI_KBN = ? AND F_HIJUN_NAME = ? AND F_YOUTO_NAME = ?");
    std::unordered_map<qint32, Children> rows;
    // A main code outside the Long range reads as another number: its children would be filed
    // under a code the per-table query does not bind.
    RecordsetPtr codes = db->openSnapshot(
        QStringLiteral("SELECT F_CODE, typeof(F_CODE) = 'integer' AND F_CODE BETWEEN -2147483648 AND 2147483647 ") +
            where,
        group);
    for (; !codes->eof(); codes->moveNext()) {
        if (NzVal(codes->value(1)) == 0 || codes->value(0).typeId() != QMetaType::Int)
            return;
        rows[codes->value(0).toInt()];
    }
    auto sql = [&](const ChildQuery& q) {
        return QStringLiteral("SELECT * FROM %1 WHERE F_PARENT_CODE IN (SELECT F_CODE %2)%3 ORDER BY F_PARENT_CODE, %4")
            .arg(QLatin1String(q.table), where, QLatin1String(q.filter), QLatin1String(q.order));
    };
    if (!fileUnderParents(readRows<ClsTHijunMidashi>(*db, sql(kMidashiQuery), group), rows, &Children::midashi) ||
        !fileUnderParents(readRows<ClsTHijunKakusa>(*db, sql(kKakusaQuery), group), rows, &Children::kakusa) ||
        !fileUnderParents(readRows<ClsTHijunJyoken>(*db, sql(kJyokenQuery), group), rows, &Children::jyoken))
        return;
    byParent = std::move(rows);
}

const ClsHijunRows::Held::Children* ClsHijunRows::Held::find(Database& obDB, const QVariantList& mainGroup,
                                                             const QVariant& parentCode) {
    if (parentCode.typeId() != QMetaType::Int)
        return nullptr;
    for (const QVariant& v : mainGroup)
        if (IsNull(v) || IsEmpty(v))
            return nullptr;
    if (db != &obDB || group != mainGroup || !obDB.unchangedSince(mark)) {
        db = &obDB;
        group = mainGroup;
        byParent.clear();
        try {
            mark = obDB.contentMark();
            read();
        } catch (const std::exception&) {
            // Each load then reads its own rows, and meets the error itself if it is one of its.
            byParent.clear();
        }
    }
    const auto found = byParent.find(parentCode.toInt());
    return found == byParent.end() ? nullptr : &found->second;
}

namespace {

// A name the lookup compares as the file does whatever the column's collation: without Latin
// letters, whose case alone a collation may ignore, without trailing blanks, which one may
// ignore, and one that reads back as it is written.
bool comparableName(const QVariant& v) {
    if (v.typeId() != QMetaType::QString)
        return false;
    const QString text = v.toString();
    if (!QStringView(text).isValidUtf16() || text.contains(QChar::ReplacementCharacter) ||
        text.endsWith(QLatin1Char(' ')))
        return false;
    for (QChar c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return false;
    return true;
}

}  // namespace

std::optional<bool> ClsHijunRows::Held::readMain(Database& obDB, MainRow& main) {
    try {
        const auto group = main.conditionOn({QStringLiteral("F_KBN"), QStringLiteral("F_CHIIKI_KBN"),
                                             QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_YOUTO_NAME")});
        const auto names = main.conditionOn({QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("F_KOMOKU_NAME")});
        if (!comparableName(names.params.value(0)) || !comparableName(names.params.value(1)))
            return std::nullopt;
        if (mains.db != &obDB || mains.where != group.sql || mains.params != group.params ||
            !obDB.unchangedSince(mains.mark)) {
            mains = Mains{};
            mains.db = &obDB;
            mains.where = group.sql;
            mains.params = group.params;
            mains.mark = obDB.contentMark();
            mains.rows = obDB.openSnapshot(
                QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY F_CODE").arg(main.TableName(), group.sql),
                group.params);
            // Equal or missing codes would leave the first row to the query's plan; a name read
            // back other than written, or with trailing blanks, may equal a key in the file that
            // it does not equal here.
            std::unordered_set<qint32> codes;
            bool usable = true;
            for (mains.rows->moveFirst(); !mains.rows->eof(); mains.rows->moveNext()) {
                const QVariant code = mains.rows->value(QStringLiteral("F_CODE"));
                usable = usable && code.typeId() == QMetaType::Int && codes.insert(code.toInt()).second;
                mains.names.emplace_back(mains.rows->value(QStringLiteral("F_JYOKEN_NAME")),
                                         mains.rows->value(QStringLiteral("F_KOMOKU_NAME")));
                for (const QVariant* stored : {&mains.names.back().first, &mains.names.back().second}) {
                    if (stored->typeId() != QMetaType::QString)
                        continue;
                    const QString text = stored->toString();
                    usable = usable && !text.contains(QChar::ReplacementCharacter) && !text.endsWith(QLatin1Char(' '));
                }
            }
            mains.usable = usable;
        }
        if (!mains.usable)
            return std::nullopt;
        for (size_t i = 0; i < mains.names.size(); ++i) {
            const auto& [jyoken, komoku] = mains.names[i];
            if (jyoken.typeId() != QMetaType::QString || komoku.typeId() != QMetaType::QString ||
                jyoken.toString() != names.params.value(0).toString() ||
                komoku.toString() != names.params.value(1).toString())
                continue;
            mains.rows->moveFirst();
            for (size_t k = 0; k < i; ++k)
                mains.rows->moveNext();
            main.RsToObj(*mains.rows);
            return true;
        }
        return false;
    } catch (const std::exception&) {
        mains = Mains{};
        return std::nullopt;
    }
}

// ---- Loading ---------------------------------------------------------------------------------------

bool ClsHijun::LoadData(const ClsTHijunMain& obTFmt) {
    return load(obTFmt, nullptr);
}

bool ClsHijun::LoadData(const ClsTHijunMain& obTFmt, ClsHijunRows& obRows) {
    return load(obTFmt, &obRows);
}

bool ClsHijun::load(const ClsTHijunMain& obTFmt, ClsHijunRows* obRows) {
    if (!m_db)
        return false;
    if (isUnsetNumber(obTFmt.COLDATA(QStringLiteral("F_KBN"))) ||
        isUnsetNumber(obTFmt.COLDATA(QStringLiteral("F_CHIIKI_KBN"))))
        return false;
    for (const char* column : {"F_HIJUN_NAME", "F_YOUTO_NAME", "F_JYOKEN_NAME", "F_KOMOKU_NAME"})
        if (isUnsetText(obTFmt.COLDATA(QLatin1String(column))))
            return false;

    // Everything is read aside and taken over only when complete, so that a failed reload of a
    // cached table leaves it as it was.
    auto loaded = std::make_unique<Contents>();
    loaded->main.CopyData(obTFmt);
    if (obRows && !obRows->m_held)
        obRows->m_held = std::make_unique<ClsHijunRows::Held>();
    const std::optional<bool> found =
        obRows ? obRows->m_held->readMain(*m_db, loaded->main) : std::optional<bool>();
    if (!(found ? *found : loaded->main.ReadOtherKey(*m_db)))
        return false;
    const QVariant parentCode = loaded->main.COLDATA(QStringLiteral("F_CODE"));
    const ClsHijunRows::Held::Children* shared = nullptr;
    if (obRows) {
        QVariantList group;
        for (const char* column : kGroupColumns)
            group << loaded->main.COLDATA(QLatin1String(column));
        shared = obRows->m_held->find(*m_db, group, parentCode);
    }
    if (shared) {
        loaded->midashi = shared->midashi;
        loaded->kakusa = shared->kakusa;
        loaded->jyoken = shared->jyoken;
    } else {
        loaded->midashi = readChildren<ClsTHijunMidashi>(*m_db, kMidashiQuery, parentCode);
        loaded->kakusa = readChildren<ClsTHijunKakusa>(*m_db, kKakusaQuery, parentCode);
        loaded->jyoken = readChildren<ClsTHijunJyoken>(*m_db, kJyokenQuery, parentCode);
    }
    m_contents = std::move(loaded);
    return true;
}

double ClsHijun::GetKakusa(const QString& szRowTitle, const QString& szColTitle) const {
    if (szRowTitle == szColTitle)
        return 0;
    double answer = 0;
    for (const auto& cell : m_contents->kakusa) {
        const QString rowTitle = textOf(*cell, "F_ROW_TITLE");
        const QString colTitle = textOf(*cell, "F_COL_TITLE");
        if (!rowTitle.isEmpty() && !colTitle.isEmpty() && colTitle == szColTitle && rowTitle == szRowTitle)
            answer = doubleOf(*cell, "F_KAKUSA");
    }
    return answer;
}

void ClsHijun::DBObj(Database* obDB) {
    m_db = obDB;
}

qint32 ClsHijun::Kbn() const {
    return converted(m_contents->kbn, [&] { return numberOf(m_contents->main, "F_KBN"); });
}
qint32 ClsHijun::ChiikiKbn() const {
    return converted(m_contents->chiikiKbn, [&] { return numberOf(m_contents->main, "F_CHIIKI_KBN"); });
}
qint32 ClsHijun::JRKbn() const {
    return numberOf(m_contents->main, "F_JR_KBN");
}
qint32 ClsHijun::JyokyoFugou() const {
    return numberOf(m_contents->main, "F_JYOKYO_FUGOU");
}
QString ClsHijun::RuijiFugou() const {
    return textOf(m_contents->main, "F_RUIJI_FUGOU");
}
QString ClsHijun::YoutoName() const {
    return converted(m_contents->youtoName, [&] { return textOf(m_contents->main, "F_YOUTO_NAME"); });
}
QString ClsHijun::HijunName() const {
    return converted(m_contents->hijunName, [&] { return textOf(m_contents->main, "F_HIJUN_NAME"); });
}
QString ClsHijun::JyokenName() const {
    return converted(m_contents->jyokenName, [&] { return textOf(m_contents->main, "F_JYOKEN_NAME"); });
}
QString ClsHijun::KomokuName() const {
    return converted(m_contents->komokuName, [&] { return textOf(m_contents->main, "F_KOMOKU_NAME"); });
}

QString ClsHijun::Midashi(qint32 lnRow) const {
    if (lnRow < 1 || lnRow > qint32(m_contents->midashi.size()))
        raiseVbError(vberr::SubscriptOutOfRange);
    return textOf(*m_contents->midashi[size_t(lnRow - 1)], "F_ROW_TITLE");
}

double ClsHijun::Kakusa(qint32 lnRow) const {
    if (lnRow < 1 || lnRow > qint32(m_contents->midashi.size()))
        raiseVbError(vberr::SubscriptOutOfRange);
    return doubleOf(*m_contents->midashi[size_t(lnRow - 1)], "F_KAKUSA");
}

double ClsHijun::HijunKakusa(qint32 lnCol, qint32 lnRow) const {
    for (const auto& cell : m_contents->kakusa)
        if (numberOf(*cell, "F_COL") == lnCol && numberOf(*cell, "F_ROW") == lnRow)
            return doubleOf(*cell, "F_KAKUSA");
    return 0;
}

QString ClsHijun::JyokenTitle(qint32 lnCol, qint32 lnRow) const {
    for (const auto& cell : m_contents->jyoken)
        if (numberOf(*cell, "F_COL") == lnCol && numberOf(*cell, "F_ROW") == lnRow)
            return textOf(*cell, "F_VALUE");
    return {};
}

}  // namespace pel
