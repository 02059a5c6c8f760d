// The world map's items: see MapItem.h.
#include "menus/worldmap/MapItem.h"

#include "core/math/bAngle.h"
#include "database/DALManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "main/TimeManager.h"

namespace {
// Binds the map's markers to FEng objects and gives them their placement, scaling and animation.
// The base constructor records the icon's size before any zoom, and UpdateScale and ResetSize work
// from that record, so repeated scaling does not accumulate. The helicopter stores scale factors
// there instead and moves, shows and hides a second object, its view cone, along with the icon.
constexpr int kIdMapItemEnabled = 5050;
}  // namespace

MapItem::MapItem(eWorldMapItemType type, FEObject* icon, bVector2& pos, float rotation, unsigned long key, GIcon* gicon)
    : pIcon(icon), InitialPos(pos), TheType(type), TheIcon(gicon), mKey(key)
{
    ApplyKindOption();
    FE::Object::GetSize(pIcon, InitialSize.x, InitialSize.y);
    FE::Object::SetCenter(pIcon, pos.x, pos.y);
    FE::Object::SetRotationZ(pIcon, rotation);
    mDiscovered = true;
    mHash = 0;
}

void MapItem::ApplyKindOption()
{
    int enabled = 1;
    // enabled is preset to 1, so a kind whose option the read leaves unwritten is shown.
    gTheDALManager.GetInt(kIdMapItemEnabled, enabled, static_cast<int>(TheType));
    if (enabled != 0)
        Show();
    else
        Hide();
}

void MapItem::UpdatePos(bVector2& pos) { FE::Object::SetCenter(pIcon, pos.x, pos.y); }
void MapItem::UpdateScale(float scale) { FE::Object::SetSize(pIcon, InitialSize.x * scale, InitialSize.y * scale); }
void MapItem::Show() { FE::Object::SetVisibility(pIcon, true); }
void MapItem::Hide() { FE::Object::SetVisibility(pIcon, false); }
void MapItem::ResetSize() { FE::Object::SetSize(pIcon, InitialSize.x, InitialSize.y); }

CopItem::CopItem(FEObject* icon, bVector2& pos, float rotation, unsigned long key, eWorldMapItemType type)
    : MapItem(type, icon, pos, rotation, key, nullptr)
{
}

void CopItem::Draw()
{
    if (pIcon == nullptr || (pIcon->Flags & FF_Hidden) != 0) return;
    unsigned int colour = kMapSirenOff;
    if (FlashTimer <= 2)
        colour = kMapSirenBlue;
    else if (FlashTimer == 5 || FlashTimer == 6)
        colour = kMapSirenRed;
    FE::Object::SetColor(pIcon, colour);
    // Counting starts at -1, so -1, 0, 1 and 2 give the opening blue; wrapping to 1 leaves two
    // blue frames in each later round of eight. A hidden icon returns above, so its count stands
    // still.
    if (++FlashTimer > 8) FlashTimer = 1;
}

HeliItem::HeliItem(FEImage* viewCone, FEObject* icon, bVector2& pos, float rotation, unsigned long key)
    : CopItem(icon, pos, rotation, key, WMIT_COP_HELI), pViewCone(viewCone)
{
    // Replaces the size stored by the base constructor with scale factors, because UpdateScale and
    // ResetSize here go through SetScaleX and SetScaleY. The three must change together.
    InitialSize = bVector2(FE::Object::GetScaleX(pIcon), FE::Object::GetScaleY(pIcon));
    FE::Object::SetCenter(pViewCone, pos.x, pos.y);
    FE::Object::SetRotationZ(pViewCone, rotation);
}

void HeliItem::UpdatePos(bVector2& pos)
{
    FE::Object::SetCenter(pIcon, pos.x, pos.y);
    FE::Object::SetCenter(pViewCone, pos.x, pos.y);
}

void HeliItem::UpdateScale(float scale)
{
    FE::Object::SetScaleX(pIcon, InitialSize.x * scale);
    FE::Object::SetScaleY(pIcon, InitialSize.y * scale);
}

void HeliItem::Draw()
{
    if (pIcon == nullptr || (pIcon->Flags & FF_Hidden) != 0) return;
    // The sine runs from -1 to 1, so the width swings between 0 and 64 around 32.
    FE::Object::SetSizeX(pViewCone, 32.0f + 32.0f * bSin(TimeManager::RealTimer.GetSeconds()));
}

void HeliItem::Show()
{
    FE::Object::SetVisibility(pIcon, true);
    FE::Object::SetVisibility(pViewCone, true);
}

void HeliItem::Hide()
{
    FE::Object::SetVisibility(pIcon, false);
    FE::Object::SetVisibility(pViewCone, false);
}

void HeliItem::ResetSize()
{
    FE::Object::SetScaleX(pIcon, InitialSize.x);
    FE::Object::SetScaleY(pIcon, InitialSize.y);
}
