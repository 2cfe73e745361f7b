/*
 * Turns names inside one content folder into decoded pictures, models, shaders, clips and fonts,
 * and keeps the results. A request goes from a checked path to the file's bytes, then through a
 * decoder into a cache entry that holds the value together with its problem, so a failure is
 * remembered as well as a success. Pictures and clips can also be decoded on worker threads; their
 * futures wait in side maps until a later request moves the result into the cache. The caches and
 * side maps carry no lock, so only the decoding runs on workers, on data they own. After an
 * addition, pictures and clips nobody else holds are dropped, the longest unused first, until they
 * fit their spare size.
 */
#include "engine/content/Content.hpp"

#include <stb_image.h>
#include <stb_image_write.h>
#include <tiny_gltf.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <string_view>
#include <thread>

#include "base/Json.hpp"
#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"

namespace zolva {

namespace {

using Kind = ContentProblem::Kind;

// The largest file of each kind the door reads whole: many times what the content holds, and
// small enough that a wrong file is refused before it fills the memory.
std::uint64_t MaxBytes(std::string_view file) {
    // The extension is the text from the last dot. A name without one gets an empty extension and
    // so the largest limit; substr(npos) would throw. Shifting by 20 counts in MiB: 16 << 20 is
    // 16,777,216 bytes.
    const auto dot = file.rfind('.');
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : file.substr(dot);
    if (ext == ".json") return std::uint64_t{16} << 20;
    if (ext == ".glsl") return std::uint64_t{1} << 20;
    if (ext == ".png") return std::uint64_t{64} << 20;
    return std::uint64_t{128} << 20;  // meshes, sounds, fonts
}

// Relative to the content folder. The same string labels the table's problems.
const char* const kFontTable = "font/fonts.json";

// One font entry of the alias table.
struct FontEntry {
    // Names below "font/". At least one is needed here, while `italic` may stay empty; Font loads
    // the bytes of the first one only.
    std::vector<std::string> files;
    std::vector<std::string> italic;
    ZOLVA_FIELDS(files, italic)
};

// TrueType, OpenType or a collection, by the first four bytes.
bool LooksLikeFont(const std::string& path) {
    // A file shorter than four bytes fails the read and is no font. The first signature is given
    // with its length because it contains zero bytes, at which a plain C string would end.
    char head[4] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(head, 4)) return false;
    const std::string_view h(head, 4);
    return h == std::string_view("\x00\x01\x00\x00", 4) || h == "OTTO" || h == "true" || h == "ttcf";
}

}  // namespace

// Filled once by Fonts() and then shared by FontFilesOf and FallbackFonts. Both look at `problem`
// first, because a table that failed halfway may already have `fonts` filled in.
struct Content::FontTable {
    ContentProblem problem;  // the table as a whole is unusable
    // Not an object while the table is absent or has no "fonts", so check is_object() before
    // searching it.
    Json fonts;              // resource name -> entry
    std::vector<std::string> fallback;
    bool told = false;  // the table's problem was logged

    // A caller that does not ask for the table's problem gets it logged, once for all fonts.
    void Tell(ContentProblem* asked) {
        if (asked) {
            *asked = problem;
        } else if (!told) {
            told = true;
            LogError("content: " + problem.file + ": " + problem.why);
        }
    }
};

Content::Content(std::string dir) : folder(std::move(dir)) {}

std::optional<std::string> Content::Path(std::string_view file) const {
    return folder.Resolve(file);
}

// A name that leaves the folder and a file that isn't there both give false; ExistingPath tells
// them apart.
bool Content::Exists(std::string_view file) const {
    auto p = Path(file);
    return p && FileExists(*p);
}

// `problem` is overwritten on each call. On success it has Kind::None but still carries the file
// name, so a caller can tell which file answered.
std::optional<std::string> Content::ExistingPath(std::string_view file, ContentProblem& problem) const {
    problem = {Kind::None, std::string(file), {}};
    auto path = Path(file);
    // Checked before the disk is touched, so a name that leads outside is never probed for
    // existence.
    if (!path) {
        problem = {Kind::Refused, std::string(file), "the name leaves the content folder"};
        return std::nullopt;
    }
    if (!FileExists(*path)) {
        problem = {Kind::Missing, std::string(file), {}};
        return std::nullopt;
    }
    return path;
}

// Exceptions from reading become a Broken problem here, so loaders need to test only the returned
// optional.
std::optional<std::string> Content::ReadBytes(const std::string& file, ContentProblem& problem) {
    auto path = ExistingPath(file, problem);
    if (!path) return std::nullopt;
    try {
        // Pass `file` with its extension: the size limit is chosen from it.
        return ReadFile(*path, MaxBytes(file));
    } catch (const std::exception& e) {
        problem = {Kind::Broken, file, e.what()};
        return std::nullopt;
    }
}

std::string Content::Describe(const std::string& name, const ContentProblem& problem) const {
    switch (problem.kind) {
        case Kind::Refused:
            return name + ": not a resource name inside the content folder";
        case Kind::Missing:
            return name + ": missing (no file " + JoinPath(Folder(), problem.file) + ")";
        // Broken carries its own reason in `why`, which the two cases above do not need.
        default:
            return name + ": " + problem.why;
    }
}

namespace {

// Hands a load's outcome to the caller who asked for it, or else logs it once: a broken file as an
// error, a missing one as a warning (the game goes on without it, but whoever made the content
// should hear which file its first use looked for).
void Report(const ContentProblem& found, ContentProblem* asked, bool fresh) {
    // A caller who passes `asked` receives the outcome on each call, success included, and then
    // nothing is logged.
    if (asked) {
        *asked = found;
    } else if (fresh && found.kind == Kind::Broken) {
        LogError("content: " + found.file + ": " + found.why);
    } else if (fresh && found.kind == Kind::Missing) {
        LogWarning("content: " + found.file + ": missing, used without it");
    }
}

}  // namespace

// Not cached: each call reads the file again, and without `problem` each failure is logged again.
std::optional<std::string> Content::Text(const std::string& name, ContentProblem* problem) {
    ContentProblem found;
    auto text = ReadBytes(name + ".json", found);
    Report(found, problem, true);
    return text;
}

