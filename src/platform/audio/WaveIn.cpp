/*
 * Creates wave inputs through a replaceable factory, using CreateWaveIn while the factory is
 * empty.
 */
#include "platform/audio/WaveIn.h"

namespace {

TWaveInFactory& Factory() {
  static TWaveInFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<TWaveIn> NewWaveIn() {
  return Factory() ? Factory()() : CreateWaveIn();
}

void SetWaveInFactory(TWaveInFactory Factory) {
  ::Factory() = std::move(Factory);
}
