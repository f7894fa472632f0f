// The desktop's own wish for less motion. GNOME, and the desktops that keep
// its settings, hold it as org.gnome.desktop.interface enable-animations;
// `gsettings` reads it. The question runs on a thread of its own once asked
// (after the first frame is up), so nothing waits for the answer, and a
// desktop without gsettings or without the key simply has no wish.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zorvane {

// What `gsettings get … enable-animations` printed: true when it asks for
// less motion ("false"), false when animations are on ("true"), nothing for
// anything else.
std::optional<bool> ReducedMotionFromEnableAnimations(std::string_view printed);

class DesktopMotionQuery {
 public:
  // The program and its arguments, run as they are, without a shell.
  static std::vector<std::string> GnomeCommand();

  explicit DesktopMotionQuery(std::vector<std::string> command = GnomeCommand());
  // Stops a program that has not answered yet.
  ~DesktopMotionQuery();
  DesktopMotionQuery(const DesktopMotionQuery&) = delete;
  DesktopMotionQuery& operator=(const DesktopMotionQuery&) = delete;

  // Asks once; later calls do nothing.
  void Start();
  // Nothing until the answer is in; then whether the desktop asks for less
  // motion (false when it could not be asked or did not say).
  std::optional<bool> Poll() const;

 private:
  struct Shared {
    std::atomic<int> state{0};  // 0 waiting, 1 no wish, 2 less motion
    std::atomic<int> child{0};
  };
  std::vector<std::string> command_;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::thread thread_;
};

}  // namespace zorvane
