#pragma once
// Menus, notes, results, tutorials, questions and modal screens.

namespace zolva {

struct MenuState {};

}  // namespace zolva
