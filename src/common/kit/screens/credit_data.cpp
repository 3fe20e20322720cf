/*
 * Turns the credits JSON into a list of CreditData, stopping at the first fault. Load reads the
 * whole file and hands its text to Parse, which checks the root and then each entry field by
 * field. Both fill error before they return nothing, and entries read before a bad one are
 * dropped, so a caller gets the full list in file order or none.
 */
#include "common/kit/screens/credit_data.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tw {

namespace {

using nlohmann::json;

// Appends the field's strings to out. A missing field succeeds and adds nothing; a field that
// isn't an array, or that holds a non-string, fails, with the strings before the bad one already
// in out.
bool ReadStrings(const json& entry, const char* field, std::vector<std::string>& out) {
  auto it = entry.find(field);
  if (it == entry.end()) return true;
  if (!it->is_array()) return false;
  for (const json& value : *it) {
    if (!value.is_string()) return false;
    out.push_back(value.get<std::string>());
  }
  return true;
}

}  // namespace

std::optional<std::vector<CreditData>> CreditDataFile::Load(const std::filesystem::path& file,
                                                            std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the credits file " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

std::optional<std::vector<CreditData>> CreditDataFile::Parse(std::string_view text,
                                                             const std::string& sourceName,
                                                             std::string& error) {
  // The last argument turns exceptions off, so malformed text gives a discarded value instead of a
  // throw.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    error = "the credits file " + sourceName + " is not valid JSON";
    return std::nullopt;
  }
  auto list = root.is_object() ? root.find("credits") : root.end();
  if (list == root.end() || !list->is_array()) {
    error = "the credits file " + sourceName + " has no \"credits\" list";
    return std::nullopt;
  }
  std::vector<CreditData> credits;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    // Entries count from 0: if the third one of c.json has no title, error reads: c.json: credit
    // 2: "title" is missing or not a text.
    auto fail = [&](const std::string& what) {
      error = fmt::format("{}: credit {}: {}", sourceName, i, what);
      return std::nullopt;
    };
    if (!entry.is_object()) return fail("not an object");
    CreditData data;
    auto title = entry.find("title");
    auto license = entry.find("license");
    // The title is settled first because the messages for the other fields quote it.
    if (title == entry.end() || !title->is_string() || title->get<std::string>().empty())
      return fail("\"title\" is missing or not a text");
    data.title = title->get<std::string>();
    if (license == entry.end() || !license->is_string() || license->get<std::string>().empty())
      return fail("\"license\" of " + data.title + " is missing or not a text");
    data.license = license->get<std::string>();
    if (auto package = entry.find("package"); package != entry.end()) {
      if (!package->is_string()) return fail("\"package\" of " + data.title + " is not a text");
      data.package = package->get<std::string>();
    }
    if (!ReadStrings(entry, "linkedAs", data.linkedAs))
      return fail("\"linkedAs\" of " + data.title + " is not a list of texts");
    if (!ReadStrings(entry, "files", data.files))
      return fail("\"files\" of " + data.title + " is not a list of texts");
    credits.push_back(std::move(data));
  }
  return credits;
}

}  // namespace tw
