#pragma once
// What the batch dialog tells the user when a run ends: how many of the
// files were converted, what became of the Word documents' equations,
// whether the run was stopped, why the system refused outputs (a full disk),
// which files chosen were left out and why, and where the log is or why it
// could not be written.
#include "batch/BatchConvert.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// `chosen`: the items the run was given (files and the files of folders);
// `leftOut`: what LeftOutNote says of them (empty: none was left out);
// `log`: the log file written, empty when none was (`logWanted`: one was
// asked for).
std::string BatchRunSummary(const qn::batch::BatchConvert::Counts& counts, std::size_t chosen, const std::string& log,
                            bool logWanted, const std::string& leftOut = std::string());

// The items that the read filter leaves out, named (the first few) with the
// reason: "Left out: Paper.rtf (RTF documents are not read: ...)."; empty
// when it takes every item.
std::string LeftOutNote(const std::vector<std::string>& items, std::int32_t filter);

// The dialog's line about the items chosen: "No files chosen", "3 files
// chosen", or "3 files chosen, 1 left out" when the read filter leaves some out.
std::string ChosenLine(const std::vector<std::string>& items, std::int32_t filter);
