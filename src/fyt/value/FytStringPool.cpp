#include "fyt/value/FytStringPool.h"

#include <cstring>

#include "fyt/FytPool.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytValueVector.h"

// The constant names, ready from program load.
DebugDataC StringPool::saConstantData[SC_LAST] = {
    {{1, 9, 255, 0}, "__proto__"},
    {{1, 6, 255, 0}, "_alpha"},
    {{1, 13, 255, 0}, "_currentframe"},
    {{1, 5, 255, 0}, "_down"},
    {{1, 11, 255, 0}, "_droptarget"},
    {{1, 10, 255, 0}, "_focusrect"},
    {{1, 13, 255, 0}, "_framesloaded"},
    {{1, 7, 255, 0}, "_global"},
    {{1, 7, 255, 0}, "_height"},
    {{1, 12, 255, 0}, "_highquality"},
    {{1, 5, 255, 0}, "_left"},
    {{1, 5, 255, 0}, "_name"},
    {{1, 8, 255, 0}, "_quality"},
    {{1, 6, 255, 0}, "_right"},
    {{1, 9, 255, 0}, "_rotation"},
    {{1, 13, 255, 0}, "_soundbuftime"},
    {{1, 7, 255, 0}, "_target"},
    {{1, 12, 255, 0}, "_totalframes"},
    {{1, 5, 255, 0}, "_type"},
    {{1, 3, 255, 0}, "_up"},
    {{1, 4, 255, 0}, "_url"},
    {{1, 8, 255, 0}, "_visible"},
    {{1, 6, 255, 0}, "_width"},
    {{1, 2, 255, 0}, "_x"},
    {{1, 7, 255, 0}, "_xmouse"},
    {{1, 7, 255, 0}, "_xscale"},
    {{1, 2, 255, 0}, "_y"},
    {{1, 7, 255, 0}, "_ymouse"},
    {{1, 7, 255, 0}, "_yscale"},
    {{1, 2, 255, 0}, "aa"},
    {{1, 2, 255, 0}, "ab"},
    {{1, 5, 255, 0}, "array"},
    {{1, 2, 255, 0}, "ba"},
    {{1, 2, 255, 0}, "bb"},
    {{1, 7, 255, 0}, "boolean"},
    {{1, 6, 255, 0}, "center"},
    {{1, 5, 255, 0}, "color"},
    {{1, 10, 255, 0}, "controller"},
    {{1, 4, 255, 0}, "date"},
    {{1, 5, 255, 0}, "error"},
    {{1, 5, 255, 0}, "false"},
    {{1, 8, 255, 0}, "function"},
    {{1, 2, 255, 0}, "ga"},
    {{1, 2, 255, 0}, "gb"},
    {{1, 6, 255, 0}, "getRGB"},
    {{1, 12, 255, 0}, "getTransform"},
    {{1, 4, 255, 0}, "left"},
    {{1, 8, 255, 0}, "loadvars"},
    {{1, 9, 255, 0}, "movieclip"},
    {{1, 15, 255, 0}, "MovieClipLoader"},
    {{1, 4, 255, 0}, "none"},
    {{1, 4, 255, 0}, "null"},
    {{1, 6, 255, 0}, "number"},
    {{1, 6, 255, 0}, "object"},
    {{1, 6, 255, 0}, "onData"},
    {{1, 9, 255, 0}, "onDragOut"},
    {{1, 10, 255, 0}, "onDragOver"},
    {{1, 12, 255, 0}, "onEnterFrame"},
    {{1, 9, 255, 0}, "onKeyDown"},
    {{1, 7, 255, 0}, "onKeyUp"},
    {{1, 6, 255, 0}, "onLoad"},
    {{1, 11, 255, 0}, "onMouseDown"},
    {{1, 11, 255, 0}, "onMouseMove"},
    {{1, 9, 255, 0}, "onMouseUp"},
    {{1, 12, 255, 0}, "onMouseWheel"},
    {{1, 7, 255, 0}, "onPress"},
    {{1, 9, 255, 0}, "onRelease"},
    {{1, 16, 255, 0}, "onReleaseOutside"},
    {{1, 9, 255, 0}, "onRollOut"},
    {{1, 10, 255, 0}, "onRollOver"},
    {{1, 8, 255, 0}, "onUnload"},
    {{1, 9, 255, 0}, "prototype"},
    {{1, 2, 255, 0}, "ra"},
    {{1, 2, 255, 0}, "rb"},
    {{1, 5, 255, 0}, "right"},
    {{1, 6, 255, 0}, "setRGB"},
    {{1, 12, 255, 0}, "setTransform"},
    {{1, 5, 255, 0}, "sound"},
    {{1, 6, 255, 0}, "string"},
    {{1, 5, 255, 0}, "super"},
    {{1, 10, 255, 0}, "textformat"},
    {{1, 4, 255, 0}, "this"},
    {{1, 4, 255, 0}, "true"},
    {{1, 9, 255, 0}, "undefined"},
    {{1, 4, 255, 0}, "xMax"},
    {{1, 4, 255, 0}, "xMin"},
    {{1, 3, 255, 0}, "XML"},
    {{1, 4, 255, 0}, "yMax"},
    {{1, 4, 255, 0}, "yMin"},
    {{1, 7, 255, 0}, "__New__"},
    {{1, 10, 255, 0}, "_xrotation"},
    {{1, 10, 255, 0}, "_yrotation"},
    {{1, 2, 255, 0}, "_z"},
    {{1, 7, 255, 0}, "filters"},
    {{1, 6, 255, 0}, "normal"},
    {{1, 5, 255, 0}, "layer"},
    {{1, 8, 255, 0}, "multiply"},
    {{1, 6, 255, 0}, "screen"},
    {{1, 7, 255, 0}, "lighten"},
    {{1, 6, 255, 0}, "darken"},
    {{1, 10, 255, 0}, "difference"},
    {{1, 3, 255, 0}, "add"},
    {{1, 8, 255, 0}, "subtract"},
    {{1, 6, 255, 0}, "invert"},
    {{1, 5, 255, 0}, "alpha"},
    {{1, 5, 255, 0}, "erase"},
    {{1, 7, 255, 0}, "overlay"},
    {{1, 9, 255, 0}, "hardlight"},
    {{1, 30, 255, 0}, "flash.filters.DropShadowFilter"},
    {{1, 24, 255, 0}, "flash.filters.BlurFilter"},
    {{1, 24, 255, 0}, "flash.filters.GlowFilter"},
    {{1, 25, 255, 0}, "flash.filters.BevelFilter"},
    {{1, 32, 255, 0}, "flash.filters.GradientGlowFilter"},
    {{1, 31, 255, 0}, "flash.filters.ConvolutionFilter"},
    {{1, 31, 255, 0}, "flash.filters.ColorMatrixFilter"},
    {{1, 33, 255, 0}, "flash.filters.GradientBevelFilter"},
    {{1, 6, 255, 0}, "alphas"},
    {{1, 5, 255, 0}, "angle"},
    {{1, 4, 255, 0}, "bias"},
    {{1, 5, 255, 0}, "blurX"},
    {{1, 5, 255, 0}, "blurY"},
    {{1, 5, 255, 0}, "clamp"},
    {{1, 6, 255, 0}, "colors"},
    {{1, 8, 255, 0}, "distance"},
    {{1, 7, 255, 0}, "divisor"},
    {{1, 10, 255, 0}, "filterType"},
    {{1, 4, 255, 0}, "full"},
    {{1, 10, 255, 0}, "hideObject"},
    {{1, 14, 255, 0}, "highlightAlpha"},
    {{1, 14, 255, 0}, "highlightColor"},
    {{1, 5, 255, 0}, "inner"},
    {{1, 8, 255, 0}, "knockout"},
    {{1, 6, 255, 0}, "matrix"},
    {{1, 7, 255, 0}, "matrixX"},
    {{1, 7, 255, 0}, "matrixY"},
    {{1, 5, 255, 0}, "outer"},
    {{1, 13, 255, 0}, "preserveAlpha"},
    {{1, 7, 255, 0}, "quality"},
    {{1, 11, 255, 0}, "shadowAlpha"},
    {{1, 11, 255, 0}, "shadowColor"},
    {{1, 8, 255, 0}, "strength"},
    {{1, 6, 255, 0}, "ratios"},
    {{1, 4, 255, 0}, "type"}
};

