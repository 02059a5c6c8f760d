// Queued file loads: the waiting and reading lists, bundles of merged requests, block splitting, decompression and replay sync.
#include "platform/gamefile/QueuedFile.h"

#include <cstring>
#include <new>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "platform/MainServices.h"
#include "platform/compress/LZCompress.h"
#include "platform/gamefile/bFile.h"

// Each request to read part of a file waits in one list, moves to a second while its read runs,
// and ends with a call to the requester's callback. ServiceQueuedFiles drives this and has to be
// called repeatedly: it settles the oldest running read, then starts waiting ones by priority. A
// request split into blocks goes round once per block, a compressed one passes through the
// decompression ring before it is done, and nearby requests for one file can share a single read.
// Names and statuses also pass through the replay log, so a replay must make these calls in the
// recorded order.
#define NUM_ELEMENTS(a) int(sizeof(a) / sizeof((a)[0]))

int QueuedFileMinPriority = 0;
// Counts the start attempts held back by QueuedFileMinPriority while no read is running. Starting
// a request sets it back to 0.
int QueuedFileMinPriorityTimeoutCounter = 0;
int EnableQueuedFileBundle = 1;
int QueuedFileJoylogEnabled = 1;
// Equals the number of requests in the Reading list, so the two must change together. That
// includes containers still waiting for decompression.
int QueuedFileNumReadsInProgress = 0;
char LastQueuedFilename[100];

int QueuedFile::CurrentHandle = 1;
// A ring indexed by two running counts that are reduced modulo its size on access. With Top at 33
// and Bot at 31, slots 31 and 0 are occupied.
QueuedFile* QueuedFile::DecompressionTable[32];
int QueuedFile::DecompressionTableTop = 0;
int QueuedFile::DecompressionTableBot = 0;

