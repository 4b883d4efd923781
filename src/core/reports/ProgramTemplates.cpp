/*
 * Gathers the program's form templates by passing one set through the add function of each form
 * module in turn and returning it. A form whose add function is not called here gets no entry, so
 * TemplateSet::writeAll writes no file for it.
 */
#include "core/reports/ProgramTemplates.h"

#include "core/reports/forms/CoverForms.h"
#include "core/reports/forms/FormChosei.h"
#include "core/reports/forms/Form5Cards.h"
#include "core/reports/form6/Form6Templates.h"
#include "core/reports/forms/Form9Kakusa.h"
#include "core/reports/forms/FormKitPages.h"
#include "core/reports/forms/FormUchiwake.h"
#include "core/reports/forms/HijunForms.h"

namespace pel {

TemplateSet programTemplates() {
    TemplateSet set;
    // Each form's builder is added here as the form is made.
    addForm6Templates(set);
    addForm6ChiikiTemplates(set);
    addForm9KakusaTemplates(set);
    form5::addTemplates(set);
    form72::addTemplates(set);
    form81::addTemplates(set);
    cover::addHyoshiTemplate(set);
    cover::addChoshoTemplate(set);
    addHijunTemplates(set);
    addUchiwakeTemplates(set);
    addChoseiTemplates(set);
    return set;
}

}  // namespace pel
