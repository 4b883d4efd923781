#pragma once

#include <QList>
#include <QString>

namespace pel {

class Database;
class MstGrid;

// One municipality as the list file "SIKUCHOU.TXT" gives it, in the columns it goes to (T_SHI).
struct ShiListRow {
    qint32 dispCode = 0;   // F_DISPCODE: the leading number of field 1
    QString name;          // F_NAME: field 5, or field 4 when field 5 is empty
    QString printName;     // F_PRINT_NAME: field 4 followed by field 5
    QString hyojunName;    // F_HYOJUN_NAME: field 7
    QString kijunName;     // F_KIJUN_NAME: field 6
    bool operator==(const ShiListRow&) const = default;
};

// What the municipality list import of the master screen (FrmKenShiFd and its button) does
// without a window: unpack the list, read it and replace one prefecture's municipalities.
//
// The list is comma-separated text in CP932. Every double quote of a line is removed before it
// is split, so a field cannot hold a comma. A line is taken when it has at least eight fields and
// field 1 reads as a number other than 0; every other line (a heading, a short line, code 0) is
// passed over without notice. A line whose field 1 reads as a number that is no municipality code
// (a fraction, a number beyond a Long or beyond any number at all, "1e400") is refused: it is not
// taken, and the import counts it and names it.
class KenShiFd {
public:
    static QString archiveName() { return QStringLiteral("SIKUCHOU.LZH"); }
    static QString listName() { return QStringLiteral("SIKUCHOU.TXT"); }

    enum class Line { Taken, Skipped, Refused };
    // What becomes of a line; the row it gives when it is taken.
    static Line ParseLine(const QString& szLine, ShiListRow& row);

    // The first field of the file's first line without its quotes (the prefecture code the list
    // is for); "" when the file cannot be read.
    static QString FirstField(const QString& szPath);
    // Whether that field's leading number differs from the prefecture's F_CODE (the question
    // "県ｺｰﾄﾞ(…)…" is then asked); a number too large for any code differs.
    static bool CodeDiffers(const QString& szFirstField, qint32 lnKenCode);

    // Every row the file gives, in file order; the numbers (from 1) of the lines refused go to
    // refusedLines. False when the file cannot be read.
    static bool ReadList(const QString& szPath, QList<ShiListRow>& rows, QList<qint32>* refusedLines = nullptr);

    // Copies the archive to "SIKUCHOU.LZH" of the run's temporary folder (AppContext::tempFolder,
    // replacing the copy of an earlier import) and unpacks it into its sub-folder "Temp" (made
    // when missing); both stay after the import.
    // The outcome, and in szListPath the path where the list is expected.
    enum class Unpack { Done, NoTempFolder, ExtractFailed, NoList };
    static Unpack UnpackArchive(const QString& szArchive, QString& szListPath);

    // Replaces every T_SHI row whose F_PARENT_CODE is lnKenCode by the rows, in one transaction,
    // each with F_CODE = NextFreeCode of T_SHI; the new codes come back in codes (row order).
    // Raises a database error to the caller with the prefecture's municipalities as they were.
    static void ReplaceShi(Database& obDB, qint32 lnKenCode, const QList<ShiListRow>& rows,
                           QList<qint32>* codes = nullptr);

    // "FD･CDから取込" once the dialog answered the folder: checks the folder and its archive,
    // asks before replacing, unpacks, asks when the list is for another prefecture code, then
    // replaces the prefecture's municipalities and reloads the municipality grid, with the
    // closing "取り込み終了しました。". Refused lines are left out, as the case-file import leaves
    // out the cases it cannot hold: the closing message counts and names them (with the warning
    // icon). A list whose every numbered line is refused is not taken, the warning naming them.
    // Every stop and every failure (the unexpected-error box) leaves the municipalities as they
    // were. Without a database nothing is done. True when the list was taken.
    static bool ImportList(Database* obDB, qint32 lnKenCode, const QString& szKenName, const QString& szFolder,
                           MstGrid& shiGrid);
};

}  // namespace pel
