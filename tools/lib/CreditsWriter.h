// The credits file on the demo disc from its text source: one line of the
// source a line of the file, each ended by a carriage return and a line feed
// as the game reads them, and the empty last line the reader leaves out.
// Lines over 59 characters are refused.
#pragma once

#include <string>

namespace CreditsWriter {

// The file's bytes for the source text; false with the reason for a line too long.
bool CreditsFileText(const std::string& source, std::string& out, std::string& error);
// Writes srcDir/credits/na_english.txt as discDir/Credits/na_english.txt.
bool BuildCreditsFiles(const std::string& srcDir, const std::string& discDir);

}  // namespace CreditsWriter
