#pragma once
// The controller: one object for the life of the program, and the stage scripts call back. Its
// fields live in the state structs of the concern units it inherits and its members are declared
// in their .inc files (see game/Unit.hpp for how a unit adds to it).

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
#include "game/MatchFlow.hpp"
#include "game/Media.hpp"
#include "game/Save.hpp"
#include "game/SearchFlow.hpp"
#include "game/Touch.hpp"
#include "game/Tours.hpp"
#include "overlays/Hands.hpp"
#include "presentation/Fam.hpp"
#include "presentation/Present.hpp"
#include "presentation/TurnShow.hpp"
#include "screens/Menus.hpp"
#include "stage/Commands.hpp"
#include "stage/Dialogue.hpp"
#include "stage/Stage.hpp"
#include "story/IStage.hpp"
#include "trophies/Trophies.hpp"
#include "ui/Frame.hpp"
#include "ui/SearchScreen.hpp"
#include "ui/TableScreen.hpp"
#include "ui/TitleScreens.hpp"

namespace zolva {

class Game : public IStage,
             public CoreState,
             public BootState,
             public LanguageState,
             public SaveState,
             public ControllerState,
             public MatchFlowState,
             public SearchFlowState,
             public TouchState,
             public MediaState,
             public TourState,
             public StageState,
             public CommandState,
             public DialogueState,
             public FamState,
             public TurnShowState,
             public PresentState,
             public HandsState,
             public FrameState,
             public TitleState,
             public TableScreenState,
             public SearchScreenState,
             public MenuState,
             public TrophyState {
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

#include "game/Boot.inc"
#include "game/Controller.inc"
#include "game/Language.inc"
#include "game/MatchFlow.inc"
#include "game/Media.inc"
#include "game/SearchFlow.inc"
#include "game/Touch.inc"
#include "game/Tours.inc"
#include "overlays/Hands.inc"
#include "presentation/Fam.inc"
#include "presentation/Present.inc"
#include "presentation/TurnShow.inc"
#include "screens/Menus.inc"
#include "stage/Commands.inc"
#include "stage/Dialogue.inc"
#include "trophies/Trophies.inc"
#include "ui/Frame.inc"
#include "ui/SearchScreen.inc"
#include "ui/TableScreen.inc"
#include "ui/TitleScreens.inc"
// The save unit's members end with private helpers, so it comes last.
#include "game/Save.inc"
};

}  // namespace zolva
