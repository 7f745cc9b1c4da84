// The recovery of QNF text from outside data: picture data (own comments,
// exporters' markers, MathType signatures), metafiles, EPS and PDF text and
// DOS EPS headers.  Nothing may read outside the input or run without end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/CLoadQNEPS.h"
#include "foundation/Alerts.h"

namespace {

class SilentAlerts : public qn::AlertService {
public:
    short showAlert(const qn::AlertRequest&) override { return 1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentAlerts alerts;
    static const bool installed = (qn::setAlertService(&alerts), true);
    (void)installed;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    (void)CLoadQNEPS::getPICTClipVersion(in);
    (void)CLoadQNEPS::ReadClip35ToHandle(in);
    (void)CLoadQNEPS::ReadClip30ToHandle(in);
    (void)CLoadQNEPS::ReadQNF6bitToHandle(in);
    (void)CLoadQNEPS::getQNDataFromQNEPS(in);
    (void)CLoadQNEPS::getMathTypeDataFromQNEPS(in);
    (void)CLoadQNEPS::dosEpsSection(in);
    (void)CLoadQNEPS::AddSpacetoMathTypeMathML(in);
    return 0;
}
