// The scenery chunk loader: override infos, sections, hierarchies, and the
// scenery lighting, which is accepted and not used.
#include "world/ModelHeirarchy.h"
#include "world/SceneryOverrides.h"
#include "world/ScenerySection.h"
#include "world/TrackChunkLoaders.h"

namespace {
constexpr unsigned int kSceneryLightingChunk = 0x80034115u;
}  // namespace

int LoaderScenery(bChunk* chunk)
{
    return LoaderSceneryOverrideInfos(chunk) || LoaderScenerySection(chunk) || LoaderSceneryHeirarchies(chunk) ||
           chunk->GetID() == kSceneryLightingChunk;
}

int UnloaderScenery(bChunk* chunk)
{
    return UnloaderSceneryOverrideInfos(chunk) || UnloaderScenerySection(chunk) ||
           UnloaderSceneryHeirarchies(chunk) || chunk->GetID() == kSceneryLightingChunk;
}
