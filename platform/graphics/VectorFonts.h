#pragma once
// Cairo font faces over the font files the font layer draws from, for ports
// that write vector output (PDF): glyphs shown through such a face go into the
// file as a font of their own, subset to the glyphs used, rather than as
// pixels or paths.  Each file is opened once per thread with a FreeType face
// of its own, so the font layer's faces are never touched.
#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace qn::graphics {

// The face of a font file (face `index` in a collection); null when the file
// cannot be opened.  The face stays valid for the thread's lifetime.
cairo_font_face_t* vectorFontFace(const std::string& file, int index);

} // namespace qn::graphics