// For callers who cannot go on without the text. Passing its own problem keeps Text from logging,
// so the failure is told once, by the exception.
std::string Content::ReadText(const std::string& name) {
    ContentProblem problem;
    auto text = Text(name, &problem);
    if (!text) throw JsonError(Describe(name, problem));
    return *text;
}

// The cached load of `key`, made on first use by `load`; its problem is reported each time, and
// logged only the first time.
template <class T, class Load>
T Content::Cached(std::map<std::string, Loaded<T>, std::less<>>& cache, const std::string& key,
                  ContentProblem* problem, Load load) {
    // Failures are kept too: a missing file leaves an entry with a null value and its problem, so
    // later requests do not go back to the disk until the entry is replaced or Clear runs.
    auto it = cache.find(key);
    const bool fresh = it == cache.end();
    if (fresh) {
        // Loaded aside and inserted afterwards, so a `load` that throws leaves no half-made entry
        // behind.
        Loaded<T> loaded;
        load(loaded);
        it = cache.emplace(key, std::move(loaded)).first;
    }
    // The stamp Trim goes by; it is renewed on hits as well, which makes the order one of last use
    // and not of loading.
    it->second.asked = frame;
    Report(it->second.problem, problem, fresh);
    return it->second.value;
}

// Uses no state of the Content object, which is what lets Prefetch's workers run it while the main
// thread uses the caches.
Content::Loaded<TexturePtr> Content::DecodePicture(const std::string& bytes, const std::string& name) {
    Loaded<TexturePtr> load;
    // On success the problem stays empty; on failure the value stays null. Callers rely on exactly
    // one of the two being set.
    load.value = DecodePng(bytes, name);
    if (load.value) {
        load.value->releaseAfterUpload = true;  // the driver's copy is enough
    } else {
        // The decoder's own checks refuse some files before the image library sees them; its
        // reason is kept per thread.
        const char* why = stbi_failure_reason();
        load.problem = {Kind::Broken, name + ".png",
                        std::string("not a readable PNG") + (why ? ": " : "") + (why ? why : "")};
    }
    return load;
}

// Three ways to a picture: take over a decode Prefetch started, find it in the cache, or read and
// decode it now.
TexturePtr Content::Texture(const std::string& name, ContentProblem* problem) {
    if (auto it = picturesDecoding.find(name); it != picturesDecoding.end()) {
        // Blocks until the worker has finished this picture. A future gives its value once, so the
        // entry is erased straight after.
        Loaded<TexturePtr> done = it->second.get();
        picturesDecoding.erase(it);
        auto& kept = textures.insert_or_assign(name, std::move(done)).first->second;
        kept.asked = frame;
        // Counts as fresh although the map may know the name: this is the first time the worker's
        // outcome can be reported.
        Report(kept.problem, problem, true);
        // This copy is both the result and the `keep` argument, so trimming cannot take away the
        // picture just asked for.
        TexturePtr value = kept.value;
        Trim(textures, spareTextureBytes, value, [](const zolva::Texture& t) { return PictureBytes(t); });
        return value;
    }
    // Only a request that added an entry can push the cache over its limit, so hits skip the walk
    // through the whole map.
    const size_t before = textures.size();
    TexturePtr value = Cached(textures, name, problem, [&](Loaded<TexturePtr>& load) {
        // A successful read is followed by replacing the whole entry, so the decoder's problem, or
        // none, takes the place of the one ReadBytes wrote.
        if (auto bytes = ReadBytes(name + ".png", load.problem)) load = DecodePicture(*bytes, name);
    });
    if (textures.size() != before)
        Trim(textures, spareTextureBytes, value, [](const zolva::Texture& t) { return PictureBytes(t); });
    return value;
}

// Forgetting a decode under way comes first: otherwise the next Texture call would take the
// worker's result and overwrite the picture put here. It does not wait, since the future comes
// from a promise and the worker owns its job.
void Content::PutTexture(const std::string& name, TexturePtr picture) {
    picturesDecoding.erase(name);
    Loaded<TexturePtr>& kept = textures[name];
    // The empty problem also wipes an earlier failure under this name, and the stamp counts as a
    // use in this frame.
    kept = {std::move(picture), {}, frame};
}

// Counts four bytes a pixel from the dimensions, so 1024 by 1024 is 4,194,304 bytes. Widening
// before multiplying keeps large sizes from overflowing int.
size_t Content::PictureBytes(const zolva::Texture& t) {
    return size_t(t.Width()) * size_t(t.Height()) * 4;
}

// Two bytes a sample: 48,000 samples count as 96,000 bytes.
size_t Content::ClipBytes(const AudioClip& c) {
    return c.samples.size() * sizeof(std::int16_t);
}

// Only entries nobody else holds count towards `spare`; what is in use may take any amount. With a
// spare of 10 and three unheld entries of 6 bytes last asked for in frames 1, 2 and 3, the total
// goes 18, 12, 6, and the first two are forgotten.
template <class T, class Bytes>
void Content::Trim(std::map<std::string, Loaded<T>, std::less<>>& cache, size_t spare, const T& keep,
                   Bytes bytes) {
    using Entry = typename std::map<std::string, Loaded<T>, std::less<>>::iterator;
    // Iterators can be collected because erasing from a std::map invalidates only the erased one.
    std::vector<Entry> unheld;
    size_t total = 0;
    for (Entry it = cache.begin(); it != cache.end(); ++it) {
        // A reference, since a copy would raise use_count to 2 and no entry would ever qualify.
        // Null values stay: they cost no pixels and remember a failure. Entries asked for in this
        // frame or the one before stay as well: in frame 10, a stamp of 9 is kept and 8 may go.
        const T& v = it->second.value;
        // The door's own reference is the only one: nothing shows or plays it now.
        if (!v || v == keep || v.use_count() != 1 || it->second.asked + 1 >= frame) continue;
        total += bytes(*v);
        unheld.push_back(it);
    }
    if (total <= spare) return;
    std::sort(unheld.begin(), unheld.end(),
              [](Entry a, Entry b) { return a->second.asked < b->second.asked; });
    for (Entry it : unheld) {
        if (total <= spare) break;
        // The size is taken before the erase, which destroys the object it is measured from.
        total -= bytes(*it->second.value);
        cache.erase(it);
        ++evicted;
    }
#ifdef __GLIBC__
    // The forgotten pixels and samples were large blocks amid the heap, which the allocator keeps
    // once its mmap threshold has risen; handing their pages back keeps the process's size with
    // what it holds instead of what it once held.
    malloc_trim(0);
#endif
}

