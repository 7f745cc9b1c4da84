#include "MathMLConvert/mathml/CMlReaderFrame.h"

#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlInformation.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTopEquation.h"

#include <cstdlib>
#include <utility>
#include <vector>

struct CMlReaderFrame::ReadStart {
    int16_t platform = 0;
    int32_t version = 0;
    // Whether the thread may start the next read for the same platform and
    // release from this one.
    bool reusable = false;
    CMlInformation information;
    CMlAttribute slots[ML_SLOT_COUNT];
};

namespace {
// The slots of a reader that has not read yet.
const CMlAttribute kNoSlots[ML_SLOT_COUNT];
} // namespace

CMlReaderFrame::CMlReaderFrame(const st_import_param& param) : m_stParam(param), m_aStyleAttribute(kNoSlots) {}

CMlReaderFrame::~CMlReaderFrame() {
    // The writers' style set must not outlive this reader's.
    if (CMlBase::m_pPreference == m_pPreference.get()) CMlBase::m_pPreference = nullptr;
    CMlPreference::Recycle(std::move(m_pPreference));
}

std::string CMlReaderFrame::EnvironmentLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "C";
}

const std::string& CMlReaderFrame::LocaleFont(int16_t iPlatform) {
    // The environment's locale is read once per thread and platform kind:
    // the program does not change it while it runs.
    struct Known {
        bool read = false;
        std::string font;
    };
    thread_local Known known[2];
    Known& k = known[iPlatform != 0 ? 1 : 0];
    if (!k.read) {
        const std::string locale = EnvironmentLocale();
        k.font = iPlatform != 0 ? CMlPreference::GetMacLocaleFont(locale) : CMlPreference::GetWinLocaleFont(locale);
        k.read = true;
    }
    return k.font;
}

bool CMlReaderFrame::BeginRead(const char* place) {
    m_pTopEquation.reset();
    if (CMlBase::m_pPreference == m_pPreference.get()) CMlBase::m_pPreference = nullptr;
    m_pPreference = CMlPreference::MakeLoaded(m_stParam.iPlatform, m_stParam.iVersion, std::move(m_pPreference));
    m_pTopEquation = std::make_unique<CMlTopEquation>();

    // The information block and the style slots depend on the platform and
    // release alone: made once per thread for the last pair asked for.
    thread_local std::shared_ptr<const ReadStart> last;
    const bool known =
        last && last->reusable && last->platform == m_stParam.iPlatform && last->version == m_stParam.iVersion;
    if (known) {
        m_start = last;
        m_pInformation = &last->information;
        m_aStyleAttribute = last->slots;
    }
    // A start being made: the slots begin as this reader's last ones, which
    // a read that fails before filling them keeps.
    std::shared_ptr<ReadStart> made;
    if (!known) {
        made = std::make_shared<ReadStart>();
        for (int i = 0; i < ML_SLOT_COUNT; ++i) made->slots[i] = m_aStyleAttribute[i];
        m_start = made;
        m_pInformation = &made->information;
        m_aStyleAttribute = made->slots;
        if (!made->information.SetVersionNumber(m_stParam.iPlatform, m_stParam.iVersion)) {
            m_pPreference->Clear(); // a start that fails leaves an empty style set
            SetMlError(ML_ERR_QNF_VERSION, place);
            return false;
        }
    }

    m_strLocaleFont = LocaleFont(m_stParam.iPlatform);

    if (!known) {
        double size = 0;
        std::string unit;
        uint32_t color = 0;
        if (!m_pPreference->GetFontSize(0, size, unit) || !m_pPreference->GetColor(0, color, m_stParam.iPlatform))
            return false;

        // The slots share one holder of each text (the unit, a font name
        // several styles use): records copied from different slots then
        // compare their texts by the holder alone.
        CMlAttributeText sharedUnit;
        sharedUnit = unit;
        std::vector<CMlAttributeText> fonts;
        const auto sharedFont = [&fonts](const char* name) -> const CMlAttributeText& {
            for (const CMlAttributeText& font : fonts)
                if (font == name) return font;
            fonts.emplace_back() = name;
            return fonts.back();
        };
        fonts.reserve(ML_SLOT_COUNT);
        for (int i = 0; i < ML_SLOT_COUNT; ++i) {
            CMlAttribute& slot = made->slots[i];
            slot = CMlAttribute();
            const ststyle* found = m_pPreference->FindStyle(i);
            if (!found) continue;
            const ststyle& record = *found;
            slot.m_bExist = true;
            slot.m_uiColor = color;
            slot.m_iColorIndex = 0;
            slot.m_strSizeUnit = sharedUnit;
            slot.m_dSize = size;
            // The style records count 1 as bold and 2 as italic; attributes use
            // the face bits.
            slot.m_iFace = record.iStyleFace == 1   ? ML_FACE_BOLD
                           : record.iStyleFace == 2 ? ML_FACE_ITALIC
                                                    : record.iStyleFace;
            slot.m_strFontName = sharedFont(record.szStyleFont);
            slot.m_iFontIndex = -1;
            slot.m_iStyle = -1;
        }
        made->platform = m_stParam.iPlatform;
        made->version = m_stParam.iVersion;
        made->reusable = true;
        last = made;
    }

    CMlSymbol::m_uiErrorColor = 0xff0000;
    CMlBase::m_pPreference = m_pPreference.get();
    CMlSymbol::m_iMaxSymbolId = static_cast<int16_t>(m_pInformation->GetMaxSymbolId());
    return true;
}

