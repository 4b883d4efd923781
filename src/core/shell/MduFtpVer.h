#pragma once

#include <QString>
#include <QUrl>

#include "core/platform/http/HttpGet.h"

namespace pel {

// The newest-version information: a small INI file, "Pelvaro_09Ver.Ini", published by the maker at
// "https://" + host + "/VerCheck/Pelvaro_09VerCheck/Pelvaro_09Ver.Ini" and stored after each
// successful download in the program's data folder under the same name. One section per product
// (the installation's product code); its keys:
//   "1", "2"                       the newest version text for the check at start-up / on demand;
//   "Msg", "Msg2"                  the message shown when a newer version was found ("\n", the two
//                                  characters, stands for a line break);
//   "DownloadUrl", "DownloadUrl2"  the address the download button opens.
// The host, the maker's home page and the product code are settings of QjSystem.ini, section
// "VerCheck" (see GetVerCheckHost and its neighbours in MduPelvaro).

inline const QString kVersionFileName = QStringLiteral("Pelvaro_09Ver.Ini");
inline const QString kVersionFolderName = QStringLiteral("Pelvaro_09VerCheck");

// The version text of a file version: major (the high word of the most significant double word,
// no leading zeros), "." and the minor (its low word) formatted "00", "." and the whole least
// significant double word formatted "00": 2024.12.0.25 (ms 0x07E8000C, ls 0x00000019) gives
// "2024.12.25". Version texts are compared as texts, so they compare rightly while their fields
// keep their widths.
QString FileVersionText(quint32 lnFileVersionMS, quint32 lnFileVersionLS);

// The version text of an executable, "" when it has none. Only the program's own executable
// carries one (the build version, its revision as the least significant number: 2026.1.0 gives
// "2026.01.00"); it is recognised by its file name, the executable's name with or without ".exe",
// letter case ignored.
QString ExeFileVersion(const QString& szExePath);

// The address of the version file on the host, always https; empty for an empty host.
QUrl VersionFileUrl(const QString& szHost);

// Fetches the version file from the host of the settings and, on a 2xx answer whose body is within
// the cap, replaces the stored file with exactly those bytes, whole or not at all. False for an empty
// host, any failure of the request (no connection, time-out, a status outside 200 to 299, a body
// over 1,000,000 bytes) and a file that cannot be written; the stored file then stays as it was.
bool DownloadVersionFile();
bool DownloadVersionFile(const QUrl& url, const http::HttpOptions& options = http::HttpOptions());

// A value of the stored version file (cut to 254 bytes as every INI value); "" when the file, the
// section or the key is missing.
QString ReadVersionKey(const QString& szSection, const QString& szKey);

// Downloads the version file and answers True when the executable is older than the newest version
// text of the product's section (key "2" when bManual, else "1"): both texts, spaces trimmed, must
// be non-empty, and the current one must sort before the newest by character codes. False
// otherwise and on any error. Clears the download-failure flag first and sets it when the download
// fails.
bool CheckVersionFile(const QString& szProductCode, const QString& szExePath, bool bManual);

// True when the last CheckVersionFile could not download the version file.
bool VersionDownloadFailed();

// A message of the version file as it is shown: every "\n" (backslash, n) becomes a line break.
QString VersionMessageText(const QString& szMessage);

}  // namespace pel
