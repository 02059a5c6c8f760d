/*
 * Scrambles a package's flagged labels with random characters and lets them settle into their real
 * text. The first Update that has work to do collects the labels through the list builder, which
 * saves each text and format and switches the label to literal text. Later calls advance one step
 * per frame length, and Randomize rewrites the labels not yet done. Reset gives a label its saved
 * text and format back once it has settled or the steps run out.
 */
#include "menus/FEStringRandomizer.h"

#include "attrib/gen/AttribGen.h"
#include "core/random/bRandom.h"
#include "frontend/FEngTextMeasure.h"
#include "frontend/cFEngRender.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "main/TimeManager.h"
#include "menus/MenuMessages.h"

namespace {
constexpr unsigned int kRandomizerTuning = 0xFE0D474Fu;
constexpr unsigned long kFlagLiteral = 0x2;
constexpr unsigned long kFlagRandomize = 0x400;

void Show(FEString* string, const unsigned short* text)
{
    string->SetString(reinterpret_cast<const short*>(text));
    string->Flags |= FF_ForceUpdate;
}
}  // namespace

// Undoes what AddString changed: the literal flag if it was not set before, the format, and the
// shift by XOffset.
void RandomizingString::Reset()
{
    if (WasHashed) String->Flags &= ~kFlagLiteral;
    String->Format = OriginalFormat;
    String->SetPosition(FEVector3(-XOffset, 0.0f, 0.0f), true);
    Show(String, OriginalString);
}

bool FEStringListBuilder::Callback(FEObject* obj)
{
    if (obj->Type == FE_String && (obj->Flags & kFlagRandomize) != 0) {
        FEString* string = dynamic_cast<FEString*>(obj);
        if (string != nullptr) AddString(string);
    }
    return true;
}

void FEStringListBuilder::AddString(FEString* string)
{
    RandomizingString* entry = new RandomizingString;
    entry->String = string;
    entry->OriginalFormat = string->Format;
    // Must be read before the flag is set further down, or Reset could not tell which labels to
    // switch back.
    entry->WasHashed = (string->Flags & kFlagLiteral) == 0;
    short rendered[RandomizingString::kMaxLength];
    // Takes the text as it would be drawn, so a label that is given by hash is scrambled from its
    // real characters.
    cFEngRender::GetStringToRender(rendered, string, RandomizingString::kMaxLength);
    int length = 0;
    for (; rendered[length] != 0; ++length) {
        entry->OriginalString[length] = static_cast<unsigned short>(rendered[length]);
        entry->CharacterDone[length] = false;
    }
    entry->OriginalString[length] = 0;
    entry->Length = length;
    // An empty label is dropped before anything on it is changed. Randomize relies on this, as it
    // divides by the length.
    if (length == 0) {
        delete entry;
        return;
    }
    // Scrambled text is drawn left-justified from where the settled text starts.
    if ((string->Format & (kMenuFormatCentred | kMenuFormatRight)) != 0) {
        FETextExtent extent;
        if (FEngMeasureText(string, true, kMeasureLayout, false, extent)) entry->XOffset = extent.xOffset;
        string->Format &= ~(kMenuFormatCentred | kMenuFormatRight);
        string->SetPosition(FEVector3(entry->XOffset, 0.0f, 0.0f), true);
        string->Flags |= FF_ForceUpdate;
    }
    string->Flags |= kFlagLiteral;
    pStringList->AddTail(entry);
    ++NumStrings;
}

FEStringRandomizer::FEStringRandomizer(FEPackage* package) : pPkg(package)
{
    mRandomChars[0] = 0;
    const Attrib::Gen::frontend_sfx tuning(kRandomizerTuning, 0);
    // Without tuning data the fields keep their defaults.
    if (!tuning.IsValid()) return;
    const char* chars = tuning.string_randomizer_string();
    for (; chars != nullptr && chars[mNumRandomChars] != 0 && mNumRandomChars < kMaxRandomChars; ++mNumRandomChars)
        mRandomChars[mNumRandomChars] = static_cast<unsigned char>(chars[mNumRandomChars]);
    mTotalFrames = tuning.string_randomizer_total_frames();
    mFrameLength = tuning.string_randomizer_frame_length();
    mRandomFrames = tuning.string_randomizer_random_frames();
    mFinishOdds = tuning.string_randomizer_finish_odds();
    mSpaceOdds = tuning.string_randomizer_space_odds();
    mDirectionalFinish = tuning.string_randomizer_directional_finish();
}

