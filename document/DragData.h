#pragma once
// Drag and drop of the equation view.  A drag of the selection carries:
//   the 'qnap' flavour            a token naming the drag inside this run
//                                 (never a pointer: another process, or a
//                                 stale token, matches nothing);
//   application/x-quillnote-qnf   the selection's QNF text;
//   image/png, application/pdf,   the selection's pictures for other programs,
//   image/svg+xml                 made as a copy makes them (copy scale,
//                                 resolution, bounding box), QNF inside;
//   text/x-tex                    the TeX text;
//   text/plain                    the selection's QNF text, for other programs.
// A drop is inserted at the view's caret through the paste, read from the
// dropped data itself: the clipboard is left as it was.
#include <memory>
#include <string>

class CEqView;
class QMimeData;

// The MIME type of the drag token.
std::string DragTokenMime();

// The data of a drag of the view's selection; null without a selection.
std::unique_ptr<QMimeData> MakeSelectionDragData(CEqView& view);
// Forgets the drag's token once the drag ended.
void EndSelectionDrag();
// The token of the drag under way ("" when none).
const std::string& CurrentDragToken();

// Inserts (or opens) what was dropped; true when something was done.
// `fromThisWindow`: the drag started in the view's own window.
bool ReceiveDropData(CEqView& view, const QMimeData& data, bool fromThisWindow, bool optionHeld);

// The view's widget takes drops (and forgets them when the view goes).
void RegisterDropTarget(CEqView* view);
void UnregisterDropTarget(CEqView* view);
