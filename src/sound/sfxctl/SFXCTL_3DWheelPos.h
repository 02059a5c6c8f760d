// The positioners at a car's left and right wheels (tyre sounds) and of the
// two wind sources beside it: plain 3-D positioners, each its own class.
#pragma once

#include "sound/sfxctl/SFXCTL_3DObjPos.h"

#define ZUB_SIDE_POSITIONER(cls)                                                                  \
    class cls : public SFXCTL_3DObjPos {                                                          \
    public:                                                                                       \
        const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }                      \
        const char* GetTypeName() const override { return s_TypeInfo.typeName; }                  \
        static TypeInfo s_TypeInfo;                                                               \
        static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<cls>(allocator); } \
    };
ZUB_SIDE_POSITIONER(SFXCTL_3DRightWheelPos)
ZUB_SIDE_POSITIONER(SFXCTL_3DLeftWheelPos)
ZUB_SIDE_POSITIONER(SFXCTL_3DRightWindPos)
ZUB_SIDE_POSITIONER(SFXCTL_3DLeftWindPos)
#undef ZUB_SIDE_POSITIONER
