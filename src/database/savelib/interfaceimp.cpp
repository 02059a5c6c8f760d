// The back end's single instance: made on the first request, counted, and
// destroyed by its last Release.
#include "database/savelib/interfaceimp.h"

#include <new>

#include "database/savelib/locale.h"
#include "database/savelib/rev_interface.h"

namespace Plenkmc {

Interface* gInterface = nullptr;

Interface* Interface::CreateInstance(const SystemInterface& system)
{
    SetMemAllocator(system.mAllocator);
    if (!gInterface) {
        void* memory = AllocateMem(nullptr, sizeof(REVInterface), 0, 0, 0);
        if (memory) gInterface = new (memory) REVInterface(system);
    } else {
        gInterface->AddRef();
    }
    return gInterface;
}

InterfaceImp::InterfaceImp(const SystemInterface& system) : mISystem(system), mRefcount(1)
{
    Locale::SetLocaleGetStrCallback(system.mGetStrCallback);
    mMutex = mISystem.mMutex ? mISystem.mMutex->CreateInstance() : nullptr;
}

InterfaceImp::~InterfaceImp()
{
    // The game's factory objects are held from creation to here.
    if (mMutex) mMutex->Release();
    if (mISystem.mThread) mISystem.mThread->Release();
    if (mISystem.mMutex) mISystem.mMutex->Release();
}

int InterfaceImp::AddRef() { return ++mRefcount; }

int InterfaceImp::Release()
{
    ClearTask();
    const int count = --mRefcount;
    if (count == 0) {
        if (gInterface == this) gInterface = nullptr;
        this->~InterfaceImp();
        FreeMem(this);
    }
    return count;
}

}  // namespace Plenkmc
