// The data-access manager: one door by id, each id sent to the interface of
// its thousand-wide block.
#include <gtest/gtest.h>

#include <string>

#include "database/DALManager.h"
#include "support/ThrowingAsserts.h"

namespace {

// Answers only GetInt 6000, and reports the rest as a domain interface does.
struct CareerLike : DALInterface {
    using DALInterface::DALInterface;
    // Counts the requests that passed the block check in GetInt, even those refused afterwards, so
    // a test can tell an id that never arrived from one that was not handled.
    int calls = 0;
    // The first three arguments after the output, as the latest counted request brought them.
    int lastParams[3] = {};
    bool GetFloat(int, float&, int, int, int) override { return false; }
    bool SetFloat(int, float, int, int, int) override { return false; }
    bool GetInt(int valueType, int& out, int p1, int p2, int p3) override
    {
        // This check comes before the counting, so an id of another block leaves calls and
        // lastParams as they were.
        if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
        ++calls;
        lastParams[0] = p1;
        lastParams[1] = p2;
        lastParams[2] = p3;
        // Ids of the block other than 6000 have been counted by now. They leave here without
        // writing to out.
        if (valueType != 6000) return ReportInvalidValueType("DALCareer", "GetInt", valueType);
        out = 77;
        return true;
    }
    bool SetInt(int, int, int, int, int) override { return false; }
    bool IncrementInt(int, int, int, int, int) override { return false; }
    bool DecrementInt(int, int, int, int, int) override { return false; }
    bool GetString(int, char*, int, int, int, int) override { return false; }
    bool SetString(int, const char*, int, int, int, int) override { return false; }
};

TEST(DataAccessLayer, NothingAnswersBeforeInitAndASecondInitIsReported)
{
    DALManager manager;
    // A value no interface has written, so an untouched output can be told from an answer of 0.
    float f = 2.0f;
    EXPECT_FALSE(manager.IsInterfaceValid(5000));
    EXPECT_FALSE(manager.GetFloat(5000, f));
    EXPECT_EQ(f, 2.0f);
    manager.Init();
    EXPECT_TRUE(manager.IsInterfaceValid(5000));
    // Slot 12 stays empty even after Init, so ids 12000 to 12999 have nobody to answer them. The
    // loop below skips it for that reason.
    EXPECT_EQ(manager.mInterfaces[12], nullptr);
    for (int i = 0; i < DALManager::kNumInterfaces; ++i) {
        if (i == 12) continue;
        EXPECT_NE(manager.mInterfaces[i], nullptr) << i;
    }
    // Made only now, so the first Init runs with the usual handling. From here a failed assertion
    // arrives as an exception whose text can be read.
    ThrowingAsserts asserts;
    try {
        manager.Init();
        ADD_FAILURE() << "a second Init went through";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("!mInited"), std::string::npos) << e.what();
    }
}

TEST(DataAccessLayer, IdsOfNoInterfaceOrOutOfRangeAnswerFalseUntouched)
{
    DALManager manager;
    manager.Init();
    CareerLike career(6);
    // The slot number is the id divided by 1000, so 6000 to 6999 now reach career.
    manager.mInterfaces[6] = &career;
    // 12000 and 12999 are the two ends of the empty block. -1 needs its own case because -1 / 1000
    // truncates to 0 in C++, so the quotient alone would pick block 0, whereas -1000 gives -1.
    for (const int id : {12000, 12999, -1, -1000, 15000, 999999}) {
        int v = 5;
        float f = 5.0f;
        char text[4] = "abc";
        EXPECT_FALSE(manager.GetInt(id, v)) << id;
        EXPECT_FALSE(manager.GetFloat(id, f)) << id;
        EXPECT_FALSE(manager.GetString(id, text, 4)) << id;
        EXPECT_FALSE(manager.SetInt(id, 1)) << id;
        EXPECT_EQ(v, 5);
        EXPECT_EQ(f, 5.0f);
        EXPECT_STREQ(text, "abc");
    }
    EXPECT_EQ(career.calls, 0);
    int v = 0;
    // The counterpart to the loop: a handled id does get through, so the zero count above is not
    // due to a career that cannot be reached.
    EXPECT_TRUE(manager.GetInt(6000, v, 1, 2, 3));
    EXPECT_EQ(v, 77);
    EXPECT_EQ(career.lastParams[0], 1);
    EXPECT_EQ(career.lastParams[2], 3) << "every argument is forwarded";
    // career is a local declared after manager and is destroyed before it, so the slot must not
    // keep pointing at it.
    manager.mInterfaces[6] = nullptr;
}

TEST(DataAccessLayer, AnIdTheInterfaceDoesNotHandleIsReportedByItsOwnText)
{
    DALManager manager;
    manager.Init();
    CareerLike career(6);
    manager.mInterfaces[6] = &career;
    ThrowingAsserts asserts;
    int v = 0;
    try {
        // The result is not looked at, since control is expected to leave through the exception.
        manager.GetInt(6002, v);
        ADD_FAILURE() << "not reported";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("DALCareer: Attempting to GetInt on valueType: 6002 which is not valid"),
                  std::string::npos)
            << e.what();
    }
    // An interface asked for an id of another block is a programming error.
    EXPECT_THROW(career.IsInterfaceValid(7000), AssertionThrown);
    // The check goes by block and not by id: 6999 passes although GetInt would report it.
    EXPECT_TRUE(career.IsInterfaceValid(6999));
    manager.mInterfaces[6] = nullptr;
}

TEST(DataAccessLayer, TheTemplateAnswersItsOneIdAndReportsTheRest)
{
    float f = 4.0f;
    // Uses the program-wide manager, whose block 0 is the template. Starting f at 4 shows that the
    // 0 was really written.
    EXPECT_TRUE(gTheDALManager.GetFloat(0, f));
    EXPECT_EQ(f, 0.0f);
    EXPECT_NE(FailureOf([&] { gTheDALManager.GetFloat(1, f); })
                  .find("DALTemplate: Attempting to GetFloat on valueType: 1 which is not valid"),
              std::string::npos);
    int v = 6;
    EXPECT_FALSE(gTheDALManager.GetInt(0, v));
    EXPECT_EQ(v, 6);
}

}  // namespace
