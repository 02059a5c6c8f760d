// The 28 game tips: which modes, levels and loads each suits.
#include "menus/loading/GameTips.h"

namespace {
// Holds the tips that the random choice filters and that eGameTips addresses by position. A row
// suits a load when its level, category and flags each share a bit with the request and its
// challenge equals the requested one.
constexpr unsigned int kAny = GT_CHALLENGE_ANY;
constexpr unsigned int kDrag = GT_CHALLENGE_DRAG;
// One shared bit is enough, so these tips suit either mode.
constexpr unsigned int kRoamOrQuick = GT_CAT_FREE_ROAM | GT_CAT_QUICK_RACE;
constexpr unsigned int kGame = GT_FLAG_LOADING_GAME;
}  // namespace

// The first five rows must keep their places, because eGameTips names them by index 0 to 4. Their
// level and category of 0 keep them out of the random draw. A quick race loading from the front
// end asks for level 0x2, category 0x8 and flag 0x200: that matches rows 5 to 18 and 23 to 26, or
// rows 19 to 22 for a drag race.
const GameTipInfo GameTipInfoTable[kNumGameTips] = {
    {"TIP_ENGAGE_MECHANIC", 0, 0, GT_FLAG_PRESS_TO_CONTINUE, kAny},
    {"TIP_WORLDMAP", 0, 0, GT_FLAG_PRESS_TO_CONTINUE, kAny},
    {"CONTROLLER_CONFIG_WAIT", 0, 0, GT_FLAG_PRESS_TO_CONTINUE, kAny},
    {"TIP_SIMPLE", 0, 0, GT_FLAG_LOADING_FE, kAny},
    {"TIP_NONE", 0, 0, GT_FLAG_LOADING_FE, kAny},
    {"TIP_BOOST_0", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_BOOST_1", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_BOOST_2", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_DRIFTING_0", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_DRIFTING_1", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_PERFECT_START_0", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_PERFECT_START_1", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_PERFECT_START_2", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_PERFECT_START_3", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_CAR_0", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_CAR_1", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_IMPOSE_WORLD_0", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_IMPOSE_WORLD_1", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_COPS_0", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_DRAG_01", GT_LVL_1, kRoamOrQuick, kGame, kDrag},
    {"TIP_DRAG_02", GT_LVL_1, kRoamOrQuick, kGame, kDrag},
    {"TIP_DRAG_03", GT_LVL_1, kRoamOrQuick, kGame, kDrag},
    {"TIP_DRAG_04", GT_LVL_1, kRoamOrQuick, kGame, kDrag},
    {"TIP_NEW_0", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_NEW_1", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_REVERSE", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_ADVANCEMENT", GT_LVL_1, kRoamOrQuick, kGame, kAny},
    {"TIP_CAREER", GT_LVL_1, GT_CAT_CAREER, kGame, kAny},
};
