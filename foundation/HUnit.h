#pragma once
// HUnit: a length with its unit.  Sizes, spacings and line spacings may be
// given in six units; the engine measures in points.
//
// Units: 1 percent of a base size given by the caller, 2 points, 3 Q
// (0.708661 pt), 4 millimetres (2.83465 pt), 5 inches (72 pt), 6 picas (12 pt).
//
// In memory and in stored setting tables a length is 6 bytes: the unit kind,
// one reserved byte, the value as an IEEE single (big-endian when stored; the
// stored record is `Measurement`).
#include <cstdint>

enum : std::int8_t {
    kUnitPercent = 1,
    kUnitPoint = 2,
    kUnitQ = 3,
    kUnitMillimetre = 4,
    kUnitInch = 5,
    kUnitPica = 6,
};

// The stored record: byte 0 the kind, byte 1 reserved, bytes 2-5 the value
// (an IEEE single; big-endian in stored data, native once converted).  The
// value is kept as bytes so that the record has no padding and no
// misaligned float.
struct Measurement {
    std::int8_t unit;
    std::uint8_t reserved;
    unsigned char value[4];
};

// The value of a record in native byte order.
float measurement_value(const Measurement& m);
void set_measurement_value(Measurement& m, float value);

class HUnit {
public:
    HUnit() : m_Value{} {} // 0 points (the bytes of 0.0f)
    HUnit(char kind, float value) : m_Unit(static_cast<std::int8_t>(kind)) { set_value(value); }

    // The length in points: percent -> base * value / 100; any unknown kind 0.
    float to_point(float base) const;
    // Rewrites the length in `kind`, keeping its size.  A base of 0 or less
    // counts as 12 points; an unknown kind gives points.
    void convert_unit(char kind, float base);
    // The unit's abbreviation with a NUL: "%", "pt", "q", "mm", "in", "pc", or
    // " " for an unknown kind; `out` must hold 3 bytes.  Nothing for null.
    void get_unit_string(char* out) const;

    // The amount in the unit (read and written through these: the 6-byte
    // layout leaves the float unaligned).
    float value() const;
    void set_value(float value);
    char unit() const { return static_cast<char>(m_Unit); }
    void set_unit(char kind) { m_Unit = static_cast<std::int8_t>(kind); }

    Measurement to_measurement() const;
    static HUnit from_measurement(const Measurement& m);

    std::int8_t m_Unit = kUnitPoint;
    std::uint8_t m_Reserved = 0;

private:
    unsigned char m_Value[4];
};

static_assert(sizeof(Measurement) == 6, "Measurement is a 6-byte record");
static_assert(sizeof(HUnit) == 6, "HUnit keeps the 6-byte layout of Measurement");

inline bool operator==(const HUnit& a, const HUnit& b) { return a.m_Unit == b.m_Unit && a.value() == b.value(); }
inline bool operator!=(const HUnit& a, const HUnit& b) { return !(a == b); }
