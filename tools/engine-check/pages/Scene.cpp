// The main page: a .glb mesh with a textured and a plain sub-mesh, an alpha-cut sprite, two additive
// glow quads over a pixel-made radial texture, a chroma-keyed quad in the scene and in the GUI, 3D
// text, a tinting post pass and clipped GUI quads.

#include <algorithm>
#include <cmath>

#include "Check.hpp"
#include "engine/sys/Files.hpp"

namespace zolva::check {

namespace {

// Check works out its expected background, glow and blend colours from this value, so they follow
// when it changes.
const Color kClear(0.2f, 0.4f, 0.6f, 1);
const Color kTint(1, 0.5f, 1, 1);  // the post pass
// What the post pass makes of a scene colour. The clamp comes first, as in a target that holds at
// most 1: a green of 1.2 gives 0.5, not 0.6. The clear colour becomes (0.2, 0.2, 0.6). Colours of
// the GUI are expected without it, since the GUI is drawn over the tinted picture.
Color Tinted(Color c) {
    return Color(std::min(c.r, 1.f) * kTint.r, std::min(c.g, 1.f) * kTint.g, std::min(c.b, 1.f) * kTint.b, 1);
}

// A 64 × 64 soft spot: white, alpha falling off with the distance from the centre squared.
TexturePtr Radial() {
    auto t = std::make_shared<Texture>(64, 64, Wrap::Clamp);
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) {
            // Pixel centres mapped to -1 .. 1 on both axes. For i = j = 31 both are -1/64, the
            // distance is 0.022, e is 0.978 and e * e is 0.956: the alpha that Check uses for the
            // middle of a glow. In the corners the distance is above 1 and the clamp gives 0.
            float a = (i + 0.5f) / 32 - 1, d = (j + 0.5f) / 32 - 1;
            float e = std::clamp(1 - std::sqrt(a * a + d * d), 0.f, 1.f);
            t->SetPixel(j, 63 - i, 255, 255, 255, std::uint8_t(std::lround(e * e * 255)));
        }
    return t;
}

// A white disc of radius 28 in a 64 pixel square with a hard edge. On the 0.6 wide sprite the
// radius is 28 / 64 * 0.6 = 0.2625.
TexturePtr Disc() {
    auto t = std::make_shared<Texture>(64, 64, Wrap::Clamp);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
            bool in = dx * dx + dy * dy < 28 * 28;
            t->SetPixel(x, y, 255, 255, 255, in ? 255 : 0);
        }
    return t;
}

// Green key with a magenta square in the middle.
TexturePtr Keyed() {
    // The square covers pixels 16 to 47, the middle half of each side. Alpha is 255 throughout, so
    // whatever turns transparent does so by the key shader and not by the texture.
    auto t = std::make_shared<Texture>(64, 64, Wrap::Clamp);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool in = x >= 16 && x < 48 && y >= 16 && y < 48;
            if (in)
                t->SetPixel(x, y, 255, 0, 255, 255);
            else
                t->SetPixel(x, y, 0, 255, 0, 255);
        }
    return t;
}

// Returns null when neither font is there; Build then reports the failure at the 3D text.
FontPtr CheckFont(Content& content) {
    if (auto f = content.Font("font/Oswald-Medium")) return f;
    // Until the game's fonts are in the content, a font every Debian desktop has.
    const char* fallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!FileExists(fallback)) return nullptr;
    auto f = std::make_shared<FontFile>();
    f->name = "DejaVuSans-Bold";
    f->bytes = ReadFile(fallback);
    return f;
}

// Shared by Build and Check, so the probes move along with the objects.
const Vec3 kCrate(-0.9f, 1, 0), kSprite(0, 1, 0), kGlow(0.9f, 1, 0), kKey(0, 0.35f, 0), kText(0, 1.75f, 0);

