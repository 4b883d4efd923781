#pragma once

#include "core/platform/archive/Archive.h"
#include "core/platform/workbook/Workbook.h"

#include <QString>
#include <optional>

namespace pel::xlsx {

// Our workbooks on disk: the Office Open XML spreadsheet format (".xlsx"), limited to what
// Workbook holds. Both routines answer whether they succeeded and never throw; on failure
// `message` says why.
//
//     QString why;
//     if (!xlsx::save(book, path, why)) ...
//     if (auto book = xlsx::load(path, why)) ...

// The extension of every workbook the program writes, with its dot.
inline const QString kExtension = QStringLiteral(".xlsx");

// Writes the workbook. The file is written beside its place and put there only once complete,
// replacing an older one: a failure leaves the older file as it was.
bool save(const Workbook& book, const QString& path, QString& message);

// What load unpacks at most. A workbook's parts are small (a template or a report of many pages
// holds a few megabytes), while a crafted file of a few kilobytes could unpack to gigabytes.
inline constexpr archive::Limits kLoadLimits{qint64(256) << 20, qint64(1) << 30};

// Reads a workbook as this program, LibreOffice or Excel writes it. What the model does not hold
// (formulas — their last values stay —, charts, comments, conditional formats …) is dropped. A
// cell stored as a text stays a text, whatever it holds. A file that would unpack beyond the
// limits is refused.
std::optional<Workbook> load(const QString& path, QString& message, const archive::Limits& limits = kLoadLimits);

}  // namespace pel::xlsx
