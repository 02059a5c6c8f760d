// The base of every HUD element: the package objects it shows and hides as
// one group, its own feature bit and its copy of the HUD's feature mask.
// Interim: the element base grows with the HUD elements; only what the
// in-race HUD's elements use is here.
#pragma once

class FEObject;
class FEImage;
class FEMultiImage;
class IPlayer;

class HudElement {
public:
    static constexpr int kMaxObjects = 60;

    HudElement(const char* package, unsigned long long mask);
    virtual ~HudElement() = default;
    HudElement(const HudElement&) = delete;
    HudElement& operator=(const HudElement&) = delete;

    virtual void Update(IPlayer*) {}
    virtual void StartNewMode(IPlayer*, int) {}
    virtual void Refresh() {}

    bool IsElementActive() const { return (CurrentHudFeatures & Mask) != 0; }
    // Keeps the mask and shows every registered object when active, hides it otherwise.
    void Toggle(unsigned long long features);

    // Registers every object below the group (recursing into child groups,
    // groups themselves left out); the group or null.
    FEObject* RegisterGroup(unsigned int hash);
    FEImage* RegisterImage(unsigned int hash);
    FEMultiImage* RegisterMultiImage(unsigned int hash);
    FEObject* RegisterObject(unsigned int hash);
    void RegisterObject(FEObject* object);
    void ReleaseObjects() { mNumObjects = 0; }
    int GetNumObjects() const { return mNumObjects; }

    const char* pPackageName;
    unsigned long long Mask;
    unsigned long long CurrentHudFeatures = 0;

private:
    FEObject* mObjects[kMaxObjects] = {};
    int mNumObjects = 0;
};
