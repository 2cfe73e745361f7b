/*
 * Checks a content folder against what the code, the rules and the scripts ask of it, and returns
 * the outcome as a list of items. Check makes one Run, whose Go calls the checks in a fixed order.
 * Parsed rules, animations, scripts, hands, scene and text tables stay in members, where later
 * checks use them to resolve references. Load outcomes and lookups alike end in Add, which keeps
 * the first item for a subject and file. Report then judges the items: broken ones fail in any
 * area, missing or unmet ones only in a required area.
 */
#include "check/ContentCheck.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "base/Json.hpp"
#include "base/Names.hpp"
#include "check/CheckNames.hpp"
#include "check/TextCheck.hpp"
#include "data/Anims.hpp"
#include "data/Hands.hpp"
#include "data/Look.hpp"
#include "data/Rules.hpp"
#include "data/Scene.hpp"
#include "data/Settings.hpp"
#include "engine/content/Content.hpp"
#include "engine/video/MovieDecoder.hpp"
#include "stage/Vocabulary.hpp"
#include "story/Script.hpp"

namespace zolva::contentcheck {
namespace {

using Kind = ContentProblem::Kind;

// Glass places the bar builds on the table, whatever the scene lists.
constexpr int kTableGlasses = 3;

// What is wrong with a movie the door found, opened and decoded as a video player does, or nothing.
// `famFormat`: the Fam's clips and the title movie are 1280x720 at 30 frames a second.
std::optional<std::string> MovieProblem(const std::string& path, bool famFormat) {
    // The first failure is the one returned, so a clip with both a wrong codec and a wrong size is
    // named for its codec only. Size and frame rate are tested only with famFormat; codec, length
    // and a first picture are asked of every movie.
    MovieDecoder movie;
    std::string error;
    if (!movie.Open(path, error)) return error;
    if (movie.Codec() != "h264") return "video is not H.264 but " + movie.Codec();
    if (famFormat && (movie.Width() != 1280 || movie.Height() != 720))
        return "is " + std::to_string(movie.Width()) + "x" + std::to_string(movie.Height()) +
               ", not 1280x720";
    // The tolerance lets fractional rates through: 30000/1001 is about 29.97 and passes, while 25
    // or 60 does not.
    if (famFormat && (movie.FrameRate() < 29.9 || movie.FrameRate() > 30.1))
        return "runs at " + std::to_string(movie.FrameRate()) + " frames a second, not 30";
    if (movie.Duration() <= 0) return std::string("has no length");
    DecodedFrame first;
    // A file that opens need not hold a picture that can be decoded, so one frame is really
    // decoded. When that fails with no error text, the movie is said to have no picture.
    if (movie.Next(first, error) != MovieDecoder::Result::Frame)
        return error.empty() ? std::string("has no picture") : error;
    return std::nullopt;
}

// One pass over one content folder. A resource that is missing or broken gets its item and leaves
// its member empty, so the other checks still run and test the member before they read it. The
// options are held by reference and must outlive the Run.
class Run {
public:
    explicit Run(const Options& o) : opt(o), content(o.contentDir) {}

    Report Go() {
        // The order matters. CheckLook and CheckText read the languages of the rules, CheckScripts
        // reads rules and anims, CheckScriptNodes also needs hands and the text tables, and
        // CheckFixed and CheckStructure look into nearly all of them. It also decides which item
        // is kept when two checks report the same subject and file.
        CheckRules();
        CheckLook();
        CheckAnims();
        CheckScripts();
        CheckHands();
        CheckScene();
        CheckText();
        CheckScriptNodes();
        CheckFixed();
        CheckStructure();
        // The report is moved out while seen stays filled, so a second Go on the same object would
        // drop the items it had already listed. A Run serves one call.
        return std::move(report);
    }

private:
    const Options& opt;
    Report report;
    std::map<std::string, size_t> seen;  // what + file -> item index
    Content content;
    std::map<std::string, ContentProblem> loaded;  // each name is loaded once
    // These stay empty when the resource was missing or could not be parsed. Code that reads one
    // must test it first.
    std::optional<RulesData> rules;
    std::optional<AnimSet> anims;
    std::optional<ScriptSet> scripts;
    std::optional<HandSet> hands;
    std::optional<SceneData> scene;
    // By language code, holding only the tables that could be read. Key lookups loop over it, so
    // an unreadable table gives one item for its file and not one for each key.
    std::map<std::string, TextSet> tables;

    // Records an item unless one with the same subject and file is there already; the first one
    // stays, with its own status and place. A picture named by five script nodes thus gives one
    // item, placed at the first node. Two findings about one thing need different subjects to
    // appear both.
    void Add(Status st, const std::string& area, const std::string& what, const std::string& file,
             const std::string& where, const std::string& problem = {}) {
        std::string key = what + "\n" + file;
        if (seen.count(key)) return;
        seen[key] = report.items.size();
        report.items.push_back({st, area, what, file, where, problem});
    }

    // The item of a load through the door.
    void Add(const std::string& area, const std::string& what, const std::string& where,
             const ContentProblem& p) {
        // A missing file counts against the run only where its area is required. A refused name is
        // reported as broken, like a file that was found but failed to load, and broken items
        // count in every area.
        switch (p.kind) {
            case Kind::None:
                Add(Status::Ok, area, what, p.file, where);
                break;
            case Kind::Missing:
                Add(Status::Missing, area, what, p.file, where);
                break;
            case Kind::Refused:
                Add(Status::Broken, area, what, p.file, where, "name leaves the content folder");
                break;
            case Kind::Broken:
                Add(Status::Broken, area, what, p.file, where, p.why);
                break;
        }
    }

