/*
 * Replaces the municipalities of one prefecture by those of a comma-separated list packed in an
 * archive. ImportList drives it: two questions, each with No as the default, stand between the
 * user and the change, and UnpackArchive supplies the path that FirstField and ReadList then read.
 * ParseLine sorts each line into taken, skipped or refused, and only taken rows reach ReplaceShi.
 * The table is touched last, so a stop at an earlier step costs nothing but the work files.
 */
#include "core/editors/KenShiFd.h"

#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/editors/MstGrid.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/text/LineReader.h"
#include "core/platform/vb/VbValue.h"
#include "core/shell/MduBackup.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace pel {

namespace {

// Quotes go before the split, so 13,"A,B" gives three fields, not two. The result holds at least
// one field, even for a blank line, which FirstField relies on when it takes first().
QStringList splitLine(QString line) {
    line.remove(QLatin1Char('"'));
    return line.split(QLatin1Char(','));
}

// The field's leading number; nothing when it is beyond any number ("1e400").
std::optional<double> leadingNumber(const QString& field) {
    // An overflow is turned into an empty result here, so one bad field makes its line refused
    // instead of ending the whole import with an exception.
    try {
        return Val(field);
    } catch (const VbError&) {
        return std::nullopt;
    }
}

// The lines of the list left out, counted and named: "『SIKUCHOU.TXT』の市区町村ｺｰﾄﾞとして扱えない
// 2行（3、5行目）は取り込んでいません。", the first ten named.
QString refusedLinesText(const QList<qint32>& lines) {
    // With 12 refused lines the text counts 12, names the first ten and ends the names with "…",
    // which keeps the message box small.
    constexpr int kNamed = 10;
    QStringList named;
    for (qsizetype i = 0; i < lines.size() && i < kNamed; ++i)
        named << QString::number(lines.at(i));
    if (lines.size() > kNamed)
        named << QStringLiteral("…");
    return QStringLiteral("『SIKUCHOU.TXT』の市区町村ｺｰﾄﾞとして扱えない%1行（%2行目）は取り込んでいません。")
        .arg(lines.size())
        .arg(named.join(QStringLiteral("、")));
}

}  // namespace

// The row is filled only for Taken; the other outcomes return before its first assignment.
KenShiFd::Line KenShiFd::ParseLine(const QString& szLine, ShiListRow& row) {
    const QStringList f = splitLine(szLine);
    if (f.size() < 8)
        return Line::Skipped;
    const std::optional<double> code = leadingNumber(f.at(1));
    // Zero is tested before the refusal because Val reads a text without a leading number as 0: a
    // heading such as "CODE" is therefore skipped silently and not reported to the user.
    if (code && *code == 0)
        return Line::Skipped;
    // F_DISPCODE is a Long: a code beyond it, or with a fraction, would be stored as another
    // number.
    if (!code || !(*code > -2147483649.0 && *code < 2147483648.0) || *code != std::trunc(*code))
        return Line::Refused;
    // The cast is exact after the checks above: 13101 passes, 13101.5 fails the trunc comparison
    // and 2147483648 fails the range.
    row.dispCode = qint32(*code);
    row.name = f.at(5).isEmpty() ? f.at(4) : f.at(5);
    row.printName = f.at(4) + f.at(5);
    row.hyojunName = f.at(7);
    row.kijunName = f.at(6);
    return Line::Taken;
}

QString KenShiFd::FirstField(const QString& szPath) {
    LineReader reader;
    QString line;
    if (!reader.open(szPath) || !reader.readLine(line))
        return QString();
    return splitLine(line).first();
}

bool KenShiFd::CodeDiffers(const QString& szFirstField, qint32 lnKenCode) {
    // The comparison is made in double, so the field is never narrowed to a Long first: "13"
    // matches prefecture 13, while "13.5" and a number beyond a Long differ.
    const std::optional<double> code = leadingNumber(szFirstField);
    return !code || *code != double(lnKenCode);
}

bool KenShiFd::ReadList(const QString& szPath, QList<ShiListRow>& rows, QList<qint32>* refusedLines) {
    rows.clear();
    if (refusedLines)
        refusedLines->clear();
    LineReader reader;
    if (!reader.open(szPath))
        return false;
    QString line;
    // The counter advances for skipped lines too, so a refused line is reported by its position in
    // the file, not among the taken rows.
    for (qint32 n = 1; reader.readLine(line); ++n) {
        ShiListRow row;
        switch (ParseLine(line, row)) {
        case Line::Taken: rows.append(row); break;
        case Line::Skipped: break;
        case Line::Refused:
            if (refusedLines)
                refusedLines->append(n);
            break;
        }
    }
    // The loop also ends on a read error. The rows gathered until then remain in the list, so the
    // caller must not use them when this is false.
    return !reader.failed();
}

KenShiFd::Unpack KenShiFd::UnpackArchive(const QString& szArchive, QString& szListPath) {
    // The work files go to the user's own folder, never beside the program.
    const QString work = AppContext::current().tempFolder();
    const QString copy = work + archiveName();
    const QString temp = work + QStringLiteral("Temp");
    // Set before the first step that can fail, because ImportList names the list's folder in its
    // message when the outcome is NoList.
    szListPath = temp + QLatin1Char('/') + listName();
    if (FileExists(copy))
        KillFile(copy);
    // QFile::copy does not overwrite an existing file, which is why the earlier copy is deleted
    // first.
    QFile::copy(szArchive, copy);
    if (!FolderExists(temp) && !MakeFolder(temp))
        return Unpack::NoTempFolder;
    if (!ExtractLzh(copy, temp + QStringLiteral("/ *.*")))
        return Unpack::ExtractFailed;
    if (!FileExists(szListPath))
        return Unpack::NoList;
    return Unpack::Done;
}