// Sets up the scene once, then leaves two callbacks: `tick` changes a texture between frames and
// `gui` adds the flat quads. A shader or model that fails to load is reported and the rest is
// still built.
void Build(Context& ctx) {
    Scene& scene = ctx.engine.scene;
    Content& content = ctx.content;
    Camera& cam = MakeCamera(scene, {0, 1.5f, -3}, {0, -0.5f, 3}, 50);
    cam.clearColor = kClear;
    cam.nearPlane = 0.03f;
    cam.farPlane = 40;
    auto tint = std::make_shared<Material>(content.Shader("EngineCheckTint"));
    tint->SetColor("_Tint", kTint);
    cam.post.push_back({tint, 0, true});
    ctx.Expect(tint->shader != nullptr, "shader EngineCheckTint loads");

    ModelPtr crate = content.Model("mesh/engine_check_crate");
    ctx.Expect(crate != nullptr, "mesh/engine_check_crate loads");
    if (crate) {
        Object& holder = scene.Create("crate holder");
        holder.localPosition = kCrate;
        scene.Instantiate(*crate, holder);
    }

    ShaderPtr unlit = content.Shader("Unlit");
    ctx.Expect(unlit != nullptr, "shader Unlit loads");
    Object& sprite = scene.Create("sprite");
    sprite.localPosition = kSprite;
    auto cut = std::make_shared<Material>(unlit);
    cut->SetMainTexture(Disc());
    cut->SetColor("_Tint", Color(0.3f, 0.9f, 0.3f, 1));
    // The disc's alpha is either 0 or 1, so 0.4 separates inside from outside and only filtered
    // edge pixels lie in between.
    cut->SetFloat("_Cutoff", 0.4f);
    sprite.Renderer().mesh = Quad(0.6f, 0.6f);
    sprite.Renderer().materials = {cut};

    ShaderPtr glowShader = content.Shader("Glow");
    ctx.Expect(glowShader != nullptr, "shader Glow loads");
    // One texture for both glows, with a material for each.
    TexturePtr spot = Radial();
    for (int i = 0; i < 2; ++i) {
        Object& glow = scene.Create("glow");
        glow.localPosition = kGlow;  // both at one place: their light adds up
        auto m = std::make_shared<Material>(glowShader);
        m->SetMainTexture(spot);
        // Dim on purpose for the sum: with two glows the brightest channel stays near 0.79.
        // Nothing reaches the clamp at 1, where a missing glow could go unnoticed.
        m->SetColor("_Color", Color(0.3f, 0.2f, 0.1f, 1));
        glow.Renderer().mesh = Quad(0.6f, 0.6f);
        glow.Renderer().materials = {m};
    }

    Object& backdrop = scene.Create("backdrop");
    // Set 0.3 behind the keyed quad and made larger, because the camera looks down at it: the line
    // of sight through the quad's upper left probe meets the backdrop about 0.19 to the left of
    // its centre and 0.07 above it, well inside 0.8 x 0.5.
    backdrop.localPosition = kKey + Vec3(0, 0, 0.3f);
    auto yellow = std::make_shared<Material>();
    yellow->blend = Blend::Opaque;
    yellow->SetColor("_Color", Color(1, 1, 0, 1));
    backdrop.Renderer().mesh = Quad(0.8f, 0.5f);
    backdrop.Renderer().materials = {yellow};

    ShaderPtr world = content.Shader("ChromaWorld");
    ctx.Expect(world != nullptr, "shader ChromaWorld loads");
    TexturePtr keyed = Keyed();
    Object& fam = scene.Create("vazovav");
    fam.localPosition = kKey;
    auto chroma = std::make_shared<Material>(world);
    chroma->SetMainTexture(keyed);
    fam.Renderer().mesh = Quad(0.4f, 0.4f);
    fam.Renderer().materials = {chroma};

    Object& text = scene.Create("writing");
    text.localPosition = kText;
    Text3D& t = text.Text();
    t.font = CheckFont(content);
    ctx.Expect(t.font != nullptr, "a font for the 3D text");
    t.text = "ZOLVA 42";
    t.fontSize = 64;
    // The em comes out as fontSize * characterSize / 10, here 64 * 0.0390625 / 10 = 0.25.
    t.characterSize = 0.25f * 10 / 64;  // one em = 0.25 m
    t.anchor = TextAnchor::MiddleCenter;
    t.align = TextAlign::Center;
    t.color = Color(1, 0.9f, 0.3f, 1);

    auto keyMaterial = std::make_shared<Material>(content.Shader("ChromaKey"));
    // A texture drawn white in the first frame whose top-right quarter turns red afterwards: the
    // region update has to reach the GPU, and the right way up.
    auto atlas = std::make_shared<Texture>(8, 8);
    std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    atlas->SetPixels(8, 8, white);
    ctx.tick = [atlas, frame = 0](Engine&) mutable {
        // Acts on the second call only: the first lets a frame be drawn with the white texture,
        // and later calls change nothing.
        if (frame++ != 1) return;
        std::vector<std::uint8_t> red(4 * 4 * 4, 0);
        for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
        // Columns 4 to 7 of rows 0 to 3, counted from the top. The patch shows 10 units per texel,
        // so red should cover x 940 to 980 and y 20 to 60. An upside-down update would put it at y
        // 60 to 100, and the probes at y 35 and y 85 would both fail.
        atlas->UpdateRegion(4, 0, 4, 4, red.data());
    };
    ctx.gui = [keyed, keyMaterial, atlas](Gui& gui) {
        GuiQuad patch;
        patch.rect = {900, 20, 80, 80};
        patch.texture = atlas;
        gui.AddQuad(patch);
        GuiQuad plain;
        plain.rect = {20, 20, 120, 60};
        // Cuts the 120 wide quad at x 80: Check finds white at x 30 and the background at x 120.
        plain.clip = {20, 20, 60, 60};
        plain.clipped = true;
        gui.AddQuad(plain);
        GuiQuad key;
        key.rect = {200, 20, 80, 80};
        key.texture = keyed;
        key.material = keyMaterial;
        gui.AddQuad(key);
        GuiQuad half;  // the left half of the keyed image: key green on its left, magenta on its right
        half.rect = {320, 20, 40, 80};
        half.texture = keyed;
        // Only u from 0 to 0.5 is shown. The magenta starts at u 0.25, which is x 340, so the
        // probes at 325 and 355 lie on either side of it.
        half.uv = {0, 0, 0.5f, 1};
        gui.AddQuad(half);
        GuiQuad turned;  // a square turned 45° about its centre: a diamond
        turned.rect = {420, 20, 60, 60};
        turned.angle = 45;
        // The centre of the rectangle. The diamond reaches 30 * √2 = 42.4 from it, so the probe 38
        // to the right is covered only if the quad has turned; unturned it would end at 30.
        turned.pivot = {450, 50};
        turned.color = Color(0, 1, 1, 1);
        gui.AddQuad(turned);
        GuiQuad inPixels;
        inPixels.rect = {600, 16, 40, 40};
        // This rectangle is in image pixels, so Check reads its middle at (620, 36) without the
        // canvas scale.
        inPixels.pixels = true;
        inPixels.color = Color(1, 1, 0, 1);
        gui.AddQuad(inPixels);
        GuiQuad half_red;
        half_red.rect = {800, 20, 60, 60};
        half_red.color = Color(1, 0, 0, 0.5f);
        gui.AddQuad(half_red);
    };
}

