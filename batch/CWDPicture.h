#pragma once
// The presentation picture of an embedded object of a .doc file: Office
// drawing records (a shape container and a blip store entry with its blip).
// Metafile blips (EMF, WMF, PICT) are written to a file with their
// extension, inflated when stored compressed; bitmaps and anything else are
// not written.
#include "batch/CWDStream.h"

#include <cstdint>
#include <string>
#include <vector>

class CWDHeldFolder;
class CWDPictureBudget;
class CWDReport;

class CWDPicture {
public:
    // The most bytes a compressed metafile may inflate to.
    static constexpr uint32_t kMaxInflatedBytes = 64u * 1024u * 1024u;

    CWDPicture(const uint8_t* data, uint32_t size, bool replaceExisting, CWDReport* report);
    // The document's budget the written bytes count against (none: no cap).
    void SetBudget(CWDPictureBudget* budget) { m_budget = budget; }
    // The folder the picture is written into, held open by the reader.
    void SetFolder(const CWDHeldFolder* folder) { m_folder = folder; }

    // True unless writing a file failed; written says whether one was made.
    // A record that runs past the data throws std::exception.
    bool OutputPicture(const std::string& pathWithoutExtension, bool& written);

private:
    struct Header {
        uint16_t verInstance = 0;
        uint16_t type = 0;
        uint32_t length = 0;
        uint16_t instance() const { return verInstance >> 4; }
    };

    bool ReadPictureData();
    Header GetMSOFBH();
    void GetBlip();
    bool OutputMetaMetafile(const std::string& extension);

    bool m_replace;
    CWDReport* m_report;
    CWDStream m_data;
    std::string m_path;

    int m_blipType = 0;
    uint32_t m_uncompressedSize = 0;
    uint8_t m_compression = 0;
    std::vector<uint8_t> m_blip;
    CWDPictureBudget* m_budget = nullptr;
    const CWDHeldFolder* m_folder = nullptr;
};
