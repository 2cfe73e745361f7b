/*
 * Builds small object trees and checks the poses, bounds, cameras and draw lists that come back
 * from them. Objects are reached by reference from Create, AddChild or Instantiate, while the tree
 * owns them, so destroying a node also ends the references to what lies below it. A camera takes
 * its view from the pose of the object it sits on. The draw-order tests hand scene and camera to
 * CollectDraws, or a box and a view-projection matrix to InView. The 3D text test needs no scene:
 * it swaps the real font work for a baker that counts its calls.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/DrawOrder.hpp"
#include "engine/scene/Scene.hpp"

namespace zolva {
namespace {

// Compares axis by axis, so a failure names the axis that is off. The default tolerance absorbs
// the rounding of the trigonometry behind the rotations.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Scene, EulerYawTurnsForwardTowardsRightAndPitchLooksDown) {
    // Angles are in degrees, given as pitch, yaw, then the third axis: 90 of yaw turns +z into +x.
    ExpectNear(Euler(0, 90, 0) * Vec3(0, 0, 1), {1, 0, 0});
    // A pitch of 30 lowers the forward vector by sin 30 = 0.5, so y is about -0.5 and the limit of
    // -0.49 leaves room for rounding.
    Vec3 down = Euler(30, 0, 0) * Vec3(0, 0, 1);
    EXPECT_LT(down.y, -0.49f);
    // Yaw is applied last: pitch first about the object's own x axis.
    Vec3 both = Euler(90, 90, 0) * Vec3(0, 0, 1);
    // Pitch takes +z to -y, and a yaw about y leaves that where it is. In the other order yaw
    // would give +x, which a pitch about x does not move, and the result would be (1, 0, 0).
    ExpectNear(both, {0, -1, 0});
    ExpectNear(Euler(0, 90, 0) * Euler(90, 0, 0) * Vec3(0, 0, 1), both);
}

TEST(Scene, WorldTransformsComposeParentPoseAndScale) {
    Scene scene;
    Object& parent = scene.Create("parent");
    parent.localPosition = {1, 0, 0};
    parent.localRotation = Euler(0, 90, 0);
    parent.localScale = Vec3(2);
    Object& child = parent.AddChild("child");
    child.localPosition = {0, 0, 1};
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved by
    // the parent's position to (3, 0, 0). Any other order of the three steps gives a different
    // point.
    ExpectNear(child.WorldPosition(), {3, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), Vec3(2));

    // Setting a world position solves for the local one: the offset from the parent is (0, 5, 0),
    // the yaw leaves y alone, and the parent's scale of 2 halves it to 2.5.
    child.SetWorldPosition({1, 5, 0});
    ExpectNear(child.WorldPosition(), {1, 5, 0});
    ExpectNear(child.localPosition, {0, 2.5f, 0});
    // The parent is still yawed by 90, so facing world +z means that the child's local rotation
    // has become the inverse of that yaw.
    child.SetWorldRotation(Identity());
    ExpectNear(child.Forward(), {0, 0, 1});
}

TEST(Scene, WorldBoundsFollowTheRendererPose) {
    Scene scene;
    Object& o = scene.Create("shelf");
    // With no mesh there is nothing to measure, so the optional stays empty rather than holding a
    // box of zero size.
    EXPECT_FALSE(o.WorldBounds().has_value());
    o.Renderer().mesh = MakeMesh({{-0.5f, 0, -0.1f}, {0.5f, 0.3f, 0.1f}, {0, 0, 0}}, {}, {0, 1, 2});
    o.localPosition = {2, 1, 0};
    o.localRotation = Euler(0, 90, 0);
    o.localScale = {1, 2, 1};
    // The mesh box is 1 wide, 0.3 high and 0.2 deep. The scale doubles the height to 0.6 and the
    // yaw swaps width and depth, so x spans 2 ± 0.1, y runs from 1 to 1.6 and z spans ± 0.5.
    Bounds b = *o.WorldBounds();
    ExpectNear(b.min, {1.9f, 1, -0.5f});
    ExpectNear(b.max, {2.1f, 1.6f, 0.5f});
}

TEST(Scene, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Scene scene;
    Object& a = scene.Create("a");
    a.localPosition = {0, 1, 0};
    a.localRotation = Euler(0, 45, 0);
    a.localScale = {2, 2, 2};
    Object& b = scene.Create("b");
    b.localPosition = {5, 0, 0};
    Object& item = a.AddChild("item");
    item.localPosition = {1, 0, 0};
    // Both values are read before the move, since SetParent with true rewrites the local pose to
    // hold the world one still.
    Vec3 world = item.WorldPosition();
    Vec3 forward = item.Forward();

    // b has neither rotation nor scale, so the turn of 45 and the scale of 2 that came from a must
    // now sit in the item's own local values.
    item.SetParent(&b, true);
    EXPECT_EQ(item.Parent(), &b);
    EXPECT_EQ(a.Children().size(), 0u);
    ExpectNear(item.WorldPosition(), world);
    ExpectNear(item.Forward(), forward);
    ExpectNear(item.LossyScale(), Vec3(2));

    // With false the local values are left alone and the item may jump in the world. Because b
    // only translates, the item's local position under b was its world position minus b's.
    item.SetParent(&a, false);
    ExpectNear(item.localPosition, world - b.localPosition);  // local values kept as they were under b

    // A parent cannot move under its own child.
    Object& deep = item.AddChild("deep");
    // a holds item and item holds deep, so this move would close a loop cut off from the root. The
    // call is ignored and a keeps its parent.
    a.SetParent(&deep);
    EXPECT_EQ(a.Parent(), &scene.Root());
}

TEST(Scene, FindsChildrenAndDestroysSubtrees) {
    Scene scene;
    Object& bar = scene.Create("Bar");
    Object& board = bar.AddChild("score board");
    Object& panel = board.AddChild("score");
    panel.AddChild("writing");
    Object& second = panel.AddChild("writing");
    EXPECT_EQ(bar.Child("score"), nullptr);  // not a direct child
    // Find searches the whole subtree and compares the full name: "score board" is passed on the
    // way down and does not match "score".
    EXPECT_EQ(bar.Find("score"), &panel);
    // Among siblings with the same name the one added first is returned.
    EXPECT_EQ(panel.Child("writing"), panel.Children()[0].get());
    EXPECT_NE(panel.Child("writing"), &second);

    Object& camObj = panel.AddChild("Main Camera");
    camObj.tag = "MainCamera";
    camObj.AddCamera();
    // No camera has been set by hand yet, so this one is found through its object's tag.
    EXPECT_EQ(scene.MainCamera(), camObj.FindCamera());
    board.active = false;  // an inactive ancestor hides the camera
    EXPECT_EQ(scene.MainCamera(), nullptr);
    board.active = true;
    // From here the scene has been given a camera pointer. Destroying the camera's object has to
    // clear it, or MainCamera would hand out a freed camera.
    scene.SetMainCamera(camObj.FindCamera());

    // panel, second and camObj go with board, so their references must not be used after this
    // line.
    board.Destroy();
    EXPECT_EQ(bar.Children().size(), 0u);
    EXPECT_EQ(scene.Root().Find("writing"), nullptr);
    EXPECT_EQ(scene.MainCamera(), nullptr);  // forgotten with its object
    scene.Root().Destroy();                  // the root stays
    EXPECT_EQ(scene.Root().Children().size(), 1u);
}

TEST(Scene, InstancesModelsWithTheirOwnPoses) {
    auto mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {0, 1, 2});
    auto mat = std::make_shared<Material>();
    Model model;
    model.name = "sm_table";
    // The last field of a node lists its children by index into this array: "top" holds node 1,
    // the leg. The lamp is listed as nobody's child, so it appears only when the roots name it.
    model.nodes = {{"top", {0, 1, 0}, Identity(), Vec3(1), mesh, {mat}, {1}},
                   {"leg", {0, -0.5f, 0}, Identity(), {1, 2, 1}, mesh, {mat}, {}},
                   {"lamp", {3, 0, 0}, Identity(), Vec3(1), nullptr, {}, {}}};
    model.roots = {0};
    Scene scene;
    Object& holder = scene.Create("holder");
    holder.localPosition = {10, 0, 0};
    // With a single root the returned object is that root's own, with no wrapper around it.
    Object& top = scene.Instantiate(model, holder);
    EXPECT_EQ(top.name, "top");
    ExpectNear(top.WorldPosition(), {10, 1, 0});
    Object* leg = top.Child("leg");
    ASSERT_NE(leg, nullptr);
    // The heights add up along the chain: holder 0, top 1, leg -0.5, giving 0.5.
    ExpectNear(leg->WorldPosition(), {10, 0.5f, 0});
    EXPECT_EQ(leg->FindRenderer()->materials[0], mat);

    // Two roots need a common object to hang from. It takes the model's name, and the roots become
    // its children.
    model.roots = {0, 2};
    Object& group = scene.Instantiate(model, holder);
    EXPECT_EQ(group.name, "sm_table");
    EXPECT_EQ(group.Children().size(), 2u);
    // A node without a mesh still becomes an object, but gets no renderer.
    EXPECT_EQ(group.Child("lamp")->FindRenderer(), nullptr);
}

TEST(Camera, LooksAlongPlusZWithPlusXOnTheRight) {
    Scene scene;
    Object& o = scene.Create("cam");
    o.localPosition = {0, 1, -3};
    Camera& cam = o.AddCamera();
    cam.fov = 60;
    // Dividing by w turns clip space into the range where -1 to 1 is visible on every axis.
    auto project = [&](Vec3 p) {
        Vec4 c = cam.Projection(16.f / 9) * cam.View() * Vec4(p, 1);
        return Vec3(c) / c.w;
    };
    // The point lies 3 in front of the camera at its own height, so it lands in the middle of the
    // picture.
    Vec3 ahead = project({0, 1, 0});
    EXPECT_NEAR(ahead.x, 0, 1e-5);
    EXPECT_NEAR(ahead.y, 0, 1e-5);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    EXPECT_GT(project({1, 1, 0}).x, 0.1f);
    EXPECT_GT(project({0, 2, 0}).y, 0.1f);
    EXPECT_GT(project({0, 1, -4}).z, 1);  // behind the camera: outside the depth range
    o.localRotation = Euler(0, 90, 0);    // now facing +x
    // The camera stands at (0, 1, -3), so the point is 5 straight ahead once it faces +x. The view
    // follows the object's pose with no further call.
    EXPECT_NEAR(project({5, 1, -3}).x, 0, 1e-5);
}

TEST(DrawOrder, SolidNearFirstThenBlendedBackToFrontSkippingInactive) {
    Scene scene;
    Object& camObj = scene.Create("cam");
    camObj.localPosition = {0, 0, -10};
    Camera& cam = camObj.AddCamera();
    auto quad = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {0, 1, 2});
    // Every object gets a material of its own, so changing the queue of one below does not touch
    // the others.
    auto add = [&](const char* name, float z, Blend b) -> Object& {
        Object& o = scene.Create(name);
        o.localPosition = {0, 0, z};
        auto m = std::make_shared<Material>();
        m->blend = b;
        o.Renderer().mesh = quad;
        o.Renderer().materials = {m};
        return o;
    };
    add("near glow", 0, Blend::Additive);
    add("far glass", 5, Blend::Alpha);
    add("wall", 8, Blend::Opaque);
    add("sprite", 1, Blend::Cutout);
    add("late", -5, Blend::Opaque).Renderer().materials[0]->renderQueue = 1;  // near, but a later queue
    add("hidden", 2, Blend::Opaque).active = false;
    add("off", 2, Blend::Opaque).Renderer().enabled = false;
    auto noVertices = std::make_shared<Mesh>();
    // The sub-mesh does list indices, so a check of the index count alone would let this mesh
    // through.
    noVertices->subMeshes = {{0, 1, 2}};
    add("empty", 2, Blend::Opaque).Renderer().mesh = noVertices;  // indices into nothing: not drawn
    std::vector<std::string> names;
    for (const DrawItem& d : CollectDraws(scene, cam)) names.push_back(d.object->name);
    // The camera is at z -10. Solids go near to far, the sprite at 11 before the wall at 18.
    // "late" is only 5 away, yet its queue of 1 puts it behind them. The blended pair goes far to
    // near, the glass at 15 before the glow at 10.
    EXPECT_EQ(names, (std::vector<std::string>{"sprite", "wall", "late", "far glass", "near glow"}));
}

TEST(DrawOrder, InViewKeepsWhatTheFrustumMayShow) {
    Scene scene;
    Object& camObj = scene.Create("cam");
    Camera& cam = camObj.AddCamera();
    cam.nearPlane = 0.1f;
    cam.farPlane = 50;
    const Mat4 viewProj = cam.Projection(16.f / 9) * cam.View();
    const Vec3 ahead = camObj.Forward();
    const Vec3 side = glm::normalize(glm::cross(ahead, Vec3(0, 1, 0)));
    // The box that reaches in has its centre 40 to the side but a half size of 45, so it crosses
    // the view axis by 5; testing centres alone would lose it. The box around the eye has corners
    // before and behind it, and the quad has no depth at all.
    struct Case {
        const char* what;
        Vec3 centre, half;
        bool seen;
    } cases[] = {
        {"straight ahead", ahead * 5.f, Vec3(0.5f), true},
        {"behind the eye", -ahead * 5.f, Vec3(0.5f), false},
        {"past the far plane", ahead * 60.f, Vec3(0.5f), false},
        {"far off to the side", ahead * 5.f + side * 40.f, Vec3(0.5f), false},
        {"reaching in from the side", ahead * 5.f + side * 40.f, Vec3(45, 0.5f, 45), true},
        {"around the eye", Vec3(0), Vec3(3), true},
        {"a flat quad ahead", ahead * 2.f, Vec3(0.5f, 0.5f, 0), true},
    };
    for (const Case& c : cases) {
        Bounds b{c.centre - c.half, c.centre + c.half};
        EXPECT_EQ(InView(b, viewProj), c.seen) << c.what;
        // The same box as a mesh of its own half size, moved and scaled there by its world.
        Bounds unit{-c.half * 0.5f, c.half * 0.5f};
        // Scaling by 2 undoes the halving and the translation moves the box to its centre, so both
        // calls describe the same box and must agree.
        EXPECT_EQ(InView(unit, viewProj * glm::scale(glm::translate(Mat4(1), c.centre), Vec3(2))), c.seen)
            << c.what;
    }
}

TEST(DrawOrder, EachSubMeshTakesItsSlotAndTheLastSlotRepeats) {
    Scene scene;
    Object& camObj = scene.Create("cam");
    Camera& cam = camObj.AddCamera();
    auto mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {0, 1, 2});
    // Four sub-meshes meet two material slots. Number 0 takes slot 0, number 1 is empty, and
    // numbers 2 and 3 both end up on slot 1, the last there is.
    mesh->subMeshes = {{0, 1, 2}, {}, {0, 2, 1}, {1, 2, 0}};
    Object& o = scene.Create("multi");
    auto a = std::make_shared<Material>(), b = std::make_shared<Material>();
    a->blend = b->blend = Blend::Opaque;
    o.Renderer().mesh = mesh;
    o.Renderer().materials = {a, b};
    auto draws = CollectDraws(scene, cam);
    ASSERT_EQ(draws.size(), 3u);  // the empty sub-mesh draws nothing
    EXPECT_EQ(draws[0].material, a);
    // A draw keeps the sub-mesh's index in the mesh, so the skipped empty one leaves a gap in the
    // numbers.
    EXPECT_EQ(draws[1].subMesh, 2);
    EXPECT_EQ(draws[1].material, b);
    EXPECT_EQ(draws[2].material, b);
}

TEST(Text3D, QuadFollowsAnchorSizeAndRebuildsOnlyOnChange) {
    int bakes = 0;
    // Stands in for the font work with predictable sizes: a character is half an em wide, so
    // "1234" at 120 pixels gives a bitmap 240 wide and 120 high.
    const TextBaker baker = [&](const FontFile&, std::string_view text, int em,
                                TextAlign) -> std::optional<BakedText> {
        ++bakes;
        BakedText b;
        b.width = int(text.size()) * em / 2;
        b.height = em;
        b.em = float(em);
        b.rgba.assign(std::size_t(b.width) * b.height * 4, 255);
        return b;
    };
    auto font = std::make_shared<FontFile>();
    Text3D t;
    t.font = font;
    t.text = "1234";
    t.fontSize = 120;
    t.characterSize = 0.07f / 8.4f;  // a row of the score board
    t.anchor = TextAnchor::MiddleCenter;
    ASSERT_TRUE(t.Refresh(baker));
    // A tenth of font size times character size is the em in scene units: 120 × 0.00833 / 10 =
    // 0.1, so the quad measures 0.2 by 0.1.
    float em = 120 * t.characterSize / 10;
    Bounds b = t.Quad()->bounds;
    EXPECT_NEAR(b.Size().x, 2 * em, 1e-5);  // four half-em characters
    EXPECT_NEAR(b.Size().y, em, 1e-5);
    ExpectNear(b.Centre(), {0, 0, 0});
    EXPECT_EQ(t.Glyphs()->Width(), 240);

    // A refresh with nothing changed still returns true, but neither bakes nor touches the quad,
    // as the unchanged revision shows.
    auto rev = t.Quad()->Revision();
    EXPECT_TRUE(t.Refresh(baker));
    EXPECT_EQ(bakes, 1);
    EXPECT_EQ(t.Quad()->Revision(), rev);

    // The anchor is the quad's point that sits at the origin. With UpperLeft the quad runs right
    // and down from there, so its left and top edges are at 0.
    t.anchor = TextAnchor::UpperLeft;
    t.Refresh(baker);
    EXPECT_EQ(bakes, 2);
    EXPECT_NEAR(t.Quad()->bounds.min.x, 0, 1e-6);
    EXPECT_NEAR(t.Quad()->bounds.max.y, 0, 1e-6);
    t.anchor = TextAnchor::LowerRight;
    t.Refresh(baker);
    EXPECT_NEAR(t.Quad()->bounds.max.x, 0, 1e-6);
    EXPECT_NEAR(t.Quad()->bounds.min.y, 0, 1e-6);

    // Empty text leaves nothing to show, which Refresh reports as false.
    t.text.clear();
    EXPECT_FALSE(t.Refresh(baker));
}

}  // namespace
}  // namespace zolva
