// The named UI elements of a scene as the dumps report them: where each is
// on the screen, whether it shows, and whether a tap would reach it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace zorvane {

class JsonWriter;
class Scene;

struct UiElementState {
  std::string name;
  glm::vec4 rect{0};  // x, y, width, height in screen pixels, y down from the top
  bool active = false;
  float alpha = 1;
  bool interactable = true;
  bool reachable = false;
  std::optional<std::string> text;  // elements with a text
  std::optional<float> fill;        // elements with an image
};

// Every element of the scene under a canvas (it has a UiRect) whose name is
// in the name table, in the order the scene created them; several of one
// name each get an entry. Measured against a screenWidth x screenHeight screen.
std::vector<UiElementState> ReadUiElements(Scene& scene, int screenWidth, int screenHeight);

// Writes the list under the key "ui".
void WriteUiElements(JsonWriter& out, const std::vector<UiElementState>& elements);

}  // namespace zorvane
