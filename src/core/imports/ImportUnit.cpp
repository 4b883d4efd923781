#include "core/imports/ImportUnit.h"

#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/FieldHolds.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/FactorRowRecord.h"
#include "core/records/TableRecord.h"

namespace pel {

QString FileInFolder(const QString& szFolder, const QString& szFile) {
    if (szFolder.isEmpty() || !FolderExists(szFolder))
        return {};
    const QString path = AddBackslash(szFolder) + szFile;
    return FileExists(path) ? path : QString();
}

Database& OpenedDatabase(const std::shared_ptr<Database>& obDB) {
    if (!obDB)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽを開けません。"));
    return *obDB;
}

UnitOutcome writeUnit(Database& obDB, const std::function<void()>& write) {
    if (inOneTransaction(obDB, write))
        return UnitOutcome::Written;
    // The units after it would only meet the same end: the run stops here.
    obDB.throwIfTransactionLost();
    return UnitOutcome::Failed;
}

namespace {

// The run's transaction is gone with everything it held: the cause, and that nothing was written.
[[noreturn]] void throwNothingImported(const std::exception& cause) {
    const ErrorReport report = errorReport(cause);
    throw VbError(report.number, report.description + QStringLiteral("\r\n") + kNothingImported);
}

void commitRun(Transaction& run) {
    try {
        run.commit();
    } catch (const std::exception& e) {
        throwNothingImported(e);
    }
}

}  // namespace

void runUnits(Database& obDB, const std::function<void()>& units) {
    Transaction run(obDB);
    try {
        units();
    } catch (const std::exception& e) {
        if (obDB.transactionLost())
            throwNothingImported(e);
        commitRun(run);
        throw;
    } catch (...) {
        commitRun(run);
        throw;
    }
    commitRun(run);
}

void writeFactorRow(Database& obDB, FactorRowRecord& obRow, const QVariant& vOwner, const QString& szCondition,
                    const QString& szItem, const QVariant& vData, const QString& szNewRank) {
    // Cleared first: a miss leaves the record as it was, and a new row must not take over the
    // rank or differentials of the row handled before it.
    obRow.Clear();
    obRow.setCOLDATA(QStringLiteral("F_PARENT_CODE"), vOwner);
    obRow.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), szCondition);
    obRow.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), szItem);
    const bool found = obRow.ReadOtherKey(obDB);
    if (!found) {
        obRow.setCOLDATA(QStringLiteral("F_PRINT_KBN"), 1);
        obRow.setCOLDATA(QStringLiteral("F_RANK"), szNewRank);
        obRow.setCOLDATA(QStringLiteral("F_SHUSEI_KAKUSA"), 0);
        obRow.setCOLDATA(QStringLiteral("F_CALC_KAKUSA"), 0);
    }
    obRow.setCOLDATA(QStringLiteral("F_DATA"), vData);
    requireSuccess(found ? obRow.UpdateRec(obDB) : obRow.InsertRec(obDB));
}

bool CodeTable::lookUp(const QString& szCode, QString& szWord) const {
    for (const CodeWord& row : rows) {
        if (szCode == QString::fromUtf8(row.code)) {
            szWord = QString::fromUtf8(row.word);
            return true;
        }
    }
    if (!other)
        return false;
    szWord = QString::fromUtf8(other);
    return true;
}

QString ImportTally::endMessage(const QString& szDone) const {
    QString text = m_written > 0 ? szDone + QStringLiteral("\r\n%1件のﾃﾞｰﾀを取り込みました。").arg(m_written)
                                 : QStringLiteral("取り込んだﾃﾞｰﾀはありません。");
    if (m_skipped > 0)
        text += QStringLiteral("\r\n取り込まなかったﾃﾞｰﾀが%1件あります。").arg(m_skipped);
    return text + notWrittenLines();
}

QString ImportTally::notWrittenLines() const {
    QString text;
    if (m_failed > 0)
        text += QStringLiteral("\r\n書き込めなかったﾃﾞｰﾀが%1件あります。").arg(m_failed);
    if (m_unread > 0)
        text += QStringLiteral("\r\n取込元から読み込めなかったﾃﾞｰﾀが%1件あります。").arg(m_unread);
    return text;
}

void ShowEndMessage(const ImportTally& tally, const QString& szDone) {
    MsgBox(tally.endMessage(szDone), vbOKOnly | (tally.endsWithWarning() ? vbExclamation : vbInformation));
}

bool ReadSourceValues(Recordset& obRs, TableRecord& obRecord, const QStringList& keyColumns,
                      const QStringList& setByImport) {
    bool whole = true;
    const TableDef& def = obRecord.tableDef();
    for (qint32 i = 1; whole && i <= def.columnCount(); ++i) {
        const QString& name = def.column(i).name;
        if (setByImport.contains(name))
            continue;
        try {
            const int field = obRs.fieldIndex(name);
            if (field < 0)
                continue;
            // The Null rules would read a Null as 0 or the empty text: where it makes the row what
            // it is, that is another row.
            const QVariant& value = obRs.valueRef(field);
            whole = IsNull(value) || IsEmpty(value) ? !keyColumns.contains(name) : fieldHoldsAsIs(def.fieldDef(i), value);
        } catch (const std::exception&) {
            whole = false;
        }
    }
    obRecord.RsToObj(obRs);
    return whole;
}

bool RowHoldsRecord(const TableRecord& obRecord, Recordset& obRs) {
    const TableDef& def = obRecord.tableDef();
    for (qint32 i = 1; i <= def.columnCount(); ++i) {
        const int field = obRs.fieldIndex(def.column(i).name);
        if (field < 0)
            continue;
        const QVariant value = obRecord.COLDATA(i);
        const QVariant* standIn = TableRecord::nullRuleStandIn(def.column(i), value);
        if (!fieldHoldsAsIs(obRs.field(field), standIn ? *standIn : value))
            return false;
    }
    return true;
}

SourceRow ReadSourceRow(Database& obSource, TableRecord& obRecord, qint32 lnCode, const QStringList& keyColumns,
                        const QStringList& setByImport) {
    RecordsetPtr rs;
    try {
        rs = obSource.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(obRecord.TableName()),
                                   {lnCode});
    } catch (const std::exception&) {
        // A table the source lacks, or a row that cannot be read: nothing of it is written.
        return SourceRow::Unread;
    }
    if (rs->eof())
        return SourceRow::Unread;
    obRecord.Clear();
    const bool whole = ReadSourceValues(*rs, obRecord, keyColumns, setByImport);
    rs->moveNext();
    return whole && rs->eof() ? SourceRow::Read : SourceRow::Refused;
}

void ShowListingError(const std::exception& e) {
    const ErrorReport report = errorReport(e);
    MsgBox(QStringLiteral("エラー番号：%1 ").arg(report.number) + report.description, vbOKOnly | vbCritical);
}

}  // namespace pel
