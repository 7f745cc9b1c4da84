#pragma once
// Reader of Word 97-2003 documents (.doc): checks the file information
// block, reads the piece table and the character formatting, and walks the
// document's text; every special character goes with its character
// properties to ReadSpecial, which writes the embedded equation objects as
// QNF files and, when asked, their presentation pictures.
//
// Every table, page, property list and text range is checked against the
// stream it lies in; a structure outside its stream ends the document with
// code 13.  A document without a Data stream gives its equations without
// their pictures; a special character that stops the reading of a piece
// (a file that could not be written) is named in the report.
#include "batch/CWDCompoundBinary.h"
#include "batch/CWDHeldFolder.h"
#include "batch/CWDStream.h"
#include "batch/CWDUtil.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CWDReport;

// Turns MathType equation data into QNF text; the default is the conversion
// engine's ImportFromMathType.
using MathTypeImporter = std::function<bool(const uint8_t* data, size_t size, std::string& qnf)>;
MathTypeImporter DefaultMathTypeImporter();

// Makes the temporary folder and, when pictures are extracted, opens the
// picture folder; a refusal is reported and answers false.
bool OpenExtractionFolders(const std::string& tmpDir, bool extractImages, CWDHeldFolder& imageFolder,
                           const std::string& imageDir, CWDReport* report);

class CWDExtractor {
public:
    CWDExtractor(std::string srcPath, std::string tmpDir, std::string imageDir, std::string baseName,
                 bool extractImages, bool replaceExisting, CWDReport* report, std::vector<std::string>* list);
    ~CWDExtractor();

    // True when at least one equation object was written; false with the
    // reason in the report's code otherwise.
    bool Extract();

    void SetMathTypeImporter(MathTypeImporter importer) { m_importer = std::move(importer); }

    // The character properties this reader needs of a run.
    struct CHP {
        uint8_t fSpec = 0;
        uint8_t fOle2 = 0;
        uint32_t location = 0; // picture location in the Data stream, or the object's storage number
    };
    // The properties that a run's property list gives (exposed for tests).
    static CHP AssembleSimpleCHP(const std::vector<uint8_t>& grpprl);

private:
    struct PCD {
        uint32_t fc = 0;
        bool compressed() const { return (fc & 0x40000000u) != 0; }
        uint32_t offset() const { return compressed() ? (fc & ~0x40000000u) / 2 : fc; }
    };
    struct ChpxPage {
        uint32_t pn = 0;
        bool loaded = false;
        std::vector<uint32_t> rgfc;               // crun + 1 bounds
        std::vector<std::vector<uint8_t>> grpprl; // per run, possibly empty
    };

    bool DecodeSimpleWord();
    void GetCLX();
    void GetBinTable(uint32_t fc, uint32_t lcb, std::vector<uint32_t>& fcs, std::vector<uint32_t>& btes);
    void CheckTableRange(uint32_t fc, uint32_t lcb);
    void ReadMain();
    uint32_t GetBTE_FromFC(uint32_t fc) const;
    void GetCHPX_FKP(uint32_t pn);
    // The run that holds fc: its end and its property list.
    void GetSimpleCharBounds(uint32_t fc, uint32_t& runEnd, const std::vector<uint8_t>*& grpprl);

    bool ReadSpecial(uint16_t ch, const CHP& chp);
    bool ExtractNativeData(uint32_t storage, bool& pending);
    bool ExtractPicture(uint32_t location);
    // The payload stream of an object storage, found by name among its children.
    bool FindPayload(const ST_DirectoryEntry& storage, bool ownClass, uint32_t& number);

    std::string m_src, m_tmpDir, m_imageDir, m_base;
    bool m_extractImages, m_replace;
    CWDReport* m_report;
    std::vector<std::string>* m_list;
    MathTypeImporter m_importer;

    int m_objectCounter = 1;
    bool m_objectPending = false;
    int m_written = 0;
    CWDPictureBudget m_pictureBudget; // the pictures written, and their bytes
    CWDHeldFolder m_imageFolder;      // the picture folder, open while pictures are written

    std::unique_ptr<CWDCompoundBinary> m_compound;
    CWDStream m_word, m_table, m_data;
    bool m_hasData = false;
    std::vector<uint8_t> m_fib;
    std::vector<uint32_t> m_cp;
    std::vector<PCD> m_pcd;
    std::vector<uint32_t> m_chpFc, m_chpBte;
    ChpxPage m_page;
};