    // Loads `what` as the game does (`load` fills in the problem, if any) and adds its item. The door
    // forgets what it decoded at once: the checker keeps nothing but the outcome.
    template <class F>
    void Asset(const std::string& area, const std::string& what, const std::string& where, F load,
               const std::string& key = {}) {
        auto it = loaded.find(key.empty() ? what : key);
        if (it == loaded.end()) {
            ContentProblem p;
            try {
                load(p);
            } catch (const std::exception& e) {
                // The right side is built before the assignment, so a file name the loader had
                // already filled in is kept beside the exception's text. Catching here turns one
                // bad file into one broken item while the run goes on.
                p = {Kind::Broken, p.file, e.what()};
            }
            content.Clear();
            it = loaded.emplace(key.empty() ? what : key, p).first;
        }
        Add(area, what, where, it->second);
    }

    // A font resource as the text system finds it: through the alias table font/fonts.json, or its own file.
    void Font(const std::string& area, const std::string& name) {
        Asset(area, name, "code", [&](ContentProblem& p) { content.FontFilesOf(name, &p); });
    }

    void Image(const std::string& area, const std::string& name, const std::string& where) {
        Asset(area, name, where, [&](ContentProblem& p) { content.Texture(name, &p); });
    }
    void Sound(const std::string& area, const std::string& name, const std::string& where) {
        Asset(area, name, where, [&](ContentProblem& p) {
            ClipPtr clip = content.Clip(name, &p);
            if (clip && clip->SampleCount() == 0) p = {Kind::Broken, p.file, "has no samples"};
        });
    }
    void Movie(const std::string& area, const std::string& name, const std::string& where, bool fam) {
        const std::string what = "mov/" + name;
        Asset(
            area, what, where,
            [&](ContentProblem& p) {
                auto path = content.MoviePath(what, &p);
                // The decoder opens the file only when the door gave a path and no problem, so a
                // finding of the door is not overwritten.
                if (!p && path)
                    if (auto problem = MovieProblem(*path, fam)) p = {Kind::Broken, p.file, *problem};
            },
            fam ? what + " (1280x720, 30 fps)" : what);
    }

    // Reads a JSON resource into T; a missing file is one missing item, a broken one names the JSON path.
    template <class T>
    std::optional<T> Resource(const std::string& area, const std::string& name) {
        ContentProblem p;
        std::optional<T> value = content.Read<T>(name, p);
        Add(area, name, "code", p);
        return value;
    }

    // For names that live inside a parsed resource and have no file of their own. Absence is a
    // missing item against that resource's file, such as a script name against scripts.json.
    void Entry(bool found, const std::string& area, const std::string& what, const std::string& resource,
               const std::string& where) {
        Add(found ? Status::Ok : Status::Missing, area, what, resource, where);
    }

    // Reads the rules, then looks for the pictures, movies and music they name. Rules that parse
    // but fail the game's own check are still walked, so one run lists both that failure and the
    // absent files. The free function of the same name needs its namespace in front, since the
    // plain name would find this method.
    void CheckRules() {
        rules = Resource<RulesData>("rules", "rules");
        if (!rules) return;
        // The game's own check at start-up (ParseRules is the read and this); its problem begins with
        // the JSON path. The game will not start with rules that fail it, so they are broken, not unmet.
        const std::string problem = zolva::CheckRules(*rules);
        // On failure the place is the problem text up to its first colon or space: "tricks[3].id:
        // bad" gives "tricks[3].id".
        if (problem.empty())
            Add(Status::Ok, "rules", "playable rules", "rules.json", "");
        else
            Add(Status::Broken, "rules", "playable rules", "rules.json",
                problem.substr(0, problem.find_first_of(": ")), "the game will not start: " + problem);
        for (size_t i = 0; i < rules->drinks.size(); ++i) {
            const auto& d = rules->drinks[i];
            Image("art", "drink" + std::to_string(d.id), "rules.json drinks[" + std::to_string(i) + "].id");
        }
        for (size_t i = 0; i < rules->tricks.size(); ++i) {
            const auto& t = rules->tricks[i];
            if (t.id <= 0) continue;
            std::string where = "rules.json tricks[" + std::to_string(i) + "]";
            // One card picture per rank. The count is the length of required, or of desc when
            // required is empty, kept within 1 to 4. Trick 7 with three required values needs
            // card7_0 to card7_2; with both lists empty it needs card7_0, and with six entries it
            // stops at card7_3.
            size_t ranks = t.required.empty() ? t.desc.size() : t.required.size();
            ranks = std::clamp<size_t>(ranks, 1, 4);
            for (size_t r = 0; r < ranks; ++r)
                Image("art", "card" + std::to_string(t.id) + "_" + std::to_string(r), where + ".id");
            if (!t.video.empty()) Movie("movies", t.video, where + ".video", false);
        }
        for (size_t i = 0; i < rules->levels.size(); ++i) {
            const auto& l = rules->levels[i];
            std::string where = "rules.json levels[" + std::to_string(i) + "]";
            for (size_t b = 0; b < l.bgm.size(); ++b)
                if (!l.bgm[b].clip.empty())
                    Sound("music", "snd/" + l.bgm[b].clip, where + ".bgm[" + std::to_string(b) + "].clip");
            if (!l.searchBgm.empty()) Sound("music", "snd/" + l.searchBgm, where + ".searchBgm");
        }
    }

