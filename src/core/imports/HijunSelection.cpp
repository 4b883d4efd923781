/*
 * Checks the folders chosen in the comparison-table import and builds the lists to choose from by
 * querying Hijun.MDB and Osmira.MDB. The functions share no state: each opens its own Reading,
 * which closes the file again when its scope ends. CheckHijunFolders and HijunNames test folders
 * and answer False after a warning. The list functions make no such tests, so they rely on a
 * folder that has passed, and db() raises SourceRefused for a refused file. Conditions are built
 * as text with ? placeholders, and the values must be added in the same order as the placeholders.
 */
#include "core/imports/HijunSelection.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/imports/HijunImport.h"
#include "core/imports/ImportSource.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"

#include <algorithm>

namespace pel {

namespace {

const QString kHijun = QStringLiteral("Hijun.MDB");
const QString kOsmira = QStringLiteral("Osmira.MDB");
const QString kKinrin = QStringLiteral("近隣地域");
const QString kRuiji = QStringLiteral("類似地域");

void warn(const QString& text) {
    MsgBox(text, vbOKOnly | vbExclamation);
}

// "指定したﾌｫﾙﾀﾞ", the path and the tail, one line each.
void warnPath(const QString& szPath, const QString& szTail) {
    warn(QStringLiteral("指定したﾌｫﾙﾀﾞ\r\n") + szPath + QStringLiteral("\r\n") + szTail);
}

// A database of the folder, read for the scope (after the ownership warning, if any); db()
// raises SourceRefused when the file was refused, after its warning.
class Reading : public SourceDatabase {
public:
    // The end of the path, in any letter case, picks the checks: Osmira.MDB gets the area checks
    // and every other file the Hijun checks.
    explicit Reading(const QString& szPath)
        : SourceDatabase(szPath, szPath.endsWith(kOsmira, Qt::CaseInsensitive) ? AreaSourceChecks()
                                                                               : HijunSourceChecks()) {}
};

// " AND F_KBN = ?" unless both factor kinds.
void byKind(QString& where, QVariantList& params, qint32 eKbn) {
    // Any other kind adds neither text nor value, so the placeholders and the parameters stay
    // equal in number. The text starts with AND, so the caller must already have a condition in
    // it: "F_HIJUN_NAME = ?" with kind 2 becomes "F_HIJUN_NAME = ? AND F_KBN = ?", and 2 is added
    // after the name.
    if (eKbn == 1 || eKbn == 2) {
        where += QStringLiteral(" AND F_KBN = ?");
        params << eKbn;
    }
}

// The field passes through Nz before CStr, so that a Null column does not reach the conversion as
// it is; number does the same with NzVal.
QString text(Recordset& rs, const char* name) {
    return CStr(Nz(rs.value(QLatin1String(name))));
}
qint32 number(Recordset& rs, const char* name) {
    return CLng(NzVal(rs.value(QLatin1String(name))));
}

// A similar area's symbol as a list shows it: one that was never given is said to be missing,
// rather than leaving a bare "-1" or "-近隣地域1" the user cannot tell from a symbol.
QString similarSymbol(Recordset& rs) {
    // Trimming serves the test only. A symbol of blanks alone counts as missing, while " A" is
    // returned with its blank.
    const QString symbol = text(rs, "F_FUGOU");
    return symbol.trimmed().isEmpty() ? QStringLiteral("(符号なし)") : symbol;
}

// A folder that must be given, exist and hold Hijun.MDB; False after the warning.
bool hijunFolderPasses(const QString& szFolder, const QString& szBlankText) {
    // The tests go from the blank text to the folder to the file, so the warning names the first
    // thing that is wrong. The last one shows the full path of the file, not just the folder.
    if (szFolder.isEmpty()) {
        warn(szBlankText);
        return false;
    }
    if (!FolderExists(szFolder)) {
        warnPath(szFolder, QStringLiteral("は存在しません。指定し直してください。"));
        return false;
    }
    const QString hijun = AddBackslash(szFolder) + kHijun;
    if (!FileExists(hijun)) {
        warnPath(hijun, QStringLiteral("には当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。"));
        return false;
    }
    return true;
}

}  // namespace

// Tests nothing but the file, so a folder that does not exist also answers True. CheckHijunFolders
// therefore asks only after the source folder has passed its own tests.
bool IsCardTypeFolder(const QString& szFolder) {
    return !FileExists(AddBackslash(szFolder) + kOsmira);
}

// Tests the source completely before the target, because the target may be accepted merely for
// being the same folder. folders is filled along the way: motoCard can already be set when a later
// test fails, so use the result only after True.
bool CheckHijunFolders(const QString& szSource, const QString& szTarget, HijunFolders& folders) {
    const QString source = RTrim(szSource);
    if (!hijunFolderPasses(source, QStringLiteral("指定した取り込み元のﾌｫﾙﾀﾞ\r\nが未入力です。指定してください。")))
        return false;
    const QString sourceHijun = AddBackslash(source) + kHijun;
    qint64 items = 0;
    {
        // The block closes Hijun.MDB before the warning below waits for the user and before
        // Osmira.MDB is opened.
        Reading hijun(sourceHijun);
        if (!hijun.usable())
            return false;
        RecordsetPtr rs = hijun.db().openSnapshot(QStringLiteral("SELECT COUNT(*) FROM T_MAIN"));
        // Counts the rows of both factor kinds together, so a file with items of only one kind
        // passes.
        items = rs->eof() ? 0 : rs->value(0).toLongLong();
    }
    if (items == 0) {
        warnPath(sourceHijun,
                 QStringLiteral("にある比準ﾃﾞｰﾀは0件なので取り込むことができません。\r\n指定し直してください。"));
        return false;
    }
    // The kind is needed by the next condition, which opens Osmira.MDB only for a case folder. The
    // temporary Reading there closes the file as soon as the condition has been evaluated.
    folders.motoCard = IsCardTypeFolder(source);
    // A case folder's areas are listed from its Osmira.MDB: refused here, before any list is filled.
    if (!folders.motoCard && !Reading(AddBackslash(source) + kOsmira).usable())
        return false;

    const QString target = RTrim(szTarget);
    // Both paths get a closing backslash, so a folder typed with or without one is compared in the
    // same form. The same folder needs no further test, having passed as the source, and takes
    // over its kind. A blank target skips both comparisons and reaches the blank warning further
    // down.
    if (!target.isEmpty() && IsSamePath(AddBackslash(target), AddBackslash(source))) {
        folders.sakiCard = folders.motoCard;
        return true;
    }
    const QString card = GetCardMDBPath();
    // The card folder is accepted before hijunFolderPasses is called, so it is not required to
    // hold a Hijun.MDB here. When no card path is set, nothing is compared with it.
    if (!target.isEmpty() && !card.isEmpty() && IsSamePath(AddBackslash(target), AddBackslash(card))) {
        folders.sakiCard = true;
        return true;
    }
    if (!hijunFolderPasses(target, QStringLiteral("指定した取り込み先のﾌｫﾙﾀﾞ\r\nが未入力です。指定してください。")))
        return false;
    // Only the source's own folder or the card folder can make the target card-type; any other
    // folder that passes counts as a case folder.
    folders.sakiCard = false;
    return true;
}

bool HijunNames(const QString& szFolder, QStringList& names) {
    // Cleared before the first test, so a call that fails leaves an empty list and not the names
    // of an earlier folder.
    names.clear();
    const QString folder = RTrim(szFolder);
    if (folder.isEmpty()) {
        warn(QStringLiteral("ﾌｫﾙﾀﾞが指定されていません。指定してください。"));
        return false;
    }
    if (!FolderExists(folder)) {
        warn(QStringLiteral("指定したﾌｫﾙﾀﾞが存在しません。指定してください。"));
        return false;
    }
    const QString path = AddBackslash(folder) + kHijun;
    if (!FileExists(path)) {
        warnPath(path, QStringLiteral("には比準ﾃﾞｰﾀが存在しません。指定し直してください。"));
        return false;
    }
    Reading hijun(path);
    // Asking usable() first turns a refused file into False; calling db() straight away would
    // raise SourceRefused instead.
    if (!hijun.usable())
        return false;
    // T_MAIN holds one row for each item, so a table name repeats over many rows; the grouping
    // leaves it once.
    RecordsetPtr rs = hijun.db().openSnapshot(
        QStringLiteral("SELECT F_HIJUN_NAME FROM T_MAIN GROUP BY F_HIJUN_NAME ORDER BY F_HIJUN_NAME"));
    for (; !rs->eof(); rs->moveNext())
        names << text(*rs, "F_HIJUN_NAME");
    return true;
}

QString AllRegionsText() {
    return QStringLiteral("(全ての地域)");
}

QString AllUsesText() {
    return QStringLiteral("(全ての用途)");
}

QList<ListEntry> HijunRegions(const QString& szFolder, const QString& szName, qint32 eKbn) {
    // The entry for all regions carries the code 0, which HijunUses and HijunListItems take as no
    // condition on the region kind.
    QList<ListEntry> entries{{AllRegionsText(), 0}};
    Reading hijun(AddBackslash(RTrim(szFolder)) + kHijun);
    QString where = QStringLiteral("F_HIJUN_NAME = ?");
    QVariantList params{szName};
    byKind(where, params, eKbn);
    RecordsetPtr rs = hijun.db().openSnapshot(
        QStringLiteral("SELECT DISTINCT F_CHIIKI_KBN FROM T_MAIN WHERE %1 ORDER BY F_CHIIKI_KBN").arg(where), params);
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 kbn = number(*rs, "F_CHIIKI_KBN");
        entries << ListEntry{GetChiikiKbnName(qint16(kbn)), kbn};
    }
    return entries;
}

