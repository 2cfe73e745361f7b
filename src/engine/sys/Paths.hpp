#pragma once
// Where the program's folders are: the shipped content and the persistent data folder.

#include <string>

namespace zolva {

// The shipped data folder: SetContentDir, else $ZOLVA_CONTENT_DIR, else the installed content
// beside the program (share/zolva seen from its bin folder), else the build's own content.
std::string ContentDir();
void SetContentDir(const std::string& folder);

// The persistent data folder for saves and settings: SetDataDir, else $ZOLVA_DATA_DIR, else the
// platform folder when set, else the XDG data folder ($XDG_DATA_HOME/zolva or ~/.local/share/zolva).
std::string DataDir();
void SetDataDir(const std::string& folder);
// The platform's own data folder (SDL's pref path), used after the override and $ZOLVA_DATA_DIR and
// before the XDG fallback; the real backend sets it when it starts.
void SetPlatformDataDir(const std::string& folder);

}  // namespace zolva
