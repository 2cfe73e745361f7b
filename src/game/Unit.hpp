#pragma once
// How the controller is put together. A unit is a class of its own concern (NAME.hpp and
// NAME.cpp in its folder) that owns its state as private members and offers methods; it is made
// with a reference to the controller, through which it reaches the other units' methods. `Game`
// owns one of each (`game.trophies`, `game.searchFlow`, ...), declared by name in
// src/game/Game.hpp, and keeps thin members only where a caller outside the controller needs them
// (the stage's Condition, Do and Roll, Save). A new unit is its class plus its line there and in
// Game's constructor.
// Script commands and conditions are registered per unit (src/stage/Stage.hpp).
