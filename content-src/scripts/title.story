# The title, a new night, continuing, the settings and leaving.

script CS_Title_NewGame {
    FadeOut 0 b=true
    StopBGM
    PlaySE "footstep_bar_l"
    Wait 0.4
    PlaySE "footstep_bar_r"
    Wait 0.6
    FadeIn 1.5 b=true
    if EndingAchieved == 10 {
        DialogueNoVoice "SYS_DIALOGUE_NEWGAME_020"
    } else {
        DialogueNoVoice "SYS_DIALOGUE_NEWGAME_000"
        DialogueNoVoice "SYS_DIALOGUE_NEWGAME_010"
    }
}

# The walk to the table and the wager that starts the night.
script CS_EVENT_000_00 {
    WaitEvent
    PlayFamAnim "Suggest"
    switch {
        case EndingAchieved == 10 {
            Dialogue "SYS_DIALOGUE_EVENT000_100"
            Dialogue "SYS_DIALOGUE_EVENT000_110"
            jump Wager
        }
        case EndingAchieved == 4 {
            Dialogue "SYS_DIALOGUE_EVENT000_120"
            jump Wager
        }
        case EndingAchieved == 7 {
            Dialogue "SYS_DIALOGUE_EVENT000_130"
            jump Wager
        }
    }
    Dialogue "SYS_DIALOGUE_EVENT000_000"
    PlayFamAnim "Talk"
    Dialogue "SYS_DIALOGUE_EVENT000_010"
    Dialogue "SYS_DIALOGUE_EVENT000_020"
    Dialogue "SYS_DIALOGUE_EVENT000_030"
    label Wager
    Dialogue "SYS_DIALOGUE_EVENT000_040"
    WaitChoice ["SYS_CHOICE_WAGER_YES", "SYS_CHOICE_WAGER_ASK"]
    if ResultIndex == 2 {
        PlayFamAnim "Tease"
        Dialogue "SYS_DIALOGUE_EVENT000_050"
        Dialogue "SYS_DIALOGUE_EVENT000_060"
    }
    PlayFamAnim "Cheers"
    Dialogue "SYS_DIALOGUE_EVENT000_070"
    # The rules of the table, once per save: the flow marks them seen before the first battle starts.
    if not SeenFirstPlayHelp {
        Dialogue "SYS_DIALOGUE_BATTLE_000"
    }
}

script CS_Title_Continue {
    FadeOut 0 b=true
    FadeIn 1 b=true
    switch {
        case AfterRetry {
            Dialogue "SYS_DIALOGUE_CONTINUE_030" b=true
        }
        case ChallengeMode {
            Dialogue "SYS_DIALOGUE_CONTINUE_040" b=true
        }
        case GameLevel >= 4 {
            Dialogue "SYS_DIALOGUE_CONTINUE_020" b=true
        }
        case {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_CONTINUE_000" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_CONTINUE_010" b=true }
            }
        }
    }
}

script CS_Title_Exit {
    FadeOut 1
    random {
        option 1 { Dialogue "SYS_DIALOGUE_EXIT_000" b=true }
        option 1 { Dialogue "SYS_DIALOGUE_EXIT_010" b=true }
        option 1 { Dialogue "SYS_DIALOGUE_EXIT_020" b=true }
    }
}

script CS_Title_Settings {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_SETTINGS_000" }
        option 1 { Dialogue "SYS_DIALOGUE_SETTINGS_010" }
        option 1 { Dialogue "SYS_DIALOGUE_SETTINGS_020" }
        option 1 { Dialogue "SYS_DIALOGUE_SETTINGS_030" }
    }
}

script CS_Menu_Exit {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_MENUEXIT_000" }
        option 1 { Dialogue "SYS_DIALOGUE_MENUEXIT_010" }
        option 1 { Dialogue "SYS_DIALOGUE_MENUEXIT_020" }
        option 1 { Dialogue "SYS_DIALOGUE_MENUEXIT_030" }
    }
}
