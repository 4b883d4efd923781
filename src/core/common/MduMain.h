#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <exception>
#include <optional>

namespace pel {

// The shared routines of the whole program: tolerant values and texts, the error boxes, INI files
// and per-user settings.

// ---- Numbers from anything ----------------------------------------------------------------------

// Null and "" give 0; anything else is read as text with every "," removed, and its leading
// number taken (blanks, tabs and line feeds ignored anywhere): "1,234.5" -> 1234.5,
// "12円" -> 12, "abc" -> 0.
double NzVal(const QVariant& value);

// Null gives ""; any other value comes back unchanged (a number stays a number).
QVariant NzStr(const QVariant& value);

// ---- Bounds of arrays that may never have been sized --------------------------------------------
// An array that was never sized is an empty std::optional, or a QVariant that holds no list
// (Empty, Null, a number …). A sized array is a container (a QVariantList / QStringList in a
// QVariant); its upper bound is its size - 1, so one of no elements answers -1 in both forms.

// The upper bound, 0 for an array never sized.
qint32 SafeUBound(const QVariant& array);
// The upper bound, -1 for an array never sized.
qint32 SafeUBoundEx(const QVariant& array);

template <typename Container>
qint32 SafeUBound(const std::optional<Container>& array) {
    return array ? qint32(array->size()) - 1 : 0;
}

template <typename Container>
qint32 SafeUBoundEx(const std::optional<Container>& array) {
    return array ? qint32(array->size()) - 1 : -1;
}

// ---- Report number texts ------------------------------------------------------------------------

// The report's number text of NzVal(value):
//   part 1: the whole part, cut (not rounded), in the format: -12.9 with "#,##0" -> "-12";
//   part 2: the two decimals, rounded: 3.456 -> "46";
//   otherwise, by the format:
//     with "+": 0 -> "", a positive value with "+" printed, a negative one without it and
//               with each "-" shown as "▲";
//     with "△": formatted without it, each "-" of a negative value shown as "△", no bare point;
//     else: "/" stands for a "0" ("／  " for a text or 0), a "#.0" format shows 0 as "" and is
//           otherwise read as "0.0", no bare point, and ".5" gets its leading zero.
QString FormatNumberEx(const QVariant& value, const QString& format, int part);

// ---- Texts and byte widths ----------------------------------------------------------------------

// Bytes of the text in the system's ANSI code page (CP932), up to its first NUL. Raises error 6
// beyond 32,767 bytes.
qint16 AnsiByteLen(const QString& text);

// True when the texts are equal once both are upper-cased; nothing else is normalised
// (no trimming, no folding of slashes).
bool IsSamePath(const QString& path1, const QString& path2);

// ---- Message and error boxes --------------------------------------------------------------------

// Whom the error boxes tell the user to contact.
inline const QString kContactText = QStringLiteral("ﾌﾞﾚﾝﾋﾞｸｿﾌﾄｳｪｱ");

// The number and description an error box shows for a caught exception: a VbError's own,
// 7 for lack of memory, 51 (internal error) with the exception's text for anything else.
struct ErrorReport {
    long number = 0;
    QString description;
};
ErrorReport errorReport(const std::exception& e);

// The box a handler shows for what it caught.
// For a failure of a known cause (isKnownCause: a place that cannot be written, a full disk, a
// missing, damaged or held file …) the plain box: knownCauseText, which names the file and says
// what to do, with the exclamation icon and the program's usual title, no error number and no
// request to contact szContact.
// For anything else the box for unexpected errors: title "原因不明ｴﾗｰ", the request to tell
// szContact, the error number and its description (errorReport). The form with a number shows
// this box whatever the number is, and nothing for error number 0.
void ShowUnknownError(long lnNumber, const QString& szDescription, const QString& szContact);
void ShowUnknownError(const std::exception& e, const QString& szContact);
// The box for errors after which the action cannot go on (title "致命的ｴﾗｰ"), even for number 0.
void ShowFatalError(long lnNumber, const QString& szDescription, const QString& szContact);
void ShowFatalError(const std::exception& e, const QString& szContact);

// ---- INI files and per-user settings ------------------------------------------------------------

// The key's value cut to at most 254 bytes (CP932), as the program has always read it back;
// "" when the key, the section or the file is missing.
QString ReadIni(const QString& szSection, const QString& szKey, const QString& szFile);
// Note the order: the file comes before the value. Non-zero on success.
qint32 WriteIni(const QString& szSection, const QString& szKey, const QString& szFile, const QString& szValue);
// ReadIni and WriteIni for a folder or file path the user chose: kept whole whatever letters it
// holds, those CP932 has no form for ("ä", "𠮷") too, where the file's other readers find what
// they always found (profile::writeWholeString).
QString ReadIniPath(const QString& szSection, const QString& szKey, const QString& szFile);
qint32 WriteIniPath(const QString& szSection, const QString& szKey, const QString& szFile, const QString& szPath);
// Every line of the section joined by NUL characters; "" when empty or missing.
QString ReadIniSection(const QString& szSection, const QString& szFile);
// ReadIniSection for each of the sections, in their order, the file read once.
QStringList ReadIniSections(const QStringList& szSections, const QString& szFile);
// Replaces the section by the data, whose lines are separated by CR LF (or NUL). Non-zero on success.
qint32 WriteIniSection(const QString& szSection, const QString& szFile, const QString& szData);
// The section names into a 0-based list; answers the highest index, -1 when there is none.
qint32 ReadIniSectionNames(QStringList& vNames, const QString& szFile);
QString GetAppSetting(const QString& szSection, const QString& szKey, const QString& szDefault = QString());
void SaveAppSetting(const QString& szSection, const QString& szKey, const QString& szValue);

// ---- Rounding -----------------------------------------------------------------------------------

class Currency;

// Rounds v at a digit position p (p >= 1: to a multiple of 10^p; 0: whole numbers; p < 0: to -p
// decimals) in one of the rounding kinds:
//   1 half up, 2 truncate (both on the fixed-point value; p <= -15 gives v unchanged),
//   3 half up to 3 significant digits, 4 truncate to 3, 5 half up to 2 (p not used),
//   6 add 0.9 units and truncate (12.05 -> 12, 12.1 -> 13),
//   7 half up to p significant digits.
// Every kind works on |v| and gives the result the sign of v; any other mode, and v = 0, give 0.
// Some steps narrow through single precision, as the values have always been computed: above
// 2^24 units that loses digits (mode 6 at position 1 turns 123,456,789 into 123,456,800).
// Raises 6 when a scaled value leaves the fixed-point range or a narrowed one the single range.
double RoundValue(double v, qint16 mode, qint16 p);

// ---- Date texts ---------------------------------------------------------------------------------
// Dates are kept as "YYYYMMDD" (sometimes "YYYYMM") or the same digits in a number, era dates as
// "YYMMDD" beside an era name.

// The leading number of a part of a date text; 0 when there is none or it does not fit a number.
double datePartValue(const QString& text);

// An era date "YYMMDD" or a Western date "YYYYMMDD" as year 年 month 月 day 日, each part "00"
// (or "#0" with bNoPad), the year 1 written 元, in full-width characters when bWide:
// "020401" -> "02年04月01日", "010401" -> "元年04月01日". Any other length gives "".
QString FormatNengappi(const QString& szDate, bool bWide, bool bNoPad);
// 元 for the year 1; otherwise the year in the format, or in plain digits when it is "".
QString FormatEraYear(qint32 lnYear, const QString& szFormat);
// "YYYYMMDD" -> "YYYY/MM/DD", "YYYYMM" -> "YYYY/MM"; "" stays "".
QString FormatSlashDate(const QString& szDate);
// A text with a slash read as year/month/day ("2020/4/1"; a two-digit year counts from 1930 to
// 2029; a time of day after a blank is dropped) and written "YYYYMMDD", "" when it is no date of
// the calendar; any other text comes back unchanged.
QString SlashDateToYMD(const QString& szDate);
// Today as year * 10000 + month * 100 + day.
qint32 GetTodayYMD();
// Where "today" comes from: the system's local date, unless a function is set here (tests set a
// fixed day; nullptr goes back to the system's).
using TodayFunction = QDate (*)();
void setTodayFunction(TodayFunction today);

// ---- Files and folders --------------------------------------------------------------------------
// Paths are built with "/"; the pure text routines also take "\" where a path came in with one.
// None of these raises an error: failures come back as False or as "".

// The path with a folder separator at its end: "" stays ""; a path whose right-trimmed form ends
// with "/" or "\" is returned as it is; any other gets "/" appended to the path as passed.
QString AddBackslash(const QString& szPath);
// True for an existing entry that is not a folder.
bool FileExists(const QString& szPath);
// True for an existing folder.
bool FolderExists(const QString& szPath);
// Creates the one folder; False when it exists already, its parent is missing or on any error.
bool MakeFolder(const QString& szPath);
// Deletes the file, or every file of the folder whose name matches the pattern of the last path
// part ("*" and "?", letter case ignored, "*.*" matching every name). Files without the owner's
// write permission (read-only) stay, and every failure is ignored.
void KillFile(const QString& szPath);
// Copies the file, replacing the target; a failed copy leaves an existing target as it was.
// False when the source is missing, the target is a folder or read-only, or on any error.
bool SafeFileCopy(const QString& szFrom, const QString& szTo);
// Whether a file can be made in the folder, found by making one (and removing it at once):
// permissions alone do not tell a read-only medium or a folder marked immutable. False for a
// folder that does not exist.
bool PlaceIsWritable(const QString& szFolder);
// The part after the last "/" or "\"; "" when there is none or the path ends with one.
QString GetFileName(const QString& szPath);
// The path without its last "." and what follows it, wherever that "." stands.
QString StripExtension(const QString& szPath);
// The path itself when it exists (file systems here have no short names), else "".
QString ShortPathName(const QString& szPath);
// Free space of the volume holding the path (or its nearest existing folder), as clusters of
// sectors; non-zero on success, 0 with every figure 0 when the volume cannot be read. Cluster
// counts beyond 2,147,483,647 are given as that number.
qint32 GetDiskFreeInfo(const QString& szPath, qint32& lnSectorsPerCluster, qint32& lnBytesPerSector,
                       qint32& lnFreeClusters, qint32& lnTotalClusters);
// The kind of a picture file by its first bytes: 1 bitmap ("BM"), 3 JPEG (FF D8 FF, whatever
// marker follows: JFIF, Exif or another), 0 for anything else and for a file that cannot be read.
qint16 GetImageType(const QString& szPath);

// Files that a user or another program named (an INI file, an import file) are found as on
// Windows, ignoring letter case: the existing path that matches the given one part by part,
// letter case ignored (the exact spelling wins when it exists); the path as given when none does.
QString findPathIgnoringCase(const QString& path);
// A file the program keeps beside itself, found ignoring letter case: in the data folder when
// there, else beside the program; the data folder's path as given when it is in neither.
QString findProgramFile(const QString& fileName);

// ---- File and folder dialogs --------------------------------------------------------------------
// Each answers the chosen path, or "" when the user cancels. A filter is pairs of a description and
// a pattern separated by NUL characters ("画像ﾌｧｲﾙ(*.BMP;*.JPG)", NUL, "*.BMP;*.JPG").

// An existing file to open. An empty title becomes "ファイルを開く" and a blank initial folder
// the program folder; both are written back into the caller's arguments.
QString ShowOpenFileDlg(const QString& szFilter, QString& szInitDir, QString& szTitle);
// A file name to save under, which may be new; the user confirms replacing an existing one. An
// empty title becomes "ファイルを保存する", a blank initial folder the program folder (both
// written back); szFileName is the name proposed.
QString ShowSaveFileDlg(const QString& szFilter, QString& szInitDir, QString& szTitle, const QString& szFileName);
// A folder, the initial one (when given) selected; an empty title becomes "ﾌｫﾙﾀﾞを選択してください".
QString BrowseFolder(const QString& szInitDir, const QString& szTitle);

}  // namespace pel
