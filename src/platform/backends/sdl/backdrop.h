#pragma once
// Paints the backdrop of a scene (the table of shapes and colours in backdrop_table.h) behind
// every sprite, so each kitchen has its own look without picture files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/presentation/backdrop_table.h"

namespace ks::sdl {

class Painter;

/// "#RRGGBB" / "#RRGGBBAA" -> colour.
std::optional<Color> ParseHexColor(std::string_view text);

/// Paints a backdrop over a view of `size` pixels (the SDL viewport's own coordinates).
void PaintBackdrop(Painter& painter, const Backdrop& backdrop, Vec2 size);

}  // namespace ks::sdl
