// Tests of event-sequence data: versions, engine registration, record
// look-ups, the chunk loaders, and the refusal of damaged images.
#include "SequencerTestSupport.h"

#include <algorithm>
#include <cstring>
#include "core/chunk/bChunk.h"
#include "events/EventSysPipe.h"
#include "events/generated/EventClasses.h"
#include "main/ChunkLoaders.h"
#include "tools/lib/ChunkWriter.h"

using namespace SequencerTest;
using EventTest::AssertText;
using namespace EventSys::Data;

namespace {

// Builds event-sequence images with EventSequenceWriter, registers them and checks what the
// sequencer finds in them or why it refuses them. Records are added from the leaves up, since a
// parent needs the values its children's Add calls returned. Registered data is used in place:
// look-ups return pointers into the image, so an image has to outlive its registration. Refusal
// takes two forms here: an assertion with a text for a wrong version, a duplicate engine name or
// an undefined event, and a result of -1 for damaged records.
class EventSequenceDataTest : public Fixture {
protected:
    // One engine whose system's single state does nothing.
    static EventSequenceWriter Plain(const char* name, uint32_t version = 10200)
    {
        EventSequenceWriter w;
        // The zeros leave the state without a filter, an action of its own or flags, and the empty
        // list leaves it without responses.
        const uint32_t state = w.AddState(0, 0, 0, {});
        w.AddEngine(name, {{H("main"), w.AddSystem(H("s"), H("s"), {{H("s"), state}})}}, version);
        return w;
    }
    // The text of the assertion registering a copy of the writer's image raises.
    static std::string RegisterFailure(const EventSequenceWriter& w)
    {
        // The copy is freed on return, so this helper suits images that are refused; a registered
        // one would leave the sequencer with pointers into freed memory.
        SequencerTest::Image image(w.BuildImage());
        return AssertText([&] { EventSequencer::RegisterEngines(image.data(), image.size()); });
    }
};

TEST_F(EventSequenceDataTest, VersionsOfMajorOneMinorTwoAreAccepted)
{
    // The number reads as major * 10000 + minor * 100 + a last part: 10205 is major 1, minor 2 and
    // 5, and that last part may differ.
    EXPECT_EQ(1, Register(Plain("v10200", 10200)));
    EXPECT_EQ(1, Register(Plain("v10205", 10205)));
    EXPECT_NE(std::string::npos,
              RegisterFailure(Plain("v10100", 10100)).find("EventSys: event sequence data minor version mismatch"));
    EXPECT_NE(std::string::npos,
              RegisterFailure(Plain("v20200", 20200)).find("EventSys: event sequence data major version mismatch"));
}

TEST_F(EventSequenceDataTest, EnginesRegisterByNameAndADuplicateNameStops)
{
    EventSequenceWriter w;
    const uint32_t state = w.AddState(0, 0, 0, {});
    const uint32_t system = w.AddSystem(H("s"), H("s"), {{H("s"), state}});
    for (const char* name : {"alpha", "beta", "gamma"})
        w.AddEngine(name, {{H("main"), system}});
    // The result is the number of engines registered from the image.
    ASSERT_EQ(3, Register(w));
    const auto* root = reinterpret_cast<const EventSys::Pipe::Group*>(mImages.back()->data());
    const char* names[] = {"alpha", "beta", "gamma"};
    for (uint32_t i = 0; i < 3; ++i) {
        // Record i of the engine tag has to be the very block FindEngineData returns, which shows
        // that records keep the order of adding and aren't copied.
        const auto* record = root->DataLocateFirst(EventSys::Pipe::MakeTag('e', 'E', ' ', ' '), i, i);
        EXPECT_EQ(record->GetDataConst(), EventSequencer::FindEngineData(EventSys::Hash32(names[i])));
    }
    // The same three names come again from a second image, and the first of them stops the
    // registration.
    EXPECT_NE(std::string::npos, RegisterFailure(w).find("ERROR: duplicate event sequence engine name: \"alpha\""));
}

TEST_F(EventSequenceDataTest, ActionLookUps)
{
    EventSequenceWriter w;
    std::vector<uint32_t> tagIds = {H("tagA"), H("tagB")};
    // Which of the two hashes is smaller isn't evident from the names; sorting them fixes which
    // tag has index 0 and which has index 1 in the checks below.
    std::sort(tagIds.begin(), tagIds.end());
    const uint32_t action = w.AddAction(H("act"), 1.0f, {{tagIds[0], w.AddEventList(tagIds[0], {})}, {tagIds[1], w.AddEventList(tagIds[1], {})}},
                                        {{0.0f, w.AddEventList(H("t0"), {})}, {0.5f, w.AddEventList(H("t1"), {})},
                                         {1.0f, w.AddEventList(H("t2"), {})}});
    const uint32_t state = w.AddState(0, action, 1, {});
    w.AddEngine("looks", {{H("main"), w.AddSystem(H("s"), H("s"), {{H("s"), state}})}});
    ASSERT_EQ(1, Register(w));
    const auto* a = reinterpret_cast<const EventSeqAction*>(mImages.back()->data() + w.PayloadOffset(action));
    // The result is the first time not before the one given. With times 0, 0.5 and 1, 0.5 gives
    // index 1, 0.7 gives index 2, and 1.5 lies past the last one and gives -1.
    EXPECT_EQ(1, a->GetTimeIndex(0.5f));
    EXPECT_EQ(2, a->GetTimeIndex(0.7f));
    EXPECT_EQ(-1, a->GetTimeIndex(1.5f));
    // The lists of the tags come before those of the times, so with two tags the timed list 0 is
    // entry 2 overall.
    EXPECT_EQ(a->EventLists()[2], a->GetEventList(false, 0));
    EXPECT_EQ(H("t0"), a->GetEventList(false, 0)->fNameHash);
    EXPECT_EQ(a->EventLists()[1], a->GetEventList(true, 1));
    EXPECT_EQ(tagIds[1], a->GetEventList(true, 1)->fNameHash);
    EXPECT_EQ(1, a->GetTagIndex(EventSys::Hash32(tagIds[1])));
    EXPECT_EQ(-1, a->GetTagIndex(EventSys::Hash32(H("tagC"))));
}

TEST_F(EventSequenceDataTest, EventOfNoDefinitionStops)
{
    EventSequenceWriter w;
    // The message prints the id in decimal: 0x12345678 is 305419896.
    const uint32_t list = w.AddEventList(H("bad"), {{0x12345678u, {}}});
    const uint32_t action = w.AddAction(H("act"), 1.0f, {}, {{0.0f, list}});
    const uint32_t state = w.AddState(0, action, 1, {});
    w.AddEngine("unknown", {{H("main"), w.AddSystem(H("s"), H("s"), {{H("s"), state}})}});
    EXPECT_NE(std::string::npos,
              RegisterFailure(w).find("EventListResolver: Received event (305419896) with no definition"));
}

// A chunk stream copied to a 16-byte aligned block.
struct Stream : SequencerTest::Image {
    explicit Stream(const ChunkWriter& writer) : SequencerTest::Image(writer.GetBuffer()) {}
    bChunk* chunk() { return reinterpret_cast<bChunk*>(data()); }
    // The header sits at a 16-byte boundary of the chunk's data, which is why the stream has to be
    // copied to an aligned block first.
    bChunkCarpHeader* header(bChunk* c) { return reinterpret_cast<bChunkCarpHeader*>(c->GetAlignedData(16)); }
};

TEST_F(EventSequenceDataTest, ChunkLoadersRegisterAndUnregisterContainersAndSingleFiles)
{
    EventSequenceWriter one = Plain("chunked1"), two = Plain("chunked2");
    ChunkWriter writer;
    EventSequenceWriter::WriteContainer(writer, {&one, &two});
    Stream stream(writer);
    ASSERT_TRUE(CallChunkLoader(stream.chunk()));
    bChunk* first = stream.chunk()->GetFirstChunk();
    // Loading sets bit 0 in the header flags of the child chunk, inside the loaded stream itself.
    EXPECT_EQ(1, stream.header(first)->mFlags & 1);
    EXPECT_NE(nullptr, EventSequencer::FindEngineData(EventSys::Hash32("chunked2")));
    ASSERT_TRUE(CallChunkUnloader(stream.chunk()));
    EXPECT_EQ(nullptr, EventSequencer::FindEngineData(EventSys::Hash32("chunked1")));

    ChunkWriter single;
    one.WriteChunk(single);
    Stream alone(single);
    // Unloading data that was not loaded first raises an assertion instead of returning 0.
    EXPECT_NE(std::string::npos, AssertText([&] { UnloaderEventSequence(alone.chunk()); }).find("before it was loaded"));
    EXPECT_EQ(1, LoaderEventSequence(alone.chunk()));
    EXPECT_EQ(1, UnloaderEventSequence(alone.chunk()));
    // A chunk of another id on its own gives 0 from both functions, without an assertion; the same
    // id inside a container is an error, as the next test shows.
    bChunk other{0x00034A07u, 0};
    EXPECT_EQ(0, LoaderEventSequence(&other));
    EXPECT_EQ(0, UnloaderEventSequence(&other));
}

TEST_F(EventSequenceDataTest, ContainerWithAnotherChunkStops)
{
    ChunkWriter writer;
    writer.BeginChunk(EventSequenceWriter::kContainerId);
    writer.AddChunk(0x00034A07u, "abcd", 4);
    writer.EndChunk();
    Stream stream(writer);
    EXPECT_NE(std::string::npos, AssertText([&] { LoaderEventSequence(stream.chunk()); })
                                     .find("EventSys: event sequence container holds chunk 0x00034A07"));
}

// A file using every record kind; each case damages one word of it.
TEST_F(EventSequenceDataTest, DamagedImagesAreRefusedAndRegisterNothing)
{
    EventSequenceWriter w;
    // The list holds a 16-byte head, one 16-byte entry at 16 and the event's data at 32. The
    // damaged offsets 24 and 32 are thus the entry's data offset and the id that heads the data.
    const uint32_t list = w.AddEventList(H("l"), {{EProcessStimulus::kEventID, {H("x"), H("y"), 0}}});
    const uint32_t action = w.AddAction(H("act"), 1.0f, {{H("tag"), list}}, {{0.0f, list}});
    const uint32_t filter = w.AddFilter({{0, H("stimulus"), 0, 1, {}}, {EventSys::ConstHash32("QSimTime"), H("time"), 1, 1, {}}},
                                        EventSequenceWriter::CompileExpression("stimulus"));
    const uint32_t state = w.AddState(filter, action, 1, {{H("go"), H("s"), action}});
    const uint32_t system = w.AddSystem(H("s"), H("s"), {{H("s"), state}});
    const uint32_t engine = w.AddEngine("damaged", {{H("main"), system}});
    const std::vector<unsigned char> good = w.BuildImage();
    // Inputs lie in search-tree order: the larger name first.
    const size_t queryDesc = 16 + (H("time") > H("stimulus") ? 0 : 20);
    // A case names a record, a byte offset in its payload and the 32-bit word to put there. Some
    // values are slightly too large, some refer to an existing record of the wrong kind, and some
    // are huge: 0x40000000 stimuli times an entry size that is a multiple of 4 wraps to 0 in 32
    // bits, so a check on a 32-bit product would let it through.
    struct Case {
        const char* what;
        uint32_t record;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"engine system count", engine, 4, 0x10000000u},
        {"engine system reference", engine, 16, 0x65537777u},
        {"engine name reference", engine, 0, 0},
        {"system state count", system, 8, 3},
        {"system state reference to a list", system, 16, list},
        {"state stimulus count", state, 0, 0x40000000u},
        {"state filter reference to an action", state, 4, action},
        {"response action reference", state, 24, 0},
        {"action tag count", action, 4, 9},
        {"event count", list, 0, 2},
        {"event data offset", list, 24, 0x1000u},
        {"event data id", list, 32, 0x1234u},
        {"filter query count", filter, 0, 1000},
        {"filter expression size", filter, 8, 0x7FFFFFF0u},
        {"filter input index", filter, 16 + 8, 64},
        {"filter query data offset", filter, queryDesc + 16, 0x100u},
        {"expression parameter count", filter, 16 + 40 + 4, 100},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage to one word, so a refusal can be traced to
        // it.
        std::vector<unsigned char> bad = good;
        std::memcpy(&bad[w.PayloadOffset(c.record) + c.offset], &c.value, 4);
        SequencerTest::Image image(bad);
        EXPECT_EQ(-1, EventSequencer::RegisterEngines(image.data(), image.size())) << c.what;
        // The refusal has to leave no trace: the engine's name must not be found after a failed
        // registration.
        EXPECT_EQ(nullptr, EventSequencer::FindEngineData(EventSys::Hash32("damaged"))) << c.what;
    }
    // The undamaged image still registers, so the cases failed because of their changed word, and
    // no earlier attempt left the name behind to clash.
    EXPECT_EQ(1, Register(w));
}

