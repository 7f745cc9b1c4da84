/*
 * Builds the batch dialog's texts from the run's counts and from the chosen items tested against
 * the read filter. The run summary takes the left-out note as a finished string and appends it, so
 * the note has to be made first, from the same items and filter as the run. Nothing is kept
 * between calls.
 */
#include "ui/BatchSummary.h"

namespace {

// How many left-out files the note names; the others are counted.
constexpr std::size_t kNamedLeftOut = 3;

std::string files(std::size_t n) { return std::to_string(n) + (n == 1 ? " file" : " files"); }

// Tests with IsReadableFile, while LeftOutNote asks WhyNotRead; the dialog's line and the closing
// note give the same number only as long as those two agree.
std::size_t countLeftOut(const std::vector<std::string>& items, std::int32_t filter) {
    std::size_t n = 0;
    for (const std::string& item : items)
        if (!qn::batch::IsReadableFile(item, filter)) ++n;
    return n;
}

} // namespace

std::string BatchRunSummary(const qn::batch::BatchConvert::Counts& counts, std::size_t chosen, const std::string& log,
                            bool logWanted, const std::string& leftOut) {
    std::string text;
    // The order of the cases matters: with nothing chosen the processed count is zero too, and
    // would otherwise be blamed on the read format. A stopped run skips the second case, since
    // zero processed then says nothing about the kinds of file.
    if (chosen == 0) {
        text = "No files were converted: none was chosen.";
    } else if (counts.processed == 0 && !counts.stopped) {
        text = chosen == 1 ? std::string("No files were converted: the file chosen is not of the kind chosen to read.")
                           : "No files were converted: none of the " + std::to_string(chosen) +
                                 " files chosen is of the kind chosen to read.";
    } else {
        // Stopped before the first file, this reads "The conversion was stopped. 0 of 0 files
        // converted."
        if (counts.stopped) text = "The conversion was stopped. ";
        // The total is the files processed, not those chosen, and the plural follows it: "1 of 1
        // file converted." but "1 of 2 files converted."
        text += std::to_string(counts.converted) + " of " + std::to_string(counts.processed) +
                (counts.processed == 1 ? " file converted." : " files converted.");
        // Why the system refused outputs (a full disk), in its words.
        if (counts.outputError != 0)
            text += " Outputs could not be written: " + qn::batch::WriteFailureWords(counts.outputError) + ".";
        if (counts.wordFiles > 0)
            text += " Word equations: " + std::to_string(counts.EquationsFound()) + " found, " +
                    std::to_string(counts.EquationsConverted()) + " converted.";
    }
    // A file chosen is never dropped without a word.
    if (!leftOut.empty()) text += " " + leftOut;
    // A known error comes before the path, so a log that failed is not announced as written even
    // when a path is passed. The last case covers a wanted log with neither path nor error.
    if (logWanted && counts.logError != 0)
        text += " The log could not be written: " + qn::batch::WriteFailureWords(counts.logError) + ".";
    else if (!log.empty())
        text += " The log is in " + log + ".";
    else if (logWanted)
        text += " The log could not be written.";
    return text;
}

std::string LeftOutNote(const std::vector<std::string>& items, std::int32_t filter) {
    std::string named;
    std::size_t left = 0;
    for (const std::string& item : items) {
        const std::string why = qn::batch::WhyNotRead(item, filter);
        if (why.empty()) continue;
        // Counting goes on past the named ones, because the remainder is worked out from it: five
        // left out gives three names and "; and 2 files more".
        if (++left <= kNamedLeftOut) {
            if (!named.empty()) named += "; ";
            named += qn::batch::FileName(item) + " (" + why + ")";
        }
    }
    if (left == 0) return {};
    std::string text = "Left out: " + named;
    if (left > kNamedLeftOut) text += "; and " + files(left - kNamedLeftOut) + " more";
    return text + ".";
}

std::string ChosenLine(const std::vector<std::string>& items, std::int32_t filter) {
    if (items.empty()) return "No files chosen";
    std::string line = files(items.size()) + " chosen";
    if (const std::size_t left = countLeftOut(items, filter)) line += ", " + std::to_string(left) + " left out";
    return line;
}
