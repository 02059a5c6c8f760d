// Tests of the behaviour base's static Destroy.
#include <gtest/gtest.h>

#include "core/utl/UContainer.h"
#include "physics/Behavior.h"

namespace {

// Checks that Behavior::Destroy accepts null and runs a derived destructor through the base
// pointer; Probe reports this by setting the caller's bool, which must therefore outlive it.
struct Probe : Behavior {
    bool* destroyed;
    explicit Probe(bool* d) : destroyed(d) {}
    ~Probe() override { *destroyed = true; }
};

TEST(Behavior, DestroyDeletesThroughTheVirtualDestructorAndIgnoresNull)
{
    Behavior::Destroy(nullptr);
    bool destroyed = false;
    Behavior::Destroy(new Probe(&destroyed));
    EXPECT_TRUE(destroyed);
}

TEST(Behavior, EmptyBehaviourListGoesQuietly)
{
    UTL::Collections::Container<Behavior> behaviors;
    EXPECT_TRUE(behaviors.GetElements().empty());
}

}  // namespace