void CMlReaderFrame::Renew(const st_import_param& param) {
    m_stParam = param;
    m_pTopEquation.reset();
    // As after a reader's end: the writers' style set is not this reader's.
    if (CMlBase::m_pPreference == m_pPreference.get()) CMlBase::m_pPreference = nullptr;
}

CMlAttribute CMlReaderFrame::RootAttribute() const {
    CMlAttribute root = m_aStyleAttribute[ML_SLOT_VARIABLE];
    root.m_iFace = ML_FACE_UNSET;
    return root;
}

void CMlReaderFrame::FinishRead() {
    if (m_pTopEquation) m_pTopEquation->SetFontFaceDefaultToNone();
    SettlePhantomWhite();
}

void CMlReaderFrame::SettlePhantomWhite() {
    if (!m_pTopEquation || !m_pPreference) return;
    // Depth first with a work list: a deeply nested tree does not exhaust
    // the stack.  Each element goes with the ground it stands on: the
    // background of the nearest element around it (or of its own) that has
    // one, else the white page.
    constexpr uint32_t kPage = 0xFFFFFF;
    std::vector<std::pair<CMlBase*, uint32_t>> work{{m_pTopEquation.get(), kPage}};
    std::vector<std::pair<uint32_t, int32_t>> numbers; // colour -> its number in the document
    const auto numberOf = [&](uint32_t colour) {
        for (const auto& [known, number] : numbers)
            if (known == colour) return number;
        numbers.emplace_back(colour, m_pPreference->GetColorIndex(colour, true, m_stParam.iPlatform));
        return numbers.back().second;
    };
    while (!work.empty()) {
        auto [element, ground] = work.back();
        work.pop_back();
        if (const CMlAttribute& own = element->GetAttribute(); own.m_iBkColorIndex != 0)
            ground = own.m_uiBkColor & 0xFFFFFF;
        element->VisitOwnAttributes([&](CMlAttribute& look) {
            if (look.m_iColorIndex != kPhantomWhite) return;
            look.m_uiColor = ground;
            look.m_iColorIndex = numberOf(ground);
        });
        if (const CMlTemplate* parent = element->AsTemplate())
            for (CMlBase* child : parent->Children()) work.emplace_back(child, ground);
    }
}

bool CMlReaderFrame::OutputQnf(std::string& out) {
    if (!m_pTopEquation || !m_pInformation || !m_pPreference) return false;
    CMlBase::m_pPreference = m_pPreference.get();
    // An equation with nothing in it is one empty row, which QNF can hold.
    if (m_pTopEquation->GetNumOfChildren() == 0) m_pTopEquation->AddChild(new CMlBox());
    // The tree first, since writing it may add to the settings (a colour),
    // into the room the thread keeps for it; then the head and the tree into
    // `out` at once.  A tree written while another is (a reader inside an
    // element's writer) goes into `out` and the head before it.
    thread_local std::string room;
    thread_local bool writing = false;
    if (writing) {
        out.clear();
        m_pTopEquation->AppendQnf(out, m_stParam);
        if (out.empty()) return false;
        out.insert(0, m_pPreference->QnfBlock(m_stParam));
        out.insert(0, m_pInformation->QnfBlock(m_stParam));
        return true;
    }
    struct Writing {
        Writing() { writing = true; }
        ~Writing() {
            writing = false;
            // A very large tree's room is not kept.
            constexpr size_t kKeptRoom = size_t(1) << 20;
            if (room.capacity() > kKeptRoom) std::string().swap(room);
        }
    } scope;
    room.clear();
    m_pTopEquation->AppendQnf(room, m_stParam);
    if (room.empty()) {
        out.clear();
        return false;
    }
    const std::string& information = m_pInformation->QnfBlock(m_stParam);
    const std::string& settings = m_pPreference->QnfBlock(m_stParam);
    out.clear();
    out.reserve(information.size() + settings.size() + room.size());
    out.append(information).append(settings).append(room);
    return true;
}

bool CMlReaderFrame::QnfHeadBlocks(const std::string*& information, const std::string*& settings) {
    if (!m_pInformation || !m_pPreference) return false;
    information = &m_pInformation->QnfBlock(m_stParam);
    settings = &m_pPreference->QnfBlock(m_stParam);
    return true;
}

bool CMlReaderFrame::OutputQnfHead(std::string& out) {
    if (!m_pInformation || !m_pPreference) return false;
    // Into the room `out` has (a caller may keep it from one read to the next).
    out.clear();
    out += m_pInformation->GenerateQnf(m_stParam);
    out += m_pPreference->GenerateQnf(m_stParam);
    return true;
}
