/*
 * Builds the game controller for pages, first pointing the data folder at a temporary path that
 * carries the process id, so concurrent runs stay apart.
 */
#include "GamePages.hpp"

#include <unistd.h>

#include <filesystem>

#include "engine/sys/Paths.hpp"

namespace zolva::check {

std::shared_ptr<Game> PageGame(Context& ctx) {
    SetDataDir(
        (std::filesystem::temp_directory_path() / ("zolva-check-" + std::to_string(::getpid()))).string());
    auto game = std::make_shared<Game>(ctx.engine);
    game->data = std::make_shared<RulesData>(game->ReadJson<RulesData>("rules"));
    game->ui->LoadPalette();
    return game;
}

}  // namespace zolva::check
