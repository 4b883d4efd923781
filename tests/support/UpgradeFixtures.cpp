/*
 * Writes small database files in the shape an older version gave them, and reads files back as a
 * stamp or as comparable lines. Each file starts in makeOldDatabase, which creates T_VER with its
 * one row, stamps it, adds the tables and commits; the makeOld builders for the single files then
 * add rows through addOwner and addOldSheet. The tables come from the current record definitions
 * with columns or whole tables left out, so a change to a definition also changes the old files.
 * Rows hang together by number: an owner's F_CODE is what its factor rows carry as F_PARENT_CODE.
 */
#include "support/UpgradeFixtures.h"

#include "support/CaseFolder.h"
#include "support/RecordFixtures.h"

#include "core/common/MduDBCom.h"
#include "core/platform/db/Recordset.h"
#include "core/records/FactorRowRecord.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMRuijiChiiki.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/reference/ClsTEra.h"
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"
#include "core/records/reference/ClsTHijunSettei.h"
#include "core/records/reference/ClsTKen.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTShi.h"
#include "core/records/reference/ClsTTochiYouto.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "core/records/reference/ClsTVer.h"
#include "core/records/reference/ClsTYoutoChiiki.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/records/reference/ClsTZanchiRituKakusa.h"
#include "core/shell/MduStartUp.h"

#include <QDir>
#include <QSet>
#include <stdexcept>

namespace pel::test {

// The kept fields stay in the definition's order, because the loop only skips the names listed in
// without. A name there that the definition does not have is passed over silently.
DatabasePtr makeOldDatabase(const QString& path, const QString& stamp, const QList<OldTable>& tables) {
    DatabasePtr db = Database::create(path);
    Transaction t(*db);
    ClsTVer::definition().createTable(*db);
    db->execute(QStringLiteral("INSERT INTO T_VER (F_CODE, F_APPNAME) VALUES (1, 'Pelvaro_09')"));
    // The row of key 1 has to be inserted before this call: setStamp only updates, and without the
    // row it would change nothing.
    setStamp(*db, stamp);
    for (const OldTable& table : tables) {
        QList<FieldDef> fields;
        for (const FieldDef& field : table.def->fieldDefs()) {
            if (!table.without.contains(field.name))
                fields << field;
        }
        db->createTable(table.def->name(), fields);
    }
    t.commit();
    return db;
}

// The explicitly typed empty list picks the other overload, which makes and commits the file with
// T_VER alone. The tables then follow in a second transaction, each made by its own definition
// rather than from a filtered field list.
DatabasePtr makeOldDatabase(const QString& path, const QString& stamp, const QList<const TableDef*>& tables) {
    DatabasePtr db = makeOldDatabase(path, stamp, QList<OldTable>());
    Transaction t(*db);
    for (const TableDef* def : tables)
        def->createTable(*db);
    t.commit();
    return db;
}

// Cuts the stamp into four digits, four digits and the rest: "000100010044" gives F_MAJOR 1,
// F_MINOR 1 and F_REVISION 44. A part that is no number is stored as 0, since toInt answers 0
// then.
void setStamp(Database& db, const QString& stamp, const QString& appName) {
    db.execute(
        QStringLiteral("UPDATE T_VER SET F_MAJOR = ?, F_MINOR = ?, F_REVISION = ?, F_APPNAME = ? WHERE F_CODE = 1"),
        {stamp.left(4).toInt(), stamp.mid(4, 4).toInt(), stamp.mid(8).toInt(), appName});
}

QString stampOf(const QString& path) {
    DatabasePtr db = Database::open(path);
    RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM T_VER WHERE F_CODE = 1"));
    if (rs->eof())
        return QString();
    // The reverse of the cut in setStamp: the three numbers are joined into one stamp again.
    return VersionStamp(rs->value(QStringLiteral("F_MAJOR")).toInt(), rs->value(QStringLiteral("F_MINOR")).toInt(),
                        rs->value(QStringLiteral("F_REVISION")).toInt());
}

QStringList databaseContents(const QString& path) {
    DatabasePtr db = Database::open(path);
    QStringList lines;
    QStringList tables = db->tableNames();
    // Sorted so that two files compare equal whatever order their tables are reported in.
    tables.sort();
    for (const QString& table : tables) {
        QStringList fields;
        for (const FieldDef& field : db->fields(table))
            fields << QStringLiteral("%1:%2:%3").arg(field.name).arg(int(field.type)).arg(field.size);
        lines << table + QStringLiteral(" (") + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
        // Each table listed must have an F_CODE column, or this query fails. The order by key
        // keeps the lines independent of the order in which the rows were written.
        RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM %1 ORDER BY F_CODE").arg(table));
        for (; !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                values << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
            }
            lines << QStringLiteral("  ") + values.join(QStringLiteral(" | "));
        }
    }
    return lines;
}

