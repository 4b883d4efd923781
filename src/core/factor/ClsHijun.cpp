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

#include <optional>

namespace pel {

struct ClsHijun::Contents {
    ClsTHijunMain main;
    std::vector<std::unique_ptr<ClsTHijunMidashi>> midashi;
    std::vector<std::unique_ptr<ClsTHijunKakusa>> kakusa;
    std::vector<std::unique_ptr<ClsTHijunJyoken>> jyoken;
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
std::vector<std::unique_ptr<Record>> readRows(Database& obDB, const QString& sql, const QVariant& parentCode) {
    std::vector<std::unique_ptr<Record>> rows;
    RecordsetPtr rs = obDB.openSnapshot(sql, {parentCode});
    for (; !rs->eof(); rs->moveNext()) {
        auto row = std::make_unique<Record>();
        row->RsToObj(*rs);
        rows.push_back(std::move(row));
    }
    return rows;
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

bool ClsHijun::LoadData(const ClsTHijunMain& obTFmt) {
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
    if (!loaded->main.ReadOtherKey(*m_db))
        return false;
    const QVariant parentCode = loaded->main.COLDATA(QStringLiteral("F_CODE"));
    // F_CODE last: rows of equal order come in the order they were written.
    loaded->midashi = readRows<ClsTHijunMidashi>(
        *m_db, QStringLiteral("SELECT * FROM T_MIDASHI WHERE F_PARENT_CODE = ? AND F_ROW > 0 ORDER BY F_ROW, F_CODE"),
        parentCode);
    loaded->kakusa = readRows<ClsTHijunKakusa>(
        *m_db,
        QStringLiteral("SELECT * FROM T_KAKUSA WHERE F_PARENT_CODE = ? AND F_ROW > 0 ORDER BY F_COL, F_ROW, F_CODE"),
        parentCode);
    loaded->jyoken = readRows<ClsTHijunJyoken>(
        *m_db, QStringLiteral("SELECT * FROM T_JYOKEN WHERE F_PARENT_CODE = ? ORDER BY F_COL, F_ROW, F_CODE"),
        parentCode);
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