// Reads the files on the calling thread and decodes them on workers; Texture collects each result
// by name. It is only a head start: names skipped here are loaded by Texture in the ordinary way.
void Content::Prefetch(const std::vector<std::string>& names) {
    if (!decodeOnWorkers) return;
    struct Job {
        std::string name, bytes;
        std::promise<Loaded<TexturePtr>> done;
    };
    // Shared with the workers, whose copies of the pointer keep the jobs alive after this call
    // returns. The list must be complete before the first worker starts, because push_back may
    // move the jobs.
    auto jobs = std::make_shared<std::vector<Job>>();
    for (const std::string& name : names) {
        // Also catches a name listed twice, as its first appearance is by then in
        // picturesDecoding.
        if (textures.count(name) || picturesDecoding.count(name)) continue;
        ContentProblem found;
        auto bytes = ReadBytes(name + ".png", found);
        if (!bytes) continue;  // Texture reports it when it is asked for
        jobs->push_back({name, std::move(*bytes), {}});
        // The future stays tied to its promise even when the vector grows and moves the job.
        picturesDecoding.emplace(name, jobs->back().done.get_future());
    }
    if (jobs->empty()) return;
    // One counter for all workers: each atomic increment hands out a different index, so no
    // picture is decoded twice and a worker with small pictures simply takes more of them.
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    // At most four, and no more than there are pictures or cores: ten pictures on two cores get 2
    // workers, three on eight cores get 3. hardware_concurrency may answer 0 when it doesn't know,
    // hence the lower bound of 1.
    const std::size_t workers =
        std::min<std::size_t>({jobs->size(), 4, std::max(1u, std::thread::hardware_concurrency())});
    // The futures must be stored: the destructor of one from std::async waits for its thread, so
    // dropping it here would make Prefetch block until the decoding is done.
    for (std::size_t w = 0; w < workers; ++w)
        prefetchers.push_back(std::async(std::launch::async, [jobs, next] {
            for (std::size_t i; (i = (*next)++) < jobs->size();) {
                Job& job = (*jobs)[i];
                job.done.set_value(DecodePicture(job.bytes, job.name));
                // Swapping with an empty string releases the file's bytes at once; clear() may
                // keep the capacity for as long as the job list lives.
                std::string().swap(job.bytes);
            }
        }));
}

ModelPtr Content::Model(const std::string& name, ContentProblem* problem) {
    return Cached(models, name, problem, [&](Loaded<ModelPtr>& load) {
        if (auto bytes = ReadBytes(name + ".glb", load.problem)) {
            std::string error;
            // Whatever the decoder throws becomes a Broken entry, so one bad model does not unwind
            // into the caller and is not decoded again on the next request.
            try {
                load.value = DecodeGlb(*bytes, name, &error);
            } catch (const std::exception& e) {
                error = e.what();
                load.value = nullptr;
            }
            // DecodeGlb can fail without giving a reason, for instance on an accessor index out of
            // range; the general text covers that.
            if (!load.value)
                load.problem = {Kind::Broken, name + ".glb", error.empty() ? "not a glTF binary" : error};
        }
    });
}

ShaderPtr Content::Shader(const std::string& name, ContentProblem* problem) {
    // "water" and "shaders/water" become the same key, so both spellings share one cached shader.
    const std::string file = name.rfind("shaders/", 0) == 0 ? name : "shaders/" + name;
    return Cached(shaders, file, problem, [&](Loaded<ShaderPtr>& load) {
        if (auto text = ReadBytes(file + ".glsl", load.problem)) {
            try {
                // Includes are always looked up below "shaders/", with the same folder check and
                // size limit as the shader itself. Why one could not be read is dropped; the
                // expander only learns that there is no text.
                auto read = [this](const std::string& other) -> std::optional<std::string> {
                    ContentProblem ignored;
                    return ReadBytes("shaders/" + other + ".glsl", ignored);
                };
                // substr(8) takes off "shaders/", which is eight characters and is certain to be
                // there after the line that built `file`.
                load.value = ParseShader(file.substr(8), ExpandIncludes(file.substr(8), *text, read));
            } catch (const std::exception& e) {
                load.problem = {Kind::Broken, file + ".glsl", e.what()};
            }
            // For a parser that returns null without throwing. The second test keeps the more
            // exact message of an exception.
            if (!load.value && !load.problem) load.problem = {Kind::Broken, file + ".glsl", "not a shader"};
        }
    });
}

ContentCounts Content::Counts() const {
    // The braces fill the first five fields in their order of declaration. The numbers are map
    // sizes, so remembered failures count as entries, while work still on a thread does not.
    ContentCounts c{textures.size(), models.size(), shaders.size(), clips.size(), fonts.size()};
    c.evicted = evicted;
    // All cached pictures count here, held or not, so the sum can well be above the spare size,
    // which limits only the unheld ones.
    for (const auto& [name, t] : textures)
        if (t.value) c.textureBytes += size_t(t.value->Width()) * size_t(t.value->Height()) * 4;
    for (const auto& [name, clip] : clips)
        if (clip.value) c.clipBytes += clip.value->samples.size() * sizeof(std::int16_t);
    return c;
}

ClipPtr Content::Clip(const std::string& name, ContentProblem* problem) {
    // A clip ClipSoon is decoding is waited for rather than decoded twice.
    if (auto it = decoding.find(name); it != decoding.end()) return TakeDecoded(it, problem);
    // As in Texture, trimming follows only when the request added an entry.
    const size_t before = clips.size();
    ClipPtr value = Cached(clips, name, problem, [&](Loaded<ClipPtr>& load) {
        // The answer if neither extension exists; it names the .ogg, the first one tried.
        load.problem = {Kind::Missing, name + ".ogg", {}};
        for (const char* ext : {".ogg", ".wav"}) {
            ContentProblem found;
            auto bytes = ReadBytes(name + ext, found);
            // Only a missing file leads on to the next extension. An .ogg that exists but cannot
            // be read or decoded ends the search, so its error is not hidden by a .wav beside it.
            if (found.kind == Kind::Missing) continue;
            load.problem = found;
            if (bytes) {
                std::string why;
                load.value = DecodeClip(
                    {reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()}, name, &why);
                if (!load.value) load.problem = {Kind::Broken, name + ext, why};
            }
            break;
        }
    });
    if (clips.size() != before)
        Trim(clips, spareClipBytes, value, [](const AudioClip& c) { return ClipBytes(c); });
    return value;
}

