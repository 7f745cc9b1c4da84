#include "platform/graphics/VectorFonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <utility>

namespace qn::graphics {

namespace {

cairo_user_data_key_t kFaceKey;

void doneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

struct FaceCache {
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int>, cairo_font_face_t*> faces;
    FaceCache() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FaceCache() {
        // Cairo may still hold a face in its own caches, and with it the
        // FreeType face: the faces and the library are left to the process's end.
    }
};

FaceCache& cache() {
    thread_local FaceCache c;
    return c;
}

} // namespace

cairo_font_face_t* vectorFontFace(const std::string& file, int index) {
    FaceCache& c = cache();
    if (!c.library || file.empty()) return nullptr;
    auto key = std::make_pair(file, index);
    if (auto it = c.faces.find(key); it != c.faces.end()) return it->second;
    FT_Face ft = nullptr;
    if (FT_New_Face(c.library, file.c_str(), index, &ft) != 0) {
        c.faces[key] = nullptr;
        return nullptr;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face, &kFaceKey, ft, doneFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FT_Done_Face(ft);
        c.faces[key] = nullptr;
        return nullptr;
    }
    c.faces[key] = face;
    return face;
}

} // namespace qn::graphics
