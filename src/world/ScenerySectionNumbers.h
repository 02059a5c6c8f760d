// Scenery section numbers: letter x 100 + sub-number ('A' is letter 1), with
// the drivable sections, their LOD sections and the split-screen versions
// that streaming, visible sections and scenery all index by.
#pragma once

// Sub-numbers from 1 below this are drivable, from it below twice it are LOD
// sections; the visible-section info record replaces it when a region loads.
extern int ScenerySectionLODOffset;

// The letter of a section number (1 for 'A') and its sub-number.
inline int GetScenerySectionLetter(int section_number) { return section_number / 100; }
inline int GetScenerySectionSubNumber(int section_number) { return section_number % 100; }

// Letters 'A' to 'T' with a sub-number from 1 below the LOD offset.
bool IsScenerySectionDrivable(int section_number);
// A sub-number from the LOD offset below twice the offset, any letter.
bool IsLODScenerySectionNumber(int section_number);
inline int GetLODScenerySectionNumber(int drivable_section_number) { return drivable_section_number + ScenerySectionLODOffset; }

// "--" for 0 and below, "A7" for 107, "MP-A7" for the split-screen 3307.
char* GetScenerySectionName(char* buffer, int section_number);
// The same in one of four rotating static buffers.
const char* GetScenerySectionName(int section_number);

// The split-screen number of a section ('Y' to 'W', 'X' to 'U', 'A'-'T' to
// 'a'-'t'); the platform name selects the platform's rules.
int Get2PlayerSectionNumber(int section_number, const char* platform);
int Get2PlayerSectionNumber(int section_number);
// The one-player number of a split-screen number; other numbers map to themselves.
int Get1PlayerSectionNumber(int section_number, const char* platform);
int Get1PlayerSectionNumber(int section_number);
// The one-player number, less the LOD offset for an LOD section.
int GetBoundarySectionNumber(int section_number, const char* platform);

// This build's platform name.
constexpr const char* kScenerySectionPlatform = "RIZORIRERA";
