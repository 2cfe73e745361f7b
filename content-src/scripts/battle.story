# The battle's moments. Flows wait for a click; chatter lines pass by themselves.

script CS_Battle_Start {
    FadeIn 0.5 b=true
    if not SeenFirstPlayHelp {
        Dialogue "SYS_DIALOGUE_BATTLE_000"
    }
    switch {
        case ChallengeMode {
            run CS_Battle_Start_Challenge
        }
        case LevelAdvanced {
            run CS_Battle_Start_NewLevel
        }
        case AfterRetry {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_BATTLE_010" }
                option 1 { Dialogue "SYS_DIALOGUE_BATTLE_011" }
            }
        }
        case RemainLife <= 1 {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_BATTLE_020" }
                option 1 { Dialogue "SYS_DIALOGUE_BATTLE_021" }
            }
        }
        case GameLevel >= 4 {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_BATTLE_030" }
                option 1 { Dialogue "SYS_DIALOGUE_BATTLE_031" }
                option 1 { Dialogue "SYS_DIALOGUE_BATTLE_032" }
            }
        }
        case {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_BATTLE_040" }
                option 1 { Dialogue "SYS_DIALOGUE_BATTLE_041" }
                option 1 { Dialogue "SYS_DIALOGUE_BATTLE_042" }
                option 1 { Dialogue "SYS_DIALOGUE_BATTLE_043" }
            }
        }
    }
    if BarDrinkUsed {
        Dialogue "SYS_DIALOGUE_BATTLE_050"
    }
    ApplyBattleStartBonus
}

# What the night is about changes with each level.
script CS_Battle_Start_NewLevel {
    ShowLevelUp
    PlaySE "levelup"
    PlayFamAnim "Talk"
    switch {
        case GameLevel == 2 {
            Dialogue "SYS_DIALOGUE_LEVEL2_000"
            Dialogue "SYS_DIALOGUE_LEVEL2_010"
        }
        case GameLevel == 3 {
            SetScreenDark 0.3 1
            Dialogue "SYS_DIALOGUE_LEVEL3_000"
            Dialogue "SYS_DIALOGUE_LEVEL3_010"
            Dialogue "SYS_DIALOGUE_LEVEL3_020"
            ResetScreenDark
        }
        case GameLevel == 4 {
            Dialogue "SYS_DIALOGUE_LEVEL4_000"
            Dialogue "SYS_DIALOGUE_LEVEL4_010"
            Dialogue "SYS_DIALOGUE_LEVEL4_020"
        }
        case GameLevel == 5 {
            SetVignette 1 2
            Dialogue "SYS_DIALOGUE_LEVEL5_000"
            Dialogue "SYS_DIALOGUE_LEVEL5_010"
            Dialogue "SYS_DIALOGUE_LEVEL5_020"
            ResetVignette m=2
        }
    }
    PlayFamAnim "Idle"
}

# The endless showdown: the music climbs with the table.
script CS_Battle_Start_Challenge {
    switch {
        case FamTableLevel >= 9 {
            SetChallengeBGMLevel 5
            Dialogue "SYS_DIALOGUE_VIGIL_030"
        }
        case FamTableLevel >= 7 {
            SetChallengeBGMLevel 4
            Dialogue "SYS_DIALOGUE_VIGIL_020"
        }
        case FamTableLevel >= 4 {
            SetChallengeBGMLevel 2
            Dialogue "SYS_DIALOGUE_VIGIL_010"
        }
        case {
            SetChallengeBGMLevel 1
            Dialogue "SYS_DIALOGUE_VIGIL_000"
        }
    }
}

script CS_Battle_Bottle_Confirm {
    switch {
        case CurrentTurn == 0 and GameLevel == 1 {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_000" }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_001" }
            }
        }
        case RemainLife <= 1 {
            random {
                option 4 { }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_010" }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_011" }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_012" }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_013" }
            }
        }
        case {
            random {
                option 11 { }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_020" }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_021" }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_022" }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_023" }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_024" }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_025" }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_026" }
                option 1 { Dialogue "SYS_DIALOGUE_BOTTLE_027" }
            }
        }
    }
}

