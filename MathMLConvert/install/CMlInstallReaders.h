#pragma once

// Installs every reader of the conversion engine into the facade's entries
// (QNF export, MathML, LaTeX, AsciiMath, spoken text and MathType import).
// Programs call it once at start (the editor in its composition root); later
// calls do nothing but are counted.
void CMlInstallAllReaders();

// How many times CMlInstallAllReaders was called: the editor's start-up
// check finds a call after the composition root's.
unsigned CMlInstallAllReadersCalls();