namespace {

constexpr int kSystemPoolNumber = 37;  // the System memory category
constexpr int kMaxReadsInProgress = 3;
constexpr int kBundleAlignment = 2048;
constexpr int kBundleMaxSpan = 0x40000;
// Limits how far a request may stretch the span beyond its own length, that is, the bytes in gaps
// and rounding that are read but belong to no member.
constexpr int kBundleMaxGrowth = 0x8000;
constexpr int kBlockedCallsBeforeTimeout = 11;
constexpr const char* kCopSpeechPattern = "Sound\\Speech\\CopSpeech*.big";

// A list whose members are owned elsewhere.
struct QueuedFileList : public bTList<QueuedFile> {
    ~QueuedFileList() { InitList(); }
};

// Both lists, in static storage that is never destroyed.
struct QueuedFileLists {
    QueuedFileList Waiting;  // sorted by Priority before each start
    QueuedFileList Reading;  // in start order
};

QueuedFileLists& Lists()
{
    alignas(QueuedFileLists) static unsigned char storage[sizeof(QueuedFileLists)];
    // Built by the first call, so the lists can be used even while other statics are still being
    // constructed.
    static QueuedFileLists* lists = new (storage) QueuedFileLists;
    return *lists;
}

int ByPriority(bNode* a, bNode* b)
{
    return bTList<QueuedFile>::ToElement(a)->Params.Priority >= bTList<QueuedFile>::ToElement(b)->Params.Priority;
}

int NumWaitingForDecompression() { return QueuedFile::DecompressionTableTop - QueuedFile::DecompressionTableBot; }

// Decompresses the LZ container the request read into its own buffer; the
// container is checked against the bytes read and the size expected.
bool Decompress(QueuedFile* q)
{
    const int size = q->NumBytes;
    const int expected = q->Params.UncompressedSize;
    if (size <= 0 || expected < 0) return false;
    // The result is written to the buffer that holds the container, so the input is copied out
    // first; otherwise the output would overwrite input not yet decoded. pBuf therefore has to
    // hold the larger of NumBytes and UncompressedSize.
    unsigned char* source = new (kMemCategory_System, "QueuedFile Decompress", 0) unsigned char[size];
    if (!source) return false;
    std::memcpy(source, q->pBuf, size_t(size));
    const int got = LZDecompress(source, unsigned(size), static_cast<unsigned char*>(q->pBuf), unsigned(expected));
    delete[] source;
    if (got != expected) {
        bReleasePrintf("QueuedFile: %s at %d holds no LZ container of %d bytes\n", q->Filename.c_str(), q->FilePos,
                       expected);
        return false;
    }
    return true;
}

// Takes every request out of the decompression ring, decompressed.
void ServiceDecompression()
{
    while (QueuedFile::DecompressionTableBot < QueuedFile::DecompressionTableTop) {
        QueuedFile* q = QueuedFile::DecompressionTable[QueuedFile::DecompressionTableBot %
                                                       NUM_ELEMENTS(QueuedFile::DecompressionTable)];
        // Until this line the request still says QREADING, which keeps CheckQueuedFileCallbacks
        // from delivering a container that has arrived but is not unpacked.
        q->Status = Decompress(q) ? QDONE : QERROR;
        ++QueuedFile::DecompressionTableBot;
    }
}

// Passes one value of the replay log's status channel: recorded while
// capturing, read back while replaying.
void PassStatusBit()
{
    if (gMainServices.JoylogCapturing()) {
        gMainServices.JoylogAddData(0, 1, MainServices::kQueuedFileStatusChannel);
    } else if (gMainServices.JoylogIsReplaying()) {
        // The value is ignored. What counts is that one bit is taken for each bit recorded, so
        // that the statuses behind it in the channel stay aligned.
        gMainServices.JoylogGetData(1, MainServices::kQueuedFileStatusChannel);
    }
}

// Builds a bundle from the front of the waiting list and, with two members
// or more, puts its one read at the front in their place.
void TryStartBundle()
{
    QueuedFileList& waiting = Lists().Waiting;
    QueuedFileBundle* bundle = new (kMemCategory_System, "QueuedFileBundle", 0) QueuedFileBundle;
    // Stops at the first request that cannot join instead of skipping it, so the members are an
    // unbroken run from the front of the sorted list.
    for (QueuedFile* q = waiting.GetHead(); q != waiting.EndOfList(); q = q->GetNext()) {
        if (!bundle->TestAddQueuedFile(q)) break;
    }
    // A lone request stays in the waiting list and is read straight into its own buffer. The bit
    // TestAddQueuedFile passed to the replay log stays spent, in the recording and the replay
    // alike.
    if (bundle->NumQueuedFiles < 2) {
        delete bundle;
        return;
    }
    const int span = bundle->ReadBufferTop - bundle->ReadBufferBot;
    bundle->ReadBuffer = new (kMemCategory_System, "QueuedFileBundle", 0, 64, 0) char[span];
    QueuedFileCallbackFunction done;
    done.NumArgs = 2;
    done.Two = QueuedFileBundle::ReadDone;
    // The merged read is an ordinary request whose callback parameter is the bundle. Its
    // constructor passes the file name through the replay log once more, and the null params give
    // it the default priority.
    QueuedFile* read = new (kMemCategory_System, "QueuedFile", 0)
        QueuedFile(bundle->ReadBuffer, bundle->QueuedFiles[0]->Filename.c_str(), bundle->ReadBufferBot, span, done,
                   bundle, nullptr, false, nullptr);
    // From here on the members are in no list. Only the bundle still refers to them, and ReadDone
    // deletes them.
    for (int i = 0; i < bundle->NumQueuedFiles; ++i) waiting.Remove(bundle->QueuedFiles[i]);
    waiting.AddHead(read);
}

struct DirectRead {
    QueuedFileCallbackFunction Callback;
    void* Param;
};

void DirectReadDone(void* param)
{
    DirectRead* d = static_cast<DirectRead*>(param);
    d->Callback.Call(d->Param, 0, nullptr);
    delete d;
}

// Cop speech: read at once through the game file layer, outside the
// scheduler and the replay log.
void ReadDirect(void* buf, const char* filename, int filePos, int numBytes, QueuedFileCallbackFunction callback,
                void* param)
{
    // These reads are in neither list, so IsQueuedFileBusy does not count them and
    // BlockWhileQueuedFileBusy does not wait for them. If the open fails, the callback runs before
    // AddQueuedFile returns.
    bFile* file = bOpen(filename, BOPEN_MODE_READONLY);
    if (!file) {
        callback.Call(param, 1, nullptr);
        return;
    }
    bSeek(file, filePos, 0);
    // Kept on the heap because it must last until the read completes, which can be after this
    // function has returned.
    DirectRead* d = new (kMemCategory_System, "QueuedFile DirectRead", 0) DirectRead{callback, param};
    bReadAsync(file, buf, numBytes, DirectReadDone, d, 100);
    bClose(file);
}

void Queue(void* buf, const char* filename, int filePos, int numBytes, QueuedFileCallbackFunction callback,
           void* param, void* param2, bool useParam2, const QueuedFileParams* params)
{
    QueuedFile* q = new (kMemCategory_System, "QueuedFile", 0)
        QueuedFile(buf, filename, filePos, numBytes, callback, param, param2, useParam2, params);
    Lists().Waiting.AddTail(q);
}

}  // namespace

