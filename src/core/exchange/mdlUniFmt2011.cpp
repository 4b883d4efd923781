/*
 * Joins each entry name, the basis letter and the extension into a file name; BuildFileNames gets
 * the letter from BasisLetter once and inserts over what the caller's table already holds, without
 * clearing it.
 */
#include "core/exchange/mdlUniFmt2011.h"

namespace pel {

QString BasisLetter(qint32 nKouki) {
    switch (nKouki) {
    case 1: return QStringLiteral("c");
    case 2: return QStringLiteral("k");
    case 3:
    case 4: return QStringLiteral("l");
    default: return QString();
    }
}

void BuildFileNames(qint32 nKouki, UniFmt2011FileNames& names) {
    // An unknown basis is not rejected: x is then empty, so TAKUTI11 gives "TAKUTI11_.TXT" and
    // RINCHI11 gives "RINCHI11.TXT".
    const QString x = BasisLetter(nKouki);
    const QString txt = QStringLiteral(".TXT");
    for (const char* entry : {"TAKUTI11", "TAKUTI12", "TAKUTI13", "MIKOMI11", "MIKOMI12", "MIKOMI13"}) {
        const QString key = QString::fromLatin1(entry);
        names.insert(key, key + QLatin1Char('_') + x + txt);
    }
    // A table filled for basis 1 and then for 2 still holds TAKUTI14_c.TXT here.
    if (nKouki == 1 || nKouki == 3)
        names.insert(QStringLiteral("TAKUTI14"), QStringLiteral("TAKUTI14_") + x + txt);
    for (const char* entry : {"TAKUTI20", "TAKUTI2A", "TAKUTI2B", "TAKUTI2C", "TAKUTI2D", "TAKUTI2E", "TAKUTI31",
                              "TAKUTI32", "TAKUTI4",  "TAKUTI5",  "MIKOMI20", "MIKOMI2A", "MIKOMI2B", "MIKOMI2C",
                              "MIKOMI2D", "MIKOMI2E", "MIKOMI31", "MIKOMI32", "MIKOMI3A", "MIKOMI3B", "MIKOMI3C"}) {
        const QString key = QString::fromLatin1(entry);
        names.insert(key, key + txt);
    }
    // The letter goes into the value only, so the key stays "RINCHI4" for every basis.
    for (const char* entry :
         {"RINCHI11", "RINCHI12", "RINCHI13", "RINCHI20", "RINCHI2A", "RINCHI2B", "RINCHI2C", "RINCHI2D", "RINCHI2E",
          "RINCHI31", "RINCHI32", "RINCHI3A", "RINCHI3B", "RINCHI3C", "RINCHI4"}) {
        const QString key = QString::fromLatin1(entry);
        names.insert(key, x + key + txt);
    }
}

}  // namespace pel
