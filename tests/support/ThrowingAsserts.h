// Test helper: failed assertions and data errors become exceptions while the
// guard lives, so a test can check the failure text and carry on.
#pragma once

#include <stdexcept>
#include <string>

#include "core/DataError.h"
#include "core/Korb.hpp"

struct AssertionThrown : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ThrowingAsserts {
    ThrowingAsserts() : mSaved(bAssertFailFunction), mSavedDataError(bDataErrorFunction)
    {
        bAssertFailFunction = [](const char* text) { throw AssertionThrown(text); };
        bDataErrorFunction = [](const char* text) { throw AssertionThrown(text); };
    }
    ~ThrowingAsserts()
    {
        bAssertFailFunction = mSaved;
        bDataErrorFunction = mSavedDataError;
    }
    ThrowingAsserts(const ThrowingAsserts&) = delete;
    ThrowingAsserts& operator=(const ThrowingAsserts&) = delete;

    bAssertFailFunctionType mSaved;
    bDataErrorFunctionType mSavedDataError;
};

// The text of the assertion that `f` failed, or "" when it failed none.
template <typename Fn>
std::string FailureOf(Fn f)
{
    ThrowingAsserts asserts;
    try {
        f();
    } catch (const AssertionThrown& e) {
        return e.what();
    }
    return "";
}
