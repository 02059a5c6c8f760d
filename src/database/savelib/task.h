// Storage tasks: small state machines advanced one step per worker pass,
// and the task manager that keeps the current one and those it suspended.
#pragma once

namespace Plenkmc {

enum TaskID {
    TID_NONE = 0,
    TID_TRC_STARTGAME = 1,
    TID_TRC_CARDEXISTS = 2,
    TID_TRC_GETCARDINFO = 3,
    TID_TRC_LOADFILE = 4,
    TID_TRC_SAVECHECK = 5,
    TID_TRC_SAVEFILE = 6,
    TID_TRC_DELETEFILE = 7,
    TID_TRC_LIST = 8,
    TID_TRC_LISTENTRIES = 9,
    TID_TRC_LISTFILES = 10,
    TID_TRC_MOUNT = 11,
    TID_TRC_FORMAT = 12,
    TID_STARTGAME_COMMON = 13,
    TID_CARD_EXISTS = 14,
    TID_GET_CARD_INFO = 15,
    TID_MOUNT = 16,
    TID_UNMOUNT = 17,
    TID_CREATE_DIRECTORY = 18,
    TID_DELETE_DIRECTORY = 19,
    TID_OPEN = 20,
    TID_CLOSE = 21,
    TID_DELETE = 22,
    TID_SEEK = 23,
    TID_READ = 24,
    TID_WRITE = 25,
    TID_FLUSH = 26,
    TID_SET_ATTRIBUTES = 27,
    TID_FORMAT = 28,
    TID_FIND = 29,
    TID_SAVE_FILE = 30,
    TID_CHECK_DIRECTORY = 31,
    TID_CHANGE_DIRECTORY = 32,
    TID_CHECK_SPACE = 33,
    TID_SHOW_CARD_STATUS_MSG = 34,
    TID_TOTAL = 35,
};

// Step names shared by every task.
enum TaskState {
    TS_START = 0,
    TS_CHECK_RESULT = 2,
    TS_FAILED = 3,
    TS_WAIT_FOR_USER_REPLY = 5,
    TS_REALLY_EXIT_CONFIRMATION = 6,
    TS_FIND_FIRST = 11,
    TS_FIND_NEXT = 12,
    TS_SEARCH = 13,
    TS_FIND_FILE_RESULT = 14,
    TS_CHECK_CARD = 19,
    TS_CHECK_NEXT_CARD = 21,
    TS_GET_CARD_INFO = 22,
    TS_CHECK_SPACE = 25,
    TS_CHECK_SPACE_RESULT = 26,
    TS_INSUFFICIENT_SYSTEM_BLOCK_ASK_USER = 29,
    TS_INSUFFICIENT_SYSTEM_INODE_ASK_USER = 30,
    TS_INSUFFICIENT_HOME_BLOCK_ASK_USER = 31,
    TS_INSUFFICIENT_HOME_INODE_ASK_USER = 32,
    TS_INSUFFICIENT_SPACE_ASK_USER = 33,
    TS_OVERWRITE_ASK_USER = 63,
    TS_OVERWRITE_CHECK_USER_REPLY = 64,
    TS_WRITE_READY = 69,
    TS_WRITE_WAIT = 70,
    TS_READ_READY = 78,
    TS_USER_CHECK_DATA = 80,
    TS_USER_CHECK_DATA_RESULT = 81,
    TS_OPEN_FILE = 82,
    TS_DELETE_FILE_ASK_USER = 88,
    TS_DELETE_WAIT_FOR_USER_REPLY = 89,
    TS_DELETE_FILE = 90,
    TS_DISPLAY_RESULT = 95,
    TS_WAIT_FOR_RESULT = 97,
    TS_LOAD_READY = 100,
    TS_MOUNT = 101,
    TS_CHECK_REMOUNT = 103,
    TS_CHECK_MOUNT_RESULT = 105,
    TS_SAVE_READY = 110,
    TS_UPDATE_SPACE_USED = 111,
    TS_LOAD_FAILED_INFORM_USER = 114,
    TS_LOAD_FAILED_WAIT_FOR_USER_REPLY = 115,
    TS_DELETE_FAILED_INFORM_USER = 116,
    TS_DELETE_FAILED_WAIT_FOR_USER_REPLY = 117,
    TS_SHOW_CARD_STATUS_MSG = 123,
    TS_DONE = 125,
    TS_END = 126,
};

class TaskManager;

class Task {
public:
    Task(TaskID id, TaskManager* parent) : mParent(parent), mID(id) {}
    virtual ~Task() {}
    virtual void Init(bool notifyUser);

    TaskManager* mParent;
    TaskID mID;
    TaskState mState = TS_START;
    TaskState mSubstate = TS_START;
};

struct TaskStack {
    static constexpr int kCapacity = 16;
    Task* mBuf[kCapacity] = {};
    int mNumTasks = 0;
};

class TaskManager {
public:
    virtual ~TaskManager() {}
    // Makes `task` current; the task that was current waits on the stack
    // (a push onto a full stack is dropped).
    virtual void StartTask(Task* task);
    // The ending task gives way to the one it suspended, if any.
    virtual void EndTask(Task* task);
    virtual void UpdateCurrentTask() {}
    // Ends every task at once.
    void ClearTask();

    Task* mCurrentTask = nullptr;
    TaskStack mTaskStack;
};

}  // namespace Plenkmc
