#pragma once
// Builds a modal dialog of class `Dialog` from its layout record: frame,
// title, default and cancel buttons.
#include "platform/framework/LDialogBox.h"
#include "platform/framework/URegistrar.h"

template <class Dialog>
LPane* MakeModalDialog(const PaneSpec& s, BuildContext& c) {
    SWindowInfo info;
    info.pane = s.Info();
    info.title = s.Text("title");
    info.kind = WindowKind::Modal;
    info.resizable = false;
    auto* d = new Dialog(info, c.superCommander);
    d->SetDefaultButton(s.PaneID("default"));
    d->SetCancelButton(s.PaneID("cancel"));
    return d;
}
