#pragma once

#include <QByteArray>
#include <QObject>

// One connection of a local stream socket, served by the thread's event loop; nothing here blocks. Bytes
// that arrive wait in a read buffer until they are read (once it is full they wait in the system, and
// the peer's writes stall); bytes written go out as the peer takes them. The signals come from the event
// loop only, never from inside a call to the stream, so a receiver may delete it later (deleteLater).
class TLocalStream : public QObject {
  Q_OBJECT

 public:
  ~TLocalStream() override = default;

  // At most MaxBytes of what has arrived, oldest first; the rest stays for the next read.
  virtual QByteArray Read(qsizetype MaxBytes) = 0;
  // Drops everything that has arrived so far.
  virtual void DiscardAvailable() = 0;
  // How many arrived bytes are kept unread at most; 0 (the default) keeps all.
  virtual void SetReadBufferSize(qsizetype Bytes) = 0;
  // Sends what the peer takes now and keeps the rest for when it takes more. Nothing is written once
  // the connection is over or closing.
  virtual void Write(const QByteArray& Bytes) = 0;
  // Bytes written that the peer has not taken yet.
  virtual qsizetype BytesToWrite() const = 0;
  // Reads no more (what arrives from now on is dropped) and closes once everything written has gone
  // out, or the peer has gone; then Disconnected.
  virtual void CloseAfterWrites() = 0;

 signals:
  // New bytes have arrived.
  void ReadyRead();
  // The connection is over: the peer hung up or it failed, or CloseAfterWrites has finished. Once.
  void Disconnected();

 protected:
  explicit TLocalStream(QObject* Parent) : QObject(Parent) {}
};
