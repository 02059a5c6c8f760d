// The one check a movie pair passes before relocation writes anything: every
// offset and the record it reaches lie inside their file, character indices
// and constant indices inside their tables, counts fit, strings end inside
// their file, every stream walks to its End inside the image, and no two
// records that relocation rewrites share a byte. Movies are outside input.
#pragma once

#include <cstddef>

struct FytMovieCheck {
    bool ok = true;
    char message[200] = {};  // names the movie and the fault when refused
};

FytMovieCheck FytCheckMovie(const void* image, std::size_t imageSize, const void* constFile, std::size_t constSize,
                            const char* movieName);
