/*
 * Hands save bytes out to the player and brings a chosen file back in, with one implementation for
 * the browser and one for the desktop. On the desktop both directions go through a fixed name
 * inside `Folder()`, and `Import` calls its callback before returning. In the browser `Import`
 * parks the callback in `Pending()` and opens the page's picker; the script later writes the file
 * into the in-memory file system and calls `zolva_transfer_picked`, which takes the callback out
 * and runs it.
 */
#include "engine/backend/Transfer.hpp"

#include <cstdlib>
#include <exception>
#include <filesystem>

#include "engine/sys/Files.hpp"
#include "engine/sys/Log.hpp"
#include "engine/sys/Paths.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace zolva::transfer {

namespace {

// A function-local static, created on first use. Empty means no override.
std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

#ifdef __EMSCRIPTEN__
// The page's picker writes the chosen file here, in memory (not in the saved folder).
constexpr const char* kPickedCopy = "/tmp/zolva-import.json";

// Holds a single callback: a new `Import` replaces one whose picker has not answered yet.
Picked& Pending() {
    static Picked pending;
    return pending;
}

// A download of the bytes under that name, from a link clicked at once.
EM_JS(void, zolva_download, (const char* data, int size, const char* name), {
    var blob = new Blob([HEAPU8.slice(data, data + size)], {
        type:
            'application/json'
    });
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(
        function() { URL.revokeObjectURL(a.href); }, 60000);
});

// The file picker; the chosen file is copied into memory and handed back through
// zolva_transfer_picked. Opened from the frame after the player's click, which still counts as
// the click's gesture.
EM_JS(void, zolva_pick_file, (double limit, const char* copy), {
    var path = UTF8ToString(copy);
    var back = function(name, error) {
        ccall('zolva_transfer_picked', null, [ 'string', 'string' ], [ name, error ]);
    };
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.style.display = 'none';
    document.body.appendChild(input);
    input.onchange = function() {
        var f = input.files && input.files[0];
        input.remove();
        if (!f) return;
        // The size is checked before the file is read, so an oversized one never takes up memory.
        if (f.size > limit) {
            back(f.name, f.name + ': ' + f.size + ' bytes, more than a save file can be');
            return;
        }
        f.arrayBuffer().then(
            function(buf) {
                // The copy must be written before `back` runs, because the callback is given its
                // path and may read it at once.
                FS.writeFile(path, new Uint8Array(buf));
                back(f.name, '');
            },
            function(err) { back(f.name, 'cannot read ' + f.name + ': ' + err); });
    };
    input.click();
});
#endif

}  // namespace

std::string Folder() {
    if (!FolderOverride().empty()) return FolderOverride();
    // A `HOME` that is unset or not an absolute path is ignored.
    if (const char* home = std::getenv("HOME"); home && *home == '/') {
        std::error_code ec;
        const std::string downloads = std::string(home) + "/Downloads";
        // The `error_code` overload makes an unreadable or absent folder count as "no" instead of
        // throwing.
        if (std::filesystem::is_directory(downloads, ec)) return downloads;
        return home;
    }
    return DataDir();
}

void SetFolder(const std::string& folder) {
    FolderOverride() = folder;
}

// The browser branch reports success once the download has been started. The desktop branch turns
// an exception from the write into a failed `Outcome`, so callers need not catch it.
Outcome Export(const std::string& bytes, const std::string& name) {
#ifdef __EMSCRIPTEN__
    zolva_download(bytes.data(), static_cast<int>(bytes.size()), name.c_str());
    return {true, "save exported as " + name, name};
#else
    const std::string path = JoinPath(Folder(), name);
    try {
        WriteFileAtomic(path, bytes);
    } catch (const std::exception& e) {
        LogError(std::string("export failed: ") + e.what());
        return {false, std::string("not exported: ") + e.what(), e.what()};
    }
    return {true, "save exported to " + path, path};
#endif
}

void Import(const std::string& name, std::uint64_t limit, Picked done) {
#ifdef __EMSCRIPTEN__
    (void)name;
    // The callback is stored before the picker opens, so that the answer finds it.
    Pending() = std::move(done);
    zolva_pick_file(static_cast<double>(limit), kPickedCopy);
#else
    (void)limit;  // the reader bounds the file
    const std::string path = JoinPath(Folder(), name);
    if (!FileExists(path)) {
        done({}, path, "no file " + path + " to import (put the save there under that name)");
        return;
    }
    done(path, path, {});
#endif
}

}  // namespace zolva::transfer

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void zolva_transfer_picked(const char* shown, const char* error) {
    // The slot is emptied before the callback runs, so a callback may start another import without
    // having its new entry wiped. A null callback is ignored.
    zolva::transfer::Picked done = std::move(zolva::transfer::Pending());
    zolva::transfer::Pending() = nullptr;
    if (!done) return;
    if (error && *error)
        done({}, shown, error);
    else
        done(zolva::transfer::kPickedCopy, shown, {});
}
#endif
