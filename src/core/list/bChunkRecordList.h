// A list of records that live in chunk memory: it never deletes its members.
#pragma once

#include "core/list/bList.hpp"

template <class T>
class bChunkRecordList : public bTList<T> {
public:
    ~bChunkRecordList() { this->InitList(); }
};
