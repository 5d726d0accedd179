#ifndef DDL_DD_DATAMODEL_UNIT_H
#define DDL_DD_DATAMODEL_UNIT_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/datamodel/unit_base.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/type_access_map_event_code.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ddl {
namespace dd {
namespace datamodel {

/// A derived unit: numerator, denominator and offset (texts as written) over
/// a list of base units, each raised to a power and optionally scaled by a
/// prefix. The setters store and announce on every call, also when the value
/// is unchanged.
class Unit : public UnitBase,
             public utility::ModelSubjectUtility<Unit, ModelEventCode>,
             public utility::ModelSubjectUtility<Unit, utility::TypeAccessMapEventCode>,
             public InfoMap {
public:
    /// One referenced base unit. A unit holds at most one reference per pair
    /// of unit name and prefix name.
    class RefUnit {
    public:
        /// Empty names and power 0.
        RefUnit() = default;
        RefUnit(const std::string& unit_name, int32_t power, const std::string& prefix_name);

        const std::string& getUnitName() const;
        int32_t getPower() const;
        const std::string& getPrefixName() const;

        /// All three fields count.
        bool operator==(const RefUnit& other) const;
        bool operator!=(const RefUnit& other) const;

    private:
        std::string m_unit_name;
        int32_t m_power = 0;
        std::string m_prefix_name;
    };

    /// Empty texts and no references.
    Unit() = default;
    /// Adds the references in list order through addRefUnit, so a list with
    /// two references of the same unit and prefix names throws its error.
    Unit(const std::string& name,
         const std::string& numerator,
         const std::string& denominator,
         const std::string& offset,
         const std::vector<RefUnit>& ref_units = {});
    /// Copies carry no watchers and no side information.
    Unit(const Unit& other);
    Unit(Unit&& other);
    /// Assignment would bypass the announcements and the holding map.
    Unit& operator=(const Unit&) = delete;
    Unit& operator=(Unit&&) = delete;
    ~Unit() override;

    TypeOfUnit getTypeOfUnit() const override;
    /// Setting the current name again does nothing.
    void setName(const std::string& name) override;

    const std::string& getNumerator() const;
    void setNumerator(const std::string& numerator);
    const std::string& getDenominator() const;
    void setDenominator(const std::string& denominator);
    const std::string& getOffset() const;
    void setOffset(const std::string& offset);
    const std::vector<RefUnit>& getRefUnits() const;

    /// Appends the reference and announces sub-item 4 "ref_unit"; throws
    /// "RefUnit already defined" when one with the same unit name and prefix
    /// name (whatever its power) is present.
    void addRefUnit(const RefUnit& ref_unit);
    /// Removes the reference with the same unit name and prefix name (the
    /// power is not compared) and announces sub-item 5 "ref_unit"; nothing
    /// when there is none.
    void removeRefUnit(const RefUnit& ref_unit);

    /// Names, numerators, denominators, offsets, and the references as sets.
    bool operator==(const Unit& other) const;
    bool operator!=(const Unit& other) const;

private:
    std::vector<RefUnit>::iterator findRefUnit(const RefUnit& ref_unit);

    std::string m_numerator;
    std::string m_denominator;
    std::string m_offset;
    std::vector<RefUnit> m_ref_units;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_UNIT_H
