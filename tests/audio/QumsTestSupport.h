// A fresh audio system and control-interface registry for the sound-module
// runtime, banks made by the bank writer, and a sample-player factory that
// records what the runtime asks of it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "audio/AudioTestSupport.h"
#include "audio/TrelTestSupport.h"
#include "audio/qums/Qums.h"
#include "audio/qums/QumsComponents.h"
#include "audio/qums/QumsDef.h"
#include "audio/qums/QumsInstance.h"
#include "audio/qums/QumsMath.h"
#include "audio/qums/QumsSamplePlayer.h"
#include "lib/QumsBankWriter.h"

namespace qums_test {

using namespace Snd9::QumsDef;
typedef QumsBankSource::Component Component;

// Component templates.
inline Component Comp(uint8_t type, const QumsStateBytes& s, std::vector<QumsBankSource::Routing> routings = {})
{
    // The type, state bytes and routings are filled in here and the last two members start empty;
    // Player adds its data entry afterwards.
    return Component{type, s.bytes, std::move(routings), {}, {}};
}
inline Component Destructor() { return Comp(COMPONENT_CLASSDESTRUCTOR, QumsStateBytes().zero(20)); }
inline Component Destroy() { return Comp(COMPONENT_DESTROY, QumsStateBytes().zero(16)); }
// The state is 24 bytes: three 32-bit limits and count, the step in one byte with three bytes of
// padding, then trigger and set. A negative step keeps its bits through the cast, so -1 is stored
// as 0xFF.
inline Component Counter(int32_t min, int32_t max, int32_t current, int8_t step, int32_t trigger, int32_t set)
{
    return Comp(COMPONENT_COUNTER, QumsStateBytes().i32(min).i32(max).i32(current).u8(uint8_t(step)).zero(3).i32(trigger).i32(set));
}

// A player state with no inputs, the outputs and a sample group block.
inline Component Player(uint32_t groupBlock, int32_t select, int32_t control)
{
    // The state is 36 bytes, with select at byte 20 and control at byte 24. The fields must be
    // written in this order and width, since any change shifts everything behind it.
    Component c = Comp(COMPONENT_PLAYER, QumsStateBytes()
                                             .zero(12)
                                             .u8(0).u8(0)   // previous controls
                                             .u8(0).u8(1)   // no inputs, outputs
                                             .u8(0).u8(0).zero(2)
                                             .i32(select)
                                             .i32(control)
                                             .zero(8));
    // The group block is not part of the state bytes; it travels as a separate data entry of the
    // component.
    c.data.push_back({4, groupBlock});
    return c;
}

// The entry is zeroed first, so every field not set here is 0.
inline Snd10SampleEntry Entry(int16_t sampleNum, uint8_t priority = 100, int32_t streamOffset = 0)
{
    Snd10SampleEntry e{};
    e.sampleNum = sampleNum;
    e.priority = priority;
    e.streamFileOffset = streamOffset;
    return e;
}

// Stands in for a sample player and writes each command it gets into the shared log as text. Its
// methods are defined after Log because they need the complete type, while Log in turn holds a
// list of these players.
struct FakePlayer : Snd9::IQumsSamplePlayer {
    struct Log* log;
    int alive = 1;
    void Release() override;
    void Pause() override;
    void Unpause() override;
    void SetInput(InputSelector selector, int32_t value) override;
    void SetAzimuth(int32_t azimuth, const void*) override;
    void GetOutputs(int32_t count, int32_t* out) override
    {
        // The whole output array is cleared, then the first three slots are written whatever count
        // is, so count must be at least 3.
        std::memset(out, 0, 4 * count);
        out[0] = alive;
        out[1] = 500;
        out[2] = 20;
    }
};

// A list holds the players so that the pointers handed to the runtime stay valid as more are
// created. The last values describe the newest create only; the priority of -1 shows that there
// has been none.
struct Log {
    std::vector<std::string> calls;
    std::list<FakePlayer> players;
    const void* lastSample = nullptr;
    int32_t lastPriority = -1;
    int32_t lastOffset = 0;
};

// The object is not freed: it stays in the log's list and from now on reports -1 in its first
// output.
inline void FakePlayer::Release() { log->calls.push_back("release"); alive = -1; }
inline void FakePlayer::Pause() { log->calls.push_back("pause"); }
inline void FakePlayer::Unpause() { log->calls.push_back("unpause"); }
inline void FakePlayer::SetInput(InputSelector s, int32_t v)
{
    // Selectors are logged by number, so selector 2 with value 100 reads "input 2 100".
    log->calls.push_back("input " + std::to_string(s) + " " + std::to_string(v));
}
inline void FakePlayer::SetAzimuth(int32_t a, const void*) { log->calls.push_back("azimuth " + std::to_string(a)); }

struct FakeFactory : Snd9::IQumsSamplePlayerFactory {
    Log log;
    Snd9::IQumsSamplePlayer* CreateInstance(const void* sample, int32_t priority, const int32_t*, const char*,
                                            int32_t offset, const Snd9::QumsPlayerInputAccessor&) override
    {
        log.calls.push_back("create");
        log.lastSample = sample;
        log.lastPriority = priority;
        log.lastOffset = offset;
        FakePlayer& p = log.players.emplace_back();
        // Players point into this factory's log, so the factory must not be copied or moved while
        // they are in use.
        p.log = &log;
        return &p;
    }
    // Only logged; the factory belongs to the test that declared it.
    void Release() override { log.calls.push_back("factory release"); }
};

// The audio system, the registry with the classes the banks name, and the runtime.
struct QumsFixture : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        system->SetSampleRate(32000.0f);
        Trel::System::HostReset();
        // The allocator has to be in place before Init, and both come after the reset, which
        // clears what an earlier test left.
        ASSERT_EQ(Trel::System::SetAllocator(&heap), Trel::RESULT_OK);
        ASSERT_EQ(Trel::System::Init(), Trel::RESULT_OK);
        Snd9::QumsHostReset();
        Snd9::iSNDrandomReset();
        TrelImageWriter w;
        // System 7 with classes 11 and 12 is what ModuleOf writes into banks and what Create looks
        // up; the numbers have to agree in all three places.
        w.systemCrc = 7;
        w.entries = {{Trel::CONTROLINTERFACE_CLASS, "Engine", 11, 0}, {Trel::CONTROLINTERFACE_CLASS, "Horn", 12, 0}};
        std::vector<unsigned char> bytes = w.Write();
        // Rounded up to whole 32-bit words, which also aligns the image: 10 bytes take 3 words.
        // Subscribe still gets the exact byte count.
        trelImage.resize((bytes.size() + 3) / 4);
        std::memcpy(trelImage.data(), bytes.data(), bytes.size());
        ASSERT_EQ(Trel::System::Subscribe(trelImage.data(), uint32_t(bytes.size()), "test"), Trel::RESULT_OK);
    }
    void TearDown() override
    {
        // Banks still loaded go first, then the registry.
        for (Snd9::QumsDef::ModuleBank* b = Snd9::sndqums.modulebank; b; b = Snd9::sndqums.modulebank) {
            // A bank with midibhandle set is not asked to go again; that pass only runs the
            // commands. Each pass starts from the list head, so no link of a removed bank is
            // followed.
            if (!b->midibhandle) Snd9::Qums::BeginRemoveModuleBank(b->modulebankhandle);
            system->ExecuteCommands();
        }
        Snd9::QumsHostReset();
        Trel::System::HostReset();
        AudioSystem::TearDown();
    }

    QumsBankSource::Module ModuleOf(const char* cls, std::vector<Component> components, int16_t max = 4)
    {
        QumsBankSource::Module m;
        m.className = cls;
        m.systemCrc = 7;
        // Every name other than "Engine" gets Horn's number, so a new class needs a case here.
        m.interfaceCrc = std::string(cls) == "Engine" ? 11 : 12;
        m.maxinstances = max;
        m.components = std::move(components);
        return m;
    }
    // Adds a written bank, kept in place; the handle.
    int32_t Add(const std::vector<uint8_t>& bytes)
    {
        // The images sit in a list, so adding another bank never moves an earlier one that the
        // runtime still uses in place.
        std::vector<uint32_t>& image = images.emplace_back((bytes.size() + 3) / 4);
        std::memcpy(image.data(), bytes.data(), bytes.size());
        // The callback returns the pointer it is given, which leaves the bank where it was copied.
        return SNDQUMS_addmodulebank(image.data(), nullptr, 0, [](void* i, int32_t, int32_t) { return i; },
                                     uint32_t(bytes.size()), "test.abk");
    }
    ModuleBank* Bank(int32_t handle)
    {
        for (ModuleBank* b = Snd9::sndqums.modulebank; b; b = b->ln.pnext)
            if (b->modulebankhandle == handle) return b;
        return nullptr;
    }
    // The handle must belong to a loaded bank, because Bank returns null for an unknown one and
    // the result is used at once.
    Module* FirstModule(int32_t handle) { return At<Module>(Bank(handle), Bank(handle)->moduleoffset); }
    // The number must match the name, 11 for Engine and 12 for Horn. A failed lookup is reported
    // without ending the test, and the result is null if no instance was written.
    Trel::Class* Create(const char* name, int16_t crc)
    {
        Trel::InterfaceId id{name, 7, crc};
        Trel::ClassHandle h;
        EXPECT_EQ(h.Set(&id), Trel::RESULT_OK);
        Trel::Class* c = nullptr;
        int32_t params[4] = {};
        Trel::Class::CreateInstance(&h, params, &c);
        return c;
    }
    // One core timer call (8 ms at 32000 Hz).
    void Tick() { system->mTimerManager.ExecuteTimers(qv::audio::core::TIMERSTAGE_BEFORECOMMANDS); }
    // Three calls: one module update.
    void Update() { Tick(), Tick(), Tick(); }

    // The registry holds this heap's address, so it has to live until TearDown has reset the
    // registry.
    trel_test::CountingHeap heap;
    std::vector<uint32_t> trelImage;
    std::list<std::vector<uint32_t>> images;
};

}  // namespace qums_test
