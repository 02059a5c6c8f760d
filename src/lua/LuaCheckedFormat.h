// Formatting of localised texts with script values. A language entry is
// data, so it is never trusted as a format: only the conversions the call
// supplies values for, of the kind it supplies, and "%%" are filled in; a
// text with any other conversion is given unformatted.
#pragma once

namespace LuaCheckedFormat {

// Whether `format` holds only "%%" and at most `count` conversions of
// `kind`: 's' takes plain "%s"; 'd' takes "%d" with an optional '0' or '-'
// flag and a width of one or two digits ("%02d").
bool Accepts(const char* format, int count, char kind = 's');
// Formats `format` with the `count` strings of `args` into `dest`
// (`capacity` bytes, longer results cut), or copies it unformatted when it is
// not accepted. Returns `dest`.
char* FormatStrings(char* dest, int capacity, const char* format, const char* const* args, int count);
// The same with up to two integers for "%d" conversions.
char* FormatInts(char* dest, int capacity, const char* format, const int* args, int count);

}  // namespace LuaCheckedFormat
