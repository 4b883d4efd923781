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

// The box for unexpected errors (title "原因不明ｴﾗｰ"); shows nothing for error number 0.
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
// Every line of the section joined by NUL characters; "" when empty or missing.
QString ReadIniSection(const QString& szSection, const QString& szFile);
// Replaces the section by the data, whose lines are separated by CR LF (or NUL). Non-zero on success.
qint32 WriteIniSection(const QString& szSection, const QString& szFile, const QString& szData);
// The section names into a 0-based list; answers the highest index, -1 when there is none.
qint32 ReadIniSectionNames(QStringList& vNames, const QString& szFile);
QString GetAppSetting(const QString& szSection, const QString& szKey, const QString& szDefault = QString());
void SaveAppSetting(const QString& szSection, const QString& szKey, const QString& szValue);

// ---- Rounding -----------------------------------------------------------------------------------

// ---- Date texts ---------------------------------------------------------------------------------

// ---- Files and folders --------------------------------------------------------------------------

// ---- File and folder dialogs --------------------------------------------------------------------

}  // namespace pel
