// Shared set-up of the event tests: one started event package with 16384-byte
// queues, queue 1 depending on queue 0, and an assertion sink that throws.
#pragma once

#include <stdexcept>
#include <string>
#include "events/EventSys.h"

namespace EventTest {

// Starts the event package once for the whole test program.
void StartEventSys();

// Thrown by the test assertion sink with the failure text.
struct AssertFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Installs the throwing sink for the scope.
class ThrowingAsserts {
public:
    ThrowingAsserts();
    ~ThrowingAsserts();
};

// Runs f and returns the text of the assertion it raised ("" for none).
template <class F>
std::string AssertText(F&& f)
{
    ThrowingAsserts sink;
    try {
        f();
    } catch (const AssertFailure& failure) {
        return failure.what();
    }
    return std::string();
}

}  // namespace EventTest
