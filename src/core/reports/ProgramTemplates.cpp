#include "core/reports/ProgramTemplates.h"

#include "core/reports/CoverForms.h"
#include "core/reports/Form5Cards.h"
#include "core/reports/Form6Templates.h"
#include "core/reports/Form9Kakusa.h"
#include "core/reports/FormKitPages.h"
#include "core/reports/FormUchiwake.h"
#include "core/reports/HijunForms.h"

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
    return set;
}

}  // namespace pel
