// Compressed-channel records that would make evaluation read or write
// outside their data, or outside the runtime's fixed tables, are refused
// when their bank loads, naming what is wrong.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "anim/AnimChunkIds.h"
#include "anim/qxgl4/DynamicLoader.h"
#include "anim/qxgl4/QxGL4Internal.h"
#include "support/ThrowingAsserts.h"
#include "ChannelTestSupport.h"

using namespace channel_test;
using namespace QxGL4;

namespace {

// Overwrites exactly sizeof(T) bytes at an offset in the writer's image, so the template argument
// picks the width of the field: Poke<uint16_t> at + 8 changes bytes 8 and 9 of the record and
// leaves its neighbours. It runs after the Add call, which has already laid out a consistent
// record and returned its offset.
template <typename T>
void Poke(AnimBankWriter& w, uint32_t at, T value)
{
    w.Write(at, &value, sizeof(T));
}

// Gives n entries three apart, so Count(4) is 0, 3, 6, 9. The largest list used here has 1100
// entries and ends at 3297, well inside 16 bits.
std::vector<uint16_t> Count(int n)
{
    std::vector<uint16_t> values;
    for (int i = 0; i < n; ++i) values.push_back(static_cast<uint16_t>(i * 3));
    return values;
}

// Each case is written, loaded and refused on its own, so one record's failure can't hide
// another's.
TEST(ChannelLoadCheck, RecordsBeyondTheRuntimesLimitsOrTheirDataAreRefused)
{
    EnsureAnimEngine();
    using W = AnimBankWriter;
    struct Case {
        // The text that must follow "bad animation bank: " directly. Several cases share the same
        // text, so a failing label alone may not tell which of them it was.
        const char* what;
        // Adds one record to the writer and returns its offset, which the loop hands on to
        // AddBank.
        std::function<uint32_t(W&)> build;
    };
    // A case reaches its limit in one of two ways: the writer is given too many entries or an
    // out-of-range value, or a well-formed record has a single field overwritten afterwards.
    const Case cases[] = {
        {"delta steps", [](W& w) {
             const uint32_t at = w.AddDeltaChannel(AnimTypeId::ANIM_DELTALERP, 1, 8, {0}, 1, {0, 1, 2});
             // Poke returns nothing, so the comma operator runs it first and then yields the
             // record's offset. The frame count now claims 60000 frames over data holding three.
             return Poke<uint16_t>(w, at + 8, 60000), at;
         }},
        {"delta channel dof count", [](W& w) {
             // The 2200 floats are two full keys of 1100 dofs, so the data agrees with the count
             // and only the count itself is out of bounds.
             return w.AddDeltaChannel(AnimTypeId::ANIM_DELTALERP, 1, 8, Count(1100), 1100, std::vector<float>(2200, 1));
         }},
        {"key times", [](W& w) {
             const uint32_t at = w.AddDeltaChannel(AnimTypeId::ANIM_KEYLERP, 1, 8, {0}, 1, {0, 1, 2}, {1, 2});
             return Poke<uint32_t>(w, at + 8, 0x7FFFFF00), at;
         }},
        {"key times (entry 0) is not on a multiple of 2", [](W& w) {
             const uint32_t at = w.AddDeltaChannel(AnimTypeId::ANIM_KEYLERP, 1, 8, {0}, 1, {0, 1, 2}, {1, 2});
             return Poke<uint32_t>(w, at + 8, 1), at;  // an odd address in the section
         }},
        {"delta data (entry 0) is not on a multiple of 4", [](W& w) {
             const uint32_t at = w.AddDeltaChannel(AnimTypeId::ANIM_DELTALERP, 1, 8, {0}, 1, {0, 1, 2});
             // The data pointer becomes 2, which is even but not a multiple of 4, unlike the key
             // times above, which need only a multiple of 2.
             return Poke<uint32_t>(w, at + 4, 2), at;
         }},
        {"binned float entry count", [](W& w) { return w.AddDeltaFloat(1, 1, 2, Count(81), {}, std::vector<float>(81 * 2, 1)); }},
        {"bin length", [](W& w) {
             const uint32_t at = w.AddDeltaFloat(3, 1, 2, {0}, {}, std::vector<float>(6, 1));
             return Poke<uint8_t>(w, at + 16, 40), at;
         }},
        {"binned keys", [](W& w) {
             const uint32_t at = w.AddDeltaQuat(false, 1, 2, {0}, {}, TrackKeys(3, 1, 4));
             return Poke<uint16_t>(w, at + 4, 65000), at;
         }},
        {"binned quaternion bone count", [](W& w) {
             // Two keys for each of 128 bones are supplied, so the keys match the bone list and
             // the length of that list is what gets refused.
             return w.AddDeltaQuat(true, 1, 2, std::vector<uint8_t>(128, 0), {}, TrackKeys(2, 128, 4));
         }},
        {"binned keys", [](W& w) {
             const uint32_t at = w.AddDeltaSingleQ(1, 2, {{0, 0, 0, 0}}, {}, {0.5f, 0.5f, 0.5f, 0.5f});
             return Poke<uint8_t>(w, at + 6, 200), at;
         }},
        {"stateless entry count", [](W& w) { return w.AddStatelessF3(1, -1, {}, Count(121), std::vector<float>(121 * 3, 1)); }},
        {"stateless companion", [](W& w) {
             // The companion has three keys of one entry (9 floats) while the quaternion record
             // below has two; each is well formed by itself.
             const uint32_t f3 = w.AddStatelessF3(1, -1, {}, {0}, std::vector<float>(3 * 3, 1));
             return w.AddStatelessQ(1, -1, {}, {0}, TrackKeys(2, 1, 4), {}, {}, f3);
         }},
        {"stateless keys", [](W& w) {
             const uint32_t at = w.AddStatelessQ(1, -1, {}, {0}, TrackKeys(2, 1, 4));
             return Poke<uint16_t>(w, at + 20, 60000), at;
         }},
        {"state field offset", [](W& w) { return w.AddRawState(1, 10, {{3, 2, 79}}, {{0, {1}}}); }},
        {"state fields", [](W& w) { return w.AddRawState(1, 10, {{2, 1, 0}, {1, 1, 1}, {2, 1, 2}}, {{0, {1, 1, 1}}}); }},
        {"state fields", [](W& w) { return w.AddRawState(1, 10, {{6, 1, 0}}, {{0, {1}}}); }},
        {"event id", [](W& w) { return w.AddRawEvents(1, {{3, 1, 0, 0}, {kNumEventHandlers, 2, 0, 0}}); }},
        {"event id", [](W& w) { return w.AddRawEvents(1, {{-1, 1, 0, 0}}); }},
        {"events", [](W& w) {
             const uint32_t at = w.AddRawEvents(1, {{0, 1, 0, 0}});
             return Poke<int32_t>(w, at + 4, 0x10000000), at;
         }},
        {"event parameters", [](W& w) {
             // One event kind with 256 parameters; the single event that uses the kind is
             // ordinary.
             const std::vector<W::TrelKind> kinds = {{0, 1, std::vector<std::pair<int32_t, uint8_t>>(256, {0, 1})}};
             return w.AddTrelEvents(1, w.AddTrelDictionary(kinds), kinds, {{0, 1, {}}});
         }},
        {"parameter width", [](W& w) {
             const std::vector<W::TrelKind> kinds = {{0, 1, {{0, 40}}}};
             return w.AddTrelEvents(1, w.AddTrelDictionary(kinds), kinds, {{0, 1, {}}});
         }},
        {"event dictionary entry", [](W& w) {
             const std::vector<W::TrelKind> kinds = {{0, 1, {}}};
             const uint32_t at = w.AddTrelEvents(1, w.AddTrelDictionary(kinds), kinds, {{0, 1, {}}});
             return Poke<uint16_t>(w, at + 20, 1), at;
         }},
        {"event id", [](W& w) {
             // The bad id sits in the dictionary's kind, not in the event, so the check has to
             // look through the dictionary.
             const std::vector<W::TrelKind> kinds = {{kNumEventHandlers + 5, 1, {}}};
             return w.AddTrelEvents(1, w.AddTrelDictionary(kinds), kinds, {{0, 1, {}}});
         }},
        {"phase samples", [](W& w) {
             const uint32_t at = w.AddPhase(1, 9, 0, 0x08, {}, {0});
             return Poke<uint16_t>(w, at + 4, 40000), at;
         }},
    };
    for (const Case& c : cases) {
        AnimBankWriter writer;
        const uint32_t record = c.build(writer);
        writer.AddBank("Bank", {{"clip", record}});
        const std::vector<unsigned char> bytes = writer.Finish();
        // Copying into u32 storage gives the image word alignment, which a byte vector does not
        // promise. The size is rounded up, so 10 bytes take 3 words, while the loader is still
        // told the exact byte count.
        std::vector<u32> words((bytes.size() + 3) / 4);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        const std::string failure =
            FailureOf([&] { DynamicLoader loader(words.data(), bytes.size(), nullptr, kAnimationChunkName); });
        EXPECT_NE(failure.find("bad animation bank: " + std::string(c.what)), std::string::npos) << c.what << ": " << failure;
        EXPECT_NE(failure.find("chunk 0x00E34010"), std::string::npos) << c.what << ": " << failure;
        // The words vector dies at the end of each pass, so an image left on the list would leave
        // it pointing into freed storage when the next case loads.
        hashhead = nullptr;  // the game stops there; the test unlinks the refused image
    }
}

}  // namespace
