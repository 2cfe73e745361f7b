/*
 * Checks a content folder against what the game needs and gathers the findings in a Report. Run
 * reads the JSON resources one after another, follows the names in them to image, sound, movie and
 * mesh files or to entries of other resources, then checks the names the code itself uses and the
 * rules about the shape of the data. Parsed resources stay in members for the later checks, so the
 * order in Go matters. Findings pass through Add, which keeps the first one for a given name and
 * file. Report then decides the outcome: a broken item always fails, a missing or unmet one only
 * in a required area.
 */
#include "Checker.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include <stb_image.h>
#include <vorbis/vorbisfile.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "Names.hpp"
#include "data/Json.hpp"
#include "data/Rules.hpp"
#include "engine/sys/Files.hpp"

namespace zolva::contentcheck {
namespace {

// The parts of the other resources the checker follows; unknown keys are ignored by the reader, so these
// stay valid as the game's own records grow.
struct AnimDef {
    std::string name, movie, script;
    bool loop = false;
    ZOLVA_FIELDS(name, movie, script, loop)
};
// A row has a tag of its own and points to an animation by name. CheckAnims follows that name, and
// FamHas accepts either a tag or an animation name.
struct AnimRow {
    std::string tag, anim;
    float minA = 0, maxA = 0, minL = 0, maxL = 0;
    int tens = 0, phase = 0;
    ZOLVA_FIELDS(tag, anim, minA, maxA, minL, maxL, tens, phase)
};
// The frames are numbers that become part of the file names, fb/NAME_NUMBER, so they need not be
// consecutive. A cut-in book may be found by its name or by its key.
struct BookDef {
    std::string name, key;
    float fps = 0;
    int w = 0, h = 0;
    std::vector<int> frames;
    ZOLVA_FIELDS(name, key, fps, w, h, frames)
};
struct MouthShape {
    std::vector<std::string> tex;
    ZOLVA_FIELDS(tex)
};
struct MouthDef {
    std::string movie;
    MouthShape small, large;
    ZOLVA_FIELDS(movie, small, large)
};
struct AnimSet {
    std::vector<AnimDef> anims;
    std::vector<AnimRow> rows;
    std::vector<BookDef> books;
    std::vector<MouthDef> mouths;
    ZOLVA_FIELDS(anims, rows, books, mouths)
};
struct ScriptEntry {
    std::string name;
    ZOLVA_FIELDS(name)
};
struct ScriptSet {
    std::vector<ScriptEntry> scripts;
    ZOLVA_FIELDS(scripts)
};
struct HandEntry {
    std::string name;
    int frames = 0;
    ZOLVA_FIELDS(name, frames)
};
struct HandSet {
    std::vector<HandEntry> hands;
    ZOLVA_FIELDS(hands)
};
// One record serves all the lists of the scene, and the list decides which fields count: the
// checks below read the tag of a warp, the id of an effect, and the mesh, texture and position of
// a mesh.
struct Placed {
    std::string m, t, g, id, tag;
    std::vector<float> p;
    ZOLVA_FIELDS(m, t, g, id, tag, p)
};
struct SceneData {
    std::vector<Placed> meshes, sprites, glasses, warps, spots, ghosts, effects;
    Placed glass;
    ZOLVA_FIELDS(meshes, sprites, glasses, warps, spots, ghosts, effects, glass)
};
// The checks look up text keys in k.
struct TextSet {
    std::vector<std::string> k, v;
    ZOLVA_FIELDS(k, v)
};

// What is wrong with a file, or nothing. Each reads the file as the game's loaders do.
std::optional<std::string> ImageProblem(const std::string& path) {
    // Decodes the whole picture, not just its header, so damage further in shows up as well. A
    // read error that throws is turned into a problem by Asset.
    std::string data = ReadFile(path);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(data.data()),
                                              static_cast<int>(data.size()), &w, &h, &n, 4);
    if (!px) return std::string("not a readable image: ") + stbi_failure_reason();
    // The pixels are not needed, only the fact that they decode, so they are freed before either
    // return below.
    stbi_image_free(px);
    if (w <= 0 || h <= 0) return std::string("empty image");
    return std::nullopt;
}

// A TrueType, OpenType or collection file by its first four bytes.
std::optional<std::string> FontProblem(const std::string& path) {
    const std::string head = ReadFile(path).substr(0, 4);
    // The length 4 is given because the literal contains zero bytes, and a string built without it
    // would end at the first one. A file shorter than four bytes gives a shorter head, which
    // matches none of these.
    if (head == std::string("\x00\x01\x00\x00", 4) || head == "OTTO" || head == "true" || head == "ttcf")
        return std::nullopt;
    return std::string("not a TrueType or OpenType font");
}

std::optional<std::string> SoundProblem(const std::string& path) {
    OggVorbis_File vf;
    // Nothing is left to clear when opening fails; after this line each path has to reach
    // ov_clear.
    if (ov_fopen(path.c_str(), &vf) != 0) return std::string("not an Ogg Vorbis file");
    std::optional<std::string> problem;
    vorbis_info* info = ov_info(&vf, -1);
    ogg_int64_t samples = ov_pcm_total(&vf, -1);
    if (!info || info->channels < 1 || info->channels > 2) {
        problem = "needs one or two channels";
    } else if (samples <= 0) {
        problem = "has no samples";
    } else {
        // Decode the whole stream: a file cut short fails here, not in the middle of a match.
        char buf[8192];
        int section = 0;
        long got = 0;
        // ov_read returns the bytes decoded, 0 at the end and a negative value for an error, so
        // the loop stops at the first damaged place. The samples themselves are thrown away.
        while ((got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0) {
        }
        if (got < 0) problem = "damaged audio data";
    }
    ov_clear(&vf);
    return problem;
}

// `famFormat`: the Fam's clips and the title movie are 1280x720 at 30 frames a second.
std::optional<std::string> MovieProblem(const std::string& path, bool famFormat) {
    AVFormatContext* fmt = nullptr;
    // avformat_open_input frees the context itself when it fails, so this return needs no close.
    // All later outcomes are stored in problem, so they run through the close at the end.
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0)
        return std::string("not a readable movie");
    std::optional<std::string> problem;
    if (avformat_find_stream_info(fmt, nullptr) < 0) {
        problem = "no stream information";
    } else {
        int s = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (s < 0) {
            problem = "has no video stream";
        } else {
            const AVStream* st = fmt->streams[s];
            const AVCodecParameters* par = st->codecpar;
            // The average rate has a zero numerator when it is unknown; the stream's base rate
            // then takes its place.
            AVRational fr = st->avg_frame_rate.num ? st->avg_frame_rate : st->r_frame_rate;
            // A zero denominator counts as 0 frames a second, which fails the range below instead
            // of dividing by zero. The range leaves room for 30000/1001, about 29.97.
            double fps = fr.den ? static_cast<double>(fr.num) / fr.den : 0;
            // Only the first problem is reported, in the order codec, size, rate, length. Size and
            // rate matter only for the Fam's format.
            if (par->codec_id != AV_CODEC_ID_H264) {
                problem = "video is not H.264";
            } else if (famFormat && (par->width != 1280 || par->height != 720)) {
                problem =
                    "is " + std::to_string(par->width) + "x" + std::to_string(par->height) + ", not 1280x720";
            } else if (famFormat && (fps < 29.9 || fps > 30.1)) {
                problem = "runs at " + std::to_string(fps) + " frames a second, not 30";
            } else if (fmt->duration <= 0 && st->duration <= 0) {
                // Either the container or the stream may carry the length, so a movie is refused
                // only when neither has one above zero.
                problem = "has no length";
            }
        }
    }
    avformat_close_input(&fmt);
    return problem;
}

// Looks only at the signature and at whether the 12-byte header can be there; the contents of the
// mesh are not parsed.
std::optional<std::string> GlbProblem(const std::string& path) {
    std::string data = ReadFile(path);
    if (data.size() < 12 || data.compare(0, 4, "glTF") != 0) return std::string("not a binary glTF file");
    return std::nullopt;
}

// One pass over one content folder. Go moves the report out at the end, so a Run is good for a
// single call.
class Run {
public:
    explicit Run(const Options& o) : opt(o) {}

