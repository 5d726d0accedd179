#include <ddl/dd/dd_to_xml_factory.h>

#include <ddl/dd/array_size.h>
#include <ddl/dd/byte_order.h>
#include <ddl/dd/dd_error.h>
#include <ddl/dd/versioned_content.h>

namespace ddl {
namespace dd {

namespace {

using tessil::xml::DOMElement;

// Every written document starts from this text. Parsing drops its
// declaration and the blank text inside the root, so the saved file carries
// the declaration that the document's save writes.
const char* const document_template =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"no\"?>\n"
    "<ddl:ddl xmlns:ddl=\"ddl\"> \n</ddl:ddl>";

/// Sorts, below `section`, the `child` elements of every `item` element,
/// each item's children among themselves. Each parent is sorted once, so the
/// cost grows with n log n of the whole document.
void sortChildrenOfEach(const DOMElement& section, const std::string& item,
                        const std::string& child, const std::string& attribute, int order)
{
    // A section that is absent from the document comes back as a null element, and nothing is
    // sorted then.
    if (section.isNull()) {
        return;
    }
    // Only direct children of the section with the item's name are looked at. Under "units", for
    // example, only "unit" elements are sorted inside, and "baseunit" and "prefixes" are passed
    // over.
    for (const DOMElement& element : section.getChildren()) {
        if (element.getName() == item) {
            tessil::xml::sortNodes(element, child, attribute, order);
        }
    }
}

void sortDocument(const DOMElement& root, bool sort_order)
{
    // Every sortNodes call below gets this same value, so all sections are sorted in the same
    // direction.
    const int order = sort_order ? 1 : 0;
    // Each path sorts the items one level below a section. Lists nested one level deeper (refUnit,
    // enum element, property) sit inside each item, so sortChildrenOfEach sorts them separately.
    tessil::xml::sortNodes(root, "header/ext_declaration", "key", order);
    tessil::xml::sortNodes(root, "units/baseunit", "name", order);
    tessil::xml::sortNodes(root, "units/prefixes", "name", order);
    tessil::xml::sortNodes(root, "units/unit", "name", order);
    sortChildrenOfEach(root.getChild("units"), "unit", "refUnit", "name", order);
    tessil::xml::sortNodes(root, "datatypes/datatype", "name", order);
    tessil::xml::sortNodes(root, "enums/enum", "name", order);
    sortChildrenOfEach(root.getChild("enums"), "enum", "element", "name", order);
    tessil::xml::sortNodes(root, "structs/struct", "name", order);
    tessil::xml::sortNodes(root, "streams/stream", "name", order);
    tessil::xml::sortNodes(root, "streammetatypes/streammetatype", "name", order);
    sortChildrenOfEach(root.getChild("streammetatypes"), "streammetatype", "property", "name",
                       order);
}

/// Writes every item of the map, in the map's order, below `section`.
template <typename Map, typename Writer>
void writeSection(DOMElement section, const Map& map, Writer write)
{
    // Each map value is dereferenced, so it must not be null. The writer gets the item and never
    // the key.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        write(section, *it->second);
    }
}

/// One child element per key-value pair of the map, with the pair's name and
/// value in the two attributes.
template <typename Map>
void writePairs(DOMElement parent, const Map& pairs, const char* child_name,
                const char* name_attribute, const char* value_attribute)
{
    // The map key is not written. Name and value come from the item itself, so a key that differs
    // from the item's name does not reach the XML.
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        DOMElement child = parent.createChild(child_name);
        child.setAttribute(name_attribute, it->second->getName());
        child.setAttribute(value_attribute, it->second->getValue());
    }
}

} // namespace

void DDToXMLFactory::toXMLFile(const datamodel::DataDefinition& model,
                               const std::string& file_path)
{
    tessil::xml::DOM dom;
    toDOM(model, dom);
    writeToFile(dom, file_path);
}

void DDToXMLFactory::toXMLFileSorted(const datamodel::DataDefinition& model,
                                     const std::string& file_path, bool sort_order)
{
    tessil::xml::DOM dom;
    toDOM(model, dom);
    // Sorting works on the finished DOM after all writers have run, so the model keeps its own
    // order.
    sortDocument(dom.getRoot(), sort_order);
    writeToFile(dom, file_path);
}

