# The tricks: each played card gets a line as it lands and the Fam's answer after.

script CS_Trick_Check {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_01_000" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_01_010" }
        option 2 {
            if GameLevel >= 3 { Dialogue "SYS_DIALOGUE_TRICK_01_020" } else { Dialogue "SYS_DIALOGUE_TRICK_01_030" }
        }
    }
}

script CS_Trick_Check_Reaction {
    random {
        option 1 { }
        option 1 { run CS_Fam_Lucky }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_01_100" }
        option 2 {
            if RemainLife <= 1 { Dialogue "SYS_DIALOGUE_TRICK_01_110" } else { Dialogue "SYS_DIALOGUE_TRICK_01_120" }
        }
    }
}

script CS_Trick_TwoHand {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_02_000" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_02_010" }
        option 2 {
            if GameLevel >= 3 { Dialogue "SYS_DIALOGUE_TRICK_02_020" } else { Dialogue "SYS_DIALOGUE_TRICK_02_030" }
        }
    }
}

script CS_Trick_TwoHand_Reaction {
    random {
        option 1 { }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_02_100" }
        option 2 {
            if RemainLife <= 1 { Dialogue "SYS_DIALOGUE_TRICK_02_110" } else { Dialogue "SYS_DIALOGUE_TRICK_02_120" }
        }
    }
}

script CS_Trick_CoolDown {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_03_000" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_03_010" }
        option 2 {
            if GameLevel >= 3 { Dialogue "SYS_DIALOGUE_TRICK_03_020" } else { Dialogue "SYS_DIALOGUE_TRICK_03_030" }
        }
    }
}

script CS_Trick_CoolDown_Reaction {
    random {
        option 1 { }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_03_100" }
        option 2 {
            if RemainLife <= 1 { Dialogue "SYS_DIALOGUE_TRICK_03_110" } else { Dialogue "SYS_DIALOGUE_TRICK_03_120" }
        }
    }
}

script CS_Trick_DemonBlessing {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_04_000" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_04_010" }
        option 2 {
            if GameLevel >= 3 { Dialogue "SYS_DIALOGUE_TRICK_04_020" } else { Dialogue "SYS_DIALOGUE_TRICK_04_030" }
        }
    }
}

script CS_Trick_DemonBlessing_Reaction {
    random {
        option 1 { }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_04_100" }
        option 2 {
            if RemainLife <= 1 { Dialogue "SYS_DIALOGUE_TRICK_04_110" } else { Dialogue "SYS_DIALOGUE_TRICK_04_120" }
        }
    }
}

script CS_Trick_MadnessBell {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_05_000" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_05_010" }
        option 2 {
            if GameLevel >= 3 { Dialogue "SYS_DIALOGUE_TRICK_05_020" } else { Dialogue "SYS_DIALOGUE_TRICK_05_030" }
        }
    }
}

script CS_Trick_MadnessBell_Reaction {
    random {
        option 1 { }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_05_100" }
        option 2 {
            if RemainLife <= 1 { Dialogue "SYS_DIALOGUE_TRICK_05_110" } else { Dialogue "SYS_DIALOGUE_TRICK_05_120" }
        }
    }
}

script CS_Trick_Breakthrough {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_06_000" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_06_010" }
        option 2 {
            if GameLevel >= 3 { Dialogue "SYS_DIALOGUE_TRICK_06_020" } else { Dialogue "SYS_DIALOGUE_TRICK_06_030" }
        }
    }
}

script CS_Trick_Breakthrough_Reaction {
    random {
        option 1 { }
        option 1 { run CS_Fam_Lucky }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_06_100" }
        option 2 {
            if RemainLife <= 1 { Dialogue "SYS_DIALOGUE_TRICK_06_110" } else { Dialogue "SYS_DIALOGUE_TRICK_06_120" }
        }
    }
}

script CS_Trick_Doping {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_07_000" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_07_010" }
        option 2 {
            if GameLevel >= 3 { Dialogue "SYS_DIALOGUE_TRICK_07_020" } else { Dialogue "SYS_DIALOGUE_TRICK_07_030" }
        }
    }
}

script CS_Trick_Doping_Reaction {
    random {
        option 1 { }
        option 1 { run CS_Fam_Lucky }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_07_100" }
        option 2 {
            if RemainLife <= 1 { Dialogue "SYS_DIALOGUE_TRICK_07_110" } else { Dialogue "SYS_DIALOGUE_TRICK_07_120" }
        }
    }
}

script CS_Trick_HeavenHell {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_08_000" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_08_010" }
        option 2 {
            if GameLevel >= 3 { Dialogue "SYS_DIALOGUE_TRICK_08_020" } else { Dialogue "SYS_DIALOGUE_TRICK_08_030" }
        }
    }
}

script CS_Trick_HeavenHell_Reaction {
    random {
        option 1 { }
        option 1 { run CS_Fam_Lucky }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_08_100" }
        option 2 {
            if RemainLife <= 1 { Dialogue "SYS_DIALOGUE_TRICK_08_110" } else { Dialogue "SYS_DIALOGUE_TRICK_08_120" }
        }
    }
}

script CS_Trick_ZolvaKiss {
    PlaySE "kiss"
    RadialBlur
    PlayFamAnim "Surprised"
    random {
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_09_000" b=true }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_09_010" b=true }
        option 1 {
            if SoulEnduresRecall { Dialogue "SYS_DIALOGUE_TRICK_09_020" b=true } else { Dialogue "SYS_DIALOGUE_TRICK_09_030" b=true }
        }
    }
}

script CS_Trick_ZolvaKiss_Reaction {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_09_100" b=true }
        option 1 { PlayFamAnim "Tease"; Dialogue "SYS_DIALOGUE_TRICK_09_130" b=true }
        option 1 {
            if RemainLife <= 1 { Dialogue "SYS_DIALOGUE_TRICK_09_110" b=true } else { Dialogue "SYS_DIALOGUE_TRICK_09_120" b=true }
        }
    }
}

script CS_Trick_ResetShot {
    random {
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_10_000" }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_10_010" }
        option 2 {
            if GameLevel >= 3 { Dialogue "SYS_DIALOGUE_TRICK_10_020" } else { Dialogue "SYS_DIALOGUE_TRICK_10_030" }
        }
    }
}

script CS_Trick_ResetShot_Reaction {
    random {
        option 1 { }
        option 1 { run CS_Fam_Lucky }
        option 1 { Dialogue "SYS_DIALOGUE_TRICK_10_100" }
        option 2 {
            if RemainLife <= 1 { Dialogue "SYS_DIALOGUE_TRICK_10_110" } else { Dialogue "SYS_DIALOGUE_TRICK_10_120" }
        }
    }
}

# A card that turned the turn the player's way: she did not see it coming.
script CS_Fam_Lucky {
    PlayFamAnim "Surprised"
    random {
        option 1 { Dialogue "SYS_DIALOGUE_LUCKY_000" }
        option 1 { Dialogue "SYS_DIALOGUE_LUCKY_010" }
        option 1 { Dialogue "SYS_DIALOGUE_LUCKY_020" }
        option 1 { Dialogue "SYS_DIALOGUE_LUCKY_030" }
        option 1 {
            if GameLevel >= 4 {
                Dialogue "SYS_DIALOGUE_LUCKY_040"
            } else {
                Dialogue "SYS_DIALOGUE_LUCKY_050"
            }
        }
    }
}
