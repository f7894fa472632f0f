// zorvane-modelgen: creates the model generator assets and writes the board and piece models.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tools/model_file.h"
#include "tools/tool_asset.h"
#include "tools/tool_error.h"

namespace {

using namespace zorvane;

// Runs one command and turns its outcome into an exit status. Arguments go from main to Run, which
// picks New or Create by the first word: New writes a text asset with default values, and Create
// loads such an asset and has the object in it write its model. Bad arguments come back as the
// return value of BadUse, while failures in the work itself travel as exceptions to main, which
// prints them through Failed.
constexpr const char* USAGE =
    "usage: zorvane-modelgen new board|piece [FILE]\n"
    "       zorvane-modelgen create FILE\n"
    "       zorvane-modelgen --help\n"
    "\n"
    "  new board [FILE]  write a board generator asset with the default values\n"
    "                    (FILE defaults to BoardGen.toml); an existing file is kept\n"
    "  new piece [FILE]  the same for the piece generator (TetraGen.toml)\n"
    "  create FILE       write the model the asset describes to\n"
    "                    ./Assets/Art/Models/<OutputObj>; run it from the project\n"
    "                    folder, where that folder must already exist\n"
    "  --help            show this text\n"
    "\n"
    "Exit status: 0 on success, 2 on bad use or any failure, with a message.\n";

// Adds the usage text because the arguments were wrong; Failed leaves it out. Returning the status
// lets callers end with a single return statement.
int BadUse(const std::string& message) {
  std::fprintf(stderr, "zorvane-modelgen: %s\n%s", message.c_str(), USAGE);
  return 2;
}

int Failed(const std::string& message) {
  std::fprintf(stderr, "zorvane-modelgen: %s\n", message.c_str());
  return 2;
}

int New(std::string_view kind, const std::vector<std::string>& rest) {
  if (rest.size() > 1) return BadUse("new takes a kind and at most one FILE");
  std::string text;
  std::string_view file;
  if (kind == "board") {
    text = BoardGenAssetText(BoardGenObject{});
    file = BOARD_GEN_FILE;
  } else if (kind == "piece") {
    text = TetraGenAssetText(TetraGenObject{});
    file = TETRA_GEN_FILE;
  } else {
    return BadUse("new needs board or piece, not \"" + std::string(kind) + "\"");
  }
  // An explicitly empty FILE is still one element of `rest`, so it reaches the check below instead
  // of falling back to the default name.
  const std::string path = rest.empty() ? std::string(file) : rest.front();
  if (path.empty()) return BadUse("FILE is empty");
  WriteNewTextFile(path, text);
  std::printf("created %s\n", path.c_str());
  return 0;
}

int Create(const std::vector<std::string>& rest) {
  if (rest.size() != 1) return BadUse("create takes exactly one FILE");
  const ToolAsset asset = LoadToolAsset(rest.front());
  // The lambda is compiled for each type ToolAsset can hold, so a new generator type needs a const
  // CreateObj that accepts a folder.
  const std::filesystem::path written = std::visit([](const auto& a) { return a.CreateObj("."); }, asset);
  std::printf("wrote %s\n", written.string().c_str());
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return BadUse("no command given");
  // Looks at every argument before any command runs, so "create --help" prints the usage instead
  // of loading a file of that name.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    }
  }
  const std::string& command = args.front();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "new") {
    if (rest.empty()) return BadUse("new needs board or piece");
    return New(rest.front(), std::vector<std::string>(rest.begin() + 1, rest.end()));
  }
  if (command == "create") return Create(rest);
  return BadUse("unknown command \"" + command + "\"");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const ToolError& e) {
    // A ToolError message is printed as it stands; other standard exceptions get a prefix that
    // sets them apart.
    return Failed(e.what());
  } catch (const std::exception& e) {
    return Failed(std::string("unexpected failure: ") + e.what());
  }
}