// NumArgs selects the pointer to call, and a null pointer is skipped. The one-argument form drops
// errorStatus, so such a callback runs on failure too without being told.
void QueuedFileCallbackFunction::Call(void* param, int errorStatus, void* third) const
{
    switch (NumArgs) {
    case 1: if (One) One(param); break;
    case 2: if (Two) Two(param, errorStatus); break;
    case 3: if (Three) Three(param, errorStatus, third); break;
    default: break;
    }
}

// ---- QueuedFile ----

QueuedFile::QueuedFile(void* buf, const char* filename, int filePos, int numBytes,
                       QueuedFileCallbackFunction callback, void* param, void* param2, bool useParam2,
                       const QueuedFileParams* params)
    : pBuf(buf), Filename(filename), FilePos(filePos), NumBytes(numBytes), NumRead(0),
      Params(params ? *params : QueuedFileParams()), CallbackFunction(callback), CallbackParam(param),
      CallbackParam2(param2), CallbackModeUseParam2(useParam2), Handle(CurrentHandle), Status(QWAITING)
{
    if (params == nullptr) Params.Priority = GetQueuedFileDefaultPriority();
    // Handles run from 1 to 100000 and then start again at 1, so they are unique only within one
    // round.
    CurrentHandle = CurrentHandle >= 100000 ? 1 : CurrentHandle + 1;

    // The replay must queue the same files in the same order.
    char name[256];
    bSafeStrCpy(name, filename, sizeof(name));
    if (gMainServices.JoylogCapturing()) {
        gMainServices.JoylogAddOrGetData(name, MainServices::kQueuedFileNameChannel);
    } else if (gMainServices.JoylogIsReplaying()) {
        char recorded[256];
        recorded[0] = '\0';
        gMainServices.JoylogAddOrGetData(recorded, MainServices::kQueuedFileNameChannel);
        // A log that queues other files is damaged or of another disc.
        if (bStrICmp(recorded, name) != 0)
            bDataError(gMainServices.JoylogReplayPath(), nullptr,
                       "the replay log is out of step: the game queues %.100s where the log has %.100s", name,
                       recorded);
    }
}

