// Hexcone RGB <-> HSV.
#include "platform/core/color.h"

#include <algorithm>
#include <cmath>

namespace zorvane {

Hsv RgbToHsv(const Color& c) {
  const float mx = std::max({c.r, c.g, c.b});
  const float mn = std::min({c.r, c.g, c.b});
  const float d = mx - mn;
  Hsv out;
  out.v = mx;
  out.s = mx > 0 ? d / mx : 0;
  // Greys and black have no hue, so h stays 0, and the divisions by d below never see zero.
  if (d <= 0) return out;
  float h;
  if (mx == c.r)
    h = (c.g - c.b) / d;
  else if (mx == c.g)
    h = 2 + (c.b - c.r) / d;
  else
    h = 4 + (c.r - c.g) / d;
  h /= 6;
  // Negative when red leads and blue exceeds green: (1, 0, 0.5) gives -0.5 / 6 = -0.083, wrapped
  // to 0.917.
  if (h < 0) h += 1;
  out.h = h;
  return out;
}

Color HsvToRgb(const Hsv& hsv) {
  const float h6 = (hsv.h - std::floor(hsv.h)) * 6;
  // A tiny negative hue can round to a full turn, making h6 exactly 6; the modulo returns it to
  // sector 0.
  const int sector = static_cast<int>(h6) % 6;
  const float f = h6 - std::floor(h6);
  const float v = hsv.v, s = hsv.s;
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

}  // namespace zorvane
