// Build-region queries: the market the disc was made for and what it allows.
#pragma once

#include "frontend/localization/Languages.h"

namespace BuildRegion {
// "EU", "JP" or "NA".
const char* GetAbbreviation();
// Languages the build's market offers.
bool IsLanguageValid(eLanguages language);
// "_EU" on an EU build (region-specific car badges), else null.
const char* GetCarBadgingSuffix();
}  // namespace BuildRegion