    // The order carries data: CheckScripts and CheckText need the rules, CheckScripts also the
    // animations, and the last two checks use whatever was read before. It also decides which
    // source a finding names, because Add keeps the first, so a place in the JSON files wins over
    // a plain "code".
    Report Go() {
        CheckRules();
        CheckAnims();
        CheckScripts();
        CheckHands();
        CheckScene();
        CheckText();
        CheckFixed();
        CheckStructure();
        // A member is not moved by a plain return, so the move avoids copying all the items.
        return std::move(report);
    }

private:
    // Held by reference, so the options have to outlive the Run.
    const Options& opt;
    Report report;
    std::map<std::string, size_t> seen;  // what + file -> item index
    // Results by relative file name, so a file named in many places is decoded once. The key holds
    // the file alone, so the check that reached it first gives the answer for later ones.
    std::map<std::string, std::optional<std::string>> fileProblems;
    // This and the other optional resources stay empty when their file is missing or broken.
    // Checks that depend on them then skip their part or treat a name as not found.
    std::optional<RulesData> rules;
    std::optional<AnimSet> anims;
    std::optional<ScriptSet> scripts;
    std::optional<HandSet> hands;
    std::optional<SceneData> scene;
    bool sceneHasGlass = false;  // the record cannot tell an absent "glass" from an empty one
    // Text tables by language code, holding only those that could be read.
    std::map<std::string, TextSet> tables;

