// Car tuning fixtures made with the vault writer: a rated coupe with part
// upgrades and option modifiers, the same coupe with a speed limiter, and a
// slow truck that never reaches 100 mph; loaded as the attribute database.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "attrib/AttribAsset.h"
#include "attrib/Database.h"
#include "attrib/Vault.h"
#include "attrib/gen/AttribGen.h"
#include "attrib/gen/AttribSupport.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "physics/PhysicsInfo.h"

namespace PhysicsCars {

template <typename T>
VaultWriter::Element Value(const T& value)
{
    VaultWriter::Element e;
    e.bytes.resize(sizeof(T));
    std::memcpy(e.bytes.data(), &value, sizeof(T));
    return e;
}

inline void SetFloats(VaultWriter::CollectionBuilder* c, const char* field, const std::vector<float>& values)
{
    for (unsigned int i = 0; i < values.size(); ++i) c->SetFloat(field, values[i], i);
}

inline void SetAxle(VaultWriter::CollectionBuilder* c, const char* field, float front, float rear)
{
    c->Set(field, 0, Value(AxlePair{front, rear}));
}

// One engine: torque samples (lb-ft) spread from idle to the maximum rpm.
inline void AddEngine(VaultWriter::VaultBuilder& vault, const std::string& name, const std::vector<float>& torque,
                      float idle = 1000.0f, float maxRPM = 7000.0f, float redline = 6500.0f)
{
    VaultWriter::CollectionBuilder* e = vault.AddCollection("engine", name);
    SetFloats(e, "TORQUE", torque);
    e->SetFloat("IDLE", idle);
    e->SetFloat("MAX_RPM", maxRPM);
    e->SetFloat("RED_LINE", redline);
    e->SetFloat("ENGINE_INERTIA", 2.0f);
}

// A car's tuning: one collection of each part class named after the car.
inline VaultWriter::CollectionBuilder* AddCar(VaultWriter::VaultBuilder& vault, const std::string& name,
                                              const std::vector<float>& torque, float mass)
{
    AddEngine(vault, name, torque);
    VaultWriter::CollectionBuilder* t = vault.AddCollection("transmission", name);
    SetFloats(t, "GEAR_RATIO", {-3.0f, 0.0f, 3.2f, 2.1f, 1.5f, 1.15f, 0.9f, 0.75f});
    SetFloats(t, "GEAR_EFFICIENCY", {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f});
    t->SetFloat("FINAL_GEAR", 3.6f);
    VaultWriter::CollectionBuilder* tires = vault.AddCollection("tires", name);
    SetAxle(tires, "SECTION_WIDTH", 225.0f, 245.0f);
    SetAxle(tires, "RIM_SIZE", 17.0f, 17.0f);
    SetAxle(tires, "ASPECT_RATIO", 45.0f, 40.0f);
    vault.AddCollection("chassis", name)->SetFloat("DRAG_COEFFICIENT", 0.4f);
    vault.AddCollection("induction", name);
    vault.AddCollection("nos", name);
    vault.AddCollection("brakes", name);
    VaultWriter::CollectionBuilder* car = vault.AddCollection("pvehicle", name);
    for (const char* part : {"engine", "transmission", "tires", "chassis", "induction", "nos", "brakes"})
        car->SetRefSpec(part, part, name, 0);
    car->SetFloat("Mass", mass);
    car->SetFloat("HandlingRating", 0.5f, 0);
    car->SetFloat("HandlingRating", 0.8f, 1);
    car->SetUInt("CollisionKey", Attrib::StringHash32(name.c_str()));
    return car;
}

inline void AddClasses(VaultWriter::VaultBuilder& vault)
{
    vault.AddDatabase();
    for (const char* c : {"pvehicle", "engine", "transmission", "tires", "chassis", "induction", "nos", "brakes",
                          "partoptions", "presetride"})
        vault.AddClass(c);
}

inline BrevnakMod Mod(const char* partClass, const char* field, float front, float rear)
{
    return BrevnakMod{Attrib::StringHash32(partClass), Attrib::StringHash32(field), front, rear};
}

// The fixture cars:
// - "coupe": rated; engine levels {coupe, engine_l1, engine_l2} up to level 2,
//   tyre levels {coupe, tires_sport} up to level 3;
// - "coupe_limited": the coupe with a 110 mph limiter, met below top gear;
// - "truck": heavy and weak, never reaches 100 mph, so it has no rating;
// - "prop": ratable tuning without collision geometry, never rated.
// Option modifiers: "high" scales engine TORQUE by 1 + 0.2 s, "low" scales
// tyre SECTION_WIDTH by 1 + 0.1 s front and 1 + 0.2 s rear.
inline VaultWriter::VaultBuilder MakeVault()
{
    VaultWriter::VaultBuilder vault("cars");
    AddClasses(vault);
    const std::vector<float> coupeTorque = {200.0f, 250.0f, 300.0f, 280.0f, 240.0f};
    // A builder's pointer lasts only until the next collection is added.
    VaultWriter::CollectionBuilder* coupe = AddCar(vault, "coupe", coupeTorque, 1400.0f);
    coupe->SetRefSpec("engine", "engine", "engine_l1", 1);
    coupe->SetRefSpec("engine", "engine", "engine_l2", 2);
    coupe->SetInt("engine_upgrades", 2);
    coupe->SetRefSpec("tires", "tires", "tires_sport", 1);
    coupe->SetInt("tires_upgrades", 3);
    AddEngine(vault, "engine_l1", {220.0f, 280.0f, 330.0f, 310.0f, 270.0f});
    AddEngine(vault, "engine_l2", {260.0f, 320.0f, 380.0f, 360.0f, 320.0f});
    VaultWriter::CollectionBuilder* sport = vault.AddCollection("tires", "tires_sport");
    SetAxle(sport, "SECTION_WIDTH", 255.0f, 285.0f);
    SetAxle(sport, "RIM_SIZE", 18.0f, 18.0f);
    SetAxle(sport, "ASPECT_RATIO", 35.0f, 30.0f);

    VaultWriter::CollectionBuilder* limitedEngine = vault.AddCollection("engine", "engine_limited", "coupe");
    limitedEngine->SetFloat("SPEED_LIMITER", 110.0f, 0);
    VaultWriter::CollectionBuilder* limited = vault.AddCollection("pvehicle", "coupe_limited", "coupe");
    limited->SetRefSpec("engine", "engine", "engine_limited", 0);
    limited->SetUInt("CollisionKey", Attrib::StringHash32("coupe_limited"));

    AddCar(vault, "truck", {40.0f, 50.0f, 45.0f}, 3000.0f);
    AddCar(vault, "prop", coupeTorque, 1400.0f)->SetUInt("CollisionKey", 0);

    vault.AddCollection("partoptions", "high")->Set("engine", 0, Value(Mod("engine", "TORQUE", 0.2f, 0.2f)));
    vault.AddCollection("partoptions", "low")
        ->Set("tires", 0, Value(Mod("tires", "SECTION_WIDTH", 0.1f, 0.2f)));
    vault.AddCollection("partoptions", "default");
    return vault;
}

// Loads a vault as the attribute database and unloads it again at the end,
// with the rating tables cleared so each user starts afresh.
class LoadedCars {
public:
    explicit LoadedCars(const VaultWriter::VaultBuilder& vault)
    {
        mPack = VaultWriter::BuildVaultPack({&vault});
        mName = vault.GetName();
        mVault = LoadAttributeVaultFromPack("CARS.BIN", mName.c_str(), mPack.data(),
                                            static_cast<unsigned int>(mPack.size()));
    }
    ~LoadedCars()
    {
        Physics::Info::TheStockCars.clear();
        Physics::Info::Physics_Info_initialized = false;
        if (mVault == nullptr) return;
        Attrib::Database::sThis->CollectGarbage();
        const std::string bin = mName + ".bin", vlt = mName + ".vlt";
        void* data = AttribFiles()[Attrib::StringToAssetID(bin.c_str())].mData;
        mVault->Deinitialize(false);
        mVault->Release();
        RemoveDepFile(bin.c_str());
        RemoveVault(vlt.c_str());
        delete[] static_cast<char*>(data);
    }
    LoadedCars(const LoadedCars&) = delete;
    LoadedCars& operator=(const LoadedCars&) = delete;