TEST_F(EventSequenceDataTest, DictionaryHoldsTheTextsOfLoadedStringTables)
{
    // The debug dictionary joins when the sequencer is started with it.
    EventSequencer::Init(476, true);
    ASSERT_NE(nullptr, EventSequencer::gDictionary);
    EventSequenceWriter w = Plain("worded");
    w.AddStrings({"go", "back", "go"});
    ASSERT_EQ(1, Register(w));
    // The repeated text is kept as two entries under one key, so the count follows the string
    // table and not the distinct words.
    EXPECT_EQ(2u, EventSequencer::gDictionary->count(H("go")));
    EXPECT_STREQ("back", EventSequencer::gDictionary->find(H("back"))->second);
    EXPECT_EQ(1, EventSequencer::UnregisterEngines(mImages.back()->data()));
    // The image may go now that it is unregistered; the other way round, the sequencer would read
    // freed data while unregistering.
    mImages.pop_back();
    EXPECT_TRUE(EventSequencer::gDictionary->empty());
}

// A state's own action that is a transition of no time would re-enter the
// default state without end.
TEST_F(EventSequenceDataTest, StateTransitionOfNoTimeIsRefused)
{
    EventSequenceWriter w;
    const uint32_t action = w.AddAction(H("blink"), 0.0f, {}, {});
    // Flags of 0 make the state's own action a transition, unlike the state actions of the runtime
    // tests, which set bit 0; together with a duration of 0 this is the refused case.
    const uint32_t state = w.AddState(0, action, 0, {});
    w.AddEngine("spin", {{H("main"), w.AddSystem(H("s"), H("s"), {{H("s"), state}})}});
    EXPECT_EQ(-1, Register(w));
    EXPECT_EQ(nullptr, EventSequencer::FindEngineData(EventSys::Hash32("spin")));
}

}  // namespace
