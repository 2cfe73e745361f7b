#pragma once
// How the controller is put together. `Game` is one class whose members are defined across the
// concern units (src/game, src/stage, src/presentation, src/overlays, src/ui, src/screens,
// src/trophies). Each unit has two files of its own:
//   NAME.hpp   a self-contained header with the unit's state struct (its fields, with defaults)
//              and whatever types the unit's members need; Game inherits the struct, so a field
//              keeps its plain name (`game.fade`) wherever it is used;
//   NAME.inc   the unit's member declarations of Game, included inside the class body of
//              src/game/Game.hpp (only declarations: no includes, no definitions).
// A unit adds fields and members in its own two files; nobody edits Game.hpp for a new screen,
// flow or command. Script commands and conditions are registered per unit (src/stage/Stage.hpp).