script CS_Battle_Glass_Wait_Select {
    switch {
        case CurrentTurn == 0 {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_000" }
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_001" }
            }
        }
        case CurrentPhase >= 3 {
            run CS_Battle_Glass_Wait_Limit
        }
        case CurrentPhase == 2 {
            run CS_Battle_Glass_Wait_Drunk
        }
        case FamTableLevel >= 5 {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_010" }
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_011" }
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_012" }
                option 4 { }
            }
        }
        case {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_020" }
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_021" }
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_022" }
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_023" }
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_024" }
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_025" }
                option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_026" }
                option 11 { }
            }
        }
    }
}

# Near her limit she waits for the pick with a worried look.
script CS_Battle_Glass_Wait_Limit {
    random {
        option 2 { }
        option 1 { PlayFamAnim "Worried"; Dialogue "SYS_DIALOGUE_WORRIED_000" }
        option 1 { PlayFamAnim "Worried"; Dialogue "SYS_DIALOGUE_WORRIED_010" }
        option 1 { PlayFamAnim "Worried"; Dialogue "SYS_DIALOGUE_WORRIED_020" }
        option 1 {
            PlayFamAnim "Worried"
            if RemainLife <= 1 {
                Dialogue "SYS_DIALOGUE_WORRIED_030"
            } else {
                Dialogue "SYS_DIALOGUE_WORRIED_040"
            }
        }
    }
}

# Drunk, she hiccups now and then while the player chooses.
script CS_Battle_Glass_Wait_Drunk {
    random {
        option 3 { }
        option 1 { PlayFamAnim "Hiccup"; Dialogue "SYS_DIALOGUE_HICCUP_000" }
        option 1 { PlayFamAnim "Hiccup"; Dialogue "SYS_DIALOGUE_HICCUP_010" }
        option 1 { PlayFamAnim "Hiccup"; Dialogue "SYS_DIALOGUE_HICCUP_020" }
        option 1 { PlayFamAnim "Hiccup"; Dialogue "SYS_DIALOGUE_HICCUP_030" }
        option 1 { Dialogue "SYS_DIALOGUE_GLASSWAIT_024" }
    }
}

script CS_Battle_Glass_Selected {
    random {
        option 12 { }
        option 1 { Dialogue "SYS_DIALOGUE_GLASSSEL_000" }
        option 1 { Dialogue "SYS_DIALOGUE_GLASSSEL_010" }
        option 1 { Dialogue "SYS_DIALOGUE_GLASSSEL_020" }
        option 1 { Dialogue "SYS_DIALOGUE_GLASSSEL_050" }
        option 1 { Dialogue "SYS_DIALOGUE_GLASSSEL_060" }
        option 1 {
            if RemainLife <= 1 {
                Dialogue "SYS_DIALOGUE_GLASSSEL_030"
            } else {
                Dialogue "SYS_DIALOGUE_GLASSSEL_040"
            }
        }
    }
}

script CS_Battle_Trick_Wait_Select {
    random {
        option 4 { }
        option 1 { Dialogue "SYS_DIALOGUE_TRICKWAIT_000" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICKWAIT_010" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICKWAIT_020" }
        option 1 {
            if GameLevel >= 3 {
                Dialogue "SYS_DIALOGUE_TRICKWAIT_030"
            } else {
                Dialogue "SYS_DIALOGUE_TRICKWAIT_040"
            }
        }
    }
}

script CS_Battle_Trick_Select_End {
    random {
        option 5 { }
        option 1 { Dialogue "SYS_DIALOGUE_TRICKEND_000" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICKEND_010" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICKEND_020" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICKEND_030" }
    }
}

# The offer names its rule: a few rules get their own line, the rest a line by the table.
script CS_Battle_FamRule_Suggest {
    switch {
        case ArgInt "FamSkillID" == 14 {
            Dialogue "SYS_DIALOGUE_RULE_140"
        }
        case ArgInt "FamSkillID" == 13 {
            Dialogue "SYS_DIALOGUE_RULE_130"
            PlayFamAnim "Tease"
        }
        case ArgInt "FamSkillID" == 2 {
            Dialogue "SYS_DIALOGUE_RULE_020"
            PlayFamAnim "Tease"
        }
        case ArgInt "FamSkillID" == 7 {
            Dialogue "SYS_DIALOGUE_RULE_070"
        }
        case ArgInt "FamSkillID" == 19 {
            Dialogue "SYS_DIALOGUE_RULE_190"
        }
        case {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_RULE_000" }
                option 1 { Dialogue "SYS_DIALOGUE_RULE_001"; PlayFamAnim "Tease" }
                option 1 { Dialogue "SYS_DIALOGUE_RULE_002"; PlayFamAnim "Tease" }
                option 1 {
                    if FamTableLevel >= 4 {
                        Dialogue "SYS_DIALOGUE_RULE_003"
                    } else {
                        Dialogue "SYS_DIALOGUE_RULE_004"
                    }
                }
            }
        }
    }
}

