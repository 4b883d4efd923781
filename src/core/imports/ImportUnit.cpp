#include "core/imports/ImportUnit.h"

#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/records/FactorRowRecord.h"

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

QString ImportTally::endMessage() const {
    QString text = QStringLiteral("取込が完了しました！");
    if (m_failed > 0)
        text += QStringLiteral("\r\n書き込めなかったﾃﾞｰﾀが%1件あります。").arg(m_failed);
    return text;
}

}  // namespace pel