std::string DDToXMLFactory::toXMLString(const datamodel::DataDefinition& model)
{
    tessil::xml::DOM dom;
    toDOM(model, dom);
    // This path skips writeToFile, so the save error below is never thrown from here.
    return dom.toString();
}

void DDToXMLFactory::toDOM(const datamodel::DataDefinition& model, tessil::xml::DOM& dom)
{
    // Loading the template is what resets the DOM. The root it yields is the empty ddl:ddl element
    // that the writers fill.
    dom.fromString(document_template);
    writeDataDefinition(dom.getRoot(), model);
}

bool DDToXMLFactory::writeToFile(tessil::xml::DOM& dom, const std::string& file_path)
{
    // A failed save throws, so this function never returns false.
    if (!dom.save(file_path)) {
        // The second problem names the file and the system's reason, so a
        // caller can tell the user why.
        throw Error("writeToFile", {"xml_filepath"}, dom.getLastError(),
                    {Problem{"writeToFile(xml_filepath)", dom.getLastError()},
                     Problem{file_path, dom.getLastSaveReason()}});
    }
    return true;
}

void DDToXMLFactory::writeDataDefinition(DOMElement root, const datamodel::DataDefinition& model)
{
    // The version is read once and captured by the datatype and struct lambdas below. The other
    // writers take no version.
    const Version version = model.getVersion();
    // The header must not be null. The order of the calls here is the element order in the file,
    // unless the output is sorted later.
    writeHeader(root, *model.getHeader());

    // All three unit kinds share one "units" element, in this order: base units, prefixes, units.
    DOMElement units = root.createChild("units");
    writeSection(units, model.getBaseUnits(), writeBaseUnit);
    writeSection(units, model.getUnitPrefixes(), writeUnitPrefix);
    writeSection(units, model.getUnits(), writeUnit);

    // The lambda turns the three-argument writer into the two-argument callback that writeSection
    // calls.
    writeSection(root.createChild("datatypes"), model.getDataTypes(),
                 [&](DOMElement parent, const datamodel::DataType& data_type) {
                     writeDataType(parent, data_type, version);
                 });
    writeSection(root.createChild("enums"), model.getEnumTypes(), writeEnumType);
    writeSection(root.createChild("structs"), model.getStructTypes(),
                 [&](DOMElement parent, const datamodel::StructType& struct_type) {
                     writeStructType(parent, struct_type, version);
                 });
    // Stream meta types do not exist before 4.0; older documents leave them out.
    if (isHeldBy(version, VersionedContent::stream_meta_types)) {
        writeSection(root.createChild("streammetatypes"), model.getStreamMetaTypes(),
                     writeStreamMetaType);
    }
    // Streams are always written, even when stream meta types are left out.
    writeSection(root.createChild("streams"), model.getStreams(), writeStream);
}

void DDToXMLFactory::writeHeader(DOMElement parent, const datamodel::Header& header)
{
    DOMElement element = parent.createChild("header");
    // Header fields are child elements with text, not attributes. An empty value still creates its
    // element.
    setElementData(element, "language_version", header.getLanguageVersion().toString());
    setElementData(element, "author", header.getAuthor());
    setElementData(element, "date_creation", header.getDateCreation());
    setElementData(element, "date_change", header.getDateChange());
    setElementData(element, "description", header.getDescription());
    writePairs(element, header.getExtDeclarations(), "ext_declaration", "key", "value");
}

void DDToXMLFactory::writeBaseUnit(DOMElement parent, const datamodel::BaseUnit& base_unit)
{
    DOMElement element = parent.createChild("baseunit");
    element.setAttribute("name", base_unit.getName());
    element.setAttribute("symbol", base_unit.getSymbol());
    element.setAttribute("description", base_unit.getDescription());
}

void DDToXMLFactory::writeUnitPrefix(DOMElement parent, const datamodel::UnitPrefix& unit_prefix)
{
    // Each prefix becomes its own "prefixes" element, which matches the sort path
    // "units/prefixes".
    DOMElement element = parent.createChild("prefixes");
    element.setAttribute("name", unit_prefix.getName());
    // The power is written as signed decimal text, so -3 becomes "-3".
    element.setAttribute("power", std::to_string(unit_prefix.getPower()));
    element.setAttribute("symbol", unit_prefix.getSymbol());
}

