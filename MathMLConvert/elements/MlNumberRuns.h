#pragma once

class CMlTemplate;

namespace mlelem {

// Joins the character runs of every row under `root` that together spell
// one number: the editor keeps the digits of "12.5" in the number style and
// the point in the math style, and the LaTeX reader gives every digit a run
// of its own, yet the number is one token for a MathML reader and one number
// to say.  Runs join where a digit meets a digit or a point between digits
// (".5" included), when neither is text, a function's name, a special
// alphabet or a two-byte run and their colour, size, face and nudge agree;
// the joined run keeps the first run's formatting.
void JoinNumberRuns(CMlTemplate& root);

} // namespace mlelem
