// The start-up warning screen's pictures: our own simple artwork, drawn into
// one-image texture palette files and carried by the program packed as "JDLZ"
// containers (header little-endian, as files hold them). tools/mkstrapart
// packs them into StrapArtPacked.cpp, so start-up only unpacks.
#pragma once

// The language slots of the embedded pictures.
enum eStrapArtLanguage {
    STRAP_ART_ENGLISH = 0,         // North America
    STRAP_ART_ENGLISH_EUROPE = 1,
    STRAP_ART_FRENCH = 2,
    STRAP_ART_GERMAN = 3,
    STRAP_ART_ITALIAN = 4,
    STRAP_ART_SPANISH = 5,
    STRAP_ART_DUTCH = 6,
    STRAP_ART_JAPANESE = 7,
    STRAP_ART_LANGUAGE_COUNT = 8,
};

constexpr unsigned STRAP_ART_WIDTH = 640;
constexpr unsigned STRAP_ART_HEIGHT = 480;
// A 4-bit intensity image of 640 by 480 after a 64-byte header.
constexpr unsigned STRAP_ART_FILE_SIZE = 153664;

// The container of page 0 (A) or 1 (B) of a language, 16-byte aligned; the
// container is writable (its header is swapped in place while read).
unsigned char* StrapArtContainer(int page, int language);
// The uncompressed texture palette file of a page (the artwork generator's
// output before packing), into a buffer of STRAP_ART_FILE_SIZE bytes.
void StrapArtDraw(int page, int language, unsigned char* file);
// The 4-bit intensity the artwork has at (x, y).
unsigned StrapArtPixel(int page, int language, unsigned x, unsigned y);

// The packed containers (StrapArtPacked.cpp) and where each starts: page 0's
// languages, then page 1's.
extern unsigned char gStrapArtPacked[];
extern const unsigned gStrapArtPackedAt[2 * STRAP_ART_LANGUAGE_COUNT];
