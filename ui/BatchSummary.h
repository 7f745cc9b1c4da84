#pragma once
// What the batch dialog tells the user when a run ends: how many of the
// files were converted, what became of the Word documents' equations,
// whether the run was stopped, why the system refused outputs (a full disk),
// and where the log is or why it could not be written.
#include "batch/BatchConvert.h"

#include <cstddef>
#include <string>

// `chosen`: the items the run was given (files and the files of folders);
// `log`: the log file written, empty when none was (`logWanted`: one was
// asked for).
std::string BatchRunSummary(const qn::batch::BatchConvert::Counts& counts, std::size_t chosen,
                            const std::string& log, bool logWanted);
