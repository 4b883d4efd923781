#pragma once

#include "gui/common/MduMainGui.h"

#include <QDialog>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

namespace pel::test {

// Opens the modal form of the name as its callers do (CreateFormByName, then callDisp with the
// folder and the arguments) while the runner acts as the user inside the modal run, then unloads
// it. Answers how often the window was shown and what Disp answered.
struct NamedModalRun {
    int shown = 0;
    QVariant answer;
};

template <class Form>
NamedModalRun runNamedModal(const QString& formName, const QString& szPath, const QVariantList& args,
                                  const std::function<void(Form&)>& user) {
    NamedModalRun run;
    QWidget* form = CreateFormByName(formName);
    auto* typed = qobject_cast<Form*>(form);
    EXPECT_NE(typed, nullptr) << formName.toStdString();
    if (!typed)
        return run;
    {
        ModalRunnerScope runner([&](QDialog&) {
            ++run.shown;
            user(*typed);
            return 0;
        });
        run.answer = callDisp(form, nullptr, szPath, args);
    }
    UnloadFormEx(form);
    return run;
}

}  // namespace pel::test
