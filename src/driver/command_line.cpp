// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "driver/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

#include "base/digits.h"
#include "base/fill_in.h"
#include "base/shown.h"
#include "base/utf8.h"
#include "platform/batch_io.h"
#include "platform/complaint.h"
#include "platform/messages.h"

namespace tochki {
namespace {

constexpr const char* kCopyrightYears = "2026";

// getopt_long's value for each long option: above every character, so a
// value below 256 in optopt names a short option. The files' options are
// kFirstExport and on, one for each row of kExports.
enum OptionId : int { kHelp = 256, kVersion, kSeed, kBatch, kPlot, kExportsHere, kFirstExport };

struct OptionSpec {
  const char* name;
  int id;                // an OptionId, or kFirstExport + a row of kExports
  const char* arg_name;  // nullptr: takes no argument; else shown as --name=ARG, marked TrLater()
  const char* help;      // its line of the usage text, marked TrLater()
};

// Every option but the files', in the order the usage text lists them; the
// files' options (kExports) stand where kExportsHere does.
constexpr OptionSpec kOwnOptions[] = {
    {"seed", kSeed, TrLater("N"),
     TrLater("start the random generator at N, not at the time of day")},
    {"batch", kBatch, nullptr, TrLater("no terminal: answers from stdin, the listing to stdout")},
    {nullptr, kExportsHere, nullptr, nullptr},
    {"plot", kPlot, nullptr, TrLater("draw the run in the terminal after the listing")},
    {"help", kHelp, nullptr, TrLater("show this help and exit")},
    {"version", kVersion, nullptr, TrLater("show the version and the licence and exit")},
};

// Every option, in the order the usage text lists them.
constexpr auto kOptions = [] {
  std::array<OptionSpec, std::size(kOwnOptions) - 1 + std::size(kExports)> all{};
  size_t n = 0;
  for (const OptionSpec& o : kOwnOptions) {
    if (o.id != kExportsHere) {
      all[n++] = o;
      continue;
    }
    for (size_t k = 0; k < std::size(kExports); ++k) {
      all[n++] = {kExports[k].option, kFirstExport + static_cast<int>(k), TrLater("FILE"),
                  kExports[k].help};
    }
  }
  return all;
}();

std::vector<option> LongOptions() {
  std::vector<option> options;
  options.reserve(kOptions.size() + 1);
  for (const OptionSpec& o : kOptions) {
    options.push_back(
        {o.name, o.arg_name != nullptr ? required_argument : no_argument, nullptr, o.id});
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

const OptionSpec* FindOption(int id) {
  auto it = std::find_if(kOptions.begin(), kOptions.end(),
                         [id](const OptionSpec& o) { return o.id == id; });
  return it == kOptions.end() ? nullptr : &*it;
}

// `format` with its "%1" replaced by `arg`, shown safely. (Not printf: an
// argument's own '%' is text.)
std::string Say(const char* format, std::string_view arg) {
  return FillIn(format, {Shown(arg)});
}

// A file's option: the last one given of each kind counts, and stands
// where it was given among the files.
bool ApplyExport(int id, const char* arg, CommandLine& cl, std::string& error) {
  if (*arg == '\0') {
    error = Say(Tr("an empty file name for '%1'"), std::string("--") + FindOption(id)->name);
    return false;
  }
  const auto kind = static_cast<size_t>(id - kFirstExport);
  std::erase_if(cl.files, [kind](const ExportFile& f) { return f.kind == kind; });
  cl.files.push_back({kind, arg});
  return true;
}

// What an option given does to the command line; false, with `error` set,
// when its argument is refused.
bool ApplyOption(int id, const char* arg, CommandLine& cl, std::string& error) {
  switch (id) {
    case kHelp:
      cl.action = CommandLine::Action::kHelp;
      return true;
    case kVersion:
      cl.action = CommandLine::Action::kVersion;
      return true;
    case kSeed:
      cl.seed = ParseSeed(arg);
      if (!cl.seed) {
        error = Say(Tr("invalid seed '%1': a number from 0 to 4294967295, or 0x and up to 8 "
                       "hexadecimal digits"),
                    arg);
      }
      return cl.seed.has_value();
    case kBatch:
      cl.batch = true;
      return true;
    case kPlot:
      cl.plot = true;
      return true;
    default:
      return ApplyExport(id, arg, cl, error);
  }
}

// The refusal of a long option that getopt_long matched to none (optopt 0):
// one that no option starts with, or the start of several.
std::string UnknownLongOption(std::string_view arg) {
  std::string_view name = arg.substr(
      2, arg.find('=') == std::string_view::npos ? std::string_view::npos : arg.find('=') - 2);
  std::string matches;
  int count = 0;
  for (const OptionSpec& o : kOptions) {
    if (std::string_view(o.name).starts_with(name)) {
      matches += std::string(" '--") + o.name + "'";
      ++count;
    }
  }
  if (count < 2) return Say(Tr("unrecognized option '%1'"), arg);
  // The possibilities are the table's own names, shown as they are.
  return FillIn(Tr("option '%1' is ambiguous; possibilities:%2"),
                {Shown(arg.substr(0, name.size() + 2)), matches});
}

// What getopt_long refused: `c` is what it returned (':' or '?'), `arg` the
// argument it was looking at.
std::string Refusal(int c, std::string_view arg) {
  if (const OptionSpec* o = FindOption(optopt)) {
    std::string name = std::string("--") + o->name;
    if (c == ':') return Say(Tr("option '%1' requires an argument"), name);
    return Say(Tr("option '%1' doesn't allow an argument"), name);
  }
  if (optopt != 0) {
    return Say(Tr("invalid option -- '%1'"), std::string(1, static_cast<char>(optopt)));
  }
  return UnknownLongOption(arg);
}

// The options' lines of the usage text: each option, then its help, in a
// column as far right as the widest option needs (counted in characters:
// a translated argument name is UTF-8).
std::string OptionLines() {
  auto left = [](const OptionSpec& o) {
    std::string s = std::string("  --") + o.name;
    if (o.arg_name != nullptr) s += std::string("=") + Tr(o.arg_name);
    return s;
  };
  size_t width = 0;
  for (const OptionSpec& o : kOptions) width = std::max(width, utf8::Characters(left(o)));
  std::string s;
  for (const OptionSpec& o : kOptions) {
    std::string l = left(o);
    s += l + std::string(width + 2 - utf8::Characters(l), ' ') + Tr(o.help) + "\n";
  }
  return s;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* const* argv) {
  CommandLine cl;
  const std::vector<option> long_options = LongOptions();
  optind = 0;  // a fresh scan, also when called more than once
  opterr = 0;  // the refusals are written by the caller, in the user's language
  // ':' first: a missing argument is told apart (':') from the rest ('?').
  // An array, not a literal: the linker would share a literal ":" with the
  // tail of any string ending so, wherever that lies; this one stays beside
  // the rest of this file's data, which the start reads anyway (one page
  // read far off maps the pages round it too).
  static constexpr char kShortOptions[] = ":";
  for (;;) {
    int c = getopt_long(argc, argv, kShortOptions, long_options.data(), nullptr);
    if (c == -1) break;
    if (FindOption(c) == nullptr) {
      cl.action = CommandLine::Action::kRefuse;
      cl.error = Refusal(c, argv[optind - 1]);
      return cl;
    }
    std::string error;
    if (!ApplyOption(c, optarg, cl, error)) {
      cl.action = CommandLine::Action::kRefuse;
      cl.error = error;
      return cl;
    }
    // --help and --version answer whatever follows them.
    if (cl.action != CommandLine::Action::kRun) return cl;
  }
  if (optind < argc) {
    cl.action = CommandLine::Action::kRefuse;
    cl.error = Say(Tr("extra operand '%1'"), argv[optind]);
  }
  return cl;
}

std::string UsageText() {
  std::string s = Tr("Usage: tochki [OPTION]...\n");
  s +=
      Tr("Asks on the terminal for a circle (centre, radius), the side of an equilateral\n"
         "triangle and a number of points (at most 1000), classifies that many random\n"
         "points against the triangle minus the circle and lists them, 20 rows a page.\n"
         "The dialogue, in Russian, runs on the controlling terminal (/dev/tty).\n");
  s += "\n";
  s += Tr("Options:\n");
  s += OptionLines();
  s += "\n";
  s +=
      Tr("A FILE that is a symbolic link has the file it leads to replaced; a device\n"
         "or a FIFO is written where it is; '-' is standard output, when that is not\n"
         "the terminal and not the listing of --batch.\n");
  s += "\n";
  s +=
      Tr("Examples:\n"
         "  tochki --seed 944639010         the points of a run at 12:34:56.78\n"
         "  tochki --seed 7 --csv p.csv     the run, its points also in p.csv\n"
         "  tochki --seed 7 --svg p.svg     the run, also as a picture in p.svg\n"
         "  tochki --seed 7 --json p.json   the run, also as a JSON record in p.json\n"
         "  printf '0\\n0\\n0.25\\n1\\n100\\n1\\n' | tochki --batch --seed 7\n"
         "                                  the points inside the region, as text\n");
  s += "\n";
  s +=
      Tr("Keys: Enter ends a line, Backspace erases a character and Esc the whole line,\n"
         "Ctrl-D and Ctrl-F bring back one or all characters of the previous line,\n"
         "Ctrl-C stops the program.\n");
  s += "\n";
  s +=
      Tr("Environment:\n"
         "  TERM           the terminal's type; unset, empty or dumb is refused (not\n"
         "                 with --batch); its terminfo entry, or its name where there\n"
         "                 is none, says how many colours --plot has\n"
         "  COLORTERM      truecolor or 24bit: --plot has 256 colours\n"
         "  NO_COLOR       set and not empty: the picture of --plot has no colour\n"
         "  COLUMNS        the width of the picture of --plot in a batch run (else 80)\n"
         "  LC_ALL, LC_MESSAGES, LC_CTYPE, LANG, LANGUAGE\n"
         "                 the language of these messages: English, or Russian in a\n"
         "                 Russian locale (the dialogue is Russian in every locale)\n");
  s += "\n";
  s +=
      Tr("Exit status:\n"
         "  0              the run ended normally\n"
         "  1              no controlling terminal, a terminal that cannot move its\n"
         "                 cursor (TERM unset or dumb) or is narrower than 40 columns,\n"
         "                 a background job that cannot wait for the foreground,\n"
         "                 an answer to --help or --version that could not be written,\n"
         "                 a file for --csv, --svg or --json that cannot be written,\n"
         "                 or --batch input that ended before the display choice\n"
         "  2              a bad command-line argument\n"
         "  106            an answer was not a number of the kind asked for\n"
         "  128+N          ended by signal N: 129 SIGHUP or a hang-up, 143 SIGTERM\n"
         "  200, 205, 207  an arithmetic error (205: a result beyond the number range)\n"
         "  255            Ctrl-C, or SIGINT\n");
  s += "\n";
  s += Tr("See tochki(1) for the whole dialogue, the number syntax and the listing.\n");
  return s;
}

std::string VersionText(std::string_view version) {
  std::string s = "tochki " + std::string(version) + "\n";
  s += Say(Tr("Copyright (C) %1 The tochki developers.\n"), kCopyrightYears);
  s +=
      Tr("License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n");
  return s;
}

std::string RefusalText(std::string_view error) {
  return ComplaintLine(error) + "\n" + Tr("Try 'tochki --help' for more information.\n");
}

void Refuse(std::string_view error) {
  (void)WriteStandardError(RefusalText(error));
}

}  // namespace tochki
