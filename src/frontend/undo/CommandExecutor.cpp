// The undo history's bookkeeping: the oldest command goes first when the
// count or the memory budget would be exceeded.
#include "frontend/undo/CommandExecutor.h"

void CommandExecutor::ClearRedo()
{
    for (int i = 0; i < mNumRedo; ++i) {
        delete mRedoCommandStack[i];
        mRedoCommandStack[i] = nullptr;
    }
    mNumRedo = 0;
}

bool CommandExecutor::ExecuteCommand(AbstractCommand* command)
{
    if (command == nullptr) return false;
    if (!command->Execute()) {
        delete command;
        return false;
    }
    ClearRedo();
    const int usage = command->GetMemUsage();
    // The array caps the count even if mMaxNumCommand was raised.
    const int maxCount = mMaxNumCommand < kMaxCommands ? mMaxNumCommand : kMaxCommands;
    while (mNumCommand > 0 && (mNumCommand >= maxCount || mMemoryUsage + usage >= mMaxMemoryUsage)) {
        AbstractCommand* oldest = mCommandStack[--mNumCommand];
        mCommandStack[mNumCommand] = nullptr;
        mMemoryUsage -= oldest->GetMemUsage();
        delete oldest;
    }
    for (int i = mNumCommand; i > 0; --i) mCommandStack[i] = mCommandStack[i - 1];
    mCommandStack[0] = command;
    ++mNumCommand;
    mMemoryUsage += usage;
    return true;
}

bool CommandExecutor::Undo()
{
    if (mNumCommand == 0) return false;
    AbstractCommand* top = mCommandStack[0];
    if (!top->Unexecute()) return false;
    for (int i = 0; i + 1 < mNumCommand; ++i) mCommandStack[i] = mCommandStack[i + 1];
    mCommandStack[--mNumCommand] = nullptr;
    mMemoryUsage -= top->GetMemUsage();
    // Room is certain: the redo stack only ever holds commands that were done.
    for (int i = mNumRedo; i > 0; --i) mRedoCommandStack[i] = mRedoCommandStack[i - 1];
    mRedoCommandStack[0] = top;
    ++mNumRedo;
    return true;
}

void CommandExecutor::Reset()
{
    for (int i = 0; i < mNumCommand; ++i) {
        delete mCommandStack[i];
        mCommandStack[i] = nullptr;
    }
    mNumCommand = 0;
    ClearRedo();
    mMemoryUsage = kBaseMemoryUsage;
}
