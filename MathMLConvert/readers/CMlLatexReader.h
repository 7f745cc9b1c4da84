#pragma once

// Installs the LaTeX import and the LaTeX segment count in the conversion
// facade's reader entries.
void CMlInstallLatexReader();