// Moves a worker's clip into the cache. It waits if the decode is not finished: Clip relies on
// that, while ClipSoon calls it only when the result is ready.
ClipPtr Content::TakeDecoded(Decoding::iterator it, ContentProblem* problem) {
    Loaded<ClipPtr> done = it->second.get();
    // Copied, because the key is destroyed together with the entry erased on the next line.
    const std::string name = it->first;
    decoding.erase(it);
    auto& kept = clips.insert_or_assign(name, std::move(done)).first->second;
    kept.asked = frame;
    Report(kept.problem, problem, true);  // as a fresh load: the one report of a broken file
    ClipPtr value = kept.value;
    Trim(clips, spareClipBytes, value, [](const AudioClip& c) { return ClipBytes(c); });
    return value;
}

// For callers that must not wait for a decode. Null with `pending` true means ask again later, and
// `problem` is then left untouched; with `pending` false the answer is final, and null means
// failure.
ClipPtr Content::ClipSoon(const std::string& name, bool& pending, ContentProblem* problem) {
    pending = false;
    auto it = decoding.find(name);
    if (it == decoding.end()) {
        // Without workers, or with an outcome already cached, there is nothing to start and Clip
        // answers at once.
        if (!decodeOnWorkers || clips.count(name)) return Clip(name, problem);
        // Reading is quick and stays here, behind the folder's checks; only the decoding moves.
        for (const char* ext : {".ogg", ".wav"}) {
            ContentProblem found;
            auto bytes = ReadBytes(name + ext, found);
            if (found.kind == Kind::Missing) continue;
            if (!bytes) break;  // refused or unreadable: Clip reports it
            const std::string file = name + ext;
            // The task owns copies of the names and the file's bytes, so it depends on nothing in
            // this object. Keeping its future in `decoding` is also what lets this call return, as
            // the destructor of a std::async future waits for the task.
            decoding.emplace(name, std::async(std::launch::async, [name, file, data = std::move(*bytes)] {
                                 Loaded<ClipPtr> load;
                                 std::string why;
                                 load.value = DecodeClip(
                                     {reinterpret_cast<const unsigned char*>(data.data()), data.size()}, name,
                                     &why);
                                 if (!load.value) load.problem = {Kind::Broken, file, why};
                                 return load;
                             }));
            pending = true;
            return nullptr;
        }
        // No file could be handed to a worker. Clip repeats the lookup, and stores and reports the
        // failure like any other.
        return Clip(name, problem);
    }
    // A wait of zero seconds only asks whether the task is done.
    if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        pending = true;
        return nullptr;
    }
    return TakeDecoded(it, problem);
}

// Gives a path and not the contents, and neither caches nor logs: the outcome goes only to
// `problem`. A refused name has no path at all.
std::optional<std::string> Content::MoviePath(const std::string& name, ContentProblem* problem) {
    const std::string file = name + ".mp4";
    ContentProblem found;
    auto path = ExistingPath(file, found);
    if (problem) *problem = found;
    // A missing movie still has its path: the player opens it and reports the failure itself.
    if (path || found.kind != Kind::Missing) return path;
    return Path(file);
}

Content::FontTable& Content::Fonts() {
    if (fontTable) return *fontTable;
    // Stored before the file is read, so a missing or broken table is remembered too and not read
    // again until Clear.
    fontTable = std::make_shared<FontTable>();
    FontTable& table = *fontTable;
    ContentProblem found;
    auto text = ReadBytes(kFontTable, found);
    // Having no table is no problem: the empty one sends each font to the search by its own file
    // name.
    if (found.kind == Kind::Missing) return table;
    if (!text) {
        table.problem = found;
    } else {
        try {
            Json root = jsonio::Parse(*text, kFontTable);
            if (!root.is_object()) jsonio::Fail("(top)", "an object", root);
            // A null member counts as absent, here and for "fallback"; any other wrong type makes
            // the whole table unusable.
            if (auto f = root.find("fonts"); f != root.end() && !f->is_null()) {
                if (!f->is_object()) jsonio::Fail("fonts", "an object", *f);
                table.fonts = *f;
            }
            if (auto f = root.find("fallback"); f != root.end() && !f->is_null())
                jsonio::ReadValue(*f, table.fallback, "fallback");
        } catch (const JsonError& e) {
            table.problem = {Kind::Broken, kFontTable, e.what()};
        }
    }
    return table;
}

namespace {

// The path of one font file of the alias table or of a font's own name, or what is wrong with it.
std::optional<std::string> FontFileAt(const Content& content, const std::string& file,
                                      ContentProblem& problem) {
    // Existence first, then the signature, so a missing file is told apart from one that is no
    // font. On success `problem` holds only the file name.
    auto path = content.ExistingPath(file, problem);
    if (!path) return std::nullopt;
    if (!LooksLikeFont(*path)) {
        problem = {Kind::Broken, file, "not a TrueType or OpenType font"};
        return std::nullopt;
    }
    return path;
}

}  // namespace

