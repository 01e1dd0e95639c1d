// The children's descriptions and the two notes forms (special misc, misc info).
#pragma once

#include "forms/form_engine.h"

namespace kw {

const FormScreen& specialMiscForm();
const FormScreen& miscInfoForm();
const FormScreen& descriptionsForm();

void drawDescriptions(Forms& forms, int child);
void drawSpecialMisc(Forms& forms);
void drawMiscInfo(Forms& forms);
// The descriptions form's own loop: the command loop of every form plus paging with PgDn.
void runDescriptionsForm(Forms& forms);

} // namespace kw