    // Covers the Fam's clips, the rows that point at them, the flipbook frames and the mouth
    // pictures. An animation without a movie is broken, not missing, because there is no file name
    // to look for.
    void CheckAnims() {
        anims = Resource<AnimSet>("fam", "anims");
        if (!anims) return;
        for (size_t i = 0; i < anims->anims.size(); ++i) {
            const auto& a = anims->anims[i];
            std::string where = "anims.json anims[" + std::to_string(i) + "].movie";
            if (a.movie.empty())
                Add(Status::Broken, "fam", a.name, "anims.json", where, "no movie");
            else
                Movie("fam", a.movie, where, true);
        }
        for (size_t i = 0; i < anims->rows.size(); ++i) {
            const auto& r = anims->rows[i];
            if (!FindAnim(*anims, r.anim))
                Add(Status::Broken, "fam", "row " + r.tag, "anims.json",
                    "anims.json rows[" + std::to_string(i) + "].anim",
                    "names no animation: \"" + r.anim + "\"");
        }
        for (size_t i = 0; i < anims->books.size(); ++i) {
            const auto& b = anims->books[i];
            // The picture's number comes from the frame list, not from the position in it: a book
            // "b" with frames 3 and 5 needs fb/b_3 and fb/b_5. A frame listed twice is loaded
            // once.
            for (size_t f = 0; f < b.frames.size(); ++f)
                Image("flipbooks", "fb/" + b.name + "_" + std::to_string(b.frames[f]),
                      "anims.json books[" + std::to_string(i) + "].frames[" + std::to_string(f) + "]");
        }
        for (size_t i = 0; i < anims->mouths.size(); ++i) {
            const auto& m = anims->mouths[i];
            for (const auto* shape : {&m.small, &m.large})
                for (size_t t = 0; t < shape->tex.size(); ++t)
                    Image("fam", "mouth/" + shape->tex[t],
                          "anims.json mouths[" + std::to_string(i) + "]." +
                              (shape == &m.small ? "small" : "large") + ".tex[" + std::to_string(t) + "]");
        }
    }

    // False for every name when scripts.json could not be read, so references to scripts then show
    // as missing beside the item of the file itself.
    bool HasScript(const std::string& name) const {
        return scripts && std::any_of(scripts->scripts.begin(), scripts->scripts.end(),
                                      [&](const Script& s) { return s.name == name; });
    }

    // Keeps the script set for later checks and resolves the script names that spots and
    // animations carry; an empty name means no script. What the nodes refer to is left to
    // CheckScriptNodes, which needs data read after this point.
    void CheckScripts() {
        scripts = Resource<ScriptSet>("scripts", "scripts");
        if (!scripts) return;
        auto ref = [&](const std::string& name, const std::string& where) {
            if (!name.empty()) Entry(HasScript(name), "scripts", name, "scripts.json", where);
        };
        if (rules) {
            for (size_t i = 0; i < rules->spots.size(); ++i)
                ref(rules->spots[i].script, "rules.json spots[" + std::to_string(i) + "].script");
        }
        if (anims) {
            for (size_t i = 0; i < anims->anims.size(); ++i)
                ref(anims->anims[i].script, "anims.json anims[" + std::to_string(i) + "].script");
        }
    }

    void CheckHands() {
        hands = Resource<HandSet>("hands", "hands");
        if (!hands) return;
        for (size_t i = 0; i < hands->hands.size(); ++i) {
            const auto& h = hands->hands[i];
            // The limit is tested before the loop, so a huge count in the file does not turn into
            // that many failed loads. CheckStructure tests the lower limit under the same subject;
            // this item comes first and stays, and the later Ok is dropped.
            if (h.frames > MaxHandFrames) {
                Add(Status::Broken, "hands", "hand " + h.name + " frames", "hands.json",
                    "hands.json hands[" + std::to_string(i) + "].frames",
                    std::to_string(h.frames) + " frames; a hand animation has at most " +
                        std::to_string(MaxHandFrames));
                continue;
            }
            // Frames count from 0, so a hand with 3 frames needs the pictures _0, _1 and _2. A
            // count of 0 loads nothing here and is reported by CheckStructure.
            for (int f = 0; f < h.frames; ++f)
                Image("hands", "hands/" + h.name + "_" + std::to_string(f),
                      "hands.json hands[" + std::to_string(i) + "].frames");
        }
    }

