// The customised car's stored pictures: its body paint, its logo and its
// preview, kept in the player car stable's picture tables, and the debug dump
// of the preview picture.
#include "cars/CarPartDatabase.h"
#include "core/Korb.hpp"
#include "core/hostio/cHIOFile.h"
#include "core/memory/MemoryOperators.h"
#include "database/GlobalProfile.h"
#include "database/carstable/FECarImageRecords.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "menus/customize/CarCustomizeManager.h"
#include "render/HighResScreenshot.h"
#include "render/PaintTextures.h"
#include "render/RenderEngine.h"
#include "render/TextureInfo.h"

namespace {

// The dump lands in the host's output folder; the host fills in the number.
constexpr const char* kPreviewDumpName = "CAR_PREVIEW_%d.tga";

// The stable of the global profile; null without one or without a car.
FEPlayerCarDB* StableFor(const FECarRecord* car) { return car != nullptr ? GetGlobalCarStable() : nullptr; }

// Writes a picture as an uncompressed 32-bit TGA, rows from the top, each
// pixel blue, green, red, alpha.
void WritePreviewDump(const Rendering::RenderTexture& picture)
{
    const u16 width = picture.mTextureW;
    const u16 height = picture.mTextureH;
    cHIOFile file(kPreviewDumpName, cHIOFile::kWriteGenName);
    u8 header[Rendering::kTgaHeaderSize];
    Rendering::MakeTgaHeader(header, width, height);
    header[16] = 32;  // bits per pixel, with alpha
    file.write(header, static_cast<int>(Rendering::kTgaHeaderSize));

    const u32 size = u32(width) * height * 4;
    if (size != 0) {
        u8* pixels = static_cast<u8*>(operator new(size, kMemCategory_Debug, "Car Preview Dump", 0));
        if (pixels != nullptr) {
            u8* p = pixels;
            for (u16 y = 0; y < height; ++y)
                for (u16 x = 0; x < width; ++x, p += 4) {
                    const u32 argb = picture.PeekARGB(x, y);
                    p[0] = u8(argb), p[1] = u8(argb >> 8), p[2] = u8(argb >> 16), p[3] = u8(argb >> 24);
                }
            file.write(pixels, static_cast<int>(size));
            operator delete(pixels);
        }
    }
    file.CloseFile();
}

}  // namespace

void CarCustomizeManager::SavePaint()
{
    if (FEPlayerCarDB* stable = StableFor(TuningCar))
        if (FECarPaintRecord* record = stable->GetCarPaintRecordByHandle(TuningCar->CarPaintHandle))
            record->SavePaint(CarPaintBG);
}

void CarCustomizeManager::LoadPaint()
{
    if (FEPlayerCarDB* stable = StableFor(TuningCar))
        if (FECarPaintRecord* record = stable->GetCarPaintRecordByHandle(TuningCar->CarPaintHandle))
            record->LoadPaint(CarPaintBG);
}

void CarCustomizeManager::ShowPreviewPaint()
{
    FEPlayerCarDB* stable = StableFor(TuningCar);
    if (stable != nullptr && stable->GetCarPaintRecordByHandle(TuningCar->CarPaintHandle) != nullptr) {
        LoadPaint();
        return;
    }
    const DBCarPart* part = PreviewRecord.GetInstalledPart(GetTuningCarType(), CARSLOTID_ATTACHMENT2);
    if (UpdatePaintGradientFromPalette(part != nullptr ? part->GetAppliedAttributeString(CARPART_KEY("PALETTENAME"), nullptr)
                                                       : nullptr))
        ResetPaint();
}

void CarCustomizeManager::SaveLogoPaint()
{
    if (FEPlayerCarDB* stable = StableFor(TuningCar))
        if (FELogoPaintRecord* record = stable->GetLogoPaintRecordByHandle(TuningCar->LogoPaintHandle))
            record->SavePaint(LogoPaintMemcard);
}

bool CarCustomizeManager::HasLogoPaintRecord() const
{
    FEPlayerCarDB* stable = StableFor(TuningCar);
    return stable != nullptr && stable->GetLogoPaintRecordByHandle(TuningCar->LogoPaintHandle) != nullptr;
}

void CarCustomizeManager::LoadLogoPaint()
{
    if (FEPlayerCarDB* stable = StableFor(TuningCar))
        if (FELogoPaintRecord* record = stable->GetLogoPaintRecordByHandle(TuningCar->LogoPaintHandle))
            record->LoadPaint(LogoPaintMemcard);
}

void CarCustomizeManager::SaveCarPreview()
{
    FEPlayerCarDB* stable = StableFor(TuningCar);
    FECarPreviewRecord* record = stable != nullptr ? stable->GetCarPreviewRecordByHandle(TuningCar->CarPreviewHandle) : nullptr;
    if (record == nullptr) return;
    const Rendering::RenderTexture& picture = Rendering::Engine::renderTexture(Rendering::eRT_CarPreview);
    record->SavePreview(picture.mTexture);
    if (twkDumpPreview) WritePreviewDump(picture);
}
