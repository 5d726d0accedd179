/*
 * Provides C-string helpers: printf-style formatting into std::string in the C locale, comparison
 * by position and length with or without case, length and empty tests that accept null, bounded
 * copying, splitting, joining, replacing and trimming. The three format overloads share
 * formatInto, which holds a CLocaleScope while it retries vsnprintf with a grown buffer until the
 * text fits. Both comparison functions use one compareTexts template, given a policy struct that
 * supplies a whole-text compare and a counted compare.
 */
#include <tessil/strings/string_functions.h>

#include <tessil/detail/c_locale.h>
#include <tessil/strings/locale_scope.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <strings.h>

namespace tessil {
namespace strings {

namespace {

// Start size for format without a size, and growth step when appending at or past the buffer's
// end.
constexpr std::size_t default_format_size = 128;

/// The formatting loop shared by the formatting overloads: formats at
/// position with the room behind it and grows the buffer until the text
/// fits. Returns the length written, or a negative value on a formatting
/// error (the buffer may then hold a partial text behind position).
int formatInto(std::string& buffer, std::size_t position, const char* format, va_list arguments)
{
    // Switches only this thread to the C locale, so "%f" prints a point; the destructor restores
    // the locale on every return, the error path included.
    const detail::CLocaleScope c_locale;
    for (;;) {
        const std::size_t room = buffer.size() - position;
        va_list attempt;
        // vsnprintf consumes the list it is given, so each attempt works on a fresh copy and a
        // retry reads the same arguments again.
        va_copy(attempt, arguments);
        const int length = std::vsnprintf(&buffer[position], room, format, attempt);
        va_end(attempt);
        if (length < 0) {
            return length;
        }
        const std::size_t needed = static_cast<std::size_t>(length) + 1;
        // room must also hold the terminator: a 200-character text in a 128-byte buffer needs 201,
        // so the buffer grows to position+201 and the loop formats again.
        if (needed <= room) {
            return length;
        }
        buffer.resize(position + needed, '\0');
    }
}

std::string formatNew(std::size_t initial_size, const char* format, va_list arguments)
{
    // Starts as initial_size NULs; the final resize drops the terminator and any slack.
    std::string buffer(initial_size, '\0');
    const int length = formatInto(buffer, 0, format, arguments);
    if (length < 0) {
        return std::string();
    }
    buffer.resize(static_cast<std::size_t>(length));
    return buffer;
}

struct CaseSensitive {
    static int compareAll(const char* left, const char* right)
    {
        return std::strcmp(left, right);
    }
    static int compareSome(const char* left, const char* right, std::size_t count)
    {
        return std::strncmp(left, right, count);
    }
};

struct CaseInsensitive {
    static int compareAll(const char* left, const char* right)
    {
        // The C locale makes case folding plain ASCII whatever the process locale is.
        return strcasecmp_l(left, right, ::tessil::detail::cLocale());
    }
    static int compareSome(const char* left, const char* right, std::size_t count)
    {
        return strncasecmp_l(left, right, count, ::tessil::detail::cLocale());
    }
};

int compareLengths(std::size_t left_length, std::size_t right_length)
{
    if (left_length == right_length) {
        return 0;
    }
    return left_length < right_length ? -1 : 1;
}

template <typename Compare>
int compareTexts(const char* left, const char* right, std::size_t position, std::size_t length)
{
    // A null left sorts first even when right is null too; a null right otherwise sorts last.
    if (left == nullptr) {
        return -1;
    }
    if (right == nullptr) {
        return 1;
    }
    // Position 0 with length npos is a plain whole-text compare.
    if (position == 0 && length == std::string::npos) {
        return Compare::compareAll(left, right);
    }
    const std::size_t left_length = std::strlen(left);
    const std::size_t right_length = std::strlen(right);
    if (length == 0) {
        // A zero length is equal unless position lies past either text's end.
        return (position > left_length || position > right_length) ? -1 : 0;
    }
    if (left_length == 0) {
        return right_length == 0 ? 0 : -1;
    }
    if (right_length == 0) {
        return 1;
    }
    if (position > left_length) {
        return compareLengths(left_length, right_length);
    }
    if (position > right_length) {
        return 1;
    }
    const std::size_t left_rest = left_length - position;
    const std::size_t right_rest = right_length - position;
    if (length == std::string::npos) {
        // The larger rest is enough: the counted compare stops at the shorter text's NUL.
        return Compare::compareSome(left + position, right + position,
                                    std::max(left_rest, right_rest));
    }
    if (left_rest >= length && right_rest >= length) {
        return Compare::compareSome(left + position, right + position, length);
    }
    const int result = Compare::compareSome(left + position, right + position,
                                            std::min(left_rest, right_rest));
    // When one text runs short, the overlap decides and the total lengths break ties: "ab" against
    // "abc" at position 0, length 3, gives -1.
    return result != 0 ? result : compareLengths(left_length, right_length);
}

} // namespace

const std::string& defaultWhitespace()
{
    // Blank, tab, carriage return and newline; splitToken and trim use these.
    static const std::string text = " \t\r\n";
    return text;
}

const std::string& emptyString()
{
    static const std::string text;
    return text;
}

const std::string& decimalDigits()
{
    static const std::string text = "0123456789";
    return text;
}

std::string format(const char* format, ...)
{
    // Null or empty formats give an empty string without calling vsnprintf.
    if (isEmpty(format)) {
        return std::string();
    }
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatNew(default_format_size, format, arguments);
    va_end(arguments);
    return text;
}

std::string format(std::size_t initial_size, const char* format, ...)
{
    if (isEmpty(format) || initial_size == 0) {
        return std::string();
    }
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatNew(initial_size, format, arguments);
    va_end(arguments);
    return text;
}

std::string& format(std::string& buffer, std::size_t& position, const char* format, ...)
{
    if (isEmpty(format)) {
        return buffer;
    }
    // Gives vsnprintf room when appending at the end; any gap up to position is filled with NULs.
    if (position >= buffer.size()) {
        buffer.resize(position + default_format_size, '\0');
    }
    va_list arguments;
    va_start(arguments, format);
    const int length = formatInto(buffer, position, format, arguments);
    va_end(arguments);
    // On success position moves past the new text, so repeated calls append; the buffer keeps NUL
    // slack beyond position. On failure position stays put.
    if (length >= 0) {
        position += static_cast<std::size_t>(length);
    }
    return buffer;
}

int compare(const char* left, const char* right, std::size_t position, std::size_t length)
{
    return compareTexts<CaseSensitive>(left, right, position, length);
}

int compareNoCase(const char* left, const char* right, std::size_t position, std::size_t length)
{
    return compareTexts<CaseInsensitive>(left, right, position, length);
}

bool isEqual(const char* left, const char* right)
{
    return compare(left, right) == 0;
}

bool isEqual(const char* left, const char* right, std::size_t position)
{
    return compare(left, right, position) == 0;
}

bool isEqual(const char* left, const char* right, std::size_t position, std::size_t length)
{
    return compare(left, right, position, length) == 0;
}

bool isEqualNoCase(const char* left, const char* right)
{
    return compareNoCase(left, right) == 0;
}

bool isEqualNoCase(const char* left, const char* right, std::size_t position)
{
    return compareNoCase(left, right, position) == 0;
}

bool isEqualNoCase(const char* left, const char* right, std::size_t position, std::size_t length)
{
    return compareNoCase(left, right, position, length) == 0;
}

std::size_t getLength(const char* text)
{
    // npos tells null apart from "", whose length is 0.
    return text != nullptr ? std::strlen(text) : std::string::npos;
}

bool isEmpty(const char* text)
{
    return text == nullptr || text[0] == '\0';
}

bool isNotEmpty(const char* text)
{
    return !isEmpty(text);
}

std::size_t copy(char* destination, std::size_t destination_size, const char* source)
{
    // An npos length means only the NUL limits the copy.
    return copy(destination, destination_size, source, std::string::npos);
}

std::size_t copy(char* destination,
                 std::size_t destination_size,
                 const char* source,
                 std::size_t source_length)
{
    if (destination == nullptr) {
        throw std::invalid_argument("dest");
    }
    if (source == nullptr) {
        throw std::invalid_argument("source");
    }
    // No room even for the terminator, so nothing is written.
    if (destination_size == 0) {
        return 0;
    }
    std::size_t copied = 0;
    // Stops at the room before the terminator, at source_length or at the source's NUL, and always
    // terminates: size 4 with "hello" gives "hel" and returns 3.
    while (copied < destination_size - 1 && copied < source_length && source[copied] != '\0') {
        destination[copied] = source[copied];
        ++copied;
    }
    destination[copied] = '\0';
    return copied;
}

std::vector<std::string> split(const std::string& text, const std::string& separator, bool keep_empty)
{
    std::vector<std::string> parts;
    // An empty separator gives no parts at all, not even the text.
    if (separator.empty()) {
        return parts;
    }
    std::size_t start = 0;
    for (std::size_t hit = text.find(separator); hit != std::string::npos;
         hit = text.find(separator, start)) {
        // "a,,b" split by "," gives "a","b", or "a","","b" with keep_empty; a trailing separator
        // with keep_empty adds a final "".
        if (hit != start || keep_empty) {
            parts.push_back(text.substr(start, hit - start));
        }
        start = hit + separator.size();
    }
    if (start != text.size() || keep_empty) {
        parts.push_back(text.substr(start));
    }
    return parts;
}

std::vector<std::string> splitToken(const std::string& text,
                                    const std::string& delimiters,
                                    bool keep_empty)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        // Each single character of delimiters separates; with none, the whole text becomes one
        // part, or none when it is empty and keep_empty is false.
        const std::size_t hit = delimiters.empty() ? std::string::npos
                                                   : text.find_first_of(delimiters, start);
        const std::size_t end = hit == std::string::npos ? text.size() : hit;
        if (end != start || keep_empty) {
            parts.push_back(text.substr(start, end - start));
        }
        if (hit == std::string::npos) {
            return parts;
        }
        start = hit + 1;
    }
}

