// The save library's message table ("memcard/LOCALE_<LANGUAGE>.loc"): a
// locale resource whose every offset, count and string is checked against
// the file before any of it is read.
#pragma once

// True when every language chunk, string offset and index entry lies inside
// the `size` bytes and every string ends with a zero unit before the end.
bool IsPlenkmcMessageTableSound(const void* data, int size);
