// The loading-screen choice (interim; see FEScreens.h).
#include "frontend/FEScreens.h"

#include "core/Korb.hpp"
#include "frontend/FrontendServices.h"
#include "main/GameFlow.h"

eGameTips FELoadingScreenSelector::WhatLoadingScreenShouldIUseToday(eLoadingScreenDirection) { return GAME_TIP_SIMPLE; }

eGameTips FELoadingScreenSelector::GetNextTip(eGameTips tip)
{
    if (tip >= kLastTip) {
        bAssertMsg(false, "(int)curTip < ( NUM_ELEMENTS(GameTipInfoTable) - 1 )");
        return tip;  // there is no row after it
    }
    return static_cast<eGameTips>(tip + 1);
}

const char* LoadingScreenPackageForTip(eGameTips tip)
{
    if (tip == GAME_TIP_NONE) return "Loading_First.fng";
    if (tip == GAME_TIP_SIMPLE) return "Loading.fng";
    return "Loading_Tips.fng";
}

void PushLoadingScreenPackage(const char* package, eGameTips tip)
{
    cFEng* feng = cFEng::mInstance;
    if (feng == nullptr) return;
    if (feng->IsPackageInControl(LoadingBootName)) feng->QueuePackagePop(1);
    if (!feng->IsPackagePushed(package)) feng->QueuePackagePush(package, tip);
}
