// The player's car stable: every car the front end shows or a player can
// drive, their customisations, part and vinyl lists and pictures, in fixed
// tables that are saved byte for byte.
#pragma once

#include "database/MemcardSavable.h"
#include "database/carstable/FECarImageRecords.h"
#include "database/carstable/FECarPartRecord.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FECustomizationRecord.h"
#include "database/carstable/FELinkedPool.h"

// Ties the stable's tables together: cars name customisations and pictures by one-byte index, and
// customisations name lists in two shared pools by the index of the first element. Links are
// indices and not pointers, so they still hold when the tables are loaded at another address.
// Cars, customisations and parts form one save record, while the vinyl pool goes through a
// separate savable that refers back to the stable. Lookups return pointers into the tables, and a
// create method that finds its table full returns null, or kNoHandle for a picture.
class RideInfo;
struct DBCarPart;

// Set to show every car of the attribute database in the front end.
extern bool ShowAllCarsInFE;

// The vinyl pool's own save record, so a loaded car keeps its layers.
class FEVinylPoolSavable : public IBinaryMemcardSavable {
public:
    static constexpr int kRecordSize = 32;
    // The stable holds this as a member built from *this, so the reference is good for as long as
    // that savable exists.
    explicit FEVinylPoolSavable(FEPlayerCarDB& stable) : mStable(stable) {}
    unsigned int GetSizeOfSaveData() override;
    char* SaveData(char* buffer, char* endOfBuffer) override;
    char* LoadData(char* buffer, char* endOfBuffer) override;
    using IBinaryMemcardSavable::LoadData;

private:
    FEPlayerCarDB& mStable;
};

class FEPlayerCarDB : public IBinaryMemcardSavable {
public:
    static constexpr int kNumCarRecords = 236;
    // Equals three limits together: 150 presets, 48 career cars and 8 quick race cars. Raising one
    // of them without this makes creation fail sooner than the limit says.
    static constexpr int kNumCustomizations = 206;
    // Eight global pictures and eight for each of six profiles: 8 * (1 + 6) = 56. Handles are one
    // byte, which bounds how far this can grow.
    static constexpr int kNumPictures = 56;
    // Pool links are unsigned short, and the pool sets aside 32767 and 65535 as marks, so a
    // capacity must not exceed 32767.
    static constexpr int kNumCarParts = 9500;
    static constexpr int kNumVinyls = 700;
    static constexpr int MAX_NUM_PROFILES = 6;
    static constexpr int kPicturesPerOwner = 8;
    static constexpr int kMaxQuickRaceCars = 8;
    static constexpr int kMaxCareerCars = 48;
    static constexpr int kMaxPresetCustomizations = 150;
    static constexpr unsigned int kCarTableSize = kNumCarRecords * FECarRecord::kSaveSize;
    static constexpr unsigned int kCustomizationTableSize = kNumCustomizations * FECustomizationRecord::kSaveSize;
    static constexpr unsigned int kPartPoolSize = kNumCarParts * 4;
    // The 9500 parts at 4 bytes take 38000 bytes, leaving 239680 for cars and customisations. The
    // assert stops the build when a table or record changes size, because the saved layout would
    // change with it. Vinyls are not included, as they have their own record.
    static constexpr unsigned int kSaveDataSize = kCarTableSize + kCustomizationTableSize + kPartPoolSize;
    static_assert(kSaveDataSize == 277680);

    using CarPartPool = FELinkedPool<FECarPartRecord, kNumCarParts>;
    using VinylPool = FELinkedPool<FEVinylRecord, kNumVinyls>;

    FEPlayerCarDB();
    ~FEPlayerCarDB() override;
    // The stable owns three raw picture tables and holds a savable bound to this object, so a
    // copied one would free the tables twice and save the wrong pool.
    FEPlayerCarDB(const FEPlayerCarDB&) = delete;
    FEPlayerCarDB& operator=(const FEPlayerCarDB&) = delete;

    // The stable's save entries: itself and its vinyl pool in the profiles,
    // its pictures in the paint and preview saves.
    void RegisterSavables();

    void Default();
    void InitAdvData() {}
    void DestroyAdvData();
    unsigned int GetSizeOfSaveData() override { return kSaveDataSize + kRecordHeaderSize; }
    char* SaveData(char* buffer, char* endOfBuffer) override;
    // A damaged image is refused whole: the stable stays as it was and
    // GetLoadError names what was wrong.
    char* LoadData(char* buffer, char* endOfBuffer) override;
    using IBinaryMemcardSavable::LoadData;
    // An empty first character stands for no error, so the caller gets either null or a text.
    const char* GetLoadError() const { return mLoadError[0] != '\0' ? mLoadError : nullptr; }
    unsigned int ComputeVersion() const;

    unsigned int GetSizeOfPreviewSaveData();
    unsigned int GetSizeOfGlobalPreviewSaveData();
    unsigned int GetSizeOfPaintSaveData();
    unsigned int GetSizeOfGlobalPaintSaveData();
    const char* GetGlobalPreviewFileName() const { return mGlobalPreviewFilename; }
    const char* GetPreviewFileNameForPlayer(int idx) const;
    const char* GetGlobalCarAndLogoFileName() const { return mGlobalCarAndLogoFilename; }
    const char* GetCarAndLogoFileNameForPlayer(int idx) const;

