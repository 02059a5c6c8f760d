// Start-up of the animation runtime.
#include "anim/qxgl4/Initializer.h"

#include "anim/qxgl4/AnimBank.h"
#include "anim/qxgl4/DynamicLoader.h"
#include "anim/qxgl4/FnAnimFactory.h"
#include "anim/qxgl4/MemoryPoolManager.h"
#include "anim/qxgl4/QxGL4Internal.h"

namespace QxGL4Anim {

void Initializer::InitInternal(u32 poolSize, bool)
{
    MemoryPoolManager::Startup();
    // Startup sets gMemoryManager, so it has to come before this call through that pointer.
    gMemoryManager->InitAux(poolSize);
    FnAnimFactory::mpFactory = QxGL4Internal::QxGL4Malloc(1, "FnAnimFactory");
    // Gives the loader the functions that make and destroy a bank when it meets an object of
    // AnimBankType.
    QxGL4::gConsPool.AddType(QxGL4::DynamicLoader::AnimBankType, AnimBank::Constructor, AnimBank::Destructor);
}

}  // namespace QxGL4Anim
