/*
 * Implements the two value transformations of a mapping document and the factory that creates them
 * by kind name. A polynomial holds five coefficients parsed from text and evaluates them directly.
 * An enumeration table keeps element names: the two enumerations, a default and from→to pairs. Its
 * resolve turns these names into integer values from the owner's data definition, and evaluate
 * looks those values up. The checked setters of the table change a name, resolve, and take the
 * change back on failure, while the NoCheck setters only store, so a loader can fill in every name
 * first and resolve later.
 */
#include <ddl/mapping/map_transformation.h>

#include <ddl/mapping/map_configuration.h>

#include <ddl/dd/datamodel/data_definition.h>

#include <tessil/strings/strings.h>

#include <cmath>
#include <utility>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_STATE)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_TYPE)

const char* const kind_polynomial = "polynomial";
// Both kind names are compared with == by create, case and blanks included, so "Polynomial" or "
// polynomial" counts as an unknown kind.
const char* const kind_enum_table = "enum_table";

using EnumTypePointer = std::shared_ptr<const dd::datamodel::EnumType>;

/// The integer value of an element of the enumeration; false when there is
/// no such element or its value text is no base-10 64-bit number.
bool findElementValue(const dd::datamodel::EnumType& enum_type,
                      const std::string& element,
                      std::int64_t& value)
{
    // The lookup result is tested before use, so an unknown element name stops the && before any
    // value text is read.
    const auto pair = enum_type.getElements().get(element);
    return pair && tessil::strings::toInt64(pair->getValue(), value);
}

/// x truncated toward zero, when it is a number inside the 64-bit range.
bool toKey(double x, std::int64_t& key)
{
    // 2^63 is exact as a double; every double below it converts safely.
    constexpr double limit = 9223372036854775808.0;
    // NaN fails both comparisons, so the negated test rejects it, along with infinities and
    // numbers at or beyond ±2^63; -2^63 itself passes because the lower bound is inclusive.
    if (!(x >= -limit && x < limit)) {
        return false;
    }
    // The cast truncates toward zero: 3.9 gives 3 and -2.7 gives -2.
    key = static_cast<std::int64_t>(x);
    return true;
}

} // namespace

// MapTransformationBase

MapTransformationBase::MapTransformationBase(MapConfiguration* config, std::string name)
    : m_config(config), m_name(std::move(name)), m_valid(true)
{
}

// The defaulted copies take over the raw owner pointer and the valid flag, so a copy reports to
// and resolves against the same document as its source.
MapTransformationBase::MapTransformationBase(const MapTransformationBase& other) = default;
MapTransformationBase& MapTransformationBase::operator=(const MapTransformationBase& other) = default;
MapTransformationBase::~MapTransformationBase() = default;

const std::string& MapTransformationBase::getName() const
{
    return m_name;
}

bool MapTransformationBase::isValid() const
{
    return m_valid;
}

// Not virtual: the dynamic_cast sends an enumeration table to its own resolve, which hides this
// one, while a polynomial has nothing to look up; a call through a base pointer reaches the
// table's checks only through this cast.
tessil::result::Result MapTransformationBase::resolve()
{
    if (auto* enum_table = dynamic_cast<MapEnumTableTransformation*>(this)) {
        return enum_table->resolve();
    }
    return tessil::result::SUCCESS;
}

// MapPolynomTransformation

MapPolynomTransformation::MapPolynomTransformation(MapConfiguration* config, std::string name)
    : MapTransformationBase(config, std::move(name)), m_a(0.0), m_b(0.0), m_c(0.0), m_d(0.0), m_e(0.0)
{
}

MapPolynomTransformation::MapPolynomTransformation(const MapPolynomTransformation& other) = default;
MapPolynomTransformation& MapPolynomTransformation::operator=(
    const MapPolynomTransformation& other) = default;

bool MapPolynomTransformation::isEqual(const MapTransformationBase& other) const
{
    // A transformation of another kind gives a null cast and so false; coefficients are compared
    // with exact ==, so values differing in the last bit are unequal.
    const auto* polynomial = dynamic_cast<const MapPolynomTransformation*>(&other);
    return polynomial != nullptr && polynomial->m_name == m_name && polynomial->m_a == m_a &&
           polynomial->m_b == m_b && polynomial->m_c == m_c && polynomial->m_d == m_d &&
           polynomial->m_e == m_e;
}

MapTransformationBase* MapPolynomTransformation::clone() const
{
    // The copy keeps the owner pointer, name and valid flag; the caller must delete the result.
    return new MapPolynomTransformation(*this);
}

double MapPolynomTransformation::evaluate(double x) const
{
    // This order of operations fixes the rounding of the result.
    const double x2 = x * x;
    const double x3 = x2 * x;
    // Example with a=1, b=1, c=d=0, e=1 and x=2: x2=4, x3=8, result 1+2=3, then 3, 3, and finally
    // 3+(1*8)*2=19.
    double result = m_a + m_b * x;
    result = result + m_c * x2;
    result = result + m_d * x3;
    result = result + (m_e * x3) * x;
    return result;
}

