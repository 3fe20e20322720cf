/*
 * Owns the OpenAL device and context and keeps a record of the sources and buffers made on them.
 * Creating either opens the device on demand, and a failed attempt is not repeated until Close
 * resets it. Close also moves the generation on, and callers hand back the generation they stored
 * with a name, so that a late delete cannot hit a newer object that was given the same number.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/core/log.h"

namespace tw {

AudioDevice& AudioDevice::I() {
  // Never destroyed: voices of objects torn down at exit still reach it.
  static AudioDevice* device = new AudioDevice();
  return *device;
}

void AudioDevice::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  if (!enabled) Close();
}

void AudioDevice::SetDeviceName(std::string name) {
  if (deviceName == name) return;
  Close();
  deviceName = std::move(name);
}

bool AudioDevice::EnsureOpen() {
  if (context) return true;
  // Being disabled or held returns before the attempt is marked, so a call made while held does
  // not use up the one try.
  if (!enabled || held || tried) return false;
  tried = true;

  ALCdevice* dev = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!dev) {
    Log::Warning(deviceName.empty()
                     ? "Audio: no output device could be opened; the game runs without sound"
                     : "Audio: output device \"" + deviceName +
                           "\" could not be opened; the game runs without sound");
    return false;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    Log::Warning("Audio: the output device has no usable context; the game runs without sound");
    return false;
  }
  device = dev;
  context = ctx;
  // Every voice is a flat 2-D sound: no distance attenuation.
  alDistanceModel(AL_NONE);
  // A volume set while the device was closed was just stored; it takes effect here.
  alListenerf(AL_GAIN, masterVolume);
  return true;
}

void AudioDevice::Close() {
  if (context) {
    // Sources go before buffers because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (unsigned s : sources) {
      ALuint id = s;
      alSourceStop(id);
      alDeleteSources(1, &id);
    }
    for (unsigned b : buffers) {
      ALuint id = b;
      alDeleteBuffers(1, &id);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context));
    alcCloseDevice(static_cast<ALCdevice*>(device));
    context = nullptr;
    device = nullptr;
  }
  sources.clear();
  buffers.clear();
  tried = false;
  ++generation;
}

unsigned AudioDevice::CreateSource() {
  if (!EnsureOpen()) return 0;
  // Clears any earlier error, so the check below reflects this alGenSources call alone.
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("Audio: no more voices available");
    return 0;
  }
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
  sources.insert(id);
  return id;
}

void AudioDevice::DeleteSource(unsigned source, uint32_t madeInGeneration) {
  if (!source || madeInGeneration != generation || !context) return;
  // Names no longer in the set were deleted before, so a second delete does nothing.
  if (sources.erase(source) == 0) return;
  ALuint id = source;
  alSourceStop(id);
  alDeleteSources(1, &id);
}

unsigned AudioDevice::CreateBuffer() {
  if (!EnsureOpen()) return 0;
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  buffers.insert(id);
  return id;
}

void AudioDevice::DeleteBuffer(unsigned buffer, uint32_t madeInGeneration) {
  if (!buffer || madeInGeneration != generation || !context) return;
  if (buffers.erase(buffer) == 0) return;
  ALuint id = buffer;
  alDeleteBuffers(1, &id);
}

void AudioDevice::SetMasterVolume(float volume) {
  masterVolume = std::clamp(volume, 0.0f, 1.0f);
  if (context) alListenerf(AL_GAIN, masterVolume);
}

}  // namespace tw