    // Parses the scene with ReadScene and not through Resource, so a parse error arrives as an
    // exception and has to be turned into a broken item here.
    void CheckScene() {
        ContentProblem p;
        if (auto text = content.Text(names::resource::scene, &p)) {
            try {
                scene = ReadScene(*text, names::resource::scene);
            } catch (const JsonError& e) {
                p = {ContentProblem::Kind::Broken, "scene.json", e.what()};
            }
        }
        Add("scene", "scene", "code", p);
        if (!scene) return;
        for (size_t i = 0; i < scene->meshes.size(); ++i) {
            const auto& m = scene->meshes[i];
            std::string where = "scene.json meshes[" + std::to_string(i) + "]";
            // The sphere, cube and sm_godrays shapes are not looked for as files under mesh/;
            // other names that are not empty must load as models. The texture is tested apart from
            // this, so a cube with a texture still has that picture checked.
            if (!m.m.empty() && m.m != names::mesh::sphere && m.m != "cube" && m.m != "sm_godrays")
                Asset("scene", "mesh/" + m.m, where + ".m",
                      [&](ContentProblem& p) { content.Model("mesh/" + m.m, &p); });
            if (!m.t.empty()) Image("scene", "tex/" + m.t, where + ".t");
        }
        // Flipbook frames: the bar draws nothing for one whose picture is missing.
        auto frames = [&](const Placed& e, const std::string& where) {
            for (size_t k = 0; k < e.frames.size(); ++k)
                Image("scene", "tex/" + e.frames[k].t, where + ".frames[" + std::to_string(k) + "].t");
        };
        const std::pair<const char*, const std::vector<Placed>*> lists[] = {
            {"sprites", &scene->sprites}, {"effects", &scene->effects}, {"ghosts", &scene->ghosts}};
        for (const auto& [name, list] : lists)
            for (size_t i = 0; i < list->size(); ++i)
                frames((*list)[i], "scene.json " + std::string(name) + "[" + std::to_string(i) + "]");
        if (scene->hasGlass) frames(scene->glass, "scene.json glass");
    }

    // Every table against English, key by key. A table that is missing altogether is already
    // reported as such, and the keys that content and code name are checked per table below.
    void CheckTranslations() {
        auto en = tables.find("en");
        if (en == tables.end()) return;
        for (const auto& [code, table] : tables) {
            if (code == names::language::en) continue;
            const std::string file = "Text/text_" + code + ".json";
            for (const TranslationGap& gap : CompareWithEnglish(en->second, table)) {
                switch (gap.kind) {
                    case TranslationGap::Kind::Missing:
                        Add(Status::Missing, "translation", gap.key, file, "Text/text_en.json");
                        break;
                    case TranslationGap::Kind::Untranslated:
                        // Unmet and not broken: there is a text to show, and the item fails a run
                        // only when the translation area is required.
                        Add(Status::Unmet, "translation", gap.key, file, gap.key,
                            "the same sentence as English");
                        break;
                    case TranslationGap::Kind::Markup:
                        Add(Status::Broken, "translation", gap.key, file, gap.key,
                            "markup differs: " + gap.detail);
                        break;
                    case TranslationGap::Kind::Placeholder:
                        // The suffix gives this finding a subject of its own. With the bare key, a
                        // text whose markup differs too would share subject and file with it, and
                        // the second of the two would be dropped.
                        Add(Status::Broken, "translation", gap.key + " placeholders", file, gap.key,
                            "placeholders differ: " + gap.detail);
                        break;
                }
            }
        }
    }

    // Takes the languages of the rules in their order and adds those the code names that are not
    // among them, so each table is read once, and some are read even without rules. The tables are
    // then compared with English, and last the keys named by the rules are looked up in each.
    void CheckText() {
        std::vector<std::string> codes;
        if (rules) codes = rules->languages;
        for (const auto& n : FixedNames())
            if (std::string(n.kind) == "language" &&
                std::find(codes.begin(), codes.end(), n.name) == codes.end())
                codes.push_back(n.name);
        for (const auto& code : codes) {
            auto t = Resource<TextSet>("text", "Text/text_" + code);
            if (t) tables[code] = *t;
        }
        CheckTranslations();
        if (!rules) return;
        // One key gives one item per table, since the file is part of what tells items apart. With
        // three tables, a key absent from one of them gives one missing item. An empty key means
        // no text and is not looked up.
        auto key = [&](const std::string& k, const std::string& where) {
            if (k.empty()) return;
            for (const auto& [code, table] : tables)
                Entry(std::find(table.k.begin(), table.k.end(), k) != table.k.end(), "text", k,
                      "Text/text_" + code + ".json", where);
        };
        for (size_t i = 0; i < rules->drinks.size(); ++i)
            key(rules->drinks[i].name, "rules.json drinks[" + std::to_string(i) + "].name");
        for (size_t i = 0; i < rules->tricks.size(); ++i) {
            const auto& t = rules->tricks[i];
            key(t.name, "rules.json tricks[" + std::to_string(i) + "].name");
            for (size_t d = 0; d < t.desc.size(); ++d)
                key(t.desc[d],
                    "rules.json tricks[" + std::to_string(i) + "].desc[" + std::to_string(d) + "]");
        }
        for (size_t i = 0; i < rules->famSkills.size(); ++i) {
            key(rules->famSkills[i].name, "rules.json famSkills[" + std::to_string(i) + "].name");
            key(rules->famSkills[i].desc, "rules.json famSkills[" + std::to_string(i) + "].desc");
        }
        for (size_t i = 0; i < rules->keys.size(); ++i) {
            key(rules->keys[i].name, "rules.json keys[" + std::to_string(i) + "].name");
            key(rules->keys[i].desc, "rules.json keys[" + std::to_string(i) + "].desc");
        }
        for (size_t i = 0; i < rules->spots.size(); ++i)
            key(rules->spots[i].label, "rules.json spots[" + std::to_string(i) + "].label");
    }

