#pragma once
// The score board: tubes, gauges, the text panel and the card.

#include <array>
#include <string>
#include <vector>

#include "engine/render/Types.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Text3D.hpp"

namespace zolva {

// The tubes (liquids), their levels (fill, shownFill), the peek (peekAt, peekFor) and the row
// tables are the scene unit's.
struct BoardState {
    Object* boardRoot = nullptr;       // "score board": every board part hangs under it
    Object* boardFace = nullptr;       // the mesh "sm_board01"
    std::vector<Object*> bubbles;      // four per tube: hers first
    std::vector<Object*> eyes;         // the gauge lights, in scene order
    float tilted = 0;                  // degrees of tilt already applied
    Object* panel = nullptr;           // the text panel "score"
    std::array<Text3D*, 8> writing{};  // two columns of four rows
    Object* card = nullptr;
};

}  // namespace zolva
