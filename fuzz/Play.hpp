#pragma once
// A few battles and searches over rules and a progress the readers accepted, with simple fixed
// choices: what the readers let through must never reach undefined behaviour or an endless loop.

#include "rules/Match.hpp"
#include "rules/Run.hpp"

namespace zolva::fuzz {

inline void PlayAFewBattles(Run& run) {
    for (int battle = 0; battle < 3; ++battle) {
        Match m(run);
        for (int step = 0; step < 200; ++step) {
            const Phase phase = m.phase;
            if (phase == Phase::RoundWon || phase == Phase::Lost || phase == Phase::GameOver || m.overused)
                break;
            switch (phase) {
                case Phase::Shelf:
                    if (step % 3 == 0) m.Reroll();
                    m.LockIn();
                    break;
                case Phase::Pick:
                    if (m.CanUse(0)) {
                        m.Use(0);
                    } else {
                        m.Pick(step % 2);
                        m.Pick(0);
                    }
                    break;
                case Phase::Target:
                    m.Pick(0);
                    break;
                case Phase::Discard:
                    m.Discard(0);
                    break;
                case Phase::FamRule:
                    if (step % 2 == 0) m.Change();
                    m.Accept();
                    break;
                default:
                    break;
            }
            // A step that changes nothing (no glass to pick) would only repeat.
            if (m.phase == phase && phase == Phase::Pick && m.glasses.empty()) break;
        }
        const bool win = m.phase == Phase::RoundWon;
        SearchState search = run.StartSearch(win, m.player);
        for (const SpotDef* spot : run.Spots(search)) {
            if (const KeyDef* k = run.KeyAt(spot->spot, search.win)) run.GrantKey(k->id);
            run.AcceptSoul(search, spot->spot);
        }
        run.Advance(win);
    }
}

}  // namespace zolva::fuzz
