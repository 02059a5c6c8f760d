// A mix bin at the head of its own voice: every block it outputs the sum of
// what the sends connected to it mixed in during that block, and fades out
// the last values of sends that left. Live submixes are kept in one list,
// found by name.
#pragma once

#include "audio/core/Mixer.h"
#include "audio/plugins/PlugInCatalogue.h"
#include "audio/plugins/SubMixConnector.h"

namespace qv { namespace audio { namespace core {

class SubMix : public PlugIn, public SubMixCatalogue {
public:
    static constexpr uint32_t kMaxNameLength = 63;
    static constexpr uint8_t kAlwaysOutputStage = 255;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return sizeof(SubMix); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static uint32_t AddToListHandler(Command* command);
    // The next live submix from the list's cursor, null at the end.
    static SubMix* EnumerateSubMix();
    static void EnumerateReset() { spSubMixEnumerator = sSubMixList.phead; }
    // The first live submix of that name, or null.
    static SubMix* FindByName(const char* name);
    static SubMix* FromListNode(ListDNode* node);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override;

    static inline ListDStack sSubMixList;
    static inline ListDNode* spSubMixEnumerator = nullptr;

    // The link in the list of live submixes, with the way back to its submix.
    struct ListNodeOf : ListDNode {
        SubMix* owner = nullptr;
    };
    ListNodeOf mSubMixListNode;
    SubMixConnector mSubMixConnector;
    char mName[kMaxNameLength + 1] = {};
    uint8_t mSubMixAdded = 0;
    uint8_t mProcessingStage = 0;
};

}}}  // namespace qv::audio::core
