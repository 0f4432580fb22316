/*
 * Splits the input at its first line break into an Authorization header and a body. It then holds
 * BearerMatches to a plain prefix-and-trim comparison and to refusing an empty token. It holds
 * WebCommandLine to giving either an error alone or a line of one or two blank-free words, and
 * ParseRemoteCommand to giving a command or a reason. The first rule broken comes back as text,
 * and an empty string means none was.
 */
#include "WebRequestCheck.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "remote/RemoteCommand.h"
#include "remote/web/WebCommand.h"

namespace {

const QByteArray kToken("stage-token");

// Any white space or control character, said independently of the reader.
bool HoldsBlank(const QString& Text) {
  static const QRegularExpression kBlank(QStringLiteral("[\\s\\p{Z}\\p{Cc}]"));
  return Text.contains(kBlank);
}

}  // namespace

std::string CheckWebRequest(std::string_view Data) {
  const QByteArray all(Data.data(), static_cast<qsizetype>(Data.size()));
  // With no line break, the whole input is the header and the body stays empty.
  const qsizetype end = all.indexOf('\n');
  const QByteArray authorization = end < 0 ? all : all.left(end);
  const QByteArray body = end < 0 ? QByteArray() : all.mid(end + 1);

  const bool matches = BearerMatches(authorization, kToken);
  // mid(7) skips the seven bytes of "Bearer ", and trimmed drops surrounding white space, so
  // "Bearer  stage-token\r" is expected to match.
  const bool expected = authorization.startsWith("Bearer ") && authorization.mid(7).trimmed() == kToken;
  if (matches != expected) {
    return "the bearer check disagrees with a plain comparison";
  }
  if (BearerMatches(authorization, QByteArray())) {
    return "an empty token let a request in";
  }

  const TWebCommandLine line = WebCommandLine(body);
  if (!line.Line) {
    // A refused body is a finding only when it comes without a reason.
    return line.Error.isEmpty() ? "a body was refused without a reason" : "";
  }
  if (!line.Error.isEmpty()) {
    return "a command line came with an error";
  }
  // Splitting on single spaces turns a doubled space into an empty word, which the loop below
  // reports.
  const QStringList words = line.Line->split(u' ');
  if (line.Line->isEmpty() || words.size() > 2) {
    return "the command line is not one or two words";
  }
  for (const QString& word : words) {
    if (word.isEmpty() || HoldsBlank(word)) {
      return "a word of the command line is empty or holds a blank";
    }
  }
  const TRemoteParse parsed = ParseRemoteCommand(*line.Line);
  if (!parsed.Command && parsed.Error.isEmpty()) {
    return "the command table refused a line without a reason";
  }
  return "";
}
