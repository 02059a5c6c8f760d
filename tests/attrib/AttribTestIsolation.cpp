// Every attribute test starts with no database, as it does when it runs in a
// process of its own: a database an earlier test in the same process left
// loaded is set aside for the test and put back after it.
#include <gtest/gtest.h>

#include "attrib/Database.h"

namespace {

class ParkDatabase : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        mSaved = Attrib::Database::sThis;
        Attrib::Database::sThis = nullptr;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (Attrib::Database::sThis == nullptr) Attrib::Database::sThis = mSaved;
    }
    Attrib::Database* mSaved = nullptr;
};

const bool kRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ParkDatabase);
    return true;
}();

}  // namespace
