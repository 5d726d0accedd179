/*
 * Turns a parsed XML description into the data model. The entry readers first read the optional
 * header. Then readSections walks the whole document once, files every element whose parent is a
 * section element by kind, and hands each kind, in a fixed order, to its item reader and to the
 * model's container of that kind. Struct types and their elements are read through node views,
 * with one pass over each element's attributes; the other kinds go through getAttribute and
 * getData on element handles. createNewWithProblems records one problem per failed item and fills
 * the caller's model only on success, while createNew throws at the first failure.
 */
#include <ddl/dd/dd_from_xml_factory.h>

#include <ddl/dd/alignment.h>
#include <ddl/dd/array_size.h>
#include <ddl/dd/byte_order.h>
#include <ddl/dd/dd_error.h>
#include <ddl/dd/detail/leading_int.h>
#include <ddl/dd/optional_size.h>
#include <ddl/dd/predefined_data_types.h>

#include <tessil/xml/dom_view.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace ddl {
namespace dd {

namespace {

using tessil::xml::DOMAttributeView;
using tessil::xml::DOMElement;
using tessil::xml::DOMNodeView;

using detail::readLeadingInt;

// Only the int and size_t forms are defined; string texts are handled by the string form of
// convertOrDefault and never reach a conversion.
template <typename T>
bool convertText(const char* text, T& value);

template <>
bool convertText<int>(const char* text, int& value)
{
    return readLeadingInt(text, value);
}

template <>
bool convertText<size_t>(const char* text, size_t& value)
{
    // Read as int first, so a size_t value is limited to what readLeadingInt gives for int; a
    // negative such as "-1" is refused instead of wrapping to a huge size.
    int signed_value = 0;
    if (!readLeadingInt(text, signed_value) || signed_value < 0) {
        return false;
    }
    value = static_cast<size_t>(signed_value);
    return true;
}

/// A non-empty attribute text converted to T, or the default when it does
/// not convert.
template <typename T>
utility::Optional<T> convertOrDefault(std::string&& text,
                                      const utility::Optional<T>& default_value)
{
    T value{};
    if (convertText<T>(text.c_str(), value)) {
        return utility::Optional<T>(value);
    }
    // Text that does not convert, such as "abc" for an int, yields the caller's default and no
    // error, even for a mandatory attribute, since mandatory only checks for empty text.
    return default_value;
}

template <>
utility::Optional<std::string> convertOrDefault<std::string>(
    std::string&& text, const utility::Optional<std::string>& /*default_value*/)
{
    // A string needs no conversion; the text is moved into the result, and the default is never
    // used because getAttribute only calls this with non-empty text.
    return utility::Optional<std::string>(std::move(text));
}

// An optional text attribute: the empty text when missing or empty.
utility::Optional<std::string> optionalAttribute(const DOMElement& element, const std::string& name)
{
    // Neither mandatory nor given a message, so this never throws.
    return DDFromXMLFactory::getAttribute<std::string>(element, name, {}, false, {});
}

/// A key-value pair from two mandatory attributes.
datamodel::KeyValuePair readPair(const DOMElement& element, const std::string& name_attribute,
                                 const std::string& value_attribute,
                                 const std::string& name_message,
                                 const std::string& value_message)
{
    // Both attributes are mandatory and are checked name first, so an element missing both reports
    // the name's message.
    const auto name = DDFromXMLFactory::getAttribute<std::string>(element, name_attribute, {},
                                                                  true, name_message);
    const auto value = DDFromXMLFactory::getAttribute<std::string>(element, value_attribute, {},
                                                                   true, value_message);
    return datamodel::KeyValuePair(name.getValue(), value.getValue());
}

/// Every child element of `element` named `name`, in document order.
std::vector<DOMElement> childrenNamed(const DOMElement& element, const std::string& name)
{
    // Only direct children are looked at; elements of the same name further down are not
    // collected.
    std::vector<DOMElement> found;
    for (const DOMElement& child : element.getChildren()) {
        if (child.getName() == name) {
            found.push_back(child);
        }
    }
    return found;
}

// The kinds of items that the reader finds below their section elements,
// in the order in which it reads them.
enum Section : size_t {
    // The enumerators index section_names and give the reading order of readSections; kinds with
    // the same parent must stay next to each other, because fileSectionElement stops at the first
    // kind with another parent.
    section_base_unit,
    section_prefix,
    section_unit,
    section_data_type,
    section_enum,
    section_struct,
    section_stream_meta_type,
    section_stream,
    // Sizes the per-kind arrays and is the "no section" answer of sectionOf.
    section_count
};

// parent is the section element's name, item the name of an item element below it, and label the
// problem's item name in readSection.
struct SectionName {
    const char* parent;
    const char* item;
    const char* label;
};

// The three "units" rows share one parent, so sectionOf("units") gives section_base_unit and
// fileSectionElement then tries baseunit, prefixes and unit by item name.
const std::array<SectionName, section_count> section_names = {{
    {"units", "baseunit", "xml - baseunit"},
    {"units", "prefixes", "xml - prefix"},
    {"units", "unit", "xml - unit"},
    {"datatypes", "datatype", "xml - datatype"},
    {"enums", "enum", "xml - enum"},
    {"structs", "struct", "xml - struct"},
    {"streammetatypes", "streammetatype", "xml - streammetatype"},
    {"streams", "stream", "xml - stream"},
}};

using SectionElements = std::array<std::vector<DOMNodeView>, section_count>;

/// Two texts are equal; the first two characters tell most names apart
/// without a call.
bool sameText(const char* left, const char* right)
{
    // Example: "units" against "unit" matches in the first two characters, then strcmp("ts", "t")
    // differs, so the result is false.
    if (left[0] != right[0]) {
        return false;
    }
    // The first characters are equal here, so a zero means both texts are empty.
    if (left[0] == 0) {
        return true;
    }
    // When left[1] is zero, right[1] equals it, so both are one-character texts and strcmp is
    // skipped.
    return left[1] == right[1] && (left[1] == 0 || std::strcmp(left + 2, right + 2) == 0);
}

/// The section of which an element of this name is the parent: the index of
/// its first kind in section_names, or section_count for none.
size_t sectionOf(const char* name)
{
    // The first match is the lowest index with that parent: "structs" gives section_struct,
    // "units" gives section_base_unit.
    for (size_t i = 0; i < section_count; ++i) {
        if (sameText(name, section_names[i].parent)) {
            return i;
        }
    }
    return section_count;
}

/// Files the element under the kind of its parent's section (one of the kinds
/// from `section` on with that parent) whose item name it has.
void fileSectionElement(DOMNodeView element, const char* name, size_t section, SectionElements& sections)
{
    // Starts at the parent's first kind; "datatypes" therefore checks only "datatype", while
    // "units" checks its three kinds in turn.
    for (size_t i = section; i < section_count; ++i) {
        if (std::strcmp(section_names[i].parent, section_names[section].parent) != 0) {
            return;
        }
        // Every kind below "units" takes any element there, sorted out by name.
        if (sameText(name, section_names[i].item)) {
            // An element under a section whose name matches none of its kinds falls out of the
            // loop and is not filed.
            sections[i].push_back(element);
            return;
        }
    }
}

/// Finds every element whose parent is the section element of its kind, at
/// any depth of the document and in document order.
SectionElements findSectionElements(DOMNodeView start)
{
    SectionElements sections;
    // Sections count wherever they are in the document, also outside the
    // element the reader was given: the walk starts at the top.
    DOMNodeView top = start;
    // Climbing to the top makes the result the same for any start node in one document.
    while (!top.isNull() && !top.getParent().isNull()) {
        top = top.getParent();
    }
    // Only a null start gives a null top, and then no section is found.
    if (top.isNull()) {
        return sections;
    }
    // One pre-order walk without recursion, so deep nesting cannot exhaust
    // the stack. It keeps the section of every node on the way down, so that
    // each node is asked for its name once.
    std::vector<size_t> parent_sections{sectionOf(top.getName())};
    DOMNodeView node = top.getFirstChild();
    while (!node.isNull()) {
        const char* name = node.getName();
        // Only element nodes are filed; other nodes under a section element are skipped.
        if (parent_sections.back() != section_count && node.isElement()) {
            fileSectionElement(node, name, parent_sections.back(), sections);
        }
        const DOMNodeView child = node.getFirstChild();
        // Descending makes the current node the parent, so its section is pushed before the walk
        // moves to its first child; a section element nested inside another is thus filed by its
        // own parent.
        if (!child.isNull()) {
            parent_sections.push_back(sectionOf(name));
            node = child;
            continue;
        }
        // With no child, the walk goes to the next sibling or climbs, popping one section per
        // level, until an ancestor has a sibling; each pop matches the push made on the way down.
        DOMNodeView next = node.getNextSibling();
        while (next.isNull() && node != top) {
            node = node.getParent();
            parent_sections.pop_back();
            // At the top the walk stops with a null view instead of stepping onto the top's own
            // siblings, which lie outside the document's tree.
            next = node == top ? DOMNodeView() : node.getNextSibling();
        }
        node = next;
    }
    return sections;
}

/// The texts of the attributes in `names`, found in one pass over the
/// element's attributes. A missing attribute gives the empty text, as an
/// empty one does; of a repeated name the first counts, as with a lookup by
/// name. The texts belong to the document.
template <size_t N>
class AttributeTexts {
public:
    AttributeTexts(DOMNodeView element, const std::array<const char*, N>& names)
    {
        // A null pointer marks "not seen", apart from present but empty; operator[] reads both as
        // "".
        m_values.fill(nullptr);
        for (DOMAttributeView attribute = element.getFirstAttribute(); !attribute.isNull();
             attribute = attribute.getNext()) {
            const char* name = attribute.getName();
            for (size_t i = 0; i < N; ++i) {
                // The null test keeps a filled slot, which is how a repeated name's first
                // occurrence wins; comparing first characters before strcmp skips most calls.
                if (m_values[i] == nullptr && name[0] == names[i][0] && std::strcmp(name, names[i]) == 0) {
                    m_values[i] = attribute.getValue();
                    // One attribute fills at most one slot; the name lists passed in have no
                    // duplicates, so nothing is lost by stopping.
                    break;
                }
            }
        }
    }

