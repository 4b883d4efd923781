#include "core/differential/KijunChiikiLookup.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/differential/KijunRankRule.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"

#include <QStringView>
#include <array>
#include <span>

namespace pel {

namespace {

enum class Rule : quint8 { None, L5, L3, L3U, H5, H3, H3X, T5, P3, P5 };

// A sheet item of a region kind: the criteria item it is kept under (empty: the same name) and its
// rule (None: admitted by the item test, but never ranked).
struct Item {
    QStringView sheet;
    QStringView criteria;
    Rule rule;
};

constexpr Item kJyutaku[] = {
    {u"幅員", {}, Rule::H3},
    {u"最寄駅への接近性", {}, Rule::L5},
    {u"都心への接近性", u"最寄駅から都心への接近性", Rule::L5},
    {u"最寄駅から都心への接近性", {}, Rule::L5},
    {u"最寄商業施設への接近性", {}, Rule::L5},
    {u"最寄商業施設への接近性-距離", u"最寄商業施設への接近性", Rule::L5},
    {u"幼稚園、小学校、公園、病院、官公署等への接近性", {}, Rule::L5},
    {u"小学校・公園・病院・官公署等-施設まで", u"幼稚園、小学校、公園、病院、官公署等への接近性", Rule::L5},
    {u"画地の標準的面積", {}, Rule::H3X},
    {u"土地の利用度", {}, Rule::H3},
};

constexpr Item kBessou[] = {
    {u"交通施設との関係位置", {}, Rule::L5},
    {u"都心への接近性", {}, Rule::L3},
    {u"傾斜等の地勢の状態", {}, Rule::L5},
    {u"各画地の面積・配置の状態", u"各画地の面積配置の状態", Rule::L3},
};

// "官公署との接近性" keeps one criteria row for two sheet items: the item of that name reads only the
// three upper ranges (the editor may lay the row out that way), the public-facilities item all five.
constexpr Item kShogyo[] = {
    {u"幅員", {}, Rule::H5},
    {u"舗装", {}, Rule::P3},
    {u"歩道", {}, Rule::H3},
    {u"最寄駅への接近性", {}, Rule::L5},
    {u"官公署との接近性", {}, Rule::L3U},
    {u"公共公益施設への接近性", u"官公署との接近性", Rule::L5},
    {u"主要幹線道路等との接近性", {}, Rule::L5},
};

// The sheet writes the interchange with full-width letters and stops, the criteria table with
// half-width ones.
constexpr Item kKogyo[] = {
    {u"幅員", {}, Rule::H5},
    {u"舗装", {}, Rule::P5},
    {u"高速道路Ｉ．Ｃ．への接近性", u"高速I.C.への接近性", Rule::L5},
    {u"主要交通機関との接近性等", u"主要交通機関との接近性", Rule::L5},
    {u"都心への接近性", {}, Rule::L5},
    {u"公共公益施設への接近性", {}, Rule::None},
};

constexpr Item kTakumi[] = {
    {u"最寄駅への接近性-距離", u"最寄駅への接近性", Rule::L5},
    {u"最寄駅から都心への接近性", {}, Rule::L3},
    {u"最寄商業施設への接近性", {}, Rule::L3},
    {u"幼稚園、小学校、公園、病院、官公署等", {}, Rule::L3},
    {u"幼稚園・学校・病院等", u"幼稚園、小学校、公園、病院、官公署等", Rule::L3},
    {u"標高", {}, Rule::None},
};

constexpr Item kRinchi[] = {
    {u"最寄駅への接近性", {}, Rule::L5},
    {u"最寄集落への接近性", {}, Rule::L3},
    {u"舗装", u"林道等の配置、構造等の状態", Rule::T5},
    {u"最寄市場への接近性", u"最寄市場までの接近性", Rule::L5},
    {u"最寄市場までの接近性", {}, Rule::L5},
    {u"標高", {}, Rule::L5},
    {u"傾斜", {}, Rule::L3},
};

constexpr Item kDen[] = {
    {u"最寄集落への接近性", u"集落との接近性", Rule::L5},
    {u"出荷的集荷地との接近性", {}, Rule::L3},
    {u"幅員", u"農道の状態", Rule::H5},
    {u"傾斜", u"傾斜の角度", Rule::L3},
};

constexpr Item kHatake[] = {
    {u"最寄集落への接近性", u"集落との接近性", Rule::L5},
    {u"出荷的集荷地との接近性", {}, Rule::L5},
    {u"幅員", u"農道の状態", Rule::H5},
    {u"傾斜", u"傾斜の角度", Rule::L5},
};

// Region kinds 1 … 8.
constexpr std::array<std::span<const Item>, 8> kKinds{kJyutaku, kBessou, kShogyo, kKogyo,
                                                       kTakumi,  kRinchi, kDen,    kHatake};

// The rules over number ranges that are not shared with the parcel table.
constexpr std::array<KijunStep, 3> kL3{{{KijunTest::Below, 1}, {KijunTest::Band, 3}, {KijunTest::From, 5}}};
constexpr std::array<KijunStep, 3> kH3{{{KijunTest::From, 1}, {KijunTest::Band, 3}, {KijunTest::Below, 5}}};
constexpr std::array<KijunStep, 3> kH3X{{{KijunTest::Over, 1}, {KijunTest::BandUp, 3}, {KijunTest::AtMost, 5}}};

KijunSteps stepsOf(Rule rule) {
    switch (rule) {
    case Rule::L5: return kKijunLowerFive;
    case Rule::L3: return kL3;
    case Rule::L3U: return kKijunLowerThree;
    case Rule::H5: return kKijunHigherFive;
    case Rule::H3: return kH3;
    case Rule::H3X: return kH3X;
    default: return {};
    }
}

const Item* itemOf(qint32 lnChiikiKbn, const QString& szKomokuName) {
    if (lnChiikiKbn < 1 || lnChiikiKbn > qint32(kKinds.size()))
        return nullptr;
    for (const Item& item : kKinds[size_t(lnChiikiKbn - 1)]) {
        if (item.sheet == szKomokuName)
            return &item;
    }
    return nullptr;
}

// The newest criteria row of the area, kind, condition and item, or none.
std::optional<KijunBounds> criteriaRow(Database& db, qint32 lnChiikiKbn, qint32 lnParentCode,
                                       const QString& szJyokenName, const QString& szKomokuName) {
    const Item* item = itemOf(lnChiikiKbn, szKomokuName);
    const QString komoku = item && !item->criteria.isEmpty() ? item->criteria.toString() : szKomokuName;
    // The comparison tables name the condition "その他条件", the criteria table "その他".
    const QString jyoken = szJyokenName == u"その他条件" ? QStringLiteral("その他") : szJyokenName;

    RecordsetPtr rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_CHIIKI_KBN = ? AND F_PARENT_CODE = ? "
                                                     "AND F_JYOKEN_NAME = ? AND F_KOMOKU_NAME = ? "
                                                     "ORDER BY F_CODE DESC LIMIT 1")
                                          .arg(ClsTKijunNintei_Chiiki::definition().name()),
                                      {lnChiikiKbn, lnParentCode, jyoken, komoku});
    std::optional<KijunBounds> row;
    if (!rs->eof())
        row = KijunBounds::read(*rs);
    CloseRecordset(rs);
    return row;
}

