#pragma once
// The arithmetic of named colours, without any window: the CMYK to RGB
// conversion, the conversions between colour formats, the names made from a
// colour's values and the cleaning of a typed name.
#include "model/ColorTable.h"

#include <array>
#include <cstdint>
#include <string>

// Colour formats of a named colour.
enum ColourFormat : std::uint16_t { kFormatRGB = 1, kFormatCMYK = 2, kFormatGray = 3, kFormatWeb = 4 };
// Spot flag.
inline constexpr std::uint16_t kProcessColour = 1, kSpotColour = 2;
// The longest name a colour is given.
inline constexpr std::size_t kMaxColourNameLength = 32;

// Cyan, magenta, yellow and black (0-65535 each) to red, green and blue.
std::array<std::uint16_t, 3> ConvertCMYKtoRGB(std::uint16_t cyan, std::uint16_t magenta, std::uint16_t yellow,
                                              std::uint16_t black);

// Converts a colour's components from its format to `to` and takes that
// format; false (nothing changed) for a pair the table does not know.
bool ChangeColourFormat(COLOR_UNIT& colour, std::uint16_t to);

// A name made from the values as the fields show them (the component texts
// of the format), e.g. "R=255 G=0 B=0", "Spot C=10 M=0 Y=0 K=0", "Gray=40",
// "Web #FF0000 Red" (the web colour's name when one was chosen, -1 none).
std::string GeneratedColourName(std::uint16_t format, const std::array<std::string, 4>& fields, bool spot,
                                int webRow = -1);

// A typed name with ( ) , [ \ ] { } and control characters made blanks and
// cut to 32 characters; `replaced` and `cut` tell what happened.
std::string CleanColourName(const std::string& typed, bool& replaced, bool& cut);
