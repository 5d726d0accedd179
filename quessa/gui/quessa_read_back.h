#ifndef QUESSA_GUI_QUESSA_READ_BACK_H
#define QUESSA_GUI_QUESSA_READ_BACK_H

#include <ddl/dd/datamodel/base_unit.h>
#include <ddl/dd/datamodel/data_type.h>
#include <ddl/dd/datamodel/enum_type.h>
#include <ddl/dd/datamodel/key_value_pair.h>
#include <ddl/dd/datamodel/stream_meta_type.h>
#include <ddl/dd/datamodel/struct_type.h>
#include <ddl/dd/datamodel/unit.h>
#include <ddl/dd/datamodel/unit_prefix.h>
#include <ddl/dd/version.h>
#include <ddl/dd/versioned_content.h>

/// What a save writes must open again. Each check writes the entry as a
/// save writes it into a file of that language version and reads it back as
/// opening the file does, so the reader's own rules decide. When the reader
/// refuses it (an empty name, a prefix without a symbol) the check throws a
/// ddl::dd::Error that says why; an item refuses the edit with it as it
/// refuses a taken name. The caller passes the entry with the text the user
/// typed; what the edit does not touch (elements, values, properties,
/// references) may be left out.
void CheckReadsBack(const ddl::dd::datamodel::BaseUnit& oBaseUnit);
void CheckReadsBack(const ddl::dd::datamodel::UnitPrefix& oPrefix);
void CheckReadsBack(const ddl::dd::datamodel::Unit& oUnit);
void CheckReadsBack(const ddl::dd::datamodel::DataType& oDataType, const ddl::dd::Version& oVersion);
void CheckReadsBack(const ddl::dd::datamodel::EnumType& oEnumType);
void CheckReadsBack(const ddl::dd::datamodel::StructType& oStructType, const ddl::dd::Version& oVersion);
void CheckReadsBack(const ddl::dd::datamodel::StructType::Element& oElement, const ddl::dd::Version& oVersion);
void CheckReadsBack(const ddl::dd::datamodel::StreamMetaType& oStreamMetaType);
/// An element whose array is counted by another element: the file writes
/// the counting element's name in the same attribute as a fixed size, and
/// the reader takes a name that reads as a number ("5", "007") as one. The
/// caller passes the element with the dynamic array size to be made; the
/// check throws when it would come back as a fixed size.
void CheckArraySizeReadsBack(const ddl::dd::datamodel::StructType::Element& oElement);
/// Content that files of the language version do not hold is written
/// without it: an edit of it would be lost at the next save. Throws a
/// ddl::dd::Error that says so when the version does not hold the content.
void CheckVersionHolds(const ddl::dd::Version& oVersion, ddl::dd::VersionedContent eContent);
/// One value of an enumeration.
void CheckEnumElementReadsBack(const ddl::dd::datamodel::KeyValuePair& oElement);
/// One property of a stream meta type.
void CheckPropertyReadsBack(const ddl::dd::datamodel::KeyValuePair& oProperty);

#endif // QUESSA_GUI_QUESSA_READ_BACK_H
