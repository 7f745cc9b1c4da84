#pragma once
// The MathML export's reader fed with the LaTeX reader's tree, which the
// direct LaTeX-to-MathML conversion (CMlLatexMathML.cpp) leases per thread,
// and the helpers it shares with that conversion.
#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlComment.h"
#include "MathMLConvert/core/CMlEntities.h"
#include "MathMLConvert/core/CMlError.h"
#include "MathMLConvert/core/CMlGuardedCall.h"
#include "MathMLConvert/core/CMlInformation.h"
#include "MathMLConvert/core/CMlPreference.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlCharacter.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSpace.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlSymbol.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlTopEquation.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"
#include "MathMLConvert/elements/CMlWide.h"
#include "MathMLConvert/elements/MlMathMLDocument.h"
#include "MathMLConvert/elements/MlNumberRuns.h"
#include "MathMLConvert/qnf_readers/CMlQnf.h"
#include "MathMLConvert/qnf_readers/MlScriptBaseWalk.h"
#include "MathMLConvert/readers/CMlLatex.h"
#include "foundation/EquationKinds.h"
#include "foundation/FunctionNames.h"
#include "foundation/RecentFew.h"

#include <charconv>
#include <list>
#include <memory>
#include <optional>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace mllatexdirect {

inline bool isScriptKind(int kind, int first) { return kind >= first && kind <= first + 2; }

// Whether the element is of exactly this class (a derived class may write
// its QNF differently).
template <typename T>
bool isExactly(const CMlBase* element) {
    return typeid(*element) == typeid(T);
}

// Templates whose QNF holds each of their boxes' QNF as it stands (no part
// of it cut away or looked at) and whose reader reads every such box as a
// content: their boxes can be read from the tree.
inline bool writesBoxesWhole(const CMlBase* element) {
    const std::type_info& t = typeid(*element);
    if (t == typeid(CMlAccent)) return static_cast<const CMlAccent*>(element)->m_iTemplateNumber >= 1;
    return t == typeid(CMlFraction) || t == typeid(CMlRoot) || t == typeid(CMlIntegral) || t == typeid(CMlSum) ||
           t == typeid(CMlScript) || t == typeid(CMlUnderOver) || t == typeid(CMlUpperLowerHorizontal) ||
           t == typeid(CMlLongArrow) || t == typeid(CMlFence) || t == typeid(CMlMatrix) || t == typeid(CMlWide) ||
           t == typeid(CMlMid) || t == typeid(CMlTempBox) || t == typeid(CMlThrough);
}

// The box whose children a box's QNF lists: a box that holds one box and
// nothing else writes that box's QNF.
inline const CMlTemplate* innermostBox(const CMlTemplate* box) {
    while (box->GetNumOfChildren() == 1 && box->GetChild(0)->GetType() == ML_TYPE_BOX)
        box = box->GetChild(0)->AsTemplate();
    return box;
}

struct DepthGuard {
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    int& m_depth;
};

// The MathML export's reader, fed with the LaTeX reader's tree.  The tree
// is first turned into the sub-commands its QNF text would consist of, row
// by row: a box and a sub/superscript group keep their structure (their QNF
// is only brackets around their parts), every other element is the QNF text
// it writes (a template's boxes marked, their rows taken from the tree),
// cut into sub-commands by the reader's own scanner.  Then the rows are read
// as ReadContent reads a content: the same grouping of runs and scripts, the
// same readers for each command.
class CMlLatexTreeReader : public CMlQnf {
public:
    CMlLatexTreeReader(const st_export_param& param, const std::string& creator, const std::string& qnfAnnotation,
                       const std::string& texAnnotation, const st_import_param& import)
        : CMlQnf(param, creator, qnfAnnotation, texAnnotation), m_import(import) {}

    // The reader of this thread, ready for a conversion with these
    // settings: one reader serves every conversion of a thread, keeping
    // its lists and their room (a conversion inside a conversion gets a
    // reader of its own).
    class Lease {
    public:
        Lease(const st_export_param& param, const std::string& creator, const std::string& qnfAnnotation,
              const std::string& texAnnotation, const st_import_param& import) {
            thread_local std::unique_ptr<CMlLatexTreeReader> kept;
            thread_local bool busy = false;
            if (busy) {
                m_own = std::make_unique<CMlLatexTreeReader>(param, creator, qnfAnnotation, texAnnotation, import);
                m_reader = m_own.get();
                return;
            }
            if (!kept)
                kept = std::make_unique<CMlLatexTreeReader>(param, creator, qnfAnnotation, texAnnotation, import);
            else
                kept->Renew(param, creator, qnfAnnotation, texAnnotation, import);
            m_reader = kept.get();
            m_busy = &busy;
            busy = true;
        }
        ~Lease() {
            if (!m_busy) return;
            m_reader->Finish();
            *m_busy = false;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        CMlLatexTreeReader* operator->() const { return m_reader; }

    private:
        std::unique_ptr<CMlLatexTreeReader> m_own;
        CMlLatexTreeReader* m_reader = nullptr;
        bool* m_busy = nullptr;
    };

