// C++ declarations that need more than a plain struct: packing, extra
// alignment, inheritance, a hidden virtual table pointer, templates,
// namespaces with equal names, anonymous member types and members the
// description cannot hold.
#include <stdint.h>

#pragma pack(push, 1)
struct Packed {
    uint8_t a;
    uint32_t b;
    uint16_t c;
};
#pragma pack(pop)

struct alignas(16) Wide {
    uint8_t a;
};

struct Base {
    int32_t id;
};

struct Derived : Base {
    uint8_t flag;
};

struct Polymorphic {
    virtual ~Polymorphic();
    int32_t value;
};

template <typename T>
struct Box {
    T item;
};

namespace first {
struct Same {
    uint8_t a;
};
}
namespace second {
struct Same {
    uint16_t b;
};
}

enum class Small : uint8_t { one = 1, two = 2 };

union Either {
    int32_t i;
    float f;
};

struct Holder {
    first::Same one;
    second::Same two;
    struct {
        int16_t x;
    } anonymous;
    Small small;
    Box<int32_t> box;
    long double precise;
    int32_t tail;
};
