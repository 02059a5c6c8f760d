// Gameplay object blocks (interim; see GObjectBlock.h).
#include "gameplay/GObjectBlock.h"

#include "attrib/gen/AttribGen.h"

unsigned int GObjectBlock::CalcNumConnections(unsigned long collectionKey)
{
    const Attrib::Gen::gameplay collection(static_cast<unsigned int>(collectionKey), 0);
    return collection.Num_Children();
}
