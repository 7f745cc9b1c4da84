// The maximum-width check before saving.
#include "document/WidthCheck.h"

#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "foundation/StringLists.h"

namespace {

constexpr unsigned short kWidthMessages = 201;
constexpr unsigned short kMsgWiderThanMaximum = 78;
// Note alert with the buttons "Save" (1) and "Cancel" (2).
constexpr unsigned short kWideEquationAlert = 132;
constexpr short kAnswerCancel = 2;

// The format commands of the save dialogs.
constexpr CommandT kSaveFormatCommands[] = {32130, 32131, 32132, 32133, 32136, 32137, 32138, 32142, 32146};

} // namespace

bool IsWidthCheckedSaveCommand(CommandT command) {
    if (command == cmd_Save || command == cmd_SaveAs) return true;
    for (CommandT c : kSaveFormatCommands)
        if (c == command) return true;
    return false;
}

bool EquationWiderThanMaximum(CEqEdit& e) {
    // An equation without a root has no frame to measure, so it counts as not wider and its save
    // goes ahead unasked.
    if (!e.m_Root) return false;
    const float maximum = e.eq_get_view_value(e.m_EqDefineSpaceTbl[kMaxWidthEntry], e.eq_get_size_full());
    // Written as a negated test so that a NaN maximum means no limit, just as zero and negative
    // values do.
    if (!(maximum > 0)) return false;
    HRect rect{}, frame{};
    e.eq_get_all_frame(rect, frame);
    // Equal widths pass: a frame from 10 to 110 against a maximum of 100 gives 100 > 100, which is
    // false.
    return float(frame.right - frame.left) > maximum;
}

bool ConfirmSaveOfWideEquation(CEqEdit& e) {
    if (!EquationWiderThanMaximum(e)) return true;
    qn::AlertRequest r;
    r.kind = qn::AlertKind::Note;
    r.alertID = kWideEquationAlert;
    r.params[0] = qn::stringListText(kWidthMessages, kMsgWiderThanMaximum);
    // Any answer other than Cancel counts as consent.
    return qn::alertService().showAlert(r) != kAnswerCancel;
}