    // Turns the LaTeX reader's tree into rows of sub-commands.
    void TakeTree(const CMlTopEquation& top);

    // Reads the document head (its information and setting blocks, with
    // an empty content) as the export reads any QNF document, then the rows
    // taken from the tree.
    bool ReadTree(const std::string& information, const std::string& settings);

    // The script sizes of the style set, looked up again only when another
    // head's style set came in.
    bool ScriptSizes();

    // What the export's reading changes in a tree OwnTreeCheck passed, as far
    // as its MathML shows it: the record of a fraction, root, integral,
    // fence, accent, brace or frame keeps its size without the unit (its QNF
    // writes the number alone), a large operator's has no size, a limit's, a
    // script group's and a matrix's are not set, a matrix's cells take their
    // column's alignments and a styled run the record the reading gives it.
    void SettleOwnTree(CMlBase& element, const CMlAttribute& scripts);

    // The record the reading gives a run in a style of its own: its QNF
    // attribute list read back, with the face the style set gives its style
    // or its first character's class, as the reading of a character run
    // takes it.
    void SettleStyledRun(CMlCharacter& c);

    // Writes the LaTeX reader's tree as it stands (one OwnTreeCheck passed),
    // with the head read as ReadTree reads it: what the trip through the
    // export's reading would write for it, without that trip.  The tree is
    // changed (settled, given the head's record, script sizes set, numbers
    // joined): only a tree freed after the conversion is written so.
    bool WriteOwnTree(CMlTopEquation& tree, bool templates, const std::string& information, const std::string& settings,
                      std::string& out);

private:
    // The settings of the next conversion, for a reader kept from the last.
    void Renew(const st_export_param& param, const std::string& creator, const std::string& qnfAnnotation,
               const std::string& texAnnotation, const st_import_param& import);

    // After a conversion: the export's tree freed, the rows and texts kept
    // for the next (unless a large tree made more of them than is usual).
    void Finish();

    // What reading a document head leaves: the style set, the style slots,
    // the creator and the equation's attribute.  Reading depends on the
    // text alone, so a head read before is not read again (the head is the
    // same from one conversion to the next but for the date, which changes
    // once a second).
    struct HeadState {
        bool valid = false;
        std::string information;
        std::string settings;
        int16_t compact = 0;
        CMlPreference preference;
        CMlAttribute slots[11];
        int16_t platform = 1;
        int16_t version = 0;
        CMlAttribute top;
        // Which filling of the record this is (never 0).
        uint64_t generation = 0;
    };

    // The export's reading of the head, with an empty equation.  The last
    // few heads read are kept: a formula with a colour of its own adds it to
    // the setting block, and the formula after it is back to the usual one.
    bool ReadHead(const std::string& information, const std::string& settings);

    struct Item;
    using Row = std::vector<Item>;

    // An empty row from the kept ones (whose place never moves).
    Row* NewRow();

    // An empty text from the kept ones (whose place never moves).
    std::string* NewText();

    // One sub-command of a row.
    struct Item {
        enum Type { Text, Box, Script };
        explicit Item(Type t) : type(t) {
            if (t != Text) {
                parts.info[0] = t == Box ? "\\B" : "\\T";
                parts.taken = true;
                kind = t == Box ? -1 : -2;
            }
        }
        Type type;
        std::string_view sub; // Text: the sub-command
        SubCommandParts parts;
        int kind = -2; // template kind, -1 for no template, -3 a negative one, -2 not yet known
        // Box: what the box lists.  Script: what the slot boxes list (each
        // read as a box item).
        Row* row = nullptr;
        Row* down = nullptr;
        Row* up = nullptr;
    };

    Row* SlotRow(const CMlTemplate* box);

    // The row's children as sub-commands.  The QNF of children that are not
    // taken apart is gathered and cut into sub-commands in one pass, as the
    // QNF reader cuts the row's text.
    void AddRowItems(const CMlTemplate& row, Row& items);

    // The text gathered so far cut into items; what comes next is gathered
    // in a new text (the items point into this one).
    void FlushText(std::string*& text, Row& items);

    static std::string& Pending(std::string*& text, CMlLatexTreeReader& reader);

    // A run of characters whose QNF is one "\\C" command with an attribute
    // list of numbers: the item is made without cutting its text.
    static bool PlainRun(const CMlBase* element);

    // Whether the element is a plain run that what follows it in the row
    // cannot lengthen by one more bracket of its command: nothing, or a
    // command of its own.
    static bool RunStandsAlone(const CMlBase* element, const CMlBase* next);

    // A plain run's item, as the cutting of its QNF gives it.
    void AddRunItem(const CMlBase* element, Row& items);

    void AddTextItems(const std::string& text, Row& items);

