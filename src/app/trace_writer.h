#pragma once

#include <cstdio>
#include <optional>
#include <vector>

#include "engine/reactive/subscription.h"
#include "engine/scene/component.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

// --trace: one JSON object per line on standard output for each game event: state changes,
// ended turns, undos, sound effects, scene activations and log lines. Lives on a persistent
// object.
class TraceWriter : public Component {
 public:
  explicit TraceWriter(std::FILE* out = stdout) : out(out) {}
  ~TraceWriter() override;

  // Stops writing (the log sink goes); call before the program's statics go away.
  void Close();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void State();
  void Write(const char* event, const std::string& fields);

  std::FILE* out;
  std::vector<Subscription> subscriptions;
  Subscription sounds;
  std::optional<GridPos> turnInput;
  std::string turnStart;
  int logSink = -1;
  bool writingLog = false;
};

}  // namespace tw
