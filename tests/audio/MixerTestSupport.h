// A game-side mixer for the mixer's tests: copy counts per state, the
// exchange blocks it was handed, and allocators over the host heap.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/mixer/DMixID.h"
#include "audio/mixer/IDynamicMixer.h"
#include "audio/mixer/ZYLMixMap.h"
#include "audio/mixer/ZYLMixMaster.h"
#include "core/qx/QxAllocator.h"
#include "tools/lib/MixMapWriter.h"

// Lets a test drive the mixer without a game: allocators that count live blocks, a mixer that
// records the exchange blocks it is handed, and a harness joining the two. Build writes a map,
// copies it into an int-aligned image and passes it to InitMap; Frame then advances the mixer, and
// IO finds an object's block among those recorded. Copy counts start at zero and are set before
// Build. The helpers at the end make ids and one-preset channels for the maps.
class MixerTestAllocator : public Qx::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char*, unsigned int) override
    {
        ++mLive;
        return std::malloc(size);
    }
    void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int, unsigned int) override
    {
        return Alloc(size, name, flags);
    }
    void Free(void* p, size_t) override
    {
        // Null is left out of the count, as nothing was handed out for it.
        if (p != nullptr) --mLive;
        std::free(p);
    }
    int mLive = 0;
};

class TestDynamicMixer : public Morvex::IDynamicMixer {
public:
    bool ConnectDMixIO(Morvex::DMixIO* io) override
    {
        mConnected.push_back(io);
        return true;
    }
    int GetStateCount(int state) override { return state >= 0 && state < 25 ? mCopies[state] : 0; }
    void DMixPrintf(const char*, ...) override {}

    // The exchange block of a game object (any slot of it).
    Morvex::DMixIO* Find(unsigned id) const
    {
        for (Morvex::DMixIO* io : mConnected)
            if (io->GetDMixID() == (id & Morvex::kDMixObjectMask)) return io;
        return nullptr;
    }
    ZYLMixMap* Map() const { return mMixMaster != nullptr ? mMixMaster->m_pMainMixMap : nullptr; }

    int mCopies[25] = {};
    std::vector<Morvex::DMixIO*> mConnected;
};

// A mixer created over test allocators, and the image of the map it builds.
struct MixerHarness {
    MixerHarness()
    {
        Morvex::IDynamicMixer::MAP_CREATE_PARAMS p;
        p.NumMixStates = eMM_MAX_MAIN_MIXSTATES;
        p.MixerPermAllocator = &perm;
        p.MixerTempAllocator = &temp;
        p.MixerDebugAllocator = &debug;
        mixer.CreateMixer(p);
    }
    // This body runs before the members are destroyed, so the map goes while its image and
    // allocators still exist.
    ~MixerHarness() { mixer.DestroyMap(); }

    bool Build(const MixMapWriter& writer)
    {
        SetImage(writer.Write());
        return BuildImage();
    }
    void SetImage(const std::vector<unsigned char>& bytes)
    {
        // Rounds up to whole ints with zeros behind: 10 bytes take (10 + 3) / 4 = 3 ints, while
        // size still says 10.
        image.assign((bytes.size() + 3) / 4, 0);
        if (!bytes.empty()) std::memcpy(image.data(), bytes.data(), bytes.size());
        size = bytes.size();
    }
    bool BuildImage()
    {
        mixer.DestroyMap();
        // Empties the list between the two maps, so that Find cannot return a block recorded for
        // the old one.
        mixer.mConnected.clear();
        return mixer.InitMap(image.data(), size, "SOUND\\MixMaps\\TEST.mxb");
    }
    void Frame(float dt = 1.0f / 60.0f) { mixer.ProcessMixMap(dt); }
    Morvex::DMixIO& IO(unsigned id)
    {
        // Gives callers a valid reference for an unknown id; with no output array set, its outputs
        // read 0. It is shared, so anything set on it stays for later calls.
        static Morvex::DMixIO none;
        Morvex::DMixIO* io = mixer.Find(id);
        return io != nullptr ? *io : none;
    }

    // Declared before mixer and so destroyed after it, because the mixer was given their
    // addresses.
    MixerTestAllocator perm, temp, debug;
    TestDynamicMixer mixer;
    std::vector<int> image;
    size_t size = 0;
};

// Ids as the tests name things.
inline unsigned MixObj(int state, int object, int slot) { return Morvex::MakeDMixObjectID(Morvex::DMIXID_SFXOBJ, state, object, slot); }
inline unsigned MixCtl(int state, int object, int slot) { return Morvex::MakeDMixObjectID(Morvex::DMIXID_SFXCTL, state, object, slot); }
inline unsigned MixElem(unsigned kind, int state, int index) { return Morvex::MakeDMixElementID(kind, state, index); }

// A master channel sending one preset of `type` to `slot` of `object`.
inline MixMapWriter::MasterChannel MixMaster(unsigned object, std::vector<unsigned> inputs, int type, int slot, int base = 0,
                                             int offset = 0, int input3D = 31)
{
    MixMapWriter::MasterChannel c;
    // The unit follows the preset type: hundredths of a decibel for volume, cents for pitch.
    c.base = base;
    c.object = object;
    c.inputs = std::move(inputs);
    c.presetType = type;
    MixMapWriter::Preset p;
    p.slot = slot;
    p.offset = offset;
    p.input3D = input3D;
    c.presets.push_back(p);
    return c;
}
