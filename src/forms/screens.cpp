// The screens of runScreen, as one table.
#include "forms/screens.h"

#include <array>
#include <stdexcept>
#include <string>

#include "forms/address_form.h"
#include "forms/alarm_form.h"
#include "forms/contact_forms.h"
#include "forms/notes_forms.h"
#include "forms/password_modem_form.h"
#include "forms/sitter_info_form.h"

namespace kw {
namespace {

// Screen code 0: every record file opened again and the sitter's key table built.
void prepare(Forms& forms, const ScreenEntry&, const SitterScreenRow& sitter) {
  // Closing before opening makes every record be read again from the disk, and leaves no
  // descriptor of the earlier opening behind.
  closeRecordFiles(forms.records);
  openRecordFiles(forms.records);
  if (sitter.prepare) sitter.prepare(forms);
}

void commandLoop(Forms& forms, const ScreenEntry& entry, const SitterScreenRow&) {
  // The engine's common loop, driven by the form description of the row.
  formCommandLoop(forms, entry.form());
}
void whereabouts(Forms& forms, const ScreenEntry&, const SitterScreenRow&) {
  showWhereabouts(forms, false);
}
void alarms(Forms& forms, const ScreenEntry&, const SitterScreenRow&) { runAlarmTimesForm(forms); }
void descriptions(Forms& forms, const ScreenEntry&, const SitterScreenRow&) {
  runDescriptionsForm(forms);
}
void passwordModem(Forms& forms, const ScreenEntry&, const SitterScreenRow&) {
  runPasswordModemForm(forms);
}
void sitter(Forms& forms, const ScreenEntry&, const SitterScreenRow& screen) {
  // The password check comes first: on a refusal nothing runs. A null `run` also does nothing.
  if (passwordRequiredCheck(forms) && screen.run) screen.run(forms);
}
// The drawing column takes only Forms&, so these adapters fix page 1 for the paged forms.
void drawFirstChild(Forms& forms) { drawDescriptions(forms, 1); }
void drawFirstSitterPage(Forms& forms) { drawSitterPage(forms, 1); }
void sitterInfo(Forms& forms, const ScreenEntry&, const SitterScreenRow&) {
  runSitterInfoForm(forms);
}

RecordFile& work(Records& r) { return r.work; }
RecordFile& babyInfo(Records& r) { return r.babyInfo; }
RecordFile& secondary(Records& r) { return r.secondary; }
RecordFile& emergency(Records& r) { return r.emergency; }
RecordFile& alarmTimes(Records& r) { return r.alarms; }
RecordFile& misc(Records& r) { return r.misc; }
RecordFile& miscInfo(Records& r) { return r.miscInfo; }
// The paged forms name their first record here; their own loops switch to the other records.
RecordFile& firstChild(Records& r) { return r.descriptions[0]; }
RecordFile& modem(Records& r) { return r.modem; }
RecordFile& firstSitters(Records& r) { return r.sitters[0]; }

// Columns: code, drawing routine, record, form description, run. The password-modem and sitters
// rows have no form description, because their own loops do without one. Codes 0 and 11 only run.
constexpr ScreenEntry kScreens[] = {
    {ScreenCode::kPrepare, nullptr, nullptr, nullptr, prepare},
    {ScreenCode::kWorkSchool, drawWorkSchool, work, workSchoolForm, commandLoop},
    {ScreenCode::kWhereabouts, drawWhereabouts, babyInfo, whereaboutsForm, whereabouts},
    {ScreenCode::kSecondary, drawSecondaryNumbers, secondary, secondaryForm, commandLoop},
    {ScreenCode::kEmergency, drawEmergencyNumbers, emergency, emergencyForm, commandLoop},
    {ScreenCode::kAlarms, drawAlarmTimesForm, alarmTimes, alarmsForm, alarms},
    {ScreenCode::kSpecialMisc, drawSpecialMisc, misc, specialMiscForm, commandLoop},
    {ScreenCode::kPasswordModem, drawPasswordModemForm, modem, nullptr, passwordModem},
    {ScreenCode::kSitters, drawFirstSitterPage, firstSitters, nullptr, sitterInfo},
    {ScreenCode::kMiscInfo, drawMiscInfo, miscInfo, miscInfoForm, commandLoop},
    {ScreenCode::kDescriptions, drawFirstChild, firstChild, descriptionsForm, descriptions},
    {ScreenCode::kSitter, nullptr, nullptr, nullptr, sitter},
};

// Each row stands at the place of its code.
constexpr bool inOrder() {
  // Row i must carry code i, because screenEntry indexes the table by the numeric code.
  for (std::size_t i = 0; i < std::size(kScreens); ++i)
    if (static_cast<std::size_t>(kScreens[i].code) != i) return false;
  return true;
}
static_assert(inOrder());

} // namespace

const ScreenEntry& screenEntry(ScreenCode code) {
  const auto i = static_cast<std::size_t>(code);
  // Codes outside 0 to 11 throw, for example 12.
  if (i >= std::size(kScreens)) throw std::logic_error("no screen " + std::to_string(i));
  return kScreens[i];
}

} // namespace kw
