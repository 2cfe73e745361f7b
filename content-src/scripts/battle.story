# The battle's moments. Each script is run by name when its moment comes.

script CS_Battle_Start {
    FadeIn 0.5 b=true
    if not SeenFirstPlayHelp {
        Dialogue "SYS_DIALOGUE_BATTLE_000" "vo_battle_000"
        ShowTutorial "HELP_000" "HELP_000_TEXT" ["help_table"]
    }
    switch {
        case GameLevel >= 3 and FamInRoom {
            Dialogue "SYS_DIALOGUE_BATTLE_010"
        }
        case ChallengeMode {
            PlayBGM "bgm150_2"
        }
        case {
            Dialogue "SYS_DIALOGUE_BATTLE_020"
        }
    }
    ApplyBattleStartBonus
}

script CS_Battle_Cheers {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_CHEERS_000" }
        option 3 { Dialogue "SYS_DIALOGUE_CHEERS_010" }
        option 0.5 {
            PlayFamAnim "Cheers" b=true
            PlaySE "clink"
        }
    }
}

script CS_Battle_Win {
    Dialogue "SYS_DIALOGUE_WIN_000"
    if AdvanceConditionMetOnWin {
        run CS_Battle_LevelUp
        jump Done
    }
    if RemainLife <= 1 and not ?HasKey "KEY_SILVER" {
        Dialogue "SYS_DIALOGUE_WIN_010"
    } else {
        Dialogue "SYS_DIALOGUE_WIN_020"
    }
    label Done
    StartSearchMode b=true
}

script CS_Battle_LevelUp {
    ShowLevelUp
    SetCameraOffset [0, 0.2, -0.5] 1.5
    if FamOverkill {
        # Jumps out of this script to the caller's label.
        jump Done
    }
    Dialogue "SYS_DIALOGUE_LEVELUP_000"
}
