// Reading the queue-mode names of data-built stimulus events.
#include "events/StimulusQueueMode.h"

#include <gtest/gtest.h>

namespace {

// Turns queue-mode name hashes into modes and checks that both a hash of 0 and a name that is no
// mode come out as QUEUE_ALLOW, so bad data still yields a usable mode.
TEST(StimulusQueueMode, NamesAndZeroReadAsTheirModesAndBadDataAsAllow)
{
    using namespace EventSequencer;
    const struct {
        EventSys::Hash32 name;
        QueueMode mode;
    } cases[] = {
        {EventSys::Hash32(0u), QUEUE_ALLOW},
        {EventSys::Hash32("QUEUE_ALLOW"), QUEUE_ALLOW},
        {EventSys::Hash32("QUEUE_SHALLOW"), QUEUE_SHALLOW},
        {EventSys::Hash32("QUEUE_DISABLE"), QUEUE_DISABLE},
        {EventSys::Hash32("QUEUE_FLUSH"), QUEUE_FLUSH},
        {EventSys::Hash32("QUEUE_ABORT"), QUEUE_ABORT},
        {EventSys::Hash32("QUEUE_SOMETIMES"), QUEUE_ALLOW},  // not a mode: reported, not fatal
    };
    // The failure message gives the hash in hex, since the table keeps no text.
    for (const auto& c : cases) EXPECT_EQ(QueueModeFromName(c.name), c.mode) << std::hex << c.name.Value;
}

}  // namespace