void QueuedFile::BeginRead()
{
    // An empty request is done without opening the file. It still passes through the Reading list,
    // so its callback comes from CheckQueuedFileCallbacks like the others.
    if (NumBytes == 0) {
        Status = QDONE;
        return;
    }
    if (FilePos < 0 || NumBytes < 0) {
        Status = QERROR;
        return;
    }
    bFile* file = bOpen(Filename.c_str(), BOPEN_MODE_READONLY);
    if (!file) {
        Status = QERROR;
        return;
    }
    // With 100000 bytes to read and a BlockSize of 40000, successive calls read 40000, 40000 and
    // 20000 bytes. A BlockSize of 0 reads everything at once.
    int block = NumBytes - NumRead;
    if (Params.BlockSize > 0 && Params.BlockSize < block) block = Params.BlockSize;
    // Summed in 64 bits, because a large FilePos plus the length could overflow an int and slip
    // under the file size.
    if (s64(FilePos) + NumRead + block > bFileSize(file)) {
        Status = QERROR;
    } else {
        // Status and NumRead are set before the read is issued because ReadDoneCallback uses both.
        // Set afterwards, QREADING could overwrite a completion that had already been reported.
        // The destination is worked out first, while NumRead still marks the start of this block.
        Status = QREADING;
        bSeek(file, FilePos + NumRead, 0);
        char* dest = static_cast<char*>(pBuf) + NumRead;
        NumRead += block;
        bReadAsync(file, dest, block, ReadDoneCallback, this, Params.ReadPriority);
    }
    bClose(file);  // the file layer keeps it until the read is delivered
}

void QueuedFile::ReadDoneCallback(void* param)
{
    QueuedFile* q = static_cast<QueuedFile*>(param);
    // NumRead already includes the block that just arrived, so it reaches NumBytes only with the
    // last one. Earlier blocks of a compressed request take the other branch and are queued again.
    if (q->Params.Compressed && q->NumRead >= q->NumBytes) {
        // The whole container has arrived; it is decompressed at the next check.
        bAssert(DecompressionTableTop - DecompressionTableBot < NUM_ELEMENTS(DecompressionTable));
        DecompressionTable[DecompressionTableTop % NUM_ELEMENTS(DecompressionTable)] = q;
        ++DecompressionTableTop;
    } else {
        q->Status = QDONE;
    }
}

void QueuedFile::CallDoneCallback(int errorStatus)
{
    // Without a second parameter the third argument is the request itself. It is deleted soon
    // after the callback returns, so the callback must not keep the pointer.
    CallbackFunction.Call(CallbackParam, errorStatus, CallbackModeUseParam2 ? CallbackParam2 : this);
}

// ---- QueuedFileBundle ----

QueuedFileBundle::QueuedFileBundle()
    : ReadBuffer(nullptr), ReadBufferBot(0), ReadBufferTop(0), NumBytesQueued(0), MemoryPoolNumber(0),
      NumQueuedFiles(0), QueuedFiles{}
{
}

bool QueuedFileBundle::TestAddQueuedFile(QueuedFile* q)
{
    if (NumQueuedFiles >= MaxQueuedFiles) return false;
    // ReadDone copies each member's whole range as it stands and marks it complete, which would
    // not suit a request that is partly read or needs decompression.
    if (q->NumRead != 0 || q->Params.Compressed || q->FilePos < 0 || q->NumBytes < 0) return false;
    if (NumQueuedFiles > 0 && bStrCmp(q->Filename.c_str(), QueuedFiles[0]->Filename.c_str()) != 0) return false;
    // The start is rounded down to 2048 and the end is left as it is: 1000 bytes at 5000 give the
    // span 4096 to 6000.
    s64 bot = q->FilePos - q->FilePos % kBundleAlignment;
    s64 top = s64(q->FilePos) + q->NumBytes;
    const s64 oldSpan = NumQueuedFiles > 0 ? ReadBufferTop - ReadBufferBot : 0;
    if (NumQueuedFiles > 0) {
        if (ReadBufferBot < bot) bot = ReadBufferBot;
        if (ReadBufferTop > top) top = ReadBufferTop;
    }
    if (top - bot > kBundleMaxSpan) return false;
    // Adding 500 bytes at 10000 to a span of 4096 to 6000 stretches it to 10500. That is 6404
    // bytes, less the old 1904 and the 500 wanted, so 4000 extra, which is accepted. For
    // overlapping requests the figure can be negative.
    if (top - bot - oldSpan - q->NumBytes > kBundleMaxGrowth) return false;
    ReadBufferBot = int(bot);
    ReadBufferTop = int(top);
    NumBytesQueued += q->NumBytes;
    QueuedFiles[NumQueuedFiles++] = q;
    MemoryPoolNumber = kSystemPoolNumber;
    PassStatusBit();
    return true;
}