    std::string Path(const std::string& rel) const { return JoinPath(opt.contentDir, rel); }

    // Records a finding unless the same name and file were seen before; the first status and place
    // then stand. The line break in the key keeps the parts apart, so "ab" with "c" cannot be
    // taken for "a" with "bc".
    void Add(Status st, const std::string& area, const std::string& what, const std::string& file,
             const std::string& where, const std::string& problem = {}) {
        std::string key = what + "\n" + file;
        if (seen.count(key)) return;
        seen[key] = report.items.size();
        report.items.push_back({st, area, what, file, where, problem});
    }

    // The first of the candidate files that exists, checked by `problemOf`; a missing item otherwise.
    template <class F>
    void Asset(const std::string& area, const std::string& what, const std::vector<std::string>& files,
               const std::string& where, F problemOf) {
        // Candidates are tried in order and the first that exists decides, even if it is broken: a
        // damaged .ttf is not passed over for a sound .otf.
        for (const auto& rel : files) {
            // Checked before the file is looked for, so a name that climbs out of the folder is
            // reported as broken whether or not something exists there.
            auto resolved = ResolveInside(opt.contentDir, rel);
            if (!resolved) {
                Add(Status::Broken, area, what, rel, where, "name leaves the content folder");
                return;
            }
            if (!FileExists(*resolved)) continue;
            auto it = fileProblems.find(rel);
            if (it == fileProblems.end()) {
                std::optional<std::string> p;
                // An exception from reading or decoding becomes the problem text, so one bad file
                // does not end the whole run.
                try {
                    p = problemOf(*resolved);
                } catch (const std::exception& e) {
                    p = e.what();
                }
                it = fileProblems.emplace(rel, p).first;
            }
            Add(it->second ? Status::Broken : Status::Ok, area, what, rel, where, it->second.value_or(""));
            return;
        }
        // With none of the candidates there, the first one stands for the expected name.
        Add(Status::Missing, area, what, files.front(), where);
    }

