// The things the world map draws over the city map: the player's car,
// police cars and helicopters in a pursuit and roadblocks. Each item is bound
// to one object of the map's package and keeps where it stood on the
// unpanned, unzoomed map when the map opened; the screen moves and scales it
// for the pan and zoom every frame.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "database/OptionsSettings.h"  // eWorldMapItemType

class FEImage;
class FEObject;
class GIcon;

// The race kinds, shown and hidden together.
inline bool IsRaceMapItem(eWorldMapItemType type) { return type >= WMIT_CIRCUIT_RACE && type <= WMIT_CASH_GRAB_RACE; }

// Colours as FE::Object::SetColor takes them.
constexpr unsigned int kMapPlayerCarColour = 0xFF039DD8u;
constexpr unsigned int kMapSirenBlue = 0xFF0000FFu;
constexpr unsigned int kMapSirenRed = 0xFFA00000u;
constexpr unsigned int kMapSirenOff = 0xFFCCCCCCu;

class MapItem : public bTNode<MapItem> {
public:
    MapItem(eWorldMapItemType type, FEObject* icon, bVector2& pos, float rotation, unsigned long key, GIcon* gicon);
    virtual ~MapItem() = default;
    MapItem(const MapItem&) = delete;
    MapItem& operator=(const MapItem&) = delete;

    virtual void UpdatePos(bVector2& pos);
    virtual void UpdateScale(float scale);
    virtual void Draw() {}
    virtual void Show();
    virtual void Hide();
    virtual void ResetSize();

    FEObject* pIcon;
    bVector2 InitialPos;
    bVector2 InitialSize{0.0f, 0.0f};
    eWorldMapItemType TheType;
    GIcon* TheIcon;
    unsigned long mKey;
    int mHash = 0;
    bool mDiscovered = true;

protected:
    // Hides or shows the item as the player's map options ask for its kind.
    void ApplyKindOption();
};

class CopItem : public MapItem {
public:
    CopItem(FEObject* icon, bVector2& pos, float rotation, unsigned long key, eWorldMapItemType type);
    // The siren: blue, off, red, off, two frames each, after four frames of blue.
    void Draw() override;

    int FlashTimer = -1;
};

class HeliItem : public CopItem {
public:
    HeliItem(FEImage* viewCone, FEObject* icon, bVector2& pos, float rotation, unsigned long key);
    void UpdatePos(bVector2& pos) override;
    void UpdateScale(float scale) override;
    // The search cone's width pulses with real time.
    void Draw() override;
    void Show() override;
    void Hide() override;
    void ResetSize() override;

    FEImage* pViewCone;
};
