#pragma once

#include <QList>
#include <QString>

namespace pel {

class Database;

// One row of the area screen's subject-parcel grid: a T_TAISHO row of the open area.
struct TaishoRow {
    qint32 code = 0;     // F_CODE, 0 for a row not stored yet
    QString fugou;       // 買収地番号, F_FUGOU
    QString shozai;      // F_SHOZAI as loaded
    double chiseki = 0;  // F_CHISEKI
    QString ruikei;      // F_RUIKEI
    QString chimoku;     // F_CHIMOKU
    double kotei = 0;    // F_KOTEI
    double souro = 0;    // F_SOURO
    QString shoyu;       // F_SHOYU
};

// Every parcel of the area (remaining parcels included), in the order of F_GYO. Raises a failed read.
QList<TaishoRow> LoadTaisho(Database& obDB, qint32 lnJyokyoCode);

// Writes the grid back: each row with a 買収地番号 (trailing blanks removed) is stored at F_GYO =
// its grid row number (1 for the first row), with F_SHOZAI := its 買収地番号; a row not stored yet
// (or whose row has gone) is added under the next free F_CODE, which it receives. Rows without a
// 買収地番号 are neither written nor deleted, and every other column of a stored parcel keeps its
// value. Raises a failed write; rows written before it stay written.
void SaveTaisho(Database& obDB, qint32 lnJyokyoCode, QList<TaishoRow>& rows);

}  // namespace pel
