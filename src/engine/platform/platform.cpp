#include "engine/platform/platform.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/input/key_names.h"

namespace tw {

namespace {
Platform*& Installed() {
  static Platform* platform = nullptr;
  return platform;
}
NullPlatform& Fallback() {
  static NullPlatform platform;
  return platform;
}
}  // namespace

Platform& Platform::I() {
  Platform* p = Installed();
  return p ? *p : Fallback();
}

void Platform::SetCurrent(Platform* platform) {
  Installed() = platform;
}

std::optional<Key> Platform::KeyFromName(std::string_view name) const {
  // The tw:: is needed: the bare name would find this member and call itself.
  return tw::KeyFromName(name);
}

bool NullPlatform::OpenWindow(const WindowOptions&) {
  Log::Error("no window in a headless run");
  return false;
}

double NullPlatform::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool NullPlatform::OpenUrl(const std::string& url) {
  Log::Info("open URL: " + url);
  opened.push_back(url);
  return true;
}

}  // namespace tw
