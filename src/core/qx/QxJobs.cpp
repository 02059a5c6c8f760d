// Job entry points: default settings, code and name.
#include "core/qx/QxJobs.h"

namespace Qx {
namespace Jobs {

// Fills in a job description in two steps: defaults for the settings, then the job function. The
// defaults must come first, because SetDefaultSettings clears mLocalJob and would wipe out a
// function already stored.
EntryPoint::EntryPoint(LocalJobFunction job)
{
    SetDefaultSettings();
    SetCode(job);
}

void EntryPoint::SetDefaultSettings()
{
    mName[0] = 0;
    mPriority = JobPriority::MEDIUM;
    mAffinity = JobAffinity::ANY;
    mEnvironment = JobEnvironment::LOCAL;
    mKernelSwap = KernelSwap::OFF;
    mCodeRecycle = CodeRecycle::ON;
    mBreakOnEntry = false;
    mAllowSleepOn = false;
    mLocalJob = nullptr;
}

void EntryPoint::SetCode(JobEnvironment environment, const void* code, int)
{
    mEnvironment = environment;
    // With any other environment value, mLocalJob keeps its earlier function.
    if (environment == JobEnvironment::LOCAL) mLocalJob = reinterpret_cast<LocalJobFunction>(const_cast<void*>(code));
}

void EntryPoint::SetCode(LocalJobFunction job)
{
    mEnvironment = JobEnvironment::LOCAL;
    mLocalJob = job;
}

void EntryPoint::SetName(const char* name)
{
    // A 20-character name keeps characters 0 to 14, and the terminator goes to index 15.
    int i = 0;
    if (name)
        for (; i < NAME_LENGTH - 1 && name[i]; ++i) mName[i] = name[i];
    mName[i] = 0;
}

}  // namespace Jobs
}  // namespace Qx
