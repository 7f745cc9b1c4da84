#pragma once

class CMlTemplate;

namespace mlelem {

// Joins the neighbouring pieces of one text in every row under `root`: the
// editor saves a text's Latin characters in \C runs and, between them, each
// character such a run cannot carry (č, −) by its number or in a two-byte
// run, yet it is one text for every reader and one item for a screen reader.
// Pieces join where both are in the text style with the same formatting,
// neither has a nudge of its own and not both are \C runs (two such runs are
// two texts: the editor saves one text as one run).
void JoinTextRuns(CMlTemplate& root);

} // namespace mlelem
