// The running in-game cinematic as other subsystems see it; the singleton is
// null when none runs. While it exists the controller-unplugged message stays
// hidden.
#pragma once

#include "anim/AnimChooser.h"
#include "core/com/UCOM.h"
#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"
#include "platform/input/IUnplugErrorAllowable.h"

class IVehicle;
class KIVScene;
struct bVector3;

class INIS : public UCOM::IUnknown, public IUnplugErrorAllowable, public UTL::Collections::Singleton<INIS> {
public:
    static const char* _IName() { return "INIS"; }
    explicit INIS(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~INIS() override {}

    virtual void AddRaceCars(CAnimChooser::eType type, const char* name) = 0;
    virtual void AddCar(UCrc32 channel, IVehicle* vehicle, bool createdForNIS) = 0;
    virtual IVehicle* GetCar(UCrc32 channel) const = 0;
    virtual IVehicle* GetCarByIndex(int index) const = 0;
    virtual int GetNumNISCars() const = 0;
    // Scene origin in simulation coordinates; direction is a fraction of a turn.
    virtual void StartLocation(const UMath::Vector3& position, float direction) = 0;
    // Scene origin in render coordinates; angle in 1/65536 of a turn.
    virtual void StartLocationInRenderCoords(const bVector3& position, int angle) = 0;
    virtual const UMath::Vector3& GetStartLocation() const = 0;
    virtual const UMath::Vector3& GetStartCameraLocation() const = 0;
    virtual void SetPreMovie(const char* name) = 0;
    virtual void SetPostMovie(const char* name) = 0;
    virtual CAnimChooser::eType GetType() const = 0;
    virtual void Load(CAnimChooser::eType type, const char* name, int cameraTrack, bool startPlayingNow) = 0;
    // True when the scene was skipped.
    virtual bool SkipOverNIS() = 0;
    virtual bool HasSkipped() const = 0;
    virtual void Pause() = 0;
    virtual void UnPause() = 0;
    virtual bool IsLoaded() const = 0;
    virtual bool IsActive() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool GetDrawHud() const = 0;
    virtual void SetDrawHud(bool draw) = 0;
    virtual bool InMovie() const = 0;
    // Called once a frame by the world service.
    virtual void ServiceLoads() = 0;
    virtual KIVScene* GetScene() = 0;
    virtual KIVScene* GetAnimScene() = 0;
    virtual unsigned int GetSceneKey() const = 0;
    virtual void SetSceneAttrib(unsigned int key) = 0;
    virtual void Release() = 0;
    virtual void Wait1FrameForAudioRestart() = 0;
    virtual void StartEvents() = 0;
    virtual void FireEventTag(unsigned int tag) = 0;
    virtual void ResetEvents(float time) = 0;
    virtual void StartPlayingNow() = 0;
    virtual bool IsWorldMomement() const = 0;
    // A cinematic never lets the controller-unplugged message show.
    bool IsUnplugMessageAllowed() override { return false; }
    virtual void StartRaceCountdown(bool showClock) = 0;
    virtual bool UseNISAudio() const = 0;
    virtual void SavePlayerSpeed() = 0;
};
