#pragma once

#include <memory>
#include <string>

namespace tw {

// An output route with its own volume, nested under a parent (music and effects under the
// master). A voice's loudness is its own volume times every group's on the way up.
class AudioMixerGroup {
 public:
  static std::shared_ptr<AudioMixerGroup> Create(std::string name,
                                                 std::shared_ptr<AudioMixerGroup> parent = {});

  const std::string& Name() const { return name; }
  const std::shared_ptr<AudioMixerGroup>& Parent() const { return parent; }
  float Volume() const { return volume; }
  void SetVolume(float value);
  bool Muted() const { return muted; }
  void SetMuted(bool value) { muted = value; }
  // Volume times the parents' volumes; 0 when this group or one above it is muted.
  float EffectiveVolume() const;

 private:
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

  std::string name;
  std::shared_ptr<AudioMixerGroup> parent;
  float volume = 1.0f;
  bool muted = false;
};

}  // namespace tw
