#include "core/reports/ProgramTemplates.h"

#include "core/reports/Form6Templates.h"
#include "core/reports/FormUchiwake.h"

namespace pel {

TemplateSet programTemplates() {
    TemplateSet set;
    // Each form's builder is added here as the form is made.
    addForm6Templates(set);
    addForm6ChiikiTemplates(set);
    addUchiwakeTemplates(set);
    return set;
}

}  // namespace pel
