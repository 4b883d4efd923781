#pragma once

#include <QString>

namespace pel {

class ClsTHijunMain;

// The key of one item of a comparison table (a T_MAIN row of Hijun.MDB) as the editors carry it:
// the six columns a row is found by (F_KBN, F_CHIIKI_KBN, F_HIJUN_NAME, F_YOUTO_NAME,
// F_JYOKEN_NAME, F_KOMOKU_NAME) and the three area columns (F_JR_KBN, F_JYOKYO_FUGOU,
// F_RUIJI_FUGOU) that a row written under the key receives. The fields are kept as values, so a
// name holding any character ("\" included) names its own table.
struct HijunKey {
    qint32 kbn = 0;
    qint32 jrKbn = 0;
    qint32 jyokyoFugou = 0;
    QString ruijiFugou;
    qint32 chiikiKbn = 0;
    QString youtoName;
    QString hijunName;
    QString jyokenName;
    QString komokuName;

    // The nine columns into the record, after Clear.
    void toRecord(ClsTHijunMain& obRec) const;
    static HijunKey fromRecord(const ClsTHijunMain& obRec);
    // The same item: the six columns a row is found by (ClsTHijunMain::ReadOtherKey).
    bool sameItem(const HijunKey& other) const;
    bool operator==(const HijunKey&) const = default;
};

}  // namespace pel
