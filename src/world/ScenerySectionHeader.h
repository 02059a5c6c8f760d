// The loaded scenery sections by number.
// Interim: scenery sections are not loaded yet, so no section is found and
// override records wait for their section.
#pragma once

struct ScenerySectionHeader;

ScenerySectionHeader* GetScenerySectionHeader(int section_number);
