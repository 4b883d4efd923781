#pragma once

#include "core/platform/text/LineReader.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFile;

namespace pel {

class TableRecord;

// Reads comma-separated text files into records: one line, or one list of items, fills the
// columns of one record, each field converted to its column's type (TextToColValueSub). Every
// record owns one reader for its text members, which pass the record itself as obTFmt.
//
// Files are in the system's ANSI code page (CP932). A line ends at CR LF or at a lone CR and is
// read without its end; a lone LF belongs to the line. One file is open at a time: opening
// another closes the first, also when the new one cannot be opened.
class ClsTextFile {
public:
    // Answers of the reading members.
    static constexpr qint16 kRead = 0;
    static constexpr qint16 kError = -1;
    static constexpr qint16 kEndOfFile = -2;  // also when no file is open

    ClsTextFile();
    // Closes the file if one is open.
    ~ClsTextFile();
    ClsTextFile(const ClsTextFile&) = delete;
    ClsTextFile& operator=(const ClsTextFile&) = delete;

    // Opens the file for reading; False on any error, and then no file is open.
    bool ReadOpenText(const QString& szPath);
    // Opens the file for writing, emptied first when bOpenOutPut is True and appended to
    // otherwise, created when missing; False on any error, and then no file is open.
    bool WriteOpenText(const QString& szPath, bool bOpenOutPut);
    // Closes the open file, if any; never fails.
    void CloseText();
    // True when no file is open or everything has been read.
    bool EOFText();

    // Reads obTFmt.ItemCount() items as list input into columns 1, 2 …: an item ends at a comma
    // or a line end; an item in double quotes may hold commas and loses its quotes; blanks around
    // an unquoted item are dropped; the list goes on over line ends. Answers -1 when the file
    // ends before the last item (the columns read so far keep their new values).
    qint16 FileRead(TableRecord& obTFmt);
    // Reads the next line. With bSkipFlg True the line is consumed and obTFmt left alone.
    // Otherwise the line is split at its commas, a comma or double quote inside a quoted field
    // belonging to the field, the quotes dropped; obTFmt is cleared and field k written to column
    // k (fields beyond the record's columns are dropped; an empty line gives no field).
    // Full-width commas and quotation marks (，“”) are text, never separators.
    qint16 FileReadEx(TableRecord& obTFmt, bool bSkipFlg);
    // The next line unchanged; "" when no file is open, at the end, or on an error.
    QString FileReadGetLine();
    // Writes nothing and answers True.
    bool FileWrite(TableRecord& obTFmt);

private:
    // The next line (the rest of one that FileRead stopped in first); false at the end.
    bool takeLine(QString& line);
    QString nextListItem();

    LineReader m_reader;
    std::unique_ptr<QFile> m_writer;
    // What is left of a line after the comma that ended FileRead's last item.
    std::optional<QString> m_restOfLine;
};

// The line split into fields as FileReadEx splits it (no field for an empty line), at commas or
// at another separator ("|" in some exchange files). A field in double quotes may hold the
// separator, and a quote inside it that is neither before a separator nor the line's last
// character is text; the other quotes go. ” “ and ， never separate nor quote.
// widthBlind: quotes are removed ignoring character width, so a full-width "＂" goes too (it
// never opens or closes quotes), as readers that compare in the Japanese locale do.
QStringList splitTextLine(const QString& line, QChar separator = QLatin1Char(','), bool widthBlind = false);

}  // namespace pel