    // Every text key and resource a script node names, by the fields the vocabulary says it reads.
    void CheckScriptNodes() {
        if (!scripts) return;
        for (const Script& s : scripts->scripts) {
            for (size_t id = 0; id < s.nodes.size(); ++id) {
                const Node& n = s.nodes[id];
                // The vocabulary is searched by the name ConditionName gives for the node's type.
                // A type it does not know is passed over, as nothing then tells which fields are
                // references.
                const Word* word = FindWord(ConditionName(n.t));
                if (!word) continue;
                // The field completes the place after the dot: node 4 of script A, type T, second
                // list entry, gives "scripts.json A node 4 (T).l[1]".
                const std::string at =
                    "scripts.json " + s.name + " node " + std::to_string(id) + " (" + n.t + ").";
                for (const FieldUse& f : word->fields) {
                    for (const auto& [value, where] : FieldValues(n, f.field))
                        NodeReference(f.use, value, at + where);
                }
            }
        }
    }

    // The text values of a node's field: "s", "s2", every entry of "l", one entry "l0".."l2", or the
    // whole number "n" (for ids).
    static std::vector<std::pair<std::string, std::string>> FieldValues(const Node& n,
                                                                        std::string_view field) {
        std::vector<std::pair<std::string, std::string>> out;
        if (field == "s") out.push_back({n.s, "s"});
        if (field == "s2") out.push_back({n.s2, "s2"});
        // The number is cut to a whole one and written as digits, so 20.0 becomes "20" and can
        // match a drink id written the same way.
        if (field == "n") out.push_back({std::to_string(int(n.n)), "n"});
        if (field == "l")
            for (size_t i = 0; i < n.l.size(); ++i) out.push_back({n.l[i], "l[" + std::to_string(i) + "]"});
        if (field.size() == 2 && field[0] == 'l') {
            // Field "l2" gives index 2. A character below '0' wraps to a huge unsigned value,
            // which the size test turns away. A list too short for the field gives no value and so
            // no item.
            const size_t i = size_t(field[1] - '0');
            if (i < n.l.size()) out.push_back({n.l[i], "l[" + std::to_string(i) + "]"});
        }
        return out;
    }

    // Sends one value to the lookup its use asks for. Files are loaded through Image, Sound or
    // Movie with the folder added, while names inside parsed resources go through Entry. An empty
    // value counts as an unused field and makes no item.
    void NodeReference(Use use, const std::string& value, const std::string& where) {
        if (value.empty()) return;
        switch (use) {
            case Use::Text:
                for (const auto& [code, table] : tables)
                    Entry(std::find(table.k.begin(), table.k.end(), value) != table.k.end(), "text", value,
                          "Text/text_" + code + ".json", where);
                break;
            case Use::Voice:
                Sound("voice", "snd/" + value, where);
                break;
            case Use::Sound:
            case Use::Music:
                Sound(use == Use::Music ? "music" : "sound", "snd/" + value, where);
                break;
            case Use::Movie:
                Movie("movies", value, where, false);
                break;
            case Use::ComicImage:
                // This value is a marker and not a picture name, so no file is looked for. Other
                // values go on to the plain image case.
                if (value == "*movie") break;
                [[fallthrough]];
            case Use::Image:
                Image("scripts", "img/" + value, where);
                break;
            case Use::Anim:
                Entry(FamHas(value), "fam", value, "anims.json", where);
                break;
            case Use::Book:
                Entry(anims && FindBook(*anims, value), "flipbooks", value, "anims.json", where);
                break;
            case Use::Roll:
                Entry(anims && FindRoll(*anims, value), "scripts", value, "anims.json", where);
                break;
            case Use::HandAnim:
                Entry(hands && Contains(hands->hands, value, [](const Hand& h) { return h.name; }), "hands",
                      value, "hands.json", where);
                break;
            case Use::Script:
                Entry(HasScript(value), "scripts", value, "scripts.json", where);
                break;
            case Use::KeyId:
                // Without rules the lookup is left out: rules.json already has its own item, and a
                // miss would say nothing about the id.
                if (rules)
                    Entry(Contains(rules->keys, value, [](const KeyDef& k) { return k.id; }), "rules", value,
                          "rules.json", where);
                break;
            case Use::DrinkId:
                if (rules)
                    Entry(Contains(rules->drinks, value,
                                   [](const DrinkDef& d) { return std::to_string(d.id); }),
                          "rules", "drink " + value, "rules.json", where);
                break;
            default:
                break;  // numbers, flags and names the command reads itself
        }
    }

    // An animation can be asked for by its own name or by the tag of a row, so a hit in either is
    // enough.
    bool FamHas(const std::string& name) const {
        return anims && (FindAnim(*anims, name) || HasTag(*anims, name));
    }

    template <class List, class Get>
    static bool Contains(const List& list, const std::string& name, Get get) {
        return std::any_of(list.begin(), list.end(), [&](const auto& e) { return get(e) == name; });
    }

