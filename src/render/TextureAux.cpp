// Principal-component weights and texture-page range tables.
#include "render/TextureAux.h"

#include <cstring>

#include "core/DataError.h"
#include "core/hash/bStringHash.h"
#include "host/os/OSReport.h"
#include "render/TexturePack.h"

// Attaches two kinds of chunk data without copying them: weights records go on the PaletteData
// slot of the texture they name, and page ranges go into a small set of shared tables. The loaders
// and unloaders return 1 for their own chunk ID and 0 for any other. The table arrays are
// parallel, and g_numGlobTpages is both the number filled and the next free index.
TexturePageRange* g_TextureRanges[MAX_TEXTURE_PAGE_TABLES];
int g_NumTextureRanges[MAX_TEXTURE_PAGE_TABLES];
unsigned int g_TPhashes[MAX_TEXTURE_PAGE_TABLES];
int g_numGlobTpages = 0;
int DuplicateTextureWarningEnabled = 1;

int LoaderPcaWeights(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_VELD_PCA_WEIGHTS) return 0;
    const int bytes = chunk->GetAlignedSize(16);
    if (bytes < static_cast<int>(sizeof(ePcaWeights)))
        bDataErrorInChunk(nullptr, chunk->GetID(), "texture weights record cut short");
    ePcaWeights* weights = reinterpret_cast<ePcaWeights*>(chunk->GetAlignedData(16));
    // Nine is the length of the record's PcaChannelInfo array.
    if (weights->OffsetToFrames > bytes || weights->NumChannels > 9)
        bDataErrorInChunk(nullptr, chunk->GetID(), "texture weights frames or channels out of range");
    // The offset counts from the start of the record, so 168 would place the frames directly after
    // it.
    weights->Frames = reinterpret_cast<char*>(weights) + weights->OffsetToFrames;
    // The stored name may fill all 32 bytes with no terminator, hence the copy with one byte more.
    char name[sizeof(weights->Name) + 1];
    std::memcpy(name, weights->Name, sizeof(weights->Name));
    name[sizeof(weights->Name)] = '\0';
    // A name that matches no texture is no error: the record stays unattached and the chunk still
    // counts as handled.
    if (TextureInfo* texture = GetTextureInfo(bStringHash(name), 0, 0)) texture->PaletteData = weights;
    return 1;
}

int UnloaderPcaWeights(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_VELD_PCA_WEIGHTS) return 0;
    // A texture that outlives its weights must not keep pointing at them.
    if (chunk->GetAlignedSize(16) >= static_cast<int>(sizeof(ePcaWeights))) {
        ePcaWeights* weights = reinterpret_cast<ePcaWeights*>(chunk->GetAlignedData(16));
        char name[sizeof(weights->Name) + 1];
        std::memcpy(name, weights->Name, sizeof(weights->Name));
        name[sizeof(weights->Name)] = '\0';
        TextureInfo* texture = GetTextureInfo(bStringHash(name), 0, 1);
        // The pointer is cleared only if it is still this record; a palette set since then stays.
        if (texture != nullptr && texture->PaletteData == weights) texture->PaletteData = nullptr;
    }
    return 1;
}

void SetTexturePageRanges(int count, TexturePageRange* table)
{
    // Only four tables are kept; a fifth would write past them.
    if (g_numGlobTpages >= MAX_TEXTURE_PAGE_TABLES) {
        OSReport("Texture page ranges refused: %d tables are loaded already\n", g_numGlobTpages);
        return;
    }
    g_NumTextureRanges[g_numGlobTpages] = count;
    g_TextureRanges[g_numGlobTpages] = table;
    g_TPhashes[g_numGlobTpages] = 0;
    ++g_numGlobTpages;
}

int TexturePageLoader(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_VELD_TEXTURE_PAGE_RANGES) return 0;
    const int bytes = chunk->GetAlignedSize(16);
    // A trailing partial record is dropped: 100 bytes give 3 ranges of 32.
    const int count = bytes > 0 ? bytes / static_cast<int>(sizeof(TexturePageRange)) : 0;
    // The records are in this platform's order already.
    SetTexturePageRanges(count, reinterpret_cast<TexturePageRange*>(chunk->GetAlignedData(16)));
    return 1;
}

int TexturePageUnloader(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_VELD_TEXTURE_PAGE_RANGES) return 0;
    for (int i = 0; i < MAX_TEXTURE_PAGE_TABLES; ++i) {
        g_NumTextureRanges[i] = 0;
        g_TextureRanges[i] = nullptr;
    }
    g_numGlobTpages = 0;
    return 1;
}

void SetDuplicateTextureWarning(int enabled) { DuplicateTextureWarningEnabled = enabled; }
