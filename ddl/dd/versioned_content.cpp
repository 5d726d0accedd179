/*
 * Tells, for each kind of versioned content, the first language version whose files hold it, and
 * finds what a data model holds that a file of the model's own version would be written without.
 * findContentLeftOut walks all_contents in order, skips every kind the model's version holds, and
 * asks findItems for the item names of the rest. findItems scans the data types, the stream meta
 * types or, for the element-level kinds, every element of every struct type through elementHolds.
 * findStreamsLeftUnresolved lists the streams whose type would vanish with the stream meta types.
 */
#include <ddl/dd/versioned_content.h>

#include <ddl/dd/datamodel/data_definition.h>

namespace ddl {
namespace dd {

namespace {

using Element = datamodel::StructType::Element;

// Every kind in declaration order; findContentLeftOut reports kinds in this order, and a kind
// missing here is never reported.
const VersionedContent all_contents[] = {
    VersionedContent::element_values,   VersionedContent::dynamic_arrays,  VersionedContent::element_limits,
    VersionedContent::element_defaults, VersionedContent::element_scaling, VersionedContent::data_type_limits,
    VersionedContent::stream_meta_types};

/// Whether the element holds content of that kind.
bool elementHolds(const Element& element, VersionedContent content)
{
    // Only the five element-level kinds are answered; data_type_limits and stream_meta_types reach
    // the default and give false, because findItems scans them apart from the elements.
    switch (content) {
    case VersionedContent::element_values:
        return !element.getValue().empty();
    case VersionedContent::dynamic_arrays:
        return element.getArraySize().isDynamic();
    case VersionedContent::element_limits:
        // Either bound alone counts, so an element with only a min is listed.
        return !element.getMin().empty() || !element.getMax().empty();
    case VersionedContent::element_defaults:
        return !element.getDefault().empty();
    case VersionedContent::element_scaling:
        return !element.getScale().empty() || !element.getOffset().empty();
    default:
        return false;
    }
}

// Items of one kind: a data type's name when it has a min or a max, every stream meta type's name,
// or "struct.element" for each element that holds the kind, all in the model's order.
std::vector<std::string> findItems(const datamodel::DataDefinition& model, VersionedContent content)
{
    std::vector<std::string> items;
    switch (content) {
    case VersionedContent::data_type_limits:
        for (const auto& entry : model.getDataTypes()) {
            if (!entry.second->getMin().empty() || !entry.second->getMax().empty()) {
                items.push_back(entry.first);
            }
        }
        break;
    case VersionedContent::stream_meta_types:
        for (const auto& entry : model.getStreamMetaTypes()) {
            items.push_back(entry.first);
        }
        break;
    default:
        for (const auto& entry : model.getStructTypes()) {
            for (const auto& element : entry.second->getElements()) {
                if (elementHolds(*element, content)) {
                    items.push_back(entry.first + "." + element->getName());
                }
            }
        }
        break;
    }
    return items;
}

} // namespace

Version getVersionHolding(VersionedContent content)
{
    switch (content) {
    case VersionedContent::element_values:
    case VersionedContent::dynamic_arrays:
        // A 2.0 file holds element values and dynamic arrays but none of the 3.0 kinds below.
        return Version::version_2_0;
    case VersionedContent::element_limits:
    case VersionedContent::element_defaults:
    case VersionedContent::element_scaling:
    case VersionedContent::data_type_limits:
        return Version::version_3_0;
    case VersionedContent::stream_meta_types:
        return Version::version_4_0;
    }
    // Reached only for a value outside the enumerators.
    return Version::version_4_0;
}

// For example, version 2.0 holds dynamic_arrays (2.0 >= 2.0) but not element_limits, whose holding
// version is 3.0.
bool isHeldBy(const Version& version, VersionedContent content)
{
    return version >= getVersionHolding(content);
}

std::string getContentName(VersionedContent content)
{
    switch (content) {
    case VersionedContent::element_values:
        return "element values";
    case VersionedContent::dynamic_arrays:
        return "dynamic arrays";
    case VersionedContent::element_limits:
        return "element limits";
    case VersionedContent::element_defaults:
        return "element default values";
    case VersionedContent::element_scaling:
        return "element scale and offset";
    case VersionedContent::data_type_limits:
        return "data type limits";
    case VersionedContent::stream_meta_types:
        return "stream meta types";
    }
    return std::string();
}

// For 3.00 and stream_meta_types this gives "language version 3.00 does not hold stream meta types
// (from 4.00 on)".
std::string getNotHeldText(const Version& version, VersionedContent content)
{
    return "language version " + version.toString() + " does not hold " + getContentName(content) + " (from " +
           getVersionHolding(content).toString() + " on)";
}

std::vector<ContentLeftOut> findContentLeftOut(const datamodel::DataDefinition& model)
{
    const Version version = model.getVersion();
    std::vector<ContentLeftOut> left_out;
    for (const VersionedContent content : all_contents) {
        if (isHeldBy(version, content)) {
            continue;
        }
        std::vector<std::string> items = findItems(model, content);
        // Kinds without items add no entry, so an empty result means the file drops nothing.
        if (!items.empty()) {
            left_out.push_back(ContentLeftOut{content, std::move(items)});
        }
    }
    return left_out;
}

std::vector<std::string> findStreamsLeftUnresolved(const datamodel::DataDefinition& model)
{
    std::vector<std::string> streams;
    // From 4.0 on the meta types are written, so no stream is left unresolved.
    if (isHeldBy(model.getVersion(), VersionedContent::stream_meta_types)) {
        return streams;
    }
    for (const auto& entry : model.getStreams()) {
        // Only streams whose type name is a key of the stream meta types are listed; streams typed
        // by anything else keep their type in the file.
        if (model.getStreamMetaTypes().contains(entry.second->getStreamTypeName())) {
            streams.push_back(entry.first);
        }
    }
    return streams;
}

} // namespace dd
} // namespace ddl