    // Goes through the names the code uses and picks the test by kind. "resource" and "language"
    // have no branch: the checks above read resources by name themselves, and CheckText uses the
    // language codes. A new kind needs a branch here, or its names go unchecked without a word.
    void CheckFixed() {
        for (const auto& n : FixedNames()) {
            // Copied into strings because area and kind are plain char pointers, for which ==
            // would compare addresses and not text.
            std::string area = n.area, kind = n.kind, name = n.name;
            if (kind == "image") {
                Image(area, name, "code");
            } else if (kind == "sound" || kind == "music") {
                Sound(area, name, "code");
            } else if (kind == "movie") {
                // Cuts off the "mov/" that FixedNames put in front, because Movie adds it again.
                // The title movie is held to the fixed size and frame rate; the opening movies are
                // not.
                Movie(area, name.substr(4), "code", area == "title");
            } else if (kind == "font") {
                Font(area, name);
            } else if (kind == "shader") {
                Asset(area, "shaders/" + name, "code", [&](ContentProblem& p) { content.Shader(name, &p); });
            } else if (kind == "anim") {
                Entry(FamHas(name), area, name, "anims.json", "code");
            } else if (kind == "script") {
                Entry(HasScript(name), area, name, "scripts.json", "code");
            } else if (kind == "hand") {
                Entry(hands && Contains(hands->hands, name, [](const Hand& h) { return h.name; }), area, name,
                      "hands.json", "code");
            } else if (kind == "warp") {
                Entry(scene && Contains(scene->warps, name, [](const Placed& p) { return p.tag; }), area,
                      name, "scene.json", "code");
            } else if (kind == "effect") {
                Entry(scene && Contains(scene->effects, name, [](const Placed& p) { return p.id; }), area,
                      name, "scene.json", "code");
            } else if (kind == "fallback") {
                // The fallback flipbook is the scene's own "glass" key, not an entry of a list.
                Entry(scene && scene->hasGlass, area, name + " (fallback entry)", "scene.json", "code");
            } else if (kind == "mesh") {
                Entry(scene && Contains(scene->meshes, name, [](const Placed& p) { return p.m; }), area,
                      "mesh " + name, "scene.json", "code");
            } else if (kind == "text") {
                for (const auto& [code, table] : tables)
                    Entry(std::find(table.k.begin(), table.k.end(), name) != table.k.end(), area, name,
                          "Text/text_" + code + ".json", "code");
            }
        }
        // The shared fallback faces serve every font; the ones that cannot be used are broken content.
        std::vector<ContentProblem> fallback;
        content.FallbackFonts(&fallback);
        for (const auto& p : fallback)
            if (p.file != "font/fonts.json")
                Add("fonts", "fallback " + p.file, "font/fonts.json fallback", p);
        // Her idle phase is read from the row of "Idle", so it must be a row tag, not only an animation.
        if (anims) Entry(HasTag(*anims, "Idle"), "fam", "row Idle", "anims.json", "code");
    }

    // The languages' names and fonts, and the palette.
    void CheckLook() {
        // The codes are gathered in file order because whole lists are compared below: the same
        // languages in another order do not hold. Without rules that comparison is left out.
        if (auto set = Resource<LanguageSet>("look", "languages")) {
            std::vector<std::string> codes;
            for (size_t i = 0; i < set->languages.size(); ++i) {
                const LanguageDef& l = set->languages[i];
                codes.push_back(l.code);
                const std::string where = "languages.json languages[" + std::to_string(i) + "]";
                // A font used by several languages gives one item, placed at the first that names
                // it. The capture copies the font name, as structured bindings cannot be captured
                // directly before C++20.
                for (const auto& [field, font] :
                     {std::pair{".bodyFont", l.bodyFont}, {".headFont", l.headFont}})
                    Asset("look", font, where + field,
                          [&, name = font](ContentProblem& p) { content.FontFilesOf(name, &p); });
            }
            if (rules)
                Rule(codes == rules->languages, "look", "a name and fonts per language", "languages.json",
                     "languages", "the codes must be the rules' languages, in the same order");
        }
        if (auto palette = Resource<PaletteDef>("look", "palette")) {
            const std::string problem = CheckPalette(*palette);
            Rule(problem.empty(), "look", "palette", "palette.json", "", problem);
        }
    }

    // A rule the code relies on about the shape of the content.
    void Rule(bool holds, const std::string& area, const std::string& what, const std::string& file,
              const std::string& where, const std::string& problem) {
        // Callers build the problem text whether or not the rule holds, so it is dropped here for
        // a rule that does.
        Add(holds ? Status::Ok : Status::Unmet, area, what, file, where, holds ? "" : problem);
    }

