#include "core/reports/ProgramTemplates.h"

#include "core/reports/CoverForms.h"
#include "core/reports/Form6Templates.h"

namespace pel {

TemplateSet programTemplates() {
    TemplateSet set;
    // Each form's builder is added here as the form is made.
    addForm6Templates(set);
    addForm6ChiikiTemplates(set);
    cover::addHyoshiTemplate(set);
    cover::addChoshoTemplate(set);
    return set;
}

}  // namespace pel