script CS_Battle_FamRule_CutIn {
    PlayFamTrickCutIn
    PlaySE "sealfemme"
    Wait 1.2
    switch {
        case FamDefeatSealedOnCheer {
            Dialogue "SYS_DIALOGUE_CUTIN_000" b=true
        }
        case {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_CUTIN_010" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_CUTIN_020" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_CUTIN_030" b=true }
            }
        }
    }
}

script CS_Battle_Pose {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_POSE_000" }
        option 1 { Dialogue "SYS_DIALOGUE_POSE_010" }
        option 1 { Dialogue "SYS_DIALOGUE_POSE_020" }
        option 1 {
            if RemainLife <= 1 {
                Dialogue "SYS_DIALOGUE_POSE_030"
            } else {
                Dialogue "SYS_DIALOGUE_POSE_040"
            }
        }
    }
}

script CS_Battle_Cheers {
    switch {
        case FamDefeatSealedOnCheer {
            random {
                option 2 { }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_100" }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_101" }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_102" }
            }
        }
        case CurrentTurn >= 8 {
            random {
                option 2 { }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_200" }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_201" }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_202" }
            }
        }
        case {
            random {
                option 11 { }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_000" }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_010" }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_020" }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_030" }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_060" }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_070" }
                option 1 { Dialogue "SYS_DIALOGUE_CHEERS_080" }
                option 1 {
                    if GameLevel >= 4 {
                        Dialogue "SYS_DIALOGUE_CHEERS_040"
                    } else {
                        Dialogue "SYS_DIALOGUE_CHEERS_050"
                    }
                }
            }
        }
    }
}

script CS_Battle_Trick_ZolvaKiss_AfterCheer {
    PlaySE "kiss"
    random {
        option 1 { Dialogue "SYS_DIALOGUE_KISSCHEER_000" }
        option 1 { Dialogue "SYS_DIALOGUE_KISSCHEER_010" }
        option 1 { Dialogue "SYS_DIALOGUE_KISSCHEER_020" }
        option 1 {
            if SoulEnduresRecall {
                Dialogue "SYS_DIALOGUE_KISSCHEER_030"
            } else {
                Dialogue "SYS_DIALOGUE_KISSCHEER_040"
            }
        }
    }
}

# The board glance only holds the chatter open: her result clip's own script says the line, so it
# can tell a strong drink from a weak one and her alcohol from her limit.
script CS_Battle_Judge_Start {
    Wait 3
}

# Run by the result clips of a strong drink (the anims' script), while the judge chatter holds.
script CS_Fam_Result_Strong {
    switch {
        case CurrentPhase >= 3 {
            run CS_Fam_NearLimit
        }
        case PlayerLimitPercent >= 80 {
            run CS_Fam_PlayerNearBust
        }
        case RemainLife <= 1 {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_STRONG_100" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_JUDGE_100" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_STRONG_000" b=true }
                option 1 { }
            }
        }
        case {
            random {
                option 1 { }
                option 1 { Dialogue "SYS_DIALOGUE_STRONG_000" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_STRONG_010" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_STRONG_020" b=true }
                option 1 {
                    if CurrentPhase >= 2 {
                        Dialogue "SYS_DIALOGUE_STRONG_030" b=true
                    } else {
                        Dialogue "SYS_DIALOGUE_STRONG_040" b=true
                    }
                }
                option 1 { Dialogue "SYS_DIALOGUE_JUDGE_030" b=true }
            }
        }
    }
}