// The order of the uses comes from GetYoutoIndex and not from a column, so the rows are collected
// with their place first and sorted in memory.
QStringList HijunUses(const QString& szFolder, const QString& szName, qint32 eKbn, qint32 lnChiikiKbn) {
    Reading hijun(AddBackslash(RTrim(szFolder)) + kHijun);
    QString where = QStringLiteral("F_HIJUN_NAME = ?");
    QVariantList params{szName};
    byKind(where, params, eKbn);
    if (lnChiikiKbn != 0) {
        where += QStringLiteral(" AND F_CHIIKI_KBN = ?");
        params << lnChiikiKbn;
    }
    // The region kind is read along with the name because GetYoutoIndex needs both. DISTINCT works
    // on the pair, so a use found under two region kinds gives two rows.
    RecordsetPtr rs = hijun.db().openSnapshot(
        QStringLiteral("SELECT DISTINCT F_CHIIKI_KBN, F_YOUTO_NAME FROM T_MAIN WHERE %1").arg(where), params);
    struct Use {
        qint16 place;
        QString name;
    };
    QList<Use> uses;
    for (; !rs->eof(); rs->moveNext()) {
        const QString name = text(*rs, "F_YOUTO_NAME");
        uses << Use{GetYoutoIndex(qint16(number(*rs, "F_CHIIKI_KBN")), name), name};
    }
    // A stable sort keeps uses of equal place in the order they were read: X, Y, Z with places 3,
    // 1, 3 become Y, X, Z.
    std::stable_sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) { return a.place < b.place; });
    QStringList out{AllUsesText()};
    for (const Use& use : uses)
        out << use.name;
    return out;
}

