#pragma once

#include <QDBusMessage>
#include <QObject>

#include <functional>

// Hands every message bus signal it is connected to on to a function. QDBusConnection::connect takes a
// receiver and the name of its slot only, so the functions of the portal layer reach signals through this.
class TDBusSignalReceiver final : public QObject {
  Q_OBJECT

 public:
  explicit TDBusSignalReceiver(std::function<void(const QDBusMessage&)> OnSignal)
      : FOnSignal(std::move(OnSignal)) {}

  Q_SLOT void Receive(const QDBusMessage& Message) { FOnSignal(Message); }

 private:
  std::function<void(const QDBusMessage&)> FOnSignal;
};
