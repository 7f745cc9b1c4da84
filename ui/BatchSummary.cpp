#include "ui/BatchSummary.h"

std::string BatchRunSummary(const qn::batch::BatchConvert::Counts& counts, std::size_t chosen,
                            const std::string& log, bool logWanted) {
    std::string text;
    if (chosen == 0) {
        text = "No files were converted: none was chosen.";
    } else if (counts.processed == 0 && !counts.stopped) {
        text = "No files were converted: none of the " + std::to_string(chosen) +
               " files chosen is of the kind chosen to read.";
    } else {
        if (counts.stopped) text = "The conversion was stopped. ";
        text += std::to_string(counts.converted) + " of " + std::to_string(counts.processed) +
                (counts.processed == 1 ? " file converted." : " files converted.");
        // Why the system refused outputs (a full disk), in its words.
        if (counts.outputError != 0)
            text += " Outputs could not be written: " + qn::batch::WriteFailureWords(counts.outputError) + ".";
        if (counts.wordFiles > 0)
            text += " Word equations: " + std::to_string(counts.EquationsFound()) + " found, " +
                    std::to_string(counts.EquationsConverted()) + " converted.";
    }
    if (logWanted && counts.logError != 0)
        text += " The log could not be written: " + qn::batch::WriteFailureWords(counts.logError) + ".";
    else if (!log.empty())
        text += " The log is in " + log + ".";
    else if (logWanted)
        text += " The log could not be written.";
    return text;
}
