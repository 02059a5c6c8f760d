// mkfiltermovie: writes the built-in filter movie as the program's source
// (src/fyt/movie/FytFilterMovieData.cpp); run it after changing the movie's
// source in tools/lib/FytFilterMovie.cpp (a test says when the two disagree):
//   build/run32 build/mkfiltermovie src/fyt/movie/FytFilterMovieData.cpp
#include <cstdio>
#include <string>

#include "lib/FytFilterMovie.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkfiltermovie OUTPUT.cpp\n");
        return 2;
    }
    FytMovieImages images;
    std::string error;
    if (!FytWriteMovie(FytFilterMovieSource(), &images, &error)) {
        std::fprintf(stderr, "mkfiltermovie: %s\n", error.c_str());
        return 1;
    }
    const std::string text = FytFilterMovieDataSource(images);
    FILE* out = std::fopen(argv[1], "w");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
