#ifndef TESSIL_STRINGS_STRING_FUNCTIONS_H
#define TESSIL_STRINGS_STRING_FUNCTIONS_H

// Text functions on std::string and NUL-terminated texts. Include
// <tessil/strings/strings.h>.

#include <cstddef>
#include <string>
#include <vector>

#if defined(__GNUC__)
#define TESSIL_PRINTF_FORMAT(format_index, first_argument) \
    __attribute__((format(printf, format_index, first_argument)))
#else
#define TESSIL_PRINTF_FORMAT(format_index, first_argument)
#endif

namespace tessil {
namespace strings {

/// " \t\r\n": the default set of trim and splitToken.
const std::string& defaultWhitespace();
/// "": for callers that return a text by reference.
const std::string& emptyString();
/// "0123456789".
const std::string& decimalDigits();

// Formatting. Numbers are always printed in the "C" locale. A null or empty
// format gives "" (and leaves buffer and position alone).

/// The formatted text, of any length.
std::string format(const char* format, ...) TESSIL_PRINTF_FORMAT(1, 2);
/// As format, starting with a buffer of initial_size bytes; an initial size
/// of 0 gives "".
std::string format(std::size_t initial_size, const char* format, ...)
    TESSIL_PRINTF_FORMAT(2, 3);
/// Writes the formatted text into buffer from position on and leaves position
/// behind the written text (where its NUL stands). The buffer only grows:
/// when position lies outside it, it first grows to position + 128 bytes.
std::string& format(std::string& buffer, std::size_t& position, const char* format, ...)
    TESSIL_PRINTF_FORMAT(3, 4);

// Comparison with an optional start position and length. A null left text
// compares as less (-1), a null right text as greater (1).

int compare(const char* left,
            const char* right,
            std::size_t position = 0,
            std::size_t length = std::string::npos);
/// As compare, ignoring case ("C" locale).
int compareNoCase(const char* left,
                  const char* right,
                  std::size_t position = 0,
                  std::size_t length = std::string::npos);

bool isEqual(const char* left, const char* right);
bool isEqual(const char* left, const char* right, std::size_t position);
bool isEqual(const char* left, const char* right, std::size_t position, std::size_t length);
bool isEqualNoCase(const char* left, const char* right);
bool isEqualNoCase(const char* left, const char* right, std::size_t position);
bool isEqualNoCase(const char* left,
                   const char* right,
                   std::size_t position,
                   std::size_t length);

/// strlen, or std::string::npos for a null text.
std::size_t getLength(const char* text);
/// true for a null text and for "".
bool isEmpty(const char* text);
bool isNotEmpty(const char* text);

/// Copies source up to its NUL, at most destination_size - 1 characters, and
/// always ends the copy with a NUL; returns the characters copied. A
/// destination size of 0 writes nothing and returns 0. Throws
/// std::invalid_argument "dest" or "source" for a null pointer.
std::size_t copy(char* destination, std::size_t destination_size, const char* source);
/// As copy, also stopping after source_length characters.
std::size_t copy(char* destination,
                 std::size_t destination_size,
                 const char* source,
                 std::size_t source_length);

/// Cuts text at every occurrence of separator; empty parts only with
/// keep_empty. An empty separator gives an empty list.
std::vector<std::string> split(const std::string& text,
                               const std::string& separator,
                               bool keep_empty = false);
/// Cuts text at every character of delimiters; empty parts only with
/// keep_empty.
std::vector<std::string> splitToken(const std::string& text,
                                    const std::string& delimiters,
                                    bool keep_empty = false);
/// Cuts text at blanks, tabs, carriage returns and line feeds.
std::vector<std::string> splitToken(const std::string& text);
/// The items with separator between neighbours.
std::string join(const std::vector<std::string>& items, const std::string& separator);

/// Replaces every occurrence of search in text, in place; the search goes on
/// behind each inserted replacement. An empty search leaves text alone.
std::string& replace(std::string& text, const std::string& search, const std::string& replacement);
/// As replace, on a copy.
std::string replace(const std::string& text,
                    const std::string& search,
                    const std::string& replacement);

/// Removes leading and trailing blanks, tabs, carriage returns and line
/// feeds, in place.
std::string& trim(std::string& text);
/// Removes leading and trailing characters of characters, in place.
std::string& trim(std::string& text, const std::string& characters);

/// A block from the C heap (malloc), and its release (free).
void* allocateBuffer(std::size_t size);
void freeBuffer(void* buffer);

} // namespace strings
} // namespace tessil

#endif // TESSIL_STRINGS_STRING_FUNCTIONS_H
