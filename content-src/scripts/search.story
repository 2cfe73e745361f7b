# Searching the bar between battles.

# A night spent in her room ends with her back behind the bar for the next search. Her search pose
# runs this too (the anims' script), so a search reopened from the save brings her back as well.
script CS_Search_FamBackInBar {
    case FamInRoom {
        SetFamInRoom b=false
        ShowSearchFam
    }
}

script CS_Search_StartFromWin {
    run CS_Search_FamBackInBar
    switch {
        case ChallengeMode {
            Dialogue "SYS_DIALOGUE_SEARCHWIN_100" b=true
        }
        case GameLevel == 1 and not TipAcquired "Memo000" {
            Dialogue "SYS_DIALOGUE_SEARCHWIN_000"
            Dialogue "SYS_DIALOGUE_SEARCHWIN_001"
        }
        case GameLevel >= 4 and HasKey "KEY_SILVER" and not FamInRoom {
            Dialogue "SYS_DIALOGUE_SEARCHWIN_040" b=true
        }
        case {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_SEARCHWIN_010" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_SEARCHWIN_020" b=true }
                option 1 { Dialogue "SYS_DIALOGUE_SEARCHWIN_030" b=true }
            }
        }
    }
}

script CS_Search_StartFromLose {
    run CS_Search_FamBackInBar
    SetVignette 1 1
    switch {
        case RemainLife <= 1 {
            DialogueNoVoice "SYS_DIALOGUE_SEARCHLOSE_000"
            DialogueNoVoice "SYS_DIALOGUE_SEARCHLOSE_001"
        }
        case {
            random {
                option 1 { DialogueNoVoice "SYS_DIALOGUE_SEARCHLOSE_010" b=true }
                option 1 { DialogueNoVoice "SYS_DIALOGUE_SEARCHLOSE_020" b=true }
                option 1 { DialogueNoVoice "SYS_DIALOGUE_SEARCHLOSE_030" b=true }
            }
        }
    }
    ResetVignette m=1
}

# Talking to the Fam: the next battle, a word about the night, her notes, a free drink.
script CS_Search_FamTalk_Normal {
    PlaySearchFamAnim "Suggest"
    if FamRoomMorningTalk {
        ClearFamRoomMorningTalk
        Dialogue "SYS_DIALOGUE_FAMTALK_MORNING_000"
        Dialogue "SYS_DIALOGUE_FAMTALK_MORNING_010"
    }
    label Menu
    random {
        option 1 { Dialogue "SYS_DIALOGUE_FAMTALK_000" }
        option 1 { Dialogue "SYS_DIALOGUE_FAMTALK_001" }
        option 1 { Dialogue "SYS_DIALOGUE_FAMTALK_002" }
    }
    WaitChoice ["SYS_CHOICE_FAMTALK_PLAY", "SYS_CHOICE_FAMTALK_TALK", "SYS_CHOICE_FAMTALK_NOTES", "SYS_CHOICE_FAMTALK_DRINK", "SYS_CHOICE_FAMTALK_LEAVE"]
    switch {
        case ResultIndex == 1 {
            if ChallengeMode {
                run CS_Search_FamTalk_Skip
            }
            Dialogue "SYS_DIALOGUE_FAMTALK_PLAY_000"
            StartMainGame
        }
        case ResultIndex == 2 {
            run CS_Search_FamTalk_Story
            jump Menu
        }
        case ResultIndex == 3 {
            ShowTipsList
            jump Menu
        }
        case ResultIndex == 4 {
            if BarDrinkUsed {
                Dialogue "SYS_DIALOGUE_FAMTALK_DRINK_010"
            } else {
                UseBarDrink
                PlaySE "putglass"
                Dialogue "SYS_DIALOGUE_FAMTALK_DRINK_000"
            }
            jump Menu
        }
        case {
            Dialogue "SYS_DIALOGUE_FAMTALK_LEAVE_000" b=true
        }
    }
}

# In the showdown the Fam sells rounds for coins.
script CS_Search_FamTalk_Skip {
    if ChallengeCanAdvance10 {
        Dialogue "SYS_DIALOGUE_SKIP_010"
        WaitChoice ["SYS_CHOICE_SKIP_10", "SYS_CHOICE_SKIP_5", "SYS_CHOICE_SKIP_NONE"]
        if ResultIndex == 1 { AdvanceChallengeRounds 10 }
        if ResultIndex == 2 { AdvanceChallengeRounds 5 }
        jump Done
    }
    if ChallengeCanAdvance5 {
        Dialogue "SYS_DIALOGUE_SKIP_000"
        WaitChoice ["SYS_CHOICE_SKIP_5", "SYS_CHOICE_SKIP_NONE"]
        if ResultIndex == 1 { AdvanceChallengeRounds 5 }
    }
    label Done
}

