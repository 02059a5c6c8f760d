// The packaged-screen engine's name hashes and case-insensitive text helpers.
#pragma once

// h = 0xFFFFFFFF, then h = h * 33 + byte (0..255) for each byte; null gives the start value.
// Message ids use it.
unsigned int FEHash(const char* text);
// The same over the upper-cased text (only a to z change): object, script,
// package and label names use it.
unsigned int FEHashUpper(const char* name);
// 'a'..'z' become 'A'..'Z'; every other byte is unchanged.
char FEUpperCase(char c);
// Compares upper-cased characters until they differ or `a` ends; the
// difference of the two (signed) characters.
int FEStricmp(const char* a, const char* b);
