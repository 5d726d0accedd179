#ifndef BENCH_SUPPORT_SYNTHETIC_DESCRIPTION_H
#define BENCH_SUPPORT_SYNTHETIC_DESCRIPTION_H

#include <cstddef>
#include <string>

namespace bench {

/// How the struct types of a synthetic description contain each other.
enum class SyntheticNesting {
    /// Struct i holds structs 2i+1 and 2i+2 when they exist: the nesting
    /// depth is about log2(N) and "S0" is the outermost struct.
    tree,
    /// Struct i holds struct i-1 as its first element: the nesting depth is
    /// N and "S<N-1>" is the outermost struct.
    chain
};

/// What the serialized byte positions stored in the file say.
enum class SyntheticPositions {
    /// Every position is the one the layout computes.
    computed,
    /// Every position is 0: all but the first element of each struct are
    /// stale, as in a file written by a tool that does not lay out.
    stale
};

/// Shape of a synthetic description of language version 4.01.
///
/// With the `mixed` element mix, the description holds `struct_count` struct
/// types "S0" .. "S<N-1>" of `elements_per_struct` elements each. Element
/// types mix predefined data types (declared in "datatypes"), enumerations
/// ("E0" ..., one per ten structs, at least one) and nested struct types as
/// `nesting` says. Structs are written innermost first, and the document also
/// carries a few units, one stream meta type and a few streams, so that it
/// reads and validates without problems.
///
/// With the `mostly_predefined` mix, the elements are leaner and their types
/// are predefined data types but for two per struct: element 0 of struct i
/// (i > 0) has the struct type "S<(i-1)/2>", so that the nesting depth is
/// about log2(N), now with "S0" innermost and written first (`nesting` does
/// not apply), and element 1 has an enumeration type. No element carries a
/// description, comment, unit or default, an array size is written only where
/// it is not 1, and the structs are indented by two blanks per level: the
/// file is about 70% of the mixed one, and the model is larger in proportion
/// to it.
enum class SyntheticElementMix { mixed, mostly_predefined };

struct SyntheticDescriptionShape {
    std::size_t struct_count = 1000;
    std::size_t elements_per_struct = 20;
    SyntheticNesting nesting = SyntheticNesting::tree;
    SyntheticPositions positions = SyntheticPositions::computed;
    SyntheticElementMix element_mix = SyntheticElementMix::mixed;
};

/// The description as XML text.
std::string makeSyntheticDescription(const SyntheticDescriptionShape& shape);

/// Writes the description to `file_path` (replacing it); throws
/// std::runtime_error when the file cannot be written.
void writeSyntheticDescription(const SyntheticDescriptionShape& shape,
                               const std::string& file_path);

/// The name of struct type `index` ("S" and the index).
std::string syntheticStructName(std::size_t index);

/// Number of struct levels from the outermost struct down to the innermost
/// one, for the tree nesting.
std::size_t syntheticNestingDepth(std::size_t struct_count);

/// Serialized size in bytes of struct type `index` of the given shape.
std::size_t syntheticStructByteSize(const SyntheticDescriptionShape& shape, std::size_t index);

} // namespace bench

#endif // BENCH_SUPPORT_SYNTHETIC_DESCRIPTION_H
