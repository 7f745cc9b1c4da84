#pragma once
// The frame that every import reader of the conversion engine (MathML,
// LaTeX, AsciiMath, spoken text, MathType) opens its read with and writes
// its result through.
//
// A reader derives from CMlReaderFrame, calls BeginRead at the start of its
// read entry and builds its element tree under m_pTopEquation; the facade
// then calls OutputQnf.  BeginRead:
//   - frees what an earlier read left and makes a new version record, style
//     set and root element;
//   - checks the target platform and release (error 7 with the reader's
//     place when the release is unknown);
//   - loads the target's built-in style set and takes its size 0 and colour 0;
//   - finds the locale's default font (from the environment; the process
//     locale is not changed);
//   - fills the eleven style slots, one per style of the style set, that the
//     readers compare an element's look with, so that a look which only
//     repeats its style is left out of the QNF;
//   - sets the element writers' statics (error colour, style set, highest
//     symbol number of the target).
#include "MathMLConvert/core/CMlAttribute.h"
#include "MathMLConvert/core/CMlParams.h"

#include <memory>
#include <string>

class CMlInformation;
class CMlPreference;
class CMlTopEquation;

// The style slots the readers compare with, by the style they stand for.
enum : int {
    ML_SLOT_CHARACTER = 0, // ordinary characters and symbols
    ML_SLOT_VARIABLE = 2,  // texts that begin with a letter
    ML_SLOT_LOWER_GREEK = 3,
    ML_SLOT_UPPER_GREEK = 4,
    ML_SLOT_NUMBER = 6, // texts that begin with a digit
    ML_SLOT_TEXT = 7,   // characters the target has as one-byte codes
    ML_SLOT_COUNT = 11,
};

class CMlReaderFrame {
public:
    explicit CMlReaderFrame(const st_import_param& param);
    virtual ~CMlReaderFrame();
    CMlReaderFrame(const CMlReaderFrame&) = delete;
    CMlReaderFrame& operator=(const CMlReaderFrame&) = delete;

    // The QNF text of the last read: the information block, the settings
    // block and the tree.  False, out unchanged, when there is no tree.
    bool OutputQnf(std::string& out);
    // The information block and the settings block of that text, as they
    // stand once the tree has been written.
    bool OutputQnfHead(std::string& out);
    // The two blocks of that head as the thread keeps them (each valid
    // until the next head is written on the thread).
    bool QnfHeadBlocks(const std::string*& information, const std::string*& settings);

    const st_import_param& GetParam() const { return m_stParam; }
    CMlTopEquation* GetTopEquation() const { return m_pTopEquation.get(); }
    CMlPreference* GetPreference() const { return m_pPreference.get(); }
    const CMlAttribute& GetStyleSlot(int slot) const { return m_aStyleAttribute[slot]; }
    // Makes a reader kept from its last read ready for another with these
    // settings: the last tree is freed and the writers' style set is no
    // longer this reader's (as when a reader ends); the rest is set by the
    // next read.
    void Renew(const st_import_param& param);

protected:
    // The opening steps above; `place` names the reader's read entry in the
    // error record ("CMlMathML::ReadMathML").  False with the error recorded.
    bool BeginRead(const char* place);
    // The attribute a read starts from: the variable slot with no face set.
    CMlAttribute RootAttribute() const;
    // Gives every element whose face was never set the plain face, and
    // settles the phantom white (SettlePhantomWhite).
    void FinishRead();
    // A phantom's content is drawn in the colour of the ground it stands on:
    // white on the page, the background's colour inside a box filled with
    // one (white there would show).  A reader marks what a phantom holds
    // with kPhantomWhite as its colour number; this gives those looks the
    // ground's colour and its number in the document, which joins the
    // document's colours only when some look takes it (a phantom with
    // nothing in it adds none).
    static constexpr int32_t kPhantomWhite = -2;
    void SettlePhantomWhite();

    // The locale name the environment asks for (LC_ALL, LC_CTYPE, LANG).
    static std::string EnvironmentLocale();
    // The locale's font for the platform (see CMlPreference::GetMacLocaleFont).
    static const std::string& LocaleFont(int16_t iPlatform);

    st_import_param m_stParam;
    std::unique_ptr<CMlPreference> m_pPreference;
    std::unique_ptr<CMlTopEquation> m_pTopEquation;
    std::string m_strLocaleFont;

private:
    // What BeginRead starts a read from (the information block and the
    // style slots): the thread keeps the last one made and every reader that
    // starts from it shares it, as it is not changed once made.
    struct ReadStart;
    std::shared_ptr<const ReadStart> m_start;

protected:
    // The information and the slots of m_start (none and empty slots before
    // the first read).
    const CMlInformation* m_pInformation = nullptr;
    const CMlAttribute* m_aStyleAttribute;
};
