#pragma once

#include "core/reports/TemplateBuilder.h"

namespace pel {

// The templates that ship with the program, one entry per form: what make_templates writes.
TemplateSet programTemplates();

}  // namespace pel
