// One entry the customisation screens can show, preview, put in the cart and
// install: a catalogue part for a car slot, a body-morph part with its own
// slider values, or a paint swatch, all behind one interface.
#pragma once

#include "cars/CarPartDatabase.h"
#include "cars/CarPartIDs.h"
#include "cars/CarTypeInfo.h"
#include "cars/Kurvik.h"
#include "core/list/bList.hpp"

class FECustomizationRecord;
struct DBCarPart;

// Parts can't be copied directly; a caller that needs a second one asks CopyPartForCart, which
// lets each class build its own type. The cart links ShoppingCartItem wrappers instead of the
// parts, so it leaves a part's own list links alone.
class ISelectablePart : public bTNode<ISelectablePart> {
public:
    // The override hash that means "no override".
    static constexpr unsigned int kNoOverride = 0x881F8EFAu;
    static constexpr unsigned int kDefaultActionHash = 0xAC258B54u;

    ISelectablePart() = default;
    ISelectablePart(const ISelectablePart&) = delete;
    ISelectablePart& operator=(const ISelectablePart&) = delete;
    // Has to be virtual: ShoppingCartItem deletes its part through an ISelectablePart pointer, and
    // without this the destructor of KurvikSelectablePart would not run.
    virtual ~ISelectablePart() = default;

    // The value by which the cart recognises two items as the same kind of part.
    virtual int CartComparisonValue() = 0;
    // The cart takes over the part it accepts and later deletes it, so a part that something else
    // still owns must go in as a copy.
    virtual ISelectablePart* CopyPartForCart() = 0;
    // Checkout passes the car's stored record with addToInventory true; PreviewItems passes the
    // preview record with false. An implementation therefore has to write to the record it is
    // given and not look one up itself.
    virtual bool Install(FECustomizationRecord* record, bool addToInventory) = 0;
    virtual void Preview(bool delayed) = 0;
    virtual unsigned int GetNameHash() = 0;
    virtual unsigned int GetPartNameHash() { return 0; }
    virtual unsigned int GetActionLanguageHash() { return kDefaultActionHash; }
    virtual unsigned int GetCategoryHash() = 0;
    virtual unsigned int GetDescriptionHash() = 0;
    virtual int GetPrice() = 0;
    virtual bool GetIsUnlocked() = 0;
    virtual bool GetIsStock() = 0;
    virtual bool GetIsNew() = 0;
    virtual void UnSetNew() = 0;
    virtual bool GetIsFabricatable() { return true; }
    virtual bool GetIsInInventory(FECustomizationRecord* record) = 0;
    virtual bool GetIsInstalled(FECustomizationRecord* record, CarType type) = 0;
    virtual void UpdateStatsMetricOnInstall() = 0;
    // Null unless a class overrides it, so code that holds only an ISelectablePart has to test the
    // result.
    virtual DBCarPart* GetPart() { return nullptr; }
    // CARSLOTID_NUM stands for having no slot; ShoppingCart::DeleteSlotInCart turns down that
    // value and anything above it.
    virtual CAR_SLOT_ID GetSlotId() { return CARSLOTID_NUM; }
    // Equality rests on the unique ID alone: neither the class nor the slot is compared, and a
    // null other part is unequal.
    virtual bool IsEqualTo(ISelectablePart* other) { return other != nullptr && GetUniquePartID() == other->GetUniquePartID(); }
    virtual unsigned int GetUniquePartID() = 0;
    virtual bool IsCarbon() { return false; }
    virtual unsigned char GetWheelSize() { return 0; }
    virtual void SetToCurrentPart() {}
    virtual bool HasOwnSliderValues() { return false; }
    virtual bool RequiresSpecialCustomization() { return false; }

    unsigned int mOverrideNameHash = kNoOverride;
};

// Holds a catalogue part together with the slot it is meant for. The slot is the cart key, the
// part's name hash is the identity, and the two subclasses inherit whichever of these they don't
// override.
class StandardSelectablePart : public ISelectablePart {
public:
    // Shown when a part's name gives no usable language hash.
    static constexpr unsigned int kFallbackNameHash = 0x6F1C7FA4u;

    StandardSelectablePart(DBCarPart* part, CAR_SLOT_ID slot);
    // Takes a pointer because the base class deletes the copy constructor; a copy in the usual
    // form would not compile.
    explicit StandardSelectablePart(StandardSelectablePart* from);

