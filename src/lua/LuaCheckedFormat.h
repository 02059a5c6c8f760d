// Formatting of localised texts with script strings. A language entry is
// data, so it is never trusted as a format: only "%s" (as many as the call
// supplies strings) and "%%" are filled in; a text with any other conversion
// is given unformatted.
#pragma once

namespace LuaCheckedFormat {

// Whether `format` holds only "%%" and at most `count` "%s" conversions.
bool Accepts(const char* format, int count);
// Formats `format` with the `count` strings of `args` into `dest`
// (`capacity` bytes, longer results cut), or copies it unformatted when it is
// not accepted. Returns `dest`.
char* FormatStrings(char* dest, int capacity, const char* format, const char* const* args, int count);

}  // namespace LuaCheckedFormat
