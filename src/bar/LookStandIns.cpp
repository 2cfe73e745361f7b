// Stand-ins for the grading and board members the room's build and after-frame step call, until
// their unit (src/look) is built; it deletes this file.
#include "bar/Bar.hpp"

namespace zolva {

// Stand-in until the grading unit is built: no post passes, lights or board.
void Bar::BuildLook() {}
// Stand-in until the grading unit is built: nothing turns to the camera.
void Bar::TurnToCamera() {}
// Stand-in until the board unit is built: the board's meshes stay where the scene put them.
void Bar::OnBoard(Object&, const std::string&) {}
// Stand-in until the board unit is built: no peek pulls the camera.
void Bar::PeekAtBoard(Vec3&, Quat&) const {}

}  // namespace zolva
