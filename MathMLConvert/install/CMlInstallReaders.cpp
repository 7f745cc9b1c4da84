/*
 * Runs the six reader installers once per process and counts each request in an atomic, so threads
 * may ask at the same time.
 */
#include "MathMLConvert/install/CMlInstallReaders.h"

#include <atomic>
#include <mutex>

#include "MathMLConvert/mathml/CMlMathMLReader.h"
#include "MathMLConvert/mathtype/MlMathType.h"
#include "MathMLConvert/qnf_readers/CMlQnfReaders.h"
#include "MathMLConvert/readers/CMlAsciiMathReader.h"
#include "MathMLConvert/readers/CMlLatexReader.h"
#include "MathMLConvert/readers/CMlMathSpeechReader.h"

namespace {
std::atomic<unsigned> g_calls{0};
} // namespace

unsigned CMlInstallAllReadersCalls() { return g_calls.load(); }

void CMlInstallAllReaders() {
    ++g_calls;
    static std::once_flag once;
    // Threads arriving during the first run wait until it ends; if an installer throws, the next
    // call starts again from the first.
    std::call_once(once, [] {
        CMlInstallQnfReaders();
        CMlInstallMathMLReader();
        CMlInstallLatexReader();
        CMlInstallAsciiMathReader();
        CMlInstallMathSpeechReader();
        CMlInstallMathTypeReader();
    });
}
