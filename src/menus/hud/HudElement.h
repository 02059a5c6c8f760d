// The base of every element of the in-race HUD: the package objects that make
// it up, found by name hash in the HUD's package and shown or hidden together
// by the HUD's feature set, and the element's own feature bits.
#pragma once

class FEObject;
class FEImage;
class FEMultiImage;
class FEGroup;
class IPlayer;

class HudElement {
public:
    static constexpr int kMaxObjects = 60;

    // The registered objects in registration order, in a pool of nodes inside
    // the element: registering allocates nothing.
    class ObjectList {
    public:
        FEObject* const* begin() const { return mNodes; }
        FEObject* const* end() const { return mNodes + mCount; }
        int Count() const { return mCount; }
        bool Add(FEObject* object);
        void Clear() { mCount = 0; }

    private:
        FEObject* mNodes[kMaxObjects] = {};
        int mCount = 0;
    };

    HudElement(const char* packageName, unsigned long long mask);
    virtual ~HudElement() = default;
    HudElement(const HudElement&) = delete;
    HudElement& operator=(const HudElement&) = delete;

    virtual void Update(IPlayer*) {}
    virtual void StartNewMode(IPlayer*, int) {}
    virtual void Refresh() {}

    FEImage* RegisterImage(unsigned int nameHash);
    FEMultiImage* RegisterMultiImage(unsigned int nameHash);
    FEObject* RegisterObject(unsigned int nameHash);
    // Appends a non-null object; a full list refuses it with a warning naming
    // the package, and the object stays as the package left it.
    FEObject* RegisterObject(FEObject* object);
    // Registers the leaves of the group's tree (nested groups by their own
    // name hashes, groups themselves left out); the group, or null.
    FEGroup* RegisterGroup(unsigned int nameHash);
    // Keeps the feature set and shows every registered object when it shares
    // a bit with the mask, hides them all otherwise.
    void Toggle(unsigned long long features);
    void ReleaseObjects() { Objects.Clear(); }

    bool IsElementActive() const { return (CurrentHudFeatures & Mask) != 0; }
    int GetNumObjects() const { return Objects.Count(); }

    ObjectList Objects;
    const char* pPackageName;
    unsigned long long Mask;
    unsigned long long CurrentHudFeatures = 0;

private:
    FEGroup* RegisterGroupAt(unsigned int nameHash, int depth);
};
