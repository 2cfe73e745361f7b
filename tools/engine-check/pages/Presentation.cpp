// The presentation's overlays as the game draws them, with the shipped rules, hands, flipbooks,
// cards, English table and palette, over an empty room: a house rules' cut-in, a white flash, the
// drunk tint, the staff roll, the card panel, the cards a drink gained and the help panel.

#include <cmath>
#include <memory>

#include "Check.hpp"
#include "GamePages.hpp"
#include "bar/Bar.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"
#include "presentation/Present.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"
#include "ui/TableScreen.hpp"

namespace zolva::check {

namespace {

// Leaves game->match empty: the cut-in, card panel, gained cards and help builders make their own
// from the run, while the flash, tint and roll pages draw without one.
std::shared_ptr<Game> Make(Context& ctx) {
    auto game = PageGame(ctx);
    game->languages->Choose("en");
    game->hands->LoadHands();
    AnimSet anims = game->ReadJson<AnimSet>("anims");
    // Added at the end of the shipped rolls, because BuildRoll takes rolls.back(). The two halves
    // of a "Pair" line are parted by a tab.
    anims.rolls.push_back(
        RollDef{.name = "Check",
                .lines = {"Title|ZOLVA", "Plain|", "Pair|Drinks\tThe house", "Pair|Cards\tThe table",
                          "Plain|", "Title|Thank you for playing", "Plain|Until the next round"}});
    game->fam->SetAnims(std::make_shared<AnimSet>(std::move(anims)));
    game->run = std::make_unique<Run>(*game->data, Progress{}, 7u);
    game->bar = std::make_unique<Bar>(ctx.engine);
    game->screens->SetBase(View::Table);
    ctx.pointer = Vec2(-1, -1);
    ctx.frames = 3;
    return game;
}

// The game's frame, then `overlay` on the centred page, as the story overlay would draw it.
void Draw(Context& ctx, std::shared_ptr<Game> game, std::function<void(Game&)> overlay) {
    // Both captures are copies, because the callback runs after the builder has returned.
    ctx.gui = [game, overlay](Gui& gui) {
        game->frame->Draw(gui);
        gui.BeginGroup(Rect{game->ui->Left(), 0, 1600, 900});
        overlay(*game);
        gui.EndGroup();
    };
}

// The whole canvas in the centred page's coordinates, for use inside the group that Draw opens.
// With Left 160 and Width 1920 it runs from x = -160 to 1760, covering the side margins too.
Rect Full(const Game& g) {
    return Rect{-g.ui->Left(), 0, g.ui->Width(), 900};
}

// The rectangle's size in image pixels, so that limits can be shares that hold at any resolution.
// Each side is truncated first: 280 x 410 on an image 1800 high gives 560 * 820 = 459200.
int Area(const Rect& r, const Image& img) {
    const float scale = img.height / 900.0f;
    return int(r.w * scale) * int(r.h * scale);
}

void BuildCutIn(Context& ctx) {
    auto game = Make(ctx);
    game->match = std::make_unique<Match>(*game->run);
    // Puts every matching skill into the match's rules, before the cut-in is presented.
    for (const FamDef& f : game->data->famSkills)
        if (f.cutIn == "Bottle" || f.cutIn == "Card") game->match->rule.push_back(f.id);
    game->Present(Node{.t = "PlayFamTrickCutIn"});
    // This changes a copy, so SetCutIn has to store it again. Moving `at` back by 0.35 puts the
    // cut-in that much further along when it is captured, instead of at its very start.
    if (std::optional<Playing> cutIn = game->presentation->CutIn()) {
        cutIn->at -= 0.35f;
        game->presentation->SetCutIn(std::move(cutIn));
    }
    // A cut-in plays inside a flow, during which the table screen shows no controls.
    game->flows->SetBusy(true);
    Draw(ctx, game, [](Game& g) { g.presentation->DrawEffects(Full(g)); });
}

// The frame needs more than a tenth of its rectangle lit: on a 1600 x 900 image 720 * 560 = 403200
// pixels, so over 40320. The patch at the lower left must not hold a single lit pixel.
void CheckCutIn(Context& ctx, const Image& img) {
    const Rect book{800 - 360, 170, 720, 560};
    const int lit = CountInGroup(img, book, Lit);
    ctx.Expect(lit > Area(book, img) / 10, "the cut-in's frame (" + std::to_string(lit) + " lit pixels)");
    const int outside = CountInGroup(img, Rect{20, 760, 300, 120}, Lit);
    ctx.Expect(outside == 0, "darkened around it (" + std::to_string(outside) + " lit pixels)");
}

void BuildFlash(Context& ctx) {
    auto game = Make(ctx);
    game->Present(Node{.t = "PlayFullscreenFlipbook", .s = "Bottle", .n = 1});
    game->Present(Node{.t = "RadialBlur"});
    Draw(ctx, game, [](Game& g) { g.presentation->DrawEffects(Full(g)); });
}

// Samples one pixel near the lower left corner. Besides brightness it wants red and blue within
// 0.05 of each other, so a red or blue tint does not pass for white: 0.50 and 0.48 pass, 0.50 and
// 0.42 fail.
void CheckFlash(Context& ctx, const Image& img) {
    // Black at the page's corner turns grey under the fading white.
    const Color c = img.At(8, img.height - 8);
    ctx.Expect(c.r > 0.4f && std::abs(c.r - c.b) < 0.05f,
               "white over the corner (" + std::to_string(c.r) + ")");
}

void BuildDrunk(Context& ctx) {
    auto game = Make(ctx);
    game->Present(Node{.t = "PlayFullscreenFlipbook", .s = "Bottle", .n = 1});
    game->Present(Node{.t = "SetDrunkEffectLevel", .n = 6});
    game->Present(Node{.t = "SetVignette", .n = 1, .m = 0});
    // Set directly after the node has been presented, so that 1 is the value that stands when the
    // page is drawn.
    game->presentation->SetVignette(1);
    Draw(ctx, game, [](Game& g) { g.presentation->DrawEffects(Full(g)); });
}

// Red must lead green by more than 0.05, while blue need only be above green. (0.20, 0.10, 0.15)
// passes; a neutral grey fails both conditions.
void CheckDrunk(Context& ctx, const Image& img) {
    const Color c = img.At(8, img.height - 8);
    ctx.Expect(c.r > c.g + 0.05f && c.b > c.g, "a red-violet tint over the corner");
}

void BuildRoll(Context& ctx) {
    auto game = Make(ctx);
    // Six seconds into the roll, set as StaffRoll sets it, without its sequence outliving the page.
    game->presentation->SetRollShown(
        std::shared_ptr<const RollDef>(game->fam->Anims(), &game->fam->Anims()->rolls.back()));
    // The start is counted back from the time of building, so by the capture the roll is slightly
    // more than six seconds in.
    game->presentation->SetRollAt(static_cast<float>(ctx.engine.Time()) - 6);
    Draw(ctx, game, [](Game& g) { g.presentation->DrawTitles(Full(g)); });
}

void CheckRoll(Context& ctx, const Image& img) {
    // Six seconds in, the first line stands at 920 − 540 = 380.
    const int title = CountInGroup(img, Rect{500, 380, 600, 60}, Lit);
    ctx.Expect(title > 200, "the first title line (" + std::to_string(title) + " lit pixels)");
    // Up to 49 stray lit pixels are tolerated in the bottom strip.
    const int below = CountInGroup(img, Rect{0, 820, 1600, 80}, Lit);
    ctx.Expect(below < 50, "nothing below the lines (" + std::to_string(below) + " lit pixels)");
}

void BuildCardPanel(Context& ctx) {
    auto game = Make(ctx);
    game->match = std::make_unique<Match>(*game->run);
    game->match->hand = {1, 2};
    game->match->phase = Phase::Pick;
    game->hands->Select(0);
    Draw(ctx, game, [](Game& g) { g.hands->CardPanel(); });
}

// More than half the card's rectangle must be lit: on a 1600 x 900 image, over 57400 of 280 * 410
// = 114800 pixels.
void CheckCardPanel(Context& ctx, const Image& img) {
    const Rect card{660, 90, 280, 410};
    const int lit = CountInGroup(img, card, Lit);
    ctx.Expect(lit > Area(card, img) / 2, "the card (" + std::to_string(lit) + " lit pixels)");
    // Counts pixels whose green exceeds red by more than 0.2. White lettering on the band has
    // equal channels and does not count, which is why a third of the area is enough.
    const int band =
        CountInGroup(img, Rect{500, 544, 600, 42}, [](const Color& c) { return c.g > c.r + 0.2f; });
    ctx.Expect(band > Area(Rect{500, 544, 600, 42}, img) / 3,
               "the green band under the name (" + std::to_string(band) + " pixels)");
    const int text = CountInGroup(img, Rect{440, 602, 720, 130}, Lit);
    ctx.Expect(text > 1000, "the description (" + std::to_string(text) + " lit pixels)");
}

void BuildGained(Context& ctx) {
    auto game = Make(ctx);
    game->match = std::make_unique<Match>(*game->run);
    game->tableScreen->SetDrawn({1, 3, 5});
    // Puts the drink's start 2.6 seconds into the past, so the animation is caught late in its
    // course without waiting for it.
    game->tableScreen->SetDrinkAt(static_cast<float>(ctx.engine.Time()) - 2.6f);
    Draw(ctx, game, [](Game& g) { g.hands->DrinkAnimation(); });
}

// The centres stand 190 apart, one for each of the three cards BuildGained sets; another number of
// cards needs other positions. Each card is judged alone, so a single missing one fails the page.
void CheckGained(Context& ctx, const Image& img) {
    for (float x : {610.0f, 800.0f, 990.0f}) {
        const Rect card{x - 80, 590, 160, 220};
        const int lit = CountInGroup(img, card, Lit);
        ctx.Expect(lit > Area(card, img) / 2,
                   "the card at x " + std::to_string(int(x)) + " (" + std::to_string(lit) + " lit pixels)");
    }
}

void BuildHelp(Context& ctx) {
    auto game = Make(ctx);
    game->match = std::make_unique<Match>(*game->run);
    game->hands->ShowHelp(2);
    // The overlay is empty because the frame itself draws the help panel once ShowHelp has been
    // called.
    Draw(ctx, game, [](Game&) {});
}

// Title and text are counted separately, so a panel with only one of them fails.
void CheckHelp(Context& ctx, const Image& img) {
    const int title = CountInGroup(img, Rect{330, 160, 940, 60}, Lit);
    ctx.Expect(title > 300, "the page's title (" + std::to_string(title) + " lit pixels)");
    const int text = CountInGroup(img, Rect{370, 250, 860, 200}, Lit);
    ctx.Expect(text > 1500, "the page's text (" + std::to_string(text) + " lit pixels)");
}

// Each name is tied to a builder and the check written for it, whose rectangles and limits depend
// on the state that builder sets; change the two together.
ZOLVA_CHECK_PAGE("present_cut_in", BuildCutIn, CheckCutIn);
ZOLVA_CHECK_PAGE("present_flash", BuildFlash, CheckFlash);
ZOLVA_CHECK_PAGE("present_drunk_tint", BuildDrunk, CheckDrunk);
ZOLVA_CHECK_PAGE("present_staff_roll", BuildRoll, CheckRoll);
ZOLVA_CHECK_PAGE("present_card_panel", BuildCardPanel, CheckCardPanel);
ZOLVA_CHECK_PAGE("present_gained_cards", BuildGained, CheckGained);
ZOLVA_CHECK_PAGE("present_help_panel", BuildHelp, CheckHelp);

}  // namespace

}  // namespace zolva::check
