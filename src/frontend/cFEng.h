// The game's front door to the packaged-screen engine: pushes, pops and
// switches packages, sends them messages, looks them up, raises and clears
// error screens (pausing the rest of the game while one is up) and runs the
// engine once a frame.
#pragma once

class FEngine;
class FEObject;
class FEPackage;

enum FE_PACKAGE_PRIORITY : int {};

class cFEng {
public:
    static cFEng* mInstance;
    static cFEng* Get() { return mInstance; }
    // Creates the one binding; a second call does nothing.
    static void Init();

    cFEng();
    ~cFEng();
    cFEng(const cFEng&) = delete;
    cFEng& operator=(const cFEng&) = delete;

    // One engine frame of the real time since the last (1/1200 s ticks, truncated).
    void Service();
    void ServiceFengOnly();

    void QueuePackageSwitch(const char* name, int arg);
    void QueuePackagePush(const char* name, int arg);
    // Pops n packages below the overlays; all of them when n is 0 or less or above their number.
    void QueuePackagePop(int n);
    void PushNoControlPackage(const char* name, FE_PACKAGE_PRIORITY priority);
    void PushNoControlPackage(const char* name, int priority) { PushNoControlPackage(name, static_cast<FE_PACKAGE_PRIORITY>(priority)); }
    void PopNoControlPackage(const char* name);
    void PushErrorPackage(const char* name, int port, int arg);
    void PopErrorPackage();
    bool IsErrorState() const;
    void PauseAllSystems(const char* name);
    void ResumeAllSystems(bool flush);

    FEPackage* FindPackageWithControl() const;
    FEPackage* FindPackageAtBase() const;
    FEPackage* FindPackage(const char* name) const;
    bool IsPackagePushed(const char* name) const;
    bool IsPackageInControl(const char* name) const;

    static int MapControlMaskToJoyport(int mask);
    static int MapJoyportToControlMask(int port);
    static int MapCurrControllingPlayerJoyportToControlMask();

    void QueueMessage(unsigned int msg, const char* package, FEObject* target, unsigned int param);
    void QueueGameMessage(unsigned int msg, const char* package, unsigned int param);
    void QueuePackageMessage(unsigned int msg, const char* package, FEObject* obj);
    void QueueSoundMessage(unsigned int msg, const char* package);
    void MakeLoadedPackagesDirty();
    bool IsMouseDown(unsigned char port) const;

    FEngine* mFEng;
    bool bWasPaused = false;

    static constexpr int kOverlayPriority = 100;  // packages at or above it are overlays

private:
    void PrepareToEnterAnyPackage(const char* name);
    void QueueEnter(bool isSwitch, const char* name, int arg);
};

// Engine ticks (1/1200 s) in an elapsed span of OS time, truncated; integer
// arithmetic so that a 1/60 s frame gives exactly 20.
long FEngTicksFromOSTime(long long elapsed);
