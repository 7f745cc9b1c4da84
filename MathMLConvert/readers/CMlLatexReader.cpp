/*
 * Points three LaTeX entries of the reader hooks at small functions; the import and the count each
 * build their own reader from the caller's parameters, so no reader object outlives its call.
 */
#include "MathMLConvert/readers/CMlLatexReader.h"

#include "MathMLConvert/core/CMlReaderHooks.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "MathMLConvert/readers/CMlLatexMathML.h"

void CMlInstallLatexReader() {
    CMlReaderHooks& hooks = CMlGetReaderHooks();
    hooks.importLatex = [](const std::string& latex, std::string& out, const st_import_param& param, bool& bTexBlock,
                           std::string& tex) {
        CMlLatex reader(param);
        // The order matters: a failed read returns false at once, and OutputQnf is not called on
        // that reader.
        return reader.ReadLatex(latex, bTexBlock, tex) && reader.OutputQnf(out);
    };
    hooks.countLatexMath = [](const std::string& latex, const st_import_param& param, uint16_t& count,
                              bool bWholeTextAsMath) {
        CMlLatex reader(param);
        return reader.GetNumOfMath(latex, count, bWholeTextAsMath);
    };
    hooks.latexLeftOut = [](const std::string& latex, uint16_t& count, std::string& outside) {
        CMlLatex::LeftOut(latex, count, outside);
        // Always true, so a caller learns the outcome from count and outside alone.
        return true;
    };
}
