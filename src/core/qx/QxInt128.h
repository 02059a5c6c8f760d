// 128-bit integers of the shared packages and their limits.
#pragma once

namespace Qx {
namespace StdC {

// Four 32-bit parts stored most significant first.
struct int128_t_base {
    unsigned int mPart3;
    unsigned int mPart2;
    unsigned int mPart1;
    unsigned int mPart0;

    constexpr int128_t_base() : mPart3(0), mPart2(0), mPart1(0), mPart0(0) {}
    // The parts are given least significant first.
    constexpr int128_t_base(unsigned int part0, unsigned int part1, unsigned int part2, unsigned int part3)
        : mPart3(part3), mPart2(part2), mPart1(part1), mPart0(part0)
    {
    }
    constexpr bool operator==(const int128_t_base& other) const
    {
        return mPart3 == other.mPart3 && mPart2 == other.mPart2 && mPart1 == other.mPart1 && mPart0 == other.mPart0;
    }
};
static_assert(sizeof(int128_t_base) == 16);

struct int128_t : int128_t_base {
    using int128_t_base::int128_t_base;
};

struct uint128_t : int128_t_base {
    using int128_t_base::int128_t_base;
};

constexpr int128_t INT128_MIN(0, 0, 0, 0x80000000u);
constexpr int128_t INT128_MAX(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFFFFFFu);
constexpr uint128_t UINT128_MIN(0, 0, 0, 0);
constexpr uint128_t UINT128_MAX(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);

}  // namespace StdC
}  // namespace Qx