// Compares names only: a field of another type or size still counts as present, and extra fields
// do not matter. A missing table answers false before its fields are asked for.
bool hasEveryColumn(Database& db, const TableDef& def) {
    if (!db.tableExists(def.name()))
        return false;
    QSet<QString> present;
    for (const FieldDef& field : db.fields(def.name()))
        present.insert(field.name);
    // Columns are numbered from 1, so the count itself is the last valid index; lastColumn relies
    // on the same.
    for (qint32 i = 1; i <= def.columnCount(); ++i) {
        if (!present.contains(def.column(i).name))
            return false;
    }
    return true;
}

namespace {

QString lastColumn(const TableDef& def) {
    return def.column(def.columnCount()).name;
}

OldTable withoutLast(const TableDef& def) {
    return {&def, {lastColumn(def)}};
}

// A row of the owner table of Record (after Clear) with the key and the given columns.
template <class Record>
void addOwner(Database& db, qint32 code, std::initializer_list<std::pair<const char*, QVariant>> values) {
    Record owner;
    // Clear comes before the values, as it would wipe them otherwise; a column not given keeps
    // what Clear leaves in it.
    owner.Clear();
    owner.setCOLDATA(QStringLiteral("F_CODE"), code);
    for (const auto& [column, value] : values)
        owner.setCOLDATA(QLatin1String(column), value);
    addRow(db, owner);
}

// The factor rows every owner of the folder holds in a sheet of Rows.
template <class Rows>
void addOldSheet(Database& db, qint32 owner) {
    // The two strings are held by reference, so they must outlive the array: street is static, and
    // the others are constants of the header.
    struct Item {
        const QString& condition;
        const QString& item;
        const char* data;
        const char* rank;
        double kakusa;
    };
    static const QString street = QStringLiteral("街路条件");
    const Item items[] = {{street, kOldItem, "6.0", "普通", 0},
                          {kSplitCondition, kSplitItem, "規制X", "劣る", -5},
                          {kSplitCondition, kSplitYesItem, "規制Y", "優る", 3}};
    Rows row;
    for (const Item& item : items) {
        // One record object serves all three rows, so it is cleared each time to carry nothing
        // over from the row before.
        row.Clear();
        row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
        row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), item.condition);
        row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), item.item);
        row.setCOLDATA(QStringLiteral("F_DATA"), QString::fromUtf8(item.data));
        row.setCOLDATA(QStringLiteral("F_RANK"), QString::fromUtf8(item.rank));
        row.setCOLDATA(QStringLiteral("F_SHUSEI_KAKUSA"), item.kakusa);
        row.setCOLDATA(QStringLiteral("F_CALC_KAKUSA"), item.kakusa);
        // A failed insert stops the fixture here, so that a test does not run on a sheet with rows
        // missing.
        if (!row.InsertRec(db))
            throw std::runtime_error("a factor row of the old folder could not be written");
    }
}

void makeOldCase(const QString& path, int owners) {
    QList<OldTable> tables;
    const QSet<QString> missing = {QStringLiteral("T_OPTION02"),
                                   QStringLiteral("T_KOBETSUSETTEI"),
                                   QStringLiteral("T_HENDO"),
                                   QStringLiteral("T_FUKUROCHI"),
                                   QStringLiteral("T_KIJUN_NINTEI_CHIIKI"),
                                   QStringLiteral("T_KIJUN_NINTEI_KAKUCHI"),
                                   QStringLiteral("T_ZANCHIHOSHO")};
    // Starts from the current list of case tables, so a table added to that list also appears in
    // the old file unless it is named in missing.
    for (const TableDef* def : CaseFolder::caseTables()) {
        if (missing.contains(def->name()))
            continue;
        // Definitions are compared by address, which works as long as caseTables hands out the
        // very objects that definition() returns.
        if (def == &ClsTOMJyokyo::definition()) {
            QStringList without = {QStringLiteral("F_FIRSTROW_KBN"), lastColumn(*def)};
            // The number is padded to two digits, giving F_JITENSHUSEI_PRINT01 to
            // F_JITENSHUSEI_PRINT08.
            for (int i = 1; i <= 8; ++i)
                without << QStringLiteral("F_JITENSHUSEI_PRINT%1").arg(i, 2, 10, QLatin1Char('0'));
            tables << OldTable{def, without};
        } else if (def == &ClsTOMTitle::definition() || def == &ClsTOMTaisho::definition() ||
                   def == &ClsTOMRuiji::definition()) {
            tables << withoutLast(*def);
        } else {
            tables << OldTable{def};
        }
    }
    DatabasePtr db = makeOldDatabase(path, QStringLiteral("000100000001"), tables);
    Transaction t(*db);
    // Area, similar area and parcel share the number i, and the latter two point to the area by
    // F_JYOKYO_CODE. Each round writes 3 owner rows and 5 sheets of 3 factor rows, so two owners
    // make 6 and 30.
    for (qint32 i = 1; i <= owners; ++i) {
        addOwner<ClsTOMJyokyo>(*db, i, {{"F_CHIIKI_KBN", 7}, {"F_YOUTO_NAME", kOldUse}});
        addOwner<ClsTOMRuiji>(*db, i, {{"F_JYOKYO_CODE", i}});
        addOwner<ClsTOMTaisho>(*db, i, {{"F_JYOKYO_CODE", i}});
        addOldSheet<ClsTOMJyokyoHyojun>(*db, i);
        addOldSheet<ClsTOMRuijiHyojun>(*db, i);
        addOldSheet<ClsTOMTaishoHyojun>(*db, i);
        // addOldSheet writes the same three rows here as in the individual sheets, so kOldItem is
        // in the regional sheets too.
        addOldSheet<ClsTOMJyokyoChiiki>(*db, i);
        addOldSheet<ClsTOMRuijiChiiki>(*db, i);
    }
    t.commit();
}

