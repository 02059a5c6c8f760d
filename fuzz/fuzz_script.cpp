// Fuzz target: script files, cut into words (includes from a small disc) and
// read back as commands and typed arguments.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "FuzzSupport.h"
#include "core/script/VeldScript.h"
#include "host/dvd/DVD.h"
#include "host/os/OS.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkFileSys.h"

namespace {

char gDisc[] = "/tmp/zyl-fuzz-script-XXXXXX";

void WriteDiscFile(const std::string& name, const char* text)
{
    if (std::FILE* f = std::fopen((std::string(gDisc) + "/" + name).c_str(), "wb")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

void RemoveDisc()
{
    for (const char* name : {"A.TXT", "B.TXT", "LOOP.TXT"}) unlink((std::string(gDisc) + "/" + name).c_str());
    rmdir(gDisc);
}

// Reads every command and its arguments, each with a reader picked from the
// command's first letter and the argument's place.
void ReadAll(VeldScript& script)
{
    for (const char* command; (command = script.GetNextCommand()) != nullptr;) {
        unsigned pick = static_cast<unsigned char>(command[0]);
        while (script.IsAnotherArgument()) {
            switch (pick++ % 8) {
            case 0: script.GetNextArgumentInt(); break;
            case 1: script.GetNextArgumentShort(); break;
            case 2: script.GetNextArgumentChar(); break;
            case 3: script.GetNextArgumentS64(); break;
            case 4: script.GetNextArgumentFloat(); break;
            case 5: script.GetNextArgumentVector3(); break;
            case 6: script.GetNextArgumentString(); break;
            default: script.GetNextArgument(); break;
            }
        }
        // One read too many, as a reader that expects more arguments makes.
        if (pick % 3 == 0) script.GetNextArgumentInt();
        script.GetPositionName();
    }
}

void SetUpDisc(const uint8_t*, size_t)
{
    if (mkdtemp(gDisc) == nullptr) std::abort();
    std::atexit(RemoveDisc);
    WriteDiscFile("A.TXT", "a: 1 2 3\nINCLUDESCRIPT: B.TXT\n");
    WriteDiscFile("B.TXT", "b: 0x10 -4 \"two words\"\n");
    WriteDiscFile("LOOP.TXT", "loop: 1\nINCLUDESCRIPT: LOOP.TXT\n");
    if (!DVDHostSetRoot(gDisc)) std::abort();
    DVDInit();
    OSInit();
    THREAD_init();
    if (FILE_init(nullptr, 0) != 1) std::abort();
}

void Run(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    VeldScript script("fuzz.txt", text.c_str(), 0);
    ReadAll(script);
    VeldScript again("fuzz.txt", text.c_str(), 0);
    again.GetNextCommand("INCLUDESCRIPT:");
    again.GetNextCommand("END:");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInit();
    return FuzzRun(SetUpDisc, nullptr, 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
