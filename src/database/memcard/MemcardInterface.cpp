// The save library's front: one instance, forwarding to its implementation.
#include "database/memcard/MemcardInterface.h"

#include <new>

#include "database/savelib/memcard_interface_impl.h"
#include "database/savelib/memcard_taskmanager.h"

namespace PlenkmcIface {

namespace {
const TitleInfo* AlternateOnly(const TitleInfo* titleInfo)
{
    return titleInfo != nullptr && titleInfo->mTitleType == TITLE_ALTERNATE ? titleInfo : nullptr;
}
}  // namespace

MemcardInterface* MemcardInterface::CreateInstance(Plenkmc::SystemInterface* system, IGameInterface* game,
                                                   GameInfo* gameInfo)
{
    Plenkmc::SetMemAllocator(system != nullptr ? system->mAllocator : nullptr);
    if (spInstance == nullptr) {
        void* memory = Plenkmc::AllocateMem("MemcardInterface", sizeof(MemcardInterface), 0, 0, 0);
        if (memory != nullptr) spInstance = new (memory) MemcardInterface(system, game, gameInfo);
    }
    return spInstance;
}

void MemcardInterface::DestroyInstance()
{
    if (spInstance == nullptr) return;
    MemcardInterface* front = spInstance;
    spInstance = nullptr;
    front->~MemcardInterface();
    Plenkmc::FreeMem(front);
}

MemcardInterface::MemcardInterface(Plenkmc::SystemInterface* system, IGameInterface* game, GameInfo* gameInfo)
{
    void* memory = Plenkmc::AllocateMem("MemcardInterfaceImpl", sizeof(MemcardInterfaceImpl), 0, 0, 0);
    if (memory != nullptr) mImpl = new (memory) MemcardInterfaceImpl(system, game, gameInfo);
}

MemcardInterface::~MemcardInterface()
{
    if (mImpl == nullptr) return;
    mImpl->~MemcardInterfaceImpl();
    Plenkmc::FreeMem(mImpl);
    mImpl = nullptr;
}

void MemcardInterface::BootupCheck(const BootupCheckParams* params, unsigned long nEntries, const char** entryNames,
                                   char16_t* content)
{
    if (mImpl && mImpl->mTaskManager) mImpl->mTaskManager->BootupCheck(params, nEntries, entryNames, content);
}

void MemcardInterface::Save(const char* entryName, const char* header, const char* body, const SaveInfo* saveInfo,
                            const TitleInfo* titleInfo)
{
    if (mImpl && mImpl->mTaskManager) mImpl->mTaskManager->Save(entryName, header, body, saveInfo, titleInfo);
}

void MemcardInterface::Load(const char* entryName, char* header, char* body, const char16_t* contentName,
                            const TitleInfo* titleInfo, const char16_t* typeName)
{
    if (mImpl && mImpl->mTaskManager)
        mImpl->mTaskManager->Load(entryName, header, body, contentName, typeName, AlternateOnly(titleInfo));
}

void MemcardInterface::Delete(const char* entryName, const char16_t* contentName)
{
    if (mImpl && mImpl->mTaskManager) mImpl->mTaskManager->Delete(1, &entryName, contentName);
}

void MemcardInterface::FindEntries(const char* entryNamePattern, const TitleInfo* titleInfo)
{
    if (mImpl && mImpl->mTaskManager) mImpl->mTaskManager->FindEntries(entryNamePattern, AlternateOnly(titleInfo));
}

void MemcardInterface::MessageDone(MessageChoices choice)
{
    if (mImpl) mImpl->MessageDone(choice);
}

void MemcardInterface::CheckCard(CardId)
{
    if (mImpl && mImpl->mTaskManager) mImpl->mTaskManager->CheckCard();
}

void MemcardInterface::SetActiveCard(CardId)
{
    if (mImpl) mImpl->SetActiveCard();
}

void MemcardInterface::SetAutosave(AutosaveState state, unsigned long nSaveReqs, SaveReq** saveReqs,
                                   const char* entryName, CardId)
{
    if (mImpl && mImpl->mTaskManager) mImpl->mTaskManager->SetAutosave(state, nSaveReqs, saveReqs, entryName);
}

void MemcardInterface::SetMessage(MessageState state, unsigned long mask)
{
    if (mImpl) mImpl->SetMessage(state, mask);
}

MemcardTask MemcardInterface::Update(unsigned long elapsedTime)
{
    return mImpl ? mImpl->Update(elapsedTime) : TASK_NONE;
}

bool MemcardInterface::IsResettable() const { return mImpl == nullptr || mImpl->IsResettable(); }

}  // namespace PlenkmcIface
