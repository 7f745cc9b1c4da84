#pragma once

// Installs the MathML reader as the conversion facade's MathML import
// (ImportFromMathML).  Call once at start, before the first conversion;
// later calls change nothing.
void CMlInstallMathMLReader();