    FECarRecord* GetCarRecordByHandle(unsigned int handle);
    FECarRecord* GetCarByIndex(int index);
    FECarRecord* GetCarRecordByHash(unsigned int hash, unsigned int filter);
    unsigned int GetDefaultCar() const;
    FECustomizationRecord* GetCustomizationRecordByHandle(unsigned char handle);
    FECarPaintRecord* GetCarPaintRecordByHandle(unsigned char handle);
    FELogoPaintRecord* GetLogoPaintRecordByHandle(unsigned char handle);
    FECarPreviewRecord* GetCarPreviewRecordByHandle(unsigned char handle);

    int GetNumCars(unsigned int filter) const;
    int GetNumQuickRaceCars(unsigned int slotBits) const;
    int GetNumCareerCars(unsigned int slotBits) const;
    int GetNumPresetCarsCustomizationRecords(unsigned int slotBits) const;
    // With 3 quick race cars this gives 5, and at the limit of 8 it gives 0.
    int GetNumFreeQuickRaceCars() const { return kMaxQuickRaceCars - GetNumQuickRaceCars(FECarRecord::kProfileMask); }
    int GetNumFreeCareerCars(int profile) const;

    FECarRecord* CreateNewCarRecord();
    FECustomizationRecord* CreateNewCustomizationRecord();
    void ResetCustomizationRecord(unsigned char handle);
    unsigned char CreateNewCarPaintRecord(int profile);
    unsigned char CreateNewLogoPaintRecord(int profile);
    unsigned char CreateNewCarPreviewRecord(int profile);
    void ResetCarPaintRecord(int profile);
    void ResetLogoPaintRecord(int profile);
    void ResetCarPreviewRecord(int profile);
    void ReleaseCarPaintRecord(int profile);
    void ReleaseLogoPaintRecord(int profile);

    FECarRecord* CreateCar(unsigned int sourceHandle, unsigned int filterBits, int profile);
    FECarRecord* CreateNewCustomCar(unsigned int sourceHandle);
    FECarRecord* CreateNewCareerCar(unsigned int sourceHandle, int profile);
    FECarRecord* CreateNewPresetCar(unsigned int presetHash, unsigned int kindBits);
    FECarRecord* CreateNewPresetCar(const char* presetName, unsigned int kindBits);
    FECarRecord* CreateNewSkinnedCar(unsigned int skinHash, unsigned int feKey, unsigned int vehicleKey);
    FECarRecord* AwardRivalCar(unsigned int presetHash, unsigned int extraBits);
    bool DeleteCar(unsigned int handle, unsigned int kindMask, bool);
    // Passing the kind bit makes DeleteCar refuse a car that lacks it.
    bool DeleteCustomCar(unsigned int handle) { return DeleteCar(handle, FECarRecord::kQuickRaceCustom, false); }
    bool DeleteCareerCar(unsigned int handle, bool b) { return DeleteCar(handle, FECarRecord::kCareer, b); }
    void DeleteAllCars();
    void DeleteAllCustomizations();

    void SetCarToPreset(unsigned int handle, PresetCar* preset);
    void BuildRideForPlayer(unsigned int handle, int player, RideInfo* ride);
    bool WriteRecordIntoPhysics(unsigned int handle, Attrib::Gen::pvehicle& vehicle);

    // The part and vinyl methods take the list head by reference, because adding to an empty list
    // or removing its first element changes the head. Pass the customisation's own field and not a
    // copy, or the record loses track of its list.
    DBCarPart* GetInstalledPart(unsigned short& head, CarType carType, int slot);
    bool SetInstalledPart(unsigned short& head, CarType carType, int slot, DBCarPart* part);
    bool SetOnlyInstalledPart(unsigned short& head, CarType carType, int slot, DBCarPart* part);
    void UnInstallPart(unsigned short& head, CarType carType, int slot);
    void UnInstallAndRemovePart(unsigned short& head, CarType carType, int slot);
    bool IsPartInInventory(unsigned short& head, DBCarPart* part);
    void SetInstalledVinyl(unsigned short& head, int layer, DBCarPart* part);
    void AddVinyl(unsigned short& head, DBCarPart* part);

    // Records stay in place and unused ones are marked by their handle. A pointer stays valid for
    // the life of the stable, but after a deletion it may come to mean another car.
    FECarRecord CarTable[kNumCarRecords];
    FECustomizationRecord Customizations[kNumCustomizations];
    // The three picture tables are owned here, with 56 records each, allocated in the constructor
    // and freed in the destructor.
    FECarPaintRecord* CarPaintTable = nullptr;
    FELogoPaintRecord* LogoPaintTable = nullptr;
    FECarPreviewRecord* CarPreviewTable = nullptr;
    // Shared by the customisations, with an entry belonging to one list at a time. Dropping a
    // record without FreeLists would leave its entries taken.
    CarPartPool CarParts;
    VinylPool Vinyls;
    FEVinylPoolSavable mVinylSavable{*this};
    bool mInitializingCarStable = false;

private:
    // Frees a record's lists in this stable's pools.
    void FreeLists(FECustomizationRecord& record);
    // The first index of the owner's eight pictures that no car uses in `field`.
    int FirstUnusedPicture(int profile, unsigned char FECarRecord::*field) const;
    bool CheckLoadedImage(const unsigned char* image);
    void BuildPresetEntry(unsigned int feCollectionKey, bool skin);

    char mUserCarAndLogoFilenames[MAX_NUM_PROFILES][32] = {};
    char mGlobalCarAndLogoFilename[32] = {};
    char mUserPreviewFilenames[MAX_NUM_PROFILES][32] = {};
    char mGlobalPreviewFilename[32] = {};
    char mLoadError[96] = {};
};
