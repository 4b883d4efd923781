#pragma once

#include "core/reports/MduPrint.h"
#include "core/reports/ProgramTemplates.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

namespace pel::test {

// A test that prints through the form kit: the program's form templates are written into the
// test's program folder, and the kit's job is empty before the test and after it.
class FormKitTest : public AppTest {
protected:
    void SetUp() override {
        crfJobState() = CrfJobState{};
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
    }
    void TearDown() override {
        crfJobState() = CrfJobState{};
        AppTest::TearDown();
    }
};

}  // namespace pel::test
