#pragma once

// How the program's own widgets read to assistive technology: a picture button and a click area as a
// button with its name and a press action, a picture button of a latching set also with its checked
// state; a text group as one text with no parts. Their constructors call this; it takes effect once.
void InstallWidgetAccessibility();