// T5: the first rank whose start holds the content's text.
QString rankByText(const KijunBounds& row, const QString& szData) {
    for (int n = 1; n <= 5; ++n) {
        if (row.textS(n) == szData)
            return kKijunRankWords[size_t(n - 1)].toString();
    }
    return {};
}

// P3 and P5: the first of the ranks whose start holds the paving text (a Null start holds nothing)
// and whose end the paving rate.
QString rankByPaving(const KijunBounds& row, const QString& szData, const QString& szData2,
                     std::span<const int> cols) {
    const double rate = NzVal(szData2);
    for (const int n : cols) {
        const QVariant& start = row.s[size_t(n - 1)];
        if (!IsNull(start) && start.toString() == szData && row.E(n) == rate)
            return kKijunRankWords[size_t(n - 1)].toString();
    }
    return {};
}

}  // namespace

bool IsKijunKomoku(qint32 lnChiikiKbn, const QString& szKomokuName) {
    return itemOf(lnChiikiKbn, szKomokuName) != nullptr;
}

QString GetKijunRank(Database& db, qint32 lnChiikiKbn, qint32 lnParentCode, const QString& szJyokenName,
                     const QString& szKomokuName, const QString& szData, const QString& szData2) {
    const Item* item = itemOf(lnChiikiKbn, szKomokuName);
    if (!item || item->rule == Rule::None)
        return {};
    const std::optional<KijunBounds> row = criteriaRow(db, lnChiikiKbn, lnParentCode, szJyokenName, szKomokuName);
    if (!row)
        return {};

    static constexpr int kThree[] = {1, 3, 5};
    static constexpr int kFive[] = {1, 2, 3, 4, 5};
    switch (item->rule) {
    case Rule::T5: return rankByText(*row, szData);
    case Rule::P3: return rankByPaving(*row, szData, szData2, kThree);
    case Rule::P5: return rankByPaving(*row, szData, szData2, kFive);
    default:
        return KijunRankBySteps(*row, NzVal(szData), stepsOf(item->rule), KijunGuard::NonZero, kKijunRankWords)
            .value_or(QString());
    }
}

bool ExistKijunNinteiChiiki(Database& db, qint32 lnChiikiKbn, qint32 lnParentCode, const QString& szJyokenName,
                            const QString& szKomokuName) {
    const std::optional<KijunBounds> row = criteriaRow(db, lnChiikiKbn, lnParentCode, szJyokenName, szKomokuName);
    return row && row->anyFilled();
}

}  // namespace pel
