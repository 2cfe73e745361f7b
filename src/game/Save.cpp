#include "game/Save.hpp"

#include <exception>
#include <filesystem>

#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "game/Game.hpp"

namespace zolva {

namespace {

// Whether anything at all, even a folder or a dangling link, has this name.
bool Occupied(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::string Game::ReadResourceText(const std::string& resource) {
    return engine.content.ReadText(resource);
}

std::string Saves::SaveDir() {
    return DataDir();
}
std::string Saves::SavePath() {
    return JoinPath(SaveDir(), "save.json");
}
std::string Saves::BackupPath() {
    return JoinPath(SaveDir(), "save.json.bak");
}
std::string Saves::SettingsPath() {
    return JoinPath(SaveDir(), "settings.json");
}

Progress Saves::ParseProgress(const std::string& text, const std::string& source) const {
    Progress p = FromJson<Progress>(text, source);
    if (game_.data) {
        if (auto problem = CheckProgress(p, *game_.data); !problem.empty())
            throw JsonError(source + ": " + problem);
    }
    return p;
}

std::optional<Progress> Saves::TryRead(const std::string& path) {
    try {
        return ParseProgress(ReadFile(path), path);
    } catch (const std::exception& e) {
        LogWarning(std::string("save unreadable, starting fresh: ") + e.what());
        return std::nullopt;
    }
}

Settings Game::ReadSettings(bool phone) {
    Settings defaults;
    if (phone) defaults.quality = 1;
    if (!FileExists(Saves::SettingsPath())) return defaults;
    try {
        Settings s = FromJson<Settings>(ReadFile(Saves::SettingsPath()), Saves::SettingsPath());
        if (auto problem = CheckSettings(s); !problem.empty())
            throw JsonError(Saves::SettingsPath() + ": " + problem);
        return s;
    } catch (const std::exception& e) {
        // Unreadable settings are no reason to stop: start with the defaults and say why. The
        // player's file is kept aside, so the next save does not silently replace it.
        LogWarning(std::string("settings unreadable, using defaults: ") + e.what());
        std::error_code error;
        std::filesystem::rename(Saves::SettingsPath(), Saves::SettingsPath() + ".bad", error);
        if (error)
            LogWarning("settings: cannot keep the unreadable file as settings.json.bad: " + error.message());
        return defaults;
    }
}

void Saves::Save() {
    try {
        MakeDir(SaveDir());
        if (game_.run && (game_.view == View::Table || game_.view == View::Search)) WriteSave(game_.run->p);
        WriteFileAtomic(SettingsPath(), ToJson(game_.settings));
    } catch (const std::exception& e) {
        LogError(std::string("save failed: ") + e.what());
    }
}

void Saves::WriteSave(const Progress& p) {
    // The file being replaced becomes the backup only if it is itself a good save: a broken
    // save.json must not push out the last good one.
    std::string backup;
    if (FileExists(SavePath())) {
        try {
            ParseProgress(ReadFile(SavePath()), SavePath());
            backup = BackupPath();
        } catch (const std::exception&) {
        }
    }
    WriteFileAtomic(SavePath(), ToJson(p), backup);
}

std::optional<Progress> Saves::Load() {
    if (FileExists(SavePath())) {
        if (auto p = TryRead(SavePath())) return p;
    } else if (Occupied(SavePath())) {
        // A folder or a dangling link under the save's name is no save either, but one the player
        // must hear about.
        LogWarning("save unreadable, starting fresh: " + SavePath() + ": not a file");
    } else {
        return std::nullopt;
    }
    // A broken save.json is left in place; the last good one stands in for it.
    if (FileExists(BackupPath())) {
        if (auto p = TryRead(BackupPath())) {
            LogInfo("save restored from " + BackupPath());
            return p;
        }
    }
    return std::nullopt;
}

void Saves::KeepEndings() {
    if (!game_.run) return;
    std::optional<Progress> loaded = Load();
    Progress to = loaded ? std::move(*loaded) : game_.run->p;
    Run::CarryOver(game_.run->p, to);
    to.coins = game_.run->p.coins;
    // What the player achieved is kept when it can be; a full disk must not stop the game.
    try {
        MakeDir(SaveDir());
        WriteSave(to);
    } catch (const std::exception& e) {
        LogError(std::string("save failed: ") + e.what());
    }
}

std::string Saves::Snapshot() const {
    return ToJson(game_.run->p);
}

bool Saves::RestoreSnapshot(uint64_t seed) {
    const std::string& text = retryBattle_ ? battleSave_ : searchSave_;
    std::optional<Progress> record;
    if (text.empty()) {
        record = Load();
    } else {
        try {
            record = ParseProgress(text, retryBattle_ ? "battle snapshot" : "search snapshot");
        } catch (const std::exception& e) {
            LogWarning(std::string("save unreadable, starting fresh: ") + e.what());
        }
    }
    if (!record) return false;
    Run::CarryOver(game_.run->p, *record);
    game_.run = std::make_unique<Run>(*game_.data, std::move(*record), seed);
    return true;
}

void Saves::DeleteSave() {
    try {
        DeleteFile(SavePath());
        DeleteFile(BackupPath());
    } catch (const std::exception& e) {
        LogError(std::string("save failed: ") + e.what());
    }
}

}  // namespace zolva
