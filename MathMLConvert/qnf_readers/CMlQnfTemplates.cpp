// Template reading of the QNF readers: dispatch by kind and one reader per
// template family.

#include "MathMLConvert/qnf_readers/CMlQnfReaderBase.h"

#include "MathMLConvert/core/CMlBox.h"
#include "MathMLConvert/core/CMlWarning.h"
#include "MathMLConvert/elements/CMlAccent.h"
#include "MathMLConvert/elements/CMlFence.h"
#include "MathMLConvert/elements/CMlFraction.h"
#include "MathMLConvert/elements/CMlIntegral.h"
#include "MathMLConvert/elements/CMlLongArrow.h"
#include "MathMLConvert/elements/CMlMatrix.h"
#include "MathMLConvert/elements/CMlMid.h"
#include "MathMLConvert/elements/CMlMultiScript.h"
#include "MathMLConvert/elements/CMlRoot.h"
#include "MathMLConvert/elements/CMlScript.h"
#include "MathMLConvert/elements/CMlSlot.h"
#include "MathMLConvert/elements/CMlSum.h"
#include "MathMLConvert/elements/CMlTempBox.h"
#include "MathMLConvert/elements/CMlThrough.h"
#include "MathMLConvert/elements/CMlUnderOver.h"
#include "MathMLConvert/elements/CMlUpperLowerHorizontal.h"
#include "MathMLConvert/elements/CMlWide.h"
#include "foundation/CMlError.h"
#include "foundation/EquationKinds.h"

#include <algorithm>
#include <vector>

namespace {

const char* const kUnsupportedCommand = "The QNF command is not supported. Ignored.";

} // namespace

