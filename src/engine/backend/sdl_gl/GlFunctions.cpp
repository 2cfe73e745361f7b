/*
 * Fills the function table by walking the list in the header and asking `getProc` for each name
 * with "gl" in front, stopping at the first null.
 */
#include "engine/backend/sdl_gl/GlFunctions.hpp"

namespace zolva::gl {

bool Load(Functions& f, void* (*getProc)(const char*), std::string* missing) {
#define ZOLVA_GL_LOAD(type, name)                         \
    f.name = reinterpret_cast<type>(getProc("gl" #name)); \
    if (!f.name) {                                        \
        if (missing) *missing = "gl" #name;               \
        return false;                                     \
    }
    ZOLVA_GL_FUNCTIONS(ZOLVA_GL_LOAD)
#undef ZOLVA_GL_LOAD
    return true;
}

}  // namespace zolva::gl
