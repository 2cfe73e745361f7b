# The endings. Each is kept in the save the moment it is reached and shown on its card.

# The last battle of the fifth level is won: how the night ends depends on what the player found.
script CS_Ending_Final {
    SetBGMVolume 0.3 2
    PlayFamAnim "Talk"
    Dialogue "SYS_DIALOGUE_FINAL_000"
    DialogueNoVoice "SYS_DIALOGUE_FINAL_010"
    switch {
        case TipAcquired "PaintingMemo03" and SoulEnduresRecall {
            run CS_Ending_Portrait
        }
        case HasEscapeSpecialSoul {
            run CS_Ending_Thaw
        }
        case {
            run CS_Ending_Dawn
        }
    }
    PlayFamAnim "Idle"
    AchieveEnding 10
    ShowBlackBelt "SYS_DIALOGUE_SHOWDOWN_OPEN"
    PlayStaffRoll "credits"
    ShowGrowthScreenLeftOnly
}

script CS_Ending_Dawn {
    Dialogue "SYS_DIALOGUE_END01_000"
    Dialogue "SYS_DIALOGUE_END01_010"
    WhiteOut 2 b=true
    AchieveEnding 1
    ShowEnding "ending_01" "SYS_ENDING_01_NAME" ["SYS_ENDING_01_HEAD", "SYS_ENDING_01_LINE", ""]
    HideWhiteOut 1 b=true
    WaitNext
    HideEnding
}

script CS_Ending_Thaw {
    Dialogue "SYS_DIALOGUE_END02_000"
    Dialogue "SYS_DIALOGUE_END02_010"
    Dialogue "SYS_DIALOGUE_END02_020"
    WhiteOut 2 b=true
    AchieveEnding 2
    ShowEnding "ending_02" "SYS_ENDING_02_NAME" ["SYS_ENDING_02_HEAD", "SYS_ENDING_02_LINE", ""]
    HideWhiteOut 1 b=true
    WaitNext
    HideEnding
}

script CS_Ending_Portrait {
    Dialogue "SYS_DIALOGUE_END03_000"
    Dialogue "SYS_DIALOGUE_END03_010"
    Dialogue "SYS_DIALOGUE_END03_020"
    Dialogue "SYS_DIALOGUE_END03_030"
    SpawnEffect
    WhiteOut 3 b=true
    StopEffect
    AchieveEnding 3
    ShowEnding "ending_03" "SYS_ENDING_03_NAME" ["SYS_ENDING_03_HEAD", "SYS_ENDING_03_LINE", ""]
    HideWhiteOut 1 b=true
    WaitNext
    HideEnding
}

# Game over from the third level on: the player's soul joins the others in the bar.
script CS_Ending_Regular {
    Dialogue "SYS_DIALOGUE_END04_000"
    Dialogue "SYS_DIALOGUE_END04_010"
    FadeOut 2 b=true
    AchieveEnding 4
    ShowEnding "ending_04" "SYS_ENDING_04_NAME" ["SYS_ENDING_04_HEAD", "SYS_ENDING_04_LINE", ""]
    FadeIn 1 b=true
    WaitNext
    HideEnding
}

# Lost by drinking far past the limit.
script CS_Ending_UnderTable {
    EnableDrunkEffect b=true
    SetDrunkEffectLevel 6
    CameraShake 1
    Dialogue "SYS_DIALOGUE_END05_000"
    Dialogue "SYS_DIALOGUE_END05_010"
    FadeOut 2 b=true
    EnableDrunkEffect b=false
    AchieveEnding 5
    ShowEnding "ending_05" "SYS_ENDING_05_NAME" ["SYS_ENDING_05_HEAD", "SYS_ENDING_05_LINE", ""]
    FadeIn 1 b=true
    WaitNext
    HideEnding
}

script CS_Ending_Caught {
    FadeOut 1.5 b=true
    AchieveEnding 6
    ShowEnding "ending_06" "SYS_ENDING_06_NAME" ["SYS_ENDING_06_HEAD", "SYS_ENDING_06_LINE", ""]
    FadeIn 1 b=true
    WaitNext
    HideEnding
    ShowGrowthScreen "SYS_DIALOGUE_RETRY_BATTLE"
}

# Game over on the first two levels: she sends the player home, and the night forgets the player.
script CS_Ending_SentHome {
    Dialogue "SYS_DIALOGUE_END07_000"
    Dialogue "SYS_DIALOGUE_END07_010"
    FadeOut 2 b=true
    AchieveEnding 7
    ShowEnding "ending_07" "SYS_ENDING_07_NAME" ["SYS_ENDING_07_HEAD", "SYS_ENDING_07_LINE", ""]
    FadeIn 1 b=true
    WaitNext
    HideEnding
}

# The showdown's last round is won.
script CS_Ending_Vigil {
    SetChallengeBGMLevel 5
    PlayFamAnim "Talk"
    Dialogue "SYS_DIALOGUE_END11_000"
    Dialogue "SYS_DIALOGUE_END11_010"
    Dialogue "SYS_DIALOGUE_END11_020"
    PlayFamAnim "Idle"
    WhiteOut 2 s="black" b=true
    AchieveEnding 11
    ShowEnding "ending_11" "SYS_ENDING_11_NAME" ["SYS_ENDING_11_HEAD", "SYS_ENDING_11_LINE", ""]
    HideWhiteOut 1 b=true
    WaitNext
    HideEnding
    ShowGrowthScreenLeftOnly
}