tessil::result::Result MapPolynomTransformation::setCoefficients(
    const std::string (&coefficients)[5])
{
    tessil::result::Result result = tessil::result::SUCCESS;
    // Every slot starts at 0, so an empty text is skipped without a message and its coefficient
    // stays 0.
    double values[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    for (int index = 0; index < 5; ++index) {
        const std::string& text = coefficients[index];
        if (text.empty()) {
            continue;
        }
        if (!tessil::strings::toDouble(text, values[index])) {
            // Whatever the failed parse may have written is reset to 0, and the loop goes on, so
            // each bad coefficient gets its own message.
            values[index] = 0.0;
            // 'a' + index names the coefficient by its position: index 3 prints 'd'.
            m_config->appendError(tessil::strings::format(
                "Invalid coefficient attribute '%c' for polynomial transformation '%s' "
                "(expected number)",
                'a' + index, m_name.c_str()));
            result = ERR_INVALID_ARG;
        }
    }
    // The members are written only after the loop, so none changes before all five texts are
    // examined.
    m_a = values[0];
    m_b = values[1];
    m_c = values[2];
    m_d = values[3];
    m_e = values[4];
    return result;
}

double MapPolynomTransformation::getA() const
{
    return m_a;
}

double MapPolynomTransformation::getB() const
{
    return m_b;
}

double MapPolynomTransformation::getC() const
{
    return m_c;
}

double MapPolynomTransformation::getD() const
{
    return m_d;
}

double MapPolynomTransformation::getE() const
{
    return m_e;
}

// MapEnumTableTransformation

MapEnumTableTransformation::MapEnumTableTransformation(MapConfiguration* config, std::string name)
    : MapTransformationBase(config, std::move(name)), m_default("0"), m_default_value(0)
{
}

MapEnumTableTransformation::MapEnumTableTransformation(const MapEnumTableTransformation& other) =
    default;
MapEnumTableTransformation& MapEnumTableTransformation::operator=(
    const MapEnumTableTransformation& other) = default;

bool MapEnumTableTransformation::isEqual(const MapTransformationBase& other) const
{
    const auto* enum_table = dynamic_cast<const MapEnumTableTransformation*>(&other);
    return enum_table != nullptr && enum_table->m_name == m_name &&
           enum_table->m_default == m_default && enum_table->m_conversions == m_conversions;
}

MapTransformationBase* MapEnumTableTransformation::clone() const
{
    return new MapEnumTableTransformation(*this);
}

double MapEnumTableTransformation::evaluate(double x) const
{
    std::int64_t key = 0;
    // Example: with the table {3→7}, 3.9 truncates to 3 and gives 7.0, while 4.0 and NaN both fall
    // to the default value.
    if (toKey(x, key)) {
        const auto entry = m_table.find(key);
        if (entry != m_table.end()) {
            return static_cast<double>(entry->second);
        }
    }
    // This is the value the last successful default lookup in resolve found, 0 before any such
    // lookup.
    return static_cast<double>(m_default_value);
}

tessil::result::Result MapEnumTableTransformation::setEnums(const std::string& enum_from,
                                                            const std::string& enum_to)
{
    // setEnumsNoCheck also empties the conversions and the default name, so the following resolve
    // checks only the two enumeration names and leaves the earlier default value in place.
    setEnumsNoCheck(enum_from, enum_to);
    const tessil::result::Result result = resolve();
    if (!result) {
        // Only the names are cleared; the conversions and default emptied above stay empty.
        m_enum_from.clear();
        m_enum_to.clear();
    }
    return result;
}

tessil::result::Result MapEnumTableTransformation::setDefault(const std::string& element)
{
    setDefaultNoCheck(element);
    const tessil::result::Result result = resolve();
    if (!result) {
        // With the name cleared, later resolutions skip the default check, and the default value
        // keeps what it held before.
        m_default.clear();
    }
    return result;
}

tessil::result::Result MapEnumTableTransformation::addConversion(const std::string& from,
                                                                 const std::string& to)
{
    // A repeated from name stops here, before any resolution and without touching the pair already
    // stored.
    tessil::result::Result result = addConversionNoCheck(from, to);
    if (!result) {
        return result;
    }
    result = resolve();
    if (!result) {
        // Only the new pair is erased by its from name; the messages resolve wrote stay in the
        // owner's list.
        m_conversions.erase(from);
    }
    return result;
}

tessil::result::Result MapEnumTableTransformation::removeConversion(const std::string& from)
{
    // Erasing a name that is not listed does nothing; resolve still runs and rebuilds the table.
    m_conversions.erase(from);
    return resolve();
}

tessil::result::Result MapEnumTableTransformation::setEnumsNoCheck(const std::string& enum_from,
                                                                   const std::string& enum_to)
{
    m_enum_from = enum_from;
    m_enum_to = enum_to;
    // The value table is cleared too, so until the next resolve evaluate gives the default value
    // for every input.
    m_table.clear();
    m_conversions.clear();
    m_default.clear();
    return tessil::result::SUCCESS;
}

tessil::result::Result MapEnumTableTransformation::setDefaultNoCheck(const std::string& element)
{
    m_default = element;
    return tessil::result::SUCCESS;
}

tessil::result::Result MapEnumTableTransformation::addConversionNoCheck(const std::string& from,
                                                                        const std::string& to)
{
    // Checked before the assignment below, which would otherwise overwrite the pair already stored
    // for this name.
    if (m_conversions.count(from) != 0) {
        return ERR_INVALID_ARG;
    }
    m_conversions[from] = to;
    return tessil::result::SUCCESS;
}

tessil::result::Result MapEnumTableTransformation::resolve()
{
    // Without an owner there is no data definition and no list for a message, so the table is only
    // marked invalid.
    if (m_config == nullptr) {
        m_valid = false;
        return ERR_INVALID_STATE;
    }
    const auto description = m_config->getDescription();
    // Every failure below goes through this lambda: a message to the owner, the valid flag cleared
    // and ERR_INVALID_TYPE returned.
    const auto fail = [this](const std::string& message) -> tessil::result::Result {
        m_config->appendError(message);
        m_valid = false;
        return ERR_INVALID_TYPE;
    };

    // A missing enumeration in either position ends the resolution at once, before the default and
    // the table are touched.
    const EnumTypePointer enum_from = description->getEnumTypes().get(m_enum_from);
    if (!enum_from) {
        return fail(tessil::strings::format(
            "<from> attribute for <transformation> '%s' should be an enumeration", m_name.c_str()));
    }
    const EnumTypePointer enum_to = description->getEnumTypes().get(m_enum_to);
    if (!enum_to) {
        return fail(tessil::strings::format(
            "<to> attribute for <transformation> '%s' should be an enumeration", m_name.c_str()));
    }
    // An empty default name is skipped and keeps the previous default value; setEnums and a failed
    // setDefault leave the name empty.
    if (!m_default.empty()) {
        std::int64_t default_value = 0;
        if (!findElementValue(*enum_to, m_default, default_value)) {
            return fail(tessil::strings::format(
                "<default> attribute for <transformation> '%s' should be an element of '%s' "
                "<enumeration>",
                m_name.c_str(), m_enum_to.c_str()));
        }
        m_default_value = default_value;
    }

    tessil::result::Result result = tessil::result::SUCCESS;
    // The table is rebuilt from scratch, so pairs removed since the last run drop out of it.
    m_table.clear();
    for (const auto& conversion : m_conversions) {
        std::int64_t from_value = 0;
        std::int64_t to_value = 0;
        // Both sides of each pair are checked, so both faults are reported, and the loop continues
        // after a failure to report later pairs as well.
        if (!findElementValue(*enum_from, conversion.first, from_value)) {
            result = fail(tessil::strings::format(
                "<from> attribute '%s' for <conversion> in <transformation> '%s' should be a "
                "element of '%s' <enumeration>",
                conversion.first.c_str(), m_name.c_str(), enum_from->getName().c_str()));
        }
        if (!findElementValue(*enum_to, conversion.second, to_value)) {
            result = fail(tessil::strings::format(
                "<to> attribute '%s' for <conversion> in <transformation> '%s' should be a "
                "element of '%s' <enumeration>",
                conversion.second.c_str(), m_name.c_str(), enum_to->getName().c_str()));
        }
        // result stays failed once set, so after the first bad pair no further pair, valid or not,
        // enters the table.
        if (result) {
            m_table[from_value] = to_value;
        }
    }
    // The flag becomes true only when every check passed; each failure path has already cleared it
    // through fail.
    if (result) {
        m_valid = true;
    }
    return result;
}

const std::string& MapEnumTableTransformation::getEnumFrom() const
{
    return m_enum_from;
}

const std::string& MapEnumTableTransformation::getEnumTo() const
{
    return m_enum_to;
}

std::string MapEnumTableTransformation::getDefault() const
{
    return m_default;
}

const std::map<std::string, std::string>& MapEnumTableTransformation::getConversions() const
{
    return m_conversions;
}

std::int64_t MapEnumTableTransformation::getDefaultValue() const
{
    return m_default_value;
}

const std::map<std::int64_t, std::int64_t>& MapEnumTableTransformation::getValueTable() const
{
    return m_table;
}

// MapTransformationFactory

tessil::result::Result MapTransformationFactory::create(MapConfiguration* config,
                                                        const std::string& name,
                                                        const std::string& type,
                                                        MapTransformationBase*& destination)
{
    if (type == kind_polynomial) {
        destination = new MapPolynomTransformation(config, name);
        return tessil::result::SUCCESS;
    }
    if (type == kind_enum_table) {
        destination = new MapEnumTableTransformation(config, name);
        return tessil::result::SUCCESS;
    }
    // config is dereferenced only on this path, to report an unknown kind.
    config->appendError("Invalid transformation type (expected <polynomial> or <enum_table>)");
    return ERR_INVALID_ARG;
}

} // namespace mapping
} // namespace ddl
