#include "fyt/script/FytScriptInterim.h"

#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytObject.h"
#include "fyt/value/FytValue.h"

namespace {

FytValue** sInterimRegisters = nullptr;
long sInterimRegisterSize = 0;
long sInterimFrameBase = 0;
long sInterimFrameCount = 0;

void FytInterimClearRegisters(long from, long to)
{
    for (long i = from; i < to && i < sInterimRegisterSize; ++i) {
        FytSafeRelease(sInterimRegisters[i]);
        sInterimRegisters[i] = nullptr;
    }
}

}  // namespace

// Interim: the register block of the script functions is not built; frame
// code gets registers of its own per top-level execution.
void FytInterimRegistersInitialize(long size)
{
    FytInterimRegistersShutdown();
    if (size <= 0) return;
    sInterimRegisters = new FytValue*[size]();
    sInterimRegisterSize = size;
}

void FytInterimRegistersShutdown()
{
    FytInterimClearRegisters(0, sInterimRegisterSize);
    delete[] sInterimRegisters;
    sInterimRegisters = nullptr;
    sInterimRegisterSize = sInterimFrameBase = sInterimFrameCount = 0;
}

void* FytInterimOpenRegisterFrame()
{
    const long saved = (sInterimFrameBase << 16) | sInterimFrameCount;
    sInterimFrameBase += sInterimFrameCount;
    sInterimFrameCount = 0;
    return reinterpret_cast<void*>(saved);
}

void FytInterimCloseRegisterFrame(void* token)
{
    FytInterimClearRegisters(sInterimFrameBase, sInterimFrameBase + sInterimFrameCount);
    const long saved = reinterpret_cast<long>(token);
    sInterimFrameBase = saved >> 16;
    sInterimFrameCount = saved & 0xFFFF;
}

FytValue* FytInterimGetRegister(long n)
{
    if (n < 0 || n >= sInterimFrameCount) return gpUndefinedValue;
    FytValue* v = sInterimRegisters[sInterimFrameBase + n];
    return v ? v : gpUndefinedValue;
}

void FytInterimSetRegister(long n, FytValue* value)
{
    if (n < 0 || sInterimFrameBase + n >= sInterimRegisterSize || !value) return;
    FytValue*& slot = sInterimRegisters[sInterimFrameBase + n];
    value->AddRef();
    FytSafeRelease(slot);
    slot = value;
    if (n + 1 > sInterimFrameCount) sInterimFrameCount = n + 1;
}

// Interim: script functions are not built; no function is ever running.
FytValue* FytInterimScopeLookup(FytScriptFunctionBase*, const QxStringC*) { return nullptr; }
bool FytInterimScopeReplace(FytScriptFunctionBase*, const QxStringC*, FytValue*) { return false; }
void FytInterimDefineLocal(FytScriptFunctionBase*, const QxStringC*, FytValue*) {}
bool FytInterimExistsInLocalScope(FytScriptFunctionBase*, const QxStringC*) { return false; }
FytValue* FytInterimFunctionRootClip(FytScriptFunctionBase*) { return nullptr; }

// Interim: the runtime's generator is not built; a fixed linear congruential sequence.
unsigned FytRand()
{
    static unsigned state = 1;
    state = state * 1103515245u + 12345u;
    return state;
}
unsigned gnCurTick = 0;

// Interim: the animation target is not built.
FytValue* FytInterimTargetRootClip() { return nullptr; }
// Interim: the frame controls and the linker are not built.
void FytInterimJumpToFrame(FytCIH*, long) {}
long FytInterimLabelToFrame(FytCIH*, const char*) { return -1; }
void FytInterimRunFrameActions(FytCIH*, long) {}
void FytInterimLoadMovie(const char*, const char*) {}

// Interim: the strings' URL decoder is not built.
QxStringC FytInterimUrlDecode(const char* text, unsigned long n)
{
    QxStringC out;
    for (unsigned long i = 0; i < n; ++i) {
        char c = text[i];
        if (c == '+') {
            c = ' ';
        } else if (c == '%' && i + 2 < n) {
            auto hex = [](char h) {
                const char l = static_cast<char>(h | 0x20);
                return h >= '0' && h <= '9' ? h - '0' : l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
            };
            const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                c = static_cast<char>(hi * 16 + lo);
                i += 2;
            }
        }
        out.Append(&c, 1);
    }
    return out;
}

// Interim: the object constructors are not built; a plain object without its constructor run.
FytValue* FytInterimCreateObject()
{
    auto* obj = new FytObject(FytVFT_Object, 8);
    if (!obj) return nullptr;
    obj->AddRef();
    if (gpObjectPrototype) obj->Set__Proto__(gpObjectPrototype);
    return obj;
}
