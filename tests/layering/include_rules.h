// Which folder of the game may include which: the rules, and a scan of a
// source tree's #include lines against them.
//
// The touch surface knows the board; the board knows the touch surface and
// the sound player only through small interfaces (board/touch_surface.h,
// which the surface implements, and presentation/sound_player.h, the
// player's few calls). Only platform/ includes the libraries the platform
// stands on, so the game builds headless and for the web unchanged.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace zorvane::testing {

struct IncludeLine {
  std::string file;  // relative to the tree's root, with forward slashes
  int line = 0;
  std::string target;  // as written between the quotes or brackets
  bool angled = false;
};

struct IncludeViolation {
  IncludeLine include;
  std::string rule;  // why it is refused and what to include instead
};

struct IncludeScan {
  std::vector<std::string> files;  // every source file read, relative to the root
  std::vector<IncludeViolation> violations;
};

namespace include_rules {

inline bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

inline bool IsSource(const std::filesystem::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".inl" || ext == ".cpp" || ext == ".cc" || ext == ".c";
}

// Build folders, version control and the like hold no source of ours.
inline bool Skipped(const std::filesystem::path& relative) {
  const std::string first = relative.begin()->string();
  return first.empty() || first[0] == '.' || StartsWith(first, "build");
}

// The include as a path from the root: a quoted include that names a file
// beside the including one ("../input/x.h") is taken from there.
inline std::string Resolve(const std::filesystem::path& root, const IncludeLine& inc) {
  namespace fs = std::filesystem;
  if (!inc.angled) {
    const fs::path beside = (root / inc.file).parent_path() / inc.target;
    std::error_code ec;
    if (fs::exists(beside, ec)) {
      const fs::path relative = fs::weakly_canonical(beside, ec).lexically_relative(fs::weakly_canonical(root, ec));
      if (!ec && !relative.empty() && !StartsWith(relative.generic_string(), "..")) return relative.generic_string();
    }
  }
  return fs::path(inc.target).lexically_normal().generic_string();
}

// SDL, GL and its kin, SQLite and Emscripten.
inline bool IsPlatformLibrary(const std::string& target) {
  static const std::regex library(
      R"(^(SDL[^/]*\.h|SDL2/.*|GL/.*|GLES[0-9]*/.*|EGL/.*|KHR/.*|glad/.*|sqlite3(ext)?\.h|emscripten(\.h|/.*)))");
  return std::regex_search(target, library);
}

// The reason `file` may not include `resolved`, if it may not.
inline std::optional<std::string> Refusal(const std::string& file, const std::string& resolved,
                                          const std::string& target) {
  if (StartsWith(file, "board/") && StartsWith(resolved, "input/"))
    return "board/ never includes input/: the touch surface knows the board, and the board reaches it only "
           "through board/touch_surface.h; a type both need belongs in board/";
  if (StartsWith(file, "board/") && StartsWith(resolved, "presentation/") && resolved != "presentation/sound_player.h")
    return "board/ includes nothing of presentation/ but presentation/sound_player.h: play sounds through "
           "SoundPlayer and name them with SfxType";
  // The desktop back end's tests feed it raw SDL events.
  if (!StartsWith(file, "platform/") && !StartsWith(file, "tests/desktop/") && IsPlatformLibrary(target))
    return "only platform/ includes SDL, GL, SQLite or Emscripten headers: reach them through a platform/ "
           "interface";
  return std::nullopt;
}

}  // namespace include_rules

// Every #include line of every source file under `root`, against the rules.
inline IncludeScan ScanIncludes(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  IncludeScan scan;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = it->path().lexically_relative(root);
    if (include_rules::Skipped(relative)) {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !include_rules::IsSource(it->path())) continue;
    const std::string file = relative.generic_string();
    scan.files.push_back(file);
    std::ifstream in(it->path());
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      // The pattern is slow next to this; most lines are no include.
      if (text.find("include") == std::string::npos) continue;
      std::smatch m;
      if (!std::regex_search(text, m, includeLine)) continue;
      IncludeLine inc{file, number, m[2].str(), m[1].str() == "<"};
      if (auto why = include_rules::Refusal(file, include_rules::Resolve(root, inc), inc.target))
        scan.violations.push_back({std::move(inc), std::move(*why)});
    }
  }
  return scan;
}

// "board/x.cpp:12 includes "input/y.h": <why>"
inline std::string Describe(const IncludeViolation& v) {
  const IncludeLine& inc = v.include;
  const std::string quoted = inc.angled ? "<" + inc.target + ">" : "\"" + inc.target + "\"";
  return inc.file + ":" + std::to_string(inc.line) + " includes " + quoted + ": " + v.rule;
}

}  // namespace zorvane::testing
