// Shared set-up of the sequencer tests: event-sequence files made with the
// writer and registered from aligned copies, marker event lists whose firing
// can be read back from event queue 0, and clean-up of instances and files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "EventTestSupport.h"
#include "events/EventSequencer.h"
#include "events/EventSequencerEngine.h"
#include "events/EventSequencerSystem.h"
#include "tools/lib/EventSequenceWriter.h"

namespace SequencerTest {

inline uint32_t H(const char* text) { return EventSys::ConstHash32(text); }

// An image copied to a 16-byte aligned block.
struct Image {
    std::vector<unsigned char> bytes;
    explicit Image(const std::vector<unsigned char>& image) : bytes(image.size() + 16) { Copy(image); }
    void Copy(const std::vector<unsigned char>& image);
    unsigned char* data();
    unsigned int size() const { return unsigned(bytes.size() - 16); }
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers a copy of the writer's image; the number of engines, -1 refused.
    int Register(const EventSequenceWriter& writer);
    // An event list firing one marker event named `name`.
    uint32_t Marker(EventSequenceWriter& writer, const char* name);
    // Marker names waiting in queue 0, in order; the queue is emptied unless
    // asked not to.
    std::vector<std::string> Fired(bool clear = true);
    EventSequencer::IEngine* Create(const char* name, float time = 0.0f, float rate = 1.0f,
                                    EventSequencer::IContext* context = nullptr);

    std::vector<std::unique_ptr<Image>> mImages;
    std::vector<EventSequencer::IEngine*> mEngines;
    std::vector<std::string> mMarkerNames;
};

}  // namespace SequencerTest
