/*
 * Wraps std::regex behind a private implementation that keeps the pattern text, the case flag, an
 * optional compiled expression and the last error text. setPattern is the single place that
 * compiles: the constructors and copy assignment all go through it. The match methods return false
 * when no expression is held and turn library exceptions into false. search with an anchor builds
 * and compiles a wrapped copy of the stored pattern on each call.
 */
#include <tessil/regex/regular_expression.h>

#include <array>
#include <optional>
#include <regex>

namespace tessil {
namespace regex {

namespace {

constexpr const char* empty_pattern_text = "Empty pattern is invalid";
constexpr const char* too_many_matches_text = "Too many matches found";
// Equals the count of output parameters of fullMatch, so a capture group i in 1..16 maps to slot i
// - 1 of its array.
constexpr std::size_t max_outputs = 16;

// Both cases use the ECMAScript grammar; only icase is added for a case-insensitive pattern.
std::regex::flag_type grammarFlags(bool case_sensitive)
{
    return case_sensitive ? std::regex::ECMAScript
                          : std::regex::ECMAScript | std::regex::icase;
}

} // namespace

// expression stays empty until a compile succeeds. last_error starts with the empty-pattern text
// so that a default object already explains why it has no expression.
class RegularExpression::Implementation {
public:
    bool case_sensitive = true;
    std::optional<std::regex> expression;
    std::string last_error = empty_pattern_text;
    std::string pattern;
};

// The other constructors delegate here so that _implementation exists before setPattern runs.
RegularExpression::RegularExpression() : _implementation(std::make_unique<Implementation>())
{
}

RegularExpression::RegularExpression(const std::string& pattern, bool case_sensitive)
    : RegularExpression()
{
    setPattern(pattern, case_sensitive);
}

// Copies by recompiling the stored pattern text. A source without an expression yields "" from
// getPattern, so the copy ends with the empty-pattern error rather than the source's error text; a
// moved-from source (null implementation) yields a default object.
RegularExpression::RegularExpression(const RegularExpression& other) : RegularExpression()
{
    if (other._implementation) {
        setPattern(other.getPattern(), other._implementation->case_sensitive);
    }
}

// Copy-and-swap: if building the copy throws, this object is unchanged; the old implementation is
// destroyed with the copy.
RegularExpression& RegularExpression::operator=(const RegularExpression& other)
{
    if (this != &other) {
        RegularExpression copy(other);
        std::swap(_implementation, copy._implementation);
    }
    return *this;
}

// A moved-from object has a null _implementation; every method here checks for that before use.
RegularExpression::RegularExpression(RegularExpression&& other) noexcept = default;
RegularExpression& RegularExpression::operator=(RegularExpression&& other) noexcept = default;
RegularExpression::~RegularExpression() = default;

bool RegularExpression::setPattern(const std::string& pattern, bool case_sensitive)
{
    if (!_implementation) {
        // A moved-from object becomes usable again.
        _implementation = std::make_unique<Implementation>();
    }
    // Rejected before compiling, so the previous expression, pattern and case flag stay in place.
    if (pattern.empty()) {
        _implementation->last_error = empty_pattern_text;
        return false;
    }
    try {
        // Compiled into a local first so that a throwing constructor leaves the stored expression
        // intact.
        std::regex expression(pattern, grammarFlags(case_sensitive));
        _implementation->expression = std::move(expression);
    }
    catch (const std::exception& error) {
        _implementation->last_error = error.what();
        return false;
    }
    // Updated only after a successful compile, so pattern and case_sensitive stay paired with the
    // stored expression.
    _implementation->case_sensitive = case_sensitive;
    _implementation->last_error.clear();
    _implementation->pattern = pattern;
    return true;
}

std::string RegularExpression::getPattern() const
{
    // After a failed setPattern on an object that had compiled, this still returns the old
    // pattern.
    return _implementation && _implementation->expression ? _implementation->pattern
                                                          : std::string();
}

std::string RegularExpression::getLastError() const
{
    return _implementation ? _implementation->last_error : std::string(empty_pattern_text);
}

bool RegularExpression::isMatch(const std::string& text) const
{
    if (!_implementation || !_implementation->expression) {
        return false;
    }
    try {
        // regex_match needs the whole text to match; an exception the library throws while
        // matching becomes false.
        return std::regex_match(text, *_implementation->expression);
    }
    catch (const std::exception&) {
        return false;
    }
}

bool RegularExpression::fullMatch(const std::string& text,
                                  std::string* output1,
                                  std::string* output2,
                                  std::string* output3,
                                  std::string* output4,
                                  std::string* output5,
                                  std::string* output6,
                                  std::string* output7,
                                  std::string* output8,
                                  std::string* output9,
                                  std::string* output10,
                                  std::string* output11,
                                  std::string* output12,
                                  std::string* output13,
                                  std::string* output14,
                                  std::string* output15,
                                  std::string* output16)
{
    if (!_implementation || !_implementation->expression) {
        return false;
    }
    std::smatch match;
    try {
        if (!std::regex_match(text, match, *_implementation->expression)) {
            return false;
        }
    }
    catch (const std::exception&) {
        return false;
    }
    // Element 0 of the match is the whole match, so "(a)(b)?" gives size 3 and 2 groups.
    const std::size_t groups = match.size() - 1;
    // Checked only after a successful match; the outputs are then left untouched. Writing
    // last_error here is why this method is not const.
    if (groups > max_outputs) {
        _implementation->last_error = too_many_matches_text;
        return false;
    }
    const std::array<std::string*, max_outputs> outputs = {
        output1, output2,  output3,  output4,  output5,  output6,  output7,  output8,
        output9, output10, output11, output12, output13, output14, output15, output16};
    for (std::size_t group = 1; group <= groups; ++group) {
        // Outputs past the expression's group count are never written.
        if (std::string* output = outputs[group - 1]) {
            *output = match[group].matched ? match[group].str() : std::string();
        }
    }
    // An expression without groups gives false even on a match: "abc" against "abc" returns false.
    return groups > 0;
}

bool RegularExpression::search(const std::string& text, int anchoring, int& end_position) const
{
    if (!_implementation || !_implementation->expression) {
        return false;
    }
    try {
        std::smatch match;
        bool found = false;
        // Any other anchoring value leaves found false, so the call returns false.
        if (anchoring == ANCHOR_NONE) {
            found = std::regex_search(text, match, *_implementation->expression);
        }
        else if (anchoring == ANCHOR_START || anchoring == ANCHOR_BOTH) {
            // A group keeps an alternation inside the anchors: "a|b" must
            // not become "^a|b$".
            const std::string anchored = "^(?:" + _implementation->pattern + ")" +
                                         (anchoring == ANCHOR_BOTH ? "$" : "");
            // Compiled anew on every call from the stored pattern and case flag; a compile error
            // is caught below.
            const std::regex expression(anchored,
                                        grammarFlags(_implementation->case_sensitive));
            found = std::regex_search(text, match, expression);
        }
        if (!found) {
            return false;
        }
        // The index just behind the match: "b+" in "abbc" has position 1 and length 2, giving 3.
        end_position = static_cast<int>(match.position(0) + match.length(0));
        return true;
    }
    catch (const std::exception&) {
        return false;
    }
}

} // namespace regex
} // namespace tessil
