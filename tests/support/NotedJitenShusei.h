#pragma once

#include "core/records/MduPelvaro.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace pel::test {

// Installs, while it lives, a time-adjustment calculator that notes how ReCalcJitenShusei drove it
// ("DBPath <folder>", "LoadData", "SaveData 1"), so that a test sees the rates recomputed.
class NotedJitenShusei {
public:
    NotedJitenShusei() {
        setJitenShuseiCalculatorFactory([this] { return std::make_unique<Calculator>(m_calls); });
    }
    ~NotedJitenShusei() { setJitenShuseiCalculatorFactory(nullptr); }
    NotedJitenShusei(const NotedJitenShusei&) = delete;
    NotedJitenShusei& operator=(const NotedJitenShusei&) = delete;

    const QStringList& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    // The calls of one recomputation of the folder.
    static QStringList oneRun(const QString& szPath) {
        return {QStringLiteral("DBPath ") + szPath, QStringLiteral("LoadData"), QStringLiteral("SaveData 1")};
    }

private:
    struct Calculator : JitenShuseiCalculator {
        explicit Calculator(QStringList& calls) : calls(calls) {}
        void setDBPath(const QString& szPath) override { calls << QStringLiteral("DBPath ") + szPath; }
        void LoadData() override { calls << QStringLiteral("LoadData"); }
        void SaveData(bool bUpdate) override { calls << QStringLiteral("SaveData %1").arg(bUpdate); }
        QStringList& calls;
    };
    QStringList m_calls;
};

}  // namespace pel::test
