// The save library over a scratch save folder: a counting allocator, a
// worker thread and mutexes over the platform's, a table of player texts,
// and a back end whose worker runs only the passes a test lets it run.
#pragma once

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "database/savelib/locale.h"
#include "database/savelib/rev_interface.h"
#include "host/nand/NAND.h"
#include "platform/PlenkMutex.h"
#include "platform/PlenkThread.h"

namespace savelib_test {

// Hands out blocks from malloc and remembers the sizes asked for.
class CountingAllocator : public Qx::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 0, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned align, unsigned) override
    {
        sizes.push_back(size);
        ++live;
        return std::aligned_alloc(align > 32 ? align : 32, (size + 31) / 32 * 32);
    }
    void Free(void* p, size_t) override
    {
        if (p) --live;
        std::free(p);
    }
    std::vector<size_t> sizes;
    int live = 0;
};

// The library's worker thread over the platform's threads.
class PlatformThread : public Plenkmc::IThread {
public:
    explicit PlatformThread(bool owned = false) : mOwned(owned) {}
    IThread* CreateInstance() override { return new PlatformThread(true); }
    int Release() override
    {
        if (mOwned) delete this;
        return 0;
    }
    void SetStackSize(unsigned size) override { mStackSize = static_cast<int>(size); }
    void Begin(int (*function)(void*)) override { THREAD_create(&mThread, function, nullptr, nullptr, mStackSize, 0); }
    void WaitForEnd(int timeout) override { THREAD_waitexit(&mThread, timeout); }
    void Sleep(int milliseconds) override { THREAD_yield(milliseconds); }
    void SetPriority(int priority) override { THREAD_setpriority(&mThread, priority); }

private:
    bool mOwned;
    int mStackSize = 8192;
    THREAD mThread = {};
};

class PlatformMutex : public Plenkmc::IMutex {
public:
    explicit PlatformMutex(bool owned = false) : mOwned(owned) { mMutex.Create(); }
    IMutex* CreateInstance() override
    {
        ++made;
        return new PlatformMutex(true);
    }
    int Release() override
    {
        if (mOwned) delete this;
        return 0;
    }
    void Lock() override { mMutex.Lock(); }
    void Unlock() override { mMutex.Unlock(); }
    int made = 0;

private:
    bool mOwned;
    PlenkSystem::Mutex mMutex;
};

// Player texts by id, as the game's text table gives them (UTF-16).
inline std::map<int, std::u16string>& Texts()
{
    static std::map<int, std::u16string> texts;
    return texts;
}

inline const char* TextOf(int id)
{
    auto it = Texts().find(id);
    return it == Texts().end() ? nullptr : reinterpret_cast<const char*>(it->second.c_str());
}

inline std::string Narrow(const char16_t* s)
{
    std::string out;
    if (s) for (; *s; ++s) out += static_cast<char>(*s);
    return out;
}

// A scratch folder standing in for the internal memory.
class SaveFolder {
public:
    SaveFolder()
    {
        char tmpl[] = "/tmp/zyl-save-XXXXXX";
        dir = mkdtemp(tmpl);
        NANDHostReset();
        NANDHostSetRoot(dir.c_str());
    }
    ~SaveFolder()
    {
        NANDHostReset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path Path(const std::string& name) const { return dir / name; }
    std::vector<char> Bytes(const std::string& name) const
    {
        std::ifstream f(Path(name), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(f), {});
    }
    void Put(const std::string& name, size_t size) const
    {
        std::filesystem::create_directories(Path(name).parent_path());
        std::ofstream f(Path(name), std::ios::binary);
        for (size_t i = 0; i < size; ++i) f.put(static_cast<char>(i));
    }
    std::filesystem::path dir;
};

// A file info for a save of `size` user bytes.
inline Plenkmc::FileInfo SaveInfo(const char* name, int size)
{
    Plenkmc::FileInfo info = {};
    info.fileName = const_cast<char*>(name);
    info.fileByteSize = size;
    info.filePermission = Plenkmc::OWNER_RW;
    return info;
}

// The back end over a scratch folder, its worker stepped by the test.
class BackEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Texts().clear();
        Plenkmc::REVInterface::SetWorkerPacing(Plenkmc::REVInterface::PACING_STEPPED, 0);
        system.mAllocator = &allocator;
        system.mThread = &thread;
        system.mMutex = &mutex;
        system.mGetStrCallback = TextOf;
        back = static_cast<Plenkmc::REVInterface*>(Plenkmc::Interface::CreateInstance(system));
        ASSERT_NE(back, nullptr);
    }
    void TearDown() override
    {
        if (Plenkmc::gInterface) Plenkmc::gInterface->Release();
    }

    // One worker pass, then the message it published, if any.
    Plenkmc::Message* Pass()
    {
        Plenkmc::REVInterface::RunWorkerPasses(1);
        return back->GetMessage(0);
    }
    // Passes until the back end is idle and no message waits; the messages
    // in order. The name a found file's message points at lasts only until
    // the next find: `names` keeps each message's as it was collected.
    std::vector<Plenkmc::Message> RunToIdle(int maxPasses = 200)
    {
        std::vector<Plenkmc::Message> got;
        names.clear();
        for (int i = 0; i < maxPasses; ++i) {
            if (Plenkmc::Message* m = Pass()) {
                got.push_back(*m);
                names.push_back(m->info.fileInfo.fileName ? m->info.fileInfo.fileName : "");
            } else if (!back->IsBusy()) {
                break;
            }
        }
        return got;
    }
    std::vector<std::string> names;

    SaveFolder folder;
    CountingAllocator allocator;
    PlatformThread thread;
    PlatformMutex mutex;
    Plenkmc::SystemInterface system;
    Plenkmc::REVInterface* back = nullptr;
};

}  // namespace savelib_test
