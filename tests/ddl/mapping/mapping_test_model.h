#ifndef TESTS_DDL_MAPPING_MAPPING_TEST_MODEL_H
#define TESTS_DDL_MAPPING_MAPPING_TEST_MODEL_H

// A small plain data definition for the mapping tests:
//   data types tUInt8, tInt32, tFloat64
//   tFrom: RED 0, GREEN 1, BLUE 2, HEX "0x10", DUP 1 (same value as GREEN)
//   tTo:   OFF 0, ON 1, DIM 5, BAD "x"
//   tCar:  speed tFloat64, gear tUInt8, wheels tFloat64[4], light tFrom,
//          pos tPos
//   tPos:  x tFloat64, y tFloat64

#include <ddl/dd/dd.h>
#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/type_info.h>

#include <memory>

namespace mapping_test {

inline std::shared_ptr<ddl::dd::datamodel::DataDefinition> makeModel()
{
    using namespace ddl::dd;
    using namespace ddl::dd::datamodel;
    auto model = std::make_shared<datamodel::DataDefinition>();
    model->getDataTypes().add(DataType("tUInt8", 8));
    model->getDataTypes().add(DataType("tInt32", 32));
    model->getDataTypes().add(DataType("tFloat64", 64));
    model->getEnumTypes().add(EnumType("tFrom", "tInt32",
                                       {KeyValuePair("RED", "0"), KeyValuePair("GREEN", "1"),
                                        KeyValuePair("BLUE", "2"), KeyValuePair("HEX", "0x10"),
                                        KeyValuePair("DUP", "1")}));
    model->getEnumTypes().add(EnumType("tTo", "tInt32",
                                       {KeyValuePair("OFF", "0"), KeyValuePair("ON", "1"),
                                        KeyValuePair("DIM", "5"), KeyValuePair("BAD", "x")}));
    model->getStructTypes().add(
        StructType("tPos", "1", {}, "", Version::version_4_1,
                   {StructType::Element("x", "tFloat64"), StructType::Element("y", "tFloat64")}));
    model->getStructTypes().add(StructType(
        "tCar", "1", {}, "", Version::version_4_1,
        {StructType::Element("speed", "tFloat64"), StructType::Element("gear", "tUInt8"),
         StructType::Element("wheels", "tFloat64", {}, {}, ArraySize(4)),
         StructType::Element("light", "tFrom"), StructType::Element("pos", "tPos")}));
    // The element access needs the struct types laid out.
    for (const char* name : {"tPos", "tCar"}) {
        auto struct_type = model->getStructTypes().access(name);
        auto info = std::make_shared<TypeInfo>();
        struct_type->setInfo(info);
        info->update(*struct_type, *model, TypeInfo::all_elements);
    }
    return model;
}

} // namespace mapping_test

#endif // TESTS_DDL_MAPPING_MAPPING_TEST_MODEL_H
