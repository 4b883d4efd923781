#pragma once

#include <QHash>
#include <QString>

namespace pel {

// The second generation's file names, by entry ("TAKUTI11", "TAKUTI2A", "RINCHI4", …): several
// of its files carry the letter of their basis, so their names differ per basis. The JIREI files
// have fixed names and no entry. An entry not built yet reads "".
using UniFmt2011FileNames = QHash<QString, QString>;

// The letter of a basis in the second generation's file names: "c" for 1, "k" for 2, "l" for 3
// and 4; "" for any other basis.
QString BasisLetter(qint32 nKouki);

// Fills the table for the basis, x its letter:
//   TAKUTI11, 12, 13 and MIKOMI11, 12, 13:  "TAKUTI11_" x ".TXT" (TAKUTI11_k.TXT for basis 2);
//   TAKUTI14: "TAKUTI14_" x ".TXT" for bases 1 and 3 only; any other basis leaves the entry as
//             it was;
//   TAKUTI20, 2A-2E, 31, 32, 4, 5 and MIKOMI20, 2A-2E, 31, 32, 3A-3C: the entry and ".TXT";
//   RINCHI11, 12, 13, 20, 2A-2E, 31, 32, 3A-3C, 4: x, the entry and ".TXT" (kRINCHI11.TXT).
void BuildFileNames(qint32 nKouki, UniFmt2011FileNames& names);

}  // namespace pel