// Chooses a reader by the first number in params and returns its result. The readers mostly share
// one order of work: SplitSlots cuts content into slots, the slot count is checked, the element is
// added to parent and given its attribute, and then its boxes are filled. SlotInfo and ReadSlotAt
// take only a slot index, so they depend on the SplitSlots call at the head of the reader. A false
// return stops the reading but does not take an element already added out of parent.
bool CMlQnfReaderBase::ReadTemplate(std::string_view params, std::string_view attr, std::string_view content,
                                    CMlTemplate* parent) {
    const bool speech = m_eKind == Kind::Speech;
    // (A list without any field is an empty one; the number of the first
    // field is read from the list, where reading stops at its end.)
    if (params.empty()) {
        if (IsMathML())
            SetMlError(ML_ERR_QNF_FORMAT, Place("ReadTemplate - Parameter size"));
        else
            SetMlError(ML_ERR_QNF_FORMAT, Place(speech ? "ReadTemplate1" : "ReadTemplate"));
        return false;
    }
    int kind = ReadInt(params);
    const std::string_view a = TemplateAttr(attr);
    // The MathML writer takes none of a template's own formatting but its
    // nudge, which moves the construct it reads into as a whole (the rest of
    // its formatting stays unset).
    struct MoveConstruct {
        // The guard acts in its destructor, so the nudge is applied on whichever return below is
        // taken, after the chosen reader has added its element.
        CMlQnfReaderBase& reader;
        CMlTemplate* parent;
        // The child count before the reader runs is also the index of the first child it adds:
        // with 2 children beforehand, the new construct is child 2.
        int before;
        std::string_view attr;
        ~MoveConstruct() {
            // Nothing is done when the list is empty, which is how the other formats switch the
            // guard off, or when the reader added no child, as with an unknown template.
            if (attr.empty() || !parent || parent->GetNumOfChildren() <= before) return;
            CMlBase* construct = parent->GetChild(before);
            CMlAttribute own;
            if (!construct || !reader.GetAttribute(attr, own)) return;
            // A list without a nudge must not touch the construct, since the assignment below
            // replaces both values and would clear a nudge set while it was read.
            if (own.m_iNudgeX == 0 && own.m_iNudgeY == 0) return;
            CMlAttribute& moved = construct->GetAttribute();
            moved.m_iNudgeX = own.m_iNudgeX;
            moved.m_iNudgeY = own.m_iNudgeY;
        }
    } move{*this, parent, parent ? parent->GetNumOfChildren() : 0, IsMathML() ? attr : std::string_view()};
    // Outside MathML these three kinds are read as their counterparts, so the element is built
    // with the replaced kind and the writers of those formats need not know the mirrored or angled
    // ones. MathML keeps the kind as written.
    if (!IsMathML()) {
        if (kind == EQTEMP_ANGLE_DIVISION) return ReadFraction(EQTEMP_RDIVISION, a, content, parent);
        if (kind == EQTEMP_RSQRT) return ReadRoot(EQTEMP_SQRT, a, content, parent);
        if (kind == EQTEMP_RROOT_OF) return ReadRoot(EQTEMP_ROOT_OF, a, content, parent);
    }
    // EQTEMP_CENTERARROW serves as the upper end of the known kinds. A template numbered above it
    // is turned into -1 here even if a case is added to the switch, so this bound has to move
    // along with the list.
    const int last = EQTEMP_CENTERARROW;
    if (kind < 0 || kind > last) kind = -1;
    switch (kind) {
    case EQTEMP_LEFT_RIGHT:
    case EQTEMP_LEFT:
    case EQTEMP_RIGHT: return ReadFence(kind, a, content, parent);
    case EQTEMP_UPPER_HORIZONTAL:
    case EQTEMP_LOWER_HORIZONTAL: return ReadUpperLowerHorizontal(kind, a, content, parent);
    case EQTEMP_MID: return ReadMid(a, content, parent);
    case EQTEMP_VERTICAL_FRACTION:
    case EQTEMP_SCRIPT_VERTICAL_FRACTION:
    case EQTEMP_DIAGONAL_FRACTION:
    case EQTEMP_SCRIPT_DIAGONAL_FRACTION:
    case EQTEMP_SLASH_FRACTION:
    case EQTEMP_DIVISION:
    case EQTEMP_DIVISION_QUOTIENT:
    case EQTEMP_BUILDREL:
    case EQTEMP_RDIVISION:
    case EQTEMP_RDIVISION_QUOTIENT:
    case EQTEMP_ANGLE_DIVISION: return ReadFraction(kind, a, content, parent);
    case EQTEMP_SQRT:
    case EQTEMP_ROOT_OF:
    case EQTEMP_RSQRT:
    case EQTEMP_RROOT_OF: return ReadRoot(kind, a, content, parent);
    case EQTEMP_UNDER_OVER_SCRIPT:
    case EQTEMP_UNDER_SCRIPT:
    case EQTEMP_OVER_SCRIPT:
    case EQTEMP_OP_SUB_SUPER:
    case EQTEMP_OP_SUB:
    case EQTEMP_OP_SUPER:
    case EQTEMP_OP_UNDER_OVER:
    case EQTEMP_OP_UNDER:
    case EQTEMP_OP_OVER: return ReadScript(kind, a, content, parent);
    case EQTEMP_INT_BOX:
    case EQTEMP_INT_SUB_BOX:
    case EQTEMP_INT_SUB_SUPER_BOX:
    case EQTEMP_INT_UNDER_BOX:
    case EQTEMP_INT_UNDER_OVER_BOX: return ReadIntegral(kind, a, content, parent);
    case EQTEMP_OP_BOX:
    case EQTEMP_OP_SUB_BOX:
    case EQTEMP_OP_SUB_SUPER_BOX:
    case EQTEMP_OP_UNDER_BOX:
    case EQTEMP_OP_UNDER_OVER_BOX: return ReadSum(kind, a, content, parent);
    case EQTEMP_LONGARROW_UNDER_OVER:
    case EQTEMP_LONGARROW_UNDER:
    case EQTEMP_LONGARROW_OVER: return ReadLongArrow(kind, a, content, parent);
    case EQTEMP_UNDERARROW:
    case EQTEMP_OVERARROW:
    case EQTEMP_UNDER:
    case EQTEMP_OVER: return ReadUnderOver(kind, a, content, parent);
    // The whole list is split again because the matrix keeps its size in it. Field 0 is the kind
    // already read, then come rows, columns, vertical and horizontal alignment: a list of
    // kind,2,3,0,1 gives 2 rows, 3 columns, vertical 0 and horizontal 1.
    case EQTEMP_MATRIX: {
        const Fields f = SplitFields(params);
        if (f.size() < 5) {
            if (IsMathML())
                SetMlError(ML_ERR_QNF_FORMAT, Place("ReadTemplate - Matrix size"));
            else
                SetMlError(ML_ERR_QNF_FORMAT, Place(speech ? "ReadTemplate MATRIX" : "ReadTemplate"));
            return false;
        }
        return ReadMatrix(a, content, parent, ReadInt(f[1]), ReadInt(f[2]), ReadInt(f[3]), ReadInt(f[4]));
    }
    case EQTEMP_LEFT_ACCENT:
    case EQTEMP_UPPER_ACCENT:
    case EQTEMP_RIGHT_ACCENT: return ReadAccent2(a, content, parent);
    case EQTEMP_WIDE: return ReadWide(a, content, parent);
    case EQTEMP_NEGATE: return ReadNegate(a, content, parent);
    case EQTEMP_BOX: return ReadTempBox(a, content, parent);
    case EQTEMP_SLOT_FULL:
    case EQTEMP_SLOT_SYMBOL: return ReadSlot(kind, a, content, parent);
    case EQTEMP_CENTERARROW: {
        // No text format draws an arrow through its content: the content
        // stays, and the arrow is said.
        const std::vector<std::string_view>& subs = SplitSlots(content);
        if (subs.empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadTemplate");
        SetWarning("The center arrow is not converted", Place("ReadTemplate"));
        // A plain box takes the place of the template, and only slot 0 is read into it. The slots
        // after it are left unread.
        CMlBox* box = new CMlBox();
        parent->AddChild(box);
        return ReadSlotAt(0, box);
    }
    // An unknown template is skipped rather than treated as broken: the result is true, so the
    // reader goes on with what follows, and only the warning tells that something was left out.
    // The plain script kinds such as EQTEMP_SUB and EQTEMP_LSUB have no case above either, as
    // ReadMultiScriptParts handles them.
    default: SetWarning(kUnsupportedCommand, Place("ReadTemplate - Unknown Template")); return true;
    }
}

// Reads one box from slot 0. The kind is kept in the element, so the two slot kinds share this
// reader and differ only by that number.
bool CMlQnfReaderBase::ReadSlot(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    if (subs.empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadSlot");
    CMlSlot* slot = new CMlSlot(kind);
    parent->AddChild(slot);
    CMlAttribute attribute;
    // The attribute is looked up with the template's own list and the index of the last slot. The
    // same call stands in the other readers, and it must come after the check of the slot count:
    // with no slots, size() - 1 would wrap round to a huge index.
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    slot->SetAttribute(attribute);
    // A slot whose box is filled with a colour (light text on a dark ground)
    // keeps it for the writers.
    CMlAttribute box = slot->m_pBox->GetAttribute();
    // The copy starts from the box's present attribute and is written back only if a background is
    // found, so a slot without one leaves the box as it was.
    if (GetBoxBackground(subs.front(), box)) slot->m_pBox->SetAttribute(box);
    return ReadSlotAt(0, slot->m_pBox);
}

// Splits both script strings into their sub-commands, one script each, and passes them on without
// prepared parts, so the base is split again in ReadMultiScriptParts.
bool CMlQnfReaderBase::ReadMultiScript(std::string_view base, std::string_view attr, std::string_view left,
                                       std::string_view right, CMlTemplate* parent) {
    return ReadMultiScriptParts(base, attr, GetSubCommand(left), GetSubCommand(right), parent);
}

// Builds one element for a base with all its scripts on both sides. Each entry of left and right
// is a whole script template. If rightParts is given, it must run parallel to right, because entry
// i of one is used with entry i of the other; left scripts have no such list.
bool CMlQnfReaderBase::ReadMultiScriptParts(std::string_view base, std::string_view attr,
                                            const std::vector<std::string_view>& left,
                                            const std::vector<std::string_view>& right, CMlTemplate* parent,
                                            const SubCommandParts* baseParts,
                                            const std::vector<const SubCommandParts*>* rightParts) {
    const int nLeft = static_cast<int>(left.size());
    const int nRight = static_cast<int>(right.size());
    CMlMultiScript* multi = new CMlMultiScript(nLeft, nRight);
    parent->AddChild(multi);
    // The attribute starts from a style entry of the reader, with m_bExist cleared so that these
    // values do not pass for a list written in the text. The lookups below may then change it.
    CMlAttribute attribute = m_aStyleAttribute[2];
    attribute.m_bExist = false;
    if (baseParts) {
        // The base is that one sub-command, which is its own last one.
        std::string_view info[4];
        if (!InfoOf(base, baseParts, info) || !AttributeOfSign(attr, info, attribute)) return false;
    } else {
        const std::vector<std::string_view> baseSubs = GetSubCommand(base);
        // The last sub-command of the base decides the attribute. An empty base has none, so
        // back() must not be called on it; the attribute then stays as prepared above and the
        // reading goes on.
        if (!baseSubs.empty() && !GetAttributeIfExist(attr, baseSubs.back(), attribute)) return false;
    }
    multi->SetAttribute(attribute);
    // The base is read before the scripts, and a failure in it leaves the scripts unread.
    if (!ReadContent(base, multi->m_pBaseBox)) return false;

    // One script: both boxes for kinds 15 and 18, the lower one for 16 and
    // 19, the upper one otherwise.  A missing slot is an error.
    auto readScript = [&](std::string_view sub, const SubCommandParts* parts, int index, bool isLeft) {
        std::string_view info[4];
        if (!InfoOf(sub, parts, info)) return false;
        // The kind comes from the script's own parameter list, not from the caller, so one side
        // may mix lower, upper and paired scripts.
        const int kind = TemplateKindOf(info[2]);
        const std::vector<std::string_view>& slots = SplitSlots(info[3]);
        const bool both = kind == EQTEMP_SUB_SUPER || kind == EQTEMP_LSUB_LSUPER;
        const bool down = kind == EQTEMP_SUB || kind == EQTEMP_LSUB;
        // The slot count is checked before SetScriptPair, since a paired script needs two slots
        // and a single one needs one.
        if (slots.size() < (both ? 2u : 1u)) return Fail(ML_ERR_QNF_FORMAT, "ReadMultiScript");
        CMlTemplate* downBox;
        CMlTemplate* upBox;
        // The two pointers have no value until this call, which supplies the boxes for this side
        // and index. It therefore has to come before the slots are read.
        multi->SetScriptPair(isLeft, index, kind, downBox, upBox);
        // In a pair, slot 0 is the lower script and slot 1 the upper one: slots i and 2 on the
        // base x give x with i below and 2 above. If the lower one fails, the upper one is not
        // read.
        if (both) return ReadSlotAt(0, downBox) && ReadSlotAt(1, upBox);
        return ReadSlotAt(0, down ? downBox : upBox);
    };
    // Left scripts are read first, then right ones, each in the order of the text. The index
    // counts anew on each side, and the first failure ends the whole construct.
    for (int i = 0; i < nLeft; ++i)
        if (!readScript(left[i], nullptr, i, true)) return false;
    for (int i = 0; i < nRight; ++i)
        if (!readScript(right[i], rightParts ? (*rightParts)[static_cast<size_t>(i)] : nullptr, i, false)) return false;
    return true;
}

// Reads a base with one or two scripts. Slot 0 is the base. With both scripts, slot 1 is the lower
// and slot 2 the upper; with a single script it is in slot 1 in either case, and only the kind
// tells which box it belongs to.
bool CMlQnfReaderBase::ReadScript(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    const bool both = kind == EQTEMP_UNDER_OVER_SCRIPT || kind == EQTEMP_OP_SUB_SUPER || kind == EQTEMP_OP_UNDER_OVER;
    // A kind that is in neither list is taken as having an upper script only, so a new kind with a
    // lower script must be added here or it will land in the upper box.
    const bool lower = kind == EQTEMP_UNDER_SCRIPT || kind == EQTEMP_OP_SUB || kind == EQTEMP_OP_UNDER;
    if (subs.size() < (both ? 3u : 2u)) return Fail(ML_ERR_QNF_FORMAT, "ReadScript");
    CMlScript* script = new CMlScript(kind);
    parent->AddChild(script);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    script->SetAttribute(attribute);
    if (!ReadSlotAt(0, script->m_pBaseBox)) return false;
    if (both) return ReadSlotAt(1, script->m_pLowerBox) && ReadSlotAt(2, script->m_pUpperBox);
    if (lower) return ReadSlotAt(1, script->m_pLowerBox);
    return ReadSlotAt(1, script->m_pUpperBox);
}

// Reads content between delimiters. Slot 0 holds the content and the following slots hold the
// delimiter codes. Both codes are read before the element is made, because its constructor takes
// them and a broken code then leaves parent unchanged.
bool CMlQnfReaderBase::ReadFence(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    if (subs.size() < (kind == EQTEMP_LEFT_RIGHT ? 3u : 2u)) return Fail(ML_ERR_QNF_FORMAT, "ReadFence");
    // Puts the first number of slot j into value. It returns false if the slot cannot be taken
    // apart or its list is empty, and value then keeps what it had.
    auto code = [&](size_t j, int& value) {
        std::string_view info[4];
        if (!SlotInfo(j, info)) return false;
        // (The number of the first field.)
        if (info[2].empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadFence");
        value = ReadInt(info[2]);
        return true;
    };
    // A side that the kind does not have keeps -1 and is passed to the fence that way.
    int left = -1, right = -1;
    if (kind != EQTEMP_RIGHT && !code(1, left)) return false;
    // The right delimiter is in slot 2 only when a left one comes before it. For EQTEMP_RIGHT
    // there is no left code, so it moves up to slot 1.
    if (kind != EQTEMP_LEFT && !code(kind == EQTEMP_LEFT_RIGHT ? 2 : 1, right)) return false;
    CMlFence* fence = new CMlFence(kind, left, right);
    parent->AddChild(fence);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    fence->SetAttribute(attribute);
    return ReadSlotAt(0, fence->m_pBox);
}

// The slots are the base, its label and, last, the sign. The sign is checked first because the
// element needs its number when it is made; base and label are read once the element is in the
// tree.
bool CMlQnfReaderBase::ReadUpperLowerHorizontal(int kind, std::string_view attr, std::string_view content,
                                                CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    if (subs.size() < 3) return Fail(ML_ERR_QNF_FORMAT, "ReadUpperLowerHorizontal");
    std::string_view info[4];
    if (!SlotInfo(2, info)) return false;
    // (The number of the first field: an empty list has none.)
    if (info[0] != "\\V" || info[2].empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadUpperLowerHorizontal");
    CMlUpperLowerHorizontal* element = new CMlUpperLowerHorizontal(kind, ReadInt(info[2]));
    parent->AddChild(element);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    element->SetAttribute(attribute);
    return ReadSlotAt(0, element->m_pBaseBox) && ReadSlotAt(1, element->m_pLabelBox);
}

// Reads two contents with a sign between them. In the text the sign does not stand between them
// but after both, in slot 2.
bool CMlQnfReaderBase::ReadMid(std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    if (subs.size() < 3) return Fail(ML_ERR_QNF_FORMAT, "ReadMid");
    std::string_view info[4];
    if (!SlotInfo(2, info)) return false;
    // (The number of the first field: an empty list has none.)
    if (info[0] != "\\V" || info[2].empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadMid");
    CMlMid* element = new CMlMid(ReadInt(info[2]));
    parent->AddChild(element);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    element->SetAttribute(attribute);
    return ReadSlotAt(0, element->m_pLeftBox) && ReadSlotAt(1, element->m_pRightBox);
}

// Reads fractions, the division signs and the stacked relation into one element type. The kinds
// differ in which slot goes to which box, so the switch at the end decides the result. In the
// branches that fill both boxes, the denominator box is read first, whichever slot it comes from.
bool CMlQnfReaderBase::ReadFraction(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    if (subs.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadFraction");
    // The shape used when the text names none: 0 for MathML and -1 for the other formats. A
    // vertical fraction with only two slots keeps this value, because the third slot is optional.
    int shape = IsMathML() ? 0 : -1;
    // The rule of a vertical fraction (one, two or three bars): MathML, LaTeX
    // and AsciiMath write the others as a stacked sign, the other formats as
    // one bar, with a warning.
    if ((kind == EQTEMP_VERTICAL_FRACTION || kind == EQTEMP_SCRIPT_VERTICAL_FRACTION) && subs.size() >= 3) {
        std::string_view info[4];
        if (!SlotInfo(2, info)) return false;
        shape = ReadInt(info[2]);
    }
    CMlFraction* fraction = new CMlFraction(kind, shape);
    parent->AddChild(fraction);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    fraction->SetAttribute(attribute);
    CMlTemplate* nume = fraction->GetNumeBox();
    CMlTemplate* deno = fraction->GetDenoBox();
    switch (kind) {
    // Only the content under the sign is read here, and it goes into the numerator box; the
    // denominator box is left unfilled. The kinds with a quotient are not in this list and fill
    // both boxes in the default branch.
    case EQTEMP_DIVISION:
    case EQTEMP_RDIVISION:
    case EQTEMP_ANGLE_DIVISION: return ReadSlotAt(0, nume);
    // For these kinds slot 0 is the numerator and slot 1 the denominator. The default branch has
    // them the other way round.
    case EQTEMP_DIAGONAL_FRACTION:
    case EQTEMP_SCRIPT_DIAGONAL_FRACTION:
    case EQTEMP_SLASH_FRACTION: return ReadSlotAt(1, deno) && ReadSlotAt(0, nume);
    case EQTEMP_BUILDREL:
        // Mac creators from release 5.1 on write the base first.
        if (m_sPlatform == 1 && m_sVersion >= 510) return ReadSlotAt(0, deno) && ReadSlotAt(1, nume);
        // With any other creator the base is in slot 1. So version 510 on platform 1 takes slot 0
        // for the denominator box, while version 500 on the same platform takes slot 1. ReadMatrix
        // makes the same test for the order of its column fields.
        return ReadSlotAt(1, deno) && ReadSlotAt(0, nume);
    default: return ReadSlotAt(0, deno) && ReadSlotAt(1, nume);
    }
}

// Slot 0 is the radicand. The index follows it in slot 1, so a root without index needs only one
// slot.
bool CMlQnfReaderBase::ReadRoot(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    const bool index = kind == EQTEMP_ROOT_OF || kind == EQTEMP_RROOT_OF;
    if (subs.size() < (index ? 2u : 1u)) return Fail(ML_ERR_QNF_FORMAT, "ReadRoot");
    CMlRoot* root = new CMlRoot(kind);
    parent->AddChild(root);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    root->SetAttribute(attribute);
    if (!ReadSlotAt(0, root->m_pRadicandBox)) return false;
    if (index) return ReadSlotAt(1, root->m_pIndexBox);
    return true;
}

namespace {

// Gives the place of the sign's slot, counted from 1, which is also the least number of slots the
// template needs, since the sign comes after the contents and limits. With one limit the slots are
// operand, limit and sign, so the result is 3 and the sign is at index 2. Long arrows have no
// operand, so two labels give 3 and one label gives 2.
size_t signPosition(int kind) {
    switch (kind) {
    case EQTEMP_INT_BOX:
    case EQTEMP_OP_BOX:
    case EQTEMP_LONGARROW_UNDER:
    case EQTEMP_LONGARROW_OVER: return 2;
    case EQTEMP_INT_SUB_BOX:
    case EQTEMP_INT_UNDER_BOX:
    case EQTEMP_OP_SUB_BOX:
    case EQTEMP_OP_UNDER_BOX:
    case EQTEMP_LONGARROW_UNDER_OVER: return 3;
    // This stands for the integrals and operators with two limits: operand, lower, upper and sign
    // make 4. A new kind with fewer slots needs its own case, or the callers will refuse it as too
    // short.
    default: return 4;
    }
}

} // namespace

// Reads an integral sign with its integrand and limits. The sign is the last slot counted by
// signPosition, yet it is taken first, because the constructor needs its numbers.
bool CMlQnfReaderBase::ReadIntegral(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    const size_t at = signPosition(kind);
    if (subs.size() < at) return Fail(ML_ERR_QNF_FORMAT, "ReadIntegral");
    std::string_view info[4];
    if (!SlotInfo(at - 1, info)) return false;
    bool fixed;
    // The command of the sign slot tells the two forms apart, and the result is handed to the
    // element as its second argument. Another command is an error, since no form could be chosen
    // for it.
    if (info[0] == "\\I")
        fixed = true;
    else if (info[0] == "\\V")
        fixed = false;
    else
        return Fail(ML_ERR_QNF_FORMAT, "ReadIntegral");
    const Fields f = SplitFields(info[2]);
    if (f.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadIntegral");
    CMlIntegral* integral = new CMlIntegral(kind, fixed, ReadInt(f[0]), ReadInt(f[1]));
    parent->AddChild(integral);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    integral->SetAttribute(attribute);
    if (!ReadSlotAt(0, integral->m_pIntegrandBox)) return false;
    // The comparison relies on the order of the constants: of the five integral kinds that
    // ReadTemplate sends here, only EQTEMP_INT_BOX may lie below EQTEMP_INT_SUB_BOX. The others
    // have a lower limit in slot 1.
    if (kind >= EQTEMP_INT_SUB_BOX && !ReadSlotAt(1, integral->m_pLowerBox)) return false;
    if ((kind == EQTEMP_INT_SUB_SUPER_BOX || kind == EQTEMP_INT_UNDER_OVER_BOX) &&
        !ReadSlotAt(2, integral->m_pUpperBox))
        return false;
    return true;
}

// Reads an operator with its operand and limits. The sign slot decides whether a sum or an
// integral is built; the pointers below take the boxes of whichever it is, so that adding,
// formatting and filling are written once for both.
bool CMlQnfReaderBase::ReadSum(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    const size_t at = signPosition(kind);
    if (subs.size() < at) return Fail(ML_ERR_QNF_FORMAT, "ReadSum");
    // As in ReadIntegral, this needs EQTEMP_OP_BOX to be the only kind of its family below
    // EQTEMP_OP_SUB_BOX. Both flags come from the kind in the text and stay valid when an integral
    // is built instead.
    const bool lower = kind >= EQTEMP_OP_SUB_BOX;
    const bool upper = kind == EQTEMP_OP_SUB_SUPER_BOX || kind == EQTEMP_OP_UNDER_OVER_BOX;
    CMlTemplate* element = nullptr;
    CMlTemplate* operand = nullptr;
    CMlTemplate* lowerBox = nullptr;
    CMlTemplate* upperBox = nullptr;
    std::string_view info[4];
    if (!SlotInfo(at - 1, info)) return false;
    if (info[0] == "\\L") {
        const Fields f = SplitFields(info[2]);
        if (f.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadSum");
        // Two fields are required in this list, but only the first is passed on.
        CMlSum* sum = new CMlSum(kind, ReadInt(f[0]));
        element = sum;
        operand = sum->m_pOperandBox;
        lowerBox = sum->m_pLowerBox;
        upperBox = sum->m_pUpperBox;
    } else if (info[0] == "\\V") {
        // The editor also takes a stretchy shape as the operator: a
        // variable-height integral sign makes the template an integral with
        // the same limits; any other shape is an operator without symbol.
        const Fields f = SplitFields(info[2]);
        if (f.empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadSum");
        const int shape = ReadInt(f[0]);
        if (shape == EQV_INTEGRAL || shape == EQV_OINTEGRAL || shape == EQV_OINT_ARROWL || shape == EQV_OINT_ARROWR) {
            // The kind is moved to the same place in the integral family, which needs both
            // families to list their limits in the same order. If they began at 10 and 20, kind
            // 21, with a lower limit, would become 11. The second field may be missing here and
            // then counts as 1, whereas ReadIntegral insists on it.
            CMlIntegral* integral = new CMlIntegral(kind - static_cast<int>(EQTEMP_OP_BOX - EQTEMP_INT_BOX), false,
                                                    shape, f.size() > 1 ? ReadInt(f[1]) : 1);
            element = integral;
            operand = integral->m_pIntegrandBox;
            lowerBox = integral->m_pLowerBox;
            upperBox = integral->m_pUpperBox;
        } else {
            // The -1 marks the missing symbol. The operand and limits are still read, so their
            // content is not lost with the shape.
            CMlSum* sum = new CMlSum(kind, -1);
            element = sum;
            operand = sum->m_pOperandBox;
            lowerBox = sum->m_pLowerBox;
            upperBox = sum->m_pUpperBox;
        }
    } else {
        return Fail(ML_ERR_QNF_FORMAT, "ReadSum");
    }
    // Each branch above has either set element and its boxes or returned, so the null values they
    // start with do not get this far.
    parent->AddChild(element);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    element->SetAttribute(attribute);
    if (!ReadSlotAt(0, operand)) return false;
    if (lower && !ReadSlotAt(1, lowerBox)) return false;
    if (upper && !ReadSlotAt(2, upperBox)) return false;
    return true;
}

// Reads an arrow with labels. There is no base, so the labels begin at slot 0 and the arrow itself
// follows them.
bool CMlQnfReaderBase::ReadLongArrow(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    const size_t at = signPosition(kind);
    if (subs.size() < at) return Fail(ML_ERR_QNF_FORMAT, "ReadLongArrow");
    std::string_view info[4];
    if (!SlotInfo(at - 1, info)) return false;
    // (The number of the first field: an empty list has none.)
    if (info[0] != "\\V" || info[2].empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadLongArrow");
    CMlLongArrow* arrow = new CMlLongArrow(kind, ReadInt(info[2]));
    parent->AddChild(arrow);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    arrow->SetAttribute(attribute);
    if (kind == EQTEMP_LONGARROW_UNDER_OVER)
        return ReadSlotAt(0, arrow->m_pLowerBox) && ReadSlotAt(1, arrow->m_pUpperBox);
    // A single label is in slot 0 whether it belongs below or above, so the kind has to choose the
    // box.
    if (kind == EQTEMP_LONGARROW_UNDER) return ReadSlotAt(0, arrow->m_pLowerBox);
    return ReadSlotAt(0, arrow->m_pUpperBox);
}

// ReadMatrix calls this before it collects its rules; otherwise the rules of a matrix read earlier
// would be drawn in the next one.
void CMlQnfReaderBase::ResetMatrixLine() {
    m_listHLine.clear();
    m_listVLine.clear();
}

// Adds one rule to the list for its direction, which the caller gives as shape; field 0 is not
// looked at. The numbers are stored as written, without a check against the matrix, and RuledCells
// clips them later.
bool CMlQnfReaderBase::SetMatrixLine(int shape, std::string_view params) {
    const Fields f = SplitFields(params);
    if (f.size() < 4) {
        SetMlError(ML_ERR_QNF_FORMAT, "SetMatrixLine");
        return false;
    }
    st_matrixline line;
    line.iIndex = ReadInt(f[1]);
    line.iFirst = ReadInt(f[2]);
    line.iLast = ReadInt(f[3]);
    (shape == EQV_HLINE ? m_listHLine : m_listVLine).push_back(line);
    return true;
}

// Returns one flag per cell, row by row, telling whether a rule runs along it. Each rule only
// marks its start and the place after its end; a running sum then fills in between. In a matrix of
// 2 rows and 4 columns, a horizontal rule below row 0 from column 1 to 2 adds 1 at entry 1 and
// takes 1 off at entry 3. The sums are 0, 1, 1, 0, so columns 1 and 2 are marked.
std::vector<bool> CMlQnfReaderBase::RuledCells(const std::vector<st_matrixline>& lines, int rows, int columns,
                                               bool vertical) {
    // A horizontal rule lies below row iIndex from column iFirst to iLast; a
    // vertical one right of column iIndex from row iFirst to iLast.
    const int across = vertical ? columns : rows;
    const int along = vertical ? rows : columns;
    // Each line has one entry more than it has cells, because a rule that reaches the last cell
    // puts its end mark one place after it. Without it that mark would fall into the next line.
    std::vector<int> difference(static_cast<size_t>(across) * static_cast<size_t>(along + 1), 0);
    for (const st_matrixline& line : lines) {
        // A rule whose index names no row or column is dropped, while one that is merely too long
        // is shortened to the matrix: from -1 to 9 over 4 columns becomes 0 to 3.
        if (line.iIndex < 0 || line.iIndex >= across) continue;
        const int first = std::max(line.iFirst, 0);
        const int last = std::min(line.iLast, along - 1);
        // This skips a rule that lies wholly outside after the clipping, and also one whose ends
        // are written in reverse.
        if (first > last) continue;
        const size_t base = static_cast<size_t>(line.iIndex) * static_cast<size_t>(along + 1);
        ++difference[base + static_cast<size_t>(first)];
        --difference[base + static_cast<size_t>(last) + 1];
    }
    std::vector<bool> ruled(static_cast<size_t>(rows) * static_cast<size_t>(columns), false);
    for (int i = 0; i < across; ++i) {
        const size_t base = static_cast<size_t>(i) * static_cast<size_t>(along + 1);
        // The sum starts anew for each line. Where two rules overlap it reaches 2, which is why
        // the test is for more than 0 and not for 1.
        int count = 0;
        for (int k = 0; k < along; ++k) {
            count += difference[base + static_cast<size_t>(k)];
            // The table of differences is laid out along the rules, but the result goes by rows in
            // both directions, so a vertical rule has its two indices exchanged here.
            const int r = vertical ? k : i;
            const int c = vertical ? i : k;
            ruled[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)] = count > 0;
        }
    }
    return ruled;
}

// Works in four steps: the leading slots are collected as rules, the next slots are checked as
// columns and cut into cells, the element is made, and the cells are read into it. No cell is read
// until all columns have passed, so a bad column adds nothing to parent.
bool CMlQnfReaderBase::ReadMatrix(std::string_view attr, std::string_view content, CMlTemplate* parent, int rows,
                                  int columns, int vertAlign, int horzAlign) {
    ResetMatrixLine();
    const std::vector<std::string_view>& subs = SplitSlots(content);
    // This asks for one slot per column at least. Rules take slots as well, but their number is
    // not known yet, so the loop over the columns checks again.
    if (rows <= 0 || columns <= 0 || subs.size() < static_cast<size_t>(columns) ||
        static_cast<long>(rows) * columns > kMaxMatrixCells)
        return Fail(ML_ERR_QNF_FORMAT, "ReadMatrix");
    std::string_view info[4];
    size_t k = 0;
    // Rules have to stand before the columns: the first slot that is neither \HL nor \VL ends the
    // loop, and k is left on it as the first column.
    for (; k < subs.size(); ++k) {
        if (!SlotInfo(k, info)) return false;
        if (info[0] == "\\HL") {
            if (!SetMatrixLine(EQV_HLINE, info[2])) return false;
        } else if (info[0] == "\\VL") {
            if (!SetMatrixLine(EQV_VLINE, info[2])) return false;
        } else {
            break;
        }
    }
    // The rules of this matrix; a matrix nested in a cell has its own.
    const std::vector<st_matrixline> hLines = m_listHLine;
    const std::vector<st_matrixline> vLines = m_listVLine;

    // Every column is checked against the text before the cells are made.
    // Its cells (with their parts) are `rows` entries of the cell lists from
    // `first` on.
    struct Column {
        int horz;
        int vert;
        size_t first;
    };
    std::vector<Column> cols;
    cols.reserve(static_cast<size_t>(columns));
    std::vector<std::string_view> cells, columnCells;
    std::vector<SubCommandParts> cellParts, columnParts;
    // The same two fields of a column change places with the creator. A list of 1,2 means vertical
    // 1 and horizontal 2 for platform 1 from version 510 on, and horizontal 1 and vertical 2
    // otherwise.
    const bool vertFirst = m_sPlatform == 1 && m_sVersion >= 510;
    for (int c = 0; c < columns; ++c) {
        const size_t at = k + static_cast<size_t>(c);
        // This catches slots used up by rules. With 3 columns, 3 slots and one rule, the first
        // check passes, but the last column would be slot 3, which does not exist.
        if (at >= subs.size()) return Fail(ML_ERR_QNF_FORMAT, "ReadMatrix");
        if (!SlotInfo(at, info)) return false;
        if (info[0] != "\\R") return Fail(ML_ERR_QNF_FORMAT, "ReadMatrix");
        const Fields f = SplitFields(info[2]);
        if (f.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadMatrix");
        Column column;
        const int first = ReadInt(f[0]);
        const int second = ReadInt(f[1]);
        column.vert = vertFirst ? first : second;
        column.horz = vertFirst ? second : first;
        GetSubCommandParts(info[3], columnCells, columnParts);
        // Missing cells are an error, while cells beyond the number of rows are left out by the
        // copy below.
        if (columnCells.size() < static_cast<size_t>(rows)) return Fail(ML_ERR_QNF_FORMAT, "ReadMatrix");
        // All columns share one list, so this is the offset of the column's first cell: with 2
        // rows the third column starts at 4. Cells and their parts are appended together, which
        // keeps one index valid for both lists.
        column.first = cells.size();
        cells.insert(cells.end(), columnCells.begin(), columnCells.begin() + rows);
        cellParts.insert(cellParts.end(), columnParts.begin(), columnParts.begin() + rows);
        cols.push_back(column);
    }

    CMlMatrix* matrix = new CMlMatrix(rows, columns, vertAlign, horzAlign);
    parent->AddChild(matrix);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    matrix->SetAttribute(attribute);
    // Which cells have a rule below and which one to their right: each rule
    // marks its run of cells in a table of differences, so that the work
    // grows with the number of rules plus the number of cells, not their
    // product.
    const std::vector<bool> below = RuledCells(hLines, rows, columns, false);
    const std::vector<bool> right = RuledCells(vLines, rows, columns, true);
    for (int c = 0; c < columns; ++c) {
        const Column& column = cols[static_cast<size_t>(c)];
        for (int r = 0; r < rows; ++r) {
            const size_t at = column.first + static_cast<size_t>(r);
            if (!ReadSlotFrom(cells[at], cellParts[at], matrix->GetElementBox(r, c))) return false;
            // The cell lists go by columns but the rule tables by rows, so the two indices differ.
            // In a matrix of 2 rows and 3 columns, row 1 of column 0 is entry 1 of the cells and
            // entry 3 of the tables.
            const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c);
            matrix->SetProperty(r, c, column.horz, column.vert, below[cell], right[cell]);
        }
    }
    // A matrix inside a cell has cleared and refilled the member lists by now. They are set back
    // so that, after a successful read, they hold the rules of this matrix and not those of an
    // inner one.
    m_listHLine = hLines;
    m_listVLine = vLines;
    return true;
}

// The sign is in slot 1 and the base in slot 0. The kind goes to the element together with the
// sign's number, as the number alone does not say on which side the sign stands.
bool CMlQnfReaderBase::ReadUnderOver(int kind, std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    if (subs.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadUnderOver");
    std::string_view info[4];
    if (!SlotInfo(1, info)) return false;
    // (The number of the first field: an empty list has none.)
    if (info[0] != "\\V" || info[2].empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadUnderOver");
    CMlUnderOver* element = new CMlUnderOver(kind, ReadInt(info[2]));
    parent->AddChild(element);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    element->SetAttribute(attribute);
    return ReadSlotAt(0, element->m_pBaseBox);
}

// Makes no element of its own. It takes the position and the kind of the mark from the two fields
// of slot 1 and leaves the rest to ReadAccentMark, so all three accent templates share this path
// and differ by the position field, not by the template's kind.
bool CMlQnfReaderBase::ReadAccent2(std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    if (subs.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadAccent2");
    std::string_view info[4];
    if (!SlotInfo(1, info)) return false;
    const Fields f = SplitFields(info[2]);
    if (info[0] != "\\A" || f.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadAccent2");
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    const int position = ReadInt(f[0]);
    const int kind = ReadInt(f[1]);
    return ReadAccentMark(position, kind, attribute, parent);
}

// Has the same layout as ReadUnderOver, base and then sign, but the sign must be a \VS command; a
// plain \V is refused here.
bool CMlQnfReaderBase::ReadWide(std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    if (subs.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadWide");
    std::string_view info[4];
    if (!SlotInfo(1, info)) return false;
    // (The number of the first field: an empty list has none.)
    if (info[0] != "\\VS" || info[2].empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadWide");
    CMlWide* element = new CMlWide(ReadInt(info[2]));
    parent->AddChild(element);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    element->SetAttribute(attribute);
    return ReadSlotAt(0, element->m_pBaseBox);
}

// Reads a content struck through by the sign in slot 1. The sign's number is the first argument of
// the element, and the second is fixed at -1 for this template.
bool CMlQnfReaderBase::ReadNegate(std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    if (subs.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadNegate");
    std::string_view info[4];
    if (!SlotInfo(1, info)) return false;
    // (The number of the first field: an empty list has none.)
    if (info[0] != "\\V" || info[2].empty()) return Fail(ML_ERR_QNF_FORMAT, "ReadNegate");
    CMlThrough* element = new CMlThrough(ReadInt(info[2]), -1);
    parent->AddChild(element);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    element->SetAttribute(attribute);
    return ReadSlotAt(0, element->m_pBox);
}

// Unlike the other readers with a \V sign, this one passes on the second field of the list, not
// the first. That is why it splits the list and asks for two fields instead of only checking that
// it is not empty.
bool CMlQnfReaderBase::ReadTempBox(std::string_view attr, std::string_view content, CMlTemplate* parent) {
    const std::vector<std::string_view>& subs = SplitSlots(content);
    if (subs.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadTempBox");
    std::string_view info[4];
    if (!SlotInfo(1, info)) return false;
    const Fields f = SplitFields(info[2]);
    if (info[0] != "\\V" || f.size() < 2) return Fail(ML_ERR_QNF_FORMAT, "ReadTempBox");
    CMlTempBox* element = new CMlTempBox(ReadInt(f[1]));
    parent->AddChild(element);
    CMlAttribute attribute;
    GetSlotAttribute(attr, subs.size() - 1, attribute);
    element->SetAttribute(attribute);
    return ReadSlotAt(0, element->m_pContentBox);
}
