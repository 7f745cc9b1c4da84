#pragma once
// Where the preferences dialog opens: where the user last left it, pulled
// inside the screens, or (at a first opening) 200 pixels right and 100 down
// of the main screen's corner.  Every opener puts it there and keeps its
// place when it closes.
class LWindow;

void MovePreferencesToPreviousPlace(LWindow& dialog);
void RememberPreferencesPlace(const LWindow& dialog);
