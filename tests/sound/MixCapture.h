// A plug-in that records what reaches the end of its voice, for tests that
// listen to the mix.
#pragma once

#include <vector>

#include "audio/core/Guid.h"
#include "audio/core/Mixer.h"
#include "audio/core/PlugIn.h"

namespace mix_capture {

using namespace qv::audio::core;

// The last plug-in of the capture voice: channel 0 of every block, kept.
struct Capture : PlugIn {
    std::vector<float>* samples = nullptr;
    static BufferStatus Process(PlugIn* p, Mixer* mixer, bool)
    {
        const float* row = mixer->mpSampleBuffer[0]->LockChannel(0);
        static_cast<Capture*>(p)->samples->insert(static_cast<Capture*>(p)->samples->end(), row,
                                                  row + Mixer::kBlockFrames);
        return BUFFERSTATUS_AVAILABLE;
    }
    // The loudest channel of the block's first frame onwards: each frame's
    // largest magnitude over every channel, for sounds panned anywhere.
    static BufferStatus ProcessLoudest(PlugIn* p, Mixer* mixer, bool)
    {
        const SampleBuffer* b = mixer->mpSampleBuffer[0];
        std::vector<float>& out = *static_cast<Capture*>(p)->samples;
        for (uint32_t i = 0; i < Mixer::kBlockFrames; ++i) {
            float loudest = 0.0f;
            for (uint32_t c = 0; c < b->mNumChannels; ++c) {
                const float v = b->LockChannel(c)[i];
                if (v > loudest || -v > loudest) loudest = v < 0.0f ? -v : v;
            }
            out.push_back(loudest);
        }
        return BUFFERSTATUS_AVAILABLE;
    }
    static PlugInDescRunTime* Desc() { return DescOf<Process>(MakeGuid("TCp0")); }
    static PlugInDescRunTime* LoudestDesc() { return DescOf<ProcessLoudest>(MakeGuid("TCp1")); }
    // One description a process function.
    template <BufferStatus (*F)(PlugIn*, Mixer*, bool)>
    static PlugInDescRunTime* DescOf(uint32_t guid)
    {
        static ParameterDescRunTime param = {PARAMETERDIRECTION_IN, PARAMETERTYPE_POINTER, UNIT_UNCLASSIFIED, 0, 0, 0,
                                             nullptr};
        static const PlugInModule module = {nullptr, nullptr, F};
        static PlugInDescRunTime d = [guid] {
            PlugInDescRunTime r{};
            r.name = "Capture";
            r.GetSize = [](const PlugInConfig1*) { return PlugIn::InstanceSize<Capture>(0); };
            r.CreateInstance = [](PlugIn* m, const Param* c) {
                PlugIn::Initialize<Capture>(m, 0)->samples = static_cast<std::vector<float>*>(c[0].mSafePointer.value);
                return 1;
            };
            r.pPlugInModule = &module;
            r.pParameterDescRunTime = &param;
            r.guid = guid;
            r.plugInType = 4;
            r.numConstructorParameters = 1;
            return r;
        }();
        return &d;
    }
};

}  // namespace mix_capture
