#pragma once
// The rules' one pseudo-random generator: xoshiro256** seeded through splitmix64. Our own so that
// a seed replays a battle bit for bit on every compiler, standard library and phone.

#include <cstdint>

namespace zolva {

class Rng {
public:
    explicit Rng(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed) {
        for (auto& word : s_) {
            seed += 0x9e3779b97f4a7c15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            word = z ^ (z >> 31);
        }
    }

    uint64_t Next() {
        const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

    // Uniform in 0..n-1, without modulo bias; 0 when n is 1 or less. Every call is one draw,
    // even below 1, so the draws that follow do not depend on how many choices there were.
    int Below(int n) {
        if (n <= 1) {
            Next();
            return 0;
        }
        // Draws at or above the largest multiple of n are redrawn. A draw is in that last, partial
        // block exactly when the block it starts does not fit below 2^64, which needs only the
        // one division the result needs anyway.
        const uint64_t range = uint64_t(n);
        for (;;) {
            const uint64_t x = Next();
            const uint64_t rest = x % range;
            if (x - rest <= UINT64_MAX - range) return int(rest);
        }
    }

    // Uniform in lo..hi-1; lo when the range is empty.
    int Range(int lo, int hi) { return lo + Below(hi - lo); }

    // Uniform in [0, 1) with 53 bits.
    double Real() { return double(Next() >> 11) * 0x1.0p-53; }
    // Real() * scale, bit for bit: scaling by a power of two is exact (for any scale a float can
    // hold), so folding it into `scale` leaves one rounded product and one multiplication less
    // on the way from the draw to a weighted pick.
    double RealTimes(float scale) { return double(Next() >> 11) * (double(scale) * 0x1.0p-53); }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t s_[4]{};
};

}  // namespace zolva
