#pragma once
// A replaceable hook: a std::function that counts the times a callable was
// installed in it.  The composition root installs each hook once; its check
// reads the count, so that a second install (in the same step of the
// composition or after it) is seen even when the same code installs the
// same callable again.
//
// A table of hooks (ModelHooks, EditorHost, ...) is written as a list of rows
//     X(name, class, reason, signature)
// from which both the struct and the composition's list of hooks are made.
// The class is Required (the composition must install it; the reason says
// what it serves), DefaultRight (its unset answer is the right one; the
// reason says why) or TestSeam (only tests replace it).
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace qn {

template <class Signature>
class Hook : public std::function<Signature> {
    using Base = std::function<Signature>;

public:
    Hook() = default;
    Hook(std::nullptr_t) {}
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Hook> && std::is_constructible_v<Base, F &&>)
    Hook(F&& f) : Base(std::forward<F>(f)) {}
    Hook(const Hook&) = default;
    Hook(Hook&&) = default;
    ~Hook() = default;

    // Installing; an empty value empties the hook and counts nothing.
    Hook& operator=(const Hook& other) { return install(static_cast<const Base&>(other)); }
    Hook& operator=(Hook&& other) { return install(static_cast<Base&&>(other)); }
    Hook& operator=(std::nullptr_t) {
        Base::operator=(nullptr);
        return *this;
    }
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Hook> && std::is_constructible_v<Base, F &&>)
    Hook& operator=(F&& f) {
        return install(Base(std::forward<F>(f)));
    }

    // How many times a callable was installed.
    unsigned installs() const { return mInstalls; }
    // Puts back a hook set aside (a copy taken before emptying this one),
    // with its count: no install.
    void putBack(Hook&& aside) {
        Base::operator=(static_cast<Base&&>(aside));
        mInstalls = aside.mInstalls;
    }

private:
    Hook& install(Base f) {
        Base::operator=(std::move(f));
        if (*this) ++mInstalls;
        return *this;
    }
    unsigned mInstalls = 0;
};

} // namespace qn

// The member a row of a hook list makes.
#define QN_HOOK_MEMBER(name, cls, reason, ...) ::qn::Hook<__VA_ARGS__> name;
// Counts the rows of a list.
#define QN_HOOK_ONE(name, cls, reason, ...) +1
// A hook table holds the members of its list and nothing else: a member
// written outside the list (and so without a class and a reason) does not
// compile.
#define QN_HOOK_TABLE_IS_ITS_LIST(Table, LIST)                                                                         \
    static_assert(sizeof(Table) == (0 LIST(QN_HOOK_ONE)) * sizeof(::qn::Hook<void()>),                                 \
                  #Table " has a member that is not a row of its list")
