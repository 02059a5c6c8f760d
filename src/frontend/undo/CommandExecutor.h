// The body shop's undo history: done commands within a count and a memory
// budget, and the commands undone since the last new one.
#pragma once

class AbstractCommand {
public:
    AbstractCommand() = default;
    AbstractCommand(const AbstractCommand&) = delete;
    AbstractCommand& operator=(const AbstractCommand&) = delete;
    virtual ~AbstractCommand() = default;
    // True when the command took effect and may be recorded.
    virtual bool Execute() = 0;
    virtual bool Unexecute() = 0;
    // Bytes the command holds, counted against the executor's budget.
    virtual int GetMemUsage() = 0;
};

class CommandExecutor {
public:
    // The most done commands kept; the redo stack never holds more either,
    // since only done commands move to it.
    static constexpr int kMaxCommands = 20;
    static constexpr int kMaxMemoryUsage = 0x400000;
    // What the executor itself is counted as.
    static constexpr int kBaseMemoryUsage = 48;

    CommandExecutor() = default;
    CommandExecutor(const CommandExecutor&) = delete;
    CommandExecutor& operator=(const CommandExecutor&) = delete;
    ~CommandExecutor() { Reset(); }

    // Takes ownership of the command in every case; a command that fails
    // to execute is deleted and nothing else changes.
    bool ExecuteCommand(AbstractCommand* command);
    bool Undo();
    void Reset();

    bool HasUndo() const { return mNumCommand > 0; }
    bool HasRedo() const { return mNumRedo > 0; }

    // Most recent first.
    AbstractCommand* mCommandStack[kMaxCommands] = {};
    AbstractCommand* mRedoCommandStack[kMaxCommands] = {};
    int mNumRedo = 0;
    int mMaxNumCommand = kMaxCommands;
    int mNumCommand = 0;
    int mMaxMemoryUsage = kMaxMemoryUsage;
    int mMemoryUsage = kBaseMemoryUsage;

private:
    void ClearRedo();
};
