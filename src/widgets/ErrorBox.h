#pragma once

class QString;

// Shows a failure's text in a message box captioned with the program's name, above the program's own
// windows, which all stay on top. While that box is open, further failures are counted in it rather than
// shown in boxes of their own: a hot key held down fails again with every repeat, and a box opened inside
// the modal loop of the one before would nest without end.
void ShowErrorBox(const QString& Message);

// Closes the error box now on screen, as its OK button would; false when none is open. F6, the key that
// closes the tools, closes the box this way, so that no mouse is needed.
bool CloseErrorBox();
