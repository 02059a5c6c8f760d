// Shared set-up of the sequencer tests.
#include "SequencerTestSupport.h"

#include <cstring>
#include "events/EventQueue.h"
#include "events/generated/EventClasses.h"

namespace SequencerTest {

// Lends the sequencer tests their images and engines and takes them back after each test. Register
// and Create record what they make, so TearDown can release the engines first, then unregister the
// images, then empty the queues. Marker and Fired work as a pair: one builds a list that fires a
// recognisable stimulus, the other reads such stimuli straight out of queue 0 without running
// them.
void Image::Copy(const std::vector<unsigned char>& image) { std::memcpy(data(), image.data(), image.size()); }

unsigned char* Image::data()
{
    // Rounds up to a multiple of 16: 0x1008 becomes 0x1010, and 0x1010 stays. At most 15 bytes are
    // skipped, which the 16 spare ones cover.
    const uintptr_t at = (reinterpret_cast<uintptr_t>(bytes.data()) + 15) & ~uintptr_t(15);
    return reinterpret_cast<unsigned char*>(at);
}

void Fixture::SetUp()
{
    EventTest::StartEventSys();
    EventSys::ClearQueues(-1);
    EventSequencer::Reset(0.0f);
}

void Fixture::TearDown()
{
    for (EventSequencer::IEngine* engine : mEngines)
        engine->Release();
    for (auto& image : mImages)
        EventSequencer::UnregisterEngines(image->data());
    EventSys::ClearQueues(-1);
    EXPECT_EQ(0u, EventSequencer::gNumActiveSystems);
    EXPECT_TRUE(EventSequencer::gInstanceMap->mList.empty());
}

int Fixture::Register(const EventSequenceWriter& writer)
{
    mImages.push_back(std::make_unique<Image>(writer.BuildImage()));
    const int n = EventSequencer::RegisterEngines(mImages.back()->data(), mImages.back()->size());
    // A refused image is dropped at once, so TearDown unregisters only accepted ones.
    if (n < 0)
        mImages.pop_back();
    return n;
}

uint32_t Fixture::Marker(EventSequenceWriter& writer, const char* name)
{
    mMarkerNames.push_back(name);
    // Offered to a system no engine has: performing it does nothing.
    return writer.AddEventList(H(name), {{EProcessStimulus::kEventID, {H("nobody"), H(name), 0}}});
}

std::vector<std::string> Fixture::Fired(bool clear)
{
    std::vector<std::string> names;
    EventSys::Internal::Queue& queue = *EventSys::Internal::Queues[0];
    for (unsigned char* at = queue.mDeletionPoint; at < queue.mCreationPoint;) {
        EventSys::Event* event = reinterpret_cast<EventSys::Event*>(at);
        // Events of other types are stepped over; a stimulus that matches no recorded marker is
        // listed as "?".
        if (auto* marker = dynamic_cast<EProcessStimulus*>(event)) {
            std::string name = "?";
            for (const std::string& n : mMarkerNames)
                if (H(n.c_str()) == marker->fStimulus.Value)
                    name = n;
            names.push_back(name);
        }
        // Events lie back to back, so the size of one leads to the next.
        at += event->fEventSize;
    }
    if (clear)
        EventSys::ClearQueues(0);
    return names;
}

EventSequencer::IEngine* Fixture::Create(const char* name, float time, float rate, EventSequencer::IContext* context)
{
    EventSequencer::IEngine* engine = EventSequencer::Create(context, EventSys::Hash32(name), time, rate);
    if (engine != nullptr)
        mEngines.push_back(engine);
    return engine;
}

}  // namespace SequencerTest
