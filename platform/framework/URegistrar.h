#pragma once
// The class registry: layouts name the class of each pane by a four-character
// class identifier; a creator registered for that identifier builds the pane
// from its layout record.  Each folder that has pane classes lists them (its
// `...PaneClasses()`); the editor's composition root registers the lists once,
// and counts every registration of each identifier, so that a class
// registered twice or outside the root is seen.
#include "platform/framework/LPane.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class LCommander;

// One pane of a layout: class, ID, frame, its other attributes (key=value,
// texts UTF-8) and its sub panes.
struct PaneSpec {
    ClassIDT classID = 0;
    PaneIDT paneID = 0;
    int left = 0, top = 0, width = 0, height = 0;
    std::map<std::string, std::string> attrs;
    std::vector<PaneSpec> children;
    int line = 0; // where it stands in its file, for messages

    bool Has(const std::string& key) const { return attrs.count(key) != 0; }
    // The attribute's text; "@L:I" stands for text I of string list L.
    std::string Text(const std::string& key, const std::string& fallback = {}) const;
    // A whole number attribute, checked against [lo, hi]; throws a layout error when it is out of range or not a number.
    long Int(const std::string& key, long fallback, long lo, long hi) const;
    // A list attribute: items separated by '|'.
    std::vector<std::string> List(const std::string& key) const;
    // A pane ID attribute (number or 'abcd'); 0 when absent.
    PaneIDT PaneID(const std::string& key) const;
    // The frame and states every pane has.
    SPaneInfo Info() const;
};

struct BuildContext {
    LCommander* superCommander = nullptr;
};

using PaneCreator = std::function<LPane*(const PaneSpec& spec, BuildContext& context)>;

// One pane class: the identifier layouts name it by, the class it builds, its
// creator and, for a class of the shell that takes an identifier of the
// framework's own, the framework's class it stands in for.
struct PaneClass {
    ClassIDT id = 0;
    const char* className = "";
    PaneCreator make;
    const char* replaces = nullptr;
};

class URegistrar {
public:
    static void RegisterClass(ClassIDT id, PaneCreator creator, const char* className = "");
    // Registers every class of a list (programs and tests without the composition root).
    static void RegisterClasses(const std::vector<PaneClass>& classes);
    static void UnregisterClass(ClassIDT id);
    // Puts back a creator set aside, counting no registration.
    static void PutBack(ClassIDT id, PaneCreator creator, const char* className = "");
    // The class an identifier builds now, as its registration named it ("" when
    // none is registered or the registration named none).
    static std::string ClassNameOf(ClassIDT id);
    // How many times a creator was registered for `id`.
    static unsigned RegistrationsOf(ClassIDT id);
    static bool IsRegistered(ClassIDT id);
    static std::size_t CountRegistered();
    static std::vector<ClassIDT> RegisteredIDs();
    // Builds one pane (without its sub panes); throws a layout error for an unknown identifier.
    static LPane* CreateObject(const PaneSpec& spec, BuildContext& context);
    // How many registrations have been made since start (replacements included).
    static std::size_t CountRegistrations();

private:
    struct Entry {
        PaneCreator make;
        std::string className;
    };
    static std::map<ClassIDT, Entry>& table();
};

// The framework's own classes ('view', 'wind', 'dlog', 'pbut', 'cbox',
// 'etxt', ...) and the standard appearance controls ('slid', 'sepl').
std::vector<PaneClass> FrameworkPaneClasses();

// The creator of a multi-panel view (attributes panels=<layout>|<layout>...,
// switch=<pane ID of the tabs or pop-up that picks the panel>); the shell
// registers it under its own identifiers.
LPane* MakeMultiPanelView(const PaneSpec& spec, BuildContext& context);
