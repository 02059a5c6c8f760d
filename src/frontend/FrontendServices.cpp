// Small front-end services used by the console shell and the game flow.
#include "frontend/FrontendServices.h"

#include "core/CallLog.h"
#include "core/hash/bStringHash.h"
#include "frontend/feng/FEngine.h"

MoviePlayer* gMoviePlayer = nullptr;

unsigned int FEngGetActiveScreensChecksum()
{
    if (cFEng::mInstance == nullptr) return 0;
    unsigned int sum = 0;
    for (FEPackage* p = cFEng::mInstance->mFEng->PackList.GetFirstPackage(); p != nullptr; p = p->GetNextPackage())
        sum = sum * 33u + bStringHash(p->name != nullptr ? p->name : "");
    return sum;
}

GarageCarLoader* GarageCarLoader::GetInstance()
{
    static GarageCarLoader loader;
    return &loader;
}

void GarageCarLoader::Destroy() { CallLog::Record("GarageCarLoader::Destroy"); }