std::vector<std::string> splitToken(const std::string& text)
{
    return splitToken(text, defaultWhitespace());
}

std::string join(const std::vector<std::string>& items, const std::string& separator)
{
    std::string text;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (index != 0) {
            text += separator;
        }
        text += items[index];
    }
    return text;
}

std::string& replace(std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty()) {
        return text;
    }
    for (std::size_t hit = text.find(search); hit != std::string::npos;
         hit = text.find(search, hit + replacement.size())) {
        text.replace(hit, search.size(), replacement);
    }
    return text;
}

std::string replace(const std::string& text,
                    const std::string& search,
                    const std::string& replacement)
{
    std::string copy = text;
    replace(copy, search, replacement);
    return copy;
}

std::string& trim(std::string& text)
{
    return trim(text, defaultWhitespace());
}

std::string& trim(std::string& text, const std::string& characters)
{
    // Trims the end first so that, unless everything was trimmed, a kept character remains for
    // find_first_not_of.
    const std::size_t last = text.find_last_not_of(characters);
    if (last == std::string::npos) {
        text.clear();
        return text;
    }
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(characters));
    return text;
}

void* allocateBuffer(std::size_t size)
{
    // Memory comes from malloc; freeBuffer releases it with free.
    return std::malloc(size);
}

void freeBuffer(void* buffer)
{
    std::free(buffer);
}

} // namespace strings
} // namespace tessil