    // Tests what the code takes for granted about the parsed data: ids it names, counts, ranges
    // and order. A block runs only if its resource was read, so an unreadable file does not also
    // fail every rule about it.
    void CheckStructure() {
        if (rules) {
            const RulesData& r = *rules;
            // Gives a pointer into the rules, or null for an unknown id. The rules on drinks 10
            // and 20 are skipped on null, as the absent drink has been reported by then.
            auto drink = [&](int id) -> const DrinkDef* {
                for (const auto& d : r.drinks)
                    if (d.id == id) return &d;
                return nullptr;
            };
            for (int id : {10, 20, 30, 40, 120})
                Rule(drink(id) != nullptr, "rules", "drink " + std::to_string(id), "rules.json", "drinks",
                     "the code names drink " + std::to_string(id) + " and the rules do not define it");
            // The threshold of 5 splits the two drinks: drink 10 holds with alcohol 4 and a card
            // list but fails with 5, and drink 20 holds from 5 up.
            if (const DrinkDef* d = drink(10))
                Rule(d->alcohol < 5 && !d->cards.empty(), "rules", "drink 10 is the weak fallback",
                     "rules.json", "drinks (id 10)", "drink 10 needs alcohol below 5 and a card list");
            if (const DrinkDef* d = drink(20))
                Rule(d->alcohol >= 5, "rules", "drink 20 is strong", "rules.json", "drinks (id 20)",
                     "drink 20 needs alcohol 5 or more");
            std::set<int> ids;
            for (const auto& t : r.tricks) ids.insert(t.id);
            // The set alone would hide duplicates: eleven entries with id 3 twice still give the
            // ids 1 to 10, and only the size of 11 shows it.
            Rule(ids == std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} && r.tricks.size() == 10, "rules",
                 "tricks 1 to 10", "rules.json", "tricks", "the tricks must be exactly the ids 1 to 10");
            // An id of 0 or below stands for no trick and is not tested. The place is part of the
            // subject, so two cards that name the same unknown trick give two items.
            auto trickRef = [&](int id, const std::string& where) {
                if (id > 0)
                    Rule(ids.count(id) > 0, "rules", "trick " + std::to_string(id) + " at " + where,
                         "rules.json", where,
                         "names trick " + std::to_string(id) + ", which the rules do not define");
            };
            for (size_t i = 0; i < r.drinks.size(); ++i) {
                std::string where = "drinks[" + std::to_string(i) + "]";
                for (size_t c = 0; c < r.drinks[i].cards.size(); ++c)
                    trickRef(r.drinks[i].cards[c].trick, where + ".cards[" + std::to_string(c) + "].trick");
                trickRef(r.drinks[i].specialCard, where + ".specialCard");
            }
            for (size_t i = 0; i < r.souls.size(); ++i)
                for (size_t c = 0; c < r.souls[i].drawFrom.size(); ++c)
                    trickRef(r.souls[i].drawFrom[c].trick,
                             "souls[" + std::to_string(i) + "].drawFrom[" + std::to_string(c) + "].trick");
            Rule(!r.patterns.empty(), "rules", "shelf patterns", "rules.json", "patterns",
                 "no shelf pattern: every shelf draws one");
            // The bar builds at most three glass places (fewer when the scene has fewer); a glass
            // dealt beyond them would be drunk without ever standing on the table.
            const int places =
                scene ? std::min<int>(kTableGlasses, int(scene->glasses.size())) : kTableGlasses;
            for (size_t i = 0; i < r.patterns.size(); ++i) {
                const PatternDef& pt = r.patterns[i];
                // With three places, 2 strong and 1 weak make 3 and fit, while 2 and 2 make 4 and
                // do not. If the scene lists only two places, the first pattern fails as well;
                // without a readable scene the limit is three.
                const int dealt = pt.strong + pt.weak;
                Rule(dealt <= places, "rules", "shelf pattern " + std::to_string(i) + " fits the table",
                     "rules.json", "patterns[" + std::to_string(i) + "]",
                     "deals " + std::to_string(dealt) + " glasses (" + std::to_string(pt.strong) +
                         " strong + " + std::to_string(pt.weak) + " weak); the table has places for " +
                         std::to_string(places));
            }
            Rule(r.levels.size() >= 2, "rules", "levels", "rules.json", "levels",
                 "needs the regular levels and the challenge level last");
            for (size_t i = 0; i < r.levels.size(); ++i) {
                const auto& l = r.levels[i];
                std::string where = "levels[" + std::to_string(i) + "]";
                Rule(!l.famMax.empty(), "rules", where + " rounds", "rules.json", where + ".famMax",
                     "a level needs at least one round");
                // The comparison is strict, so equal neighbours count as sorted, as do empty and
                // single lists: 0, 5, 5 holds and 5, 0 does not.
                bool sorted = std::is_sorted(
                    l.bgm.begin(), l.bgm.end(),
                    [](const BgmDef& a, const BgmDef& b) { return a.minAlcohol < b.minAlcohol; });
                Rule(sorted, "rules", where + " music order", "rules.json", where + ".bgm",
                     "entries must rise by minAlcohol (the last one that matches plays)");
            }
            Rule(!r.players.empty(), "rules", "player levels", "rules.json", "players", "no player level");
            Rule(r.hardFamMax > 0, "rules", "hard mode limit", "rules.json", "hardFamMax",
                 "must be above 0, or the Fam busts at once in hard mode");
            for (size_t i = 0; i < r.famSkills.size(); ++i) {
                const auto& c = r.famSkills[i].cutIn;
                // The cut-in books further down are named and ordered by these same three words,
                // so a new one has to be added to the order there too.
                Rule(c.empty() || c == "Bottle" || c == "Rule" || c == "Card", "rules",
                     "house rule " + std::to_string(r.famSkills[i].id) + " cut-in", "rules.json",
                     "famSkills[" + std::to_string(i) + "].cutIn",
                     "must be \"Bottle\", \"Rule\", \"Card\" or empty");
            }
            for (const char* key : {"KEY_VAZOVAV_FRAGMENT", "KEY_SILVER", "KEY_GOLD"})
                Rule(Contains(r.keys, key, [](const KeyDef& k) { return k.id; }), "rules", key, "rules.json",
                     "keys", "the code names this key and the rules do not define it");
            for (const char* soul : {"SOULS_UNIQUE_ICE01", "SOULS_UNIQUE_ICE02", "SOULS_UNIQUE_ICE03"})
                Rule(Contains(r.souls, soul, [](const SoulDef& d) { return d.id; }), "rules", soul,
                     "rules.json", "souls", "the code names this soul and the rules do not define it");
            auto appear = [&](const std::string& v, const std::string& where) {
                Rule(v.empty() || v == "Both" || v == "Win" || v == "Lose", "rules", "appearOn at " + where,
                     "rules.json", where, "must be empty, \"Both\", \"Win\" or \"Lose\"");
            };
            for (size_t i = 0; i < r.souls.size(); ++i)
                appear(r.souls[i].appearOn, "souls[" + std::to_string(i) + "].appearOn");
            for (size_t i = 0; i < r.spots.size(); ++i)
                appear(r.spots[i].appearOn, "spots[" + std::to_string(i) + "].appearOn");
        }
        if (scene) {
            const SceneData& sc = *scene;
            Rule(sc.glasses.size() >= 3, "scene", "three glasses", "scene.json", "glasses",
                 "needs at least three glass places (the middle one is where the shuffle piles)");
            Rule(sc.hasGlass, "scene", "glass fallback", "scene.json", "glass",
                 "without the glass entry no glasses are built");
            Rule(!sc.ghosts.empty(), "scene", "ghosts", "scene.json", "ghosts",
                 "needs at least one soul picture (the first is the fallback)");
            // The two sides are counted apart, so two liquids on one side fail although their
            // total is right. At x = -1.2 a liquid counts as left, at 0.3 as right.
            int left = 0, right = 0;
            for (const auto& m : sc.meshes) {
                if (m.m != names::mesh::sm_boardliquid_wave) continue;
                // A liquid with no position counts as at the origin, the Fam's side.
                float x = m.p.empty() ? 0.0f : m.p[0];
                (x > -0.7f ? right : left)++;
            }
            Rule(left == 1 && right == 1, "scene", "board liquids", "scene.json",
                 "meshes (sm_boardliquid_wave)",
                 "needs exactly two board liquids, one at x > -0.7 (the Fam's) and one at x <= -0.7 (the "
                 "player's)");
        }
        if (hands) {
            for (size_t i = 0; i < hands->hands.size(); ++i)
                Rule(hands->hands[i].frames >= 1, "hands", "hand " + hands->hands[i].name + " frames",
                     "hands.json", "hands[" + std::to_string(i) + "].frames", "needs at least one frame");
        }
        if (rules) {
            // Cut-in books: one per cut-in a house rule can bring alone, one per pair a combo offer brings.
            auto book = [&](const std::string& key, const std::string& where) {
                bool found =
                    anims && std::any_of(anims->books.begin(), anims->books.end(),
                                         [&](const BookDef& b) { return b.name == key || b.key == key; });
                Entry(found, "flipbooks", "cut-in " + key, "anims.json", where);
            };
            // Empty both for a rule with no cut-in and for an id that famSkills does not hold. The
            // combo loop treats the two alike and asks for no paired book.
            auto cutInOf = [&](int id) -> std::string {
                for (const auto& f : rules->famSkills)
                    if (f.id == id) return f.cutIn;
                return "";
            };
            // Fixes the order in which the two parts of a pair's name are joined, whichever way
            // the combo lists them. An unknown word gets 0 and comes first.
            auto order = [](const std::string& c) {
                return c == "Bottle" ? 1 : c == "Rule" ? 2 : c == "Card" ? 3 : 0;
            };
            for (size_t i = 0; i < rules->famSkills.size(); ++i)
                if (!rules->famSkills[i].cutIn.empty())
                    book(rules->famSkills[i].cutIn, "rules.json famSkills[" + std::to_string(i) + "].cutIn");
            for (size_t l = 0; l < rules->levels.size(); ++l)
                for (size_t c = 0; c < rules->levels[l].combos.size(); ++c) {
                    std::string a = cutInOf(rules->levels[l].combos[c].a),
                                b = cutInOf(rules->levels[l].combos[c].b);
                    if (a.empty() || b.empty()) continue;
                    // A combo of Card and Bottle has ranks 3 and 1, is swapped, and asks for
                    // BottleCard. Bottle and Card asks for the same book, so one item serves both.
                    if (order(b) < order(a)) std::swap(a, b);
                    book(a + b,
                         "rules.json levels[" + std::to_string(l) + "].combos[" + std::to_string(c) + "]");
                }
        }
        if (anims) {
            for (size_t i = 0; i < anims->books.size(); ++i) {
                const auto& b = anims->books[i];
                // CheckAnims loads a book's pictures frame by frame, so a book with no frames
                // makes no item there and is caught only by this rule.
                Rule(!b.frames.empty() && b.w > 0 && b.h > 0, "flipbooks", "book " + b.name, "anims.json",
                     "anims.json books[" + std::to_string(i) + "]",
                     "needs frames and a width and height above 0");
            }
        }
    }
};

}  // namespace

int Report::Count(Status s) const {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [&](const Item& i) { return i.status == s; }));
}

// Counts missing and unmet items whose area is in the set. Broken ones are left out because Passed
// counts them on its own, whatever their area.
int Report::RequiredGaps(const std::set<std::string>& required) const {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const Item& i) {
        return (i.status == Status::Missing || i.status == Status::Unmet) && required.count(i.area);
    }));
}

// One broken item fails the run even in an area that is not required; a missing file in such an
// area does not. With an empty set, only broken items matter.
bool Report::Passed(const std::set<std::string>& required) const {
    return Count(Status::Broken) == 0 && RequiredGaps(required) == 0;
}

Report Check(const Options& options) {
    return Run(options).Go();
}

// The area names that items of this checker can carry; a new area needs an entry here. The area
// "resources" of the fixed names is not listed, because that kind makes no item.
const std::vector<std::string>& Areas() {
    static const std::vector<std::string> areas = {"rules",  "look",      "ui",      "art",   "sound",
                                                   "voice",  "music",     "fam",     "title", "opening",
                                                   "movies", "flipbooks", "scripts", "text",  "translation",
                                                   "fonts",  "shaders",   "hands",   "scene"};
    return areas;
}

}  // namespace zolva::contentcheck
