// The demo disc's data, made by the writers from the text sources: the
// attribute vaults, the start-up bundles with the tracks, the race's global
// bundles, the debug text's package, and the movies with their subtitles.
// mkdisc, the tests and the benchmarks build discs with it.
#pragma once

#include <string>

// Writes the data made from srcDir into discDir; false when a source is
// refused or a file cannot be written.
bool BuildDemoDiscData(const std::string& srcDir, const std::string& discDir);

// Makes discDir a disc of the European build: the start-up finds the file
// "buildID.EU" on it, and the console's French, German, Italian, Spanish and
// Dutch then choose the game's language (a disc without it shows English or
// Japanese). False when the file cannot be written.
bool MarkEuropeanDisc(const std::string& discDir);