// Looks in the alias table first and then for a file named after the font. An unusable table fails
// every font, even one whose own file exists, since the table might have said something else about
// it.
std::optional<FontFiles> Content::FontFilesOf(const std::string& name, ContentProblem* problem) {
    ContentProblem found;
    std::optional<FontFiles> files;
    FontTable& table = Fonts();
    // When there is no object to search, end() is a mere placeholder; the branch below tests
    // is_object() again before it looks at the iterator.
    const auto entry = table.fonts.is_object() ? table.fonts.find(name) : table.fonts.end();
    if (table.problem) {
        table.Tell(problem);
        return files;
    } else if (table.fonts.is_object() && entry != table.fonts.end()) {
        const std::string path = "fonts." + name;
        FontEntry e;
        try {
            jsonio::ReadValue(*entry, e, path);
            // An entry must name a regular file, even if it lists italic ones. Callers may
            // therefore take the first regular file without checking.
            if (e.files.empty()) {
                static const Json none;
                auto given = entry->find("files");
                // The error shows the value that was given, or null when "files" is not there.
                jsonio::Fail(path + ".files", "a list of font files", given != entry->end() ? *given : none);
            }
        } catch (const JsonError& error) {
            found = {Kind::Broken, kFontTable, error.what()};
        }
        if (!found) {
            FontFiles out;
            // Regular files first, then italic, each in the table's order. One unusable file
            // rejects the whole font, and `out` is then thrown away instead of returned in part.
            for (auto* list : {&e.files, &e.italic}) {
                for (const auto& f : *list) {
                    auto p = FontFileAt(*this, "font/" + f, found);
                    if (!p) break;
                    (list == &e.files ? out.regular : out.italic).push_back(*p);
                }
                if (found) break;
            }
            if (!found) {
                files = std::move(out);
                // Names the table as the source of the answer; the kind stays None.
                found.file = kFontTable;
            }
        }
    } else {
        // The name is used as it is, without "font/" in front, unlike the files listed in the
        // table.
        found = {Kind::Missing, name + ".ttf", {}};
        for (const char* ext : {".ttf", ".otf"}) {
            ContentProblem own;
            if (auto p = FontFileAt(*this, name + ext, own)) {
                files = FontFiles{{*p}, {}};
                found = {Kind::None, name + ext, {}};
                break;
            }
            // As with clips, only a missing .ttf lets the .otf have its turn; one that exists but
            // is no font is reported.
            if (own.kind != Kind::Missing) {
                found = own;
                break;
            }
        }
    }
    Report(found, problem, true);
    return files;
}

// Keeps the table's order and leaves out only the entries that fail, so one bad fallback does not
// cost the others.
std::vector<std::string> Content::FallbackFonts(std::vector<ContentProblem>* problems) {
    std::vector<std::string> out;
    FontTable& table = Fonts();
    if (table.problem) {
        ContentProblem found;
        // With a list to fill, the table's problem is fetched and added to it; with none, Tell
        // gets null and logs it once.
        table.Tell(problems ? &found : nullptr);
        if (problems) problems->push_back(found);
        return out;
    }
    for (const auto& f : table.fallback) {
        ContentProblem found;
        if (auto p = FontFileAt(*this, "font/" + f, found))
            out.push_back(*p);
        else if (problems)
            problems->push_back(found);
        else
            LogWarning("content: fallback font " + found.file + " cannot be used");
    }
    return out;
}

FontPtr Content::Font(const std::string& name, ContentProblem* problem) {
    return Cached(fonts, name, problem, [&](Loaded<FontPtr>& load) {
        // Passing the entry's own problem keeps FontFilesOf quiet, so that Cached does the
        // reporting.
        auto files = FontFilesOf(name, &load.problem);
        if (files) {
            try {
                auto font = std::make_shared<FontFile>();
                font->name = name;
                // front() is valid because FontFilesOf returns files only with at least one
                // regular one.
                font->bytes = ReadFile(files->regular.front());
                load.value = font;
            } catch (const std::exception& e) {
                load.problem = {Kind::Broken, name, e.what()};
            }
        }
    });
}

// Values that others still hold live on through their shared pointers; only the cache lets go. The
// picture futures come from promises and do not wait when destroyed, which is why the workers' own
// futures in `prefetchers` have to be cleared as well.
void Content::Clear() {
    picturesDecoding.clear();
    prefetchers.clear();  // waits for the workers
    textures.clear();
    models.clear();
    shaders.clear();
    clips.clear();
    decoding.clear();  // waits for the workers
    fonts.clear();
    fontTable.reset();
}

namespace {

// A decoded image costs 4 bytes a pixel: more than this is no image of ours but a header that
// would make the decoder allocate gigabytes.
constexpr long long kMaxImagePixels = 8192LL * 8192LL;

// RGBA pixels of a PNG (to free with stbi_image_free), or null. Only PNG, the content's one image
// format, reaches the decoder, and only once its header's size is known to be reasonable.
stbi_uc* DecodePngPixels(const unsigned char* bytes, std::size_t size, int& w, int& h) {
    // The size test runs before the comparison, which would otherwise read past a short input. The
    // decoder takes its length as an int, hence the upper bound.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof kSignature || size > std::size_t(INT_MAX) ||
        std::memcmp(bytes, kSignature, sizeof kSignature) != 0)
        return nullptr;
    // The decoder sizes its buffer from each chunk's stated length before reading it, so a few
    // bytes that claim a gigabyte must not reach it: every chunk has to fit in the file.
    for (std::size_t at = sizeof kSignature; at < size;) {
        // A chunk takes at least 12 bytes: four each for length, type and checksum.
        if (size - at < 12) return nullptr;
        // PNG stores numbers with the high byte first: 00 00 00 0D is 13.
        const std::size_t length = std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 |
                                   std::size_t(bytes[at + 2]) << 8 | std::size_t(bytes[at + 3]);
        // Written as a subtraction, which cannot wrap after the test above, whereas adding
        // `length` to `at` could where size_t has 32 bits.
        if (length > size - at - 12) return nullptr;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) break;
        // A header chunk of 13 bytes takes the position from 8 to 33.
        at += 12 + length;
    }
    int n = 0;
    // Reads the dimensions from the header before any pixels are allocated. The product is formed
    // in long long because two valid ints can overflow int; the limit of 67,108,864 pixels is 256
    // MiB once decoded.
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &n) || w <= 0 || h <= 0 ||
        (long long)w * h > kMaxImagePixels)
        return nullptr;
    // The final 4 asks for RGBA whatever the file holds, and everything downstream counts on four
    // bytes a pixel.
    return stbi_load_from_memory(bytes, int(size), &w, &h, &n, 4);
}

}  // namespace

TexturePtr DecodePng(const std::string& bytes, const std::string& name) {
    int w = 0, h = 0;
    stbi_uc* data = DecodePngPixels(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h);
    if (!data) return nullptr;
    auto t = std::make_shared<zolva::Texture>(1, 1);  // sized by SetPixels, without a blank first
    t->name = name;
    t->SetPixels(w, h, data);
    stbi_image_free(data);
    return t;
}

