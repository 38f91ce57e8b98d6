// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Any argument vector through ParseCommandLine, against a model of the
// command line written here from its rules (GNU getopt_long's: the options
// anywhere among the operands, "--" ends them, a long option abbreviated
// while unambiguous, "=ARG" or the next argument for one that takes an
// argument; no short options at all). Checked:
// - the outcome is the model's: a run with the same seed, batch, files (the
//   last of each option, in the order given; and plot, where the command
//   line has it), an answer (--help, --version), or a refusal;
// - a refusal is two lines, "tochki: ..." and the pointer to --help, with
//   no other control character in them (an argument is shown escaped);
// - a second parse of the same vector gives the same outcome.
//
// Input: the arguments after argv[0], separated by NUL bytes.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/command_line.h"
#include "fuzz_check.h"

namespace {

using tochki::CommandLine;

// --plot, where the command line has it.
template <class T>
constexpr bool kHasPlotOf = requires(T c) {
  c.plot;
};
constexpr bool kHasPlot = kHasPlotOf<CommandLine>;

template <class T>
bool PlotOf(const T& cl) {
  if constexpr (kHasPlotOf<T>) {
    return cl.plot;
  } else {
    return false;
  }
}

struct ModelOption {
  const char* name;
  bool takes_arg;
};

std::vector<ModelOption> ModelOptions() {
  std::vector<ModelOption> o = {
      {"seed", true}, {"batch", false}, {"help", false}, {"version", false}};
  if (kHasPlot) o.push_back({"plot", false});
  // The files' options, each taking a name.
  for (const tochki::Export& e : tochki::kExports) o.push_back({e.option, true});
  return o;
}

// A file asked for: its option's name ("csv") and the name given.
using File = std::pair<std::string, std::string>;

struct Outcome {
  CommandLine::Action action = CommandLine::Action::kRun;
  std::optional<uint32_t> seed;
  bool batch = false, plot = false;
  std::vector<File> files;  // the last of each option, in the order given
};

Outcome Model(const std::vector<std::string>& args) {
  Outcome out;
  auto refuse = [&out] {
    out.action = CommandLine::Action::kRefuse;
    return out;
  };
  const std::vector<ModelOption> options = ModelOptions();
  bool operands = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      operands = operands || i + 1 < args.size();
      break;
    }
    if (a.size() < 2 || a[0] != '-') {
      operands = true;
      continue;
    }
    if (a[1] != '-') return refuse();  // no short options
    const std::string body = a.substr(2);
    const size_t eq = body.find('=');
    const std::string name = body.substr(0, eq);
    const ModelOption* found = nullptr;
    int prefixes = 0;
    for (const ModelOption& o : options) {
      if (name == o.name) {
        found = &o;
        prefixes = 1;
        break;
      }
      if (std::string_view(o.name).starts_with(name)) {
        found = &o;
        ++prefixes;
      }
    }
    if (prefixes != 1) return refuse();
    std::string value;
    if (found->takes_arg) {
      if (eq != std::string::npos) {
        value = body.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        return refuse();
      }
    } else if (eq != std::string::npos) {
      return refuse();
    }
    const std::string_view n = found->name;
    if (n == "help" || n == "version") {
      out.action = n == "help" ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
      return out;
    }
    if (n == "seed") {
      out.seed = tochki::ParseSeed(value);
      if (!out.seed) return refuse();
    } else if (n == "batch") {
      out.batch = true;
    } else if (n == "plot") {
      out.plot = true;
    } else {  // a file's option
      if (value.empty()) return refuse();
      std::erase_if(out.files, [&n](const File& f) { return f.first == n; });
      out.files.emplace_back(n, value);
    }
  }
  if (operands) return refuse();
  return out;
}

Outcome Parse(const std::vector<std::string>& args, std::string& error) {
  std::vector<std::string> storage = args;
  std::vector<char*> argv;
  std::string name = "tochki";
  argv.push_back(name.data());
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  const CommandLine cl = tochki::ParseCommandLine(static_cast<int>(argv.size()) - 1, argv.data());
  Outcome out;
  out.action = cl.action;
  error = cl.error;
  if (cl.action != CommandLine::Action::kRun) return out;
  out.seed = cl.seed;
  out.batch = cl.batch;
  out.plot = PlotOf(cl);
  for (const tochki::ExportFile& f : cl.files) out.files.emplace_back(f.Kind().option, f.path);
  return out;
}

std::string Describe(const Outcome& o) {
  switch (o.action) {
    case CommandLine::Action::kHelp:
      return "help";
    case CommandLine::Action::kVersion:
      return "version";
    case CommandLine::Action::kRefuse:
      return "refusal";
    case CommandLine::Action::kRun:
      break;
  }
  std::string files;
  for (const File& f : o.files)
    files += " " + f.first + " \"" + tochki::fuzz::Shown(f.second) + "\"";
  return "run seed " + (o.seed ? std::to_string(*o.seed) : std::string("-")) + " batch " +
         std::to_string(o.batch) + " plot " + std::to_string(o.plot) + files;
}

bool Same(const Outcome& a, const Outcome& b) {
  if (a.action != b.action) return false;
  if (a.action != CommandLine::Action::kRun) return true;
  return a.seed == b.seed && a.batch == b.batch && a.plot == b.plot && a.files == b.files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  if (size > 0) {
    size_t start = 0;
    for (;;) {
      const size_t end = input.find('\0', start);
      args.emplace_back(input.substr(start, end - start));
      if (end == std::string_view::npos || args.size() == 64) break;
      start = end + 1;
    }
  }

  std::string error;
  const Outcome got = Parse(args, error);
  const Outcome want = Model(args);
  if (!Same(got, want)) tochki::fuzz::Fail("outcome", input, Describe(want), Describe(got));

  std::string again_error;
  const Outcome again = Parse(args, again_error);
  if (!Same(again, got) || again_error != error)
    tochki::fuzz::Fail("a second parse", input, Describe(got) + " " + error,
                       Describe(again) + " " + again_error);

  if (got.action == CommandLine::Action::kRefuse) {
    const std::string text = tochki::RefusalText(error);
    const size_t first = text.find('\n');
    const bool two_lines = !error.empty() && text.starts_with("tochki: ") &&
                           first != std::string::npos && first + 1 < text.size() &&
                           text.find('\n', first + 1) == text.size() - 1;
    if (!two_lines) tochki::fuzz::Fail("a refusal of two lines", input, "two lines", text);
    for (size_t k = 0; k < text.size(); ++k) {
      const auto c = static_cast<unsigned char>(text[k]);
      if ((c < 0x20 || c == 0x7F) && !(c == '\n' && (k == first || k == text.size() - 1)))
        tochki::fuzz::Fail("a control character in the refusal", input, "none",
                           tochki::fuzz::Shown(text));
    }
  }
  return 0;
}
