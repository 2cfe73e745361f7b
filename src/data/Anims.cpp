/*
 * Looks up records by scanning the lists of an AnimSet from the front, so the earliest match wins.
 * Results point into the set passed in and hold only while its lists stay unchanged.
 */
#include "data/Anims.hpp"

#include <algorithm>

namespace zolva {

namespace {

template <class T, class Key>
const T* First(const std::vector<T>& list, Key key) {
    auto it = std::find_if(list.begin(), list.end(), key);
    return it == list.end() ? nullptr : &*it;
}

// With tens 2 a row fits round 10 but not 9; with 1 it is the reverse.
bool RoundFits(int tens, bool tenth) {
    if (tens == 0) return true;
    return tens == 2 ? tenth : !tenth;
}

}  // namespace

const AnimDef* FindAnim(const AnimSet& set, std::string_view name) {
    return First(set.anims, [&](const AnimDef& a) { return a.name == name; });
}

const AnimRow* FindRow(const AnimSet& set, std::string_view tag, const RowContext& at) {
    // Bounds are inclusive. If rows A (alcohol 0 to 2) and B (3 to 5) share a tag and level and
    // round fit, alcohol 3 gives B, while 9 fits neither and gives A.
    const AnimRow* fallback = nullptr;
    for (const AnimRow& r : set.rows) {
        if (r.tag != tag) continue;
        if (!fallback) fallback = &r;
        if (r.minA <= at.alcohol && at.alcohol <= r.maxA && r.minL <= at.level && at.level <= r.maxL &&
            RoundFits(r.tens, at.tenth))
            return &r;
    }
    return fallback;
}

bool HasTag(const AnimSet& set, std::string_view tag) {
    return First(set.rows, [&](const AnimRow& r) { return r.tag == tag; }) != nullptr;
}

const BookDef* FindBook(const AnimSet& set, std::string_view nameOrKey) {
    return First(set.books, [&](const BookDef& b) { return b.name == nameOrKey || b.key == nameOrKey; });
}

const RollDef* FindRoll(const AnimSet& set, std::string_view name) {
    return First(set.rolls, [&](const RollDef& r) { return r.name == name; });
}

const MouthDef* FindMouth(const AnimSet& set, std::string_view movie) {
    return First(set.mouths, [&](const MouthDef& m) { return m.movie == movie; });
}

}  // namespace zolva