// `rgba` must hold width * height * 4 bytes in rows without padding. Bad arguments, a failed
// encoding and a FileError all give false.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    // Encoded in memory and written as every file is: stb's own file writing ignores failed writes.
    std::string png;
    // Appends, because the encoder may deliver its output in several pieces. The lambda captures
    // nothing, so it converts to the C callback the library expects; the string travels through
    // the `to` pointer.
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4) == 0 || png.empty())
        return false;
    try {
        WriteFileAtomic(path, png);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

namespace {

// glTF is right-handed with +z towards the viewer's front; the scene is left-handed, so x is
// mirrored on positions, normals and rotations. Its texture rows start at the top: v is flipped.
Vec3 Mirror(Vec3 v) {
    return {-v.x, v.y, v.z};
}
// Mirroring x keeps the x part of a rotation and reverses those about y and z. A quarter turn
// about y takes +z to +x; in the mirrored scene it must take +z to -x, which is the same turn with
// y negated.
Quat MirrorQ(const Quat& q) {
    return Quat(q.w, q.x, -q.y, -q.z);
}

// T must be exactly `comps` floats in a row, since the bytes are copied straight into it. Each
// index from accessor to view to buffer is checked before use; a bad one returns false without a
// message. `out` is left alone on failure.
template <class T>
bool ReadAccessor(const tinygltf::Model& m, int index, int comps, std::vector<T>& out, std::string* error) {
    if (index < 0 || std::size_t(index) >= m.accessors.size()) return false;
    const auto& acc = m.accessors[std::size_t(index)];
    if (acc.bufferView < 0 || std::size_t(acc.bufferView) >= m.bufferViews.size()) return false;
    const auto& view = m.bufferViews[std::size_t(acc.bufferView)];
    if (view.buffer < 0 || std::size_t(view.buffer) >= m.buffers.size()) return false;
    const auto& buf = m.buffers[std::size_t(view.buffer)].data;
    int ncomp = tinygltf::GetNumComponentsInType(std::uint32_t(acc.type));
    // Floats only: the integer forms glTF allows for some attributes are not converted.
    if (ncomp != comps || acc.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
        if (error) *error = "accessor " + std::to_string(index) + " is not float" + std::to_string(comps);
        return false;
    }
    // A stride of 0 means tightly packed elements, 12 bytes apart for three floats.
    std::size_t stride = view.byteStride ? view.byteStride : sizeof(float) * std::size_t(comps);
    std::size_t start = view.byteOffset + acc.byteOffset;
    if (acc.count > buf.size() || stride > buf.size() ||
        start > buf.size()) {  // keeps the sums below from wrapping
        if (error) *error = "accessor " + std::to_string(index) + " runs past its buffer";
        return false;
    }
    // The last element needs only its own bytes and not a full stride: ten positions at a stride
    // of 32 reach 32 * 9 + 12 = 300 bytes past the start. With no elements, count - 1 would wrap,
    // so that case is let through first.
    if (acc.count > 0 && start + stride * (acc.count - 1) + sizeof(float) * std::size_t(comps) > buf.size()) {
        if (error) *error = "accessor " + std::to_string(index) + " runs past its buffer";
        return false;
    }
    out.resize(acc.count);
    for (std::size_t i = 0; i < acc.count; ++i)
        std::memcpy(&out[i], &buf[start + stride * i], sizeof(float) * std::size_t(comps));
    return true;
}

// Same checks as ReadAccessor, but it takes the three unsigned widths glTF uses for indices and
// widens them all to 32 bits.
bool ReadIndices(const tinygltf::Model& m, int index, std::vector<std::uint32_t>& out, std::string* error) {
    if (index < 0 || std::size_t(index) >= m.accessors.size()) return false;
    const auto& acc = m.accessors[std::size_t(index)];
    if (acc.bufferView < 0 || std::size_t(acc.bufferView) >= m.bufferViews.size()) return false;
    const auto& view = m.bufferViews[std::size_t(acc.bufferView)];
    if (view.buffer < 0 || std::size_t(view.buffer) >= m.buffers.size()) return false;
    const auto& buf = m.buffers[std::size_t(view.buffer)].data;
    std::size_t size = acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                       : acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                       : acc.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                                     : 0;
    if (!size) {
        if (error) *error = "index accessor " + std::to_string(index) + " has an unknown type";
        return false;
    }
    std::size_t stride = view.byteStride ? view.byteStride : size;
    std::size_t start = view.byteOffset + acc.byteOffset;
    if (acc.count > buf.size() || stride > buf.size() || start > buf.size()) {
        if (error) *error = "index accessor " + std::to_string(index) + " runs past its buffer";
        return false;
    }
    if (acc.count > 0 && start + stride * (acc.count - 1) + size > buf.size()) {
        if (error) *error = "index accessor " + std::to_string(index) + " runs past its buffer";
        return false;
    }
    out.resize(acc.count);
    for (std::size_t i = 0; i < acc.count; ++i) {
        const unsigned char* p = &buf[start + stride * i];
        // Put together byte by byte, low byte first, so neither alignment nor the machine's byte
        // order matters: 34 12 gives 0x1234. The top byte is widened before its shift so that it
        // cannot land in an int's sign bit.
        out[i] = size == 1   ? p[0]
                 : size == 2 ? std::uint32_t(p[0] | p[1] << 8)
                             : std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24);
    }
    return true;
}

}  // namespace