void KenShiFd::ReplaceShi(Database& obDB, qint32 lnKenCode, const QList<ShiListRow>& rows, QList<qint32>* codes) {
    QList<qint32> made;
    // The delete and all inserts share this transaction: an error on any row leaves before the
    // commit, and the old municipalities stay.
    Transaction trans(obDB);
    obDB.execute(QStringLiteral("DELETE FROM T_SHI WHERE F_PARENT_CODE = ?"), {lnKenCode});
    for (const ShiListRow& row : rows) {
        // The code is asked for inside the loop, after the previous row's insert, so that the
        // search sees the codes already given in this run.
        const qint32 code = NextFreeCode(obDB, QStringLiteral("T_SHI"));
        obDB.execute(QStringLiteral("INSERT INTO T_SHI (F_CODE, F_PARENT_CODE, F_DISPCODE, F_NAME, F_PRINT_NAME, "
                                    "F_HYOJUN_NAME, F_KIJUN_NAME) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {code, lnKenCode, row.dispCode, row.name, row.printName, row.hyojunName, row.kijunName});
        made.append(code);
    }
    // The codes are handed out only after the commit, so a caller's list is left untouched when
    // the replacement fails.
    trans.commit();
    if (codes)
        *codes = made;
}

bool KenShiFd::ImportList(Database* obDB, qint32 lnKenCode, const QString& szKenName, const QString& szFolder,
                          MstGrid& shiGrid) {
    if (!obDB)
        return false;
    const QString nl = QStringLiteral("\n");
    const QString cannot = QStringLiteral("取込が出来ません。") + nl;
    if (!FolderExists(szFolder)) {
        MsgBox(QStringLiteral("指定されたﾌｫﾙﾀﾞは存在しないか、移動しています。"), vbExclamation);
        return false;
    }
    const QString archive = AddBackslash(szFolder) + archiveName();
    if (!FileExists(archive)) {
        MsgBox(QStringLiteral("指定されたﾌｫﾙﾀﾞに『SIKUCHOU.LZH』は存在しません。"), vbExclamation);
        return false;
    }
    if (MsgBox(QStringLiteral("指定した場所より市区町村ﾃﾞｰﾀを取り込みます。") + nl +
                   QStringLiteral("現在表示されている市区町村を全て削除して取り込み直します。") + nl +
                   QStringLiteral("よろしいですか？"),
               vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return false;
    QString listPath;
    // Every outcome but Done ends the import here, before the list is read or the database is
    // used.
    switch (UnpackArchive(archive, listPath)) {
    case Unpack::NoTempFolder:
        MsgBox(cannot + QStringLiteral("当EXEが存在するﾊﾟｽに新たなﾌｫﾙﾀﾞを作成することが出来ません。"), vbExclamation);
        return false;
    case Unpack::ExtractFailed:
        MsgBox(cannot + QStringLiteral("『SIKUCHOU.LZH』の解凍を行うことが出来ません。"), vbExclamation);
        return false;
    case Unpack::NoList:
        MsgBox(cannot + QStringLiteral("『") + QFileInfo(listPath).absolutePath() + QStringLiteral("/ *.*』") + nl +
                   QStringLiteral("が存在しません。") + nl,
               vbExclamation);
        return false;
    case Unpack::Done:
        break;
    }
    const QString first = FirstField(listPath);
    // The question appears only when the codes differ, since && does not evaluate MsgBox
    // otherwise. A matching list goes on without a second question.
    if (CodeDiffers(first, lnKenCode) &&
        MsgBox(QStringLiteral("県ｺｰﾄﾞ(%1)：").arg(lnKenCode) + szKenName + nl + QStringLiteral("に") + first +
                   QStringLiteral("のﾃﾞｰﾀを取り込もうとしています。") + nl +
                   QStringLiteral("問題がないようでしたら『はい』のﾎﾞﾀﾝを押してください。") + nl +
                   QStringLiteral("設定しなおす場合は『いいえ』を押してください。") + nl,
               vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return false;
    QList<qint32> refused;
    try {
        QList<ShiListRow> rows;
        // The read failure is thrown so that it ends in the same error box as a database error.
        // ReplaceShi is then not reached with a partly read list.
        if (!ReadList(listPath, rows, &refused))
            throw std::runtime_error("the municipality list cannot be read");
        if (rows.isEmpty() && !refused.isEmpty()) {
            // Nothing would take the place of the municipalities there are.
            MsgBox(cannot + refusedLinesText(refused), vbExclamation);
            return false;
        }
        ReplaceShi(*obDB, lnKenCode, rows);
        // Load empties the grid without writing pending edits, which belonged to the rows just
        // replaced.
        shiGrid.Load(obDB, lnKenCode);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
    if (refused.isEmpty())
        MsgBox(QStringLiteral("取り込み終了しました。"), vbInformation);
    else
        MsgBox(QStringLiteral("取り込み終了しました。") + nl + refusedLinesText(refused), vbExclamation);
    return true;
}

}  // namespace pel
