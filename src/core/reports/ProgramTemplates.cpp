#include "core/reports/ProgramTemplates.h"

namespace pel {

TemplateSet programTemplates() {
    TemplateSet set;
    // Each form's builder is added here as the form is made.
    return set;
}

}  // namespace pel
