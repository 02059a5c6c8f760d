// VeldScript: command files cut into words once, then read forward as
// commands ("NAME:") and their typed arguments; "INCLUDESCRIPT:" splices in
// another file.
#pragma once

#include "core/CoreTypes.h"
#include "core/math/bVector.h"

// One file held by a script: its words, each followed by a zero byte.
struct VeldScriptFile {
    char Filename[256];  // always "<unknown>": names are not recorded
    char* ArgBuf;
};

// One word of a script, in reading order.
struct VeldScriptEntry {
    u8 FileNumber;           // index into FileTable of the file holding the word
    u8 IsCommand;            // 1 for a command, 0 for an argument
    u16 NextCommandOffset;   // entries to the next command after this one (or to the end)
    u32 ArgBufPos;           // offset of the word in its file's ArgBuf
    u16 LineNumber;          // from 1
    u16 Pad;
};
static_assert(sizeof(VeldScriptEntry) == 12, "entry record");

class VeldScript {
public:
    typedef void (*ErrorFunctionType)(const char* text);
    static constexpr int kMaxFiles = 4;

    // With a nonzero flag errors stop the program; otherwise they are only
    // recorded in ErrorText and reading goes on with fallback values.
    VeldScript(const char* filename, int useDefaultErrorFunction);
    VeldScript(const char* name, const char* text, int useDefaultErrorFunction);
    ~VeldScript();
    VeldScript(const VeldScript&) = delete;
    VeldScript& operator=(const VeldScript&) = delete;

    void InitFromFile(const char* filename);
    void Init(const char* name, const char* text, int length);

    static void DefaultErrorFunction(const char* text);
    // Whether reading `text` would splice in another file: an
    // "INCLUDESCRIPT:" command followed by its argument, as a word.
    static bool SplicesAFile(const char* text, int length);
    void Error(const char* format, ...);
    const char* GetPositionName();

    VeldScriptEntry* GetCurrentEntry();
    VeldScriptEntry* GetNextEntry();
    const char* GetName(const VeldScriptEntry* entry);

    const char* GetNextCommand();
    const char* GetNextCommand(const char* name);
    bool IsAnotherArgument();
    const char* GetNextArgument();
    const char* GetNextArgumentString();
    int GetNextArgumentInt();
    short GetNextArgumentShort();
    s8 GetNextArgumentChar();
    s64 GetNextArgumentS64();
    float GetNextArgumentFloat();
    bVector3 GetNextArgumentVector3();

    int NumFiles;
    VeldScriptFile FileTable[kMaxFiles];
    int NumEntries;
    int MaxEntries;
    VeldScriptEntry* EntryTable;
    int NextEntryNum;
    char ErrorText[512];
    ErrorFunctionType ErrorFunction;

private:
    explicit VeldScript(int includeDepth);  // an included file, before it is read
    VeldScriptEntry* AddEntry();
    void ResizeEntryTable(int size);
    void HandleIncludeScript(const char* filename);
    void Clear();

    int mIncludeDepth = 0;  // how deep in a chain of includes this script is read
};
