/*
 * Decides whether a name can serve as a type or element name in a generated header that both C and
 * C++ compilers accept. It applies three checks in turn: ASCII identifier syntax, a fixed keyword
 * list and a fixed list of reserved type names. cNameProblem reports the first check that fails.
 */
#include <tools/library/c_names.h>

#include <set>

namespace tools {

bool isCIdentifier(const std::string& name)
{
    // An empty name, or one that starts with a digit such as "9lives", is rejected before the
    // loop; "_x1" passes.
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
        return false;
    }
    for (const char character : name) {
        // Only ASCII ranges are tested, so any byte of a UTF-8 letter makes the name fail.
        const bool letter = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
        const bool digit = character >= '0' && character <= '9';
        if (!letter && !digit && character != '_') {
            return false;
        }
    }
    return true;
}

bool isCKeyword(const std::string& name)
{
    // The set is built once, on the first call, and the lookup is case-sensitive: "Class" is not a
    // keyword.
    static const std::set<std::string> keywords = {
        // C
        "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum",
        "extern", "float", "for", "goto", "if", "inline", "int", "long", "register", "restrict", "return",
        "short", "signed", "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void",
        "volatile", "while", "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Generic",
        "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local", "alignas", "alignof", "bool",
        "constexpr", "false", "nullptr", "static_assert", "thread_local", "true", "typeof",
        "typeof_unqual", "_BitInt", "_Decimal32", "_Decimal64", "_Decimal128",
        // C++ beyond C
        "and", "and_eq", "asm", "bitand", "bitor", "catch", "char8_t", "char16_t", "char32_t", "class",
        "compl", "concept", "consteval", "constinit", "const_cast", "co_await", "co_return", "co_yield",
        "decltype", "delete", "dynamic_cast", "explicit", "export", "friend", "mutable", "namespace", "new",
        "noexcept", "not", "not_eq", "operator", "or", "or_eq", "private", "protected", "public",
        "reinterpret_cast", "requires", "static_cast", "template", "this", "throw", "try", "typeid",
        "typename", "using", "virtual", "wchar_t", "xor", "xor_eq"};
    return keywords.count(name) > 0;
}

bool isReservedTypeName(const std::string& name)
{
    // These names are matched exactly; a prefix such as "uint8" is not in the list.
    static const std::set<std::string> names = {
        "int8_t",        "int16_t",        "int32_t",        "int64_t",        "uint8_t",
        "uint16_t",      "uint32_t",       "uint64_t",       "int_least8_t",   "int_least16_t",
        "int_least32_t", "int_least64_t",  "uint_least8_t",  "uint_least16_t", "uint_least32_t",
        "uint_least64_t", "int_fast8_t",   "int_fast16_t",   "int_fast32_t",   "int_fast64_t",
        "uint_fast8_t",  "uint_fast16_t",  "uint_fast32_t",  "uint_fast64_t",  "intptr_t",
        "uintptr_t",     "intmax_t",       "uintmax_t",      "size_t",         "wchar_t",
        "__bool_true_false_are_defined", "VELKAN_ALIGNED"};
    return names.count(name) > 0;
}

std::string cNameProblem(const std::string& name)
{
    // The order decides the message: "class" gets the keyword text, "size_t" gets the
    // reserved-name text, and "a-b" gets the identifier text.
    if (!isCIdentifier(name)) {
        return "'" + name + "' is not a C identifier";
    }
    if (isCKeyword(name)) {
        return "'" + name + "' is a C/C++ keyword";
    }
    if (isReservedTypeName(name)) {
        return "'" + name + "' is taken by <stdint.h> or the header itself";
    }
    // An empty result means the name passed all three checks.
    return {};
}

} // namespace tools
