#include "core/platform/text/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pel::cp932 {

QByteArray encode(const QString& text) {
    QStringEncoder encoder("CP932", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString decode(const QByteArray& bytes) {
    QStringDecoder decoder("CP932", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

int byteLength(const QString& text) { return int(encode(text).size()); }

}  // namespace pel::cp932
