#pragma once
// The controller's views.

namespace zolva {

enum class View { Boot, Intro, Title, Settings, Difficulty, Table, Search };

}  // namespace zolva
