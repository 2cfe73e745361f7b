// The search screen and the story overlay as the game draws them, with the shipped rules, English
// table, fonts, images and palette, through the real renderer: a line typed half-way, a question
// with its choices, the glass choice, the growth screen, a soul on show and the on-screen stick.

#include <memory>
#include <string>

#include "Check.hpp"
#include "GamePages.hpp"
#include "bar/Bar.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "game/SearchFlow.hpp"
#include "game/Touch.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"
#include "ui/SearchScreen.hpp"
#include "ui/Story.hpp"

namespace zolva::check {

namespace {

// Sets up an English game with a run and a search under way, shows the given view and hands the
// drawing to the page. The run has to exist before StartSearch is called on it. The gui callback
// holds a shared pointer to the game, so the game stays alive after the setup function that called
// this has returned.
std::shared_ptr<Game> Build(Context& ctx, View view) {
    auto game = PageGame(ctx);
    game->languages->Choose("en");
    game->bar = std::make_unique<Bar>(ctx.engine);
    Progress p;
    p.coins = 42;
    p.xp = 130;
    game->run = std::make_unique<Run>(*game->data, &p, 1);
    game->search = game->run->StartSearch(true, 4);
    game->screens->SetBase(view);
    // A place above and to the left of the screen, so that no widget is drawn as pointed at. A
    // page that wants a highlight sets its own pointer after this call, as GlassChoice does.
    ctx.pointer = Vec2(-1, -1);
    ctx.gui = [game](Gui& gui) { game->frame->Draw(gui); };
    return game;
}

// Counts the pixels of a group rectangle that are lit.
int Lit(const Image& img, Rect r) {
    // The canvas is 900 units high at any picture size, and the 1600-unit group is centred across
    // it. A 2560 by 1080 picture has scale 1.2 and a canvas 2133 units wide, so left is about 267
    // and group x 0 falls on pixel 320.
    const float scale = img.height / 900.0f;
    const float left = (img.width / scale - 1600) / 2;
    int n = 0;
    for (int y = int(r.y * scale); y < int((r.y + r.h) * scale); ++y)
        for (int x = int((left + r.x) * scale); x < int((left + r.x + r.w) * scale); ++x) {
            const Color c = img.At(x, y);
            n += c.r > 0.3f || c.g > 0.3f || c.b > 0.3f;
        }
    return n;
}

// The count is in picture pixels, not group units, so it grows with the square of the scale: a 100
// by 100 rectangle covers 14400 pixels at scale 1.2. The minimums passed in are plain pixel counts
// and do not follow the picture's size.
void ExpectLit(Context& ctx, const Image& img, Rect r, int atLeast, const std::string& what) {
    const int n = Lit(img, r);
    ctx.Expect(n >= atLeast, what + " (" + std::to_string(n) + " lit pixels)");
}
// Up to 19 lit pixels still pass as dark, which leaves room for a few stray edge pixels.
void ExpectDark(Context& ctx, const Image& img, Rect r, const std::string& what) {
    const int n = Lit(img, r);
    ctx.Expect(n < 20, what + " (" + std::to_string(n) + " lit pixels)");
}

const char* const kLine = "Sit down, stranger. Tell me which glass you trust least.";

// The tick moves the typing's start along with the engine's clock, so the time elapsed stays at
// 0.6 seconds whichever frame is captured. A start set just once would let the line type itself to
// the end.
void TypedLine(Context& ctx) {
    auto game = Build(ctx, View::Search);
    game->flows->SetBusy(true);
    game->flows->SetLine(kLine);
    game->dialogue->SetTypedLine(kLine);
    // Held at 0.6 seconds into the typing: 28 of its 56 letters at the default speed.
    ctx.tick = [game](Engine& e) { game->dialogue->SetTypedAt(static_cast<float>(e.Time()) - 0.6f); };
}
void CheckTypedLine(Context& ctx, const Image& img) {
    // The box is 1100 wide around x 800; the text is centred on the whole line's width, so its
    // left half is typed and its right half still hidden.
    ExpectLit(ctx, img, Rect{420, 44, 340, 86}, 300, "the typed first half of the line");
    // The stretch from x 760 to 880 is left out of both rectangles because the typing's edge lies
    // near 800. If the typed part were centred by itself, it would straddle 800 and could spill
    // into this rectangle.
    ExpectDark(ctx, img, Rect{880, 44, 400, 86}, "the untyped rest keeps its place unseen");
    ExpectLit(ctx, img, Rect{786, 132, 28, 13}, 20, "the 'next' mark under the line");
}

void Choice(Context& ctx) {
    auto game = Build(ctx, View::Search);
    game->flows->SetBusy(true);
    game->dialogue->SetQuestion("Which door do you open?");
    game->dialogue->SetChoices(std::vector<std::string>{"The red one", "The cellar", "Neither"});
}
void CheckChoice(Context& ctx, const Image& img) {
    ExpectLit(ctx, img, Rect{470, 170, 660, 110}, 300, "the question in its panel");
    // The buttons are 64 high and 81 apart, so their tops are at y 336, 417 and 498. A fourth
    // would start at 579, and the dark strip below looks inside that place, from 589 to 629.
    for (int i = 0; i < 3; ++i)
        ExpectLit(ctx, img, Rect{606, 336 + 81.0f * i, 390, 64}, 200,
                  "choice button " + std::to_string(i + 1));
    ExpectDark(ctx, img, Rect{606, 336 + 81.0f * 3 + 10, 390, 40}, "no fourth button");
}

void GlassChoice(Context& ctx) {
    auto game = Build(ctx, View::Table);
    game->flows->SetBusy(true);
    game->dialogue->SetPickingGlass(true);
    const auto& drinks = game->data->drinks;
    // Takes every seventh drink until three glasses are on offer, the number CheckGlassChoice
    // looks for. Drinks 0, 7 and 14 serve when each call adds a glass, so the table then needs at
    // least 15 drinks.
    for (size_t i = 0; i < drinks.size() && game->dialogue->OfferedGlasses().size() < 3; i += 7)
        game->dialogue->OfferGlass(drinks[i].id);
    for (int id : game->dialogue->OfferedGlasses())
        game->dialogue->SetGlassLabel(id, "Drink " + std::to_string(id));
    // The pointer over the middle box lightens it.
    const float scale = ctx.engine.CanvasScale();
    // Unlike the rectangles of the checks, the pointer is in screen pixels, so it needs both the
    // scale and the group's offset. At 2560 by 1080 with a scale of 1.2, left is 320 and the
    // pointer lands on (1280, 540), the middle of the screen.
    const float left = (static_cast<float>(ctx.engine.input.screenWidth) - 1600 * scale) / 2;
    ctx.pointer = Vec2(800 * scale + left, 450 * scale);
}
void CheckGlassChoice(Context& ctx, const Image& img) {
    for (int k = 0; k < 3; ++k) {
        // The boxes are 300 wide with their centres 360 apart, so their left edges are at 290, 650
        // and 1010. The picture is looked for 50 units in from each side.
        const float x = 800 + 360 * (k - 1.0f) - 150;
        ExpectLit(ctx, img, Rect{x + 50, 346, 200, 220}, 500, "drink picture " + std::to_string(k + 1));
        ExpectLit(ctx, img, Rect{x, 576, 300, 70}, 100, "its label");
    }
}

void Growth(Context& ctx) {
    auto game = Build(ctx, View::Table);
    game->flows->SetBusy(true);
    game->storyOverlay->SetGrowth("Try again");
}
void CheckGrowth(Context& ctx, const Image& img) {
    ExpectLit(ctx, img, Rect{430, 162, 740, 60}, 300, "the player level");
    ExpectLit(ctx, img, Rect{300, 320, 1000, 220}, 1500, "the five stats");
    ExpectLit(ctx, img, Rect{480, 660, 280, 60}, 300, "the end button");
    ExpectLit(ctx, img, Rect{840, 660, 280, 60}, 300, "the retry button");
}

void Soul(Context& ctx) {
    auto game = Build(ctx, View::Search);
    // Prefers the first soul with a rankUp entry and falls back on the first soul of the table.
    // The pointer leads into the game's own data, which the callbacks keep alive. With no souls at
    // all the page stays a bare search screen.
    const SoulDef* shown = nullptr;
    for (const SoulDef& s : game->data->souls)
        if (!s.rankUp.empty()) {
            shown = &s;
            break;
        }
    if (!shown && !game->data->souls.empty()) shown = &game->data->souls.front();
    if (!shown) return;
    game->searchFlow->MeetSoul(*shown, "Alcove");
    game->searchFlow->SetCardHint(true);
    // Half typed, as just after meeting it.
    ctx.tick = [game](Engine& e) { game->dialogue->SetTypedAt(static_cast<float>(e.Time()) - 0.6f); };
}
void CheckSoul(Context& ctx, const Image& img) {
    ExpectLit(ctx, img, Rect{520, 540, 560, 40}, 2000, "the green ribbon with the soul's name");
    ExpectLit(ctx, img, Rect{480, 596, 640, 150}, 300, "the soul's text");
    ExpectLit(ctx, img, Rect{-20, 150, 300, 72}, 1000, "the coin bar");
    ExpectLit(ctx, img, Rect{690, 170, 220, 330}, 3000, "the hint card");
}

void Stick(Context& ctx) {
    auto game = Build(ctx, View::Search);
    game->searchFlow->SetLooking("Stool");
    game->searchScreen->ShowAct("Stool", -10);
    const float u = ctx.engine.CanvasScale();
    // Hold takes its y from the bottom of the screen, while the canvas counts down from the top,
    // hence the subtraction. At 1080 high with a scale of 1.2, canvas (260, 640) becomes (312,
    // 312).
    const float h = static_cast<float>(ctx.engine.input.screenHeight);
    // Held down at (260, 640) on the canvas and pushed up and to the right.
    game->touch->Hold(1, Vec2(260 * u, h - 640 * u));
    game->bar->walk.SetStick(Vec2(0.7f, 0.5f));
}
void CheckStick(Context& ctx, const Image& img) {
    const float scale = img.height / 900.0f;
    const float canvasWidth = img.width / scale;
    const float left = (canvasWidth - 1600) / 2;
    // Canvas places to group places.
    const Vec2 knob = Vec2(260, 640) + Vec2(0.7f, -0.5f) * 81.0f - Vec2(left, 0);
    // The stick's y points up and the picture's down, so the push of 0.5 is subtracted: the knob
    // is at canvas (316.7, 599.5). The stick and the act button keep to the canvas edges rather
    // than the group, so left is taken off here and Lit adds it back.
    ExpectLit(ctx, img, Rect{knob.x - 40, knob.y - 40, 80, 80}, 2500, "the knob pushed up and right");
    const Vec2 act = Vec2(canvasWidth - 220, 660) - Vec2(left, 0);
    ExpectLit(ctx, img, Rect{act.x - 60, act.y - 60, 120, 120}, 4000, "the act button");
    ExpectLit(ctx, img, Rect{act.x - 190, act.y + 92, 380, 70}, 300, "its label");
}

void Ending(Context& ctx) {
    auto game = Build(ctx, View::Table);
    game->flows->SetBusy(true);
    game->storyOverlay->SetEndingImage(ctx.content.Texture("ui/logo_en"));
    game->storyOverlay->SetEndingHeading("ENDING 3");
    game->storyOverlay->SetEndingName("The Last Glass");
    game->flows->SetLine("It was always going to end here.");
    game->dialogue->SetTypedLine(game->flows->Line());
    // The typing's start lies so far back that the whole line is out from the first frame,
    // whatever the clock reads, so this page needs no tick.
    game->dialogue->SetTypedAt(-999);
}
void CheckEnding(Context& ctx, const Image& img) {
    ExpectLit(ctx, img, Rect{300, 110, 1000, 560}, 5000, "the ending picture");
    ExpectLit(ctx, img, Rect{500, 40, 600, 60}, 300, "its heading");
    ExpectLit(ctx, img, Rect{500, 700, 600, 60}, 300, "its name");
    // On the other pages the line is drawn from about y 44, where the heading stands here. Finding
    // it at 770 shows that it has moved out of the heading's way.
    ExpectLit(ctx, img, Rect{450, 770, 700, 86}, 300, "the line low, under the picture");
    ExpectDark(ctx, img, Rect{300, 0, 1000, 36}, "nothing above the heading");
}

void BannerAndPopup(Context& ctx) {
    auto game = Build(ctx, View::Search);
    game->flows->SetBusy(true);
    game->storyOverlay->SetBanner("LAST CALL");
    game->storyOverlay->SetPopupTitle("Silver Key");
    game->storyOverlay->SetPopupText("A small key, warm from someone's pocket.");
    game->storyOverlay->SetPopupImage(ctx.content.Texture("ui/coin"));
}
void CheckBannerAndPopup(Context& ctx, const Image& img) {
    ExpectLit(ctx, img, Rect{620, 150, 360, 260}, 5000, "the popup's picture");
    ExpectLit(ctx, img, Rect{440, 420, 720, 50}, 200, "the popup's title");
    ExpectLit(ctx, img, Rect{660, 692, 280, 56}, 2000, "its button");
    // The band runs under the popup, so only its ends show either side of the panel.
    ExpectLit(ctx, img, Rect{0, 360, 400, 180}, 300, "the band's edges left of the popup");
}

// Each entry ties a page name to its setup and its check. The check's rectangles repeat the
// screen's layout by hand, so moving a widget means changing them too.
ZOLVA_CHECK_PAGE("story_ending", Ending, CheckEnding);
ZOLVA_CHECK_PAGE("story_banner_popup", BannerAndPopup, CheckBannerAndPopup);
ZOLVA_CHECK_PAGE("story_typed_line", TypedLine, CheckTypedLine);
ZOLVA_CHECK_PAGE("story_choice", Choice, CheckChoice);
ZOLVA_CHECK_PAGE("story_glass_choice", GlassChoice, CheckGlassChoice);
ZOLVA_CHECK_PAGE("story_growth", Growth, CheckGrowth);
ZOLVA_CHECK_PAGE("search_soul", Soul, CheckSoul);
ZOLVA_CHECK_PAGE("search_stick", Stick, CheckStick);

}  // namespace

}  // namespace zolva::check