namespace {

// tinygltf hands an embedded image over as a buffer view's bytes without checking that the view
// lies inside its buffer; the model it is filling shows where the buffers are.
bool LoadGlbImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int width,
                  int height, const unsigned char* bytes, int size, void* model) {
    // Compared as integers, because ordering pointers into different buffers is not defined by the
    // language.
    const auto at = reinterpret_cast<std::uintptr_t>(bytes);
    bool inside = false;
    for (const auto& buffer : static_cast<const tinygltf::Model*>(model)->buffers) {
        const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data.data());
        // The offset is tested before it is subtracted from the buffer's size, so the remaining
        // length cannot wrap. A range that begins in one buffer and runs past its end is refused.
        inside = inside || (size >= 0 && at >= begin && at - begin <= buffer.data.size() &&
                            std::size_t(size) <= buffer.data.size() - (at - begin));
    }
    int w = 0, h = 0;
    stbi_uc* pixels = inside ? DecodePngPixels(bytes, std::size_t(size), w, h) : nullptr;
    // A width or height of 0 or less means none was stated; a stated one must match the picture.
    // Freeing null is allowed, so one exit serves all the failures.
    if (!pixels || (width > 0 && width != w) || (height > 0 && height != h)) {
        stbi_image_free(pixels);
        if (err) *err += "image " + std::to_string(index) + ": not a PNG inside its buffer";
        return false;
    }
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

// The JSON chunk of a .glb, when the header says where it is. tinygltf walks nested values
// recursively, so the chunk goes through the game's reader, which refuses deep nesting, first.
std::optional<std::string_view> GlbJson(const std::string& bytes) {
    // A 12-byte file header and an 8-byte chunk header come before the JSON, so its length stands
    // at byte 12 and its text starts at 20. Anything that doesn't fit gives nullopt and leaves the
    // refusal to tinygltf.
    if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) return std::nullopt;
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 12, 4);
    if (length > bytes.size() - 20) return std::nullopt;
    return std::string_view(bytes).substr(20, length);
}

}  // namespace

