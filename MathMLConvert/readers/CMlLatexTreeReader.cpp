// The MathML export's reader fed with the LaTeX reader's tree: the tree
// turned into rows of sub-commands, read as the QNF reader reads a content,
// or, where the reading would change nothing, written as it stands.
#include "MathMLConvert/readers/CMlLatexTreeReader.h"

namespace mllatexdirect {

namespace {

// Whether two information blocks are the same but for the text of their
// date lines.  Reading a head takes nothing from its date (digits, commas,
// blanks and colons, no bracket), so two heads that differ only there read
// alike; the date changes once a second.
bool sameBesidesDate(std::string_view a, std::string_view b) {
    // The leading line break makes this match only at the start of a line, so a \DATE( further
    // along in some other text is not taken for the date line.
    constexpr std::string_view kDate = "\n\\DATE(";
    const size_t at = a.find(kDate);
    // With no date line in the first block, or with differing text up to and including its opening
    // bracket, only full equality counts.
    if (at == std::string_view::npos || b.substr(0, at + kDate.size()) != a.substr(0, at + kDate.size())) return a == b;
    const size_t endA = a.find(')', at + kDate.size());
    const size_t endB = b.find(')', at + kDate.size());
    if (endA == std::string_view::npos || endB == std::string_view::npos) return a == b;
    const auto plainDate = [&](std::string_view block, size_t end) {
        for (size_t i = at + kDate.size(); i < end; ++i) {
            const char c = block[i];
            if (!((c >= '0' && c <= '9') || c == ',' || c == ' ' || c == ':')) return false;
        }
        return true;
    };
    if (!plainDate(a, endA) || !plainDate(b, endB)) return a == b;
    // Each rest starts at its own closing bracket, so dates of different length still match:
    // 9:59:59 against 10:00:00 compares equal when what follows is the same.
    return a.substr(endA) == b.substr(endB);
}

} // namespace

// Turns the tree into the pooled rows that ReadTree reads, so it has to run first: it sets m_top,
// while AddItems raises m_templates on meeting a template other than a plain box. ReadRow rewrites
// items in place, so the rows serve one reading only.
void CMlLatexTreeReader::TakeTree(const CMlTopEquation& top) {
    const int n = top.GetNumOfChildren();
    m_top = NewRow();
    m_templates = false;
    // The equation's content: its one row, or its lines, bare; anything
    // else gathered into one row.
    const bool bare = n == 0 || top.GetChild(0)->GetType() == ML_TYPE_MULTI_LINE ||
                      (n == 1 && top.GetChild(0)->GetType() == ML_TYPE_BOX);
    if (bare) {
        AddRowItems(top, *m_top);
    } else {
        Item& row = m_top->emplace_back(Item::Box);
        row.row = NewRow();
        AddRowItems(top, *row.row);
    }
}

// The head comes first because it makes m_pTopEquation and the style slots that reading the row
// relies on. On failure the half-read tree stays in m_pTopEquation, which frees it at Finish or at
// the next head.
bool CMlLatexTreeReader::ReadTree(const std::string& information, const std::string& settings) {
    if (!ReadHead(information, settings)) return false;
    if (!ReadRow(m_top->data(), m_top->size(), m_pTopEquation)) return false;
    if (!ScriptSizes()) return false;
    // Only a template's boxes stand at another script level: a tree of
    // rows and leaves (whose QNF holds no template) has none to set.
    int level = 1;
    if (m_templates) m_pTopEquation->SetMathMLScriptFontSize(level, m_size1, m_unit1, m_size2, m_unit2);
    return true;
}

// Looks up the two script sizes once per head. m_sizesGeneration names the head they were taken
// from, and 0 means there are none.
bool CMlLatexTreeReader::ScriptSizes() {
    if (m_sizesGeneration != 0 && m_sizesGeneration == m_headGeneration) return true;
    // Cleared before the lookups, which write straight into the members: if the second one fails,
    // the mixed values are not taken for good ones later.
    m_sizesGeneration = 0;
    if (!m_pPref->GetFontSize(1, m_size1, m_unit1) || !m_pPref->GetFontSize(2, m_size2, m_unit2)) {
        // An error the lookup has already set is more exact and is kept; the general format error
        // only fills the gap.
        if (CMlSingleton<CMlError>::GetInstance()->m_iErrorCode == ML_ERR_NONE)
            SetMlError(ML_ERR_QNF_FORMAT, "CMlPreference::GetFontSize");
        return false;
    }
    m_sizesGeneration = m_headGeneration;
    return true;
}

// Brings the attributes of the given tree to what writing it as QNF and reading it back would
// leave, changing the elements in place and going down through each template's children. The
// scripts argument is the attribute ReadScripts starts from.
void CMlLatexTreeReader::SettleOwnTree(CMlBase& element, const CMlAttribute& scripts) {
    CMlTemplate* t = element.AsTemplate();
    if (!t) {
        if (isExactly<CMlCharacter>(&element)) {
            auto& c = static_cast<CMlCharacter&>(element);
            const CMlAttribute& a = c.GetAttribute();
            // A function name keeps its record: the reading sets it upright as it is.
            if (a.m_bExist && !(a.m_iStyle == -1 && a.m_iFace == ML_FACE_PLAIN && c.m_strText.size() > 1))
                SettleStyledRun(c);
        }
        return;
    }
    if (isExactly<CMlFraction>(&element) || isExactly<CMlRoot>(&element) || isExactly<CMlIntegral>(&element) ||
        isExactly<CMlFence>(&element) || isExactly<CMlUnderOver>(&element) || isExactly<CMlTempBox>(&element) ||
        isExactly<CMlAccent>(&element)) {
        // Only the unit is dropped here, the size stays; the test spares copying the attribute
        // when there is nothing to clear.
        if (element.GetAttribute().m_strSizeUnit.size() != 0) {
            CMlAttribute a = element.GetAttribute();
            a.m_strSizeUnit = "";
            element.SetAttribute(a);
        }
    } else if (isExactly<CMlSum>(&element)) {
        CMlAttribute a = element.GetAttribute();
        a.m_dSize = -1;
        a.m_strSizeUnit = "";
        element.SetAttribute(a);
    } else if (isExactly<CMlScript>(&element)) {
        CMlAttribute a = element.GetAttribute();
        a.m_bExist = false;
        a.m_dSize = -1;
        a.m_strSizeUnit = "";
        element.SetAttribute(a);
    } else if (isExactly<CMlMultiScript>(&element)) {
        element.SetAttribute(scripts);
    } else if (isExactly<CMlMatrix>(&element)) {
        // The matrix's QNF gives each column the alignments of its top cell,
        // which its reading takes in the other order, and the rules inside
        // the grid alone.
        auto& m = static_cast<CMlMatrix&>(element);
        m.SetAttribute(scripts);
        for (int c = 0; c < m.m_iColumns; ++c) {
            std::vector<st_matrixproperty>& column = m.m_properties[static_cast<size_t>(c)];
            // Copied by value, because the first pass of the loop overwrites this very cell. With
            // a top cell of left and right as first and second alignment, each cell of the column
            // gets right and left.
            const st_matrixproperty top = column.front();
            for (int r = 0; r < m.m_iRows; ++r) {
                // The old rules are read while the new value is built, before it is assigned. In a
                // matrix of 3 rows, rows 0 and 1 keep lineBelow and row 2 loses it; lineRight goes
                // the same way in the last column.
                st_matrixproperty& cell = column[static_cast<size_t>(r)];
                cell = st_matrixproperty{top.secondAlign, top.firstAlign, r + 1 < m.m_iRows && cell.lineBelow,
                                         c + 1 < m.m_iColumns && cell.lineRight};
            }
        }
    }
    for (CMlBase* child : t->Children()) SettleOwnTree(*child, scripts);
}

// Gives a styled run the attribute a reading would: its list is written as QNF, parsed back, and
// then fitted to the class of the run's first character.
void CMlLatexTreeReader::SettleStyledRun(CMlCharacter& c) {
    const std::string written = c.GenerateQnfAttribute(m_import, 0, true);
    CMlAttribute list;
    // The first and last characters of the written list are its brackets: "[ab]" has size 4 and
    // gives substr(1, 2), "ab". Anything shorter than 2 is parsed as an empty list.
    GetAttribute(written.size() >= 2 ? std::string_view(written).substr(1, written.size() - 2) : std::string_view(),
                 list);
    const int cls = RunCharacterClass(static_cast<unsigned char>(c.m_strText[0]));
    const CMlAttribute a = RunPieceAttribute(list, cls, c.m_strText, true);
    c.SetAttribute(a);
}

// The short way beside ReadTree: the head is read as usual, but the caller's own tree is settled
// and written, so it is changed by the call. The templates argument does here what m_templates
// does there.
bool CMlLatexTreeReader::WriteOwnTree(CMlTopEquation& tree, bool templates, const std::string& information,
                                      const std::string& settings, std::string& out) {
    if (!ReadHead(information, settings)) return false;
    if (!ScriptSizes()) return false;
    // Taken after ReadHead, which fills the style slots. It has to stay the same as the starting
    // attribute in ReadScripts, or the two ways would write scripts differently.
    CMlAttribute scripts = m_aStyleAttribute[2];
    scripts.m_bExist = false;
    SettleOwnTree(tree, scripts);
    tree.SetAttribute(m_pTopEquation->GetAttribute());
    int level = 1;
    if (templates) tree.SetMathMLScriptFontSize(level, m_size1, m_unit1, m_size2, m_unit2);
    return WriteMathML(tree, out);
}

// Prepares a kept reader for the next formula. It has to come before TakeTree, which writes QNF
// with m_import, and before ReadHead, which compares m_sCompact with its records. m_headGeneration
// is left alone, so a known head need not be copied again.
void CMlLatexTreeReader::Renew(const st_export_param& param, const std::string& creator,
                               const std::string& qnfAnnotation, const std::string& texAnnotation,
                               const st_import_param& import) {
    m_stExportParam = param;
    m_strCreator = creator;
    m_strQnfAnnotation = qnfAnnotation;
    m_strTexAnnotation = texAnnotation;
    m_sCompact = param.bCompact;
    m_import = import;
}

// Ends one formula: the read tree is freed, and the rows and texts go back to their pools.
// Pointers from NewRow and NewText, and views into those texts, are dead after this.
void CMlLatexTreeReader::Finish() {
    // The QNF annotation's text is the caller's, gone after the call.
    m_strQnfAnnotation = {};
    delete m_pTopEquation;
    m_pTopEquation = nullptr;
    m_top = nullptr;
    m_slots.clear();
    m_keptTexts.clear();
    // What an ordinary formula uses is kept; a long row's or a long
    // text's room, and rows or texts beyond the usual count, are not.
    constexpr size_t kKeptRows = 256;
    constexpr size_t kKeptTexts = 256;
    constexpr size_t kKeptRowItems = 256;
    constexpr size_t kKeptTextBytes = 4096;
    if (m_rows.size() > kKeptRows) {
        m_rows.clear();
    } else {
        // Only the rows handed out since the last Finish can have grown, so the others are not
        // looked at. Swapping with an empty row gives the memory back, which clear() would not do.
        for (size_t r = 0; r < m_rowsUsed; ++r)
            if (m_rows[r]->capacity() > kKeptRowItems) Row().swap(*m_rows[r]);
    }
    if (m_texts.size() > kKeptTexts) {
        m_texts.clear();
    } else {
        for (size_t t = 0; t < m_textsUsed; ++t)
            if (m_texts[t]->capacity() > kKeptTextBytes) std::string().swap(*m_texts[t]);
    }
    if (m_joined.capacity() > kKeptTextBytes) std::string().swap(m_joined);
    if (m_ends.capacity() > kKeptRowItems) std::vector<size_t>().swap(m_ends);
    // The counts index into the pools, so they have to go back to 0 with them: after
    // m_rows.clear() an old count would point past the end.
    m_rowsUsed = 0;
    m_textsUsed = 0;
}

// Sets up the style set, the slots and an empty m_pTopEquation from the two head blocks. Up to
// four heads are remembered per thread, found by the compact flag, the settings and the
// information apart from its date; a head not among them is read in full and recorded.
bool CMlLatexTreeReader::ReadHead(const std::string& information, const std::string& settings) {
    thread_local RecentFew<HeadState, 4> memos;
    thread_local uint64_t generations = 0;
    if (HeadState* found = memos.Find([&](HeadState& memo) {
            if (!memo.valid || memo.compact != m_sCompact || memo.settings != settings) return false;
            if (memo.information == information) return true;
            if (!sameBesidesDate(memo.information, information)) return false;
            // The next second's heads are compared as they stand.
            memo.information = information;
            return true;
        })) {
        const HeadState& memo = *found;
        delete m_pInformation;
        m_pInformation = nullptr;
        // The style set is copied into the one the reader holds, whose
        // lists keep their room; only reading a head changes the style
        // set and the slots, so a kept reader that holds this record's
        // already keeps them.
        if (m_headGeneration != memo.generation) {
            *OwnPreference() = memo.preference;
            CMlAttribute* const slots = OwnSlots();
            // The same 11 slots are saved further down; the two loops have to keep the same bound.
            for (int n = 0; n < 11; ++n) slots[n] = memo.slots[n];
            m_headGeneration = memo.generation;
        }
        // The equation is made anew even when the style set is kept, because the old one may still
        // hold the children of an earlier reading.
        delete m_pTopEquation;
        m_pTopEquation = new CMlTopEquation();
        m_pTopEquation->SetAttribute(memo.top);
        m_sPlatform = memo.platform;
        m_sVersion = memo.version;
        // These belong to one reading, not to the head, so they are set to their starting values
        // here instead of coming from the record.
        ResetMatrixLine();
        m_iDepth = 0;
        m_bUnclosed = false;
        return true;
    }
    // The oldest filling gives way.
    HeadState& memo = memos.Replace();
    // Marked invalid until everything is stored, so a reading that fails or throws leaves a record
    // that the search passes over. The generation goes to 0 as well, since the reader's style set
    // may by then be half changed.
    memo.valid = false;
    m_headGeneration = 0;
    // The blocks are copied before reading: they are the thread's own
    // and valid only until the next head is written.
    memo.information = information;
    memo.settings = settings;
    // The head is read by the ordinary QNF reader, which is given a content of one empty box. The
    // loop below removes that box again, so that the equation starts without children, as it does
    // when a record is found.
    if (!ReadQnf(memo.information + memo.settings + "\\CONTENT\n{\n\\B{}\n}\n")) return false;
    while (m_pTopEquation->GetNumOfChildren() > 0) {
        CMlBase* empty = m_pTopEquation->GetChild(m_pTopEquation->GetNumOfChildren() - 1);
        m_pTopEquation->RemoveLastChild();
        delete empty;
    }
    memo.compact = m_sCompact;
    memo.preference = *m_pPref;
    for (int n = 0; n < 11; ++n) memo.slots[n] = m_aStyleAttribute[n];
    memo.platform = m_sPlatform;
    memo.version = m_sVersion;
    memo.top = m_pTopEquation->GetAttribute();
    // Counted up before use, so the first number is 1 and 0 stays free to mean no head.
    memo.generation = ++generations;
    m_headGeneration = memo.generation;
    memo.valid = true;
    return true;
}

// Hands out the next row of the pool, emptied. The rows are held by pointer, so a row already
// given out stays where it is when m_rows grows; it is good until Finish.
CMlLatexTreeReader::Row* CMlLatexTreeReader::NewRow() {
    if (m_rowsUsed == m_rows.size()) m_rows.push_back(std::make_unique<Row>());
    Row* row = m_rows[m_rowsUsed++].get();
    row->clear();
    return row;
}

// Works as NewRow does. Items keep views into the text, so it must not be changed once it has been
// cut into items.
std::string* CMlLatexTreeReader::NewText() {
    if (m_textsUsed == m_texts.size()) m_texts.push_back(std::make_unique<std::string>());
    std::string* text = m_texts[m_textsUsed++].get();
    text->clear();
    return text;
}

CMlLatexTreeReader::Row* CMlLatexTreeReader::SlotRow(const CMlTemplate* box) {
    Row* row = NewRow();
    AddRowItems(*innermostBox(box), *row);
    return row;
}

// Adds the children of one row in order. Neighbours that write plain QNF share one pending text,
// which is cut into items in one go; the last flush takes what is still pending at the end of the
// row.
void CMlLatexTreeReader::AddRowItems(const CMlTemplate& row, Row& items) {
    std::string* text = nullptr;
    const int n = row.GetNumOfChildren();
    for (int i = 0; i < n; ++i) AddItems(row.GetChild(i), i + 1 < n ? row.GetChild(i + 1) : nullptr, items, text);
    FlushText(text, items);
}

// The pointer is dropped as well as the text cut, so that the next writer gets a new text and does
// not append to one that items already view.
void CMlLatexTreeReader::FlushText(std::string*& text, Row& items) {
    if (text && !text->empty()) AddTextItems(*text, items);
    text = nullptr;
}

std::string& CMlLatexTreeReader::Pending(std::string*& text, CMlLatexTreeReader& reader) {
    if (!text) text = reader.NewText();
    return *text;
}

bool CMlLatexTreeReader::PlainRun(const CMlBase* element) {
    if (!element || !isExactly<CMlCharacter>(element)) return false;
    const auto* character = static_cast<const CMlCharacter*>(element);
    if (character->m_bWord) return false;
    for (const char c : character->m_strText)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Decides by the neighbour too: a plain run gets its own item at the end of the row or before
// another plain run, a box or plain scripts. Before anything else, such as a fraction, it goes
// into the pending text.
bool CMlLatexTreeReader::RunStandsAlone(const CMlBase* element, const CMlBase* next) {
    return PlainRun(element) &&
           (!next || PlainRun(next) || isExactly<CMlBox>(next) ||
            (isExactly<CMlMultiScript>(next) && PlainScripts(*static_cast<const CMlMultiScript*>(next))));
}

// Writes one run as its QNF command and fills in the parts directly, so KindOf need not cut it
// again. With the list "[x]" and the text "f(", the command is \C[x](f\(), the parts are \C, x and
// f\(, and the run begins at 6.
void CMlLatexTreeReader::AddRunItem(const CMlBase* element, Row& items) {
    const auto* character = static_cast<const CMlCharacter*>(element);
    std::string& text = *NewText();
    const std::string a = character->GenerateQnfAttribute(m_import, 0, true);
    // The worst case: each character escaped to two, plus \C and the two round brackets.
    text.reserve(a.size() + character->m_strText.size() * 2 + 4);
    text += "\\C";
    text += a;
    text += '(';
    const size_t runBegin = text.size();
    for (const char c : character->m_strText) {
        if (c == '\\' || c == ',' || c == '(' || c == ')' || c == '{' || c == '}' || c == '[' || c == ']') text += '\\';
        text += c;
    }
    text += ')';
    // Taken only once the text is complete, since appending could move its buffer and leave the
    // views hanging.
    const std::string_view view(text);
    Item& item = items.emplace_back(Item::Text);
    item.sub = view;
    item.parts.info[0] = view.substr(0, 2);
    if (a.size() >= 2) item.parts.info[1] = view.substr(3, a.size() - 2);
    item.parts.info[2] = view.substr(runBegin, view.size() - 1 - runBegin);
    item.parts.taken = true;
}

void CMlLatexTreeReader::AddTextItems(const std::string& text, Row& items) {
    const std::string_view view(text);
    // The lists are the reader's own, emptied and filled again for each text.
    GetSubCommandParts(view, m_cutSubs, m_cutParts);
    for (size_t k = 0; k < m_cutSubs.size(); ++k) {
        Item& item = items.emplace_back(Item::Text);
        item.sub = m_cutSubs[k];
        item.parts = m_cutParts[k];
    }
}

// Whether the scripts can go into the row as items of their own. Both AddItems and RunStandsAlone
// ask this, so the run before a script group and the group itself are treated alike.
bool CMlLatexTreeReader::PlainScripts(const CMlMultiScript& multi) {
    if (!multi.m_pBaseBox || multi.GroupBase()) return false;
    for (int i = 0; i < multi.m_iLeftCount; ++i)
        if (!isScriptKind(multi.LeftKind(i), EQTEMP_LSUB_LSUPER)) return false;
    for (int i = 0; i < multi.m_iRightCount; ++i)
        if (!isScriptKind(multi.RightKind(i), EQTEMP_SUB_SUPER)) return false;
    return true;
}

// Both rows are made whatever the kind; for a kind with one script, ReadScripts reads only the row
// of its side.
void CMlLatexTreeReader::AddScriptItem(int kind, const CMlBox* down, const CMlBox* up, Row& items) {
    Row* downRow = SlotRow(down);
    Row* upRow = SlotRow(up);
    Item& item = items.emplace_back(Item::Script);
    item.kind = kind;
    item.down = downRow;
    item.up = upRow;
}

void CMlLatexTreeReader::AddItems(const CMlBase* element, const CMlBase* next, Row& items, std::string*& text) {
    // A leaf writes its QNF as it stands.
    if (!element->AsTemplate()) {
        if (RunStandsAlone(element, next)) {
            // What came earlier is still pending, and has to be cut first to keep the row in
            // order.
            FlushText(text, items);
            AddRunItem(element, items);
            return;
        }
        element->AppendQnf(Pending(text, *this), m_import);
        return;
    }
    auto flush = [&] { FlushText(text, items); };
    // ReadTree sets script sizes only if this was raised, so it has to be done before the branches
    // below part.
    if (!isExactly<CMlBox>(element)) m_templates = true;
    if (isExactly<CMlBox>(element)) {
        flush();
        Row* row = NewRow();
        items.emplace_back(Item::Box).row = row;
        AddRowItems(*innermostBox(element->AsTemplate()), *row);
        return;
    }
    if (isExactly<CMlMultiScript>(element) && PlainScripts(*static_cast<const CMlMultiScript*>(element))) {
        // The left scripts, what the base box lists, the right scripts.
        flush();
        const auto& multi = *static_cast<const CMlMultiScript*>(element);
        for (int i = 0; i < multi.m_iLeftCount; ++i)
            AddScriptItem(multi.LeftKind(i), multi.LeftDown(i), multi.LeftUp(i), items);
        // The base goes into the same row, between its scripts, as the QNF has it: one left
        // script, base x and one right script give script, x, script. ReadRow puts the group
        // together again.
        AddRowItems(*innermostBox(multi.m_pBaseBox), items);
        for (int i = 0; i < multi.m_iRightCount; ++i)
            AddScriptItem(multi.RightKind(i), multi.RightDown(i), multi.RightUp(i), items);
        return;
    }
    if (writesBoxesWhole(element)) {
        // The template's QNF with its boxes marked; their children are
        // taken from the tree afterwards, in the order the writer met them.
        CMlQnfSlotSink sink;
        sink.root = element;
        // Slots are numbered through the whole formula. If m_slots holds 2 rows and the writer
        // meets 3 boxes, they become slots 2, 3 and 4.
        sink.first = m_slots.size();
        CMlQnfSlotSink* before = CMlTemplate::SetQnfSlotSink(&sink);
        try {
            element->AppendQnf(Pending(text, *this), m_import);
        } catch (...) {
            // The sink lives on this stack frame, so the former one has to be put back on this way
            // out too, or the writer would keep a dead pointer.
            CMlTemplate::SetQnfSlotSink(before);
            throw;
        }
        CMlTemplate::SetQnfSlotSink(before);
        // Rows for all boxes are added before any is filled, because filling one may meet further
        // templates that add slots of their own. With 2 boxes from slot 0, nested ones start at 2;
        // filling at once would put them at 1.
        for (size_t k = 0; k < sink.boxes.size(); ++k) m_slots.push_back(NewRow());
        for (size_t k = 0; k < sink.boxes.size(); ++k) AddRowItems(*sink.boxes[k], *m_slots[sink.first + k]);
        return;
    }
    element->AppendQnf(Pending(text, *this), m_import);
}

// Works out an item's kind once and stores it: -2 is not yet known, -1 a command other than \T. A
// negative template number becomes -3, so that it is not taken for either. For a text item this
// also fills the parts ReadRow goes on to use.
bool CMlLatexTreeReader::KindOf(Item& item, int& kind) {
    if (item.kind == -2 && item.type == Item::Text) {
        SubCommandParts& p = item.parts;
        if (!p.taken && !GetCommandInfo(item.sub, p.info)) return false;
        p.taken = true;
        item.kind = -1;
        if (p.info[0] == "\\T") {
            const std::vector<std::string_view> f = SplitString(p.info[2]);
            if (f.empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
            item.kind = ReadInt(f[0]);
            if (item.kind < 0) item.kind = -3;
        }
    }
    kind = item.kind;
    return true;
}

bool CMlLatexTreeReader::ReadSlot(Row* row, CMlTemplate* parent) {
    Item box(Item::Box);
    box.row = row;
    return ReadOne(&box, parent);
}

// Holds only a view, so the text has to outlive the item. The parts are not cut yet; KindOf does
// that when the row comes to it.
CMlLatexTreeReader::Item CMlLatexTreeReader::TextItem(std::string_view text) {
    Item item(Item::Text);
    item.sub = text;
    return item;
}

// Collects the scripts and the base of a group that opens with left scripts. If the base ends
// inside a command, that command is split: the head closes the base, and the tail takes its place
// in the row to be read later.
bool CMlLatexTreeReader::ReadLeftGroup(const Walk::LeftGroup& group, Item* items, CMlTemplate* parent) {
    std::vector<Item*> left, right;
    for (const size_t k : group.left) left.push_back(&items[k]);
    for (const size_t k : group.right) right.push_back(&items[k]);
    Row cutBase;
    Item* base = nullptr;
    size_t baseCount = 0;
    if (group.cut) {
        // Copied because ReadScripts wants the base in one stretch, and the head is not in the
        // row. The copy has to be made before the item at cutAt is overwritten.
        cutBase.assign(items + group.baseFrom, items + group.cutAt);
        cutBase.push_back(TextItem(group.head));
        items[group.cutAt] = TextItem(group.tail);
        base = cutBase.data();
        baseCount = cutBase.size();
    } else if (group.baseFrom < group.baseTo) {
        base = items + group.baseFrom;
        baseCount = group.baseTo - group.baseFrom;
    }
    return ReadScripts(base, baseCount, left, right, parent);
}

bool CMlLatexTreeReader::ReadItem(Item& item, int& strut, CMlTemplate* parent) {
    if (item.type == Item::Box) {
        CMlBox* box = new CMlBox();
        // Given to its parent before its row is read, so that a failure further in does not leak
        // it.
        parent->AddChild(box);
        return ReadRow(item.row->data(), item.row->size(), box);
    }
    // Every script kind is taken by a group in ReadRow.
    if (item.type == Item::Script) return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
    // The parts have to be filled by now; ReadRow sees to that by calling KindOf first.
    return ReadCommand(item.parts.info, strut, parent);
}

// Reads one row into the parent. The walk says where runs and script groups end, and this loop
// acts on it; where a command has to be split, the rest is put back into the row and met again as
// an ordinary item.
bool CMlLatexTreeReader::ReadRow(Item* items, size_t n, CMlTemplate* parent) {
    if (m_iDepth >= kMaxDepth) return Fail(ML_ERR_QNF_FORMAT, "ReadContent");
    DepthGuard guard(m_iDepth);
    int strut = 0;
    // Runs before this index have already been judged, so the walk is not asked about the same
    // stretch again.
    size_t plainRunsUntil = 0;
    // The runs of the stretch before it have no script after them.
    size_t unscriptedUntil = 0;
    // The row once an accent's body was cut into it.
    Row cutRow;
    ItemRow row(*this, items, n);
    Walk walk(*this, row);
    Walk::RunStep step;
    Walk::LeftGroup leftGroup;
    Walk::RightGroup rightGroup;
    for (size_t i = 0; i < n;) {
        Item& item = items[i];
        if (item.type == Item::Text) {
            if (item.sub == "&") {
                if (!ReadAlign(parent)) return false;
                ++i;
                continue;
            }
            if (item.sub == "#" || item.sub == "|") {
                ++i;
                continue;
            }
        }
        int kind = -1;
        if (!KindOf(item, kind)) return false;
        const std::string_view* info = item.parts.info;

        // An accent stands on the first character of its body.
        if (item.type == Item::Text && kind == -1 && info[0] == "\\A") {
            std::string_view accent, after;
            if (CutAccent(item.sub, accent, after)) {
                // Built aside and then swapped in, because after an earlier accent the items may
                // already lie in cutRow. What was read before i is left out, so the index and both
                // bounds start again at 0.
                Row row;
                row.push_back(TextItem(accent));
                for (const std::string_view sub : GetSubCommand(after)) row.push_back(TextItem(sub));
                row.insert(row.end(), items + i + 1, items + n);
                cutRow.swap(row);
                items = cutRow.data();
                n = cutRow.size();
                i = 0;
                plainRunsUntil = unscriptedUntil = 0;
                continue;
            }
        }

        // Letter runs of one attribute list, one after another.
        if (item.type == Item::Text && kind == -1 && info[0] == "\\C" && i >= plainRunsUntil) {
            if (!walk.RunsAt(i, m_joined, m_ends, step)) return false;
            const size_t j = step.end;
            if (step.kind == Walk::RunStep::CutLastUnit) {
                std::string_view headInfo[4];
                if (!GetCommandInfo(step.head, headInfo) || !ReadCommand(headInfo, strut, parent)) return false;
                // The head has just been read, and the tail now stands alone in front of what
                // follows. With i = 3 and j = 5 it goes to items[4], and the loop goes on at 4.
                items[j - 1] = TextItem(step.tail);
                i = j - 1;
                continue;
            }
            if (step.kind == Walk::RunStep::OneBase) {
                // Nothing has been read yet: the whole stretch becomes a single item in its last
                // place, to be met next as one base.
                items[j - 1] = TextItem(step.tail);
                i = j - 1;
                continue;
            }
            if (step.kind == Walk::RunStep::NameAcross && RowStyledOnPaste(parent)) {
                if (!ReadCharacter(info[1], step.params, strut, parent)) return false;
                strut = 0;
                i = j;
                continue;
            }
            plainRunsUntil = j;
            // If a script follows, the last run is left out, so that it still asks for its group.
            // With runs 2 to 4 and j = 5, items 2 and 3 skip the question and item 4 asks it.
            unscriptedUntil = step.scripted ? j - 1 : j;
        }

        // Script groups.
        if (Walk::IsLeftScript(kind)) {
            if (!walk.LeftGroupAt(i, leftGroup) || !ReadLeftGroup(leftGroup, items, parent)) return false;
            i = leftGroup.end;
            continue;
        }
        if (i >= unscriptedUntil) {
            Walk::RightGroup& group = rightGroup;
            if (!walk.RightGroupAt(i, kind, group)) return false;
            if (!group.right.empty()) {
                if (group.cut) {
                    std::string_view headInfo[4];
                    if (!GetCommandInfo(group.head, headInfo) || !ReadCommand(headInfo, strut, parent)) return false;
                    // The index stays: the tail takes the same place, and the next round meets it
                    // with the scripts still behind it.
                    items[i] = TextItem(group.tail);
                    continue;
                }
                std::vector<Item*> right;
                for (const size_t k : group.right) right.push_back(&items[k]);
                // A script with nothing to stand on is itself the first of the group, so the base
                // is passed as null with a count of 0.
                if (!ReadScripts(group.selfScript ? nullptr : &item, group.selfScript ? 0 : group.baseTo - i, {}, right,
                                 parent))
                    return false;
                i = group.end;
                continue;
            }
        }

        if (!ReadItem(item, strut, parent)) return false;
        ++i;
    }
    return true;
}

// Builds one element from a base and its left and right scripts. It joins the parent at once, so
// whatever fails later is still owned by the tree.
bool CMlLatexTreeReader::ReadScripts(Item* base, size_t baseCount, const std::vector<Item*>& left,
                                     const std::vector<Item*>& right, CMlTemplate* parent) {
    const int nLeft = static_cast<int>(left.size());
    const int nRight = static_cast<int>(right.size());
    CMlMultiScript* multi = new CMlMultiScript(nLeft, nRight);
    parent->AddChild(multi);
    CMlAttribute attribute = m_aStyleAttribute[2];
    attribute.m_bExist = false;
    // A box or script group as the base gives no attribute; a command's
    // own list may.
    const Item* last = base ? base + baseCount - 1 : nullptr;
    if (last && last->type == Item::Text) {
        // Only the last command of the base's last item counts for the attribute; the ones before
        // it are not looked at.
        const std::vector<std::string_view> baseSubs = GetSubCommand(last->sub);
        if (!baseSubs.empty() && !CMlQnfReaderBase::GetAttributeIfExist(std::string_view(), baseSubs.back(), attribute))
            return false;
    }
    multi->SetAttribute(attribute);
    // Without a base the row has length 0, and the base box simply stays empty.
    if (!ReadRow(base, base ? baseCount : 0, multi->m_pBaseBox)) return false;

    auto readScript = [&](Item& script, int index, bool isLeft) {
        int kind = 0;
        std::string_view slotTexts[2];
        size_t slotCount = 0;
        if (script.type == Item::Text) {
            std::string_view info[4];
            if (!GetCommandInfo(script.sub, info)) return false;
            kind = TemplateKindOf(info[2]);
            const std::vector<std::string_view> slots = GetSubCommand(info[3]);
            // Slots beyond the second are ignored; too few are caught below, where a pair needs
            // two and a single script one.
            slotCount = std::min<size_t>(slots.size(), 2);
            for (size_t s = 0; s < slotCount; ++s) slotTexts[s] = slots[s];
        } else {
            kind = script.kind;
            slotCount = 2;
        }
        const bool both = kind == EQTEMP_SUB_SUPER || kind == EQTEMP_LSUB_LSUPER;
        const bool down = kind == EQTEMP_SUB || kind == EQTEMP_LSUB;
        if (slotCount < (both ? 2u : 1u)) return Fail(ML_ERR_QNF_FORMAT, "ReadMultiScript");
        CMlTemplate* downBox;
        CMlTemplate* upBox;
        multi->SetScriptPair(isLeft, index, kind, downBox, upBox);
        if (script.type == Item::Text) {
            if (both) return ReadContent(slotTexts[0], downBox) && ReadContent(slotTexts[1], upBox);
            // A single script written as text has its content in slot 0 whether it is lower or
            // upper, so the kind alone picks the box. A script item keeps its two rows apart, and
            // there the row is picked by side.
            return ReadContent(slotTexts[0], down ? downBox : upBox);
        }
        // The slots as the script's QNF lists them: the lower box first.
        if (both) return ReadSlot(script.down, downBox) && ReadSlot(script.up, upBox);
        return down ? ReadSlot(script.down, downBox) : ReadSlot(script.up, upBox);
    };
    for (int i = 0; i < nLeft; ++i)
        if (!readScript(*left[i], i, true)) return false;
    // The right scripts count from 0 again; the isLeft flag keeps the two lists apart in
    // SetScriptPair.
    for (int i = 0; i < nRight; ++i)
        if (!readScript(*right[i], i, false)) return false;
    return true;
}

} // namespace mllatexdirect
