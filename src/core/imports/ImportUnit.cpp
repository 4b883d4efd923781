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

#include <QAnyStringView>
#include <QHash>
#include <QSet>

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

namespace {

// A condition and item as the factor-row tables compare them (their text columns collate NOCASE:
// ASCII letters without case, every other character as it is).
QString nocaseKey(const QString& szCondition, const QString& szItem) {
    QString key = szCondition + QChar(0) + szItem;
    for (QChar& c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

}  // namespace

// The owner's rows as read when the writer was made, the first (lowest F_CODE) of each condition
// and item with its columns. A row the writer has written since is found again in the database,
// as it now stands; so is every row when the sheet could not be read at once.
struct FactorRowWriter::Stored {
    bool read = false;
    QHash<QString, QVariantList> rows;
    QSet<QString> written;
};

FactorRowWriter::FactorRowWriter(Database& obDB, FactorRowRecord& obRow, const QVariant& vOwner)
    : m_db(obDB), m_row(obRow), m_owner(vOwner), m_stored(std::make_unique<Stored>()) {
    try {
        m_row.Clear();
        m_row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), vOwner);
        m_row.readParentRows(m_db, [&](const QVariant& vCondition, const QVariant& vItem) {
            // A Null condition or item equals no text.
            if (IsNull(vCondition) || IsNull(vItem))
                return;
            const QString key = nocaseKey(vCondition.toString(), vItem.toString());
            if (m_stored->rows.contains(key))
                return;
            QVariantList& columns = m_stored->rows[key];
            for (qint32 i = 1; i <= m_row.ItemCount(); ++i)
                columns << m_row.COLDATA(i);
        });
        m_stored->read = true;
    } catch (const std::exception&) {
        m_stored->rows.clear();
    }
}

FactorRowWriter::~FactorRowWriter() = default;

void FactorRowWriter::write(const QString& szCondition, const QString& szItem, const QVariant& vData,
                            const QString& szNewRank) {
    FactorRowRecord& obRow = m_row;
    // Cleared first: a miss leaves the record as it was, and a new row must not take over the
    // rank or differentials of the row handled before it.
    obRow.Clear();
    obRow.setCOLDATA(QStringLiteral("F_PARENT_CODE"), m_owner);
    obRow.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), szCondition);
    obRow.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), szItem);
    const QString key = nocaseKey(szCondition, szItem);
    bool found;
    if (m_stored->read && !m_stored->written.contains(key)) {
        const auto stored = m_stored->rows.constFind(key);
        found = stored != m_stored->rows.cend();
        if (found)
            for (qint32 i = 1; i <= obRow.ItemCount(); ++i)
                obRow.setCOLDATA(i, stored->at(i - 1));
    } else {
        found = obRow.ReadOtherKey(m_db);
    }
    if (!found) {
        obRow.setCOLDATA(QStringLiteral("F_PRINT_KBN"), 1);
        obRow.setCOLDATA(QStringLiteral("F_RANK"), szNewRank);
        obRow.setCOLDATA(QStringLiteral("F_SHUSEI_KAKUSA"), 0);
        obRow.setCOLDATA(QStringLiteral("F_CALC_KAKUSA"), 0);
    }
    obRow.setCOLDATA(QStringLiteral("F_DATA"), vData);
    m_stored->written.insert(key);
    requireSuccess(found ? obRow.UpdateRec(m_db) : obRow.InsertRec(m_db));
}

bool CodeTable::lookUp(const QString& szCode, QString& szWord) const {
    for (const CodeWord& row : rows) {
        // Compared with the code's bytes where they lie: only the word found is made a text.
        if (QAnyStringView::equal(szCode, QUtf8StringView(row.code))) {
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

bool ListedWholeNumber(const TableRecord& obRecord, const QString& szColumn, qint32& lnValue) {
    const TableDef& def = obRecord.tableDef();
    const QVariant value = obRecord.COLDATA(szColumn);
    if (!fieldHoldsAsIs(def.fieldDef(def.position(szColumn)), value))
        return false;
    // Null reads as 0, as the Null rules read a number column.
    lnValue = IsNull(value) || IsEmpty(value) ? 0 : CLng(value);
    return true;
}

void ShowUnlistedRows(qint32 nCount) {
    if (nCount <= 0)
        return;
    MsgBox(QStringLiteral("取込元から読み込めなかったﾃﾞｰﾀが%1件あります。\r\nそのﾃﾞｰﾀは一覧に表示していません。").arg(nCount),
           vbOKOnly | vbExclamation);
}

}  // namespace pel
