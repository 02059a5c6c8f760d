// Fuzz target: a movie screen's shape file checked and relocated, then, when
// it holds, every shape walked as the asset package builds it: elements
// made from their records, vertices and texture coordinates read, bounds
// computed, and a few ids looked up.
#include <initializer_list>

#include "FuzzSupport.h"
#include "frontend/fyt/FytAssetPackage.h"
#include "frontend/fyt/FytGeoFile.h"
#include "frontend/fyt/FytGeometry.h"
#include "frontend/fyt/FytRendering.h"

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer file(data, size, 128);
    try {
        const char* reason = nullptr;
        if (!FytGeoRelocate(file.Data(), file.Size(), &reason)) return;
        const auto* geo = reinterpret_cast<const tFytGeoFile*>(file.Data());
        const uint32_t* table = FytGeoAddress<const uint32_t>(geo->shapes);
        for (int32_t i = 0; i < geo->numShapes; ++i) {
            const auto* record = FytGeoAddress<const tFytGeoFileShape>(table[i]);
            if (record == nullptr) continue;
            auto* shape = new FytShape(record, "fuzz");
            FytGeometry geometry(new FytAsset(16, shape, record->id, nullptr, true));
            Qx::fytaux::runtime::BoundsRect bounds;
            geometry.GetBounds(bounds);
        }
        for (long id : {0L, 1L, -1L, 7L}) FytGeoFindShape(geo, id);
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
