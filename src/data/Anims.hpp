#pragma once
// The records of the "anims" resource: the Fam's animations and the rows that pick one for a tag,
// the flipbooks and staff rolls of the presentation, and the mouth overlays drawn over her clips.

#include <string>
#include <string_view>
#include <vector>

#include "base/Fields.hpp"

namespace zolva {

struct AnimDef {
    std::string name;    // the first entry with a name wins
    std::string movie;   // the clip "mov/" + movie
    std::string script;  // run when the animation starts; empty for none
    bool loop = false;
    ZOLVA_FIELDS(name, movie, script, loop)
};

// One candidate for a tag: it answers when her alcohol, the level value and the round fit.
struct AnimRow {
    std::string tag;
    std::string anim;  // an AnimDef name
    float minA = 0, maxA = 0;
    float minL = 0, maxL = 0;
    int tens = 0;   // 0: any round; 2: only every tenth round; else only the other rounds
    int phase = 0;  // her idle phase; negative counts as 0
    ZOLVA_FIELDS(tag, anim, minA, maxA, minL, maxL, tens, phase)
};

// A flipbook: frame images "fb/" + name + "_" + number.
struct BookDef {
    std::string name;
    std::string key;  // a second lookup name
    float fps = 0;    // below 1 counts as 1
    int w = 0, h = 0;
    std::vector<int> frames;  // image numbers in play order
    ZOLVA_FIELDS(name, key, fps, w, h, frames)
};

struct RollDef {
    std::string name;
    std::vector<std::string> lines;  // a kind word and a text, separated by a vertical bar
    ZOLVA_FIELDS(name, lines)
};

struct MouthShape {
    std::vector<std::string> tex;  // images "mouth/" + name
    float x = 0;
    float w = 0, h = 0;
    std::vector<float> ys;     // top edge per video frame, used cyclically
    std::vector<int> variant;  // which tex per position in ys, cyclically; empty: always the first
    ZOLVA_FIELDS(tex, x, w, h, ys, variant)
};

// The mouth drawn over one movie while a voice line plays.
struct MouthDef {
    std::string movie;
    float width = 0, height = 0;  // the overlay's coordinate space, origin top left
    MouthShape small;             // a soft voice
    MouthShape large;             // a loud one
    ZOLVA_FIELDS(movie, width, height, small, large)
};

struct AnimSet {
    std::vector<AnimDef> anims;
    std::vector<AnimRow> rows;
    std::vector<BookDef> books;
    std::vector<RollDef> rolls;
    std::vector<MouthDef> mouths;
    ZOLVA_FIELDS(anims, rows, books, rolls, mouths)
};

// What a row is matched against: her alcohol, the level value (1 to 5) and whether this is a tenth
// round.
struct RowContext {
    float alcohol = 0;
    float level = 1;
    bool tenth = false;
};

// Lookups shared by the game and the content checker; each returns null when nothing answers.
const AnimDef* FindAnim(const AnimSet& set, std::string_view name);
// The first row of `tag` that fits `at`, else the first row of `tag` at all.
const AnimRow* FindRow(const AnimSet& set, std::string_view tag, const RowContext& at);
bool HasTag(const AnimSet& set, std::string_view tag);
const BookDef* FindBook(const AnimSet& set, std::string_view nameOrKey);
const RollDef* FindRoll(const AnimSet& set, std::string_view name);
const MouthDef* FindMouth(const AnimSet& set, std::string_view movie);

}  // namespace zolva
