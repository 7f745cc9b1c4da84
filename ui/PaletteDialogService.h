#pragma once
// The modal dialogs of the palette items that ask before they insert: fence
// shapes, horizontal fence shapes, large operator, frame style and matrix.
// The application installs one instance at start; without it every such
// item cancels.
#include "editor/EditorServices.h"
#include "platform/framework/FrameworkTypes.h"

inline constexpr ResIDT kLargeOperatorLayout = 1118;
inline constexpr ResIDT kFrameStyleLayout = 1109;
// The radio buttons of both dialogs start at this pane; the check box that
// changes the template at the caret instead of inserting a new one.
inline constexpr PaneIDT kFirstChoicePane = 1000;
inline constexpr PaneIDT kChangeEnclosingPane = 1100;
inline constexpr int kLargeOperatorChoices = 15;
inline constexpr int kFrameStyleChoices = 37;

class PaletteDialogService : public qn_editor::DialogService {
public:
    qn_editor::FenceTypeAnswer fenceType(CEqEdit& editor) override;
    qn_editor::HorizontalFenceAnswer horizontalFence(CEqEdit& editor) override;
    qn_editor::RadioDialogAnswer largeOperator(const qn_editor::RadioDialogState& state) override;
    qn_editor::RadioDialogAnswer frameStyle(const qn_editor::RadioDialogState& state) override;
    qn_editor::MatrixAnswer matrix(int rows, int columns) override;
};

// Installs the application's palette dialogs (once; later calls do nothing).
void InstallPaletteDialogService();
