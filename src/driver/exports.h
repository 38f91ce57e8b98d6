// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// The files a run can write, one row of kExports each: the option that names
// the file, its line of the usage text, and the text the file holds. The
// command line takes its options from here (they stand between --batch and
// --plot in the usage text, in this table's order); main makes the files
// ready at start, and the run writes them after the classification, in the
// order the command line gave them.
//
// A new kind of file is a row here and its text function (in export/), and
// its help line translated in po/ru.po.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "export/csv.h"
#include "export/json.h"
#include "export/run_record.h"
#include "export/svg.h"
#include "platform/messages.h"
#include "platform/safe_file.h"

namespace tochki {

struct Export {
  const char* option;                     // the long option, without "--"; its argument is FILE
  const char* help;                       // its line of the usage text, marked TrLater()
  std::string (*text)(const RunRecord&);  // what the file holds
};

inline constexpr Export kExports[] = {
    {"csv", TrLater("write the points, classified, to FILE as CSV"), &CsvText},
    {"svg", TrLater("draw the run into FILE as an SVG picture"), &SvgText},
    {"json", TrLater("write the run to FILE as one JSON record"), &JsonText},
};

// A file asked for on the command line: its row of kExports and its name as
// typed ("-": standard output).
struct ExportFile {
  size_t kind = 0;
  std::string path;
  const Export& Kind() const { return kExports[kind]; }
  // "--csv" and so on, as the messages name it.
  std::string Option() const { return std::string("--") + Kind().option; }
};

// Why the files asked for cannot be written as asked, or "" when they can:
// "-" where standard output is taken (by the listing of --batch, or by the
// terminal). A bad argument, refused before anything is touched.
std::string ExportsRefused(const std::vector<ExportFile>& files, bool batch);

// Makes every file ready (OutputFiles::Add, then its devices opened), in
// order, all before anything else is touched; at the first that cannot be,
// tells why on standard error and gives the exit code: 2 for two names of
// one file (or of standard output's, in a batch run: the one written
// second would replace the first), refused as a bad argument; 1 for a file
// that cannot be written. 0 when all are ready.
int ExportsReady(const std::vector<ExportFile>& files, bool batch, OutputFiles& out);

// Writes every file made ready in `out` with its text of `run`; a file that
// cannot be written is told at the end of the run (platform/process_end.h).
void WriteExports(const RunRecord& run, OutputFiles& out);

// At the run's normal end: writes the file WriteExports kept for it (one
// that goes where standard output goes), after the terminal is put back, so
// that a pipe's reader on the terminal prints it below the last screen; a
// file that cannot be written is told at the end, as in WriteExports.
void WriteKeptExports(OutputFiles& out);

// The one-line message for a file that cannot be written, without the
// program's name.
std::string FileFaultText(const std::string& path, const FileResult& fault);

// What is wrong with two options (`first`, `second`: "--csv" and so on)
// naming one file.
std::string SameFileText(std::string_view first, std::string_view second, const std::string& path);
// What is wrong with `option`'s file `path` being standard output's, which
// takes the listing.
std::string StandardOutputSameFileText(std::string_view option, const std::string& path);

}  // namespace tochki
