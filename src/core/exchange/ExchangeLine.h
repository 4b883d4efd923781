#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace pel {

// The fields of one line of an exchange file: each a view of the line itself where its text runs
// unbroken there, else of a text kept beside it. Valid while the line and this object are.
class ExchangeFields {
public:
    qsizetype size() const { return qsizetype(m_fields.size()); }
    QStringView at(qsizetype i) const { return m_fields[size_t(i)]; }
    // A field as its own text (never a null text).
    QString text(qsizetype i) const;
    QStringList toList() const;

private:
    friend void splitExchangeLine(const QString& line, QChar separator, bool widthBlind, ExchangeFields& out);

    // Where each field lies: in the line, or in m_pieced (made views once the line is split,
    // when m_pieced no longer grows).
    struct Place {
        qsizetype from;
        qsizetype length;
        bool pieced;
    };
    std::vector<Place> m_places;
    std::vector<QStringView> m_fields;
    QString m_pieced;
};

// A line of an exchange file split into its fields exactly as splitTextLine splits it, in one
// pass without its stand-in texts where none of them could matter (no "@" in the line, a
// separator other than the stand-ins' characters); any other line goes through splitTextLine.
void splitExchangeLine(const QString& line, QChar separator, bool widthBlind, ExchangeFields& out);

}  // namespace pel