// Builds one condition for both kinds of area and then runs the query that fits szAreaKind. A kind
// that is neither of the two texts gives an empty list, though Osmira.MDB has been opened by then.
QList<ListEntry> HijunAreas(const QString& szFolder, const QString& szAreaKind, const QString& szName, qint32 eKbn) {
    QList<ListEntry> entries;
    Reading osmira(AddBackslash(RTrim(szFolder)) + kOsmira);
    // A condition that is true for each row keeps the WHERE clause valid when no name is given.
    QString where = QStringLiteral("1 = 1");
    QVariantList params;
    if (!szName.isEmpty()) {
        if (eKbn == 1) {
            where = QStringLiteral("F_HYOJUN_HIJUN_NAME = ?");
            params << szName;
        } else if (eKbn == 2) {
            where = QStringLiteral("F_CHIIKI_HIJUN_NAME = ?");
            params << szName;
        } else {
            where = QStringLiteral("(F_HYOJUN_HIJUN_NAME = ? OR F_CHIIKI_HIJUN_NAME = ?)");
            // Each ? takes a value of its own, so the name is added twice.
            params << szName << szName;
        }
    }
    if (szAreaKind == kKinrin) {
        RecordsetPtr rs = osmira.db().openSnapshot(
            QStringLiteral("SELECT F_CODE, F_FUGOU FROM T_JYOKYO WHERE %1 ORDER BY F_FUGOU").arg(where), params);
        for (; !rs->eof(); rs->moveNext())
            entries << ListEntry{text(*rs, "F_FUGOU"), number(*rs, "F_CODE")};
    } else if (szAreaKind == kRuiji) {
        // The join brings in a second table, so the columns in the condition are tied to r:
        // "F_HYOJUN_HIJUN_NAME = ?" becomes "r.F_HYOJUN_HIJUN_NAME = ?". The replacement works on
        // a copy of where. The LEFT JOIN keeps a similar area even when its neighbourhood area is
        // not found.
        RecordsetPtr rs = osmira.db().openSnapshot(
            QStringLiteral("SELECT r.F_CODE, r.F_FUGOU, j.F_FUGOU AS F_KINRIN FROM T_RUIJI r LEFT JOIN T_JYOKYO j ON "
                           "j.F_CODE = r.F_JYOKYO_CODE WHERE %1 ORDER BY r.F_GYO")
                .arg(QString(where).replace(QStringLiteral("F_HYOJUN"), QStringLiteral("r.F_HYOJUN"))
                         .replace(QStringLiteral("F_CHIIKI_HIJUN"), QStringLiteral("r.F_CHIIKI_HIJUN"))),
            params);
        for (; !rs->eof(); rs->moveNext()) {
            const QVariant kinrin = rs->value(QStringLiteral("F_KINRIN"));
            QString label = similarSymbol(*rs);
            // Without a neighbourhood area the joined symbol is Null and the label stays the bare
            // symbol; with symbol A and neighbourhood symbol 2 it is "A-近隣地域2".
            if (!IsNull(kinrin) && kinrin.isValid())
                label += QStringLiteral("-近隣地域") + CStr(kinrin);
            entries << ListEntry{label, number(*rs, "F_CODE")};
        }
    }
    return entries;
}

