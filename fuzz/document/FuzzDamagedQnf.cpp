// The salvage of a damaged recovery file with the real QNF reader: what it
// answers loads, is a beginning of the input followed by closing brackets
// only, and the work it does stays linear in the input (a file of nested
// openers and stray closers once took minutes).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/DamagedQnf.h"
#include "foundation/Alerts.h"
#include "model/CEqn.h"
#include "model/NodeFactory.h"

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
    static CEqn* eqn = new CEqn;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    auto loads = [](const std::string& text) {
        CEq* root = eqn->eq_load(text, 0);
        if (!root) return false;
        eq_dispose_all(root);
        return true;
    };
    SalvageWork work;
    const auto salvaged = SalvageQnf(in, loads, &work);
    if (work.Total() > kSalvageWorkPerByte * size + 2 * kSalvageTriedBytesFloor) __builtin_trap();
    if (!salvaged) return 0;
    if (salvaged->droppedBytes > size) __builtin_trap();
    const std::size_t kept = size - salvaged->droppedBytes;
    if (salvaged->text.size() < kept || in.substr(0, kept) != std::string_view(salvaged->text).substr(0, kept))
        __builtin_trap();
    for (std::size_t i = kept; i < salvaged->text.size(); ++i)
        if (salvaged->text[i] != '}' && salvaged->text[i] != ')') __builtin_trap();
    RecoveryReading reading;
    reading.held = CountQnfHoldings(in);
    reading.salvaged = true;
    reading.closed = salvaged->closed;
    reading.droppedBytes = salvaged->droppedBytes;
    (void)RecoveryLossText(reading);
    return 0;
}