# What she tells about herself grows with the levels.
script CS_Search_FamTalk_Story {
    PlaySearchFamAnim "Talk"
    switch {
        case ChallengeMode {
            Dialogue "SYS_DIALOGUE_STORY_600"
            Dialogue "SYS_DIALOGUE_STORY_610"
        }
        case GameLevel == 1 {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_STORY_100"; Dialogue "SYS_DIALOGUE_STORY_101" }
                option 1 { Dialogue "SYS_DIALOGUE_STORY_110"; Dialogue "SYS_DIALOGUE_STORY_111" }
            }
        }
        case GameLevel == 2 {
            random {
                option 1 { Dialogue "SYS_DIALOGUE_STORY_200"; Dialogue "SYS_DIALOGUE_STORY_201" }
                option 1 { Dialogue "SYS_DIALOGUE_STORY_210"; Dialogue "SYS_DIALOGUE_STORY_211" }
            }
        }
        case GameLevel == 3 {
            if HasKey "KEY_VAZOVAV_FRAGMENT" {
                Dialogue "SYS_DIALOGUE_STORY_310"
                Dialogue "SYS_DIALOGUE_STORY_311"
            } else {
                Dialogue "SYS_DIALOGUE_STORY_300"
                Dialogue "SYS_DIALOGUE_STORY_301"
            }
        }
        case GameLevel == 4 {
            if TipAcquired "PaintingMemo01" {
                Dialogue "SYS_DIALOGUE_STORY_410"
                Dialogue "SYS_DIALOGUE_STORY_411"
            } else {
                Dialogue "SYS_DIALOGUE_STORY_400"
                Dialogue "SYS_DIALOGUE_STORY_401"
            }
        }
        case {
            switch {
                case TipAcquired "PaintingMemo03" {
                    Dialogue "SYS_DIALOGUE_STORY_520"
                    Dialogue "SYS_DIALOGUE_STORY_521"
                }
                case HasEscapeSpecialSoul {
                    Dialogue "SYS_DIALOGUE_STORY_510"
                    Dialogue "SYS_DIALOGUE_STORY_511"
                }
                case {
                    Dialogue "SYS_DIALOGUE_STORY_500"
                    Dialogue "SYS_DIALOGUE_STORY_501"
                }
            }
        }
    }
    PlaySearchFamAnim "DA_FamAnim_Idle_A_02"
}

script CS_Search_Rabbit {
    PlaySE "yourmemoopen"
    if RabbitHasMemo {
        DialogueNoVoice "SYS_DIALOGUE_RABBIT_000"
        ShowRabbitMemo
    } else {
        DialogueNoVoice "SYS_DIALOGUE_RABBIT_010"
    }
    if TipAcquired "Memo130" {
        Achievement "TROPHY_08"
    }
    WaitChoice ["SYS_CHOICE_RABBIT_READ", "SYS_CHOICE_RABBIT_LEAVE"]
    if ResultIndex == 1 {
        ShowTipsList
    }
}

script CS_Search_AcquireSoul {
    PlaySE "soul_interact"
    SetVignette 1.5 0.5
    RadialBlur
    AcceptDialogue
    ResetVignette m=1
    case not FamInRoom {
        random {
            option 2 { }
            option 1 { Dialogue "SYS_DIALOGUE_SOUL_000" b=true }
            option 1 { Dialogue "SYS_DIALOGUE_SOUL_010" b=true }
            option 1 { Dialogue "SYS_DIALOGUE_SOUL_020" b=true }
        }
    }
}

script CS_Soul_Ice03 {
    SetScreenDark 0.4 1
    DialogueNoVoice "SYS_DIALOGUE_SOUL_ICE03_000"
    if HasEscapeSpecialSoul {
        DialogueNoVoice "SYS_DIALOGUE_SOUL_ICE03_010"
    }
    ResetScreenDark
}

script CS_Soul_Painter {
    DialogueNoVoice "SYS_DIALOGUE_SOUL_PAINTER_000"
    DialogueNoVoice "SYS_DIALOGUE_SOUL_PAINTER_010"
}

script CS_Serach_ConfirmFinishSearch {
    WaitConfirm "SYS_05BTN_SRC_010"
    if ResultIndex == 1 {
        StartMainGame
    }
}

script CS_Search_FamRoomDoor {
    PlaySE "checkbutton"
    if not HasKey "KEY_SILVER" {
        random {
            option 1 { DialogueNoVoice "SYS_DIALOGUE_DOOR_000" }
            option 1 { DialogueNoVoice "SYS_DIALOGUE_DOOR_010" }
        }
        jump Done
    }
    DialogueNoVoice "SYS_DIALOGUE_DOOR_020"
    WaitChoice ["SYS_CHOICE_DOOR_ENTER", "SYS_CHOICE_DOOR_NOT"]
    if ResultIndex == 1 {
        FadeOut 0.5 b=true
        SetPlayerInFamRoom b=true
        WarpPlayer "FamRoom"
        FadeIn 0.5 b=true
        Achievement "TROPHY_32"
        if not TipAcquired "PaintingMemo01" {
            DialogueNoVoice "SYS_DIALOGUE_DOOR_030"
        } else {
            DialogueNoVoice "SYS_DIALOGUE_DOOR_040"
        }
    }
    label Done
}

