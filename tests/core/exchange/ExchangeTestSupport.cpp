#include "ExchangeTestSupport.h"

#include <QDir>

namespace pel::test {

QString goldenFile(const QString& name) {
    return QDir(QStringLiteral(PEL_TESTS_SOURCE_DIR "/core/exchange/golden")).filePath(name);
}

QStringList differingMembers(const ColDef& x, const ColDef& y) {
    const std::pair<const char*, bool> members[] = {
        {"FieldName", x.FieldName == y.FieldName},
        {"ColName", x.ColName == y.ColName},
        {"FieldType", x.FieldType == y.FieldType},
        {"Length", x.Length == y.Length && x.Length2 == y.Length2},
        {"SignMode", x.SignMode == y.SignMode},
        {"HeaderCaption", x.HeaderCaption == y.HeaderCaption},
        {"LongName", x.LongName == y.LongName},
        {"Range", x.MaxValue == y.MaxValue && x.MinValue == y.MinValue && x.SmallNum == y.SmallNum},
        {"NaviNo", x.NaviNo == y.NaviNo},
        {"ZeroPadCode", x.ZeroPadCode == y.ZeroPadCode},
    };
    QStringList differing;
    for (const auto& [member, same] : members) {
        if (!same)
            differing << QString::fromLatin1(member);
    }
    return differing;
}

TestLayout& TestLayout::text(qint32 length, const QString& longName) {
    return add("String", length, 2, 0, false, longName);
}

TestLayout& TestLayout::code(qint32 length, const QString& longName) {
    return add("String", length, 2, 0, true, longName);
}

TestLayout& TestLayout::number(const char* type, qint32 signMode, qint32 decimals, const QString& longName) {
    return add(type, 0, signMode, decimals, false, longName);
}

TestLayout& TestLayout::texts(qint32 n) {
    for (qint32 i = 0; i < n; ++i)
        text(20);
    return *this;
}

TestLayout& TestLayout::add(const char* type, qint32 length, qint32 signMode, qint32 decimals, bool pad,
                            const QString& longName) {
    const qint32 k = qint32(m_rows.size()) + 1;
    const QString fieldName = QStringLiteral("COLDATA%1").arg(k, k < 100 ? 2 : 3, 10, QLatin1Char('0'));
    const QString name = QStringLiteral("列%1").arg(k);
    const char* shortName = keep(name);
    m_rows.push_back({keep(fieldName), shortName, type, length, length, signMode, shortName,
                      keep(longName.isEmpty() ? QLatin1Char('[') + name + QLatin1Char(']') : longName), "", "",
                      decimals, 0, pad});
    return *this;
}

const char* TestLayout::keep(const QString& text) {
    m_texts.push_back(text.toUtf8());
    return m_texts.back().constData();
}

ScopedBuilder::ScopedBuilder(const QString& name, LayoutTable rows) : m_name(name), m_previous(layoutBuilder(name)) {
    registerLayoutBuilder(name, rows);
}

ScopedBuilder::~ScopedBuilder() {
    if (m_previous)
        registerLayoutBuilder(m_name, *m_previous);
    else
        unregisterLayoutBuilder(m_name);
}

}  // namespace pel::test
