// Text fields drawn by the game: the fonts and strings its factories make.
#pragma once

#include "fyt/fytaux/BaseRenderParams.h"
#include "fyt/fytaux/IFont.h"
#include "fyt/fytaux/ITrackedObject.h"

struct FytAllocateStringParameters;

namespace Qx::fytaux::runtime {

class IFontFactory : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IFontFactory"; }
    // May be null.
    virtual IFont* GetFont(const FytAllocateStringParameters* parameters) const = 0;
};

class IString : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "IString"; }
    virtual void Render(const BaseRenderParams& params) = 0;
    virtual void IncRefCount() = 0;
    // The string destroys itself when its count reaches zero.
    virtual void DecRefCount() = 0;
};

class StringFactory : public ITrackedObject {
public:
    const char* GetObjectType() const override { return "StringFactory"; }
    virtual IString* CreateString(FytAllocateStringParameters* parameters, IFont* font) const = 0;
};

}  // namespace Qx::fytaux::runtime
