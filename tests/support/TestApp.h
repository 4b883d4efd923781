#pragma once

#include "support/ScriptedPrompter.h"
#include "core/common/AppContext.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace pel::test {

// A program of its own for one test: a temporary program folder (with a card folder beside it),
// an installed AppContext and a scripted prompter. Never touches the user's home.
class TestApp {
public:
    TestApp();
    ~TestApp();

    QString programFolder() const { return m_context->programFolder(); }
    // A path inside the temporary folder tree.
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    AppContext& context() { return *m_context; }
    ScriptedPrompter& prompter() { return m_prompter; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<AppContext> m_context;
    ScriptedPrompter m_prompter;
    Prompter* m_previousPrompter;
};

// A test fixture holding a TestApp; at the end it fails the test when queued answers were left.
class AppTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(app.prompter().unusedAnswers(), 0) << "queued answers were never asked for"; }
    TestApp app;
};

}  // namespace pel::test