void HijunTargetAreas(const QString& szFolder, qint32 lnChiikiKbn, const QString& szYouto, QList<HijunAreaRow>& kinrin,
                      QList<HijunAreaRow>& ruiji) {
    // Both lists are emptied before the file is opened, so they hold no old rows if db() raises.
    kinrin.clear();
    ruiji.clear();
    Reading osmira(AddBackslash(RTrim(szFolder)) + kOsmira);
    QString where = QStringLiteral("1 = 1");
    QVariantList params;
    if (lnChiikiKbn != 0) {
        where += QStringLiteral(" AND F_CHIIKI_KBN = ?");
        params << lnChiikiKbn;
    }
    if (!szYouto.isEmpty()) {
        where += QStringLiteral(" AND F_YOUTO_NAME = ?");
        params << szYouto;
    }
    RecordsetPtr areas = osmira.db().openSnapshot(
        QStringLiteral("SELECT F_CODE, F_FUGOU, F_YOUTO_NAME FROM T_JYOKYO WHERE %1 ORDER BY F_FUGOU").arg(where), params);
    for (; !areas->eof(); areas->moveNext()) {
        const qint32 code = number(*areas, "F_CODE");
        const QString symbol = text(*areas, "F_FUGOU");
        const QString use = text(*areas, "F_YOUTO_NAME");
        kinrin << HijunAreaRow{code, symbol, use};
        // Runs once for each neighbourhood area that passed the filter, so similar areas follow
        // the region kind and use of their parent and are not filtered themselves. For area symbol
        // 1 with use U, a similar area A with standard symbol B gives "A-B" and "近隣地域1-U".
        RecordsetPtr similar = osmira.db().openSnapshot(
            QStringLiteral("SELECT F_CODE, F_FUGOU, F_HYOJUN_FUGOU FROM T_RUIJI WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO"),
            {code});
        for (; !similar->eof(); similar->moveNext())
            ruiji << HijunAreaRow{number(*similar, "F_CODE"),
                                  similarSymbol(*similar) + QStringLiteral("-") + text(*similar, "F_HYOJUN_FUGOU"),
                                  kKinrin + symbol + QStringLiteral("-") + use};
    }
}

QString HijunAreaUse(const QString& szFolder, const QString& szAreaKind, qint32 lnAreaCode) {
    Reading osmira(AddBackslash(RTrim(szFolder)) + kOsmira);
    HijunTarget target;
    // ReadAreaTarget fills target only for this call; when it answers False, target is ignored.
    return ReadAreaTarget(osmira.db(), szAreaKind, lnAreaCode, target) ? target.youtoName : QString();
}

QList<HijunAreaRow> HijunCopyTargetAreas(const QString& szFolder, const QString& szAreaKind, const QString& szYouto) {
    QList<HijunAreaRow> rows;
    // HijunAreas has closed Osmira.MDB by the time the loop starts, and HijunAreaUse opens it anew
    // for each area. The use must equal szYouto exactly, including case and blanks.
    for (const ListEntry& area : HijunAreas(szFolder, szAreaKind)) {
        if (HijunAreaUse(szFolder, szAreaKind, area.code) == szYouto)
            rows << HijunAreaRow{area.code, area.text, szYouto};
    }
    return rows;
}

