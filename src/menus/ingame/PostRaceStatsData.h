// The rows of the post-race statistics table: each item reads its values
// through the data ids when its row is drawn, and a three-text slot shows
// one item in one table row.
#pragma once

#include "menus/ArrayScroller.h"

class FEObject;

// A number ("20") filled into the language's percent pattern.
void FillPercentPattern(char* out, int size, const char* number);

class BaseDatum : public ArrayDatum {
public:
    // What the value is: seconds, an integer, a decimal, a decimal of one place in the percent pattern.
    enum { kStatTime = 0, kStatInteger = 1, kStatDecimal = 2, kStatPattern = 3 };
    static constexpr int kTextSize = 32;

    BaseDatum(unsigned int dataId, unsigned int player, int statType, unsigned int unit);
    virtual const char* GetLabel() { return sLabel; }
    virtual const char* GetSubLabel() { return sSubLabel; }
    // The value's text ("---" when it cannot be read); null for a type without one.
    virtual const char* GetStat();
    virtual void SetLabel(const char* text);
    virtual void SetSubLabel(const char* text);

    unsigned int mDALHash;
    unsigned int mPlayerNumber;
    int mStatType;
    unsigned int mMeasurementUnit;  // language label; 0 for none
    char sLabel[kTextSize] = "";
    char sSubLabel[kTextSize] = "";
    char sValue[kTextSize] = "";

protected:
    // The value read with `lap` as second parameter (-1: none); the laps'
    // integers take their unit without a space.
    const char* FormatStat(int lap, bool tightUnit, bool patternAllowed);
};

// One statistic of a racer, labelled by a language label.
class StatDatum : public BaseDatum {
public:
    StatDatum(unsigned int label, unsigned int dataId, unsigned int player, int statType, unsigned int unit);
    const char* GetLabel() override;
    unsigned int mLabel;
};

// One racer of the standings: position, name and the value.
class StandingsDatum : public BaseDatum {
public:
    using BaseDatum::BaseDatum;
    const char* GetLabel() override;
    const char* GetSubLabel() override;
};

// One lap, stage or speed trap of a racer, with the racer's position there.
class LapsDatum : public BaseDatum {
public:
    LapsDatum(const char* label, unsigned int dataId, unsigned int positionId, unsigned int player, int lap,
              int statType, unsigned int unit);
    const char* GetSubLabel() override;
    const char* GetStat() override;
    int mLap;
    unsigned int mDALPositionHash;  // 0 for none
};

// A table row's three texts; any may be missing.
class ThreeItemSlot : public ArraySlot {
public:
    ThreeItemSlot(FEObject* row, FEObject* labelText, FEObject* subLabelText, FEObject* valueText)
        : ArraySlot(row), label(labelText), subLabel(subLabelText), value(valueText)
    {
    }
    void Update(ArrayDatum* datum, bool isSelected, FEObject* cursor) override;

    FEObject* label;
    FEObject* subLabel;
    FEObject* value;
};
