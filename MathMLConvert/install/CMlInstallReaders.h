#pragma once

// Installs every reader of the conversion engine into the facade's entries
// (QNF export, MathML, LaTeX, AsciiMath, spoken text and MathType import).
// Programs call it once at start; later calls do nothing.
void CMlInstallAllReaders();
