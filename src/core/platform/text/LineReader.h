#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace pel {

// Reads a text file in Windows' Japanese code page line by line, as the program's readers of
// list and exchange files do: a line ends at CR LF or at a lone CR and is read without its end; a
// lone LF belongs to the line, and what follows the last line end is one more line. The file is
// read through a buffer, never whole.
class LineReader {
public:
    LineReader() = default;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Opens the file for reading, closing the one open before; False when it cannot be opened,
    // and then no file is open.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    // The path the open file was opened under.
    QString fileName() const { return m_file.fileName(); }

    // True when no file is open or no further line can be read.
    bool atEnd();
    // The next line; False when none is left or the file cannot be read (failed() then says so).
    bool readLine(QString& line);
    bool failed() const { return m_failed; }
    // Lines read since the file was opened.
    qint64 linesRead() const { return m_linesRead; }

    // The lines of a file as readLine ends them; 0 when it cannot be read.
    static qint64 countLines(const QString& path);

private:
    // Reads more of the file behind what is left; False when nothing more came.
    bool fill();

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_linesRead = 0;
    bool m_failed = false;
};

}  // namespace pel
