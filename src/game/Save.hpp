#pragma once
// Save and retry: the save file, its backup, the settings file and the snapshots a retry restores.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/backend/Transfer.hpp"

#include "data/Progress.hpp"
#include "data/Settings.hpp"

namespace zolva {

class Game;

class Saves {
public:
    explicit Saves(Game& game) : game_(game) {}

    static std::string SaveDir();
    static std::string SavePath();
    static std::string BackupPath();
    static std::string SettingsPath();
    // "settings.json", or the defaults (quality 1 when `phone`: a phone, or a renderer on the CPU)
    // when there is none or it is unreadable.
    static Settings ReadSettings(bool phone);

    // The run's progress while at the table or searching, and the settings.
    void Save();
    std::optional<Progress> Load();
    void KeepEndings();
    // Removes the save and its backup (the title screen's delete action).
    void DeleteSave();

    // The title's export and import. ExportText is the save a Continue would load, as its file
    // holds it (empty without one). Import takes the file at `path` (`shown` names it to the
    // player) through the checks a load makes: a refused file changes nothing; an accepted one
    // becomes the save, the one it replaces its backup, and the run. Returns what to tell the player
    // (the message, and as `detail` the file imported or why it was refused).
    std::string ExportText();
    transfer::Outcome Import(const std::string& path, const std::string& shown);
    static constexpr std::uint64_t kMaxSaveBytes = std::uint64_t{4} << 20;

    // The JSON text of the run's progress, as the battle and search snapshots keep it.
    std::string Snapshot() const;
    // The record a retry restores: the battle snapshot when RetryBattle, else the search one; an
    // empty snapshot reads the save file. With a record, the current lifetime records are carried
    // over into it and a new run is built over it; returns whether that happened.
    bool RestoreSnapshot(uint64_t seed);

    // Parses a progress text; fails with JsonError when it is not JSON, does not fit the record
    // or holds values these rules cannot play.
    Progress ParseProgress(const std::string& text, const std::string& source) const;

    // The snapshots taken when a battle and a search start.
    const std::string& BattleSnapshot() const { return battleSave_; }
    const std::string& SearchSnapshot() const { return searchSave_; }
    void SetBattleSnapshot(std::string text) { battleSave_ = std::move(text); }
    void SetSearchSnapshot(std::string text) { searchSave_ = std::move(text); }
    // A retry restores the battle snapshot, not the search one.
    bool RetryBattle() const { return retryBattle_; }
    void SetRetryBattle(bool battle) { retryBattle_ = battle; }

private:
    std::optional<Progress> TryRead(const std::string& path);
    void WriteSave(const Progress& p);

    Game& game_;
    std::string battleSave_;
    std::string searchSave_;
    bool retryBattle_ = false;
};

}  // namespace zolva
