#pragma once
// The commander chain.  Commands and key presses go to the target commander
// and travel up the chain of super commanders until one handles them; the
// application is the top of the chain.  Before a menu opens, each item's
// status (enabled, mark, name) is asked of the same chain.
#include "platform/framework/Events.h"
#include "platform/framework/FrameworkTypes.h"

#include <functional>
#include <vector>

class LCommander {
public:
    explicit LCommander(LCommander* super = nullptr);
    virtual ~LCommander();
    LCommander(const LCommander&) = delete;
    LCommander& operator=(const LCommander&) = delete;

    LCommander* GetSuperCommander() const { return mSuper; }
    void SetSuperCommander(LCommander* super);
    const std::vector<LCommander*>& GetSubCommanders() const { return mSubs; }

    // Runs a command: ObeyCommand of this commander (which passes what it does
    // not take to its super commander).  True when some commander handled it.
    bool ProcessCommand(CommandT command, void* ioParam = nullptr);
    // What runs after every command ProcessCommand ran (the debug editor
    // checks its composition there); unset: nothing.
    static void SetCommandObserver(std::function<void(CommandT command)> observer);
    // Handles a command; the default passes it to the super commander.
    virtual bool ObeyCommand(CommandT command, void* ioParam);

    // Asks the chain for a command's status: the outputs start as disabled,
    // no mark and the name untouched.
    void ProcessCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                              unsigned char* outName);
    // The default passes the question to the super commander; the top of the
    // chain answers disabled.
    virtual void FindCommandStatus(CommandT command, bool& outEnabled, bool& outUsesMark, std::uint16_t& outMark,
                                   unsigned char* outName);

    // A key press: HandleKeyPress of this commander, passed up when not taken.
    bool ProcessKeyPress(const KeyEvent& key);
    virtual bool HandleKeyPress(const KeyEvent& key);

    // The target: the commander that receives commands and keys first.
    static LCommander* GetTarget() { return sTarget; }
    // Makes `target` the target; the old chain is told DontBeTarget, the new
    // one BeTarget.  False when `target` refuses (AllowBeTarget).
    static bool SwitchTarget(LCommander* target);
    bool IsTarget() const { return sTarget == this; }
    // On duty: this commander is the target or lies on the target's chain.
    bool IsOnDuty() const;

    // The top of every chain (the application); null before one exists.
    static LCommander* GetTopCommander() { return sTop; }
    static void SetTopCommander(LCommander* top) { sTop = top; }

protected:
    virtual bool AllowBeTarget(LCommander* /*newTarget*/) { return true; }
    virtual void BeTarget() {}
    virtual void DontBeTarget() {}

private:
    LCommander* mSuper = nullptr;
    std::vector<LCommander*> mSubs;
    static LCommander* sTarget;
    static LCommander* sTop;
};
