// The demo disc's data, made by the writers from the text sources: the
// attribute vaults, the start-up bundles with the tracks, the race's global
// bundles, the debug text's package, and the movies with their subtitles.
// mkdisc, the tests and the benchmarks build discs with it.
#pragma once

#include <string>

// Writes the data made from srcDir into discDir; false when a source is
// refused or a file cannot be written.
bool BuildDemoDiscData(const std::string& srcDir, const std::string& discDir);
