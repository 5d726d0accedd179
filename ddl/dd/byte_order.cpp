/*
 * Maps ByteOrder to its text names and back, and finds the byte order of the running machine. Both
 * toByteOrder overloads accept the same four names.
 */
#include <ddl/dd/byte_order.h>

#include <cstring>

namespace ddl {
namespace dd {

std::string toString(ByteOrder byte_order)
{
    switch (byte_order) {
    case ByteOrder::little_endian: return "LE";
    case ByteOrder::big_endian: return "BE";
    }
    // Reached for values other than 1 and 2, which the enumeration can carry.
    return std::string();
}

ByteOrder toByteOrder(const std::string& text, ByteOrder default_byte_order)
{
    if (text == "LE" || text == "Intel") {
        return ByteOrder::little_endian;
    }
    if (text == "BE" || text == "Motorola") {
        return ByteOrder::big_endian;
    }
    return default_byte_order;
}

ByteOrder toByteOrder(const char* text, ByteOrder default_byte_order)
{
    if (std::strcmp(text, "LE") == 0 || std::strcmp(text, "Intel") == 0) {
        return ByteOrder::little_endian;
    }
    if (std::strcmp(text, "BE") == 0 || std::strcmp(text, "Motorola") == 0) {
        return ByteOrder::big_endian;
    }
    return default_byte_order;
}

ByteOrder getPlatformByteOrder()
{
    const uint16_t one = 1;
    unsigned char first_byte = 0;
    // Copies the lowest-addressed byte of the 16-bit value 1. That byte is 1 only on a
    // little-endian machine.
    std::memcpy(&first_byte, &one, 1);
    return first_byte == 1 ? ByteOrder::little_endian : ByteOrder::big_endian;
}

} // namespace dd
} // namespace ddl
