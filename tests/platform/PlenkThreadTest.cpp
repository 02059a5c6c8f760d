// Tests of the platform package's current-thread test.
#include "platform/PlenkThread.h"

#include <gtest/gtest.h>
#include <thread>
#include "host/os/OSThread.h"

TEST(PlenkThread, CurrentThreadTest)
{
    THREAD_init();
    THREAD* const self = reinterpret_cast<THREAD*>(-1);
    EXPECT_TRUE(THREAD_iscurrent(nullptr));
    EXPECT_TRUE(THREAD_iscurrent(self));

    THREAD* const mainThread = reinterpret_cast<THREAD*>(OSGetCurrentThread());
    EXPECT_TRUE(THREAD_iscurrent(mainThread));

    bool isMain = true, isSelf = false, isRecord = true;
    std::thread other([&] {
        isMain = THREAD_iscurrent(nullptr);
        isSelf = THREAD_iscurrent(self);
        isRecord = THREAD_iscurrent(mainThread);
    });
    other.join();
    EXPECT_FALSE(isMain);
    EXPECT_TRUE(isSelf);
    EXPECT_FALSE(isRecord);
}
