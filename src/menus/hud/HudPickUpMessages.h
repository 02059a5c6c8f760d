// The elements that follow the player's pick-up hear of it through two
// messages on the gameplay port; they listen for the life of the element.
#pragma once

#include "events/Dudaza.h"

namespace HudUtil {

// Subscribes the element's OnPickedUp and OnUsePickUp.
template <typename Element>
void ListenForPickUps(const Element* element, Dudaza::HHANDLER& pickedUp, Dudaza::HHANDLER& used)
{
    const EventSys::Hash32 gameplay("Gameplay");
    pickedUp = Dudaza::Handler::Create(element, &Element::OnPickedUp, gameplay, 0);
    used = Dudaza::Handler::Create(element, &Element::OnUsePickUp, gameplay, 0);
}

inline void StopListeningForPickUps(Dudaza::HHANDLER& pickedUp, Dudaza::HHANDLER& used)
{
    Dudaza::Handler::Destroy(pickedUp);
    Dudaza::Handler::Destroy(used);
    pickedUp = used = nullptr;
}

}  // namespace HudUtil
