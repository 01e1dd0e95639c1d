// The text of the KidsWarden user's guide.
#pragma once

extern const char* const kGuideText;