void QueuedFileBundle::ReadDone(void* param, int errorStatus)
{
    QueuedFileBundle* bundle = static_cast<QueuedFileBundle*>(param);
    int num_bytes_copied = 0;
    for (int i = 0; i < bundle->NumQueuedFiles; ++i) {
        QueuedFile* q = bundle->QueuedFiles[i];
        std::memcpy(q->pBuf, bundle->ReadBuffer + (q->FilePos - bundle->ReadBufferBot), size_t(q->NumBytes));
        num_bytes_copied += q->NumBytes;
        q->NumRead = q->NumBytes;
        q->CallDoneCallback(errorStatus);
        delete q;
    }
    const int NumBytesQueued = bundle->NumBytesQueued;
    bAssert(NumBytesQueued == num_bytes_copied);
    delete[] bundle->ReadBuffer;
    delete bundle;
}

// ---- The scheduler ----

void AddQueuedFile(void* buf, const char* filename, int filePos, int numBytes, QueuedFileCallback1 callback,
                   void* param, const QueuedFileParams* params)
{
    QueuedFileCallbackFunction f;
    f.NumArgs = 1;
    f.One = callback;
    // Cop speech leaves the queue here, and params has no effect on it.
    if (!IsQueuedFileJoyloggable(filename)) return ReadDirect(buf, filename, filePos, numBytes, f, param);
    Queue(buf, filename, filePos, numBytes, f, param, nullptr, false, params);
}

void AddQueuedFile(void* buf, const char* filename, int filePos, int numBytes, QueuedFileCallback2 callback,
                   void* param, const QueuedFileParams* params)
{
    QueuedFileCallbackFunction f;
    f.NumArgs = 2;
    f.Two = callback;
    if (!IsQueuedFileJoyloggable(filename)) return ReadDirect(buf, filename, filePos, numBytes, f, param);
    Queue(buf, filename, filePos, numBytes, f, param, nullptr, false, params);
}

void AddQueuedFile2(void* buf, const char* filename, int filePos, int numBytes, QueuedFileCallback3 callback,
                    void* param, void* param2, const QueuedFileParams* params)
{
    QueuedFileCallbackFunction f;
    f.NumArgs = 3;
    f.Three = callback;
    // The name is not tested here, so cop speech requested through this function is queued and
    // logged like other files.
    Queue(buf, filename, filePos, numBytes, f, param, param2, true, params);
}

bool IsQueuedFileJoyloggable(const char* filename) { return !bMatchNameWithWildcard(kCopSpeechPattern, filename); }

void ServiceQueuedFiles()
{
    // Settling comes first because it frees a read slot, and requests queued by a callback can
    // then start in the same call.
    CheckQueuedFileCallbacks();
    StartQueuedFileReading();
}

void CheckQueuedFileCallbacks()
{
    bServiceFileSystem();
    ServiceDecompression();
    if (QueuedFileNumReadsInProgress == 0) return;
    QueuedFileList& reading = Lists().Reading;
    bAssert(!reading.IsEmpty());
    // Only the head is examined, so requests are settled in start order and at most one per call.
    // A later read that finishes sooner waits its turn.
    QueuedFile* q = reading.GetHead();
    int status = q->Status;

    if (QueuedFileJoylogEnabled) {
        if (gMainServices.JoylogIsReplaying()) {
            const int recorded = gMainServices.JoylogGetData(4, MainServices::kQueuedFileStatusChannel);
            if (gMainServices.JoylogIsReplaying()) {
                // The recorded status replaces the live one. If the load is already finished but
                // the log says QREADING, the switch below leaves it alone, and it is delivered in
                // the call where the recording delivered it. If the fetch ended the replay, the
                // live status stands.
                status = recorded;
                if (status != QREADING && q->Status == QREADING) {
                    // The recorded run saw this load finish now: wait for it. No
                    // frame may run meanwhile (the recorded run ran none here),
                    // so the wait only lets the drive thread work.
                    const OSTick start = OSGetTick();
                    for (;;) {
                        bServiceFileSystem();
                        ServiceDecompression();
                        if (q->Status != QREADING) break;
                        OSYieldThread();
                    }
                    gMainServices.DetectMicroPause(start, "Joylog Sync - %s", q->Filename.c_str());
                }
            }
        } else if (gMainServices.JoylogCapturing()) {
            gMainServices.JoylogAddData(status, 4, MainServices::kQueuedFileStatusChannel);
        }
    }

    switch (status) {
    case QDONE:
        // The list and the count are updated before the callback runs, so a callback that asks
        // whether loads are pending no longer finds this one.
        reading.Remove(q);
        --QueuedFileNumReadsInProgress;
        if (q->NumRead < q->NumBytes) {
            q->Status = QWAITING;  // next block: competes again by priority
            Lists().Waiting.AddTail(q);
        } else {
            q->CallDoneCallback(0);
            delete q;
        }
        break;
    case QERROR:
        reading.Remove(q);
        --QueuedFileNumReadsInProgress;
        q->CallDoneCallback(1);
        delete q;
        break;
    case QREADING:
        break;
    default:
        bAssert(status != QWAITING);
        break;
    }
}

