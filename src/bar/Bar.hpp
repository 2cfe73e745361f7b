#pragma once
// The 3D bar: one class whose fields live in the state structs of its units (src/bar, src/look,
// src/ink) and whose members are declared in their .inc files, included in the class body below.
// A unit adds fields and members in its own two files, as the controller's units do
// (game/Unit.hpp). The controller owns the bar and calls it; the bar never calls the controller.

#include "bar/Props.hpp"
#include "bar/Scene.hpp"
#include "bar/Walk.hpp"
#include "ink/Ink.hpp"
#include "look/Board.hpp"
#include "look/Look.hpp"

namespace zolva {

class Engine;

class Bar : public BarSceneState,
            public BarWalkState,
            public BarPropsState,
            public LookState,
            public BoardState,
            public InkState {
public:
    // The bar's objects live in `engine`'s scene, which must outlive it.
    explicit Bar(Engine& engine) : engine(engine) {}
    Bar(const Bar&) = delete;
    Bar& operator=(const Bar&) = delete;

    Engine& engine;

#include "bar/Props.inc"
#include "bar/Scene.inc"
#include "bar/Walk.inc"
#include "ink/Ink.inc"
#include "look/Board.inc"
#include "look/Look.inc"
};

}  // namespace zolva
