// The message ids the engine itself sends or reacts to, and the special
// message targets. Most ids are FEHash of their names; the package-input
// pair is not.
#pragma once

class FEObject;

namespace FEMsg {
constexpr unsigned long SET_CURRENT_BUTTON = 0x1B3909AAu;
constexpr unsigned long BUTTON_HIGHLIGHT = 0xABC08912u;
constexpr unsigned long BUTTON_UNHIGHLIGHT = 0x55D1E635u;
constexpr unsigned long DISABLE_PACKAGE_INPUT = 0x5D4CE32Du;
constexpr unsigned long ENABLE_PACKAGE_INPUT = 0x59BED120u;
constexpr unsigned long CONTROL_TRANSFERRED = 0x334C5493u;
// The list boxes' scroll messages (upper-case name hashes).
constexpr unsigned long SCROLL_RIGHT = 0x030471ACu;
constexpr unsigned long SCROLL_DOWN = 0xE10814A6u;
constexpr unsigned long SCROLL_LEFT = 0xE10C4AF9u;
constexpr unsigned long SCROLL_UP = 0xFB814F13u;
}  // namespace FEMsg

// Where a message goes when its target is not an object.
enum : unsigned long {
    FETarget_AllPackages = 0,              // every active package and its listeners
    FETarget_Game = 0xFFFFFFFFu,           // -1: the game's NotificationMessage
    FETarget_PackageResponses = 0xFFFFFFFEu,  // -2: every active package's own responses
    FETarget_OwnResponses = 0xFFFFFFFDu,   // -3: the sending package's own responses
    FETarget_OwnPackage = 0xFFFFFFFCu,     // -4: the sending package, while it is active
    FETarget_Sound = 0xFFFFFFFBu,          // -5: the game's sound hook
    FETarget_Engine = 0xFFFFFFFAu,         // -6: the engine (package input)
};

inline FEObject* FETargetObject(unsigned long target) { return reinterpret_cast<FEObject*>(target); }
inline unsigned long FETargetValue(const FEObject* target) { return reinterpret_cast<unsigned long>(target); }
inline bool FEIsSpecialTarget(unsigned long target) { return target == 0 || target >= FETarget_Engine; }
