// Interim: an object's centre is its position; text is measured once the
// script interface has its fonts.
#pragma once

class FEObject;

namespace FE {
namespace Object {
// The centre of the object in its parent's coordinates; (0, 0) for an object without position.
void GetCenter(FEObject* object, float& x, float& y);
}  // namespace Object
}  // namespace FE
