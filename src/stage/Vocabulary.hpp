#pragma once
// Every name a script node may carry for the game: the conditions, the game-side commands and the
// presentation commands, each with the node fields it reads and what each field holds. The stage
// registers handlers only for these names, and the script linter and the content checker follow
// the fields that name text keys and resources. This list is the one place they are written.

#include <string_view>
#include <vector>

namespace zolva {

enum class WordKind { Condition, Command, Presentation };

// What a field holds. The resource kinds say where the name is looked up.
enum class Use {
    Text,        // a text key of the text tables
    Voice,       // a clip under "snd/" played on the voice source
    Sound,       // a clip under "snd/"
    Music,       // a music clip under "snd/"
    Movie,       // a movie "mov/NAME.mp4"
    Image,       // a script image under "img/"
    ComicImage,  // a script image, or "*movie" for the comic movie
    Anim,        // a Fam animation of the "anims" resource
    HandAnim,    // a hand animation of the "hands" resource
    Book,        // a flipbook of the "anims" resource
    Roll,        // a staff roll of the "anims" resource
    Script,      // a script name
    KeyId,       // a key item id of the rules
    Tip,         // a memo or tip id
    Painting,    // a painting id
    Warp,        // a warp tag of the scene
    DrinkId,     // a drink id of the rules
    Number,
    Flag,
    Vector,
    Compare,  // `op` of a numeric condition
    Name,     // other text the command interprets itself
};

struct FieldUse {
    std::string_view
        field;  // "s", "s2", "l" (every entry), "l0", "l1", "l2" (one entry), "v", "n", "m", "b", "op"
    Use use;
};

struct Word {
    std::string_view name;
    WordKind kind;
    std::vector<FieldUse> fields;
};

const std::vector<Word>& Vocabulary();
// The word of that exact name (a condition's name without its leading question marks), or null.
const Word* FindWord(std::string_view name);
bool IsWord(std::string_view name, WordKind kind);

// A condition name without its leading question marks.
std::string_view ConditionName(std::string_view t);

}  // namespace zolva
