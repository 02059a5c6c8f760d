// Gameplay object blocks (interim; see GObjectBlock.h).
#include "gameplay/GObjectBlock.h"

#include "attrib/gen/AttribGen.h"
#include "gameplay/GInstanceReferences.h"

unsigned int GObjectBlock::CalcNumConnections(unsigned long collectionKey)
{
    const Attrib::Gen::gameplay collection(static_cast<unsigned int>(collectionKey), 0);
    unsigned int count = collection.Num_Children();
    GInstanceReferences::ForEach(collection.GetConstCollection(),
                                 [&](unsigned int, unsigned int, unsigned int) { ++count; });
    return count;
}
