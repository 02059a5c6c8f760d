// Tests of texture pack chunks as the writer lays them out and the loaders
// read them back: image data placement, partial packs, and refused data.
#include <gtest/gtest.h>

#include "TexturePackTestSupport.h"
#include "core/hash/bStringHash.h"
#include "render/TexturePack.h"
#include "support/ThrowingAsserts.h"

namespace {

class TexturePackChunks : public ::testing::Test {
protected:
    TextureLookupScope mScope;
};

TEST_F(TexturePackChunks, RecordsStepByTheirNameSize)
{
    // Records have no fixed size. DEFAULTALPHA has seven letters more than WHITE, which padding to
    // 4 bytes turns into a difference of 8.
    EXPECT_EQ(TextureRecordBytes(MakeTextureRecord(SmallTexture("WHITE"), 0, -1)).size(), 96u);
    EXPECT_EQ(TextureRecordBytes(MakeTextureRecord(SmallTexture("DEFAULTALPHA"), 0, -1)).size(), 104u);
    // With records of 96 and 104 bytes a loader that stepped by one fixed size would misread names
    // and formats, which the checks below would show.
    LoadedChunkStream stream(PackStream("GLOBAL", {SmallTexture("WHITE"), PalettedTexture("DEFAULTALPHA")}));
    TextureInfo* white = GetTextureInfo(bStringHash("WHITE"), 0, 0);
    TextureInfo* alpha = GetTextureInfo(kDefaultTextureNameHash, 0, 0);
    ASSERT_NE(white, nullptr);
    ASSERT_NE(alpha, nullptr);
    EXPECT_STREQ(white->DebugName, "WHITE");
    EXPECT_STREQ(alpha->DebugName, "DEFAULTALPHA");
    EXPECT_EQ(alpha->PlatInfo->Format, static_cast<u32>(GX_TF_C8));
    EXPECT_EQ(static_cast<const u8*>(alpha->PaletteData)[0], 0x22);
    EXPECT_EQ(static_cast<const u8*>(white->ImageData)[0], 0x11);
}

TEST_F(TexturePackChunks, ImageDataBeforeOrInsideThePackServeAlike)
{
    // Image data sent ahead waits on a global list until its pack claims it. The list being empty
    // after the load shows that it was claimed. Each pass unloads its stream before the next one
    // begins.
    for (TextureDataPlace place : {TextureDataPlace::Inside, TextureDataPlace::Before}) {
        LoadedChunkStream stream(PackStream("PACK", {SmallTexture("ROAD", 4, 4, 0x5A), PalettedTexture("SIGN")}, place));
        TextureInfo* road = GetTextureInfo(bStringHash("ROAD"), 0, 0);
        TextureInfo* sign = GetTextureInfo(bStringHash("SIGN"), 0, 0);
        ASSERT_NE(road, nullptr);
        ASSERT_NE(sign, nullptr);
        // 4 x 4 RGBA8 texels take 64 bytes, so index 63 is the image's last byte.
        EXPECT_EQ(static_cast<const u8*>(road->ImageData)[63], 0x5A);
        EXPECT_TRUE(sign->IsLoaded());
        EXPECT_TRUE(TextureVRAMDataHeaderList.IsEmpty());
        EXPECT_GT(road->pTexturePack->TextureDataSize, 0);
    }
}

TEST_F(TexturePackChunks, DataIsUsedFromItsFirst128ByteBoundary)
{
    // An image-data chunk whose payload starts 8 bytes past a boundary.
    TexturePackWriter writer("PACK");
    writer.Add(SmallTexture("ROAD", 4, 4, 0x77));
    std::vector<unsigned char> vram;
    // Appends a word in little-endian order, lowest byte first.
    auto put = [&](unsigned int v) { for (int i = 0; i < 4; ++i) vram.push_back(static_cast<u8>(v >> (8 * i))); };
    // The payload starts 8 bytes past a 128-byte boundary, so 120 filler bytes lead up to the next
    // one, where the 256 bytes of real data begin.
    const int payload = 120 + 256;
    put(BCHUNK_VELD_TEXTURE_VRAM_DATA_CHUNKS);
    // The container's size: a header child of 8 + 24 bytes, an empty padding chunk of 8, then the
    // data child's 8-byte header and its payload.
    put(8 + 24 + 8 + 8 + payload);
    put(BCHUNK_VELD_TEXTURE_VRAM_DATA_HEADER);
    put(24);
    // Six words make up the 24 bytes. The fourth is the pack's file name hash, by which the pack
    // finds this data.
    for (unsigned int v : {0u, 0u, 1u, writer.FilenameHash(), 0u, 0u}) put(v);
    put(0);
    put(0);
    put(BCHUNK_VELD_TEXTURE_VRAM_DATA);
    put(payload);
    // The filler differs from the image's 0x77, so the two parts can be told apart in memory.
    vram.resize(vram.size() + 120, 0xEE);
    vram.resize(vram.size() + 256, 0x77);
    // The payload lies at 56 bytes into the stream: start the stream 80 bytes
    // past a boundary so that it is 8 past the next one.
    ChunkWriter pack;
    // Written without image data of its own, so the pack can only use the chunk built by hand
    // above.
    writer.Write(pack, TextureDataPlace::None);
    std::vector<unsigned char> bytes = vram;
    bytes.insert(bytes.end(), pack.GetBuffer().begin(), pack.GetBuffer().end());
    // 80 + 56 = 136, which is 8 past the boundary at 128.
    AlignedBytes memory(bytes, 80);
    ASSERT_EQ(reinterpret_cast<uintptr_t>(memory.Data() + 56) % 128, 8u);
    // The data chunk is loaded before the pack that takes it.
    ASSERT_EQ(LoaderTexturePack(memory.Chunk()), 1);
    ASSERT_EQ(LoaderTexturePack(memory.Chunk(vram.size())), 1);
    TextureInfo* road = GetTextureInfo(bStringHash("ROAD"), 0, 0);
    ASSERT_NE(road, nullptr);
    // 80 + 56 + 120 = 256, a multiple of 128. The usable size shrinks by the same 120 bytes, from
    // 376 to 256.
    EXPECT_EQ(road->ImageData, memory.Data() + 56 + 120);
    EXPECT_EQ(road->pTexturePack->TextureDataSize, payload - 120);
    // Unloaded in reverse order: the pack goes before the data it uses.
    UnloaderTexturePack(memory.Chunk(vram.size()));
    UnloaderTexturePack(memory.Chunk());
}

TEST_F(TexturePackChunks, WithoutImageDataTexturesAreKnownButNotLoaded)
{
    LoadedChunkStream stream(PackStream("PACK", {SmallTexture("ROAD")}, TextureDataPlace::None));
    TexturePack* pack = TexturePackList.GetTail();
    // GetTexture returns a record whether or not it has image data, while GetLoadedTexture wants
    // the data as well.
    ASSERT_NE(pack->GetTexture(bStringHash("ROAD")), nullptr);
    EXPECT_EQ(pack->GetLoadedTexture(bStringHash("ROAD")), nullptr);
    EXPECT_EQ(pack->TextureDataSize, 0);
}

TEST_F(TexturePackChunks, AnIndexWithoutRecordsAttachesNothing)
{
    TexturePackWriter writer("PACK");
    writer.Add(SmallTexture("ROAD"));
    writer.Add(SmallTexture("SIGN"));
    ChunkWriter out;
    out.BeginChunk(BCHUNK_VELD_TEXTURE_PACK_LIST_CHUNKS);
    // The header chunks are written without texture records. The pack still counts two textures,
    // but there is nothing to look up and the load table must not count the names.
    writer.WriteHeaderChunks(out, nullptr, false);
    out.EndChunk();
    LoadedChunkStream stream(out.GetBuffer());
    TexturePack* pack = TexturePackList.GetTail();
    EXPECT_EQ(pack->NumTextures, 2);
    EXPECT_EQ(pack->GetTexture(bStringHash("ROAD")), nullptr);
    EXPECT_EQ(TextureLoadedTable.IsLoaded(bStringHash("ROAD")), 0);
}

TEST_F(TexturePackChunks, ImageDataNoPackTookLeavesWithItsChunk)
{
    TexturePackWriter writer("ORPHAN");
    writer.Add(SmallTexture("ROAD"));
    ChunkWriter out;
    // Only image data is written, so no pack claims it. It stays on the waiting list until its own
    // chunk is unloaded, which has to take it off again.
    writer.WriteImageData(out);
    {
        LoadedChunkStream stream(out.GetBuffer());
        EXPECT_NE(FindVRAMData(writer.FilenameHash()), nullptr);
    }
    EXPECT_EQ(FindVRAMData(writer.FilenameHash()), nullptr);
    EXPECT_TRUE(TextureVRAMDataHeaderList.IsEmpty());
}

TEST_F(TexturePackChunks, AnimationPackChunksAreNotLoadedHere)
{
    bChunk chunk = {BCHUNK_VELD_TEXTURE_ANIM_PACK, 0};
    // A result of 0 means the chunk was not taken. The unloader still answers 1 for it.
    EXPECT_EQ(LoaderTexturePack(&chunk), 0);
    EXPECT_EQ(UnloaderTexturePack(&chunk), 1);
}

// Where the header container's child `id` starts (header container at 8,
// its first child at 16).
size_t ChildAt(const std::vector<unsigned char>& b, unsigned int id)
{
    size_t at = 16;
    while (true) {
        // Read by memcpy because the bytes are a plain buffer with no chunk objects in it. `id`
        // must be among the children, as the walk ends only at a match.
        unsigned int childId, size;
        std::memcpy(&childId, &b[at], 4);
        std::memcpy(&size, &b[at + 4], 4);
        if (childId == id) return at;
        at += 8 + size;
    }
}

// A pack's header chunks with one child changed by `edit` before loading.
std::string LoadEdited(void (*edit)(std::vector<unsigned char>& bytes, size_t at))
{
    // Two textures, because some cases need a second record: one removes a platform record,
    // another shifts where record 1 starts.
    std::vector<unsigned char> bytes = PackStream("PACK", {SmallTexture("ROAD"), SmallTexture("SIGN")});
    // Header container at 8, pack information child at 16, its payload at 24.
    edit(bytes, 24);
    AlignedBytes memory(bytes);
    const std::string failure = FailureOf([&] { LoaderTexturePack(memory.Chunk()); });
    // Its own failure text is dropped, since unloading a half-loaded pack may fail too. Without
    // this step a pack left by one case would still be attached in the next.
    FailureOf([&] { UnloaderTexturePack(memory.Chunk()); });  // tidies what a refused load left
    return failure;
}

TEST_F(TexturePackChunks, DamagedPacksAreRefused)
{
    struct Case {
        const char* what;
        void (*edit)(std::vector<unsigned char>&, size_t);
        const char* message;
    };
    auto word = [](std::vector<unsigned char>& b, size_t at, unsigned int v) { std::memcpy(&b[at], &v, 4); };
    // The edits in the table become plain function pointers, so their lambdas cannot capture
    // `word`. A static copy can be named without capture.
    static auto sWord = word;
    const Case cases[] = {
        {"index before the pack information",
         [](std::vector<unsigned char>& b, size_t) { sWord(b, 16, BCHUNK_VELD_TEXTURE_PACK_INDEX); },
         "[TexturePack] Chunks are out of order!"},
        {"a platform record too few",
         [](std::vector<unsigned char>& b, size_t) {
             // The platform child is the header container's last: shrink it
             // by one record and turn the rest into a padding chunk.
             const size_t at = ChildAt(b, BCHUNK_VELD_TEXTURE_PACK_PLAT_INFO);
             unsigned int size;
             std::memcpy(&size, &b[at + 4], 4);
             // A platform record is 104 bytes. The space it gives up becomes a chunk of id 0 with
             // an 8-byte header and 96 bytes of payload, so the container's size still adds up and
             // only the record count is wrong.
             sWord(b, at + 4, size - 104);
             sWord(b, at + 8 + size - 104, 0);
             sWord(b, at + 8 + size - 100, 96);
         },
         "[TexturePack] Header is invalid!  REBUILD THIS TRACK!"},
        {"a wrong version", [](std::vector<unsigned char>& b, size_t at) { sWord(b, at, 7); }, "version 7"},
        {"a child longer than its container",
         [](std::vector<unsigned char>& b, size_t) { sWord(b, 20, 0x10000); }, "reaches past"},
        {"an image longer than the data",
         [](std::vector<unsigned char>& b, size_t) {
             // The first record's ImagePlacement.
             const size_t at = ChildAt(b, BCHUNK_VELD_TEXTURE_PACK_TEXTURES);
             // 8 skips the chunk header and 28 is the field's offset in the record. The new value
             // lies far beyond the pack's two 64-byte images.
             sWord(b, at + 8 + 28, 0x100000);
         },
         "lies outside"},
        {"a name size that breaks the records' padding",
         [](std::vector<unsigned char>& b, size_t) {
             // The first record's name size one byte longer: the second
             // record would start off its 4-byte boundary.
             const size_t at = ChildAt(b, BCHUNK_VELD_TEXTURE_PACK_TEXTURES);
             // The name size, a single byte at offset 88 of the record, sets how far it is to the
             // next record. One more byte puts record 1 off its boundary.
             b[at + 8 + 88] += 1;
         },
         "texture record 1 is not on a 4-byte boundary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string failure = LoadEdited(c.edit);
        // Looks for part of the message only, and prints the whole text when it is not there. An
        // edit that the loader accepted would show up here as well.
        EXPECT_NE(failure.find(c.message), std::string::npos) << failure;
    }
    // Checked once after all cases: neither a refused pack nor its image data may stay on the
    // global lists, where later tests would find them.
    EXPECT_TRUE(TexturePackList.IsEmpty());
    EXPECT_TRUE(TextureVRAMDataHeaderList.IsEmpty());
}

}  // namespace
