// Models (interim; see eModel.h).
#include "render/eModel.h"

void eModel::Init(unsigned int name_hash)
{
    NameHash = name_hash;
    LodLevel = -1;
    LightMapTextureInfo = nullptr;
}

void eModel::UnInit()
{
    NameHash = 0;
    Solid = nullptr;
    LightMapTextureInfo = nullptr;
}

void Rendering::GDOptInitModelLmap(eModel*) {}
