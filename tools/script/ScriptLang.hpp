#pragma once
// The story source language and its translation to and from the "scripts" JSON.
//
//   # a comment
//   script CS_Example {
//       Dialogue "TEXT_KEY" "voice_clip" b=true      # command: positional s, s2 (and n, m; lists l, v)
//       Dialogue "TEXT_KEY"                         # voice "vo_text_key"; "" for none
//       label Again
//       if HasKey "KEY_SILVER" and not GameLevel >= 3 {
//           run CS_Other
//       } else {
//           jump Again
//       }
//       switch {
//           case ArgInt "FamSkillID" == 4 { Wait 1.5 }
//           case { Wait 0.5 }
//       }
//       random {
//           option 1 { PlaySE "laugh" }
//           option 3 { PlaySE "sigh" }
//       }
//       &greet Dialogue "HELLO"       # an anchor names a node; *greet refers to it again
//   }
//   detached { ... }                 # nodes kept in the script but not run from its root
//
// Every node can also be written generically: `Type fields [when CONDS] [{...} [else {...}]]`.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "story/Script.hpp"

namespace zolva::script {

struct SourceFile {
    std::string path;
    std::string text;
};

struct SourcePos {
    std::string file;
    int line = 0;
    int column = 0;
};

// A compile error; what() is "file:line:column: message".
struct CompileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Compiled {
    ScriptSet set;
    // Per script (in set order), the source position of each node id.
    std::vector<std::vector<SourcePos>> positions;
};

// Sources in the given order; scripts keep the order in which they appear.
Compiled Compile(const std::vector<SourceFile>& sources);

// The scripts JSON: deterministic, one node per line, empty fields left out.
std::string WriteScripts(const ScriptSet& set);

// Source text for any scripts JSON. Shared nodes become anchors, nodes outside the root's reach
// go to a detached block, ids outside a script's nodes are dropped (the interpreter skips them),
// and of scripts sharing a name only the last (the one the game runs) is kept.
std::string Decompile(const ScriptSet& set);

// The voice clip of a spoken line whose source names none: "vo_" and the text key in lower case.
std::string DefaultVoice(const std::string& textKey);

// Float text that reads back to the same float, shortest form.
std::string FormatNumber(float v);

}  // namespace zolva::script