    bool Loaded() const { return mVault != nullptr; }

private:
    std::vector<uint8_t> mPack;
    std::string mName;
    Attrib::Vault* mVault = nullptr;
};

// A test car of a vehicle class of its own ("TANK", so that its tuning
// names its behaviours) on the demo car's model: 1400 kg, the box bounds
// "carbox", a rigid body and the named suspension.
inline VaultWriter::CollectionBuilder* AddBoxCar(VaultWriter::VaultBuilder& vault, const char* name,
                                                 const char* suspension)
{
    VaultWriter::CollectionBuilder* car = vault.AddCollection("pvehicle", name);
    car->SetStringKey("VehicleName", name);
    car->SetStringKey("MODEL", "MKESTREL8");
    car->SetUInt("CollisionKey", Attrib::StringHash32("carbox"));
    car->SetFloat("Mass", 1400.0f);
    car->Set("TENSOR_SCALE", 0, Value(UMath::Vector3{1.0f, 1.0f, 1.0f}));
    car->SetUInt("VehicleClass", Attrib::StringHash32("TANK"));
    car->SetStringKey("BEHAVIOR_MECHANIC_RIGIDBODY", "RigidBody");
    car->SetStringKey("BEHAVIOR_MECHANIC_SUSPENSION", suspension);
    return car;
}

inline Attrib::Gen::pvehicle Car(const char* name) { return Attrib::Gen::pvehicle(Attrib::StringHash32(name), 0); }

}  // namespace PhysicsCars
