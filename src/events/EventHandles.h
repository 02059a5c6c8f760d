// Opaque handles and world types that event records carry; the owners declare
// the same typedefs where the objects are built.
#pragma once

struct HSIMABLE__;
typedef HSIMABLE__* HSIMABLE;
struct HMODEL__;
typedef HMODEL__* HMODEL;
struct HACTIVITY__;
typedef HACTIVITY__* HACTIVITY;
struct HCAUSE__;
typedef HCAUSE__* HCAUSE;

class WTrigger;
