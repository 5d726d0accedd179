#ifndef DDL_DD_DD_H
#define DDL_DD_DD_H

// Every public header of the DDL library.

// Model events, containers, exception, value types, side information
#include <ddl/dd/alignment.h>
#include <ddl/dd/array_size.h>
#include <ddl/dd/byte_order.h>
#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/datamodel/named_container_info.h>
#include <ddl/dd/dd_error.h>
#include <ddl/dd/optional_size.h>
#include <ddl/dd/problem.h>
#include <ddl/dd/utility/event_translation.h>
#include <ddl/dd/utility/model_observer_utility.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/optional.h>
#include <ddl/dd/utility/rename_item.h>
#include <ddl/dd/utility/type_access_list.h>
#include <ddl/dd/utility/type_access_list_event_code.h>
#include <ddl/dd/utility/type_access_map.h>
#include <ddl/dd/utility/type_access_map_event_code.h>
#include <ddl/dd/version.h>

// Model items, plain data definition, predefined tables
#include <ddl/dd/datamodel/base_unit.h>
#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/datamodel/data_type.h>
#include <ddl/dd/datamodel/enum_type.h>
#include <ddl/dd/datamodel/header.h>
#include <ddl/dd/datamodel/key_value_pair.h>
#include <ddl/dd/datamodel/stream.h>
#include <ddl/dd/datamodel/stream_meta_type.h>
#include <ddl/dd/datamodel/struct_type.h>
#include <ddl/dd/datamodel/type_base.h>
#include <ddl/dd/datamodel/unit.h>
#include <ddl/dd/datamodel/unit_base.h>
#include <ddl/dd/datamodel/unit_prefix.h>
#include <ddl/dd/predefined_data_types.h>
#include <ddl/dd/predefined_units.h>

// Description files: reader and writer
#include <ddl/dd/dd_from_xml_factory.h>
#include <ddl/dd/dd_to_xml_factory.h>
#include <ddl/dd/versioned_content.h>

// Type sizes, element layout and element access
#include <ddl/dd/element_type_info.h>
#include <ddl/dd/struct_type_access.h>
#include <ddl/dd/type_info.h>

// Validation, validated data definition, merging, file entry points
#include <ddl/dd/data_definition.h>
#include <ddl/dd/dd_file.h>
#include <ddl/dd/validation_info.h>

#endif // DDL_DD_DD_H
