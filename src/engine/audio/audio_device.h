#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

namespace tw {

// The process's one audio output (an OpenAL Soft device and context). It opens at first
// use; when no device can be opened the game runs silent, and says so once in the log.
// Voices and clips keep working without it: they track their playback state in game time.
class AudioDevice {
 public:
  static AudioDevice& I();

  // Headless runs and tests switch the output off before the first sound (no device is
  // opened, nothing is logged). Turning it off closes an open device.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled; }
  // Device to open; empty means the system default.
  void SetDeviceName(std::string name);

  // While held, nothing opens the device (and nothing is logged): the program holds it
  // back until its first frame is on the screen. Voices started meanwhile are heard from
  // where they have got to once it is released (AudioSource).
  void Hold() { held = true; }
  void Release() { held = false; }
  bool Held() const { return held; }

  // Opens the device if that has not been tried yet. False: the game is silent (for now,
  // while held).
  bool EnsureOpen();
  bool IsOpen() const { return context != nullptr; }
  // Bumped whenever the device closes: OpenAL names from an older generation are gone.
  uint32_t Generation() const { return generation; }

  // Deletes every source and buffer made on the device, then closes it. The next
  // EnsureOpen tries again (and may log again).
  void Close();

  // OpenAL names made through the device, so Close can delete them in the right order.
  // Return 0 when the device is not open.
  unsigned CreateSource();
  void DeleteSource(unsigned source, uint32_t madeInGeneration);
  unsigned CreateBuffer();
  void DeleteBuffer(unsigned buffer, uint32_t madeInGeneration);

  // Multiplies every voice's volume (the listener gain).
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume; }

 private:
  AudioDevice() = default;

  bool enabled = true;
  bool held = false;
  bool tried = false;
  std::string deviceName;
  void* device = nullptr;   // ALCdevice*
  void* context = nullptr;  // ALCcontext*
  uint32_t generation = 1;
  float masterVolume = 1.0f;
  std::unordered_set<unsigned> sources;
  std::unordered_set<unsigned> buffers;
};

}  // namespace tw
