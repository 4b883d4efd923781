#include "core/exchange/ExchangeLine.h"
#include "core/records/ClsTextFile.h"

#include <gtest/gtest.h>

#include <random>

using namespace pel;

namespace {

// The line split both ways: the same fields and, field by field, whether each is a null text (a
// reader storing them must see the same values). The fields are those of the line before, as a
// reader reuses them.
void expectSplitAlike(const QString& line, QChar separator, bool widthBlind) {
    static ExchangeFields fields;
    splitExchangeLine(line, separator, widthBlind, fields);
    const QStringList got = fields.toList();
    const QStringList expected = splitTextLine(line, separator, widthBlind);
    ASSERT_EQ(got, expected);
    for (qsizetype i = 0; i < got.size(); ++i)
        ASSERT_EQ(got.at(i).isNull(), expected.at(i).isNull()) << i;
}

// Lines made of the characters splitting cares about: quotes (doubled, unmatched, at the end),
// separators inside and outside quotes, the full-width marks, the stand-in texts' characters.
QString randomLine(std::mt19937& random) {
    static const QString pieces[] = {
        QStringLiteral("a"),  QStringLiteral("東京"), QStringLiteral("\""), QStringLiteral("\"\""),
        QStringLiteral(","),  QStringLiteral("|"),    QStringLiteral(" "),  QStringLiteral("”"),
        QStringLiteral("“"),  QStringLiteral("，"),   QStringLiteral("＂"), QStringLiteral("12"),
        QStringLiteral("()"), QStringLiteral("??"),   QStringLiteral("$$"), QStringLiteral("##"),
        QStringLiteral("!!"), QStringLiteral("@"),    QStringLiteral("@@@@@")};
    QString line;
    const int count = int(random() % 24);
    for (int k = 0; k < count; ++k) {
        // Mostly whole fields, as files hold them, between pieces that break them.
        switch (random() % 4) {
        case 0: line += QStringLiteral("\"%1\",").arg(pieces[random() % std::size(pieces)]); break;
        case 1: line += QStringLiteral("%1,").arg(int(random() % 1000)); break;
        default: line += pieces[random() % std::size(pieces)]; break;
        }
    }
    return line;
}

}  // namespace

TEST(ExchangeLine, SplitsAsTheTextFileSplitterDoes) {
    struct Case {
        const char* name;
        QString line;
        QChar separator;
        bool widthBlind;
    };
    const Case cases[] = {
        {"quoted and bare fields", QStringLiteral("\"a\",1,\"b,c\",,\"\""), QLatin1Char(','), false},
        {"a doubled quote", QStringLiteral("\"x\"\"y\",b"), QLatin1Char(','), false},
        {"a quote ending the line", QStringLiteral("a,\"b\"\""), QLatin1Char(','), false},
        {"an unclosed quote", QStringLiteral("\"ab,c"), QLatin1Char(','), false},
        {"a stray quote", QStringLiteral("a,b\"c,d"), QLatin1Char(','), false},
        {"quotes only", QStringLiteral("\"\""), QLatin1Char(','), false},
        {"an empty line", QString(), QLatin1Char(','), false},
        {"a lone separator", QStringLiteral(","), QLatin1Char(','), false},
        {"full-width marks", QStringLiteral("“引用”，x,＂幅＂"), QLatin1Char(','), false},
        {"full-width quotes ignored", QStringLiteral("\"＂幅＂\",＂"), QLatin1Char(','), true},
        {"another separator", QStringLiteral("\"x\",y|z|\"a|b\""), QLatin1Char('|'), false},
        {"a stand-in text in the line", QStringLiteral("\"a()@@@@@()b\",c"), QLatin1Char(','), false},
        {"a separator among the stand-ins' characters", QStringLiteral("a?b\"c?d\""), QLatin1Char('?'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSplitAlike(c.line, c.separator, c.widthBlind);
    }
}

TEST(ExchangeLine, SplitsGeneratedLinesAsTheTextFileSplitterDoes) {
    std::mt19937 random(211);
    for (int i = 0; i < 60000; ++i) {
        const QString line = randomLine(random);
        const QChar separator = random() % 4 == 0 ? QLatin1Char('|') : QLatin1Char(',');
        const bool widthBlind = random() % 2 == 0;
        SCOPED_TRACE(line.toStdString());
        expectSplitAlike(line, separator, widthBlind);
    }
}
