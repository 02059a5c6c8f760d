// Something drawn: whether it is in view, its model and its distance to the view.
#pragma once

#include "core/com/UCOM.h"
#include "events/EventHandles.h"

class IModel;

class IRenderable : public UCOM::IUnknown {
public:
    static const char* _IName() { return "IRenderable"; }
    explicit IRenderable(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IRenderable() override {}

    virtual bool InView() const = 0;
    virtual bool IsRenderable() const = 0;
    virtual HMODEL GetModelHandle() const = 0;
    virtual const IModel* GetModel() const = 0;
    virtual IModel* GetModel() = 0;
    virtual float DistanceToView() const = 0;
};
