#pragma once

// Installs the four QNF readers as the export entries of the conversion
// facade (ExportToMathML, ExportToLatex, ExportToAsciiMath,
// ExportToWolframAlpha, ExportToMathSpeech).  Call once at start, before the
// first conversion; later calls change nothing.
void CMlInstallQnfReaders();
