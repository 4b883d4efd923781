#pragma once

#include <QString>

namespace pel {

class Database;

// The individual-differential criteria (個別格差認定基準表) of one comparable under one region kind,
// as the comparison card's criteria column shows them: rows of T_KIJUN_NINTEI in the comparables
// database, named by comparable kind, region kind and the comparable's F_CODE. For one item the
// row with the highest F_CODE counts.
//
//     HikakuCriteria criteria(hikaku, 3, 1, caseCode);
//     criteria.KijunText("幅員");            // "4 ～ 6"
//     HikakuCriteriaMet("4 ～ 6", "5");      // true
class HikakuCriteria {
public:
    HikakuCriteria(Database& obHikaku, qint32 eHikakuKbn, qint32 lnChiikiKbn, qint32 lnParentCode);

    // The criteria text of a grid caption (column 6): the caption becomes the table's item name
    // (KijunKomokuName), then F_DATA1 and F_DATA2 of the counting row are joined:
    //   高低 　等高～      F_DATA1 + "m" + F_DATA2;
    //   舗装 (工業地域)    F_DATA1;
    //   災害の危険性, 水害の危険性, その他の災害の危険性 (田地・畑地地域): F_DATA2 with bSecond, else F_DATA1;
    //   otherwise         F_DATA1 + separator + F_DATA2, or F_DATA1 alone when F_DATA2 is empty, ""
    //                     when both are blank; the separator is U+3000 for 方位 of 林地地域, else " ～ ".
    // No row gives "". Raises a failed read.
    QString KijunText(const QString& szCaption, bool bSecond = false) const;

    qint32 chiikiKbn() const { return m_chiikiKbn; }

private:
    Database& m_db;
    qint32 m_hikakuKbn;
    qint32 m_chiikiKbn;
    qint32 m_parentCode;
};

// The criteria table's item name of a grid caption: the six captions the table spells otherwise
// (公共施設との接近性, 道路の位置・規模・系統等, 画地の形状・間口・奥行等, 用途的地域等, 地盤の高低等, 高低);
// any other caption as it is.
QString KijunKomokuName(const QString& szCaption);

// Whether a content meets a criteria text: with a "～" after the first character, NzVal of the
// content lies from the number before it up to, not including, the number after it; otherwise
// the content equals the text exactly. An empty criteria is met by nothing.
bool HikakuCriteriaMet(const QString& szKijun, const QString& szData);

// A criteria text "<number>m<word>" of the 高低 items, split at its first "m": the number
// (NzVal of the trimmed part before) and the trimmed word after.
struct KijunKouteiParts {
    double number = 0;
    QString word;
};
KijunKouteiParts SplitKijunKoutei(const QString& szKijun);

}  // namespace pel
