// The text-scramble effect of a package: its flagged labels show random
// characters for a moment and settle into their text, one by one or all at once.
#pragma once

#include "core/Timer.h"
#include "core/list/bList.hpp"
#include "frontend/feng/FEObject.h"

class FEPackage;
class FEString;

// One label being scrambled.
struct RandomizingString : public bTNode<RandomizingString> {
    static constexpr int kMaxLength = 1024;

    // Gives the label back its own text, format and place.
    void Reset();

    FEString* String = nullptr;
    int Length = 0;
    unsigned short OriginalString[kMaxLength];
    unsigned short StringBuffer[kMaxLength];
    bool CharacterDone[kMaxLength];
    bool WasHashed = false;
    bool IsDone = false;
    unsigned long OriginalFormat = 0;
    float XOffset = 0.0f;
};

// Collects the package's labels flagged for the effect.
class FEStringListBuilder : public FEObjectCallback {
public:
    explicit FEStringListBuilder(bTList<RandomizingString>* list) : NumStrings(0), pStringList(list) {}
    bool Callback(FEObject* obj) override;
    void AddString(FEString* string);

    int NumStrings;
    bTList<RandomizingString>* pStringList;
};

class FEStringRandomizer {
public:
    static constexpr int kMaxRandomChars = 64;

    explicit FEStringRandomizer(FEPackage* package);
    FEStringRandomizer(const FEStringRandomizer&) = delete;
    FEStringRandomizer& operator=(const FEStringRandomizer&) = delete;
    // The labels are left as they are: the package goes with the screen.
    ~FEStringRandomizer() = default;

    void Init();
    void Update();
    bool IsDone() const { return mAllStringsDone || mCurrFrames >= mTotalFrames; }
    bool Randomize(RandomizingString* string);
    unsigned short GetRandomChar();
    int GetNumStrings() const { return mNumStrings; }

    bTList<RandomizingString> mStringList;
    int mCurrFrames = 0;
    unsigned short mRandomChars[kMaxRandomChars];
    int mNumRandomChars = 0;
    FEPackage* pPkg;
    bool mInitialized = false;
    bool mAllStringsDone = false;
    Timer mRandomizerTimer;
    int mTotalFrames = 0;
    float mFrameLength = 0.0f;
    int mRandomFrames = 0;
    int mFinishOdds = 0;
    int mSpaceOdds = 0;
    bool mDirectionalFinish = false;
    int mNumStrings = 0;
};
