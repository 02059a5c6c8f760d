// The customised car's stored pictures: paint and logo saved into and loaded
// from the stable's records, and the preview's debug dump into the host's
// output folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "CustomizeFixture.h"
#include "core/hostio/cHIOFile.h"
#include "host/hio/HIO2.h"
#include "render/PaintTextures.h"
#include "render/RenderEngine.h"
#include "render/TextureInfo.h"
#include "render/Vantor.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using CustomizeFixture::CustomizeTest;

// Follows the car's pictures between the shared paint textures and the stable's records, and the
// preview's dump from its render buffer to a file on disk. The tests fill a texture with one byte
// value, save it, overwrite the texture and then load or activate to see which value comes back.
// Saving and loading go through the handles stored on the car, so a car without them keeps
// nothing. The textures are global, while the tuned car is chosen by activation or set directly on
// the manager.
class CustomizeImagesTest : public CustomizeTest {
protected:
    CarCustomizeManager& manager = gCarCustomizeManager;
    static void Fill(TextureInfo* t, unsigned char value)
    {
        std::memset(t->ImageData, value, static_cast<std::size_t>(t->ImageSize));
    }
    // One byte speaks for the whole picture, as Fill gives every byte the same value.
    static unsigned char First(const TextureInfo* t) { return static_cast<const unsigned char*>(t->ImageData)[0]; }
    // Gives the car its own paint, logo and preview records. A test calls this before saving,
    // since the handles tell the manager where the pictures go.
    void GivePictures()
    {
        mCar->CarPaintHandle = Stable().CreateNewCarPaintRecord(0);
        mCar->LogoPaintHandle = Stable().CreateNewLogoPaintRecord(0);
        mCar->CarPreviewHandle = Stable().CreateNewCarPreviewRecord(0);
    }
};

TEST_F(CustomizeImagesTest, PaintAndLogoGoThroughTheCarsOwnRecords)
{
    // Without picture records nothing is stored or loaded.
    manager.Activate(mCar);
    Fill(LogoPaintMemcard, 0x11);
    manager.SaveLogoPaint();
    Fill(LogoPaintMemcard, 0x22);
    // With no logo record the 0x11 was never stored, so the load has nothing to bring back and the
    // 0x22 stays.
    manager.LoadLogoPaint();
    EXPECT_EQ(First(LogoPaintMemcard), 0x22);
    manager.DeActivate();

    GivePictures();
    // Set by hand and not through Activate, because activation loads the records' pictures and
    // would mix with what is about to be saved.
    manager.TuningCar = mCar;
    Fill(LogoPaintMemcard, 0x5A);
    manager.SaveLogoPaint();
    Fill(CarPaintBG, 0xFF);  // plain white survives the record's compression
    manager.SavePaint();
    // All three textures are wiped, so the values seen after activation can have come from the
    // records alone.
    Fill(LogoPaintMemcard, 0);
    Fill(LogoPaintBG, 0);
    Fill(CarPaintBG, 0);

    // Activation loads both, and the logo being painted starts as the saved one.
    manager.Activate(mCar);
    EXPECT_EQ(First(CarPaintBG), 0xFF);
    EXPECT_EQ(First(LogoPaintMemcard), 0x5A);
    EXPECT_EQ(First(LogoPaintBG), 0x5A);
    // While customising is active the preview's texture name resolves to the logo stamping target;
    // deactivation takes the name away again.
    EXPECT_EQ(eGetOtherVantorTexture(bStringHash("LOGO_PAINT_FE_PREVIEW")),
              Rendering::Engine::renderTexture(Rendering::eRT_LogoStamping).mTexture);
    manager.DeActivate();
    EXPECT_EQ(eGetOtherVantorTexture(bStringHash("LOGO_PAINT_FE_PREVIEW")), nullptr);
}

// The installed logo's picture, streamed in after activation, becomes the
// logo of a car that has none of its own; a car that keeps its own logo
// picture (painted and saved) keeps it, and a logo chosen later still comes
// over it.
TEST_F(CustomizeImagesTest, TheInstalledLogoArrivingKeepsTheCarsSavedLogo)
{
    TextureInfo* installed = CreateLogoPaintTexture("INSTALLED_LOGO", GX_TF_IA8);
    Fill(installed, 0x33);
    // Registered under the hash the car's logo part names, so the manager finds this picture when
    // told that the texture has arrived.
    eAddOtherVantorTexture(kLogoTexture, installed);

    manager.Activate(mCar);
    // Reports the arrival by hand, in place of the streaming loader's callback.
    manager.OnDoneLoadingTexture(kLogoTexture);
    EXPECT_EQ(First(LogoPaintMemcard), 0x33) << "a car without a logo picture";
    manager.DeActivate();

    GivePictures();
    // The saved logo is 0x5A and the installed one 0x33, so the first byte tells which of the two
    // ended up in the texture.
    manager.TuningCar = mCar;
    Fill(LogoPaintMemcard, 0x5A);
    manager.SaveLogoPaint();
    manager.Activate(mCar);
    manager.OnDoneLoadingTexture(kLogoTexture);
    EXPECT_EQ(First(LogoPaintMemcard), 0x5A) << "the saved logo was painted over";
    EXPECT_EQ(First(LogoPaintBG), 0x5A);
    // An explicit choice differs from an arrival after activation: it replaces even a saved logo.
    manager.SetCTKLogoTexture(kLogoTexture);
    EXPECT_EQ(First(LogoPaintMemcard), 0x33) << "the logo chosen again";
    manager.DeActivate();

    // The name is removed before the texture is destroyed, otherwise a later lookup would return
    // freed memory.
    eRemoveOtherVantorTexture(kLogoTexture);
    DestroyLogoPaintTexture(installed);
}

