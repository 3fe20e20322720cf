// The command line: arguments are the input cut at NUL bytes. Every line parses or is
// refused with one line of message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  tw::CommandLineResult result = tw::ParseCommandLine(args);
  if (!result.options) {
    if (result.error.empty() || result.error.find('\n') != std::string::npos) std::abort();
  } else {
    (void)tw::CommandLineUsage();
  }
  return 0;
}
