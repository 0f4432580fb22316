/*
 * Lets GoogleTest print Qt values in failure messages: quoted strings, (x, y) points, WxH sizes
 * and colour names.
 */
#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

#include <ostream>

// Readable GoogleTest messages for Qt values.
inline void PrintTo(const QString& Value, std::ostream* Out) {
  *Out << '"' << Value.toStdString() << '"';
}
inline void PrintTo(const QPoint& Value, std::ostream* Out) {
  *Out << '(' << Value.x() << ", " << Value.y() << ')';
}
inline void PrintTo(const QSize& Value, std::ostream* Out) {
  *Out << Value.width() << 'x' << Value.height();
}
// name() gives #rrggbb, so the alpha is not printed.
inline void PrintTo(const QColor& Value, std::ostream* Out) {
  *Out << Value.name().toStdString();
}