void DDToXMLFactory::writeUnit(DOMElement parent, const datamodel::Unit& unit)
{
    DOMElement element = parent.createChild("unit");
    element.setAttribute("name", unit.getName());
    setElementData(element, "numerator", unit.getNumerator());
    setElementData(element, "denominator", unit.getDenominator());
    setElementData(element, "offset", unit.getOffset());
    // Each reference unit becomes a refUnit child of its unit, in the unit's own order.
    for (const datamodel::Unit::RefUnit& ref_unit : unit.getRefUnits()) {
        DOMElement ref = element.createChild("refUnit");
        ref.setAttribute("name", ref_unit.getUnitName());
        ref.setAttribute("power", std::to_string(ref_unit.getPower()));
        ref.setAttribute("prefix", ref_unit.getPrefixName());
    }
}

void DDToXMLFactory::writeDataType(DOMElement parent, const datamodel::DataType& data_type,
                                   const Version& version)
{
    // For a 2.x version the name goes into a "type" attribute. From 3.0 on it goes into a "name"
    // attribute.
    const bool since_3_0 = version >= Version::version_3_0;
    DOMElement element = parent.createChild("datatype");
    element.setAttribute(since_3_0 ? "name" : "type", data_type.getName());
    // The size is always written, even when it is 0.
    element.setAttribute("size", std::to_string(data_type.getBitSize()));
    setAttributeIfNotEmpty(element, "description", data_type.getDescription());
    setAttributeIfSet(element, "arraysize", data_type.getArraySize());
    setAttributeIfNotEmpty(element, "unit", data_type.getUnitName());
    // Versions without data type limits drop min and max, even when the model holds them.
    if (isHeldBy(version, VersionedContent::data_type_limits)) {
        setAttributeIfNotEmpty(element, "min", data_type.getMin());
        setAttributeIfNotEmpty(element, "max", data_type.getMax());
    }
}

void DDToXMLFactory::writeEnumType(DOMElement parent, const datamodel::EnumType& enum_type)
{
    DOMElement element = parent.createChild("enum");
    element.setAttribute("name", enum_type.getName());
    element.setAttribute("type", enum_type.getDataTypeName());
    writePairs(element, enum_type.getElements(), "element", "name", "value");
}

void DDToXMLFactory::writeStructType(DOMElement parent, const datamodel::StructType& struct_type,
                                     const Version& version)
{
    DOMElement element = parent.createChild("struct");
    element.setAttribute("name", struct_type.getName());
    // The struct's version attribute is written even when it is empty.
    element.setAttribute("version", struct_type.getVersion());
    setAttributeIfSet(element, "alignment", struct_type.getAlignment());
    setAttributeIfNotEmpty(element, "comment", struct_type.getComment());
    const Version language_version = struct_type.getLanguageVersion();
    // A language version of 0.0 means the struct has none of its own, so the attribute is left
    // out.
    if (language_version != Version(0, 0)) {
        element.setAttribute("ddlversion", language_version.toString());
    }
    for (const auto& struct_element : struct_type.getElements()) {
        writeStructElement(element, *struct_element, version);
    }
}