    // Never returns null, so callers may test text[0] without a check.
    const char* operator[](size_t index) const { return m_values[index] ? m_values[index] : ""; }
    bool isEmpty(size_t index) const { return m_values[index] == nullptr || m_values[index][0] == 0; }

private:
    std::array<const char*, N> m_values;
};

/// The error of a missing mandatory attribute.
[[noreturn]] void throwMissingAttribute(const std::string& attribute, const std::string& message)
{
    // The items render as "(..., name)", the same form as getAttribute's own error; for example
    // "DDFromXMLFactory::getAttribute(..., name): " followed by the message.
    throw Error("DDFromXMLFactory::getAttribute", {"...", attribute}, message);
}

/// A non-empty text converted, or the empty optional.
template <typename T>
utility::Optional<T> convertedText(const char* text)
{
    T value{};
    // Empty text and text that does not convert both give the empty optional; unlike
    // convertOrDefault, no default is involved.
    if (text[0] != 0 && convertText<T>(text, value)) {
        return utility::Optional<T>(value);
    }
    return utility::Optional<T>();
}

/// Reads the elements of one section into the model's container of that
/// kind. With `problems` set, a failed item becomes one problem and the
/// reader goes on; otherwise the failure propagates. Returns false when an
/// item failed.
template <typename Container, typename Reader>
bool readSection(const std::vector<DOMNodeView>& elements, Container& container,
                 Reader read, const char* label, std::vector<Problem>* problems)
{
    bool ok = true;
    for (const DOMNodeView element : elements) {
        // Without a problem list, the first Error from read or add leaves at once, with the items
        // before it already added.
        if (problems == nullptr) {
            container.add(read(element));
            continue;
        }
        // With a list, read and add sit inside the try, so a failure of either becomes a (label,
        // what()) problem and later items are still read; only Error is caught, so other
        // exceptions propagate in both modes.
        try {
            container.add(read(element));
        } catch (const Error& error) {
            problems->push_back(Problem{label, error.what()});
            ok = false;
        }
    }
    return ok;
}

// Declared ahead because readSections uses it and it is defined after the public readers.
datamodel::StructType readStructType(DOMNodeView element, const Version& version, bool strict);

/// The steps that both readers share once the header is read: every section
/// in reading order. `problems` null means: throw at the first failure.
bool readSections(datamodel::DataDefinition& model, const DOMElement& root,
                  const Version& reading_version, bool strict, bool with_stream_meta_types,
                  std::vector<Problem>* problems)
{
    // One walk serves every kind; readSection then only iterates the filed lists.
    const SectionElements sections = findSectionElements(DOMNodeView(root));
    const auto label = [](Section section) { return section_names[section].label; };
    // The rarer kinds go through the element handles of the public readers.
    const auto by_element = [](auto read) {
        return [read](DOMNodeView element) { return read(element.toElement()); };
    };
    // Data types and struct types depend on the reading version and strictness, so these lambdas
    // capture them by reference.
    const auto read_data_type = [&](DOMNodeView element) {
        return DDFromXMLFactory::createDataType(element.toElement(), reading_version, strict);
    };
    const auto read_struct_type = [&](DOMNodeView element) {
        return readStructType(element, reading_version, strict);
    };

    // ok is combined with &= so that reading goes on after a failed section, and in collecting
    // mode every section reports its problems; in throwing mode a failure never reaches the next
    // line.
    bool ok = true;
    // The calls run in the enumerator order, which decides both the order in which items enter the
    // model and the order in which problems are listed.
    ok &= readSection(sections[section_base_unit], model.getBaseUnits(),
                      by_element(DDFromXMLFactory::createBaseUnit), label(section_base_unit), problems);
    ok &= readSection(sections[section_prefix], model.getUnitPrefixes(),
                      by_element(DDFromXMLFactory::createUnitPrefix), label(section_prefix), problems);
    ok &= readSection(sections[section_unit], model.getUnits(), by_element(DDFromXMLFactory::createUnit),
                      label(section_unit), problems);
    ok &= readSection(sections[section_data_type], model.getDataTypes(), read_data_type,
                      label(section_data_type), problems);
    ok &= readSection(sections[section_enum], model.getEnumTypes(),
                      by_element(DDFromXMLFactory::createEnumType), label(section_enum), problems);
    ok &= readSection(sections[section_struct], model.getStructTypes(), read_struct_type,
                      label(section_struct), problems);
    // A document that is one struct: the root itself is read as a struct type.
    if (root.getName() == "struct") {
        ok &= readSection(std::vector<DOMNodeView>{DOMNodeView(root)}, model.getStructTypes(), read_struct_type,
                          label(section_struct), problems);
    }
    // When this is false, stream meta type elements are left unread and produce no problems.
    if (with_stream_meta_types) {
        ok &= readSection(sections[section_stream_meta_type], model.getStreamMetaTypes(),
                          by_element(DDFromXMLFactory::createStreamMetaType),
                          label(section_stream_meta_type), problems);
    }
    ok &= readSection(sections[section_stream], model.getStreams(),
                      by_element(DDFromXMLFactory::createStream), label(section_stream), problems);
    return ok;
}

// An element's byte position: -1, unreadable text and (so that no negative
// number wraps to a huge position) every other negative value give 0.
OptionalSize toBytePos(const utility::Optional<int>& byte_pos)
{
    const int value = byte_pos.getValue();
    // Example: a byte position of "-5" converts to -5 and becomes 0; "12" stays 12.
    return OptionalSize(value < 0 ? size_t{0} : static_cast<size_t>(value));
}

} // namespace

bool isInteger(const std::string& text)
{
    // Accepts an optional leading minus followed by at least one digit and nothing else: "-12" and
    // "007" pass, while "", "-", "+3", " 3" and "1e3" fail; no range check is made.
    size_t pos = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (pos == text.size()) {
        return false;
    }
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9') {
            return false;
        }
    }
    return true;
}

