// Movie pairs for the tests, written by our writer into 4-aligned, writable
// memory, and relocated the way the loader does it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieCheck.h"
#include "fyt/movie/FytMovieFormat.h"
#include "lib/FytMovieWriter.h"

// Turns a source movie into an image and a constant file that a test can relocate in place.
// FytWriteTestMovie writes the two byte runs, From copies them into word vectors, Check examines
// them, and Relocate rewrites the image's stored offsets into pointers. Image and Const point into
// the vectors' storage, so a relocated pair must stay alive, with neither vector resized or
// copied, until the main character's Unresolve has run.
struct FytMoviePair {
    std::vector<uint32_t> imageWords, constWords;
    std::size_t imageSize = 0, constSize = 0;

    static FytMoviePair From(const FytMovieImages& images)
    {
        FytMoviePair p;
        p.imageSize = images.image.size();
        p.constSize = images.constFile.size();
        // Sizes round up to whole words: 13 bytes take 4 words, and the 3 spare bytes stay zero.
        // The exact byte sizes are kept apart, so the spare bytes take no part in Check or in byte
        // comparisons.
        p.imageWords.assign((p.imageSize + 3) / 4, 0);
        p.constWords.assign((p.constSize + 3) / 4, 0);
        std::memcpy(p.imageWords.data(), images.image.data(), p.imageSize);
        std::memcpy(p.constWords.data(), images.constFile.data(), p.constSize);
        return p;
    }
    unsigned char* Image() { return reinterpret_cast<unsigned char*>(imageWords.data()); }
    FytConstFile* Const() { return reinterpret_cast<FytConstFile*>(constWords.data()); }
    std::vector<uint8_t> ImageBytes() { return {Image(), Image() + imageSize}; }
    std::vector<uint8_t> ConstBytes()
    {
        auto* c = reinterpret_cast<unsigned char*>(constWords.data());
        return {c, c + constSize};
    }
    FytMovieCheck Check(const char* name = "test") { return FytCheckMovie(Image(), imageSize, Const(), constSize, name); }
    // The loader's steps: the main character from the constant file, then relocation.
    FytCharacterAnimation* Relocate(void* userData, FytSharedPtr<FytFile> file = FytSharedPtr<FytFile>())
    {
        // Until relocation pMainCharacter holds an offset into the image, not an address.
        auto* main = FytResolve(Const()->pMainCharacter, Image());
        main->Resolve(Image(), Const(), userData, file);
        return main;
    }
};

inline FytMoviePair FytWriteTestMovie(const FytSourceMovie& movie)
{
    FytMovieImages images;
    std::string error;
    // ASSERT_TRUE cannot be used in a function that returns a value, so after a failed write the
    // caller still gets a pair.
    EXPECT_TRUE(FytWriteMovie(movie, &images, &error)) << error;
    return FytMoviePair::From(images);
}

// A timeline of one frame holding these controls.
inline std::vector<FytSourceFrame> FytOneFrame(std::vector<FytSourceControl> controls)
{
    return {FytSourceFrame{std::move(controls)}};
}

inline FytSourceControl FytDoAction(const std::string& code)
{
    FytSourceControl c;
    c.type = FytControlType_DoAction;
    c.code = code;
    return c;
}
