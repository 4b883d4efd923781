/*
 * Lists the rows of a master table in a source Mst.MDB and copies chosen ones into a target's. A
 * master is known by its place in the list or by its table name, and CreateMasterRecord turns that
 * name into the record from which the columns, the source checks and the copying are derived.
 * ListMasterRows gives each row with its F_CODE; ImportMasterRows takes such codes, reads each row
 * again from the source and writes it under a key of the target. Both open the source through
 * SourceDatabase, which warns the user itself when it refuses a file.
 */
#include "core/imports/MstImport.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/imports/ImportSource.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/TableRecord.h"
#include "core/records/reference/ClsTEra.h"
#include "core/records/reference/ClsTShi.h"
#include "core/records/reference/ClsTTochiYouto.h"
#include "core/records/reference/ClsTYoutoChiiki.h"

namespace pel {

namespace {

const QString kMst = QStringLiteral("Mst.MDB");
const QString kKen = QStringLiteral("T_KEN");

// The four masters, entries 1 to 4.
struct Master {
    const char* text;
    const char* table;
};
// The order is part of the interface: MasterTableName and MasterIndexOf count from 1 in this
// order, and MasterListEntries shows it.
constexpr Master kMasters[] = {
    {"和暦マスタ", "T_ERA"},
    {"市区町村マスタ", "T_KEN"},
    {"用途地域マスタ", "T_YOUTOCHIIKI"},
    {"土地用途区分マスタ", "T_TOCHIYOUTO"},
};
// The stock-sentence kinds the list names after them (F_DATA_KBN of T_BUNSHO), in its order.
constexpr qint32 kBunshoKinds[] = {1, 2, 3, 7, 5, 6, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 22};

QString mstPath(const QString& szFolder) {
    return AddBackslash(szFolder) + kMst;
}

// What a source's masters must be: the tables read there, and another file than the target's.
// An older source is read as the running version reads it.
SourceChecks sourceChecks(const QList<SourceTable>& tables, const QString& szTarget) {
    return {tables, szTarget.isEmpty() ? QString() : mstPath(szTarget), true};
}
// No record means no needed table, so the source then passes with only the general checks of
// SourceDatabase.
QList<SourceTable> rowsOf(const TableRecord* record) {
    return record ? QList<SourceTable>{WholeTable(*record)} : QList<SourceTable>{};
}

// The target's database opened shared for the scope; owned tells whether it is this program's.
class Opened {
public:
    // The constructor only records the answer in owned; a database that could not be opened raises
    // later, at the first db().
    Opened(const QString& szPath, bool& owned) { owned = OpenCheckedDatabase(m_db, szPath, false, false, true); }
    // Closes the target on every way out of the scope, the early returns and exceptions of
    // ImportMasterRows included.
    ~Opened() { CloseDatabase(m_db); }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
    Database& db() { return OpenedDatabase(m_db); }

private:
    DatabasePtr m_db;
};

}  // namespace

// Entry 0 is the prompt, 1 to 4 are the masters and the sentence kinds follow from 5: kind 7,
// fourth in kBunshoKinds, is entry 8.
QStringList MasterListEntries() {
    QStringList entries{QStringLiteral("マスタを選択してください")};
    for (const Master& m : kMasters)
        entries << QString::fromUtf8(m.text);
    for (const qint32 kind : kBunshoKinds)
        entries << GetBunshoKbnName(kind) + QStringLiteral("文章");
    return entries;
}

// Empty for the prompt and for the sentence kinds; CreateMasterRecord answers such a name with
// nullptr.
QString MasterTableName(int index) {
    return index >= 1 && index <= 4 ? QString::fromLatin1(kMasters[index - 1].table) : QString();
}

// 0, the prompt's entry, stands for a table that is no master.
int MasterIndexOf(const QString& szTable) {
    for (int i = 1; i <= 4; ++i)
        if (szTable == MasterTableName(i))
            return i;
    return 0;
}

std::unique_ptr<TableRecord> CreateMasterRecord(const QString& szTable) {
    if (szTable == QLatin1String("T_ERA"))
        return std::make_unique<ClsTEra>();
    // T_KEN is the name the municipality master goes by, but its rows are those of ClsTShi.
    // Statements on the rows therefore take the table from the record's TableName, while
    // comparisons with kKen decide whether a prefecture is involved.
    if (szTable == kKen)
        return std::make_unique<ClsTShi>();
    if (szTable == QLatin1String("T_YOUTOCHIIKI"))
        return std::make_unique<ClsTYoutoChiiki>();
    if (szTable == QLatin1String("T_TOCHIYOUTO"))
        return std::make_unique<ClsTTochiYouto>();
    return nullptr;
}

bool HoldsMstDatabase(const QString& szFolder) {
    return !FileInFolder(szFolder, kMst).isEmpty();
}

// False when the file is missing, refused or fails while being read. In the last case the entries
// read before the error stay in the list, so a caller must go by the result and not by the list.
bool ReadSourcePrefectures(const QString& szFolder, QList<ListEntry>& entries, const QString& szTarget) {
    entries.clear();
    if (!HoldsMstDatabase(szFolder))
        return false;
    try {
        SourceDatabase mst(mstPath(szFolder),
                           sourceChecks({{kKen, {QStringLiteral("F_CODE"), QStringLiteral("F_DISPCODE"),
                                                 QStringLiteral("F_NAME")}}},
                                        szTarget));
        // For a refused source, db() raises SourceRefused; the handler below turns it into False,
        // the warning having been shown already.
        RecordsetPtr rs = mst.db().openSnapshot(QStringLiteral("SELECT * FROM T_KEN ORDER BY F_DISPCODE"));
        for (; !rs->eof(); rs->moveNext())
            entries << ListEntry{CStr(Nz(rs->value(QStringLiteral("F_NAME")), QString())),
                                 CLng(NzVal(rs->value(QStringLiteral("F_CODE"))))};
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

QList<MstListColumn> MasterListColumns(const QString& szTable) {
    QList<MstListColumn> columns;
    const std::unique_ptr<TableRecord> record = CreateMasterRecord(szTable);
    if (!record)
        return columns;
    // Starts at column 2, as the cells of ListMasterRows do, so that the n-th list column heads
    // the n-th cell of a row.
    for (qint32 k = 2; k <= record->ItemCount(); ++k) {
        const bool text = record->ColType(k) == QLatin1String("String");
        columns << MstListColumn{record->ColTitle(k), text ? int(record->FieldLength(k)) : 1200, text};
    }
    return columns;
}

// False means that there is no usable source. True does not promise rows: a table without a record
// gives an empty list, and a listing that broke off gives the rows read up to the error.
bool ListMasterRows(const QString& szSource, const QString& szTarget, const QString& szTable, qint32 lnKenCode,
                    QList<MstListRow>& rows) {
    rows.clear();
    if (!HoldsMstDatabase(szSource))
        return false;
    const std::unique_ptr<TableRecord> record = CreateMasterRecord(szTable);
    // The target's own masters are nothing to import: refused with the others.
    SourceDatabase mst(mstPath(szSource), sourceChecks(rowsOf(record.get()), szTarget));
    if (!mst.usable())
        return false;
    // Tested after the source is opened, so that a bad source is refused even for an entry that
    // has no rows to list.
    if (!record)
        return true;
    qint32 unlisted = 0;
    try {
        QString where;
        QVariantList params;
        // lnKenCode counts for municipalities alone. It is the prefecture's F_CODE in the source,
        // as ReadSourcePrefectures gives it, not the target's.
        if (szTable == kKen) {
            where = QStringLiteral(" WHERE F_PARENT_CODE = ?");
            params << lnKenCode;
        }
        RecordsetPtr rs = mst.db().openSnapshot(
            QStringLiteral("SELECT * FROM %1%2 ORDER BY F_DISPCODE").arg(record->TableName(), where), params);
        for (; !rs->eof(); rs->moveNext()) {
            record->Clear();
            record->RsToObj(*rs);
            MstListRow row;
            // A row without a key to import it by is left out, and counted.
            if (!ListedWholeNumber(*record, QStringLiteral("F_CODE"), row.code)) {
                ++unlisted;
                continue;
            }
            for (qint32 k = 2; k <= record->ItemCount(); ++k)
                row.cells << CStr(record->COLDATA(k));
            rows << row;
        }
    } catch (const std::exception& e) {
        // The list shows what was read, and the user why it ends there.
        ShowListingError(e);
        return true;
    }
    ShowUnlistedRows(unlisted);
    return true;
}

MstImportEnd ImportMasterRows(const QString& szSource, const QString& szTarget, const QString& szTable,
                              const QString& szKenName, const QList<qint32>& codes, const ImportProgress& progress) {
    if (codes.isEmpty()) {
        MsgBox(QStringLiteral("取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"), vbOKOnly | vbExclamation);
        return MstImportEnd::NothingTicked;
    }
    if (!HoldsMstDatabase(szSource)) {
        MsgBox(QStringLiteral("指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。"), vbOKOnly | vbExclamation);
        return MstImportEnd::SourceMissing;
    }
    if (!HoldsMstDatabase(szTarget)) {
        MsgBox(QStringLiteral("指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"), vbOKOnly | vbExclamation);
        return MstImportEnd::TargetMissing;
    }
    ImportTally tally;
    try {
        // Two records, so that the target's key and prefecture are set in one while the other
        // still holds the row as the source gave it.
        std::unique_ptr<TableRecord> from = CreateMasterRecord(szTable);
        std::unique_ptr<TableRecord> to = CreateMasterRecord(szTable);
        SourceDatabase source(mstPath(szSource), sourceChecks(rowsOf(from.get()), szTarget));
        if (!source.usable())
            return MstImportEnd::SourceRefused;
        bool owned = false;
        Opened target(mstPath(szTarget), owned);
        // Masters of another program get nothing.
        if (!owned)
            return MstImportEnd::Refused;
        // A table without a record has nothing to copy. The run ends as Done without an end
        // message, but both files have been checked by then.
        if (!from)
            return MstImportEnd::Done;
        const bool shi = szTable == kKen;
        QVariant parent;
        if (shi) {
            // The prefecture is found by name, because its F_CODE may differ between the two
            // databases. The target's code then becomes the parent of every municipality written.
            RecordsetPtr ken = target.db().openSnapshot(QStringLiteral("SELECT * FROM T_KEN WHERE F_NAME = ?"), {szKenName});
            if (ken->eof()) {
                MsgBox(QStringLiteral("取り込み先に『") + szKenName +
                           QStringLiteral("』\r\nが存在しません。このｳｨﾝﾄﾞｳを閉じて都道府県の\r\n設定をまず行ってください。\r\n"),
                       vbOKOnly | vbExclamation);
                return MstImportEnd::NoPrefecture;
            }
            parent = ken->value(QStringLiteral("F_CODE"));
        }
        const QString table = from->TableName();
        // What a master row is; its key and, for municipalities, its prefecture are the target's.
        const QStringList keys{QStringLiteral("F_DISPCODE"), QStringLiteral("F_NAME")};
        // Columns named here are not examined by ReadSourceRow, so a source value that is replaced
        // anyway cannot get a row refused.
        QStringList setByImport{QStringLiteral("F_CODE")};
        if (shi)
            setByImport << QStringLiteral("F_PARENT_CODE");
        progress.begin(int(codes.size()));
        // Each row is a unit of its own with no runUnits around them, so rows written before an
        // error that ends the run stay in the target.
        for (const qint32 code : codes) {
            switch (ReadSourceRow(source.db(), *from, code, keys, setByImport)) {
            case SourceRow::Unread: tally.addUnread(); break;
            case SourceRow::Refused: tally.add(UnitOutcome::Failed); break;
            case SourceRow::Read:
                tally.add(writeUnit(target.db(), [&] {
                    QString where = QStringLiteral("F_DISPCODE = ?");
                    QVariantList params{from->COLDATA(QStringLiteral("F_DISPCODE"))};
                    if (shi) {
                        where += QStringLiteral(" AND F_PARENT_CODE = ?");
                        params << parent;
                    }
                    // A target row with the same F_DISPCODE, for municipalities within the same
                    // prefecture, is overwritten. With several, the lowest F_CODE wins: of rows 4
                    // and 9 it is row 4. Two source rows sharing an F_DISPCODE end in one target
                    // row, the later over the earlier, and both count as written.
                    RecordsetPtr found = target.db().openSnapshot(
                        QStringLiteral("SELECT F_CODE FROM %1 WHERE %2 ORDER BY F_CODE").arg(table, where), params);
                    const bool match = !found->eof();
                    const QVariant key = match ? found->value(0) : QVariant(NextFreeCode(target.db(), table));
                    found.reset();
                    to->Clear();
                    to->CopyData(*from);
                    // Set after the copy, so that the row is stored under the target's key and not
                    // the source's.
                    to->setCOLDATA(QStringLiteral("F_CODE"), key);
                    if (shi)
                        to->setCOLDATA(QStringLiteral("F_PARENT_CODE"), parent);
                    RecordsetPtr row = target.db().openTable(table);
                    if (match) {
                        // The index must be chosen before seek, which looks the key up in it.
                        row->setIndex(QStringLiteral("PrimaryKey"));
                        if (!row->seek(QStringLiteral("="), key))
                            throwDbError(dberr::Generic, QStringLiteral("the row to overwrite has gone"));
                        row->edit();
                    } else {
                        row->addNew();
                    }
                    // Every value as it stands, or the row is not written.
                    requireSuccess(RowHoldsRecord(*to, *row));
                    to->ObjToRs(*row);
                    row->update();
                }));
                break;
            }
            progress.step();
        }
    } catch (const std::exception& e) {
        // Also reached when the error came before begin, so done must bear being called without
        // it.
        progress.done();
        ShowUnknownError(e, kContactText);
        return MstImportEnd::Failed;
    }
    progress.done();
    ShowEndMessage(tally, QStringLiteral("取り込み終了しました！"));
    return MstImportEnd::Done;
}

}  // namespace pel