template <typename T>
utility::Optional<T> DDFromXMLFactory::getAttribute(const DOMElement& element,
                                                    const std::string& name,
                                                    const utility::Optional<T>& default_value,
                                                    bool mandatory, const std::string& message)
{
    // Missing and empty attributes both read as the empty text, so the tests below cannot tell
    // them apart.
    std::string text = element.getAttribute(name, std::string());
    if (text.empty()) {
        if (mandatory) {
            // Text is "DDFromXMLFactory::getAttribute(..., " + name + "): " + message.
            throw Error("DDFromXMLFactory::getAttribute", {"...", name}, message);
        }
        return default_value;
    }
    // Non-empty text is converted; failure to convert falls back to default_value instead of
    // throwing.
    return convertOrDefault<T>(std::move(text), default_value);
}

// These explicit instantiations provide the definition in this file to other translation units for
// std::string, int and size_t.
template utility::Optional<std::string> DDFromXMLFactory::getAttribute<std::string>(
    const DOMElement&, const std::string&, const utility::Optional<std::string>&, bool,
    const std::string&);
template utility::Optional<int> DDFromXMLFactory::getAttribute<int>(
    const DOMElement&, const std::string&, const utility::Optional<int>&, bool,
    const std::string&);
template utility::Optional<size_t> DDFromXMLFactory::getAttribute<size_t>(
    const DOMElement&, const std::string&, const utility::Optional<size_t>&, bool,
    const std::string&);

