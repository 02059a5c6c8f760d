// Chosen data ids answered with set values for the life of the object, for
// the game state a test cannot easily make (a driving camera, a blown
// engine); every other id goes on to its own interface as before.
#pragma once

#include <map>
#include <tuple>
#include <utility>

#include "database/DALManager.h"

class DataIdOverride {
public:
    DataIdOverride() = default;
    ~DataIdOverride()
    {
        for (auto& [index, forward] : mForwards) gTheDALManager.mInterfaces[index] = forward.mNext;
    }
    DataIdOverride(const DataIdOverride&) = delete;
    DataIdOverride& operator=(const DataIdOverride&) = delete;

    // The id answers `value` for the first parameter `param1` (or any).
    void SetInt(int id, int value, int param1 = kAnyParam) { For(id).mInts[{id, param1}] = value; }
    void SetFloat(int id, float value, int param1 = kAnyParam) { For(id).mFloats[{id, param1}] = value; }
    // The id is no longer answered at all.
    void Refuse(int id) { For(id).mRefused[id] = true; }
    // Writes to the id (and its interface's other ids) are kept from now on.
    void Watch(int id) { For(id); }
    // The last value written to a watched id for that first parameter; kNotWritten when none was.
    int Written(int id, int param1)
    {
        const auto& written = For(id).mWritten;
        auto it = written.find({id, param1});
        return it != written.end() ? it->second : kNotWritten;
    }

    static constexpr int kAnyParam = -1000;
    static constexpr int kNotWritten = -1001;

private:
    struct Forward : DALInterface {
        explicit Forward(int index, DALInterface* next) : DALInterface(index), mNext(next) {}
        template <typename T>
        static const T* Find(const std::map<std::pair<int, int>, T>& values, int id, int param1)
        {
            auto it = values.find({id, param1});
            if (it == values.end()) it = values.find({id, kAnyParam});
            return it != values.end() ? &it->second : nullptr;
        }
        bool GetFloat(int id, float& out, int p1, int p2, int p3) override
        {
            if (mRefused.count(id) != 0) return false;
            if (const float* v = Find(mFloats, id, p1)) return out = *v, true;
            return mNext != nullptr && mNext->GetFloat(id, out, p1, p2, p3);
        }
        bool GetInt(int id, int& out, int p1, int p2, int p3) override
        {
            if (mRefused.count(id) != 0) return false;
            if (const int* v = Find(mInts, id, p1)) return out = *v, true;
            return mNext != nullptr && mNext->GetInt(id, out, p1, p2, p3);
        }
        bool SetFloat(int id, float v, int p1, int p2, int p3) override { return mNext != nullptr && mNext->SetFloat(id, v, p1, p2, p3); }
        bool SetInt(int id, int v, int p1, int p2, int p3) override
        {
            mWritten[{id, p1}] = v;
            return mNext != nullptr && mNext->SetInt(id, v, p1, p2, p3);
        }
        bool IncrementInt(int id, int d, int p1, int p2, int p3) override { return mNext != nullptr && mNext->IncrementInt(id, d, p1, p2, p3); }
        bool DecrementInt(int id, int d, int p1, int p2, int p3) override { return mNext != nullptr && mNext->DecrementInt(id, d, p1, p2, p3); }
        bool GetString(int id, char* b, int n, int p1, int p2, int p3) override { return mNext != nullptr && mNext->GetString(id, b, n, p1, p2, p3); }
        bool SetString(int id, const char* t, int n, int p1, int p2, int p3) override { return mNext != nullptr && mNext->SetString(id, t, n, p1, p2, p3); }

        DALInterface* mNext;
        std::map<std::pair<int, int>, int> mInts;
        std::map<std::pair<int, int>, float> mFloats;
        std::map<int, bool> mRefused;
        std::map<std::pair<int, int>, int> mWritten;
    };
    Forward& For(int id)
    {
        const int index = id / DALInterface::mDALEnumInterval;
        auto it = mForwards.find(index);
        if (it == mForwards.end()) {
            it = mForwards.emplace(std::piecewise_construct, std::forward_as_tuple(index),
                                   std::forward_as_tuple(index, gTheDALManager.mInterfaces[index]))
                     .first;
            gTheDALManager.mInterfaces[index] = &it->second;
        }
        return it->second;
    }
    std::map<int, Forward> mForwards;
};
