#pragma once
// The controller: one object for the life of the program, and the stage scripts call back. It owns
// the session (rules, settings, run, battle, search, interpreters, bar) and the units that own
// their state, and wires them (see game/Unit.hpp).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.hpp"
#include "data/Rules.hpp"
#include "data/Settings.hpp"
#include "engine/seq/Scheduler.hpp"
#include "game/Controller.hpp"
#include "game/Language.hpp"
#include "presentation/Present.hpp"
#include "rules/Match.hpp"
#include "rules/Rng.hpp"
#include "rules/Run.hpp"
#include "rules/Search.hpp"
#include "stage/Stage.hpp"
#include "story/IStage.hpp"
#include "story/Story.hpp"
#include "ui/Widgets.hpp"

namespace zolva {

class Autoplay;
class Bar;
class Collection;
class Dialogue;
class Engine;
class Fam;
class Flows;
class FrameStep;
class GuiFrame;
class Languages;
class MatchFlow;
class Media;
class Menus;
class Notes;
class PlayerHands;
class Presentation;
class Saves;
class ScreenStack;
class SearchFlow;
class SearchScreen;
class Startup;
class StoryOverlay;
class TableScreen;
class TitleScreens;
class TouchControls;
class Tours;
class TurnShow;
class Trophies;

class Game : public IStage {
public:
    using View = zolva::View;
    using Settings = zolva::Settings;
    using TextSet = zolva::TextSet;

    // The controller works through `engine`'s services, which must outlive it.
    explicit Game(Engine& engine);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The stage of the script interpreters: conditions and commands by the names the units
    // registered; a command that is not the game's goes to the presentation.
    bool Condition(const Node& n) override;
    Seq Do(const Node& n) override;
    int Roll(int max) override;
    // Runs a presentation command by the name the units registered; any other name does nothing.
    Seq Present(const Node& n);

    // What the controller owns for the life of the program: the engine it was given, the rules,
    // the settings, the run, the current battle and search, the two script interpreters and the bar.
    Engine& engine;  // the frame loop and its services (GUI, text, scheduler, audio, video)
    std::shared_ptr<const RulesData> data;
    Settings settings;
    std::unique_ptr<Run> run;
    std::unique_ptr<Match> match;       // the battle; none outside one
    std::optional<SearchState> search;  // the search; none outside one
    std::unique_ptr<Story> story;       // flows and chatter
    std::unique_ptr<Story> fx;          // the Fam's animation scripts
    std::unique_ptr<Bar> bar;           // the 3D room
    // The shared random source of presentation choices and script rolls, never the run's.
    Rng shared{0x5a0c17a5u};

    // The widget kit every screen draws with, and the frame that lays a GUI pass out.
    const std::unique_ptr<Widgets> ui;
    const std::unique_ptr<GuiFrame> frame;
    // The screens on show, the base view under the modal ones.
    const std::unique_ptr<ScreenStack> screens;
    // The units that own their state; each is made with the controller and lives as long.
    const std::unique_ptr<Startup> startup;
    const std::unique_ptr<Flows> flows;
    const std::unique_ptr<FrameStep> frameStep;
    const std::unique_ptr<TouchControls> touch;
    const std::unique_ptr<PlayerHands> hands;
    const std::unique_ptr<TurnShow> turnShow;
    const std::unique_ptr<Fam> fam;
    const std::unique_ptr<Media> media;
    const std::unique_ptr<MatchFlow> matchFlow;
    const std::unique_ptr<Saves> saves;
    const std::unique_ptr<SearchFlow> searchFlow;
    const std::unique_ptr<SearchScreen> searchScreen;
    const std::unique_ptr<StoryOverlay> storyOverlay;
    const std::unique_ptr<TableScreen> tableScreen;
    const std::unique_ptr<Trophies> trophies;
    const std::unique_ptr<Dialogue> dialogue;
    const std::unique_ptr<Presentation> presentation;
    const std::unique_ptr<Languages> languages;
    const std::unique_ptr<Menus> menus;
    const std::unique_ptr<Collection> collection;
    const std::unique_ptr<Notes> notes;
    const std::unique_ptr<TitleScreens> titleScreens;
    const std::unique_ptr<Tours> tours;
    const std::unique_ptr<Autoplay> autoplay;

    // The translation of a text key in the current language (see Languages::T); the screens and
    // the stage's commands ask for texts all the time.
    std::string T(const std::string& key) const;

    // Makes the controller on `engine` and runs its start-up.
    static std::unique_ptr<Game> Boot(Engine& engine);

    // Reads the content resource `resource` (+ ".json") into a new R through the engine's content
    // door. Throws JsonError naming the resource, the JSON path and what was expected when it is
    // missing or does not fit.
    template <class R>
    R ReadJson(const std::string& resource) {
        return FromJson<R>(ReadResourceText(resource), resource);
    }
    std::string ReadResourceText(const std::string& resource);
    // The save unit's save, as the scripts and the host call it.
    void Save();

    // The scripts' conditions and commands by name, built when the controller is made.
    StageTable stage;
};

}  // namespace zolva
