/*
 * Copies the nine key columns between plain values and a ClsTHijunMain record, so that a key can
 * outlive the record and be compared without one.
 */
#include "core/editors/HijunKey.h"

#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTHijunMain.h"

namespace pel {

void HijunKey::toRecord(ClsTHijunMain& obRec) const {
    // Clearing first matters because callers reuse one record for many keys: a column outside the
    // key, such as F_CODE, must not carry over from the item before.
    obRec.Clear();
    obRec.setCOLDATA(QStringLiteral("F_KBN"), kbn);
    obRec.setCOLDATA(QStringLiteral("F_JR_KBN"), jrKbn);
    obRec.setCOLDATA(QStringLiteral("F_JYOKYO_FUGOU"), jyokyoFugou);
    obRec.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), ruijiFugou);
    obRec.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiikiKbn);
    obRec.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), youtoName);
    obRec.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), hijunName);
    obRec.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), jyokenName);
    obRec.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komokuName);
}

HijunKey HijunKey::fromRecord(const ClsTHijunMain& obRec) {
    HijunKey key;
    key.kbn = CLng(obRec.COLDATA(QStringLiteral("F_KBN")));
    key.jrKbn = CLng(obRec.COLDATA(QStringLiteral("F_JR_KBN")));
    key.jyokyoFugou = CLng(obRec.COLDATA(QStringLiteral("F_JYOKYO_FUGOU")));
    key.ruijiFugou = CStr(obRec.COLDATA(QStringLiteral("F_RUIJI_FUGOU")));
    key.chiikiKbn = CLng(obRec.COLDATA(QStringLiteral("F_CHIIKI_KBN")));
    key.youtoName = CStr(obRec.COLDATA(QStringLiteral("F_YOUTO_NAME")));
    key.hijunName = CStr(obRec.COLDATA(QStringLiteral("F_HIJUN_NAME")));
    key.jyokenName = CStr(obRec.COLDATA(QStringLiteral("F_JYOKEN_NAME")));
    key.komokuName = CStr(obRec.COLDATA(QStringLiteral("F_KOMOKU_NAME")));
    return key;
}

bool HijunKey::sameItem(const HijunKey& other) const {
    // The three area columns are left out, so two keys that differ only in ruijiFugou are the same
    // item here but unequal under ==, which compares all nine fields.
    return kbn == other.kbn && chiikiKbn == other.chiikiKbn && hijunName == other.hijunName &&
           youtoName == other.youtoName && jyokenName == other.jyokenName && komokuName == other.komokuName;
}

}  // namespace pel
