// The sitter's help pages (F1), the must-scroll reminder and the first-aid menu (T).
#pragma once

#include <cstdint>

#include "ui/ui.h"

namespace kw {

// Time-outs of the first-aid screens, in passes of the sitter's loop.
constexpr std::int64_t kFirstAidMenuTimeout = 120000;
constexpr std::int64_t kFirstAidPageTimeout = 350000;
constexpr std::int64_t kNoticeTimeout = 100000;
// How long the reminder stays without a key.
constexpr double kReminderSeconds = 17;

// The two help pages in the form frame; each waits for a key, which it takes.
void showSitterHelp(Ui& ui);
// "DEAR SITTER!" in large letters with its tones; 17 s, or until a key, which stays unread.
void showMustScrollReminder(Ui& ui);
// The first-aid menu: pages 1 to 4, the notice before the first page of a visit; 5, Esc,
// any other key or the time-out leaves.
void runFirstAidMenu(Ui& ui);

} // namespace kw
