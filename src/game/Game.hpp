#pragma once
// The controller: one object for the life of the program. Each concern keeps its fields in a
// state struct of its own unit, and Game inherits them all so every field keeps its plain name.

#include <memory>
#include <optional>
#include <string>

#include "data/Json.hpp"
#include "data/Progress.hpp"
#include "data/Rules.hpp"
#include "data/Settings.hpp"
#include "game/Language.hpp"
#include "rules/Match.hpp"
#include "rules/Run.hpp"
#include "stage/Conditions.hpp"
#include "story/IStage.hpp"
#include "story/Story.hpp"

namespace zolva {

// Save and retry: the in-memory snapshots a retry restores.
struct SaveState {
    std::string battleSave;
    std::string searchSave;
    bool retryBattle = false;
};

class Game : public IStage, public SaveState, public LanguageState, public ConditionState {
public:
    enum class View { Boot, Intro, Title, Settings, Difficulty, Table, Search };
    using Settings = zolva::Settings;
    using TextSet = zolva::TextSet;

    std::shared_ptr<const RulesData> data;
    Settings settings;
    std::unique_ptr<Run> run;
    std::unique_ptr<Match> match;  // the battle; none outside one
    View view = View::Boot;
    std::unique_ptr<Story> story;  // flows and chatter
    std::unique_ptr<Story> fx;     // the Fam's animation scripts

    // Stage of the script interpreters.
    bool Condition(const Node& n) override;
    Seq Do(const Node& n) override;
    int Roll(int max) override;

    // A sequence that runs `root` and, depth first, every sequence nested in it.
    static Seq Flatten(Seq root) { return zolva::Flatten(std::move(root)); }

    static int RoundSkipCost(int rounds);
    std::optional<std::string> NextNote() const;
    static std::string NoteKey(const std::string& id);
    std::string CutInKey() const;
    int HerPhase() const;

    // Reads the content resource `resource` (+ ".json") into a new T. Throws JsonError naming the
    // resource, the JSON path and what was expected when it is missing or does not fit.
    template <class T>
    static T ReadJson(const std::string& resource) {
        return FromJson<T>(ReadResourceText(resource), resource);
    }
    static std::string ReadResourceText(const std::string& resource);

    static std::string SaveDir();
    static std::string SavePath();
    static std::string BackupPath();
    static std::string SettingsPath();

    // The translation of a text key: empty for an empty key, the key itself when the table lacks it.
    std::string T(const std::string& key) const;
    // Switches tables, fonts and settings.lang; a code the rules do not list becomes "en".
    void Language(const std::string& lang);
    // "settings.json", or the defaults (quality 1 on a phone) when there is none or it is unreadable.
    static Settings ReadSettings(bool phone);

    void Save();
    std::optional<Progress> Load();
    void KeepEndings();
    // Removes the save and its backup (the title screen's delete action).
    void DeleteSave();

    // The JSON text of the run's progress, as the battle and search snapshots keep it.
    std::string Snapshot() const { return ToJson(run->p); }
    // The record a retry restores: the battle snapshot when retryBattle, else the search one; an
    // empty snapshot reads the save file. With a record, the current lifetime records are carried
    // over into it and a new run is built over it; returns whether that happened.
    bool RestoreSnapshot(uint64_t seed);

    // Parses a progress text; fails with JsonError when it is not JSON, does not fit the record
    // or holds values these rules cannot play.
    Progress ParseProgress(const std::string& text, const std::string& source) const;

private:
    std::optional<Progress> TryRead(const std::string& path);
    void WriteSave(const Progress& p);
};

}  // namespace zolva
