#pragma once
// The content door: every resource the game loads by name comes through here, from one folder.
// Pictures and sound clips that nobody outside the door holds and nobody asked for in this frame or
// the one before (what is on screen is asked for every frame) are kept for reuse only up to a spare
// budget each (`spareTextureBytes`, `spareClipBytes`); past it, the ones asked for longest ago are
// forgotten, so a long session holds what is in use plus the budgets, not everything it ever
// showed or played. Models, shaders and fonts are few and kept.
// Names carry their folder and no extension:
//   "rules", "Text/text_en"   JSON text (NAME.json) and the records read from it
//   "ui/btn_on", "tex/wood"   PNG textures
//   "mesh/sm_table"           glTF 2.0 binary meshes (.glb)
//   "shaders/Unlit"           shaders (.glsl); "Unlit" alone names the same one
//   "snd/coin"                sound clips (.ogg, else .wav)
//   "mov/fam_idle"            movies (.mp4): the file's path, which a video player opens
//   "font/Oswald-Medium"      fonts: the files the alias table font/fonts.json gives the name, else
//                             the font's own NAME.ttf or NAME.otf
// Every file is opened through the folder's confinement, so no name reads outside it. Loads are
// cached by name, failures too. A caller that passes a ContentProblem learns why a load failed and
// reports it itself; otherwise a broken file is logged once as an error, and a missing one once as a
// warning (missing content shows or plays nothing).

#include <concepts>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Text3D.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"

namespace zolva {

struct ContentProblem {
    enum class Kind { None, Refused, Missing, Broken };
    Kind kind = Kind::None;
    std::string file;  // the file looked for or loaded, relative to the content folder ("snd/coin.ogg")
    std::string why;   // what is wrong with a refused or broken one
    explicit operator bool() const { return kind != Kind::None; }
};

// The files that serve a font resource, in the order their faces are tried.
struct FontFiles {
    std::vector<std::string> regular;  // paths to open
    std::vector<std::string> italic;   // tried first for italic text
};

// How many loads the door keeps, by kind (failures included).
struct ContentCounts {
    size_t textures = 0, models = 0, shaders = 0, clips = 0, fonts = 0;
    size_t textureBytes = 0, clipBytes = 0;  // the pixels (or the driver's copy) and the samples
    size_t evicted = 0;                      // pictures and clips forgotten over the spare budgets
};

class Content {
public:
    explicit Content(std::string folder);
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    const std::string& Folder() const { return folder.Folder(); }
    // The path of a file name (with its extension) inside the folder; none, logged, when refused.
    std::optional<std::string> Path(std::string_view file) const;
    bool Exists(std::string_view file) const;
    // The path of a file that exists inside the folder; otherwise none, with `problem` saying it
    // was refused or is missing.
    std::optional<std::string> ExistingPath(std::string_view file, ContentProblem& problem) const;

    // The text of NAME.json.
    std::optional<std::string> Text(const std::string& name, ContentProblem* problem = nullptr);
    // The same, or a JsonError that names the resource and what is wrong ("rules: missing ...").
    std::string ReadText(const std::string& name);
    // The one way the game loads a JSON resource. Read: one it cannot do without; NAME.json read
    // into a T, or a JsonError that names the resource, the JSON path and what was expected
    // ("rules: levels[3].famMax[1]: ..."). `parse(text, name)` stands in for the plain record
    // reader where the record checks more. Optional: one the game goes on without; the same
    // message is logged once as "content: ...; <what the game does without it>" and none is
    // returned. A broken one is an error; a missing one too, unless the game is complete without
    // it (`Absent::Allowed`: a warning).
    enum class Absent { Fault, Allowed };
    template <class T>
    T Read(const std::string& name);  // throws JsonError
    template <class T, std::invocable<const std::string&, const std::string&> Parse>
    T Read(const std::string& name, Parse parse);  // throws what `parse` throws
    template <class T>
    std::optional<T> Optional(const std::string& name, std::string_view without = {},
                              Absent absent = Absent::Fault);
    template <class T, std::invocable<const std::string&, const std::string&> Parse>
    std::optional<T> Optional(const std::string& name, Parse parse, std::string_view without = {},
                              Absent absent = Absent::Fault);
    // Below both: the problem handed back, nothing logged (the content checker reports it itself).
    template <class T>
    std::optional<T> Read(const std::string& name, ContentProblem& problem);

    TexturePtr Texture(const std::string& name, ContentProblem* problem = nullptr);
    // Serves `picture` under `name` from now on, as though it had been loaded (a picture the
    // program makes); it is kept and forgotten as the loaded ones are.
    void PutTexture(const std::string& name, TexturePtr picture);
    // With `decodeOnWorkers`, reads the pictures named and decodes them on a few worker threads;
    // Texture then takes each as it is done (waiting only for one not yet decoded).
    void Prefetch(const std::vector<std::string>& names);
    ModelPtr Model(const std::string& name, ContentProblem* problem = nullptr);
    ShaderPtr Shader(const std::string& name, ContentProblem* problem = nullptr);
    ClipPtr Clip(const std::string& name, ContentProblem* problem = nullptr);
    // The same clip without holding up the frame: with `decodeOnWorkers`, the first call reads the
    // file and starts decoding it on a worker thread, and until that is done every call returns
    // null with `pending` set (ask again next frame); then it is cached as Clip caches it.
    ClipPtr ClipSoon(const std::string& name, bool& pending, ContentProblem* problem = nullptr);
    // Off, ClipSoon decodes at once as Clip does and Prefetch does nothing (the headless backend,
    // for frame-exact tests).
    bool decodeOnWorkers = false;
    // The path of the movie file for a video player. A missing file still has its path (the player
    // reports it); `problem` says it is missing.
    std::optional<std::string> MoviePath(const std::string& name, ContentProblem* problem = nullptr);