QxStringC StringPool::saConstant[SC_LAST] = {
    QxStringC(&StringPool::saConstantData[0].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[1].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[2].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[3].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[4].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[5].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[6].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[7].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[8].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[9].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[10].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[11].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[12].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[13].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[14].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[15].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[16].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[17].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[18].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[19].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[20].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[21].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[22].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[23].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[24].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[25].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[26].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[27].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[28].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[29].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[30].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[31].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[32].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[33].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[34].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[35].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[36].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[37].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[38].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[39].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[40].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[41].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[42].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[43].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[44].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[45].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[46].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[47].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[48].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[49].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[50].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[51].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[52].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[53].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[54].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[55].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[56].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[57].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[58].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[59].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[60].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[61].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[62].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[63].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[64].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[65].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[66].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[67].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[68].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[69].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[70].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[71].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[72].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[73].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[74].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[75].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[76].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[77].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[78].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[79].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[80].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[81].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[82].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[83].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[84].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[85].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[86].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[87].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[88].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[89].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[90].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[91].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[92].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[93].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[94].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[95].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[96].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[97].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[98].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[99].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[100].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[101].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[102].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[103].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[104].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[105].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[106].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[107].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[108].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[109].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[110].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[111].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[112].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[113].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[114].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[115].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[116].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[117].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[118].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[119].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[120].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[121].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[122].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[123].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[124].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[125].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[126].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[127].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[128].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[129].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[130].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[131].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[132].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[133].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[134].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[135].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[136].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[137].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[138].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[139].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[140].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[141].header, QxStringC::kStatic),
    QxStringC(&StringPool::saConstantData[142].header, QxStringC::kStatic)
};

