#pragma once
namespace platform {
// How the lines of a text sit across its width.
enum class TextAlign { Left, Center, Right };
}  // namespace platform
