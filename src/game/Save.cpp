#include "game/Save.hpp"

#include <exception>
#include <filesystem>

#include "engine/content/Content.hpp"
#include "engine/host/Engine.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"
#include "engine/sys/System.hpp"
#include "game/Flows.hpp"
#include "game/Game.hpp"
#include "ui/Screens.hpp"

namespace zolva {

namespace {

// Whether anything at all, even a folder or a dangling link, has this name.
bool Occupied(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// A save or a settings file is a few KB: anything near these (and Saves::kMaxSaveBytes) is no file
// the game wrote.
constexpr std::uint64_t kMaxSaveBytes = Saves::kMaxSaveBytes;
constexpr std::uint64_t kMaxSettingsBytes = std::uint64_t{64} << 10;
constexpr int kKeptAside = 9;  // settings.json.bad, then .bad.2 up to this; the last is replaced after

// Moves an unusable file aside, numbered after the first so a second one does not replace the first.
void KeepAside(const std::string& path) {
    std::string aside = path + ".bad";
    for (int n = 2; Occupied(aside) && n <= kKeptAside; ++n) aside = path + ".bad." + std::to_string(n);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) LogWarning("settings: cannot keep the unusable file as " + aside + ": " + error.message());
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
        return ParseProgress(ReadFile(path, kMaxSaveBytes), path);
    } catch (const std::exception& e) {
        LogWarning(std::string("save unreadable, starting fresh: ") + e.what());
        return std::nullopt;
    }
}

Settings Saves::ReadSettings(bool phone) {
    Settings defaults;
    if (phone) defaults.quality = 1;
    if (!FileExists(Saves::SettingsPath())) return defaults;
    SettingsRead read;
    try {
        read = ReadSettingsText(ReadFile(Saves::SettingsPath(), kMaxSettingsBytes), Saves::SettingsPath(),
                                defaults);
    } catch (const std::exception& e) {
        read = {defaults, {e.what()}};
    }
    if (read.problems.empty()) return read.settings;
    // Unusable values are no reason to stop: every good one is kept, the others start from their
    // defaults, and the player's file is kept aside so the next save does not silently replace it.
    std::string names;
    for (const std::string& p : read.problems) names += (names.empty() ? "" : "; ") + p;
    LogWarning("settings: using the defaults for what cannot be used: " + names);
    KeepAside(Saves::SettingsPath());
    return read.settings;
}

void Saves::Save() {
    try {
        MakeDir(SaveDir());
    } catch (const std::exception& e) {
        LogError(std::string("save failed: ") + e.what());
        return;
    }
    // The run and the settings are written apart, so a refused one does not keep the other back.
    try {
        if (game_.run && (game_.screens->Base() == View::Table || game_.screens->Base() == View::Search))
            WriteSave(game_.run->p);
    } catch (const std::exception& e) {
        LogError(std::string("save failed: ") + e.what());
    }
    try {
        if (auto problem = CheckSettings(game_.settings); !problem.empty())
            throw JsonError(SettingsPath() + ": not written, it would not load: " + problem);
        WriteFileAtomic(SettingsPath(), ToJson(game_.settings));
    } catch (const std::exception& e) {
        LogError(std::string("save failed: ") + e.what());
    }
}

void Saves::WriteSave(const Progress& p) {
    // A save that loading would refuse is never written: it would push out the good one, and the
    // next start would fall back to the backup. The fault lies wherever the record went wrong.
    if (game_.data) {
        if (auto problem = CheckProgress(p, *game_.data); !problem.empty())
            throw JsonError(SavePath() + ": not written, it would not load: " + problem);
    }
    // The file being replaced becomes the backup only if it is itself a good save: a broken
    // save.json must not push out the last good one.
    std::string backup;
    if (FileExists(SavePath())) {
        try {
            ParseProgress(ReadFile(SavePath(), kMaxSaveBytes), SavePath());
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

std::string Saves::ExportText() {
    const std::optional<Progress> p = Load();
    return p ? ToJson(*p) : std::string();
}

transfer::Outcome Saves::Import(const std::string& path, const std::string& shown) {
    // Without the rules nothing can tell a playable save from a broken one.
    if (!game_.data)
        return {false, "not imported: the game's rules are not loaded", "the game's rules are not loaded"};
    Progress p;
    try {
        p = ParseProgress(ReadFile(path, kMaxSaveBytes), shown);
    } catch (const std::exception& e) {
        // The player knows the file by its own name, not by the copy's path (the browser's).
        std::string why = e.what();
        for (size_t at = path.empty() ? std::string::npos : why.find(path); at != std::string::npos;
             at = why.find(path, at + shown.size()))
            why.replace(at, path.size(), shown);
        LogWarning("import refused: " + why);
        return {false, "not imported: " + why, why};
    }
    try {
        MakeDir(SaveDir());
        WriteSave(p);
    } catch (const std::exception& e) {
        LogError(std::string("import failed: ") + e.what());
        return {false, std::string("not imported: ") + e.what(), e.what()};
    }
    game_.run = std::make_unique<Run>(*game_.data, std::move(p), TickCount());
    LogInfo("save imported from " + shown);
    return {true, "save imported from " + shown, shown};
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
