#pragma once

#include <string>

namespace scandor {

// Code 39 full ASCII: each of "$", "%", "+" and "/" with the character after
// it stands for one ASCII character ("+A" is "a", "%U" is NUL). A shift
// character with a partner it cannot take, or at the very end, makes the
// whole text unconvertible: the result is then empty. Text without shift
// characters converts to itself.
std::string code39FullAscii(const std::string& text);

} // namespace scandor
