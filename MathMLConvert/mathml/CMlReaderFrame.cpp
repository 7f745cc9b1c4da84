#include "MathMLConvert/mathml/CMlReaderFrame.h"

#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlInformation.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTopEquation.h"

#include <cstdlib>
#include <vector>

CMlReaderFrame::CMlReaderFrame(const st_import_param& param) : m_stParam(param) {}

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
    CMlPreference::Recycle(std::move(m_pPreference));
    m_pPreference = CMlPreference::Make();
    m_pTopEquation = std::make_unique<CMlTopEquation>();

    // The information block and the style slots depend on the platform and
    // release alone: made once per thread for the last pair asked for.
    struct Start {
        bool valid = false;
        int16_t platform = 0;
        int32_t version = 0;
        CMlInformation information;
        CMlAttribute slots[ML_SLOT_COUNT];
        // Which filling of the record this is (never 0).
        uint64_t generation = 0;
    };
    thread_local Start start;
    thread_local uint64_t generations = 0;
    const bool known = start.valid && start.platform == m_stParam.iPlatform && start.version == m_stParam.iVersion;
    if (known) {
        if (m_pInformation)
            *m_pInformation = start.information;
        else
            m_pInformation = std::make_unique<CMlInformation>(start.information);
    } else {
        m_pInformation.reset();
        m_pInformation = std::make_unique<CMlInformation>();
        if (!m_pInformation->SetVersionNumber(m_stParam.iPlatform, m_stParam.iVersion)) {
            SetMlError(ML_ERR_QNF_VERSION, place);
            return false;
        }
    }
    m_pPreference->LoadPreference(m_stParam.iPlatform, m_stParam.iVersion);

    m_strLocaleFont = LocaleFont(m_stParam.iPlatform);

    if (known) {
        // Only this function sets the slots: a reader kept from a read that
        // took them from this record still holds them.
        if (m_slotsGeneration != start.generation) {
            for (int i = 0; i < ML_SLOT_COUNT; ++i) m_aStyleAttribute[i] = start.slots[i];
            m_slotsGeneration = start.generation;
        }
    } else {
        start.valid = false;
        m_slotsGeneration = 0;
        double size = 0;
        std::string unit;
        uint32_t color = 0;
        if (!m_pPreference->GetFontSize(0, size, unit) || !m_pPreference->GetColor(0, color, m_stParam.iPlatform))
            return false;

        for (int i = 0; i < ML_SLOT_COUNT; ++i) {
            CMlAttribute& slot = m_aStyleAttribute[i];
            slot = CMlAttribute();
            const ststyle* found = m_pPreference->FindStyle(i);
            if (!found) continue;
            const ststyle& record = *found;
            slot.m_bExist = true;
            slot.m_uiColor = color;
            slot.m_iColorIndex = 0;
            slot.m_strSizeUnit = unit;
            slot.m_dSize = size;
            // The style records count 1 as bold and 2 as italic; attributes use
            // the face bits.
            slot.m_iFace = record.iStyleFace == 1   ? ML_FACE_BOLD
                           : record.iStyleFace == 2 ? ML_FACE_ITALIC
                                                    : record.iStyleFace;
            slot.m_strFontName = record.szStyleFont;
            slot.m_iFontIndex = -1;
            slot.m_iStyle = -1;
        }
        start.platform = m_stParam.iPlatform;
        start.version = m_stParam.iVersion;
        start.information = *m_pInformation;
        for (int i = 0; i < ML_SLOT_COUNT; ++i) start.slots[i] = m_aStyleAttribute[i];
        start.generation = ++generations;
        m_slotsGeneration = start.generation;
        start.valid = true;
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
    // the stack.
    std::vector<CMlBase*> work{m_pTopEquation.get()};
    int32_t white = kPhantomWhite;
    while (!work.empty()) {
        CMlBase* element = work.back();
        work.pop_back();
        element->VisitOwnAttributes([&](CMlAttribute& look) {
            if (look.m_iColorIndex != kPhantomWhite) return;
            if (white == kPhantomWhite) white = m_pPreference->GetColorIndex(0xFFFFFF, true, m_stParam.iPlatform);
            look.m_iColorIndex = white;
        });
        if (const CMlTemplate* parent = element->AsTemplate())
            for (CMlBase* child : parent->Children()) work.push_back(child);
    }
}

bool CMlReaderFrame::OutputQnf(std::string& out) {
    if (!m_pTopEquation || !m_pInformation || !m_pPreference) return false;
    CMlBase::m_pPreference = m_pPreference.get();
    // An equation with nothing in it is one empty row, which QNF can hold.
    if (m_pTopEquation->GetNumOfChildren() == 0) m_pTopEquation->AddChild(new CMlBox());
    // Into the room `out` has: the tree first, since writing it may add to
    // the settings (a colour), then the head before it.
    out.clear();
    m_pTopEquation->AppendQnf(out, m_stParam);
    if (out.empty()) return false;
    out.insert(0, m_pPreference->QnfBlock(m_stParam));
    out.insert(0, m_pInformation->QnfBlock(m_stParam));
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
