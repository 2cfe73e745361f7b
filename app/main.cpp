// The host: reads the command line, brings the game up and reports what it loaded.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Game.hpp"

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--content") == 0)
            zolva::SetContentDir(argv[++i]);
        else if (std::strcmp(argv[i], "--data") == 0)
            zolva::SetDataDir(argv[++i]);
    }
    zolva::Game game;
    try {
        game.data = std::make_shared<zolva::RulesData>(zolva::Game::ReadJson<zolva::RulesData>("rules"));
    } catch (const std::exception& e) {
        zolva::LogError(std::string("cannot start: ") + e.what());
        return 1;
    }
    auto saved = game.Load();
    game.run = std::make_unique<zolva::Run>(*game.data, saved ? &*saved : nullptr, 12345u);
    const auto& run = *game.run;
    std::printf("rules: %zu drinks, %zu levels, %zu tricks, %zu fam rules, %zu souls, %zu keys, %zu spots\n",
                game.data->drinks.size(), game.data->levels.size(), game.data->tricks.size(),
                game.data->famSkills.size(), game.data->souls.size(), game.data->keys.size(),
                game.data->spots.size());
    std::printf("save: %s (%s)\n", zolva::Game::SavePath().c_str(), saved ? "continued" : "new game");
    std::printf("level %d round %d, coins %d, player level %d, limit %d, hand %d, lives %d\n",
                run.p.level + 1, run.p.round + 1, run.p.coins, run.PlayerLevel(), run.BaseMax(),
                run.HandLimit(), run.MaxLives());
    zolva::LogInfo("ZOLVA ready");
    return 0;
}
