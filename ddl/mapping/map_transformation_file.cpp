// Reading and writing the `polynomial` and `enum_table` elements of a
// mapping file.

#include <ddl/mapping/detail/map_file_format.h>
#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_number_format.h>
#include <ddl/mapping/map_transformation.h>

#include <memory>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)

const char* const kind_polynomial = "polynomial";
const char* const kind_enum_table = "enum_table";
// Indexed by coefficient position, 0 for a up to 4 for e, by both the writer and the reader, so
// the two use the same attribute names.
const char* const coefficient_names[] = {"a", "b", "c", "d", "e"};

// The XML element's own name selects the kind; any other element name gives a null pointer, which
// the caller reports.
std::unique_ptr<MapTransformationBase> makeTransformation(MapConfiguration* config,
                                                          const std::string& kind,
                                                          const std::string& name)
{
    if (kind == kind_polynomial) {
        return std::make_unique<MapPolynomTransformation>(config, name);
    }
    if (kind == kind_enum_table) {
        return std::make_unique<MapEnumTableTransformation>(config, name);
    }
    return nullptr;
}

// Wraps the name for the table loader's messages, e.g. name speed gives "<transformation>
// 'speed'".
std::string inTransformation(const std::string& name)
{
    return "<transformation> '" + name + "'";
}

} // namespace

tessil::result::Result MapTransformationFactory::createFromDOM(
    MapConfiguration* config,
    const tessil::xml::DOMElement& transformation,
    MapTransformationBase*& destination)
{
    const std::string name = detail::attribute(transformation, "name");
    if (name.empty()) {
        config->appendError("Missing name attribute for a transformation element");
        return ERR_INVALID_ARG;
    }
    // A name the document already knows is refused before anything is created.
    if (config->getTransformation(name)) {
        config->appendError("A transformation with this name already exists");
        return ERR_INVALID_ARG;
    }
    // Held in a unique_ptr so that a failed read below deletes the object; destination is written
    // only on success.
    std::unique_ptr<MapTransformationBase> created =
        makeTransformation(config, transformation.getName(), name);
    if (!created) {
        config->appendError("Invalid transformation element (expected <polynomial>)");
        return ERR_INVALID_ARG;
    }

    // Starts as a failure; the matching cast below replaces it with the loader's result.
    tessil::result::Result read = ERR_INVALID_ARG;
    if (auto* polynomial = dynamic_cast<MapPolynomTransformation*>(created.get())) {
        read = polynomial->loadFromDOM(transformation);
    } else if (auto* table = dynamic_cast<MapEnumTableTransformation*>(created.get())) {
        read = table->loadFromDOM(transformation);
    }
    // The loaders have already reported their faults to the owner, so no further message is added
    // here; enumeration names are not resolved at this point.
    if (!read) {
        return ERR_INVALID_ARG;
    }
    destination = created.release();
    return tessil::result::SUCCESS;
}

tessil::result::Result MapTransformationBase::writeToDOM(
    tessil::xml::DOMElement& transformation) const
{
    // Polynomials and tables are told apart by dynamic_cast; any other kind leaves the element as
    // it was and still returns success.
    if (const auto* polynomial = dynamic_cast<const MapPolynomTransformation*>(this)) {
        transformation.setName(kind_polynomial);
        transformation.setAttribute("name", getName());
        const double coefficients[] = {polynomial->getA(), polynomial->getB(),
                                       polynomial->getC(), polynomial->getD(),
                                       polynomial->getE()};
        for (std::size_t index = 0; index < 5; ++index) {
            // Zero coefficients are left out, and the reader turns a missing attribute back into
            // 0, so writing and reading again keeps all five values; e.g. only b=2 writes just the
            // attribute b.
            if (coefficients[index] != 0.0) {
                transformation.setAttribute(coefficient_names[index],
                                            formatNumber(coefficients[index]));
            }
        }
    } else if (const auto* table = dynamic_cast<const MapEnumTableTransformation*>(this)) {
        transformation.setName(kind_enum_table);
        transformation.setAttribute("name", getName());
        transformation.setAttribute("from", table->getEnumFrom());
        transformation.setAttribute("to", table->getEnumTo());
        transformation.setAttribute("default", table->getDefault());
        // The table keeps its conversions sorted by their from texts.
        for (const auto& conversion : table->getConversions()) {
            // Each pair becomes its own conversion child holding the element names, not the
            // resolved integer values.
            auto element = transformation.createChild("conversion");
            element.setAttribute("from", conversion.first);
            element.setAttribute("to", conversion.second);
        }
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapPolynomTransformation::loadFromDOM(
    const tessil::xml::DOMElement& transformation)
{
    // A missing coefficient reads like an empty one: 0.
    std::string texts[5];
    for (std::size_t index = 0; index < 5; ++index) {
        texts[index] = detail::attribute(transformation, coefficient_names[index]);
    }
    // setCoefficients reports each bad text to the owner and stores all five values either way.
    return setCoefficients(texts);
}

tessil::result::Result MapEnumTableTransformation::loadFromDOM(
    const tessil::xml::DOMElement& transformation)
{
    const std::string& name = getName();
    tessil::result::Result result = tessil::result::SUCCESS;
    const std::string from = detail::attribute(transformation, "from");
    // Both attributes are checked before returning, so a missing from and a missing to are
    // reported together.
    if (from.empty()) {
        m_config->appendError("Missing <from> attribute for " + inTransformation(name));
        result = ERR_INVALID_ARG;
    }
    const std::string to = detail::attribute(transformation, "to");
    if (to.empty()) {
        m_config->appendError("Missing <to> attribute for " + inTransformation(name));
        result = ERR_INVALID_ARG;
    }
    if (!result) {
        return result;
    }
    // The names are resolved by the document's description check.
    setEnumsNoCheck(from, to);

    // setEnumsNoCheck has just emptied the conversions and the default, so the default and the
    // pairs must be stored after it, as they are here.
    const std::string default_name = detail::attribute(transformation, "default");
    if (default_name.empty()) {
        m_config->appendError("Missing <default> attribute for " + inTransformation(name));
        // A missing default ends loading at once; the enumeration names already stored stay in
        // place.
        return ERR_INVALID_ARG;
    }
    setDefaultNoCheck(default_name);

    // Every child is read as a conversion; its element name is not checked.
    for (const auto& conversion : transformation.getChildren()) {
        const std::string conversion_from = detail::attribute(conversion, "from");
        const std::string conversion_to = detail::attribute(conversion, "to");
        if (conversion_from.empty()) {
            m_config->appendError("Missing <from> attribute for <conversion> in " +
                                  inTransformation(name));
        }
        if (conversion_to.empty()) {
            m_config->appendError("Missing <to> attribute for <conversion> in " +
                                  inTransformation(name));
        }
        // A pair missing either side is skipped after its messages, and the loop goes on with the
        // next child.
        if (conversion_from.empty() || conversion_to.empty()) {
            result = ERR_INVALID_ARG;
            continue;
        }
        // The first pair for a from name is kept; a later one is only reported.
        if (!addConversionNoCheck(conversion_from, conversion_to)) {
            m_config->appendError("<from> attribute '" + conversion_from +
                                  "' appears more than once in " + inTransformation(name));
            result = ERR_INVALID_ARG;
        }
    }
    // The result covers only missing or repeated texts; whether the names exist is left to a later
    // resolution.
    return result;
}

} // namespace mapping
} // namespace ddl
