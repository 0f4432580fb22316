#pragma once

// Creates the four windows in their fixed order (main window, control panel, time editor, calculator),
// each reading its own keys of the settings file, and sets their global instances.
void CreateForms();

// Shows what is on screen from the start: the main window, then the control panel above it.
void ShowForms();

// Destroys the windows in the reverse order and clears their global instances.
void DestroyForms();
