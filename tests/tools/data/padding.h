/* Padding the compiler inserts: between members, at the end, in nested
   structs and arrays of them, and around bit fields. */
#ifndef TOOLS_PADDING_H
#define TOOLS_PADDING_H

#include <stdint.h>

struct Gap {
    uint8_t a;
    uint32_t b;
};

struct Tail {
    uint32_t x;
    uint8_t y;
};

struct Nested {
    struct Gap gap;
    uint8_t z;
    struct Tail tails[2];
    double d;
};

struct Bits {
    uint8_t a : 3;
    uint8_t b : 7; /* does not fit behind a: starts the next byte */
    uint8_t c;
    uint8_t : 2;
    uint8_t d : 4;
    uint32_t e : 1;
    uint32_t : 0; /* the next bit field starts a new unit */
    uint8_t f : 2;
    uint16_t g;
};

#endif
