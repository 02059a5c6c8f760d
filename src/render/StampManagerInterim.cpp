// The stamp queue (interim; see StampManagerInterim.h).
#include "render/StampManagerInterim.h"

#include <map>

// Records stamp requests and gradient colours without drawing them. AddStamp appends a copy to a
// growing list, and the colours sit in a map under the texture's address. The manager's own count
// has no link to that list, so RenderAll leaves the recorded requests in place.
std::vector<eStampDef>& StampQueueInterim()
{
    // Created on first use, so static start-up code elsewhere can already add to it.
    static std::vector<eStampDef> queue;
    return queue;
}

void AddStamp(const eStampDef& def)
{
    // Stored before the callback runs, so a callback that looks at the queue finds its own stamp
    // last.
    StampQueueInterim().push_back(def);
    if (def.mCallback != nullptr) def.mCallback(def.mCallbackParam);
}

namespace {
std::map<const TextureInfo*, std::pair<unsigned int, unsigned int>>& GradientColours()
{
    static std::map<const TextureInfo*, std::pair<unsigned int, unsigned int>> colours;
    return colours;
}
}  // namespace

void UpdateGradientTexture(TextureInfo* gradient, unsigned int colour0, unsigned int colour1)
{
    // A second call for the same texture replaces its pair.
    GradientColours()[gradient] = {colour0, colour1};
}

bool GetGradientColoursInterim(const TextureInfo* gradient, unsigned int* colour0, unsigned int* colour1)
{
    const auto it = GradientColours().find(gradient);
    // For a texture without an entry both outputs keep the caller's values.
    if (it == GradientColours().end()) return false;
    *colour0 = it->second.first;
    *colour1 = it->second.second;
    return true;
}

eStampManager TheStampManager;

eStampManager* eGetStampManager() { return &TheStampManager; }

void eRenderStamps() { TheStampManager.RenderAll(); }
