// The contact forms: work and school numbers, where the parents will be tonight, secondary
// numbers and emergency numbers.
#pragma once

#include <string>
#include <string_view>

#include "forms/form_engine.h"

namespace kw {

const FormScreen& workSchoolForm();
const FormScreen& whereaboutsForm();
const FormScreen& secondaryForm();
const FormScreen& emergencyForm();

void drawWorkSchool(Forms& forms);
void drawWhereabouts(Forms& forms);
// The values of the where-you-will-be form; unless `displayOnly`, then its help box, prompt
// and command loop.
void showWhereabouts(Forms& forms, bool displayOnly);
void drawSecondaryNumbers(Forms& forms);
void drawEmergencyNumbers(Forms& forms);

// The hour of a 24-hour time in 12-hour numbering, followed by characters 3 to 5 of
// `field` (none when `field` is empty).
std::string formatHour12(std::string_view time, std::string_view field);

} // namespace kw