// Builds images, materials, meshes and nodes in that order, because each step refers to the one
// before by glTF index. The vectors therefore keep one slot for each source item, even one that
// could not be used. Null means failure; `error` may be null, and may stay empty even then.
ModelPtr DecodeGlb(const std::string& bytes, const std::string& name, std::string* error) {
    if (auto json = GlbJson(bytes)) {
        try {
            // The parsed value is dropped: only the reader's refusal matters here.
            jsonio::Parse(*json, name);
        } catch (const JsonError& e) {
            if (error) *error = e.what();
            return nullptr;
        }
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model gm;
    // The image callback gets `gm` itself so that it can see the buffers the loader has filled by
    // then.
    loader.SetImageLoader(LoadGlbImage, &gm);
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&gm, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                     unsigned(bytes.size()))) {
        if (error) *error = err.empty() ? "not a glTF binary" : err;
        return nullptr;
    }
    auto model = std::make_shared<zolva::Model>();
    // "props/tree" becomes "tree"; a name without a slash is kept whole.
    model->name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);

    std::vector<TexturePtr> images(gm.images.size());
    for (std::size_t i = 0; i < gm.images.size(); ++i) {
        const auto& im = gm.images[i];
        // A skipped image leaves its slot null, and materials that use it simply go without a
        // texture.
        if (im.width <= 0 || im.height <= 0 || im.image.empty()) continue;
        int comps = im.component > 0 ? im.component : 4;
        if (im.bits != 8 || im.image.size() < std::size_t(im.width) * im.height * std::size_t(comps))
            continue;
        // Starts at 255 so that an image with only three channels comes out opaque.
        std::vector<std::uint8_t> rgba(std::size_t(im.width) * im.height * 4, 255);
        for (std::size_t p = 0; p < std::size_t(im.width) * im.height; ++p)
            for (int c = 0; c < std::min(comps, 4); ++c)
                rgba[p * 4 + std::size_t(c)] = im.image[p * std::size_t(comps) + std::size_t(c)];
        if (comps < 3)
            for (std::size_t p = 0; p < std::size_t(im.width) * im.height; ++p)
                rgba[p * 4 + 1] = rgba[p * 4 + 2] = rgba[p * 4];
        auto t = std::make_shared<zolva::Texture>(im.width, im.height, Wrap::Repeat);
        // An image without a name goes by its index, as in "props/tree#0".
        t->name = name + "#" + (im.name.empty() ? std::to_string(i) : im.name);
        t->SetPixels(im.width, im.height, std::move(rgba));
        images[i] = t;
    }
    // A material names a texture, which in turn names an image; a bad index at either step gives
    // null.
    auto textureOf = [&](int texIndex) -> TexturePtr {
        if (texIndex < 0 || std::size_t(texIndex) >= gm.textures.size()) return nullptr;
        int src = gm.textures[std::size_t(texIndex)].source;
        if (src < 0 || std::size_t(src) >= images.size()) return nullptr;
        return images[std::size_t(src)];
    };
    std::vector<MaterialPtr> materials;
    for (const auto& gmat : gm.materials) {
        auto mat = std::make_shared<Material>();
        const auto& pbr = gmat.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            mat->SetColor("_Color", Color(pbr.baseColorFactor[0], pbr.baseColorFactor[1],
                                          pbr.baseColorFactor[2], pbr.baseColorFactor[3]));
        if (auto t = textureOf(pbr.baseColorTexture.index)) {
            mat->SetTexture("baseColorTexture", t);
            mat->SetMainTexture(t);
        }
        if (gmat.alphaMode == "MASK") {
            mat->blend = Blend::Cutout;
            mat->SetFloat("_Cutoff", float(gmat.alphaCutoff));
        } else if (gmat.alphaMode == "BLEND") {
            mat->blend = Blend::Alpha;
        } else {
            mat->blend = Blend::Opaque;
        }
        materials.push_back(mat);
    }
    // Shared by all primitives of this model that name no material or one out of range.
    auto defaultMaterial = std::make_shared<Material>();
    defaultMaterial->blend = Blend::Opaque;

    // Submesh i of a mesh is drawn with entry i of its material list. Both get one entry for each
    // primitive used, and a skipped primitive adds to neither.
    std::vector<MeshPtr> meshes(gm.meshes.size());
    std::vector<std::vector<MaterialPtr>> meshMaterials(gm.meshes.size());
    for (std::size_t mi = 0; mi < gm.meshes.size(); ++mi) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = gm.meshes[mi].name;
        bool anyUv = false;
        for (const auto& prim : gm.meshes[mi].primitives) {
            // Only triangle lists are used; -1 is a mode left unset, for which glTF prescribes
            // triangles.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
            auto pos = prim.attributes.find("POSITION");
            if (pos == prim.attributes.end()) continue;
            std::vector<Vec3> p, n;
            std::vector<Vec2> uv;
            // Positions are required, so a failure here gives up the model. Normals and texture
            // coordinates are optional: a failed read leaves them empty for the defaults below,
            // and its reason is not passed on.
            if (!ReadAccessor(gm, pos->second, 3, p, error)) return nullptr;
            if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end())
                ReadAccessor(gm, it->second, 3, n, nullptr);
            if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end())
                ReadAccessor(gm, it->second, 2, uv, nullptr);
            std::vector<std::uint32_t> idx;
            if (prim.indices >= 0) {
                if (!ReadIndices(gm, prim.indices, idx, error)) return nullptr;
            } else {
                // Without indices the vertices are taken in order, three to a triangle.
                for (std::uint32_t i = 0; i < p.size(); ++i) idx.push_back(i);
            }
            // All primitives share the mesh's vertex arrays, so indices are moved up by what is
            // already there: after a first primitive of 24 vertices, the second one's index 0
            // becomes 24. It has to be read before this primitive's vertices are added.
            auto base = std::uint32_t(mesh->positions.size());
            std::vector<std::uint32_t> tris;
            // One or two indices left over at the end are dropped: seven give two triangles.
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                // Checked against this primitive's own vertices, before `base` is added; otherwise
                // a bad index could point at vertices of another primitive.
                if (idx[i] >= p.size() || idx[i + 1] >= p.size() || idx[i + 2] >= p.size()) continue;
                // Mirroring flips the winding; keep it consistent for anyone who culls.
                tris.insert(tris.end(), {base + idx[i], base + idx[i + 2], base + idx[i + 1]});
            }
            if (uv.size() == p.size()) anyUv = true;
            // The three arrays grow together, one entry a vertex, with an upward normal or a zero
            // coordinate standing in for what is absent.
            for (std::size_t i = 0; i < p.size(); ++i) {
                mesh->positions.push_back(Mirror(p[i]));
                mesh->normals.push_back(n.size() == p.size() ? Mirror(n[i]) : Vec3(0, 1, 0));
                mesh->uvs.push_back(uv.size() == p.size() ? Vec2(uv[i].x, 1 - uv[i].y) : Vec2(0));
            }
            mesh->subMeshes.push_back(std::move(tris));
            meshMaterials[mi].push_back(prim.material >= 0 && std::size_t(prim.material) < materials.size()
                                            ? materials[std::size_t(prim.material)]
                                            : defaultMaterial);
        }
        // With coordinates in no primitive the zeros are dropped; if even one had them, all stay,
        // to keep the array as long as the positions.
        if (!anyUv) mesh->uvs.clear();
        mesh->Changed();
        meshes[mi] = mesh;
    }
    for (std::size_t ni = 0; ni < gm.nodes.size(); ++ni) {
        const auto& gn = gm.nodes[ni];
        ModelNode node;
        // A nameless fourth node of "tree" becomes "tree_3".
        node.name = gn.name.empty() ? model->name + "_" + std::to_string(ni) : gn.name;
        // The 16 numbers come column by column, so the translation is the last column, elements 12
        // to 14.
        if (gn.matrix.size() == 16) {
            Mat4 m;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) m[c][r] = float(gn.matrix[std::size_t(c * 4 + r)]);
            node.position = Mirror(Vec3(m[3]));
            // The length of each column is that axis's scale. Dividing it out leaves the rotation,
            // with 1 in place of a zero length to avoid dividing by zero.
            node.scale = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
            glm::mat3 rot{Vec3(m[0]) / (node.scale.x ? node.scale.x : 1),
                          Vec3(m[1]) / (node.scale.y ? node.scale.y : 1),
                          Vec3(m[2]) / (node.scale.z ? node.scale.z : 1)};
            node.rotation = MirrorQ(glm::quat_cast(rot));
        } else {
            if (gn.translation.size() == 3)
                node.position = Mirror(Vec3(gn.translation[0], gn.translation[1], gn.translation[2]));
            // glTF stores x, y, z, w while Quat takes w first.
            if (gn.rotation.size() == 4)
                node.rotation = MirrorQ(Quat(float(gn.rotation[3]), float(gn.rotation[0]),
                                             float(gn.rotation[1]), float(gn.rotation[2])));
            if (gn.scale.size() == 3) node.scale = Vec3(gn.scale[0], gn.scale[1], gn.scale[2]);
        }
        if (gn.mesh >= 0 && std::size_t(gn.mesh) < meshes.size()) {
            node.mesh = meshes[std::size_t(gn.mesh)];
            node.materials = meshMaterials[std::size_t(gn.mesh)];
        }
        // The indices hold without translation, since exactly one model node is added for each
        // glTF node, in the same order.
        node.children = gn.children;
        model->nodes.push_back(std::move(node));
    }
    int sceneIndex = gm.defaultScene >= 0 ? gm.defaultScene : 0;
    if (std::size_t(sceneIndex) < gm.scenes.size()) {
        model->roots = gm.scenes[std::size_t(sceneIndex)].nodes;
    } else {
        // Without a usable scene, the roots are the nodes no other node lists as a child.
        std::vector<bool> isChild(gm.nodes.size());
        for (const auto& n : gm.nodes)
            for (int c : n.children)
                if (c >= 0 && std::size_t(c) < isChild.size()) isChild[std::size_t(c)] = true;
        for (std::size_t i = 0; i < isChild.size(); ++i)
            if (!isChild[i]) model->roots.push_back(int(i));
    }
    // A node listed under two parents, or under itself, would recurse for ever when instanced.
    std::vector<int> seen(model->nodes.size(), 0);
    // The walk keeps its own stack, so a very deep tree cannot exhaust the call stack.
    std::vector<int> stack(model->roots.begin(), model->roots.end());
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        if (i < 0 || std::size_t(i) >= seen.size()) continue;
        // The old count is tested: 0 on the first visit, 1 on the second. If nodes 0 and 1 both
        // list node 2, its second appearance ends the load. A node's children are pushed only
        // once, so the walk ends even on a cycle.
        if (seen[std::size_t(i)]++) {
            if (error) *error = "node " + std::to_string(i) + " is reached twice";
            return nullptr;
        }
        for (int c : model->nodes[std::size_t(i)].children) stack.push_back(c);
    }
    return model;
}

}  // namespace zolva
