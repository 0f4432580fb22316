#pragma once

#include <QString>

#include <functional>

// Button clicks and hot keys run their actions through RunAction, as the toolkit runs a click: a failure
// ends the action where it happened, whatever the action wrote before stays, and the failure's text is
// shown in a message box captioned with the program's name. The program goes on. While that box is open,
// further failures are counted in it rather than shown in boxes of their own.
void RunAction(const std::function<void()>& Action);

// Where RunAction sends a failure's text. The default shows the message box; tests record the text
// instead. Returns the report that was in place.
using TActionErrorReport = std::function<void(const QString& Message)>;
TActionErrorReport SetActionErrorReport(TActionErrorReport Report);