utility::Optional<std::string> DDFromXMLFactory::getData(
    const DOMElement& element, const std::string& child_name,
    const utility::Optional<std::string>& default_value, bool mandatory,
    const std::string& message)
{
    // An empty text counts as missing, whether or not the child has data.
    const std::string text = element.getChild(child_name).getData();
    if (text.empty()) {
        if (mandatory) {
            // The context is getData, so a caller can tell a missing child text from a missing
            // attribute.
            throw Error("DDFromXMLFactory::getData", {"...", child_name}, message);
        }
        return default_value;
    }
    return utility::Optional<std::string>(text);
}

bool DDFromXMLFactory::createNewWithProblems(datamodel::DataDefinition& model,
                                             const DOMElement& root,
                                             std::vector<Problem>& problems,
                                             const Version& version, bool strict)
{
    // An unset version builds the model at the latest version but leaves reading_version unset
    // when there is no header, which the item readers treat leniently.
    const Version model_version =
        version == Version::version_not_set ? Version::getLatestVersion() : version;
    // Reading goes into this local model, which reaches the caller only at the end, so on any
    // failure the caller's model keeps its previous content.
    datamodel::DataDefinition new_model(model_version);

    const DOMElement header = root.getChild("header");
    Version reading_version = version;
    if (!header.isNull()) {
        try {
            new_model.setHeader(createHeader(header));
        } catch (const Error& error) {
            problems.push_back(Problem{"xml - header", error.what()});
            // A header that fails ends the read with this one problem, and no section is read.
            return false;
        }
        // From here the model's version after setHeader governs reading, in place of the caller's
        // argument.
        reading_version = new_model.getVersion();
    }

    // Stream meta types are read from 4.0 on, for an unset version, or whenever the read is not
    // strict; for example, a strict read at 3.0 skips them.
    const bool with_stream_meta_types =
        reading_version >= Version::version_4_0 || reading_version == Version::version_not_set || !strict;
    if (!readSections(new_model, root, reading_version, strict, with_stream_meta_types,
                      &problems)) {
        return false;
    }
    model = std::move(new_model);
    return true;
}

datamodel::DataDefinition DDFromXMLFactory::createNew(const DOMElement& root,
                                                      const Version& version, bool strict)
{
    // Unlike createNewWithProblems, the model starts from the caller's version exactly as given,
    // and the first failing item throws out of this function.
    datamodel::DataDefinition model(version);
    const DOMElement header = root.getChild("header");
    if (!header.isNull()) {
        model.setHeader(createHeader(header));
    }
    const Version reading_version = model.getVersion();
    const bool with_stream_meta_types = reading_version >= Version::version_4_0 || !strict;
    // With a null problem list, readSections throws at the first failure, so its return value
    // carries nothing and is dropped.
    readSections(model, root, reading_version, strict, with_stream_meta_types, nullptr);
    return model;
}

datamodel::DataDefinition DDFromXMLFactory::readFromFile(const std::string& file_path,
                                                         bool strict)
{
    tessil::xml::DOM dom;
    if (!dom.load(file_path)) {
        // Unlike DDFile's reader, this one neither collects problems nor validates the result.
        throw Error("readFromFile", {file_path}, dom.getLastError());
    }
    return createNew(dom.getRoot(), Version::version_not_set, strict);
}