script CS_Search_FamRoomDoorInside {
    FadeOut 0.5 b=true
    SetPlayerInFamRoom b=false
    WarpPlayer "AfterInteractGlass"
    run CS_Search_FamBackInBar
    FadeIn 0.5 b=true
    DialogueNoVoice "SYS_DIALOGUE_DOORIN_000" b=true
}

script CS_Search_FamRoomPainting {
    MarkPaintingSeen "FamRoomPainting"
    DialogueNoVoice "SYS_DIALOGUE_PAINTING1_000"
    if not TipAcquired "PaintingMemo01" {
        MarkTipAcquired "PaintingMemo01"
        ShowTutorial "SYS_DIALOGUE_FEMMEART_01_TITLE" "SYS_DIALOGUE_FEMMEART_01_TEXT"
    }
    DialogueNoVoice "SYS_DIALOGUE_PAINTING1_010"
}

# The dresser: her letters, and a night that might end differently.
script CS_Search_FamRoomDresser {
    DialogueNoVoice "SYS_DIALOGUE_DRESSER_000"
    if not TipAcquired "LustSoul" {
        MarkTipAcquired "LustSoul"
        ShowTutorial "SYS_MEMO_150_TITLE" "SYS_MEMO_150_TEXT"
        jump Done
    }
    DialogueNoVoice "SYS_DIALOGUE_DRESSER_010"
    WaitChoice ["SYS_CHOICE_DRESSER_STAY", "SYS_CHOICE_DRESSER_GO"]
    if ResultIndex == 1 {
        FadeOut 1 b=true
        RecordOneNight
        SetFamInRoom b=true
        HideSearchFam
        DialogueNoVoice "SYS_DIALOGUE_DRESSER_020"
        FadeIn 1 b=true
    }
    label Done
}

script CS_Search_ToiletPainting {
    MarkPaintingSeen "ToiletPainting"
    DialogueNoVoice "SYS_DIALOGUE_PAINTING2_000"
    if not TipAcquired "PaintingMemo02" {
        MarkTipAcquired "PaintingMemo02"
        ShowTutorial "SYS_DIALOGUE_FEMMEART_02_TITLE" "SYS_DIALOGUE_FEMMEART_02_TEXT"
    }
}

script CS_Search_BarPainting {
    MarkPaintingSeen "BarPainting"
    DialogueNoVoice "SYS_DIALOGUE_PAINTING3_000"
    if not TipAcquired "PaintingMemo03" {
        MarkTipAcquired "PaintingMemo03"
        ShowTutorial "SYS_DIALOGUE_FEMMEART_03_TITLE" "SYS_DIALOGUE_FEMMEART_03_TEXT"
    }
    DialogueNoVoice "SYS_DIALOGUE_PAINTING3_010"
}

script CS_Search_DoorToBar {
    FadeOut 0.4 b=true
    WarpPlayer "AfterInteractGlass"
    FadeIn 0.4 b=true
    random {
        option 1 { DialogueNoVoice "SYS_DIALOGUE_DOORTOBAR_000" b=true }
        option 1 { DialogueNoVoice "SYS_DIALOGUE_DOORTOBAR_010" b=true }
    }
}

script CS_Search_Mirror {
    switch {
        case RemainLife <= 1 {
            DialogueNoVoice "SYS_DIALOGUE_MIRROR_000"
        }
        case GameLevel >= 3 {
            DialogueNoVoice "SYS_DIALOGUE_MIRROR_010"
        }
        case {
            DialogueNoVoice "SYS_DIALOGUE_MIRROR_020"
        }
    }
}

# The sky tells how much of the night is left.
script CS_Search_Window {
    switch {
        case ChallengeMode { DialogueNoVoice "SYS_DIALOGUE_WINDOW_600" }
        case GameLevel == 1 { DialogueNoVoice "SYS_DIALOGUE_WINDOW_100" }
        case GameLevel == 2 { DialogueNoVoice "SYS_DIALOGUE_WINDOW_200" }
        case GameLevel == 3 { DialogueNoVoice "SYS_DIALOGUE_WINDOW_300" }
        case GameLevel == 4 { DialogueNoVoice "SYS_DIALOGUE_WINDOW_400" }
        case { DialogueNoVoice "SYS_DIALOGUE_WINDOW_500" }
    }
    if HasEscapeSpecialSoul {
        DialogueNoVoice "SYS_DIALOGUE_WINDOW_ICE"
    }
}
