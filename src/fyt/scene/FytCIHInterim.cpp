// Interim: the clip handle's layout request until clips hold their text fields.
#include "fyt/render/FytRenderItem.h"
#include "fyt/scene/FytCIH.h"

static char sFytEmptyAssetMarker;
void* FytCIH::sEmptyAssetString = &sFytEmptyAssetMarker;

void FytCIH::EnsureStringAllocated(const FytCIH*, FytRenderItemDynamicText* item)
{
    FytTextMeasures measures;
    FytLayOutDynamicText(item, &measures, nullptr);
}
