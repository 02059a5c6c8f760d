// Language strings for tests: labels added here are written as a language
// string chunk ("Online" table) by the language writer and loaded through the
// game's chunk loader, so look-ups run the game's own search.
#pragma once

// Adds (or replaces) a label's text; ASCII texts only (their own packed form).
void AddLanguageString(unsigned int hash, const char* text);
// Unloads every label added here.
void ClearLanguageStrings();
// The test programs' language also gives the default label (shown for a
// missing one) an empty text, unless a test adds its own: code that looks up
// labels no test gave sees "" rather than "FIXME". Off while a test checks
// the fallbacks themselves. The programs' main turns it on.
void SetTestDefaultString(bool on);
