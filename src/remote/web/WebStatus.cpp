/*
 * Turns the clock's status list into JSON and builds the message the live pages receive.
 * StatusJson maps each field to one key by the type its variant holds, ClockTimeBaseNow samples
 * the system clock and time zone, and LivePageMessage joins both into one compact JSON text.
 */
#include "remote/web/WebStatus.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTimeZone>

#include <variant>

QJsonObject StatusJson(const TClockStatus& Status) {
  QJsonObject object;
  for (const TStatusField& field : Status) {
    std::visit(
        [&](const auto& Value) {
          using T = std::decay_t<decltype(Value)>;
          // The 64-bit alternative is cast to qint64 to match QJsonValue's integer constructor;
          // every other alternative goes in as it is.
          if constexpr (std::is_same_v<T, int64_t>) {
            object.insert(field.Name, static_cast<qint64>(Value));
          } else {
            object.insert(field.Name, Value);
          }
        },
        field.Value);
  }
  return object;
}

TClockTimeBase ClockTimeBaseNow() {
  const QDateTime now = QDateTime::currentDateTime();
  TClockTimeBase base;
  base.NowMs = now.toMSecsSinceEpoch();
  base.UtcOffsetS = now.offsetFromUtc();
  const QTimeZone zone = QTimeZone::systemTimeZone();
  // With no transitions, or none ahead, NextChangeMs stays 0, which LivePageMessage takes as none
  // known and leaves out.
  if (zone.hasTransitions()) {
    const QTimeZone::OffsetData next = zone.nextTransition(now);
    if (next.atUtc.isValid()) {
      base.NextChangeMs = next.atUtc.toMSecsSinceEpoch();
      base.NextUtcOffsetS = next.offsetFromUtc;
    }
  }
  return base;
}

QByteArray LivePageMessage(const TClockStatus& Status, const TClockTimeBase& Time) {
  QJsonObject message{
      {QStringLiteral("status"), StatusJson(Status)},
      {QStringLiteral("now_ms"), static_cast<qint64>(Time.NowMs)},
      {QStringLiteral("utc_offset_s"), Time.UtcOffsetS},
  };
  if (Time.NextChangeMs != 0) {
    message.insert(QStringLiteral("next_change_ms"), static_cast<qint64>(Time.NextChangeMs));
    message.insert(QStringLiteral("next_utc_offset_s"), Time.NextUtcOffsetS);
  }
  return QJsonDocument(message).toJson(QJsonDocument::Compact);
}
