// Every name the game asks for by itself (not through content): the fixed part of the checklist,
// made from the code's own constants with the folder each kind's content lives under.
#include "check/CheckNames.hpp"
#include "base/Names.hpp"

namespace zolva::contentcheck {

namespace {

// Appends one item per entry of a names table, in table order. N is deduced from the array, so a
// name added to a table reaches the checklist without a change here. The folder goes in front:
// "snd/" and a text of "x" give "snd/x".
template <class Kind, size_t N>
void Add(std::vector<FixedName>& into, const char* area, const char* kind, const char* folder,
         const names::Name<Kind> (&list)[N]) {
    for (const auto& n : list) into.push_back({area, kind, folder + std::string(n.text)});
}

}  // namespace

// The list is built on the first call and kept for the rest of the program, so callers may hold on
// to the reference. The area and kind pointers are string literals, which live as long.
const std::vector<FixedName>& FixedNames() {
    static const std::vector<FixedName> fixed = [] {
        std::vector<FixedName> list;
        Add(list, "resources", "resource", "", names::resource::kAll);
        Add(list, "scripts", "script", "", names::script::kAll);
        Add(list, "sound", "sound", "snd/", names::sound::kAll);
        Add(list, "voice", "sound", "snd/", names::voice::kAll);
        Add(list, "music", "music", "snd/", names::music::kAll);
        Add(list, "ui", "image", "ui/", names::ui::kAll);
        Add(list, "art", "image", "", names::art::kAll);
        // Movie names carry "mov/" from here on, and CheckFixed cuts those four characters off
        // again, so the two must change together.
        Add(list, "opening", "movie", "mov/", names::movie::kOpening);
        Add(list, "title", "movie", "mov/", names::movie::kTitle);
        Add(list, "fam", "anim", "", names::fam::kAll);
        Add(list, "hands", "hand", "", names::hand::kAll);
        Add(list, "scene", "effect", "", names::effect::kAll);
        Add(list, "scene", "fallback", "", names::fallback::kAll);
        Add(list, "scene", "warp", "", names::warp::kAll);
        Add(list, "scene", "mesh", "", names::mesh::kAll);
        Add(list, "text", "text", "", names::text::kAll);
        Add(list, "fonts", "font", "", names::font::kAll);
        Add(list, "text", "language", "", names::language::kAll);
        Add(list, "shaders", "shader", "", names::shader::kAll);
        return list;
    }();
    return fixed;
}

}  // namespace zolva::contentcheck
