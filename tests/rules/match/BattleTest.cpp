// Whole battles played by a bot that makes every kind of move: the match must always reach an
// end, keep its invariants, and replay exactly from its seed.

#include <random>
#include <sstream>

#include "Fixture.hpp"

namespace zolva::test {
namespace {

// Gives every level a wide choice of Fam rules and lets a bot play whole battles over them. SetUp
// only edits the rules, so each test must create run before it calls Play, which builds the match
// over that run and feeds it moves drawn from the bot's generator. The trace that Play returns is
// what the tests compare to tell whether two battles went the same way.
struct BattleTest : MatchFixture {
    void SetUp() override {
        for (LevelDef& level : rules.levels) {
            level.fam.clear();
            for (int id : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 17, 18, 19}) {
                level.fam.push_back({id, 10 + id, 1.0f, id % 3 == 0});
            }
            level.combos = {{1, 6, 25, 1.0f, false, false}, {0, 0, 0, 1.0f, true, true}};
            level.comboChance = 0.3f;
        }
    }

    // Plays one battle over the current run; returns a trace of every state change.
    std::string Play(std::mt19937& bot, int& xpFromGains) {
        Restart();
        std::ostringstream trace;
        xpFromGains = 0;
        int turn = 0;
        for (int step = 0; step < 2000; ++step) {
            if (m->overused) break;
            if (m->phase == Phase::RoundWon || m->phase == Phase::Lost || m->phase == Phase::GameOver) break;
            // std::mt19937 yields the same numbers on every platform, and a plain modulo keeps the
            // moves equal too, which a standard distribution would not promise. n must be above
            // zero.
            const auto roll = [&](int n) { return int(bot() % unsigned(n)); };
            switch (m->phase) {
                case Phase::Shelf:
                    if (roll(4) == 0)
                        m->Reroll();
                    else
                        m->LockIn();
                    break;
                case Phase::Pick: {
                    // An empty hand takes no number here, and the && below stops at its first
                    // false, so the count of numbers used in a step depends on the match. A replay
                    // stays in step only while the match itself repeats.
                    const int card = m->hand.empty() ? -1 : roll(int(m->hand.size()));
                    if (card >= 0 && roll(2) == 0 && m->CanUse(card)) {
                        m->Use(card);
                    } else if (roll(12) == 0) {
                        m->Resolve(true);
                    } else {
                        // The max keeps the modulo off zero when there are no glasses; index 0 is
                        // then passed all the same.
                        m->Pick(roll(std::max(1, int(m->glasses.size()))));
                    }
                    break;
                }
                case Phase::Target:
                    m->Pick(roll(std::max(1, int(m->glasses.size()))));
                    break;
                case Phase::Discard:
                    // Counts on this phase coming with at least one card in hand, as roll(0) would
                    // divide by zero.
                    m->Discard(roll(int(m->hand.size())));
                    break;
                case Phase::FamRule:
                    if (roll(3) == 0)
                        m->Change();
                    else
                        m->Accept();
                    break;
                default:
                    break;
            }
            // A gain is added only on the step that moves the turn counter, so the several steps
            // of one turn do not add it again. Negative gains count as zero: 5, -3 and 4 make 9.
            if (m->turn != turn) {
                turn = m->turn;
                xpFromGains += std::max(0, m->lastGain);
            }
            EXPECT_GE(P().coins, 0);
            EXPECT_LE(P().coins, Run::MaxCoins);
            EXPECT_GE(m->player, 0);
            EXPECT_GE(m->fam, 0);
            // The entries are positions in the hand, so one that outlived its card at the end
            // would show up here.
            for (int s : m->sealedCards) EXPECT_LT(s, int(m->hand.size()));
            if (m->phase == Phase::Shelf) {
                EXPECT_LE(int(m->hand.size()), run->HandLimit());
                for (const Glass& g : m->shelf) EXPECT_LE(g.alcohol, Run::MaxGlass);
            }
            trace << PhaseName(m->phase) << ' ' << m->player << ' ' << m->fam << ' ' << m->log << ';';
        }
        return trace.str();
    }
};

TEST_F(BattleTest, BattlesEndKeepTheirInvariantsAndReplay) {
    int ended = 0, won = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        std::string traces[2];
        // Both passes get a fresh run and an equally seeded bot, so nothing earned in the first
        // can carry over into the second.
        for (std::string& trace : traces) {
            run = std::make_unique<zolva::Run>(rules, nullptr, seed);
            std::mt19937 bot{unsigned(seed)};
            int xpFromGains = 0;
            const int xp = P().xp;
            trace = Play(bot, xpFromGains);
            const bool over =
                m->phase == Phase::RoundWon || m->phase == Phase::Lost || m->phase == Phase::GameOver;
            EXPECT_TRUE(over || m->overused) << "seed " << seed;
            ended += over || m->overused ? 1 : 0;
            won += m->phase == Phase::RoundWon ? 1 : 0;
            EXPECT_EQ(P().xp, xp + xpFromGains) << "seed " << seed;
            EXPECT_EQ(m->xpGain, 0);
        }
        EXPECT_EQ(traces[0], traces[1]) << "seed " << seed;
    }
    // 60 seeds played twice make 120 battles. The bounds on won require at least one battle won
    // and at least one not.
    EXPECT_EQ(ended, 120);
    EXPECT_GT(won, 0);
    EXPECT_LT(won, 120);
}

TEST_F(BattleTest, SeedsGiveDifferentBattles) {
    std::string first;
    int different = 0;
    for (uint64_t seed = 1; seed <= 5; ++seed) {
        run = std::make_unique<zolva::Run>(rules, nullptr, seed);
        std::mt19937 bot(7);  // the same moves; only the rules' generator differs
        int xp = 0;
        const std::string trace = Play(bot, xp);
        if (seed == 1) first = trace;
        // Seed 1 is compared with itself and adds nothing, so at most 4 can differ.
        different += trace != first ? 1 : 0;
    }
    EXPECT_GE(different, 3);
}

}  // namespace
}  // namespace zolva::test