# Run by the result clip of a weak drink.
script CS_Fam_Result_Weak {
    switch {
        case CurrentPhase >= 3 {
            run CS_Fam_NearLimit
        }
        case PlayerLimitPercent >= 80 {
            run CS_Fam_PlayerNearBust
        }
        case RemainLife <= 1 and CurrentTurn >= 3 {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_JUDGE_100" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_JUDGE_101" b=true }
                option 3 { }
            }
        }
        case {
            random {
                option 9 { }
                option 1 { Dialogue "SYS_DIALOGUE_JUDGE_000" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_JUDGE_010" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_JUDGE_020" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_JUDGE_040" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_JUDGE_050" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_JUDGE_060" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_WEAK_000" b=true }
            }
        }
    }
}

# The player's drinks have brought them close to their limit: she reads it off the board.
script CS_Fam_PlayerNearBust {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_NEARBUST_000" b=true }
        option 1 { Dialogue "SYS_DIALOGUE_NEARBUST_010" b=true }
        option 1 { Dialogue "SYS_DIALOGUE_NEARBUST_020" b=true }
        option 1 { Dialogue "SYS_DIALOGUE_NEARBUST_030" b=true }
        option 1 {
            if RemainLife <= 1 {
                Dialogue "SYS_DIALOGUE_NEARBUST_040" b=true
            } else {
                Dialogue "SYS_DIALOGUE_NEARBUST_050" b=true
            }
        }
    }
}

# Her alcohol close to her limit after a drink: her idle is already at its last stage.
script CS_Fam_NearLimit {
    random {
        option 1 { }
        option 1 { Dialogue "SYS_DIALOGUE_LIMIT_000" b=true }
        option 1 { Dialogue "SYS_DIALOGUE_LIMIT_010" b=true }
        option 1 { Dialogue "SYS_DIALOGUE_LIMIT_020" b=true }
        option 1 { Dialogue "SYS_DIALOGUE_LIMIT_030" b=true }
        option 1 {
            if FamDefeatSealedOnCheer {
                Dialogue "SYS_DIALOGUE_LIMIT_040" b=true
            } else {
                Dialogue "SYS_DIALOGUE_LIMIT_050" b=true
            }
        }
    }
}

# The first battle ever won in this save.
script CS_EVENT_010_00 {
    PlayFamAnim "Lose"
    Dialogue "SYS_DIALOGUE_EVENT010_000"
    PlayFamAnim "Talk"
    Dialogue "SYS_DIALOGUE_EVENT010_010"
    Dialogue "SYS_DIALOGUE_EVENT010_020"
    Dialogue "SYS_DIALOGUE_EVENT010_030"
    PlayFamAnim "Idle"
    Achievement "TROPHY_01"
    run CS_Battle_Win_Outcome
}

script CS_Battle_Win {
    switch {
        case FamOverkill {
            PlayFamAnim "Lose"
            ShowOverkillBonus "SYS_DIALOGUE_OVERKILL_TITLE"
            CameraShake 0.6
            Wait 1.2
            HideOverkillBonus
            if FamRetreatOnWin {
                Dialogue "SYS_DIALOGUE_WIN_100"
            } else {
                Dialogue "SYS_DIALOGUE_WIN_110"
            }
        }
        case KeyItemSpitOnWin {
            PlayFamAnim "Annoyed"
            Dialogue "SYS_DIALOGUE_WIN_120"
            Dialogue "SYS_DIALOGUE_WIN_121"
        }
        case RemainLife <= 1 {
            PlayFamAnim "Surprised"
            Dialogue "SYS_DIALOGUE_WIN_010"
        }
        case {
            random {
                option 1 { PlayFamAnim "Annoyed"; Dialogue "SYS_DIALOGUE_WIN_000" }
                option 1 { PlayFamAnim "Lose"; Dialogue "SYS_DIALOGUE_WIN_020" }
                option 1 { PlayFamAnim "Annoyed"; Dialogue "SYS_DIALOGUE_WIN_030" }
                option 1 {
                    if GameLevel >= 3 {
                        PlayFamAnim "Annoyed"
                        Dialogue "SYS_DIALOGUE_WIN_040"
                    } else {
                        PlayFamAnim "Tease"
                        Dialogue "SYS_DIALOGUE_WIN_050"
                    }
                }
            }
        }
    }
    run CS_Battle_Win_Outcome
}