// The order must match the cells HijunListItems appends and the widths of HijunListWidths: six
// columns for a card-type source, eight for a case folder.
QStringList HijunListHeaders(bool bCard) {
    if (bCard)
        return {QStringLiteral("要因項目名"), QStringLiteral("条件名"), QStringLiteral("区分"),
                QStringLiteral("用途名"),     QStringLiteral("地域名"), QStringLiteral("比準表名")};
    return {QStringLiteral("要因項目名"), QStringLiteral("条件名"), QStringLiteral("区分"),
            QStringLiteral("近・類区分"), QStringLiteral("符号"),   QStringLiteral("用途名"),
            QStringLiteral("地域名"),     QStringLiteral("比準表名")};
}

QList<int> HijunListWidths(bool bCard) {
    if (bCard)
        return {2500, 1400, 1400, 1400, 1400, 1400};
    // The 1000 and 800 belong to the two columns only a case folder has, in fourth and fifth
    // place.
    return {2500, 1400, 1400, 1000, 800, 1400, 1400, 1400};
}

// Starts from the table name and factor kind, then narrows by one of two routes. A card-type
// source uses lnChiikiKbn and szYouto and ignores the area arguments; a case folder uses
// szAreaKind and lnAreaCode and ignores the other two.
QList<HijunListRow> HijunListItems(const QString& szFolder, bool bCard, const QString& szName, qint32 eKbn,
                                   qint32 lnChiikiKbn, const QString& szYouto, const QString& szAreaKind,
                                   qint32 lnAreaCode) {
    const QString folder = AddBackslash(RTrim(szFolder));
    QString where = QStringLiteral("F_HIJUN_NAME = ?");
    QVariantList params{szName};
    byKind(where, params, eKbn);
    if (bCard) {
        if (lnChiikiKbn != 0) {
            where += QStringLiteral(" AND F_CHIIKI_KBN = ?");
            params << lnChiikiKbn;
        }
        if (!szYouto.isEmpty()) {
            where += QStringLiteral(" AND F_YOUTO_NAME = ?");
            params << szYouto;
        }
    } else {
        // T_MAIN knows an area by its symbol and not by its code, so the code is first turned into
        // the symbol here. This Reading ends with the branch, before Hijun.MDB is opened.
        Reading osmira(folder + kOsmira);
        const bool kinrin = szAreaKind == kKinrin;
        RecordsetPtr rs = osmira.db().openSnapshot(
            QStringLiteral("SELECT F_FUGOU FROM %1 WHERE F_CODE = ?").arg(kinrin ? QStringLiteral("T_JYOKYO")
                                                                               : QStringLiteral("T_RUIJI")),
            {lnAreaCode});
        const QVariant symbol = rs->eof() ? QVariant() : rs->value(0);
        // A neighbourhood symbol is compared as a number and a similar one as text, and the column
        // of the other kind must be blank. For neighbourhood symbol 3 the condition asks for
        // F_JR_KBN 1 and F_JYOKYO_FUGOU 3.
        if (kinrin) {
            where += QStringLiteral(" AND F_JR_KBN = 1 AND F_JYOKYO_FUGOU = ? AND F_RUIJI_FUGOU = ''");
            params << CLng(NzVal(symbol));
        } else {
            where += QStringLiteral(" AND F_JR_KBN = 2 AND F_JYOKYO_FUGOU = 0 AND F_RUIJI_FUGOU = ?");
            params << CStr(Nz(symbol));
        }
    }
    QList<HijunListRow> rows;
    Reading hijun(folder + kHijun);
    RecordsetPtr rs = hijun.db().openSnapshot(
        QStringLiteral("SELECT * FROM T_MAIN WHERE %1 ORDER BY F_KBN, F_SEQ").arg(where), params);
    for (; !rs->eof(); rs->moveNext()) {
        HijunListRow row;
        row.code = number(*rs, "F_CODE");
        row.cells << text(*rs, "F_KOMOKU_NAME") << text(*rs, "F_JYOKEN_NAME")
                  << GetYouinKbnName(qint16(number(*rs, "F_KBN")));
        const QString region = GetChiikiKbnName(qint16(number(*rs, "F_CHIIKI_KBN")));
        if (bCard) {
            row.cells << text(*rs, "F_YOUTO_NAME") << region;
        } else {
            // F_JR_KBN decides which column holds the symbol; any value but 1 reads F_RUIJI_FUGOU.
            const qint32 jr = number(*rs, "F_JR_KBN");
            row.cells << GetJRKbnName(qint16(jr))
                      << (jr == 1 ? text(*rs, "F_JYOKYO_FUGOU") : text(*rs, "F_RUIJI_FUGOU"))
                      << text(*rs, "F_YOUTO_NAME") << region;
        }
        row.cells << text(*rs, "F_HIJUN_NAME");
        rows << row;
    }
    return rows;
}

}  // namespace pel
