// The visible-zone boundary marker model.
#include "world/VisibleZones.h"

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "render/eModel.h"

// Owns the single boundary marker model, where a null pointer means that none exists and
// InitVisibleZones may make one.
eModel* pVisibleZoneBoundaryModel = nullptr;

void InitVisibleZones()
{
    if (pVisibleZoneBoundaryModel != nullptr) return;
    pVisibleZoneBoundaryModel = new (kMemCategory_Render, " eModel(bStringHash(\"MARKER_BOUNDARY\"))", 0)
        eModel(bStringHash("MARKER_BOUNDARY"), false);
}

void CloseVisibleZones()
{
    if (pVisibleZoneBoundaryModel == nullptr) {
        bWarningFail("pVisibleZoneBoundaryModel", KORB_FILE, __LINE__);
        return;
    }
    delete pVisibleZoneBoundaryModel;
    // Clearing the pointer lets a later InitVisibleZones build the model again and makes a second
    // close only warn.
    pVisibleZoneBoundaryModel = nullptr;
}

void RenderVisibleZones(eView*) {}
