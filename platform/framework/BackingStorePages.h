#pragma once
// A top-level window's backing store is shared memory that the window system
// hands over fresh.  Its first drawing would fault its pages in one at a
// time, a trap each; asked for all at once before that drawing, they cost
// the system far less.
class QWidget;

namespace qn::framework {

// Gives a shown top-level window its backing store at its present size and
// has the system make every page of it now.  Nothing happens for a window
// that is hidden, not yet made, or whose backing store is not in memory this
// process can reach.
void MakeBackingStorePages(QWidget* window);

} // namespace qn::framework
