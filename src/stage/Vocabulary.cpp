/*
 * Holds the fixed table of names that script nodes may use and answers whether a name is in it and
 * of which kind. The table is written out once and kept for the life of the program, and the
 * lookup goes through a hash index whose keys and pointers lead into that same table. Both are
 * made on first use, the index asking for the table itself, so they may be used at any time
 * without a setup call or a fixed order between source files.
 */
#include "stage/Vocabulary.hpp"

#include <unordered_map>

namespace zolva {

namespace {

using enum Use;
// Short names for the kinds keep a row on one line, as `using enum Use` does for the field
// contents: {"HasKey", C, {{"s", KeyId}}} is a condition that reads a key item id from `s`.
constexpr WordKind C = WordKind::Condition, K = WordKind::Command, P = WordKind::Presentation;

// Each row gives a name, its kind and the node fields it reads; empty braces mean that it reads
// none. A name must be unique across all three kinds, because the index keeps one word per name:
// of two equal names the first row would win and the second would be seen only by code that walks
// the whole list. The order of the rows does not matter for the lookup, so they are grouped by
// subject.
std::vector<Word> Build() {
    // "l" stands for every entry of the list, "l0" to "l2" for one entry: all entries of a
    // "WaitChoice" are text keys, while "ShowEnding" has text keys in its first two entries and a
    // voice clip in the third. Nothing ties these fields to what a handler really reads, so a row
    // and its handler have to be changed together. Registration checks that a handler has a row,
    // not that a row has a handler.
    std::vector<Word> w = {
        // Conditions: those without fields test a flag; numeric ones compare by `op` against `n`.
        {"FamRoomMorningTalk", C, {}},
        {"BarDrinkUsed", C, {}},
        {"FamInRoom", C, {}},
        {"SeenFirstPlayHelp", C, {}},
        {"OneNightEnding", C, {}},
        {"LevelAdvanced", C, {}},
        {"AfterRetry", C, {}},
        {"LoseSearch", C, {}},
        {"TrickOveruse", C, {}},
        {"KeyItemSpitOnWin", C, {}},
        {"FamDefeatSealedOnCheer", C, {}},
        {"FamOverkill", C, {}},
        {"FamRetreatOnWin", C, {}},
        {"TripDeath", C, {}},
        {"ChallengeMode", C, {}},
        {"ChallengeCanAdvance5", C, {}},
        {"ChallengeCanAdvance10", C, {}},
        {"AdvanceConditionMetOnWin", C, {}},
        {"KeyItemsReturnOnWin", C, {}},
        {"HasKey", C, {{"s", KeyId}}},
        {"EverAcquiredKey", C, {{"s", KeyId}}},
        {"TipAcquired", C, {{"s", Tip}}},
        {"SoulEnduresRecall", C, {}},
        {"HasEscapeSpecialSoul", C, {}},
        {"EndingAchieved", C, {{"n", Number}}},
        {"EndingReachedThisRun", C, {{"n", Number}}},
        {"ResultIndex", C, {{"n", Number}}},
        {"RabbitHasMemo", C, {}},
        {"FamTrickCutIn", C, {{"s", Name}, {"op", Compare}}},
        {"ArgBool", C, {{"s", Name}}},
        {"ArgInt", C, {{"s", Name}, {"op", Compare}, {"n", Number}}},
        {"CurrentPhase", C, {{"op", Compare}, {"n", Number}}},
        {"CurrentTurn", C, {{"op", Compare}, {"n", Number}}},
        {"FamTableLevel", C, {{"op", Compare}, {"n", Number}}},
        {"PlayerLimitPercent", C, {{"op", Compare}, {"n", Number}}},
        {"GameLevel", C, {{"op", Compare}, {"n", Number}}},
        {"ChallengeBGMLevel", C, {{"op", Compare}, {"n", Number}}},
        {"RemainLife", C, {{"op", Compare}, {"n", Number}}},

        // Dialogue and text.
        {"Dialogue", K, {{"s", Text}, {"s2", Voice}, {"b", Flag}}},
        {"DialogueNoVoice", K, {{"s", Text}, {"s2", Voice}, {"b", Flag}}},
        {"VoiceSyncDialogue", K, {{"s", Text}, {"s2", Voice}, {"b", Flag}}},
        {"AcceptDialogue", K, {}},
        {"ShowDeathCall", K, {{"s", Text}, {"s2", Sound}}},
        {"HideDeathCall", K, {}},
        {"ShowBlackBelt", K, {{"s", Text}}},
        {"ShowTutorial", K, {{"s", Text}, {"s2", Text}, {"l0", Image}}},
        {"ShowItemGet", K, {{"s", Text}, {"s2", Text}, {"l0", Image}}},
        {"ShowRabbitMemo", K, {}},
        {"ShowTipsList", K, {}},
        // Waits and fades.
        {"Wait", K, {{"n", Number}}},
        {"WaitScriptTime", K, {{"n", Number}}},
        {"WaitMovieTime", K, {{"n", Number}}},
        {"LockInput", K, {{"n", Number}}},
        {"WaitNext", K, {}},
        {"FadeOut", K, {{"n", Number}, {"b", Flag}}},
        {"WhiteOut", K, {{"n", Number}, {"s", Name}, {"b", Flag}}},
        {"FadeIn", K, {{"n", Number}, {"b", Flag}}},
        {"HideWhiteOut", K, {{"n", Number}, {"b", Flag}}},
        {"WaitFullscreenMovie", K, {}},
        {"WaitEvent", K, {}},
        // Choices.
        {"WaitChoice", K, {{"l", Text}}},
        {"WaitChoiceWithHelp", K, {{"l", Text}}},
        {"WaitConfirm", K, {{"s", Text}}},
        {"WaitPickKeyItems", K, {{"l", KeyId}}},
        {"SetGlassLabel", K, {{"n", DrinkId}, {"s", Text}}},
        {"AddGlass", K, {{"n", DrinkId}}},
        {"RemoveAllGlasses", K, {}},
        {"BreakAllGlasses", K, {}},
        {"WaitSelectGlass", K, {}},
        // Comic pages and endings.
        {"StartComic", K, {}},
        {"StartComicNoSkip", K, {}},
        {"ChangeComicImage", K, {{"s", ComicImage}, {"s2", Image}}},
        {"ShowComicChromaKey", K, {{"s", ComicImage}, {"s2", Image}}},
        {"ShowComicImageOverlay", K, {{"s", Image}}},
        {"ComicBlackOut", K, {{"n", Number}}},
        {"HideComicBlackOut", K, {}},
        {"EndComic", K, {}},
        {"ShowEnding", K, {{"s", Image}, {"s2", Text}, {"l0", Text}, {"l1", Text}, {"l2", Voice}}},
        {"HideEnding", K, {}},
        {"PlayStaffRoll", K, {{"s", Roll}}},
        // Movies, music and sound.
        {"PlayFullscreenMovie", K, {{"s", Movie}, {"b", Flag}}},
        {"PlaySkillMovie", K, {{"s", Movie}, {"b", Flag}}},
        {"PlayMovie", K, {{"s", Movie}, {"m", Number}}},
        {"HideFullscreenMovie", K, {}},
        {"StopMovie", K, {}},
        {"PlayBGM", K, {{"s", Music}}},
        {"StopBGM", K, {}},
        {"StopSE", K, {}},
        // The Fam's animations: the game waits, the presentation plays them.
        {"PlayFamAnim",
         K,
         {{"s", Anim}, {"s2", Script}, {"l0", HandAnim}, {"m", Number}, {"v", Vector}, {"b", Flag}}},
        {"PlayFamAnimNoVoice",
         K,
         {{"s", Anim}, {"s2", Script}, {"l0", HandAnim}, {"m", Number}, {"v", Vector}, {"b", Flag}}},
        {"PlayFamAnimKeepCamera",
         K,
         {{"s", Anim}, {"s2", Script}, {"l0", HandAnim}, {"m", Number}, {"v", Vector}, {"b", Flag}}},
        {"PlaySearchFamAnim",
         K,
         {{"s", Anim}, {"s2", Script}, {"l0", HandAnim}, {"m", Number}, {"v", Vector}, {"b", Flag}}},
        // Progress and the run.
        {"Achievement", K, {{"s", Name}}},
        {"AchieveEnding", K, {{"n", Number}}},
        {"MarkTipAcquired", K, {{"s", Tip}}},
        {"MarkPaintingSeen", K, {{"s", Painting}}},
        {"AddCoin", K, {{"n", Number}}},
        {"SetFamInRoom", K, {{"b", Flag}}},
        {"ClearFamRoomMorningTalk", K, {}},
        {"RecordOneNight", K, {}},
        {"UseBarDrink", K, {}},
        {"ApproveLevelAdvance", K, {}},
        {"SetChallengeBGMLevel", K, {{"n", Number}}},
        {"AdvanceChallengeRounds", K, {{"n", Number}}},
        {"ApplyBattleStartBonus", K, {}},
        {"ShowGrowthScreen", K, {{"s", Text}}},
        {"ShowGrowthScreenLeftOnly", K, {}},
        {"ShowSoulResult", K, {}},
        // Game control.
        {"StartMainGame", K, {}},
        {"RestartMainGame", K, {}},
        {"StartSearchMode", K, {{"b", Flag}}},
        {"RetryFromLastBattleOnRetry", K, {}},
        {"RetryFromPreviousSearchOnRetry", K, {}},
        {"RetryFromSearchOnRetry", K, {}},
        {"HideSearchFam", K, {}},
        {"ShowSearchFam", K, {}},
        {"SetPlayerInFamRoom", K, {{"b", Flag}}},
        {"ShowBoard", K, {}},
        {"SetPlayerLocation", K, {{"v", Vector}}},
        {"SetPlayerRotation", K, {{"v", Vector}}},
        {"WarpPlayer", K, {{"s", Warp}}},
        {"ShowBoardDrinkPreview", K, {}},
        {"EndBoardDrinkPreview", K, {}},

        // Presentation.
        {"PlayPlayerAnim", P, {{"s", HandAnim}, {"n", Number}, {"b", Flag}}},
        {"HidePlayerAnim", P, {}},
        {"SetScreenDark", P, {{"n", Number}, {"m", Number}}},
        {"ResetScreenDark", P, {}},
        {"SetVignette", P, {{"n", Number}, {"m", Number}}},
        {"ResetVignette", P, {{"m", Number}}},
        {"RadialBlur", P, {}},
        {"ShowLevelUp", P, {}},
        {"ShowOverkillBonus", P, {{"s", Text}}},
        {"HideOverkillBonus", P, {}},
        {"SpawnEffect", P, {}},
        {"StopEffect", P, {}},
        {"StopEffectImmediate", P, {}},
        {"SpawnActor", P, {{"s", Name}}},
        {"SetDrunkEffectLevel", P, {{"n", Number}}},
        {"EnableDrunkEffect", P, {{"b", Flag}}},
        {"ShowNoise", P, {}},
        {"HideNoise", P, {}},
        {"CameraShake", P, {{"n", Number}}},
        {"SetCameraOffset", P, {{"v", Vector}, {"n", Number}}},
        {"ResetCameraOffset", P, {{"n", Number}}},
        {"SetCameraFOV", P, {{"n", Number}}},
        {"TiltBoard", P, {{"b", Flag}}},
        {"HideBoard", P, {}},
        {"SetBGMVolume", P, {{"n", Number}, {"m", Number}}},
        {"SetVoiceEffect", P, {}},
        {"ClearVoiceEffect", P, {}},
        {"PlaySE", P, {{"s", Sound}, {"s2", Name}}},
        {"PauseMovie", P, {}},
        {"ShowScreenImage", P, {{"s", Image}, {"v", Vector}, {"n", Number}}},
        {"ShowGlowImage", P, {{"s", Image}, {"v", Vector}, {"n", Number}}},
        {"HideScreenImage", P, {}},
        {"HideGlowImages", P, {}},
        {"ShowComicFlipbook", P, {{"s", Book}, {"v", Vector}}},
        {"PlayFullscreenFlipbook", P, {{"s", Book}, {"n", Number}}},
        {"StopFullscreenFlipbook", P, {}},
        {"PlayFamTrickCutIn", P, {}},
        {"MoveComicImage", P, {{"v", Vector}, {"n", Number}}},
        {"SetComicDialoguePosition", P, {{"v", Vector}, {"b", Flag}}},
    };
    // The names and field names are views of string literals, so they stay valid when the vector
    // leaves this function; a name put together at run time would dangle.
    return w;
}

}  // namespace

const std::vector<Word>& Vocabulary() {
    // Built by the first call and constant from then on. The words therefore keep their addresses,
    // which the index in FindWord and the keys of the stage's tables depend on; a list that could
    // grow would break both.
    static const std::vector<Word> words = Build();
    return words;
}

const Word* FindWord(std::string_view name) {
    // The index copies no text: its keys view the names and its values point at the words of the
    // static list. The call to Vocabulary inside makes sure that the list exists before anything
    // points into it.
    static const auto index = [] {
        std::unordered_map<std::string_view, const Word*> m;
        for (const Word& w : Vocabulary()) m.emplace(w.name, &w);
        return m;
    }();
    // Only the whole name matches, with case: "HasKey" is found, "haskey" and "?HasKey" are not.
    // The key is a view, so a lookup builds no string.
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

bool IsWord(std::string_view name, WordKind kind) {
    const Word* w = FindWord(kind == WordKind::Condition ? ConditionName(name) : name);
    // A known name of another kind is refused too: "Wait" is found, but asked for as a condition
    // it gives false.
    return w && w->kind == kind;
}

std::string_view ConditionName(std::string_view t) {
    while (!t.empty() && t.front() == '?') t.remove_prefix(1);
    return t;
}

}  // namespace zolva
