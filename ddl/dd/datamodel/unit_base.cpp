/*
 * Keeps the name that base units and units share; construction and setName store it, getName
 * returns it.
 */
#include <ddl/dd/datamodel/unit_base.h>

namespace ddl {
namespace dd {
namespace datamodel {

UnitBase::UnitBase(const std::string& name) : m_name(name)
{
}

void UnitBase::setName(const std::string& name)
{
    m_name = name;
}

const std::string& UnitBase::getName() const
{
    return m_name;
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
