// Speaking the equation and the WolframAlpha query page.
#include "document/SpeakAndQuery.h"

#include "MathMLConvert/core/CMlConvert.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "app/CPref.h"
#include "editor/CEqEdit.h"
#include "foundation/Alerts.h"
#include "foundation/LaunchURL.h"
#include "foundation/StringLists.h"
#include "foundation/TextConvert.h"


namespace {

constexpr unsigned short kQueryMessages = 201;
constexpr unsigned short kMsgTextLeavesMachine = 89;
// Caution alert with the buttons "Open in Browser" (1) and "Cancel" (2).
constexpr unsigned short kWebConsentAlert = 133;
constexpr short kConsentOpen = 1;

// "Speech TTS Service" values.
constexpr int kSpeechSystem = 0;
constexpr int kSpeechCustomPage = 2;
// The longest custom text-to-speech link used.
constexpr std::size_t kMaxCustomLink = 255;

constexpr std::string_view kHttps = "https://";

const ImportExportOption& queryOptions() { return CPref::GetDefault()->options; }

// The longest warning text shown, as the other exports show it.
constexpr std::size_t kMaxQueryWarningText = 255;

// Shows what the conversion could not carry, as the other exports do.
void showConversionWarnings() {
    CMlWarning* w = CMlSingleton<CMlWarning>::GetInstance();
    std::string text = w ? w->OutputToString() : std::string();
    if (text.empty()) return;
    if (text.size() > kMaxQueryWarningText) text.resize(kMaxQueryWarningText);
    say_notify("%s", text.c_str());
}

// Says why Speak is silent: the equation gives no spoken text (a space, an
// empty frame), or the conversion failed; what the conversion could not
// carry follows.
void sayNothingToSpeak(bool converted) {
    std::string text = converted ? "Nothing was spoken: the equation has no spoken text."
                                 : "Nothing was spoken: the equation could not be turned into spoken text.";
    CMlWarning* w = CMlSingleton<CMlWarning>::GetInstance();
    const std::string warnings = w ? w->OutputToString() : std::string();
    if (!warnings.empty()) text += " " + warnings;
    if (text.size() > kMaxQueryWarningText) text.resize(kMaxQueryWarningText);
    say_notify("%s", text.c_str());
}

// The host part of a safe address, for the consent message.
std::string hostOf(std::string_view address) {
    std::string_view rest = address.substr(kHttps.size());
    const std::size_t end = rest.find_first_of("/?#");
    return std::string(rest.substr(0, end));
}

} // namespace

SpeakAndQueryServices& speakAndQueryServices() {
    static SpeakAndQueryServices s;
    return s;
}

std::optional<std::string> QnfToSpeakOrQuery(CEqEdit& e) {
    if (!e.m_Root || !e.m_Root->m_Child) return std::nullopt;
    HString out;
    if (!e.m_Blocking) {
        e.eq_save_all(out);
    } else {
        if (e.ed_is_unit_selection()) return std::nullopt;
        if (e.m_BlockStartBox && e.m_BlockStartBox == e.m_BlockEndBox && !e.m_BlockStartBox->m_Child)
            return std::nullopt;
        e.ed_set_current_index();
        if (!e.ed_block_to_export(out)) return std::nullopt;
    }
    std::string text(out.c_str(), std::size_t(out.length()));
    if (text.empty()) return std::nullopt;
    return text;
}

std::string SpokenWithPauses(std::string text) {
    // Each replacement removes one " a " and makes none, so this ends.
    for (std::size_t at = text.find(" a "); at != std::string::npos; at = text.find(" a ")) text.replace(at, 3, " a. ");
    return text;
}

bool IsSafeWebAddress(std::string_view address) {
    if (address.size() <= kHttps.size() || address.substr(0, kHttps.size()) != kHttps) return false;
    for (const char c : address) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F) return false;
        switch (c) {
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}': return false;
        default: break;
        }
    }
    const std::string host = hostOf(address);
    // A host and no user information before it.
    return !host.empty() && host.find('@') == std::string::npos;
}

std::optional<std::string> CustomSpeechAddress(std::string_view link, std::string_view spoken) {
    if (link.empty() || link.size() > kMaxCustomLink || !IsSafeWebAddress(link)) return std::nullopt;
    return std::string(link) + qn::percentEncode(spoken);
}

bool OpenWebAddressWithConsent(const std::string& address) {
    if (!IsSafeWebAddress(address)) return false;
    qn::AlertRequest r;
    r.kind = qn::AlertKind::Caution;
    r.alertID = kWebConsentAlert;
    r.params[0] = qn::fillStringListFormat(qn::stringListText(kQueryMessages, kMsgTextLeavesMachine),
                                           {qn::utf8ToMacRoman(hostOf(address))});
    if (qn::alertService().showAlert(r) != kConsentOpen) return false;
    const auto& open = speakAndQueryServices().openAddress;
    if (open) return open(address);
    return LaunchURL(address.c_str(), long(address.size())) == qn::kNoErr;
}

bool SpeakEquation(CEqEdit& e) {
    auto qnf = QnfToSpeakOrQuery(e);
    if (!qnf) return false;
    const ImportExportOption& o = queryOptions();
    st_export_param_mathspeech p;
    p.bCompact = o.useCompactQnf;
    p.bReadByWord = o.speechReadByWord;
    p.bReadWholeNumber = o.speechReadByWholeNumber;
    p.bAllEndClause = o.speechAllEndClause;
    p.bLastEndClause = o.speechLastEndClause;
    p.bDashBetweenWords = o.speechDashBetweenWords;
    std::string spoken;
    const bool converted = ExportToMathSpeech(*qnf, spoken, p);
    if (!converted || spoken.empty()) {
        sayNothingToSpeak(converted);
        return false;
    }
    showConversionWarnings();
    switch (o.speechTtsService) {
    case kSpeechSystem: {
        auto& channel = qn::speech::gCurSpeechChannel;
        if (!channel) {
            channel = std::make_unique<qn::speech::SpeechChannel>(speakAndQueryServices().speechOutput);
            // A channel that could not open is not kept: the next command tries again.
            if (!channel->IsOpen()) {
                channel.reset();
                return false;
            }
        }
        return channel->Speak(SpokenWithPauses(spoken));
    }
    case kSpeechCustomPage: {
        auto address = CustomSpeechAddress(o.speechTtsCustomLink, spoken);
        return address && OpenWebAddressWithConsent(*address);
    }
    default: return false;
    }
}

bool QueryWolframAlpha(CEqEdit& e) {
    auto qnf = QnfToSpeakOrQuery(e);
    if (!qnf) {
        SysBeep(1);
        return false;
    }
    st_export_param_asciimath p;
    p.bCompact = queryOptions().useCompactQnf;
    p.iDelimiter = queryOptions().asciiMathDelimiterType;
    std::string address;
    if (!ExportToWolframAlphaUTL(*qnf, address, p) || address.empty()) {
        SysBeep(1);
        return false;
    }
    showConversionWarnings();
    return OpenWebAddressWithConsent(address);
}