    // A font resource is a file of its own name, or an entry of the alias table font/fonts.json
    // whose files are all there (the text system loads fonts the same way).
    void Font(const std::string& area, const std::string& name) {
        const std::string table = "font/fonts.json";
        // Without an alias table a font can only be a file of its own name.
        if (!FileExists(Path(table))) {
            Asset(area, name, {name + ".ttf", name + ".otf"}, "code", FontProblem);
            return;
        }
        Json aliases;
        try {
            // A table that cannot be parsed leaves no way to tell which names it holds, so each
            // font asked for is reported as broken against the table.
            aliases = jsonio::Parse(ReadFile(Path(table)), table);
        } catch (const std::exception& e) {
            Add(Status::Broken, area, name, table, "code", e.what());
            return;
        }
        const Json* entry = nullptr;
        // The tests run from the outside in, so an index is only used on an object known to hold
        // that key.
        if (aliases.contains("fonts") && aliases["fonts"].is_object() && aliases["fonts"].contains(name))
            entry = &aliases["fonts"][name];
        if (!entry) {
            Asset(area, name, {name + ".ttf", name + ".otf"}, "code", FontProblem);
            return;
        }
        const Json& files = (*entry)["files"];
        if (!files.is_array() || files.empty()) {
            Add(Status::Broken, area, name, table, "code",
                "fonts." + name + ".files: expected a list of files");
            return;
        }
        for (const auto& f : files) {
            // An entry that is not a string becomes an empty name. It is then reported as missing
            // against the table, since there is no file name to show.
            const std::string file = f.is_string() ? "font/" + f.get<std::string>() : std::string();
            auto resolved = file.empty() ? std::nullopt : ResolveInside(opt.contentDir, file);
            if (!file.empty() && !resolved) {
                Add(Status::Broken, area, name, file, table, "name leaves the content folder");
                return;
            }
            if (!resolved || !FileExists(*resolved)) {
                Add(Status::Missing, area, name, file.empty() ? table : file, table);
                return;
            }
            if (auto problem = FontProblem(*resolved)) {
                // The first bad file settles the font, because an alias counts only when all its
                // files are usable.
                Add(Status::Broken, area, name, file, table, *problem);
                return;
            }
        }
        // Reached when every listed file passed. The table is named as the file, since the font
        // may be spread over several.
        Add(Status::Ok, area, name, table, "code");
    }

    void Image(const std::string& area, const std::string& name, const std::string& where) {
        Asset(area, name, {name + ".png"}, where, ImageProblem);
    }
    void Sound(const std::string& area, const std::string& name, const std::string& where) {
        Asset(area, name, {name + ".ogg"}, where, SoundProblem);
    }
    void Movie(const std::string& area, const std::string& name, const std::string& where, bool fam) {
        // The name is given without its folder, which is added here. The flag fam asks for the
        // fixed size and frame rate on top of the general checks.
        Asset(area, "mov/" + name, {"mov/" + name + ".mp4"}, where,
              [fam](const std::string& p) { return MovieProblem(p, fam); });
    }

    // Reads a JSON resource into T; a missing file is one missing item, a broken one names the JSON path.
    template <class T>
    std::optional<T> Resource(const std::string& area, const std::string& name) {
        std::string rel = name + ".json";
        if (!FileExists(Path(rel))) {
            Add(Status::Missing, area, name, rel, "code");
            return std::nullopt;
        }
        try {
            // A throw from reading or parsing skips the Ok item below, so a resource gets one
            // finding, either Ok or Broken.
            T value = FromJson<T>(ReadFile(Path(rel)), rel);
            Add(Status::Ok, area, name, rel, "code");
            return value;
        } catch (const std::exception& e) {
            Add(Status::Broken, area, name, rel, "code", e.what());
            return std::nullopt;
        }
    }

    // For a name that must exist inside a resource already read rather than as a file: the
    // resource takes the place of the file, and where tells who refers to the name.
    void Entry(bool found, const std::string& area, const std::string& what, const std::string& resource,
               const std::string& where) {
        Add(found ? Status::Ok : Status::Missing, area, what, resource, where);
    }

