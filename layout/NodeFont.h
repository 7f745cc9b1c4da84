#pragma once
// Font names as the equation engine uses them: whether an installed font is an
// sfnt (OpenType or TrueType) font, and the conversion between a family name
// with QuickDraw face bits and the full name of an installed face
// ("ZUZuvodurEzo" + italic <-> "ZUZuvodurEzo Italic").  Names of the
// length-prefixed forms are a length byte followed by up to 255 characters.
#include <cstdint>
#include <string>
#include <vector>

// True when a family of that name is installed and its face for `face` is in
// an sfnt format ('OTTO', 'true' or 'sfnt'); the format goes to *format when given.
bool isOpenTypeFont(const unsigned char* name, short face, uint32_t* format = nullptr);
bool isOpenTypeFont(const std::string& name, short face, uint32_t* format = nullptr);

// Cuts the style words ("Regular", "Bold" or else "Bd", "Ita...") off a full
// name.  The family goes to outFamily (length-prefixed, may be `fullName`
// itself), the face bits found are added to `face` in *outFace.  False when
// no style word was found (the name is copied unchanged) or the input is
// missing or shorter than 3 characters (nothing is written).
bool Simplify_OTF_FullName_Into_FamilyAndFace(const unsigned char* fullName, short face, unsigned char* outFamily,
                                              short* outFace);

// Finds the installed full name of a family with the face bits: *name and
// *face are first reduced by the simplification above; on success outFull
// holds the full name, *face becomes 0 and the answer is true.
bool Expand_OTF_FamilyAndStyle_Into_Fullname(unsigned char* name, short* face, unsigned char* outFull);

namespace qn_layout {

// std::string forms of the two conversions (the same rules).
bool simplify_otf_name(std::string& name, int16_t& face);
bool expand_otf_name(std::string& name, int16_t& face);

// The application's font list: sorted full names of the installed sfnt fonts.
// Built from the font catalogue on first use and again after the installed
// fonts change; a test may install its own (kept until they change).
const std::vector<std::string>& application_font_list();
void set_application_font_list(std::vector<std::string> names);
// Builds the list again from the fonts installed now (when fonts were added or removed).
void rebuild_application_font_list();

// Points the equation model's font hooks (installed, sfnt test, simplify,
// expand) at the real fonts.
void install_node_font_hooks();

} // namespace qn_layout
