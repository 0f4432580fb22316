#include <QSocketNotifier>

#include "platform/DescriptorWatch.h"

// Where there is no epoll, each watch is a socket notifier of its own.
TDescriptorWatch::TDescriptorWatch(int Descriptor, QObject* Parent)
    : QObject(Parent),
      FDescriptor(Descriptor),
      FNotifier(new QSocketNotifier(Descriptor, QSocketNotifier::Read, this)) {
  connect(FNotifier, &QSocketNotifier::activated, this, &TDescriptorWatch::Ready);
  FEnabled = true;
}

TDescriptorWatch::~TDescriptorWatch() = default;

void TDescriptorWatch::SetEnabled(bool Enabled) {
  FEnabled = Enabled;
  FNotifier->setEnabled(Enabled);
}
