// The title, the settings, a spoken line at the table and the card panel in the languages whose
// scripts or lengths differ most from English ("lang_title_ja", "lang_card_panel_th", ...), with the
// shipped tables and fonts, through the real renderer: the pictures to look at for wrapping, missing
// glyphs and cut-off text.

#include <memory>
#include <string>

#include "Check.hpp"
#include "GamePages.hpp"
#include "bar/Bar.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "overlays/Hands.hpp"
#include "stage/Dialogue.hpp"
#include "ui/Frame.hpp"
#include "ui/Screens.hpp"

namespace zolva::check {

namespace {

// Every code here gives four pages, so six codes make 24. The code goes both to Choose and onto
// the end of the page name.
const char* const kCodes[] = {"ja", "zh-hans", "ko", "ru", "th", "de"};

// Language first, then the view, with the pointer parked off the canvas at (-1, -1) so that no
// control shows hovered. The builders capture the returned pointer in ctx.gui, which keeps the
// game alive after they return.
std::shared_ptr<Game> Make(Context& ctx, const std::string& code, View view) {
    auto game = PageGame(ctx);
    game->languages->Choose(code);
    game->screens->SetBase(view);
    ctx.pointer = Vec2(-1, -1);
    return game;
}

// The run has to exist before the match, because Match is constructed from *game->run.
std::shared_ptr<Game> MakeTable(Context& ctx, const std::string& code) {
    auto game = Make(ctx, code, View::Table);
    game->hands->LoadHands();
    game->run = std::make_unique<Run>(*game->data, Progress{}, 7u);
    game->bar = std::make_unique<Bar>(ctx.engine);
    game->match = std::make_unique<Match>(*game->run);
    ctx.frames = 3;
    return game;
}

// The count must exceed `least`: with a limit of 60, exactly 60 lit pixels fail. The limit is an
// absolute number of pixels, not a share of the rectangle.
void Expect(Context& ctx, const Image& img, Rect r, int least, const std::string& what) {
    const int lit = CountInGroup(img, r, Lit);
    ctx.Expect(lit > least, what + " (" + std::to_string(lit) + " lit pixels)");
}

// The constructor runs during static initialization, through the `registrar` object below, and
// only stores callbacks; no game is made until a page's builder is called. The callbacks copy
// `code`, since the loop's string is gone by then.
struct Registrar {
    Registrar() {
        for (const char* c : kCodes) {
            const std::string code = c;
            Pages().push_back(
                Page{"lang_title_" + code,
                     [code](Context& ctx) {
                         auto game = Make(ctx, code, View::Title);
                         ctx.gui = [game](Gui& gui) { game->frame->Draw(gui); };
                     },
                     [](Context& ctx, const Image& img) {
                         Expect(ctx, img, Rect{660, 512, 280, 50}, 60, "the new game button's label");
                     }});
            Pages().push_back(Page{"lang_settings_" + code,
                                   [code](Context& ctx) {
                                       auto game = Make(ctx, code, View::Settings);
                                       ctx.gui = [game](Gui& gui) { game->frame->Draw(gui); };
                                   },
                                   [](Context& ctx, const Image& img) {
                                       Expect(ctx, img, Rect{430, 24, 740, 60}, 150, "the heading");
                                       // One rectangle spans all three tabs, so the limit applies
                                       // to their lit pixels added together.
                                       Expect(ctx, img, Rect{144, 226, 1316, 62}, 1000, "the three tabs");
                                   }});
            // The longest two-line line of the battle starts.
            Pages().push_back(Page{"lang_battle_line_" + code,
                                   [code](Context& ctx) {
                                       auto game = MakeTable(ctx, code);
                                       // The flow's line has to be set first, because the dialogue
                                       // is then given *Line(). The text is looked up after
                                       // MakeTable has chosen the language.
                                       game->flows->SetLine(game->T("SYS_DIALOGUE_BATTLE_000"));
                                       // Typed out long ago, so the whole line shows.
                                       game->dialogue->SetTypedLine(*game->flows->Line());
                                       game->dialogue->SetTypedAt(-1000);
                                       ctx.gui = [game](Gui& gui) { game->frame->Draw(gui); };
                                   },
                                   [](Context& ctx, const Image& img) {
                                       Expect(ctx, img, Rect{250, 44, 1100, 86}, 1500, "the spoken line");
                                   }});
            Pages().push_back(Page{"lang_card_panel_" + code,
                                   [code](Context& ctx) {
                                       auto game = MakeTable(ctx, code);
                                       // Hand and phase are in place before a card is selected, so
                                       // the selection finds the state it belongs to.
                                       game->match->hand = {3, 10};
                                       game->match->phase = Phase::Pick;
                                       game->hands->Select(0);
                                       ctx.gui = [game](Gui& gui) {
                                           // The frame goes first and the panel over it. The group
                                           // moves the origin to the left edge of the centred
                                           // page, so the panel draws in 1600 x 900 coordinates on
                                           // wider canvases too.
                                           game->frame->Draw(gui);
                                           gui.BeginGroup(Rect{game->ui->Left(), 0, 1600, 900});
                                           game->hands->CardPanel();
                                           gui.EndGroup();
                                       };
                                   },
                                   [](Context& ctx, const Image& img) {
                                       // CheckCardPanel in the presentation pages uses the same
                                       // rectangle and limit, so moving the description means
                                       // changing both.
                                       Expect(ctx, img, Rect{440, 602, 720, 130}, 1000, "the description");
                                   }});
        }
    }
} registrar;

}  // namespace

}  // namespace zolva::check
