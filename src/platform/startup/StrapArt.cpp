// Our own artwork of the start-up warning screen; the program carries it packed.
#include "platform/startup/StrapArt.h"

#include <cstring>
#include "host/gx/GXTexFormat.h"
#include "host/gx/TPL.h"

static_assert(TPL_ONE_IMAGE_DATA_OFFSET + STRAP_ART_WIDTH * STRAP_ART_HEIGHT / 2 == STRAP_ART_FILE_SIZE,
              "the picture fills the file");

unsigned StrapArtPixel(int page, int language, unsigned x, unsigned y) {
    // A frame, a dark field, a remote with its strap in the middle, and a row
    // of marks under it: one mark per language slot, page B's marks filled.
    if (x < 16 || y < 16 || x >= STRAP_ART_WIDTH - 16 || y >= STRAP_ART_HEIGHT - 16) return 15;
    if (x >= 296 && x < 344 && y >= 120 && y < 320) return 12;               // the remote
    if (x >= 316 && x < 324 && y >= 320 && y < 380) return 9;                // the strap
    unsigned row = 400, markW = 24, gap = 16;
    unsigned count = static_cast<unsigned>(language) + 1;
    unsigned left = (STRAP_ART_WIDTH - (count * markW + (count - 1) * gap)) / 2;
    if (y >= row && y < row + 24 && x >= left) {
        unsigned i = (x - left) / (markW + gap), in = (x - left) % (markW + gap);
        if (i < count && in < markW) return page ? 14 : (in < 3 || in >= markW - 3 || y < row + 3 || y >= row + 21 ? 14 : 2);
    }
    return page ? 3 : 2;
}

void StrapArtDraw(int page, int language, unsigned char* file) {
    std::memset(file, 0, STRAP_ART_FILE_SIZE);
    TPLPalette* palette = reinterpret_cast<TPLPalette*>(file);
    palette->versionNumber = TPL_VERSION;
    palette->numDescriptors = 1;
    palette->descriptorArray = sizeof(TPLPalette);
    TPLDescriptor* d = reinterpret_cast<TPLDescriptor*>(file + sizeof(TPLPalette));
    d->textureHeader = sizeof(TPLPalette) + sizeof(TPLDescriptor);
    d->clutHeader = 0;
    TPLHeader* h = reinterpret_cast<TPLHeader*>(file + d->textureHeader);
    h->width = STRAP_ART_WIDTH;
    h->height = STRAP_ART_HEIGHT;
    h->format = GX_TF_I4;
    h->data = TPL_ONE_IMAGE_DATA_OFFSET;
    h->minFilter = h->magFilter = GX_LINEAR;
    unsigned char* out = file + TPL_ONE_IMAGE_DATA_OFFSET;
    for (unsigned y = 0; y < STRAP_ART_HEIGHT; ++y)
        for (unsigned x = 0; x < STRAP_ART_WIDTH; ++x)
            GXHostWriteTexel(out, STRAP_ART_WIDTH, GX_TF_I4, x, y, StrapArtPixel(page, language, x, y));
}

unsigned char* StrapArtContainer(int page, int language) {
    if (page < 0 || page > 1 || language < 0 || language >= STRAP_ART_LANGUAGE_COUNT) return nullptr;
    return gStrapArtPacked + gStrapArtPackedAt[page * STRAP_ART_LANGUAGE_COUNT + language];
}