    // A group of scripts whose kinds are those its QNF names, on a base that
    // is not a group of several units (which its QNF puts into a slot).
    static bool PlainScripts(const CMlMultiScript& multi);

    void AddScriptItem(int kind, const CMlBox* down, const CMlBox* up, Row& items);

    // Adds the element's sub-commands; QNF text goes to `text`, which is
    // cut into items before the next element taken apart.  `next` is the
    // element after it in the row, if any.
    void AddItems(const CMlBase* element, const CMlBase* next, Row& items, std::string*& text);

    // A content the QNF reader meets: a marked box's is read from the tree.
    bool ReadContent(std::string_view content, CMlTemplate* parent) override {
        // A template's box as it writes it, "\\B{" and a marked box: read as
        // the QNF reader reads that box command (one level down, a new box),
        // without cutting the text.
        if (content.size() > 5 && content.substr(0, 3) == "\\B{" && content[3] == kMlQnfSlotMarker &&
            content.back() == '}') {
            size_t index = 0;
            const char* begin = content.data() + 4;
            const char* end = content.data() + content.size() - 1;
            const auto [at, error] = std::from_chars(begin, end, index);
            if (error == std::errc() && at == end && begin != end && index < m_slots.size()) {
                if (m_iDepth >= kMaxDepth) return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
                DepthGuard guard(m_iDepth);
                CMlBox* box = new CMlBox();
                parent->AddChild(box);
                return ReadRow(m_slots[index]->data(), m_slots[index]->size(), box);
            }
        }
        if (!content.empty() && content[0] == kMlQnfSlotMarker) {
            size_t index = 0;
            const char* begin = content.data() + 1;
            const char* end = content.data() + content.size();
            const auto [at, error] = std::from_chars(begin, end, index);
            if (error != std::errc() || at != end || index >= m_slots.size())
                return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
            return ReadRow(m_slots[index]->data(), m_slots[index]->size(), parent);
        }
        return CMlQnfReaderBase::ReadContent(content, parent);
    }

    bool KindOf(Item& item, int& kind);

    // One item read as a content of its own.
    bool ReadOne(Item* item, CMlTemplate* parent) { return ReadRow(item, item ? 1 : 0, parent); }

    // A slot's row read as the one box item it is.
    bool ReadSlot(Row* row, CMlTemplate* parent);

    // The row as the walk that finds the scripts' bases sees it (the row it
    // stands for changes when an accent's body is cut into it).
    struct ItemRow {
        ItemRow(CMlLatexTreeReader& reader, Item*& items, size_t& count) : reader(reader), items(items), count(count) {}
        size_t Count() const { return count; }
        bool KindOf(size_t j, int& kind) { return reader.KindOf(items[j], kind); }
        const std::string_view* Info(size_t j) const { return items[j].parts.info; }
        CMlLatexTreeReader& reader;
        Item*& items;
        size_t& count;
    };
    using Walk = MlScriptBaseWalk<ItemRow>;

    static Item TextItem(std::string_view text);

    // A group of left scripts, with the base after them and the right
    // scripts after that, read as one multi-script.
    bool ReadLeftGroup(const Walk::LeftGroup& group, Item* items, CMlTemplate* parent);

    // One item that no run or script group took: a box, or a command.
    bool ReadItem(Item& item, int& strut, CMlTemplate* parent);

    // ReadContent over a row of items, with the same cuts of runs around
    // scripts and accents (CMlQnfReaderBase::ReadContent).
    bool ReadRow(Item* items, size_t n, CMlTemplate* parent);

    // ReadMultiScriptParts over items.
    bool ReadScripts(Item* base, size_t baseCount, const std::vector<Item*>& left, const std::vector<Item*>& right,
                     CMlTemplate* parent);

    st_import_param m_import;
    // The filling of the head record whose style set and slots the reader
    // holds; 0 for none.
    uint64_t m_headGeneration = 0;
    // The style set's script sizes, for the head record of that filling (0 for none).
    uint64_t m_sizesGeneration = 0;
    double m_size1 = 0;
    double m_size2 = 0;
    std::string m_unit1;
    std::string m_unit2;
    Row* m_top = nullptr;
    // Whether the tree taken holds a template other than a box.
    bool m_templates = true;
    // The rows of the boxes marked in templates' QNF, by their numbers.
    std::vector<Row*> m_slots;
    // Every row and every QNF text the items point into, kept from one
    // conversion to the next with their room; the first ...Used are this
    // conversion's.
    std::vector<std::unique_ptr<Row>> m_rows;
    size_t m_rowsUsed = 0;
    std::vector<std::unique_ptr<std::string>> m_texts;
    size_t m_textsUsed = 0;
    // A row's runs joined, and where each ends, while ReadRow looks for a
    // function name across them.
    std::string m_joined;
    std::vector<size_t> m_ends;
    // What a text is cut into, before it becomes items.
    std::vector<std::string_view> m_cutSubs;
    std::vector<SubCommandParts> m_cutParts;
};

} // namespace mllatexdirect
