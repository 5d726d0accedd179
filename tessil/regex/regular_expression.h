#ifndef TESSIL_REGEX_REGULAR_EXPRESSION_H
#define TESSIL_REGEX_REGULAR_EXPRESSION_H

// A regular expression (ECMAScript grammar) that never throws: a faulty
// pattern is reported through getLastError and a false result.

#include <memory>
#include <string>

namespace tessil {
namespace regex {

class RegularExpression {
public:
    /// Anchoring of search.
    static constexpr int ANCHOR_NONE = 0;  ///< anywhere in the text
    static constexpr int ANCHOR_START = 1; ///< at the start of the text
    static constexpr int ANCHOR_BOTH = 2;  ///< over the whole text

    /// Without an expression; the last error is "Empty pattern is invalid".
    RegularExpression();
    /// Compiles pattern; a faulty pattern leaves an object without
    /// expression and with the error text.
    explicit RegularExpression(const std::string& pattern, bool case_sensitive = true);
    /// Compiles the other object's pattern with its case sensitivity.
    RegularExpression(const RegularExpression& other);
    RegularExpression& operator=(const RegularExpression& other);
    RegularExpression(RegularExpression&& other) noexcept;
    RegularExpression& operator=(RegularExpression&& other) noexcept;
    ~RegularExpression();

    /// Compiles pattern. On failure (an empty or faulty pattern) returns
    /// false, stores the error text and keeps the previous expression.
    bool setPattern(const std::string& pattern, bool case_sensitive = true);
    /// The pattern of the compiled expression, or "".
    std::string getPattern() const;
    std::string getLastError() const;

    /// Whether the whole text matches.
    bool isMatch(const std::string& text) const;

    /// Whether the whole text matches an expression with at least one capture
    /// group; capture group i goes to output i ("" for a group that did not
    /// take part). Null outputs are skipped. More than 16 groups: false and
    /// "Too many matches found".
    bool fullMatch(const std::string& text,
                   std::string* output1 = nullptr,
                   std::string* output2 = nullptr,
                   std::string* output3 = nullptr,
                   std::string* output4 = nullptr,
                   std::string* output5 = nullptr,
                   std::string* output6 = nullptr,
                   std::string* output7 = nullptr,
                   std::string* output8 = nullptr,
                   std::string* output9 = nullptr,
                   std::string* output10 = nullptr,
                   std::string* output11 = nullptr,
                   std::string* output12 = nullptr,
                   std::string* output13 = nullptr,
                   std::string* output14 = nullptr,
                   std::string* output15 = nullptr,
                   std::string* output16 = nullptr);

    /// Whether the expression matches in the text (anchoring ANCHOR_NONE),
    /// at its start (ANCHOR_START) or over all of it (ANCHOR_BOTH). On a
    /// match end_position receives the index just behind the leftmost match;
    /// otherwise it is left alone.
    bool search(const std::string& text, int anchoring, int& end_position) const;

private:
    class Implementation;
    std::unique_ptr<Implementation> _implementation;
};

} // namespace regex
} // namespace tessil

#endif // TESSIL_REGEX_REGULAR_EXPRESSION_H
