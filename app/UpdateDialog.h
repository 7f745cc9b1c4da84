#pragma once
// Runs one update check and shows its result (dialog layout 1010); a silent
// check shows the dialog only when a newer version exists.  The time of the
// check is stored after every attempt.
void CheckLatestVersion(bool silent);
