// Registry of run-time collections and their added fields, for an
// attribute-editing tool.
// Tweak packets and their sender hook are in AttribTweak.h.
#pragma once

#include "core/containers/XMap.h"
#include "core/containers/XVector.h"
#include "core/memory/MemCategory.h"

namespace Attrib {

typedef xcore::xvector<unsigned int, _kCategoryIndex_Attrib, 0> AttributeList;
typedef xcore::xmap<unsigned int, AttributeList, _kCategoryIndex_Attrib, 0> CollectionMap;
typedef xcore::xmap<unsigned int, CollectionMap, _kCategoryIndex_Attrib, 0> LiveLinkClassMap;

// Created on first use.
extern LiveLinkClassMap* gLiveLinkClassMap;

void AddDynamicCollection(unsigned int classKey, unsigned int collectionKey);
void RemoveDynamicCollection(unsigned int classKey, unsigned int collectionKey);
void AddDynamicAttribute(unsigned int classKey, unsigned int collectionKey, unsigned int attributeKey);
const unsigned int* FindInAttribList(const unsigned int* begin, const unsigned int* end, unsigned int key);

}  // namespace Attrib