datamodel::DataDefinition DDFromXMLFactory::readFromXMLString(const std::string& xml_string,
                                                              const Version& version,
                                                              bool strict)
{
    tessil::xml::DOM dom;
    if (!dom.fromString(xml_string)) {
        // The item "..." stands in the message for the text, which is not copied into it.
        throw Error("readFromXMLString", {"..."}, dom.getLastError());
    }
    return createNew(dom.getRoot(), version, strict);
}

datamodel::Header DDFromXMLFactory::createHeader(const DOMElement& element)
{
    std::vector<datamodel::KeyValuePair> ext_declarations;
    // Extension declarations are collected first because the Header constructor takes them.
    for (const DOMElement& child : childrenNamed(element, "ext_declaration")) {
        ext_declarations.push_back(createExtDeclaration(child));
    }
    const auto version_text = getData(element, "language_version", {}, false, {});
    // A header without language_version is read as the latest version, not as unset.
    const Version language_version =
        version_text.isValid() ? Version::fromString(version_text.getValue(), Version::version_not_set)
                               : Version::getLatestVersion();
    datamodel::Header header(language_version, {}, {}, {}, {}, ext_declarations);

    const auto author = getData(element, "author", {}, false, {});
    // Each text field is set only when present and non-empty; otherwise the header keeps the empty
    // value given to its constructor.
    if (author.isValid()) {
        header.setAuthor(author.getValue());
    }
    const auto date_creation = getData(element, "date_creation", {}, false, {});
    if (date_creation.isValid()) {
        header.setDateCreation(date_creation.getValue());
    }
    const auto date_change = getData(element, "date_change", {}, false, {});
    if (date_change.isValid()) {
        header.setDateChange(date_change.getValue());
    }
    const auto description = getData(element, "description", {}, false, {});
    if (description.isValid()) {
        header.setDescription(description.getValue());
    }
    return header;
}

datamodel::KeyValuePair DDFromXMLFactory::createExtDeclaration(const DOMElement& element)
{
    return readPair(element, "key", "value",
                    "header/ext_declaration tag has no mandatory 'key' attribute",
                    "header/ext_declaration tag has no mandatory 'value' attribute");
}

datamodel::BaseUnit DDFromXMLFactory::createBaseUnit(const DOMElement& element)
{
    // Only the name is mandatory; symbol and description may be absent.
    const auto name = getAttribute<std::string>(element, "name", {}, true,
                                                "baseunit tag has no mandatory 'name' attribute");
    const auto symbol = optionalAttribute(element, "symbol");
    const auto description = optionalAttribute(element, "description");
    return datamodel::BaseUnit(name.getValue(), symbol.getValue(), description.getValue());
}

datamodel::UnitPrefix DDFromXMLFactory::createUnitPrefix(const DOMElement& element)
{
    const auto name = getAttribute<std::string>(element, "name", {}, true,
                                                "prefixes tag has no mandatory 'name' attribute");
    // All three attributes are mandatory, so a prefix element that lacks any of them fails as one
    // item.
    const auto symbol = getAttribute<std::string>(
        element, "symbol", {}, true, "prefixes tag has no mandatory 'symbol' attribute");
    const auto power = getAttribute<int>(element, "power", {}, true,
                                         "prefixes tag has no mandatory 'power' attribute");
    return datamodel::UnitPrefix(name.getValue(), symbol.getValue(), power.getValue());
}

datamodel::Unit DDFromXMLFactory::createUnit(const DOMElement& element)
{
    std::vector<datamodel::Unit::RefUnit> ref_units;
    // refUnit children are read before the unit's own attributes, so a bad refUnit reports first
    // even when the name is also missing.
    for (const DOMElement& child : childrenNamed(element, "refUnit")) {
        ref_units.push_back(createRefUnit(child));
    }
    const auto name = getAttribute<std::string>(element, "name", {}, true,
                                                "unit tag has no mandatory 'name' attribute");
    // numerator, denominator and offset are child element texts, not attributes, and are stored as
    // text without numeric checks.
    const auto numerator =
        getData(element, "numerator", {}, true, "unit tag has no mandatory 'numerator' tag");
    const auto denominator =
        getData(element, "denominator", {}, true, "unit tag has no mandatory 'denominator' tag");
    const auto offset =
        getData(element, "offset", {}, true, "unit tag has no mandatory 'offset' tag");
    return datamodel::Unit(name.getValue(), numerator.getValue(), denominator.getValue(),
                           offset.getValue(), ref_units);
}

datamodel::Unit::RefUnit DDFromXMLFactory::createRefUnit(const DOMElement& element)
{
    const auto name = getAttribute<std::string>(
        element, "name", {}, true, "unit/refUnit tag has no mandatory 'name' attribute");
    const auto power = getAttribute<int>(element, "power", {}, true,
                                         "unit/refUnit tag has no mandatory 'power' attribute");
    const auto prefix = getAttribute<std::string>(
        element, "prefix", {}, true, "unit/refUnit tag has no mandatory 'prefix' attribute");
    return datamodel::Unit::RefUnit(name.getValue(), power.getValue(), prefix.getValue());
}