    // Two parts for the same slot give the same value, so the cart treats them as rivals: the
    // second is refused, or takes the first one's place when replace is set.
    int CartComparisonValue() override { return mSlotId; }
    ISelectablePart* CopyPartForCart() override;
    bool Install(FECustomizationRecord* record, bool addToInventory) override;
    void Preview(bool delayed) override;
    unsigned int GetNameHash() override;
    unsigned int GetPartNameHash() override;
    unsigned int GetCategoryHash() override;
    // Goes through the virtual GetNameHash, so a subclass that changes the name also changes the
    // description unless it overrides this too.
    unsigned int GetDescriptionHash() override { return GetNameHash(); }
    int GetPrice() override { return 0; }  // every part is free
    bool GetIsUnlocked() override { return true; }
    bool GetIsStock() override;
    bool GetIsNew() override { return false; }
    void UnSetNew() override {}
    bool GetIsInInventory(FECustomizationRecord* record) override;
    bool GetIsInstalled(FECustomizationRecord* record, CarType type) override;
    void UpdateStatsMetricOnInstall() override {}
    DBCarPart* GetPart() override { return mPart; }
    CAR_SLOT_ID GetSlotId() override { return mSlotId; }
    // IsEqualTo ends up comparing name hashes here, which means that two objects built for the
    // same catalogue part count as equal.
    unsigned int GetUniquePartID() override { return GetPartNameHash(); }
    bool IsCarbon() override;
    unsigned char GetWheelSize() override;
    void SetToCurrentPart() override;
    bool RequiresSpecialCustomization() override { return true; }

    // The bStringHash of the part's name without its last six characters.
    static unsigned int GetWheelLanguageHash(DBCarPart* part);

protected:
    SafeCarPart mPart;
    CAR_SLOT_ID mSlotId;
};

// Adds a body-morph region and an optional array of slider amounts to a catalogue part. The cart
// key is still the slot, so two morphs for one slot compete even when their sliders differ.
class KurvikSelectablePart : public StandardSelectablePart {
public:
    static constexpr unsigned int kSculptActionHash = 0x663D2A11u;

    KurvikSelectablePart(DBCarPart* part, CAR_SLOT_ID slot);
    explicit KurvikSelectablePart(KurvikSelectablePart* from);
    ~KurvikSelectablePart() override;

    ISelectablePart* CopyPartForCart() override;
    bool Install(FECustomizationRecord* record, bool addToInventory) override;
    void Preview(bool delayed) override;
    unsigned int GetCategoryHash() override;
    unsigned int GetActionLanguageHash() override;
    bool GetIsFabricatable() override { return true; }
    // The array pointer doubles as the flag. GetSliders returns null exactly when this is false,
    // so ask here before reading the amounts.
    bool HasOwnSliderValues() override { return mKurvikRegionSliders != nullptr; }
    void UpdateStatsMetricOnInstall() override {}
    void SetToCurrentPart() override;

    void SetSculptZoneAmount(KurvikRegion::SculptZoneID zone, float amount);
    float GetSculptZoneAmount(KurvikRegion::SculptZoneID zone);
    KurvikRegionID GetRegionId() const { return mRegionId; }
    const float* GetSliders() const { return mKurvikRegionSliders; }

    // The body-morph region of a slot; RegionNum (reported) for a slot without one.
    static KurvikRegionID ConvertSlotToRegion(CAR_SLOT_ID slot);

protected:
    KurvikRegionID mRegionId;
    float* mKurvikRegionSliders = nullptr;  // the region's 11 amounts, or null
};

// Keeps the swatch as the inherited part, with its group, saturation and brightness beside it. The
// inherited slot key lets swatches for different slots share the cart, while two for one slot
// compete.
class PaintSelectablePart : public StandardSelectablePart {
public:
    static constexpr unsigned int kNoGroupDescriptionHash = 0x92CC1ECAu;

    PaintSelectablePart(DBCarPart* swatch, CAR_SLOT_ID slot, DBCarPart* group, unsigned char saturation,
                        unsigned char brightness);
    explicit PaintSelectablePart(PaintSelectablePart* from);

    ISelectablePart* CopyPartForCart() override;
    bool Install(FECustomizationRecord* record, bool addToInventory) override;
    void Preview(bool delayed) override;
    int GetPrice() override { return 0; }
    unsigned int GetUniquePartID() override { return 0; }
    unsigned int GetNameHash() override;
    // Also virtual through GetNameHash: a swatch is filed under its own name, so both hashes
    // change together.
    unsigned int GetCategoryHash() override { return GetNameHash(); }
    unsigned int GetDescriptionHash() override;

    // The record's paint slot of a swatch slot: 0 body, 1 wheels, -1 none.
    static int MapCarSlotToPaintSlot(CAR_SLOT_ID slot);

protected:
    unsigned char mSaturation;
    unsigned char mBrightness;
    SafeCarPart mGroup;
};
