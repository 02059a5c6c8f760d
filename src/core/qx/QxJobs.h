// Job entry points: how a job is described to the job manager.
#pragma once

namespace Qx {
namespace Jobs {

enum class JobPriority : unsigned int { HIGH = 0, MEDIUM = 0x80, LOW = 0xFF };
// One bit per processing unit 0 to 5.
enum class JobAffinity : unsigned int {
    UNIT0 = 0x01, UNIT1 = 0x02, UNIT2 = 0x04, UNIT3 = 0x08, UNIT4 = 0x10, UNIT5 = 0x20, ANY = 0x3F
};
enum class JobEnvironment : unsigned int { LOCAL = 0 };
enum class KernelSwap : unsigned int { OFF = 0, ON = 1 };
enum class CodeRecycle : unsigned int { OFF = 0, ON = 1 };

typedef void (*LocalJobFunction)(unsigned long, unsigned long, unsigned long, unsigned long);

class EntryPoint {
public:
    enum { NAME_LENGTH = 16 };

    char mName[NAME_LENGTH];
    JobPriority mPriority;
    JobAffinity mAffinity;
    JobEnvironment mEnvironment;
    KernelSwap mKernelSwap;
    CodeRecycle mCodeRecycle;
    bool mBreakOnEntry;
    bool mAllowSleepOn;
    LocalJobFunction mLocalJob;

    explicit EntryPoint(LocalJobFunction job);

    void SetDefaultSettings();
    // For the local environment the code is the job function; size is unused.
    void SetCode(JobEnvironment environment, const void* code, int size);
    void SetCode(LocalJobFunction job);
    // Keeps at most 15 characters; null gives an empty name.
    void SetName(const char* name);
};

}  // namespace Jobs
}  // namespace Qx
