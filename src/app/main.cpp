#include "engine/core/engine.h"

int main() {
  tw::Engine::I().RunFrames(1);
  return 0;
}
