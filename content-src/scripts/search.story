# Searching the bar.

script CS_Search_Rabbit {
    &memo if RabbitHasMemo {
        ShowRabbitMemo
    } else {
        Dialogue "SYS_DIALOGUE_RABBIT_000"
    }
    WaitChoice ["SYS_CHOICE_AGAIN", "SYS_CHOICE_LEAVE"]
    case ResultIndex == 1 {
        *memo
    }
    log
}

script CS_Serach_ConfirmFinishSearch {
    WaitConfirm "SYS_05BTN_SRC_010"
    if ResultIndex == 1 {
        StartMainGame
    }
}
