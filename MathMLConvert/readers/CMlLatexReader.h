#pragma once

// Installs the LaTeX import, the LaTeX segment count and the conversion of
// LaTeX straight to MathML in the conversion facade's reader entries.
void CMlInstallLatexReader();