void DDToXMLFactory::writeStructElement(DOMElement parent,
                                        const datamodel::StructType::Element& element,
                                        const Version& version)
{
    // From 4.0 on, the byte layout and the alignment go into separate "serialized" and
    // "deserialized" children.
    const bool since_4_0 = version >= Version::version_4_0;

    DOMElement written = parent.createChild("element");
    written.setAttribute("name", element.getName());
    written.setAttribute("type", element.getTypeName());

    // Before 4.0, both handles refer to the written element itself, so every layout attribute
    // lands flat on the element.
    DOMElement serialized = since_4_0 ? written.createChild("serialized") : written;
    serialized.setAttribute("bytepos", std::to_string(element.getBytePos().getValue()));
    serialized.setAttribute("byteorder", toString(element.getByteOrder()));
    setAttributeIfSet(serialized, "bitpos", element.getBitPos());
    setAttributeIfSet(serialized, "numbits", element.getNumBits());

    DOMElement deserialized = since_4_0 ? written.createChild("deserialized") : written;
    // The alignment is always written, with no check for a set value.
    deserialized.setAttribute("alignment", std::to_string(element.getAlignment()));

    setAttributeIfNotEmpty(written, "description", element.getDescription());
    setAttributeIfNotEmpty(written, "unit", element.getUnitName());
    setAttributeIfNotEmpty(written, "comment", element.getComment());

    const ArraySize& array_size = element.getArraySize();
    // A dynamic size is written as the name of the element that holds it, and only for versions
    // with dynamic arrays. An empty name then writes no arraysize at all.
    if (isHeldBy(version, VersionedContent::dynamic_arrays) && array_size.isDynamic()) {
        setAttributeIfNotEmpty(written, "arraysize", array_size.getArraySizeElementName());
    } else {
        const uint64_t size = array_size.getArraySizeValue();
        // A fixed size of 0 is written as "1", and a size of 4 as "4". A dynamic array in an older
        // version also lands here with its numeric value.
        written.setAttribute("arraysize", std::to_string(size == 0 ? 1 : size));
    }

    // Each group of optional attributes below is written only for versions that hold it, and only
    // when its text is not empty.
    if (isHeldBy(version, VersionedContent::element_values)) {
        setAttributeIfNotEmpty(written, "value", element.getValue());
    }
    if (isHeldBy(version, VersionedContent::element_limits)) {
        setAttributeIfNotEmpty(written, "min", element.getMin());
        setAttributeIfNotEmpty(written, "max", element.getMax());
    }
    if (isHeldBy(version, VersionedContent::element_defaults)) {
        setAttributeIfNotEmpty(written, "default", element.getDefault());
    }
    if (isHeldBy(version, VersionedContent::element_scaling)) {
        setAttributeIfNotEmpty(written, "scale", element.getScale());
        setAttributeIfNotEmpty(written, "offset", element.getOffset());
    }
}

void DDToXMLFactory::writeStreamMetaType(DOMElement parent,
                                         const datamodel::StreamMetaType& stream_meta_type)
{
    DOMElement element = parent.createChild("streammetatype");
    element.setAttribute("name", stream_meta_type.getName());
    element.setAttribute("version", stream_meta_type.getVersion());
    setAttributeIfNotEmpty(element, "parent", stream_meta_type.getParent());
    // Each property's getValue holds its type, so it goes into the "type" attribute.
    writePairs(element, stream_meta_type.getProperties(), "property", "name", "type");
}

void DDToXMLFactory::writeStream(DOMElement parent, const datamodel::Stream& stream)
{
    DOMElement element = parent.createChild("stream");
    element.setAttribute("name", stream.getName());
    element.setAttribute("type", stream.getStreamTypeName());
    setAttributeIfNotEmpty(element, "description", stream.getDescription());
    for (const auto& stream_struct : stream.getStructs()) {
        DOMElement child = element.createChild("struct");
        // A stream struct's name is optional, while its type and byte position are always written.
        setAttributeIfNotEmpty(child, "name", stream_struct->getName());
        child.setAttribute("type", stream_struct->getTypeName());
        child.setAttribute("bytepos", std::to_string(stream_struct->getBytePos().getValue()));
    }
}

void DDToXMLFactory::setElementData(DOMElement parent, const std::string& name,
                                    const std::string& text)
{
    // Each call creates a new child, so calling twice with the same name gives two elements.
    parent.createChild(name).setData(text);
}

// The result tells whether the attribute was written. The callers in this file ignore it.
bool DDToXMLFactory::setAttributeIfNotEmpty(DOMElement element, const std::string& name,
                                            const std::string& text)
{
    if (text.empty()) {
        return false;
    }
    element.setAttribute(name, text);
    return true;
}

bool DDToXMLFactory::setAttributeIfSet(DOMElement element, const std::string& name,
                                       const OptionalSize& value)
{
    // An unset value writes no attribute, so an unset bitpos leaves "bitpos" out entirely.
    if (!value.isValid()) {
        return false;
    }
    element.setAttribute(name, std::to_string(value.getValue()));
    return true;
}

} // namespace dd
} // namespace ddl
