#ifndef DDL_DD_BYTE_ORDER_H
#define DDL_DD_BYTE_ORDER_H

#include <cstdint>
#include <string>

namespace ddl {
namespace dd {

/// The byte order of an element in serialized data. A scoped enumeration, so
/// that it never converts to a number by accident (toString has overloads for
/// alignments and versions too). Other values than 1 and 2 can be carried but
/// have no text.
enum class ByteOrder : uint32_t {
    little_endian = 1, ///< "LE"
    big_endian = 2     ///< "BE"
};

/// "LE" for 1, "BE" for 2, "" for any other value.
std::string toString(ByteOrder byte_order);

/// Case-sensitive on the whole text: "LE" and "Intel" give little endian, "BE"
/// and "Motorola" big endian; any other text gives default_byte_order.
ByteOrder toByteOrder(const std::string& text, ByteOrder default_byte_order);
/// The same for a text that ends at its first zero byte.
ByteOrder toByteOrder(const char* text, ByteOrder default_byte_order);

/// The byte order of the running machine.
ByteOrder getPlatformByteOrder();

} // namespace dd
} // namespace ddl

#endif // DDL_DD_BYTE_ORDER_H
