// Shared set-up of the event tests.
#include "EventTestSupport.h"

#include <cstdlib>
#include "core/Korb.hpp"

namespace EventTest {

namespace {

// Plain 16-byte aligned blocks for the package.
class TestAllocator : public EventSys::IAllocator {
public:
    void* Alloc(unsigned int size, const char*) override
    {
        return size == 0 ? nullptr : std::aligned_alloc(16, (size + 15) & ~15u);
    }
    void Free(void* block, unsigned int, const char*) override { std::free(block); }
};

TestAllocator gAllocator;

void ThrowingSink(const char* text)
{
    throw AssertFailure(text);
}

bAssertFailFunctionType gSavedSink = nullptr;

}  // namespace

void StartEventSys()
{
    if (EventSys::Exists())
        return;
    EventSys::InitParameters params;
    params.allocator = &gAllocator;
    params.event_pool_sizes[0] = 16384;
    params.event_pool_sizes[1] = 16384;
    params.sequencer_limit = 476;
    params.allow_messages = true;  // as start-up does: the message bus comes up with the queues
    params.disable_dictionary = true;
    EventSys::Init(&params);
    EventSys::SetQueueDependancy(1, 0);
}

ThrowingAsserts::ThrowingAsserts()
{
    gSavedSink = bAssertFailFunction;
    bAssertFailFunction = ThrowingSink;
}

ThrowingAsserts::~ThrowingAsserts() { bAssertFailFunction = gSavedSink; }

}  // namespace EventTest
