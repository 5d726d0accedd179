#ifndef DDL_MAPPING_MAP_TRANSFORMATION_H
#define DDL_MAPPING_MAP_TRANSFORMATION_H

#include <tessil/result/result.h>
#include <tessil/xml/dom.h>

#include <cstdint>
#include <map>
#include <string>

namespace ddl {
namespace mapping {

class MapConfiguration;

/// A named value transformation of a mapping document, applied to a source
/// element on its way to a target element. The document owns its
/// transformations; each keeps a plain pointer to the document (the owner),
/// which receives its messages and supplies the data definition.
class MapTransformationBase {
public:
    /// Valid; `config` is not owned.
    MapTransformationBase(MapConfiguration* config, std::string name);
    virtual ~MapTransformationBase();

    /// Same kind, same name and same settings.
    virtual bool isEqual(const MapTransformationBase& other) const = 0;
    /// A new object of the same kind with every field copied, owner, name
    /// and valid flag included; the caller owns it.
    virtual MapTransformationBase* clone() const = 0;
    virtual double evaluate(double x) const = 0;

    const std::string& getName() const;
    /// For an enumeration table: whether its last resolution succeeded.
    bool isValid() const;
    /// Resolves an enumeration table against the owner's data definition;
    /// success for every other kind.
    tessil::result::Result resolve();

    /// Writing the transformation's element of a mapping file.
    tessil::result::Result writeToDOM(tessil::xml::DOMElement& transformation) const;

protected:
    MapTransformationBase(const MapTransformationBase& other);
    MapTransformationBase& operator=(const MapTransformationBase& other);

    MapConfiguration* m_config;
    std::string m_name;
    bool m_valid;

private:
    // The document re-binds the owner after copies and writes the flag in
    // its checks.
    friend class MapConfiguration;
};

/// a + b*x + c*x^2 + d*x^3 + e*x^4.
class MapPolynomTransformation : public MapTransformationBase {
public:
    /// Every coefficient 0.
    MapPolynomTransformation(MapConfiguration* config, std::string name);
    MapPolynomTransformation(const MapPolynomTransformation& other);
    MapPolynomTransformation& operator=(const MapPolynomTransformation& other);

    bool isEqual(const MapTransformationBase& other) const override;
    MapTransformationBase* clone() const override;
    double evaluate(double x) const override;

    /// The texts of a to e: an empty text gives 0, a number its value; any
    /// other text gives 0, a message to the owner's error list and the
    /// result ERR_INVALID_ARG. All five values are stored in any case.
    tessil::result::Result setCoefficients(const std::string (&coefficients)[5]);
    double getA() const;
    double getB() const;
    double getC() const;
    double getD() const;
    double getE() const;

    tessil::result::Result loadFromDOM(const tessil::xml::DOMElement& polynomial);

private:
    double m_a;
    double m_b;
    double m_c;
    double m_d;
    double m_e;
};

/// Maps the elements of one enumeration to elements of another; every value
/// the table does not list gives the default element's value.
class MapEnumTableTransformation : public MapTransformationBase {
public:
    /// No enumerations or conversions; the default element name "0".
    MapEnumTableTransformation(MapConfiguration* config, std::string name);
    MapEnumTableTransformation(const MapEnumTableTransformation& other);
    MapEnumTableTransformation& operator=(const MapEnumTableTransformation& other);

    /// Compares name, default name and conversions; the enumerations and the
    /// resolved values take no part.
    bool isEqual(const MapTransformationBase& other) const override;
    MapTransformationBase* clone() const override;
    /// The value listed for x truncated toward zero, else the default value
    /// (also for a value that is not a number or lies outside 64 bits).
    double evaluate(double x) const override;

    // The next three setters change their field, then resolve; a failed
    // resolution takes the change back (see each) and is returned.

    /// Empties the conversions and the default name; on failure both
    /// enumeration names are cleared.
    tessil::result::Result setEnums(const std::string& enum_from, const std::string& enum_to);
    /// On failure the default name is cleared.
    tessil::result::Result setDefault(const std::string& element);
    /// ERR_INVALID_ARG without a message when `from` is listed already; on a
    /// failed resolution the pair is taken out again.
    tessil::result::Result addConversion(const std::string& from, const std::string& to);
    /// Takes the pair of `from` out, then resolves.
    tessil::result::Result removeConversion(const std::string& from);

    /// The first step of each setter, without resolution.
    tessil::result::Result setEnumsNoCheck(const std::string& enum_from, const std::string& enum_to);
    tessil::result::Result setDefaultNoCheck(const std::string& element);
    tessil::result::Result addConversionNoCheck(const std::string& from, const std::string& to);

    /// Looks the enumerations and elements up in the owner's data definition
    /// and rebuilds the value table; each fault goes to the owner's error
    /// list. Sets the valid flag.
    tessil::result::Result resolve();

    const std::string& getEnumFrom() const;
    const std::string& getEnumTo() const;
    std::string getDefault() const;
    const std::map<std::string, std::string>& getConversions() const;
    std::int64_t getDefaultValue() const;
    const std::map<std::int64_t, std::int64_t>& getValueTable() const;

    tessil::result::Result loadFromDOM(const tessil::xml::DOMElement& enum_table);

private:
    std::string m_enum_from;
    std::string m_enum_to;
    std::string m_default;
    std::map<std::string, std::string> m_conversions;
    std::int64_t m_default_value;
    std::map<std::int64_t, std::int64_t> m_table;
};

/// Creates transformations by kind name.
class MapTransformationFactory {
public:
    /// "polynomial" or "enum_table" (exactly); any other kind is reported to
    /// the owner's error list and answered with ERR_INVALID_ARG, leaving
    /// `destination` untouched. The caller owns the new object.
    static tessil::result::Result create(MapConfiguration* config,
                                         const std::string& name,
                                         const std::string& type,
                                         MapTransformationBase*& destination);
    /// Reading a child element of `transformations` in a mapping file.
    static tessil::result::Result createFromDOM(MapConfiguration* config,
                                                const tessil::xml::DOMElement& transformation,
                                                MapTransformationBase*& destination);
};

} // namespace mapping
} // namespace ddl

#endif // DDL_MAPPING_MAP_TRANSFORMATION_H