void StartQueuedFileReading()
{
    QueuedFileList& waiting = Lists().Waiting;
    // Containers waiting for decompression are finished with the disc and take no slot: with three
    // reads in progress and one of them in the ring, another may start.
    while (QueuedFileNumReadsInProgress - NumWaitingForDecompression() < kMaxReadsInProgress && !waiting.IsEmpty()) {
        // Sorted again on each pass because new requests and returning blocks are added at the
        // tail whatever their priority.
        waiting.Sort(ByPriority);
        if (QueuedFileNumReadsInProgress > 0 &&
            bStrCmp(waiting.GetHead()->Filename.c_str(), LastQueuedFilename) != 0) {
            break;  // a new file waits until the disc is done with this one
        }
        if (EnableQueuedFileBundle) TryStartBundle();

        QueuedFile* q = waiting.GetHead();
        if (q->Params.Priority < QueuedFileMinPriority) {
            // Only attempts with no read running are counted. The twelfth lifts the minimum to 0,
            // but this call still stops, so the change is felt at the next one.
            if (QueuedFileNumReadsInProgress == 0 &&
                ++QueuedFileMinPriorityTimeoutCounter > kBlockedCallsBeforeTimeout) {
                QueuedFileMinPriority = 0;
            }
            break;
        }
        QueuedFileMinPriorityTimeoutCounter = 0;
        bAssert(q->GetStatus() == QWAITING);
        bSafeStrCpy(LastQueuedFilename, q->Filename.c_str(), sizeof(LastQueuedFilename));
        waiting.Remove(q);
        // Even a request that fails or finishes inside BeginRead joins the Reading list, so its
        // result is delivered in turn by CheckQueuedFileCallbacks.
        q->BeginRead();
        Lists().Reading.AddTail(q);
        ++QueuedFileNumReadsInProgress;
    }
}

bool IsQueuedFileBusy() { return QueuedFileNumReadsInProgress > 0 || !Lists().Waiting.IsEmpty(); }

void BlockWhileQueuedFileBusy()
{
    ServiceQueuedFiles();
    // Requests queued by callbacks during the wait prolong it, since the loop ends only when both
    // lists are empty.
    while (IsQueuedFileBusy()) {
        gMainServices.UpdateCoreLoopFromBlockingTask();
        ServiceQueuedFiles();
    }
}

void SetQueuedFileMinPriority(int priority) { QueuedFileMinPriority = priority; }

namespace {
int sQueuedFileDefaultPriority = QueuedFileDefaultPriority;
}
int GetQueuedFileDefaultPriority() { return sQueuedFileDefaultPriority; }
// Affects only requests built later with null params; those already queued keep their priority.
void SetQueuedFileDefaultPriority(int priority) { sQueuedFileDefaultPriority = priority; }

int GetQueuedFileSize(const char* filename) { return bFileSize(filename); }

// Nothing to set up: Lists() builds both lists on first use.
void InitQueuedFiles() {}
