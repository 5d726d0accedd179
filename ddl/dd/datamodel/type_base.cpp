/*
 * Stores and returns the name common to the named types; setName assigns it without any
 * announcement.
 */
#include <ddl/dd/datamodel/type_base.h>

namespace ddl {
namespace dd {
namespace datamodel {

TypeBase::TypeBase(const std::string& name) : m_name(name)
{
}

void TypeBase::setName(const std::string& name)
{
    m_name = name;
}

const std::string& TypeBase::getName() const
{
    return m_name;
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
