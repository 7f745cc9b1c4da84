/*
 * Keeps the tree of commanders and the one target shared by them all. Commands, status questions
 * and keys enter through the Process methods, which call the virtual handlers; each default
 * handler hands on to the super commander, and the top answers false or disabled. SwitchTarget
 * moves the target and tells the commanders concerned.
 */
#include "platform/framework/LCommander.h"

#include <algorithm>

LCommander* LCommander::sTarget = nullptr;
LCommander* LCommander::sTop = nullptr;

LCommander::LCommander(LCommander* super) { SetSuperCommander(super); }

// Only the pointer moves here: neither DontBeTarget nor BeTarget is called.
LCommander::~LCommander() {
    // The target moves to our super commander (or to nothing) when it is we
    // or one of ours.
    if (IsOnDuty()) sTarget = mSuper;
    // Sub commanders outlive us only by mistake; cut them loose rather than
    // leave them pointing at freed memory.
    for (LCommander* sub : mSubs) sub->mSuper = nullptr;
    mSubs.clear();
    if (mSuper) {
        auto& s = mSuper->mSubs;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    if (sTop == this) sTop = nullptr;
}

// Leaves the old super's list before joining the new one, so a commander is listed under one super
// at a time; null detaches it.
void LCommander::SetSuperCommander(LCommander* super) {
    if (mSuper) {
        auto& s = mSuper->mSubs;
        s.erase(std::remove(s.begin(), s.end(), this), s.end());
    }
    mSuper = super;
    if (mSuper) mSuper->mSubs.push_back(this);
}

namespace {
std::function<void(CommandT)>& commandObserver() {
    static std::function<void(CommandT)> o;
    return o;
}
} // namespace

// The observer runs whether or not the command was handled. Nothing after ObeyCommand uses this
// object, so a command may destroy it.
bool LCommander::ProcessCommand(CommandT command, void* ioParam) {
    const bool handled = ObeyCommand(command, ioParam);
    if (commandObserver()) commandObserver()(command);
    return handled;
}

void LCommander::SetCommandObserver(std::function<void(CommandT command)> observer) {
    commandObserver() = std::move(observer);
}

bool LCommander::ObeyCommand(CommandT command, void* ioParam) {
    return mSuper ? mSuper->ObeyCommand(command, ioParam) : false;
}

void LCommander::ProcessCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                                      unsigned char* outName) {
    // Set first, so an override that leaves an output alone gives a defined answer.
    outEnabled = false;
    outUsesMark = false;
    outMark = kNoMark;
    FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
}

void LCommander::FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                                   unsigned char* outName) {
    if (mSuper)
        mSuper->FindCommandStatus(command, outEnabled, outUsesMark, outMark, outName);
    else
        outEnabled = false;
}

bool LCommander::ProcessKeyPress(const KeyEvent& key) { return HandleKeyPress(key); }

bool LCommander::HandleKeyPress(const KeyEvent& key) { return mSuper ? mSuper->HandleKeyPress(key) : false; }

bool LCommander::IsOnDuty() const {
    for (LCommander* c = sTarget; c; c = c->mSuper)
        if (c == this) return true;
    return false;
}

// The current target is the one asked, and its refusal changes nothing. A null target leaves
// nobody on duty.
bool LCommander::SwitchTarget(LCommander* target) {
    if (target == sTarget) return true;
    if (sTarget && !sTarget->AllowBeTarget(target)) return false;
    // The commanders that leave duty are those on the old chain that are not
    // on the new one.
    std::vector<LCommander*> newChain;
    for (LCommander* c = target; c; c = c->mSuper) newChain.push_back(c);
    LCommander* old = sTarget;
    // Set before the hooks run, so they already see the new target. If documents A and B share one
    // application, going from A to B tells A it is off duty but not the application, and only B
    // gets BeTarget.
    sTarget = target;
    for (LCommander* c = old; c; c = c->mSuper)
        if (std::find(newChain.begin(), newChain.end(), c) == newChain.end()) c->DontBeTarget();
    if (target) target->BeTarget();
    return true;
}
