// The bar's units put together: the order they are built in and stepped in.
#include "bar/Bar.hpp"
#include "base/Names.hpp"

namespace zolva {

Bar::Bar(Engine& engine)
    : engine(engine),
      scene(engine),
      look(engine, scene, ink),
      board(engine, scene, look),
      walk(engine, scene, board, sound),
      props(engine, scene, look, sound) {}

void Bar::Build() {
    scene.Build([this](Object& made, const Placed& e) {
        props.OnMesh(made, e);
        if (e.g == "life") look.AddSkull(made);
        if (e.g == "board" && e.m != names::mesh::sm_chainshelf01) board.OnBoard(made, e.m);
    });
    props.Build();
    // Grading, lights and the board.
    look.Build();
    board.Build();
    look.Grade(1, 0, false);
    scene.BuildSolids();
    walk.Build();
    walk.Seat();
    props.Glasses(false);
}

void Bar::AfterTick() {
    scene.StepSprites();
    props.TurnGhosts();
    // The lights, the rabbit and the board turn only towards a camera.
    if (const Camera* cam = scene.Cam(); cam && cam->owner) {
        look.TurnToCamera();
        props.TurnBunny();
        board.Move();
    }
    props.MoveRack();
    props.StepLiquids();
    props.StepShuffle();
    walk.AfterTick();
}

}  // namespace zolva