    void CheckRules() {
        rules = Resource<RulesData>("rules", "rules");
        if (!rules) return;
        // The game's own check at start-up; its problem begins with the JSON path.
        const std::string problem = zolva::CheckRules(*rules);
        // find_first_of stops at the first colon or space, so a problem beginning "drinks[2].id: "
        // gives the place "drinks[2].id". With no problem the text is empty and so is the place.
        Rule(problem.empty(), "rules", "playable rules", "rules.json",
             problem.substr(0, problem.find_first_of(": ")), problem);
        for (size_t i = 0; i < rules->drinks.size(); ++i) {
            const auto& d = rules->drinks[i];
            // The picture is found by id, not by position in the list, so drink 10 needs
            // drink10.png.
            Image("art", "drink" + std::to_string(d.id), "rules.json drinks[" + std::to_string(i) + "].id");
        }
        for (size_t i = 0; i < rules->tricks.size(); ++i) {
            const auto& t = rules->tricks[i];
            // Tricks with an id of zero or below need no card art.
            if (t.id <= 0) continue;
            std::string where = "rules.json tricks[" + std::to_string(i) + "]";
            // A trick has one card picture per rank, counted from its requirements or, without
            // any, from its descriptions, and held between 1 and 4. Trick 3 with no requirements
            // and two descriptions needs card3_0 and card3_1; six requirements would still ask for
            // four pictures.
            size_t ranks = t.required.empty() ? t.desc.size() : t.required.size();
            ranks = std::clamp<size_t>(ranks, 1, 4);
            for (size_t r = 0; r < ranks; ++r)
                Image("art", "card" + std::to_string(t.id) + "_" + std::to_string(r), where + ".id");
            // Trick movies may have any size and frame rate, so the Fam's format is not asked for.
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

    void CheckAnims() {
        anims = Resource<AnimSet>("fam", "anims");
        if (!anims) return;
        for (size_t i = 0; i < anims->anims.size(); ++i) {
            const auto& a = anims->anims[i];
            std::string where = "anims.json anims[" + std::to_string(i) + "].movie";
            // An animation without a movie is broken data, not a missing file, since there is no
            // name to look for.
            if (a.movie.empty())
                Add(Status::Broken, "fam", a.name, "anims.json", where, "no movie");
            else
                Movie("fam", a.movie, where, true);
        }
        for (size_t i = 0; i < anims->rows.size(); ++i) {
            const auto& r = anims->rows[i];
            // A row pointing to no animation is reported here; its tag alone would still satisfy
            // FamHas.
            bool known = std::any_of(anims->anims.begin(), anims->anims.end(),
                                     [&](const AnimDef& a) { return a.name == r.anim; });
            if (!known)
                Add(Status::Broken, "fam", "row " + r.tag, "anims.json",
                    "anims.json rows[" + std::to_string(i) + "].anim",
                    "names no animation: \"" + r.anim + "\"");
        }
        for (size_t i = 0; i < anims->books.size(); ++i) {
            const auto& b = anims->books[i];
            // Frame numbers may repeat within a book. Frames 1, 2, 1 give two findings, because
            // Add drops the second one for the same file.
            for (size_t f = 0; f < b.frames.size(); ++f)
                Image("flipbooks", "fb/" + b.name + "_" + std::to_string(b.frames[f]),
                      "anims.json books[" + std::to_string(i) + "].frames[" + std::to_string(f) + "]");
        }
        for (size_t i = 0; i < anims->mouths.size(); ++i) {
            const auto& m = anims->mouths[i];
            // Goes over the two shapes by address, so the comparison below can tell which of them
            // the place belongs to.
            for (const auto* shape : {&m.small, &m.large})
                for (size_t t = 0; t < shape->tex.size(); ++t)
                    Image("fam", "mouth/" + shape->tex[t],
                          "anims.json mouths[" + std::to_string(i) + "]." +
                              (shape == &m.small ? "small" : "large") + ".tex[" + std::to_string(t) + "]");
        }
    }

    // Also false when the scripts could not be read, so the scripts that the code names are then
    // listed as missing by CheckFixed.
    bool HasScript(const std::string& name) const {
        return scripts && std::any_of(scripts->scripts.begin(), scripts->scripts.end(),
                                      [&](const ScriptEntry& s) { return s.name == name; });
    }

    void CheckScripts() {
        scripts = Resource<ScriptSet>("scripts", "scripts");
        if (!scripts) return;
        // An empty script name means that none is attached, so it is not looked up.
        auto ref = [&](const std::string& name, const std::string& where) {
            if (!name.empty()) Entry(HasScript(name), "scripts", name, "scripts.json", where);
        };
        // Spots and animations are followed only if their resource was read; its absence has its
        // own finding already.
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
            // Files are numbered from 0, so 3 frames need _0, _1 and _2. A hand with 0 frames asks
            // for no file here and is caught by CheckStructure.
            for (int f = 0; f < h.frames; ++f)
                Image("hands", "hands/" + h.name + "_" + std::to_string(f),
                      "hands.json hands[" + std::to_string(i) + "].frames");
        }
    }

    void CheckScene() {
        scene = Resource<SceneData>("scene", "scene");
        if (!scene) return;
        // Reads the file a second time as plain JSON, because the typed record looks the same with
        // an absent glass entry as with an empty one. The glass rule in CheckStructure depends on
        // the difference.
        Json raw = jsonio::Parse(ReadFile(Path("scene.json")), "scene.json");
        sceneHasGlass = raw.contains("glass") && raw["glass"].is_object();
        for (size_t i = 0; i < scene->meshes.size(); ++i) {
            const auto& m = scene->meshes[i];
            std::string where = "scene.json meshes[" + std::to_string(i) + "]";
            // These three names are exempt from needing a .glb file. Their textures are still
            // checked below.
            if (!m.m.empty() && m.m != "sphere" && m.m != "cube" && m.m != "sm_godrays")
                Asset("scene", "mesh/" + m.m, {"mesh/" + m.m + ".glb"}, where + ".m", GlbProblem);
            if (!m.t.empty()) Image("scene", "tex/" + m.t, where + ".t");
        }
    }

    void CheckText() {
        std::vector<std::string> codes;
        // The languages are those of the rules plus the ones the code names, without repeats. If
        // the rules could not be read, the code's own list is still checked.
        if (rules) codes = rules->languages;
        for (const auto& n : FixedNames())
            if (std::string(n.kind) == "language" &&
                std::find(codes.begin(), codes.end(), n.name) == codes.end())
                codes.push_back(n.name);
        for (const auto& code : codes) {
            auto t = Resource<TextSet>("text", "Text/text_" + code);
            // Only tables that could be read are kept, so a missing language gives one finding and
            // not one for each text key.
            if (t) tables[code] = *t;
        }
        if (!rules) return;
        // Each key must be in every table that was read, so a text lacking in one language is
        // reported against that language's file. An empty key stands for no text.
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

    // The code may name an animation directly or the tag of a row, so either one counts as found.
    bool FamHas(const std::string& name) const {
        if (!anims) return false;
        return std::any_of(anims->anims.begin(), anims->anims.end(),
                           [&](const AnimDef& a) { return a.name == name; }) ||
               std::any_of(anims->rows.begin(), anims->rows.end(),
                           [&](const AnimRow& r) { return r.tag == name; });
    }

    // Get picks the field to compare, so one search serves lists whose entries are known by name,
    // tag or id.
    template <class List, class Get>
    static bool Contains(const List& list, const std::string& name, Get get) {
        return std::any_of(list.begin(), list.end(), [&](const auto& e) { return get(e) == name; });
    }

    void CheckFixed() {
        // The kind decides how a name is looked up. A kind without a branch adds nothing here,
        // such as "language", which CheckText has dealt with.
        for (const auto& n : FixedNames()) {
            std::string area = n.area, kind = n.kind, name = n.name;
            if (kind == "image") {
                Image(area, name, "code");
            } else if (kind == "sound" || kind == "music") {
                Sound(area, name, "code");
            } else if (kind == "movie") {
                // These names begin with "mov/", four characters that Movie puts back itself. Only
                // the title area has to meet the Fam's format.
                Movie(area, name.substr(4), "code", area == "title");
            } else if (kind == "font") {
                Font(area, name);
            } else if (kind == "shader") {
                // Shaders are only checked for being there; the empty result means no problem.
                Asset(area, "shaders/" + name, {"shaders/" + name + ".glsl"}, "code",
                      [](const std::string&) { return std::optional<std::string>{}; });
            } else if (kind == "anim") {
                Entry(FamHas(name), area, name, "anims.json", "code");
            } else if (kind == "script") {
                Entry(HasScript(name), area, name, "scripts.json", "code");
            } else if (kind == "hand") {
                // A resource that could not be read counts as not holding the name, so what the
                // code needs from it still shows up as missing.
                Entry(hands && Contains(hands->hands, name, [](const HandEntry& h) { return h.name; }), area,
                      name, "hands.json", "code");
            } else if (kind == "warp") {
                Entry(scene && Contains(scene->warps, name, [](const Placed& p) { return p.tag; }), area,
                      name, "scene.json", "code");
            } else if (kind == "effect") {
                Entry(scene && Contains(scene->effects, name, [](const Placed& p) { return p.id; }), area,
                      name, "scene.json", "code");
            } else if (kind == "mesh") {
                Entry(scene && Contains(scene->meshes, name, [](const Placed& p) { return p.m; }), area,
                      "mesh " + name, "scene.json", "code");
            } else if (kind == "text") {
                // Runs once per table that was read, so with no table there is no finding for the
                // key.
                for (const auto& [code, table] : tables)
                    Entry(std::find(table.k.begin(), table.k.end(), name) != table.k.end(), area, name,
                          "Text/text_" + code + ".json", "code");
            }
        }
        // Her idle phase is read from the row of "Idle", so it must be a row tag, not only an animation.
        if (anims)
            Entry(Contains(anims->rows, "Idle", [](const AnimRow& r) { return r.tag; }), "fam", "row Idle",
                  "anims.json", "code");
    }

    // A rule the code relies on about the shape of the content.
    void Rule(bool holds, const std::string& area, const std::string& what, const std::string& file,
              const std::string& where, const std::string& problem) {
        // A failed rule is Unmet, not Broken: the file reads well, but the game cannot rely on it.
        // RequiredGaps counts it only in a required area.
        Add(holds ? Status::Ok : Status::Unmet, area, what, file, where, holds ? "" : problem);
    }

    void CheckStructure() {
        if (rules) {
            const RulesData& r = *rules;
            // Returns a pointer into the rules, or null for an unknown id, so the strength rules
            // below run only for a drink that exists and an absent one is reported once.
            auto drink = [&](int id) -> const DrinkDef* {
                for (const auto& d : r.drinks)
                    if (d.id == id) return &d;
                return nullptr;
            };
            for (int id : {10, 20, 30, 40, 120})
                Rule(drink(id) != nullptr, "rules", "drink " + std::to_string(id), "rules.json", "drinks",
                     "the code names drink " + std::to_string(id) + " and the rules do not define it");
            if (const DrinkDef* d = drink(10))
                Rule(d->alcohol < 5 && !d->cards.empty(), "rules", "drink 10 is the weak fallback",
                     "rules.json", "drinks (id 10)", "drink 10 needs alcohol below 5 and a card list");
            if (const DrinkDef* d = drink(20))
                Rule(d->alcohol >= 5, "rules", "drink 20 is strong", "rules.json", "drinks (id 20)",
                     "drink 20 needs alcohol 5 or more");
            // The set drops duplicates, so it is compared together with the length of the list:
            // ids 1 to 10 with a second 3 would make the same set but 11 tricks.
            std::set<int> ids;
            for (const auto& t : r.tricks) ids.insert(t.id);
            Rule(ids == std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} && r.tricks.size() == 10, "rules",
                 "tricks 1 to 10", "rules.json", "tricks", "the tricks must be exactly the ids 1 to 10");
            // An id of zero or below means no trick. The place is part of the item's name, so two
            // references to the same unknown trick are both reported.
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
            // The last level is the challenge, so at least one regular level has to come before
            // it.
            Rule(r.levels.size() >= 2, "rules", "levels", "rules.json", "levels",
                 "needs the regular levels and the challenge level last");
            for (size_t i = 0; i < r.levels.size(); ++i) {
                const auto& l = r.levels[i];
                std::string where = "levels[" + std::to_string(i) + "]";
                Rule(!l.famMax.empty(), "rules", where + " rounds", "rules.json", where + ".famMax",
                     "a level needs at least one round");
                // Equal neighbours are allowed: minimum values 0, 3, 3, 7 pass, while 0, 5, 3
                // fails. Because the last match plays, an entry out of order could hide the one
                // meant for a higher value.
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
                // Compared by exact spelling. The same three words are joined into the names of
                // the cut-in books further down, so another value would have no place there.
                const auto& c = r.famSkills[i].cutIn;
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
            // An empty value is allowed and adds no condition to check.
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
            // Uses the flag from CheckScene, since the glass record exists even when the file has
            // no such entry.
            Rule(sceneHasGlass, "scene", "glass fallback", "scene.json", "glass",
                 "without the glass entry no glasses are built");
            Rule(!sc.ghosts.empty(), "scene", "ghosts", "scene.json", "ghosts",
                 "needs at least one soul picture (the first is the fallback)");
            // Counts the liquids on each side of x = -0.7, with -0.7 itself on the left. Liquids
            // at 0 and -1.4 pass; two at 0 give 2 and 0 and fail, as does a third one on either
            // side.
            int left = 0, right = 0;
            for (const auto& m : sc.meshes) {
                if (m.m != "sm_boardliquid_wave") continue;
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
                // The book may match by name or by key. Without the animations nothing is found,
                // so each cut-in in use is reported as missing.
                bool found =
                    anims && std::any_of(anims->books.begin(), anims->books.end(),
                                         [&](const BookDef& b) { return b.name == key || b.key == key; });
                Entry(found, "flipbooks", "cut-in " + key, "anims.json", where);
            };
            // An unknown skill id gives an empty name, just like a skill without a cut-in, and the
            // pair loop below skips both.
            auto cutInOf = [&](int id) -> std::string {
                for (const auto& f : rules->famSkills)
                    if (f.id == id) return f.cutIn;
                return "";
            };
            // Fixes the order in which two names are joined, so a pair has one book whichever way
            // round the combo lists it.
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
                    // A pair book is needed only when both rules bring a cut-in.
                    if (a.empty() || b.empty()) continue;
                    // With Card first and Bottle second the two are swapped, and the book looked
                    // for is "BottleCard".
                    if (order(b) < order(a)) std::swap(a, b);
                    book(a + b,
                         "rules.json levels[" + std::to_string(l) + "].combos[" + std::to_string(c) + "]");
                }
        }
        if (anims) {
            for (size_t i = 0; i < anims->books.size(); ++i) {
                const auto& b = anims->books[i];
                // Checks the book's own figures; whether the picture of each frame exists was
                // settled in CheckAnims.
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

// Counts missing and unmet items in the required areas. Broken items are left out, because Passed
// refuses those in any area.
int Report::RequiredGaps(const std::set<std::string>& required) const {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const Item& i) {
        return (i.status == Status::Missing || i.status == Status::Unmet) && required.count(i.area);
    }));
}

// An empty set of required areas still demands that nothing is broken, so a damaged file cannot be
// excused the way an absent one can.
bool Report::Passed(const std::set<std::string>& required) const {
    return Count(Status::Broken) == 0 && RequiredGaps(required) == 0;
}

Report Check(const Options& options) {
    // The temporary Run refers to options only until the end of this statement, and the report is
    // moved out before then.
    return Run(options).Go();
}

// The list is built on the first call and lives to the end of the program, so callers may keep the
// reference.
const std::vector<std::string>& Areas() {
    static const std::vector<std::string> areas = {
        "rules",  "ui",        "art",     "sound", "voice", "music",   "fam",   "title", "opening",
        "movies", "flipbooks", "scripts", "text",  "fonts", "shaders", "hands", "scene"};
    return areas;
}

}  // namespace zolva::contentcheck
