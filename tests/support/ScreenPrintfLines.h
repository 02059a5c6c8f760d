// Test helper: the debug text lines on screen, read from the text objects of
// the debug-text package as the renderer would draw them.
#pragma once

#include <string>
#include <vector>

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

// Takes the package's objects (once, without showing the package on a test's
// own package stack) and frees every line.
inline void ClearScreenPrintf()
{
    if (ScreenPrintItemTable[0].pFEString == nullptr) {
        cFEng* const engine = cFEng::mInstance;
        cFEng::mInstance = nullptr;
        InitScreenPrintf();
        cFEng::mInstance = engine;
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