// Sends host file output into a scratch folder, so a dump can be found, read back and compared
// with the render buffer.
class PreviewDumpTest : public CustomizeImagesTest {
protected:
    void SetUp() override
    {
        CustomizeImagesTest::SetUp();
        ASSERT_TRUE(mOut.Ok());
        HIOHostReset();
        HIOHostSetOutputDir(mOut.File("").c_str());
        g_HIOUsb = -1;
        g_HIOUsbType = -1;
        cHIOFile::mEnabled = 1;
    }
    void TearDown() override
    {
        HIOHostReset();
        // The host lets go of the folder's path here, since mOut is destroyed after TearDown has
        // run.
        HIOHostSetOutputDir(nullptr);
        g_HIOUsb = -1;
        CustomizeImagesTest::TearDown();
    }
    std::vector<fs::path> Files() const
    {
        std::vector<fs::path> files;
        // The walk is recursive and lists folders too, so an empty result means that nothing at
        // all was created.
        for (const auto& entry : fs::recursive_directory_iterator(mOut.File(""))) files.push_back(entry.path());
        return files;
    }
    ScratchFolder mOut;
};

TEST_F(PreviewDumpTest, TheDumpIsA32BitTgaInsideTheOutputFolderOnlyWhenSwitchedOn)
{
    GivePictures();
    // The preview record keeps its picture in a texture of its own.
    TextureInfo* picture = CreateLogoPaintTexture("PREVIEW_PICTURE", GX_TF_IA8);
    // The record merely borrows this texture; it is set back to null at the end, before the
    // texture is destroyed.
    Stable().GetCarPreviewRecordByHandle(mCar->CarPreviewHandle)->Texture = picture;
    manager.Activate(mCar);
    Rendering::RenderTexture& preview = Rendering::Engine::renderTexture(Rendering::eRT_CarPreview);
    ASSERT_NE(preview.mBuffer, nullptr);
    unsigned char* bytes = static_cast<unsigned char*>(preview.mBuffer);
    // The bytes run 3, 10, 17, 24 and so on, repeating only after 256, so neighbouring bytes
    // differ and a swapped channel or a shifted row shows up.
    for (u32 i = 0; i < preview.mSize; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);

    manager.SaveCarPreview();
    EXPECT_TRUE(Files().empty()) << "the dump switch is off";

    CarCustomizeManager::DumpPreview();
    manager.SaveCarPreview();
    const std::vector<fs::path> files = Files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::canonical(files[0]).parent_path(), fs::canonical(mOut.File("")));
    // Finding the prefix at position 0 means that the name starts with it.
    EXPECT_EQ(files[0].filename().string().rfind("CAR_PREVIEW_", 0), 0u) << files[0];
    EXPECT_EQ(files[0].extension(), ".tga");

    std::ifstream in(files[0], std::ios::binary);
    const std::vector<unsigned char> tga{std::istreambuf_iterator<char>(in), {}};
    const u32 w = preview.mTextureW, h = preview.mTextureH;
    // An 18-byte TGA header followed by four bytes a pixel, with no footer. The header must say
    // uncompressed true colour (2), 32 bits, and in 0x28 eight alpha bits with rows from the top
    // down.
    ASSERT_EQ(tga.size(), 18u + w * h * 4u);
    EXPECT_EQ(tga[2], 2);
    // Width and height are little-endian: a width of 256 is stored as 0 and then 1.
    EXPECT_EQ(tga[12] | tga[13] << 8, int(w));
    EXPECT_EQ(tga[14] | tga[15] << 8, int(h));
    EXPECT_EQ(tga[16], 32);
    EXPECT_EQ(tga[17], 0x28);
    // The first pixel, one inside and the last. Pixel (5, 2) begins at byte 18 + (2w + 5) * 4, and
    // its bytes lie in the order blue, green, red, alpha.
    for (auto [x, y] : {std::pair{0u, 0u}, std::pair{5u, 2u}, std::pair{w - 1, h - 1}}) {
        const u32 argb = preview.PeekARGB(u16(x), u16(y));
        const unsigned char* p = &tga[18 + (y * w + x) * 4];
        EXPECT_EQ((u32(p[3]) << 24 | u32(p[2]) << 16 | u32(p[1]) << 8 | p[0]), argb) << x << "," << y;
    }
    Stable().GetCarPreviewRecordByHandle(mCar->CarPreviewHandle)->Texture = nullptr;
    DestroyLogoPaintTexture(picture);
}

}  // namespace