# After any win: an ending, a level's goal met, a key coming home, or on to the search.
script CS_Battle_Win_Outcome {
    if ChallengeMode and AdvanceConditionMetOnWin {
        run CS_Ending_Vigil
        jump Done
    }
    if GameLevel == 5 and AdvanceConditionMetOnWin {
        run CS_Ending_Final
        jump Done
    }
    if AdvanceConditionMetOnWin {
        run CS_Battle_LevelUp
    } else {
        run CS_Battle_Goal
    }
    if KeyItemsReturnOnWin {
        Dialogue "SYS_DIALOGUE_WIN_200"
    }
    StartSearchMode b=true
    label Done
}

script CS_Battle_LevelUp {
    PlaySE "levelup"
    SetCameraOffset [0, 0.2, -0.5] 1.5
    switch {
        case GameLevel == 1 { Dialogue "SYS_DIALOGUE_LEVELUP_010" }
        case GameLevel == 2 { Dialogue "SYS_DIALOGUE_LEVELUP_020" }
        case GameLevel == 3 { Dialogue "SYS_DIALOGUE_LEVELUP_030" }
        case GameLevel == 4 { Dialogue "SYS_DIALOGUE_LEVELUP_040" }
    }
    ResetCameraOffset 1
}

# Enough wins but not the key: the Fam says what is missing, once the wins are there.
script CS_Battle_Goal {
    switch {
        case GameLevel == 3 and not HasKey "KEY_VAZOVAV_FRAGMENT" {
            Dialogue "SYS_DIALOGUE_GOAL_030"
        }
        case GameLevel == 4 and not HasKey "KEY_SILVER" {
            Dialogue "SYS_DIALOGUE_GOAL_040"
        }
        case GameLevel == 5 and not HasKey "KEY_GOLD" {
            Dialogue "SYS_DIALOGUE_GOAL_050"
        }
    }
}

script CS_Battle_Lose {
    switch {
        case TripDeath {
            PlayFamAnim "Worried"
            SetScreenDark 0.6 1
            Dialogue "SYS_DIALOGUE_LOSE_100"
            ResetScreenDark
        }
        case RemainLife <= 1 {
            random {
                option 1 {
                    PlayFamAnim "Win.A"
                    Dialogue "SYS_DIALOGUE_LOSE_010"
                    Dialogue "SYS_DIALOGUE_LOSE_011"
                }
                option 1 {
                    PlayFamAnim "Tease"
                    Dialogue "SYS_DIALOGUE_LOSE_012"
                    Dialogue "SYS_DIALOGUE_LOSE_013"
                }
            }
        }
        case {
            random {
                option 1 { PlayFamAnim "Win.A"; Dialogue "SYS_DIALOGUE_LOSE_000" }
                option 1 { PlayFamAnim "Laugh"; Dialogue "SYS_DIALOGUE_LOSE_020" }
                option 1 { PlayFamAnim "Laugh"; Dialogue "SYS_DIALOGUE_LOSE_030" }
                option 1 {
                    if GameLevel >= 3 {
                        PlayFamAnim "Win.A"
                        Dialogue "SYS_DIALOGUE_LOSE_040"
                    } else {
                        PlayFamAnim "Laugh"
                        Dialogue "SYS_DIALOGUE_LOSE_050"
                    }
                }
            }
        }
    }
    StartSearchMode b=false
}

# Game over, first: the last candle goes out.
script CS_EVENT_020_00 {
    PlaySE "extinguishlife"
    SetScreenDark 0.7 2
    Wait 1
    if TripDeath {
        run CS_Ending_UnderTable
        jump Done
    }
    Dialogue "SYS_DIALOGUE_EVENT020_000"
    Dialogue "SYS_DIALOGUE_EVENT020_010"
    label Done
}

# Game over, second: what becomes of the player, by how far the night went.
script CS_Battle_GameOver {
    switch {
        case EndingReachedThisRun == 5 {
            Dialogue "SYS_DIALOGUE_GAMEOVER_000"
        }
        case ChallengeMode {
            Dialogue "SYS_DIALOGUE_GAMEOVER_010"
        }
        case GameLevel >= 3 {
            run CS_Ending_Regular
        }
        case {
            run CS_Ending_SentHome
        }
    }
    ResetScreenDark
}

# The cool-down trick played once too often: the Fam catches the player at it.
script CS_EVENT_END06_00 {
    CameraShake 0.5
    PlaySE "trick_icepick"
    Dialogue "SYS_DIALOGUE_END06_000"
    Dialogue "SYS_DIALOGUE_END06_010"
    run CS_Ending_Caught
}
