// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
#include "driver/exports.h"

#include <cstring>

#include "base/fill_in.h"
#include "base/shown.h"
#include "driver/command_line.h"
#include "export/point_texts.h"
#include "platform/complaint.h"
#include "platform/process_end.h"
#include "platform/signals.h"

namespace tochki {

std::string ExportsRefused(const std::vector<ExportFile>& files, bool batch) {
  for (const ExportFile& f : files) {
    if (f.path != "-") continue;
    if (batch) {
      return FillIn(Tr("'-' for '%1' names standard output, which holds the listing"),
                    {f.Option()});
    }
    if (!StandardOutputTakesAFile()) {
      return FillIn(Tr("'-' for '%1' names standard output, which is the terminal"), {f.Option()});
    }
  }
  return "";
}

namespace {

// Tells on standard error why files[k] cannot be written; the exit code for
// it.
int RefuseFile(const std::vector<ExportFile>& files, size_t k, const FileResult& r) {
  const ExportFile& f = files[k];
  if (r.step != FileResult::Step::kSameFile) {
    Complain(FileFaultText(f.path, r));
    return 1;
  }
  // One file for two writers would keep only the last written: refused as
  // a bad option.
  Refuse(r.same_as == FileResult::kStandardOutput
             ? StandardOutputSameFileText(f.Option(), f.path)
             : SameFileText(files[r.same_as].Option(), f.Option(), f.path));
  return 2;
}

}  // namespace

int ExportsReady(const std::vector<ExportFile>& files, bool batch, OutputFiles& out) {
  // A batch run's standard output holds the listing.
  if (batch) out.StandardOutputIsWritten();
  // The files are added in the order of `files`, so the index of one added
  // (FileResult::same_as, OpenDevices' `which`) is its index there.
  for (size_t k = 0; k < files.size(); ++k) {
    if (const FileResult r = out.Add(files[k].path, files[k].kind); !r.Ok()) {
      return RefuseFile(files, k, r);
    }
  }
  size_t which = 0;
  if (const FileResult r = out.OpenDevices(which); !r.Ok()) return RefuseFile(files, which, r);
  return 0;
}

void WriteExports(const RunRecord& run, OutputFiles& out) {
  if (out.Count() == 0) return;
  // The points' texts made once, by the first file that holds them.
  SharedPointTexts point_texts;
  RunRecord shared = run;
  shared.point_texts = &point_texts;
  for (const FileFault& f :
       out.Write([&shared](size_t kind) { return kExports[kind].text(shared); })) {
    Complain(FileFaultText(f.path, f.result), Told::kAtEnd);
  }
}

void WriteKeptExports(OutputFiles& out) {
  if (!out.Keeps()) return;
  PutTerminalBack();
  // The terminal is back: a reader that takes nothing is waited for with
  // Ctrl-C, SIGTERM and SIGHUP ending the wait, as after any run.
  LetSignalsEndTheProcess();
  for (const FileFault& f : out.WriteKept())
    Complain(FileFaultText(f.path, f.result), Told::kAtEnd);
}

std::string FileFaultText(const std::string& path, const FileResult& fault) {
  const std::string reason = std::strerror(fault.error);
  std::string text;
  switch (fault.step) {
    case FileResult::Step::kFolder:
      text = Tr("cannot write '%1': folder '%2': %3");
      break;
    case FileResult::Step::kCreate:
      text = Tr("cannot write '%1': cannot create a file in folder '%2': %3");
      break;
    default:
      text = Tr("cannot write '%1': %3");
      break;
  }
  // The names as typed, their control characters escaped.
  return FillIn(text, {Shown(path), Shown(fault.folder), reason});
}

std::string SameFileText(std::string_view first, std::string_view second, const std::string& path) {
  return FillIn(Tr("'%1' and '%2' name the same file '%3'"), {first, second, Shown(path)});
}

std::string StandardOutputSameFileText(std::string_view option, const std::string& path) {
  return FillIn(Tr("'%1' and standard output name the same file '%2'"), {option, Shown(path)});
}

}  // namespace tochki
