// The automated testers' objects; inactive until their race driving is built.
#include "main/AutomatedTesters.h"

#include <new>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"

SmokeTester* SmokeTester::mInstance = nullptr;
CTKTester* CTKTester::mInstance = nullptr;

void SmokeTester::Init()
{
    if (!mInstance) mInstance = new (kMemCategory_Debug, "Autosmoke System", 1) SmokeTester();
}

void SmokeTester::Service()
{
    if (!mDoSmokeTest) return;
}

void CTKTester::Init()
{
    if (!mInstance) mInstance = new (kMemCategory_Debug, "CTKTester", 1) CTKTester();
}

void CTKTester::Service()
{
    if (!mDoSmokeTest) return;
}
