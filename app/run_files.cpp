// Telling whether two paths of a run are one file.
#include "app/run_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/quoted.h"
#include "platform/core/whole_file.h"
#include "platform/sqlite/store_lock_file.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// The side files SQLite makes next to a store: the write-ahead log, its
// index, and the rollback journal.
constexpr const char* STORE_SIDE_FILES[] = {"-wal", "-shm", "-journal"};

struct FileKey {
  bool exists = false;
  bool stream = false;  // written as it stands: stdout, a device, a pipe
  bool regular = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // absolute, with links, "." and ".." resolved
};

// `output`: "-" is stdout, as the output flags read it.
FileKey KeyOf(const std::string& path, bool output) {
  FileKey key;
  struct stat st;
  if (output && path == "-") {
    key.stream = true;
    key.exists = ::fstat(STDOUT_FILENO, &st) == 0;
  } else {
    key.exists = ::stat(path.c_str(), &st) == 0;
    key.stream = IsStreamPath(path);
    // Links are followed by hand first: a dangling link names the file it
    // would create, which the folder's canonical name alone would miss.
    fs::path file = FollowLinks(path, nullptr);
    if (file.empty()) file = path;
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    const fs::path resolved = ec ? absolute : fs::weakly_canonical(absolute, ec);
    key.name = (ec ? absolute : resolved).lexically_normal().string();
  }
  if (key.exists) {
    key.regular = S_ISREG(st.st_mode);
    key.device = st.st_dev;
    key.inode = st.st_ino;
  }
  return key;
}

bool Same(const FileKey& a, const FileKey& b) {
  if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
  return !a.name.empty() && a.name == b.name;
}

std::string Quote(const std::string& path) { return Quoted(path); }

}  // namespace

bool SameFile(const std::string& a, const std::string& b) { return Same(KeyOf(a, true), KeyOf(b, true)); }

std::vector<RunFile> RunOutputs(const DriverOptions& o) {
  std::vector<RunFile> out;
  if (!o.dumpLayoutPath.empty()) out.push_back({"--dump-layout", o.dumpLayoutPath, "the layout dump"});
  if (!o.dumpStatePath.empty()) out.push_back({"--dump-state", o.dumpStatePath, "the state dump"});
  for (const ScreenshotRequest& shot : o.screenshots) out.push_back({"--screenshot", shot.path, "a screenshot"});
  if (!o.recordPath.empty()) out.push_back({"--record", o.recordPath, "the recording"});
  return out;
}

std::vector<RunFile> RunInputs(const DriverOptions& o, const std::string& storePath) {
  std::vector<RunFile> in;
  if (!o.replayPath.empty()) in.push_back({"--replay " + Quote(o.replayPath), o.replayPath, "the replay"});
  if (!storePath.empty()) {
    const std::string flag = (o.prefsPath.empty() ? "the player's store " : "--prefs ") + Quote(storePath);
    in.push_back({flag, storePath, "the preference store"});
    // SQLite names its side files after the store's own file, past any link.
    std::vector<std::string> stores = {storePath};
    const std::string linked = FollowLinks(storePath, nullptr).string();
    if (!linked.empty() && linked != storePath) stores.push_back(linked);
    for (const std::string& store : stores) {
      for (const char* side : STORE_SIDE_FILES) {
        in.push_back({flag, store + side, "a file SQLite keeps beside the preference store"});
      }
    }
    in.push_back({flag, StoreLockPath(storePath).string(), "the lock file beside the preference store"});
  }
  return in;
}

std::string CheckOutputsApart(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs) {
  std::vector<FileKey> outKeys;
  for (const RunFile& o : outputs) outKeys.push_back(KeyOf(o.path, true));
  std::vector<FileKey> inKeys;
  for (const RunFile& in : inputs) inKeys.push_back(KeyOf(in.path, false));
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t k = 0; k < inputs.size(); ++k) {
      const RunFile& in = inputs[k];
      const FileKey& inKey = inKeys[k];
      // A device or pipe the run reads from is not replaced by writing to it.
      if (inKey.exists && !inKey.regular) continue;
      if (!Same(outKeys[i], inKey)) continue;
      return outputs[i].flag + ": " + Quote(outputs[i].path) + " is " + in.what + " (" + in.flag +
             "); writing there would destroy it, so give " + outputs[i].what + " another file";
    }
    for (size_t j = 0; j < i; ++j) {
      if (outKeys[i].stream && outKeys[j].stream) continue;
      if (!Same(outKeys[i], outKeys[j])) continue;
      return outputs[i].flag + ": " + Quote(outputs[i].path) + " is also where " + outputs[j].flag + " writes (" +
             Quote(outputs[j].path) + "); one would replace the other, so give each output its own file";
    }
  }
  return {};
}

}  // namespace zorvane