void FEStringRandomizer::Init()
{
    FEStringListBuilder builder(&mStringList);
    if (pPkg != nullptr) pPkg->ForAllObjects(builder);
    mCurrFrames = 0;
    mRandomizerTimer = TimeManager::RealTimer;
    mNumStrings = builder.NumStrings;
    mInitialized = true;
}

void FEStringRandomizer::Update()
{
    // Without steps there is no effect: the labels are never touched.
    if (IsDone()) return;
    // The labels are collected this late so that the text saved is what they show when the effect
    // begins.
    if (!mInitialized) Init();
    const s64 elapsed = TimeManager::RealTimer.mOSTime - mRandomizerTimer.mOSTime;
    if (elapsed < Timer(mFrameLength).mOSTime) return;
    // Restarts from now and not from when the step was due, so a late call makes one step and does
    // not catch up.
    mRandomizerTimer = TimeManager::RealTimer;
    ++mCurrFrames;

    // Asked again after the count went up: on the last step the labels still scrambled are
    // restored without another Randomize.
    const bool finished = IsDone();
    bool anyLeft = false;
    for (RandomizingString* s = mStringList.GetHead(); s != mStringList.EndOfList(); s = s->GetNext()) {
        if (s->IsDone) continue;
        if (finished || Randomize(s)) {
            s->Reset();
            s->IsDone = true;
        } else {
            anyLeft = true;
        }
    }
    // Ends the effect before the steps run out. With no labels collected, this happens on the
    // first step.
    if (!finished && !anyLeft) mAllStringsDone = true;
}

unsigned short FEStringRandomizer::GetRandomChar()
{
    if (mSpaceOdds != 0 && bRandom(mSpaceOdds) == 0) return ' ';
    // With no characters loaded the result is 0, the value that also ends a string.
    if (mNumRandomChars == 0) return 0;
    return mRandomChars[bRandom(mNumRandomChars)];
}

bool FEStringRandomizer::Randomize(RandomizingString* string)
{
    const int length = string->Length;
    bool final = true;
    if (mDirectionalFinish) {
        // Keeps the steps per character at 1 or more, as a 0 would break the remainder below. The
        // raised total is shared, so it lengthens the effect for the other labels too.
        if (mTotalFrames < length) mTotalFrames = length;
        const int stepsPerCharacter = mTotalFrames / length;
        int settled = 0;
        while (settled < length && string->CharacterDone[settled]) ++settled;
        // Settles at most one character a step, from the left. With 30 frames and 10 characters
        // that is every third step: 3, 6, 9 and so on.
        if (settled < length && mCurrFrames % stepsPerCharacter == 0) string->CharacterDone[settled++] = true;
        for (int i = 0; i < length; ++i)
            string->StringBuffer[i] = i < settled ? string->OriginalString[i] : GetRandomChar();
        final = settled == length;
    } else {
        for (int i = 0; i < length; ++i) {
            // No character settles until mRandomFrames steps have passed. After that each one is
            // drawn for separately, and odds of 0 or less settle them all at once.
            if (mCurrFrames > mRandomFrames && !string->CharacterDone[i] && (mFinishOdds <= 0 || bRandom(mFinishOdds) == 0))
                string->CharacterDone[i] = true;
            string->StringBuffer[i] = string->CharacterDone[i] ? string->OriginalString[i] : GetRandomChar();
            final = final && string->CharacterDone[i];
        }
    }
    string->StringBuffer[length] = 0;
    Show(string->String, string->StringBuffer);
    return final;
}
