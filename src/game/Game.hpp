#pragma once
// The controller: one object for the life of the program, and the stage scripts call back. It owns
// the units that own their state and wires them; the units still to move keep their fields in the
// state structs it inherits and their members in .inc files (see game/Unit.hpp).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.hpp"
#include "game/Boot.hpp"
#include "game/Controller.hpp"
#include "game/Core.hpp"
#include "game/Language.hpp"
#include "presentation/Present.hpp"
#include "screens/Menus.hpp"
#include "stage/Commands.hpp"
#include "stage/Stage.hpp"
#include "story/IStage.hpp"
#include "ui/Frame.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva {

class Autoplay;
class Dialogue;
class Fam;
class Languages;
class MatchFlow;
class Media;
class PlayerHands;
class Presentation;
class Saves;
class SearchFlow;
class SearchScreen;
class StoryOverlay;
class TableScreen;
class TouchControls;
class Tours;
class TurnShow;
class Trophies;

class Game : public IStage,
             public CoreState,
             public BootState,
             public ControllerState,
             public CommandState,
             public FrameState,
             public TitleState,
             public MenuState {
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

    // The units that own their state; each is made with the controller and lives as long.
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
    const std::unique_ptr<Tours> tours;
    const std::unique_ptr<Autoplay> autoplay;

    // The translation of a text key in the current language (see Languages::T); the screens and
    // the stage's commands ask for texts all the time.
    std::string T(const std::string& key) const;

#include "game/Boot.inc"
#include "game/Controller.inc"
#include "screens/Menus.inc"
#include "stage/Commands.inc"
#include "ui/Frame.inc"
#include "ui/TitleScreens.inc"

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
