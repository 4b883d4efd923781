#pragma once

#include <QString>
#include <QStringList>

namespace pel::profile {

// INI files as the program has always kept them: text in CP932, "[section]" headers, "key=value"
// lines, bare lines (the code lists keep their entries as lines without "="), comment lines
// starting with ";". Every routine takes the full path of the file first.
//
// Lookups:
// - Section and key names match ignoring letter case; blanks (spaces, tabs) around names and
//   values do not count.
// - The first section of a name and, in it, the first line of a key win; later duplicates are
//   left alone.
// - Lines may end with CR LF, LF or a lone CR. Lines before the first section belong to none.
//
// Writes:
// - Keep every line they do not change (comments, bare lines, blank lines, order) and end every
//   line with CR LF.
// - Go to a temporary file beside the target that then replaces it, so a failed write leaves
//   the old file whole. A missing folder is not created. A file that would get the bytes it
//   holds already is left as it is.
// - Answer false when the file cannot be written (missing folder, read-only file, a file that
//   exists but cannot be read) or when a name or text would break the file's structure (a line
//   break anywhere, an empty name, "=" in a key, "]" in a section name, a section line starting
//   with "[").

// The key's value with the blanks around it removed and one pair of matching enclosing quotes
// ("..." or '...') taken off; the default when the file, the section or the key is missing.
QString readString(const QString& file, const QString& section, const QString& key,
                   const QString& defaultValue = QString());

// Replaces the key's value where it stands, or adds the key at the end of its section, or adds
// the section at the end of the file; creates the file when needed.
bool writeString(const QString& file, const QString& section, const QString& key, const QString& value);

// A folder path the user chose may hold letters CP932 has no form for ("ä", "𠮷"); written by
// writeString each becomes "?", and the path read back names a folder that does not exist. These
// two keep such a text whole without changing what other readers of the file find:
// - writeWholeString writes the key as writeString does (CP932, "?" for each letter the code page
//   lacks, as the file's other readers have always read it) and, only where the text is not kept
//   whole so, writes it beside the key, under the key's name followed by "Utf8", as percent-encoded
//   UTF-8: plain ASCII, so the file stays CP932 throughout. Where CP932 keeps the text whole the
//   key beside is removed, and the file is what writeString makes of it.
//       [RootPath]
//       Path=/home/j?rgen/Dat
//       PathUtf8=/home/j%C3%BCrgen/Dat
// - readWholeString answers the text from beside the key while the key still reads as what CP932
//   makes of it, and otherwise the key as readString does: a key another program has since set to
//   another text wins over what was kept beside it.
QString readWholeString(const QString& file, const QString& section, const QString& key,
                        const QString& defaultValue = QString());
bool writeWholeString(const QString& file, const QString& section, const QString& key, const QString& value);

// Removes every line of the key from the section. True when the key is absent afterwards
// (a missing file or section counts, and is left as it is).
bool deleteKey(const QString& file, const QString& section, const QString& key);

// Removes every section of the name with all its lines. True when none is left afterwards.
bool deleteSection(const QString& file, const QString& section);

// The section's lines in file order, comments and blank lines skipped: "key=value" lines as
// "key=value" with both parts trimmed (quotes kept), bare lines trimmed. Empty when the file or
// the section is missing.
QStringList readSection(const QString& file, const QString& section);
// readSection for each of the sections, in their order, the file read once.
QList<QStringList> readSections(const QString& file, const QStringList& sections);

// Replaces everything in the section (comments included) by the lines, in order; adds the
// section at the end of the file when it is missing. Empty lines are skipped.
bool writeSection(const QString& file, const QString& section, const QStringList& lines);

// The names of the sections in file order, each name once (its first spelling); empty when the
// file is missing or has no section.
QStringList sectionNames(const QString& file);

}  // namespace pel::profile
