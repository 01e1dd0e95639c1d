// The alarm times form.
#pragma once

#include "forms/form_engine.h"

namespace kw {

const FormScreen& alarmsForm();
void drawAlarmTimesForm(Forms& forms);
void drawHourChart(Ui& ui);
// Shows the stored times and runs the form until Esc, a click, or Esc on an empty field.
void runAlarmTimesForm(Forms& forms);

} // namespace kw
