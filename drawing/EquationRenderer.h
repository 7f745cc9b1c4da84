#pragma once
// One call from QNF text to a picture: load, lay out at a view rate with
// chosen display flags, draw the full pass, and hand back the pixels.  Used
// by the render tool, the tests and the raster exports.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Surface.h"

class CEqn;

namespace qndraw {

// The display flags by name, in the order of their bits in RenderOptions::display.
const std::vector<std::string>& display_flag_names();
// Sets one display flag of an equation by its bit index.
void set_display_flag(CEqn& e, int bit, bool on);

struct RenderOptions {
    int rate = 100;       // view rate in per cent
    unsigned display = 0; // display flags, bit i = display_flag_names()[i]
    bool grey = false;    // colours as grey levels
    int margin = 4;       // blank pixels around the equation
};

// Makes the engine ready to lay out and draw (fonts registered, layout and
// font hooks in place).  A program calls it once at its start (the editor in
// its composition root); later calls do nothing but are counted.  Nothing
// below calls it: loading and drawing expect a prepared engine.
void prepare_engine();

// How many times prepare_engine was called: the editor's start-up check
// finds a call after the composition root's.
unsigned prepare_engine_calls();

// Loads and lays out QNF text into a new equation; null (with a message) when the text does not load.
std::unique_ptr<CEqn> load_equation(std::string_view qnf, int rate, std::string* error);

// An equation built in memory (its settings already in place) laid out from
// scratch at the view rate of `opt` and drawn; null (with a message) on failure.
std::unique_ptr<qn::graphics::Surface> render_equation(std::unique_ptr<CEqn> e, const RenderOptions& opt,
                                                       std::string* error);

// The whole equation drawn; null (with a message) on failure.
std::unique_ptr<qn::graphics::Surface> render_qnf(std::string_view qnf, const RenderOptions& opt, std::string* error);

bool write_png(const qn::graphics::Surface& s, const std::string& path);
std::unique_ptr<qn::graphics::Surface> read_png(const std::string& path);

// How far two pictures differ: the share of pixels (0..1) whose colour
// differs by more than `tolerance` in some channel; 1 when the sizes differ.
double picture_difference(const qn::graphics::Surface& a, const qn::graphics::Surface& b, int tolerance = 48);

} // namespace qndraw
