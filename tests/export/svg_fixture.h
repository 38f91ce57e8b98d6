// SPDX-FileCopyrightText: 2026 The tochki developers
// SPDX-License-Identifier: MIT
// Shared set-up of the picture tests: a classified run from four inputs and
// a seed, the picture written to a temporary file, xmllint and rsvg-convert
// run on it, and the rendered PNG read back as RGB pixels.
#pragma once

#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "export/run_record.h"
#include "export/svg.h"
#include "region/classify.h"
#include "run/run_state.h"
#include "support/run_inputs.h"

namespace tochki::test {

inline RunState ClassifiedRun(const Inputs& in, uint16_t max, uint32_t seed) {
  RunState s = MakeState(in, max);
  Classify(s, seed);
  return s;
}

inline std::string Picture(const RunState& s, uint32_t seed, std::string_view version = "1.0.0") {
  return SvgText(RunRecord{s, seed, version});
}

// A file in the temporary folder, removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& suffix) {
    const char* dir = std::getenv("TMPDIR");
    std::string name =
        std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/tochki-picture-XXXXXX" + suffix;
    const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd >= 0) close(fd);
    path_ = name;
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() { unlink(path_.c_str()); }

  const std::string& Path() const { return path_; }
  void Write(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }

 private:
  std::string path_;
};

// The exit code of a shell command, its output (both streams) in `output`.
inline int Shell(const std::string& command, std::string* output = nullptr) {
  const TempFile log(".log");
  const int status = std::system((command + " >" + log.Path() + " 2>&1").c_str());
  if (output != nullptr) {
    std::ifstream in(log.Path());
    output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// xmllint's complaints about the picture; empty when it is well-formed.
inline std::string XmlProblems(const std::string& svg) {
  const TempFile file(".svg");
  file.Write(svg);
  std::string output;
  const int rc = Shell(std::string(TOCHKI_XMLLINT) + " --noout " + file.Path(), &output);
  return rc == 0 && output.empty() ? "" : "xmllint exit " + std::to_string(rc) + ": " + output;
}

struct Rgb {
  int r, g, b;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
  Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    const size_t k = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[k], rgb[k + 1], rgb[k + 2]};
  }
};

// The picture rendered by rsvg-convert at its own size (over `background`,
// a CSS colour, where one is given); an empty image if rendering or
// decoding failed (`error` says why).
inline Image Rendered(const std::string& svg, std::string* error,
                      const std::string& background = {}) {
  const TempFile in(".svg"), out(".png");
  in.Write(svg);
  Image image;
  const std::string over = background.empty() ? "" : " -b " + background;
  if (Shell(std::string(TOCHKI_RSVG_CONVERT) + over + " -f png -o " + out.Path() + " " + in.Path(),
            error) != 0) {
    return image;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, out.Path().c_str()) == 0) {
    *error = png.message;
    return image;
  }
  png.format = PNG_FORMAT_RGB;  // composed over black where transparent; the page is opaque
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) {
    *error = png.message;
    image.rgb.clear();
    return image;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  return image;
}

// The value of a number as the picture typesets it: U+2212 for a minus,
// and a mantissa times "×10" and a superscript exponent ("2.5×10¹⁵",
// "−1.0×10⁻⁷"). NaN for a text of another form.
inline double LabelValue(const std::string& label) {
  static const std::pair<std::string, char> kSymbols[] = {
      {"−", '-'}, {"⁻", '-'}, {"⁰", '0'}, {"¹", '1'}, {"²", '2'}, {"³", '3'},  {"⁴", '4'},
      {"⁵", '5'}, {"⁶", '6'}, {"⁷", '7'}, {"⁸", '8'}, {"⁹", '9'}, {"×10", 'e'}};
  std::string plain;
  for (size_t k = 0; k < label.size();) {
    bool found = false;
    for (const auto& [symbol, ascii] : kSymbols) {
      if (label.compare(k, symbol.size(), symbol) == 0) {
        plain += ascii;
        k += symbol.size();
        found = true;
        break;
      }
    }
    if (!found) plain += label[k++];
  }
  char* end = nullptr;
  const double v = std::strtod(plain.c_str(), &end);
  return !plain.empty() && *end == '\0' ? v : std::nan("");
}

// The numbers of every points="x,y x,y ..." attribute, in order (read by
// hand: std::regex recurses once a character, and a band of 1000 points
// is 30 000 characters).
inline std::vector<std::vector<double>> PointLists(const std::string& svg,
                                                   const std::string& element = "") {
  std::vector<std::vector<double>> lists;
  const std::string start = element.empty() ? "points=\"" : element;
  for (size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    const size_t open = svg.find("points=\"", at) + 8;
    const size_t close = svg.find('"', open);
    std::vector<double> numbers;
    const char* p = svg.c_str() + open;
    const char* const end = svg.c_str() + close;
    while (p < end) {
      char* next = nullptr;
      numbers.push_back(std::strtod(p, &next));
      if (next == p) break;
      p = next;
      while (p < end && (*p == ',' || *p == ' ')) ++p;
    }
    lists.push_back(numbers);
  }
  return lists;
}

// Every match of `pattern` in `text`, as its groups.
inline std::vector<std::vector<std::string>> Matches(const std::string& text,
                                                     const std::string& pattern) {
  std::vector<std::vector<std::string>> all;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    std::vector<std::string> groups;
    for (size_t g = 1; g < it->size(); ++g) groups.push_back((*it)[g].str());
    all.push_back(groups);
  }
  return all;
}

}  // namespace tochki::test
