// The reference-counted base of the back end: the game's system services,
// the mutex made from them, and the count that ends the instance.
#pragma once

#include "database/savelib/memcard.h"

namespace Plenkmc {

class InterfaceImp : public Interface {
public:
    explicit InterfaceImp(const SystemInterface& system);
    ~InterfaceImp() override;
    int AddRef() override;
    // Drops every queued task, then a reference; the last one destroys the instance.
    int Release() override;

    SystemInterface mISystem;
    IMutex* mMutex = nullptr;
    int mRefcount = 0;
};

}  // namespace Plenkmc
