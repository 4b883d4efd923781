#pragma once

#include "core/common/AppContext.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/ProgramTemplates.h"
#include "core/reports/form6/Form6Report.h"
#include "gui/shell/ProgramForms.h"

#include <QString>

#include <memory>

namespace pel::test {

// The program's own report layer in a test's program: its templates written into the program
// folder, its forms registered by name, its report object made for every print job, and the
// pages handed to `output`. Answers False with the reason when the templates cannot be written:
//
//     QString message;
//     ASSERT_TRUE(installProgramReports(app.context(), output, message)) << message.toStdString();
inline bool installProgramReports(AppContext& context, std::shared_ptr<ReportOutput> output, QString& message) {
    if (!programTemplates().writeAll(context.programFolder(), message))
        return false;
    RegisterProgramForms();
    context.setReportFactory([] { return std::make_unique<ClsRpt_CoRpt>(form6PagesFactory()); });
    context.setReportOutput(std::move(output));
    return true;
}

}  // namespace pel::test
