#pragma once
// One search of the bar after a battle: the actions left and the souls waiting at their spots.
// The operations that build and change it belong to Run (Search.cpp).

#include <map>
#include <string>

#include "data/Rules.hpp"

namespace zolva {

struct SearchState {
    bool win = false;     // follows a won battle
    bool inRoom = false;  // inside the Fam's room; set by script
    bool barDrink = false;
    int count = 0;  // actions left
    // Spot name to the soul waiting there; the souls point into the run's rules, which outlive
    // every search.
    std::map<std::string, const SoulDef*> souls;
};

namespace spots {
inline constexpr const char* kFamRoomDoorInside = "FamRoomDoorInside";
inline constexpr const char* kToiletPainting = "ToiletPainting";
inline constexpr const char* kBarPainting = "BarPainting";
inline constexpr const char* kDoorToBar = "DoorToBar";
inline constexpr const char* kStool = "Stool";
inline constexpr const char* kKeyItemPrefix = "KeyItemSpot";
inline constexpr const char* kSpecialPrefix = "SpecialPoint";
// Paintings in Progress.paintings that open the painting spots.
inline constexpr const char* kFamRoomPainting = "FamRoomPainting";
}  // namespace spots

}  // namespace zolva
