#include "Vocabulary.hpp"

#include <map>

namespace zolva::script {

const std::set<std::string, std::less<>>& InterpreterTypes() {
    static const std::set<std::string, std::less<>> names = {
        "Jump", "Label", "Case", "If", "Switch", "Random", "RunScript", "Log", "CallFunction"};
    return names;
}

const std::set<std::string, std::less<>>& ConditionNames() {
    static const std::set<std::string, std::less<>> names = {"FamRoomMorningTalk",
                                                             "BarDrinkUsed",
                                                             "FamInRoom",
                                                             "SeenFirstPlayHelp",
                                                             "OneNightEnding",
                                                             "LevelAdvanced",
                                                             "AfterRetry",
                                                             "LoseSearch",
                                                             "TrickOveruse",
                                                             "KeyItemSpitOnWin",
                                                             "FamDefeatSealedOnCheer",
                                                             "FamOverkill",
                                                             "FamRetreatOnWin",
                                                             "TripDeath",
                                                             "ChallengeMode",
                                                             "ChallengeCanAdvance5",
                                                             "ChallengeCanAdvance10",
                                                             "AdvanceConditionMetOnWin",
                                                             "KeyItemsReturnOnWin",
                                                             "HasKey",
                                                             "EverAcquiredKey",
                                                             "TipAcquired",
                                                             "SoulEnduresRecall",
                                                             "HasEscapeSpecialSoul",
                                                             "EndingAchieved",
                                                             "EndingReachedThisRun",
                                                             "ResultIndex",
                                                             "RabbitHasMemo",
                                                             "FamTrickCutIn",
                                                             "ArgBool",
                                                             "ArgInt",
                                                             "CurrentPhase",
                                                             "CurrentTurn",
                                                             "FamTableLevel",
                                                             "GameLevel",
                                                             "ChallengeBGMLevel",
                                                             "RemainLife"};
    return names;
}

const std::set<std::string, std::less<>>& CommandNames() {
    static const std::set<std::string, std::less<>> names = {
        // dialogue, waits, choices, comics, movies, progress and game control
        "Dialogue", "DialogueNoVoice", "VoiceSyncDialogue", "AcceptDialogue", "ShowDeathCall",
        "HideDeathCall", "ShowBlackBelt", "ShowTutorial", "ShowItemGet", "ShowRabbitMemo", "ShowTipsList",
        "Wait", "WaitScriptTime", "WaitMovieTime", "LockInput", "WaitNext", "FadeOut", "WhiteOut", "FadeIn",
        "HideWhiteOut", "WaitFullscreenMovie", "WaitEvent", "WaitChoice", "WaitChoiceWithHelp", "WaitConfirm",
        "WaitPickKeyItems", "SetGlassLabel", "AddGlass", "RemoveAllGlasses", "BreakAllGlasses",
        "WaitSelectGlass", "StartComic", "StartComicNoSkip", "ChangeComicImage", "ShowComicChromaKey",
        "ShowComicImageOverlay", "ComicBlackOut", "HideComicBlackOut", "EndComic", "ShowEnding", "HideEnding",
        "PlayStaffRoll", "PlayFullscreenMovie", "PlaySkillMovie", "PlayMovie", "HideFullscreenMovie",
        "StopMovie", "PlayBGM", "StopBGM", "StopSE", "PlayFamAnim", "PlayFamAnimNoVoice",
        "PlayFamAnimKeepCamera", "PlaySearchFamAnim", "Achievement", "AchieveEnding", "MarkTipAcquired",
        "MarkPaintingSeen", "AddCoin", "SetFamInRoom", "ClearFamRoomMorningTalk", "RecordOneNight",
        "UseBarDrink", "ApproveLevelAdvance", "SetChallengeBGMLevel", "AdvanceChallengeRounds",
        "ApplyBattleStartBonus", "ShowGrowthScreen", "ShowGrowthScreenLeftOnly", "ShowSoulResult",
        "StartMainGame", "RestartMainGame", "StartSearchMode", "RetryFromLastBattleOnRetry",
        "RetryFromPreviousSearchOnRetry", "RetryFromSearchOnRetry", "HideSearchFam", "ShowSearchFam",
        "SetPlayerInFamRoom", "ShowBoard", "SetPlayerLocation", "SetPlayerRotation", "WarpPlayer",
        "ShowBoardDrinkPreview", "EndBoardDrinkPreview",
        // presentation
        "RadialBlur", "ResetScreenDark", "SetScreenDark", "CameraShake", "SetCameraOffset",
        "ResetCameraOffset", "SetCameraFOV", "SpawnEffect", "StopEffect", "StopEffectImmediate", "SpawnActor",
        "SetDrunkEffectLevel", "EnableDrunkEffect", "ShowNoise", "HideNoise", "SetVignette", "ResetVignette",
        "ShowLevelUp", "ShowOverkillBonus", "HideOverkillBonus", "SetVoiceEffect", "ClearVoiceEffect",
        "SetBGMVolume", "PlaySE", "PauseMovie", "ShowScreenImage", "HideScreenImage", "ShowGlowImage",
        "HideGlowImages", "ShowComicFlipbook", "PlayFullscreenFlipbook", "StopFullscreenFlipbook",
        "MoveComicImage", "SetComicDialoguePosition", "PlayFamTrickCutIn", "PlayPlayerAnim", "HidePlayerAnim",
        "TiltBoard", "HideBoard"};
    return names;
}

std::string_view StripQuestionMarks(std::string_view t) {
    while (!t.empty() && t.front() == '?') t.remove_prefix(1);
    return t;
}

std::vector<std::string> TextKeyFields(std::string_view command) {
    static const std::map<std::string, std::vector<std::string>, std::less<>> fields = {
        {"Dialogue", {"s"}},          {"DialogueNoVoice", {"s"}},  {"VoiceSyncDialogue", {"s"}},
        {"ShowDeathCall", {"s"}},     {"ShowBlackBelt", {"s"}},    {"ShowTutorial", {"s", "s2"}},
        {"ShowItemGet", {"s", "s2"}}, {"WaitChoice", {"l"}},       {"WaitChoiceWithHelp", {"l"}},
        {"WaitConfirm", {"s"}},       {"SetGlassLabel", {"s"}},    {"ShowEnding", {"s2", "l0", "l1"}},
        {"ShowGrowthScreen", {"s"}},  {"ShowOverkillBonus", {"s"}}};
    auto it = fields.find(command);
    return it == fields.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace zolva::script
