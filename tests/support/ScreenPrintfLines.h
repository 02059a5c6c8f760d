// Test helper: the debug text lines on screen, read from the text objects of
// the debug-text package as the renderer would draw them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/ScreenPrintf.h"
#include "frontend/FrontendServices.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"

struct ShownScreenLine {
    int x;
    int y;
    float lifetime;
    unsigned int colour;
    float scale;
    std::string text;
};

// Gives every item a text object of its own, made here and kept for the run,
// hidden and flagged as start-up leaves the package's objects: the lines then
// show without a debug-text package on a test's own package stack. Frees
// every line.
inline void ClearScreenPrintf()
{
    if (ScreenPrintItemTable[0].pFEString == nullptr) {
        for (ScreenPrintItem& item : ScreenPrintItemTable) {
            FEString* text = new (kMemCategory_FE, "FEString", 0) FEString();
            text->SetDataSize(sizeof(FEObjData));
            std::memset(text->pData, 0, sizeof(FEObjData));
            text->GetObjData()->Size = FEVector3(1.0f, 1.0f, 1.0f);
            text->Flags |= FF_Hidden | 0x800u;
            item = ScreenPrintItem{text, 0, 0, -1.0f};
        }
    }
    for (ScreenPrintItem& item : ScreenPrintItemTable) {
        item.Lifetime = -1.0f;
        item.PosX = item.PosY = 0;
        item.pFEString->Flags |= FF_Hidden;
    }
}

inline std::string ScreenText(const FEString* text)
{
    std::string out;
    if (const short* wide = text->string.GetString())
        for (; *wide != 0; ++wide) out.push_back(static_cast<char>(*wide));
    return out;
}

// The live, shown lines in item order.
inline std::vector<ShownScreenLine> ShownScreenLines()
{
    std::vector<ShownScreenLine> lines;
    for (const ScreenPrintItem& item : ScreenPrintItemTable) {
        const FEString* text = item.pFEString;
        if (item.Lifetime < 0.0f || text == nullptr || (text->Flags & FF_Hidden) != 0) continue;
        const FEObjData* data = text->GetObjData();
        lines.push_back({item.PosX, item.PosY, item.Lifetime, static_cast<unsigned int>(static_cast<unsigned long>(data->Col)),
                         data->Size.x, ScreenText(text)});
    }
    return lines;
}

inline int ShownScreenLineCount() { return static_cast<int>(ShownScreenLines().size()); }

// Line i of ShownScreenLines, or an empty line at (0, 0) when there is none.
inline ShownScreenLine ShownScreenLineAt(int i)
{
    const std::vector<ShownScreenLine> lines = ShownScreenLines();
    return i >= 0 && i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)] : ShownScreenLine{0, 0, -1.0f, 0, 0.0f, ""};
}

inline bool ScreenShows(const char* start)
{
    for (const ShownScreenLine& line : ShownScreenLines())
        if (line.text.rfind(start, 0) == 0) return true;
    return false;
}
