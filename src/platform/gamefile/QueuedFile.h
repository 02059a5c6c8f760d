// Queued file loads: prioritised reads of file ranges into caller memory, merged, split into blocks and completed in start order.
#pragma once

#include "core/CoreTypes.h"
#include "core/containers/PooledString.h"
#include "core/list/bList.hpp"

constexpr int QueuedFileDefaultPriority = 5;

struct QueuedFileParams {
    int Priority = QueuedFileDefaultPriority;  // larger first
    int BlockSize = 0x7ffffff;                 // largest read in one go
    bool Compressed = false;                   // the range holds an LZ container
    int UncompressedSize = 0;                  // its size after decompression
    int ReadPriority = 100;                    // platform file-system priority
    unsigned int MemFlags = 0;
};

enum QueuedFileStatus {
    QWAITING = 0,
    QREADING = 1,
    QDONE = 2,
    QERROR = 3,
};

typedef void (*QueuedFileCallback1)(void* param);
typedef void (*QueuedFileCallback2)(void* param, int errorStatus);
typedef void (*QueuedFileCallback3)(void* param, int errorStatus, void* param2);

// A completion function of one of the three forms.
struct QueuedFileCallbackFunction {
    int NumArgs;  // 0: none
    union {
        QueuedFileCallback1 One;
        QueuedFileCallback2 Two;
        QueuedFileCallback3 Three;
    };
    // Calls it; the forms with fewer arguments ignore the extra ones.
    void Call(void* param, int errorStatus, void* third) const;
};

class QueuedFile : public bTNode<QueuedFile> {
public:
    QueuedFile(void* buf, const char* filename, int filePos, int numBytes, QueuedFileCallbackFunction callback,
               void* param, void* param2, bool useParam2, const QueuedFileParams* params);

    QueuedFileStatus GetStatus() const { return Status; }
    void BeginRead();
    // Calls the completion function with errorStatus (0 success, 1 failure).
    void CallDoneCallback(int errorStatus);
    static void ReadDoneCallback(void* param);

    void* pBuf;
    Util::PooledString Filename;
    int FilePos;
    int NumBytes;
    int NumRead;
    QueuedFileParams Params;
    QueuedFileCallbackFunction CallbackFunction;
    void* CallbackParam;
    void* CallbackParam2;
    bool CallbackModeUseParam2;
    int Handle;
    QueuedFileStatus Status;

    static int CurrentHandle;
    // Compressed requests whose data has arrived, waiting for decompression.
    // The caller's buffer holds the larger of NumBytes and UncompressedSize.
    static QueuedFile* DecompressionTable[32];
    static int DecompressionTableTop;
    static int DecompressionTableBot;
};

// Requests merged into one read of a file range.
class QueuedFileBundle {
public:
    static constexpr int MaxQueuedFiles = 10;

    QueuedFileBundle();
    // Takes the request when it fits the bundle; false closes the bundle.
    bool TestAddQueuedFile(QueuedFile* q);
    // Completion of the bundle's single read.
    static void ReadDone(void* param, int errorStatus);

    char* ReadBuffer;
    int ReadBufferBot;
    int ReadBufferTop;
    int NumBytesQueued;
    s16 MemoryPoolNumber;
    s16 NumQueuedFiles;
    QueuedFile* QueuedFiles[MaxQueuedFiles];
};

extern int QueuedFileMinPriority;
extern int QueuedFileMinPriorityTimeoutCounter;
extern int EnableQueuedFileBundle;
extern int QueuedFileJoylogEnabled;
extern int QueuedFileNumReadsInProgress;
extern char LastQueuedFilename[100];

void AddQueuedFile(void* buf, const char* filename, int filePos, int numBytes, QueuedFileCallback1 callback,
                   void* param, const QueuedFileParams* params);
void AddQueuedFile(void* buf, const char* filename, int filePos, int numBytes, QueuedFileCallback2 callback,
                   void* param, const QueuedFileParams* params);
void AddQueuedFile2(void* buf, const char* filename, int filePos, int numBytes, QueuedFileCallback3 callback,
                    void* param, void* param2, const QueuedFileParams* params);
// False for cop speech, which is read outside the queue and the replay log.
bool IsQueuedFileJoyloggable(const char* filename);

void ServiceQueuedFiles();
void CheckQueuedFileCallbacks();
void StartQueuedFileReading();
bool IsQueuedFileBusy();
void BlockWhileQueuedFileBusy();
void SetQueuedFileMinPriority(int priority);
// The priority of reads queued without parameters (the car loader lowers it while it queues).
int GetQueuedFileDefaultPriority();
void SetQueuedFileDefaultPriority(int priority);
int GetQueuedFileSize(const char* filename);
void InitQueuedFiles();
