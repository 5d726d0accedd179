#ifndef TESTS_DDL_MAPPING_MAP_DOCUMENT_FIXTURE_H
#define TESTS_DDL_MAPPING_MAP_DOCUMENT_FIXTURE_H

// A small description and helpers shared by the tests of the mapping
// document, its signals and its checks.

#include <ddl/mapping/map_assignment.h>
#include <ddl/mapping/map_configuration.h>

#include <ddl/dd/data_definition.h>
#include <ddl/dd/datamodel/data_type.h>
#include <ddl/dd/datamodel/struct_type.h>
#include <ddl/dd/struct_type_access.h>

#include <tessil/result/result.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ddl_test {

namespace codes = tessil::result::error_codes;

using Element = ddl::dd::datamodel::StructType::Element;

/// tInner { x, y: tFloat64 }
/// tOther { z: tFloat64 }
/// tSig   { a, b: tFloat64; arr: tFloat64[4]; arr3: tFloat64[3];
///          inner: tInner; other: tOther; inners: tInner[2];
///          n: tUInt32; dyn: tFloat64[n] }
inline ddl::dd::DataDefinition makeDescription()
{
    using ddl::dd::datamodel::DataType;
    using ddl::dd::datamodel::StructType;
    ddl::dd::DataDefinition definition;
    definition.getDataTypes().add(DataType("tFloat64", 64));
    definition.getDataTypes().add(DataType("tUInt32", 32));
    const auto add_struct = [&definition](const std::string& name,
                                          const std::vector<Element>& elements) {
        definition.getStructTypes().add(
            StructType(name, "1", {}, {}, ddl::dd::Version::version_not_set, elements));
    };
    add_struct("tInner", {Element("x", "tFloat64"), Element("y", "tFloat64")});
    add_struct("tOther", {Element("z", "tFloat64")});
    add_struct("tSig",
               {Element("a", "tFloat64"), Element("b", "tFloat64"),
                Element("arr", "tFloat64", {}, {}, ddl::dd::ArraySize(4)),
                Element("arr3", "tFloat64", {}, {}, ddl::dd::ArraySize(3)),
                Element("inner", "tInner"), Element("other", "tOther"),
                Element("inners", "tInner", {}, {}, ddl::dd::ArraySize(2)),
                Element("n", "tUInt32"),
                Element("dyn", "tFloat64", {}, {}, ddl::dd::ArraySize(std::string("n")))});
    definition.recalculatePositions();
    return definition;
}

/// An assignment to `to` connected to `from` ("signal" or "signal.path").
inline ddl::mapping::MapAssignment connection(const std::string& to, const std::string& from)
{
    ddl::mapping::MapAssignment assignment(to);
    EXPECT_TRUE(assignment.connect(from)) << from;
    return assignment;
}

inline ddl::mapping::MapAssignment constant(const std::string& to, const std::string& value)
{
    ddl::mapping::MapAssignment assignment(to);
    EXPECT_TRUE(assignment.setConstant(value)) << value;
    return assignment;
}

/// A document over the test description with the given sources and targets
/// (all of struct type tSig).
class MapDocumentTest : public ::testing::Test {
protected:
    void addSources(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            ASSERT_TRUE(config.addSource(name, "tSig")) << name;
        }
    }
    void addTargets(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            ASSERT_TRUE(config.addTarget(name, "tSig")) << name;
        }
    }
    ddl::mapping::MapTarget& target(const std::string& name)
    {
        ddl::mapping::MapTarget* found = config.getTarget(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::vector<std::string> errors() const { return config.getErrorList(); }

    ddl::dd::DataDefinition description = makeDescription();
    ddl::mapping::MapConfiguration config{description};
};

} // namespace ddl_test

#endif // TESTS_DDL_MAPPING_MAP_DOCUMENT_FIXTURE_H