FytString** StringPool::spPool = nullptr;
long StringPool::spPoolSize = 0;
FytString* StringPool::spFirstFree = nullptr;

void StringPool::Initialize(long nBuckets)
{
    for (int i = 0; i < SC_LAST; ++i) saConstant[i].SetStaticData(&saConstantData[i].header);
    if (nBuckets <= 0) return;
    spPool = static_cast<FytString**>(gpNonGCPoolManager->Allocate(nBuckets * sizeof(FytString*)));
    if (!spPool) return;
    std::memset(spPool, 0, nBuckets * sizeof(FytString*));
    spPoolSize = nBuckets;
}

void StringPool::Teardown()
{
    for (long b = 0; spPool && b < spPoolSize; ++b) {
        FytString* s = spPool[b];
        spPool[b] = nullptr;
        const bool hadAny = s != nullptr;
        while (s) {
            FytString* next = s->mpNext;
            s->mpNext = nullptr;
            s->Release();
            s = next;
        }
        if (hadAny && gpValuesToRelease) gpValuesToRelease->ReleaseValues();
    }
    if (spPool) gpNonGCPoolManager->Deallocate(spPool, spPoolSize * sizeof(FytString*));
    spPool = nullptr;
    spPoolSize = 0;
    for (int i = 0; i < SC_LAST; ++i) saConstant[i].Clear();
}

FytString* StringPool::GetFromPool(const char* text)
{
    if (!spPool || !text) return nullptr;
    const uint16_t h = QxStringC::CalculateHashValue(text);
    FytString*& bucket = spPool[h % spPoolSize];
    for (FytString* s = bucket; s; s = s->mpNext) {
        if (s->str.GetHashValue() == h && std::strcmp(s->str.c_str(), text) == 0) {
            s->incGCRoot();
            return s;
        }
    }
    auto* s = static_cast<FytString*>(FytString::Create());
    if (!s) return nullptr;
    s->str = text;
    s->str.SetHashValue(h);
    s->mpNext = bucket;
    bucket = s;
    s->AddRef();
    s->incGCRoot();
    return s;
}

void StringPool::RemoveFromPool(FytString* string)
{
    if (!string || string->getGCRoot() == FytValue::kMaxGCRoot) return;
    const uint32_t users = string->getGCRoot();
    string->decGCRoot();
    if (users != 1 || !spPool) return;
    FytString** link = &spPool[string->str.GetHashValue() % spPoolSize];
    while (*link && *link != string) link = &(*link)->mpNext;
    if (*link) *link = string->mpNext;
    string->mpNext = nullptr;
    string->Release();
}

void StringPool::ClearTemporaryPool()
{
    while (FytString* s = spFirstFree) {
        spFirstFree = s->mpNext;
        s->DestroyGCPointers();
        delete s;
    }
}
