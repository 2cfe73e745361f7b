#pragma once
// The score board: tubes, gauges, the text panel and the card.

#include <array>
#include <string>
#include <vector>

#include "engine/render/Types.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Text3D.hpp"

namespace zolva {

class BarLook;
class BarScene;
class Engine;

class BarBoard {
public:
    static constexpr float LiquidHeight = 0.39f;  // a full board tube
    static constexpr float PeekSeconds = 1.9f;
    // The board's text rows.
    static constexpr std::array<float, 4> RowY{0.092f, 0.013f, -0.084f, -0.158f};
    static constexpr std::array<float, 4> RowHeight{0.024f, 0.07f, 0.05f, 0.042f};

    // The board's lights are made by `look`, its materials by `scene`.
    BarBoard(Engine& engine, BarScene& scene, BarLook& look) : engine(engine), scene(scene), look(look) {}
    BarBoard(const BarBoard&) = delete;
    BarBoard& operator=(const BarBoard&) = delete;

    // Takes a scene mesh of group "board" while the room is built.
    void OnBoard(Object& part, const std::string& mesh);
    // Gathers the parts, makes the panel, tubes, bubbles and gauge lights; nothing without a face.
    void Build();
    // The bar's direct children that make the board's face, tubes and liquids, in child order.
    std::vector<Object*> Parts() const;
    // Targets of the two tubes (fractions of each side's limit), the gauge and the absolute tilt.
    void Levels(float hers, float yours, int gauge, float tilt);
    // Shows the panel with these texts; the card shows when no gains are announced.
    void Score(const FontPtr& font, const std::array<std::string, 8>& text, bool gains);
    void NoScore();
    // Swoops the camera to the board and back over `seconds`.
    void Peek(float seconds);
    // Pulls the camera's pose towards the board while a peek runs.
    void PeekAtBoard(Vec3& position, Quat& rotation) const;
    // The after-frame step: tube levels and bubbles, and the lights turned to the camera.
    void Move();

    // "score board": every board part hangs under it.
    Object* Root() const { return boardRoot; }
    // The mesh "sm_board01".
    Object* Face() const { return boardFace; }
    // The tubes: hers, then the player's.
    const std::array<Object*, 2>& Tubes() const { return liquids; }
    // Their target and shown levels.
    const std::array<float, 2>& Fill() const { return fill; }
    const std::array<float, 2>& ShownFill() const { return shownFill; }
    // Four per tube: hers first.
    const std::vector<Object*>& Bubbles() const { return bubbles; }
    // The gauge lights, in scene order.
    const std::vector<Object*>& Eyes() const { return eyes; }
    // The text panel "score", its two columns of four rows and the card.
    Object* Panel() const { return panel; }
    const std::array<Text3D*, 8>& Writing() const { return writing; }
    Object* Card() const { return card; }

private:
    void BuildWriting();
    // A flat picture on the panel, textured by the resource `art`.
    Object& Picture(const std::string& art, Vec3 at, Vec2 size, Color tint);

    Engine& engine;
    BarScene& scene;
    BarLook& look;
    Object* boardRoot = nullptr;
    Object* boardFace = nullptr;
    std::array<Object*, 2> liquids{};
    std::array<float, 2> fill{}, shownFill{};
    std::vector<Object*> bubbles;
    std::vector<Object*> eyes;
    float tilted = 0;  // degrees of tilt already applied
    Object* panel = nullptr;
    std::array<Text3D*, 8> writing{};
    Object* card = nullptr;
    float peekAt = -10;
    float peekFor = 1.9f;
};

}  // namespace zolva
