/*
 * Opens a small titled window around a fresh test editor.
 */
#include "tests/app/TestDocument.h"

namespace qntest {

namespace {
SWindowInfo documentInfo() {
    SWindowInfo i;
    i.pane.width = 200;
    i.pane.height = 100;
    i.title = "Doc";
    return i;
}
} // namespace

// Members initialise in declaration order, so editor exists before ed points into it.
TestDocument::TestDocument() : LWindow(documentInfo(), nullptr), editor(MakeTestEditor()), ed(&EquationOf(*editor)) {
    Show();
}

} // namespace qntest
