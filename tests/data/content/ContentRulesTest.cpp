// The shipped rules and their English texts: the ids and shapes the code depends on, and the
// references between records that would otherwise fail silently in play.

#include <gtest/gtest.h>
#include "DefaultContentDir.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Json.hpp"
#include "data/Rules.hpp"
#include "data/Settings.hpp"

namespace zolva {
namespace {

// A non-empty ZOLVA_CONTENT_DIR wins over the compiled-in default, so the same test binary can
// check another content directory. A variable that is set but empty counts as unset; without the
// `*env` test the path would become "/rules.json".
std::string ContentPath(const std::string& name) {
    const char* env = std::getenv("ZOLVA_CONTENT_DIR");
    std::string dir = env && *env ? env : ZOLVA_DEFAULT_CONTENT_DIR;
    return dir + "/" + name;
}

// Uses EXPECT because the ASSERT macros need a void function. When the file can't be opened, the
// failure is recorded and an empty string goes back, so the caller's parser still runs on empty
// text. Binary mode hands the bytes over without newline translation.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Shared state for the whole suite: the rules and texts are loaded once and each test reads the
// same two objects through static pointers. Tests must leave them unchanged, or the result of one
// would depend on which ran before it.
class ShippedRules : public ::testing::Test {
protected:
    // Parses both files before the first test. The text file holds two parallel lists, where k[i]
    // is the key for v[i].
    static void SetUpTestSuite() {
        rules = new RulesData(FromJson<RulesData>(ReadText(ContentPath("rules.json")), "rules"));
        TextSet t = FromJson<TextSet>(ReadText(ContentPath("Text/text_en.json")), "Text/text_en");
        texts = new std::map<std::string, std::string>();
        // Must come before the loop, which indexes v by k's positions. Three keys with two values
        // would read past the end of v; surplus values are allowed and ignored. When a key is
        // repeated, the later text replaces the earlier one.
        ASSERT_LE(t.k.size(), t.v.size());
        for (size_t i = 0; i < t.k.size(); ++i) (*texts)[t.k[i]] = t.v[i];
    }
    static void TearDownTestSuite() {
        delete rules;
        delete texts;
    }

    // Returns a pointer into the shared rules, valid until the suite is torn down, or nullptr for
    // an unknown id. That lets tests use it both as an existence check and to read the record.
    static const DrinkDef* Drink(int id) {
        for (const auto& d : rules->drinks)
            if (d.id == id) return &d;
        return nullptr;
    }
    static bool HasKey(const std::string& id) {
        return std::any_of(rules->keys.begin(), rules->keys.end(),
                           [&](const KeyDef& k) { return k.id == id; });
    }
    static bool HasSpot(const std::string& name) {
        return std::any_of(rules->spots.begin(), rules->spots.end(),
                           [&](const SpotDef& s) { return s.spot == name; });
    }
    static bool HasSoul(const std::string& id) {
        return std::any_of(rules->souls.begin(), rules->souls.end(),
                           [&](const SoulDef& s) { return s.id == id; });
    }
    // Reports through non-fatal checks, so a loop over many records lists each bad key in one run.
    // `where` names the record that holds the key, since the key alone may not show which record
    // to mend.
    static void ExpectText(const std::string& key, const std::string& where) {
        auto it = texts->find(key);
        if (it == texts->end()) {
            ADD_FAILURE() << where << ": text key \"" << key << "\" has no English text";
            // Leaves before the lines below dereference `it`, which is end() here.
            return;
        }
        EXPECT_FALSE(it->second.empty()) << where << ": " << key;
        EXPECT_NE(it->second, key) << where << ": the text is its own key";
    }

