// Images the mixer refuses before building: each is reported naming its
// file, and the game goes on without a map.
#include <gtest/gtest.h>

#include <functional>

#include "audio/MixerTestSupport.h"
#include "audio/mixer/MixMapCheck.h"
#include "audio/mixer/ZYLMixShape.h"
#include "host/os/OSReport.h"

using Morvex::DMixIO;
using namespace Morvex;

namespace {

// Main: a mix control with a scale, a 3D control, a sub channel and a master
// channel with its presets; the AI car state has its own master channel.
MixMapWriter CheckedMap()
{
    MixMapWriter w;
    MixMapWriter::State main;
    main.index = eMM_MAIN;
    MixMapWriter::MixControl c;
    c.input = MixCtl(eMM_MAIN, 0, 1);
    c.curve = SHAPE_DWN_LINEAR;
    c.swing = -600;
    // This id names a state with several copies, so it counts once per AI car when expanded. The
    // copy count of a case therefore decides how many scales the control ends up with.
    c.scales = {MixObj(eMM_AIRACECAR, 0, 2)};
    main.mixControls.push_back(c);
    MixMapWriter::Control3D d;
    d.controller = MixCtl(eMM_MAIN, 3, 0);
    d.cameras.resize(1);
    d.cameras[0].maxDistance[0] = d.cameras[0].maxDistance[1] = 100;
    main.controls3D.push_back(d);
    MixMapWriter::SubChannel sub;
    sub.inputs = {MixElem(DMIXID_MIXCTL, eMM_MAIN, 0)};
    main.subChannels.push_back(sub);
    main.masterChannels.push_back(
        MixMaster(MixCtl(eMM_MAIN, 0, 0), {MixElem(DMIXID_3DMIXCTL, eMM_MAIN, 0), MixElem(DMIXID_MIXCH, eMM_MAIN, 0) | (1u << 28)},
                  DMixIO::DMX_VOL, 0));
    w.states.push_back(main);
    MixMapWriter::State ai;
    ai.index = eMM_AIRACECAR;
    // This state follows main in the list, so the edits below reach it as states[1].
    ai.masterChannels.push_back(MixMaster(MixObj(eMM_AIRACECAR, 1, 0), {MixObj(eMM_AIRACECAR, 0, 2)}, DMixIO::DMX_PITCH, 1));
    w.states.push_back(ai);
    return w;
}

// The report hook takes only the text and no user pointer, so the text is gathered in a global. It
// is appended, as one refusal may arrive in several pieces.
std::string sReported;
void KeepReport(const char* text) { sReported += text; }

// One way to spoil the checked map. An edit happens before writing, so the image is laid out to
// match it; a patch happens after, so counts and offsets can contradict the data. Both may be set,
// the edit running first, and with neither the copy count alone makes the case.
struct Damage {
    const char* what;
    std::function<void(MixMapWriter&)> edit;       // on the description
    std::function<void(std::vector<int>&)> patch;  // or on the image's words
    int aiCopies = 2;
};

// Words of the written CheckedMap: header, 11 table entries, then main's
// state header at word 15.
constexpr int kMainHdr = 15;

TEST(MixMapCheck, ABadImageIsRefusedWholeNamingItsFileAndTheGameRunsWithoutAMap)
{
    // Offsets in the image are in bytes, so they are divided by 4 to index words, and block
    // offsets count from main's header. The expansion cases stay small as written and grow by
    // copies: 9 ids of a state with 32 copies make 288.
    const Damage cases[] = {
        {"the valid map", nullptr, nullptr},
        {"26 states", nullptr, [](std::vector<int>& w) { w[1] = 26; }},
        {"state table outside", nullptr, [](std::vector<int>& w) { w[2] = 4000; }},
        {"state header unaligned", nullptr, [](std::vector<int>& w) { w[4] += 2; }},
        {"state header past the end", nullptr, [](std::vector<int>& w) { w[4] = static_cast<int>(w.size() * 4); }},
        {"mix control block outside", nullptr, [](std::vector<int>& w) { w[kMainHdr + 1] = 1 << 20; }},
        {"master block without presets", nullptr, [](std::vector<int>& w) { w[kMainHdr + 5] = -1; }},
        {"mix control count past the records", nullptr, [](std::vector<int>& w) { w[kMainHdr + 8] = 1000; }},
        {"16 scale ids", [](MixMapWriter& m) { m.states[0].mixControls[0].scales.assign(16, MixObj(eMM_MAIN, 0, 0)); }, nullptr},
        {"a curve shape of 12", [](MixMapWriter& m) { m.states[0].mixControls[0].curve = 12; }, nullptr},
        {"33 copies", nullptr, nullptr, 33},
        {"256 expanded inputs", [](MixMapWriter& m) { m.states[0].subChannels[0].inputs.assign(9, MixObj(eMM_AIRACECAR, 0, 0)); },
         nullptr, 32},
        {"256 expanded scale ids",
         [](MixMapWriter& m) { m.states[0].mixControls[0].scales.assign(9, MixObj(eMM_AIRACECAR, 0, 0)); }, nullptr, 32},
        {"32 3D inputs",
         [](MixMapWriter& m) {
             // Main has a single copy, so the 32 references expand to just 32 inputs.
             m.states[0].masterChannels[0].inputs.assign(32, MixElem(DMIXID_3DMIXCTL, eMM_MAIN, 0));
         },
         nullptr},
        {"32 preset words", [](MixMapWriter& m) { m.states[0].masterChannels[0].presets.resize(32); }, nullptr},
        {"a preset into the enable word", [](MixMapWriter& m) { m.states[0].masterChannels[0].presets[0].slot = 30; }, nullptr},
        {"preset type 7", [](MixMapWriter& m) { m.states[0].masterChannels[0].presetType = 7; }, nullptr},
        {"an id of state 30", [](MixMapWriter& m) { m.states[0].mixControls[0].scales[0] = MixObj(30, 0, 0); }, nullptr},
        {"an id of a state the map lacks",
         [](MixMapWriter& m) { m.states[0].subChannels[0].inputs[0] = MixElem(DMIXID_MIXCTL, eMM_MUSIC, 0); }, nullptr},
        {"an id past the state's controls",
         [](MixMapWriter& m) { m.states[0].subChannels[0].inputs[0] = MixElem(DMIXID_MIXCTL, eMM_MAIN, 1); }, nullptr},
        {"an id carrying a copy", [](MixMapWriter& m) { m.states[0].mixControls[0].scales[0] |= 3u << 11; }, nullptr},
        {"a 3D control without a default camera entry", [](MixMapWriter& m) { m.states[0].controls3D[0].cameras[0].camera = 2; },
         nullptr},
        {"a 3D control without entries", [](MixMapWriter& m) { m.states[0].controls3D[0].cameras.clear(); }, nullptr},
        {"a destination that is not a game object", [](MixMapWriter& m) { m.states[1].masterChannels[0].object = MixElem(0, 2, 0); },
         nullptr},
        {"more destination runs than counted",
         [](MixMapWriter& m) {
             // With the channel already there the destinations run 0, 5, 0. Returning to an
             // earlier one opens a new run, which makes three, and the patch then takes one off
             // the stored count.
             m.states[0].masterChannels.push_back(MixMaster(MixCtl(eMM_MAIN, 5, 0), {}, 0, 0));
             m.states[0].masterChannels.push_back(MixMaster(MixCtl(eMM_MAIN, 0, 0), {}, 0, 0));
         },
         [](std::vector<int>& w) { w[kMainHdr + w[kMainHdr + 4] / 4 + 1] -= 1; }},
        {"more destinations than channels", nullptr, [](std::vector<int>& w) { w[kMainHdr + w[kMainHdr + 4] / 4 + 1] = 5; }},
        {"more elements than any map needs",
         [](MixMapWriter& m) {
             MixMapWriter::State collision;
             collision.index = eMM_COLLISION;
             m.states.push_back(collision);
             MixMapWriter::SubChannel wide;
             // 7 inputs over 32 collision copies expand to 224, below the 256 of the case above,
             // so no single channel is refused. Only the total is excessive: 600 channels give
             // 134400 inputs per AI copy, and 32 copies give 4300800.
             wide.inputs.assign(7, MixObj(eMM_COLLISION, 0, 0));
             m.states[1].subChannels.assign(600, wide);
         },
         nullptr, 32},
        {"cut short", nullptr, [](std::vector<int>& w) { w.resize(w.size() - 3); }},
        // The build writes into event records; here they lie on the mix control's.
        {"event controls over other data", [](MixMapWriter& m) { m.states[0].events.resize(1); },
         [](std::vector<int>& w) { w[kMainHdr + 6] = w[kMainHdr + 1]; }},
    };
    for (const Damage& c : cases) {
        // A fresh harness for each case, so nothing built or connected by one can show up in the
        // checks of the next.
        MixerHarness h;
        h.mixer.mCopies[eMM_MAIN] = 1;
        h.mixer.mCopies[eMM_AIRACECAR] = c.aiCopies;
        // Set in every case, but it matters only to the map that has a collision state.
        h.mixer.mCopies[eMM_COLLISION] = 32;
        MixMapWriter w = CheckedMap();
        if (c.edit) c.edit(w);
        const std::vector<unsigned char> bytes = w.Write();
        // Rounded up to whole words, with any spare bytes zero, so that patches can address the
        // image by word.
        std::vector<int> words((bytes.size() + 3) / 4);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        if (c.patch) c.patch(words);
        // Sized from the words after the patch, since the patch may have shortened them.
        std::vector<unsigned char> patched(words.size() * 4);
        std::memcpy(patched.data(), words.data(), patched.size());
        h.SetImage(patched);
        sReported.clear();
        // The hook is in place only around the build and put back before the other checks. Nothing
        // in between leaves the test early, as EXPECT_EQ carries on after a failure.
        const OSHostReportHook previous = OSHostSetReportHook(KeepReport);
        // The good case is recognised by its text, so this string and the one in the table must
        // stay the same.
        const bool valid = std::string(c.what) == "the valid map";
        EXPECT_EQ(h.BuildImage(), valid) << c.what;
        OSHostSetReportHook(previous);
        EXPECT_EQ(h.mixer.mMixMaster->m_bMapReady, valid) << c.what;
        // Everything below holds for refused images only.
        if (valid) continue;
        EXPECT_NE(sReported.find("SOUND\\MixMaps\\TEST.mxb: mix map refused: "), std::string::npos) << c.what << ": " << sReported;
        EXPECT_EQ(h.mixer.Map(), nullptr) << c.what;
        // A refusal comes before any building: no object is connected and no temporary memory
        // stays allocated.
        EXPECT_TRUE(h.mixer.mConnected.empty()) << c.what;
        EXPECT_EQ(h.temp.mLive, 0) << c.what;
        h.Frame();  // and the game runs on without a map
    }
}

}  // namespace