void makeOldMst(const QString& path) {
    DatabasePtr db =
        makeOldDatabase(path, QStringLiteral("000100000001"),
                        QList<const TableDef*>{&ClsTEra::definition(), &ClsTKen::definition(), &ClsTShi::definition(),
                                               &ClsTYoutoChiiki::definition(), &ClsTTochiYouto::definition()});
    // These two rows are fixed and do not depend on the number of owners; they are added after the
    // file's tables are committed.
    addOwner<ClsTEra>(*db, 1, {{"F_DISPCODE", 19261224}, {"F_NAME", QStringLiteral("昭和")}});
    addOwner<ClsTEra>(*db, 2, {{"F_DISPCODE", 19890107}, {"F_NAME", QStringLiteral("平成")}});
}

void makeOldHijun(const QString& path, int owners) {
    DatabasePtr db =
        makeOldDatabase(path, QStringLiteral("000100000001"),
                        {withoutLast(ClsTHijunMain::definition()), OldTable{&ClsTHijunMidashi::definition()},
                         OldTable{&ClsTHijunKakusa::definition()}, OldTable{&ClsTHijunJyoken::definition()},
                         OldTable{&ClsTHijunSettei::definition(), {QStringLiteral("F_CALC_KIJUN")}}});
    Transaction t(*db);
    // Only T_MAIN gets rows; the midashi, kakusa, jyoken and settei tables stay empty.
    for (qint32 i = 1; i <= owners; ++i)
        addOwner<ClsTHijunMain>(*db, i,
                                {{"F_KBN", 1},
                                 {"F_CHIIKI_KBN", 5},
                                 {"F_YOUTO_NAME", kOldUse},
                                 {"F_HIJUN_NAME", QStringLiteral("六次改訂")},
                                 {"F_JYOKEN_NAME", QStringLiteral("街路条件")},
                                 {"F_KOMOKU_NAME", QStringLiteral("幅員")}});
    t.commit();
}

void makeOldHikaku(const QString& path, int owners) {
    DatabasePtr db =
        makeOldDatabase(path, QStringLiteral("000100000001"),
                        {withoutLast(ClsTKouji::definition()), withoutLast(ClsTKijun::definition()),
                         withoutLast(ClsTToriJirei::definition()), OldTable{&ClsTKoujiHyojun::definition()},
                         OldTable{&ClsTKijunHyojun::definition()}, OldTable{&ClsTToriJireiHyojun::definition()},
                         withoutLast(ClsTKijunNintei::definition())});
    Transaction t(*db);
    // T_KIJUN, T_KIJUN_NINTEI and the sheets of T_KIJUN and T_TORIJIREI are created but get no
    // rows.
    for (qint32 i = 1; i <= owners; ++i) {
        addOwner<ClsTKouji>(*db, i, {{"F_CHIIKI_KBN", 8}});
        addOldSheet<ClsTKoujiHyojun>(*db, i);
        addOwner<ClsTToriJirei>(*db, i, {{"F_CHIIKI_KBN", 1}, {"F_JIREI_JIJYO_NAIYO", QStringLiteral("売り進み")}});
    }
    t.commit();
}

}  // namespace

void makeOldestFolder(const QString& folder, int lnOwners) {
    QDir().mkpath(folder);
    // Adds the slash only where it is lacking, so "old" and "old/" both lead to "old/Osmira.MDB".
    const QString base = (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    makeOldCase(base + QStringLiteral("Osmira.MDB"), lnOwners);
    makeOldMst(base + QStringLiteral("Mst.MDB"));
    makeOldHijun(base + QStringLiteral("Hijun.MDB"), lnOwners);
    // The list type is spelled out to choose the overload that makes complete tables.
    makeOldDatabase(base + QStringLiteral("ZanchiRitu.MDB"), QStringLiteral("000100000001"),
                    QList<const TableDef*>{&ClsTZanchiRitu::definition(), &ClsTZanchiRituKakusa::definition()});
    makeOldHikaku(base + QStringLiteral("Hikaku.MDB"), lnOwners);
}

}  // namespace pel::test