datamodel::DataType DDFromXMLFactory::createDataType(const DOMElement& element,
                                                     const Version& version, bool strict)
{
    // Built once and kept for every later call.
    static const std::string name_message = "datatype tag has no mandatory 'name' attribute";
    static const std::string type_message = "datatype tag has no mandatory 'type' attribute";
    std::string name;
    // Only a strict read at 3.0 or later insists on name; every other case also accepts the older
    // "type" spelling.
    if (strict && version >= Version::version_3_0) {
        name = getAttribute<std::string>(element, "name", {}, true, name_message).getValue();
    } else {
        // Before 3.0 the name was given as "type"; it wins when both are present.
        const auto name_attribute = optionalAttribute(element, "name");
        const auto type_attribute = optionalAttribute(element, "type");
        // Example: an element with type="tInt8" and name="x" is named "tInt8".
        if (type_attribute.isValid()) {
            name = type_attribute.getValue();
        } else if (name_attribute.isValid()) {
            name = name_attribute.getValue();
        } else {
            // With neither attribute present, this mandatory read of "type" throws, so the message
            // names type rather than name.
            name = getAttribute<std::string>(element, "type", {}, true, type_message).getValue();
        }
    }
    // Read as size_t through int, so negative text does not convert.
    const auto bit_size = getAttribute<size_t>(element, "size", {}, true,
                                               "datatype tag has no mandatory 'size' attribute");
    // Looked up by the name that was just resolved, so a predefined type gets its alignment
    // although the description gives none.
    const OptionalSize default_alignment =
        PredefinedDataTypes::getInstance().getDefaultAlignment(name);

    datamodel::DataType data_type(name, bit_size.getValue(), {}, {}, {}, {}, {},
                                  default_alignment);
    const auto description = optionalAttribute(element, "description");
    if (description.isValid()) {
        data_type.setDescription(description.getValue());
    }
    // arraysize is optional; when it is missing or does not convert, the default is empty and
    // nothing is set.
    const auto array_size = getAttribute<size_t>(element, "arraysize", {}, false, {});
    if (array_size.isValid()) {
        data_type.setArraySize(OptionalSize(array_size.getValue()));
    }
    const auto unit = optionalAttribute(element, "unit");
    if (unit.isValid()) {
        data_type.setUnitName(unit.getValue());
    }
    // min and max exist from 3.0 on; an unset version reads them too, while older versions ignore
    // them even when present.
    if (version >= Version::version_3_0 || version == Version::version_not_set) {
        const auto min = optionalAttribute(element, "min");
        if (min.isValid()) {
            data_type.setMin(min.getValue());
        }
        const auto max = optionalAttribute(element, "max");
        if (max.isValid()) {
            data_type.setMax(max.getValue());
        }
    }
    return data_type;
}

datamodel::EnumType DDFromXMLFactory::createEnumType(const DOMElement& element)
{
    const auto name = getAttribute<std::string>(element, "name", {}, true,
                                                "enum tag has no mandatory 'name' attribute");
    const auto type = getAttribute<std::string>(element, "type", {}, true,
                                                "type tag has no mandatory 'type' attribute");
    datamodel::EnumType enum_type(name.getValue(), type.getValue(), {});
    // Elements are added in document order.
    for (const DOMElement& child : childrenNamed(element, "element")) {
        enum_type.getElements().add(createEnumElement(child));
    }
    return enum_type;
}

datamodel::KeyValuePair DDFromXMLFactory::createEnumElement(const DOMElement& element)
{
    return readPair(element, "name", "value",
                    "enum/element tag has no mandatory 'name' attribute",
                    "enum/element tag has no mandatory 'value' attribute");
}

