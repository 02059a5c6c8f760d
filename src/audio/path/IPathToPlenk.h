// The music engine's platform seam: a millisecond clock, whole-file and
// stream-head loads (synchronous or in the background) and print hooks.
#pragma once

namespace Path {

enum SynchMode { FILELOAD_SYNC = 0, FILELOAD_ASYNC = 1 };

typedef void (*PATHABORTFUNC)(const char* format, ...);
typedef int (*PATHPRINTFUNC)(const char* format, ...);

class IPathToPlenk {
public:
    IPathToPlenk() = default;
    IPathToPlenk(const IPathToPlenk&) = delete;
    IPathToPlenk& operator=(const IPathToPlenk&) = delete;
    virtual ~IPathToPlenk() {}
    virtual void SetAbortMessageFunc(PATHABORTFUNC f) { pathabortmsg = f; }
    virtual void SetDebugPrintFunc(PATHPRINTFUNC f) { pathprintf = f; }
    virtual void SetLogPrintFunc(PATHPRINTFUNC f) { pathlogf = f; }
    virtual unsigned GetMilliseconds() = 0;
    virtual int GetMinStreamBufferSize(int requests) = 0;
    // Starts loading `size` bytes (0: the whole file) and returns the buffer
    // it fills; `handle` names the load for LoadFileDone.
    virtual char* LoadFile(const char* name, int& handle, int size) = 0;
    // 1 when the load is done (`data` set when it brought data), 0 while busy.
    virtual int LoadFileDone(int handle, char*& data) = 0;
    virtual char* LoadFileSync(const char* name, int size) = 0;
    virtual int FileExists(const char* name) = 0;
    virtual int FileSize(const char* name) = 0;
    virtual void SetSynchMode(SynchMode mode) { synchmode = mode; }
    virtual SynchMode GetSynchMode() { return synchmode; }

    PATHABORTFUNC pathabortmsg = nullptr;
    PATHPRINTFUNC pathprintf = nullptr;
    PATHPRINTFUNC pathlogf = nullptr;
    SynchMode synchmode = FILELOAD_SYNC;

    static IPathToPlenk* plenkimp;
};

}  // namespace Path
