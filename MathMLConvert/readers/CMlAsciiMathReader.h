#pragma once

// Installs the AsciiMath reader as the conversion facade's AsciiMath import
// (ImportFromAsciiMath).  Call once at start, before the first conversion.
void CMlInstallAsciiMathReader();