namespace {

/// Builds a struct element from the arguments of its constructor.
struct MakeElement {
    // Used by createStructElement, which returns the built element, whereas readStructType builds
    // in place with emplace.
    template <typename... Args>
    datamodel::StructType::Element operator()(Args&&... args) const
    {
        return datamodel::StructType::Element(std::forward<Args>(args)...);
    }
};

/// The serialized placement's attribute texts of a struct element, from the
/// element itself or from its "serialized" child.
struct SerializedTexts {
    const char* byte_pos;
    const char* byte_order;
    const char* bit_pos;
    const char* num_bits;
};

SerializedTexts serializedChildTexts(DOMNodeView serialized)
{
    // Reads the four placement attributes of a serialized child in one scan, in the field order of
    // SerializedTexts.
    enum { a_bytepos, a_byteorder, a_bitpos, a_numbits, a_count };
    static constexpr std::array<const char*, a_count> attribute_names = {{"bytepos", "byteorder", "bitpos", "numbits"}};
    const AttributeTexts<a_count> texts(serialized, attribute_names);
    return SerializedTexts{texts[a_bytepos], texts[a_byteorder], texts[a_bitpos], texts[a_numbits]};
}

/// Reads the element's attributes and hands the arguments of the element's
/// constructor to build, whose result it returns.
template <typename Build>
auto readStructElement(DOMNodeView element, const Version& version, bool strict, Build build)
{
    // The enumerators index attribute_names, so both must list the same attributes in the same
    // order.
    enum {
        a_name, a_type, a_arraysize, a_description, a_comment, a_unit, a_value, a_min, a_max,
        a_default, a_scale, a_offset, a_bytepos, a_byteorder, a_bitpos, a_numbits, a_alignment,
        a_count
    };
    static constexpr std::array<const char*, a_count> attribute_names = {
        {"name", "type", "arraysize", "description", "comment", "unit", "value", "min", "max", "default",
         "scale", "offset", "bytepos", "byteorder", "bitpos", "numbits", "alignment"}};
    const AttributeTexts<a_count> texts(element, attribute_names);

    // The name is checked before the type, so an element lacking both reports the name.
    if (texts.isEmpty(a_name)) {
        throwMissingAttribute("name", "struct/element tag has no mandatory 'name' attribute");
    }
    // Copied because texts point into the document and the name is later moved into the element.
    std::string name = texts[a_name];
    // The messages name the element, so they are only composed when needed.
    const auto missing = [&name](const char* attribute, const char* prefix, const char* suffix) {
        throwMissingAttribute(attribute, prefix + name + suffix);
    };
    if (texts.isEmpty(a_type)) {
        missing("type", "struct/element tag '", "' has no mandatory 'type' attribute");
    }

    // A read is lenient when it is not strict or when its version is unset.
    const bool lenient = version == Version::version_not_set || !strict;
    const DOMNodeView serialized = element.getChild("serialized");
    // Without a governing version the form is told by the element itself.
    const Version element_version =
        !lenient ? version : serialized.isNull() ? Version::version_3_0 : Version::version_4_0;

    const bool child_form = element_version >= Version::version_4_0;
    // The older forms carry the placement on the element itself; the 4.0 form replaces these texts
    // with the child's and ignores any on the element.
    SerializedTexts placement{texts[a_bytepos], texts[a_byteorder], texts[a_bitpos], texts[a_numbits]};
    if (child_form) {
        if (serialized.isNull()) {
            throw Error("DDFromXMLFactory::getAttribute", "struct/element/serialized tag was not found");
        }
        placement = serializedChildTexts(serialized);
    }
    // bytepos and byteorder must be non-empty; bitpos and numbits may be missing and then become
    // empty optionals.
    if (placement.byte_pos[0] == 0) {
        missing("bytepos", "struct/element tag '", "' has no mandatory 'bytepos' attribute");
    }
    if (placement.byte_order[0] == 0) {
        missing("byteorder", child_form ? "struct/element/serialized tag '" : "struct/element tag '",
                child_form ? "' no mandatory 'byte_order' attribute" : "' has no mandatory 'byte_order' attribute");
    }
    const auto byte_pos = convertedText<int>(placement.byte_pos);
    const auto bit_pos = convertedText<size_t>(placement.bit_pos);
    const auto num_bits = convertedText<size_t>(placement.num_bits);

    const char* alignment = texts[a_alignment];
    if (child_form) {
        // In the 4.0 form, alignment moves to a deserialized child; the temporary AttributeTexts
        // is enough because the pointer it returns points into the document.
        const DOMNodeView deserialized = element.getChild("deserialized");
        if (deserialized.isNull()) {
            throw Error("DDFromXMLFactory::getAttribute", "struct/element/deserialized tag was not found");
        }
        static constexpr std::array<const char*, 1> alignment_name = {{"alignment"}};
        alignment = AttributeTexts<1>(deserialized, alignment_name)[0];
    }
    if (alignment[0] == 0) {
        missing("alignment", child_form ? "struct/element/deserialized tag '" : "struct/element tag '",
                "' has no mandatory 'alignment' attribute");
    }

    // The array size defaults to 1 when arraysize is absent or empty.
    ArraySize array_size(1);
    if (!texts.isEmpty(a_arraysize)) {
        const std::string array_size_text = texts[a_arraysize];
        size_t fixed_size = 0;
        // Only a plain non-negative integer becomes a fixed size; "-3" passes isInteger but fails
        // the size_t conversion and falls through.
        if (isInteger(array_size_text) && convertText<size_t>(array_size_text.c_str(), fixed_size)) {
            array_size = ArraySize(fixed_size);
        } else if (version >= Version::version_2_0 || version == Version::version_not_set || !strict) {
            array_size = ArraySize(array_size_text);
        }
    }

    // The texts that the version knows; the others stay empty. The element
    // is built with all of them at once: it has no observers yet, so this is
    // the same as setting each present one afterwards.
    const bool with_value = element_version >= Version::version_2_0 || lenient;
    const bool with_limits = element_version >= Version::version_3_0 || lenient;
    // Absent, empty and version-unknown attributes all give "".
    const auto text = [&texts](size_t attribute, bool known) {
        return known && !texts.isEmpty(attribute) ? std::string(texts[attribute]) : std::string();
    };
    // The arguments follow the Element constructor's order, and MakeElement and emplace both
    // receive this same list.
    return build(
        std::move(name), std::string(texts[a_type]), datamodel::StructType::DeserializedInfo(toAlignment(alignment, 1)),
        datamodel::StructType::SerializedInfo(toBytePos(byte_pos),
                                              toByteOrder(placement.byte_order, ByteOrder::little_endian),
                                              OptionalSize(bit_pos), OptionalSize(num_bits)),
        array_size, text(a_description, true), text(a_comment, true), text(a_unit, true),
        text(a_value, with_value), text(a_min, with_limits), text(a_max, with_limits),
        text(a_default, with_limits), text(a_scale, with_limits), text(a_offset, with_limits));
}

datamodel::StructType readStructType(DOMNodeView element, const Version& version, bool strict)
{
    enum { a_name, a_type, a_version, a_alignment, a_comment, a_ddlversion, a_count };
    static constexpr std::array<const char*, a_count> attribute_names = {
        {"name", "type", "version", "alignment", "comment", "ddlversion"}};
    const AttributeTexts<a_count> texts(element, attribute_names);

    const char* name = texts[a_name];
    // A struct named only by "type" is accepted; "name" wins when both are set.
    if (name[0] == 0) {
        name = texts[a_type];
    }
    if (name[0] == 0) {
        throwMissingAttribute("name", "struct tag has no mandatory 'name' attribute");
    }
    // A struct without a version attribute gets "1".
    const char* struct_version = texts.isEmpty(a_version) ? "1" : texts[a_version];
    // The alignment stays an unset OptionalSize when the attribute is absent or empty.
    OptionalSize alignment;
    if (!texts.isEmpty(a_alignment)) {
        alignment = OptionalSize(toAlignment(texts[a_alignment], 255));
    }
    // ddlversion is kept per struct; when it is absent, the struct's language version is
    // version_not_set.
    const Version language_version = texts.isEmpty(a_ddlversion)
                                         ? Version::version_not_set
                                         : Version::fromString(texts[a_ddlversion], Version::version_not_set);

    datamodel::StructType struct_type(name, struct_version, alignment, texts[a_comment], language_version, {});
    auto& elements = struct_type.getElements();
    // Room for every child: nearly all of them are elements, and the names
    // are compared once, below.
    size_t child_count = 0;
    for (DOMNodeView child = element.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        ++child_count;
    }
    elements.reserve(child_count);
    for (DOMNodeView child = element.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        // Only element children are read; every other child is skipped.
        if (sameText(child.getName(), "element")) {
            // Built in its place in the list, not moved there.
            readStructElement(child, version, strict, [&elements](auto&&... args) {
                elements.emplace(std::forward<decltype(args)>(args)...);
            });
        }
    }
    return struct_type;
}

} // namespace

