// The chyron's queue, timing and icons: see FeChyronBase.h.
#include "menus/ingame/FeChyronBase.h"

#include <cstdio>
#include <new>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"

namespace {

// Runs a banner from the package's tick: QueueMessage appends, NotificationMessage decides when
// the head of the queue is due, and the virtual Show takes it off and sets up text, icon, size and
// position. Show stamps mQueueTimer, against which the tick measures how long a message has been
// up. While no message is showing, the same tick steps through the status icons whose bits are set
// in mIcons.
constexpr unsigned int kChyronTick = 0xC98356BAu;
constexpr unsigned int kChyronText = 0xA6D27C83u;
// Banner sizes by the text's width.
constexpr float kSmallBanner = 185.0f, kMiddleBanner = 250.0f;
constexpr unsigned int kSmallBannerMsg = 0x57521F29u, kMiddleBannerMsg = 0x57520493u, kLargeBannerMsg = 0x73D17048u;
constexpr float kIconCycleSeconds = 3.0f;
constexpr float kQueueTimerHeadStart = 20.0f;
constexpr int kWidescreenOption = 5057;

struct ChyronIcon {
    eChyronType type;
    const char* object;
};
constexpr ChyronIcon kIcons[] = {
    {CHYRON_CONNECTING, "Chyron_Connection_Icon"}, {CHYRON_DISCONNECTED, "Chyron_noConnection_Icon"},
    {CHYRON_MESSAGE, "Chyron_Message_Icon"},       {CHYRON_GAME, "Chyron_Game_Icon"},
    {CHYRON_CHAT, "Chyron_Chat_Icon"},             {CHYRON_NO_CHAT, "Chyron_NoChat_Icon"},
    {CHYRON_REWARD, "Chyron_Reward_Icon"},
};

Timer ChyronNow() { return TimeManager::RealTimer; }
bool ChyronInFrontEnd() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND; }

void QueueToPackage(const char* name, const char* package)
{
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(FEHashUpper(name), package, nullptr);
}

// The text's width in the chyron text's font; 0 without one.
float ChyronTextWidth(const char* package, const char* text)
{
    FEString* string = FE::String::FindString(package, kChyronText);
    const FEngFont* font = string != nullptr ? FindFont(static_cast<unsigned int>(string->Handle)) : nullptr;
    if (font == nullptr) return 0.0f;
    short wide[FeChyronMessage::kTextSize];
    int n = 0;
    // The bound leaves the last slot for the terminator. Going through unsigned char keeps bytes
    // from 0x80 up positive: 0xE9 becomes 233, where a signed char would give -23.
    for (; n < FeChyronMessage::kTextSize - 1 && text[n] != '\0'; ++n)
        wide[n] = static_cast<short>(static_cast<unsigned char>(text[n]));
    wide[n] = 0;
    return font->GetTextWidth(wide, string->Flags);
}

}  // namespace

float ChyronSecondsSince(const Timer& timer)
{
    Timer span;
    span.mOSTime = TimeManager::RealTimer.mOSTime - timer.mOSTime;
    return span.GetSeconds();
}

FeChyronMessage::FeChyronMessage(const char* text, float displayTime, eChyronType type)
    : mText(), mDisplayTime(displayTime), mType(type)
{
    std::snprintf(mText, sizeof(mText), "%s", text != nullptr ? text : "");
}

// The connecting icon is looked up as the last icon so that the first SetIcon has an object to
// hide.
FeChyronBase::FeChyronBase(ScreenConstructorData* sd, float delayLength)
    : MenuScreen(sd), mIcons(0), mCurrentIcon(CHYRON_CONNECTING), mDelayLength(delayLength), mCurrDisplayLength(0.0f),
      mShowingChyron(false), mIconRemoved(false),
      m_pLastIcon(FE::Object::FindObject(PackageFilename, FEHashUpper("Chyron_Connection_Icon"))),
      mAnimatedTextWidget(52.5f, 0.1f)
{
    // The first message is due at once.
    mQueueTimer.mOSTime = ChyronNow().mOSTime - Timer(kQueueTimerHeadStart).mOSTime;
}

FeChyronBase::~FeChyronBase() { mMessageQueue.DeleteAllElements(); }

void FeChyronBase::QueueMessage(const char* text, float displayTime, eChyronType type)
{
    mMessageQueue.AddTail(new (kMemCategory_FE, "FeChyronMessage", 0) FeChyronMessage(text, displayTime, type));
}

