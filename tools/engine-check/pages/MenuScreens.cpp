// The menus, notes, result screens, tutorials, questions and trophies as the game draws them, over
// a small made-up progress, with the shipped content, through the real renderer: one page per
// screen and language ("menu_pause_en", "menu_pause_ja", ...).

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Check.hpp"
#include "GamePages.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "screens/Collection.hpp"
#include "screens/Menus.hpp"
#include "screens/Notes.hpp"
#include "trophies/Trophies.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"

namespace zolva::check {

namespace {

// English is the only table today; Japanese and Thai show its texts in their own fonts.
const char* const kLanguages[] = {"en", "ja", "th"};

// One place to examine, and the words that name it in the check's message.
struct Region {
    Rect r;  // in the 1600 x 900 group
    const char* what;
};

// `name` becomes the middle of the page name, as in "menu_pause_en". `set` runs last in the game's
// setup, so it can rely on the run and the match, and may also replace the view or drop the match.
struct Screen {
    const char* name;
    std::function<void(Game&)> set;
    std::vector<Region> lit;  // places that must hold drawing
};

// The language's table when it has one; otherwise the English texts in its fonts, as the game's
// language switch falls back (without that switch's error line, which would fail this tool).
void UseLanguage(Context& ctx, Game& game, const std::string& code) {
    // English is chosen without looking for a file. For "ja" the test is whether Text/text_ja.json
    // exists.
    if (code == "en" || ctx.content.Exists("Text/text_" + code + ".json")) {
        game.languages->Choose(code);
        return;
    }
    // Choose comes first so that the language code and fonts set after it stand.
    game.languages->Choose("en");
    game.settings.lang = code;
    // For a code missing from the language list the lookup gives null, and the fonts stay as
    // Choose("en") left them.
    if (const LanguageDef* def = FindLanguage(game.languages->List(), code)) {
        game.languages->SetFonts(def->bodyFont, def->headFont);
    }
}

void Build(Context& ctx, const Screen& screen, const std::string& code) {
    auto game = PageGame(ctx);
    UseLanguage(ctx, *game, code);
    game->run = std::make_unique<Run>(*game->data, nullptr, 1);
    // A reference, so everything below is written into the run itself. It is filled before the
    // match is built, so that Match's constructor already sees these values.
    Progress& p = game->run->p;
    p.xp = 52;
    p.coins = 240;
    p.level = 1;
    p.round = 2;
    p.seenCards = {1, 2, 5, 9};
    // Card 9 is both seen and new, and it is the card that the "card_detail" page opens.
    p.newCards = {9};
    // Parentheses matter here: (12, 1) makes twelve ranks of 1, while braces would make a list of
    // the two numbers 12 and 1.
    p.ranks = std::vector<int>(12, 1);
    // "Memo090" has to stay in this list, as the "note_open" page opens it.
    p.tips = {"Memo000", "Memo090", "Memo120", "PaintingMemo01"};
    p.trophies = {"TROPHY_02", "TROPHY_03", "TROPHY_26"};
    p.helps = {};
    game->match = std::make_unique<Match>(*game->run);
    game->screens->SetBase(View::Table);
    // Runs after the defaults above, so whatever the screen sets wins over them.
    screen.set(*game);
    ctx.frames = 1;
    ctx.pointer = Vec2(-1, -1);
    ctx.gui = [game](Gui& gui) { game->frame->Draw(gui); };
}

void Check(Context& ctx, const Image& img, const Screen& screen) {
    const float scale = float(img.height) / 900.0f;
    // Width of the margin beside the centred page, in canvas units. A 3840 x 1800 image has scale
    // 2 and a canvas 1920 wide, so left is 160.
    const float left = (float(img.width) / scale - 1600) / 2;
    for (const Region& region : screen.lit) {
        const Rect r = region.r;
        int n = 0, all = 0;
        // Start and end are truncated alike, with the end excluded, so regions that touch share no
        // pixels. Nothing clamps the loops to the image, so a region must lie inside it.
        for (int y = int(r.y * scale); y < int((r.y + r.h) * scale); ++y)
            for (int x = int((left + r.x) * scale); x < int((left + r.x + r.w) * scale); ++x) {
                n += Lit(img.At(x, y));
                ++all;
            }
        // The limit is 150 pixels whatever the region's size; `all` only goes into the message.
        // For the heading on a 1600 x 900 image that is 150 of 39600.
        ctx.Expect(n > 150, std::string(region.what) + " (" + std::to_string(n) + " of " +
                                std::to_string(all) + " pixels lit)");
    }
}

// These two must stay above kRegistered: its initializer reads them through Screens(), and objects
// in one source file are initialized in the order of their definitions.
const Region kHeading{{470, 20, 660, 60}, "the heading"};
const Region kClose{{1200, 752, 280, 60}, "the close button"};

std::vector<Screen> Screens() {
    return {
        {"pause",
         [](Game& g) { g.menus->SetPaused(true); },
         {kHeading,
          kClose,
          {{960, 240, 420, 400}, "the four menu buttons"},
          {{220, 220, 500, 320}, "the stats"}}},
        {"pause_settings",
         [](Game& g) {
             // Pausing opens the menu, then the page within it is switched.
             g.menus->SetPaused(true);
             g.menus->SetMenuPage(1);
         },
         {kHeading, kClose, {{126, 372, 1348, 210}, "the five slider rows"}}},
        {"collection",
         [](Game& g) { g.collection->SetOpen(true); },
         {kHeading,
          kClose,
          {{170, 150, 520, 250}, "the first row of cards"},
          {{880, 752, 280, 60}, "the trophies button"}}},
        {"card_detail",
         [](Game& g) {
             g.collection->SetOpen(true);
             g.collection->SetCardDetail(9);
         },
         {{{150, 180, 280, 420}, "the drink"},
          {{500, 70, 800, 360}, "two rank panels"},
          {{1340, 752, 200, 60}, "the close button"}}},
        {"trophies",
         [](Game& g) {
             g.collection->SetOpen(true);
             g.collection->SetTrophiesOpen(true);
         },
         {kHeading, kClose, {{150, 150, 1300, 580}, "the trophy boxes"}}},
        {"notes",
         [](Game& g) { g.notes->SetListOpen(true); },
         {kHeading, kClose, {{150, 150, 420, 540}, "the first column of notes"}}},
        {"note_open",
         [](Game& g) {
             g.notes->SetListOpen(true);
             g.notes->SetNoteOpen("Memo090");
         },
         {{{380, 170, 840, 500}, "the note's panel"}, {{660, 696, 280, 62}, "its OK"}}},
        {"level",
         [](Game& g) {
             // The old value 10 goes to both the match and the count, which runs from 10 to the 52
             // that Build put in the progress.
             g.match->xpBefore = 10;
             // counted up already
             g.menus->SetLevelCount(10, g.run->p.xp, -10, g.run->LevelOf(10));
             g.menus->SetLevelOpen(true);
         },
         {{{550, 220, 500, 320}, "the stats"},
          {{660, 700, 280, 62}, "the OK"},
          {{1060, 360, 160, 190}, "the old values"}}},
        {"soul_result",
         [](Game& g) { g.menus->SetSoulResultOpen(true); },
         {{{520, 220, 560, 200}, "the four limits"}, {{660, 650, 280, 62}, "the OK"}}},
        {"tutorial",
         [](Game& g) { g.menus->Tutorial("HELP_010"); },
         {{{380, 170, 840, 500}, "the pop-up"}, {{660, 696, 280, 62}, "its OK"}}},
        {"question",
         [](Game& g) {
             g.menus->SetPaused(true);
             // The answer's action is empty because the page only draws the question.
             g.menus->Ask("SYS_05BTN_MNU_040", [] {});
         },
         {{{470, 290, 660, 200}, "the question"}, {{500, 520, 600, 66}, "yes and no"}}},
        {"toast", [](Game& g) { g.trophies->Trophy(28); }, {{{1090, 16, 490, 116}, "the toast"}}},
        {"title_focus",
         [](Game& g) {
             g.screens->SetBase(View::Title);
             // Undoes the match that Build made, so the title is drawn without one.
             g.match.reset();
             // The region checked below is this rectangle grown by 5 on each side (655, 619, 290 x
             // 60), so it takes in drawing just outside the button's edge.
             g.ui->FocusAt(Rect{660, 624, 280, 50});
         },
         {{{655, 619, 290, 60}, "the focused settings button"}}},
    };
}

// The initializer runs once at static initialization and registers 13 screens in 3 languages, 39
// pages. Each callback copies its Screen, since the vector from Screens() is gone after the loop;
// `code` may stay a pointer because it points to a string literal.
const bool kRegistered = [] {
    for (const Screen& screen : Screens())
        for (const char* code : kLanguages)
            Pages().push_back(Page{std::string("menu_") + screen.name + "_" + code,
                                   [screen, code](Context& ctx) { Build(ctx, screen, code); },
                                   [screen](Context& ctx, const Image& img) { Check(ctx, img, screen); }});
    return true;
}();

}  // namespace

}  // namespace zolva::check
