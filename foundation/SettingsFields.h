#pragma once
// The engine's settings structs (ModelPrefs, EditorPrefs, ...) are written as
// lists of rows
//     X(name, type, initial value, class, source)
// from which the struct and the settings table's list of engine fields are
// both made.  The class is Required (a row of the settings table gives the
// value; the source is that row's stored key), DefaultRight (no row: the
// initial value is right; the source says why) or TestSeam (only tests
// change it).
#include <cstddef>

namespace qn {

namespace field_count {
// Converts to any member type, to count the members of an aggregate.
struct Any {
    template <class T>
    constexpr operator T() const noexcept;
};
template <class T, class... A>
constexpr std::size_t of() {
    if constexpr (requires { T{A{}..., Any{}}; })
        return of<T, A..., Any>();
    else
        return sizeof...(A);
}
} // namespace field_count

// The number of members of an aggregate.
template <class T>
constexpr std::size_t FieldCount() {
    return field_count::of<T>();
}

} // namespace qn

// The member a row of a settings list makes.
#define QN_SETTING_MEMBER(name, type, initial, cls, source) type name = initial;
// Counts the rows of a list.
#define QN_SETTING_ONE(name, type, initial, cls, source) +1
// A settings struct holds the members of its list (and `extra` members
// written beside it, each a struct of its own list) and nothing else: a
// member written outside the list, and so without a class and a source,
// does not compile.
#define QN_SETTINGS_ARE_THEIR_LIST(Struct, LIST, extra)                                                                \
    static_assert(::qn::FieldCount<Struct>() == (0 LIST(QN_SETTING_ONE)) + (extra),                                   \
                  #Struct " has a member that is not a row of its list")
