#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The body of POST /api/command, {"command": "timer-set", "argument": "00:05:00"}, as the one command
// line that `tavendry --send` and every other transport hand to the command table. A body that is not
// such an object, or a name or argument with a blank or a line break in it (which would bring a second
// word in), gives no line and the reason.
struct TWebCommandLine {
  std::optional<QString> Line;
  QString Error;
};
TWebCommandLine WebCommandLine(const QByteArray& Body);

// Whether an Authorization header ("Bearer <token>") carries Token. The comparison takes the same time
// whichever byte differs and whatever the lengths, so that timing tells nothing of the token.
bool BearerMatches(const QByteArray& Authorization, const QByteArray& Token);
