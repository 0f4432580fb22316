/*
 * Puts the program's name before its own standard-error lines and, through a message pattern,
 * before Qt's.
 */
#include "core/StandardError.h"

#include <QtGlobal>

#include <cstdio>

void SayOnStandardError(const QString& Message) {
  std::fprintf(stderr, "tavendry: %s\n", qPrintable(Message));
}

void PrefixQtMessages() {
  qSetMessagePattern(QStringLiteral("tavendry: %{if-category}%{category}: %{endif}%{message}"));
}
