/*
 * Translates between item numbers of the batch dialog's two pop-ups and the read filters or file
 * types they stand for. Output item numbers are not stored: lookups by item and by type each walk
 * the batch choices in table order and count, and the label list is built in that same order. A
 * divider takes up a number of its own, so these walks must count alike or a chosen label would
 * give another format.
 */
#include "ui/BatchFormats.h"

#include "batch/FileKinds.h"
#include "export/FileFormats.h"

namespace qn::ui {

using namespace qn::batch;

namespace {

// The batch choice shown at an output item; null for item 1, a divider or
// an item past the end.
const file_formats::BatchChoice* choiceAt(int item) {
    // A choice that opens a group sits one item past its divider: if the second choice does, the
    // first is item 2, the divider 3 and the second 4. Asking for 3 matches nothing, as the count
    // has already passed it.
    int at = kSaveQnf;
    for (const file_formats::BatchChoice& c : file_formats::BatchChoices()) {
        if (c.newGroup) ++at;
        if (at == item) return &c;
        ++at;
    }
    return nullptr;
}

bool takesColour(uint32_t type) {
    const file_formats::FileFormat* f = file_formats::Find(type);
    return f && (f->options & file_formats::kGreyOrColour);
}

} // namespace

int32_t ReadFilterForItem(int item) {
    switch (item) {
    case kReadQnf: return kFilterQnfDocuments;
    case kReadPictures: return kFilterOwnPictures;
    case kReadEpsPdf: return kFilterEpsAndPdf;
    case kReadMathMLSvg: return kFilterMathMLAndSvg;
    case kReadTeX: return kFilterTeX;
    case kReadAsciiMath: return kFilterAsciiMath;
    case kReadSpeech: return kFilterSpokenText;
    case kReadWord: return kFilterWord;
    default: return kFilterAllReadable;
    }
}

std::vector<std::string> SaveFormatItems() {
    std::vector<std::string> items;
    for (const file_formats::BatchChoice& c : file_formats::BatchChoices()) {
        if (c.newGroup) items.emplace_back("-");
        items.emplace_back(c.label);
    }
    return items;
}

int SaveItemFor(uint32_t type, bool colour) {
    int at = kSaveQnf;
    for (const file_formats::BatchChoice& c : file_formats::BatchChoices()) {
        if (c.newGroup) ++at;
        // Colour decides only between entries of a type drawn in colour or grey; for other types
        // the first entry of the type matches, whatever colour was passed.
        if (c.type == type && (!takesColour(type) || c.colour == colour)) return at;
        ++at;
    }
    return 0;
}

uint32_t SaveTypeForItem(int item, bool& keepColour, bool& sameFormat) {
    sameFormat = item == kSaveSameFormat;
    const file_formats::BatchChoice* c = choiceAt(item);
    // Same Format and a divider both give kNoType; only sameFormat tells them apart.
    if (!c) return file_types::kNoType;
    if (takesColour(c->type)) keepColour = c->colour;
    return c->type;
}

} // namespace qn::ui
