#pragma once

#include <string>
#include <vector>

#include <boost/utility/string_view.hpp>

namespace scandor {

// Texts are bytes: these helpers work on 8-bit characters and leave UTF-8
// sequences alone (their bytes are never white space and never change case).

// White space: C-locale white space (9..13, 32) up to 127, otherwise only the
// line breaks U+2028 and U+2029. Bytes 0x80..0xFF passed as negative signed
// chars are never white space.
bool isSpace(int character);

// Strip white space in place and return the same string (trimRight first,
// then trimLeft on the result).
std::string& trimRight(std::string& text);
std::string& trimLeft(std::string& text);

// Replaces parts with the pieces of text between delimiters. A leading or
// doubled delimiter gives an empty piece; a trailing delimiter gives none.
void splitString(boost::string_view text, char delimiter, std::vector<std::string>& parts);

// Copies with the C-locale case mapping applied to every byte: only ASCII
// letters change.
std::string toUpper(boost::string_view text);
std::string toLower(boost::string_view text);

// Appends the decimal text ("%d", "%u", "%f") and returns text.
std::string& appendNumber(std::string& text, int value);
std::string& appendNumber(std::string& text, unsigned int value);
std::string& appendNumber(std::string& text, double value);

// Appends one ISO-8859-1 character (the byte's value is its code point) as
// UTF-8: one byte below 0x80 (NUL included), two from 0x80 up.
void appendLatin1(std::string& utf8, unsigned char byte);

} // namespace scandor