datamodel::StructType DDFromXMLFactory::createStructType(const DOMElement& element,
                                                         const Version& version, bool strict)
{
    // Public wrapper that reads through a node view of the given element.
    return readStructType(DOMNodeView(element), version, strict);
}

datamodel::StructType::Element DDFromXMLFactory::createStructElement(const DOMElement& element,
                                                                     const Version& version,
                                                                     bool strict)
{
    // Builds the element as a value through MakeElement, unlike the in-place build inside
    // readStructType.
    return readStructElement(DOMNodeView(element), version, strict, MakeElement());
}

datamodel::StreamMetaType DDFromXMLFactory::createStreamMetaType(const DOMElement& element)
{
    // name and version are mandatory, and parent is optional.
    const auto name = getAttribute<std::string>(
        element, "name", {}, true, "streammetatype tag has no mandatory 'name' attribute");
    const auto version = getAttribute<std::string>(
        element, "version", {}, true, "streammetatype tag has no mandatory 'version' attribute");
    datamodel::StreamMetaType stream_meta_type(name.getValue(), version.getValue(), {}, {});
    const auto parent = optionalAttribute(element, "parent");
    if (parent.isValid()) {
        stream_meta_type.setParent(parent.getValue());
    }
    // Properties come from direct property children, added in document order.
    for (const DOMElement& child : childrenNamed(element, "property")) {
        stream_meta_type.getProperties().add(createStreamMetaTypeProperty(child));
    }
    return stream_meta_type;
}

datamodel::KeyValuePair DDFromXMLFactory::createStreamMetaTypeProperty(const DOMElement& element)
{
    return readPair(element, "name", "type",
                    "streammetatypename/property tag has no mandatory 'name' attribute",
                    "streammetatypename/property tag has no mandatory 'type' attribute");
}

datamodel::Stream DDFromXMLFactory::createStream(const DOMElement& element)
{
    const auto name = optionalAttribute(element, "name");
    const auto type = getAttribute<std::string>(element, "type", {}, true,
                                                "stream tag has no mandatory 'type' attribute");
    // A stream without a name takes its type as its name.
    datamodel::Stream stream(name.isValid() ? name.getValue() : type.getValue(), type.getValue(),
                             {}, {});
    const auto description = optionalAttribute(element, "description");
    if (description.isValid()) {
        stream.setDescription(description.getValue());
    }
    for (const DOMElement& child : childrenNamed(element, "struct")) {
        stream.getStructs().add(createStreamStruct(child));
    }
    return stream;
}

datamodel::Stream::Struct DDFromXMLFactory::createStreamStruct(const DOMElement& element)
{
    const auto name = optionalAttribute(element, "name");
    const auto type = getAttribute<std::string>(
        element, "type", {}, true, "stream/struct tag has no mandatory 'type' attribute");
    // bytepos is optional, and an absent or non-converting one is passed on unset.
    const auto byte_pos = getAttribute<size_t>(element, "bytepos", {}, false, {});
    return datamodel::Stream::Struct(name.getValue(), type.getValue(), OptionalSize(byte_pos));
}

} // namespace dd
} // namespace ddl
