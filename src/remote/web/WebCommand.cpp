/*
 * Turns a web request's JSON body into one command line for the remote control, and checks a
 * bearer header against the configured token. Neither function keeps any state.
 */
#include "remote/web/WebCommand.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

bool HoldsBlank(const QString& Text) {
  for (const QChar c : Text) {
    if (c.isSpace() || c.category() == QChar::Other_Control) {
      return true;
    }
  }
  return false;
}

}  // namespace

TWebCommandLine WebCommandLine(const QByteArray& Body) {
  QJsonParseError parseError{};
  const QJsonDocument document = QJsonDocument::fromJson(Body, &parseError);
  if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
    return {std::nullopt, QStringLiteral("the body is not a JSON object")};
  }
  const QJsonObject object = document.object();
  const QJsonValue command = object.value(QStringLiteral("command"));
  const QJsonValue argument = object.value(QStringLiteral("argument"));
  if (!command.isString() || command.toString().isEmpty()) {
    return {std::nullopt, QStringLiteral("\"command\" must be a text")};
  }
  if (!argument.isUndefined() && !argument.isNull() && !argument.isString()) {
    return {std::nullopt, QStringLiteral("\"argument\" must be a text")};
  }
  const QString name = command.toString();
  const QString value = argument.toString();
  // Name and argument are joined by one blank, so a blank inside either could not be told apart
  // from that separator.
  if (HoldsBlank(name) || HoldsBlank(value)) {
    return {std::nullopt, QStringLiteral("a command name or argument holds a blank or a line break")};
  }
  // {"command":"timer-set","argument":"00:05:00"} gives "timer-set 00:05:00". An argument that is
  // absent, null or empty gives the name alone.
  return {value.isEmpty() ? name : name + u' ' + value, QString()};
}

bool BearerMatches(const QByteArray& Authorization, const QByteArray& Token) {
  static const QByteArray kScheme("Bearer ");
  // The scheme must match case and its trailing blank exactly; the token after it is trimmed, so
  // "Bearer abc " gives "abc".
  const QByteArray given =
      Authorization.startsWith(kScheme) ? Authorization.mid(kScheme.size()).trimmed() : QByteArray();
  // Digests of equal length, compared without an early exit.
  const QByteArray a = QCryptographicHash::hash(given, QCryptographicHash::Sha256);
  // Hashing gives both sides 32 bytes, so the loop runs the same length whatever the tokens'
  // lengths.
  const QByteArray b = QCryptographicHash::hash(Token, QCryptographicHash::Sha256);
  unsigned difference = 0;
  for (qsizetype i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
  }
  // Two empty texts hash alike, so an empty configured or given token is refused here.
  return difference == 0 && !Token.isEmpty() && !given.isEmpty();
}
