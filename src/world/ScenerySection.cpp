// Scenery section records: instance transforms, light maps and the look-up
// of loaded sections.
#include "world/ScenerySection.h"

#include "render/RenderFrameServices.h"
#include "render/eModel.h"
#include "world/VisibleSectionManager.h"

// Moves instance transforms between their packed floats and a matrix, resolves light map textures,
// and finds a loaded section's header by number. Light maps work in two steps: FixUpTextures has
// to store a texture before ApplyLightMap has one to give.
bTBorrowedList<ScenerySectionHeader> ScenerySectionHeaderList;

namespace {
constexpr unsigned int kDefaultLightMapHash = 0x2FFA5C19u;  // "DEFAULT_LIGHTMAP"
}  // namespace

// A caller that needs a full matrix has to fill row 3 itself.
void SceneryInstance::GetRotation(bMatrix4* matrix) const
{
    bVector4* rows[3] = {&matrix->v0, &matrix->v1, &matrix->v2};
    for (int r = 0; r < 3; ++r) *rows[r] = bVector4(Rotation[r][0], Rotation[r][1], Rotation[r][2], 0.0f);
}

void SceneryInstance::SetMatrix(const bMatrix4* matrix)
{
    const bVector4* rows[3] = {&matrix->v0, &matrix->v1, &matrix->v2};
    for (int r = 0; r < 3; ++r) {
        Rotation[r][0] = rows[r]->x;
        Rotation[r][1] = rows[r]->y;
        Rotation[r][2] = rows[r]->z;
    }
    Position[0] = matrix->v3.x;
    Position[1] = matrix->v3.y;
    Position[2] = matrix->v3.z;
}

void LightTextureCollection::FixUpTextures()
{
    static TextureInfo* default_light_map = nullptr;
    static bool looked_up = false;
    mLightMapEntry.pTextureInfo = GetTextureInfo(mLightMapEntry.NameHash, 0, 0);
    if (mLightMapEntry.pTextureInfo != nullptr) return;
    // A separate flag records the lookup, so a default that was not found is not searched for
    // again.
    if (!looked_up) {
        default_light_map = GetTextureInfo(kDefaultLightMapHash, 0, 0);
        looked_up = true;
    }
    mLightMapEntry.pTextureInfo = default_light_map;
}

void LightTextureCollection::ApplyLightMap(eModel* model)
{
    if (mLightMapEntry.pTextureInfo != nullptr) model->SetLightMapTextureInfo(mLightMapEntry.pTextureInfo);
}

ScenerySectionHeader* GetScenerySectionHeader(int section_number)
{
    // Numbers outside the range never reach the manager, so callers may pass a record's section
    // number unchecked.
    if (section_number < 0 || section_number >= MAX_SCENERY_SECTIONS) return nullptr;
    VisibleSectionUserInfo* user_info = TheVisibleSectionManager.GetUserInfo(section_number);
    // User info can exist without a header, which also gives null.
    return user_info != nullptr ? static_cast<ScenerySectionHeader*>(user_info->pScenerySectionHeader) : nullptr;
}
