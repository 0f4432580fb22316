#pragma once

#include <QString>

// Every line the program writes to standard error begins with its name, so that a person reading a
// terminal or a session log knows whose line it is: "tavendry: no clock runs on this display".
void SayOnStandardError(const QString& Message);

// Gives the messages that the Qt libraries write themselves (a display that cannot be opened, a missing
// plugin) the same prefix, before the application object is made.
void PrefixQtMessages();
