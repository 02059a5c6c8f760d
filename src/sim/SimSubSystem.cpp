// Registration and by-name start and shutdown of the simulation sub-systems.
#include "sim/SimSubSystem.h"

namespace Sim {

SubSystem::SubSystem(const char* name, Function init, Function restore)
    : mInit(init), mRestore(restore), mNext(mHead), mSig(stringhash32(name)), mName(name)
{
    mHead = this;
}

void SubSystem::Init(UCrc32 name)
{
    for (SubSystem* s = mHead; s != nullptr; s = s->mNext) {
        if (s->mSig == name && s->mInit != nullptr) {
            s->mInit();
            return;
        }
    }
}

void SubSystem::Shutdown(UCrc32 name)
{
    for (SubSystem* s = mHead; s != nullptr; s = s->mNext) {
        if (s->mSig == name && s->mRestore != nullptr) {
            s->mRestore();
            return;
        }
    }
}

}  // namespace Sim
