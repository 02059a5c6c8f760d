// Key of a file name in memory-file images: upper-cased, "/" read as "\",
// hashed with bStringHash.
#pragma once

// Longest name the key covers; the characters after it do not count.
constexpr int bFileMaxHashedNameLength = 167;

unsigned int bFileGetFilenameHash(const char* filename);
