/*
 * Each function below tries its sources in a fixed order and returns the first usable value: the
 * alignment of a data type, the alignment attribute of a struct type, and the language version a
 * layout uses.
 */
#include <ddl/dd/detail/layout_helpers.h>

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/dd_error.h>
#include <ddl/dd/predefined_data_types.h>

namespace ddl {
namespace dd {
namespace detail {

size_t dataTypeAlignment(const datamodel::DataType& data_type, size_t byte_size)
{
    // 255 marks an alignment the description did not validly give; the type's
    // own alignment takes its place.
    const OptionalSize& own = data_type.getDefaultAlignment();
    if (isSet(own) && valueOf(own) != invalid_alignment) {
        return valueOf(own);
    }
    const OptionalSize predefined =
        PredefinedDataTypes::getInstance().getDefaultAlignment(data_type.getName());
    if (isSet(predefined)) {
        return valueOf(predefined);
    }
    // With no valid own or predefined alignment, the type aligns to its own byte size; for
    // example, a 4-byte type aligns to 4.
    return byte_size;
}

size_t structTypeAlignment(const datamodel::StructType& struct_type)
{
    const size_t alignment = valueOf(struct_type.getAlignment());
    // An unset attribute reaches here as 0 through valueOf, so both unset and 255 come out as 0.
    return alignment == invalid_alignment ? 0 : alignment;
}

Version effectiveVersion(const Version& version, const datamodel::DataDefinition& model)
{
    const Version& not_set = Version::version_not_set;
    if (version != not_set) {
        return version;
    }
    if (model.getVersion() != not_set) {
        return model.getVersion();
    }
    return Version::getLatestVersion();
}

} // namespace detail
} // namespace dd
} // namespace ddl