    std::optional<FontFiles> FontFilesOf(const std::string& name, ContentProblem* problem = nullptr);
    // The alias table's fallback faces, which every font tries after its own; the ones that cannot
    // be used are left out and reported.
    std::vector<std::string> FallbackFonts(std::vector<ContentProblem>* problems = nullptr);
    // The first file of a font resource, whole (the scene's 3D text takes it).
    FontPtr Font(const std::string& name, ContentProblem* problem = nullptr);

    // Forgets every cached load, so changed files are read again.
    void Clear();
    // Bytes of pictures (4 a pixel, whether the pixels are here or in the driver) and of decoded
    // samples kept for reuse while nobody else holds them. 112 MB of pictures holds every frame of
    // the hands' gestures (about 100 MB) with the cards and drinks, so a gesture is not decoded
    // again each time; the content's pictures come to about 320 MB in all. 32 MB of samples is
    // about three minutes of stereo sound at 44.1 kHz.
    size_t spareTextureBytes = size_t(112) << 20;
    size_t spareClipBytes = size_t(32) << 20;
    // The engine's frame count moves on (for what was asked for lately).
    void NextFrame() { ++frame; }
    ContentCounts Counts() const;

private:
    template <class T>
    struct Loaded {
        T value;
        ContentProblem problem;
        uint64_t asked = 0;  // the frame it was last asked for in
    };
    struct FontTable;

    ConfinedFolder folder;
    template <class T, class Load>
    T Cached(std::map<std::string, Loaded<T>, std::less<>>& cache, const std::string& key,
             ContentProblem* problem, Load load);

    std::map<std::string, Loaded<TexturePtr>, std::less<>> textures;
    std::map<std::string, Loaded<ModelPtr>, std::less<>> models;
    std::map<std::string, Loaded<ShaderPtr>, std::less<>> shaders;
    std::map<std::string, Loaded<ClipPtr>, std::less<>> clips;
    std::map<std::string, std::future<Loaded<TexturePtr>>, std::less<>> picturesDecoding;  // Prefetch's
    std::vector<std::future<void>> prefetchers;
    static Loaded<TexturePtr> DecodePicture(const std::string& bytes, const std::string& name);
    using Decoding = std::map<std::string, std::future<Loaded<ClipPtr>>, std::less<>>;
    Decoding decoding;  // ClipSoon's workers
    ClipPtr TakeDecoded(Decoding::iterator it, ContentProblem* problem);
    std::map<std::string, Loaded<FontPtr>, std::less<>> fonts;
    std::shared_ptr<FontTable> fontTable;
    uint64_t frame = 0;
    size_t evicted = 0;
    // Forgets the entries of `cache` nobody else holds, longest unasked first, until their bytes
    // are within `spare`; `keep` (just loaded) stays whatever its size.
    template <class T, class Bytes>
    void Trim(std::map<std::string, Loaded<T>, std::less<>>& cache, size_t spare, const T& keep, Bytes bytes);
    static size_t PictureBytes(const zolva::Texture& t);
    static size_t ClipBytes(const AudioClip& c);

    // Reads a file found inside the folder; a refused, missing or unreadable one fills `problem`.
    std::optional<std::string> ReadBytes(const std::string& file, ContentProblem& problem);
    FontTable& Fonts();
    std::string Describe(const std::string& name, const ContentProblem& problem) const;
};

// Decoders, usable without the door (tests, tools).
TexturePtr DecodePng(const std::string& bytes, const std::string& name);  // null when not an image
ModelPtr DecodeGlb(const std::string& bytes, const std::string& name, std::string* error = nullptr);
// Writes RGBA rows (top to bottom) as a PNG file; false on failure.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

template <class T>
std::optional<T> Content::Read(const std::string& name, ContentProblem& problem) {
    auto text = Text(name, &problem);
    if (!text) return std::nullopt;
    try {
        return FromJson<T>(*text, name);
    } catch (const JsonError& e) {
        problem = {ContentProblem::Kind::Broken, name + ".json", e.what()};
        return std::nullopt;
    }
}

template <class T>
T Content::Read(const std::string& name) {
    return FromJson<T>(ReadText(name), name);
}

template <class T, std::invocable<const std::string&, const std::string&> Parse>
T Content::Read(const std::string& name, Parse parse) {
    return parse(ReadText(name), name);
}

template <class T>
std::optional<T> Content::Optional(const std::string& name, std::string_view without, Absent absent) {
    return Optional<T>(
        name, [](const std::string& text, const std::string& source) { return FromJson<T>(text, source); },
        without, absent);
}

template <class T, std::invocable<const std::string&, const std::string&> Parse>
std::optional<T> Content::Optional(const std::string& name, Parse parse, std::string_view without,
                                   Absent absent) {
    ContentProblem problem;
    std::string line = "content: ";
    LogLevel level = LogLevel::Error;
    if (std::optional<std::string> text = Text(name, &problem)) {
        try {
            return parse(*text, name);
        } catch (const std::exception& e) {
            line += e.what();
        }
    } else {
        line += Describe(name, problem);
        if (problem.kind == ContentProblem::Kind::Missing && absent == Absent::Allowed)
            level = LogLevel::Warning;
    }
    if (!without.empty()) line += "; " + std::string(without);
    Log(level, line);
    return std::nullopt;
}

}  // namespace zolva
