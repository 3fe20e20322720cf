/*
 * Decides which addresses may go to the system browser. Resolve turns an address from the settings
 * into one that can be opened, IsOpenable judges a finished one, and DisplayName gives the text to
 * show. The first two rest on the same tests, IsHttps and InsideFolder, so a change to either test
 * affects both.
 */
#include "title/outward_link.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace tw {

namespace {

constexpr std::string_view HTTPS = "https://";
constexpr std::string_view FILE_SCHEME = "file://";

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// An https address with a host and nothing a shell or browser could read as more.
bool IsHttps(std::string_view url) {
  if (!StartsWithNoCase(url, HTTPS) || url.size() == HTTPS.size()) return false;
  // The cast matters where char is signed: without it, bytes above 0x7f would be negative, count
  // as below a space and get every non-ASCII address refused.
  return std::none_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\\' || c == 0x7f;
  });
}

// The canonical file under `dir`, or empty when `file` is not one.
std::filesystem::path InsideFolder(const std::filesystem::path& file,
                                   const std::filesystem::path& dir) {
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
  if (ec) return {};
  const std::filesystem::path root = std::filesystem::weakly_canonical(dir, ec);
  if (ec) return {};
  // Both paths are canonical here, with symbolic links and ".." already resolved. Under /data, the
  // file /data/a.html gives a.html, while /data/../x gives ../x and is refused.
  const std::filesystem::path rel = real.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return {};
  // weakly_canonical also accepts a path that does not exist, and the folder itself gives ".";
  // both are turned away here.
  if (!std::filesystem::is_regular_file(real, ec)) return {};
  return real;
}

}  // namespace

std::string OutwardLink::Resolve(std::string_view address,
                                 const std::filesystem::path& shippedDir) {
  if (address.empty()) return {};
  if (IsHttps(address)) return std::string(address);
  const std::filesystem::path relative(address);
  // A colon anywhere rules the address out as a page, which covers schemes written without slashes
  // and drive letters.
  const bool plainPath = address.find("://") == std::string_view::npos &&
                         address.find(':') == std::string_view::npos && relative.is_relative();
  const std::filesystem::path page =
      plainPath ? InsideFolder(shippedDir / relative, shippedDir) : std::filesystem::path{};
  if (page.empty()) {
    Log::Error(
        fmt::format("開けないアドレスです（https: のアドレスか同梱のページのみ）: {}", address));
    return {};
  }
  return std::string(FILE_SCHEME) + page.string();
}

bool OutwardLink::IsOpenable(std::string_view url, const std::filesystem::path& shippedDir) {
  if (IsHttps(url)) return true;
  if (!url.starts_with(FILE_SCHEME)) return false;
  const std::filesystem::path file(url.substr(FILE_SCHEME.size()));
  // A relative path would depend on the working directory, so it is refused before the folder
  // test.
  return file.is_absolute() && !InsideFolder(file, shippedDir).empty();
}

std::string OutwardLink::DisplayName(std::string_view url) {
  if (url.starts_with(FILE_SCHEME)) {
    return std::filesystem::path(url.substr(FILE_SCHEME.size())).filename().string();
  }
  return std::string(url);
}

}  // namespace tw
