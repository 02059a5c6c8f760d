// A captured call stack of up to 32 levels: code addresses from the x86
// frame chain (each saved frame pointer followed by its return address),
// their map-file offsets and module names.
#pragma once

namespace Mosk {

class MoskMsgWriter;

namespace QxCallStack {
// The frame to start from: the frame chain's start and the program counter.
struct CallstackContext {
    unsigned int sp;
    unsigned int pc;
};
// Writes up to max - 1 addresses (each program counter - 4), then 0; returns
// how many it wrote. Without a context it starts at its own caller. The walk
// stays inside the thread's stack and ends at a frame that does not lie
// above the last one, so a damaged chain cannot fault the crash path.
int GetCallstack(unsigned int* out, int max, const CallstackContext* context);
}  // namespace QxCallStack

class CallStack {
public:
    static constexpr int kMaxLevels = 32;
    static constexpr int kModuleSize = 32;
    static inline unsigned int mPreferredLoadAddress = 0;

    void Capture(int maxDepth, const QxCallStack::CallstackContext* context);
    void Crop(int skip, int keep);
    void PopulateDetails();
    bool GetStackLevel(int index, unsigned int& address, unsigned int& offset, const char*& module);
    void Print();
    void PutCallStack(MoskMsgWriter* writer);

    unsigned int mAddresses[kMaxLevels] = {};
    unsigned int mOffsets[kMaxLevels] = {};
    char mModule[kModuleSize] = {};
    unsigned int mLevels = 0;
    bool mDetailsPopulated = false;
};

}  // namespace Mosk