    static RulesData* rules;
    static std::map<std::string, std::string>* texts;
};

// Static members need these definitions outside the class. They stay null until SetUpTestSuite
// fills them, so they can't be used in static initialisers.
RulesData* ShippedRules::rules = nullptr;
std::map<std::string, std::string>* ShippedRules::texts = nullptr;

TEST_F(ShippedRules, LanguagesFollowTheSettingsNameTable) {
    const std::vector<std::string> expected = {"ja", "en",    "zh-hans", "zh-hant", "ko", "fr", "de", "pl",
                                               "ru", "pt-br", "es",      "es-419",  "it", "tr", "th"};
    // Compares element by element, so the order counts as well as the set of codes: swapping "ja"
    // and "en" fails.
    EXPECT_EQ(rules->languages, expected);
}

TEST_F(ShippedRules, FixedDrinksExistWithTheRoleTheCodeGivesThem) {
    for (int id : {10, 20, 30, 40, 120}) EXPECT_NE(Drink(id), nullptr) << "drink " << id;
    // The loop above only records a missing drink and goes on. These two stop the test, because
    // the lines below dereference the pointers.
    ASSERT_NE(Drink(10), nullptr);
    ASSERT_NE(Drink(20), nullptr);
    EXPECT_LT(Drink(10)->alcohol, 5) << "drink 10 is the weak fallback";
    EXPECT_GE(Drink(20)->alcohol, 5) << "drink 20 is the strong fallback";
    EXPECT_FALSE(Drink(10)->cards.empty()) << "drinks without cards draw from drink 10's list";
    EXPECT_FALSE(Drink(10)->transformOnly);
    EXPECT_FALSE(Drink(20)->transformOnly);

    std::set<int> ids;
    int specials = 0, transformOnly = 0;
    for (const auto& d : rules->drinks) {
        // insert() reports false in `second` when the id is already in the set, which is how a
        // duplicate shows up. Drink() returns the first match, so a second record with the same id
        // could never be reached through it.
        EXPECT_TRUE(ids.insert(d.id).second) << "drink " << d.id << " twice";
        specials += d.special;
        transformOnly += d.transformOnly;
        // Zero is accepted as "no card"; otherwise the value must be one of the trick ids 1 to 10
        // that TricksOneToTenWithFourRanks requires.
        EXPECT_TRUE(d.specialCard == 0 || (d.specialCard >= 1 && d.specialCard <= 10)) << "drink " << d.id;
        for (const auto& c : d.cards) {
            EXPECT_LE(c.trick, 10) << "drink " << d.id;
            EXPECT_GT(c.weight, 0) << "drink " << d.id;
        }
    }
    EXPECT_GE(rules->drinks.size(), 12u);
    EXPECT_LE(rules->drinks.size(), 16u);
    EXPECT_GE(specials, 2);
    EXPECT_GE(transformOnly, 2);
}

TEST_F(ShippedRules, ShelfPatternsCanAlwaysBeDrawn) {
    ASSERT_FALSE(rules->patterns.empty());
    for (const auto& p : rules->patterns) {
        EXPECT_GT(p.weight, 0);
        // Only the sum has to be positive, so a pattern made of one kind passes: strong 0 with
        // weak 3 is fine, 0 with 0 is not.
        EXPECT_GT(p.strong + p.weak, 0);
    }
}

TEST_F(ShippedRules, LevelsRiseAndEndInTheChallenge) {
    ASSERT_EQ(rules->levels.size(), 6u) << "five regular levels and the challenge level";
    int lastFirstRound = 0;
    for (size_t i = 0; i < rules->levels.size(); ++i) {
        const LevelDef& lv = rules->levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // Fatal because famMax.front() is read further down, which is undefined on an empty
        // vector. It ends the whole test, not just this level's turn.
        ASSERT_FALSE(lv.famMax.empty());
        EXPECT_EQ(lv.tableLevel.size(), lv.famMax.size());
        // Equal neighbours count as sorted: 2, 2, 3 passes and 3, 2 fails.
        EXPECT_TRUE(std::is_sorted(lv.famMax.begin(), lv.famMax.end())) << "Fam limits rise per round";
        EXPECT_FALSE(lv.fam.empty()) << "a level with no rules never offers one";
        EXPECT_FALSE(lv.bgm.empty());
        EXPECT_FALSE(lv.searchBgm.empty());
        // With six levels, i + 2 < 6 holds for i = 0 to 3, so levels 1 to 4 must not need approval
        // while the fifth and the challenge may.
        EXPECT_FALSE(lv.needApproval && i + 2 < rules->levels.size())
            << "no rule grants the approval outside scripts";
        // Leaves out the last entry, so the challenge level may start lower than the level before
        // it. For the others, first-round limits of 1, 2, 2 pass and 2, 1 fails.
        if (i + 1 < rules->levels.size()) {
            EXPECT_GE(lv.famMax.front(), lastFirstRound) << "each regular level starts no easier";
            lastFirstRound = lv.famMax.front();
        }
        // Starts at the second entry because each one is compared with its predecessor; a single
        // entry passes. Equal thresholds are allowed.
        for (size_t j = 1; j < lv.bgm.size(); ++j) EXPECT_LE(lv.bgm[j - 1].minAlcohol, lv.bgm[j].minAlcohol);
        std::set<int> offered;
        for (const auto& w : lv.fam) {
            EXPECT_GT(w.weight, 0.0f) << "rule " << w.id;
            offered.insert(w.id);
        }
        // Needs `offered` complete, so it follows the loop over lv.fam. A fixed pair must name two
        // rules this level offers; for a random combo, a and b are not checked.
        for (const auto& c : lv.combos) {
            if (!c.random) {
                EXPECT_TRUE(offered.count(c.a) && offered.count(c.b)) << "combo " << c.a << "+" << c.b;
            }
        }
        EXPECT_GE(lv.comboChance, 0.0f);
        EXPECT_LE(lv.comboChance, 1.0f);
        for (const auto& k : lv.reqKeys) EXPECT_TRUE(HasKey(k)) << k;
        for (const auto& k : lv.loseKeys) EXPECT_TRUE(HasKey(k)) << k;
        for (const auto& k : lv.returnKeys) EXPECT_TRUE(HasKey(k)) << k;
    }
    // "AdvanceChallengeRounds" skips up to 10 rounds at once.
    EXPECT_GT(rules->levels.back().famMax.size(), 10u);
}

TEST_F(ShippedRules, RequiredKeysCanBeFoundInTheirLevel) {
    // A key a level requires is only found at its spot while that level lists it; without such a
    // key item (or a soul granting it) the run could never leave the level.
    for (size_t i = 0; i + 2 < rules->levels.size(); ++i) {
        // The loop bound is written i + 2 < size() because size() - 2 would wrap to a huge
        // unsigned number with fewer than two levels. With six levels it covers the first four.
        for (const auto& id : rules->levels[i].reqKeys) {
            bool found = false;
            // Accumulates over all keys, so one record with this id and an existing spot is
            // enough. `&&` binds tighter than `|=`, hence no parentheses.
            for (const auto& k : rules->keys) found |= k.id == id && HasSpot(k.spot);
            EXPECT_TRUE(found) << "level " << i + 1 << " needs " << id;
        }
    }
}

TEST_F(ShippedRules, TricksOneToTenWithFourRanks) {
    ASSERT_EQ(rules->tricks.size(), 10u);
    for (int id = 1; id <= 10; ++id) {
        auto it = std::find_if(rules->tricks.begin(), rules->tricks.end(),
                               [&](const TrickDef& t) { return t.id == id; });
        // Guards the dereferences below. Together with the size check of 10, finding each id from
        // 1 to 10 also proves that no id is repeated or out of range.
        ASSERT_NE(it, rules->tricks.end()) << "trick " << id;
        EXPECT_EQ(it->required.size(), 4u) << "trick " << id;
        EXPECT_EQ(it->param.size(), 4u) << "trick " << id;
        EXPECT_EQ(it->extra.size(), 4u) << "trick " << id;
        EXPECT_EQ(it->desc.size(), 4u) << "trick " << id;
    }
}

TEST_F(ShippedRules, TrickParametersFitTheirEffects) {
    // The explicit return type keeps this a reference into the shared rules; a deduced one would
    // copy the whole record on each call.
    auto trick = [](int id) -> const TrickDef& {
        return *std::find_if(rules->tricks.begin(), rules->tricks.end(),
                             [&](const TrickDef& t) { return t.id == id; });
    };
    // Each rank's value is checked. Tricks 6 and 10 are also in the `extra` loop below, since they
    // carry both a chance and a card count.
    for (int id : {1, 2, 5, 6, 10})  // percent chances
        for (int v : trick(id).param) {
            EXPECT_GE(v, 0) << "trick " << id;
            EXPECT_LE(v, 100) << "trick " << id;
        }
    for (int v : trick(3).param) EXPECT_LT(v, 0) << "the cool-down lowers the alcohol";
    for (int v : trick(4).param) EXPECT_GE(v, 2) << "the blessing multiplies";
    for (int id : {6, 9, 10})
        for (int v : trick(id).extra) EXPECT_GE(v, 1) << "trick " << id << " hands out cards";
    for (const auto& t : rules->tricks)
        for (int r : t.required) {
            // Records with fromMax set are exempt, so their `required` values may be negative.
            if (!t.fromMax) {
                EXPECT_GE(r, 0) << "trick " << t.id;
            }
        }
}

TEST_F(ShippedRules, FamRulesOneToNineteen) {
    ASSERT_EQ(rules->famSkills.size(), 19u);
    std::set<int> ids;
    for (const auto& f : rules->famSkills) {
        ids.insert(f.id);
        EXPECT_TRUE(f.cutIn.empty() || f.cutIn == "Bottle" || f.cutIn == "Rule" || f.cutIn == "Card");
        for (int d : f.reqDrinks) EXPECT_NE(Drink(d), nullptr) << "rule " << f.id;
    }
    // Nineteen records with nineteen distinct ids, the smallest 1 and the largest 19, leave no
    // room for a gap or a duplicate. The fatal size check above also ensures the set isn't empty
    // when begin() and rbegin() are read.
    EXPECT_EQ(ids.size(), 19u);
    EXPECT_EQ(*ids.begin(), 1);
    EXPECT_EQ(*ids.rbegin(), 19);
    // Every enabled rule appears in some level, so each can be seen in play.
    for (const auto& f : rules->famSkills) {
        // A disabled rule may be missing from every level; it is skipped, not required to be
        // absent.
        if (!f.enabled) continue;
        bool listed = false;
        for (const auto& lv : rules->levels)
            for (const auto& w : lv.fam) listed |= w.id == f.id;
        EXPECT_TRUE(listed) << "rule " << f.id;
    }
}

TEST_F(ShippedRules, PlayerTable) {
    ASSERT_GE(rules->players.size(), 18u);
    for (size_t i = 0; i < rules->players.size(); ++i) {
        const auto& p = rules->players[i];
        EXPECT_GT(p.alcoholMax, 0);
        EXPECT_GT(p.handLimit, 0);
        EXPECT_LE(p.startCards, p.handLimit);
        EXPECT_GE(p.lp, 1);
        // The first row has no predecessor, and i - 1 would wrap around at 0. Its xp and xpHard
        // are therefore free, while later rows need a positive xp and an alcoholMax no lower than
        // the row above.
        if (i > 0) {
            EXPECT_GT(p.xp, 0) << "row " << i;
            EXPECT_GE(p.xpHard, p.xp) << "row " << i;
            EXPECT_GE(p.alcoholMax, rules->players[i - 1].alcoholMax) << "row " << i;
        }
    }
}

TEST_F(ShippedRules, SoulsCoverEveryFieldAndReferToRealThings) {
    ASSERT_GE(rules->souls.size(), 30u);
    for (const char* id : {"SOULS_UNIQUE_ICE01", "SOULS_UNIQUE_ICE02", "SOULS_UNIQUE_ICE03"})
        EXPECT_TRUE(HasSoul(id)) << id;

    // Collects, over all souls, the labels of the fields that at least one soul puts to use. The
    // list after the loop is then checked against it, so a field that no shipped soul exercises is
    // noticed.
    std::set<std::string> used;
    for (const auto& s : rules->souls) {
        SCOPED_TRACE(s.id);
        // An absent coinMult reads as 0, which would wipe the next battle's coins.
        EXPECT_GT(s.coinMult, 0.0f);
        EXPECT_TRUE(s.appearOn.empty() || s.appearOn == "Both" || s.appearOn == "Win" ||
                    s.appearOn == "Lose");
        for (const auto& k : s.grantKeys) EXPECT_TRUE(HasKey(k)) << k;
        for (const auto& o : s.needSouls) EXPECT_TRUE(HasSoul(o)) << o;
        for (const auto& sp : s.spots) EXPECT_TRUE(HasSpot(sp)) << sp;
        for (int d : s.unlockDrinks) EXPECT_NE(Drink(d), nullptr) << d;
        for (const auto& b : s.boosts) EXPECT_NE(Drink(b.drink), nullptr) << b.drink;
        for (int t : s.rankUp) EXPECT_TRUE(t >= 1 && t <= 10) << t;
        // rankUp names the tricks and rankTo the target, so a list of tricks without a positive
        // rank is rejected. The drawCount check below pairs its two fields in the same way.
        if (!s.rankUp.empty()) {
            EXPECT_GT(s.rankTo, 0);
        }
        if (s.drawCount > 0) {
            EXPECT_FALSE(s.drawFrom.empty());
        }
        // The label must match the spelling in the list after the loop exactly. A new field needs
        // both a mark() call here and an entry there; with only the call, nothing is checked.
        auto mark = [&](bool on, const char* field) {
            if (on) used.insert(field);
        };
        mark(s.appearOn == "Win", "appearOn Win");
        mark(s.appearOn == "Lose", "appearOn Lose");
        mark(!s.script.empty(), "script");
        mark(!s.needTip.empty(), "needTip");
        // A minLevel of 1 does not count as use; only a higher value does.
        mark(s.minLevel > 1, "minLevel");
        mark(s.needWins > 0, "needWins");
        mark(s.needSpecial > 0, "needSpecial");
        mark(s.maxBonus > 0, "maxBonus");
        mark(s.handBonus > 0, "handBonus");
        mark(s.freeBonus > 0, "freeBonus");
        mark(s.rankTo > 0 && !s.rankUp.empty(), "rankUp");
        // These three compare with != 0 rather than > 0, so a negative change counts as use too.
        mark(s.nextFree != 0, "nextFree");
        mark(s.nextMax != 0, "nextMax");
        mark(s.nextReq != 0, "nextReq");
        mark(s.drawCount > 0, "drawCount");
        mark(s.unique, "unique");
        mark(s.guaranteed, "guaranteed");
        mark(!s.spots.empty(), "spots");
        mark(!s.needSouls.empty(), "needSouls");
        mark(!s.grantKeys.empty(), "grantKeys");
        mark(!s.levels.empty(), "levels");
        mark(!s.unlockDrinks.empty(), "unlockDrinks");
        // A multiplier of exactly 1 leaves a product unchanged, so it doesn't count as use.
        mark(s.coinMult != 1.0f, "coinMult");
        mark(!s.boosts.empty(), "boosts");
        mark(!s.series.empty(), "series");
    }
    for (const char* field :
         {"appearOn Win", "appearOn Lose", "script",     "needTip", "minLevel",  "needWins",  "needSpecial",
          "maxBonus",     "handBonus",     "freeBonus",  "rankUp",  "nextFree",  "nextMax",   "nextReq",
          "drawCount",    "unique",        "guaranteed", "spots",   "needSouls", "grantKeys", "levels",
          "unlockDrinks", "coinMult",      "boosts",     "series"})
        EXPECT_TRUE(used.count(field)) << "no soul uses " << field;
}

TEST_F(ShippedRules, KeysAndSpots) {
    for (const char* id : {"KEY_VAZOVAV_FRAGMENT", "KEY_SILVER", "KEY_GOLD"}) EXPECT_TRUE(HasKey(id)) << id;
    for (const auto& k : rules->keys) {
        EXPECT_TRUE(HasSpot(k.spot)) << k.id << " at " << k.spot;
        for (int d : k.unlocks) EXPECT_NE(Drink(d), nullptr) << k.id;
    }
    for (const char* name : {"FamRoomDoorInside", "ToiletPainting", "BarPainting", "DoorToBar", "Stool"})
        EXPECT_TRUE(HasSpot(name)) << name;
    bool keySpot = false, specialPoint = false;
    int soulSpots = 0, loseSpots = 0;
    for (const auto& s : rules->spots) {
        // rfind with start position 0 can only match at the beginning, so this is a prefix test:
        // "KeyItemSpot2" matches, "MyKeyItemSpot" does not.
        keySpot |= s.spot.rfind("KeyItemSpot", 0) == 0;
        specialPoint |= s.spot.rfind("SpecialPoint", 0) == 0;
        // Counts only soul spots that have no script and are not in the Fam room. loseSpots is
        // added up inside, so a spot for lost battles must meet the same conditions to count.
        if (s.soul && s.script.empty() && !s.famRoom) {
            ++soulSpots;
            loseSpots += s.whenLose;
        }
    }
    EXPECT_TRUE(keySpot);
    EXPECT_TRUE(specialPoint);
    EXPECT_GE(soulSpots, 4) << "room for a search's souls";
    EXPECT_GE(loseSpots, 1) << "souls after a lost battle need a spot";
}

TEST_F(ShippedRules, EveryTextKeyHasEnglishText) {
    for (const auto& d : rules->drinks) ExpectText(d.name, "drink " + std::to_string(d.id));
    for (const auto& t : rules->tricks) {
        ExpectText(t.name, "trick " + std::to_string(t.id));
        for (const auto& k : t.desc) ExpectText(k, "trick " + std::to_string(t.id));
    }
    for (const auto& f : rules->famSkills) {
        ExpectText(f.name, "rule " + std::to_string(f.id));
        ExpectText(f.desc, "rule " + std::to_string(f.id));
    }
    // Lists pointers because a braced list of strings would copy all four for each soul. Each of
    // the four keys needs a text; none is optional here, unlike a spot's label below.
    for (const auto& s : rules->souls)
        for (const auto* k : {&s.name, &s.main, &s.sub, &s.accept}) ExpectText(*k, s.id);
    for (const auto& k : rules->keys) {
        ExpectText(k.name, k.id);
        ExpectText(k.desc, k.id);
    }
    // A label is optional, so spots without one are passed over instead of being looked up under
    // an empty key.
    for (const auto& s : rules->spots)
        if (!s.label.empty()) ExpectText(s.label, s.spot);
}

}  // namespace
}  // namespace zolva
