/* Every kind of member the import meets: integers of each size, float and
   double arrays, a two-dimensional array, an enumeration, nested structs, a
   typedef'd anonymous struct, bit fields, a pointer and a union. */
#ifndef TOOLS_FIXTURE_H
#define TOOLS_FIXTURE_H

#include <stdbool.h>
#include <stdint.h>

enum Mode { MODE_OFF = 0, MODE_ON = 1, MODE_FAULT = -1 };

struct Position {
    double x;
    double y;
};

typedef struct {
    uint16_t id;
    struct Position where;
} Target;

struct Sample {
    uint8_t u8;
    int8_t i8;
    uint16_t u16;
    int16_t i16;
    uint32_t u32;
    int32_t i32;
    uint64_t u64;
    int64_t i64;
    float gains[3];
    double weights[2];
    int16_t grid[2][3];
    enum Mode mode;
    bool valid;
    char tag;
    struct Position origin;
    Target targets[2];
    const char* name;
    union {
        int32_t i;
        float f;
    } raw;
    uint8_t tail;
};

struct Flags {
    uint8_t head;
    uint32_t ready : 1;
    uint32_t level : 4;
    int32_t delta : 7;
};

#endif
