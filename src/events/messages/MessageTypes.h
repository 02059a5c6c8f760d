// Field types of the message catalogue: C++ type, registry type code and size of each type token.
#pragma once

#include "core/umath/UMathTypes.h"
#include "events/EventHandles.h"
#include "gameplay/GCollectionKey.h"
#include "gameplay/ePickUpType.h"

class Zub_CarState;
class GCharacter;
class GRuntimeInstance;

// C++ type of a field type token.
#define DUDAZA_TYPE(token) DUDAZA_TYPE_##token
#define DUDAZA_TYPE_bool bool
#define DUDAZA_TYPE_int int
#define DUDAZA_TYPE_uint unsigned int
#define DUDAZA_TYPE_float float
#define DUDAZA_TYPE_text const char*
#define DUDAZA_TYPE_HSIMABLE HSIMABLE
#define DUDAZA_TYPE_Vector3 UMath::Vector3
#define DUDAZA_TYPE_Vector4 UMath::Vector4
#define DUDAZA_TYPE_GCollectionKey GCollectionKey
#define DUDAZA_TYPE_GRuntimeInstancePtr GRuntimeInstance*
#define DUDAZA_TYPE_GCharacterPtr GCharacter*
#define DUDAZA_TYPE_ePickUpType ePickUpType
#define DUDAZA_TYPE_Zub_CarStatePtr Zub_CarState*

namespace Dudaza {
namespace Registry {

// Registry type codes of the field types.
constexpr unsigned int kFieldType_Bool = 0x199f65ef;
constexpr unsigned int kFieldType_Int = 0x1febe3fe;
constexpr unsigned int kFieldType_UInt = 0xafee4972;
constexpr unsigned int kFieldType_Float = 0x8d53823c;
constexpr unsigned int kFieldType_Text = 0x2431b5e7;
constexpr unsigned int kFieldType_HSIMABLE = 0xcc99ef72;
constexpr unsigned int kFieldType_Vector3 = 0x272cd66d;
constexpr unsigned int kFieldType_GCollectionKey = 0x74391cc5;
constexpr unsigned int kFieldType_GRuntimeInstancePtr = 0x36f3ed03;
constexpr unsigned int kFieldType_GCharacterPtr = 0xe96f4308;
constexpr unsigned int kFieldType_ePickUpType = 0x7b9eb7ad;
constexpr unsigned int kFieldType_Zub_CarStatePtr = 0x89f99e11;

}  // namespace Registry
}  // namespace Dudaza

// Registry type code of a field type token (declared fields never use Vector4).
#define DUDAZA_CODE(token) DUDAZA_CODE_##token
#define DUDAZA_CODE_bool Dudaza::Registry::kFieldType_Bool
#define DUDAZA_CODE_int Dudaza::Registry::kFieldType_Int
#define DUDAZA_CODE_uint Dudaza::Registry::kFieldType_UInt
#define DUDAZA_CODE_float Dudaza::Registry::kFieldType_Float
#define DUDAZA_CODE_text Dudaza::Registry::kFieldType_Text
#define DUDAZA_CODE_HSIMABLE Dudaza::Registry::kFieldType_HSIMABLE
#define DUDAZA_CODE_Vector3 Dudaza::Registry::kFieldType_Vector3
#define DUDAZA_CODE_GCollectionKey Dudaza::Registry::kFieldType_GCollectionKey
#define DUDAZA_CODE_GRuntimeInstancePtr Dudaza::Registry::kFieldType_GRuntimeInstancePtr
#define DUDAZA_CODE_GCharacterPtr Dudaza::Registry::kFieldType_GCharacterPtr
#define DUDAZA_CODE_ePickUpType Dudaza::Registry::kFieldType_ePickUpType
#define DUDAZA_CODE_Zub_CarStatePtr Dudaza::Registry::kFieldType_Zub_CarStatePtr
