#pragma once

#include "MathMLConvert/core/CMlParams.h"

#include <cstdint>
#include <string>

// A row of a version table: a release, the highest symbol number it knows
// and the converter version text that goes with it.
struct stversion {
    int16_t iVersion;
    int16_t iMaxSymbol;
    char szVersion[20];
};

// The platform and release a conversion deals with: for an export the
// release that wrote the QNF text, for an import the release the QNF text is
// made for.  Gives the highest symbol number that release knows and writes
// the \INFORMATION block of produced QNF.
class CMlInformation {
public:
    CMlInformation() = default;
    virtual ~CMlInformation() = default;

    // From the platform word and the version word of a \CREATOR item
    // ("v9.33", "v5.6", "v10.2"); true when the release is known.
    bool SetVersion(int iPlatform, const std::string& strVersion);
    // From a release number (933); true when the release is known.
    bool SetVersionNumber(int iPlatform, int iVersion);
    bool CheckVersion();

    int16_t GetVersionNumber() const { return m_iVersionNumber; }
    int32_t GetMaxSymbolId() const { return m_iMaxSymbol; }
    const std::string& GetVersionText() const { return m_strVersion; }
    const std::string& GetConverterVersion() const { return m_strConverterVersion; }
    // The \INFORMATION block.
    std::string GenerateQnf(const st_import_param& param) const { return QnfBlock(param); }
    // The same block, as the thread keeps it until the next call.
    const std::string& QnfBlock(const st_import_param& param) const;

    // The release number of a version word (three digits for releases
    // before 10: "v9.33" 933, "v5.6" 560, "v3.5.1" 351; 100 times the major
    // number plus the two-digit minor number from 10 on: "v10.2" 1020).
    static int16_t ParseVersionText(const std::string& strVersion);

    static int GetWinVersionCount();
    static const stversion& GetWinVersion(int index);
    static int GetMacVersionCount();
    static const stversion& GetMacVersion(int index);

    int16_t m_iPlatform = 0;
    std::string m_strVersion;
    int16_t m_iVersionNumber = 0;
    int16_t m_iMaxSymbol = -1;
    std::string m_strConverterVersion;
};
