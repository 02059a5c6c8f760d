// Whole files of the development PC, kept in the host output folder
// (HIOHostSetOutputDir): the replay log and the testers' result files. A
// name may start with a drive ("C:\", "c:"), which is dropped; what remains
// must be one plain file name: no folder separators, no "..", nothing that
// could leave the output folder.
#pragma once

#include <cstdio>

// The name without its drive, or null when it is not a plain file name.
// `out` receives at most `capacity` bytes including the terminator.
const char* HIOHostOutputFileName(const char* name, char* out, int capacity);

// Size in bytes, or -1 when the file is missing or the name is refused.
int HIOHostOutputFileSize(const char* name);
// Reads `bytes` bytes at `position`; false unless all of them were read.
bool HIOHostReadOutputFile(const char* name, int position, void* data, int bytes);
// Appends (creating the file); false when it cannot be written.
bool HIOHostAppendOutputFile(const char* name, const void* data, int bytes);
// Replaces the file with these bytes; false when it cannot be written.
bool HIOHostWriteOutputFile(const char* name, const void* data, int bytes);

// A stream on a new (or emptied) file of the folder, for writers that seek
// back; null when the name is refused or the file cannot be made.
std::FILE* HIOHostOpenOutputStream(const char* name);
