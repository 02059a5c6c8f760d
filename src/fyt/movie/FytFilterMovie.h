// The movie the runtime carries in its program data: the script classes of
// the filter package, one exported sprite each, defined by init actions.
#pragma once

#include <cstdint>

constexpr const char* kFytFilterMovieName = "Fyt-Flash-Native-Filters";
// The user data that marks the built-in movie: the host is never asked to free it.
constexpr uintptr_t kFytBuiltInMovieUserData = 0x12345679u;

// Writable and 4-aligned: the runtime relocates them in place.
extern unsigned char g_arrFiltersFytFile[];
extern unsigned char g_arrFiltersConstFile[];
extern const unsigned long g_nFiltersFytFileSize;
extern const unsigned long g_nFiltersConstFileSize;