// Compares single pixels with colours worked out by hand. World points go through ToScreen, GUI
// points through `canvas`.
void Check(Context& ctx, const Image& img) {
    float s = ctx.engine.CanvasScale();
    auto canvas = [&](float x, float y) { return Vec2(x * s, y * s); };
    Color bg = Tinted(kClear);
    ctx.ExpectColor(img, {5, float(img.height) - 5}, bg, 0.02f, "background through the tint pass");

    ctx.ExpectColor(img, ctx.ToScreen(kCrate + Vec3(0, 0.3f, 0)), Tinted({0.9f, 0.1f, 0.1f, 1}), 0.04f,
                    "crate top: its plain sub-mesh");
    Color light = Tinted(Color(230, 140, 40, 255) / 255.f), dark = Tinted(Color(60, 30, 20, 255) / 255.f);
    // Two points on the front face, left and right of its middle, for neighbouring squares of the
    // checker.
    Vec2 a = ctx.ToScreen(kCrate + Vec3(-0.15f, 0.15f, -0.3f)),
         b = ctx.ToScreen(kCrate + Vec3(0.15f, 0.15f, -0.3f));
    Color ca = img.At(int(a.x), int(a.y)), cb = img.At(int(b.x), int(b.y));
    // Compares red, green and blue, each within 0.05, and leaves alpha out.
    auto near = [](Color x, Color y) {
        return glm::all(glm::lessThan(glm::abs(Vec3(x) - Vec3(y)), Vec3(0.05f)));
    };
    // Either order is accepted, but the two squares have to differ, so a face in one plain colour
    // fails.
    ctx.Expect((near(ca, light) && near(cb, dark)) || (near(ca, dark) && near(cb, light)),
               "crate front: its embedded checker texture, one light and one dark square");

    ctx.ExpectColor(img, ctx.ToScreen(kSprite), Tinted({0.3f, 0.9f, 0.3f, 1}), 0.03f,
                    "cut-out sprite inside its disc");
    ctx.ExpectColor(img, ctx.ToScreen(kSprite + Vec3(0.27f, 0.27f, 0)), bg, 0.02f,
                    "cut-out sprite corner is cut");

    // Two additive glows of (0.3, 0.2, 0.1) at alpha about 0.956 at their centre.
    Color two = kClear + Color(0.3f, 0.2f, 0.1f, 0) * (2 * 0.956f);
    ctx.ExpectColor(img, ctx.ToScreen(kGlow), Tinted(two), 0.04f, "two additive glows add up");
    // At 0.29 of a half width of 0.3 the falloff leaves (1 - 0.967)² = 0.001 of the light, so the
    // plain background is expected.
    ctx.ExpectColor(img, ctx.ToScreen(kGlow + Vec3(0.29f, 0, 0)), bg, 0.03f, "glow fades out at its rim");

    ctx.ExpectColor(img, ctx.ToScreen(kKey), Tinted({1, 0, 1, 1}), 0.05f, "keyed quad keeps its picture");
    ctx.ExpectColor(img, ctx.ToScreen(kKey + Vec3(-0.17f, 0.17f, 0)), Tinted({1, 1, 0, 1}), 0.05f,
                    "keyed quad's green shows the backdrop behind it");

    // Two opposite corners of a box 1.2 x 0.24 around the writing. The loops sort them with min
    // and max, so it does not matter which way the screen axes run.
    Vec2 t0 = ctx.ToScreen(kText + Vec3(-0.6f, 0.12f, 0)), t1 = ctx.ToScreen(kText + Vec3(0.6f, -0.12f, 0));
    Color want = Tinted({1, 0.9f, 0.3f, 1});
    int inked = 0, total = 0;
    for (int y = int(std::min(t0.y, t1.y)); y < int(std::max(t0.y, t1.y)); ++y)
        for (int x = int(std::min(t0.x, t1.x)); x < int(std::max(t0.x, t1.x)); ++x, ++total)
            if (near(img.At(x, y), want)) ++inked;
    // An empty box gives a share of 0, which fails the check below instead of dividing by zero.
    float share = total ? float(inked) / float(total) : 0;
    // The lower bound catches missing text, the upper one letters drawn as solid blocks.
    ctx.Expect(share > 0.08f && share < 0.7f,
               "3D text: " + std::to_string(int(share * 100)) + "% of its box in the text colour");

    ctx.ExpectColor(img, canvas(30, 50), {1, 1, 1, 1}, 0.02f, "GUI quad inside its clip");
    ctx.ExpectColor(img, canvas(120, 50), bg, 0.02f, "GUI quad clipped away");
    ctx.ExpectColor(img, canvas(240, 60), {1, 0, 1, 1}, 0.03f, "GUI chroma-key quad keeps its picture");
    ctx.ExpectColor(img, canvas(205, 25), bg, 0.03f, "GUI chroma-key quad's green is transparent");
    ctx.ExpectColor(img, canvas(325, 60), {0, 1, 0, 1}, 0.03f, "GUI uv rectangle: left edge is key green");
    ctx.ExpectColor(img, canvas(355, 60), {1, 0, 1, 1}, 0.03f, "GUI uv rectangle: right edge is the picture");
    ctx.ExpectColor(img, canvas(450 + 38, 50), {0, 1, 1, 1}, 0.03f,
                    "turned GUI quad reaches out at its corner");
    ctx.ExpectColor(img, canvas(423, 23), bg, 0.03f, "turned GUI quad leaves its old corner");
    ctx.ExpectColor(img, {620, 36}, {1, 1, 0, 1}, 0.03f, "GUI quad given in pixels");
    // Half red over the tinted background: ((0.2 + 1) / 2, 0.2 / 2, 0.6 / 2) = (0.6, 0.1, 0.3).
    ctx.ExpectColor(img, canvas(830, 50), (bg + Color(1, 0, 0, 1)) * 0.5f, 0.03f,
                    "half-transparent GUI quad blends");
    ctx.ExpectColor(img, canvas(905, 60), {1, 1, 1, 1}, 0.02f, "texture region left alone stays white");
    ctx.ExpectColor(img, canvas(975, 35), {1, 0, 0, 1}, 0.02f, "texture region updated after its upload");
    ctx.ExpectColor(img, canvas(975, 85), {1, 1, 1, 1}, 0.02f, "texture region below the update stays white");
}

}  // namespace

ZOLVA_CHECK_PAGE("scene", Build, Check);

}  // namespace zolva::check
