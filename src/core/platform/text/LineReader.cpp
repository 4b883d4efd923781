#include "core/platform/text/LineReader.h"

#include "core/platform/text/Cp932.h"

namespace pel {

namespace {

constexpr qint64 kChunk = 64 * 1024;

}  // namespace

bool LineReader::open(const QString& path) {
    close();
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadOnly);
}

void LineReader::close() {
    m_file.close();
    m_buffer.clear();
    m_pos = 0;
    m_linesRead = 0;
    m_failed = false;
}

bool LineReader::fill() {
    if (!m_file.isOpen() || m_failed || m_file.atEnd())
        return false;
    const QByteArray more = m_file.read(kChunk);
    if (more.isEmpty()) {
        m_failed = m_file.error() != QFileDevice::NoError;
        return false;
    }
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    m_buffer.append(more);
    return true;
}

bool LineReader::atEnd() {
    while (m_pos >= m_buffer.size()) {
        if (!fill())
            return true;
    }
    return false;
}

bool LineReader::readLine(QString& line) {
    if (atEnd())
        return false;
    // CP932 never uses the byte CR inside a character, so the bytes can be split before decoding.
    qsizetype scanned = 0;  // bytes after m_pos known to hold no line end
    bool more = !m_file.atEnd();
    for (;;) {
        const qsizetype cr = m_buffer.indexOf('\r', m_pos + scanned);
        // A CR at the end of what is buffered may be followed by a LF still in the file.
        if (cr >= 0 && (cr + 1 < m_buffer.size() || !more)) {
            line = cp932::decode(m_buffer.mid(m_pos, cr - m_pos));
            m_pos = cr + 1;
            if (m_pos < m_buffer.size() && m_buffer.at(m_pos) == '\n')
                ++m_pos;
            break;
        }
        if (cr < 0 && !more) {
            line = cp932::decode(m_buffer.mid(m_pos));
            m_pos = m_buffer.size();
            break;
        }
        scanned = (cr >= 0 ? cr : m_buffer.size()) - m_pos;
        if (!fill()) {
            if (m_failed)
                return false;
            more = false;
        }
    }
    ++m_linesRead;
    return true;
}

qint64 LineReader::countLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 lines = 0;
    bool open = false;  // bytes of a line not ended yet
    bool afterCr = false;
    for (QByteArray chunk = file.read(kChunk); !chunk.isEmpty(); chunk = file.read(kChunk)) {
        for (const char c : chunk) {
            if (c == '\r') {
                ++lines;
                open = false;
            } else if (!(c == '\n' && afterCr)) {
                open = true;
            }
            afterCr = c == '\r';
        }
    }
    return lines + (open ? 1 : 0);
}

}  // namespace pel
