#ifndef DDL_DD_DD_H
#define DDL_DD_DD_H

// Every public header of the DDL library.

// Model events, containers, exception, value types, side information

// Model items, plain data definition, predefined tables

// Description files: reader and writer

// Type sizes, element layout and element access

// Validation, validated data definition, merging, file entry points

#endif // DDL_DD_DD_H
