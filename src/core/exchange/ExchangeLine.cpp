#include "core/exchange/ExchangeLine.h"

#include "core/records/ClsTextFile.h"

namespace pel {

namespace {

constexpr QChar kWideQuoteChar(0xFF02);  // ＂

// splitTextLine hides a quote or separator inside quotes, and the characters ” “ ， , behind
// stand-in texts made of these characters and "@", and puts them back once the line is split.
// A line holding "@" may hold a stand-in text itself; a separator among these characters would
// split the stand-ins.
bool standInsCanMatter(const QString& line, QChar separator) {
    return QStringView(u"()?$#!@").contains(separator) || line.contains(QLatin1Char('@'));
}

}  // namespace

QString ExchangeFields::text(qsizetype i) const {
    static const QChar none;
    const QStringView field = at(i);
    // An empty field is an empty text, as splitting a QString gives it, not a null one.
    return QString(field.isEmpty() ? &none : field.data(), field.size());
}

QStringList ExchangeFields::toList() const {
    QStringList list;
    list.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        list.append(text(i));
    return list;
}

void splitExchangeLine(const QString& line, QChar separator, bool widthBlind, ExchangeFields& out) {
    out.m_places.clear();
    out.m_fields.clear();
    out.m_pieced.resize(0);
    const QChar* p = line.constData();
    if (standInsCanMatter(line, separator)) {
        for (const QString& f : splitTextLine(line, separator, widthBlind)) {
            out.m_places.push_back({out.m_pieced.size(), f.size(), true});
            out.m_pieced += f;
        }
    } else {
        const qsizetype n = line.size();
        bool inQuotes = false;
        qsizetype i = 0;
        while (true) {
            // The field's text: one run of the line, or runs pieced together where a quote or a
            // full-width quote is dropped from inside it.
            ExchangeFields::Place place{i, 0, false};
            bool found = false;
            auto take = [&](qsizetype from, qsizetype to) {
                if (from == to)
                    return;
                if (!found) {
                    place = {from, to - from, false};
                    found = true;
                    return;
                }
                if (!place.pieced) {
                    const qsizetype at = out.m_pieced.size();
                    out.m_pieced.append(p + place.from, place.length);
                    place = {at, place.length, true};
                }
                out.m_pieced.append(p + from, to - from);
                place.length += to - from;
            };
            qsizetype run = i;
            for (; i < n; ++i) {
                const QChar c = p[i];
                if (c == QLatin1Char('"')) {
                    // A quote inside quotes is text unless a separator follows it or it ends the
                    // line; any other quote opens or closes the quotes and goes.
                    if (inQuotes && i != n - 1 && p[i + 1] != separator)
                        continue;
                    take(run, i);
                    run = i + 1;
                    inQuotes = !inQuotes;
                } else if (c == separator) {
                    if (!inQuotes)
                        break;
                } else if (widthBlind && c == kWideQuoteChar) {
                    take(run, i);
                    run = i + 1;
                }
            }
            take(run, i);
            out.m_places.push_back(place);
            if (i >= n)
                break;
            ++i;  // past the separator
        }
        // A line left empty once its quotes are gone has no field.
        if (out.m_places.size() == 1 && out.m_places.front().length == 0)
            out.m_places.clear();
    }
    const QChar* pieced = out.m_pieced.constData();
    for (const ExchangeFields::Place& place : out.m_places)
        out.m_fields.emplace_back((place.pieced ? pieced : p) + place.from, place.length);
}

}  // namespace pel