void FeChyronBase::NotificationMessage(unsigned long Message, FEObject*, unsigned long, unsigned long)
{
    if (Message != kChyronTick) return;
    mAnimatedTextWidget.Draw();
    const bool waiting = !mMessageQueue.IsEmpty();
    // With nothing showing, a waiting message is due immediately. Otherwise the time since the
    // last Show is compared with the display time the waiting message carries; mCurrDisplayLength
    // counts only when the queue is empty.
    if (waiting && (!mShowingChyron || ChyronSecondsSince(mQueueTimer) >= mMessageQueue.GetHead()->mDisplayTime)) {
        // In the front end a due message shows at once. Elsewhere mDelayTimer must also have run
        // for mDelayLength seconds, and as Show unsets that timer, it has to be started again
        // before another message can appear there.
        if (ChyronInFrontEnd()) {
            Show();
        } else if (mDelayTimer.IsSet() && ChyronSecondsSince(mDelayTimer) >= mDelayLength) {
            Show();
        }
    } else if (!waiting && mShowingChyron && ChyronSecondsSince(mQueueTimer) >= mCurrDisplayLength) {
        mShowingChyron = false;
        mIconRemoved = false;
    }
    // The icon cycle rests during a message, because Show has set the icon that belongs to it.
    if (mShowingChyron) return;
    if (mIcons == 0) {
        mIconRemoved = true;
    } else if (!mIconCycleTimer.IsSet() || ChyronSecondsSince(mIconCycleTimer) >= kIconCycleSeconds) {
        CycleIcon();
        mIconCycleTimer = ChyronNow();
        mIconRemoved = false;
    }
}

// Must be called with a message in the queue, as the head is used without a check; the tick tests
// for that first.
void FeChyronBase::Show()
{
    mShowingChyron = true;
    mDelayTimer.Unset();
    FeChyronMessage* message = mMessageQueue.RemoveHead();
    mQueueTimer = ChyronNow();
    mAnimatedTextWidget.SetTextMembers(ConstructData.pPackage, message->mText, 0);
    SetIcon(message->mType);
    const float width = ChyronTextWidth(PackageFilename, message->mText);
    // A width of 185 is still small, 200 is middle and 251 is large. Without a font the width is
    // 0, which picks the small banner.
    const unsigned int size = width <= kSmallBanner ? kSmallBannerMsg : width <= kMiddleBanner ? kMiddleBannerMsg : kLargeBannerMsg;
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(size, PackageFilename, nullptr);
    const bool frontEnd = ChyronInFrontEnd();
    QueueToPackage(frontEnd ? "TRAX_POS_2" : "TRAX_POS_1", PackageFilename);
    int wide = 0;
    gTheDALManager.GetInt(kWidescreenOption, wide);
    const char* shape = frontEnd ? (wide != 0 ? "WIDESCREEN_MODE" : "NORMAL_MODE")
                                 : (wide != 0 ? "WIDESCREEN_MODEHUD" : "NORMAL_MODEHUD");
    QueueToPackage(shape, nullptr);
    mCurrDisplayLength = message->mDisplayTime;
    // Freed last, since the icon, the width and the display time are all read from it above.
    delete message;
}

void FeChyronBase::SetIcon(eChyronType type)
{
    FE::Object::SetScript(m_pLastIcon, FEHashUpper("HIDE"), true);
    for (const ChyronIcon& icon : kIcons) {
        // A type without an entry, such as CHYRON_NONE, leaves m_pLastIcon as it was, so the icon
        // just hidden is made active again.
        if (icon.type != type) continue;
        m_pLastIcon = FE::Object::FindObject(PackageFilename, FEHashUpper(icon.object));
        break;
    }
    FE::Object::SetScript(m_pLastIcon, FEHashUpper("ACTIVE"), true);
}

// Moves one bit up at a time until it meets a bit set in mIcons, wrapping from CHYRON_REWARD to
// CHYRON_CONNECTING. With mIcons 0x5 and the current icon 0x4, it passes 0x8 to 0x40, wraps and
// stops at 0x1. A non-zero mIcons needs a bit below CHYRON_MAX, or the loop finds no match to end
// on.
void FeChyronBase::CycleIcon()
{
    while (mIcons != 0) {
        const int next = mCurrentIcon << 1;
        mCurrentIcon = static_cast<eChyronType>(next >= CHYRON_MAX ? CHYRON_CONNECTING : next);
        if ((mIcons & mCurrentIcon) != 0) {
            SetIcon(mCurrentIcon);
            return;
        }
    }
}
