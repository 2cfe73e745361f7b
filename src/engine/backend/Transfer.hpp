#pragma once
// Files handed between the game and the player outside it: a save exported as a file and one
// imported from a file. In a browser these are the page's download and file picker; on a desktop,
// which has no file dialog here, one file of a fixed name in a fixed folder (the player's download
// folder), named in the message.

#include <cstdint>
#include <functional>
#include <string>

namespace zolva::transfer {

// Where the desktop exports to and imports from: $HOME/Downloads when it exists, else $HOME, else
// the data folder. Tests point it elsewhere with SetFolder.
std::string Folder();
void SetFolder(const std::string& folder);  // empty: back to the default

// Gives the player `bytes` as a file named `name`. Returns the message, `ok` false when nothing was
// handed over; `detail` is the part a translated line names (where the file went, or why not).
struct Outcome {
    bool ok = false;
    std::string message;
    std::string detail;
};
Outcome Export(const std::string& bytes, const std::string& name);

// Asks the player for a file (`name` is the desktop's file, the picker's suggestion elsewhere) of at
// most `limit` bytes. `done` runs on the main thread with the path of a copy to read and the name
// to show the player, or with an empty path and the reason: at once on a desktop, once the player
// has chosen in a browser (never, when the picker is closed without a choice).
using Picked =
    std::function<void(const std::string& path, const std::string& shown, const std::string& error)>;
void Import(const std::string& name, std::uint64_t limit, Picked done);

}  // namespace zolva::transfer
